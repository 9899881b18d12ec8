// The travel event's place on the event framework: its schedule, the values remote configuration
// may set for the next occurrence, its start, expiry, updates and saved keys.
#include "events/travel/KivoTravelEventsManager.h"

#include "ads/KivoAdManager.h"
#include "engine/base/Format.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapDefinitions.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "util/audio/KivoMusicManager.h"

// Runs the travel event's lifecycle on top of the shared weekly schedule. When an occurrence
// starts, level count, badge levels and blocker rules are read from remote configuration,
// validated as one set and handed to the instance, after which the map data is built from the
// result. When it expires, an event deal still in play is cleared before the shared expiry runs.
// Each frame the clock reading comes first, then the schedule, the objective and the map. The
// definitions are held under two names that must refer to the same collection before the schedule
// or a load uses them.
REFLECT(KivoTravelEventsManager) {
    using T = KivoTravelEventsManager;
    r.Field("eventRefreshHour", &T::eventRefreshHour);
    r.Field("eventRefreshDayOfWeek", &T::eventRefreshDayOfWeek);
    r.Field("eventDurationInDays", &T::eventDurationInDays);
    r.Field("endingSoonPopupHoursLeft", &T::endingSoonPopupHoursLeft);
    r.Field("defaultNumberOfNodes", &T::defaultNumberOfNodes);
    r.Field("dealsToBadgeStatus", &T::dealsToBadgeStatus);
    r.Field("sagaMapDefinitions", &T::sagaMapDefinitions);
    r.Field("_sagaMapBadgeNodeConfig", &T::_sagaMapBadgeNodeConfig);
    r.Field("musicProvider", &T::musicProvider);
    r.Field("badgeScale", &T::badgeScale);
    r.Field("defaultHeaderTheme", &T::defaultHeaderTheme);
    r.Field("travelEventObjectives", &T::travelEventObjectives);
    r.Field("objectiveGoalsLibrary", &T::objectiveGoalsLibrary);
    // The reflected name is that of the inherited field, but the value lands in
    // travelEventDefinitions. The framework reads the inherited field, so the collection has to be
    // copied across before it is used.
    r.Field("eventDefinitionCollection", &T::travelEventDefinitions);
}

// Starts the next-occurrence values from the code defaults. Defaults changed after construction
// reach them only when this reset runs again, as it does at each occurrence's start.
KivoTravelEventsManager::KivoTravelEventsManager() { SetFirebaseSagaMapValueToDefaultValue(); }

KivoTravelEventsManager::~KivoTravelEventsManager() = default;

// An unset travelEventDefinitions leaves the framework's collection as it is, so the first update
// and the load repeat the copy for content that arrives later.
void KivoTravelEventsManager::OnCreated() {
    KivoTravelEventsManagerCommon::OnCreated();
    if (travelEventDefinitions) eventDefinitionCollection = travelEventDefinitions;
}

// Sets both names together. The copy has to come before the move, which gives up the parameter's
// reference.
void KivoTravelEventsManager::SetDefinitions(Shared<KivoTravelEventDefinitionCollectionSO> collection) {
    travelEventDefinitions = collection;
    eventDefinitionCollection = std::move(collection);
}

// ---- instances and archives

Shared<KivoTravelEventInstance> KivoTravelEventsManager::CreateEventInstance(
    const Shared<KivoTravelEventDefinition>& definition) {
    return MakeShared<KivoTravelEventInstance>(definition);
}

Shared<KivoTravelEventInstance> KivoTravelEventsManager::CreateEventInstance(DefinitionLookup lookup) {
    return MakeShared<KivoTravelEventInstance>(std::move(lookup));
}

// The collection must be of this derived type, because travelEventArchiveCollection() casts to it
// without a check.
Shared<KivoTravelEventsManager::ArchiveCollection> KivoTravelEventsManager::CreateEventArchives(
    const std::string& prefix) {
    return Shared<ArchiveCollection>(MakeShared<KivoTravelEventArchiveCollection>(prefix));
}

