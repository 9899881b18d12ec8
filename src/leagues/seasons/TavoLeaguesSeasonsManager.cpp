/*
 * Runs the monthly league seasons: a season starts for the user at a given moment and ends at the
 * first midnight of the next calendar month. The hub calls in through its animation check, which
 * either tears a season down with a popup or closes it, awards a badge, lowers the tier and opens
 * the next. The start date is the saved state; the end date is derived from it, so
 * GenerateSeasonDates has to follow each new start. Eligibility rests on values filled by the
 * remote config callback. The same dates drive the local notifications, and restore links write
 * badges straight into the archives.
 */
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/TimeSpan.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/seasons/TavoLeaguesSeasonsBadgeArchives.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "leagues/ui/TavoLeaguesLazyLoadingDefinitions.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "platform/PlatformSettings.h"
#include "services/notifications/KivoNotificationManager.h"
#include "services/notifications/TavoNotificationManager.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

namespace {
constexpr auto kRebalanceImage = "Message Box Images/img_messagebox_leagues_rebalance";
constexpr auto kResetRemovalImage = "img_SeasonReset";

TavoLeaguesManager* Leagues() { return TavoLeaguesManager::Instance(); }

// Without a leagues manager the tier reads as 0, so a positive tier requirement then makes the
// user ineligible.
int UserTier() {
    TavoLeaguesManager* leagues = Leagues();
    return leagues ? leagues->GetHumanPlayerCurrentLeagueTier() : 0;
}

int UserPoints() {
    TavoLeaguesManager* leagues = Leagues();
    return leagues ? leagues->GetPlayerCurrentPoints() : 0;
}

bool LeaguesGameInProgress() {
    TavoLeaguesManager* leagues = Leagues();
    return leagues && leagues->HasLeaguesGameInProgress();
}

// The hook is a pointer to member, so a caller names the sound while the object holding it is
// looked up at play time. Nothing plays if the manager or its hooks are absent.
void PlayHook(KivoAudioHook TavoLeaguesAudioHooks::*hook) {
    TavoLeaguesManager* leagues = Leagues();
    if (TavoLeaguesAudioHooks* hooks = leagues ? leagues->GetAudioHooks() : nullptr) (hooks->*hook).Play();
}

// Midnight on the first of the month: 17 March 15:30 becomes 1 March 00:00.
DateTime StartOfMonth(const DateTime& date) { return DateTime(date.year(), date.month(), 1); }

// The whole text must be a decimal number. "12" gives 12; "12a" stops before the end and gives
// nothing, as do an empty text, a leading space or plus sign, and a value too large for int.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

/// A box with one blue button; the back key and the button both go on with the chain, once.
void ShowOneButtonBox(const std::string& title, const std::string& body, const std::string& button,
                      const std::string& image, std::function<void()> onButton) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) {
        // With no box to wait for, the chain goes on at once; otherwise the hub would wait for a
        // button that never appears.
        DelegateExtensions::InvokeNullCheck(onButton);
        return;
    }
    // The flag lives on the heap because finish is copied into both the button and the dismiss
    // action. Captured by value, each copy would have its own flag and the chain could continue
    // twice.
    auto done = std::make_shared<bool>(false);
    auto finish = [done, onButton] {
        // The flag is set before the callback runs, so a dismissal triggered from inside the
        // callback finds it already set.
        if (*done) return;
        *done = true;
        DelegateExtensions::InvokeNullCheck(onButton);
    };
    box->SetTitle(title).SetMainText(body).SetImage(image).SetButton1(button, finish,
                                                                      KivoMessageBoxController::ButtonColor::Blue);
    box->SetButton2Active(false);
    box->SetOnDismissedCompleteAction(finish);
    ui->ShowMessageBox(box);
}
}  // namespace

TavoLeaguesSeasonsManager::TavoLeaguesSeasonsManager() = default;

TavoLeaguesSeasonsManager::~TavoLeaguesSeasonsManager() {
    // Registration hands out a raw pointer to this object, so it has to be withdrawn before the
    // object goes away.
    if (!registeredForNotifications) return;
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->UnRegisterNotificationProvider(this);
}

// The archives are created on first use. The const readers test _archives themselves and treat
// null as no badges, since they can't create it.
TavoLeaguesSeasonsBadgeArchives& TavoLeaguesSeasonsManager::archives() {
    if (!_archives) _archives = MakeShared<TavoLeaguesSeasonsBadgeArchives>();
    return *_archives;
}

