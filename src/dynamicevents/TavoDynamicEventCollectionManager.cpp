/*
 * Holds the dynamic event managers and passes game events, menu questions, storage and the frame's
 * work on to them. The order of the managers is their priority: where only one event can have a
 * widget, banner or menu button, the earlier manager wins. DoFirstUpdate registers for
 * notifications, sets up the playfield tracker and notes the current events; DoUpdate then settles
 * the event states before it picks the event the trackers show. OnDestroyed takes back the
 * notification and tracker registrations.
 */
#include "dynamicevents/TavoDynamicEventCollectionManager.h"

#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/ui/TavoUIManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "core/time/KivoServerTimeManager.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/TavoDynamicEventDefinitionBase.h"
#include "dynamicevents/TavoIDynamicEventInstance.h"
#include "dynamicevents/TavoIDynamicEventManager.h"
#include "dynamicevents/ui/TavoDynamicEventResultsBannerController.h"
#include "dynamicevents/ui/TavoDynamicEventWidgetTrackerDynamic.h"
#include "dynamicevents/ui/TavoDynamicEventWidgetUI.h"
#include "engine/base/Format.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "events/framework/minigames/KivoMiniGameManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/objective/TavoObjective.h"
#include "services/notifications/KivoNotificationManager.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/cardlayer/TavoCardLayerHelpers.h"
#include "util/core/KivoUtil.h"

REFLECT(TavoDynamicEventCollectionManager) {
    r.Field("configuration", &TavoDynamicEventCollectionManager::configuration);
}

TavoDynamicEventCollectionManager::TavoDynamicEventCollectionManager() = default;
TavoDynamicEventCollectionManager::~TavoDynamicEventCollectionManager() = default;

void TavoDynamicEventCollectionManager::OnCreated() {
    // Without its settings the feature is absent for the run: callers test for the singleton.
    if (!configuration) {
        ::Destroy(&node());
        return;
    }
    KivoSingletonManagerBehaviour::OnCreated();
}

// The flag is set in DoFirstUpdate, so an instance that goes before its first update has nothing
// to unregister.
void TavoDynamicEventCollectionManager::OnDestroyed() {
    if (registeredAsProvider_)
        if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
            notifications->UnRegisterNotificationProvider(this);
    // The tracker itself lives until this component is freed: an anchor going in the same frame may
    // still unsubscribe it.
    if (eventWidgetTracker) {
        // The anchor was handed a plain pointer by PushTracker, so it gives the tracker up before
        // the tracker is cleared.
        if (trackerAnchor_) trackerAnchor_->RemoveTracker(eventWidgetTracker.get());
        eventWidgetTracker->Clear();
    }
    activeWidgetTrackers.clear();
}

// Fails when the singleton is absent, as it is after a start without settings, and when goals are
// switched off.
bool TavoDynamicEventCollectionManager::isUserEligibleToExperienceAnyEventSystem() {
    return instance() && KivoGoalsManager::IsGoalsEnabled();
}

// Null managers are dropped here, which is why the loops over eventManagers use their entries
// without a test. The order of the calls sets the priority between managers.
void TavoDynamicEventCollectionManager::AddEventManager(Shared<TavoIDynamicEventManager> manager) {
    if (manager) eventManagers.push_back(std::move(manager));
}

// Holds at most one event for each manager, in manager order and without nulls. Managers with no
// active event are skipped, so a position in the result is not a manager's index.
std::vector<TavoIDynamicEventInstance*> TavoDynamicEventCollectionManager::GetAllActiveEvents() const {
    std::vector<TavoIDynamicEventInstance*> out;
    for (const auto& m : eventManagers)
        if (TavoIDynamicEventInstance* e = m->GetActiveEvent()) out.push_back(e);
    return out;
}

std::vector<TavoIDynamicEventInstance*> TavoDynamicEventCollectionManager::GetAllFinishedEvents() const {
    std::vector<TavoIDynamicEventInstance*> out;
    for (const auto& m : eventManagers)
        if (TavoIDynamicEventInstance* e = m->GetFinishedEvent()) out.push_back(e);
    return out;
}

