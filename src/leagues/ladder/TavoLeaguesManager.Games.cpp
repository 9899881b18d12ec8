/*
 * Connects the running game's logic with the ladder: starts, resumes, suspends and forfeits league
 * games, tells the optional managers about wins and losses, and turns final scores into points and
 * ranks. Scores enter through ProcessPendingLeaguesResultsIfNeeded: seats are ranked, each
 * placement earns points, the tier is sorted again, and the completion step promotes bots and
 * picks the next players. Previous points and ranks are saved before the points change. The
 * computer participants' simulated games use the same point routines, with scoringSimulatedGames
 * set to keep tournament scoring out.
 */
#include <algorithm>
#include <numeric>

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/TavoSuspendedGame.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/difficulty/TavoLeaguesDynamicDifficultyManager.h"
#include "leagues/ladder/TavoILeaguesGameLogic.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/points/TavoLeaguesPointsAllocationManager.h"
#include "leagues/rematch/TavoLeaguesRematchManager.h"
#include "leagues/rulesets/TavoLeaguesRulesetManager.h"
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"

// ---- the game's logic

KivoGameLogic* TavoLeaguesManager::GetGameLogic() const {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    return gm ? gm->gameLogicBase() : nullptr;
}

TavoILeaguesGameLogic* TavoLeaguesManager::GetLeaguesGameLogic() const {
    // A dynamic_cast of null gives null, so one check by the caller covers both a missing game and
    // a logic without this interface.
    return dynamic_cast<TavoILeaguesGameLogic*>(GetGameLogic());
}

// Suspending is a separate interface, so a logic may deal league games without being able to put
// them aside; callers check for each on its own.
TavoILeaguesSuspendGameLogic* TavoLeaguesManager::GetLeaguesSuspendGameLogic() const {
    return dynamic_cast<TavoILeaguesSuspendGameLogic*>(GetGameLogic());
}

// ---- game flow

void TavoLeaguesManager::StartGame() {
    // The tournament game must be put aside before the deal, while it is still the logic's current
    // game.
    if (TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
        tourney && tourney->IsTournamentGameActive())
        if (auto* tournamentLogic = dynamic_cast<TavoITimedTourneySuspendGameLogic*>(GetGameLogic()))
            tournamentLogic->SuspendTournamentGame();
    if (TavoILeaguesGameLogic* logic = GetLeaguesGameLogic()) logic->DealNewLeaguesGame();
}

void TavoLeaguesManager::ResumeGame() {
    KivoGameLogic* logic = GetGameLogic();
    // A league game already running on the table wins over a saved one; going on would resume or
    // deal over it.
    if (IsLeaguesGameActive() && logic && logic->IsGameInProgress()) return;
    // With nothing saved a new round is dealt, not a new game as in StartGame. If a game is saved
    // but the logic can't suspend and resume, nothing happens.
    if (!HasSuspendedLeaguesGameSaved()) {
        if (TavoILeaguesGameLogic* leagues = GetLeaguesGameLogic()) leagues->DealNewLeaguesRound();
    } else if (TavoILeaguesSuspendGameLogic* suspend = GetLeaguesSuspendGameLogic()) {
        suspend->ResumeSuspendedLeaguesGame();
    }
}

Shared<KivoDealBase> TavoLeaguesManager::GetCurrentDeal() const {
    KivoGameLogic* logic = GetGameLogic();
    return logic ? logic->currDealBase() : nullptr;
}

bool TavoLeaguesManager::IsCurrentDealLeaguesGame() const {
    TavoILeaguesGameLogic* logic = GetLeaguesGameLogic();
    return GetCurrentDeal() && logic && logic->IsLeaguesDeal();
}

bool TavoLeaguesManager::IsLeaguesGameActive() const { return IsCurrentDealLeaguesGame() && !IsCurrentGameCompleted(); }

bool TavoLeaguesManager::HasLeaguesGameInProgress() const {
    return HasSuspendedLeaguesGameSaved() || IsLeaguesGameActive();
}

void TavoLeaguesManager::SuspendCurrentLeaguesGame(const Shared<TavoSuspendedGameData>& data) {
    if (suspendedGame) suspendedGame->SuspendCurrentGame(data);
}

// An active tournament game is suspended before the league data is handed out, because the caller
// is about to put the league game in its place. Without a store the method returns null and leaves
// the tournament alone.
Shared<TavoLeaguesManager::TavoSuspendedGameData> TavoLeaguesManager::ResumeCurrentLeaguesGame() {
    if (!suspendedGame) return nullptr;
    if (TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
        tourney && tourney->IsTournamentGameActive())
        if (auto* tournamentLogic = dynamic_cast<TavoITimedTourneySuspendGameLogic*>(GetGameLogic()))
            tournamentLogic->SuspendTournamentGame();
    return suspendedGame->ResumeCurrentGame();
}

