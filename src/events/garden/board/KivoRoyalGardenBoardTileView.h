#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"
#include "events/garden/board/KivoRoyalGardenBoardViewDefinitions.h"

class Sprite;
class SpriteRenderer;

/// The ground under one cell.
class KivoRoyalGardenBoardTileView : public Behaviour {
    CORVANE_OBJECT(KivoRoyalGardenBoardTileView, Behaviour)
  public:
    Ref<SpriteRenderer> spriteRenderer;
    void SetTileSprite(const Shared<Sprite>& sprite);
};

/// The border piece at one grid corner; its picture follows the corner's mask.
class KivoRoyalGardenBorderTileView : public Behaviour {
    CORVANE_OBJECT(KivoRoyalGardenBorderTileView, Behaviour)
  public:
    /// On a child, so a corner without a picture hides it.
    Ref<SpriteRenderer> borderSpriteRenderer;
    KivoRoyalGardenGridBorderEdgeType borderEdgeType = KivoRoyalGardenGridBorderEdgeType::None;
    void SetBorderEdgeType(KivoRoyalGardenGridBorderEdgeType type);
};
