// The daily challenge laid as the driver's --dormant daily lays it: Corvane's own manager exists,
// is the daily challenger, starts, and fetches the day's deal from the in-process service as a whole
// Corvane deal when it is asked for.
#include "support/DormantFixture.h"

#include "../../services/net/ServicesTestSupport.h"
#include "cardtable/deals/KivoDealBase.h"
#include "daily/challenger/TavoDailyChallengerManager.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "engine/net/MainThread.h"
#include "platform/PlatformSettings.h"

namespace {

class DormantDailyTest : public DormantFixture {
  protected:
    void SetUp() override {
        DormantFixture::SetUp();
        MainThread::SetMainThread();
        PlatformSettings::SetCurrent(PlatformSettings::FromText(
            R"({"saveCipherKey":"Cv4n3Kq9","services":{"dailyChallenges":"local://daily-challenges"}})"));
    }
    void TearDown() override {
        MainThread::RunPending();
        MainThread::Clear();
        DormantFixture::TearDown();
    }
};

TEST_F(DormantDailyTest, TheLaidChallengerFetchesTodaysCorvaneDealWhenAsked) {
    EXPECT_FALSE(KivoDailyChallengesManager::instance()) << "the game holds none";
    LayDormant("daily");
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->typeInfo().name(), "CorvaneDormantDailyChallengesManager");
    EXPECT_TRUE(TavoDailyChallengerManager::TavoInstance());
    FirstUpdate();
    // The challenger fetches nothing ahead.
    MainThread::RunPending();
    EXPECT_FALSE(manager->HasCachedWinningDeals());
    Shared<KivoDealBase> deal;
    const DateTime today = KivoDailyChallengesManager::ServerNow();
    manager->GetChallengeForDay(today, today,
                                KivoDailyChallengesManager::DailyChallengeReceived::Unowned(
                                    [&deal](const Shared<KivoDealBase>& received) { deal = received; }));
    ASSERT_TRUE(PumpUntil([&] { return deal != nullptr; }));
    EXPECT_EQ(deal->type, KivoDealBase::Type::Daily);
    EXPECT_EQ(deal->cardOrderList.size(), 24u);
    EXPECT_GE(deal->gameId, 0);
}

}  // namespace
