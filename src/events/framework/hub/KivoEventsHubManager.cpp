/*
 * Answers questions that span several event managers by asking the live registered ones in
 * registration order and combining what they return; the lists are built afresh on each call. The
 * start-up prompt takes the same path, but orders the managers by their soonest-ending event and
 * stops at the first one that shows something. Beside the registry it keeps the new-user window: a
 * stored install date, an end date derived from it and an attempted flag. LoadMyData has to fill
 * these before DoFirstUpdate, which recomputes the end date from the install date; later remote
 * config activations repeat that step.
 */
#include "events/framework/hub/KivoEventsHubManager.h"

#include <algorithm>

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "events/framework/hub/KivoEventsHubTexts.h"
#include "events/framework/hub/rewards/KivoEventsRewardCollectionPrefabsSO.h"
#include "events/framework/hub/rewards/KivoRewardCollectionData.h"
#include "events/framework/model/KivoIEventInstance.h"
#include "events/framework/model/KivoIEventManager.h"
#include "events/framework/model/KivoIEventRewardsStatus.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoEventsHubManager) {
    r.Field("eventsRewardCollectionPrefabs", &KivoEventsHubManager::eventsRewardCollectionPrefabs);
}

namespace {
/// Earlier end first; at the same end, the shorter event first.
bool EndsSooner(const Shared<KivoIEventInstance>& a, const Shared<KivoIEventInstance>& b) {
    // Both pointers must be set. Of two events ending at 18:00, one lasting 2 days and one lasting
    // 7, the 2-day event comes first.
    const DateTime endA = a->GetEventEndTime(), endB = b->GetEventEndTime();
    if (endA != endB) return endA < endB;
    return a->GetEventDuration().ticks() < b->GetEventDuration().ticks();
}

// Null while there is no game manager or it has no game logic, so callers test the result.
KivoGameLogic* GameLogic() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->gameLogicBase() : nullptr;
}

// Null entries are dropped here, which lets the sorting and time comparisons on the combined lists
// dereference without a check.
void Append(KivoEventsHubManager::EventList& to, const KivoEventsHubManager::EventList& from) {
    for (const Shared<KivoIEventInstance>& instance : from)
        if (instance) to.push_back(instance);
}
}  // namespace

// ---------------------------------------------------------------- registry

bool KivoEventsHubManager::IsFeatureAvailable() {
    // Asked by several managers every frame: the hub is taken as it stands, without a handle's copy.
    KivoEventsHubManager* hub = current();
    // Without a hub the feature counts as unavailable; with one, the virtual IsFeatureEnabled
    // decides.
    return hub && hub->IsFeatureEnabled();
}

bool KivoEventsHubManager::RegisterEventManager(KivoIEventManager* manager) {
    if (!manager) return false;
    // Only live entries count as duplicates. An entry whose owner is gone keeps its old address,
    // and a new manager that happens to be created at that address must still be accepted.
    for (const Registration& entry : registrations_)
        if (entry.owner && entry.manager == manager) return false;
    // A raw manager pointer cannot tell whether its object still lives, so the component behind
    // the interface is looked up and kept as the entry's life check.
    auto* component = dynamic_cast<Component*>(manager);
    if (!component) {
        KivoLogger::LogError("KivoEventsHubManager.RegisterEventManager: an event manager must be a scene component");
        return false;
    }
    registrations_.push_back({Ref<Component>(component), manager});
    return true;
}

// The result is a separate list, so a manager that registers while a caller is looping does not
// disturb that loop. Entries with a dead owner are skipped, because their manager pointer would
// dangle.
std::vector<KivoIEventManager*> KivoEventsHubManager::eventManagers() const {
    std::vector<KivoIEventManager*> managers;
    for (const Registration& entry : registrations_)
        if (entry.owner) managers.push_back(entry.manager);
    return managers;
}

KivoEventsHubManager::EventList KivoEventsHubManager::GetActiveEvents() const {
    EventList events;
    for (KivoIEventManager* manager : eventManagers()) Append(events, manager->GetActiveEvents());
    return events;
}

KivoEventsHubManager::EventList KivoEventsHubManager::GetUpcomingEvents() const {
    EventList events;
    for (KivoIEventManager* manager : eventManagers()) Append(events, manager->GetUpcomingEvents());
    return events;
}

KivoEventsHubManager::EventList KivoEventsHubManager::GetExpiredEvents() const {
    EventList events;
    for (KivoIEventManager* manager : eventManagers()) Append(events, manager->GetExpiredEvents());
    return events;
}

