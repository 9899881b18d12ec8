/*
 * Carries one event type's occurrence through its life: due in the schedule, started into the
 * active slot, moved to the finished slot or archived in the history, then dropped. The state
 * update finishes, drops and activates in that order, and notifications, analytics and saving read
 * the same two slots. Opening a screen is a separate path that dismisses the screen shown before,
 * wraps the caller's callbacks and remembers the new controller. Loading rebuilds an occurrence
 * from its stored event id before reading its progress, so both are saved together.
 */
#include "dynamicevents/TavoDynamicEventManagerBase.h"

#include "analytics/KivoAnalyticsManager.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/TavoIDynamicEventScreenController.h"
#include "dynamicevents/ui/TavoDynamicEventScreenPagedContentView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "services/notifications/KivoNotification.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoViewInterfaces.h"
#include "util/extensions/DictionaryExtensions.h"

namespace {
bool CollectionAllowsEvents() {
    return TavoDynamicEventCollectionManager::instance() &&
           TavoDynamicEventCollectionManager::isUserEligibleToExperienceAnyEventSystem();
}

// Tries the cast on each component listed by the prefab's root. A missing or empty prefab counts
// as not paged, which sends the caller down the plain screen path.
bool IsPagedControllerTemplate(const Shared<Template>& prefab) {
    if (!prefab || prefab->empty()) return false;
    for (Component* c : prefab->root().components())
        if (dynamic_cast<TavoIDynamicEventScreenPagedController*>(c)) return true;
    return false;
}
}  // namespace

// ---- eligibility

bool TavoDynamicEventManagerCore::IsUserEligibleToActivateANewEventOfType() {
    // Starting something new needs all three answers. The viewing opt-out counts only here; the
    // access check below ignores it.
    return CollectionAllowsEvents() && !IsSuppressingAnyAccessToFeature() && !suppressesViewingOfEvent;
}

bool TavoDynamicEventManagerCore::IsUserEligibleToAccessEventContentOfType() {
    // What the user already has stays reachable after access is withdrawn.
    return CollectionAllowsEvents() && (!IsSuppressingAnyAccessToFeature() || activeEventCore_ || finishedEventCore_);
}

// ---- state

void TavoDynamicEventManagerCore::AttemptToAddAndUpdateAllEventStates(DateTime now) {
    AttemptToAddAndUpdateAllEventStates(now, TavoDynamicEventCollectionConfiguration::HasAccessToOnlineEvents());
}

// The order allows a handover in one call: when the active window has ended, FinishEvent empties
// the active slot and the last step can fill it again. Without access nothing new starts, but both
// removal checks still run and judge the flag themselves.
void TavoDynamicEventManagerCore::AttemptToAddAndUpdateAllEventStates(DateTime now, bool access) {
    // Asked every frame: each event's handle is checked once.
    if (TavoDynamicEventInstanceCore* active = activeEventCore_.get();
        active && active->IsEventReadyToBeRemovedFromActiveEvents(now, access))
        FinishEvent(activeEventCore_);
    if (TavoDynamicEventInstanceCore* finished = finishedEventCore_.get();
        finished && finished->IsEventReadyToBeRemovedFromFinishedEvents(false, now, access))
        RemoveFinishedEvent();
    // Asked at every frame: while an event runs, the user's eligibility is not looked at.
    if (access && !IsAnyEventBlockingActivationOfNewEvent() && IsUserEligibleToActivateANewEventOfType())
        AttemptToActivateNewEvent(now, false);
}

