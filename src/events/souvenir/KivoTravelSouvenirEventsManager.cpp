// The souvenir event's place on the event framework: whether it is on, its start and expiry, its
// updates and its saved keys.
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"

#include "ads/KivoAdManager.h"
#include "analytics/remote/FirebaseRemoteConfig.h"
#include "core/app/KivoGameManagerBase.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/definitions/KivoEventObjectiveScheduledCollectionBase.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "events/souvenir/map/KivoTravelSouvenirEventsHubSagaMapScreenController.h"
#include "platform/PlatformSettings.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "ui/manager/KivoUIManager.h"
#include "util/audio/KivoMusicManager.h"

REFLECT(KivoTravelSouvenirEventsManager) {
    using T = KivoTravelSouvenirEventsManager;
    r.Field("eventRefreshHour", &T::eventRefreshHour);
    r.Field("eventRefreshDayOfWeek", &T::eventRefreshDayOfWeek);
    r.Field("eventDurationInDays", &T::eventDurationInDays);
    r.Field("endingSoonPopupHoursLeft", &T::endingSoonPopupHoursLeft);
    r.Field("defaultNumberOfNodes", &T::defaultNumberOfNodes);
    r.Field("dealsToBadgeStatus", &T::dealsToBadgeStatus);
    r.Field("sagaMapDefinitions", &T::sagaMapDefinitions);
    r.Field("musicProvider", &T::musicProvider);
    r.Field("defaultHeaderTheme", &T::defaultHeaderTheme);
    r.Field("travelEventObjectives", &T::travelEventObjectives);
    r.Field("objectiveGoalsLibrary", &T::objectiveGoalsLibrary);
    r.Field("tokenAnimationParameters", &T::tokenAnimationParameters);
    r.Field("cardTokenTemplate", &T::cardTokenTemplate);
    // The reflected name differs from the member: the data fills the typed field here, and
    // OnCreated copies it to the framework's eventDefinitionCollection.
    r.Field("eventDefinitionCollection", &T::travelSouvenirEventDefinitions);
}

// The timing and easing of the coin's animations. Without an instance of this, OnTokenRevealed
// logs an error and starts no coin, and OnCardsDragStarted skips its flash.
REFLECT(KivoTravelSouvenirTokenAnimationParameters) {
    using T = KivoTravelSouvenirTokenAnimationParameters;
    r.Field("flareTapDelay", &T::flareTapDelay);
    r.Field("flareDragDelay", &T::flareDragDelay);
    r.Field("flareDuration", &T::flareDuration);
    r.Field("flareOpacityEasing", &T::flareOpacityEasing);
    r.Field("coinGrowTapDelay", &T::coinGrowTapDelay);
    r.Field("coinGrowDragDelay", &T::coinGrowDragDelay);
    r.Field("coinGrowDuration", &T::coinGrowDuration);
    r.Field("coinGrowEndScale", &T::coinGrowEndScale);
    r.Field("coinGrowEasing", &T::coinGrowEasing);
    r.Field("finalCoinGrowDuration", &T::finalCoinGrowDuration);
    r.Field("finalCoinGrowEndScale", &T::finalCoinGrowEndScale);
    r.Field("finalCoinGrowEasing", &T::finalCoinGrowEasing);
    r.Field("finalCoinGrowPositionEasing", &T::finalCoinGrowPositionEasing);
    r.Field("finalCoinShrinkDelay", &T::finalCoinShrinkDelay);
    r.Field("finalCoinShrinkDuration", &T::finalCoinShrinkDuration);
    r.Field("finalCoinShrinkEndScale", &T::finalCoinShrinkEndScale);
    r.Field("finalCoinShrinkEasing", &T::finalCoinShrinkEasing);
    r.Field("coinFlyDelay", &T::coinFlyDelay);
    r.Field("coinFlyDuration", &T::coinFlyDuration);
    r.Field("coinFlyEndScale", &T::coinFlyEndScale);
    r.Field("coinFlyScaleEasing", &T::coinFlyScaleEasing);
    r.Field("coinFlyPositionEasing", &T::coinFlyPositionEasing);
    r.Field("finalCoinFlyDelay", &T::finalCoinFlyDelay);
    r.Field("gameWonDelay", &T::gameWonDelay);
}

