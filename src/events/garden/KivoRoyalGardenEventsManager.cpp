/*
 * Runs the weekly garden event from finished deals to finished gardens. A completed deal adds
 * watering cans to the active occurrence, the mini game spends them on its board, and a fully
 * revealed board raises the tier and is later replaced by a new one. Nearly everything works on
 * activeEvent(), which holds the cans, the tier and the board, while the manager keeps the flags
 * that outlast a single week. The first update must prepare the remote values and the latest known
 * time before the event status is checked.
 */
#include "events/garden/KivoRoyalGardenEventsManager.h"

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsKeys.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoEventNextDeal.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/ui/TavoUIManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/definitions/KivoEventPopupSuppression.h"
#include "events/framework/hub/screen/KivoEventsHubController.h"
#include "events/framework/minigames/KivoMiniGameManager.h"
#include "events/garden/KivoRoyalGardenAudioHooks.h"
#include "events/garden/KivoRoyalGardenMiniGameLogic.h"
#include "events/garden/board/KivoRoyalGardenMiniGame.h"
#include "events/garden/screen/KivoRoyalGardenScreen.h"
#include "events/garden/screen/KivoRoyalGardenScreenParameters.h"
#include "events/garden/screen/KivoRoyalGardenWateringCansEarnedController.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"

// The garden definition goes through its setter and not straight into the field, so loading
// content also publishes the shared definition and builds the mini game.
REFLECT(KivoRoyalGardenEventsManager) {
    using T = KivoRoyalGardenEventsManager;
    r.Field("eventRefreshHour", &T::eventRefreshHour);
    r.Field("eventRefreshDayOfWeek", &T::eventRefreshDayOfWeek);
    r.Field("eventDurationInDays", &T::eventDurationInDays);
    r.Field("defaultCansConfig", &T::defaultCansConfig);
    r.Field("gardenToastTemplate", &T::gardenToastTemplate);
    r.Field("_screenAnimationParams", &T::_screenAnimationParams);
    r.Property(
        "_royalGardenDefinition", [](const T& m) { return m.royalGardenDefinition(); },
        [](T& m, const Shared<KivoRoyalGardenDefinition>& d) { m.SetRoyalGardenDefinition(d); });
    // Content names the concrete collection; the base holds it by its generic type.
    r.Property(
        "eventDefinitionCollection",
        [](const T& m) { return m.eventDefinitionCollection.As<KivoRoyalGardenEventDefinitionCollection>(); },
        [](T& m, const Shared<KivoRoyalGardenEventDefinitionCollection>& c) { m.eventDefinitionCollection = c; });
}

namespace {
// The deals that earn cans: random, winning, daily, tutorial and numbered.
constexpr uint32_t AWARDING_DEAL_TYPES = 47u;

// Bit n - 1 of the mask stands for deal type n. 47 is binary 101111, so types 1 to 4 and 6 earn
// cans and 5 does not: 47 >> 4 is 2, whose lowest bit is 0. The range test keeps the shift valid
// for other values.
bool IsAwardingDealType(KivoDealBase::Type type) {
    const int32_t value = int32_t(type);
    return value >= 1 && value <= 6 && ((AWARDING_DEAL_TYPES >> (value - 1)) & 1u) != 0;
}

Ref<KivoEventsHubManager> Hub() {
    return KivoEventsHubManager::IsFeatureAvailable() ? KivoEventsHubManager::instance() : Ref<KivoEventsHubManager>();
}

// Takes a pointer to member so that the hook is looked up only after both the audio manager and
// the hooks are known to exist; otherwise no sound plays.
void PlayCoreHook(KivoAudioHook KivoCoreAudioHooks::*hook) {
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance();
    if (audio && hooks) audio->PlayAudioHook(&(hooks.get()->*hook));
}
}  // namespace

// Starts from the current time so that the schedule has a usable date before any save is loaded.
KivoRoyalGardenEventsManager::KivoRoyalGardenEventsManager() : latestDateTimeEver(KivoDateTime::Now()) {}

KivoRoyalGardenEventsManager::~KivoRoyalGardenEventsManager() {
    // The shared definition is cleared only while it is still this manager's, so one set by
    // another manager survives.
    if (KivoRoyalGardenDefinition::instance() == _royalGardenDefinition) KivoRoyalGardenDefinition::instance().reset();
}

