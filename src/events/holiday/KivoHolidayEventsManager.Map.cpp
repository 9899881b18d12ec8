// The holiday map: its configuration from the week's theme and levels, showing and dismissing it,
// a won level's sequence with the badge celebration, its buttons, and the blocker's video.
#include <algorithm>

#include "ads/KivoAdManager.h"
#include "ads/rewarded/KivoIAdEventParams.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/logging/KivoLogger.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Format.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/badges/KivoEventHubBadgeWidget.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "events/framework/hub/definitions/KivoEventPopupSuppression.h"
#include "events/framework/maps/holiday/KivoHolidayEventsHubSagaMapScreenController.h"
#include "events/framework/maps/screens/KivoEventsHubSagaMapEventSupport.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/holiday/KivoHolidayEventsTexts.h"
#include "goals/daily/KivoGoalsManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

using namespace kivo_holiday_events_texts;
using Easing = KivoTweenerBase::TweenEasing;

namespace {
// Gives an empty Ref when the hub feature is unavailable, so callers make one test that covers
// both a disabled feature and a missing instance.
Ref<KivoEventsHubManager> Hub() {
    return KivoEventsHubManager::IsFeatureAvailable() ? KivoEventsHubManager::instance() : Ref<KivoEventsHubManager>();
}

// Takes a pointer to member, so that the hook is picked only after the hooks instance is known to
// exist. Without the instance no sound is played.
void PlayHook(KivoAudioHook KivoCoreAudioHooks::*hook) {
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&((*hooks).*hook));
}

void ShowHubAtOnce() {
    if (Ref<KivoEventsHubManager> hub = Hub()) hub->ShowEventsHub(true, {});
}

std::string TrueFalse(bool value) { return value ? "True" : "False"; }

bool Contains(const std::vector<int32_t>& levels, int32_t level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}
}  // namespace

// ---- the configuration

HolidayEventBaseNodeConfigData KivoHolidayEventsManager::PopulateSagaMapBaseNodeData(
    const KivoHolidayEventMapTheme& theme) const {
    HolidayEventBaseNodeConfigData out;
    out.nodeBaseColor = theme.nodeBaseColor;
    out.nodeRingColor = theme.nodeOuterCircleColor;
    out.nodeShadowColor = theme.nodeDarkColor;
    out.nodeLockColor = theme.nodeDarkColor;
    out.nodeOutlineLockedColor = theme.nodeOutlineColor;
    out.nodeOutlineAchievedColor = theme.nodeOutlineFilledColor;
    out.nodeOutlineInProgressColor = theme.StartColor;
    return out;
}

HolidayEventChallengeNodeConfigData KivoHolidayEventsManager::PopulateSagaMapChallengeNodeData(
    const KivoHolidayEventMapTheme& theme) const {
    HolidayEventChallengeNodeConfigData out;
    // Without a running event the struct keeps its default colours, and the theme passed in is not
    // used.
    if (!activeEvent()) return out;
    out.nodeBaseColor = theme.nodeChallengeBaseColor;
    out.nodeRingColor = theme.nodeChallengeOuterCircleColor;
    out.nodeShadowColor = theme.nodeChallengeDarkColor;
    out.nodeLockColor = theme.nodeChallengeDarkColor;
    out.nodeOutlineLockedColor = theme.nodeChallengeOutlineColor;
    out.nodeOutlineAchievedColor = theme.nodeChallengeOutlineFilledColor;
    out.nodeOutlineInProgressColor = theme.StartColor;
    return out;
}

// Builds one entry for each badge level of the running event, keyed by level number. The sprite
// comes from the event's own assets, while the fill, border, shadow and colours come from the
// shared holiday data. Either source may be missing, and the entry is then still added with those
// fields at their defaults.
std::map<int, Shared<KivoEventsHubSagaMapBadgeNodeConfigData>> KivoHolidayEventsManager::PopulateBadgeNodeData() const {
    std::map<int, Shared<KivoEventsHubSagaMapBadgeNodeConfigData>> out;
    Shared<KivoHolidayEventInstance> active = activeEvent();
    if (!active) return out;
    Shared<KivoHolidayEventDefinition> definition = active->eventDefinition();
    const KivoHolidayEventsData* looks = _holidayEventsData.get();
    for (int32_t level : active->badgeLevels()) {
        const KivoHolidayEventBadgeStatus status = GetBadgeStatusForLevel(level);
        auto data = MakeShared<KivoEventsHubSagaMapBadgeNodeConfigData>();
        if (definition && definition->holidayEventAssets())
            data->badgeSprite = definition->holidayEventAssets()->GetBadgeSpriteForStatus(int32_t(status));
        if (looks) {
            data->badgeFillSprite = looks->GetBadgePathFillOutlineForStatus(status);
            data->badgeLockedSprite = looks->GetBadgeLockedImageForStatus(status);
            data->borderSprite = looks->GetBadgeBorderSpriteForStatus(status);
            data->shadowSprite = looks->GetBadgeBorderShadowForStatus(status);
            // Both colours are worked out now, one for each locked state, so the node can switch
            // between them without asking the holiday data again.
            data->badgeLockedColor = looks->GetBadgeColorForStatus(status, true);
            data->badgeUnlockedColor = looks->GetBadgeColorForStatus(status, false);
            data->borderColor = looks->GetBorderColorForStatus(status);
        }
        out[level] = data;
    }
    return out;
}

