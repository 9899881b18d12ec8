/*
 * Picks the card proportions that fit a layout and registers the fields of the card graphics and
 * texture list data with the reflection system under string names.
 */
#include "cardtable/cards/KivoCardGraphicsDefinition.h"

const KivoCardDimensionsDefinition* KivoCardGraphicsDefinition::GetCardDimensionsForLayout(
    const KivoLayout& layout) const {
    // The order of the records matters: when two match the layout, the earlier one wins, so
    // specific layouts belong before broad ones.
    for (const auto& d : cardDimensionDefinitions)
        if (KivoLayout::IsMatch(d.targetLayout, layout)) return &d;
    // Null comes back only for an empty list. Otherwise the pointer refers to an element of the
    // vector, so it must not be kept across a change to that list.
    return cardDimensionDefinitions.empty() ? nullptr : &cardDimensionDefinitions.back();
}

// Registered as a struct because these records are held by value inside the definition's
// cardDimensionDefinitions list.
REFLECT_STRUCT(KivoCardDimensionsDefinition) {
    r.Field("cardWidthHeightRatio", &KivoCardDimensionsDefinition::cardWidthHeightRatio);
    r.Field("cardShadowHeight", &KivoCardDimensionsDefinition::cardShadowHeight);
    r.Field("cardShadowWidthHeightRatio", &KivoCardDimensionsDefinition::cardShadowWidthHeightRatio);
    r.Field("targetLayout", &KivoCardDimensionsDefinition::targetLayout);
}

REFLECT(KivoCardGraphicsDefinition) {
    r.Field("cardFaces", &KivoCardGraphicsDefinition::cardFaces);
    r.Field("cardBacks", &KivoCardGraphicsDefinition::cardBacks);
    r.Field("shadows", &KivoCardGraphicsDefinition::shadows);
    r.Field("cardDimensionDefinitions", &KivoCardGraphicsDefinition::cardDimensionDefinitions);
}

REFLECT_STRUCT(KivoTextureAsBytesItem) {
    r.Field("folderPath", &KivoTextureAsBytesItem::folderPath);
    r.Field("onlyIncludeIfFileNameContains", &KivoTextureAsBytesItem::onlyIncludeIfFileNameContains);
    r.Field("excludeIfFileNameContains", &KivoTextureAsBytesItem::excludeIfFileNameContains);
    r.Field("searchFoldersRecursively", &KivoTextureAsBytesItem::searchFoldersRecursively);
}

REFLECT(KivoTextureAsBytesList) { r.Field("items", &KivoTextureAsBytesList::items); }