// Lower limit for scheduled and restored weeks; a week starting exactly at this moment is allowed.
DateTime KivoRoyalGardenEventsManager::dateFeatureIntroduced() { return DateTime(2025, 5, 22); }

void KivoRoyalGardenEventsManager::OnCreated() {
    KivoEventManagerBase::OnCreated();
    // Builds the mini game from the definition held at this point, replacing one the setter may
    // have made. Without a definition there is no game, and the methods using it test for that.
    if (_royalGardenDefinition) royalGardenGame = MakeShared<KivoRoyalGardenMiniGame>(_royalGardenDefinition);
}

// Keeps three things in step: the own reference, the shared instance and the mini game. A null
// definition clears all of them.
void KivoRoyalGardenEventsManager::SetRoyalGardenDefinition(Shared<KivoRoyalGardenDefinition> definition) {
    _royalGardenDefinition = std::move(definition);
    KivoRoyalGardenDefinition::instance() = _royalGardenDefinition;
    royalGardenGame = _royalGardenDefinition ? MakeShared<KivoRoyalGardenMiniGame>(_royalGardenDefinition) : nullptr;
}

KivoRoyalGardenEventDefinitionCollection* KivoRoyalGardenEventsManager::royalGardenEventDefinitionCollection() const {
    // Null when no collection is set or it is of another type; the sprite and theme getters then
    // return null as well.
    return dynamic_cast<KivoRoyalGardenEventDefinitionCollection*>(eventDefinitionCollection.get());
}

void KivoRoyalGardenEventsManager::SetDefinitions(Shared<KivoRoyalGardenEventDefinitionCollection> collection) {
    eventDefinitionCollection = std::move(collection);
}

Shared<Sprite> KivoRoyalGardenEventsManager::GetSharedEventHubBackground() const {
    const KivoRoyalGardenEventDefinitionCollection* collection = royalGardenEventDefinitionCollection();
    return collection ? collection->sharedEventHubBackground() : nullptr;
}

const KivoEventHubWidgetThemeDefinition* KivoRoyalGardenEventsManager::GetEventHubTheme() const {
    const KivoRoyalGardenEventDefinitionCollection* collection = royalGardenEventDefinitionCollection();
    return collection ? &collection->sharedEventHubTheme() : nullptr;
}

// Each collected garden count has its own pot. NONE and values outside the enum have no pot and
// give null.
Shared<Sprite> KivoRoyalGardenEventsManager::GetFlowerPotSpriteForTier(KivoRoyalGardenEventGardenStatus status) const {
    const KivoRoyalGardenEventDefinitionCollection* collection = royalGardenEventDefinitionCollection();
    if (!collection) return nullptr;
    switch (status) {
        case KivoRoyalGardenEventGardenStatus::FirstGarden:
            return collection->bronzePot();
        case KivoRoyalGardenEventGardenStatus::SecondGarden:
            return collection->silverPot();
        case KivoRoyalGardenEventGardenStatus::ThirdGarden:
            return collection->goldPot();
        default:
            return nullptr;
    }
}

KivoGameLogic* KivoRoyalGardenEventsManager::GameLogic() const {
    // The cached reference is filled only in DoFirstUpdate. Before that, or with the feature
    // disabled, the logic is fetched from the game manager, and the result can still be null.
    if (kivoGameLogic) return kivoGameLogic.get();
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->gameLogicBase() : nullptr;
}

// ---------------------------------------------------------------- the framework's chains

void KivoRoyalGardenEventsManager::DoFirstUpdate() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // Registered before the enabled test, so remote values that arrive later still reach the
    // manager while the feature is off.
    if (game && game->firebaseRemoteConfig)
        game->firebaseRemoteConfig->SetOnRemoteConfigManagerValuesActivated(
            {this, &KivoRoyalGardenEventsManager::OnRemoteConfigManagerValuesActivated});
    UpdateDataWithFirebaseRemoteConfigValues();
    isRoyalGardenEnabled = true;
    // With the feature disabled the base's first update and the status check are both skipped, and
    // the cached game logic stays empty.
    if (!IsFeatureEnabled()) return;
    KivoEventManagerBase::DoFirstUpdate();
    kivoGameLogic = Ref<KivoGameLogic>(game ? game->gameLogicBase() : nullptr);
    // Cans awaiting their notification belong to the running session and are not among the values
    // saved.
    wateringCansPendingNotification = 0;
    // Must come before the status check, which works out the current week from this time.
    UpdateLatestDateTimeEver();
    CheckEventsStatus();
}

