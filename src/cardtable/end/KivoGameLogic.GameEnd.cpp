// Game won and game lost, and the reports both send.
#include "cardtable/logic/KivoGameLogic.h"
#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/conversion/KivoConversionValueAnalytics.h"
#include "analytics/events/KivoAnalyticsKeys.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/deals/KivoStatistics.h"
#include "cardtable/hints/KivoHintManager.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoAppRater.h"
#include "core/prompts/KivoNickname.h"
#include "core/time/KivoDateTime.h"
#include "core/timers/KivoTimerBase.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/service/KivoIWinningDealsManagerBase.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "engine/base/Culture.h"
#include "engine/base/DateTime.h"
#include "events/braintraining/KivoBrainTrainingEventsManager.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/model/KivoIEventManager.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/progression/KivoProgressionManager.h"
#include "liveops/timedevents/KivoTimedEventLibraryManager.h"
#include "ui/manager/KivoUIManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/puzzles/KivoPuzzleManager.h"
#include "weekly/winningdeals/KivoPlayableWinningDealsManager.h"

namespace {
// Weekly deals are told by the deal's type, while the other events are asked through their
// managers' IsPlayingEventDeal.
bool IsWeeklyDeal(const Shared<KivoDealBase>& deal) { return deal && deal->type == KivoDealBase::Type::WeeklyEvent; }
}  // namespace

namespace {
using DealType = KivoDealBase::Type;

KivoStatistics* Statistics(const KivoGameLogic& logic) { return logic.statisticsBase(); }

int GamesEverWon(const KivoGameLogic& logic) {
    KivoStatistics* stats = Statistics(logic);
    // Without statistics the count is 0, which ReportMilestoneGameWonEvents treats as no
    // milestone.
    return stats ? stats->GetNumGamesEverWon() : 0;
}

// Does nothing when the analytics manager or its conversion part is absent, so callers need not
// check.
void LogConversion(KivoConversionEventType type, int value) {
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance())
        if (KivoConversionValueAnalytics* conversion = analytics->conversionAnalytics())
            conversion->LogEvent(type, value);
}

bool FirebaseDealEvents() {
    Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance();
    return analytics && analytics->shouldSendFirebaseDealEvents();
}

/// The event manager of the current deal when it is an enabled objective event that wants its own
/// winning sequence; null without the events hub.
KivoIObjectiveEventManager* ObjectiveEventWantingWinningSequence() {
    if (!KivoEventsHubManager::IsFeatureAvailable()) return nullptr;
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    if (!logic) return nullptr;
    KivoIEventManager* owner = KivoEventsHubManager::instance()->GetEventManagerForDeal(logic->currDealBase());
    // The cast of a null owner yields null, so a deal that no event manages ends here too.
    // `objective` must be tested first below, because it also guards the use of `owner`.
    auto* objective = dynamic_cast<KivoIObjectiveEventManager*>(owner);
    return objective && owner->IsFeatureEnabled() && objective->ShouldShowObjectiveWinningSequence() ? objective
                                                                                                     : nullptr;
}

bool ObjectiveEventWantsWinningSequence() { return ObjectiveEventWantingWinningSequence() != nullptr; }
}  // namespace

// ---- lost

bool KivoGameLogic::CanGameBeLost(KivoGameLogicState* state) {
    // A finished game cannot be lost again. HandleDataForGameLost and HandleDataForGameWon clear
    // gameInProgress, which makes this the guard against counting one deal twice.
    if (!state || !state->gameInProgress) return false;
    // Event deals can be lost before the first move; other deals need at least one. Leaving an
    // untouched random deal is therefore no loss, while leaving an untouched weekly deal is.
    if (KivoWeeklyEventsManager::IsFeatureAvailable() && IsWeeklyDeal(state->currDealBase())) return true;
    if (KivoHolidayEventsManager::IsFeatureAvailable() && KivoHolidayEventsManager::instance()->IsPlayingEventDeal())
        return true;
    if (KivoTravelEventsManager::IsFeatureAvailable() && KivoTravelEventsManager::instance()->IsPlayingEventDeal())
        return true;
    if (KivoTravelSouvenirEventsManager::IsFeatureAvailable() &&
        KivoTravelSouvenirEventsManager::instance()->IsPlayingEventDeal())
        return true;
    return state->movesMade > 0;
}