Shared<TavoLeaguesManager::TavoSuspendedGameData> TavoLeaguesManager::GetSuspendedLeaguesGameData() const {
    return suspendedGame ? suspendedGame->GetSuspendedGameDataInstanceWithLoadedData() : nullptr;
}

// ---- game events

void TavoLeaguesManager::OnLeaguesGameDealt() {
    // The manager is used without a null check of its own, so the capability check has to come
    // first. The ruleset, rematch and champions managers follow the same pattern.
    if (isSpecialOpponentCapabilityEnabled()) specialOpponentManager->OnLeaguesGameDealt();
}

namespace {
/// The first regular opponent of the next-game list, skipping the user's seat.
int FirstRegularOpponentId(const TavoLeaguesManager& ladder) {
    // Returns the id from the lowest matching seat. With the user on seat 0, a special opponent on
    // seat 1 and a regular one on seat 2, it is the id from seat 2; -1 means there is no regular
    // opponent.
    const auto& players = ladder.activeLeaguesPlayers;
    for (size_t seat = 0; seat < players.size(); ++seat) {
        if (static_cast<int>(seat) == ladder.GetAppUserIndex() || !players[seat]) continue;
        const auto* definition = players[seat]->participantDefinition.get();
        if (definition && !dynamic_cast<const TavoSpecialOpponentLeaguesParticipantDefinition*>(definition))
            return players[seat]->uniqueId();
    }
    return -1;
}
}  // namespace

void TavoLeaguesManager::OnLeaguesGameWon() {
    if (IsDynamicDifficultyEnabled() && dynamicDifficultyManager) dynamicDifficultyManager->OnLeaguesGameWon();
    if (isSpecialOpponentCapabilityEnabled()) specialOpponentManager->OnLeaguesGameWon();
    // Read from the players of the game just finished, so a win has to be reported before
    // OnLeaguesGameCompleted picks the next ones. Without a regular opponent the last match result
    // stays as it was.
    int opponent = FirstRegularOpponentId(*this);
    if (opponent != -1) lastMatchResult.SetWinner(true, opponent);
}

void TavoLeaguesManager::OnLeaguesGameLost() {
    if (IsDynamicDifficultyEnabled() && dynamicDifficultyManager) dynamicDifficultyManager->OnLeaguesGameLost();
    if (isSpecialOpponentCapabilityEnabled()) specialOpponentManager->OnLeaguesGameLost();
    // Losses in a ruleset the user switched to lead to the suggestion to switch back.
    if (isRulesetCapabilityEnabled()) rulesetManager->IncrementLossesInCurrentRuleset();
    int opponent = FirstRegularOpponentId(*this);
    if (opponent != -1) lastMatchResult.SetWinner(false, opponent);
}

// Scores the user alone from a known placement, counted from 0; no other participant gets points,
// but the whole tier is ranked again.
void TavoLeaguesManager::UpdateLeaguesPointsForHumanPlayer(int placement) {
    RefreshPointsAndRanks();
    if (humanPlayerParticipantData) AssignPointsToParticipantByPlacement(*humanPlayerParticipantData, placement);
    UpdateRanking();
}

void TavoLeaguesManager::OnLeaguesGameCompleted() {
    if (isSpecialOpponentCapabilityEnabled()) specialOpponentManager->OnLeaguesGameCompleted();
    MarkTutorialAsCompleted();
    // MinValue means that no daily run has been recorded yet. Marking today at the first completed
    // game makes the first run due on another day, not at once.
    if (lastDailyBotProgressDateTime == DateTime::MinValue) MarkBotUpdateAsHavingHappenedToday();
    // When the user is due for promotion, the bots are not promoted here and no new players are
    // picked for the present tier. The game is counted in either case.
    if (!humanPlayerParticipantData || !humanPlayerParticipantData->ShouldPromote()) {
        PromoteBots();
        SetActivePlayers(GetNewActiveLeaguesPlayers());
    }
    IncrementGamesPlayedSinceBotProgression();
}

void TavoLeaguesManager::IncrementGamesPlayedSinceBotProgression() {
    // The daily run multiplies this count by the tier's truncated modifier and then sets it to 0:
    // three games at a modifier of 2 ask for six simulated games, up to the tier's maximum.
    ++numGamesPlayedSinceLastDailyBotProgression;
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance()) gm->SavePreferences(true);
}

void TavoLeaguesManager::MarkBotUpdateAsHavingHappenedToday() { lastDailyBotProgressDateTime = Today(); }

