#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"

class Random;
class Sprite;

enum class SagaMapImageHolderType { A, B, C, D, E, F, G, H };
ENUM_NAMES(SagaMapImageHolderType, A, B, C, D, E, F, G, H)

/// The pictures a weekly map's image holders draw from, one list per holder type, and which
/// pieces stay empty.
class KivoSagaMapImageHolderConfiguration : public DataAsset {
    CORVANE_OBJECT(KivoSagaMapImageHolderConfiguration, DataAsset)
  public:
    /// By piece, repeating.
    std::vector<uint8_t> emptySpaceMask;
    std::vector<Shared<Sprite>> a_Sprites, b_Sprites, c_Sprites, d_Sprites, e_Sprites, f_Sprites, g_Sprites, h_Sprites;

    /// ArgumentOutOfRangeException for a type outside A to H or a type without pictures.
    Shared<Sprite> GetRandomSprite(SagaMapImageHolderType holderType, Random& generator) const;
    bool ShouldBeEmpty(int index) const;
    const std::vector<Shared<Sprite>>* SpritesFor(SagaMapImageHolderType holderType) const;
};
