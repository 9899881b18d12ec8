/*
 * Judges two kinds of goal: bids met in a round, and points that complete a league tier. For bids,
 * Evaluate caches the round index and completion flags, hands the tricks taken to
 * RoundMeetsConditions and keeps the outcome as a pending 1 or 0. IsAchieved and GameOver read
 * those cached fields, so they reflect the latest Evaluate. For promotion, the win and the loss
 * hook both ask RequirementsMet and set a pending 1 when the points suffice. GameOver then locks
 * the pending value in, unless a goal over the whole game ended on a failed round.
 */
#include "game/goals/CorvaneGoalStats.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"

namespace {
constexpr int USER_SEAT = 0;
constexpr int PARTNER_SEAT = 2;
constexpr int OWN_TEAM = 0;
}  // namespace

REFLECT(CorvaneGoalStatMeetBid) {
    using M = CorvaneGoalStatMeetBid;
    r.Field("useTeamBid", &M::useTeamBid);
    r.Field("requireMinBidOrAbove", &M::requireMinBidOrAbove);
    r.Field("requireMaxBidOrBelow", &M::requireMaxBidOrBelow);
    r.Field("roundWinRequired", &M::roundWinRequired);
    r.Field("playerMustMeetTeamBid", &M::playerMustMeetTeamBid);
    r.Field("bidAmountRequirement", &M::bidAmountRequirement);
    r.Field("requireNilBid", &M::requireNilBid);
    r.Field("requireNoUndo", &M::requireNoUndo);
    r.Field("requireNoSandbags", &M::requireNoSandbags);
    r.Field("requireEveryRoundOfGame", &M::requireEveryRoundOfGame);
    r.Field("evaluateEndOfRound", &M::evaluateEndOfRound);
}
REFLECT(CorvaneGoalStatPromoteLeaguesTier) {
    r.Field("showNumberRequiredMatchesInGoalText",
            &CorvaneGoalStatPromoteLeaguesTier::showNumberRequiredMatchesInGoalText);
}

// ---- bids met

bool CorvaneGoalStatMeetBid::RoundMeetsConditions(int tricksTaken, int undosThisRound, bool allTricksPlayed,
                                                  const int* ownRoundScore, const int* opponentRoundScore) const {
    // The bid is always 0 here, so every bound is measured against it.
    if (tricksTaken < 0) return false;
    // A minimum asks for 0 >= bidAmountRequirement, so a requirement of 0 passes and 1 fails.
    if (requireMinBidOrAbove && bidAmountRequirement >= 1) return false;
    // A maximum asks for 0 <= bidAmountRequirement, so 3 passes and only a negative requirement
    // fails.
    if (requireMaxBidOrBelow && bidAmountRequirement < 0) return false;
    if (requireNoUndo && undosThisRound != 0) return false;
    // With a bid of 0, each trick taken is one over the bid, so a single trick breaks this rule.
    if (requireNoSandbags && tricksTaken != 0) return false;
    if (requireNilBid) {
        // A nil counts only once the round is played out, because a later trick could still break
        // it.
        if (tricksTaken != 0 || !allTricksPlayed) return false;
        // If either score is missing the comparison is skipped and the nil stands; equal scores
        // pass too.
        if (roundWinRequired && ownRoundScore && opponentRoundScore && *ownRoundScore < *opponentRoundScore)
            return false;
    }
    return true;
}

bool CorvaneGoalStatMeetBid::Evaluate(KivoGameLogic* gameLogic) {
    CorvaneGameLogic* logic = CorvaneGoalStatSupport::GameLogic(gameLogic);
    CorvaneModelGame* model = logic ? logic->GetModel() : nullptr;
    CorvaneModelRound* round = model ? model->currentRound().get() : nullptr;
    CorvaneGameLogicState* state = logic ? logic->logicState() : nullptr;
    if (!round) return IsAchieved();
    // These fields are refreshed before the bidding-phase return below, because IsAchieved and
    // GameOver read them.
    currentRoundIndex_ = state ? state->currentRoundIndex : 0;
    gameCompleted_ = logic->IsGameCompleted();
    roundFinished_ = round->HaveAllTricksBeenPlayedThisRound();
    // The start is taken when none is set (-1) or when it lies past the current round, as after a
    // new game: a stored 3 with the current round at 0 becomes 0.
    if (requireEveryRoundOfGame && (startingRoundIndex < 0 || startingRoundIndex > currentRoundIndex_))
        startingRoundIndex = currentRoundIndex_;
    if (model->IsBiddingPhase()) return IsAchieved();
    int tricks = round->GetNumTricksTakenByPlayerIndex(USER_SEAT);
    if (useTeamBid) tricks += round->GetNumTricksTakenByPlayerIndex(PARTNER_SEAT);
    Shared<CorvaneModelRoundResult> result = round->roundResult();
    const int* own = nullptr;
    const int* opponents = nullptr;
    if (result && result->teamResults.size() >= 2) {
        own = &result->teamResults[0].roundScore;
        opponents = &result->teamResults[1].roundScore;
    }
    const bool met =
        RoundMeetsConditions(tricks, state ? state->undosUsedThisRound() : 0, roundFinished_, own, opponents);
    // With evaluateEndOfRound the pending value stays untouched until the round has a result.
    // Otherwise it follows each call and can fall back from 1 to 0.
    if (!evaluateEndOfRound || result) SetPendingValue(met ? 1 : 0);
    return IsAchieved();
}

