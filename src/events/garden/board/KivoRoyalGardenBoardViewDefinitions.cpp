/*
 * Registers the board's templates and border sprites with reflection, and picks the sprite for a
 * given border edge type. The definitions object is reached through the current board view, which
 * owns a reference to it, so there is no separate global copy. Each of the fourteen border sprites
 * appears once in the field list and once in the switch, and a new one needs both.
 */
#include "events/garden/board/KivoRoyalGardenBoardViewDefinitions.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "events/garden/board/KivoRoyalGardenBoardView.h"

// The strings are the names reflection knows the fields by, and the compiler does not check them
// against the members. Renaming a member therefore leaves its string as it was.
REFLECT_STRUCT(KivoRoyalGardenBorderSpriteDefinitions) {
    using T = KivoRoyalGardenBorderSpriteDefinitions;
    r.Field("outerCornerUpLeft", &T::outerCornerUpLeft);
    r.Field("outerCornerUpRight", &T::outerCornerUpRight);
    r.Field("outerCornerDownLeft", &T::outerCornerDownLeft);
    r.Field("outerCornerDownRight", &T::outerCornerDownRight);
    r.Field("innerCornerUpLeft", &T::innerCornerUpLeft);
    r.Field("innerCornerUpRight", &T::innerCornerUpRight);
    r.Field("innerCornerDownLeft", &T::innerCornerDownLeft);
    r.Field("innerCornerDownRight", &T::innerCornerDownRight);
    r.Field("edgeUp", &T::edgeUp);
    r.Field("edgeDown", &T::edgeDown);
    r.Field("edgeRight", &T::edgeRight);
    r.Field("edgeLeft", &T::edgeLeft);
    r.Field("catercornerLeft", &T::catercornerLeft);
    r.Field("catercornerRight", &T::catercornerRight);
}

REFLECT(KivoRoyalGardenBoardViewDefinitions) {
    using T = KivoRoyalGardenBoardViewDefinitions;
    r.Field("_boardTileTemplate", &T::_boardTileTemplate);
    r.Field("_borderTileTemplate", &T::_borderTileTemplate);
    r.Field("_boardTileBackgroundSprite", &T::_boardTileBackgroundSprite);
    // A nested struct, whose own fields are the ones registered above.
    r.Field("borderSpriteDefinitions", &T::borderSpriteDefinitions);
}

Shared<Sprite> KivoRoyalGardenBorderSpriteDefinitions::GetSpriteForBorderEdgeType(
    KivoRoyalGardenGridBorderEdgeType type) const {
    using E = KivoRoyalGardenGridBorderEdgeType;
    switch (type) {
        case E::OuterDownRight:
            return outerCornerDownRight;
        case E::OuterDownLeft:
            return outerCornerDownLeft;
        case E::EdgeDown:
            return edgeDown;
        case E::OuterUpRight:
            return outerCornerUpRight;
        case E::EdgeRight:
            return edgeRight;
        // Catercorner pieces come only as left and right, unlike the corners and edges, which have
        // four directions each.
        case E::CatercornerRight:
            return catercornerRight;
        case E::InnerUpLeft:
            return innerCornerUpLeft;
        case E::OuterUpLeft:
            return outerCornerUpLeft;
        case E::CatercornerLeft:
            return catercornerLeft;
        case E::EdgeLeft:
            return edgeLeft;
        case E::InnerUpRight:
            return innerCornerUpRight;
        case E::EdgeUp:
            return edgeUp;
        case E::InnerDownLeft:
            return innerCornerDownLeft;
        case E::InnerDownRight:
            return innerCornerDownRight;
        // Any value without a case gives null, so callers must be ready for no sprite. This branch
        // can also keep the compiler from warning about an enumerator that was added without a
        // case.
        default:
            return nullptr;
    }
}

Shared<KivoRoyalGardenBoardViewDefinitions> KivoRoyalGardenBoardViewDefinitions::instance() {
    auto board = KivoRoyalGardenBoardView::instance();
    // Null comes back both when there is no board view and when the view has no definitions set.
    // The result is a Shared by value, so a caller that keeps it holds its own reference even
    // after the board is gone.
    return board ? board->boardViewDefinitions() : nullptr;
}
