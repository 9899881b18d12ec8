// The week's level map as the weekly events and the UI manager run it: the map follows the week's
// levels and keeps its blocker in the weekly save, opens at the level reached, plays a won level's
// unlock with input held off until it ends, follows a finger pressed anywhere on it, shows the
// badges once every level is done, and hands a blocked level to a rewarded video.
#include "support/ui/DormantScreenFixture.h"

#include <algorithm>
#include <vector>

#include "analytics/remote/FirebaseRemoteConfig.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/time/KivoDateTime.h"
#include "engine/input/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/maps/config/KivoSagaMapConfigData.h"
#include "events/framework/maps/screens/KivoSagaMapScreenController.h"
#include "events/framework/maps/scroller/KivoSagaMapProceduralVerticalScroller.h"
#include "events/framework/maps/scroller/KivoVerticalScrollerElement.h"
#include "events/framework/maps/scrollview/KivoSagaMapWorldSpaceScrollView.h"
#include "events/framework/maps/world/KivoSagaMapWorldSpaceController.h"
#include "support/ui/RecordingAudio.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoUIManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/events/ui/KivoWeeklyEventsBadgesScreenController.h"

namespace {

using BlockerState = KivoSagaMapWorldSpaceController::BlockerState;

class WeeklyMapFlowTest : public DormantScreenFixture {
  protected:
    void SetUp() override {
        DormantScreenFixture::SetUp();
        PinClock(DateTime(2026, 3, 11, 9, 0, 0, DateTimeKind::Utc));
        LayDormant("weekly");
        weekly = KivoWeeklyEventsManager::instance().get();
        ASSERT_TRUE(weekly);
        KivoDictionaryStorage store;
        weekly->LoadMyData(store);
        FirebaseRemoteConfig remote;
        weekly->LoadFirebaseRemoteConfigData(remote);
        map = weekly->sagaMapWorldSpaceController.get();
        ASSERT_TRUE(map) << "the weekly node holds the week's map";
    }
    /// The UI manager and the timers and tweens its screens run on, before the first update.
    void AddUI() {
        MakeManagers();
        ASSERT_TRUE(ui->defs);
    }
    /// Puts the blocker on the level reached, counting down.
    void BlockReachedLevel() {
        map->sagaMapWorldSpaceScrollView->scroller->_blockerLevel = weekly->highestUnlockedLevel();
        map->SetBlockerState(BlockerState::InProgress);
    }

