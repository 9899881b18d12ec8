// The travel map: showing and dismissing it, a won level's unlock with the badge-earned
// celebration, and its buttons and taps.
#include <algorithm>

#include "ads/KivoAdManager.h"
#include "ads/rewarded/KivoIAdEventParams.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "engine/base/Format.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/badges/KivoEventHubBadgeWidget.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "events/framework/maps/screens/KivoEventsHubSagaMapEventSupport.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "events/travel/KivoTravelEventsTexts.h"
#include "events/travel/map/KivoTravelEventsHubSagaMapScreenController.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

using namespace kivo_travel_events_texts;
using Easing = KivoTweenerBase::TweenEasing;

namespace {
// Gives an empty reference when the hub feature is unavailable, so that callers need a single test
// before they use it.
Ref<KivoEventsHubManager> Hub() {
    return KivoEventsHubManager::IsFeatureAvailable() ? KivoEventsHubManager::instance() : Ref<KivoEventsHubManager>();
}

// Takes a pointer to the member instead of the hook itself, so the hook is not touched until the
// hooks object is known to exist. Without hooks no sound plays and the result is null.
std::shared_ptr<KivoAudioRequest> PlayHook(KivoAudioHook KivoCoreAudioHooks::*hook) {
    Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance();
    return hooks ? KivoAudioHookExtensions::PlayNullCheck(&((*hooks).*hook)) : nullptr;
}

void ShowHubAtOnce() {
    if (Ref<KivoEventsHubManager> hub = Hub()) hub->ShowEventsHub(true, {});
}

// The capital letters are part of the values sent to analytics, so changing them would split the
// reported figures.
std::string TrueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

KivoEventsHubSagaMapScreenController* KivoTravelEventsManager::sagaMapUIController() const {
    return sagaMapUIController_.get();
}

bool KivoTravelEventsManager::IsTravelEventSagaMapActive() const {
    KivoEventsHubSagaMapScreenController* screen = sagaMapUIController_.get();
    return screen && screen->node().activeInHierarchy() && screen->enabled();
}

// Differs from IsTravelEventSagaMapActive in asking whether the screen is showing, not whether it
// is enabled. An active node alone satisfies neither.
bool KivoTravelEventsManager::IsEventViewDisplayed() const {
    KivoEventsHubSagaMapScreenController* screen = sagaMapUIController_.get();
    return screen && screen->node().activeInHierarchy() && screen->isShowing();
}

// The text argument is ignored, and the map opens at the current level without the unlock
// sequence.
void KivoTravelEventsManager::ShowEventView(std::string_view) { HandleShowSagaMap(false); }

void KivoTravelEventsManager::DismissEventMap() { DismissSagaMap(); }

void KivoTravelEventsManager::DismissSagaMap() {
    // May be called when the map is not up, as DealNextTravelEventGame does before it deals. The
    // screen and the world map are kept, so HandleShowSagaMap can use them again.
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoEventsHubSagaMapScreenController* screen = sagaMapUIController_.get();
    if (ui && screen && ui->IsViewDisplayed(screen)) ui->DismissView(screen);
}

void KivoTravelEventsManager::HandleEventSelectedTyped(const Shared<KivoTravelEventInstance>& instance) {
    LoadMusicProviderIfAny();
    // A player who has not yet tried this occurrence goes straight into a deal, and one who has is
    // shown the map. The analytics further down are put together after that step, so they describe
    // the state it left behind.
    if (instance && instance->HasEventBeenAttempted()) {
        HandleShowSagaMap(false);
    } else {
        if (KivoGameLogic* logic = kivo_travel_common::Logic()) logic->SetLastKnownEntryPoint("EventHubPlayButton");
        DealNextTravelEventGame();
    }
    Shared<KivoTravelEventDefinition> definition = instance ? instance->eventDefinition() : nullptr;
    Shared<KivoTravelEventInstance> active = activeEvent();
    AnalyticsEvent parameters;
    // The English name is used so that one event is reported under the same name in every
    // language. The start year tells its repeats apart.
    parameters.Set("parameter_current_event",
                   Format("{0}-{1}", definition ? definition->GetEventName().GetEnglish() : std::string(),
                          instance ? instance->GetEventStartTime().year() : 0));
    parameters.Set("parameter_current_event_type", std::string("TravelEvent"));
    parameters.Set("parameter_current_event_week", Format("Week {0}", GetCurrentWeekIndex()));
    parameters.Set("parameter_objective_event_deal_number", GetEventDealNumberForAnalytics());
    // Counts the levels that can be played before the blocker. With the blocker at 6 and level 3
    // the highest unlocked, the result is 3, for levels 3, 4 and 5.
    parameters.Set("parameter_objective_event_deals_available", currentBlockerLevel() - highestUnlockedLevel());
    parameters.Set("parameter_event_start_day_of_week", active ? int(active->GetEventStartTime().dayOfWeek()) : 0);
    KivoAnalyticsManager::LogEventWithTypedParameters(AnalyticsServices::FlurryAndTD, "ClickedEventHubPlayCurrentEvent",
                                                      parameters);
}

// ---- showing the map

void KivoTravelEventsManager::ConfigureSagaMapDataIfNeeded() {
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController.get();
    // A map that already has its configuration is left alone, so the callbacks are connected once
    // per map object. A newly made map gets a freshly built configuration, which replaces the one
    // the manager held.
    if (!map || map->sagaMapConfigData) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    sagaMapConfigData = CreateSagaMapConfigData();
    // Both callbacks work with the level at the time of the tap: the blocker's reads it then, so
    // later wins need no new connection.
    map->Configure(
        sagaMapConfigData, highestUnlockedLevel(), {this, [this](int level) { OnSagaMapNodeClicked(level); }},
        {this, [this] { ShowEventSagaMapBlockerPopup(highestUnlockedLevel()); }}, ui ? ui->GetUiRoot() : nullptr);
}

void KivoTravelEventsManager::UpdateSagaMapWithCurrentConfigData() {
    KivoRefreshEventsHubSagaMap(sagaMapWorldSpaceController.get(), sagaMapConfigData, highestUnlockedLevel());
}

KivoEventsHubSagaMapScreenThemeConfig KivoTravelEventsManager::PopulateSagaMapUIThemeConfig() const {
    KivoEventsHubSagaMapScreenThemeConfig theme;
    Shared<KivoTravelEventInstance> active = activeEvent();
    Shared<KivoTravelEventDefinition> definition = active ? active->eventDefinition() : nullptr;
    // Without an active occurrence, definition or map theme, the screen gets the default theme.
    if (!definition || !definition->GetMapTheme()) return theme;
    return KivoEventsHubSagaMapScreenThemeFrom(*definition->GetMapTheme());
}

void KivoTravelEventsManager::HandleShowSagaMap(bool unlockNextLevel) {
    Shared<KivoTravelEventInstance> active = activeEvent();
    // After a win the player is waiting for the unlock, so an occurrence that has since expired is
    // explained by a prompt. A plain request to open the map just does nothing.
    if (!active) {
        if (unlockNextLevel) AttemptToShowEventExpiredPrompt();
        return;
    }
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoLazyLoadingDefinitions* paths = ui ? ui->prefabDefs() : nullptr;
    if (!ui || !paths) return;
    // The screen is made on first use and kept for later openings. If it cannot be made, the
    // method stops before input or any other view has been changed.
    if (!sagaMapUIController_) {
        auto* screen = ui->InstantiateMultiLayoutUI<KivoTravelEventsHubSagaMapScreenController>(
            KivoLazyLoadingDefinitions::LoadTemplate(paths->travelEventSagaMapUIScreenPath));
        sagaMapUIController_ = Ref<KivoTravelEventsHubSagaMapScreenController>(screen);
        if (!screen) {
            KivoLogger::LogError("The travel map screen could not be made from travelEventSagaMapUIScreenPath");
            return;
        }
    }
    if (!sagaMapWorldSpaceController) {
        auto* map = KivoMakeEventsHubSagaMapWorld(
            KivoLazyLoadingDefinitions::LoadTemplate(paths->travelEventSagaMapWorldSpacePath),
            "travelEventSagaMapWorldSpacePath", {this, [this] { OnSagaMapBlockerLevelUpdated(); }});
        if (!map) return;
        sagaMapWorldSpaceController = Ref<KivoEventsHubSagaMapWorldSpaceController>(map);
        // An older configuration may outlive its map, so it is pointed at the new one.
        if (sagaMapConfigData) sagaMapConfigData->sagaMapController = sagaMapWorldSpaceController;
    }
    KivoEventsHubSagaMapWorldSpaceController& map = *sagaMapWorldSpaceController;
    if (sagaMapConfigData) {
        sagaMapConfigData->sagaMapController = sagaMapWorldSpaceController;
        // Progress may have moved since the map was last shown, so the blocker's level is brought
        // up to date before the map is refreshed.
        UpdateSagaMapBlockerLevel(*sagaMapConfigData);
    }
    map.isUnlockNextLevelTransitionInProgress = unlockNextLevel;
    // Configuring affects just a new map, and the refresh after it is what brings an existing map
    // up to the current level.
    ConfigureSagaMapDataIfNeeded();
    UpdateSagaMapWithCurrentConfigData();

    KivoTravelEventsHubSagaMapScreenController& screen = *sagaMapUIController_;
    Shared<KivoTravelEventDefinition> definition = active->eventDefinition();
    screen.Configure(&map, definition ? definition->GetEventName().Get() : std::string(),
                     PopulateSagaMapUIThemeConfig(), {});
    screen.SetSagaMapUIButtonCallback({this, [this] { OnSagaMapPlayButtonClicked(); }},
                                      {this, [this] { OnSagaMapBackButtonClicked(); }});
    // Sets the play button's text before the screen appears, so that it does not open with the
    // text from an earlier visit.
    OnSagaMapBlockerLevelUpdated();
    if (ui->playMenu && ui->playMenu->node().activeInHierarchy()) ui->DismissPlayMenu();
    PlayHook(&KivoCoreAudioHooks::sagaMapOpen);
    ui->ShowView(&screen);

    const int32_t level = highestUnlockedLevel();
    if (!unlockNextLevel) {
        // Once the last level is won, the highest unlocked level lies one past the end: with 20
        // levels it is 21, and the map shows 20.
        const int32_t shown = std::min(level, active->numberOfNodes);
        map.SetSagaMapToLevel(shown, true, true);
        // Tests the unclamped level. A blocked level cannot be played yet, so no marker is placed
        // on it.
        if (map.IsLevelBlocked(level))
            map.RemoveLevelMarker();
        else
            map.SetSagaMapLevelMarkerToLevel(shown, false);
        screen.SetPlayButtonEnabled(true, !active->IsEventCompleted(), false);
    } else {
        HandleUnlockNewLevel();
    }
    // Hidden as the button hides itself: the map's closing shows the HUD, which brings it back. A switched-off
    // node would stay off for the rest of the run, as nothing switches it on again.
    if (Ref<KivoEventsHubManager> hub = Hub())
        if (KivoEventsPlayfieldButtonController* button = hub->eventsPlayfieldButton()) button->SetButtonVisible(false);
    // Rearmed at each opening of the map, so that the first request for a video from this visit is
    // not held back by the double-tap check in PlayNextLevelOnSagaMap.
    isWatchingBlockerRVFirstTime = true;
}

// ---- a won level

void KivoTravelEventsManager::HandleUnlockNewLevel() {
    // Plays the sequence after a win: the badge celebration, if a badge was earned, then the move
    // along the path to the next level. The steps are chained by callbacks, from
    // OnSagaMapEarnBadgeAnimationCompleted to OnSagaMapTransitionCompleted.
    Shared<KivoTravelEventInstance> active = activeEvent();
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController.get();
    if (!active || !map) return;
    // Placed after the early return, so input is not switched off unless the sequence starts.
    // OnSagaMapTransitionCompleted switches it on again.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DisableInput();
    if (sagaMapUIController_) sagaMapUIController_->SetPlayButtonEnabled(false, false, false);
    // The callback can run before this call returns, namely when there is no badge to celebrate.
    // Whatever it depends on must therefore be set up above this line.
    ShowBadgeEarnedAnimation({this, [this](bool played) { OnSagaMapEarnBadgeAnimationCompleted(played); }});
    // The raw map pointer was taken before the callback had a chance to run, so the reference is
    // checked again before that pointer is used.
    if (!sagaMapWorldSpaceController) return;
    // The level just won is one below the highest unlocked, so unlocking level 6 shows the map at
    // 5. The minimum keeps the result on the map's last node.
    const int32_t won = std::min(highestUnlockedLevel() - 1, active->numberOfNodes);
    map->SetSagaMapToLevel(won, true, true);
    map->SetSagaMapLevelMarkerToLevel(won, false);
    map->ShowPathToHighestLevelLocked();
    KivoAnalyticsManager::LogEvent(
        AnalyticsServices::FlurryAndTD,
        Format("{0}{1}", "TravelEvent", active->IsEventCompleted() ? "Complete" : "Progress"));
}

void KivoTravelEventsManager::OnSagaMapTransitionCompleted() {
    Shared<KivoTravelEventInstance> active = activeEvent();
    // Runs even when the occurrence has ended in the meantime. The play button then stays off, but
    // input still has to come back.
    if (sagaMapUIController_)
        sagaMapUIController_->SetPlayButtonEnabled(true, active && !active->IsEventCompleted(), false);
    OnSagaMapBlockerLevelUpdated();
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->EnableInput();
}

void KivoTravelEventsManager::OnSagaMapEarnBadgeAnimationCompleted(bool) {
    // An occurrence that ended during the celebration still takes the transition's end, which
    // gives input back.
    Shared<KivoTravelEventInstance> active = activeEvent();
    // This holds once the last level is won, for example with 21 unlocked out of 20 levels. There
    // is no next node to move to, so the transition is skipped.
    if (active && highestUnlockedLevel() > active->numberOfNodes) {
        // Called directly because no transition will call it. Without this, input would stay off
        // after the map has closed.
        OnSagaMapTransitionCompleted();
        DismissSagaMap();
        if (Ref<KivoEventsHubManager> hub = Hub()) {
            // The hub is opened first and the reward collection after it, so the new badge is
            // shown with the hub already in place.
            hub->ShowEventsHub(true, {});
            hub->ShowEventsRewardCollection(KivoDateTime::Now());
        }
        HandleEventCompleted();
        return;
    }
    TransitionSagaMapFromLastLevelToCurrentLevel({this, [this] { OnSagaMapTransitionCompleted(); }});
}

void KivoTravelEventsManager::TransitionSagaMapFromLastLevelToCurrentLevel(Delegate<void()> onComplete) {
    // The callback passed in is what gives input back, so it has to be run however the transition
    // ends.
    KivoTransitionEventsHubSagaMap(sagaMapWorldSpaceController.get(), std::move(onComplete));
}

void KivoTravelEventsManager::ShowBadgeEarnedAnimation(Delegate<void(bool)> onCompleted) {
    // Plays the badge flight on each layout of the map screen and reports through onCompleted.
    // False means that no celebration was due or possible, and the caller's sequence goes on all
    // the same.
    Shared<KivoTravelEventInstance> active = activeEvent();
    const int32_t won = highestUnlockedLevel() - 1;
    KivoTravelEventsHubSagaMapScreenController* screen = sagaMapUIController_.get();
    // Binds to the list inside the occurrence, which the active handle keeps alive while this
    // method runs.
    const std::vector<int32_t>& levels = active ? active->badgeLevels() : dealsToBadgeStatus;
    std::vector<KivoEventsHubSagaMapScreenElements*> elements;
    if (screen) screen->ForEachLayout([&](KivoEventsHubSagaMapScreenElements& e) { elements.push_back(&e); });
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoLazyLoadingDefinitions* paths = ui ? ui->prefabDefs() : nullptr;
    // A badge is celebrated just when the level won is itself a badge level. With levels 5, 12 and
    // 20, winning 12 plays the flight and winning 13 does not. In the negative case the callback
    // is run at once, before this method returns.
    if (highestUnlockedLevel() <= 1 || !active || std::find(levels.begin(), levels.end(), won) == levels.end() ||
        elements.empty() || !paths) {
        DelegateExtensions::InvokeNullCheck(onCompleted, false);
        return;
    }
    Shared<KivoTravelEventRewardsStatus> status = active->rewardsStatus();
    if (status) {
        // Marked before the animation starts, so the badge counts as new with its date even if the
        // flight is cut short. The sprites and colors picked below are also chosen from this
        // status.
        status->SetNewlyEarned(true);
        status->SetRewardEarnedDateTime(KivoDateTime::Now());
    }
    Shared<KivoTravelEventDefinition> definition = active->eventDefinition();
    const KivoTravelEventBadgeRewardDefinition* reward =
        definition ? &definition->travelEventRewards().travelEventBadgeReward() : nullptr;
    const Vector3 badgeSize{badgeScale, badgeScale, 1};
    const bool completed = active->IsEventCompleted();
    // Must live as long as config does, because config refers to it when no node configuration is
    // assigned.
    const KivoTravelEventsSagaMapBadgeNodeConfig defaults;
    const KivoTravelEventsSagaMapBadgeNodeConfig& config =
        _sagaMapBadgeNodeConfig ? *_sagaMapBadgeNodeConfig : defaults;
    // The flights of the different layouts share this one callback. From here on onCompleted has
    // been moved from and must not be used.
    auto pending = std::make_shared<Delegate<void(bool)>>(std::move(onCompleted));
    Shared<Template> widgetTemplate = KivoLazyLoadingDefinitions::LoadTemplate(paths->eventHubBadgeWidget);

    for (KivoEventsHubSagaMapScreenElements* element : elements) {
        // A reference to the stored slot, so a widget made below is kept for the next badge. A
        // slot that is still empty leads to a new widget.
        Ref<KivoEventHubBadgeWidget>& widget = earnedBadgeWidgets[element];
        if (!widget && widgetTemplate) {
            Node* made = Instantiate(widgetTemplate, &element->node());
            widget = Ref<KivoEventHubBadgeWidget>(made ? made->GetComponent<KivoEventHubBadgeWidget>() : nullptr);
            // If the template lacks the widget component, the node just made is removed again,
            // since otherwise a useless one would be left on the layout at each celebration.
            if (!widget && made) Destroy(made);
        }
        if (!widget) continue;
        // A widget without its own container image is moved and scaled as a whole through its root
        // node.
        Ref<Node> container = widget->containerImage ? widget->containerImage : Ref<Node>(&widget->node());
        badgeContainerImageTransforms[element] = container;
        // The widget is reused between celebrations, so position and scale are put back to their
        // starting values before the next flight.
        container->transform().setLocalPosition(Vector3::zero());
        container->transform().setLocalScale(badgeSize);
        widget->node().SetActive(true);
        widget->ToggleGleamEffect(false);
        if (widget->godrays) widget->godrays->SetActive(true);
        // Without a definition, reward or status the widget keeps whatever look it has, and the
        // flight still plays.
        if (reward && definition && status) {
            widget->SetEvent(reward->GetBadgeSprite(*definition, status.get()),
                             reward->GetBadgeBorderSprite(*definition, status.get()),
                             reward->GetBadgeColor(*definition, status.get()),
                             reward->GetBadgeBorderColor(*definition, status.get()),
                             std::to_string(active->GetEventStartTime().year()));
            widget->SetEventIconAspectRatioFitterConfig(reward->GetBadgeIconAspectRatioMode(),
                                                        reward->GetBadgeIconAspectRatioScale());
            widget->SetBorderImageScale(reward->GetBadgeBorderRectTransformScale());
        }
        if (widget->badgeEarnedDimmerImage) widget->badgeEarnedDimmerImage->setEnabled(true);

        KivoPlayEventsHubSagaMapBadgeFlight(this, *element, widget, container, badgeSize,
                                            KivoEventsHubSagaMapBadgeFlightTimings::From(config), completed,
                                            badgeSequences_, pending);
    }
    // No layout could make a widget: nothing plays.
    KivoEndEventsHubSagaMapBadgeFlightsIfNone(badgeSequences_, pending);
}

// ---- buttons and taps

void KivoTravelEventsManager::OnSagaMapPlayButtonClicked() {
    // Read here for the analytics and the entry point. PlayNextLevelOnSagaMap checks the blocker
    // again, as the player may first have to agree to leave another deal and the blocker's state
    // can change meanwhile.
    const bool blocked = GetBlockerDefinitionForCurrentEvent().IsLevelBlocked(highestUnlockedLevel());
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ClickedEventMapPlay", "parameter_if_has_rv_icon",
                                   TrueFalse(blocked));
    if (KivoGameLogic* logic = kivo_travel_common::Logic())
        logic->SetLastKnownEntryPoint(blocked ? "PlayLevelXButtonHasRVIcon" : "PlayLevelXButtonNoRVIcon");
    kivo_travel_common::PlayUnlessGoalsDeal({this, [this] { PlayNextLevelOnSagaMap(false); }}, IsPlayingEventDeal());
}