void TavoDynamicEventManagerCore::AttemptToActivateNewEvent(DateTime now,
                                                            bool shouldTransferFinishedEventsInSameSchedule) {
    // Checked again because this method is public and can be called without going through the
    // state update.
    if (IsAnyEventBlockingActivationOfNewEvent()) return;
    DateTime start, end;
    Shared<TavoDynamicEventDefinitionBase> definition = AttemptToFindEventToBeActivated(now, start, end);
    if (!definition || definition->IsEventLockedForAppUser()) return;
    Shared<TavoDynamicEventInstanceCore> runner = CreateRunnerCore(definition->eventId);
    if (!runner) {
        LogUnableToCreate(definition->eventId);
        return;
    }
    AttemptToOptOutOfViewingEventsIfNeeded();
    // Started before it is stored, so readers of the active slot do not meet an occurrence that
    // has not been started. While StartNewEvent runs, the slot still has its old content.
    runner->StartNewEvent(start, end, now);
    activeEventCore_ = std::move(runner);
    // The finished occurrence is dropped here, not moved; any archive for the history was already
    // made in FinishEvent.
    if (shouldTransferFinishedEventsInSameSchedule) RemoveFinishedEvent();
    AttemptToShowAnyRelevantToasts();
}

// WillFinishEvent runs before the active slot is emptied and before the history's archive is
// generated, so progress it changes is still there to be archived. With neither a finished state
// nor a history, the manager simply lets the occurrence go.
void TavoDynamicEventManagerCore::FinishEvent(const Shared<TavoDynamicEventInstanceCore>& instance) {
    if (!instance) return;
    Shared<TavoDynamicEventInstanceCore> finishing = instance;  // the argument may be the field itself
    finishing->WillFinishEvent();
    activeEventCore_.reset();
    // An older finished occurrence is replaced directly, without RemoveFinishedEvent and so
    // without its opt-out hook.
    if (SupportsFinishedEventState()) finishedEventCore_ = finishing;
    if (historicEvents) TransferEventToHistory(finishing);
}

void TavoDynamicEventManagerCore::TransferEventToHistory(const Shared<TavoDynamicEventInstanceCore>& instance) {
    if (!historicEvents || !instance) return;
    historicEvents->AddCompletedArchive(instance->GenerateCompletedArchive());
}

// The early return means that the opt-out hook runs only after a finished occurrence has really
// been removed.
void TavoDynamicEventManagerCore::RemoveFinishedEvent() {
    if (!finishedEventCore_) return;
    finishedEventCore_.reset();
    AttemptToOptOutOfViewingEventsIfNeeded();
}

// On a first run toasts are tried whether or not something was removed, and last, so that they see
// the slots after clearing.
void TavoDynamicEventManagerCore::AttemptToClearFinishedEvents(bool isFirstRun, DateTime now,
                                                               bool isTimeTrustedAndOnline) {
    if (finishedEventCore_ &&
        finishedEventCore_->IsEventReadyToBeRemovedFromFinishedEvents(isFirstRun, now, isTimeTrustedAndOnline))
        RemoveFinishedEvent();
    if (isFirstRun) AttemptToShowAnyRelevantToasts();
}

// A default DateTime marks the occurrence as not yet seen. A first view at 10:00 stores 10:00 and
// sets the flag to true; a second at 12:00 sets it to false and leaves 10:00 in place.
TavoIDynamicEventManager::Action TavoDynamicEventManagerCore::OnWillViewFinishedEvent(
    TavoDynamicEventInstanceCore& instance, DateTime now, bool& didFinishEventForFirstTime) {
    TavoDynamicEventProgressArchiveBase& archive = instance.GetProgressArchive();
    didFinishEventForFirstTime = archive.viewedFinishedEvent == DateTime();
    if (didFinishEventForFirstTime) archive.viewedFinishedEvent = now;
    // Comes last because the removal may release the final handle to this occurrence, after which
    // neither it nor its archive may be touched.
    if (TavoIDynamicEventManager* owner = instance.GetAssociatedManager(); owner && owner->GetActiveEvent())
        owner->RemoveFinishedEvent();
    return {};
}

// An occurrence that is already active counts as success, and one held in neither slot is refused.
// The handle passed in has to be separate from the finished slot, as the copy from FindInstance
// is, because that slot is emptied before the handle is stored.
bool TavoDynamicEventManagerCore::ReactivateEventCore(const Shared<TavoDynamicEventInstanceCore>& instance) {
    if (!instance) return false;
    if (instance == activeEventCore_) return true;
    if (instance != finishedEventCore_) return false;
    finishedEventCore_.reset();
    activeEventCore_ = instance;
    return true;
}