std::map<int, Shared<SagaMapDecorationNodeConfigData>> KivoHolidayEventsManager::PopulateDecorationNodeData(
    const KivoHolidayEventMapTheme& theme) const {
    std::map<int, Shared<SagaMapDecorationNodeConfigData>> out;
    // The colours are the same for every decoration level; the card's front sprite is the one
    // value that depends on the level.
    for (int32_t level : GetDecorationLevelsForCurrentEvent()) {
        auto data = MakeShared<SagaMapDecorationNodeConfigData>();
        data->baseColor = theme.nodeBaseColor;
        data->shadowColor = theme.nodeDarkColor;
        data->ringColor = theme.nodeOuterCircleColor;
        data->centerSpriteColor = theme.decorationNodeCenterColor;
        data->lockColor = theme.nodeDarkColor;
        data->outlineLockedColor = theme.nodeOutlineColor;
        data->outlineAchievedColor = theme.nodeOutlineFilledColor;
        data->outlineInProgressColor = theme.StartColor;
        data->nodeCompleteIconColor = theme.decorationNodeIconUnlockedColor;
        data->nodeInCompleteIconColor = theme.decorationNodeIconLockedColor;
        data->cardBackSpriteColor = theme.decorationCardBackColor;
        data->cardBackOutlineColor = theme.decorationCardBackOutlineColor;
        data->cardFrontSprite = GetDecorationSpriteByLevel(level);
        out[level] = data;
    }
    return out;
}

// The position of the level in decorationLevels selects the sprite. With levels 4, 9 and 14, level
// 9 gives index 1, and level 10 matches nothing and gives null. If a level were listed twice, the
// later position would win, because the loop runs to the end.
Shared<Sprite> KivoHolidayEventsManager::GetDecorationSpriteByLevel(int32_t level) const {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    if (!active) return nullptr;
    const std::vector<int32_t>& levels = active->decorationLevels();
    Shared<KivoHolidayEventDefinition> definition = active->eventDefinition();
    if (levels.empty() || !definition || !definition->holidayEventAssets()) return nullptr;
    Shared<Sprite> found;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i] == level) found = definition->holidayEventAssets()->GetRevealedDecorationByIndex(int32_t(i));
    return found;
}

bool KivoHolidayEventsManager::IsDecorationLevel(int32_t level) const {
    return Contains(GetDecorationLevelsForCurrentEvent(), level);
}

KivoEventsHubSagaMapScreenThemeConfig KivoHolidayEventsManager::PopulateSagaMapUIThemeConfig() const {
    KivoEventsHubSagaMapScreenThemeConfig theme;
    Shared<KivoHolidayEventInstance> active = activeEvent();
    Shared<KivoHolidayEventDefinition> definition = active ? active->eventDefinition() : nullptr;
    // Without an event, a definition or a map theme, the screen gets a default-built theme.
    if (!definition || !definition->GetMapTheme()) return theme;
    return KivoEventsHubSagaMapScreenThemeFrom(*definition->GetMapTheme());
}

// The method is const for the manager, yet it changes the blocker that the config points to. For a
// config made by CreateSagaMapConfigData that is the running week's own blocker. The new level is
// worked out from the highest unlocked level, so this has to run again after that level has moved.
void KivoHolidayEventsManager::UpdateSagaMapBlockerLevel(KivoEventsHubSagaMapConfigData& config) const {
    if (!config.blockerDefinition) return;
    config.blockerDefinition->SetBlockerLevel(
        config.blockerDefinition->GetNextBlockerLevel(highestUnlockedLevel(), config.totalNumLevels));
}

