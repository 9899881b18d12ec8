// The souvenir map: made afresh on each showing (normally behind the airplane), a won level's
// unlock with the souvenir shop, and the map's buttons, taps and blocker video.
#include <algorithm>

#include "ads/KivoAdManager.h"
#include "ads/rewarded/KivoIAdEventParams.h"
#include "analytics/KivoAnalyticsManager.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/ui/controls/Button.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "events/framework/maps/buttons/KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapDefinitions.h"
#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "events/framework/maps/screens/KivoEventsHubSagaMapEventSupport.h"
#include "events/framework/maps/scrollview/KivoEventsHubSagaMapWorldSpaceScrollView.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/souvenir/map/KivoTravelSouvenirEventSagaMapWorldSpaceController.h"
#include "events/souvenir/map/KivoTravelSouvenirEventsHubSagaMapScreenController.h"
#include "events/souvenir/scrapbook/KivoTravelSouvenirEventsHubSagaMapScreenElements.h"
#include "events/travel/KivoTravelEventsTexts.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

using namespace kivo_travel_events_texts;

namespace {
// Text of the play button while a souvenir waits to be collected. OnSagaMapBlockerLevelUpdated
// puts the ordinary text back once the scrapbook is closed.
constexpr LocKey::Kivo MAP_PLAY_COLLECT = Key(0x27a0b7dfu);

// Folds "feature unavailable" and "no instance" into one empty Ref, so callers need a single test.
Ref<KivoEventsHubManager> Hub() {
    return KivoEventsHubManager::IsFeatureAvailable() ? KivoEventsHubManager::instance() : Ref<KivoEventsHubManager>();
}

void PlayHook(KivoAudioHook KivoCoreAudioHooks::*hook) {
    // The member pointer selects which hook to play; while the set of hooks is not there, the call
    // is silent.
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&((*hooks).*hook));
}

void ShowHubAtOnce() {
    if (Ref<KivoEventsHubManager> hub = Hub()) hub->ShowEventsHub(true, {});
}

void ShowHubWithRewards() {
    if (Ref<KivoEventsHubManager> hub = Hub()) {
        hub->ShowEventsHub(true, {});
        hub->ShowEventsRewardCollection(KivoDateTime::Now());
    }
}

std::string TrueFalse(bool value) { return value ? "True" : "False"; }

// The souvenir event's prompts keep the travel event's analytics names.
std::string AnalyticsName(std::string_view suffix) { return Format("{0}{1}", "TravelEvent", suffix); }
}  // namespace

// ---- showing the map

void KivoTravelSouvenirEventsManager::ShowEventView(std::string_view) { HandleShowSagaMap(false, false); }

void KivoTravelSouvenirEventsManager::HandleShowSagaMap(bool unlockNextLevel, bool showTransition) {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    if (!active) {
        // Without a running occurrence only a won level still has something to show. It may have
        // been won just as the occurrence expired.
        if (!unlockNextLevel) return;
        Shared<KivoTravelSouvenirEventInstance> expired = expiredEvent();
        // The expired prompt is attempted first in every such case, since its call stands first in
        // the condition. Only if it was not shown can a completed, attempted occurrence lead to
        // the rewards instead.
        if (!AttemptToShowEventExpiredPrompt() && expired && expired->HasEventBeenAttempted() &&
            expired->IsEventCompleted())
            ShowHubWithRewards();
        return;
    }
    if (showTransition)
        ShowAirplane(unlockNextLevel ? AIRPLANE_TRANSITION_GAME_WON_DELAY : 0,
                     {this, [this, unlockNextLevel] { OnSagaMapTransitionInComplete(unlockNextLevel); }});
    else
        OnSagaMapTransitionInComplete(unlockNextLevel);
    // Arms the first video of this showing: PlayNextLevelOnSagaMap lets that request through
    // without asking whether an ad is still being processed.
    isWatchingBlockerRVFirstTime = true;
}

