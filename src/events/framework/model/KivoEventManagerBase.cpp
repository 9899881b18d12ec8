/*
 * Carries out the parts of an event manager that need no knowledge of the concrete event type. The
 * upcoming, active and expired lists live in the typed subclass; this code reads them as converted
 * copies through InstancesOf and replaces them through SetInstancesOf. Frame time flows from
 * DoUpdate into the periodic status check, while saving and loading pass through the lists, the
 * archive and the popup suppression in turn. Prompt answers and expiries feed one ignored-event
 * counter, which the suppression record holds. CreateManagerRecords has to run before loading,
 * because until then there is no archive to load into.
 */
#include "events/framework/model/KivoEventManagerBase.h"

#include <algorithm>

#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/definitions/KivoEventPopupSuppression.h"
#include "events/framework/hub/definitions/KivoIEventDefinition.h"
#include "events/framework/hub/rewards/KivoRewardCollectionData.h"
#include "events/framework/hub/screen/KivoEventsHubController.h"
#include "events/framework/model/KivoSavedRecords.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoPlayMenuController.h"

namespace {
// The vector is new but the instances are shared: callers may reorder or trim the result without
// touching the manager's list, while changes to an instance are seen by both.
std::vector<Shared<KivoIEventInstance>> AsInterfaces(const std::vector<Shared<KivoEventInstanceBase>>& list) {
    return std::vector<Shared<KivoIEventInstance>>(list.begin(), list.end());
}
}  // namespace

// The suppression record exists from construction because saving, loading and the prompt gates
// dereference it without a null test. The archive cannot be made here, since its prefix comes from
// a pure virtual method.
KivoEventManagerCore::KivoEventManagerCore() : eventPopupSuppression_(std::make_unique<KivoEventPopupSuppression>()) {}

// Defined here, where KivoEventPopupSuppression is a complete type; the header only
// forward-declares it, and unique_ptr needs the full type to delete it.
KivoEventManagerCore::~KivoEventManagerCore() = default;

void KivoEventManagerCore::CreateManagerRecords() {
    MakeArchives(EVENTS_TYPE_PREFIX());
    // Replaces the constructor's record, so references obtained earlier from
    // eventPopupSuppression() end here.
    eventPopupSuppression_ = std::make_unique<KivoEventPopupSuppression>();
}

KivoFirebaseRemoteConfig* KivoEventManagerCore::firebaseRemoteConfig() const {
    auto manager = KivoGameManagerBase::instance();
    return manager ? manager->firebaseRemoteConfig.get() : nullptr;
}

// ---- the manager's hooks

void KivoEventManagerCore::DoFirstUpdate() {
    if (!HasDefinitionCollection())
        KivoLogger::LogError("Event Definition Collection is null. Did you forget to assign it in the inspector?");
    if (KivoEventsHubManager::IsFeatureAvailable()) KivoEventsHubManager::instance()->RegisterEventManager(this);
}

// Time spent unavailable is not counted. With a 1.0 interval and frames of 0.4, the check runs at
// 1.2 and next at 2.4, because the interval restarts from the time of the check and the overshoot
// is not carried over.
void KivoEventManagerCore::DoUpdate(KivoTimeVals timeVals) {
    if (FeatureAvailable()) CountRealTime(timeVals.deltaRealTime());
}

// Each check sees the lists as the one before it left them, so reordering the calls changes what a
// type's checks work on.
void KivoEventManagerCore::CheckEventsStatus() {
    CheckForExpiredEvents();
    CheckForActiveEvents();
    CheckForUpcomingEvents();
}

// Everything is stored under the type's prefix, which LoadMyData uses again: a changed prefix
// would no longer find existing saves.
void KivoEventManagerCore::SaveMyData(KivoIStorageWriter& writer) {
    SaveEvents(writer);
    if (auto* list = archives()) list->SaveMyData(writer);
    eventPopupSuppression_->SaveMyData(writer, EVENTS_TYPE_PREFIX());
}

