/*
 * Turns the tricks of a partnership's two players into a round result and points, and adds scored
 * rounds to the running game score.
 */
#include "game/rules/model/CorvaneModelTeam.h"

#include "game/rules/model/CorvaneModelConsts.h"
#include "game/rules/model/CorvaneModelGame.h"

void CorvaneModelTeamScore::UpdateForRoundEnd(const CorvaneTeamRoundResult& result) {
    if (!roundScoreHistory) roundScoreHistory.emplace();
    // The old round score is saved before it is overwritten, which causes the lag. Rounds of 2 and
    // 1 points leave a history of 0, 2 with lastRoundScore 1 and totalScore 3. Each call adds to
    // the total, so call it once per round.
    roundScoreHistory->push_back(lastRoundScore);
    lastRoundScore = result.roundScore;
    if (!result.metBid) hasABidNotBeenMet = true;
    totalScore += result.roundScore;
}

int CorvaneModelTeam::combinedTricksTaken() const {
    if (!game || !game->currentRound()) return 0;
    bool alone = game->currentRound()->someoneIsGoingAlone();
    int tricks = 0;
    for (auto& p : players) tricks += p->GetNumTricksTaken(alone);
    return tricks;
}

RoundResult CorvaneModelTeam::GetRoundResult() const {
    int tricks = combinedTricksTaken();
    if (tricks == 5) return RoundResult::WonAndTookAllTricks;
    if (tricks >= 3) return RoundResult::Won;
    return RoundResult::Lost;
}

bool CorvaneModelTeam::goingAlone() const {
    for (auto& p : players) {
        if (p->goingAlone == 1) return true;
    }
    return false;
}

// Makers and defenders both need three of the five tricks to score. Taking all five, and doing so
// alone, changes the points for makers only. A team still typed None is scored as a defender, so
// roles must be set first.
int CorvaneModelTeam::CorvaneCalcRoundScore() const {
    int tricks = combinedTricksTaken();
    if (teamType_ == TeamType::Maker) {
        if (tricks == 5) {
            return goingAlone() ? CorvaneModelConsts::MAKER_WON_ALL_TRICKS_GOING_ALONE_POINT_VALUE
                                : CorvaneModelConsts::MAKER_WON_ALL_TRICKS_POINT_VALUE;
        }
        return tricks >= 3 ? CorvaneModelConsts::MAKER_WON_POINT_VALUE : 0;
    }
    return tricks >= 3 ? CorvaneModelConsts::DEFENDER_WON_POINT_VALUE : 0;
}

int CorvaneModelTeam::GetRoundScoreWithoutBonusOrPenalty(int modifier) const {
    (void)modifier;
    // Gives the running game total whatever the modifier is, or 0 when there is no score object.
    auto score = teamScore();
    return score ? score->totalScore : 0;
}