bool TavoDynamicEventCollectionManager::AttemptToDoDynamicEventActionsOnPlayerTurn() {
    if (!isUserEligibleToExperienceAnyEventSystem()) return false;
    // A mini game over the table keeps the turn's prompts for a later turn, as it keeps the toasts.
    if (Ref<KivoMiniGameManager> miniGames = KivoMiniGameManager::instance();
        miniGames && miniGames->IsMiniGameActive())
        return false;
    // The first manager that acts ends the walk, so a turn brings the actions of one manager at
    // most and the later ones are not asked.
    for (const auto& m : eventManagers)
        if (m->AttemptToDoDynamicEventActionsOnPlayerTurn()) return true;
    return false;
}

// As on a player's turn, the first manager that acts ends the walk. The continuation is only
// handed on to the managers and is not called here, whatever the result.
bool TavoDynamicEventCollectionManager::AttemptToDoDynamicEventActionsWhileLeaguesHubIsOpen(
    std::function<void()> onContinueHubAnimations, const std::vector<int>& previousConditions, int currentActionDepth) {
    for (const auto& m : eventManagers)
        if (m->AttemptToDoDynamicEventActionsWhileLeaguesHubIsOpen(onContinueHubAnimations, previousConditions,
                                                                   currentActionDepth))
            return true;
    return false;
}

// ---- game events

std::vector<TavoObjective*> TavoDynamicEventCollectionManager::ActiveObjectives() const {
    std::vector<TavoObjective*> out;
    std::vector<TavoIDynamicEventInstance*> active = GetAllActiveEvents();
    // Walks the events backwards: if managers A, B and C all have an event with an objective, the
    // objectives come out as C, B, A. The list is complete before a caller processes the first
    // objective, so an event that ends during processing does not disturb that caller's loop.
    for (auto it = active.rbegin(); it != active.rend(); ++it)
        if (TavoObjective* objective = (*it)->GetObjective()) out.push_back(objective);
    return out;
}

// Accepts a null logic and answers false, so callers can pass the result of CurrentLogic straight
// in. Replays are excluded, so replayed moves do not count towards objectives.
bool TavoDynamicEventCollectionManager::ShouldProcessCurrentGameState(KivoGameLogic* logic) {
    return logic && logic->IsGameInProgress() && !logic->IsGameBeingReplayed();
}

namespace {
KivoGameLogic* CurrentLogic() {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    return gm ? gm->gameLogicBase() : nullptr;
}
}  // namespace

void TavoDynamicEventCollectionManager::ProcessGameWonOnAllEvents(KivoGameLogic* gameLogic) {
    for (TavoObjective* objective : ActiveObjectives()) objective->ProcessGameWon(gameLogic);
}

void TavoDynamicEventCollectionManager::GameWon() { ProcessGameWonOnAllEvents(CurrentLogic()); }

void TavoDynamicEventCollectionManager::GameLost(bool isReplayingSameDeal) {
    KivoGameLogic* logic = CurrentLogic();
    for (TavoObjective* objective : ActiveObjectives()) objective->ProcessGameLost(logic, isReplayingSameDeal);
}

void TavoDynamicEventCollectionManager::GameDealt() {
    for (TavoObjective* objective : ActiveObjectives()) objective->ProcessGameDealt();
}

// Reaches every active objective, whatever its onlyEvaluatePostMovePerformed says, and passes true
// where the two move handlers pass false.
void TavoDynamicEventCollectionManager::EvaluateObjectives() {
    KivoGameLogic* logic = CurrentLogic();
    if (!ShouldProcessCurrentGameState(logic)) return;
    for (TavoObjective* objective : ActiveObjectives()) objective->ProcessCurrentGameState(logic, true);
}

// Shares the objectives with MovePerformed: onlyEvaluatePostMovePerformed sends each one to
// exactly one of the two handlers. A move that raises both is therefore evaluated once for each
// objective; dropping the test in either handler would evaluate some twice.
void TavoDynamicEventCollectionManager::MoveRecorded() {
    KivoGameLogic* logic = CurrentLogic();
    if (!ShouldProcessCurrentGameState(logic)) return;
    for (TavoObjective* objective : ActiveObjectives())
        if (!objective->onlyEvaluatePostMovePerformed()) objective->ProcessCurrentGameState(logic, false);
}

void TavoDynamicEventCollectionManager::MovePerformed() {
    KivoGameLogic* logic = CurrentLogic();
    if (!ShouldProcessCurrentGameState(logic)) return;
    for (TavoObjective* objective : ActiveObjectives())
        if (objective->onlyEvaluatePostMovePerformed()) objective->ProcessCurrentGameState(logic, false);
}

