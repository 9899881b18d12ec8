// A step that hands the queue on and then finishes its own cleanup must still exist for that cleanup,
// however far the queue got inside the hand-over.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <memory>

#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "engine/base/Lifetime.h"
#include "engine/base/StaticReset.h"
#include "ui/tweens/KivoSequenceSteps.h"

namespace {

/// Like the daily trophy under tap to skip: a cancel calls the completion first, then ends its own tweens.
class HandsOnThenCleansUp : public Lifetime, public KivoIWinningSequence {
  public:
    explicit HandsOnThenCleansUp(std::shared_ptr<bool> destroyed) : destroyed_(std::move(destroyed)) {}
    ~HandsOnThenCleansUp() override { *destroyed_ = true; }

    bool canBeSkipped() const override { return false; }
    bool canBeAutoSkipped() const override { return false; }
    void StartSequence(Action done) override { onDone = std::move(done); }
    void CancelSequence(bool performCallback, bool) override {
        const std::shared_ptr<bool> destroyed = destroyed_;
        const std::shared_ptr<bool> report = goneDuringCleanup;
        if (performCallback && onDone) {
            Action d = onDone;
            d();
        }
        // Its own cleanup would run here, on members of this step.
        *report = *destroyed;
    }
    void SkipSequence() override {}
    float GetDuration() const override { return 1; }
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}

    Action onDone;
    std::shared_ptr<bool> goneDuringCleanup = std::make_shared<bool>(false);

  private:
    std::shared_ptr<bool> destroyed_;
};

class StepLifetimeTest : public ::testing::Test, public Lifetime {
  protected:
    void TearDown() override { StaticReset::RunAll(); }
    KivoWinningSequenceQueue queue;
};

// The table's tap reaches the running step through the queue's own reference, as the game logic does,
// and a step that completes at once follows it.
TEST_F(StepLifetimeTest, ATappedStepOutlivesItsCleanupWhenTheNextStepCompletesAtOnce) {
    for (bool withTail : {false, true}) {
        SCOPED_TRACE(withTail);
        auto destroyed = std::make_shared<bool>(false);
        std::shared_ptr<bool> gone;
        bool completed = false;
        {
            auto trophy = MakeShared<HandsOnThenCleansUp>(destroyed);
            gone = trophy->goneDuringCleanup;
            // The goals' quiet step when goal animations are off: done as soon as it starts.
            auto quiet = [] {
                return MakeShared<KivoSequenceableAction>([](KivoSequenceableAction::Action done) { done(); });
            };
            queue.Enqueue({trophy, quiet()});
            if (withTail) queue.Enqueue({quiet()});
        }
        queue.BeginSequences({this, [&] { completed = true; }});
        ASSERT_TRUE(queue.IsSequencePlaying());
        KivoIWinningSequence* running = queue.currWinningSequence().get();
        running->CancelSequence(true, true);
        EXPECT_TRUE(completed);
        EXPECT_FALSE(*gone);
    }
}

}  // namespace
