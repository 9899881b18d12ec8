/*
 * Runs the podium competition: remote switches, automatic opt-out, start and results popups, and
 * the event screen. A request to open the screen passes through AttemptToSwizzleEventScreenOpen,
 * which can put a popup first and reopen the screen when that popup is done.
 * CreateAndShowEventScreenAtPageType then takes a screen from InitScreenPrefab, which reuses the
 * one left by KeepClosedScreen if it still fits. Popup callbacks run later, when the active or
 * finished event may have changed, so they look events up again instead of relying on what was
 * true when the popup opened.
 */
#include "dynamicevents/podium/TavoPodiumCompetitionManager.h"

#include <iterator>

#include "cardtable/ui/TavoUIManager.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/podium/TavoPodiumCompetitionHistoricArchive.h"
#include "dynamicevents/podium/TavoPodiumCompetitionParticipant.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionHistoryScreenContentView.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionScreenController.h"
#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "goals/rewards/TavoUnlockableReward.h"
#include "online/TavoOnlineAppAttachment.h"
#include "online/TavoOnlineGameManager.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoListViewEntryModels.h"
#include "ui/menus/KivoToolbarController.h"
#include "util/extensions/DictionaryExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr auto STATISTICS_PLAYER_HISTORY = LocKey::TavoKey("CTC_STATISTICS_PLAYER_HISTORY");
// Used both as the least history needed before opting out and as the number of newest events
// examined.
constexpr int kUnengagedEventsBeforeOptOut = 3;
}  // namespace

TavoPodiumCompetitionManager::TavoPodiumCompetitionManager(Shared<TavoPodiumCompetitionScheduleDefinition> schedule)
    : TavoDynamicEventManagerBase(std::move(schedule)) {
    firebaseAppDynamicEventsCTCBotRangeOverride.clear();
}

Shared<TavoPodiumCompetitionEventDefinition> TavoPodiumCompetitionManager::GetPodiumEventDefinition() const {
    // Without a schedule there is no definition, so callers have to test the result before using
    // it.
    return scheduleDefinition ? scheduleDefinition->eventDefinition : nullptr;
}

TavoPodiumCompetitionAudioHooks* TavoPodiumCompetitionManager::GetAudioHooks() const {
    Shared<TavoPodiumCompetitionEventDefinition> definition = GetPodiumEventDefinition();
    // The pointer leads into the definition itself and does not keep it alive, so it is good only
    // while the schedule still holds that definition.
    return definition ? &definition->podiumCompetitionAudioHooks : nullptr;
}

// ---- remote switches and eligibility

void TavoPodiumCompetitionManager::LoadFirebaseRemoteCallback(bool isFirstRun) {
    TavoDynamicEventManagerBase::LoadFirebaseRemoteCallback(isFirstRun);
    FirebaseRemoteConfig* remote = KivoFirebaseRemoteConfig::current();
    // With no remote config the switches keep their current values, which start as true with an
    // empty bot range.
    if (!remote) return;
    firebaseAppSupportsPodiumCompetition =
        remote->GetRemoteConfigValueBool(KEY_FIREBASE_PODIUM_COMPETITION_ENABLED, defaultInAppPodiumCompetitionValue());
    firebaseAppDynamicEventsAutoStartScreen = remote->GetRemoteConfigValueBool(
        KEY_FIREBASE_SPECIAL_EVENTS_START_SCREEN_AUTOMATIC, defaultInAppAutoStartScreenValue());
    firebaseAppDynamicEventsStartScreenTryLater = remote->GetRemoteConfigValueBool(
        KEY_FIREBASE_SPECIAL_EVENTS_START_SCREEN_TRY_LATER, defaultInAppStartScreenTryLaterValue());
    firebaseAppDynamicEventsCTCBotRangeOverride =
        remote->GetRemoteConfigValueString(KEY_FIREBASE_SPECIAL_EVENTS_CTC_BOT_RANGE_OVERRIDE, "");
}

bool TavoPodiumCompetitionManager::IsUserEligibleToActivateANewEventOfType() {
    // Both the base's conditions and the remote switch must agree. The same switch guards access
    // to content below, so turning it off stops new events and closes the existing ones to the
    // user.
    return TavoDynamicEventManagerBase::IsUserEligibleToActivateANewEventOfType() &&
           isUserEligibleToExperiencePodiumCompetition();
}

