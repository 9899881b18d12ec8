#pragma once
#include <optional>
#include <vector>
#include "cardtable/cards/KivoCard.h"
#include "engine/base/Math.h"

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Animator;
class CorvaneGameLogic;
class Sprite;
class RectTransform;
class SpriteMask;
class SpriteRenderer;

/// The sliced border drawn round the table area; in landscape it lies turned on its side.
class CorvaneBackgroundBorder : public Behaviour {
    CORVANE_OBJECT(CorvaneBackgroundBorder, Behaviour)
  public:
    Ref<SpriteRenderer> spriteRenderer;
    /// Width in sprite pixels of the sliced border.
    float spriteBorderPixelDist = 64;
    Ref<RectTransform> UIborderPositioner;

    void SetBackgroundBorderDimensions(const Rect& cameraRect, const Rect& innerAreaRect, float minimumScale);

  protected:
    void OnCreated() override;
};

/// The trump suit's mark on the cloth: flies in from the bidder's seat, locks in, and stays.
class CorvaneBackgroundDecal : public Behaviour {
    CORVANE_OBJECT(CorvaneBackgroundDecal, Behaviour)
  public:
    const int ANIM_DISPLAY;
    const int ANIM_RESET;
    const int ANIM_SHOW;

    Ref<SpriteRenderer> spriteRenderer;
    Ref<Animator> animator;
    Ref<SpriteRenderer> iconSpriteRenderer;
    Ref<SpriteMask> iconSpriteMask;
    /// Per suit (Spades, Diamonds, Clubs, Hearts): the art used where the rules' art paths have none.
    std::vector<Shared<Sprite>> suitDecalSprites;
    std::vector<Shared<Sprite>> suitLockInSprites;

    CorvaneBackgroundDecal();

    void ResetBackgroundDecal();
    void DisplayBackgroundDecal(KivoCard::Suit suit);
    void UpdateForLayout(const Rect& innerAreaRect, float scalePercent, float yOffset);
    void EnableBackgroundDecal(bool enable);
    void SetIsImageVisible(bool visible);
    void SetBackgroundDecalSprite(KivoCard::Suit suit);
    void PlayDecalMovingTween(KivoCard::Suit suit);
    /// Where the seat's order-up badge shows, in the table's world; none without the seat displays.
    std::optional<Vector3> OrderUpWorldPosition(CorvaneGameLogic* gl, int seat) const;
    void PlayLockInTrumpSuitAnimation(KivoCard::Suit suit);

  protected:
    void OnCreated() override;
    void OnEnabled() override;
};