// ---- menus and screens

TavoDynamicEventResultsBannerController* TavoDynamicEventCollectionManager::TryGetDynamicEventResultsBanner(
    Transform* parent) {
    return TryGetDynamicEventResultsBanner(parent, nullptr);
}

// Returns the banner of the first active event whose definition offers a prefab, or null. The kept
// banner is reused if it accepts the new content and destroyed otherwise, so after the call the
// caller may use only the returned pointer.
TavoDynamicEventResultsBannerController* TavoDynamicEventCollectionManager::TryGetDynamicEventResultsBanner(
    Transform* parent, TavoDynamicEventResultsBannerController* kept) {
    TavoDynamicEventResultsBannerController* banner = nullptr;
    for (TavoIDynamicEventInstance* event : GetAllActiveEvents()) {
        Shared<TavoDynamicEventDefinitionBase> definition = event->GetEventDefinition();
        Shared<Template> prefab = definition ? definition->GetResultsBannerIfSupported() : nullptr;
        if (!prefab) continue;
        // ResetForAnotherPopulate decides whether the kept banner can take this prefab, event and
        // parent. On a refusal a new banner is made, and the old one is removed after the loop.
        if (kept && kept->ResetForAnotherPopulate(prefab, event, parent)) {
            banner = kept;
        } else {
            Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
            banner = ui ? ui->InstantiateMultiLayoutUI<TavoDynamicEventResultsBannerController>(
                              prefab, parent ? &parent->node() : nullptr)
                        : nullptr;
            if (banner) banner->madeFrom = prefab;
        }
        if (banner) {
            banner->Populate(event);
            // The banner is handed over filled but inactive, also when it was reused; it appears
            // only once someone activates it.
            banner->node().SetActive(false);
        }
        // The search ends at the first event with a prefab even if no banner could be made from
        // it; later events are not tried as a substitute.
        break;
    }
    // Covers each way the kept banner can go unused: no event offers a prefab, the banner refused
    // the new content, or making a new one failed.
    if (kept && kept != banner) Destroy(&kept->node());
    return banner;
}

// Asks through the active events, so a manager without one cannot badge the button.
bool TavoDynamicEventCollectionManager::ShouldBadgeToolbarPlayButton() {
    for (TavoIDynamicEventInstance* event : GetAllActiveEvents())
        if (TavoIDynamicEventManager* m = event->GetAssociatedManager(); m && m->ShouldBadgeToolbarPlayButton())
            return true;
    return false;
}

void TavoDynamicEventCollectionManager::DidOpenPlayMenu() {
    for (const auto& m : eventManagers) m->DidOpenPlayMenu();
}

// A button missing from the map has no active event behind it, while false means that there is an
// event but no badge. If the first manager answers false for a button and a second answers true
// for the same one, the result stays false.
std::map<PlayMenuButtons, bool> TavoDynamicEventCollectionManager::CheckPlayMenuButtonsBadgeStatus() {
    std::map<PlayMenuButtons, bool> out;
    for (TavoIDynamicEventInstance* event : GetAllActiveEvents()) {
        TavoIDynamicEventManager* m = event->GetAssociatedManager();
        if (!m) continue;
        // Two managers naming one button: the first keeps it.
        if (std::optional<PlayMenuButtons> button = m->GetEventPlayMenuButton())
            out.emplace(*button, m->ShouldBadgePlayMenuEntry());
    }
    return out;
}

void TavoDynamicEventCollectionManager::AddStatisticsEntries(std::vector<Shared<KivoListViewEntryModelBase>>& entries) {
    for (const auto& m : eventManagers) m->AddStatisticsEntriesIfAny(entries);
}

// Asks every manager, including those without an active event, and gathers their notifications in
// one list in manager order.
std::vector<KivoNotification> TavoDynamicEventCollectionManager::GetLocalNotificationsToSchedule() {
    std::vector<KivoNotification> out;
    for (const auto& m : eventManagers) m->AddEventNotifications(out);
    return out;
}

void TavoDynamicEventCollectionManager::AddRoundEndAnalyticsParametersToDictionary(AnalyticsParams& parameters) {
    for (TavoIDynamicEventInstance* event : GetAllActiveEvents())
        event->AddRoundEndAnalyticsParametersToDictionary(parameters);
}

