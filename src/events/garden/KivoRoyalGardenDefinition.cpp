/*
 * Registers the garden's content types with reflection and answers lookups on the loaded
 * definition. Shapes and decorations are addressed by their position in the definition's lists,
 * grid configs by exact width and height. A level can also be rebuilt from a mini game record, and
 * the current definition is reached through one shared slot.
 */
#include "events/garden/KivoRoyalGardenDefinition.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "events/garden/KivoRoyalGardenMiniGameData.h"

// The members of this and the next two grid types are inherited from Kivo2DArray. They are
// registered separately, so content has to give `data` width * height values, x running fastest,
// for every cell to be readable: in a grid 3 wide, cell (1, 2) is element 7.
REFLECT_STRUCT(Kivo2DBoolArray) {
    using T = Kivo2DBoolArray;
    r.Field("_width", &T::_width);
    r.Field("_height", &T::_height);
    r.Field("data", &T::data);
}

REFLECT_STRUCT(Kivo2DIntArray) {
    using T = Kivo2DIntArray;
    r.Field("_width", &T::_width);
    r.Field("_height", &T::_height);
    r.Field("data", &T::data);
}

REFLECT_STRUCT(Kivo2DFloatArray) {
    using T = Kivo2DFloatArray;
    r.Field("_width", &T::_width);
    r.Field("_height", &T::_height);
    r.Field("data", &T::data);
}

REFLECT_STRUCT(KivoRoyalGardenShape) {
    using T = KivoRoyalGardenShape;
    r.Field("cells", &T::cells);
    r.Field("_progressViewSprite", &T::_progressViewSprite);
    r.Field("_boardPieceCellViewTemplate", &T::_boardPieceCellViewTemplate);
}

REFLECT_STRUCT(KivoRoyalGardenGridSizeConfig) {
    using T = KivoRoyalGardenGridSizeConfig;
    r.Field("width", &T::width);
    r.Field("height", &T::height);
    r.Field("shapeIndicesAllowed", &T::shapeIndicesAllowed);
    r.Field("tiersAllowed", &T::tiersAllowed);
    r.Field("maxNumPieces", &T::maxNumPieces);
    r.Field("maxUniquePieces", &T::maxUniquePieces);
}

REFLECT_STRUCT(KivoRoyalGardenDecorationConfig) {
    using T = KivoRoyalGardenDecorationConfig;
    r.Field("_boardDecorationCellViewTemplate", &T::_boardDecorationCellViewTemplate);
    r.Field("size", &T::size);
    r.Field("groupID", &T::groupID);
}

REFLECT(KivoRoyalGardenLevelData) {
    using T = KivoRoyalGardenLevelData;
    r.Field("gridSize", &T::gridSize);
    r.Field("boardPieces", &T::boardPieces);
    r.Field("boardDecorations", &T::boardDecorations);
}

REFLECT_STRUCT(KivoRoyalGardenTierDefinition) { r.Field("_levelDatas", &KivoRoyalGardenTierDefinition::_levelDatas); }

REFLECT(KivoRoyalGardenDefinition) {
    using T = KivoRoyalGardenDefinition;
    r.Field("_royalGardenScreenTemplate", &T::_royalGardenScreenTemplate);
    r.Field("_tooltipTemplate", &T::_tooltipTemplate);
    // The position in this list is the index that the shape lookups below take, so inserting or
    // reordering entries changes what an existing index means. The same holds for `decorations`.
    r.Field("shapes", &T::shapes);
    r.Field("decorations", &T::decorations);
    r.Field("_emptyCellViewTemplate", &T::_emptyCellViewTemplate);
    r.Field("_dirtCellViewTemplate", &T::_dirtCellViewTemplate);
    r.Field("gridSizeConfigs", &T::gridSizeConfigs);
    r.Field("_useWateringCanEffect", &T::_useWateringCanEffect);
    r.Field("_tierDatas", &T::_tierDatas);
}

// Measures from the origin to one past the furthest cell on each axis, so empty leading columns or
// rows count too. Cells (1, 0) and (1, 2) give 2 x 3, and a shape without cells gives 0 x 0.
Vector2Int KivoRoyalGardenShape::GetSize() const {
    Vector2Int size{0, 0};
    ForEachCellInShape([&size](int32_t x, int32_t y) {
        size.x = std::max(size.x, x + 1);
        size.y = std::max(size.y, y + 1);
    });
    return size;
}

// Replaces the level's contents, clearing both lists first so that a reused object does not keep
// old pieces. Null entries are skipped, so later entries can sit at a lower index than in the
// record.
void KivoRoyalGardenLevelData::PopulateFromGameData(const KivoRoyalGardenMiniGameData& record) {
    gridSize = {record.gridWidth, record.gridHeight};
    boardPieces.clear();
    for (const auto& piece : record.boardPieces)
        if (piece) boardPieces.push_back(*piece);
    boardDecorations.clear();
    for (const auto& decoration : record.boardDecorations)
        if (decoration) boardDecorations.push_back(*decoration);
}

// Returns the slot by reference, so a caller can assign the definition as well as read it. It is
// null until something does, and again after a static reset.
Shared<KivoRoyalGardenDefinition>& KivoRoyalGardenDefinition::instance() {
    static Shared<KivoRoyalGardenDefinition> slot;
    // A static initialiser runs once, so the reset is registered on the first call only; the comma
    // expression just supplies a value to store. The lambda calls instance() itself, so it must
    // run after this initialisation has finished, not during it.
    static const bool resets = (StaticReset::Register([] { instance().reset(); }), true);
    (void)resets;
    return slot;
}

// Width and height are not interchangeable: a 5 x 6 config does not serve a 6 x 5 grid. The first
// match wins if a size is listed twice. The pointer refers into gridSizeConfigs and is valid only
// while that list is unchanged.
const KivoRoyalGardenGridSizeConfig* KivoRoyalGardenDefinition::GetGridSizeConfig(int32_t width, int32_t height) const {
    for (const KivoRoyalGardenGridSizeConfig& config : gridSizeConfigs)
        if (config.width == width && config.height == height) return &config;
    KivoLogger::LogErrorFormat("Could not find grid size config for size : {0} x {1}", width, height);
    return nullptr;
}

Shared<Sprite> KivoRoyalGardenDefinition::GetProgressViewSpriteForShapeIndex(int32_t index) const {
    if (index < 0 || size_t(index) >= shapes.size()) return nullptr;
    return shapes[size_t(index)].progressViewSprite();
}

// An index outside the list falls back to the empty cell's template, so with 4 shapes both -1 and
// 4 give that one. The fallback covers the index only; a listed shape's own template is returned
// as it is.
Shared<Template> KivoRoyalGardenDefinition::GetCellViewTemplateForShapeIndex(int32_t index) const {
    if (index < 0 || size_t(index) >= shapes.size()) return _emptyCellViewTemplate;
    return shapes[size_t(index)].boardPieceCellViewTemplate();
}

Shared<Template> KivoRoyalGardenDefinition::GetCellViewTemplateForDecorationIndex(int32_t index) const {
    if (index < 0 || size_t(index) >= decorations.size()) return _emptyCellViewTemplate;
    return decorations[size_t(index)].boardDecorationCellViewTemplate();
}

// Returns null without logging, unlike GetGridSizeConfig. The index is a position in
// `decorations`, not a groupID, and the pointer lasts only while that list is unchanged.
const KivoRoyalGardenDecorationConfig* KivoRoyalGardenDefinition::GetConfigDataForDecorationIndex(int32_t index) const {
    if (index < 0 || size_t(index) >= decorations.size()) return nullptr;
    return &decorations[size_t(index)];
}