// Gathers all that the map needs for the running week, or returns null when no event is active.
// The caller stores the result; nothing is kept here.
Shared<KivoHolidayEventsSagaMapConfigData> KivoHolidayEventsManager::CreateSagaMapConfigData() {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    if (!active) return nullptr;
    Shared<KivoHolidayEventDefinition> definition = active->eventDefinition();
    // A local stand-by for an event without a map theme. The reference below may bind to it, so
    // the theme must not be kept beyond this call; the populate methods copy colours out of it.
    const KivoHolidayEventMapTheme defaults;
    const KivoHolidayEventMapTheme& theme =
        definition && definition->GetMapTheme() ? *definition->GetMapTheme() : defaults;
    MapPathConfigData path;
    path.pathBaseColor = theme.mapPathColor;
    path.pathFillColor = theme.mapPathFilledColor;
    // The week's own blocker, so that what the map changes is saved with the week.
    Shared<KivoSagaMapBlockerDefinition> blocker(
        std::shared_ptr<KivoSagaMapBlockerDefinition>(active.std(), &active->blockerDefinition()));
    auto config = MakeShared<KivoHolidayEventsSagaMapConfigData>(sagaMapWorldSpaceController, sagaMapDefinitions, path,
                                                                 blocker, active->GetNumberOfLevelsInEvent());
    // A theme that names no ground has none.
    if (definition && definition->GetMapTheme() && definition->GetMapTheme()->mapBackgroundResourceDefinition.IsSet())
        config->backgroundSprite = definition->GetMapTheme()->mapBackgroundSprite();
    if (definition) config->blockerTheme = definition->GetBlockerTheme();
    config->baseNodeConfigData = PopulateSagaMapBaseNodeData(theme);
    config->badgeNodeLevelConfigData = PopulateBadgeNodeData();
    config->decorationNodeLevelConfigData = PopulateDecorationNodeData(theme);
    config->challengeNodeLevelConfigData = PopulateSagaMapChallengeNodeData(theme);
    config->UpdateSpecialNodeLocations();
    config->UpdateChallengeNodeLocations();
    UpdateSagaMapBlockerLevel(*config);
    return config;
}

// Wires up the world map once. A map that already has config data is left alone, so repeated calls
// do not bind the tap handlers again. Later changes reach the map through
// UpdateSagaMapWithCurrentConfigData.
void KivoHolidayEventsManager::ConfigureSagaMapDataIfNeeded() {
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController.get();
    if (!map || map->sagaMapConfigData) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    map->Configure(
        sagaMapConfigData, highestUnlockedLevel(), {this, [this](int level) { OnSagaMapNodeClicked(level); }},
        {this, [this] { ShowEventSagaMapBlockerPopup(highestUnlockedLevel()); }}, ui ? ui->GetUiRoot() : nullptr);
    // AddUnique, because HandleShowSagaMap already passes this same handler when it makes the map.
    map->onLevelBlockerStateUpdated.AddUnique({this, &KivoHolidayEventsManager::OnSagaMapBlockerLevelUpdated});
}

void KivoHolidayEventsManager::UpdateSagaMapWithCurrentConfigData() {
    KivoRefreshEventsHubSagaMap(sagaMapWorldSpaceController.get(), sagaMapConfigData, highestUnlockedLevel());
}

// ---- showing the map

KivoHolidayEventsHubSagaMapScreenController* KivoHolidayEventsManager::sagaMapUIController() const {
    return sagaMapUIController_.get();
}

// Tests the screen object itself: it must exist, be active in the scene and be enabled.
// IsEventViewDisplayed adds the condition that the screen reports itself as showing.
bool KivoHolidayEventsManager::IsHolidayEventSagaMapActive() const {
    KivoEventsHubSagaMapScreenController* screen = sagaMapUIController_.get();
    return screen && screen->node().activeInHierarchy() && screen->enabled();
}

bool KivoHolidayEventsManager::IsEventViewDisplayed() const {
    return IsHolidayEventSagaMapActive() && sagaMapUIController_->isShowing();
}

bool KivoHolidayEventsManager::ShouldHidePlayfieldButton() const {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoEventsHubSagaMapScreenController* screen = sagaMapUIController_.get();
    // Asks the UI manager instead of the scene, so the answer follows the manager's record of
    // displayed views.
    return ui && screen && ui->IsViewDisplayed(screen);
}

// The text argument is ignored. Opening the view this way does not play the sequence of a won
// level.
void KivoHolidayEventsManager::ShowEventView(std::string_view) { HandleShowSagaMap(false); }