void KivoEventManagerCore::LoadMyData(KivoIStorageReader& reader) {
    LoadEvents(reader);
    if (auto* list = archives()) list->LoadMyData(reader);
    eventPopupSuppression_->LoadMyData(reader, EVENTS_TYPE_PREFIX());
}

void KivoEventManagerCore::SaveEvents(KivoIStorageWriter& writer) {
    SaveList(writer, EventList::Upcoming, NUM_UPCOMING_EVENTS_KEY, UPCOMING_EVENTS_PREFIX);
    SaveList(writer, EventList::Active, NUM_ACTIVE_EVENTS_KEY, ACTIVE_EVENTS_PREFIX);
    SaveList(writer, EventList::Expired, NUM_EXPIRED_EVENTS_KEY, EXPIRED_EVENTS_PREFIX);
}

void KivoEventManagerCore::LoadEvents(KivoIStorageReader& reader) {
    LoadList(reader, EventList::Upcoming, NUM_UPCOMING_EVENTS_KEY, UPCOMING_EVENTS_PREFIX);
    LoadList(reader, EventList::Active, NUM_ACTIVE_EVENTS_KEY, ACTIVE_EVENTS_PREFIX);
    LoadList(reader, EventList::Expired, NUM_EXPIRED_EVENTS_KEY, EXPIRED_EVENTS_PREFIX);
}

// With a type prefix of "X_" and two active instances, this writes "X_NumActive" as 2, then the
// instances under "X_Active_0" and "X_Active_1". Entries are dereferenced unchecked, so the lists
// must hold no nulls.
void KivoEventManagerCore::SaveList(KivoIStorageWriter& writer, EventList list, const char* countKey,
                                    const char* prefixFormat) {
    auto instances = InstancesOf(list);
    writer.SetInt(AppendEventsTypePrefix(countKey), static_cast<int32_t>(instances.size()));
    for (size_t i = 0; i < instances.size(); ++i)
        writer.SaveMyDataWithPrefix(*instances[i], AppendEventsTypePrefix(Format(prefixFormat, i)));
}

void KivoEventManagerCore::LoadList(KivoIStorageReader& reader, EventList list, const char* countKey,
                                    const char* prefixFormat) {
    // Records are gathered here first, so the manager's list stays as it was until reading has
    // finished.
    std::vector<Shared<KivoEventInstanceBase>> loaded;
    KivoSavedRecords::Load(
        reader, EVENTS_TYPE_PREFIX() + " events", AppendEventsTypePrefix(countKey),
        [&](int i) { return AppendEventsTypePrefix(Format(prefixFormat, i)); },
        {"StartTime", "EndTime", "EventDefinition"},
        [&](int i) {
            Shared<KivoEventInstanceBase> instance = CreateInstanceForLoading();
            if (!instance) return false;
            reader.LoadMyDataWithPrefix(*instance, AppendEventsTypePrefix(Format(prefixFormat, i)));
            // Added only after reading returns, so a read that throws leaves no half-filled
            // instance behind.
            loaded.push_back(instance);
            return true;
        });
    // Positions are not preserved: if record 1 of 0 to 2 is left out, the remaining two are saved
    // next time as 0 and 1. A load that yields nothing empties the list.
    SetInstancesOf(list, std::move(loaded));
}

// ---- queries

KivoIEventArchiveCollection* KivoEventManagerCore::eventArchiveCollection() const { return archives(); }

bool KivoEventManagerCore::IsEventActive() const { return !InstancesOf(EventList::Active).empty(); }

std::vector<Shared<KivoIEventInstance>> KivoEventManagerCore::GetActiveEvents() const {
    return AsInterfaces(InstancesOf(EventList::Active));
}

std::vector<Shared<KivoIEventInstance>> KivoEventManagerCore::GetUpcomingEvents() const {
    return AsInterfaces(InstancesOf(EventList::Upcoming));
}

std::vector<Shared<KivoIEventInstance>> KivoEventManagerCore::GetExpiredEvents() const {
    return AsInterfaces(InstancesOf(EventList::Expired));
}