void KivoGameLogic::CheckForLostGame(KivoGameLogicState* state, bool replayingSameDeal) {
    Shared<KivoDealBase> deal = currDealBase();
    // Stands before the CanGameBeLost test, so a multiplayer match is forfeited even when no move
    // has been made.
    if (IsGameInProgress() && deal && deal->type == DealType::Multi && IsPlayingMultiplayerMatch())
        OnMultiplayerMatchForfeited(true);
    if (!CanGameBeLost(state)) return;
    // Starting the same deal over sends no loss event and leaves the loss statistics alone. Goals
    // and event managers below are still told; all but brain training also learn that it is a
    // replay.
    if (!replayingSameDeal) OnGameLost();
    // A replay needs the extra consent of ShouldSendDealCollectionReportOnReplay; a real loss
    // depends on the general switch alone.
    if ((!replayingSameDeal || ShouldSendDealCollectionReportOnReplay()) && ShouldSendDealCollectionReport())
        SendDealCollectionReport(false, deal);
    if (KivoGoalsManager::IsGoalsEnabled()) KivoGoalsManager::instance()->GameLost(replayingSameDeal);
    if (KivoHolidayEventsManager::IsFeatureAvailable() && KivoHolidayEventsManager::instance()->IsPlayingEventDeal())
        KivoHolidayEventsManager::instance()->OnEventDealReset(replayingSameDeal);
    if (KivoTravelEventsManager::IsFeatureAvailable() && KivoTravelEventsManager::instance()->IsPlayingEventDeal())
        KivoTravelEventsManager::instance()->OnEventDealReset(replayingSameDeal);
    if (KivoTravelSouvenirEventsManager::IsFeatureAvailable() &&
        KivoTravelSouvenirEventsManager::instance()->IsPlayingEventDeal())
        KivoTravelSouvenirEventsManager::instance()->OnEventDealReset(replayingSameDeal);
    if (KivoBrainTrainingEventsManager::IsFeatureAvailable() &&
        KivoBrainTrainingEventsManager::instance()->IsPlayingEventDeal())
        KivoBrainTrainingEventsManager::instance()->OnEventDealReset();
    if (KivoWeeklyEventsManager::IsFeatureAvailable() && IsWeeklyDeal(deal))
        KivoWeeklyEventsManager::instance()->OnEventDealReset(replayingSameDeal);
}

void KivoGameLogic::LoseGame(bool isReplay) {
    // Tested before anything is touched, so a game that cannot be lost keeps its dealing
    // animation, HUD and timers as they are.
    if (!CanGameBeLost(logicStateBase())) return;
    // Finish the deal animation at once: the cards must rest before the loss is recorded.
    if (gameState() == State::Dealing) {
        HandleDealFinished();
        if (KivoPlayfield* playfield = playfieldBase()) playfield->PositionAllCards();
    }
    // Must run before HandleDataForGameLost. That call clears gameInProgress, after which
    // CanGameBeLost would refuse and the loss would go unrecorded.
    CheckForLostGame(logicStateBase(), isReplay);
    HandleDataForGameLost();
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
        ui->SetUIForAfterGame();
        ui->ShowHUD(true);
    }
    // The game is over, so a pending check for remaining moves has nothing left to report on.
    CancelOutOfMovesCheckTimer();
    // The popup appears only when no other view is open. Otherwise the event's current deal is not
    // cleared here either, since clearing and popup go together. The weekly branch below follows
    // the same rule.
    if (KivoHolidayEventsManager::IsFeatureAvailable() && KivoHolidayEventsManager::instance()->IsPlayingEventDeal())
        if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && !ui->IsViewDisplayed()) {
            KivoHolidayEventsManager::instance()->ClearCurrDeal();
            KivoHolidayEventsManager::instance()->ShowEventFailedPopup();
        }
    if (KivoWeeklyEventsManager::IsFeatureAvailable() && IsWeeklyDeal(currDealBase()))
        if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && !ui->IsViewDisplayed()) {
            KivoWeeklyEventsManager::instance()->ClearCurrDeal();
            ui->ShowWeeklyEventDealObjectiveFailedPopup();
        }
}

