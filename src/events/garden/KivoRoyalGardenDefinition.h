#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "events/garden/Kivo2DArray.h"
#include "events/garden/KivoRoyalGardenMiniGamePiece.h"

class KivoRoyalGardenMiniGameData;
class Sprite;
class Template;

/// One flower shape: its cells, the picture of it in the header and the cell view of its pieces.
struct KivoRoyalGardenShape {
    CORVANE_STRUCT(KivoRoyalGardenShape)
  public:
    Kivo2DBoolArray cells;
    Shared<Sprite> _progressViewSprite;
    Shared<Template> _boardPieceCellViewTemplate;

    const Shared<Sprite>& progressViewSprite() const { return _progressViewSprite; }
    const Shared<Template>& boardPieceCellViewTemplate() const { return _boardPieceCellViewTemplate; }

    /// x in the outer loop, y in the inner one.
    template <class F>
    void ForEachCellInShape(F&& action) const {
        for (int32_t x = 0; x < cells.width(); ++x)
            for (int32_t y = 0; y < cells.height(); ++y)
                if (cells.IsSet(x, y)) action(x, y);
    }
    /// (max x + 1, max y + 1) over the set cells; (0, 0) without any.
    Vector2Int GetSize() const;
};

/// One size of generated board, the shapes it may draw and the tiers it serves.
struct KivoRoyalGardenGridSizeConfig {
    CORVANE_STRUCT(KivoRoyalGardenGridSizeConfig)
  public:
    int32_t width = 0;
    int32_t height = 0;
    /// Each entry is a candidate of its own, so a shape listed twice is drawn as two.
    std::vector<int32_t> shapeIndicesAllowed;
    /// Counted from 1.
    std::vector<int32_t> tiersAllowed;
    int32_t maxNumPieces = 0;
    int32_t maxUniquePieces = 4;
};

/// One decoration kind; paths are drawn apart from the others.
struct KivoRoyalGardenDecorationConfig {
    CORVANE_STRUCT(KivoRoyalGardenDecorationConfig)
  public:
    static constexpr int32_t PATH_DECORATION_GROUP_ID = 3;

    Shared<Template> _boardDecorationCellViewTemplate;
    Vector2Int size{1, 1};
    int32_t groupID = 0;

    const Shared<Template>& boardDecorationCellViewTemplate() const { return _boardDecorationCellViewTemplate; }
};

/// A hand-made board.
class KivoRoyalGardenLevelData : public DataAsset {
    CORVANE_OBJECT(KivoRoyalGardenLevelData, DataAsset)
  public:
    Vector2Int gridSize;
    std::vector<KivoRoyalGardenMiniGamePiece> boardPieces;
    std::vector<KivoRoyalGardenMiniGameDecoration> boardDecorations;

    /// For authoring levels: takes the record's size and its pieces and decorations.
    void PopulateFromGameData(const KivoRoyalGardenMiniGameData& record);
};

/// The hand-made boards of one tier.
struct KivoRoyalGardenTierDefinition {
    CORVANE_STRUCT(KivoRoyalGardenTierDefinition)
  public:
    std::vector<Shared<KivoRoyalGardenLevelData>> _levelDatas;

    const std::vector<Shared<KivoRoyalGardenLevelData>>& levelDatas() const { return _levelDatas; }
};

/// The garden's content: its screens, shapes, decorations, board sizes and tiers.
class KivoRoyalGardenDefinition : public DataAsset {
    CORVANE_OBJECT(KivoRoyalGardenDefinition, DataAsset)
  public:
    Shared<Template> _royalGardenScreenTemplate;
    Shared<Template> _tooltipTemplate;
    std::vector<KivoRoyalGardenShape> shapes;
    std::vector<KivoRoyalGardenDecorationConfig> decorations;
    Shared<Template> _emptyCellViewTemplate;
    Shared<Template> _dirtCellViewTemplate;
    std::vector<KivoRoyalGardenGridSizeConfig> gridSizeConfigs;
    /// The template of the can pouring over a tapped cell.
    Shared<Template> _useWateringCanEffect;
    std::vector<KivoRoyalGardenTierDefinition> _tierDatas;

    const Shared<Template>& royalGardenScreenTemplate() const { return _royalGardenScreenTemplate; }
    const Shared<Template>& tooltipTemplate() const { return _tooltipTemplate; }
    const Shared<Template>& emptyCellViewTemplate() const { return _emptyCellViewTemplate; }
    const Shared<Template>& dirtCellViewTemplate() const { return _dirtCellViewTemplate; }
    const Shared<Template>& useWateringCanEffect() const { return _useWateringCanEffect; }
    const std::vector<KivoRoyalGardenTierDefinition>& tierDatas() const { return _tierDatas; }

    /// The garden events manager's definition, or none.
    static Shared<KivoRoyalGardenDefinition>& instance();

    /// None, logged, when no config has the size.
    const KivoRoyalGardenGridSizeConfig* GetGridSizeConfig(int32_t width, int32_t height) const;
    Shared<Sprite> GetProgressViewSpriteForShapeIndex(int32_t index) const;
    /// The empty-cell template outside the list.
    Shared<Template> GetCellViewTemplateForShapeIndex(int32_t index) const;
    Shared<Template> GetCellViewTemplateForDecorationIndex(int32_t index) const;
    const KivoRoyalGardenDecorationConfig* GetConfigDataForDecorationIndex(int32_t index) const;
};