bool TavoLeaguesSeasonsManager::HasAtLeastOneBadge() const {
    if (!_archives) return false;
    for (const auto& [year, archive] : _archives->archivedYears)
        if (archive && archive->badgeCount() > 0) return true;
    return false;
}

// The requirement is inclusive: with a requirement of 3, tier 3 qualifies and tier 2 does not.
bool TavoLeaguesSeasonsManager::isUserEligibleToExperienceNewSeasons() const {
    return isSeasonsCapabilityEnabled() && UserTier() >= firebaseTierRequirement;
}

void TavoLeaguesSeasonsManager::RefreshNotifications() {
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->RefreshLocalNotifications();
}

void TavoLeaguesSeasonsManager::RefreshHub() {
    TavoLeaguesManager* leagues = Leagues();
    if (leagues && leagues->uiManager) leagues->uiManager->RefreshHubUI(false, false);
}

// ---- first update and remote values

void TavoLeaguesSeasonsManager::DoFirstUpdate() {
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance()) {
        notifications->RegisterNotificationProvider(this);
        registeredForNotifications = true;
    }
}

void TavoLeaguesSeasonsManager::InitUI() {
    const TavoLeaguesLazyLoadingDefinitions* defs = TavoLeaguesUIManager::GetPrefabDefinitions();
    if (!defs || !defs->shouldInstantiateAtStartup) return;
    // The return values are dropped: the accessors are called only for what they do at startup,
    // and only where the matching prefab is defined.
    if (defs->GetSeasonsStartEndPrefab()) leaguesSeasonsStartEndController();
    if (defs->GetSeasonsSummaryTextAnimationPrefab()) leaguesSeasonsSummaryTextAnimationController();
}

// The bool argument is ignored, so both values are read again whatever it says. Without a remote
// config object the platform settings answer instead, and either source falls back to the in-app
// default.
void TavoLeaguesSeasonsManager::LoadFirebaseRemoteCallback(bool) {
    KivoFirebaseRemoteConfig* remote = KivoFirebaseRemoteConfig::current();
    const JsonValue& settings = PlatformSettings::current().remoteConfig();
    firebaseAppSupportsSeasons =
        remote ? remote->GetRemoteConfigValueBool(KEY_FIREBASE_SEASONS_ENABLED, defaultInAppSeasonsValue())
               : settings.GetBool(KEY_FIREBASE_SEASONS_ENABLED, defaultInAppSeasonsValue());
    // A raised requirement can leave a user with a running season below it; the hub check then
    // ends that season with the rebalance popup.
    firebaseTierRequirement =
        remote ? remote->GetRemoteConfigValueInt(KEY_FIREBASE_SEASONS_TIER_REQUIREMENT, defaultInAppTierRequirement())
               : settings.GetInt(KEY_FIREBASE_SEASONS_TIER_REQUIREMENT, defaultInAppTierRequirement());
}

// ---- saving