void TavoDynamicEventCollectionManager::LoadFirebaseRemoteCallback(bool isFirstRun) {
    for (const auto& m : eventManagers) m->LoadFirebaseRemoteCallback(isFirstRun);
}

bool TavoDynamicEventCollectionManager::HandleMultiRestoreParameters(
    const std::map<std::string, std::string>& parameters) {
    // Each handler is called before the earlier result is looked at. Written the other way round,
    // the first success would short-circuit the test and the remaining managers would never see
    // the parameters. Managers that do not implement the handler interface are passed over.
    bool restored = false;
    for (const auto& m : eventManagers)
        if (auto* handler = dynamic_cast<KivoIMultiRestoreHandler*>(m.get()))
            restored = handler->HandleMultiRestoreParameters(parameters) || restored;
    return restored;
}

// ---- widgets

TavoIDynamicEventInstance* TavoDynamicEventCollectionManager::GetEventToDisplayInWidgets() const {
    // Asked every frame: the managers are read through plain pointers.
    auto shows = [](TavoIDynamicEventManager& m) { return m.AreEventsViewable() && m.SupportsWidgets(); };
    // Active events of all managers come before any finished one, hence two walks. If the first
    // manager has only a finished event and the second an active one, the second manager's event
    // is returned, provided that its events are viewable and it supports widgets.
    for (TavoIDynamicEventManager* m : eventManagers.pointers())
        if (TavoIDynamicEventInstance* e = m->GetActiveEvent(); e && shows(*m)) return e;
    for (TavoIDynamicEventManager* m : eventManagers.pointers())
        if (TavoIDynamicEventInstance* e = m->GetFinishedEvent(); e && shows(*m)) return e;
    return nullptr;
}

void TavoDynamicEventCollectionManager::AssignEventToTracker(TavoIDynamicEventWidgetTracker* tracker,
                                                             TavoIDynamicEventInstance* event) {
    if (!tracker) return;
    // A null or suppressed event falls through to the Clear at the end. When the tracker gives no
    // widget or the widget has no button, the event stays assigned and no click is bound.
    if (event && !event->ShouldSuppressWidget()) {
        if (TavoDynamicEventWidgetUI* widget = tracker->AssignDynamicEvent(event)) {
            // Asked every frame: the button is checked for life once and used bare.
            if (KivoButton* button = widget->button.get()) {
                // The button keeps the listener it was given for this event.
                auto bound = std::find_if(boundClicks_.begin(), boundClicks_.end(),
                                          [&](const BoundClick& b) { return b.button == button; });
                // The usual way out on a frame where nothing changed. Another event, or a listener
                // count other than one, means that the binding no longer holds and has to be made
                // again.
                if (bound != boundClicks_.end() && bound->event == event && button->onClick.listenerCount() == 1)
                    return;
                // Drops the entries of buttons that are gone along with this button's old entry,
                // so the list holds one entry for a live button and does not grow as widgets come
                // and go.
                std::erase_if(boundClicks_,
                              [&](const BoundClick& b) { return !b.button || b.button == widget->button; });
                boundClicks_.push_back({widget->button, event});
                // Removes the listener of the previous event; otherwise a click would reach both
                // events.
                widget->button->onClick.RemoveAllListeners();
                // Looked up again at the click: the event may have finished or gone since.
                widget->button->onClick.AddListener({this, [this, event]() {
                                                         // The captured pointer serves only as an identity:
                                                         // it is compared with the current events, and the
                                                         // call goes through the entry found. An event that
                                                         // was active when bound but has finished since is
                                                         // missed here and found in the second loop, so the
                                                         // click takes the finished path. If neither list has
                                                         // it, the click does nothing.
                                                         for (TavoIDynamicEventInstance* a : GetAllActiveEvents())
                                                             if (a == event) {
                                                                 a->OnActiveWidgetClicked("Playfield_Active");
                                                                 return;
                                                             }
                                                         for (TavoIDynamicEventInstance* f : GetAllFinishedEvents())
                                                             if (f == event) {
                                                                 f->OnFinishedWidgetClicked();
                                                                 return;
                                                             }
                                                     }});
            }
        }
        return;
    }
    tracker->Clear();
}