void KivoTravelSouvenirEventsManager::OnSagaMapTransitionInComplete(bool unlockNextLevel) {
    // Looked up again because the occurrence can end while the airplane is flying; then no map is
    // built.
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    if (!active) return;
    if (Ref<KivoEventsHubManager> hub = Hub()) hub->DismissEventsHub(false);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoLazyLoadingDefinitions* paths = ui ? ui->prefabDefs() : nullptr;
    if (!ui || !paths) return;
    // Screen and world are each made only when no living one is held. CleanupSagaMap empties both
    // references when the world is destroyed, which is why the next showing builds them anew.
    if (!sagaMapUIController) {
        sagaMapUIController = Ref<KivoTravelSouvenirEventsHubSagaMapScreenController>(
            ui->InstantiateMultiLayoutUI<KivoTravelSouvenirEventsHubSagaMapScreenController>(
                KivoLazyLoadingDefinitions::LoadTemplate(paths->travelSouvenirEventSagaMapUIScreenPath)));
        if (!sagaMapUIController) {
            KivoLogger::LogError(
                "The souvenir map screen could not be made from travelSouvenirEventSagaMapUIScreenPath");
            return;
        }
    }
    if (!sagaMapWorldSpaceController) {
        Shared<Template> prefab =
            KivoLazyLoadingDefinitions::LoadTemplate(paths->travelSouvenirEventSagaMapWorldSpacePath);
        auto* map = prefab ? KivoMakeEventsHubSagaMapWorld(prefab, "travelSouvenirEventSagaMapWorldSpacePath",
                                                           {this, [this] { OnSagaMapBlockerLevelUpdated(); }})
                           : nullptr;
        if (!map) {
            // A template without a controller the maker has reported already.
            if (!prefab)
                KivoLogger::LogError(
                    "You must assign a lazy loading travelSouvenirEventSagaMapWorldSpacePath for saga map world space "
                    "controller: the template did not load");
            return;
        }
        sagaMapWorldSpaceController = Ref<KivoEventsHubSagaMapWorldSpaceController>(map);
        // Without this subscription the manager would keep its references after the world is
        // destroyed, and the next showing would not go through a full rebuild.
        map->OnSagaMapDestroyed.Add({this, [this] { SagaMapWorldSpaceControllerOnOnSagaMapDestroyed(); }});
    }
    KivoEventsHubSagaMapWorldSpaceController& map = *sagaMapWorldSpaceController;
    // A new world is configured inside this call; an existing one takes the new data through the
    // refresh below. The result is null if the occurrence is gone, hence the test that follows.
    Shared<KivoTravelSouvenirEventsSagaMapConfigData> config = ConfigureSagaMapDataIfNeeded();
    if (config) {
        config->sagaMapController = sagaMapWorldSpaceController;
        UpdateSagaMapBlockerLevel(*config);
    }
    // Set ahead of the refresh, so the map is already marked as unlocking, or not, when the new
    // data reaches it.
    map.isUnlockNextLevelTransitionInProgress = unlockNextLevel;
    UpdateSagaMapWithCurrentConfigData(config);

    KivoTravelSouvenirEventsHubSagaMapScreenController& screen = *sagaMapUIController;
    Shared<KivoTravelSouvenirEventDefinition> definition = active->eventDefinition();
    screen.Configure(&map, definition ? definition->GetEventName().Get() : std::string(),
                     PopulateSagaMapUIThemeConfig(), {});
    screen.SetSagaMapUIButtonCallback({this, [this] { OnSagaMapPlayButtonClicked(); }},
                                      {this, [this] { OnSagaMapBackButtonClicked(); }});
    // Needs the screen and the world's configuration in place, as it reads the blocker from the
    // map and writes the play button's text.
    OnSagaMapBlockerLevelUpdated();
    if (ui->playMenu && ui->playMenu->node().activeInHierarchy()) ui->DismissPlayMenu();
    // The airplane was the entrance: no tween, no sound of the stack's own.
    ui->ShowView(&screen, {}, {}, false, false, false);

    const int32_t level = highestUnlockedLevel();
    if (!unlockNextLevel) {
        // After the last win the highest unlocked level lies one past the end: with 20 nodes,
        // level 21 is shown as 20, the last node that exists.
        const int32_t shown = std::min(level, active->numberOfNodes);
        map.SetSagaMapToLevel(shown, true, true);
        // At a blocked level the player has nowhere to stand, so the marker is taken away instead
        // of being put on a node that cannot be played.
        if (config && config->blockerDefinition && config->blockerDefinition->IsLevelBlocked(level))
            map.RemoveLevelMarker();
        else
            map.SetSagaMapLevelMarkerToLevel(shown, false);
        screen.SetPlayButtonEnabled(true, !active->IsEventCompleted(), false);
    } else {
        // For a won level the view starts at the level just won, and the play button stays off
        // until the celebration and the move are over.
        HandleUnlockNewLevel();
    }
    // Hidden as the button hides itself: the map's closing shows the HUD, which brings it back. A switched-off
    // node would stay off for the rest of the run, as nothing switches it on again.
    if (Ref<KivoEventsHubManager> hub = Hub())
        if (KivoEventsPlayfieldButtonController* button = hub->eventsPlayfieldButton()) button->SetButtonVisible(false);
}

void KivoTravelSouvenirEventsManager::DismissEventMap() { DismissSagaMap(); }

void KivoTravelSouvenirEventsManager::DismissSagaMap() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoTravelSouvenirEventsHubSagaMapScreenController* screen = sagaMapUIController.get();
    // Does nothing unless the screen exists and is on display, so callers need not check whether a
    // map is open.
    if (ui && screen && ui->IsViewDisplayed(screen)) ui->DismissView(screen);
}

