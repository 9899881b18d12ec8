#pragma once
#include <vector>

#include "cardtable/model/TavoIModel.h"

/// One partner's share of a round; this game fills the team and the tricks.
class CorvanePlayerRoundResult {
  public:
    int playerIndex = 0;
    int teamIndex = 0;
    int bid = 0;
    int tricksTaken = 0;
    bool bustedNil = false;
};

class CorvaneTeamRoundResult {
  public:
    int index = 0;
    int roundScore = 0;
    int bidScore = 0;
    bool metBid = false;
    std::vector<CorvanePlayerRoundResult> players;
};

/// A finished round's points, one entry per partnership in the game's order.
class CorvaneModelRoundResult : public TavoIModelRoundResult {
  public:
    std::vector<CorvaneTeamRoundResult> teamResults;

    void Calculate(TavoIModelGame& game) override;
    Shared<TavoIModelRoundResult> Clone() const override { return MakeShared<CorvaneModelRoundResult>(*this); }
};