bool TavoPodiumCompetitionManager::IsUserEligibleToAccessEventContentOfType() {
    return TavoDynamicEventManagerBase::IsUserEligibleToAccessEventContentOfType() &&
           isUserEligibleToExperiencePodiumCompetition();
}

bool TavoPodiumCompetitionManager::IsResultsBannerAllowedToBeShown(TavoIDynamicEventInstance* eventInstance) {
    return TavoDynamicEventManagerBase::IsResultsBannerAllowedToBeShown(eventInstance) &&
           !ShouldCurrentStateSuppressAllFeatureUI();
}

bool TavoPodiumCompetitionManager::ShouldCurrentStateSuppressAllFeatureUI() const {
    // Asked every frame by the widget: the deal, rarely a tournament's, is asked before the manager
    // is looked up.
    return TavoTimedTourneyManager::IsCurrentDealTournamentGame() && TavoTimedTourneyManager::instance();
}

// ---- viewing and the automatic opt-out

void TavoPodiumCompetitionManager::ToggleEventsViewable() {
    TavoDynamicEventManagerBase::ToggleEventsViewable();
    // The engagement is marked only after the toggle, because AreEventsViewable has to report the
    // new state; switching off leaves the history untouched.
    if (AreEventsViewable()) ForceEngagementWithLastEvent();
}

void TavoPodiumCompetitionManager::SetEventsViewable(bool viewable) {
    TavoDynamicEventManagerCore::SetEventsViewable(viewable);
    // AttemptToOptOutOfViewingEventsIfNeeded comes through here with false, and this check keeps
    // that call from marking the newest event as engaged.
    if (AreEventsViewable()) ForceEngagementWithLastEvent();
}

void TavoPodiumCompetitionManager::ForceEngagementWithLastEvent() {
    if (!historicEvents || historicEvents->completedArchives.empty()) return;
    // The last entry of the container is taken as the newest event. Marking it engaged means the
    // opt-out finds an engaged event among the three it examines, until three later ones have
    // finished without engagement.
    if (const auto& newest = historicEvents->completedArchives.rbegin()->second) newest->engagedWithEvent = true;
}

// Hides events once the three newest finished ones all went by without engagement. With two in the
// history nothing happens; with three, a single engaged one keeps events visible. An empty record
// counts as not engaged.
void TavoPodiumCompetitionManager::AttemptToOptOutOfViewingEventsIfNeeded() {
    // Having opened the hub of the running event is engagement enough, whatever the history says.
    if (auto active = activeEvent(); active && active->GetProgressArchive().hasViewedEventHub) return;
    // This size check also protects the loop below, which steps back three entries without testing
    // for the end.
    if (!historicEvents || historicEvents->completedArchives.size() < kUnengagedEventsBeforeOptOut) return;
    auto newest = historicEvents->completedArchives.rbegin();
    for (int i = 0; i < kUnengagedEventsBeforeOptOut; ++i, ++newest)
        if (newest->second && newest->second->engagedWithEvent) return;
    SetEventsViewable(false);
}

// A finished event or any history is proof enough; otherwise a running event counts only once its
// start popup has been shown.
bool TavoPodiumCompetitionManager::HasSeenEventsAtLeastOnce() {
    if (finishedEvent()) return true;
    if (historicEvents && !historicEvents->completedArchives.empty()) return true;
    auto active = activeEvent();
    return active && active->GetTypedProgressArchive().hasShownStartPopup;
}

// ---- the start popup

bool TavoPodiumCompetitionManager::ShouldAutoShowStartPopup(TavoPodiumCompetitionEventInstance* instance) const {
    // A null instance answers false, so callers can pass activeEvent().get() without checking that
    // an event is running.
    return instance && !ShouldCurrentStateSuppressAllFeatureUI() &&
           !instance->GetTypedProgressArchive().hasShownStartPopup;
}

void TavoPodiumCompetitionManager::MarkStartPopupShown(TavoPodiumCompetitionEventInstance* instance, bool) {
    // Null is accepted for the same reason: the event screen code passes the active event even
    // when there may be none. The bool argument has no effect.
    if (instance) instance->GetTypedProgressArchive().hasShownStartPopup = true;
}