    KivoWeeklyEventsManager* weekly = nullptr;
    KivoSagaMapWorldSpaceController* map = nullptr;
};

TEST_F(WeeklyMapFlowTest, TheMapFollowsTheWeeksLevelsAndItsBlockerIsKeptInTheWeeklySave) {
    FirstUpdate();
    auto* config = dynamic_cast<KivoSagaMapWeeklyEventsConfigData*>(map->sagaMapConfigData.get());
    ASSERT_TRUE(config);
    EXPECT_EQ(config->totalNumLevels, weekly->dealsInCurrentEvent);
    EXPECT_EQ(config->badgeObtainLevels, weekly->dealsToBadgeStatus);
    EXPECT_EQ(config->decorationConfigs, weekly->dealsToDecorationNodeStatus);
    EXPECT_EQ(config->weeklyEventDefinition, weekly->GetCurrentEventDefinition());
    EXPECT_EQ(map->currentLevel, 1);
    for (int i = 0; i < 3; ++i) weekly->OnDealComplete();
    EXPECT_EQ(map->currentLevel, 4);

    // The blocker's countdown goes into the weekly save under the map's own keys, and comes back.
    map->SetBlockerState(BlockerState::InProgress);
    map->SetBlockerUnblockTime(DateTime(2026, 3, 12, 9, 0, 0));
    KivoDictionaryStorage store;
    weekly->SaveMyData(store);
    EXPECT_EQ(store.GetInt("BlockerTimerState", -1), int(BlockerState::InProgress));
    map->SetBlockerState(BlockerState::NotStarted);
    map->SetBlockerUnblockTime(DateTime());
    weekly->LoadMyData(store);
    EXPECT_EQ(map->blockerTimerState, BlockerState::InProgress);
    EXPECT_EQ(map->blockerUnblockTime, DateTime(2026, 3, 12, 9, 0, 0));

    // A new week gives the map a new configuration, back at its first level.
    clock->Advance(TimeSpan::FromDays(4));
    Update(1);
    Update(1);
    EXPECT_NE(map->sagaMapConfigData.get(), config);
    EXPECT_EQ(map->currentLevel, 1);
}

TEST_F(WeeklyMapFlowTest, ABlockedLevelWaitsForItsVideoWhoseRewardUnblocksIt) {
    FirstUpdate();
    weekly->OnDealComplete();
    BlockReachedLevel();
    ASSERT_TRUE(weekly->IsHighestUnlockedLevelBlocked());
    // Only the node of the level reached answers a tap; without an ad to show, a blocked level deals
    // nothing and the week stays unstarted.
    weekly->OnSagaMapNodeClicked(1);
    weekly->OnSagaMapNodeClicked(weekly->highestUnlockedLevel());
    weekly->PlayNextLevelOnSagaMap(true);
    EXPECT_FALSE(weekly->eventStarted);
    EXPECT_TRUE(weekly->IsHighestUnlockedLevelBlocked());

    // The video's reward opens the level; a reward with the blocker elsewhere leaves it be.
    weekly->OnAdRewardedPlayLevel();
    EXPECT_NE(map->blockerTimerState, BlockerState::InProgress);
    EXPECT_FALSE(weekly->IsHighestUnlockedLevelBlocked());
    map->sagaMapWorldSpaceScrollView->scroller->_blockerLevel = weekly->highestUnlockedLevel() + 3;
    map->SetBlockerState(BlockerState::InProgress);
    weekly->OnAdRewardedPlayLevel();
    EXPECT_EQ(map->blockerTimerState, BlockerState::InProgress);
}

TEST_F(WeeklyMapFlowTest, TheUIManagerOpensTheMapAtTheLevelReachedAndDismissesIt) {
    AddUI();
    FirstUpdate();
    EXPECT_EQ(ui->GetWeeklyEventSagaMapWorldSpaceController(), map);
    EXPECT_FALSE(ui->IsSagaMapEnabled());
    for (int i = 0; i < 4; ++i) weekly->OnDealComplete();
    ui->ShowWeeklyEventsPopup();
    Tick(1);
    ASSERT_TRUE(ui->IsSagaMapEnabled());
    EXPECT_TRUE(map->node().activeSelf());
    EXPECT_FALSE(map->isUnlockNextLevelTransitionInProgress);
    EXPECT_EQ(map->sagaMapWorldSpaceScrollView->scroller->GetDisplayedLevel(), 5);
    EXPECT_TRUE(weekly->IsPlayingEvent()) << "the map on screen counts as playing the event";
    // The strip measures the screen's own scroll area.
    EXPECT_TRUE(map->sagaMapWorldSpaceScrollView->scroller->scrollViewRectTransform);

    ui->DismissAllSagaMaps();
    Tick(1);
    EXPECT_FALSE(ui->IsSagaMapEnabled());
    EXPECT_FALSE(map->node().activeSelf()) << "the map hides with its screen and stays for the next";
    EXPECT_TRUE(ui->GetWeeklyEventSagaMapWorldSpaceController());
}

TEST_F(WeeklyMapFlowTest, AFingerAnywhereOnTheMapDragsItToTheLevelsBelow) {
    AddUI();
    // The screens lie on an overlay canvas while the app also has a UI camera: presses are read in
    // the canvas's own pixels all the same.
    Node* uiCameraNode = Node::Create("UICamera");
    Camera* uiCamera = uiCameraNode->AddComponent<Camera>();
    uiCamera->orthographic = true;
    uiCamera->orthographicSize = 5;
    ui->uiCamera = Ref<Camera>(uiCamera);
    FirstUpdate();
    for (int i = 0; i < 3; ++i) weekly->OnDealComplete();
    ui->ShowWeeklyEventsPopup();
    Tick(1);
    ASSERT_TRUE(ui->IsSagaMapEnabled());
    Canvas::ForceUpdateCanvases();
    map->UpdateLayout();
    KivoSagaMapProceduralVerticalScroller* strip = map->sagaMapWorldSpaceScrollView->scroller.get();
    ASSERT_TRUE(strip && strip->eventTriggerCollider) << "the strip has a touch box";
    EXPECT_GE(strip->eventTriggerCollider->size.y, 16.0f) << "it covers the camera's whole view";

    // A press low on the map (screen pixels count up from the bottom) and a drag upward.
    const Ref<KivoVerticalScrollerElement> start = strip->spawnedElements.front();
    const float before = start->transform().localPosition().y;
    strip->OnPointerDown({480, 260});
    EXPECT_TRUE(strip->receivingInput);
    strip->OnDrag({480, 290});
    Tick(0.1f, 1.0f / 60);
    strip->OnPointerUp({480, 290});
    EXPECT_GT(start->transform().localPosition().y, before + 0.4f) << "the levels below come up into view";
}

TEST_F(WeeklyMapFlowTest, AWonLevelUnlocksWithInputOffUntilItEndsAndTheLastOneShowsTheBadges) {
    AddUI();
    FirstUpdate();
    // The third level is the week's first badge: its celebration plays before the walk to the fourth.
    for (int i = 0; i < 3; ++i) weekly->OnDealComplete();
    ui->ShowWeeklyEventsGameWonPopup({}, {});
    KivoSagaMapScreenElements* layout = ui->sagaMapController->currentlyDisplayedElement();
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->isPlayingBadgeEarnedAnimation());
    EXPECT_TRUE(map->isUnlockNextLevelTransitionInProgress);
    EXPECT_FALSE(ui->IsInputEnabled());
    Tick(0.2f);
    EXPECT_FALSE(ui->IsInputEnabled()) << "the unlock is still running";
    Tick(8);
    EXPECT_TRUE(ui->IsInputEnabled());
    EXPECT_FALSE(map->isUnlockNextLevelTransitionInProgress);
    EXPECT_TRUE(ui->IsSagaMapEnabled());
    EXPECT_EQ(map->sagaMapWorldSpaceScrollView->scroller->GetDisplayedLevel(), 4);

