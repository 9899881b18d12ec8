/*
 * Puts the card-game features' rules around the base game logic: many overrides here run a check
 * of their own and then hand over to the base. Remote values feed the ad pattern, which decides,
 * at a deal where the base allows an ad, whether one is due; a counter shared by
 * ShouldShowAdForDeal and ResumeDealAfterAd marks the place in the pattern. League, tournament,
 * daily challenge and report card managers are asked for visuals, deals, results and end-of-game
 * steps. Suspending a league game takes its data before the table is cleared.
 */
#include "cardtable/logic/TavoGameLogic.h"

#include "cardtable/cards/KivoBackground.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/cards/TavoCustomizationOptions.h"
#include "cardtable/deals/KivoDealDescription.h"
#include "cardtable/logic/TavoGameLogicState.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "daily/challenger/TavoDailyChallengerManager.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "engine/base/StringUtil.h"
#include "engine/scene/Reflect.h"
#include "goals/achievements/TavoAchievementsManager.h"
#include "goals/daily/TavoGoalsManager.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/ladder/TavoILeaguesGameLogic.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "online/TavoOnlineGameManager.h"
#include "services/notifications/KivoNotificationManager.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "social/reportcard/TavoReportCardHighlightsAnimationSequence.h"
#include "social/reportcard/TavoReportCardManager.h"
#include "ui/manager/KivoUIManager.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(TavoGameLogic) {}

TavoCustomizationOptions* TavoGameLogic::tavoCustomizationOptions() const {
    return dynamic_cast<TavoCustomizationOptions*>(playCustomizationOptions.get());
}

// Null when there is no player state or when it is not a TavoGameLogicState, so the result needs a
// null test.
TavoGameLogicState* TavoGameLogic::GetTavoPlayerLogicStateBase() const {
    return dynamic_cast<TavoGameLogicState*>(playerLogicStateBase());
}

// ---- life cycle and remote values

void TavoGameLogic::DoFirstUpdate() {
    KivoGameLogic::DoFirstUpdate();
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->RegisterNotificationProvider(this);
}

std::vector<KivoNotification> TavoGameLogic::GetLocalNotificationsToSchedule() {
    std::vector<KivoNotification> notifications;
    if (supportsGameInProgressNotifications()) AddGameInProgressNotifications(notifications);
    return notifications;
}

// Without remote config the pattern is switched off and the reset time is 60 minutes. These match
// the defaults passed for absent keys, so both routes end alike.
void TavoGameLogic::LoadFirebaseRemoteConfigData() {
    KivoGameLogic::LoadFirebaseRemoteConfigData();
    KivoFirebaseRemoteConfig* remote = KivoFirebaseRemoteConfig::current();
    if (!remote) {
        SetVariableAdPattern("", false);
        SetVariableAdResetTimer(60);
        return;
    }
    SetVariableAdPattern(remote->GetRemoteConfigValueString(std::string(VARIABLE_RATIO_AD_PATTERN_KEY), ""),
                         remote->GetRemoteConfigValueBool(std::string(VARIABLE_RATIO_ADS_KEY), false));
    SetVariableAdResetTimer(remote->GetRemoteConfigValueInt(std::string(VARIABLE_RATIO_AD_PATTERN_RESET_KEY), 60));
}

// ---- the variable-ratio ad pattern

