/*
 * Keeps a score, a time and a move count that start at zero and can be set together or one by one,
 * without comparing old and new values.
 */
#pragma once
#include <string>

#include "core/app/KivoISaveable.h"

/// One line of a leaderboard: score, time and moves, saved under the caller's key prefix.
class KivoLeaderboardEntry : public KivoISaveable {
  public:
    // Saving and loading share these names, so changing one makes figures already stored under the
    // old name read as 0.
    static constexpr const char* SCORE_KEY = "Score";
    static constexpr const char* TIME_KEY = "Time";
    static constexpr const char* MOVES_KEY = "Moves";

    KivoLeaderboardEntry() = default;
    KivoLeaderboardEntry(int score, int time, int moves) : score_(score), time_(time), moves_(moves) {}

    int score() const { return score_; }
    int time() const { return time_; }
    int moves() const { return moves_; }

    void UpdateScore(int value) { score_ = value; }
    void UpdateTime(int value) { time_ = value; }
    void UpdateMoves(int value) { moves_ = value; }
    void Update(int score, int time, int moves);

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    virtual std::string ToString() const;

  private:
    int score_ = 0;
    int time_ = 0;
    int moves_ = 0;
};