// Counts finished levels only: the level being played is progress plus one and is left out. With
// progress 7 in the active occurrence and 55 in the archives the result is 62.
int32_t KivoTravelEventsManager::GetNumDealsCompleted() const {
    Shared<KivoTravelEventInstance> active = activeEvent();
    return (active ? active->GetEventProgress() : 0) + travelEventArchiveCollection().GetNumDealsCompleted();
}

// The active occurrence adds at most one, and nothing when it is absent or has no rewards status.
int32_t KivoTravelEventsManager::GetNumRewardsEarned() const {
    Shared<KivoTravelEventInstance> active = activeEvent();
    Shared<KivoTravelEventRewardsStatus> status = active ? active->rewardsStatus() : nullptr;
    return (status && status->IsRewardEarned() ? 1 : 0) + travelEventArchiveCollection().GetNumRewardsEarned();
}

// ---- remote values

void KivoTravelEventsManager::SetFirebaseSagaMapValueToDefaultValue() {
    firebaseNumberOfNodes = defaultNumberOfNodes;
    firebaseBadgeLevels = dealsToBadgeStatus;
    firebaseBlockerDefinition = defaultBlockerDefinition;
}

void KivoTravelEventsManager::TryLoadSagaMapRemoteConfigValues() {
    TryLoadSagaMapRemoteConfigValues(firebaseRemoteConfig());
}

// Validation writes the fields as it goes, so a refusal halfway leaves new and old values mixed.
// The second reset puts all three back together, and an occurrence never starts with, say, a
// remote level count and default badges that do not fit it.
void KivoTravelEventsManager::TryLoadSagaMapRemoteConfigValues(FirebaseRemoteConfig* remote) {
    SetFirebaseSagaMapValueToDefaultValue();
    if (!ValidateRemoteSagaMapValues(remote)) SetFirebaseSagaMapValueToDefaultValue();
}

namespace {
// Reported as an error, recorded as an exception, and again at the crash reporter.
template <class... A>
void ReportRemoteError(std::string_view format, const A&... args) {
    KivoLogger::LogErrorFormatAsException(format, args...);
    KivoLogger::LogToCrashReporterCustomException(Format(format, args...));
}
}  // namespace

