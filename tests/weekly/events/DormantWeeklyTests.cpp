// The weekly event laid as the driver lays it: on its own it runs its week; beside the events hub
// it stays off.
#include "support/DormantFixture.h"

#include "analytics/remote/FirebaseRemoteConfig.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Clock.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

namespace {

class DormantWeeklyTest : public DormantFixture {
  protected:
    void SetUp() override {
        DormantFixture::SetUp();
        clock = std::make_shared<ManualClock>(DateTime(2026, 3, 11, 9, 0, 0, DateTimeKind::Utc));
        Clock::Set(clock);
    }
    void TearDown() override {
        DormantFixture::TearDown();
        Clock::Set(nullptr);
    }
    std::shared_ptr<ManualClock> clock;
};

TEST_F(DormantWeeklyTest, AloneItRunsTheWeekAndItsDeals) {
    LayDormant("weekly");
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    ASSERT_TRUE(weekly);
    EXPECT_TRUE(KivoWeeklyEventsManager::IsFeatureAvailable());
    // What the game manager does before the first update: a fresh install's load, the remote values.
    KivoDictionaryStorage store;
    weekly->LoadMyData(store);
    FirebaseRemoteConfig remote;
    weekly->LoadFirebaseRemoteConfigData(remote);
    FirstUpdate();
    EXPECT_EQ(weekly->nextEventRefreshTime, DateTime(2026, 3, 15));
    EXPECT_EQ(weekly->dealsInCurrentEvent, 10);
    ASSERT_TRUE(weekly->currentDealObjective);
    EXPECT_TRUE(weekly->currentDealObjective->backingGoal);
    ASSERT_TRUE(weekly->GetCurrentEventDefinition());
    for (int i = 0; i < 3; ++i) weekly->OnDealComplete();
    EXPECT_EQ(weekly->GetCurrentBadgeStatus(), KivoWeeklyEventBadgeStatus::FirstBadge);
    // The week runs out on the clock: the next frame starts a new one.
    clock->Advance(TimeSpan::FromDays(4));
    Update(1);
    Update(1);
    EXPECT_EQ(weekly->nextEventRefreshTime, DateTime(2026, 3, 22));
    EXPECT_EQ(weekly->dealsCompleted, 0);
    EXPECT_FALSE(weekly->shouldShowEndEventPopupForCurrEvent);  // never started by a dealt deal
}

TEST_F(DormantWeeklyTest, BesideTheEventsHubItIsOff) {
    LayDormant("events,weekly");
    ASSERT_TRUE(KivoWeeklyEventsManager::instance());
    EXPECT_FALSE(KivoWeeklyEventsManager::IsFeatureAvailable());
    FirstUpdate();
    EXPECT_EQ(KivoWeeklyEventsManager::instance()->nextEventRefreshTime, DateTime());
}

}  // namespace