// Ordered upcoming, active, expired. GetUpcomingEvents is virtual, so a type's override also
// shapes this result.
std::vector<Shared<KivoIEventInstance>> KivoEventManagerCore::GetAllEvents() const {
    auto all = GetUpcomingEvents();
    for (auto& list : {GetActiveEvents(), GetExpiredEvents()}) all.insert(all.end(), list.begin(), list.end());
    return all;
}

// The later sort decides and, being stable, keeps the earlier order for ties: soonest end first,
// then shorter duration, then list order. Given A (end 100, duration 50), B (end 90, duration 70)
// and C (end 100, duration 20), the first pass gives C, A, B and the second B, C, A.
std::vector<Shared<KivoIEventInstance>> KivoEventManagerCore::GetEventsEndingSoonest() const {
    auto active = GetActiveEvents();
    std::stable_sort(active.begin(), active.end(), [](const auto& a, const auto& b) {
        return a->GetEventDuration().ticks() < b->GetEventDuration().ticks();
    });
    std::stable_sort(active.begin(), active.end(), [](const auto& a, const auto& b) {
        return a->GetEventEndTime().ticks() < b->GetEventEndTime().ticks();
    });
    return active;
}

// With duplicate ids the first definition wins; null entries are skipped.
Shared<KivoIEventDefinition> KivoEventManagerCore::GetEventDefinitionById(int id) const {
    for (auto& d : GetEventDefinitions())
        if (d && d->definitionId() == id) return d;
    return nullptr;
}

// Active events come before archived ones. An entry whose definition cannot be found is left out,
// so an archive record outliving its definition yields nothing.
std::vector<Shared<KivoEventsRewardCollectionData>> KivoEventManagerCore::GetEventsRewardCollectionData() const {
    std::vector<Shared<KivoEventsRewardCollectionData>> out;
    for (auto& instance : InstancesOf(EventList::Active))
        if (instance->GetDefinition()) out.push_back(MakeShared<KivoEventsRewardCollectionData>(*instance));
    if (auto* list = archives())
        for (auto& record : list->GetEventArchives())
            if (auto definition = GetEventDefinitionById(record->eventDefinitionId()))
                out.push_back(MakeShared<KivoEventsRewardCollectionData>(*record, definition));
    return out;
}

// Null and other types' instances are ignored before the hub is touched, so a foreign selection
// cannot close it.
void KivoEventManagerCore::HandleEventSelected(const Shared<KivoIEventInstance>& instance) {
    if (!instance || !IsOwnInstance(*instance)) return;
    if (ShouldDismissEventsHubOnEventSelected(instance))
        if (auto hub = KivoEventsHubManager::instance()) hub->DismissEventsHub(false);
    HandleSelected(instance);
}

bool KivoEventManagerCore::IsPlayingEventDeal() const {
    auto manager = KivoGameManagerBase::instance();
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    return deal && IsEventDeal(deal);
}

// This type's own answer comes first; the hub is asked about the same deal only when that is no.
bool KivoEventManagerCore::IsPlayingAnyEventDeal() const {
    auto manager = KivoGameManagerBase::instance();
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    if (!logic || !logic->currDealBase()) return false;
    if (IsPlayingEventDeal()) return true;
    if (!KivoEventsHubManager::IsFeatureAvailable()) return false;
    return KivoEventsHubManager::instance()->IsDealAnEventDeal(logic->currDealBase());
}

// Without a hub nothing opens, even for an event in progress.
void KivoEventManagerCore::ShowEventViewOrHub(std::string_view entryPoint) {
    auto hub = KivoEventsHubManager::instance();
    if (!hub) return;
    auto ui = KivoUIManager::instance();
    if (ui) ui->DismissPlayMenu();
    if (IsEventInProgress()) {
        hub->DismissEventsHub(false);
        ShowEventView(entryPoint);
        return;
    }
    KivoEventsHubController* screen = hub->eventsHubController();
    // A hub screen already on display is left alone instead of being opened again.
    if (!screen || !ui || !ui->IsViewDisplayed(screen)) hub->ShowEventsHub(false, nullptr);
}