// The checks build on each other: the level count bounds the badges, and the blockers are checked
// against both. Returns false at the first bad value, leaving the caller to undo what was already
// written.
bool KivoTravelEventsManager::ValidateRemoteSagaMapValues(FirebaseRemoteConfig* remote) {
    auto read = [remote](const std::string& key, int32_t fallback) {
        return remote ? remote->GetRemoteConfigValueInt(key, fallback) : fallback;
    };
    const int32_t nodes = read(CONFIG_SAGA_MAP_NUMBER_OF_NODES_KEY, defaultNumberOfNodes);
    firebaseNumberOfNodes = nodes;
    if (nodes < MIN_SAGA_MAP_NUM_NODES || nodes > MAX_SAGA_MAP_NUM_NODES) {
        ReportRemoteError("Firebase: Remote Config parameter \"{0} : {1}\" is outside the range expected: [{2}, {3}].",
                          CONFIG_SAGA_MAP_NUMBER_OF_NODES_KEY, nodes, MIN_SAGA_MAP_NUM_NODES, MAX_SAGA_MAP_NUM_NODES);
        return false;
    }
    // The default list fixes how many badges there are; remote values can move them but not add or
    // remove any.
    const size_t badges = dealsToBadgeStatus.size();
    firebaseBadgeLevels.resize(badges);
    int32_t previous = 0;
    for (size_t i = 0; i < badges; ++i) {
        const std::string key = Format(SAGA_MAP_BADGE_LEVEL_KEY_FORMAT, i + 1);
        // The last badge has no remote value of its own and sits on the final level. With defaults
        // 10, 20, 30 and a remote count of 40, the badges become 10, 20, 40.
        const int32_t level = i + 1 == badges ? nodes : read(key, dealsToBadgeStatus[i]);
        // A smaller level count alone can fail here: with 15 levels the second badge still falls
        // back to 20, so the whole set returns to the defaults.
        if (level < SAGA_MAP_BADGE_LEVEL_MIN || level > nodes) {
            ReportRemoteError(
                "Firebase: Remote Config parameter \"{0} : {1}\" is outside the range expected: [{2}, {3}].", key,
                level, SAGA_MAP_BADGE_LEVEL_MIN, nodes);
            return false;
        }
        // Equal levels are refused too. With 20 levels and defaults 10, 20, 30, the last badge
        // becomes 20, the same as the second, and the set is rejected.
        if (level <= previous) {
            ReportRemoteError(
                "Firebase: Remote Config parameter \"{0} : {1}\" is invalid! Make sure these values are defined in "
                "unique ascending order.",
                key, level);
            return false;
        }
        firebaseBadgeLevels[i] = level;
        previous = level;
    }
    const int32_t distance =
        read(CONFIG_SAGA_MAP_BLOCKER_LEVEL_DISTANCE_KEY, defaultBlockerDefinition.blockerLevelsDistance);
    // -1 turns blockers off and 0 is refused. With 30 levels the distance may be 1 to 29; with a
    // single level only -1 passes.
    if (distance != -1 && (distance < 1 || distance > nodes - 1)) {
        ReportRemoteError(
            "Firebase: Remote Config parameter \"{0} : {1}\" is outside the range expected: -1 for no blocker or a "
            "value greater than 1.",
            CONFIG_SAGA_MAP_BLOCKER_LEVEL_DISTANCE_KEY, distance);
        return false;
    }
    // Starts from a fresh definition so that the default's exclusion ranges do not carry over.
    // With -1 it stays fresh, and no exclusion start is read.
    firebaseBlockerDefinition = KivoSagaMapBlockerDefinition();
    if (distance == -1) return true;
    firebaseBlockerDefinition.blockerLevelsDistance = distance;
    firebaseBlockerDefinition.blockerExclusionMode = defaultBlockerDefinition.blockerExclusionMode;
    // The fallback of 0 lies below the accepted range, so a distance without a start level from
    // either source is refused.
    const int32_t defaultStart = defaultBlockerDefinition.excludedBlockerLevels.empty()
                                     ? 0
                                     : defaultBlockerDefinition.excludedBlockerLevels.front().startLevel;
    const int32_t start = read(CONFIG_SAGA_MAP_BLOCKER_EXCLUDE_START_LEVEL_KEY, defaultStart);
    if (start < 1 || start > nodes) {
        ReportRemoteError("Firebase: Remote Config parameter \"{0} : {1}\" is outside the range.",
                          CONFIG_SAGA_MAP_BLOCKER_EXCLUDE_START_LEVEL_KEY, start);
        return false;
    }
    firebaseBlockerDefinition.excludedBlockerLevels = {BlockerExcludeRange{start, nodes}};
    // Runs last because the blocker levels depend on the finished distance, mode and exclusion
    // range. One level cannot hold both a blocker and a badge.
    for (int blocker : firebaseBlockerDefinition.GetBlockerLevelsForFiniteSagaMap(nodes))
        for (int32_t badge : firebaseBadgeLevels)
            if (blocker == badge) {
                ReportRemoteError(
                    "Firebase: Value for \"{0} : {1}\" was already assigned to one of the badges. Make sure all values "
                    "only exist once.",
                    CONFIG_SAGA_MAP_BLOCKER_LEVEL_DISTANCE_KEY, distance);
                return false;
            }
    return true;
}

// ---- start and expiry

void KivoTravelEventsManager::HandleEventStarted(const Shared<KivoTravelEventInstance>& instance) {
    // Must come first, since the instance takes these values below.
    TryLoadSagaMapRemoteConfigValues();
    // A deal left from the previous week is cleared before its objective is dropped and a new one
    // assigned.
    TakeDealInPlayOffTheTable();
    currentDealObjective.reset();
    AssignNextDealObjective();
    instance->HandleEventStarted(firebaseNumberOfNodes, firebaseBadgeLevels, firebaseBlockerDefinition);
    // Built after the instance has taken its level count, badges and blockers. The schedule lists
    // the occurrence as active before calling here, which the map data needs.
    sagaMapConfigData = CreateSagaMapConfigData();
    if (Ref<KivoMusicManager> music = KivoMusicManager::instance()) music->HandleNextSongSetup();
    KivoTravelEventsManagerCommon::HandleEventStarted(instance);
}