    // The week's last level won: nothing to walk to, the badges are shown and input comes back.
    ui->DismissSagaMap();
    Tick(1);
    while (!weekly->eventCompleted()) weekly->OnDealComplete();
    ui->ShowWeeklyEventsGameWonPopup({}, {});
    Tick(6);
    EXPECT_TRUE(ui->IsInputEnabled());
    EXPECT_TRUE(ui->IsShowingUI<KivoWeeklyEventsBadgesScreenController>());
}

// Every layout of the map plays a badge's celebration, but its confetti, appear, flight and landing
// sounds are heard once each.
TEST_F(WeeklyMapFlowTest, ABadgesCelebrationIsHeardOnceThoughEveryLayoutPlaysIt) {
    auto* audio = Node::Create("Audio")->AddComponent<RecordingAudio>();
    audio->hooks = DataAsset::Load<KivoCoreAudioHooks>("audio/KivoCoreAudioHooks");
    ASSERT_TRUE(audio->hooks);
    AddUI();
    FirstUpdate();
    for (int i = 0; i < 3; ++i) weekly->OnDealComplete();
    ui->ShowWeeklyEventsGameWonPopup({}, {});
    ASSERT_TRUE(ui->sagaMapController);
    ASSERT_GE(ui->sagaMapController->GetInstancedLayouts().size(), 2u);
    Tick(8);
    const KivoCoreAudioHooks& hooks = *audio->hooks;
    EXPECT_EQ(audio->Times(hooks.weeklyEventFinalConfettiFlutter), 1);
    EXPECT_EQ(audio->Times(hooks.weeklyEventMilestoneBadgeAppear), 1);
    EXPECT_EQ(audio->Times(hooks.weeklyEventBadgeMove), 1);
    EXPECT_EQ(audio->Times(hooks.weeklyEventMilestoneBadgeLand), 1);
}

}  // namespace