void TavoLeaguesSeasonsManager::LoadMyData(KivoIStorageReader& reader) {
    numberOfFutureResets = reader.GetInt(KEY_LEAGUES_SEASONS_NUMBER_OF_FUTURE_RESETS, 0);
    hasPlayedAGameThisSeason = reader.GetBool(KEY_LEAGUES_SEASONS_HAS_PLAYED_A_GAME_THIS_SEASON, false);
    const int64_t ticks = reader.GetLong(KEY_LEAGUES_SEASONS_CURRENT_STARTED_DATE, 0);
    // A missing key reads as 0 and becomes MinValue, the same value DeactivateSeason uses for no
    // season. The upper bound keeps a damaged number from reaching the DateTime constructor.
    currentSeasonStartedForUserDate = ticks > 0 && ticks <= DateTime::MaxTicks ? DateTime(ticks) : DateTime::MinValue;
    // For the tier, points and record fields, -1 means nothing recorded yet, which keeps it apart
    // from a real 0.
    leaguesTierAtStartOfSeason = reader.GetInt(KEY_LEAGUES_SEASONS_STARTING_TIER, -1);
    leaguesPointsAtStartOfSeason = reader.GetInt(KEY_LEAGUES_SEASONS_STARTING_POINTS, -1);
    highestLeaguesPointsEverEarnedInASeason = reader.GetInt(KEY_HIGHEST_LEAGUE_POINTS_EARNED_SEASONS, -1);
    highestLeaguesPointsSingleEarningsInASeason = reader.GetInt(KEY_HIGHEST_LEAGUE_POINTS_SINGLE_EARNINGS_SEASONS, -1);

    // A start far in the future comes from a clock that was set back: the season restarts now.
    const DateTime now = KivoDateTime::Now();
    if (HasStartedASeason() && currentSeasonStartedForUserDate - now > TimeSpan::FromHours(maximumFutureOffsetHours)) {
        currentSeasonStartedForUserDate = now;
        ++numberOfFutureResets;
    }
    // The end date is not saved, so it is rebuilt here, after the clock correction above; done
    // earlier it would belong to the discarded start.
    GenerateSeasonDates();
    // The default is the field's present value, so a save without this key leaves it as it was.
    hasSeenFTUESeasonsPopup = reader.GetBool(KEY_HAS_SEEN_FTUE_SEASONS_POPUP, hasSeenFTUESeasonsPopup);
    reader.LoadMyDataWithPrefix(archives(), ARCHIVES_KEY);
    // This has to come after the archives are loaded. A save without the key has no decision about
    // the prompt yet, so it is derived: users who own at least one badge get to see it, others do
    // not.
    if (suppressLeaguesSeasonsResets()) {
        if (reader.HasKey(KEY_NEEDS_TO_SEE_SEASONS_RESET_REMOVAL_POPUP))
            needsToSeeSeasonsResetRemovalPopup = reader.GetBool(KEY_NEEDS_TO_SEE_SEASONS_RESET_REMOVAL_POPUP, false);
        else
            needsToSeeSeasonsResetRemovalPopup = HasAtLeastOneBadge();
    }
}

void TavoLeaguesSeasonsManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(KEY_LEAGUES_SEASONS_NUMBER_OF_FUTURE_RESETS, numberOfFutureResets);
    writer.SetBool(KEY_LEAGUES_SEASONS_HAS_PLAYED_A_GAME_THIS_SEASON, hasPlayedAGameThisSeason);
    // The date is written only while a season runs; a save without it loads as no season.
    if (HasStartedASeason())
        writer.SetLong(KEY_LEAGUES_SEASONS_CURRENT_STARTED_DATE, currentSeasonStartedForUserDate.ticks());
    writer.SetBool(KEY_HAS_SEEN_FTUE_SEASONS_POPUP, hasSeenFTUESeasonsPopup);
    // Written only while resets are suppressed, so that on loading the presence of the key shows
    // the decision has already been made.
    if (suppressLeaguesSeasonsResets())
        writer.SetBool(KEY_NEEDS_TO_SEE_SEASONS_RESET_REMOVAL_POPUP, needsToSeeSeasonsResetRemovalPopup);
    writer.SaveMyDataWithPrefix(archives(), ARCHIVES_KEY);
    writer.SetInt(KEY_LEAGUES_SEASONS_STARTING_TIER, leaguesTierAtStartOfSeason);
    writer.SetInt(KEY_LEAGUES_SEASONS_STARTING_POINTS, leaguesPointsAtStartOfSeason);
    writer.SetInt(KEY_HIGHEST_LEAGUE_POINTS_EARNED_SEASONS, highestLeaguesPointsEverEarnedInASeason);
    writer.SetInt(KEY_HIGHEST_LEAGUE_POINTS_SINGLE_EARNINGS_SEASONS, highestLeaguesPointsSingleEarningsInASeason);
}

void TavoLeaguesSeasonsManager::PopulatePlayerData(AnalyticsEvent* playerData) const {
    if (!playerData) return;
    playerData->Set("parameter_SeasonsFutureResets", AnalyticsValue(numberOfFutureResets));
    playerData->Set("parameter_LastSeasonBadge",
                    AnalyticsValue(_archives ? _archives->GetLastEarnedBadgeFormattedText() : std::string()));
}

// ---- seasons

void TavoLeaguesSeasonsManager::GenerateSeasonDates() {
    if (!HasStartedASeason()) return;
    // Going through the first of the month makes the length depend on the calendar, not on the
    // start day: 17 March and 31 March both end on 1 April 00:00, and 31 December ends on 1
    // January of the next year. It also avoids adding a month to a day the next month lacks.
    currentSeasonEndsDate = StartOfMonth(currentSeasonStartedForUserDate).AddMonths(1);
}

