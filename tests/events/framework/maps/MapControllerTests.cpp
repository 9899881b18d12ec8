// A level map as a whole: the world-space controller's walk to a newly unlocked level and its
// blocker, the screen over it, and the header's experience bar.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Time.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Label.h"
#include "events/framework/hub/badges/KivoEventBadgeWidget.h"
#include "events/framework/maps/blockers/KivoEventsHubSagaMapBlocker.h"
#include "events/framework/maps/blockers/KivoSagaMapBlockerDefinition.h"
#include "events/framework/maps/config/KivoSagaMapConfigData.h"
#include "events/framework/maps/holiday/KivoHolidayEventsSagaMapBackground.h"
#include "events/framework/maps/holiday/KivoHolidayEventsSagaMapConfigData.h"
#include "events/framework/maps/nodes/KivoSagaMapLevelNode.h"
#include "events/framework/maps/progression/KivoSagaMapProgressionElement.h"
#include "events/framework/maps/screens/KivoEventsHubSagaMapScreenController.h"
#include "events/framework/maps/screens/KivoSagaMapScreenController.h"
#include "events/framework/maps/scroller/KivoSagaMapPathSegment.h"
#include "events/framework/maps/scroller/KivoSagaMapProceduralVerticalScroller.h"
#include "events/framework/maps/scroller/KivoSagaMapScrollerElement.h"
#include "events/framework/maps/scrollview/KivoEventsHubSagaMapWorldSpaceScrollView.h"
#include "events/framework/maps/scrollview/KivoSagaMapWorldSpaceScrollView.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "events/framework/maps/world/KivoSagaMapWorldSpaceController.h"
#include "scroller/MapStripFixture.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/layout/KivoHorizontalFill.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoAudioRequest.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "weekly/events/data/KivoWeeklyEventsData.h"

namespace {

using BlockerState = KivoSagaMapBlockerDefinition::BlockerState;

// Blockers are on as they are with rewarded videos available.
class EnabledBlockerDefinition : public KivoSagaMapBlockerDefinition {
  public:
    using KivoSagaMapBlockerDefinition::KivoSagaMapBlockerDefinition;
    // Tests switch blockers off by setting the distance to 0, with no change of class.
    bool IsBlockerEnabled() override { return blockerLevelsDistance > 0; }
};

// Puts a complete map controller on top of the strip fixture, which supplies the scroller and the
// config. Each test calls MakeMap first, since the map pointer is null until then.
class MapControllerTest : public MapStripFixture {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Time::Reset();
        clock = std::make_shared<ManualClock>(DateTime(2026, 5, 4, 10, 0, 0, DateTimeKind::Utc));
        Clock::Set(clock);
        Node* managers = Node::Create("managers");
        timers = managers->AddComponent<KivoTimerManager>();
        tweens = managers->AddComponent<KivoTweenManager>();
    }
    // The base class clears its scene before the statics are reset, so components do not outlive
    // the static state they may use.
    void TearDown() override {
        MapStripFixture::TearDown();
        StaticReset::RunAll();
    }

    /// A 30-level map with a blocker every five levels, shown at `displayed`.
    void MakeMap(int displayed) {
        // Must come first: the scroller and config wired up below are the ones the strip sets up.
        MakeStrip(30);
        Node* root = Node::Create("Map");
        map = root->AddComponent<KivoEventsHubSagaMapWorldSpaceController>();
        auto* view = Node::Create("ScrollView", root)->AddComponent<KivoEventsHubSagaMapWorldSpaceScrollView>();
        view->scroller = Ref<KivoEventsHubSagaMapProceduralVerticalScroller>(scroller);
        view->sagaMapConfigData = config;
        map->sagaMapWorldSpaceScrollView = Ref<KivoEventsHubSagaMapWorldSpaceScrollView>(view);
        // The config and the controller refer to each other, so both links have to be set before
        // the map is shown.
        config->sagaMapController = Ref<KivoEventsHubSagaMapWorldSpaceController>(map);
        // With no excluded ranges the blocker levels are 6, 11, 16, 21 and 26.
        config->blockerDefinition = MakeShared<EnabledBlockerDefinition>(5, BlockerExclusionMode::SkipPosition,
                                                                         std::vector<BlockerExcludeRange>{});
        map->sagaMapConfigData = config;
        map->currentDisplayedLevel = displayed;
        Node* blockerNode = Node::Create("Blocker");
        auto* blocker = blockerNode->AddComponent<KivoEventsHubSagaMapBlocker>();
        Node* container = Node::Create("Timer", blockerNode);
        blocker->timerObjectContainer = container;
        blocker->timerText = Node::Create("Text", container)->AddComponent<TextMesh>();
        blocker->ConfigureBlocker({});
        // The blocker object is given to the scroller, not to the map controller, while the rules
        // about its level sit in the config.
        scroller->levelBlocker = Ref<KivoEventsHubSagaMapBlocker>(blocker);
    }

    // The map is updated last, so in one frame it sees what the timers and tweens have just done.
    // The manual clock stays at 10:00 throughout.
    void Frame(float dt) {
        now += dt;
        Time::BeginFrame(dt, now);
        KivoTimeVals vals(dt, dt);
        timers->DoUpdate(vals);
        tweens->DoUpdate(vals);
        map->DoUpdate(dt, dt);
    }

    std::shared_ptr<ManualClock> clock;
    Ref<KivoTimerManager> timers;
    Ref<KivoTweenManager> tweens;
    KivoEventsHubSagaMapWorldSpaceController* map = nullptr;
    float now = 0;
};