void TavoLeaguesManager::ProcessPendingLeaguesResultsIfNeeded(const std::vector<int>& playerScores) {
    // The flag makes a result count once: a second call with the same scores ends here.
    if (!pendingLeaguesGameResults) return;
    if (seasonsManager && seasonsManager->areSeasonsActive()) seasonsManager->AttemptToMarkGameAsCompletedThisSeason();
    UpdateLeaguesPointsForGameResult(playerScores);
    // Cleared before the completion step, so the flag is already down when that step saves the
    // preferences.
    pendingLeaguesGameResults = false;
    OnLeaguesGameCompleted();
}

// The order matters: previous values are saved first, points are changed next, and only then can
// the new ranks be worked out.
void TavoLeaguesManager::UpdateLeaguesPointsForGameResult(const std::vector<int>& playerScores) {
    RefreshPointsAndRanks();
    AssignPointsToRankedParticipants(GetRankedLeaguesPlayersByTotalScores(playerScores));
    UpdateRanking();
}

TavoLeaguesManager::ParticipantList TavoLeaguesManager::GetRankedLeaguesPlayersByTotalScores(
    const std::vector<int>& playerScores) const {
    // Seats are sorted, not records, because the scores are listed by seat. Empty seats are left
    // out, and a seat with no score counts as 0.
    std::vector<size_t> seats;
    for (size_t seat = 0; seat < activeLeaguesPlayers.size(); ++seat)
        if (activeLeaguesPlayers[seat]) seats.push_back(seat);
    bool lowestWins = leaguesConfiguration && leaguesConfiguration->doesLowestScoreWin;
    auto score = [&](size_t seat) { return seat < playerScores.size() ? playerScores[seat] : 0; };
    // Ties go to the user first, then to the lower seat. With the highest score winning, scores of
    // 50, 80, 80, 20 and the user on seat 2, the order is 2, 1, 0, 3.
    std::stable_sort(seats.begin(), seats.end(), [&](size_t a, size_t b) {
        if (score(a) != score(b)) return lowestWins ? score(a) < score(b) : score(a) > score(b);
        bool aUser = static_cast<int>(a) == GetAppUserIndex(), bUser = static_cast<int>(b) == GetAppUserIndex();
        if (aUser != bUser) return aUser;
        return a < b;
    });
    ParticipantList ranked;
    for (size_t seat : seats) ranked.push_back(activeLeaguesPlayers[seat]);
    return ranked;
}

// Works out the points these scores would earn without changing any record. A player who isn't
// among the active ones gets placement -1, which logs an error and yields 0.
int TavoLeaguesManager::GetPointsForPlayer(const TavoLeaguesParticipantData& player,
                                           const std::vector<int>& playerScores) const {
    ParticipantList ranked = GetRankedLeaguesPlayersByTotalScores(playerScores);
    return GetPointsForGameResultPlacement(GetPlacementByPlayerFromRankedLeaguesPlayers(player, ranked));
}

void TavoLeaguesManager::CancelLeaguesGameForTierRestore() {
    if (TavoILeaguesSuspendGameLogic* suspend = GetLeaguesSuspendGameLogic())
        suspend->CleanGameLogicBeforeResumingSuspendedLeaguesGame();
}

void TavoLeaguesManager::ForfeitLeaguesGame() {
    if (isSpecialOpponentCapabilityEnabled()) specialOpponentManager->OnLeaguesGameForfeited();
    // Keeps the result of an earlier match from standing as the last one after a forfeit.
    lastMatchResult.Clear();
    // A forfeited game is over: left in the store it could still be resumed.
    if (suspendedGame) suspendedGame->DeleteData();
}

void TavoLeaguesManager::OpenLeaguesFromPlayMenu() {
    // Only a game on the table is forfeited here; one that exists only in the store does not count
    // as active and stays resumable.
    if (CanForfeitLeaguesGame() && IsLeaguesGameActive()) ForfeitLeaguesGame();
    ShowLeaguesHubUI(false, true, false);
}

bool TavoLeaguesManager::ShouldShowAdForDeal(const Shared<KivoDealBase>& deal, bool isReplay, std::string& reason) {
    (void)deal;
    (void)isReplay;
    // Asking has an effect: the first reason that applies is used up and the later ones are kept.
    // With a recent restore and a rematch ticket both set, the first call spends the restore flag
    // and the next one the ticket, so ask once per deal. The reason is written only when the
    // answer is false.
    if (willDisableNextAdDueToRestore) {
        willDisableNextAdDueToRestore = false;
        reason = "RecentRestore";
        return false;
    }
    if (isRematchCapabilityEnabled() && rematchManager->hasFreeRematchTicket) {
        rematchManager->hasFreeRematchTicket = false;
        reason = "RematchTicket";
        return false;
    }
    if (isSpecialOpponentCapabilityEnabled())
        if (Shared<TavoSpecialOpponentProgressArchive> archive =
                specialOpponentManager->GetActiveSpecialOpponentProgressArchive();
            archive && archive->hasFreeAdTicket) {
            archive->hasFreeAdTicket = false;
            reason = "SpecialOpponentTicket";
            return false;
        }
    return true;
}