// RemoveAllTokens never fills the pool beyond this capacity, so reserving it once spares the
// vector from growing during play.
KivoTravelSouvenirEventsManager::KivoTravelSouvenirEventsManager() { cardTokenPool.reserve(CARD_TOKEN_POOL_CAPACITY); }

KivoTravelSouvenirEventsManager::~KivoTravelSouvenirEventsManager() = default;

// The framework works through its own collection field, so the typed one is copied over when it is
// set. An unset one leaves the framework's field alone, and DoFirstUpdate and LoadMyData try again
// later.
void KivoTravelSouvenirEventsManager::OnCreated() {
    KivoTravelEventsManagerCommon::OnCreated();
    if (travelSouvenirEventDefinitions) eventDefinitionCollection = travelSouvenirEventDefinitions;
}

// Both fields must refer to the same collection. The copy comes first because the second line
// moves the argument away.
void KivoTravelSouvenirEventsManager::SetDefinitions(Shared<KivoTravelSouvenirEventDefinitionCollectionSO> collection) {
    travelSouvenirEventDefinitions = collection;
    eventDefinitionCollection = std::move(collection);
}

// ---- instances and archives

Shared<KivoTravelSouvenirEventInstance> KivoTravelSouvenirEventsManager::CreateEventInstance(
    const Shared<KivoTravelSouvenirEventDefinition>& definition) {
    return MakeShared<KivoTravelSouvenirEventInstance>(definition);
}

// Builds the instance from a lookup instead of a ready definition; the lookup is moved in and
// belongs to the instance from then on.
Shared<KivoTravelSouvenirEventInstance> KivoTravelSouvenirEventsManager::CreateEventInstance(DefinitionLookup lookup) {
    return MakeShared<KivoTravelSouvenirEventInstance>(std::move(lookup));
}

Shared<KivoTravelSouvenirEventsManager::ArchiveCollection> KivoTravelSouvenirEventsManager::CreateEventArchives(
    const std::string& prefix) {
    return Shared<ArchiveCollection>(MakeShared<KivoTravelSouvenirEventArchiveCollection>(prefix));
}

// Adds the running event's progress to the archived total: 4 deals in the active event and 23 in
// the archive give 27. Without an active event only the archive counts.
int32_t KivoTravelSouvenirEventsManager::GetNumDealsCompleted() const {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    return (active ? active->GetEventProgress() : 0) + travelSouvenirEventArchiveCollection().GetNumDealsCompleted();
}

// The active event adds at most one, and only once its reward is earned; 2 archived rewards then
// give 3.
int32_t KivoTravelSouvenirEventsManager::GetNumRewardsEarned() const {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    Shared<KivoTravelSouvenirEventRewardsStatus> status = active ? active->rewardsStatus() : nullptr;
    return (status && status->IsRewardEarned() ? 1 : 0) + travelSouvenirEventArchiveCollection().GetNumRewardsEarned();
}

// ---- whether the event is on

void KivoTravelSouvenirEventsManager::LoadFirebaseRemoteConfigData() {
    LoadFirebaseRemoteConfigData(firebaseRemoteConfig());
}

// Sets the remote switch that ShouldEnableTravelSouvenirEvents reads. A null config is accepted
// and starts from the built-in default.
void KivoTravelSouvenirEventsManager::LoadFirebaseRemoteConfigData(FirebaseRemoteConfig* remote) {
    bool enabled = remote ? remote->GetRemoteConfigValueBool(CONFIG_IS_ENABLED_KEY, DEFUALT_IS_TRAVEL_SOUVENIR_ENABLED)
                          : DEFUALT_IS_TRAVEL_SOUVENIR_ENABLED;
    // The switch is read at start-up, before the service has delivered anything: until then it
    // answers only defaults, and the settings hold the values it is about to deliver.
    if (!remote || !remote->isInitialized())
        enabled = PlatformSettings::current().remoteConfig().GetBool(CONFIG_IS_ENABLED_KEY, enabled);
    firebaseIsTravelSouvenirEnabled = enabled;
}