bool TavoLeaguesSeasonsManager::IsReadyToChangeSeasons() const {
    if (!isUserEligibleToExperienceNewSeasons()) return false;
    // A first season needs no end date and does not wait for a running game, hence its place
    // before the game check.
    if (!HasStartedASeason()) return true;
    // A league game in progress holds the change back, even when the end date has long passed.
    if (LeaguesGameInProgress()) return false;
    // An end exactly equal to now gives 0 ticks and counts as over.
    return (currentSeasonEndsDate - KivoDateTime::Now()).ticks() < 1;
}

// Returns null if the tier is too low or the season may not change yet. A first season returns a
// default result, so callers can't take a non-null result as proof that an old season was closed.
Shared<TavoLeaguesSeasonsChangeResult> TavoLeaguesSeasonsManager::ChangeSeasons() {
    const int minimum = firebaseTierRequirement;
    if (UserTier() < minimum) return nullptr;
    if (!HasStartedASeason()) {
        StartFirstSeason();
        RefreshNotifications();
        return MakeShared<TavoLeaguesSeasonsChangeResult>();
    }
    // Tier and points of the old season are captured here, before the reset below can alter them.
    Shared<TavoLeaguesSeasonsChangeResult> result = GenerateNewSeasonInformation(minimum);
    if (!result) return nullptr;
    KivoAnalyticsManager::LogEvent(FlurryAndTD, "ResetLeaguesSeason");
    TavoLeaguesManager* leagues = Leagues();
    if (hasPlayedAGameThisSeason) {
        // The series is read before the tier reset, which may move the user out of the champions
        // tiers; -1 stands for no series.
        const int series = leagues && leagues->IsInChampionsTier() ? leagues->GetChampionsSeries() : -1;
        AwardBadgeIfNeeded(result->previousSeasonDate, result->previousLeaguesTier, result->previousSeasonPoints,
                           series);
        if (result->newLeaguesTier >= minimum && !suppressLeaguesSeasonsResets() && leagues)
            leagues->ResetLeaguesTier(result->newLeaguesTier);
    } else {
        // A season without a completed game earns no badge and costs no tier, so the result
        // reports the old tier as the new one too.
        result->newLeaguesTier = result->previousLeaguesTier;
    }
    // The new season starts now, not at the old end. A season begun in March and closed on 10 June
    // is followed by one running from 10 June to 1 July; April and May get no season of their own.
    currentSeasonStartedForUserDate = result->newSeasonDate;
    GenerateSeasonDates();
    // Read after any reset, so the recorded values are those the new season really begins with.
    leaguesTierAtStartOfSeason = UserTier();
    leaguesPointsAtStartOfSeason = UserPoints();
    hasPlayedAGameThisSeason = false;
    RefreshNotifications();
    return result;
}

// The first season also ends with the calendar month, so a user who starts on 30 March gets a
// season that closes on 1 April.
void TavoLeaguesSeasonsManager::StartFirstSeason() {
    currentSeasonStartedForUserDate = KivoDateTime::Now();
    GenerateSeasonDates();
    leaguesTierAtStartOfSeason = UserTier();
    leaguesPointsAtStartOfSeason = UserPoints();
    KivoAnalyticsManager::LogEvent(TreasureData, "FirstSeasonStart");
}

// Only computes the change and alters no state; ChangeSeasons applies it.
Shared<TavoLeaguesSeasonsChangeResult> TavoLeaguesSeasonsManager::GenerateNewSeasonInformation(
    int minimumLeaguesTier) const {
    if (!IsReadyToChangeSeasons() || !HasStartedASeason()) {
        KivoLogger::LogError("Directed to generate new season when not ready to.");
        return nullptr;
    }
    auto result = MakeShared<TavoLeaguesSeasonsChangeResult>();
    // Cut to the first of the month because this date names the month under which the badge is
    // archived.
    result->previousSeasonDate = StartOfMonth(currentSeasonStartedForUserDate);
    result->previousLeaguesTier = UserTier();
    result->previousSeasonPoints = UserPoints();
    result->newSeasonDate = KivoDateTime::Now();
    TavoLeaguesManager* leagues = Leagues();
    // Without a configuration the list is empty, the gem lookup gives 0, and a user above the
    // minimum drops to that minimum.
    const std::vector<int> gems = leagues && leagues->leaguesConfiguration
                                      ? leagues->leaguesConfiguration->GetGemTierStartingIndexes()
                                      : std::vector<int>();
    result->newLeaguesTier = CalculateNewLeaguesTierAfterSeason(result->previousLeaguesTier, gems, minimumLeaguesTier);
    return result;
}