LinkStatus KivoEventManagerCore::AttemptHandleLink(const PendingLink&, HandlingContext) {
    if (!FeatureAvailable() || IsEventViewDisplayed()) return LinkStatus::Cancel;
    auto ui = KivoUIManager::instance();
    if (!ui) return LinkStatus::Cancel;
    LinkStatus status = ui->CanDeepLinkToView();
    if (status != LinkStatus::Handle) return status;
    if (KivoIPresentableUIView* top = ui->GetTopmostUI()) {
        // These two may be on top because ShowEventViewOrHub deals with them itself: it dismisses
        // the play menu, and closes or keeps the hub. Having no topmost UI passes as well.
        bool letsThrough = dynamic_cast<KivoPlayMenuController*>(top) || dynamic_cast<KivoEventsHubController*>(top);
        if (!letsThrough) return LinkStatus::Wait;
    }
    ShowEventViewOrHub("DeepLink");
    return LinkStatus::Handle;
}

// ---- prompts and engagement

bool KivoEventManagerCore::IsEventSuppressed() const {
    if (KivoEventsHubManager::IsFeatureAvailable() && KivoEventsHubManager::instance()->ShouldSuppressAllEventPopups())
        return true;
    return eventPopupSuppression_->IsEventSuppressed();
}

void KivoEventManagerCore::NewEventPromptPlayNowPressed() { eventPopupSuppression_->ResetEventIgnoredCounter(); }

void KivoEventManagerCore::NewEventPromptTryLaterPressed() {
    auto active = InstancesOf(EventList::Active);
    if (active.empty()) return;
    KivoEventInstanceBase& first = *active.front();
    // The mark makes the count once per instance, however often the button is pressed.
    if (first.HasUserShownSignOfDisengagement()) return;
    first.MarkHasShownSignOfDisengagement();
    eventPopupSuppression_->IncrementEventIgnoredCounter();
}

void KivoEventManagerCore::HandleEventPromptsCheckBoxToggle(bool doNotShow) {
    eventPopupSuppression_->SetDoNotShowEventPromptsChecked(doNotShow);
}

// Runs on expiry and shares its mark with the try-later button, so an event put off and then
// expired without progress adds one, not two. An event never attempted adds nothing here.
void KivoEventManagerCore::CountIgnoredEventIfDisengaged(KivoEventInstanceBase& instance) {
    if (instance.HasUserShownSignOfDisengagement() || !instance.HasEventBeenAttempted() ||
        instance.HasMadeProgressInEvent())
        return;
    instance.MarkHasShownSignOfDisengagement();
    eventPopupSuppression_->IncrementEventIgnoredCounter();
}

void KivoEventManagerCore::HandleEventCompleted() {
    if (KivoEventsHubManager::IsFeatureAvailable()) KivoEventsHubManager::instance()->UpdatePlayfieldButton();
}

bool KivoEventManagerCore::ShouldTrackEngagement() const {
    return KivoEventsHubManager::IsFeatureAvailable() && KivoEventsHubManager::instance()->AreReducedPopupEnabled();
}

bool KivoEventManagerCore::IsEventEndingSoonPromptEnabled() const { return !ShouldTrackEngagement(); }

// Affects only the startup case; CanShowEventExpiredPrompt does not consult it.
bool KivoEventManagerCore::ShouldShowEventExpiredPromptAtStartup() const { return !ShouldTrackEngagement(); }

// The answer is true whenever the results screen was showing, even if there was no game logic to
// notify.
bool KivoEventManagerCore::HandleExpiredEventResultScreen() {
    auto ui = KivoUIManager::instance();
    if (!ui || !ui->IsResultsUIShowing()) return false;
    auto manager = KivoGameManagerBase::instance();
    if (KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr) logic->OnEndGameFlowFinished();
    return true;
}

// The typed handlers call this after raising their event, so the hub refreshes once listeners have
// run.
void KivoEventManagerCore::NotifyHubEventsUpdated() {
    if (KivoEventsHubManager::IsFeatureAvailable()) KivoEventsHubManager::instance()->HandleEventsHubEventsUpdated();
}