TEST_F(MapControllerTest, TheUnlockPausesScrollsPausesFillsAndEndsOnTheBlockerPromptBeforeItsCallback) {
    MakeMap(6);
    auto& blocker = *config->blockerDefinition;
    blocker.SetBlockerLevel(6);
    // The date passed in lies 1 h 2 min 5 s after the clock's 10:00, and the call alone puts the
    // countdown in progress.
    map->OnDealCompleted(6, DateTime(2026, 5, 4, 11, 2, 5, DateTimeKind::Utc), 6);
    EXPECT_EQ(blocker.blockerTimerState(), BlockerState::InProgress);
    // The map starts a few pieces past the won level, so the scroll is seen.
    map->SetSagaMapToLevel(12, true, true);
    // The flag is set by hand, as the test starts the transition directly. The transition must
    // have cleared it by its end.
    map->isUnlockNextLevelTransitionInProgress = true;

    std::vector<std::string> events;
    // Records whether the flag was still set when the prompt was raised. The plain "blocked"
    // expected below proves that it is cleared before the listeners run, so a listener sees the
    // map as settled.
    map->onNodeBlocked = {
        this,
        [&] { events.push_back(map->isUnlockNextLevelTransitionInProgress ? "blocked (in transition)" : "blocked"); }};
    map->TransitionFromLastLevelToCurrentLevel({this, [&] { events.push_back("done"); }});
    const float step = 1 / 60.0f;
    float t = 0, scrollStart = -1, scrollEnd = -1, ended = -1;
    // Samples the scroll once a frame and keeps the first frame in which it runs and the first in
    // which it has stopped. Ten seconds is a cap against a transition that never ends.
    while (ended < 0 && t < 10) {
        Frame(step);
        t += step;
        if (scroller->autoScrolling && scrollStart < 0) scrollStart = t;
        if (!scroller->autoScrolling && scrollStart >= 0 && scrollEnd < 0) scrollEnd = t;
        // The loop stops after the frame of the first event, so finding both events in the list
        // also shows that the prompt and the callback come in the same frame.
        if (!events.empty()) ended = t;
    }
    // A value of -1 means the moment was never seen, and the differences below would then be
    // meaningless, so the test stops here.
    ASSERT_GE(scrollEnd, 0) << "the map scrolled to the won level";
    // Times are read at frame ends of 1/60 s, so the tolerance of 0.03 allows just under two
    // frames.
    EXPECT_NEAR(scrollStart, 0.25f, 0.03f) << "a quarter second's pause comes first";
    EXPECT_NEAR(ended - scrollEnd, 0.25f + 1.0f, 0.05f) << "a pause, then a second of marker travel and path fill";
    EXPECT_EQ(events, (std::vector<std::string>{"blocked", "done"}));
    EXPECT_FALSE(map->isUnlockNextLevelTransitionInProgress);
    EXPECT_TRUE(scroller->levelBlocker->timerObjectContainer->activeSelf()) << "the countdown runs on the blocker";
}

TEST_F(MapControllerTest, BlockerLevelsFollowTheReachedLevelAndAnUnblockMovesItOn) {
    MakeMap(3);
    map->ShowSagaMapElements(true);
    // Showing the map works out the blocker level: with level 3 displayed and a distance of 5 the
    // next one is 6.
    EXPECT_EQ(map->GetBlockerLevel(), 6);
    EXPECT_FALSE(map->IsLevelBlocked(3));
    // The level counts as blocked even though no countdown has been started for it yet.
    EXPECT_TRUE(map->IsLevelBlocked(6));

    map->OnDealCompleted(6, DateTime(2026, 5, 4, 12, 0, 0, DateTimeKind::Utc), 6);
    int updates = 0, unblocked = 0;
    // Adds a listener with += and so keeps those already there, where a plain assignment would set
    // the callback afresh.
    map->onLevelBlockerStateUpdated += {this, [&] { ++updates; }};
    map->UnblockLevel({this, [&] { ++unblocked; }});
    // No frame has run since the call, so this update cannot come from the animation. At least one
    // is asked for, as the event may be raised more than once.
    EXPECT_GE(updates, 1) << "raised at once, without waiting for the animation";
    EXPECT_FALSE(map->IsLevelBlocked(6));
    // The callback waits for the break animation, so frames are stepped for up to two seconds
    // until it arrives.
    for (int i = 0; i < 120 && !unblocked; ++i) Frame(1 / 60.0f);
    EXPECT_EQ(unblocked, 1);
    // With level 6 reached, the series gives 11 as the next blocker, and its countdown has not
    // started.
    EXPECT_EQ(map->GetBlockerLevel(), 11);
    EXPECT_EQ(config->blockerDefinition->blockerTimerState(), BlockerState::NotStarted);

    // Level 1 starts every countdown afresh; a map with no blocker ignores an unblock.
    map->currentDisplayedLevel = 1;
    // A countdown left in progress would normally hold its level. Setting it by hand makes the
    // reset visible.
    config->blockerDefinition->SetBlockerState(BlockerState::InProgress);
    map->ShowSagaMapElements(true);
    EXPECT_EQ(config->blockerDefinition->blockerTimerState(), BlockerState::NotStarted);
    // The map recomputes its blocker when it is shown, so the changed distance takes effect with
    // the call that follows.
    config->blockerDefinition->blockerLevelsDistance = 0;
    map->ShowSagaMapElements(true);
    EXPECT_EQ(map->GetBlockerLevel(), -1);
    // The counter must still read 1 after a second of frames: with no blocker there is neither an
    // animation nor a callback, so a caller cannot wait for one.
    map->UnblockLevel({this, [&] { ++unblocked; }});
    for (int i = 0; i < 60; ++i) Frame(1 / 60.0f);
    EXPECT_EQ(unblocked, 1);
    for (int level = 1; level <= 30; ++level) EXPECT_FALSE(map->IsLevelBlocked(level)) << level;
}