KivoEventsHubManager::EventList KivoEventsHubManager::GetSortedListOfEventsForEventsHub() const {
    EventList events = GetActiveEvents();
    // Uncompleted events come first, then the sooner end. With A completed and ending in 1 hour, B
    // open and ending in 5 and C open and ending in 2, the order is C, B, A. Full ties keep the
    // order in which the managers supplied them.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
        const bool completedA = a->IsEventCompleted(), completedB = b->IsEventCompleted();
        if (completedA != completedB) return !completedA;
        return EndsSooner(a, b);
    });
    // Only the next event to start is announced.
    Shared<KivoIEventInstance> next;
    // On equal start times the strict comparison keeps the first one found. The winner is appended
    // after the sort, so it stands last whatever its end time.
    for (const Shared<KivoIEventInstance>& upcoming : GetUpcomingEvents())
        if (!next || upcoming->GetEventStartTime() < next->GetEventStartTime()) next = upcoming;
    if (next) events.push_back(next);
    return events;
}

// Records arrive as the derived KivoEventsRewardCollectionData and are stored under the base type;
// null ones are left out, which ShouldBadgeRewardCollection relies on.
std::vector<Shared<KivoRewardCollectionData>> KivoEventsHubManager::GetEventsRewardCollectionData() {
    std::vector<Shared<KivoRewardCollectionData>> records;
    for (KivoIEventManager* manager : eventManagers())
        for (const Shared<KivoEventsRewardCollectionData>& record : manager->GetEventsRewardCollectionData())
            if (record) records.emplace_back(record);
    return records;
}

bool KivoEventsHubManager::IsPlayingEvent() const {
    for (KivoIEventManager* manager : eventManagers())
        if (manager->IsPlayingEventDeal()) return true;
    return false;
}

bool KivoEventsHubManager::IsPlayingEvent(const Shared<KivoIEventInstance>& eventInstance) const {
    // Without this guard a null argument would match a manager that is playing an event deal but
    // returns no event for it.
    if (!eventInstance) return false;
    for (KivoIEventManager* manager : eventManagers())
        if (manager->IsPlayingEventDeal() && manager->GetEventForCurrentDeal() == eventInstance) return true;
    return false;
}

// If several managers claim the deal, the one registered first is returned.
KivoIEventManager* KivoEventsHubManager::GetEventManagerForDeal(const Shared<KivoDealBase>& deal) {
    if (!deal) return nullptr;
    for (KivoIEventManager* manager : eventManagers())
        if (manager->IsEventDeal(deal)) return manager;
    return nullptr;
}

// GetEventManagerForDeal is not const and cannot be called from here, so the search is repeated. A
// subclass that overrides that method does not change this answer.
bool KivoEventsHubManager::IsDealAnEventDeal(const Shared<KivoDealBase>& deal) const {
    if (!deal) return false;
    for (KivoIEventManager* manager : eventManagers())
        if (manager->IsEventDeal(deal)) return true;
    return false;
}

bool KivoEventsHubManager::ShouldBadgeRewardCollection() {
    for (const Shared<KivoRewardCollectionData>& record : GetEventsRewardCollectionData())
        if (record->rewardsStatus && record->rewardsStatus->IsNewlyEarned()) return true;
    return false;
}

Shared<Template> KivoEventsHubManager::GetRewardCollectionPrefabForRewardType(
    const KivoEventRewards* eventRewards) const {
    if (!eventsRewardCollectionPrefabs) return {};
    return eventsRewardCollectionPrefabs->GetPrefabForRewardType(eventRewards);
}

// ---------------------------------------------------------------- time left

std::string KivoEventsHubManager::GetTimeLeftString(const Shared<KivoIEventInstance>& eventInstance, bool addLabel,
                                                    bool eventButtonTimer) {
    using namespace kivo_events_hub_texts;
    // A missing event gives an empty string, while an expired one gives the translated "ended"
    // text without any label or time.
    if (!eventInstance) return {};
    if (eventInstance->IsEventExpired()) return KivoLocalization::Get(ENDED);

    const TimeSpan remaining = KivoDateTime::RealTimeUntil(eventInstance->GetEventEndTime());
    // Fractions of a second are cut off, and an end time that has just passed counts as 0 instead
    // of giving negative parts. For example, 93784 seconds split into 1 day, 2 hours, 3 minutes
    // and 4 seconds.
    const int64_t s = std::max<int64_t>(0, remaining.ticks() / TimeSpan::TicksPerSecond);
    const int64_t days = s / 86400, hours = (s % 86400) / 3600, minutes = (s % 3600) / 60, seconds = s % 60;

    std::string text;
    if (addLabel && eventInstance->IsEventInProgress()) text = KivoLocalization::Get(ENDS_IN) + " ";
    if (eventButtonTimer) {
        // The short form picks two neighbouring units by size, or seconds alone below a minute: 59
        // gives seconds, 3599 gives 59 minutes 59 seconds, 3600 gives 1 hour 0 minutes, and 93784
        // gives 1 day 2 hours.
        if (s < 60)
            text += KivoLocalization::Get(TIME_SECONDS, s);
        else if (s < 3600)
            text += KivoLocalization::Get(TIME_MINUTES_SECONDS, minutes, seconds);
        else if (days < 1)
            text += KivoLocalization::Get(TIME_HOURS_MINUTES, hours, minutes);
        else
            text += KivoLocalization::Get(TIME_DAYS_HOURS, days, hours);
    } else {
        // The long form prints all four units, zeros included: 59 seconds reads as 0 days 0 hours,
        // then 0 minutes 59 seconds.
        text += KivoLocalization::Get(TIME_DAYS_HOURS, days, hours) + " " +
                KivoLocalization::Get(TIME_MINUTES_SECONDS, minutes, seconds);
    }
    return text;
}