void KivoGameLogic::OnGameLost() {
    KivoGameLogicState* state = logicStateBase();
    Shared<KivoDealBase> deal = state ? state->currDealBase() : nullptr;

    // The null result marks a loss. The parameters are built before UpdateGameLostStatistics runs,
    // so any statistics they draw on do not yet include this game.
    ParamSet parameters = GameEndAnalyticsParameters(deal, nullptr);
    if (KivoDailyStreakManager::IsFeatureAvailable())
        parameters.Set(KivoAnalyticsKeys::CURRENT_DAILY_STREAK_PARAM_KEY,
                       std::to_string(KivoDailyStreakManager::instance()->GetCurrentStreak()));
    // The parameters are moved through the hook and must be taken back from its return value.
    parameters = AddCustomGameLostParams(std::move(parameters));
    // Flurry gets its event before the Treasure Data fields are added. Moving this call below the
    // next one would send those fields to Flurry as well.
    KivoAnalyticsManager::LogEvent(AnalyticsServices::Flurry, "Game lost", parameters);
    AddCustomTreasureDataEndGameParameters(parameters, deal, nullptr);
    // The services are bit flags, so one call reaches Treasure Data and, when deal events are
    // switched on for it, Firebase.
    int sinks = AnalyticsServices::TreasureData | (FirebaseDealEvents() ? AnalyticsServices::Firebase : 0);
    KivoAnalyticsManager::LogEvent(sinks, "Game lost", parameters);

    if (KivoStatistics* stats = Statistics(*this)) stats->UpdateGameLostStatistics(deal.get(), state);
    lastGameScoreInfo = std::string(LAST_GAME_INFO_LOST);
    if (KivoHintManager* hints = hintManagerBase()) hints->ClearCardHighlights();
}

// Passes the parameters through unchanged; it is the place for a game's own additions to the loss
// event.
KivoGameLogic::ParamSet KivoGameLogic::AddCustomGameLostParams(ParamSet parameters) { return parameters; }

void KivoGameLogic::HandleDataForGameLost() {
    if (KivoGameLogicState* state = logicStateBase()) {
        state->gameInProgress = false;
        // Paused and not reset, so the elapsed time can still be read after the game.
        if (state->gameplayTimer) state->gameplayTimer->Pause();
    }
}

// ---- won

void KivoGameLogic::HandleDataForGameWon() {
    if (KivoGameLogicState* state = logicStateBase()) {
        // Once this is cleared ShouldDoWinningSequence returns false, so a repeated OnGameWon
        // cannot award the same win again.
        state->gameInProgress = false;
        if (state->gameplayTimer) state->gameplayTimer->Pause();
    }
}

bool KivoGameLogic::ShouldDoWinningSequence() {
    KivoGameLogicState* state = logicStateBase();
    return !IsSpecialGameDealt() && state && state->gameInProgress;
}

bool KivoGameLogic::ShouldAttemptToAwardPuzzlePieces() {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    if (!KivoPuzzleManager::instance() || !gm || !gm->PuzzleFeaturesEnabled()) return false;
    Shared<KivoDealBase> deal = currDealBase();
    // A missing deal is treated as a random one and may still earn a piece. Weekly deals qualify
    // too, unlike daily deals and the other timed events.
    const DealType type = deal ? deal->type : DealType::Random;
    return type != DealType::Daily && type != DealType::HolidayEvent && type != DealType::TravelEvent &&
           type != DealType::TravelSouvenirEvent;
}

// Does nothing by itself; both the winning and the losing path call it with the outcome and the
// deal.
void KivoGameLogic::SendDealCollectionReport(bool won, const Shared<KivoDealBase>& deal) {
    (void)won;
    (void)deal;
}

void KivoGameLogic::PlayVictorySound() {
    // An objective event's own sound replaces the usual victory sound, so the two are not played
    // over each other.
    if (KivoIObjectiveEventManager* objective = ObjectiveEventWantingWinningSequence()) {
        objective->PlayObjectiveVictorySound();
        return;
    }
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&hooks->victorySound);
}