TEST_F(MapControllerTest, TheFrameRateBlockKeepsOneTimerAndEndsWithIt) {
    MakeMap(3);
    map->BlockFrameRateLimiter(1);
    // Holding the first timer keeps it alive after the map has replaced it, so its state can still
    // be read.
    Shared<KivoCountdownTimer> first = map->frameRateLimiterTimer;
    map->BlockFrameRateLimiter(1);
    EXPECT_NE(map->frameRateLimiterTimer, first);
    // The replaced timer must be stopped. Left running, it could end the block early, while the
    // second request still had time to go.
    EXPECT_EQ(first->currentState(), KivoTimerBase::States::Stop);
    EXPECT_TRUE(map->BlockFrameRateLimiterForTime());
    // Seventy frames of 1/60 s make about 1.17 s, enough to run past the one-second block.
    for (int i = 0; i < 70; ++i) Frame(1 / 60.0f);
    EXPECT_FALSE(map->BlockFrameRateLimiterForTime());
    // Clouds on the last level would hide nothing: none are placed.
    map->SetCloudLevel(30);
    EXPECT_EQ(map->GetCloudLevel(), -1);
}

// The screen's header rows and footer cover the ends of the map, which is measured over the
// whole screen: a map opened near either end stops its levels clear of them.
TEST_F(MapControllerTest, TheScreensHeaderAndFooterKeepTheMapsEndsInClearView) {
    struct Case {
        int level;
        float header, footer;  // in canvas units, a pixel each here
        float raised;          // how far up the level stands for them, in world units
    };
    // One pixel is 1/60 of a world unit, so a footer of 120 pixels lifts the level by 2 units and
    // a header of 150 lowers it by 2.5.
    const float unit = 16.0f / 960;  // the map camera shows 16 world units over 960 pixels
    const Case cases[] = {
        {4, 150, 120, 120 * unit},   // the bottom of the map: above the footer
        {30, 150, 60, -150 * unit},  // the last level: below the header
        {12, 150, 120, 0},           // the middle stands where it did
    };
    for (const Case& c : cases) {
        // Builds a new map for each reading and returns the world height of the level's node.
        // Taking the height with the screen minus the height without it cancels the strip's own
        // layout and leaves just the shift made for header and footer.
        auto levelY = [&](bool withScreen) {
            SceneManager::instance().Reset();
            MakeMap(c.level);
            scroller->inputRectTransform = {};  // the fixture's strip keeps its own scroll area
            if (!withScreen) {
                // The baseline: the map is laid out with nothing covering it.
                map->UpdateLayout();
            } else {
                Node* n = Node::Create("Screen", nullptr, &RectTransform::StaticType());
                auto* screen = n->AddComponent<KivoEventsHubSagaMapScreenController>();
                Node* l = Node::Create("Layout", n, &RectTransform::StaticType());
                auto* layout = l->AddComponent<KivoEventsHubSagaMapScreenElements>();
                // Splits the header over two rows, for example 100 and 50 for a height of 150, so
                // the expected shift comes out only if the heights of the rows are added up.
                for (float height : {c.header - 50, 50.0f}) {
                    Node* row = Node::Create("Row", l, &RectTransform::StaticType());
                    auto* rect = row->transformAs<RectTransform>();
                    rect->SetSizeWithCurrentAnchors(RectAxis::Vertical, height);
                    layout->headerContentRects.emplace_back(rect);
                }
                layout->footerBackgroundHeight = c.footer;
                screen->instancedLayouts.emplace_back(layout);
                // The layout has to be the displayed one, and the map attached, before LayOutMap
                // is called, because the map's margins are taken from that layout.
                screen->setCurrentlyDisplayedElement(layout);
                screen->setSagaMapWorldSpaceController(map);
                screen->LayOutMap();
            }
            Ref<KivoEventsHubSagaMapLevelNode> node = map->sagaMapWorldSpaceScrollView->GetNodeForLevel(c.level);
            // A fatal assertion needs a function that returns void, and this lambda returns a
            // float. So the failure is recorded and 0 is returned.
            if (!node) ADD_FAILURE() << "level " << c.level << " is not on the map";
            return node ? node->transform().position().y : 0.0f;
        };
        const float bare = levelY(false);
        EXPECT_NEAR(levelY(true) - bare, c.raised, 1e-3f) << "level " << c.level;
    }
}