// Answers true when something was started for this turn. The base goes first, and if it acted the
// start popup is not tried, so the two do not compete for the same turn.
bool TavoPodiumCompetitionManager::AttemptToDoDynamicEventActionsOnPlayerTurn() {
    if (TavoDynamicEventManagerBase::AttemptToDoDynamicEventActionsOnPlayerTurn()) return true;
    if (!isUserShownStartPopupDuringGameplay()) return false;
    Shared<TavoPodiumCompetitionEventInstance> active = activeEvent();
    if (!active) return false;
    TavoIDynamicEventManager* owner = active->GetAssociatedManager();
    // The popup needs visible events, no tournament game in progress, and an instance whose start
    // popup has not been shown yet.
    if (!owner || !owner->AreEventsViewable() || !ShouldAutoShowStartPopup(active.get())) return false;
    // The prompt waits for the bare table: over another view it would bury that view or be buried,
    // and a later turn asks again.
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
        ui && (ui->WillAnyViewBeShowing() || ui->IsViewAnimating()))
        return false;
    active->ShowEventStartScreen(
        true, isUserShownStartPopupWithTryLater(),
        [this] {
            // The popup may stay open for a while, so the running event is looked up again; if it
            // has ended meanwhile, no screen opens.
            Shared<TavoPodiumCompetitionEventInstance> running = activeEvent();
            if (!running) return;
            if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->toolBar)
                ui->toolBar->RemoveBadgeFromPlayButton();
            running->ShowEventScreen("Automatic_CTC_Pop-up", {}, {}, false);
        },
        [] {
            if (Ref<TavoUIManager> ui = TavoUIManager::TavoInstance()) ui->RefreshPlayMenuBadges();
        });
    return true;
}

// ---- runners, history and the screen

Shared<TavoPodiumCompetitionEventInstance> TavoPodiumCompetitionManager::CreateRunner(const std::string&) {
    Shared<TavoPodiumCompetitionEventDefinition> definition = GetPodiumEventDefinition();
    // No definition means no runner, so the result may be empty.
    if (!definition) return {};
    return MakeShared<TavoPodiumCompetitionEventInstance>(this, definition, scheduleDefinition);
}

Shared<TavoDynamicEventHistoricArchiveBase> TavoPodiumCompetitionManager::CreateHistoricArchive() {
    return MakeShared<TavoPodiumCompetitionHistoricArchive>(GetPodiumEventDefinition());
}

LocString TavoPodiumCompetitionManager::GetEventScheduleTitle() {
    Shared<TavoPodiumCompetitionEventDefinition> definition = GetPodiumEventDefinition();
    return definition ? definition->titleText : LocString();
}

TavoPodiumCompetitionManager::~TavoPodiumCompetitionManager() {
    // While a closed screen is kept here, this manager is responsible for its node, so the node
    // goes when the manager does.
    if (closedScreen_) Destroy(&closedScreen_->node());
}

void TavoPodiumCompetitionManager::KeepClosedScreen(TavoPodiumCompetitionScreenController& screen) {
    // Only one closed screen is kept, so an earlier one is destroyed. The comparison matters when
    // the same screen is handed in again: without it the screen would be destroyed and then
    // stored.
    if (closedScreen_ && closedScreen_.get() != &screen) Destroy(&closedScreen_->node());
    closedScreen_ = Ref<TavoPodiumCompetitionScreenController>(&screen);
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    // The size and layout at closing are what InitScreenPrefab later compares with. With no UI
    // manager the stored size is a default vector, which does not match a canvas of real size.
    closedCanvasSize_ = ui ? ui->GetCanvasSize() : Vector2{};
    closedLayout_ = KivoUIManagerBase::currentLayout();
}

// Hands back the kept screen if it still fits, or else builds a new one. Null means there is no UI
// manager, no event definition, or the screen could not be instantiated.
TavoIDynamicEventScreenController* TavoPodiumCompetitionManager::InitScreenPrefab(
    const Shared<TavoDynamicEventDefinitionBase>& eventDefinition) {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    if (!ui || !eventDefinition) return nullptr;
    const Shared<Template> prefab = eventDefinition->GetScreenControllerPrefab();
    if (Ref<TavoPodiumCompetitionScreenController> kept = std::move(closedScreen_)) {
        // The slot is emptied before the decision, so a screen that is handed out or destroyed
        // below can no longer be reached by KeepClosedScreen or the destructor.
        closedScreen_ = {};
        // Reuse needs the same template, the same living parent, and the layout and canvas size it
        // closed in. A screen closed at 1080 by 1920 and asked for again at 1920 by 1080 fails the
        // size test, so it is destroyed and built anew.
        const bool same = prefab && kept->builtFrom == prefab && kept->builtUnder &&
                          kept->node().parent() == kept->builtUnder.get() &&
                          closedLayout_ == KivoUIManagerBase::currentLayout() &&
                          closedCanvasSize_ == ui->GetCanvasSize();
        if (same) {
            kept->PrepareForReuse();
            return kept.get();
        }
        Destroy(&kept->node());
    }
    auto* screen = ui->InstantiateMultiLayoutUI<TavoPodiumCompetitionScreenController>(prefab);
    if (screen) {
        // The template and parent are recorded at building time because the reuse test above
        // compares against them; a screen without them would be rebuilt at each opening.
        screen->builtFrom = prefab;
        screen->builtUnder = Ref<Node>(screen->node().parent());
    }
    return screen;
}