void KivoRoyalGardenEventsManager::DoUpdate(KivoTimeVals timeVals) {
    // The status check schedules from the latest reading: taken first, it is this frame's, so a clock
    // moved on past the queued week does not start the week that just ended again.
    UpdateLatestDateTimeEver();
    KivoEventManagerBase::DoUpdate(timeVals);
}

// The base writes its part first. Some keys carry the event type's prefix and others are used
// bare, so LoadMyData has to read each one under the same name.
void KivoRoyalGardenEventsManager::SaveMyData(KivoIStorageWriter& writer) {
    KivoEventManagerBase::SaveMyData(writer);
    // Despite its name, this key holds the should-show flag: true means the popup is still due.
    writer.SetBool(SEEN_NEW_FEATURE_POPUP_KEY, shouldShowRoyalGardenNewFeaturePopup);
    writer.SetDateTime(LATEST_DATE_TIME_EVER_KEY, latestDateTimeEver);
    writer.SetBool(AppendEventsTypePrefix(HAS_VIEWED_ACTIVE_EVENT_SCREEN_KEY), hasViewedActiveEventGameScreen);
    writer.SetBool(HAS_VIEWED_SCREEN_KEY, hasViewedRoyalGardenScreen);
    writer.SetBool(POINTER_DISMISSED_KEY, hasRoyalGardenPointerDismissed);
    writer.SetBool(AppendEventsTypePrefix(HAS_SEEN_EARNED_CANS_KEY), hasSeenEarnedCansAnimation);
    writer.SetBool(HAS_SEEN_FTUE_KEY, hasSeenRoyalGardenFTUE);
    writer.SetBool(ENABLED_KEY, isRoyalGardenEnabled);
    if (royalGardenGame) royalGardenGame->SaveMyData(writer);
}

// Prefers the prefixed key and falls back to the bare one. A stored false under the prefixed key
// wins over a true under the bare key, since only the key's presence decides.
bool KivoRoyalGardenEventsManager::GetSharedNameBool(KivoIStorageReader& reader, std::string_view key) const {
    const std::string own = AppendEventsTypePrefix(key);
    if (reader.HasKey(own)) return reader.GetBool(own, false);
    return reader.GetBool(key, false);
}

void KivoRoyalGardenEventsManager::LoadMyData(KivoIStorageReader& reader) {
    KivoEventManagerBase::LoadMyData(reader);
    // A save without this key leaves the popup due.
    shouldShowRoyalGardenNewFeaturePopup = reader.GetBool(SEEN_NEW_FEATURE_POPUP_KEY, true);
    latestDateTimeEver = reader.GetDateTime(LATEST_DATE_TIME_EVER_KEY, KivoDateTime::Now());
    hasViewedActiveEventGameScreen = GetSharedNameBool(reader, HAS_VIEWED_ACTIVE_EVENT_SCREEN_KEY);
    hasViewedRoyalGardenScreen = reader.GetBool(HAS_VIEWED_SCREEN_KEY, false);
    hasRoyalGardenPointerDismissed = reader.GetBool(POINTER_DISMISSED_KEY, false);
    hasSeenEarnedCansAnimation = GetSharedNameBool(reader, HAS_SEEN_EARNED_CANS_KEY);
    hasSeenRoyalGardenFTUE = reader.GetBool(HAS_SEEN_FTUE_KEY, false);
    isRoyalGardenEnabled = reader.GetBool(ENABLED_KEY, false);
    if (royalGardenGame) royalGardenGame->LoadMyData(reader);
    // Runs after the stored time is read, so the later of the stored and the current time is kept.
    UpdateLatestDateTimeEver();
}

// Moves forward only. If the clock is set back, the schedule keeps working from the latest time
// seen until the clock catches up.
void KivoRoyalGardenEventsManager::UpdateLatestDateTimeEver() {
    const DateTime now = KivoDateTime::Now();
    if (now > latestDateTimeEver) latestDateTimeEver = now;
}

// The values handed over are ignored; the update reads the remote configuration itself, as it does
// on the first update.
void KivoRoyalGardenEventsManager::OnRemoteConfigManagerValuesActivated(const RemoteConfigValues&) {
    UpdateDataWithFirebaseRemoteConfigValues();
}

// ---------------------------------------------------------------- deals and cans