Shared<TavoDynamicEventInstanceCore> TavoDynamicEventManagerCore::FindInstance(
    const TavoIDynamicEventInstance* instance) const {
    if (!instance) return {};
    if (activeEventCore_.get() == instance) return activeEventCore_;
    if (finishedEventCore_.get() == instance) return finishedEventCore_;
    return {};
}

// Empties the slots without WillFinishEvent or a transfer to the history. The history object stays
// and is told to reset; the opt-out flags are left alone.
void TavoDynamicEventManagerCore::Reset() {
    activeEventCore_.reset();
    finishedEventCore_.reset();
    if (historicEvents) historicEvents->Reset();
}

void TavoDynamicEventManagerCore::DoUpdate(KivoTimeVals timeVals) {
    if (TavoDynamicEventInstanceCore* active = activeEventCore_.get()) active->DoUpdate(timeVals);
}

void TavoDynamicEventManagerCore::AddEventNotifications(std::vector<KivoNotification>& notifications) {
    if (activeEventCore_)
        activeEventCore_->GetEventNotifications(notifications);
    else if (finishedEventCore_)
        finishedEventCore_->GetEventNotifications(notifications);
}

// Asks the manager linked in the definition, which need not be this one. Without a definition or a
// link the banner is refused.
bool TavoDynamicEventManagerCore::IsResultsBannerAllowedToBeShown(TavoIDynamicEventInstance* eventInstance) {
    if (!eventInstance) return false;
    Shared<TavoDynamicEventDefinitionBase> definition = eventInstance->GetEventDefinition();
    return definition && definition->eventManager && definition->eventManager->AreEventsViewable();
}

// ---- the screen

TavoIDynamicEventScreenController* TavoDynamicEventManagerCore::GetActiveEventScreenController() const {
    return dynamic_cast<TavoIDynamicEventScreenController*>(activeEventScreenController.get());
}

void TavoDynamicEventManagerCore::ShowEventScreen(const Shared<TavoDynamicEventDefinitionBase>& eventDefinition,
                                                  TavoIDynamicEventInstance* optionalEventInstance,
                                                  std::string_view entryLocation, Action onComplete,
                                                  Action onEventAnimationsComplete, bool suppressSpecialTransitions) {
    ShowEventScreenAtPageType(TavoDynamicEventMainScreenContentView::StaticType(), eventDefinition,
                              optionalEventInstance, entryLocation, std::move(onComplete),
                              std::move(onEventAnimationsComplete), suppressSpecialTransitions);
}

