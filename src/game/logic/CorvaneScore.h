#pragma once
#include <string>

#include "core/app/KivoISaveable.h"
#include "engine/base/Shared.h"

class CorvaneGameLogic;
class CorvaneModelGame;
class CorvaneModelRules;
class CorvaneTeam;

/// The game's target and the score texts of the two partnerships.
class CorvaneScore : public KivoISaveable {
  public:
    static constexpr const char* POINT_THRESHOLD_KEY = "PointThreshold";

    /// The points a partnership needs to win the game.
    int pointThreshold = 10;

    /// The target of the user's score setting.
    CorvaneScore();

    CorvaneTeam* allyTeam() const;
    CorvaneTeam* opponentTeam() const;

    /// "+3", "-2", "0".
    static std::string FormatScore(int score);
    /// "--" before the team has a last round score.
    std::string GetTeamRoundScoreString(bool ally) const;
    std::string GetTeamRoundScoreString(const CorvaneTeam* team) const;
    std::string GetTeamTotalScoreString(bool ally) const;
    std::string GetTeamRoundScoreStringWithoutBonusOrPenalty(bool ally) const;
    std::string GetTeamBidProgressString(const CorvaneTeam* team) const;
    std::string GetAllyTeamBidProgressString() const { return GetTeamBidProgressString(allyTeam()); }
    std::string GetOpponentTeamBidProgressString() const { return GetTeamBidProgressString(opponentTeam()); }
    /// The team's tricks taken this round, not its points.
    int GetCurrentTeamScore(bool ally) const;
    bool HasTeamMetBid(const CorvaneTeam* team) const;
    bool HasTeamMetBid(bool ally) const { return HasTeamMetBid(ally ? allyTeam() : opponentTeam()); }
    bool IsGameTiedAbovePointThreshold() const;
    Shared<CorvaneModelRules> GenerateModelConfig() const;
    static Shared<CorvaneScore> CreateOnlineGameFromModel(const CorvaneModelGame& model);
    void ResetForNewRound() {}

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

  private:
    static CorvaneGameLogic* Logic();
};