bool KivoRoyalGardenEventsManager::IsPlayingEventDeal() const {
    KivoGameLogic* logic = GameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    return deal && active && !active->IsEventCompleted() && IsAwardingDealType(deal->type);
}

Shared<KivoIEventInstance> KivoRoyalGardenEventsManager::GetEventForCurrentDeal() const {
    return IsPlayingEventDeal() ? Shared<KivoIEventInstance>(activeEvent()) : nullptr;
}

// Does not look at the clock: an occurrence counts until it is completed or leaves the active
// slot. HasUserStartedActiveEvent also requires the instance to report itself in progress and to
// have been attempted.
bool KivoRoyalGardenEventsManager::IsEventInProgress() const {
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    return active && !active->IsEventCompleted();
}

bool KivoRoyalGardenEventsManager::HasUserStartedActiveEvent() const {
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    return active && active->IsEventInProgress() && active->HasEventBeenAttempted();
}

// The amount is the same for every deal; the deal passed in is ignored and may be null. Without an
// active event or a can configuration the award is zero.
int32_t KivoRoyalGardenEventsManager::GetWateringCansAwardedForDeal(const Shared<KivoDealBase>&) const {
    if (!activeEvent() || !defaultCansConfig) return 0;
    return defaultCansConfig->defaultWateringCansAwardedPerDeal;
}

int32_t KivoRoyalGardenEventsManager::GetWateringCansAwardedForCurrentDeal() const {
    KivoGameLogic* logic = GameLogic();
    return GetWateringCansAwardedForDeal(logic ? logic->currDealBase() : nullptr);
}

// The extra amount equals the normal award of the current deal, so OnDealComplete counts that
// award twice.
int32_t KivoRoyalGardenEventsManager::GetNumExtraWateringCansToAward() const {
    return activeEvent() ? GetWateringCansAwardedForCurrentDeal() : 0;
}

// Credits the finished deal to the active occurrence. With 5 cans configured per deal it adds 5 +
// 5 = 10 to both the unused cans and the running total. The type of the deal is not checked here.
void KivoRoyalGardenEventsManager::OnDealComplete() {
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    if (!active) return;
    const int32_t cans = GetWateringCansAwardedForCurrentDeal() + GetNumExtraWateringCansToAward();
    active->unusedWateringCans += cans;
    active->totalCansEarnedCurrentEvent += cans;
    // Overwritten and not added to: it holds the cans of the latest deal alone.
    wateringCansPendingNotification = cans;
    SaveProgress();
}

void KivoRoyalGardenEventsManager::SaveProgress() {
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance()) game->SavePreferences(true);
}

// Needs an active event. The cans count as earned, but nothing is saved and no notification
// becomes pending, unlike in OnDealComplete.
void KivoRoyalGardenEventsManager::AddWateringCans(int32_t count) {
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    active->unusedWateringCans += count;
    active->totalCansEarnedCurrentEvent += count;
}

int32_t KivoRoyalGardenEventsManager::GetCurrentWateringCanCount() const { return activeEvent()->unusedWateringCans; }

// Needs an active event. Only the unused count changes, so the earned and used totals no longer
// have to match it afterwards.
void KivoRoyalGardenEventsManager::SetWateringCanCount(int32_t count) { activeEvent()->unusedWateringCans = count; }

// Records the present unused count as the one the player has seen collected. Needs an active
// event.
void KivoRoyalGardenEventsManager::SyncNumWateringCansSeenCollected() {
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    active->latestNumWateringCansSeenCollected = active->unusedWateringCans;
}

// Books one spent can on the current tier and on the whole event. The tier counter restarts when a
// tier is completed, the event counter does not. The unused count is not changed here, and an
// active event is required.
void KivoRoyalGardenEventsManager::OnWateringCanSpent() {
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    ++active->cansUsedCurrentTier;
    ++active->totalCansUsedCurrentEvent;
    if (ShouldTrackEngagement() &&
        active->totalCansEarnedCurrentEvent >= MIN_USED_WATERING_CANS_NEEDED_FOR_ENGAGEMENT) {
        eventPopupSuppression().SetDoNotShowEventPromptsChecked(false);
        eventPopupSuppression().ResetEventIgnoredCounter();
    }
}

void KivoRoyalGardenEventsManager::SetBadgeNumberOffset(int32_t offset) {
    if (Shared<KivoRoyalGardenEventInstance> active = activeEvent()) active->SetBadgeNumberOffset(offset);
    // The badge is refreshed even without an active event.
    if (Ref<KivoEventsHubManager> hub = Hub()) hub->RefreshPlayfieldButtonBadge();
}