TavoIDynamicEventScreenController* TavoPodiumCompetitionManager::CreateAndShowEventScreenAtPageType(
    const TypeInfo& pageType, const Shared<TavoDynamicEventDefinitionBase>& eventDefinition,
    TavoIDynamicEventInstance* optionalEventInstance, std::string_view entryLocation, Action onComplete,
    Action onEventAnimationsComplete, bool suppressSpecialTransitions, bool isFinishingEvent) {
    auto* controller = dynamic_cast<TavoPodiumCompetitionScreenController*>(InitScreenPrefab(eventDefinition));
    if (!controller) return nullptr;
    // The screen gets its page, event and callbacks before it is shown, by either route below.
    controller->Init(pageType, this, optionalEventInstance, entryLocation, std::move(onComplete), isFinishingEvent);
    controller->AddAnimationCallback(std::move(onEventAnimationsComplete));
    Ref<TavoUIManager> ui = TavoUIManager::TavoInstance();
    // Without curtains the screen is shown directly. That covers a caller that suppresses the
    // transition and the case where there is no UI manager to draw the curtains.
    if (!supportsCurtainTransition() || suppressSpecialTransitions || !ui) {
        ShowHubScreenView(controller);
        return controller;
    }
    controller->openedWithCurtainTransition = true;
    // The callback runs after the transition, so it goes through this reference and a cast, and
    // does nothing if they no longer yield a screen.
    Ref<Behaviour> shown(controller);
    ui->ShowViewWithCurtainsTransition(controller, [shown] {
        if (auto* screen = dynamic_cast<TavoPodiumCompetitionScreenController*>(shown.get()))
            screen->ViewWasShownAfterCurtains();
    });
    return controller;
}

TavoIDynamicEventManager::Action TavoPodiumCompetitionManager::OnWillViewFinishedEvent(
    TavoDynamicEventInstanceCore& instance, DateTime now, bool& didFinishEventForFirstTime) {
    auto* podium = dynamic_cast<TavoPodiumCompetitionEventInstance*>(&instance);
    // An instance of another type is left to the base, since the results popup exists only on the
    // podium instance.
    if (!podium) return TavoDynamicEventManagerBase::OnWillViewFinishedEvent(instance, now, didFinishEventForFirstTime);
    ResultsAction results = OnWillViewFinishedEventWithResults(*podium, now, didFinishEventForFirstTime);
    // An empty results action has to become an empty Action. Wrapping it anyway would give the
    // caller something that looks callable but fails when run.
    if (!results) return {};
    // This form of the callback has no follow-up to pass on, so the popup gets an empty close
    // action.
    return [results] { results({}); };
}

TavoPodiumCompetitionManager::ResultsAction TavoPodiumCompetitionManager::OnWillViewFinishedEventWithResults(
    TavoPodiumCompetitionEventInstance& instance, DateTime now, bool& didFinishEventForFirstTime) {
    // The base may drop the finished event; the popup still needs it.
    Shared<TavoPodiumCompetitionEventInstance> keep = FindInstance(&instance).As<TavoPodiumCompetitionEventInstance>();
    TavoDynamicEventManagerBase::OnWillViewFinishedEvent(instance, now, didFinishEventForFirstTime);
    // Later viewings stop here, which keeps the reward from being given twice.
    if (!didFinishEventForFirstTime) return {};
    // The reward is granted now, before the popup appears; the popup only receives it to present
    // it.
    Shared<TavoAvatarTrophyReward> reward = instance.GiveEventRewardIfQualified(now);
    TavoPodiumCompetitionEventInstance* raw = &instance;
    // The action calls through raw, while the captured keep holds the instance that FindInstance
    // returned for as long as the action exists.
    ResultsAction show = [keep, raw, reward](Action onClose) {
        raw->ShowEventResultsPopup(reward, std::move(onClose));
    };
    // With no other event running, the popup is shown with or without a reward and the flag stays
    // true. With a new event running the flag is cleared, and the popup remains only if a reward
    // was earned; without one the result passes silently.
    if (!activeEvent()) return show;
    didFinishEventForFirstTime = false;
    return reward ? show : ResultsAction();
}