// ---- the configuration

Shared<KivoTravelSouvenirEventsSagaMapConfigData> KivoTravelSouvenirEventsManager::ConfigureSagaMapDataIfNeeded() {
    // Fresh data is built on each call, yet a world is configured with callbacks only while it has
    // no data. For a world already configured, the caller must pass the result on to
    // UpdateSagaMapWithCurrentConfigData.
    Shared<KivoTravelSouvenirEventsSagaMapConfigData> config = CreateSagaMapConfigData();
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController.get();
    if (map && !map->sagaMapConfigData && config) {
        Ref<KivoUIManager> ui = KivoUIManager::instance();
        // The blocker callback reads the highest unlocked level when it is tapped, not now, so it
        // still fits after a level has been won.
        map->Configure(config, highestUnlockedLevel(), {this, [this](int level) { OnSagaMapNodeClicked(level); }},
                       {this, [this] { ShowEventSagaMapBlockerPopup(highestUnlockedLevel()); }},
                       ui ? ui->GetUiRoot() : nullptr);
    }
    return config;
}

// Gathers the occurrence's nodes, blocker, badges and theme into one configuration. It is null
// without an active occurrence; a missing theme is tolerated and leaves the configuration's own
// colours and props.
Shared<KivoTravelSouvenirEventsSagaMapConfigData> KivoTravelSouvenirEventsManager::CreateSagaMapConfigData() const {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    if (!active) return nullptr;
    Shared<KivoTravelSouvenirEventDefinition> definition = active->eventDefinition();
    const KivoTravelSouvenirEventMapTheme* theme = definition ? definition->GetMapTheme().get() : nullptr;
    MapPathConfigData path;
    if (theme) path.pathBaseColor = theme->pathSegmentBaseColor;
    path.pathFillColor = Color::white();
    // Each map gets its own copy: nothing a showing changes reaches the next.
    Shared<KivoEventsHubSagaMapDefinitions> definitions;
    if (Shared<KivoEventsHubSagaMapDefinitions> loaded =
            sagaMapDefinitions.LoadFromResources<KivoEventsHubSagaMapDefinitions>())
        definitions = loaded->CloneAs<KivoEventsHubSagaMapDefinitions>();
    // The blocker is handed over as the occurrence's shared object, unlike the definitions, which
    // were cloned: unblocking on the map has to count for the occurrence.
    auto config = MakeShared<KivoTravelSouvenirEventsSagaMapConfigData>(
        sagaMapWorldSpaceController, definitions, path, active->blockerDefinition(), active->numberOfNodes);
    if (theme) {
        config->backgroundBaseColor = theme->mapBackgroundBaseColor;
        config->backgroundGradientColor = theme->mapBackgroundGradientColor;
        config->propsDefinitions = theme->propsDefinitions();
        config->blockerSprite = theme->blockerSprite();
        config->baseNodeConfigData = *PopulateSagaMapBaseNodeData(*theme);
    }
    // Seeding with the event definition's id gives the props the same seed each time the same
    // event's map is built.
    config->propsPlacementSeed = active->eventDefinitionId();
    config->badgeNodeLevelConfigData = PopulateBadgeNodeData();
    // Has to follow the badge data, since the special nodes are worked out from what the
    // configuration holds at this moment.
    config->UpdateSpecialNodeLocations();
    // Comes last because it reads the blocker and the total number of levels from the finished
    // configuration.
    UpdateSagaMapBlockerLevel(*config);
    return config;
}

std::map<int, Shared<KivoEventsHubSagaMapBadgeNodeConfigData>> KivoTravelSouvenirEventsManager::PopulateBadgeNodeData()
    const {
    std::map<int, Shared<KivoEventsHubSagaMapBadgeNodeConfigData>> out;
    // Tested here because GetBadgeLevelsForCurrentEvent would fall back to the manager's default
    // levels and produce badge nodes for no occurrence.
    if (!activeEvent()) return out;
    // Each badge level becomes a key, so a level listed twice still makes one node: 5, 10, 10
    // gives entries for 5 and 10.
    for (int32_t level : GetBadgeLevelsForCurrentEvent())
        out[level] = MakeShared<KivoEventsHubSagaMapBadgeNodeConfigData>();
    return out;
}

void KivoTravelSouvenirEventsManager::UpdateSagaMapWithCurrentConfigData(
    const Shared<KivoTravelSouvenirEventsSagaMapConfigData>& config) {
    KivoRefreshEventsHubSagaMap(sagaMapWorldSpaceController.get(), config, highestUnlockedLevel());
}

