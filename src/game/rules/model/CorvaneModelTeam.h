#pragma once
#include <functional>
#include <optional>
#include <vector>
#include "engine/base/EnumNames.h"

#include "engine/base/Shared.h"

class CorvaneModelGame;
class CorvaneModelPlayer;
class CorvaneTeamRoundResult;

enum class TeamType { None = 0, Maker = 1, Defender = 2 };
ENUM_NAMES(TeamType, None, Maker, Defender)
enum class RoundResult { Lost = 0, Won = 1, WonAndTookAllTricks = 2 };
ENUM_NAMES(RoundResult, Lost, Won, WonAndTookAllTricks)

/// A partnership's game score. The history holds, after n scored rounds, 0 and then the scores of
/// rounds 1 to n - 1: it lags a round behind lastRoundScore, and loading a game counts on that.
class CorvaneModelTeamScore {
  public:
    int totalScore = 0;
    bool hasABidNotBeenMet = false;
    int lastRoundScore = 0;
    std::optional<std::vector<int>> roundScoreHistory = std::vector<int>{};

    Shared<CorvaneModelTeamScore> Copy() const { return MakeShared<CorvaneModelTeamScore>(*this); }
    void CloneFrom(const CorvaneModelTeamScore& source) { *this = source; }
    void UpdateForRoundEnd(const CorvaneTeamRoundResult& result);
};

/// A partnership of the model: its two players, its role this round and its score.
class CorvaneModelTeam {
  public:
    CorvaneModelGame* game = nullptr;
    std::vector<Shared<CorvaneModelPlayer>> players;
    std::function<Shared<CorvaneModelTeamScore>()> getScore;

    TeamType teamType() const { return teamType_; }
    void SetTeamType(TeamType type) { teamType_ = type; }
    Shared<CorvaneModelTeamScore> teamScore() const { return getScore ? getScore() : nullptr; }

    int combinedTricksTaken() const;
    RoundResult GetRoundResult() const;
    bool goingAlone() const;
    int CorvaneCalcRoundScore() const;
    int roundScore() const { return CorvaneCalcRoundScore(); }

    // Bid-based members kept for the score display and the statistics; fixed in this game.
    bool hasMetBid() const { return false; }
    int GetBidScore() const { return 0; }
    int combinedBid() const { return 0; }
    int tricksNeededToMeetBid() const { return std::max(0, -combinedTricksTaken()); }
    int roundSandbags() const { return std::max(0, combinedTricksTaken()); }
    int GetSandbagScore() const { return std::max(0, combinedTricksTaken()); }
    int GetRoundScoreWithoutBonusOrPenalty(int modifier) const;

  private:
    TeamType teamType_ = TeamType::None;
};