bool KivoRoyalGardenEventsManager::IsRoyalGardenWateringCansEarnedSequencePlaying() const {
    if (!IsFeatureAvailable() || !IsPlayingEventDeal() || wateringCansPendingNotification <= 0) return false;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui && ui->wateringCansEarnedController && !ui->wateringCansEarnedController->isTransitioning;
}

bool KivoRoyalGardenEventsManager::IsUserEngagedInEvent() const {
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    // A ticked do-not-show box overrules every other sign of interest.
    if (!active || eventPopupSuppression().doNotShowEventPromptsChecked()) return false;
    // Any one sign is enough: a finished garden, the minimum number of cans used, or a press on
    // "play" in the event-started prompt.
    return active->currentTierIndex > 0 ||
           active->totalCansUsedCurrentEvent >= MIN_USED_WATERING_CANS_NEEDED_FOR_ENGAGEMENT ||
           active->engagedWithEventStartedPrompt;
}

// ---------------------------------------------------------------- tiers and boards

bool KivoRoyalGardenEventsManager::IsCurrentGardenCompleted() const {
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    return active && active->gardenGameData && active->gardenGameData->AreAllPiecesRevealed();
}

// First of two steps after a win: books the reward and the tier at once, while
// OnBoardWonAnimationComplete brings the new board later. Needs an active event.
void KivoRoyalGardenEventsManager::OnBoardWonImmediate() {
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    AnalyticsEvent parameters;
    // Reported before the tier is completed, because OnTierCompleted sets this counter back to
    // zero.
    parameters.Set(KivoAnalyticsKeys::ROYAL_GARDEN_EVENT_CURRENCY_USED_PER_TIER_PARAM_KEY,
                   AnalyticsValue(active->cansUsedCurrentTier));
    parameters.Set(
        KivoAnalyticsKeys::ROYAL_GARDEN_EVENT_CURRENCY_NEEDED_PER_TIER_PARAM_KEY,
        AnalyticsValue(active->gardenGameData ? active->gardenGameData->GetTotalNumBoardPiecePositions() : 0));
    KivoAnalyticsManager::LogEventWithTypedParameters(int(AnalyticsServices::TreasureData),
                                                      KivoAnalyticsKeys::ROYAL_GARDEN_EVENT_TIER_COMPLETED, parameters);
    active->HandleRewardCollected();
    AttemptToCompleteTier();
    // Saved before the animation ends, so closing the app in between does not lose the finished
    // garden.
    SaveProgress();
}

// Call once for each won board. While the board still reads as fully revealed, a second call would
// raise the tier again.
bool KivoRoyalGardenEventsManager::AttemptToCompleteTier() {
    if (!IsCurrentGardenCompleted()) return false;
    OnTierCompleted();
    return true;
}

void KivoRoyalGardenEventsManager::OnTierCompleted() {
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    // After the last tier the index no longer rises.
    if (!active || active->completedAllTiers()) return;
    // The garden is stored while the tier index still points at it; only then does the index move
    // to the next one.
    active->SaveCurrentGardenAsCompleted();
    ++active->currentTierIndex;
    active->cansUsedCurrentTier = 0;
}

// Second step after a win: clears the finished board and fills the same game data for the tier
// index already raised. After the last tier it returns early, so the last board stays as it is.
// The game data must exist here.
void KivoRoyalGardenEventsManager::OnBoardWonAnimationComplete() {
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    if (!active || active->completedAllTiers() || !_royalGardenDefinition) return;
    active->gardenGameData->Clear();
    KivoRoyalGardenMiniGameLogic::CreateNewGame(*_royalGardenDefinition, active->gardenGameData.get(),
                                                active->currentTierIndex);
    SaveProgress();
}

void KivoRoyalGardenEventsManager::PrepareToShow() {
    // Catches up when the second step never ran, for example when the app was closed during the
    // win animation: the saved board is still fully revealed and is replaced before it is shown.
    if (IsCurrentGardenCompleted()) OnBoardWonAnimationComplete();
}