KivoEventsHubSagaMapScreenThemeConfig KivoTravelSouvenirEventsManager::PopulateSagaMapUIThemeConfig() const {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    Shared<KivoTravelSouvenirEventDefinition> definition = active ? active->eventDefinition() : nullptr;
    // An occurrence without a theme gets a default configuration, so the screen can still be set
    // up.
    if (!definition || !definition->GetMapTheme()) return {};
    return KivoEventsHubSagaMapScreenThemeFrom(*definition->GetMapTheme());
}

// ---- the map's life

void KivoTravelSouvenirEventsManager::SagaMapWorldSpaceControllerOnOnSagaMapDestroyed() {
    // Unsubscribes while the reference still leads to the world; after the cleanup there would be
    // nothing left to reach it through.
    if (sagaMapWorldSpaceController) sagaMapWorldSpaceController->OnSagaMapDestroyed.RemoveOwner(this);
    CleanupSagaMap();
}

void KivoTravelSouvenirEventsManager::CleanupSagaMap() {
    // Lets go of the references without closing anything itself. Emptying both makes the next
    // showing build screen and world together.
    sagaMapWorldSpaceController = {};
    sagaMapUIController = {};
}

bool KivoTravelSouvenirEventsManager::IsTravelSouvenirEventSagaMapActive() const {
    KivoTravelSouvenirEventsHubSagaMapScreenController* screen = sagaMapUIController.get();
    // Stricter than a null test: a screen that is still held but switched off or disabled does not
    // count. OnAdRewardedPlayLevel relies on this before it touches the play button.
    return screen && screen->node().activeInHierarchy() && screen->enabled();
}

bool KivoTravelSouvenirEventsManager::IsEventViewDisplayed() const {
    KivoTravelSouvenirEventsHubSagaMapScreenController* screen = sagaMapUIController.get();
    // The airplane counts as part of the view, so during the flight, before the screen exists, the
    // event already reads as displayed.
    return (screen && screen->node().activeInHierarchy() && screen->isShowing()) || IsTransitionPlaying();
}

bool KivoTravelSouvenirEventsManager::ShouldHidePlayfieldButton() const {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoTravelSouvenirEventsHubSagaMapScreenController* screen = sagaMapUIController.get();
    // Asks the UI manager whether the screen is displayed, rather than looking at its node, and
    // keeps the button hidden for the whole transition as well.
    return (ui && screen && ui->IsViewDisplayed(screen)) || IsTransitionPlaying();
}

void KivoTravelSouvenirEventsManager::AttemptStopSagaMapBadgeTweeners() {
    if (!kivoTweenBadgeSequenceController) return;
    // The member is emptied before the tweeners end, so a call that comes back here from them
    // finds nothing left to stop.
    Shared<KivoTweenSequenceController> sequence = std::move(kivoTweenBadgeSequenceController);
    sequence->EndTweeners(false, false, true, false);
}

// ---- a won level

void KivoTravelSouvenirEventsManager::HandleUnlockNewLevel() {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController.get();
    if (!active || !map) return;
    // Input stays off until one of the completions gives it back:
    // OnSagaMapEarnBadgeAnimationCompleted, or OnBadgeEarnedAnimationCompleted when a souvenir is
    // shown. A new path through the celebration must end in one of them, or the game stays locked.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DisableInput();
    if (sagaMapUIController) sagaMapUIController->SetPlayButtonEnabled(false, false, false);
    // When there is no souvenir to show, the completion runs inside this call, before the lines
    // below.
    ShowBadgeEarnedAnimation({this, [this](bool played) { OnSagaMapEarnBadgeAnimationCompleted(played); }});
    // After the last level that completion closes the map, which may take the world with it. The
    // member is tested again because the plain `map` pointer would not notice.
    if (!sagaMapWorldSpaceController) return;
    // The level just won is one below the highest unlocked: 6 unlocked means 5 was won. The limit
    // keeps it within the map's nodes.
    const int32_t won = std::min(highestUnlockedLevel() - 1, active->numberOfNodes);
    map->SetSagaMapToLevel(won, true, true);
    map->SetSagaMapLevelMarkerToLevel(won, false);
    map->ShowPathToHighestLevelLocked();
    // Logs "TravelEventComplete" after the last level and "TravelEventProgress" after any other.
    KivoAnalyticsManager::LogEvent(
        AnalyticsServices::FlurryAndTD,
        Format("{0}{1}", "TravelEvent", active->IsEventCompleted() ? "Complete" : "Progress"));
}