// A user falls to the first tier of the current gem, but never below the minimum. With gems
// starting at 0, 3 and 6, tier 8 with minimum 2 falls to 6, and tier 5 with minimum 4 finds 3 and
// is raised to 4. A user at or below the minimum keeps the tier.
int TavoLeaguesSeasonsManager::CalculateNewLeaguesTierAfterSeason(int previousLeaguesTier,
                                                                  const std::vector<int>& startingGemIndexes,
                                                                  int minimumLeaguesTier) {
    if (previousLeaguesTier <= minimumLeaguesTier) return previousLeaguesTier;
    return std::max(FindStartingGemTierOfGivenTier(previousLeaguesTier, startingGemIndexes), minimumLeaguesTier);
}

// Searches from the back, so the indexes must be in ascending order for the nearest start to be
// found first. With 0, 3 and 6, tier 5 skips 6 and returns 3. An empty list, or a tier below every
// start, gives 0.
int TavoLeaguesSeasonsManager::FindStartingGemTierOfGivenTier(int givenLeaguesTier,
                                                              const std::vector<int>& startingGemIndexes) {
    for (auto it = startingGemIndexes.rbegin(); it != startingGemIndexes.rend(); ++it)
        if (*it <= givenLeaguesTier) return *it;
    return 0;
}

// Makes no check of its own: ChangeSeasons calls it only when a game was completed this season,
// and it always returns true.
bool TavoLeaguesSeasonsManager::AwardBadgeIfNeeded(const DateTime& month, int tier, int points, int series) {
    Shared<TavoLeaguesSeasonsMonthArchive> archive = archives().SetDataForMonth(month, tier, points, series);
    archives().pendingBadgeEarnedTime = month;
    // The gain is the final points less the start points held in the month's archive: from 500 to
    // 1300 counts as 800. Records only rise, and the initial -1 gives way to any result of 0 or
    // more.
    highestLeaguesPointsSingleEarningsInASeason =
        std::max(highestLeaguesPointsSingleEarningsInASeason, points - archive->leaguesPointsAtSeasonStart);
    highestLeaguesPointsEverEarnedInASeason = std::max(highestLeaguesPointsEverEarnedInASeason, points);
    return true;
}

int TavoLeaguesSeasonsManager::UpdateHighestLeaguesPointsSingleEarningsForSeason(int points) {
    highestLeaguesPointsSingleEarningsInASeason = std::max(highestLeaguesPointsSingleEarningsInASeason, points);
    return highestLeaguesPointsSingleEarningsInASeason;
}

int TavoLeaguesSeasonsManager::UpdateHighestLeaguesPointsEverEarnedForSeason(int points) {
    highestLeaguesPointsEverEarnedInASeason = std::max(highestLeaguesPointsEverEarnedInASeason, points);
    return highestLeaguesPointsEverEarnedInASeason;
}

void TavoLeaguesSeasonsManager::AttemptToMarkGameAsCompletedThisSeason() {
    // A game finished at or after the end does not count, even if the season has not been changed
    // yet. This flag later decides on badge and tier reset.
    if (HasStartedASeason() && KivoDateTime::Now() < currentSeasonEndsDate) hasPlayedAGameThisSeason = true;
}

// Ends the season without closing it: no badge is awarded, while archived badges and the
// highest-points records stay.
void TavoLeaguesSeasonsManager::DeactivateSeason() {
    currentSeasonStartedForUserDate = DateTime::MinValue;
    currentSeasonEndsDate = DateTime::MinValue;
    hasPlayedAGameThisSeason = false;
    hasSeenFTUESeasonsPopup = false;
    leaguesTierAtStartOfSeason = -1;
    leaguesPointsAtStartOfSeason = -1;
    // Comes last so that the schedule is rebuilt from the cleared dates, which yield no season
    // notifications.
    RefreshNotifications();
}

// ---- the hub's chain