// Counts weeks with a reward, so the active week adds at most one. GetNumGardensCompleted adds the
// status number instead: with 4 rewards and 9 gardens archived and an active SecondGarden, the
// results are 5 and 11.
int32_t KivoRoyalGardenEventsManager::GetNumRewardsEarned() const {
    int32_t earned = royalGardenEventArchiveCollection().GetNumRewardsEarned();
    if (Shared<KivoRoyalGardenEventInstance> active = activeEvent())
        if (active->gardenStatus() != KivoRoyalGardenEventGardenStatus::NONE) ++earned;
    return earned;
}

int32_t KivoRoyalGardenEventsManager::GetNumGardensCompleted() const {
    int32_t completed = royalGardenEventArchiveCollection().GetNumGardensCompleted();
    if (Shared<KivoRoyalGardenEventInstance> active = activeEvent()) completed += int32_t(active->gardenStatus());
    return completed;
}

// ---------------------------------------------------------------- factories and comparisons

Shared<KivoRoyalGardenEventInstance> KivoRoyalGardenEventsManager::CreateEventInstance(
    const Shared<KivoRoyalGardenEventDefinition>& definition) {
    return MakeShared<KivoRoyalGardenEventInstance>(definition);
}

Shared<KivoRoyalGardenEventInstance> KivoRoyalGardenEventsManager::CreateEventInstance(DefinitionLookup lookup) {
    return MakeShared<KivoRoyalGardenEventInstance>(std::move(lookup));
}

// Occurrences are the same when their definition ids match, whatever their dates or progress.
bool KivoRoyalGardenEventsManager::IsSameEvent(const KivoRoyalGardenEventInstance& a,
                                               const KivoRoyalGardenEventInstance& b) const {
    return a.eventDefinitionId() == b.eventDefinitionId();
}

// Returns -1, 0 or 1 as the first occurrence is behind, level with or ahead of the second.
int KivoRoyalGardenEventsManager::CompareProgress(const KivoRoyalGardenEventInstance& a,
                                                  const KivoRoyalGardenEventInstance& b) const {
    const int pa = a.GetEventProgress(), pb = b.GetEventProgress();
    return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

Shared<KivoRoyalGardenEventsManager::ArchiveCollection> KivoRoyalGardenEventsManager::CreateEventArchives(
    const std::string& prefix) {
    return MakeShared<KivoRoyalGardenEventArchiveCollection>(prefix);
}

// ---------------------------------------------------------------- the screen and the mini game

void KivoRoyalGardenEventsManager::ShowRoyalGardenScreen(std::string_view entryPoint) {
    if (!activeEvent()) return;
    // Opening the garden from anywhere uses up the new-feature popup.
    shouldShowRoyalGardenNewFeaturePopup = false;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Ref<KivoEventsHubManager> hub = Hub();
    // Closes whichever view is covering the table before the garden is activated. The play menu is
    // tested first, and the hub is closed only when the menu is not displayed.
    if (ui && ui->playMenu && ui->IsViewDisplayed(ui->playMenu.get()))
        ui->DismissPlayMenu();
    else if (ui && hub && hub->eventsHubController() && ui->IsViewDisplayed(hub->eventsHubController()))
        hub->DismissEventsHub(false);
    KivoRoyalGardenAudioHooks::Play(&KivoRoyalGardenAudioHooks::royalGardenScreenAppear);
    ActivateRoyalGarden();
    KivoAnalyticsManager::LogEvent(
        int(AnalyticsServices::TreasureData), KivoAnalyticsKeys::ROYAL_GARDEN_EVENT_SCREEN_VIEWED,
        KivoAnalyticsKeys::GameLocation::ROYAL_GARDEN_EVENT_ENTRY_POINT_PARAM_KEY, std::string(entryPoint));
}

// The screen always shows the active event; the instance passed in is only marked as attempted,
// which stops the popup and the prompt for it. A null instance skips just the marking.
void KivoRoyalGardenEventsManager::HandleEventSelectedTyped(const Shared<KivoRoyalGardenEventInstance>& instance) {
    ShowRoyalGardenScreen(KivoAnalyticsKeys::GameLocation::ROYAL_GARDEN_EVENT_ENTRY_POINT_EVENTS_HUB);
    if (instance) instance->MarkEventAttempted();
    KivoAnalyticsManager::LogEvent(int(AnalyticsServices::FlurryAndTD), "ClickedEventHubPlayCurrentEvent");
}

void KivoRoyalGardenEventsManager::HandleEventBoardViewed() {
    // HandleEventStarted resets the first flag for each occurrence. The second stays set and lets
    // ShouldShowRoyalGardenWinningSequence pass before the suppression date.
    hasViewedActiveEventGameScreen = true;
    hasViewedRoyalGardenScreen = true;
}

void KivoRoyalGardenEventsManager::DismissRoyalGardenScreen(bool showEventsHub) {
    // Does nothing unless the garden is the active mini game with a game in progress, so a
    // repeated call neither plays the sound nor opens the hub again.
    if (!IsRoyalGardenGameInProgress()) return;
    KivoRoyalGardenAudioHooks::Play(&KivoRoyalGardenAudioHooks::royalGardenScreenDisappear);
    DeactivateRoyalGarden();
    if (showEventsHub)
        if (Ref<KivoEventsHubManager> hub = Hub()) hub->ShowEventsHub(true, {});
}

// Leads from the garden to the next deal. A completed event goes back to the hub instead, and an
// event deal already under way is not replaced.
void KivoRoyalGardenEventsManager::PlayNextDealForGardenEvent() {
    PlayCoreHook(&KivoCoreAudioHooks::sagaMapPlayButton);
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    if (active && active->IsEventCompleted()) {
        DismissRoyalGardenScreen(true);
        return;
    }
    KivoGameLogic* logic = GameLogic();
    if (logic && logic->IsGameInProgress() && IsPlayingEventDeal()) return;
    // The garden and the play menu are closed before the deal, so neither is left on top of the
    // new game or of the forfeit warning.
    DismissRoyalGardenScreen(false);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui) ui->DismissPlayMenu();
    if (!logic) return;
    // Another kind of game under way is lost with the new deal: asked first, as the play menu asks.
    Ref<KivoRoyalGardenEventsManager> self(this);
    // May run later, once the forfeit warning has been answered. The manager and the game logic
    // are therefore checked again, and whether the current deal is an event deal is asked at that
    // moment.
    auto deal = [self] {
        if (!self) return;
        if (KivoGameLogic* current = self->GameLogic()) DealEventsNextDeal(*current, self->IsPlayingEventDeal());
    };
    if (Ref<TavoUIManager> tavo = TavoUIManager::TavoInstance())
        tavo->AttemptForfeitWarningBeforeAction(deal, TavoUIManager::ForfeitWarningContext::PlayMenuNewGame);
    else
        deal();
}