// Calls `onCompleted` with false when there is nothing to show. When the show does start, the
// delegate is not called at all: the flow then continues from DismissScrapbook, which calls
// OnSagaMapEarnBadgeAnimationCompleted itself.
void KivoTravelSouvenirEventsManager::ShowBadgeEarnedAnimation(Delegate<void(bool)> onCompleted) {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    const int32_t won = highestUnlockedLevel() - 1;
    const std::vector<int32_t>& levels = GetBadgeLevelsForCurrentEvent();
    // The show needs at least one layout to play in; with none, no scrapbook could be closed and
    // the map would wait for it forever.
    bool laidOut = false;
    if (sagaMapUIController)
        sagaMapUIController->ForEachLayout([&](KivoEventsHubSagaMapScreenElements&) { laidOut = true; });
    // A show needs a running occurrence, at least one win and a badge level equal to the level
    // just won. With badges at 3 and 7, winning level 4 goes straight on.
    if (!active || highestUnlockedLevel() <= 1 || std::find(levels.begin(), levels.end(), won) == levels.end() ||
        !laidOut) {
        DelegateExtensions::InvokeNullCheck(onCompleted, false);
        return;
    }
    Shared<KivoTravelSouvenirEventRewardsStatus> status = active->rewardsStatus();
    if (status) {
        // Recorded before the animation starts, so the reward collection still shows the souvenir
        // as new if the show is cut short.
        status->SetNewlyEarned(true);
        status->SetRewardEarnedDateTime(KivoDateTime::Now());
    }
    // The badge itself was set by OnDealComplete when the level was won; here it is only read.
    if (status && int(status->badgeStatus) > 0) {
        // Holds the clouds at the level just won. OnSagaMapEarnBadgeAnimationCompleted later finds
        // them below the highest unlocked level and moves them on.
        if (sagaMapWorldSpaceController) sagaMapWorldSpaceController->SetCloudLevel(won);
        sagaMapUIController->UpdatePlayButtonText(KivoLocalization::Get(MAP_PLAY_COLLECT), false);
        // Copied as a plain number for the callback, which runs after the coin animation and must
        // not depend on this method's locals.
        const int32_t badge = int32_t(status->badgeStatus);
        // The map goes on once the player closes the scrapbook (DismissScrapbook).
        StartTokenShopAnimation(
            highestUnlockedLevel(),
            {this, [this, badge] {
                 // The screen is fetched again, since the map may have been closed while the coins
                 // were playing.
                 KivoTravelSouvenirEventsHubSagaMapScreenController* screen = sagaMapUIController.get();
                 if (!screen) return;
                 // The scrapbook must exist before the badge can travel to it and before it can
                 // slide in, so it is created first.
                 screen->CreateScrapbook(badge);
                 screen->StartShopBadgeToScrapbookAnimation({this, [this] { OnBadgeToScrapBookAnimationCompleted(); }},
                                                            highestUnlockedLevel());
                 screen->AnimateScrapbookSlideIn({this, [this] { OnScrapbookSlideInCompleted(); }});
             }});
        return;
    }
    // A badge level was reached but no badge is recorded, so there is no souvenir to present and
    // the map moves on.
    DelegateExtensions::InvokeNullCheck(onCompleted, false);
}

void KivoTravelSouvenirEventsManager::OnSagaMapEarnBadgeAnimationCompleted(bool) {
    // An occurrence that ended during the celebration still takes the level transition, which
    // gives input back.
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    // Shared ending of both routes below. It can run long after this method has returned, so it
    // fetches the occurrence and the screen again.
    auto levelTransition = [this] {
        // Replaces the "collect" text left over from the souvenir's show.
        OnSagaMapBlockerLevelUpdated();
        Shared<KivoTravelSouvenirEventInstance> now = activeEvent();
        if (sagaMapUIController)
            sagaMapUIController->SetPlayButtonEnabled(true, now && !now->IsEventCompleted(), false);
        // Gives back the input that HandleUnlockNewLevel or DismissScrapbook took away.
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->EnableInput();
    };
    // The last level has no next node to move to: with 20 nodes, 21 unlocked means all are won.
    // The ending runs at once, the map makes way for the rewards, and HandleEventCompleted comes
    // last, once nothing here needs the occurrence.
    if (active && highestUnlockedLevel() > active->numberOfNodes) {
        levelTransition();
        DismissSagaMap();
        ShowHubWithRewards();
        HandleEventCompleted();
        return;
    }
    // The ending is handed on as the completion, so button and input come back when the move to
    // the next level is done.
    KivoTransitionEventsHubSagaMap(sagaMapWorldSpaceController.get(), {this, levelTransition});
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController.get();
    // True when the clouds still lie at an earlier level, for example held at 5 by the souvenir's
    // show while 6 is unlocked. They are cleared first and then set at the new level.
    if (map && map->GetCloudLevel() < highestUnlockedLevel()) {
        map->ClearClouds();
        if (auto* souvenirMap = dynamic_cast<KivoTravelSouvenirEventSagaMapWorldSpaceController*>(map))
            souvenirMap->SetCloudsAtNextNode(highestUnlockedLevel());
    }
}

