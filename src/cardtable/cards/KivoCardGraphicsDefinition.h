#pragma once
#include <string>
#include <vector>

#include "cardtable/cards/KivoResourceDefinition.h"
#include "engine/scene/DataAsset.h"
#include "ui/views/KivoLayout.h"

/// Card and shadow proportions for one layout.
class KivoCardDimensionsDefinition {
    CORVANE_STRUCT(KivoCardDimensionsDefinition)
  public:
    float cardWidthHeightRatio = 0;
    float cardShadowHeight = 0;
    float cardShadowWidthHeightRatio = 0;
    KivoLayout targetLayout;
};

/// The framework's record of card designs and their proportions per layout.
class KivoCardGraphicsDefinition : public DataAsset {
    CORVANE_OBJECT(KivoCardGraphicsDefinition, DataAsset)
  public:
    std::vector<Shared<KivoCardFaceDefinition>> cardFaces;
    std::vector<Shared<KivoCardBackDefinition>> cardBacks;
    std::vector<Shared<KivoCardShadowDefinition>> shadows;
    std::vector<KivoCardDimensionsDefinition> cardDimensionDefinitions;

    /// The first record for the layout; the last one when none matches.
    const KivoCardDimensionsDefinition* GetCardDimensionsForLayout(const KivoLayout& layout) const;
};

/// A picture folder whose files are kept as bytes rather than textures.
class KivoTextureAsBytesItem {
    CORVANE_STRUCT(KivoTextureAsBytesItem)
  public:
    std::string folderPath;
    std::string onlyIncludeIfFileNameContains;
    std::string excludeIfFileNameContains;
    bool searchFoldersRecursively = false;
};

class KivoTextureAsBytesList : public DataAsset {
    CORVANE_OBJECT(KivoTextureAsBytesList, DataAsset)
  public:
    std::vector<KivoTextureAsBytesItem> items;
};