// Near the bottom of the map the strip comes down a step for each level climbed, so the level it
// shows stands a node step above the bottom margin, where the drag limit rests the first level:
// the first level too, and the level just won while the next is already the displayed one.
TEST_F(MapControllerTest, TheLevelShownNearTheBottomStandsAStepAboveTheMargin) {
    struct Case {
        int displayed, shown;
    };
    // Comes to -6.5: the scroll area's lower edge at -8 plus a node step of 1.5.
    const float clear = -8 + 1.5f;  // the scroll area's bottom and one node step
    // In the pairs {4, 3} and {2, 1} the shown level is one behind the displayed one, as right
    // after a win. Each pair must give the same height.
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{4, 3}, Case{2, 1}}) {
        SceneManager::instance().Reset();
        MakeMap(c.displayed);
        map->SetSagaMapToLevel(c.shown, true, true);
        Ref<KivoEventsHubSagaMapLevelNode> node = map->sagaMapWorldSpaceScrollView->GetNodeForLevel(c.shown);
        ASSERT_TRUE(node) << "level " << c.shown;
        EXPECT_NEAR(node->transform().position().y, clear, 1e-4f)
            << "level " << c.shown << " with " << c.displayed << " displayed";
    }
}

// ---------------------------------------------------------------- the screen