// Being in progress isn't enough: the player must also have made an attempt in the event.
bool KivoTravelSouvenirEventsManager::HasUserStartedActiveEvent() const {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    return active && active->IsEventInProgress() && active->HasEventBeenAttempted();
}

// An event the player has begun stays on whatever the switch says. If the switch goes off
// mid-event, someone who has attempted a deal can finish, while someone who hasn't loses the event
// when availability is next updated.
bool KivoTravelSouvenirEventsManager::ShouldEnableTravelSouvenirEvents() const {
    const bool switchedOn = ShouldUseFirebaseDataForEventParameters() ? firebaseIsTravelSouvenirEnabled
                                                                      : DEFUALT_IS_TRAVEL_SOUVENIR_ENABLED;
    return HasUserStartedActiveEvent() || switchedOn;
}

// Settles whether the feature is on and, if not, closes what is left of it. DoFirstUpdate calls
// this before anything else and stops there when the answer is no.
void KivoTravelSouvenirEventsManager::UpdateTravelSouvenirEventAvailability() {
    isTravelSouvenirEventEnabled = ShouldEnableTravelSouvenirEvents();
    if (isTravelSouvenirEventEnabled) return;
    // The active event is expired while the lists still hold it, so the handler can do its full
    // work; clearing them first would leave it with no event to close. The local pointer keeps the
    // instance alive meanwhile.
    if (Shared<KivoTravelSouvenirEventInstance> active = activeEvent()) HandleEventExpired(active);
    activeEvents.clear();
    upcomingEvents.clear();
    expiredEvents.clear();
}

// ---- start and expiry

void KivoTravelSouvenirEventsManager::HandleEventStarted(const Shared<KivoTravelSouvenirEventInstance>& instance) {
    // The old deal leaves the table before its objective is dropped and a new one assigned, so a
    // running round never plays on under the next event's objective.
    TakeDealInPlayOffTheTable();
    currentDealObjective.reset();
    AssignNextDealObjective();
    instance->HandleEventStarted(GetNumDealsForNextEvent(), GetBadgeLevelsForNextEvent(),
                                 GetBlockerDefinitionForNextEvent());
    // The blocker definition is handed to the instance just above, so the level can be worked out
    // only now.
    UpdateActiveBlockerLevel();
    if (Ref<KivoMusicManager> music = KivoMusicManager::instance()) music->HandleNextSongSetup();
    KivoTravelEventsManagerCommon::HandleEventStarted(instance);
}

// Closes an event in two parts: the screens, which are left alone during a winning sequence or a
// transition, and the framework's own handling, which runs in either case.
void KivoTravelSouvenirEventsManager::HandleEventExpired(const Shared<KivoTravelSouvenirEventInstance>& instance) {
    TakeDealInPlayOffTheTable();
    KivoGameLogic* logic = kivo_travel_common::Logic();
    if ((!logic || !logic->IsDoingWinningSequence()) && !IsTransitionPlaying()) {
        // A map that was unlocking a level hands over to the hub once the week has closed.
        const bool wasUnlocking =
            sagaMapWorldSpaceController && sagaMapWorldSpaceController->isUnlockNextLevelTransitionInProgress;
        // The unlocking state had to be read before this, as it belongs to the map being dismissed
        // here.
        DismissEventMap();
        Ref<KivoUIManager> ui = KivoUIManager::instance();
        if (ui && logic && !logic->IsGameInProgress()) ui->SetUIForAfterGame();
        // The answer is kept for the end: whether results were showing must be known before the
        // views are dismissed, and the play menu may open only after that.
        const bool resultsWereShowing = HandleExpiredEventResultScreen();
        if (ui && ui->IsViewDisplayed()) ui->DismissAllViewsImmediately();
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        // The prompt comes after the views are dismissed, otherwise it would be swept away with
        // them. A game that isn't initialized yet gets no prompt from here.
        if (game && game->isInitialized()) AttemptToShowEventExpiredPrompt();
        // The hub takes precedence over the play menu, but only for a completed event. If a level
        // was unlocking and the event was not completed, the second branch still applies.
        if (wasUnlocking && instance && instance->IsEventCompleted()) {
            if (KivoEventsHubManager::IsFeatureAvailable()) KivoEventsHubManager::instance()->ShowEventsHub(true, {});
        } else if (ui && resultsWereShowing) {
            ui->ShowPlayMenu();
        }
    }
    KivoEventManagerBase::HandleEventExpired(instance);
}

