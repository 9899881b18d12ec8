// The holiday map as the game shows it: its real screen and world map, laid as the dormant overlay
// lays them, on a pinned clock.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "support/DormantFixture.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/base/Clock.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/maps/holiday/KivoHolidayEventsHubSagaMapScreenController.h"
#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "events/framework/maps/scrollview/KivoEventsHubSagaMapWorldSpaceScrollView.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {

class MapUIManager : public KivoUIManager {
    CORVANE_OBJECT(MapUIManager, KivoUIManager)
  public:
    Shared<KivoLazyLoadingDefinitions> defs;
    KivoLazyLoadingDefinitions* prefabDefs() const override { return defs.get(); }
    void ShowSettingsMenu() override {}
    std::vector<std::string> GetLeaderboardNames() override { return {}; }
    std::vector<std::string> GetYourBestHeaders() override { return {}; }
};

}  // namespace

REFLECT(MapUIManager) {}

namespace {

class HolidayMapScreenTest : public DormantFixture {
  protected:
    void SetUp() override {
        DormantFixture::SetUp();
        clock = std::make_shared<ManualClock>(DateTime(2026, 3, 10, 12, 0, 0));
        Clock::Set(clock);
        Camera::SetScreenSize(540, 960);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<MapUIManager>();
        ui->defs = DataAsset::Load<KivoLazyLoadingDefinitions>("data/game/ui/LazyLoadingDefinitions");
        ASSERT_TRUE(ui->defs);
        LayDormant("holiday");
        FirstUpdate();
        Update(1.5f);
        holiday = KivoHolidayEventsManager::instance().get();
        ASSERT_TRUE(holiday);
        ASSERT_TRUE(holiday->activeEvent());
        holiday->activeEvent()->MarkEventAttempted();
    }
    void TearDown() override {
        DormantFixture::TearDown();
        Clock::Set(nullptr);
    }
    void Tick(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds; t += step) {
            Time::BeginFrame(step, Time::realtimeSinceStartup() + step);
            timers->DoUpdate({step, step});
            tweens->DoUpdate({step, step});
            Update(step);
        }
    }

    std::shared_ptr<ManualClock> clock;
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    MapUIManager* ui = nullptr;
    KivoHolidayEventsManager* holiday = nullptr;
};

// Reaching a decoration level shows that level, so that its card is in view, while the marker
// starts on the level won; any other win keeps the marker on the level won too.
TEST_F(HolidayMapScreenTest, ReachingADecorationLevelShowsItWithTheMarkerOnTheLevelWon) {
    holiday->ShowSagaMap(false);
    Tick(0.5f);
    KivoEventsHubSagaMapWorldSpaceController* map = holiday->sagaMapWorldSpaceController.get();
    ASSERT_TRUE(map && map->sagaMapWorldSpaceScrollView);
    auto* scroller = map->sagaMapWorldSpaceScrollView->scroller.get();
    ASSERT_TRUE(scroller);
    const int decoration = holiday->GetDecorationLevelsForCurrentEvent().front();
    const int won = decoration - 1;
    while (holiday->activeEvent()->GetEventProgress() < won) holiday->OnDealComplete();
    holiday->ShowSagaMap(true);
    // Where the two levels stand tells which one the map was set to.
    auto pose = [&] {
        auto at = [&](int level) {
            auto node = scroller->GetNodeForLevel(level);
            return node ? node->transform().position().y : NAN;
        };
        return std::pair(at(won), at(decoration));
    };
    const auto shown = pose();
    EXPECT_EQ(scroller->markedLevel, won);
    map->SetSagaMapToLevel(won, true, true);
    const auto atWon = pose();
    map->SetSagaMapToLevel(decoration, true, true);
    EXPECT_EQ(shown, pose());
    EXPECT_NE(shown, atWon);
    Tick(3);

    holiday->OnDealComplete();
    holiday->OnDealComplete();
    ASSERT_FALSE(holiday->IsDecorationLevel(holiday->highestUnlockedLevel()));
    holiday->ShowSagaMap(true);
    EXPECT_EQ(scroller->markedLevel, decoration + 1);
}

TEST_F(HolidayMapScreenTest, ABadgeFliesOnEveryLayoutAndEndsOnce) {
    holiday->ShowSagaMap(false);
    Tick(0.5f);
    int layouts = 0;
    holiday->sagaMapUIController()->ForEachLayout([&](KivoEventsHubSagaMapScreenElements&) { ++layouts; });
    ASSERT_GE(layouts, 2);
    const int badge = holiday->activeEvent()->badgeLevels().front();
    while (holiday->activeEvent()->GetEventProgress() < badge) holiday->OnDealComplete();
    int ended = 0;
    bool played = false;
    holiday->ShowBadgeEarnedAnimation(Delegate<void(bool)>::Unowned([&](bool p) { ++ended, played = p; }));
    EXPECT_TRUE(holiday->IsBadgeEarnedAnimationPlaying());
    // One badge for each layout the screen made, all flying at once.
    EXPECT_EQ(holiday->earnedBadgeWidgets.size(), size_t(layouts));
    EXPECT_EQ(ended, 0);
    Tick(10);
    EXPECT_FALSE(holiday->IsBadgeEarnedAnimationPlaying());
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(played);
}

}  // namespace