class MapScreenTest : public ::testing::Test, public Lifetime {
  protected:
    // There is no matching SetUp, so a test that depends on engine time or on clean statics resets
    // them itself.
    void TearDown() override {
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    // Adds a layout with the parts these tests touch, a time label and a rewards button, and
    // registers it with the screen. It does not make the layout the displayed one.
    KivoEventsHubSagaMapScreenElements* AddLayout(KivoEventsHubSagaMapScreenController& screen) {
        Node* n = Node::Create("Layout", &screen.node(), &RectTransform::StaticType());
        auto* layout = n->AddComponent<KivoEventsHubSagaMapScreenElements>();
        layout->textCountdownTimer = Node::Create("Time", n, &RectTransform::StaticType())->AddComponent<Label>();
        Node* rewards = Node::Create("Rewards", n, &RectTransform::StaticType());
        layout->rewardsButton = Ref<Button>(rewards->AddComponent<KivoButton>());
        screen.instancedLayouts.emplace_back(layout);
        return layout;
    }
};

TEST_F(MapScreenTest, TheTimeLeftIsWrittenToEveryLayoutOnlyWhenItsSecondChanges) {
    Node* n = Node::Create("Screen", nullptr, &RectTransform::StaticType());
    auto* screen = n->AddComponent<KivoEventsHubSagaMapScreenController>();
    auto* a = AddLayout(*screen);
    auto* b = AddLayout(*screen);
    // The dash marks a label that has not been written to yet.
    a->textCountdownTimer->setText("-");
    b->textCountdownTimer->setText("-");

    struct Step {
        int seconds;
        const char* text;
        const char* shown;
    };
    const Step steps[] = {
        {0, "00:00:00", "-"},  // the stored count starts at 0, so a first 0 writes nothing
        {3725, "01:02:05", "01:02:05"},
        {3725, "changed", "01:02:05"},  // the same second again is not written
        {3724, "01:02:04", "01:02:04"},
    };
    for (const Step& step : steps) {
        // The comparison is made on the seconds, not on the text: the second 3725 arrives with a
        // different text and is still ignored. Both layouts have to agree after each step.
        screen->UpdateTimeLeftLabel(step.seconds, step.text);
        EXPECT_EQ(a->textCountdownTimer->text(), step.shown) << step.seconds;
        EXPECT_EQ(b->textCountdownTimer->text(), step.shown) << step.seconds;
    }
}

TEST_F(MapScreenTest, WithoutTheEventsHubTheRewardsButtonOpensNothingAndItsBadgeStillGoes) {
    Node* n = Node::Create("Screen", nullptr, &RectTransform::StaticType());
    auto* screen = n->AddComponent<KivoEventsHubSagaMapScreenController>();
    auto* layout = AddLayout(*screen);
    KivoBadge::Attach(&layout->rewardsButton->transform(), true);
    // Makes sure the badge is really there, or its absence at the end would prove nothing.
    ASSERT_TRUE(layout->rewardsButton->node().GetComponentInChildren<KivoBadge>());

    // These calls run with no events hub set up, so each has to get through without one. The badge
    // must be gone afterwards even though no rewards screen could open.
    screen->ViewWasShown();
    screen->UpdateRewardsCollectionIconBadge();
    screen->ShowRewardsScreen();
    EXPECT_FALSE(layout->rewardsButton->node().GetComponentInChildren<KivoBadge>());
}

TEST_F(MapScreenTest, TheWeeklyScreenWithoutAThemeOrABadgeToCelebrateStillWiresUpAndAnswersFalseOnce) {
    Node* n = Node::Create("Screen", nullptr, &RectTransform::StaticType());
    auto* screen = n->AddComponent<KivoSagaMapScreenController>();
    Node* layoutNode = Node::Create("Layout", n, &RectTransform::StaticType());
    // The layout has none of its buttons or labels assigned, so the wiring must cope with empty
    // references too.
    screen->instancedLayouts.emplace_back(layoutNode->AddComponent<KivoSagaMapScreenElements>());
    auto* map = Node::Create("Map")->AddComponent<KivoSagaMapWorldSpaceController>();

    ExpectError("Unable to configure KivoSagaMapScreenController - KivoEventMapTheme is null.");
    // The missing theme is logged but does not end the configuration early: the buttons are still
    // wired up, or the player would be left on a screen that does not respond.
    screen->Configure(map, {});
    EXPECT_TRUE(screen->buttonsConfigured);

    // Nothing to celebrate: no level won yet, or the level won has no node laid out.
    for (int reached : {1, 4}) {
        map->currentLevel = reached;
        // Collecting the answers in a list catches a callback that never comes as well as one that
        // comes twice. The list is local to the loop and is checked right after the call, so the
        // answer has to come at once.
        std::vector<bool> answers;
        screen->AttemptShowBadgeEarnedAnimation(reached - 1, nullptr, nullptr, KivoWeeklyEventBadgeStatus{}, false,
                                                "2026", {this, [&answers](bool played) { answers.push_back(played); }});
        EXPECT_EQ(answers, std::vector<bool>{false}) << "level reached " << reached;
    }
}

// A screen drawn at half size, as on a small window: wherever the button is pinned, the badge
// lands in its middle.
TEST_F(MapScreenTest, TheWeeklyBadgeLandsInTheMiddleOfTheBadgesButtonOnAScaledScreen) {
    struct Pinning {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    };
    // The three pinnings differ in anchor and pivot, so the anchored position alone does not tell
    // where the button's middle is. In the stretched case the width is 540 - 40 = 500, taken from
    // the layout and not from the size delta alone.
    const Pinning pinnings[] = {
        {"by its right edge, as in the footer", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {100, 60}, {-170, 0}},
        {"by its top left corner", {0, 1}, {0, 1}, {0, 1}, {100, 60}, {20, -40}},
        {"stretched over the layout's bottom", {0, 0}, {1, 0}, {0.5f, 0}, {-40, 60}, {0, 10}},
    };
    Time::Reset();
    auto* tweens = Node::Create("managers")->AddComponent<KivoTweenManager>();
    // Declared outside the loop so that engine time keeps moving forward from one pinning to the
    // next.
    float now = 0;
    for (const Pinning& pinning : pinnings) {
        SCOPED_TRACE(pinning.name);
        Node* n = Node::Create("Screen", nullptr, &RectTransform::StaticType());
        // At half scale a mix-up between world and local lengths doubles or halves the distance,
        // which a scale of 1 would hide.
        n->transform().setLocalScale({0.5f, 0.5f, 1});
        Node* layoutNode = Node::Create("Layout", n, &RectTransform::StaticType());
        layoutNode->transformAs<RectTransform>()->setSizeDelta({540, 960});
        auto* layout = layoutNode->AddComponent<KivoSagaMapScreenElements>();
        Node* button = Node::Create("Badges", layoutNode, &RectTransform::StaticType());
        auto* buttonRect = button->transformAs<RectTransform>();
        buttonRect->setAnchors(pinning.anchorMin, pinning.anchorMax);
        buttonRect->setPivot(pinning.pivot);
        buttonRect->setSizeDelta(pinning.sizeDelta);
        buttonRect->setAnchoredPosition(pinning.anchored);
        layout->badgeButton = Ref<Button>(button->AddComponent<KivoButton>());
        layout->badgeButtonRect = Ref<RectTransform>(buttonRect);
        Node* widgetNode = Node::Create("Widget", layoutNode, &RectTransform::StaticType());
        layout->earnedBadgeWidget = Ref<KivoEventBadgeWidget>(widgetNode->AddComponent<KivoEventBadgeWidget>());
        // The container is a child of the widget, so its local position is measured in the
        // widget's space. The expected point has to be converted into that same space.
        layout->badgeContainerImage = Ref<Node>(Node::Create("Container", widgetNode, &RectTransform::StaticType()));

        // The button's middle from its drawn corners, as the badge's container sees it.
        const auto corners = buttonRect->GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre whatever the pivot.
        const Vector3 middle = widgetNode->transform().InverseTransformPoint((corners[0] + corners[2]) * 0.5f);
        bool done = false;
        // The flag takes the reported value, so an animation that answers false leaves the loop
        // running to its limit and fails the assertion after it.
        layout->PlayWeeklyEventsBadgeEarnedAnimation(nullptr, MakeShared<KivoWeeklyEventsData>(),
                                                     KivoWeeklyEventBadgeStatus{}, false, "2026",
                                                     {this, [&done](bool played) { done = played; }});
        // Allows up to 400 steps of 0.02 s, or eight seconds, for the whole flight.
        for (int i = 0; i < 400 && !done; ++i) {
            now += 0.02f;
            Time::BeginFrame(0.02f, now);
            tweens->DoUpdate(KivoTimeVals(0.02f, 0.02f));
        }
        ASSERT_TRUE(done);
        const Vector3 landed = layout->badgeContainerImage->transform().localPosition();
        EXPECT_NEAR(landed.x, middle.x, 0.01f);
        EXPECT_NEAR(landed.y, middle.y, 0.01f);
    }
}

TEST(MapProgressionTest, BeforeProgressionLoadsTheBarReadsLevelOneAndFortyOfAHundred) {
    KivoSagaMapProgressionElementsDataSource source;
    EXPECT_EQ(source.GetCurrentLevel(), 1u);
    EXPECT_EQ(source.GetXpSinceLevel(), 40u);
    EXPECT_EQ(source.GetXpToNextLevel(), 100u);
    // The fill is the ratio held at 1: 40 of 100 gives 0.4 and 150 of 100 gives 1. With nothing
    // needed for the next level the bar is full, which also avoids a division by zero.
    EXPECT_FLOAT_EQ(KivoSagaMapProgressionElement::FillAmount(40, 100), 0.4f);
    EXPECT_FLOAT_EQ(KivoSagaMapProgressionElement::FillAmount(150, 100), 1.0f);
    EXPECT_FLOAT_EQ(KivoSagaMapProgressionElement::FillAmount(5, 0), 1.0f);
}

}  // namespace

// ---------------------------------------------------------------- the holiday map

