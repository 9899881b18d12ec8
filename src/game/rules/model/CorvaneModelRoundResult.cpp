/*
 * Fills one result per partnership, in the order of the game's teams, with each player's tricks
 * and the team's points. It reads the live round, so it has to run while that round is still the
 * game's current one.
 */
#include "game/rules/model/CorvaneModelRoundResult.h"

#include "game/rules/model/CorvaneModelGame.h"

void CorvaneModelRoundResult::Calculate(TavoIModelGame& game) {
    auto* corvane = dynamic_cast<CorvaneModelGame*>(&game);
    if (!corvane) throw InvalidCastException("round result of a game that is not Corvane");
    // Starting empty lets Calculate run again without doubling entries.
    teamResults.clear();
    auto& round = corvane->currentRound();
    bool alone = round && round->someoneIsGoingAlone();
    for (size_t t = 0; t < corvane->teams.size(); ++t) {
        auto& team = *corvane->teams[t];
        CorvaneTeamRoundResult result;
        result.index = static_cast<int>(t);
        for (auto& player : team.players) {
            CorvanePlayerRoundResult p;
            p.teamIndex = static_cast<int>(t);
            p.tricksTaken = player->GetNumTricksTaken(alone);
            result.players.push_back(p);
        }
        // Fixed values: UpdateForRoundEnd therefore sets hasABidNotBeenMet for each result built
        // here.
        result.metBid = false;
        result.bidScore = 0;
        result.roundScore = team.CorvaneCalcRoundScore();
        teamResults.push_back(std::move(result));
    }
}