void CorvaneGoalStatMeetBid::GameOver() {
    // One failed round spoils a goal that covers the whole game, so the progress is cleared and
    // the return keeps the pending value from being locked in.
    if (requireEveryRoundOfGame && roundFinished_ && pendingValue != 1) {
        ResetGoalStatProgress();
        return;
    }
    LockInMaxValueIntoStored();
}

bool CorvaneGoalStatMeetBid::IsAchieved() {
    if (!requireEveryRoundOfGame) return KivoGoalStatInt::IsAchieved();
    // Each round from the start to the current one must have added 1: with a start of 0 and a
    // current index of 3, the total must be exactly 4.
    return gameCompleted_ && GetTotalTrackedValues() == currentRoundIndex_ - startingRoundIndex + 1;
}

void CorvaneGoalStatMeetBid::SaveMyData(KivoIStorageWriter& writer) {
    KivoGoalStatInt::SaveMyData(writer);
    writer.SetInt(STARTING_ROUND_INDEX_KEY, startingRoundIndex);
}

void CorvaneGoalStatMeetBid::LoadMyData(KivoIStorageReader& reader) {
    KivoGoalStatInt::LoadMyData(reader);
    // The default of -1 means no start yet; the next Evaluate with a round then sets it.
    startingRoundIndex = reader.GetInt(STARTING_ROUND_INDEX_KEY, -1);
}

void CorvaneGoalStatMeetBid::GetStringEditorDisplayParameters(std::vector<std::string>& parameters) {
    parameters.push_back(GetBackingLogicalOpName());
    if (requireMinBidOrAbove)
        parameters.push_back("Minimum Bid Required");
    else if (requireMaxBidOrBelow)
        parameters.push_back("Maximum Bid Required");
}

void CorvaneGoalStatMeetBid::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    if (GetGoalStatMaxProgress() > 1) KivoGoalStatInt::GetDescriptionFormatParams(parameters);
    if (requireMinBidOrAbove || requireMaxBidOrBelow) parameters.push_back(std::to_string(bidAmountRequirement));
}

// ---- league promotion

bool CorvaneGoalStatPromoteLeaguesTier::RequirementsMet(KivoGameLogic* gameLogic) {
    CorvaneGameLogic* logic = CorvaneGoalStatSupport::GameLogic(gameLogic);
    CorvaneModelGame* model = logic ? logic->GetModel() : nullptr;
    // A non-null model implies a non-null logic, so model must be tested before the calls through
    // logic.
    if (!model || !logic->currDealBase() || !TavoLeaguesManager::IsLeaguesEnabled() || !logic->IsLeaguesDeal())
        return false;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues || leagues->IsAtMaxLeagueTier() || !model->HasGameBeenWon()) return false;
    Shared<TavoLeaguesTierDefinition> tier = leagues->GetCurrentLeagueTier();
    if (!tier) return false;
    // Placement 0 is a win for the user's team, 1 any other finish. A loss can qualify as well: 30
    // points plus 10 for placement 1 reach a tier that needs 40.
    const int placement = model->HasGameBeenWonBySpecificTeam(OWN_TEAM) ? 0 : 1;
    return leagues->GetPointsForGameResultPlacement(placement) + leagues->GetPlayerCurrentPoints() >=
           tier->pointsToCompleteTier();
}

bool CorvaneGoalStatPromoteLeaguesTier::EvaluateGameWin(KivoGameLogic* gameLogic) {
    if (!RequirementsMet(gameLogic)) return KivoGoalStatInt::EvaluateGameWin(gameLogic);
    SetPendingValue(1);
    return true;
}

bool CorvaneGoalStatPromoteLeaguesTier::EvaluateGameLoss(KivoGameLogic* gameLogic, bool isReplayingSameDeal) {
    if (!RequirementsMet(gameLogic)) return KivoGoalStatInt::EvaluateGameLoss(gameLogic, isReplayingSameDeal);
    SetPendingValue(1);
    return true;
}

void CorvaneGoalStatPromoteLeaguesTier::GameOver() {
    saveGoalStatData = true;
    LockInMaxValueIntoStored();
}

void CorvaneGoalStatPromoteLeaguesTier::GetStringEditorDisplayParameters(std::vector<std::string>& parameters) {
    if (showNumberRequiredMatchesInGoalText) parameters.push_back(GetBackingLogicalOpName());
}

void CorvaneGoalStatPromoteLeaguesTier::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    if (showNumberRequiredMatchesInGoalText) KivoGoalStatInt::GetDescriptionFormatParams(parameters);
}