void KivoTravelEventsManager::OnSagaMapBackButtonClicked() {
    PlayHook(&KivoCoreAudioHooks::sagaMapHomeButton);
    // The map is closed before the hub opens, so the two views do not lie on top of each other.
    DismissSagaMap();
    ShowHubAtOnce();
}

void KivoTravelEventsManager::OnSagaMapNodeClicked(int32_t level) {
    // Taps on levels already won or not yet unlocked do nothing.
    if (level != highestUnlockedLevel()) return;
    const bool blocked = GetBlockerDefinitionForCurrentEvent().IsLevelBlocked(level);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ClickedEventCurrentLevelNode",
                                   "parameter_if_has_rv_icon", TrueFalse(blocked));
    if (KivoGameLogic* logic = kivo_travel_common::Logic()) logic->SetLastKnownEntryPoint("CurrentActiveLevelNode");
    // A tap on the blocked node opens the blocker popup first, whereas the play button goes on
    // towards the video.
    if (blocked) {
        ShowEventSagaMapBlockerPopup(level);
        return;
    }
    // As the play button: a goals deal is given up only once the player agrees.
    kivo_travel_common::PlayUnlessGoalsDeal({this, [this] { PlayNextLevelOnSagaMap(false); }}, IsPlayingEventDeal());
}