void KivoGameLogic::HandleUIForGameWon(const Shared<KivoDealBase>& deal, const Shared<KivoGameWonResult>& result,
                                       const KivoDailyChallengeResults& results) {
    (void)deal;
    (void)result;
    (void)results;
    // An objective event that runs its own winning sequence keeps the banner ads as they are.
    if (!ObjectiveEventWantsWinningSequence())
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->HidePlayfieldBannerAds(true);
    if (KivoHintManager* hints = hintManagerBase()) hints->ClearCardHighlights();
}

int KivoGameLogic::GetUserSolutionLength(KivoGameLogicState* state) {
    return state ? static_cast<int>(state->moveDataStack.size()) : 0;
}

bool KivoGameLogic::ShouldReportNewDealsOrSolutions(KivoGameLogicState* state) {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    // Off unless the ad parameters switch it on. Debug wins are kept out in any case, because they
    // are no real solutions.
    bool dc2 = ads && ads->GetAdParamBool("DC2", false);
    if (wasDebugWin || !dc2 || !state) return false;
    Shared<KivoDealBase> deal = state->currDealBase();
    if (!deal) return false;
    switch (deal->type) {
        case DealType::Random:
            return true;
        case DealType::Winning:
        case DealType::Numbered:
            // For deals that come with a solution, only a shorter one is news. A random deal is
            // reported on any win.
            return DidUserBeatSolutionMoves(state);
        default:
            return false;
    }
}

bool KivoGameLogic::DidUserBeatSolutionMoves(KivoGameLogicState* state) {
    Shared<KivoDealBase> deal = state ? state->currDealBase() : nullptr;
    if (!deal || !deal->CanViewShowMeHowToWin()) return false;
    int s = deal->GetNumSolutionMoves();
    int u = GetUserSolutionLength(state);
    // The player must be strictly shorter, and both lengths must be known. Against 120 solution
    // moves, 118 counts, 120 does not, and an empty move stack does not either.
    return u < s && s > 0 && u > 0;
}

bool KivoGameLogic::ShouldSendDealCollectionReport() {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    // On by default: with no ad manager, or no such parameter, the report is sent.
    return !ads || ads->GetAdParamBool("DealCollection_Enabled", true);
}

void KivoGameLogic::UpdateLocalLeaderboardsOnGameWon(const Shared<KivoDealBase>& deal,
                                                     const Shared<KivoGameWonResult>& result) {
    (void)deal;
    (void)result;
}

bool KivoGameLogic::HasWinningDealLeaderboards(const Shared<KivoDealBase>& deal) {
    return deal && deal->CanViewShowMeHowToWin();
}

void KivoGameLogic::UpdateWinningDealLeaderboardOnGameWon(const Shared<KivoDealBase>& deal,
                                                          const Shared<KivoGameWonResult>& result) {
    if (!HasWinningDealLeaderboards(deal) || !result) return;
    // A deal whose manager keeps no winning-deal results fails the cast and gets no leaderboard.
    auto* manager = dynamic_cast<KivoIWinningDealsManagerBase*>(GetWinningDealManagerForDeal(deal));
    if (!manager) return;
    // Stored in the result before reporting, so the winning flow has the figures even for a player
    // without a nickname. Only the report further down needs a valid one.
    result->winningDealLeaderboardResults =
        MakeShared<KivoWinningDealLeaderboardResults>(manager->UpdateWinningDealResults(deal, result.get()));
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    if (game && game->nicknameManager && game->nicknameManager->HasValidNickname())
        manager->ReportWinningDealResults(deal, result.get());
}

KivoDailyChallengeStatus KivoGameLogic::GetDailyChallengeStatusForResult(const Shared<KivoDealBase>& deal,
                                                                         const Shared<KivoGameWonResult>& result) {
    (void)result;
    // The day is the server's, on which the challenge was dealt, so that the device clock moves no crown.
    Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
    const DateTime lastDealt = daily ? daily->lastDailyChallengeDealtAtTime : KivoDailyChallengesManager::ServerNow();
    // Whole days are compared, not times. A challenge for the 5th that was dealt on the 5th or
    // earlier is on time, whenever it is finished; dealt on the 6th it is late. A null deal counts
    // as late.
    return deal && lastDealt.date() <= deal->date.date() ? KivoDailyChallengeStatus::CompletedOnTime
                                                         : KivoDailyChallengeStatus::CompletedLate;
}

