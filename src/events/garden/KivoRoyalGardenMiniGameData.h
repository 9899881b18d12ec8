#pragma once
#include <cstdint>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/Shared.h"
#include "events/garden/Kivo2DArray.h"
#include "events/garden/KivoRoyalGardenMiniGamePiece.h"

class KivoRoyalGardenDefinition;
class KivoRoyalGardenLevelData;

/// One garden board: its size, flower pieces, decorations and revealed cells. Pieces and
/// decorations never change once on a board, so a clone shares them.
class KivoRoyalGardenMiniGameData : public KivoISaveable {
  public:
    using Piece = Shared<KivoRoyalGardenMiniGamePiece>;
    using Decoration = Shared<KivoRoyalGardenMiniGameDecoration>;

    static constexpr int32_t MAX_BOARD_PIECES = 100;
    static constexpr int32_t MAX_BOARD_DECORATIONS = 100;
    /// The largest side a saved board may have.
    static constexpr int32_t MAX_GRID_SIDE = 8;
    static constexpr const char* GRID_WIDTH_KEY = "gridWidth";
    static constexpr const char* GRID_HEIGHT_KEY = "gridHeight";
    static constexpr const char* BOARD_PIECE_KEY = "boardPiece{0}";
    static constexpr const char* BOARD_DECORATION_KEY = "boardDecoration{0}";
    static constexpr const char* REVEALED_SPOTS_KEY = "revealedSpots";
    static constexpr const char* REWARD_COLLECTED_KEY = "RewardCollected";

    int32_t gridWidth = 0;
    int32_t gridHeight = 0;
    std::vector<Piece> boardPieces;
    std::vector<Decoration> boardDecorations;
    Kivo2DBoolArray revealedSpots;
    bool rewardCollected = false;

    /// The garden events manager's definition.
    Shared<KivoRoyalGardenDefinition> definition() const;

    /// Empties the lists and the revealed grid; the size and the reward flag stay.
    void Clear();
    /// Same size and reward flag, the same piece objects, its own revealed grid.
    Shared<KivoRoyalGardenMiniGameData> Clone() const;
    void SetRewardCollectedStatus(bool collected) { rewardCollected = collected; }
    /// For authoring levels: the level's size and its pieces and decorations.
    void PopulateFromLevelData(const KivoRoyalGardenLevelData& level);

    void SaveMyData(KivoIStorageWriter& writer) override;
    /// Saved data is not trusted: a size outside 1..8 loads as an empty board, and a piece or
    /// decoration with a cell outside the grid is dropped like one that does not parse.
    void LoadMyData(KivoIStorageReader& reader) override;

    bool IsValid() const { return !boardPieces.empty(); }
    /// 0 for a board without a size.
    int32_t GetNumberOfBoardCells() const { return gridWidth > 0 && gridHeight > 0 ? gridWidth * gridHeight : 0; }
    bool IsRevealed(int32_t x, int32_t y) const { return revealedSpots.SafeGetOrDefault(x, y, 0) != 0; }
    Piece GetPieceAtPosition(int32_t x, int32_t y) const;
    /// Only the top-left cell finds a decoration.
    Decoration GetDecorationAtPosition(int32_t x, int32_t y) const;
    std::vector<Piece> GetAllGamePiecesForShapeIndex(int32_t shapeIndex) const;
    /// By identity: false for a piece that is not one of this board's own.
    bool IsPieceFullyRevealed(const Piece& piece) const;
    /// Distinct, in order of first appearance.
    std::vector<int32_t> GetAllGamePieceShapeIndicesForCurrentBoard() const;
    bool AreAllPiecesRevealed() const;
    bool AreAllPiecesForShapeIndexRevealed(int32_t shapeIndex) const;
    int32_t GetTotalNumBoardPiecePositions() const;
    /// Cells of the grid not yet revealed.
    int32_t GetNumUnrevealedCells() const { return revealedSpots.GetValueCount(false); }
};
