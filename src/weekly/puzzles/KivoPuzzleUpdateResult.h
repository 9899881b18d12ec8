#pragma once
#include <cstdint>

#include "engine/base/Shared.h"
#include "weekly/puzzles/KivoPuzzleProgress.h"

/// What one award after a won game did. `puzzleProgress` is the puzzle the piece went into, so a
/// piece that finished it still names the finished puzzle.
class KivoPuzzleUpdateResult {
  public:
    bool pieceAdded = false;
    /// The last piece placed.
    int32_t pieceAddedIndex = 0;
    Shared<KivoPuzzleProgress> puzzleProgress;
};