KivoDailyChallengeResults KivoGameLogic::GetGameWonDailyChallengeResults(const Shared<KivoDealBase>& deal,
                                                                         const Shared<KivoGameWonResult>& result) {
    KivoDailyChallengeResults results;
    Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
    // Anything but a daily deal, and a missing manager, yields the default value, which stands for
    // nothing earned.
    if (!deal || deal->type != DealType::Daily || !daily) return results;
    KivoDailyChallengesArchives& archives = daily->archives();
    // This and nextBefore must be read before SetDataForDay, which records the win; read
    // afterwards, the day would already look completed and the trophy change could not be seen.
    const bool completedBefore =
        KivoDailyChallengesArchives::HasChallengeBeenCompleted(archives.GetArchiveForDay(deal->date, false));
    const KivoDailyChallengeTrophyType nextBefore = archives.GetNextTrophyForMonth(deal->date);
    const KivoDailyChallengeStatus status = GetDailyChallengeStatusForResult(deal, result);
    daily->SetDataForDay(deal->date, status, result ? result->score() : 0, result ? result->time() : 0,
                         result ? result->moves() : 0);
    daily->RefreshNotifications();
    // When the month's next trophy moves on, the one that was next has just been reached, so the
    // old value is the prize.
    if (archives.GetNextTrophyForMonth(deal->date) != nextBefore) results.trophyEarned = nextBefore;
    // Winning a completed day again still updates its data but brings no second crown.
    results.crownEarned = completedBefore ? KivoDailyChallengeStatus::Viewed : status;
    // The played deal is removed first, so that FillCache can fill its place.
    daily->RemoveDealFromCache(deal);
    daily->FillCache();
    return results;
}

