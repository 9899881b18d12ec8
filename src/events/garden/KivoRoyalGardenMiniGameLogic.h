#pragma once
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "events/garden/KivoRoyalGardenMiniGameData.h"

class KivoRoyalGardenDefinition;
class KivoRoyalGardenLevelData;
struct KivoRoyalGardenGridSizeConfig;

/// Makes garden boards: a hand-made level of the tier, or a symmetric layout drawn from one of the
/// tier's board sizes with the app's shared random generator.
class KivoRoyalGardenMiniGameLogic {
  public:
    using Piece = KivoRoyalGardenMiniGameData::Piece;

    enum class GardenSymmetryTypes { Vertical = 0, Horizontal = 1, VerticalAndHorizontal = 2 };

    static constexpr int32_t MAX_GENERATION_PASSES = 500;
    static constexpr int32_t PASSES_PER_SHAPE = 10;

    /// Clears the record (its reward flag stays) and fills it with a new board for the tier.
    static void CreateNewGame(const KivoRoyalGardenDefinition& definition, KivoRoyalGardenMiniGameData* record,
                              int32_t tierIndex);
    /// Generates pieces into a cleared record whose size and revealed grid are set.
    static void CreateNewGeneratedGarden(const KivoRoyalGardenDefinition& definition,
                                         KivoRoyalGardenMiniGameData& record,
                                         const KivoRoyalGardenGridSizeConfig& sizeConfig);
    static Piece CreateGamePiece(const KivoRoyalGardenDefinition& definition, Vector2Int position, int32_t shapeIndex);
    static Piece GetPieceAtPosition(const KivoRoyalGardenMiniGameData& record, Vector2Int cell) {
        return record.GetPieceAtPosition(cell.x, cell.y);
    }
    static KivoRoyalGardenMiniGameData::Decoration GetDecorationAtPosition(const KivoRoyalGardenMiniGameData& record,
                                                                           Vector2Int cell) {
        return record.GetDecorationAtPosition(cell.x, cell.y);
    }
    static std::vector<Piece> GetAllGamePiecesForShapeIndex(const KivoRoyalGardenMiniGameData& record,
                                                            int32_t shapeIndex) {
        return record.GetAllGamePiecesForShapeIndex(shapeIndex);
    }
    /// For authoring levels: the level copied onto a cleared record with nothing revealed.
    static void DebugCreateGame(KivoRoyalGardenMiniGameData& record, const KivoRoyalGardenLevelData& level);

    static Vector2Int GetMirroredPosition(const KivoRoyalGardenMiniGameData& record, Vector2Int cell,
                                          GardenSymmetryTypes symmetry);
    static Piece GetMirroredGamePiece(const KivoRoyalGardenMiniGameData& record,
                                      const KivoRoyalGardenMiniGamePiece& piece, GardenSymmetryTypes symmetry,
                                      int32_t shapeIndex);
    /// The grid's bounds are not tested.
    static bool CanAddPieceToBoard(const KivoRoyalGardenMiniGamePiece& piece,
                                   const KivoRoyalGardenMiniGameData& record);
    static bool DoPiecesOverlap(const KivoRoyalGardenMiniGamePiece& a, const KivoRoyalGardenMiniGamePiece& b);

  private:
    static void LoadGardenFromData(const KivoRoyalGardenLevelData& level, KivoRoyalGardenMiniGameData& record);
};
