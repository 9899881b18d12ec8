/*
 * Fits the border round the table area and runs the trump suit's mark from its flight to its rest.
 * A flight starts in PlayDecalMovingTween, which sets the art, moves the node from the order-up
 * badge to where the decal stood at the call, and on completion hands over to
 * PlayLockInTrumpSuitAnimation. When the node is enabled with trump already established, OnEnabled
 * shows the mark without a flight. The art methods use the sprite now on a renderer as the measure
 * for its replacement, and the animator is steered by one bool and two opposing triggers.
 */
#include "game/table/CorvaneBackgroundDecal.h"

#include <algorithm>
#include <cmath>

#include "core/app/KivoGameManagerBase.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CorvaneAudioHooks.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameplayTimingParameters.h"
#include "game/rules/model/CorvaneModelConsts.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/table/CorvanePlayfield.h"
#include "ui/tweens/KivoGenericTweener.h"

REFLECT(CorvaneBackgroundBorder) {
    using C = CorvaneBackgroundBorder;
    r.Field("spriteRenderer", &C::spriteRenderer);
    r.Field("spriteBorderPixelDist", &C::spriteBorderPixelDist);
    r.Field("UIborderPositioner", &C::UIborderPositioner);
}

REFLECT(CorvaneBackgroundDecal) {
    using C = CorvaneBackgroundDecal;
    r.Field("spriteRenderer", &C::spriteRenderer);
    r.Field("animator", &C::animator);
    r.Field("iconSpriteRenderer", &C::iconSpriteRenderer);
    r.Field("iconSpriteMask", &C::iconSpriteMask);
    r.Field("suitDecalSprites", &C::suitDecalSprites);
    r.Field("suitLockInSprites", &C::suitLockInSprites);
}

namespace {
CorvaneGameLogic* GameLogic() { return CorvanePlayfield::GetGameLogic(); }

// Suits count from 1 and the list from 0, so suit 1 takes entry 0. A suit below 1 or a list too
// short gives null, which callers take as a sign to keep the sprite they have.
Shared<Sprite> SuitArt(const std::vector<Shared<Sprite>>& sprites, KivoCard::Suit suit) {
    const int i = int(suit) - 1;
    return i >= 0 && i < int(sprites.size()) ? sprites[size_t(i)] : nullptr;
}

/// The rules' art for the suit, cut like `like`; the content art when the rules' is missing.
Shared<Sprite> DecalArt(const Shared<Sprite>& like, const std::vector<Shared<Sprite>>& fallback, KivoCard::Suit suit,
                        bool lockIn) {
    const Rect rect = like ? like->rect() : Rect{};
    Shared<Sprite> art = lockIn ? CorvaneModelConsts::GetLockInTrumpSuitIcon(int(suit), rect, {0.5f, 0.5f})
                                : CorvaneModelConsts::GetEmbeddedBackgroundDecalIcon(int(suit), rect, {0.5f, 0.5f});
    return art ? art : SuitArt(fallback, suit);
}
}  // namespace

// ---- border

void CorvaneBackgroundBorder::OnCreated() {
    if (!spriteRenderer) spriteRenderer = node().GetComponent<SpriteRenderer>();
}

// Works in two stages: the centring is applied first and holds even when a missing sprite or a
// scale of zero or less ends the call before the sizing.
void CorvaneBackgroundBorder::SetBackgroundBorderDimensions(const Rect& cameraRect, const Rect& inner,
                                                            float minimumScale) {
    Transform& t = transform();
    const Vector3 centre{inner.x + inner.width / 2, inner.y + inner.height / 2, t.localPosition().z};
    t.setLocalPosition(centre);
    if (UIborderPositioner) {
        const Vector3 p = UIborderPositioner->localPosition();
        UIborderPositioner->setLocalPosition({centre.x, centre.y, p.z});
    }
    if (!spriteRenderer || !spriteRenderer->sprite) return;
    const float ppu = spriteRenderer->sprite->pixelsPerUnit();
    const float b = ppu > 0 ? spriteBorderPixelDist / ppu : 0;
    // The margin is how much farther from the origin the camera's edge lies than the inner area's,
    // taken at the worst of the four edges and never below 0. The distances are absolute, so both
    // rects are measured from the same origin.
    const float margin = std::max({0.0f, std::abs(cameraRect.x) - std::abs(inner.x),
                                   std::abs(cameraRect.x + cameraRect.width) - std::abs(inner.x + inner.width),
                                   std::abs(cameraRect.y) - std::abs(inner.y),
                                   std::abs(cameraRect.y + cameraRect.height) - std::abs(inner.y + inner.height)});
    // The drawn width comes to inner.width + b * c, so half a border thickness lies outside the
    // inner area on each side and 2 * margin / b is the scale that reaches the camera's edge. For
    // example, a camera from -10 to 10 round an inner area from -8 to 8 has a margin of 2; with b
    // at 0.64, c is 6.25 and the width 0.64 + 16 / 6.25 = 3.2, drawn 20 wide.
    const float wanted = b > 0 ? 2 * margin / b : 0;
    const float c = wanted > minimumScale ? wanted : minimumScale;
    if (c <= 0) return;
    t.setLocalScale({c, c, 1});
    // The inner size is divided by c because the node's scale multiplies it again; the border's
    // own b is left to grow with the scale.
    Vector2 size{b + inner.width / c, b + inner.height / c};
    // A wide screen shows the portrait art turned on its side.
    const bool wide = cameraRect.width > cameraRect.height;
    t.setLocalEulerAngles({0, 0, wide ? -90.0f : 0.0f});
    if (spriteRenderer->material) spriteRenderer->material->SetFloat("_FlipBorderUV", wide ? 1.0f : 0.0f);
    // After the quarter turn the sprite's local x runs vertically on screen, so width and height
    // trade places.
    if (wide) std::swap(size.x, size.y);
    spriteRenderer->size = size;
}