// ---------------------------------------------------------------- suppression

bool KivoEventsHubManager::ShouldSuppressEventPromptsForNewUsers() const {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // An existing user is never held back, whatever the stored dates say. Without a game manager
    // the dates and the flag decide.
    if (game && game->isExistingUser) return false;
    // Both conditions must hold. With an install date of noon on day 1 and 7 days, prompts are
    // held back until noon on day 8, or until the first attempt if that comes earlier.
    return KivoDateTime::Now() < suppressFeaturesDate_ && !hasEventEverBeenAttempted_;
}

bool KivoEventsHubManager::ShouldSuppressAllEventPopups() const {
    if (ShouldSuppressEventPromptsForNewUsers()) return true;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoUserSettings* settings = game ? game->baseSettings() : nullptr;
    // Missing settings count as events switched off, so popups stay suppressed until a game
    // manager with settings exists.
    return !settings || !settings->eventsEnabled;
}

bool KivoEventsHubManager::AreReducedPopupEnabled() const {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    if (!game) return false;
    // Exactly 30 days after the fresh install is still false; the elapsed time must exceed 30.
    return (KivoDateTime::Now() - game->freshInstallDateTime).totalDays() > 30;
}

void KivoEventsHubManager::MarkFirstEventEverHasBeenAttempted() { hasEventEverBeenAttempted_ = true; }

void KivoEventsHubManager::RemoveEventLockoutForNewUsers() {
    const DateTime now = KivoDateTime::Now();
    // The end date is only ever pulled back to now, and one already in the past is kept.
    // UpdateSuppressionRemoteConfigValue may later move it forward again, so the attempted flag
    // set below is what keeps the lockout lifted.
    if (suppressFeaturesDate_ > now) suppressFeaturesDate_ = now;
    hasEventEverBeenAttempted_ = true;
}

void KivoEventsHubManager::UpdateSuppressionRemoteConfigValue() {
    int32_t days = defaultFirebaseEventsSuppressionDays();
    if (KivoFirebaseRemoteConfig* remote = firebaseRemoteConfig())
        days = remote->GetRemoteConfigValueInt(FIREBASE_EVENT_SUPPRESSION_DAYS, days);
    // An out-of-range value is replaced by the default, not clamped: with a default of 7, a remote
    // value of 45 becomes 7, not 30. Both limits themselves are accepted.
    if (days < MIN_SUPPRESSION_DAYS || days > MAX_SUPPRESSION_DAYS) days = defaultFirebaseEventsSuppressionDays();
    firebaseEventsSuppressionDays_ = days;
    // Counting from the install date rather than from now makes repeated calls harmless: the same
    // number of days gives the same end date each time.
    suppressFeaturesDate_ = eventSuppressFeatureInstallDate_.AddDays(days);
}

void KivoEventsHubManager::ValidateSuppressionFirebaseParameters() {
    // Corrects the day count alone; suppressFeaturesDate_ keeps its value until
    // UpdateSuppressionRemoteConfigValue runs.
    if (firebaseEventsSuppressionDays_ < MIN_SUPPRESSION_DAYS || firebaseEventsSuppressionDays_ > MAX_SUPPRESSION_DAYS)
        firebaseEventsSuppressionDays_ = defaultFirebaseEventsSuppressionDays();
}

// The delivered values are ignored; the number of days is read again through the game manager's
// remote config.
void KivoEventsHubManager::OnRemoteConfigManagerValuesActivated(const RemoteConfigValues&) {
    UpdateSuppressionRemoteConfigValue();
}

KivoFirebaseRemoteConfig* KivoEventsHubManager::firebaseRemoteConfig() const {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->firebaseRemoteConfig.get() : nullptr;
}

// ---------------------------------------------------------------- start-up prompt

bool KivoEventsHubManager::AttemptToShowStartupPrompt() { return AttemptToShowHighestPriorityEventPrompt(); }

