/*
 * Checks when an action handed to the thread manager runs. From another thread it waits in one of
 * two queues, the first emptied by DoUpdate and the second by DrainEngineUpdateQueue. On the main
 * thread it runs at once, unless the next update is asked for or no manager has been created yet.
 */
#include <thread>

#include "CoreTestSupport.h"
#include "core/threading/KivoThreadManager.h"
#include "engine/scene/Node.h"

namespace {

class ThreadManagerTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        manager = Node::Create("threads")->AddComponent<KivoThreadManager>();
    }
    KivoThreadManager* manager = nullptr;
};

TEST_F(ThreadManagerTest, BackgroundActionsRunInOrderAtTheNextTickAndSurviveAFailure) {
    ExpectError("Error when executing Kivo.DoUpdate callback");
    std::vector<int> ran;
    std::thread worker([&ran] {
        KivoThreadManager::ExecuteOnMainThread([&ran] { ran.push_back(1); });
        KivoThreadManager::ExecuteOnMainThread([] { throw InvalidOperationException("boom"); });
        KivoThreadManager::ExecuteOnMainThread([&ran] { ran.push_back(3); });
        KivoThreadManager::ExecuteOnMainThreadThroughEngineUpdateLoop([&ran] { ran.push_back(4); });
    });
    // After the join all four actions are queued, and ran needs no lock, since the actions
    // themselves run later on this thread.
    worker.join();
    EXPECT_TRUE(ran.empty());
    manager->DoUpdate(KivoTimeVals::ZERO);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_EQ(log.Count("Error when executing Kivo.DoUpdate callback. Reason:\nInvalidOperationException: boom"), 1);
    KivoThreadManager::DrainEngineUpdateQueue();
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
}

TEST_F(ThreadManagerTest, OnTheMainThreadActionsRunAtOnceUnlessAskedToWait) {
    std::vector<std::string> ran;
    KivoThreadManager::ExecuteOnMainThread([&ran] { ran.push_back("now"); });
    EXPECT_EQ(ran, std::vector<std::string>{"now"});
    EXPECT_THROW(KivoThreadManager::ExecuteOnMainThread([] { throw InvalidOperationException("to the caller"); }),
                 InvalidOperationException);
    KivoThreadManager::ExecuteOnNextDoUpdateRegardlessOfCurrentThread([&ran] {
        ran.push_back("later");
        // Queued while the queue is being emptied, this still runs in the same DoUpdate, after the
        // action that queued it.
        KivoThreadManager::ExecuteOnNextDoUpdateRegardlessOfCurrentThread([&ran] { ran.push_back("same drain"); });
    });
    // A null action neither throws nor shows up in the drain.
    KivoThreadManager::ExecuteOnMainThread(nullptr);
    EXPECT_EQ(ran.size(), 1u);
    manager->DoUpdate(KivoTimeVals::ZERO);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "later", "same drain"}));
}

TEST(ThreadManagerBeforeCreation, QueuesEvenOnTheMainThread) {
    // The reset leaves no manager, so even this thread's action has to wait for a drain.
    StaticReset::RunAll();
    bool ran = false;
    KivoThreadManager::ExecuteOnMainThread([&ran] { ran = true; });
    EXPECT_FALSE(ran);
    KivoThreadManager::DrainKivoUpdateQueue();
    EXPECT_TRUE(ran);
}

}  // namespace