void KivoTravelSouvenirEventsManager::OnBadgeEarnedAnimationCompleted() {
    // The button is enabled even when the occurrence is completed, because with the scrapbook open
    // a press on it closes the scrapbook instead of starting a level.
    if (sagaMapUIController) sagaMapUIController->SetPlayButtonEnabled(true, true, false);
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->EnableInput();
}

bool KivoTravelSouvenirEventsManager::HasShopNodeBeenAchieved(KivoEventsHubSagaMapNodeButtonBase::NodeType type,
                                                              const KivoEventsHubSagaMapNodeButtonBase* activeButton,
                                                              int32_t level) const {
    using Button = KivoEventsHubSagaMapNodeButtonBase;
    // The level and the state are read from the button, so a null button means not achieved.
    return type == Button::NodeType::TravelSouvenirBadge && activeButton &&
           activeButton->displayedLevelNumber == level && activeButton->currentState == Button::NodeState::Achieved;
}

// ---- the souvenir's show: shop coins, scrapbook, banner

void KivoTravelSouvenirEventsManager::StartTokenShopAnimation(int32_t level, Delegate<void()> onComplete) {
    using Shop = KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge;
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController.get();
    // The caller passes the highest unlocked level, and the shop belongs to the one just won: 6
    // leads to node 5.
    Ref<KivoEventsHubSagaMapLevelNode> node = map && map->sagaMapWorldSpaceScrollView
                                                  ? map->sagaMapWorldSpaceScrollView->GetNodeForLevel(level - 1)
                                                  : Ref<KivoEventsHubSagaMapLevelNode>();
    Ref<Shop> shop = node ? node->activeButton.As<Shop>() : Ref<Shop>();
    // Without a shop button on that node the coins are skipped but the completion still runs;
    // otherwise the scrapbook would not appear and the map would stay locked.
    if (!shop) {
        DelegateExtensions::InvokeNullCheck(onComplete);
        return;
    }
    shop->PlayBadgeTokenAnimation({this, [onComplete] { DelegateExtensions::InvokeNullCheck(onComplete); }});
}

void KivoTravelSouvenirEventsManager::OnScrapbookSlideInCompleted() {
    KivoTravelSouvenirEventsHubSagaMapScreenController* screen = sagaMapUIController.get();
    if (screen)
        screen->ForEachLayout([](KivoEventsHubSagaMapScreenElements& layout) {
            // Done for each layout, so the mark on the rewards button is there whichever way the
            // device is held.
            if (Button* rewards = layout.GetRewardsButton()) KivoBadge::Attach(&rewards->transform(), true);
            // Held sideways, the play button stands above the scrapbook and its dimmer.
            if (layout.layoutType().orientation == 2)
                if (KivoLongPressButton* play = layout.GetPlayButton()) {
                    // Moved under the layout's own node and made its last child, so the button
                    // stays in reach: pressing it is how the scrapbook gets closed.
                    play->node().SetParent(&layout.node(), true);
                    play->node().SetAsLastSibling();
                }
        });
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController.get();
    const int32_t won = highestUnlockedLevel() - 1;
    Ref<KivoEventsHubSagaMapLevelNode> node = map && map->sagaMapWorldSpaceScrollView
                                                  ? map->sagaMapWorldSpaceScrollView->GetNodeForLevel(won)
                                                  : Ref<KivoEventsHubSagaMapLevelNode>();
    if (!node) return;
    // The souvenir is collected: its shop becomes a plain node.
    node->SetNodeButton(KivoEventsHubSagaMapNodeButtonBase::NodeType::Normal, true);
    // The node has just been given a different button, so the marker is set on the same level
    // again.
    map->SetSagaMapLevelMarkerToLevel(won, false);
}

void KivoTravelSouvenirEventsManager::OnBadgeToScrapBookAnimationCompleted() {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    KivoTravelSouvenirEventsHubSagaMapScreenController* screen = sagaMapUIController.get();
    // The occurrence ended during the show: the map gives way to the hub, and the input taken at
    // the start is still handed back.
    if (!active) {
        DismissSagaMap();
        ShowHubAtOnce();
        OnBadgeEarnedAnimationCompleted();
        return;
    }
    // The banner belongs to the last souvenir. In all other cases, or without a screen, control
    // returns right away so the player can close the scrapbook.
    if (!active->IsEventCompleted() || !screen) {
        OnBadgeEarnedAnimationCompleted();
        return;
    }
    // A banner that cannot play runs no completion: the map must not stay locked after the last souvenir.
    bool bannerPlays = false;
    // One layout able to play is enough, and the flag stays true once set, whatever the later
    // layouts answer.
    screen->ForEachLayout([&](KivoEventsHubSagaMapScreenElements& layout) {
        if (auto* souvenir = dynamic_cast<KivoTravelSouvenirEventsHubSagaMapScreenElements*>(&layout))
            bannerPlays = bannerPlays || souvenir->CanPlayEventCompleted();
    });
    if (!bannerPlays) {
        OnBadgeEarnedAnimationCompleted();
        return;
    }
    // Here the banner's completion hands back button and input, so neither may be restored before
    // it has played.
    screen->StartEventCompletedAnimation({this, [this] { OnBadgeEarnedAnimationCompleted(); }});
}