// One tracker for each location key: a second one for a taken key is ignored, and so is a null. A
// new tracker gets its event at once and does not wait for the next update.
void TavoDynamicEventCollectionManager::SubscribeTracker(TavoIDynamicEventWidgetTracker* tracker) {
    if (!tracker || TryGetTrackerForKey(tracker->GetLocationStringKey())) return;
    activeWidgetTrackers.push_back(tracker);
    AssignEventToTracker(tracker, GetEventToDisplayInWidgets());
}

// A tracker that is not in the list is left as it is, not even cleared. The entry is erased before
// Clear, so a call that leads back here finds nothing more to do.
void TavoDynamicEventCollectionManager::UnsubscribeTracker(TavoIDynamicEventWidgetTracker* tracker) {
    auto it = std::find(activeWidgetTrackers.begin(), activeWidgetTrackers.end(), tracker);
    if (it == activeWidgetTrackers.end()) return;
    activeWidgetTrackers.erase(it);
    tracker->Clear();
}

TavoIDynamicEventWidgetTracker* TavoDynamicEventCollectionManager::TryGetTrackerForKey(
    std::string_view locationKey) const {
    for (TavoIDynamicEventWidgetTracker* t : activeWidgetTrackers)
        if (t->GetLocationStringKey() == locationKey) return t;
    return nullptr;
}

// ---- hooks

void TavoDynamicEventCollectionManager::DoFirstUpdate() {
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance()) {
        notifications->RegisterNotificationProvider(this);
        registeredAsProvider_ = true;
    }
    Ref<TavoUIManager> ui = TavoUIManager::TavoInstance();
    TavoMultiTrackerWidgetUIAnchor* anchor = ui ? ui->playfieldWidgetAnchor.get() : nullptr;
    // The tracker is made even without a playfield anchor, then with no parent transform. In that
    // case it is not pushed anywhere and trackerAnchor_ stays empty, which OnDestroyed allows for.
    eventWidgetTracker = std::make_unique<TavoDynamicEventWidgetTrackerDynamic>(
        std::string(PLAYFIELD_LOCATION_KEY), anchor ? &anchor->node().transform() : nullptr);
    if (anchor) {
        trackerAnchor_ = Ref<TavoMultiTrackerWidgetUIAnchor>(anchor);
        anchor->PushTracker(eventWidgetTracker.get());
    }
    for (const auto& m : eventManagers) m->DoFirstUpdate();
    // Notes the present events without asking for a refresh, after the managers had their first
    // update. The first DoUpdate then refreshes only if something has moved since.
    RefreshRemindersIfEventsMoved(false);
    // The clearing pass is left to the time manager to start; with no time manager it runs at once
    // on the device clock.
    if (Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance())
        time->PerformTimeDependentAction({this, [this](const DateTime&, bool) { OnFirstServerTime(); }});
    else
        OnFirstServerTime();
}

void TavoDynamicEventCollectionManager::OnFirstServerTime() {
    // Read once, so that all managers judge their finished events by the same moment.
    const DateTime now = TavoDynamicEventCollectionConfiguration::CurrentServerTime();
    for (const auto& m : eventManagers) m->AttemptToClearFinishedEvents(true, now, true);
}

