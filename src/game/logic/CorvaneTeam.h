#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/Shared.h"
#include "game/rules/model/CorvaneModelTeam.h"

class CorvaneGameLogic;
class CorvanePlayer;

/// The saved form of a partnership's round scores: {"roundScoreHistory": [ ... ]}.
struct SerializableRoundScoreHistory {
    std::vector<int> roundScoreHistory;

    std::string ToJson() const;
    /// None for text that is not such an object.
    static std::optional<SerializableRoundScoreHistory> FromJson(const std::string& text);
};

/// A partnership as the table and the save see it: its two seats, score properties read from the
/// live model's team, and the copy of its score kept with a saved game.
class CorvaneTeam : public KivoISaveable {
  public:
    static constexpr const char* TEAM_TYPE_KEY = "TeamType";
    static constexpr const char* TRICKS_TAKEN_KEY = "TricksTaken";
    static constexpr const char* TOTAL_SCORE_KEY = "TotalScore";
    static constexpr const char* LAST_ROUND_SCORE_KEY = "LastRoundScore";
    static constexpr const char* ALL_ROUND_SCORE_HISTORY_KEY = "AllRoundScoreHistory";

    /// The lower seat first.
    std::array<Shared<CorvanePlayer>, 2> players;
    int lastSerializedLastRoundTeamType = 0;
    int lastSerializedLastRoundTricksTaken = 0;
    int lastSerializedTotalScore = 0;
    int lastSerializedLastRoundScore = 0;
    bool missingLastRoundScore = false;
    std::optional<std::vector<int>> lastSerializedRoundScoreHistory;

    CorvaneTeam(Shared<CorvanePlayer> first, Shared<CorvanePlayer> second);

    void ResetForNewGame();
    void ResetForNewRound();

    /// The controller's index of the first seat, mod 2; -1 without a seated player.
    int teamIndex() const;
    /// The live model's partnership, or none without a loaded game.
    Shared<CorvaneModelTeam> teamModel() const;
    CorvaneGameLogic* gameLogic() const;
    bool isHumanTeam() const;

    // --- read from the live model's partnership (0, None or false without one) ---
    int totalScore() const;
    TeamType teamType() const;
    bool goingAlone() const;
    int roundScore() const;
    int combinedBid() const;
    int combinedTricksTaken() const;
    bool hasMetBid() const;
    int tricksNeededToMeetBid() const;
    bool wonRound() const;
    void SetTotalScore(int score);

    /// The live score's last round score while a game is loaded, else the saved one.
    int GetLastRoundScore();
    /// The live score's history while a game is loaded (its own list), else the saved one.
    std::optional<std::vector<int>>* GetRoundScoreHistory();

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    /// The score a resumed game starts from, its history padded to the rounds already scored.
    Shared<CorvaneModelTeamScore> GetLastSerializedTeamScore() const;
    static Shared<CorvaneTeam> CreateOnlineGameFromModel(const CorvaneModelTeamScore& score,
                                                         Shared<CorvanePlayer> player0, Shared<CorvanePlayer> player1);

    /// A game is loaded and this partnership has its score in it.
    bool IsLiveScoreAvailable() const;
};