// Start and expiry both call this. A round that is not an event deal is left untouched, so an
// ordinary game survives the change of events.
void KivoTravelSouvenirEventsManager::TakeDealInPlayOffTheTable() {
    if (!IsPlayingEventDeal()) return;
    ClearCurrDeal();
    // The stacks were emptied under the running round: the game deals on from an empty table.
    if (KivoGameLogic* logic = kivo_travel_common::Logic()) logic->OnCurrentDealCleared();
}

// Moves the active event's blocker to the level that follows from the highest unlocked level and
// the event's number of nodes. Run at the event's start and on the first update; without an active
// event or a blocker it does nothing.
void KivoTravelSouvenirEventsManager::UpdateActiveBlockerLevel() {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    if (!active || !active->blockerDefinition()) return;
    KivoTravelSouvenirSagaMapBlockerDefinition& blocker = *active->blockerDefinition();
    blocker.SetBlockerLevel(blocker.GetNextBlockerLevel(highestUnlockedLevel(), active->numberOfNodes));
}

// ---- updates

void KivoTravelSouvenirEventsManager::DoFirstUpdate() {
    UpdateTravelSouvenirEventAvailability();
    if (!isTravelSouvenirEventEnabled) return;
    // Fills the framework's collection only when it is empty, so one set earlier through
    // SetDefinitions stays, and does so before the framework's first update.
    if (travelSouvenirEventDefinitions && !eventDefinitionCollection)
        eventDefinitionCollection = travelSouvenirEventDefinitions;
    KivoEventManagerCore::DoFirstUpdate();
    // Events may start or expire in this check, so the blocker level and the question whether an
    // event deal is in play are looked at after it.
    CheckEventsStatus();
    UpdateActiveBlockerLevel();
    if (IsPlayingEventDeal()) {
        // A deal resumed from the saved game was not dealt in this run, so nothing has put its
        // coins on its cards or listened for them yet.
        if (cardTokenInstances.empty()) AttachTokensToCards();
        // The objective's UI is set up before the first evaluation, so there is something to show
        // its result on.
        InitializeUIForCurrentDealObjective();
        EvaluateDealObjective(false);
    }
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        ads->RegisterOnAdParamsReadyCB({this, [this] { HandleAdParamsReady(); }});
}

