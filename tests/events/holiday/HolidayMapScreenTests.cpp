// The holiday map as the game shows it: its real screen and world map, laid as the dormant overlay
// lays them, on a pinned clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "support/ui/DormantScreenFixture.h"

#include "analytics/KivoAnalyticsManager.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Clock.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/badges/KivoEventHubBadgeWidget.h"
#include "events/framework/maps/holiday/KivoHolidayEventsHubSagaMapScreenController.h"
#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "events/framework/maps/scrollview/KivoEventsHubSagaMapWorldSpaceScrollView.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoButton.h"

namespace {

class HolidayMapScreenTest : public DormantScreenFixture {
  protected:
    void SetUp() override {
        DormantScreenFixture::SetUp();
        PinClock(DateTime(2026, 3, 10, 12, 0, 0));
        MakeManagers();
        ASSERT_TRUE(ui->defs);
        LayDormant("holiday");
        FirstUpdate();
        Update(1.5f);
        holiday = KivoHolidayEventsManager::instance().get();
        ASSERT_TRUE(holiday);
        ASSERT_TRUE(holiday->activeEvent());
        holiday->activeEvent()->MarkEventAttempted();
    }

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

// The video icon on the play button stands clear of the words beside it, and the words take
// back their room once the icon goes.
TEST_F(HolidayMapScreenTest, ThePlayWordsMakeRoomForTheVideoIcon) {
    holiday->ShowSagaMap(false);
    Tick(0.5f);
    int layouts = 0;
    holiday->sagaMapUIController()->ForEachLayout([&](KivoEventsHubSagaMapScreenElements& element) {
        ASSERT_TRUE(element.buttonPlay && element.buttonPlay->label && element.buttonPlayAD);
        RectTransform* words = element.buttonPlay->label->rectTransform();
        auto* icon = element.buttonPlayAD->GetComponent<RectTransform>();
        ASSERT_TRUE(words && icon);
        const float plain = words->offsetMax().x;
        for (int round = 0; round < 2; ++round) {
            element.SetPlayButtonText("Play level 6", true);
            EXPECT_LT(words->GetWorldCorners()[2].x, icon->GetWorldCorners()[0].x);
            element.SetPlayButtonText("Play level 6", false);
            EXPECT_EQ(words->offsetMax().x, plain);
        }
        ++layouts;
    });
    EXPECT_GT(layouts, 0);
}

// A week whose last level earns no badge ends at once on the map, and is still counted complete.
TEST_F(HolidayMapScreenTest, WinningALastLevelWithoutABadgeStillLogsTheWeekComplete) {
    Node::Create("Analytics")->AddComponent<KivoAnalyticsManager>();
    Shared<KivoHolidayEventInstance> week = holiday->activeEvent();
    week->HandleEventStarted(4, {2}, {}, {}, KivoSagaMapBlockerDefinition());
    holiday->sagaMapConfigData = holiday->CreateSagaMapConfigData();
    holiday->ShowSagaMap(false);
    Tick(0.5f);
    // Breadcrumbs of the analytics events, as the crash reporter keeps them before it starts.
    auto logged = [](const std::string& name) {
        const auto& crumbs = KivoFirebaseCrashlyticsHandler::pendingLogMessages();
        return std::count(crumbs.begin(), crumbs.end(), "[Analytics] " + name);
    };
    const auto progressBefore = logged("HolidayEventProgress");
    holiday->OnDealComplete();
    holiday->ShowSagaMap(true);
    EXPECT_EQ(logged("HolidayEventProgress"), progressBefore + 1);
    Tick(5);
    while (week->GetEventProgress() < 4) holiday->OnDealComplete();
    ASSERT_TRUE(week->IsEventCompleted());
    holiday->ShowSagaMap(true);
    EXPECT_FALSE(holiday->sagaMapWorldSpaceController);
    EXPECT_EQ(logged("HolidayEventComplete"), 1);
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

namespace {

// The badge the user sees is the one that shrinks and flies: it lands, at the smallest scale, in the
// middle of the rewards button of the layout shown, on a phone either way up and on a tablet.
struct ScreenSize {
    int width, height;
};

class HolidayMapBadgeLandingTest : public HolidayMapScreenTest, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(HolidayMapBadgeLandingTest, TheSeenBadgeShrinksIntoTheMiddleOfTheRewardsButton) {
    Camera::SetScreenSize(GetParam().width, GetParam().height);
    KivoUIManagerBase::ResetTabletCheck();
    ui->CheckCurrentLayout();
    holiday->ShowSagaMap(false);
    Tick(0.5f);
    const int badge = holiday->activeEvent()->badgeLevels().front();
    while (holiday->activeEvent()->GetEventProgress() < badge) holiday->OnDealComplete();
    holiday->ShowBadgeEarnedAnimation({});
    const HolidayEventsSagaMapBadgeNodeConfig& config = holiday->holidayEventsData()->GetSagaMapBadgeNodeConfig();
    int shown = 0;
    auto each = [&](auto check) {
        holiday->sagaMapUIController()->ForEachLayout([&](KivoEventsHubSagaMapScreenElements& element) {
            if (!element.node().activeInHierarchy()) return;
            ++shown;
            KivoEventHubBadgeWidget* widget = holiday->earnedBadgeWidgets[&element].get();
            Node* container = holiday->badgeContainerImageTransforms[&element].get();
            ASSERT_TRUE(widget && container && widget->icon() && widget->badgeBorderImage());
            check(element, *widget, *container);
        });
    };
    Tick(1.5f);
    each([&](KivoEventsHubSagaMapScreenElements&, KivoEventHubBadgeWidget& widget, Node& container) {
        EXPECT_EQ(&container, widget.containerImage.get());
        for (Node* part : {&widget.icon()->node(), &widget.badgeBorderImage()->node()}) {
            EXPECT_TRUE(part->IsChildOf(container)) << part->name();
            EXPECT_TRUE(part->activeInHierarchy()) << part->name();
        }
        EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(&widget.icon()->node()), 1);
        // Held at the starting scale, in the middle of the layout.
        EXPECT_NEAR(container.transform().localScale().x, holiday->badgeScale, 1e-4);
        EXPECT_NEAR(container.transform().localPosition().x, 0, 1e-3);
    });
    ASSERT_EQ(shown, 1);
    Tick(config.moveToTabDuration + 0.5f);
    each([&](KivoEventsHubSagaMapScreenElements& element, KivoEventHubBadgeWidget&, Node& container) {
        RectTransform* button = element.GetRewardsButtonRectTransform();
        ASSERT_TRUE(button);
        const auto corners = button->GetWorldCorners();
        const Vector3 middle = (corners[0] + corners[2]) * 0.5f;
        const Vector3 at = container.transform().position();
        // The pop-up's elastic rests a little above full size, which carries the landing a few
        // points outwards; a miss by a button's half would be far beyond this.
        const float slack = (corners[2].x - corners[0].x) / 20;
        EXPECT_NEAR(at.x, middle.x, slack);
        EXPECT_NEAR(at.y, middle.y, slack);
        EXPECT_NEAR(container.transform().localScale().x, config.minimumBadgeScale, 1e-4);
    });
}

INSTANTIATE_TEST_SUITE_P(Screens, HolidayMapBadgeLandingTest,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{960, 540}, ScreenSize{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