// ---- points and ranking

int TavoLeaguesManager::GetPointsForGameResultPlacement(int placement) const {
    const std::vector<int>* points = leaguesConfiguration ? &leaguesConfiguration->pointsForGamePlacement : nullptr;
    // Placements count from 0 for the winner. A value outside the configured table, including the
    // -1 for a participant not found, earns 0 points.
    if (!points || placement < 0 || placement >= static_cast<int>(points->size())) {
        KivoLogger::LogError(
            "Placement exceeds number of placements set by game points. It is likely that you need to override the "
            "placement settings.");
        return 0;
    }
    int result = (*points)[static_cast<size_t>(placement)];
    // The allocation rules replace the configured value only if their table reaches this
    // placement: a table of two entries leaves placement 2 at the configured points.
    if (pointsAllocationManager)
        if (auto table = pointsAllocationManager->GetPointsForGamePlacementRules(placement);
            table && static_cast<int>(table->size()) > placement)
            result = (*table)[static_cast<size_t>(placement)];
    // A daily tournament's match is scored by the tournament's own rule (a lost match costs nothing); the
    // computer participants' daily games are not that match, whatever deal the app started on.
    if (const TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance(); tourney && !scoringSimulatedGames)
        result = tourney->GetTournamentPoints(placement, result);
    return result;
}

// Compares addresses, so the record itself must be in the list; an equal copy is not found and
// gives -1.
int TavoLeaguesManager::GetPlacementByPlayerFromRankedLeaguesPlayers(const TavoLeaguesParticipantData& player,
                                                                     const ParticipantList& sorted) const {
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i].get() == &player) return static_cast<int>(i);
    return -1;
}

void TavoLeaguesManager::AssignPointsToParticipantByPlacement(TavoLeaguesParticipantData& participant, int placement) {
    int p = GetPointsForGameResultPlacement(placement);
    int newValue = participant.currentPoints + p;
    participant.SetPoints(newValue, true, p);
    // Set after SetPoints so that these values are the ones that stand. With 5 points and a result
    // of -8, the previous points are 5, the current ones stop at 0, and the last game still shows
    // -8.
    participant.previousPoints = newValue - p;
    participant.currentPoints = std::max(0, newValue);
    participant.pointsReceivedInLastGame = p;
    // The champions manager receives the full result, not the part left after the stop at 0.
    if (participant.isHumanPlayer && isChampionsCapabilityEnabled()) championsManager->HandlePointsEarned(p);
}

void TavoLeaguesManager::AssignPointsToParticipant(TavoLeaguesParticipantData& participant,
                                                   const ParticipantList& sorted) {
    AssignPointsToParticipantByPlacement(participant,
                                         GetPlacementByPlayerFromRankedLeaguesPlayers(participant, sorted));
}

// The list must be in finishing order, since a participant's index is the placement. The daily
// games pass a shuffled list, which makes their outcome random. An empty entry earns nothing but
// keeps its place, so those behind it don't move up.
void TavoLeaguesManager::AssignPointsToRankedParticipants(const ParticipantList& sortedParticipants) {
    for (const auto& record : sortedParticipants)
        if (record) AssignPointsToParticipant(*record, sortedParticipants);
}

void TavoLeaguesManager::UpdateRanking() {
    // The sort is stable, so participants who compare as equal keep their order and don't swap
    // ranks from one call to the next.
    std::stable_sort(
        sortedParticipantsInTier.begin(), sortedParticipantsInTier.end(),
        [](const auto& a, const auto& b) { return TavoLeaguesParticipantData::ComparisonCurrentPoints(*a, *b); });
    // Ranks start at 1, unlike the placements in a game, which start at 0.
    for (size_t i = 0; i < sortedParticipantsInTier.size(); ++i)
        sortedParticipantsInTier[i]->currentRankInTier = static_cast<int>(i) + 1;
}

void TavoLeaguesManager::UpdatePreviousPoints() {
    for (const auto& record : sortedParticipantsInTier) {
        // Reset for the whole tier, so those who don't play the next game show 0 and not the
        // points of an older one.
        record->pointsReceivedInLastGame = 0;
        record->previousPoints = record->currentPoints;
    }
}

void TavoLeaguesManager::UpdatePreviousRanks() {
    for (const auto& record : sortedParticipantsInTier) record->previousRankInTier = record->currentRankInTier;
}

// Must run before points are assigned and the tier is sorted; afterwards the old values would be
// gone and no change could be shown.
void TavoLeaguesManager::RefreshPointsAndRanks() {
    UpdatePreviousPoints();
    UpdatePreviousRanks();
}

void TavoLeaguesManager::RefreshIsPromoting() {
    for (const auto& record : sortedParticipantsInTier) record->isPromoting = false;
}