bool KivoEventsHubManager::AttemptToShowHighestPriorityEventPrompt() {
    struct Candidate {
        KivoIEventManager* manager;
        Shared<KivoIEventInstance> soonest;
    };
    std::vector<Candidate> candidates;
    for (KivoIEventManager* manager : eventManagers()) {
        if (!manager->IsEventActive()) continue;
        // An active manager may list no ending event. It still becomes a candidate, with an empty
        // pointer that the comparison below has to handle.
        EventList ending = manager->GetEventsEndingSoonest();
        candidates.push_back({manager, ending.empty() ? Shared<KivoIEventInstance>() : ending.front()});
    }
    // Candidates without an event go last. Two of them compare as equal and keep registration
    // order, which also gives the sort the consistent ordering it requires.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (!a.soonest || !b.soonest) return a.soonest && !b.soonest;
        return EndsSooner(a.soonest, b.soonest);
    });
    for (const Candidate& candidate : candidates) {
        // Suppression is tested just before each attempt. A manager that is suppressed or shows
        // nothing passes the turn to the next, so at most one attempt succeeds per call.
        if (candidate.manager->IsEventSuppressed()) continue;
        if (candidate.manager->AttemptToShowStartupPrompt()) return true;
    }
    return false;
}

void KivoEventsHubManager::HandleEventSelected(const Shared<KivoIEventInstance>& eventInstance) {
    for (KivoIEventManager* manager : eventManagers()) manager->HandleEventSelected(eventInstance);
}

// ---------------------------------------------------------------- hooks

void KivoEventsHubManager::DoFirstUpdate() {
    CreateEventsPlayfieldButton();
    if (KivoGameLogic* logic = GameLogic()) logic->onNewDeal.Add({this, &KivoEventsHubManager::OnGameDealt});
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    if (game && game->firebaseRemoteConfig) {
        // The config object is remembered so that OnDestroyed unsubscribes from the very one
        // subscribed to here, even if the game manager is gone or holds another by then.
        remoteConfigListenedTo_ = game->firebaseRemoteConfig;
        remoteConfigListenedTo_->SetOnRemoteConfigManagerValuesActivated(
            {this, &KivoEventsHubManager::OnRemoteConfigManagerValuesActivated});
    }
    // Runs without a remote config too, in which case the default number of days sets the end
    // date.
    UpdateSuppressionRemoteConfigValue();
}

void KivoEventsHubManager::OnDestroyed() {
    // The delegate must name the same object and method as in DoFirstUpdate for the two to match.
    if (remoteConfigListenedTo_)
        remoteConfigListenedTo_->RemoveOnRemoteConfigManagerValuesActivated(
            {this, &KivoEventsHubManager::OnRemoteConfigManagerValuesActivated});
    remoteConfigListenedTo_.reset();
    KivoSingletonManagerBehaviour<KivoEventsHubManager>::OnDestroyed();
}

void KivoEventsHubManager::LoadMyData(KivoIStorageReader& reader) {
    const DateTime now = KivoDateTime::Now();
    // On a first run nothing is stored, so the window starts now. SaveMyData has to store this
    // date, or the window would start anew at every load.
    eventSuppressFeatureInstallDate_ = reader.GetDateTime(SUPPRESS_FEATURES_INSTALL_DATE_KEY, now);
    // The install date must be read first, because the fallback end date is counted from it.
    suppressFeaturesDate_ = reader.GetDateTime(
        SUPPRESS_FEATURES_DATE_KEY, eventSuppressFeatureInstallDate_.AddDays(defaultFirebaseEventsSuppressionDays()));
    hasEventEverBeenAttempted_ = reader.GetBool(HAS_EVENT_EVER_BEEN_ATTEMPTED_KEY, false);
}

void KivoEventsHubManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetDateTime(SUPPRESS_FEATURES_INSTALL_DATE_KEY, eventSuppressFeatureInstallDate_);
    writer.SetDateTime(SUPPRESS_FEATURES_DATE_KEY, suppressFeaturesDate_);
    writer.SetBool(HAS_EVENT_EVER_BEEN_ATTEMPTED_KEY, hasEventEverBeenAttempted_);
}

bool KivoEventsHubManager::HandleMultiRestoreParameters(const std::map<std::string, std::string>& parameters) {
    // Every event manager on the hub's node or below is asked, even after one has restored.
    bool restored = false;
    // The search goes through the scene nodes, so registration plays no part. The call stands to
    // the left of the || on purpose: the other way round, the first success would short-circuit
    // the remaining handlers.
    for (KivoIEventManager* manager : node().GetComponentsInChildren<KivoIEventManager>(true))
        if (auto* handler = dynamic_cast<KivoIMultiRestoreHandler*>(manager))
            restored = handler->HandleMultiRestoreParameters(parameters) || restored;
    return restored;
}