namespace {

TEST(HolidayMapTest, ADecorationWinsOverABadgeOnItsLevelAndTheOverlapIsLogged) {
    KivoHolidayEventsSagaMapConfigData config({}, nullptr, MapPathConfigData{}, nullptr, 30);
    using NodeType = KivoEventsHubSagaMapNodeButtonBase::NodeType;
    // Level 13 is put in both tables to force the overlap, while 3 and 17 each stand in one.
    for (int level : {3, 13})
        config.badgeNodeLevelConfigData[level] = MakeShared<KivoEventsHubSagaMapBadgeNodeConfigData>();
    for (int level : {13, 17})
        config.decorationNodeLevelConfigData[level] = MakeShared<SagaMapDecorationNodeConfigData>();
    ExpectError("overlapping badge and decoration nodes in this holiday event instance at level 13");
    config.UpdateSpecialNodeLocations();
    // The fallback is Normal, so a level missing from the table cannot pass for a badge or a
    // decoration.
    EXPECT_EQ(config.specialNodeLocations.GetOr(3, NodeType::Normal), NodeType::Badge);
    EXPECT_EQ(config.specialNodeLocations.GetOr(13, NodeType::Normal), NodeType::Decoration);

    // Challenge levels go where no special node stands; a level that has one keeps it.
    ExpectError("Attempted to make Decoration node at level 13 a Challenge node");
    // Level 5 is free and becomes a challenge. Level 13 already holds a decoration, so the request
    // is logged and dropped, and the rest of the list still counts.
    config.AddChallengeNodeLocations({5, 13});
    EXPECT_EQ(config.specialNodeLocations.GetOr(5, NodeType::Normal), NodeType::Challenge);
    EXPECT_EQ(config.specialNodeLocations.GetOr(13, NodeType::Normal), NodeType::Decoration);
    EXPECT_EQ(config.specialNodeLocations.GetOr(17, NodeType::Normal), NodeType::Decoration);
    // Ordinary levels get no entry at all, so the table has to be read with a fallback.
    EXPECT_FALSE(config.specialNodeLocations.ContainsKey(4));
    EXPECT_EQ(config.GetSettingsEntryPoint(), "HolidaySagaMap");
    EXPECT_TRUE(config.GetBadgeNodeConfigIfAny(3));
    EXPECT_FALSE(config.GetBadgeNodeConfigIfAny(4));
}

TEST(HolidayMapTest, TheGroundDriftsWithEveryScrollStep) {
    Node* n = Node::Create("Background");
    auto* background = n->AddComponent<KivoHolidayEventsSagaMapBackground>();
    background->backgroundSpriteRenderer = Node::Create("Ground", n)->AddComponent<SpriteRenderer>();
    // The renderer was assigned after the component was added. Clearing the flag lets the
    // initialisation run now and take its material from that renderer.
    background->isInitialized = false;
    background->InitBackground();
    ASSERT_TRUE(background->backgroundMaterial);
    background->UpdateMaterialOffset(2);
    background->UpdateMaterialOffset(3);
    // The steps add up: 2 + 3 = 5 moves the texture by -0.5, or -0.1 per unit. If the second call
    // replaced the first, the result would be -0.3.
    EXPECT_NEAR(background->backgroundMaterial->mainTextureOffset().y, -0.5f, 1e-5f);
    EXPECT_NEAR(background->backgroundMaterial->mainTextureOffset().x, 0.0f, 1e-5f);
    // This test has no fixture to clean up after it, so it clears the scene itself.
    SceneManager::instance().Reset();
}

// The drift runs the ground off its edge into its next repeat: the two edges must be one colour, or
// the map shows a hard line across the ground.
TEST(HolidayMapTest, EveryShippedGroundRepeatsWithoutASeam) {
    for (int motif = 0; motif < 8; ++motif) {
        SCOPED_TRACE("ground " + std::to_string(motif));
        const std::string file =
            SourcePath("build/content/AssetBundles/Android/holiday_event/ground_" + std::to_string(motif) + ".png")
                .string();
        Shared<Texture> ground = Texture::LoadOnDemand(file);
        ASSERT_TRUE(ground);
        const int top = ground->height() - 1;
        // Holds the largest difference found in a single colour channel over the full width, so
        // one bad column is enough to fail. Alpha is not compared.
        int worst = 0;
        for (int x = 0; x < ground->width(); ++x) {
            const Color32 a = ground->GetPixel32(x, 0), b = ground->GetPixel32(x, top);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
        // A small difference is allowed: channel values of 120 and 124 pass, 120 and 125 do not.
        EXPECT_LE(worst, 4) << "the bottom and top rows differ";
    }
}

}  // namespace

// ---------------------------------------------------------------- the weekly map

namespace {

// Builds a small weekly map from bare pieces. The tests here look at which nodes exist and are
// active, not at where they stand, so the nodes of a piece are left at its origin.
class WeeklyMapTest : public ::testing::Test {
  protected:
    void TearDown() override { SceneManager::instance().Reset(); }