// Decides what must come before the screen. True means this method has taken over the opening, so
// the caller must not open the screen as well. False lets the caller go on, with outContinuation
// and isFinishingEvent describing how.
bool TavoPodiumCompetitionManager::AttemptToSwizzleEventScreenOpen(
    const TypeInfo& pageType, Action continuation, Action& outContinuation, bool& isFinishingEvent,
    const Shared<TavoDynamicEventDefinitionBase>& eventDefinition, TavoIDynamicEventInstance* optionalEventInstance,
    std::string_view entryLocation, Action onComplete, Action onEventAnimationsComplete,
    bool suppressSpecialTransitions) {
    // Both outputs are set before any branch, so each return leaves them defined.
    outContinuation = std::move(continuation);
    isFinishingEvent = false;

    Shared<TavoPodiumCompetitionEventInstance> finished = finishedEvent();
    // A default DateTime marks a finished event whose result has not been viewed yet.
    if (finished && finished->GetProgressArchive().viewedFinishedEvent == DateTime()) {
        // The race is over, so its start popup is marked as shown and will not be offered any
        // more.
        MarkStartPopupShown(finished.get(), false);
        ResultsAction results = OnWillViewFinishedEventWithResults(
            *finished, TavoDynamicEventCollectionConfiguration::CurrentServerTime(), isFinishingEvent);
        // A screen asked for another race (or none) cannot carry the finished one's results after its
        // animations: the results come first, then the screen opens as asked.
        if (results && (!isFinishingEvent || finished.get() != optionalEventInstance)) {
            // If the finished event was dropped, the running one's start popup is marked as shown
            // too, so the screen that opens after the results is not held up by a second popup.
            if (!finishedEvent()) MarkStartPopupShown(activeEvent().get(), false);
            const TypeInfo* page = &pageType;
            // The entry location is copied into a string because the popup closes after this call
            // has returned, when the characters behind the view may be gone.
            std::string entry(entryLocation);
            // The base has dropped the finished occurrence for the running one, but its popup still
            // stands on it: the popup's close keeps it until then.
            results([this, finished, page, eventDefinition, optionalEventInstance, entry, onComplete,
                     onEventAnimationsComplete, suppressSpecialTransitions] {
                // Asked for the occurrence just let go (a view made while it ran), the screen shows
                // the running one: the dropped one goes with this popup.
                TavoIDynamicEventInstance* shown = optionalEventInstance;
                if (shown == finished.get() && finishedEvent() != finished) shown = activeEvent().get();
                ShowEventScreenAtPageType(*page, eventDefinition, shown, entry, onComplete, onEventAnimationsComplete,
                                          suppressSpecialTransitions);
            });
            return true;
        }
        // Reached when the screen was asked for the finished event itself and no newer one is
        // running, so the screen can show the ending and the results can wait.
        if (isFinishingEvent && results && finished.get() == optionalEventInstance) {
            // The results popup follows once the screen's event animations are over.
            outContinuation = [before = std::move(outContinuation), results] {
                // The caller's own continuation still runs, ahead of the popup, and it may be
                // empty.
                if (before) before();
                results({});
            };
        }
    }

    // The local finished still holds the dropped event, so its address cannot have passed to
    // another instance and the pointer comparison is dependable.
    if (finished && finished.get() == optionalEventInstance && finishedEvent() != finished) {
        // Seen with no popup, the result let its race go: the screen shows the running one instead.
        ShowEventScreenAtPageType(pageType, eventDefinition, activeEvent().get(), entryLocation, onComplete,
                                  onEventAnimationsComplete, suppressSpecialTransitions);
        return true;
    }

    auto* runner = dynamic_cast<TavoPodiumCompetitionEventInstance*>(optionalEventInstance);
    // Only the running event gets a start popup here; a null, finished or foreign instance falls
    // through to a normal opening.
    if (runner && runner == activeEvent().get() && ShouldAutoShowStartPopup(runner)) {
        const TypeInfo* page = &pageType;
        // The suffix records that the popup came first: an entry of "Statistics" becomes
        // "Statistics_CTC_Pop-up".
        std::string entry = std::string(entryLocation) + "_CTC_Pop-up";
        runner->ShowEventStartScreen(false, isUserShownStartPopupWithTryLater(),
                                     [this, page, eventDefinition, runner, entry, onComplete, onEventAnimationsComplete,
                                      suppressSpecialTransitions] {
                                         // runner is a plain pointer that does not keep the event
                                         // alive, so it is first compared with the active event
                                         // and used only if it is still that one.
                                         if (runner != activeEvent().get()) return;
                                         ShowEventScreenAtPageType(*page, eventDefinition, runner, entry, onComplete,
                                                                   onEventAnimationsComplete,
                                                                   suppressSpecialTransitions);
                                     },
                                     {});
        return true;
    }
    return false;
}