// Steps in order: online check, the type's chance to show something first, dismissal of the old
// screen, wrapping of the callbacks, creation. Either of the first two can end the call before
// this method dismisses the old screen.
void TavoDynamicEventManagerCore::ShowEventScreenAtPageType(
    const TypeInfo& pageType, const Shared<TavoDynamicEventDefinitionBase>& eventDefinition,
    TavoIDynamicEventInstance* optionalEventInstance, std::string_view entryLocation, Action onComplete,
    Action onEventAnimationsComplete, bool suppressSpecialTransitions) {
    if (eventScreenRequiresOnlineAccess() && !TavoDynamicEventCollectionConfiguration::HasAccessToOnlineEvents()) {
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowNetworkNotAvailableMessageBox();
        return;
    }
    Action continuation;
    bool isFinishingEvent = false;
    // The callbacks are passed as copies because they are still needed below when the answer is
    // false. The hook may also supply a continuation and set isFinishingEvent for the new screen.
    if (AttemptToSwizzleEventScreenOpen(pageType, {}, continuation, isFinishingEvent, eventDefinition,
                                        optionalEventInstance, entryLocation, onComplete, onEventAnimationsComplete,
                                        suppressSpecialTransitions))
        return;
    if (TavoIDynamicEventScreenController* shown = GetActiveEventScreenController()) {
        if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance())
            ui->DismissView(shown->AsPresentableView(), {}, {}, false, true, false);
    }
    activeEventScreenController.reset();

    // The caller's callback runs first and the hook's continuation last. The lambda holds this, so
    // the manager has to outlive its use.
    Action animationsDone = [this, inner = std::move(onEventAnimationsComplete), continuation]() {
        if (inner) inner();
        MarkEventHubViewed();
        if (continuation) continuation();
    };
    Action completed = [this, inner = std::move(onComplete)]() {
        if (inner) inner();
        activeEventScreenController.reset();
    };
    TavoIDynamicEventScreenController* screen = nullptr;
    if (eventDefinition && IsPagedControllerTemplate(eventDefinition->GetScreenControllerPrefab())) {
        screen = CreateAndShowEventScreenAtPageType(pageType, eventDefinition, optionalEventInstance, entryLocation,
                                                    std::move(completed), std::move(animationsDone),
                                                    suppressSpecialTransitions, isFinishingEvent);
    } else {
        LogEventPageOpened(optionalEventInstance, entryLocation, nullptr);
        screen = CreateAndShowEventScreen(eventDefinition, optionalEventInstance, entryLocation, std::move(completed),
                                          std::move(animationsDone), suppressSpecialTransitions, isFinishingEvent);
    }
    // A null screen gives an empty reference, so a creation that failed leaves no controller
    // remembered.
    activeEventScreenController = Ref<Behaviour>(dynamic_cast<Behaviour*>(screen));
}

// The default shows nothing first: it passes the continuation through and answers false, so the
// caller goes on to open the screen.
bool TavoDynamicEventManagerCore::AttemptToSwizzleEventScreenOpen(const TypeInfo&, Action continuation,
                                                                  Action& outContinuation, bool& isFinishingEvent,
                                                                  const Shared<TavoDynamicEventDefinitionBase>&,
                                                                  TavoIDynamicEventInstance*, std::string_view, Action,
                                                                  Action, bool) {
    outContinuation = std::move(continuation);
    isFinishingEvent = false;
    return false;
}

// Creates nothing by default and drops the callbacks. A type whose prefab has a paged controller
// needs an override to get a screen.
TavoIDynamicEventScreenController* TavoDynamicEventManagerCore::CreateAndShowEventScreenAtPageType(
    const TypeInfo&, const Shared<TavoDynamicEventDefinitionBase>&, TavoIDynamicEventInstance*, std::string_view,
    Action, Action, bool, bool) {
    return nullptr;
}

// The animation callback is added before the view is shown, so animations that start with the view
// cannot end before it is registered. Without a controller neither callback runs.
TavoIDynamicEventScreenController* TavoDynamicEventManagerCore::CreateAndShowEventScreen(
    const Shared<TavoDynamicEventDefinitionBase>& eventDefinition, TavoIDynamicEventInstance* optionalEventInstance,
    std::string_view entryLocation, Action onComplete, Action onEventAnimationsComplete, bool, bool isFinishingEvent) {
    TavoIDynamicEventScreenController* controller = InitScreenPrefab(eventDefinition);
    if (!controller) return nullptr;
    controller->Init(this, optionalEventInstance, entryLocation, std::move(onComplete), isFinishingEvent);
    controller->AddAnimationCallback(std::move(onEventAnimationsComplete));
    ShowHubScreenView(controller);
    return controller;
}

void TavoDynamicEventManagerCore::ShowHubScreenView(TavoIDynamicEventScreenController* controller) {
    if (!controller) return;
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance())
        ui->ShowView(controller->AsPresentableView(), {}, {}, true, true, false);
}

// ---- analytics

void TavoDynamicEventManagerCore::AddEventStatusForAnalytics(AnalyticsParams& parameters) const {
    // With both slots filled the status is Active; with neither, no status is added.
    if (activeEventCore_)
        parameters.Add("parameter_event_status", "Active");
    else if (finishedEventCore_)
        parameters.Add("parameter_event_status", "Finished");
}