// Returns true when a scrapbook was open and the tap has been used up by closing it. The button
// handlers then stop, so one tap does not also start a level or leave the map.
bool KivoTravelSouvenirEventsManager::DismissScrapbook() {
    KivoTravelSouvenirEventsHubSagaMapScreenController* screen = sagaMapUIController.get();
    if (!screen || !screen->IsScrapbookShowing()) return false;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DisableInput();
    screen->SetPlayButtonEnabled(false, false, false);
    // Takes up the flow that ShowBadgeEarnedAnimation left waiting: once the scrapbook is gone,
    // the level transition runs and restores input.
    screen->DismissScrapbook({this, [this] { OnSagaMapEarnBadgeAnimationCompleted(true); }});
    return true;
}

// ---- buttons and taps

void KivoTravelSouvenirEventsManager::OnSagaMapPlayButtonClicked() {
    // While a souvenir is shown this button means "collect", so closing the scrapbook goes before
    // playing.
    if (DismissScrapbook()) return;
    const bool blocked = GetBlockerDefinitionForCurrentEvent().IsLevelBlocked(highestUnlockedLevel());
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ClickedEventMapPlay", "parameter_if_has_rv_icon",
                                   TrueFalse(blocked));
    if (KivoGameLogic* logic = kivo_travel_common::Logic())
        logic->SetLastKnownEntryPoint(blocked ? "PlayLevelXButtonHasRVIcon" : "PlayLevelXButtonNoRVIcon");
    // The level starts through a callback, because a goals deal in progress may first need the
    // player's consent. A souvenir deal already being played is passed on as a flag.
    kivo_travel_common::PlayUnlessGoalsDeal({this, [this] { PlayNextLevelOnSagaMap(false); }}, IsPlayingEventDeal());
}

void KivoTravelSouvenirEventsManager::OnSagaMapBackButtonClicked() {
    // With the scrapbook open, going back closes just that and stays on the map, so the waiting
    // level transition is not lost.
    if (DismissScrapbook()) return;
    PlayHook(&KivoCoreAudioHooks::sagaMapHomeButton);
    DismissSagaMap();
    ShowHubAtOnce();
}

void KivoTravelSouvenirEventsManager::OnSagaMapNodeClicked(int32_t level) {
    // Only the node of the highest unlocked level reacts: with 6 unlocked, taps on 5 or 7 do
    // nothing and log nothing.
    if (level != highestUnlockedLevel()) return;
    const bool blocked = GetBlockerDefinitionForCurrentEvent().IsLevelBlocked(level);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ClickedEventCurrentLevelNode",
                                   "parameter_if_has_rv_icon", TrueFalse(blocked));
    if (KivoGameLogic* logic = kivo_travel_common::Logic()) logic->SetLastKnownEntryPoint("CurrentActiveLevelNode");
    // Differs from the play button on purpose of flow: a blocked node explains itself with the
    // prompt first, whereas the button asks for the video directly.
    if (blocked) {
        ShowEventSagaMapBlockerPopup(level);
        return;
    }
    // As the play button: a goals deal is given up only once the player agrees.
    kivo_travel_common::PlayUnlessGoalsDeal({this, [this] { PlayNextLevelOnSagaMap(false); }}, IsPlayingEventDeal());
}

void KivoTravelSouvenirEventsManager::PlayNextLevelOnSagaMap(bool playFromBlockerPrompt) {
    PlayHook(&KivoCoreAudioHooks::sagaMapPlayButton);
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    if (!active) return;
    // With all levels won there is nothing to deal, so the button leads back to the hub.
    if (active->IsEventCompleted()) {
        DismissSagaMap();
        ShowHubAtOnce();
        return;
    }
    const KivoTravelSouvenirSagaMapBlockerDefinition& blocker = GetBlockerDefinitionForCurrentEvent();
    // An open level is dealt right away; everything below concerns a blocked one.
    if (!blocker.IsLevelBlocked(highestUnlockedLevel())) {
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissPlayMenu();
        DealNextTravelEventGame();
        return;
    }
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    // Without the ad manager no video can open the level, so the tap has no effect and the map
    // stays.
    if (!ads) return;
    // A double tap must not ask for two videos.
    if (!isWatchingBlockerRVFirstTime && ads->IsAdDisplayOrRewardProcessing()) return;
    // The reward may arrive much later, so the callback holds a Ref and tests it before use.
    Ref<KivoTravelSouvenirEventsManager> self(this);
    // Only the reward callback leads on to the level; the other callbacks are null, so a video
    // that brings no reward leaves the blocker in place.
    ads->DisplayRewardedVideo(
        nullptr,
        [self] {
            if (self) self->OnAdRewardedPlayLevel();
        },
        nullptr, nullptr,
        std::make_shared<KivoRewardedAdEventParams>(
            playFromBlockerPrompt ? "travel_event_more_deals_prompt" : "travel_event_level_start",
            "free_travel_souvenir_event_deals", blocker.blockerLevelsDistance));
    // From now until the map is shown again, a tap is dropped while an ad is displayed or its
    // reward processed.
    isWatchingBlockerRVFirstTime = false;
}

