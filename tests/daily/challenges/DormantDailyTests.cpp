// The daily challenge laid as the driver's --dormant daily lays it: Corvane's own manager exists,
// starts, and caches the day's deal from the in-process service as a whole Corvane deal.
#include "support/DormantFixture.h"

#include "../../services/net/ServicesTestSupport.h"
#include "cardtable/deals/KivoDealBase.h"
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

TEST_F(DormantDailyTest, TheLaidManagerCachesTodaysCorvaneDeal) {
    EXPECT_FALSE(KivoDailyChallengesManager::instance()) << "the game holds none";
    LayDormant("daily");
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->typeInfo().name(), "CorvaneDormantDailyChallengesManager");
    FirstUpdate();
    ASSERT_TRUE(PumpUntil([&] { return manager->HasCachedWinningDeals(); }));
    Shared<KivoDealBase> deal = manager->GetDailyChallengeFromCache(KivoDailyChallengesManager::ServerNow());
    ASSERT_TRUE(deal);
    EXPECT_EQ(deal->type, KivoDealBase::Type::Daily);
    EXPECT_EQ(deal->cardOrderList.size(), 24u);
    EXPECT_GE(deal->gameId, 0);
}

}  // namespace