void TavoDynamicEventManagerCore::LogEventPageOpened(TavoIDynamicEventInstance*, std::string_view entryPoint,
                                                     AnalyticsParams* analyticsParameters) {
    // Parameters from the caller are extended in place and sent; otherwise a local set serves this
    // one event.
    AnalyticsParams local;
    AnalyticsParams& parameters = analyticsParameters ? *analyticsParameters : local;
    AddEventStatusForAnalytics(parameters);
    DictionaryExtensions::SafeAdd(parameters, std::string("parameter_event_name"), GetEventNameForAnalytics());
    DictionaryExtensions::SafeAdd(parameters, GetEntryPointParameterForAnalytics(), std::string(entryPoint));
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "EventDetailOpen", parameters);
}

// ---- saving

void TavoDynamicEventManagerCore::SaveMyData(KivoIStorageWriter& writer) {
    // Written only when true, because LoadMyData reads a missing key as false. An override's
    // answer is what gets stored.
    if (IsSuppressingAnyAccessToFeature()) writer.SetBool(KEY_SUPPRESS_ANY_EVENT_ACCESS, true);
    writer.SetBool(KEY_SUPPRESS_VIEWING_EVENT, suppressesViewingOfEvent);
    SaveEventInstance(writer, KEY_ACTIVE_EVENT, activeEventCore_);
    SaveEventInstance(writer, KEY_FINISHED_EVENT, finishedEventCore_);
    if (historicEvents && historicEvents->HasContent()) writer.SaveMyDataWithPrefix(*historicEvents, KEY_HISTORY);
}

void TavoDynamicEventManagerCore::SaveEventInstance(KivoIStorageWriter& writer, std::string_view prefix,
                                                    const Shared<TavoDynamicEventInstanceCore>& instance) {
    if (!instance) return;
    // The prefix has two uses: ACTIVE_ is itself the key of the event id, and the archive's keys
    // are written under ACTIVE_ too. A missing definition is stored as an empty id, which
    // LoadEventInstance reads as no occurrence.
    Shared<TavoDynamicEventDefinitionBase> definition = instance->GetEventDefinition();
    writer.SetString(prefix, definition ? definition->eventId : std::string());
    writer.SaveMyDataWithPrefix(*instance, prefix);
}

void TavoDynamicEventManagerCore::LoadMyData(KivoIStorageReader& reader) {
    _suppressesAnyAccessToEvents = reader.GetBool(KEY_SUPPRESS_ANY_EVENT_ACCESS, false);
    suppressesViewingOfEvent = reader.GetBool(KEY_SUPPRESS_VIEWING_EVENT, false);
    LoadEventInstance(reader, KEY_ACTIVE_EVENT, activeEventCore_);
    // Resumed after its own progress is read but before the finished slot and the history are, so
    // ResumeEvent cannot count on those.
    if (activeEventCore_) activeEventCore_->ResumeEvent();
    LoadEventInstance(reader, KEY_FINISHED_EVENT, finishedEventCore_);
    historicEvents = CreateHistoricArchive();
    if (historicEvents) reader.LoadMyDataWithPrefix(*historicEvents, KEY_HISTORY);
}

void TavoDynamicEventManagerCore::LoadEventInstance(KivoIStorageReader& reader, std::string_view prefix,
                                                    Shared<TavoDynamicEventInstanceCore>& slot) {
    // Emptied first, so a missing id or an event that cannot be created leaves no earlier
    // occurrence behind.
    slot.reset();
    const std::string eventId = reader.GetString(prefix, "");
    if (eventId.empty()) return;
    Shared<TavoDynamicEventInstanceCore> instance = CreateRunnerCore(eventId);
    if (!instance) {
        LogUnableToCreate(eventId);
        return;
    }
    reader.LoadMyDataWithPrefix(*instance, prefix);
    slot = std::move(instance);
}

void TavoDynamicEventManagerCore::LogUnableToCreate(const std::string& eventId) const {
    KivoLogger::LogErrorFormatAsException("Unable to create event instance for event: {0} {1}", GetEventTypeId(),
                                          eventId);
}
