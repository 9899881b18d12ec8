#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

class Sprite;
class Template;

/// A grid corner as a mask of the four cells around it that lie on the board: 8 up-left,
/// 4 up-right, 2 down-left, 1 down-right ("up" is the smaller grid y).
enum class KivoRoyalGardenGridBorderEdgeType : int32_t {
    None = 0,
    OuterDownRight = 1,
    OuterDownLeft = 2,
    EdgeDown = 3,
    OuterUpRight = 4,
    EdgeRight = 5,
    CatercornerRight = 6,
    InnerUpLeft = 7,
    OuterUpLeft = 8,
    CatercornerLeft = 9,
    EdgeLeft = 10,
    InnerUpRight = 11,
    EdgeUp = 12,
    InnerDownLeft = 13,
    InnerDownRight = 14,
    Invalid = 15,
};
ENUM_NAMES(KivoRoyalGardenGridBorderEdgeType, None, OuterDownRight, OuterDownLeft, EdgeDown, OuterUpRight, EdgeRight,
           CatercornerRight, InnerUpLeft, OuterUpLeft, CatercornerLeft, EdgeLeft, InnerUpRight, EdgeUp, InnerDownLeft,
           InnerDownRight, Invalid)

/// The border's pictures, one per kind of corner.
struct KivoRoyalGardenBorderSpriteDefinitions {
    CORVANE_STRUCT(KivoRoyalGardenBorderSpriteDefinitions)
  public:
    Shared<Sprite> outerCornerUpLeft;
    Shared<Sprite> outerCornerUpRight;
    Shared<Sprite> outerCornerDownLeft;
    Shared<Sprite> outerCornerDownRight;
    Shared<Sprite> innerCornerUpLeft;
    Shared<Sprite> innerCornerUpRight;
    Shared<Sprite> innerCornerDownLeft;
    Shared<Sprite> innerCornerDownRight;
    Shared<Sprite> edgeUp;
    Shared<Sprite> edgeDown;
    Shared<Sprite> edgeRight;
    Shared<Sprite> edgeLeft;
    Shared<Sprite> catercornerLeft;
    Shared<Sprite> catercornerRight;

    /// None for None, Invalid and any other value.
    Shared<Sprite> GetSpriteForBorderEdgeType(KivoRoyalGardenGridBorderEdgeType type) const;
};

/// The board's tile templates and border pictures.
class KivoRoyalGardenBoardViewDefinitions : public DataAsset {
    CORVANE_OBJECT(KivoRoyalGardenBoardViewDefinitions, DataAsset)
  public:
    Shared<Template> _boardTileTemplate;
    Shared<Template> _borderTileTemplate;
    Shared<Sprite> _boardTileBackgroundSprite;
    KivoRoyalGardenBorderSpriteDefinitions borderSpriteDefinitions;

    const Shared<Template>& boardTileTemplate() const { return _boardTileTemplate; }
    const Shared<Template>& borderTileTemplate() const { return _borderTileTemplate; }
    const Shared<Sprite>& boardTileBackgroundSprite() const { return _boardTileBackgroundSprite; }

    /// The board view's definitions, or none.
    static Shared<KivoRoyalGardenBoardViewDefinitions> instance();
    Shared<Sprite> GetSpriteForBorderEdgeType(KivoRoyalGardenGridBorderEdgeType type) const {
        return borderSpriteDefinitions.GetSpriteForBorderEdgeType(type);
    }
};