// Opens the map in two manners. With unlockNextLevel it plays the sequence of a level just won;
// without it the map is placed straight at the current level. The screen, the world map and the
// config are made on first need and reused while they exist. A failure to make the screen or the
// map ends the call before anything is shown.
void KivoHolidayEventsManager::HandleShowSagaMap(bool unlockNextLevel) {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    if (!active) return;
    if (unlockNextLevel && !active->HasEventBeenAttempted()) {
        // The level was won in a week that has ended since.
        AttemptToShowEventExpiredPrompt();
        return;
    }
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoLazyLoadingDefinitions* paths = ui ? ui->prefabDefs() : nullptr;
    if (!ui || !paths) return;
    if (!sagaMapUIController_) {
        auto* screen = ui->InstantiateMultiLayoutUI<KivoHolidayEventsHubSagaMapScreenController>(
            KivoLazyLoadingDefinitions::LoadTemplate(paths->holidayEventSagaMapUIScreenPath));
        // Stored before the null test. A failed attempt leaves the Ref empty, so the next call
        // tries again.
        sagaMapUIController_ = Ref<KivoHolidayEventsHubSagaMapScreenController>(screen);
        if (!screen) {
            KivoLogger::LogError("The holiday map screen could not be made from holidayEventSagaMapUIScreenPath");
            return;
        }
    }
    if (!sagaMapWorldSpaceController) {
        auto* map = KivoMakeEventsHubSagaMapWorld(
            KivoLazyLoadingDefinitions::LoadTemplate(paths->holidayEventSagaMapWorldSpacePath),
            "holidayEventSagaMapWorldSpacePath", {this, &KivoHolidayEventsManager::OnSagaMapBlockerLevelUpdated});
        if (!map) return;
        sagaMapWorldSpaceController = Ref<KivoEventsHubSagaMapWorldSpaceController>(map);
    }
    // A config already held is reused with the node looks it was built with. That is why the
    // blocker level is worked out again below: levels may have been won since it was made.
    if (!sagaMapConfigData) sagaMapConfigData = CreateSagaMapConfigData();
    KivoEventsHubSagaMapWorldSpaceController& map = *sagaMapWorldSpaceController;
    if (sagaMapConfigData) {
        // The held config may have been built for an earlier map object, so it is pointed at the
        // present one each time.
        sagaMapConfigData->sagaMapController = sagaMapWorldSpaceController;
        UpdateSagaMapBlockerLevel(*sagaMapConfigData);
    }
    // Set before the map is configured and refreshed, so that both steps already find the right
    // state.
    map.isUnlockNextLevelTransitionInProgress = unlockNextLevel;
    // The first call acts only on a map without config data, while the second runs on each
    // showing. This order gives a new map its handlers before its first refresh.
    ConfigureSagaMapDataIfNeeded();
    UpdateSagaMapWithCurrentConfigData();

    const int32_t level = highestUnlockedLevel();
    KivoHolidayEventsHubSagaMapScreenController& screen = *sagaMapUIController_;
    Shared<KivoHolidayEventDefinition> definition = active->eventDefinition();
    screen.Configure(&map, definition ? definition->GetEventName().Get() : std::string(),
                     PopulateSagaMapUIThemeConfig(), {});
    screen.SetSagaMapUIButtonCallback({this, [this] { OnSagaMapPlayButtonClicked(); }},
                                      {this, [this] { OnSagaMapBackButtonClicked(); }});
    screen.SetPlayButtonBorder(IsChallengeLevel(level));
    // Called directly to set the play button's text for this showing, since no change of the
    // blocker need have happened to trigger it.
    OnSagaMapBlockerLevelUpdated();
    // The play menu is taken down before the map view is shown.
    if (ui->playMenu && ui->playMenu->node().activeInHierarchy()) ui->DismissPlayMenu();
    PlayHook(&KivoCoreAudioHooks::sagaMapOpen);
    ui->ShowView(&screen, {}, {}, true, false);

    if (unlockNextLevel) {
        HandleUnlockNewLevel();
    } else {
        // After the last level the highest unlocked level lies one past the end. With 30 levels
        // all won, level is 31 and the map shows 30.
        const int32_t shown = std::min(level, active->GetNumberOfLevelsInEvent());
        map.SetSagaMapToLevel(shown, true, true);
        // The test uses the unclamped level. A blocked level has no marker, because the player
        // cannot stand on it yet.
        if (map.IsLevelBlocked(level))
            map.RemoveLevelMarker();
        else
            map.SetSagaMapLevelMarkerToLevel(shown, false);
    }
    if (Ref<KivoEventsHubManager> hub = Hub())
        if (KivoEventsPlayfieldButtonController* button = hub->eventsPlayfieldButton()) button->SetButtonVisible(false);
    // Reset on each showing, so the first tap for a video is let through without the check for an
    // ad still being processed.
    isWatchingBlockerRVFirstTime = true;
}

// Does nothing unless the UI manager is displaying the screen, so callers need not check first.
void KivoHolidayEventsManager::DismissSagaMap() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoEventsHubSagaMapScreenController* screen = sagaMapUIController_.get();
    if (ui && screen && ui->IsViewDisplayed(screen)) ui->DismissView(screen, {}, {}, true, true, false);
}

// ---- a won level