// ---- analytics and statistics

void TavoPodiumCompetitionManager::LogEventPageOpened(TavoIDynamicEventInstance* optionalEventInstance,
                                                      std::string_view entryPoint,
                                                      AnalyticsParams* analyticsParameters) {
    AnalyticsParams local;
    // The caller's parameters are extended in place when given; otherwise a local set stands in,
    // so the base gets a valid pointer either way.
    AnalyticsParams& parameters = analyticsParameters ? *analyticsParameters : local;
    if (auto* podium = dynamic_cast<TavoPodiumCompetitionEventInstance*>(optionalEventInstance)) {
        if (TavoPodiumCompetitionParticipantHuman* human = podium->GetTypedProgressArchive().GetHumanParticipant()) {
            parameters.Add("parameter_crown_position", std::to_string(human->rank));
            // The change is the last viewed rank minus the present one, so a climb is positive:
            // from 7 to 4 logs 3, and from 4 to 6 logs -2.
            parameters.Add("parameter_crown_position_change",
                           std::to_string(human->lastScreenViewedRank - human->rank));
        }
    }
    TavoDynamicEventManagerBase::LogEventPageOpened(optionalEventInstance, entryPoint, &parameters);
}

void TavoPodiumCompetitionManager::AddStatisticsEntriesIfAny(std::vector<Shared<KivoListViewEntryModelBase>>& entries) {
    auto header = MakeShared<KivoListViewEntryModelHeader>();
    // The event type id keeps these ids apart from those of other event types; here they become
    // "TavoEventCTCHistoryHeader" and "TavoEventCTCHistory".
    header->ID = "TavoEvent" + GetEventTypeId() + "HistoryHeader";
    header->header = GetEventScheduleTitle().Get();
    entries.push_back(header);

    auto link = MakeShared<KivoListViewEntryModelLink>();
    link->ID = "TavoEvent" + GetEventTypeId() + "History";
    link->name = KivoLocalization::Get(STATISTICS_PLAYER_HISTORY);
    link->onSelected = [this] {
        // The active event is looked up when the link is selected, not when the list is built.
        // With none running the history page opens with a null instance, and the final true
        // suppresses the curtain transition.
        Shared<TavoPodiumCompetitionEventInstance> active = activeEvent();
        ShowEventScreenAtPageType(TavoPodiumCompetitionHistoryScreenContentView::StaticType(),
                                  GetPodiumEventDefinition(), active.get(), "Statistics", {}, {}, true);
    };
    entries.push_back(link);
}

// Resolves the key an online player carries to one of this event's own trophies. A missing online
// manager, app attachment, key or definition gives an empty result, as does a key that matches no
// trophy.
Shared<TavoAvatarTrophyReward> TavoPodiumCompetitionManager::GetAvatarTrophyRewardForPlayer(int appPlayerIndex) const {
    Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance();
    TavoOnlineAppAttachment* app = online ? online->appAttachment.get() : nullptr;
    if (!app) return {};
    std::optional<std::string> key = app->GetAvatarTrophyRewardKeyForPlayer(appPlayerIndex);
    Shared<TavoPodiumCompetitionEventDefinition> definition = GetPodiumEventDefinition();
    if (!key || !definition) return {};
    // Empty entries are skipped, and the first trophy with an equal key wins if several share it.
    for (const auto& trophy : definition->topXTrophies)
        if (trophy && trophy->rewardKey() == *key) return trophy;
    return {};
}