    // Makes one strip piece as a template, in a node tree kept outside the scene. Each level node
    // gets its own path segment, so the two lists have equal length and match by index.
    static Shared<Template> WeeklyPiece(const std::string& name, int nodes, float distance) {
        auto root = Node::CreateDetached(name);
        auto* element = root->AddComponent<KivoSagaMapScrollerElement>();
        element->_amountOfItemsInElement = nodes;
        element->_distanceToNextElement = distance;
        // Half the distance on either side of the centre lets neighbouring pieces meet without a
        // gap or an overlap.
        element->_heightFromCenterToTop = element->_heightFromCenterToBot = distance / 2;
        for (int i = 0; i < nodes; ++i) {
            Node* n = root->AddChild(Node::CreateDetached("Node"));
            element->levelNodes.push_back(Ref<KivoSagaMapLevelNode>(n->AddComponent<KivoSagaMapLevelNode>()));
            Node* segment = root->AddChild(Node::CreateDetached("Segment"));
            element->pathSegments.push_back(
                Ref<KivoSagaMapPathSegment>(segment->AddComponent<KivoSagaMapPathSegment>()));
        }
        return MakeShared<Template>(std::move(root));
    }

    // A week with a level count and nothing else, which is why theme and title lookups on it find
    // nothing.
    static Shared<KivoSagaMapWeeklyEventsConfigData> Week(int levels) {
        return MakeShared<KivoSagaMapWeeklyEventsConfigData>(levels, std::vector<int>{}, std::vector<int>{}, nullptr,
                                                             nullptr, nullptr);
    }

    /// A weekly map with its strip of five live pieces: one node to start, then three to a piece.
    KivoSagaMapWorldSpaceController* MakeWeeklyMap() {
        Node* root = Node::Create("WeeklyMap");
        auto* map = root->AddComponent<KivoSagaMapWorldSpaceController>();
        auto* view = Node::Create("ScrollView", root)->AddComponent<KivoSagaMapWorldSpaceScrollView>();
        Node* strip = Node::Create("Scroller", &view->node());
        scroller = strip->AddComponent<KivoSagaMapProceduralVerticalScroller>();
        scroller->scrollElementsContainer = Ref<Transform>(&Node::Create("Elements", strip)->transform());
        // One starting node followed by threes fixes the numbering: the pieces hold level 1, then
        // 2-4, 5-7, 8-10, 11-13, 14-16, 17-19 and 20-22.
        scroller->startingScrollElement = WeeklyPiece("Start", 1, 3.0f);
        scroller->scrollElements = {WeeklyPiece("A", 3, 4.5f), WeeklyPiece("B", 3, 4.5f)};
        // The templates are assigned before the scroller is configured, and the scroll rectangle
        // is set after that.
        scroller->Configure({});
        scroller->setScrollRect({-4.5f, -8, 9, 16});
        view->scroller = Ref<KivoSagaMapProceduralVerticalScroller>(scroller);
        map->sagaMapWorldSpaceScrollView = Ref<KivoSagaMapWorldSpaceScrollView>(view);
        return map;
    }