bool TavoLeaguesSeasonsManager::CheckForAnyAnimationsAfterWaitingForPlayersAnimationFinished(
    const Action& onContinueHubAnimations) {
    // Tested first because eligibility also fails when the capability is off; the user would
    // otherwise get the tier rebalance message instead of the removal one.
    if (!isSeasonsCapabilityEnabled() && HasStartedASeason()) {
        DeactivateSeason();
        RefreshHub();
        ShowSeasonsRemovedPopup(onContinueHubAnimations);
        return true;
    }
    if (isUserEligibleToExperienceNewSeasons()) {
        // The prompt takes this pass for itself, and a due season change waits for the next call.
        // During a league game the flag stays set, so the prompt is put off, not lost.
        if (needsToSeeSeasonsResetRemovalPopup && !LeaguesGameInProgress()) {
            needsToSeeSeasonsResetRemovalPopup = false;
            ShowLeaguesResetRemovalPrompt(onContinueHubAnimations);
            return true;
        }
        if (!IsReadyToChangeSeasons()) return false;
        Shared<TavoLeaguesSeasonsChangeResult> result = ChangeSeasons();
        return result && AttemptToDisplaySeasonsAnimations(result, onContinueHubAnimations);
    }
    // Here the capability is on but the tier is too low, for instance a user at tier 4 after the
    // requirement rose from 3 to 5.
    if (HasStartedASeason()) {
        DeactivateSeason();
        RefreshHub();
        ShowSeasonsTierRebalancePopup(onContinueHubAnimations);
        return true;
    }
    return false;
}

void TavoLeaguesSeasonsManager::ShowSeasonsRemovedPopup(const Action& onContinue) {
    PlayHook(&TavoLeaguesAudioHooks::rebalanceTiersPopupAppear);
    ShowOneButtonBox(KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_REMOVAL_TITLE")),
                     KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_REMOVAL_BODY")),
                     KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_REMOVAL_BUTTON")), kRebalanceImage,
                     [onContinue] {
                         PlayHook(&TavoLeaguesAudioHooks::rebalanceTiersPopupDone);
                         DelegateExtensions::InvokeNullCheck(onContinue);
                     });
}

void TavoLeaguesSeasonsManager::ShowSeasonsTierRebalancePopup(const Action& onContinue) {
    PlayHook(&TavoLeaguesAudioHooks::rebalanceTiersPopupAppear);
    TavoLeaguesManager* leagues = Leagues();
    Shared<TavoLeaguesTierDefinition> tier;
    if (leagues && leagues->leaguesConfiguration) {
        // The requirement comes from remote values and may exceed the tiers that exist. With 15
        // tiers, a requirement of 20 is cut to index 14.
        const int last = static_cast<int>(leagues->leaguesConfiguration->tierDefinitions().size()) - 1;
        tier = leagues->GetLeagueTier(std::min(firebaseTierRequirement, last));
        if (!tier) {
            KivoLogger::LogErrorFormatAsException("Seasons Rebalance, Tier requirement does not exist.");
            // The user's current tier stands in, so that the text still has a gem to name.
            tier = leagues->GetCurrentLeagueTier();
        }
    }
    const std::string gemName = tier ? tier->gemTierName.Get() : std::string();
    ShowOneButtonBox(KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_REBALANCE_TIER_TITLE")),
                     KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_REBALANCE_TIER_BODY"), gemName),
                     KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_REBALANCE_GENERIC_BUTTON")),
                     kRebalanceImage, [onContinue] {
                         PlayHook(&TavoLeaguesAudioHooks::rebalanceTiersPopupDone);
                         DelegateExtensions::InvokeNullCheck(onContinue);
                     });
    KivoAnalyticsManager::LogEvent(FlurryAndTD, "PopupShown", "parameter_popup_name", "SeasonsRebalance");
}