void KivoTravelSouvenirEventsManager::OnAdRewardedPlayLevel() {
    // The video was the break: no interstitial before the level it opened.
    if (KivoGameLogic* logic = kivo_travel_common::Logic()) logic->SetDontShowNextInterstitial();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Keeps the player from tapping during the unblocking; `proceed` gives input back on both
    // routes below.
    if (ui) ui->DisableInput();
    if (IsTravelSouvenirEventSagaMapActive()) sagaMapUIController->SetPlayButtonEnabled(false, false, false);
    // Looks everything up again when it runs, since map and occurrence may be gone after the
    // animation. Input returns before the deal, so the new level can be played.
    KivoEventsHubSagaMapWorldSpaceController::Completion proceed{
        this, [this] {
            if (Ref<KivoUIManager> now = KivoUIManager::instance()) now->EnableInput();
            if (IsTravelSouvenirEventSagaMapActive()) {
                Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
                sagaMapUIController->SetPlayButtonEnabled(true, active && !active->IsEventCompleted(), false);
            }
            DealNextTravelEventGame();
        }};
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController.get();
    // If the map is closed or its blocker stands at another level, there is nothing to animate and
    // the level is dealt at once.
    if (!map || map->GetBlockerLevel() != highestUnlockedLevel()) {
        proceed();
        return;
    }
    // The level is dealt from the completion, after the map has removed its blocker.
    map->UnblockLevel(proceed);
}

void KivoTravelSouvenirEventsManager::OnSagaMapBlockerLevelUpdated() {
    KivoTravelSouvenirEventsHubSagaMapScreenController* screen = sagaMapUIController.get();
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController.get();
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    if (!screen || !map || !active) return;
    const int32_t level = highestUnlockedLevel();
    // Read from the map's configuration, so the button's text agrees with the blocker the map
    // shows. A world not yet configured counts as unblocked.
    const KivoSagaMapBlockerDefinition* blocker =
        map->sagaMapConfigData ? map->sagaMapConfigData->blockerDefinition.get() : nullptr;
    // Completion is tested first, because after the last win the highest unlocked level is no
    // longer a real one and its number must not appear on the button.
    if (active->IsEventCompleted())
        screen->UpdatePlayButtonText(KivoLocalization::Get(MAP_PLAY_COMPLETED), false);
    else if (blocker && blocker->IsLevelBlocked(level))
        screen->UpdatePlayButtonText(KivoLocalization::Get(MAP_PLAY_BLOCKED), true);
    else
        screen->UpdatePlayButtonText(KivoLocalization::Get(MAP_PLAY_LEVEL, level), false);
}

void KivoTravelSouvenirEventsManager::ShowEventSagaMapBlockerPopup(int32_t level) {
    Ref<KivoEventsHubManager> hub = Hub();
    // The prompt is shown through the hub and belongs to an occurrence; lacking either, the tap
    // has no effect.
    if (!hub || !activeEvent()) return;
    auto image = Resources::TryLoad<Sprite>("Images/" + GetBlockerMessageBoxImagePath());
    // Agreeing goes through PlayNextLevelOnSagaMap with true, which names the prompt as the
    // video's source, "travel_event_more_deals_prompt". If the blocker has been lifted while the
    // prompt was open, the same call deals the level without a video.
    hub->ShowEventsPrompt(KivoLocalization::Get(BLOCKER_TITLE, level), KivoLocalization::Get(BLOCKER_BODY),
                          KivoLocalization::Get(BLOCKER_UNLOCK), KivoLocalization::Get(BLOCKER_CLOSE), image, false,
                          false, Shared<KivoIEventInstance>(activeEvent()), AnalyticsName("NoMoreObjectives"),
                          "UnlockLevels", "Close",
                          {this,
                           [this] {
                               if (KivoGameLogic* logic = kivo_travel_common::Logic())
                                   logic->SetLastKnownEntryPoint("BlockerPromptUnlockLevelsButton");
                               PlayNextLevelOnSagaMap(true);
                           }},
                          {}, true, true, false, "", {}, "", "");
}