void TavoDynamicEventCollectionManager::DoUpdate(KivoTimeVals timeVals) {
    // Every frame: the time manager is taken as it stands, without a handle copied for it; only the
    // rare request for the time holds one across its call.
    KivoServerTimeManager* time = KivoServerTimeManager::current();
    // Whether the time is trusted and the network reachable is asked once for every manager: only a
    // request for the time, which a reply may answer at once, can change it before they are asked.
    bool trusted = time && time->IsServerTimeAvailableAndTrusted();
    // The clock is requested again only while it is untrusted, with
    // minutesBetweenServerTimeChecks, 1 by default, setting the pause between requests.
    if (time && !trusted && configuration &&
        time->HasEnoughTimePassedSinceLastServerTimeRequest(configuration->minutesBetweenServerTimeChecks)) {
        Ref<KivoServerTimeManager> held(time);
        held->FetchLatestTime();
        trusted = held->IsServerTimeAvailableAndTrusted();
    }
    // Read after the request, so that a reply that came at once already counts in this frame.
    const DateTime now = time ? time->currentTime() : KivoDateTime::Now();
    // The same rule as HasAccessToOnlineEvents, built from the trust already established, so the
    // network is not queried while the time is untrusted.
    const bool access = trusted && KivoUtil::IsInternetAvailable();
    // By index over the plain pointers: the walk stays sound should an update change the list.
    const std::vector<TavoIDynamicEventManager*>& managers = eventManagers.pointers();
    // Two separate passes: every manager's event states are settled before the first DoUpdate
    // runs, so no manager is updated while another still holds last frame's state. The size is
    // read anew at each step, which takes in managers added on the way.
    for (size_t i = 0; i < managers.size(); ++i) managers[i]->AttemptToAddAndUpdateAllEventStates(now, access);
    for (size_t i = 0; i < managers.size(); ++i) managers[i]->DoUpdate(timeVals);
    if (registeredAsProvider_) RefreshRemindersIfEventsMoved(true);
    // Chosen after the states were updated, so the widgets follow an event that began or ended in
    // this very frame. All trackers get the same event.
    TavoIDynamicEventInstance* shown = GetEventToDisplayInWidgets();
    // A copy: a tracker may leave the list while it is given its event. Its storage is taken out
    // while walked, so an update reached from inside makes its own.
    std::vector<TavoIDynamicEventWidgetTracker*> trackers = std::move(trackersBeingAssigned_);
    trackers.assign(activeWidgetTrackers.begin(), activeWidgetTrackers.end());
    for (TavoIDynamicEventWidgetTracker* t : trackers) AssignEventToTracker(t, shown);
    // Gives the storage back, so that the next frame can reuse its capacity without allocating.
    trackersBeingAssigned_ = std::move(trackers);
    for (auto it = activeWidgetTrackers.rbegin(); it != activeWidgetTrackers.rend(); ++it) (*it)->DoUpdate(timeVals);
}

void TavoDynamicEventCollectionManager::RefreshRemindersIfEventsMoved(bool refresh) {
    // The device keeps what the last refresh made: a resume's refresh comes before the clock is
    // trusted again and the occurrences move on, and a race that starts or ends while the app runs
    // would otherwise keep the reminders of the one before until the next start or resume.
    const std::vector<TavoIDynamicEventManager*>& managers = eventManagers.pointers();
    // Pairs the event's address with the ticks of its expiration date, so the same instance with a
    // shifted end also counts as moved. No event is noted as null and 0.
    auto noted = [](const TavoIDynamicEventInstance* event) {
        return std::pair<const TavoIDynamicEventInstance*, int64_t>(event,
                                                                    event ? event->GetExpirationDate().ticks() : 0);
    };
    // Each manager owns two slots: 2i for its active event and 2i + 1 for its finished one, so
    // three managers give six entries. A different size, as on the first call with managers
    // present or after one was added, counts as moved without comparing the slots.
    bool moved = remindedEvents_.size() != managers.size() * 2;
    for (size_t i = 0; i < managers.size() && !moved; ++i)
        moved = remindedEvents_[2 * i] != noted(managers[i]->GetActiveEvent()) ||
                remindedEvents_[2 * i + 1] != noted(managers[i]->GetFinishedEvent());
    if (!moved) return;
    // The new notes are complete before the refresh is requested, so the next frame compares equal
    // and one change does not bring a refresh every frame.
    remindedEvents_.clear();
    for (TavoIDynamicEventManager* m : managers) {
        remindedEvents_.push_back(noted(m->GetActiveEvent()));
        remindedEvents_.push_back(noted(m->GetFinishedEvent()));
    }
    if (refresh)
        if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
            notifications->RefreshLocalNotifications();
}

// Each manager's data lies under a prefix formed from its event type id, and SaveMyData must form
// the same one. Changing an id cuts a manager off from what it saved earlier, and two managers
// with one id would share a prefix.
void TavoDynamicEventCollectionManager::LoadMyData(KivoIStorageReader& reader) {
    for (const auto& m : eventManagers) reader.LoadMyDataWithPrefix(*m, Format(EVENT_KEY_PREFIX, m->GetEventTypeId()));
}

void TavoDynamicEventCollectionManager::SaveMyData(KivoIStorageWriter& writer) {
    for (const auto& m : eventManagers) writer.SaveMyDataWithPrefix(*m, Format(EVENT_KEY_PREFIX, m->GetEventTypeId()));
}