void KivoHolidayEventsManager::HandleUnlockNewLevel() {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController.get();
    if (!active || !map) return;
    const bool completed = active->IsEventCompleted();
    const int32_t level = highestUnlockedLevel();
    // Input stays off until OnSagaMapTransitionCompleted turns it on again.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DisableInput();
    if (sagaMapUIController_) sagaMapUIController_->SetPlayButtonEnabled(false, !completed, IsChallengeLevel(level));
    // The callback can run before this call returns, namely when there is no badge to show. The
    // code below must therefore not assume that the map is still open.
    ShowBadgeEarnedAnimation({this, [this](bool played) { OnSagaMapEarnBadgeAnimationCompleted(played); }});
    // The callback may have closed the map already (a last level that earns no badge); the week
    // is still reported below.
    if (sagaMapWorldSpaceController) {
        const int32_t total = active->GetNumberOfLevelsInEvent();
        // A decoration level is shown itself, so that its card is in view when the marker arrives.
        map->SetSagaMapToLevel(std::min(IsDecorationLevel(level) ? level : level - 1, total), true, true);
        // The marker is put on the level just won, ready to travel. With 30 levels and level 8
        // unlocked it stands on 7; with level 31 it stands on 30.
        map->SetSagaMapLevelMarkerToLevel(std::min(level - 1, total), false);
        map->ShowPathToHighestLevelLocked();
    }
    // Sent as "HolidayEventComplete" or "HolidayEventProgress". The flag was read at the start,
    // because the callback above may already have run the handling of a finished event.
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD,
                                   Format("{0}{1}", "HolidayEvent", completed ? "Complete" : "Progress"));
}

void KivoHolidayEventsManager::OnSagaMapTransitionCompleted() {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    if (sagaMapUIController_)
        sagaMapUIController_->SetPlayButtonEnabled(true, !(active && active->IsEventCompleted()),
                                                   IsChallengeLevel(highestUnlockedLevel()));
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->EnableInput();
}

// Whether a badge was shown does not matter here; what counts is whether levels remain. With 30
// levels, winning the last one makes the highest unlocked level 31, which ends the event instead
// of moving the marker.
void KivoHolidayEventsManager::OnSagaMapEarnBadgeAnimationCompleted(bool) {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    if (active && highestUnlockedLevel() > active->GetNumberOfLevelsInEvent()) {
        // No marker transition follows on this path, so its completion step is called by hand.
        // Without it input would stay locked.
        OnSagaMapTransitionCompleted();
        DismissSagaMap();
        if (Ref<KivoEventsHubManager> hub = Hub()) {
            // The hub is opened first and the reward collection is requested after it.
            // HandleEventCompleted comes last, once the map is dismissed.
            hub->ShowEventsHub(true, {});
            hub->ShowEventsRewardCollection(DateTime());
        }
        HandleEventCompleted();
        return;
    }
    // Input is unlocked only when the marker has arrived.
    TransitionSagaMapFromLastLevelToCurrentLevel({this, [this] { OnSagaMapTransitionCompleted(); }});
}

void KivoHolidayEventsManager::TransitionSagaMapFromLastLevelToCurrentLevel(Delegate<void()> onComplete) {
    KivoTransitionEventsHubSagaMap(sagaMapWorldSpaceController.get(), std::move(onComplete));
}