void TavoGameLogic::SetVariableAdPattern(const std::string& patternText, bool enabled) {
    // Provisional: a list that fails to parse or has fewer than two entries turns the flag off
    // again at the end. When disabled here, the old list stays in place, unread while the flag is
    // false.
    variableRatioAdsEnabled = enabled;
    if (!enabled) return;
    std::vector<int> pattern;
    size_t start = 0;
    while (true) {
        size_t comma = patternText.find(',', start);
        std::string_view piece =
            std::string_view(patternText).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::optional<int32_t> value = ParseInt(Str::Trim(piece));
        // One piece that is not a number discards the whole list: "1, 3, 6" gives 1, 3 and 6 once
        // trimmed, while "1,x,6" ends empty and leaves the pattern off.
        if (!value) {
            pattern.clear();
            break;
        }
        pattern.push_back(*value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    variableRatioAdPattern = std::move(pattern);
    // Two entries are the least that give a step, which CanShowVariableRatioAd needs to extend the
    // list.
    if (variableRatioAdPattern.size() <= 1) variableRatioAdsEnabled = false;
}

void TavoGameLogic::UpdateVariableRatioAdCounterForPatternResetTimer() {
    if (!variableRatioAdsEnabled) return;
    // On the UTC clock: the reset comes after its minutes of real time when the clocks change meanwhile.
    DateTime now = DateTime::UtcNow();
    // The reset period runs from the latest check made at count 2, so time spent at count 1 is
    // left out. With 60 minutes, a check at count 5 made 61 minutes after that one puts the
    // counter back to 1.
    if (variableRatioAdCounter == 2) variableRatioAdCounterStartTime = now;
    if ((now - variableRatioAdCounterStartTime).totalMinutes() >= variableRatioAdPatternResetTimer)
        variableRatioAdCounter = 1;
}

// A count found in the pattern returns true and stays put until ResumeDealAfterAd moves it on; a
// miss moves it on here. The call therefore changes state and belongs once per deal. With 1, 3, 6
// and no reset, the 1st, 3rd and 6th checks return true, provided each ad ends in
// ResumeDealAfterAd.
bool TavoGameLogic::CanShowVariableRatioAd() {
    if (!variableRatioAdsEnabled) return false;
    UpdateVariableRatioAdCounterForPatternResetTimer();
    size_t n = variableRatioAdPattern.size();
    // Once the count passes the last entry, the list grows by ten more at the spacing of its last
    // two: 1, 3, 6 at count 7 gains 9, 12 and so on up to 36. Without this no ad would be due
    // after the 6th until a reset.
    if (n >= 2 && variableRatioAdCounter > variableRatioAdPattern.back()) {
        int last = variableRatioAdPattern[n - 1];
        int step = last - variableRatioAdPattern[n - 2];
        for (int i = 1; i <= 10; ++i) variableRatioAdPattern.push_back(last + step * i);
    }
    for (int entry : variableRatioAdPattern)
        if (entry == variableRatioAdCounter) return true;
    ++variableRatioAdCounter;
    return false;
}

bool TavoGameLogic::ShouldShowAdForDeal(const Shared<KivoDealBase>& deal, bool isReplay,
                                        std::string& suppressionReason) {
    suppressionReason.clear();
    // The base goes first: a deal it refuses must not reach CanShowVariableRatioAd, which would
    // use up a count.
    if (!KivoGameLogic::ShouldShowAdForDeal(deal, isReplay, suppressionReason)) return false;
    // CanShowVariableRatioAd answers false while the pattern is off, so the flag is tested first
    // to let the base's yes stand.
    if (!variableRatioAdsEnabled || CanShowVariableRatioAd()) return true;
    suppressionReason = "VariableAd";
    return false;
}

void TavoGameLogic::ResumeDealAfterAd() {
    // Moves past the matching count that CanShowVariableRatioAd left in place; otherwise the next
    // check would find the same entry and call for an ad again.
    if (variableRatioAdsEnabled) IncrementVariableRatioAdCounter();
    KivoGameLogic::ResumeDealAfterAd();
}

void TavoGameLogic::ResumeDeal() {
    KivoGameLogic::ResumeDeal();
    // The wiggle starts at three unclaimed achievements. The enabled check comes first because the
    // manager is dereferenced right after it.
    if (TavoAchievementsManager::IsAchievementsEnabled() &&
        TavoAchievementsManager::instance()->GetNumberOfUnclaimedAchievements() > 2)
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->PlayGoalsButtonWiggleAnimation();
}

// ---- visuals

Shared<KivoCardBackDefinition> TavoGameLogic::GetCurrentCardBackForPlayfield() {
    // The tournament's card back applies to a tournament deal; when the tournament supplies none,
    // the base's choice is used.
    TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
    if (tourney && playCustomizationOptions && tourney->IsCurrentDealTournamentGame())
        if (Shared<KivoCardBackDefinition> back = tourney->GetTournamentCardBack(*playCustomizationOptions))
            return back;
    return KivoGameLogic::GetCurrentCardBackForPlayfield();
}

void TavoGameLogic::ChangeBackground(Shared<KivoBackgroundDefinition> background) {
    // Keeps the caller's choice even while a tournament shows its own background, which goes into
    // toShow alone. It is stored ahead of the playfield check, so the choice is kept without a
    // playfield too.
    currentBackground = std::move(background);
    Shared<KivoBackgroundDefinition> toShow = currentBackground;
    TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
    if (tourney && playCustomizationOptions && tourney->IsTournamentGameActive())
        if (Shared<KivoBackgroundDefinition> own = tourney->GetTournamentBackground(*playCustomizationOptions))
            toShow = own;
    KivoPlayfield* playfield = playfieldBase();
    if (!playfield) return;
    // The same definition can hold a new picture (a photo replaced under its file names): it is
    // shown again whenever it says its picture is out of date.
    if (playfield->background() && playfield->background()->bgDefinition == toShow &&
        !(toShow && toShow->ShouldReloadBackground()))
        return;
    playfield->ChangeBackground(toShow);
}

// ---- deals

void TavoGameLogic::DealNextDailyChallenge(const DateTime& currentChallengeDate, DealtCallback callback) {
    // When a challenge is dealt, the callback goes along to DealDailyChallenge; on the fallback
    // path it is called with false, after the league game has been resumed or started.
    if (Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance()) {
        KivoDailyChallengesArchives& archives = daily->archives();
        const DateTime next =
            archives.GetNextAvailableDailyChallengeDate(currentChallengeDate, KivoDailyChallengesManager::ServerNow());
        // Runs ahead of the completion test, so the challenger is updated for this date even if
        // nothing is dealt for it.
        if (Ref<TavoDailyChallengerManager> challenger = TavoDailyChallengerManager::TavoInstance())
            challenger->UpdateIsOpponentRevealedPreviouslyVariableForDateFromArchive(next);
        // A day already completed counts as no open day and falls through to the league table
        // below.
        if (!KivoDailyChallengesArchives::HasChallengeBeenCompleted(archives.GetArchiveForDay(next, false))) {
            DealDailyChallenge(next, std::move(callback));
            return;
        }
    }
    // With no open day to deal, the user goes back to the league table.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissDailyChallengesUI();
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance()) {
        if (leagues->HasLeaguesGameInProgress())
            leagues->ResumeGame();
        else
            leagues->StartGame();
    }
    DelegateExtensions::InvokeNullCheck(callback, false);
}

void TavoGameLogic::DealGameForDealDescription(const KivoDealDescription& description) {
    using Type = KivoDealBase::Type;
    // A tournament description is ignored and an online one goes to the online manager, so neither
    // reaches the base. With online play off, an online description does nothing.
    if (description.dealType == Type::TimedTourneyGame) return;
    if (description.dealType == Type::OnlineGame) {
        if (TavoOnlineGameManager::IsOnlineEnabled())
            if (Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance())
                online->OnPlayerInitiatesOnlineGameThroughUI("MPGoal");
        return;
    }
    KivoGameLogic::DealGameForDealDescription(description);
}

// Online and tournament deals match on type alone, with no further detail compared. Other types,
// and a null deal, are left to the base.
bool TavoGameLogic::DealMatchesDescription(const Shared<KivoDealBase>& deal, const KivoDealDescription& description) {
    using Type = KivoDealBase::Type;
    if (deal && deal->type == description.dealType &&
        (description.dealType == Type::OnlineGame || description.dealType == Type::TimedTourneyGame))
        return true;
    return KivoGameLogic::DealMatchesDescription(deal, description);
}

// ---- analytics

KivoGameLogic::ParamSet TavoGameLogic::PopulateChampionsAnalyticsParameters() {
    ParamSet parameters;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // Without a leagues manager, or with the champions capability off, the set stays empty and the
    // dealt and end hooks return no values.
    if (!leagues || !leagues->isChampionsCapabilityEnabled()) return parameters;
    parameters.Set("parameter_promotion_target_score",
                   Format("{0}", leagues->championsManager->GetEstimatedPointsToPromote()));
    parameters.Set("parameter_avg_activity",
                   Format("{0}", leagues->GetChampionAverageActivityDuringPreviousPromotion()));
    parameters.Set("parameter_champion_series", Format("{0}", leagues->GetChampionsSeries()));
    parameters.Set("parameter_best_leaguespoint", Format("{0}", leagues->GetCurrentHighestChampionsPoint()));
    return parameters;
}

// Deal and replay flag are ignored: the values are the league's at the moment of the call, and
// GameEndAnalyticsParameters returns the same set.
KivoGameLogic::ParamSet TavoGameLogic::GameDealtAnalyticsParameters(const Shared<KivoDealBase>&, bool) {
    return PopulateChampionsAnalyticsParameters();
}

KivoGameLogic::ParamSet TavoGameLogic::GameEndAnalyticsParameters(const Shared<KivoDealBase>&,
                                                                  const KivoGameWonResult*) {
    return PopulateChampionsAnalyticsParameters();
}

// ---- save and load

void TavoGameLogic::SaveMyData(KivoIStorageWriter& writer) {
    // The options share this object's storage under a key prefix; LoadMyData has to use the same
    // prefix to find them again.
    KivoGameLogic::SaveMyData(writer);
    if (playCustomizationOptions)
        writer.SaveMyDataWithPrefix(*playCustomizationOptions, CUSTOMIZATION_NEEDS_TO_BE_SEEN_KEY);
}

void TavoGameLogic::LoadMyData(KivoIStorageReader& reader) {
    KivoGameLogic::LoadMyData(reader);
    if (playCustomizationOptions)
        reader.LoadMyDataWithPrefix(*playCustomizationOptions, CUSTOMIZATION_NEEDS_TO_BE_SEEN_KEY);
}

// ---- the end of a game

void TavoGameLogic::UpdateWinningDealLeaderboardOnGameWon(const Shared<KivoDealBase>& deal,
                                                          const Shared<KivoGameWonResult>& result) {
    // The day's results are the game's, as its crown is: a round won records none.
    if (deal && deal->type == KivoDealBase::Type::Daily && KivoDailyChallengesManager::instance() &&
        (!HasGameBeenWon() || !IsEventDealWon()))
        return;
    // Deals of other types come straight here; a daily deal does so once both the game and its
    // event deal are won.
    KivoGameLogic::UpdateWinningDealLeaderboardOnGameWon(deal, result);
}

// Applies the same test as UpdateWinningDealLeaderboardOnGameWon. Change the two together, or a
// day could get its crown without its leaderboard result, or the reverse.
KivoDailyChallengeResults TavoGameLogic::GetGameWonDailyChallengeResults(const Shared<KivoDealBase>& deal,
                                                                         const Shared<KivoGameWonResult>& result) {
    // A round won is not the game won, nor a game the other side won: the day's crown waits for the user's win.
    if (deal && deal->type == KivoDealBase::Type::Daily && KivoDailyChallengesManager::instance() &&
        (!HasGameBeenWon() || !IsEventDealWon()))
        return {};
    return KivoGameLogic::GetGameWonDailyChallengeResults(deal, result);
}

std::vector<Shared<KivoIWinningSequence>> TavoGameLogic::GetFeaturesWinningSequences(
    const KivoDailyChallengeResults& dailyChallengeResults) {
    std::vector<Shared<KivoIWinningSequence>> list = KivoGameLogic::GetFeaturesWinningSequences(dailyChallengeResults);
    Shared<KivoDealBase> deal = currDealBase();
    // Either ending completes the game. After a single round, and on daily deals, the base's list
    // goes back unchanged.
    const bool complete = HasGameBeenWon() || HasDealBeenCompletedWithoutWin();
    if (!complete || !deal || deal->type == KivoDealBase::Type::Daily) return list;
    // The report card manager is dereferenced from here on, so this support check has to stay
    // ahead of it.
    if (!TavoPlayerProfileManager::Static_IsReportCardSystemSupported()) return list;
    TavoReportCardManager* reportCard = TavoPlayerProfileManager::instance()->reportCardManager.get();
    if (!reportCard->isReportCardHighlightsShownInGameFlow()) return list;
    auto stats = reportCard->CalculateStatisticsToShowOnReportCard();
    // Without statistics the highlights are left out; otherwise they come last, after the base's
    // sequences.
    if (!stats.empty()) list.push_back(MakeShared<TavoReportCardHighlightsAnimationSequence>(std::move(stats), false));
    return list;
}

// The cast succeeds when the derived game class also implements the league interface; other games
// go straight to the base's prompts. A true from the leagues hub ends the check, so the base's
// prompts are not tried.
bool TavoGameLogic::CheckForEndGamePrompts() {
    if (TavoLeaguesManager::IsLeaguesEnabled())
        if (auto* leaguesLogic = dynamic_cast<TavoILeaguesGameLogic*>(this);
            leaguesLogic && leaguesLogic->IsLeaguesDeal())
            if (TavoLeaguesManager::Instance()->OnLeaguesHubWillOpenSoon(nullptr)) return true;
    return KivoGameLogic::CheckForEndGamePrompts();
}

// Reads moveDataStack rather than totalMovesDataStack: the latter also holds undo records, so it
// would still have entries after every move had been taken back.
bool TavoGameLogic::IsUndoAvailableForCurrentState() {
    KivoGameLogicState* state = logicStateBase();
    return state && state->gameInProgress && !state->moveDataStack.empty();
}

void TavoGameLogic::SuspendLeaguesGame() {
    // With leagues off or no league game active nothing happens, so a game of another kind keeps
    // its table.
    if (!TavoLeaguesManager::IsLeaguesEnabled()) return;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues->IsLeaguesGameActive()) return;
    // The data has to be taken before CleanupGameToEmptyState at the end, which clears the table
    // and the current game it is made from.
    if (Shared<TavoSuspendedGame::TavoISuspendedGameData> data = GetSerializationData())
        leagues->SuspendCurrentLeaguesGame(data);
    if (KivoGoalsManager::IsGoalsEnabled()) {
        if (auto tavoGoals = KivoGoalsManager::instance().As<TavoGoalsManager>()) {
            tavoGoals->OnLeaguesGameSuspended();
        } else if (KivoGoalsManager::instance()) {
            // This game runs the plain daily goals on purpose: a warning, not an error at every suspension.
            Log::Warning("GoalsManager should inherit from TavoGoalsManager in games that use Tavo features.");
        }
    }
    CleanupGameToEmptyState();
}