// ---- decal

CorvaneBackgroundDecal::CorvaneBackgroundDecal()
    : ANIM_DISPLAY(Animator::StringToHash("Display")),
      ANIM_RESET(Animator::StringToHash("Reset")),
      ANIM_SHOW(Animator::StringToHash("Show")) {}

void CorvaneBackgroundDecal::OnCreated() {
    if (!spriteRenderer) spriteRenderer = node().GetComponent<SpriteRenderer>();
    ResetBackgroundDecal();
}

// Switching the node back on during a round restores the mark from the round's own trump suit, so
// no caller has to remember it. Before trump is established nothing is changed.
void CorvaneBackgroundDecal::OnEnabled() {
    CorvaneGameLogic* gl = GameLogic();
    CorvaneModelRound* round = gl ? gl->round() : nullptr;
    if (round && round->IsTrumpSuitEstablished()) DisplayBackgroundDecal(KivoCard::Suit(round->currentTrumpSuit));
}

void CorvaneBackgroundDecal::ResetBackgroundDecal() {
    if (!animator) return;
    animator->SetBool(ANIM_DISPLAY, false);
    // A trigger stays set until a transition uses it, so a leftover Show is cleared first or it
    // could play after the reset.
    animator->ResetTrigger(ANIM_SHOW);
    animator->SetTrigger(ANIM_RESET);
}

void CorvaneBackgroundDecal::DisplayBackgroundDecal(KivoCard::Suit suit) {
    if (spriteRenderer)
        if (auto art = DecalArt(spriteRenderer->sprite, suitDecalSprites, suit, false)) spriteRenderer->sprite = art;
    if (animator) animator->SetBool(ANIM_DISPLAY, true);
}

// All three sprites must be present before any is changed, since each new piece of art is cut to
// the rect of the one it replaces. Otherwise the call does nothing.
void CorvaneBackgroundDecal::SetBackgroundDecalSprite(KivoCard::Suit suit) {
    if (!spriteRenderer || !spriteRenderer->sprite || !iconSpriteRenderer || !iconSpriteRenderer->sprite ||
        !iconSpriteMask || !iconSpriteMask->sprite)
        return;
    if (auto art = DecalArt(spriteRenderer->sprite, suitDecalSprites, suit, false)) spriteRenderer->sprite = art;
    if (auto icon = DecalArt(iconSpriteRenderer->sprite, suitLockInSprites, suit, true)) {
        iconSpriteRenderer->sprite = icon;
        // The mask gets the very sprite the icon shows, so the two outlines stay matched.
        iconSpriteMask->sprite = icon;
    }
}

void CorvaneBackgroundDecal::UpdateForLayout(const Rect& inner, float scalePercent, float yOffset) {
    if (!spriteRenderer || !spriteRenderer->sprite) return;
    const float spriteWidth = spriteRenderer->sprite->bounds().x;
    if (spriteWidth <= 0) return;
    // Scales the sprite's width to a share of the shorter side: with an inner area of 16 by 9,
    // scalePercent 0.5 and a sprite 3 wide, s is 0.5 * 9 / 3 = 1.5. The current scale is not read,
    // so repeated calls do not add up.
    const float s = std::clamp(scalePercent, 0.0f, 1.0f) * std::min(inner.width, inner.height) / spriteWidth;
    Transform& t = transform();
    t.setLocalScale({s, s, 1});
    t.setLocalPosition({inner.x + inner.width / 2, inner.y + inner.height / 2 + yOffset, t.localPosition().z});
}