// Plays the badge flight in each screen layout when the level just won earns a badge. The callback
// gets false at once when there is nothing to play; otherwise it is handed to the flights.
void KivoHolidayEventsManager::ShowBadgeEarnedAnimation(Delegate<void(bool)> onCompleted) {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    // The level just won is one below the highest unlocked. With level 11 unlocked, level 10 is
    // looked up among the badge levels.
    const int32_t won = highestUnlockedLevel() - 1;
    KivoHolidayEventsHubSagaMapScreenController* screen = sagaMapUIController_.get();
    std::vector<KivoEventsHubSagaMapScreenElements*> elements;
    // The elements of all layouts are collected, so each layout gets its own widget and flight.
    if (screen) screen->ForEachLayout([&](KivoEventsHubSagaMapScreenElements& e) { elements.push_back(&e); });
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoLazyLoadingDefinitions* paths = ui ? ui->prefabDefs() : nullptr;
    // A highest unlocked level of 1 means that nothing has been won yet. A missing event, layout
    // or path table also ends here, and the callback still runs so that the sequence can go on.
    if (highestUnlockedLevel() <= 1 || !active || !Contains(active->badgeLevels(), won) || elements.empty() || !paths) {
        DelegateExtensions::InvokeNullCheck(onCompleted, false);
        return;
    }
    Shared<KivoHolidayEventRewardsStatus> status = active->rewardsStatus();
    // Recorded before the widgets are filled, because the reward lookups below are given this
    // status.
    if (status) {
        status->newlyEarnedBadge = true;
        status->earnedDate = KivoDateTime::Now();
    }
    Shared<KivoHolidayEventDefinition> definition = active->eventDefinition();
    const KivoHolidayEventBadgeRewardDefinition* reward =
        definition ? &definition->holidayEventRewards().holidayEventBadgeReward() : nullptr;
    const Vector3 badgeSize{badgeScale, badgeScale, 1};
    const bool completed = active->IsEventCompleted();
    // Must live as long as the reference below, which binds to it when there is no holiday data.
    const HolidayEventsSagaMapBadgeNodeConfig defaults;
    const HolidayEventsSagaMapBadgeNodeConfig& config =
        _holidayEventsData ? _holidayEventsData->GetSagaMapBadgeNodeConfig() : defaults;
    // One callback is shared by the flights of all layouts instead of being copied to each.
    // onCompleted is moved from here and must not be used afterwards.
    auto pending = std::make_shared<Delegate<void(bool)>>(std::move(onCompleted));
    Shared<Template> widgetTemplate = KivoLazyLoadingDefinitions::LoadTemplate(paths->eventHubBadgeWidget);

    for (KivoEventsHubSagaMapScreenElements* element : elements) {
        // A reference into the cache, so a widget made below is stored for the next celebration.
        // Widgets are kept per layout element.
        Ref<KivoEventHubBadgeWidget>& widget = earnedBadgeWidgets[element];
        if (!widget && widgetTemplate) {
            Node* made = Instantiate(widgetTemplate, &element->node());
            widget = Ref<KivoEventHubBadgeWidget>(made ? made->GetComponent<KivoEventHubBadgeWidget>() : nullptr);
            // A template without the badge component is of no use, so its node is removed instead
            // of being left under the layout.
            if (!widget && made) Destroy(made);
            if (widget)
                badgeContainerImageTransforms[element] =
                    widget->containerImage ? widget->containerImage : Ref<Node>(&widget->node());
        }
        if (!widget) continue;
        Ref<Node> container = badgeContainerImageTransforms[element];
        // The remembered container may be empty although the widget exists; the widget's own node
        // then takes its place and is remembered.
        if (!container) container = badgeContainerImageTransforms[element] = Ref<Node>(&widget->node());
        // A cached widget may still have the position and scale of its last flight, so both are
        // put back to their starting values.
        container->transform().setLocalPosition(Vector3::zero());
        container->transform().setLocalScale(badgeSize);
        widget->node().SetActive(true);
        if (reward && definition && status)
            widget->SetEvent(reward->GetBadgeSprite(*definition, status.get()),
                             reward->GetBadgeBorderSprite(*definition, status.get()),
                             reward->GetBadgeColor(*definition, status.get()),
                             reward->GetBadgeBorderColor(*definition, status.get()),
                             std::to_string(active->GetEventStartTime().year()));
        widget->ToggleGleamEffect(true);
        if (widget->godrays) widget->godrays->SetActive(true);
        if (widget->badgeEarnedDimmerImage) widget->badgeEarnedDimmerImage->setEnabled(true);

        KivoPlayEventsHubSagaMapBadgeFlight(this, *element, widget, container, badgeSize,
                                            KivoEventsHubSagaMapBadgeFlightTimings::From(config), completed,
                                            badgeSequences_, pending);
    }
    // No layout could make a widget: nothing plays.
    KivoEndEventsHubSagaMapBadgeFlightsIfNone(badgeSequences_, pending);
}

bool KivoHolidayEventsManager::IsBadgeEarnedAnimationPlaying() const {
    // Entries may hold no sequence, and finished ones may still be listed, so each is tested. One
    // playing layout is enough.
    for (const auto& [element, sequence] : badgeSequences_)
        if (sequence && sequence->isPlaying()) return true;
    return false;
}

// ---- buttons and taps

void KivoHolidayEventsManager::OnSagaMapBlockerLevelUpdated() {
    // Sets the play button's text from the state of the event. It runs when the blocker changes
    // and also on each showing of the map.
    KivoHolidayEventsHubSagaMapScreenController* screen = sagaMapUIController_.get();
    Shared<KivoHolidayEventInstance> active = activeEvent();
    if (!screen) return;
    const int32_t level = highestUnlockedLevel();
    // Completion is tested before the blocker, because the highest unlocked level is then past the
    // end and naming it as the next level would be wrong.
    if (active && active->IsEventCompleted())
        screen->UpdatePlayButtonText(KivoLocalization::Get(MAP_PLAY_COMPLETED), false);
    else if (GetBlockerDefinitionForCurrentEvent().IsLevelBlocked(level))
        screen->UpdatePlayButtonText(KivoLocalization::Get(MAP_PLAY_BLOCKED), true);
    else
        screen->UpdatePlayButtonText(KivoLocalization::Get(MAP_PLAY_LEVEL, level), false);
}

