/*
 * Puts sprites on the board's ground tiles and border corners. A ground tile takes the sprite it
 * is handed, while a border tile looks its own up by edge type and hides the renderer's node when
 * there is none.
 */
#include "events/garden/board/KivoRoyalGardenBoardTileView.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "events/garden/board/KivoRoyalGardenBoardViewDefinitions.h"

REFLECT(KivoRoyalGardenBoardTileView) {
    using T = KivoRoyalGardenBoardTileView;
    r.Field("spriteRenderer", &T::spriteRenderer);
}

REFLECT(KivoRoyalGardenBorderTileView) {
    using T = KivoRoyalGardenBorderTileView;
    r.Field("borderSpriteRenderer", &T::borderSpriteRenderer);
    r.Field("borderEdgeType", &T::borderEdgeType);
}

void KivoRoyalGardenBoardTileView::SetTileSprite(const Shared<Sprite>& sprite) {
    if (spriteRenderer) spriteRenderer->sprite = sprite;
}

void KivoRoyalGardenBorderTileView::SetBorderEdgeType(KivoRoyalGardenGridBorderEdgeType type) {
    // A tile from the pool may still carry this type from its last use, and then its picture needs
    // no new lookup.
    if (type == borderEdgeType) return;
    borderEdgeType = type;
    auto definitions = KivoRoyalGardenBoardViewDefinitions::instance();
    Shared<Sprite> sprite = definitions ? definitions->GetSpriteForBorderEdgeType(type) : nullptr;
    if (!borderSpriteRenderer) return;
    borderSpriteRenderer->sprite = sprite;
    borderSpriteRenderer->node().SetActive(static_cast<bool>(sprite));
}