void KivoTravelEventsManager::TakeDealInPlayOffTheTable() {
    // Deals of other types stay on the table.
    if (!IsPlayingEventDeal()) return;
    ClearCurrDeal();
    // The stacks were emptied under the running round: the game deals on from an empty table.
    if (KivoGameLogic* logic = kivo_travel_common::Logic()) logic->OnCurrentDealCleared();
}

void KivoTravelEventsManager::HandleEventExpired(const Shared<KivoTravelEventInstance>& instance) {
    // Goes before the shared expiry, which can clear the stacks but does not tell the game logic
    // that the deal is gone.
    TakeDealInPlayOffTheTable();
    ExpireOccurrence(instance);
}

// ---- updates

void KivoTravelEventsManager::DoFirstUpdate() {
    if (travelEventDefinitions && !eventDefinitionCollection) eventDefinitionCollection = travelEventDefinitions;
    KivoEventManagerCore::DoFirstUpdate();
    // Brings the schedule up to date first, so that the objective display and map data below
    // belong to the occurrence that is current now.
    CheckEventsStatus();
    if (IsPlayingEventDeal()) {
        InitializeUIForCurrentDealObjective();
        EvaluateDealObjective(false);
    }
    sagaMapConfigData = CreateSagaMapConfigData();
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        ads->RegisterOnAdParamsReadyCB({this, [this] { HandleAdParamsReady(); }});
}

void KivoTravelEventsManager::DoUpdate(KivoTimeVals timeVals) {
    // The status check schedules from the latest reading: taken first, it is this frame's, so a clock
    // moved on past the queued week does not start the week that just ended again.
    UpdateLatestDateTimeEver();
    // Under the defaults of Tuesday, hour 0 and three days, a latest reading on Wednesday goes
    // back seven days, finds this week's Tuesday and gives an occurrence ending on Friday, so it
    // starts. A reading on Saturday is past that end and starts nothing.
    KivoEventManagerBase::DoUpdate(timeVals);
    // Goals judged only at game over or only after a move wait for that. Asked every frame, mostly
    // without a goal: the table is looked up only for one.
    if (KivoObjectiveGoal* goal = Goal();
        goal && !goal->onlyEvaluateOnGameOver() && !goal->onlyEvaluatePostMovePerformed())
        if (KivoGameLogic* logic = kivo_travel_common::Logic();
            logic && logic->IsGameInProgress() && IsPlayingEventDeal())
            EvaluateDealObjective(true);
    if (KivoEventsHubSagaMapScreenController* screen = sagaMapUIController())
        if (Shared<KivoTravelEventInstance> active = activeEvent()) {
            Ref<KivoEventsHubManager> hub = KivoEventsHubManager::IsFeatureAvailable()
                                                ? KivoEventsHubManager::instance()
                                                : Ref<KivoEventsHubManager>();
            screen->UpdateTimeLeftLabel(
                int(active->GetTimeRemainingInEvent().totalSeconds()),
                hub ? hub->GetTimeLeftString(Shared<KivoIEventInstance>(active), true, false) : std::string());
        }
    if (sagaMapWorldSpaceController)
        sagaMapWorldSpaceController->DoUpdate(timeVals.deltaGameTime(), timeVals.deltaRealTime());
}

// ---- saving

void KivoTravelEventsManager::SaveMyData(KivoIStorageWriter& writer) {
    KivoEventManagerCore::SaveMyData(writer);
    SaveCommonKeys(writer);
    writer.SetInt(DEAL_OBJECTIVE_SET_INDEX_KEY, activeDealObjectiveSetIndex);
}

void KivoTravelEventsManager::LoadMyData(KivoIStorageReader& reader) {
    if (travelEventDefinitions && !eventDefinitionCollection) eventDefinitionCollection = travelEventDefinitions;
    KivoEventManagerCore::LoadMyData(reader);
    // Reads the objective only when an occurrence is active, so the core's load has to come before
    // it.
    LoadCommonKeys(reader);
    // A save without this key selects set 0.
    activeDealObjectiveSetIndex = reader.GetInt(DEAL_OBJECTIVE_SET_INDEX_KEY, 0);
}