// Runs the given action at once unless a goals deal is under way that is not an event deal. In
// that case the forfeit popup receives the action instead. Without a UI manager no popup can be
// shown, so the action runs directly.
void KivoHolidayEventsManager::PlayNextLevelUnlessGoalsDeal(Delegate<void()> play) {
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!goals || !goals->IsGoalsDealInProgress() || IsPlayingEventDeal() || !ui) {
        DelegateExtensions::InvokeNullCheck(play);
        return;
    }
    // The action is captured by copy, because the popup may call it after this method has
    // returned.
    ui->ShowDealForfeitPopup([play] { DelegateExtensions::InvokeNullCheck(play); }, false);
}

// The blocked state is read here only for the analytics and the entry point.
// PlayNextLevelOnSagaMap tests it again when it runs, which may be later if the forfeit popup
// comes in between.
void KivoHolidayEventsManager::OnSagaMapPlayButtonClicked() {
    const bool blocked = GetBlockerDefinitionForCurrentEvent().IsLevelBlocked(highestUnlockedLevel());
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ClickedEventMapPlay", "parameter_if_has_rv_icon",
                                   TrueFalse(blocked));
    if (KivoGameLogic* logic = GameLogic())
        logic->SetLastKnownEntryPoint(blocked ? "PlayLevelXButtonHasRVIcon" : "PlayLevelXButtonNoRVIcon");
    PlayNextLevelUnlessGoalsDeal({this, [this] { PlayNextLevelOnSagaMap(false); }});
}

void KivoHolidayEventsManager::OnSagaMapBackButtonClicked() {
    PlayHook(&KivoCoreAudioHooks::sagaMapHomeButton);
    DismissSagaMap();
    ShowHubAtOnce();
}

// Only the current level's node reacts; taps on won or later levels are ignored. On a blocked
// level this opens the blocker popup, where the play button goes on towards the video.
void KivoHolidayEventsManager::OnSagaMapNodeClicked(int32_t level) {
    if (level != highestUnlockedLevel()) return;
    const bool blocked = GetBlockerDefinitionForCurrentEvent().IsLevelBlocked(level);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ClickedEventCurrentLevelNode",
                                   "parameter_if_has_rv_icon", TrueFalse(blocked));
    if (KivoGameLogic* logic = GameLogic()) logic->SetLastKnownEntryPoint("CurrentActiveLevelNode");
    if (blocked) {
        ShowEventSagaMapBlockerPopup(highestUnlockedLevel());
        return;
    }
    PlayNextLevelUnlessGoalsDeal({this, [this] { PlayNextLevelOnSagaMap(false); }});
}

// Chooses among three outcomes: a completed event leads back to the hub, an open level is dealt,
// and a blocked level asks for a rewarded video. playFromBlockerPrompt changes only the placement
// name sent with the ad.
void KivoHolidayEventsManager::PlayNextLevelOnSagaMap(bool playFromBlockerPrompt) {
    PlayHook(&KivoCoreAudioHooks::sagaMapPlayButton);
    Shared<KivoHolidayEventInstance> active = activeEvent();
    if (!active) return;
    if (active->IsEventCompleted()) {
        DismissSagaMap();
        ShowHubAtOnce();
        return;
    }
    // Prefers the blocker the map is working with. Without a config the event's own blocker
    // answers, so the method also works before the map has been opened.
    const KivoSagaMapBlockerDefinition* blocker = sagaMapConfigData && sagaMapConfigData->blockerDefinition
                                                      ? sagaMapConfigData->blockerDefinition.get()
                                                      : &active->blockerDefinition();
    if (!blocker->IsLevelBlocked(highestUnlockedLevel())) {
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissPlayMenu();
        DealNextHolidayEventGame();
        return;
    }
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (!ads) return;
    // A second tap while the first video settles must not ask for another.
    if (!isWatchingBlockerRVFirstTime && ads->IsAdDisplayOrRewardProcessing()) return;
    // The video outlasts this call, so the reward callback holds a Ref and tests it: the manager
    // may be gone by then.
    Ref<KivoHolidayEventsManager> self(this);
    ads->DisplayRewardedVideo(
        nullptr,
        [self] {
            if (self) self->OnAdRewardedPlayLevel();
        },
        nullptr, nullptr,
        std::make_shared<KivoRewardedAdEventParams>(
            playFromBlockerPrompt ? "holiday_event_more_deals_prompt" : "holiday_event_level_start",
            "free_holiday_event_deals", active->blockerDefinition().blockerLevelsDistance));
    // From now on further taps are checked against an ad in progress, until the map is shown
    // again.
    isWatchingBlockerRVFirstTime = false;
}

// Leaves the map and gets the player into an event deal. Other callers than the map may use it,
// since dismissing a map that is not displayed does nothing.
void KivoHolidayEventsManager::DealNextHolidayEventGame() {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    if (!active) return;
    DismissSagaMap();
    KivoGameLogic* logic = GameLogic();
    // An event deal already under way is continued: the HUD buttons are made usable again and no
    // new deal is made.
    if (IsPlayingEventDeal() && logic && logic->IsGameInProgress()) {
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->SetHUDButtonInteraction(true);
    } else if (!active->IsEventCompleted() && active->IsEventInProgress() && logic) {
        logic->DealHolidayEventGame();
    }
    if (!ShouldTrackEngagement()) eventPopupSuppression().ResetEventIgnoredCounter();
}