    KivoSagaMapProceduralVerticalScroller* scroller = nullptr;
};

TEST_F(WeeklyMapTest, ALongerWeekShowsTheLevelsThatLayPastTheEndOfTheWeekBefore) {
    // No week definition: the pieces find no theme and the map no title.
    ExpectErrors expected({"Could not find KivoSagaMapWeeklyEventsWorldSpaceConfigData", "Could not get saga map"});
    KivoSagaMapWorldSpaceController* map = MakeWeeklyMap();
    // A week of eleven levels played to its end: its last piece hides the two above level 11.
    map->sagaMapConfigData = Week(11);
    map->currentLevel = 11;
    map->ShowSagaMapElements(true);
    // The node for level 13 still exists and is merely inactive. That hidden state travels with
    // the piece when it is used again.
    ASSERT_TRUE(scroller->GetNodeForLevel(13));
    EXPECT_FALSE(scroller->GetNodeForLevel(12)->node().activeSelf());
    EXPECT_FALSE(scroller->GetNodeForLevel(13)->node().activeSelf());
    // Hiding the map releases its pieces, so the next showing builds the strip from used ones.
    map->ShowSagaMapElements(false);

    // The next week has twenty: near its top that piece comes back from the pool for levels 17 to 19.
    map->UpdateSagaMapConfigData(Week(20));
    map->UpdateSagaMapCurrentLevel(20);
    map->ShowSagaMapElements(true);
    // Levels 8 to 22 fill the five live pieces. Each node up to 20 must be active, which fails if
    // a reused piece keeps the nodes it hid for the shorter week.
    for (int level = 8; level <= 20; ++level) {
        ASSERT_TRUE(scroller->GetNodeForLevel(level)) << level;
        EXPECT_TRUE(scroller->GetNodeForLevel(level)->node().activeSelf()) << level;
    }
    ASSERT_TRUE(scroller->GetNodeForLevel(21));
    // The last piece holds 20-22, so hiding must still work on the nodes past the new end.
    EXPECT_FALSE(scroller->GetNodeForLevel(21)->node().activeSelf());
}

TEST_F(WeeklyMapTest, TheBlockerStateAndUnblockTimeAreSavedUnderTheirOwnKeys) {
    auto* map = Node::Create("WeeklyMap")->AddComponent<KivoSagaMapWorldSpaceController>();
    map->blockerTimerState = KivoSagaMapWorldSpaceController::BlockerState::InProgress;
    map->blockerUnblockTime = DateTime(2026, 5, 4, 11, 2, 5, DateTimeKind::Utc);
    KivoDictionaryStorage store;
    map->SaveMyData(store);
    // The state is stored as a number, 1 for InProgress. The fallback of -1 shows up if the key
    // was never written.
    EXPECT_EQ(store.GetInt("BlockerTimerState", -1), 1);

    auto* loaded = Node::Create("Loaded")->AddComponent<KivoSagaMapWorldSpaceController>();
    loaded->LoadMyData(store);
    EXPECT_EQ(loaded->blockerTimerState, KivoSagaMapWorldSpaceController::BlockerState::InProgress);
    EXPECT_EQ(loaded->blockerUnblockTime, map->blockerUnblockTime);

    KivoDictionaryStorage empty;
    // The controller already holds the values loaded above, so this shows that loading replaces
    // them with defaults and does not leave old ones in place.
    loaded->LoadMyData(empty);
    EXPECT_EQ(loaded->blockerTimerState, KivoSagaMapWorldSpaceController::BlockerState::NotStarted);
    EXPECT_EQ(loaded->blockerUnblockTime, DateTime());
}

TEST_F(WeeklyMapTest, WithoutAWeeklyConfigTheAccessorsLogAndAnswerNothing) {
    auto* map = Node::Create("WeeklyMap")->AddComponent<KivoSagaMapWorldSpaceController>();
    // A config of the general type, not the weekly one. The accessors need the weekly type, so
    // they log an error and return an empty value.
    map->sagaMapConfigData = MakeShared<KivoSagaMapConfigData>(30, std::vector<int>{10}, nullptr);
    ExpectErrors expected({"Could not get saga map theme!", "Could not get saga map location name!",
                           "Could not get saga map decoration config!"});
    EXPECT_FALSE(map->GetSagaMapTheme());
    EXPECT_EQ(map->GetSagaMapTitle(), "");
    EXPECT_TRUE(map->GetSagaMapDecorationLevelConfig().empty());
    // Nor does the look change, and no blocker stands on the weekly map.
    map->UpdateSagaMapWithCurrentConfig();
    // The definition-based blocker rules do not apply here, so level 1 stays open.
    EXPECT_FALSE(map->IsLevelBlocked(1));
}

}  // namespace

// ---------------------------------------------------------------- the confetti's fade

namespace {

// Supplies an empty set of core audio hooks, so the audio manager can run in a test without the
// game's own audio assets.
class MapTestAudioManager : public KivoAudioManager {
    CORVANE_OBJECT(MapTestAudioManager, KivoAudioManager)
  public:
    Shared<KivoCoreAudioHooks> hooks = DataAsset::Create<KivoCoreAudioHooks>();
    const Shared<KivoCoreAudioHooks>& coreAudioHooks() const override { return hooks; }
};

}  // namespace

// The registration stands at file scope, which is why the unnamed namespace is closed before it
// and opened again after.
REFLECT(MapTestAudioManager) {}

namespace {

// Leaving the map fades the badge's confetti out; when the flutter ends within the fade, the next
// sound on its pooled source keeps its volume.
TEST_F(MapScreenTest, TheConfettiFadeLeavesTheNextSoundOnItsSourceAlone) {
    StaticReset::RunAll();
    AudioMixer::Close();  // silent, on the engine's clock
    Time::Reset();
    Node* managers = Node::Create("managers");
    auto* tweens = managers->AddComponent<KivoTweenManager>();
    auto* audio = managers->AddComponent<MapTestAudioManager>();
    // A thousand samples at 1000 a second play for one second, so the flutter ends 0.5 s after the
    // dismissal at the half-second mark. The next sound lasts three seconds and is still playing
    // at the final check.
    KivoAudioHook flutter(AudioClip::Create("flutter", std::vector<int16_t>(1000, 100), 1, 1000), false);
    KivoAudioHook next(AudioClip::Create("next", std::vector<int16_t>(3000, 100), 1, 1000), false);
    auto* layout =
        Node::Create("Layout", nullptr, &RectTransform::StaticType())->AddComponent<KivoSagaMapScreenElements>();
    float now = 0;
    // Steps in frames of 0.02 s, so 0.5 s takes 25. The small margin in the loop condition stops
    // rounding in the sum from adding one more frame.
    auto step = [&](float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) {
            now += 0.02f;
            Time::BeginFrame(0.02f, now);
            // Playback moves first, then the audio manager, then the tweens. A sound that ends in
            // a frame can thus be noticed by the manager before a fade touches the volume.
            AudioMixer::Update(0.02);
            audio->DoUpdate(KivoTimeVals(0.02f, 0.02f));
            tweens->DoUpdate(KivoTimeVals(0.02f, 0.02f));
        }
    };
    layout->confettiFlutterAudioRequest = Shared<KivoAudioRequest>(audio->PlayAudioHook(&flutter));
    ASSERT_TRUE(layout->confettiFlutterAudioRequest);
    // The source is kept on its own, as the request is finished by the time the source is compared
    // and read again.
    const Ref<AudioSource> source = layout->confettiFlutterAudioRequest->usedAudioSource();
    step(0.5f);
    layout->HandleViewWillBeDismissed();
    // Reaches 0.8 s of the one-second flutter, so the sound is still playing while its volume goes
    // down.
    step(0.3f);
    EXPECT_LT(source->volume(), 1.0f);  // the flutter fades
    step(0.4f);                         // and ends: its source goes back to the pool
    auto request = audio->PlayAudioHook(&next);
    ASSERT_TRUE(request);
    // The check on the volume means something only if the pool hands out the same source again, so
    // a different one stops the test here.
    ASSERT_EQ(request->usedAudioSource(), source);
    // Gives a fade that was still running time to pull the volume down. The value must be back at
    // exactly full.
    step(0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    // The fixture's TearDown does not touch the mixer, so it is reset here for the tests that
    // follow.
    AudioMixer::Reset();
}

}  // namespace