// Runs each frame: first the clock and the event statuses, then the goal, then the map's countdown
// and the map itself, so the later steps see an event that has just started or expired.
void KivoTravelSouvenirEventsManager::DoUpdate(KivoTimeVals timeVals) {
    // The status check schedules from the latest reading: taken first, it is this frame's, so a clock
    // moved on past the queued week does not start the week that just ended again.
    UpdateLatestDateTimeEver();
    KivoEventManagerBase::DoUpdate(timeVals);
    // Goals judged only at game over or only after a move wait for that. Asked every frame, mostly
    // without a goal: the table is looked up only for one.
    if (KivoObjectiveGoal* goal = Goal();
        goal && !goal->onlyEvaluateOnGameOver() && !goal->onlyEvaluatePostMovePerformed())
        if (KivoGameLogic* logic = kivo_travel_common::Logic();
            logic && logic->IsGameInProgress() && IsPlayingEventDeal())
            EvaluateDealObjective(true);
    // The label is touched only while the map screen exists and an event is active.
    if (KivoEventsHubSagaMapScreenController* screen = sagaMapUIController.get())
        if (Shared<KivoTravelSouvenirEventInstance> active = activeEvent()) {
            Ref<KivoEventsHubManager> hub = KivoEventsHubManager::IsFeatureAvailable()
                                                ? KivoEventsHubManager::instance()
                                                : Ref<KivoEventsHubManager>();
            // The cast drops the fraction, so 5400.9 seconds are passed as 5400 and the last part
            // of a second as 0. Without the hub the text is empty.
            screen->UpdateTimeLeftLabel(
                int(active->GetTimeRemainingInEvent().totalSeconds()),
                hub ? hub->GetTimeLeftString(Shared<KivoIEventInstance>(active), true, false) : std::string());
        }
    // The world map is driven from here and gets both game time and real time.
    if (sagaMapWorldSpaceController)
        sagaMapWorldSpaceController->DoUpdate(timeVals.deltaGameTime(), timeVals.deltaRealTime());
}

// ---- saving

void KivoTravelSouvenirEventsManager::SaveMyData(KivoIStorageWriter& writer) {
    KivoEventManagerCore::SaveMyData(writer);
    if (currentDealObjective) writer.SaveMyDataWithPrefix(*currentDealObjective, CurrentDealObjectivePrefix());
    writer.SetDateTime(LatestDateTimeEverKey(), latestDateTimeEver);
    writer.SetInt(DEAL_OBJECTIVE_SET_INDEX_KEY, activeDealObjectiveSetIndex);
    writer.SetInt(NumReplaysKey(), numReplaysOfCurrentObjective);
    writer.SetBool(IS_ENABLED_KEY, isTravelSouvenirEventEnabled);
    writer.SetBool(SHOULD_SEE_NEW_FEATURE_PROMPT_KEY, shouldSeeTravelSouvenirNewFeaturePrompt);
}

void KivoTravelSouvenirEventsManager::LoadMyData(KivoIStorageReader& reader) {
    // This value is provisional: DoFirstUpdate works the switch out again and may turn the event
    // off.
    isTravelSouvenirEventEnabled = reader.GetBool(IS_ENABLED_KEY, DEFUALT_IS_TRAVEL_SOUVENIR_ENABLED);
    // The collection has to be in place before the framework loads, as saved events are tied back
    // to their definitions.
    if (travelSouvenirEventDefinitions && !eventDefinitionCollection)
        eventDefinitionCollection = travelSouvenirEventDefinitions;
    KivoEventManagerCore::LoadMyData(reader);
    currentDealObjective.reset();
    // An objective means something only within an active event, so without one it stays empty. The
    // object is built first and then loaded; if no backing goal results, it is discarded and the
    // manager has no objective.
    if (activeEvent()) {
        std::unique_ptr<KivoTravelSouvenirEventDealObjective> objective = CreateDealObjective();
        reader.LoadMyDataWithPrefix(*objective, CurrentDealObjectivePrefix());
        if (objective->backingGoal) currentDealObjective = std::move(objective);
    }
    // With nothing saved the reading starts at the present. It must be restored before
    // UpdateLatestDateTimeEver runs below, or the stored value would overwrite the fresh one.
    latestDateTimeEver = reader.GetDateTime(LatestDateTimeEverKey(), KivoDateTime::Now());
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // With nothing saved, only an existing user is due the new-feature prompt. Once a value has
    // been saved, it decides.
    shouldSeeTravelSouvenirNewFeaturePrompt =
        reader.GetBool(SHOULD_SEE_NEW_FEATURE_PROMPT_KEY, game && game->isExistingUser);
    UpdateLatestDateTimeEver();
    // Both counters fall back to 0, so a save without them starts at the first objective set with
    // no replays.
    numReplaysOfCurrentObjective = reader.GetInt(NumReplaysKey(), 0);
    activeDealObjectiveSetIndex = reader.GetInt(DEAL_OBJECTIVE_SET_INDEX_KEY, 0);
}