void TavoLeaguesSeasonsManager::ShowLeaguesResetRemovalPrompt(const Action& onContinue) {
    // The caller has already cleared the pending flag, so when the prompt is unsupported or no box
    // can be made, it is passed over and the chain just continues.
    if (!supportsResetRemovalMigrationPopup()) {
        DelegateExtensions::InvokeNullCheck(onContinue);
        return;
    }
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) {
        DelegateExtensions::InvokeNullCheck(onContinue);
        return;
    }
    // The same once-only guard as in ShowOneButtonBox, repeated because this box also sets the god
    // rays and the blue theme.
    auto done = std::make_shared<bool>(false);
    auto finish = [done, onContinue] {
        if (*done) return;
        *done = true;
        DelegateExtensions::InvokeNullCheck(onContinue);
    };
    box->SetTitle(KivoLocalization::Get(LocKey::TavoKey("LEAGUE_LEAGUE_UPDATED_PROMPT_TITLE")))
        .SetMainText(KivoLocalization::Get(LocKey::TavoKey("LEAGUE_LEAGUE_UPDATED_PROMPT_CONTENT_TEXT")))
        .SetImage(kResetRemovalImage)
        .SetButton1(KivoLocalization::Get(LocKey::KivoKey("LETS_GO")), finish,
                    KivoMessageBoxController::ButtonColor::Blue);
    box->SetButton2Active(false);
    box->GodRaysEnabled(true);
    box->SetBlueTheme(true);
    box->SetOnDismissedCompleteAction(finish);
    ui->ShowMessageBox(box);
}

// ---- notifications

std::string TavoLeaguesSeasonsManager::GetLeaguesSeasonsStartedHasGameNotificationBody() const {
    TavoGameManager* game = TavoGameManager::tavoInstance();
    Ref<KivoGameManagerBase> base = KivoGameManagerBase::instance();
    // The emoji and the app title fill the placeholders of the text in this order; either is empty
    // when its manager is absent.
    return KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_NOTIFICATION_HAS_STARTED_GAME_BODY"),
                                 game ? game->GetGameEmojiRepresentation() : std::string(),
                                 base ? base->GetAppTitle() : std::string());
}

std::string TavoLeaguesSeasonsManager::GetLeaguesSeasonsStartedNoGameNotificationBody() const {
    TavoGameManager* game = TavoGameManager::tavoInstance();
    Ref<KivoGameManagerBase> base = KivoGameManagerBase::instance();
    return KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_NOTIFICATION_HAS_STARTED_READY_BODY"),
                                 game ? game->GetGameEmojiRepresentation() : std::string(),
                                 base ? base->GetAppTitle() : std::string());
}

std::vector<KivoNotification> TavoLeaguesSeasonsManager::GetLocalNotificationsToSchedule() {
    std::vector<KivoNotification> notifications;
    if (!isUserEligibleToExperienceNewSeasons() || !HasStartedASeason() || currentSeasonEndsDate == DateTime::MinValue)
        return notifications;
    const DateTime now = KivoDateTime::Now();
    const DateTime end = currentSeasonEndsDate.date();
    // The season is over but has not been changed yet; its reminders would lie in the past or
    // announce a season the user has not entered.
    if (end < now) return notifications;
    using Codes = KivoNotificationManager::KivoRequestCodes;
    const std::string action = KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_NOTIFICATION_ACTION"));
    // With an end of 1 April and an hour of 18, the reminder is set for 31 March 18:00. Once that
    // moment has passed it is left out, while the one for the new season may still be added.
    const DateTime lastDay = end.AddDays(-1).AddHours(notificationHourSeasonEnds());
    if (lastDay > now)
        notifications.push_back(TavoNotificationManager::GenerateNotification(
            static_cast<int32_t>(Codes::SeasonsOneDayLeft), "SeasonsOneDayLeft", NOTIFICATION_CHANNEL_ID,
            KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_NOTIFICATION_ONE_DAY_LEFT_TITLE")),
            KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_NOTIFICATION_ONE_DAY_LEFT_BODY")), action, lastDay,
            ""));
    const DateTime next = end.AddHours(notificationHourSeasonStarts());
    if (next > now) {
        // The choice reflects the moment of scheduling, not of delivery; a game begun or finished
        // later changes the text only when the notifications are refreshed.
        if (LeaguesGameInProgress())
            notifications.push_back(TavoNotificationManager::GenerateNotification(
                static_cast<int32_t>(Codes::SeasonHasStartedHasGame), "SeasonsHasStartedHasGame",
                NOTIFICATION_CHANNEL_ID,
                KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_NOTIFICATION_HAS_STARTED_GAME_TITLE")),
                GetLeaguesSeasonsStartedHasGameNotificationBody(), action, next, ""));
        else
            notifications.push_back(TavoNotificationManager::GenerateNotification(
                static_cast<int32_t>(Codes::SeasonHasStartedNoGame), "SeasonsHasStartedNoGame", NOTIFICATION_CHANNEL_ID,
                KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_NOTIFICATION_HAS_STARTED_READY_TITLE")),
                GetLeaguesSeasonsStartedNoGameNotificationBody(), action, next, ""));
    }
    return notifications;
}

