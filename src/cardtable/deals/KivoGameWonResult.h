/*
 * Holds the figures of one won deal, fixed at construction, together with feature results that are
 * filled in afterwards. The score, time, moves and best flags can be read but not changed from
 * outside, while the result members are public for whoever attaches them. The one later change to
 * the private state is MarkLeaderboardViewed, which sets a flag that has no way back.
 */
#pragma once
#include <vector>

#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "engine/base/Shared.h"

class KivoGameWonExpResult;
class KivoPuzzleUpdateResult;

/// What one won deal achieved; the game-won path attaches each feature's result to it and the
/// results screens read it.
class KivoGameWonResult {
  public:
    Shared<KivoWinningDealLeaderboardResults> winningDealLeaderboardResults;
    std::vector<KivoLocalLeaderboardResult> localLeaderboardResults;
    Shared<KivoGameWonExpResult> expResult;
    Shared<KivoPuzzleUpdateResult> puzzleResult;

    // newPersonalBest_ is true when at least one of the three best flags is, so a new best in
    // moves alone is enough. It is worked out from the parameters, so it does not depend on the
    // order of the fields.
    KivoGameWonResult(bool replay, int score, int time, int moves, int undosUsed, int hintsUsed, bool newBestScore,
                      bool newBestTime, bool newBestMoves)
        : wasReplay_(replay),
          score_(score),
          time_(time),
          moves_(moves),
          undosUsed_(undosUsed),
          hintsUsed_(hintsUsed),
          newBestScore_(newBestScore),
          newBestTime_(newBestTime),
          newBestMoves_(newBestMoves),
          newPersonalBest_(newBestScore || newBestTime || newBestMoves) {}
    virtual ~KivoGameWonResult() = default;

    bool wasReplay() const { return wasReplay_; }
    int score() const { return score_; }
    int time() const { return time_; }
    int moves() const { return moves_; }
    int undosUsed() const { return undosUsed_; }
    int hintsUsed() const { return hintsUsed_; }
    bool newBestScore() const { return newBestScore_; }
    bool newBestTime() const { return newBestTime_; }
    bool newBestMoves() const { return newBestMoves_; }
    bool newPersonalBest() const { return newPersonalBest_; }
    bool hasViewedLeaderboard() const { return hasViewedLeaderboard_; }
    void MarkLeaderboardViewed() { hasViewedLeaderboard_ = true; }

  private:
    bool wasReplay_;
    int score_, time_, moves_, undosUsed_, hintsUsed_;
    bool newBestScore_, newBestTime_, newBestMoves_, newPersonalBest_;
    bool hasViewedLeaderboard_ = false;
};