void KivoRoyalGardenEventsManager::OnFlowerPotTapped(int32_t tierIndex) {
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    // Taps are ignored while a finished board waits to be replaced and once the whole event is
    // completed.
    if (!active || IsCurrentGardenCompleted() || active->IsEventCompleted()) return;
    if (Ref<KivoRoyalGardenScreen> screen = KivoRoyalGardenScreen::instance()) screen->TryShowGardenAtIndex(tierIndex);
}

void KivoRoyalGardenEventsManager::ActivateRoyalGarden() {
    Ref<KivoMiniGameManager> miniGames = KivoMiniGameManager::instance();
    if (miniGames && royalGardenGame) miniGames->ActivateGame(royalGardenGame);
}

void KivoRoyalGardenEventsManager::DeactivateRoyalGarden() {
    Ref<KivoMiniGameManager> miniGames = KivoMiniGameManager::instance();
    if (miniGames && royalGardenGame) miniGames->DeactivateGame(royalGardenGame);
    // The badge is refreshed even if no mini game was there to deactivate.
    if (Ref<KivoEventsHubManager> hub = Hub()) hub->RefreshPlayfieldButtonBadge();
}

bool KivoRoyalGardenEventsManager::IsRoyalGardenGameInProgress() const {
    Ref<KivoMiniGameManager> miniGames = KivoMiniGameManager::instance();
    // The active mini game must be this very object and must have a game running; another mini
    // game on screen does not count.
    return royalGardenGame && miniGames && miniGames->GetActiveGame() == royalGardenGame &&
           royalGardenGame->HasGameInProgress();
}

// The seen flag is saved and stays set; the showing flag lasts only until OnFTUEEnded and is not
// written by SaveMyData.
void KivoRoyalGardenEventsManager::OnFTUEStarted() {
    hasSeenRoyalGardenFTUE = true;
    isShowingRoyalGardenFTUE = true;
}

void KivoRoyalGardenEventsManager::OnFTUEEnded() {
    // Cleared before the mini game is told, so code it runs already finds the tutorial over.
    isShowingRoyalGardenFTUE = false;
    if (royalGardenGame) royalGardenGame->OnFTUEEnded();
}