// ---- restore links

bool TavoLeaguesSeasonsManager::AttemptBadgeRestoreFromUrl(const std::map<std::string, std::string>* parameters) {
    const std::string countKey = restoreBadgeCountKey();
    const std::string tierKey = restoreBadgeTierKey();
    if (!parameters || !parameters->count(countKey) || !parameters->count(tierKey)) {
        KivoLogger::LogError("Skipping Seasons Badges Restore: Unable to find " + tierKey + " or " + countKey +
                             " from restore link");
        return false;
    }
    const std::optional<int> count = ParseInt(parameters->at(countKey));
    if (!count) {
        KivoLogger::LogError("Skipping Seasons Badge Restore: number of badges is not an integer");
        return false;
    }
    std::optional<int> tier = ParseInt(parameters->at(tierKey));
    if (!tier) {
        KivoLogger::LogError("Skipping Seasons Badge Restore: badge tier is not an integer");
        return false;
    }
    TavoLeaguesManager* leagues = Leagues();
    const TavoLeaguesConfiguration* config = leagues ? leagues->leaguesConfiguration.get() : nullptr;
    const auto tiers = config ? config->tierDefinitions() : std::vector<Shared<TavoLeaguesTierDefinition>>();
    // Without a manager or configuration the list is empty and every tier fails here. Past this
    // check, leagues and config are therefore not null and tiers has at least one entry, which the
    // code below relies on.
    if (*tier < 0 || *tier >= static_cast<int>(tiers.size())) {
        KivoLogger::LogErrorFormat("Skipping Seasons Badges Restore: Tier restore index invalid. Restore tier = {0}.",
                                   *tier);
        return false;
    }
    if (*count <= 0) {
        KivoLogger::LogErrorFormat(
            "Skipping Seasons Badges Restore: Number of badges to restore is negative. badges = {0}.", *count);
        return false;
    }
    // Months before the first of the calendar cannot be dated: such a link would fail half-way through,
    // after writing thousands of badges, so it is refused before anything is written.
    const DateTime today = KivoDateTime::Today();
    // The limit is the number of whole months between January of year 1 and the current month. In
    // March 2025 that is 2024 * 12 + 3 - 1 = 24290.
    if (*count > (today.year() - 1) * 12 + today.month() - 1) {
        KivoLogger::LogErrorFormat(
            "Skipping Seasons Badges Restore: Number of badges to restore reaches before the calendar begins. "
            "badges = {0}.",
            *count);
        return false;
    }
    int series = -1;
    auto seriesEntry = parameters->find(restoreSeasonsSeriesKey());
    if (seriesEntry != parameters->end()) {
        // The series is optional: a value that is no number or is below 1 is ignored, and the link
        // is treated as one for a normal tier.
        if (const std::optional<int> parsed = ParseInt(seriesEntry->second); parsed && *parsed >= 1) {
            if (!leagues->isChampionsCapabilityEnabled()) {
                KivoLogger::LogError(
                    "Skipping Seasons Badges Restore: Trying to add series when champions feature isn't available");
                return false;
            }
            const int championsTiers =
                leagues->leaguesConfiguration
                    ? static_cast<int>(leagues->leaguesConfiguration->championsTierDefinitions().size())
                    : 0;
            // With a series, the tier in the link counts from 1 within the champions tiers instead
            // of being an index into all tiers.
            if (*tier < 1 || *tier > championsTiers) {
                KivoLogger::LogErrorFormat(
                    "Skipping Seasons Badges Restore: Champions tier out of range {0} expecting less than {1}", *tier,
                    championsTiers);
                return false;
            }
            series = *parsed;
            // Turns the position into an overall index: if the champions tiers start at 20, tier 3
            // becomes 22.
            tier = config->GetStartOfChampionsTiers() + *tier - 1;
        }
    }
    // The shift above can carry the tier past the end of the list, so the points come from the
    // last entry in that case, while the badge keeps the shifted tier.
    const Shared<TavoLeaguesTierDefinition>& definition = tiers[std::min<size_t>(*tier, tiers.size() - 1)];
    archives().RestoreBadges(*count, *tier, definition ? definition->pointsToCompleteTier() : 0, series);
    return true;
}