void KivoGameLogic::OnGameWon() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance())
        ui->DismissToastsOfType(KivoUIManager::ToastType::GoalProgress);
    // Logged before the ShouldDoWinningSequence test, so a win that stops there still counts for
    // the daily streak, unless the streak manager excludes the deal.
    if (KivoDailyStreakManager::IsFeatureAvailable() &&
        !KivoDailyStreakManager::instance()->ShouldAvoidLoggingStreakForCurrentDeal())
        KivoDailyStreakManager::instance()->LogDailyWinStreak(KivoDateTime::Now(), true, true);

    if (!ShouldDoWinningSequence()) return;
    if (ShouldPlayVictorySoundImmediately()) PlayVictorySound();
    // Comes after the test above, which needs gameInProgress still set, and before the result is
    // gathered, so that the timer stands still.
    HandleDataForGameWon();

    Shared<KivoDealBase> deal = logicStateBase() ? logicStateBase()->currDealBase() : nullptr;
    setGameWonResultBase(GetGameWonResults(deal));
    Shared<KivoGameWonResult> result = gameWonResultBase();

    // Everything that records or awards the win sits in this block. When statistics are not
    // logged, the interface and the winning sequences after it still run.
    if (ShouldLogStatisticsOnGameWon()) {
        UpdateWinningDealLeaderboardOnGameWon(deal, result);
        Shared<KivoDealBase> current = currDealBase();
        // Timed-event deals stay off the local leaderboards.
        if (current && current->type != DealType::HolidayEvent && current->type != DealType::WeeklyEvent &&
            current->type != DealType::TravelEvent && current->type != DealType::TravelSouvenirEvent)
            UpdateLocalLeaderboardsOnGameWon(deal, result);
        // Has to precede the experience award, which takes the crown and trophy into account.
        dailyChallengeResults = GetGameWonDailyChallengeResults(deal, result);
        if (result && KivoProgressionManager::IsProgressionEnabled())
            result->expResult = KivoProgressionManager::instance()->AddExpForGameWon(deal, &dailyChallengeResults);
        if (KivoGoalsManager::IsGoalsEnabled()) KivoGoalsManager::instance()->GameWon();
        if (result && ShouldAttemptToAwardPuzzlePieces())
            result->puzzleResult = KivoPuzzleManager::instance()->AwardNewPieceIfPossible();
        // An event's level counts only when its objective is met, not with the game alone.
        if (KivoHolidayEventsManager::IsFeatureAvailable() &&
            KivoHolidayEventsManager::instance()->IsPlayingEventDeal() && IsEventDealWon() &&
            KivoHolidayEventsManager::instance()->EvaluateDealObjectiveOnGameWon())
            KivoHolidayEventsManager::instance()->OnDealComplete();
        // The order of the tests matters: the objective is evaluated only for an event deal in
        // play that has been won.
        if (KivoTravelEventsManager::IsFeatureAvailable() &&
            KivoTravelEventsManager::instance()->IsPlayingEventDeal() && IsEventDealWon() &&
            KivoTravelEventsManager::instance()->EvaluateDealObjectiveOnGameWon())
            KivoTravelEventsManager::instance()->OnDealComplete();
        if (KivoTravelSouvenirEventsManager::IsFeatureAvailable() &&
            KivoTravelSouvenirEventsManager::instance()->IsPlayingEventDeal() && IsEventDealWon() &&
            KivoTravelSouvenirEventsManager::instance()->EvaluateDealObjectiveOnGameWon())
            KivoTravelSouvenirEventsManager::instance()->OnDealComplete();
        // Jigsaw deals have no objective test here, so any win completes them.
        if (KivoJigsawEventsManager::IsFeatureAvailable() && KivoJigsawEventsManager::instance()->IsPlayingEventDeal())
            KivoJigsawEventsManager::instance()->OnDealComplete();
        // A weekly deal counts only when its objective is met, not with the game alone.
        if (KivoWeeklyEventsManager::IsFeatureAvailable() && IsWeeklyDeal(current) && IsEventDealWon() &&
            KivoWeeklyEventsManager::instance()->EvaluateDealObjectiveOnGameWon())
            KivoWeeklyEventsManager::instance()->OnDealComplete();
        HandleGameWonForAdditionalGameFeatures();
        // Saving comes after the awards above so that they are all stored. Games that save later
        // by themselves skip it.
        if (!SavesAfterGameWon())
            if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance()) gm->SavePreferences(true);
        // Runs after the experience and puzzle results are filled in, because the analytics
        // parameters are built from the result.
        ReportGameWonAnalytics(deal, result, dailyChallengeResults);
        if (ShouldReportNewDealsOrSolutions(logicStateBase())) ReportNewDealOrSolution(logicStateBase(), result);
        if (ShouldSendDealCollectionReport()) SendDealCollectionReport(true, currDealBase());
    }

    // From here on the steps apply to every win that got past ShouldDoWinningSequence, logged or
    // not.
    StopAutoComplete();
    HandleUIForGameWon(deal, result, dailyChallengeResults);
    if (Ref<KivoPlayableWinningDealsManager> winning = KivoPlayableWinningDealsManager::instance())
        winning->FillCache();
    if (Ref<KivoTimedEventLibraryManager> library = KivoTimedEventLibraryManager::instance()) library->OnGameWon();
    QueueWinningSequences(deal, dailyChallengeResults);
    lastGameScoreInfo = std::string(LAST_GAME_INFO_WON);
    currGameWonDateTime = DateTime::Now();
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance())
        if (gm->appRater) gm->appRater->PrepareRaterIfNeeded();
}

namespace {
// Progression's figures join a game-won event without replacing what it already carries.
void AddProgressionEventInformation(AnalyticsParams& parameters) {
    if (!KivoProgressionManager::IsProgressionEnabled()) return;
    // TryAdd keeps a value the event already has under the same key, so the order of calls decides
    // which one wins.
    for (auto& [key, value] : KivoProgressionManager::instance()->GetProgressionEventInformation())
        parameters.TryAdd(key, value);
}
}  // namespace

// ---- analytics

KivoGameLogic::ParamSet KivoGameLogic::GetParamsForGameWonAnalyticEvent(const Shared<KivoDealBase>& deal,
                                                                        const Shared<KivoGameWonResult>& result) {
    (void)result;
    ParamSet parameters;
    parameters.Set("shuffle", GetShuffleTypeString(deal));
    if (Ref<KivoUIManager> ui = KivoUIManager::instance())
        parameters.Set("orientation", ui->GetCurrentDeviceAndOrientationString());
    if (deal) parameters.Set("layout", deal->GetAnalyticsNameForLayout());
    AddProgressionEventInformation(parameters);
    if (deal && deal->type == DealType::Daily)
        parameters.Set("DailyChallengeDate", DateTime::Now().ToShortDateString());
    return parameters;
}