void KivoTravelEventsManager::PlayNextLevelOnSagaMap(bool playFromBlockerPrompt) {
    // There are three outcomes: a completed occurrence leads back to the hub, an open level is
    // dealt, and a blocked level asks for a rewarded video. The sound plays before the checks, so
    // the tap is heard in each case.
    PlayHook(&KivoCoreAudioHooks::sagaMapPlayButton);
    Shared<KivoTravelEventInstance> active = activeEvent();
    if (!active) return;
    if (active->IsEventCompleted()) {
        DismissSagaMap();
        ShowHubAtOnce();
        return;
    }
    if (!active->blockerDefinition()->IsLevelBlocked(highestUnlockedLevel())) {
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissPlayMenu();
        DealNextTravelEventGame();
        return;
    }
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (!ads) return;
    // A double tap must not ask for two videos.
    if (!isWatchingBlockerRVFirstTime && ads->IsAdDisplayOrRewardProcessing()) return;
    // Captured as a checked reference because the video may outlast the manager. If the manager is
    // gone by then, the reward callback does nothing.
    Ref<KivoTravelEventsManager> self(this);
    // Showing the video does not open the level by itself. That happens in OnAdRewardedPlayLevel,
    // which runs from the reward callback.
    ads->DisplayRewardedVideo(
        nullptr,
        [self] {
            if (self) self->OnAdRewardedPlayLevel();
        },
        nullptr, nullptr,
        std::make_shared<KivoRewardedAdEventParams>(
            playFromBlockerPrompt ? "travel_event_more_deals_prompt" : "travel_event_level_start",
            "free_travel_event_deals", active->blockerDefinition()->blockerLevelsDistance));
    // From now on a further tap is ignored while a video or its reward is being processed, until
    // the map is opened again.
    isWatchingBlockerRVFirstTime = false;
}

void KivoTravelEventsManager::OnSagaMapBlockerLevelUpdated() {
    KivoTravelEventsHubSagaMapScreenController* screen = sagaMapUIController_.get();
    Shared<KivoTravelEventInstance> active = activeEvent();
    if (!screen || !active) return;
    const int32_t level = highestUnlockedLevel();
    // Completion is tested first, because the highest unlocked level then lies past the last node
    // and is no level to offer. The flag passed with the text is true just for a blocked level.
    if (active->IsEventCompleted())
        screen->UpdatePlayButtonText(KivoLocalization::Get(MAP_PLAY_COMPLETED), false);
    else if (active->blockerDefinition()->IsLevelBlocked(level))
        screen->UpdatePlayButtonText(KivoLocalization::Get(MAP_PLAY_BLOCKED), true);
    else
        screen->UpdatePlayButtonText(KivoLocalization::Get(MAP_PLAY_LEVEL, level), false);
}