// Handles the choice of this event in the hub. A player who has already tried it sees the map
// first, while a newcomer goes straight into a deal. The analytics event follows, so its values
// are read after that step.
void KivoHolidayEventsManager::HandleEventSelectedTyped(const Shared<KivoHolidayEventInstance>& instance) {
    if (instance && instance->HasEventBeenAttempted()) {
        HandleShowSagaMap(false);
    } else {
        if (KivoGameLogic* logic = GameLogic()) logic->SetLastKnownEntryPoint("EventHubPlayButton");
        DealNextHolidayEventGame();
    }
    Shared<KivoHolidayEventDefinition> definition = instance ? instance->eventDefinition() : nullptr;
    Shared<KivoHolidayEventInstance> active = activeEvent();
    // Every value goes out as text, numbers included.
    AnalyticsParams parameters;
    // The English name keeps the value the same in all languages. Without an instance the text
    // becomes "-0", from an empty name and year 0.
    parameters.Set("parameter_current_event",
                   Format("{0}-{1}", definition ? definition->GetEventName().GetEnglish() : std::string(),
                          instance ? instance->GetEventStartTime().year() : 0));
    parameters.Set("parameter_current_event_type", "HolidayEvent");
    parameters.Set("parameter_current_event_week", Format("Week {0}", GetCurrentWeekIndex()));
    parameters.Set("parameter_objective_event_deal_number",
                   Format("{0}", active ? GetEventDealNumberForAnalytics() : 0));
    // The distance from the highest unlocked level to the blocker. With the blocker at 15 and
    // level 12 unlocked, "3" is sent.
    parameters.Set("parameter_objective_event_deals_available",
                   Format("{0}", active ? currentBlockerLevel() - highestUnlockedLevel() : 0));
    parameters.Set("parameter_event_start_day_of_week", Format("{0}", int(eventRefreshDayOfWeek)));
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ClickedEventHubPlayCurrentEvent", parameters);
}

// ---- the blocker's video

bool KivoHolidayEventsManager::ShouldActivateRewardedVideo() const {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    Shared<KivoHolidayEventInstance> active = activeEvent();
    if (!ads || !ads->AreRewardedVideoAdsEnabled() || !active) return false;
    const KivoSagaMapBlockerDefinition& blocker = active->blockerDefinition();
    const int32_t level = highestUnlockedLevel();
    // Looks one level ahead, so ads are activated before the player reaches the blocker. If level
    // 15 is blocked, the answer is already true at level 14.
    return blocker.IsLevelBlocked(level) || blocker.IsLevelBlocked(level + 1);
}

void KivoHolidayEventsManager::HandleAdParamsReady() {
    if (!ShouldActivateRewardedVideo()) return;
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) ads->ActivateRewardedAds();
}

// Runs when the video has paid out. It locks input, lifts the blocker on the map and then deals
// the level. The proceed step unlocks input again, so each path has to call it.
void KivoHolidayEventsManager::OnAdRewardedPlayLevel() {
    if (KivoGameLogic* logic = GameLogic()) logic->SetDontShowNextInterstitial();
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DisableInput();
    // Worked out anew at each use, because proceed may run after an animation, when the event's
    // state can differ.
    auto gleam = [this] {
        Shared<KivoHolidayEventInstance> active = activeEvent();
        return active && !active->IsEventCompleted();
    };
    // The screen may have been closed during the video; the button is touched only if it is still
    // there.
    if (IsHolidayEventSagaMapActive())
        sagaMapUIController_->SetPlayButtonEnabled(false, gleam(), IsChallengeLevel(highestUnlockedLevel()));
    KivoEventsHubSagaMapWorldSpaceController::Completion proceed{
        this, [this, gleam] {
            if (Ref<KivoUIManager> now = KivoUIManager::instance()) now->EnableInput();
            // Tested again, since the map may have been closed while the blocker was being lifted.
            if (IsHolidayEventSagaMapActive())
                sagaMapUIController_->SetPlayButtonEnabled(true, gleam(), IsChallengeLevel(highestUnlockedLevel()));
            DealNextHolidayEventGame();
        }};
    // The map may be gone by the time the video ends: the level is dealt at once.
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController.get();
    // Also taken when the map's blocker stands at another level: there is nothing to lift for this
    // one, so the deal starts without the animation.
    if (!map || map->GetBlockerLevel() != highestUnlockedLevel()) {
        proceed();
        return;
    }
    map->UnblockLevel(proceed);
}