void KivoGameLogic::ReportGameWonAnalytics(const Shared<KivoDealBase>& deal, const Shared<KivoGameWonResult>& result,
                                           const KivoDailyChallengeResults& results) {
    (void)results;
    if (!ShouldReportGameWonEvent()) return;
    ParamSet parameters = GameEndAnalyticsParameters(deal, result.get());
    bool daily = deal && deal->type == DealType::Daily;
    // The fixed pattern and invariant culture give the same text under any device language. It is
    // the day of the win, not the date of the challenge.
    if (daily) parameters.Add("DailyChallengeDate", DateTime::Now().ToString("MM/dd/yyyy", Culture::Invariant()));
    if (KivoDailyStreakManager::IsFeatureAvailable())
        parameters.Set(KivoAnalyticsKeys::DAILY_STREAK_FREEZE_EARNED,
                       std::string(KivoDailyStreakManager::instance()->pendingFreezeAward ? "True" : "False"));
    // Flurry gets the short set. The progression, goals, puzzle and streak figures added below go
    // to the other services only.
    KivoAnalyticsManager::LogEvent(AnalyticsServices::Flurry, "Game won", parameters);

    AddProgressionEventInformation(parameters);
    if (KivoGoalsManager::IsGoalsEnabled()) {
        std::map<std::string, std::string> goals;
        KivoGoalsManager::instance()->AddGoalsParameters(goals);
        for (const auto& [key, value] : goals) parameters.Set(key, value);
    }
    if (Ref<KivoPuzzleManager> puzzles = KivoPuzzleManager::instance()) {
        std::map<std::string, std::string> puzzle;
        puzzles->AddPuzzleDealParameters(puzzle, result.get());
        for (const auto& [key, value] : puzzle) parameters.Set(key, value);
    }
    if (Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance())
        parameters.Set("totalDailyChallengeJeweledCrowns",
                       std::to_string(manager->archives().totalChallengesCompletedOnTime));
    if (KivoDailyStreakManager::IsFeatureAvailable()) {
        Ref<KivoDailyStreakManager> streak = KivoDailyStreakManager::instance();
        parameters.Set(KivoAnalyticsKeys::CURRENT_DAILY_STREAK_PARAM_KEY, std::to_string(streak->GetCurrentStreak()));
        // Sent only when true, so a missing key means that the week is not perfect.
        if (streak->IsPerfectWeek())
            parameters.Set(KivoAnalyticsKeys::DAILY_STREAK_PERFECT_WEEK_PARAM_KEY, std::string("True"));
    }
    AddCustomTreasureDataEndGameParameters(parameters, deal, result.get());
    int sinks = AnalyticsServices::TreasureData | (FirebaseDealEvents() ? AnalyticsServices::Firebase : 0);
    KivoAnalyticsManager::LogEvent(sinks, "Game won", parameters);

    ReportMilestoneGameWonEvents();
    LogConversion(KivoConversionEventType::GamesWon, GamesEverWon(*this));
    ReportGameWonAnalyticConversionEvent();
    // Replaying a daily deal does not log another completed challenge.
    if (daily && !IsCurrGameReplay()) {
        if (Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance())
            LogConversion(KivoConversionEventType::DailyChallengeCompleted,
                          manager->archives().totalChallengesCompleted);
    }
}

void KivoGameLogic::ReportGameWonAnalyticConversionEvent() {
    LogConversion(KivoConversionEventType::GamesWon, GamesEverWon(*this));
}

void KivoGameLogic::ReportMilestoneGameWonEvents() {
    if (!ShouldReportMilestoneGameWonEvents()) return;
    int won = GamesEverWon(*this);
    // Equality makes each milestone fire on the one win that reaches it: the 1st and the 100th
    // send an event, the 2nd and the 101st do not.
    if (won == 1 || won == 100)
        KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "Games Won: " + std::to_string(won), nullptr);
}