void CorvaneBackgroundDecal::EnableBackgroundDecal(bool enable) { node().SetActive(enable); }

// Switches the main renderer alone and leaves the node active, so unlike EnableBackgroundDecal it
// does not lead to OnEnabled.
void CorvaneBackgroundDecal::SetIsImageVisible(bool visible) {
    if (spriteRenderer) spriteRenderer->setEnabled(visible);
}

// Any missing link on the way to the badge or the camera gives no position, and the flight then
// starts from the decal's own place.
std::optional<Vector3> CorvaneBackgroundDecal::OrderUpWorldPosition(CorvaneGameLogic* gl, int seat) const {
    CorvanePlayerHUDController* huds = CorvanePlayerHUDController::gameInstance();
    CorvanePlayerHUD* hud = huds ? huds->GetActiveHUDByIndex(seat) : nullptr;
    Image* orderUp = hud ? hud->GetOrderUpImage() : nullptr;
    CorvanePlayfield* table = gl ? gl->playfield() : nullptr;
    Camera* camera = table ? table->gameCamera() : nullptr;
    if (!orderUp || !camera) return std::nullopt;
    // The seat displays draw over the screen in pixels; the decal flies in the table's world, at its own depth.
    Vector3 world = camera->ScreenToWorldPoint(orderUp->transform().position());
    world.z = transform().position().z;
    return world;
}

void CorvaneBackgroundDecal::PlayDecalMovingTween(KivoCard::Suit suit) {
    SetBackgroundDecalSprite(suit);
    // The scoring of the round before switched the decal off: without this the flight of every deal
    // after a game's first would be unseen, the decal only appearing at its lock-in.
    node().SetActive(true);
    if (animator) animator->SetBool(ANIM_DISPLAY, true);
    CorvaneGameLogic* gl = GameLogic();
    const Vector3 P = transform().position();
    const int seat = gl ? gl->GetActivePlayerSeat() : 0;
    const Vector3 Q = OrderUpWorldPosition(gl, seat).value_or(P);
    const Vector3 mid = (P + Q) * 0.5f;
    // The control point bends the path up and to one side, left for seat 3 and right for the
    // others. Halfway, the curve is 125 units off the straight line on both axes; if P and Q are
    // equal it becomes a loop out and back.
    const Vector3 control{mid.x + (seat == 3 ? -250.0f : 250.0f), mid.y + 250, mid.z};
    const Vector3 scale = transform().localScale();
    const float duration =
        gl && gl->gameplayTimingParameters ? gl->gameplayTimingParameters->trumpDecalTweenDuration : 1;
    // The step holds a Ref and tests it, because the decal may be destroyed while the tween still
    // runs.
    Ref<CorvaneBackgroundDecal> self = this;
    auto tween = MakeShared<KivoGenericTweener>(
        KivoGenericTweener::PerformTweenFunction([self, P, Q, control, scale](float f, bool) {
            if (!self) return;
            const float u = 1 - f;
            // A quadratic curve running from Q at f = 0 to P at f = 1, so the flight ends exactly
            // at the position read before the start.
            self->transform().setPosition(Q * (u * u) + control * (2 * u * f) + P * (f * f));
            // Grows from 35 percent of the starting scale to all of it; at f = 0.5 the factor is
            // 0.675.
            const float k = 0.35f + 0.65f * f;
            self->transform().setLocalScale({scale.x * k, scale.y * k, scale.z});
        }),
        duration, 0, KivoITweener::TweenEasing::QuadInOut,
        KivoTweenerBase::OnTweenCompletedCallback(this, [this, suit] { PlayLockInTrumpSuitAnimation(suit); }));
    tween->Start();
}

// Sets the art and activates the node itself, so it does not depend on a flight having come
// before.
void CorvaneBackgroundDecal::PlayLockInTrumpSuitAnimation(KivoCard::Suit suit) {
    SetBackgroundDecalSprite(suit);
    if (auto audio = CorvaneAudioManager::gameInstance(); audio && audio->audioHooks)
        audio->PlayAudioHook(&audio->audioHooks->trumpSuitDecalAppear);
    // A backgroundDecalLayer of -1 leaves the node on its present layer.
    if (CorvaneGameLogic* gl = GameLogic(); gl && gl->backgroundDecalLayer != -1)
        node().setLayer(gl->backgroundDecalLayer);
    node().SetActive(true);
    if (!animator) return;
    animator->SetBool(ANIM_DISPLAY, false);
    // The counterpart of ResetBackgroundDecal: a Reset still waiting would otherwise compete with
    // the Show set next.
    animator->ResetTrigger(ANIM_RESET);
    animator->SetTrigger(ANIM_SHOW);
}
