/*
 * Turns pointer callbacks into the button's events and tints its sprites and labels from their
 * colour blocks. A press runs down, possibly exit, up, then click: down clears the flags, exit
 * records that the pointer left, up decides whether that costs the click, and click raises the
 * event or swallows it. Up and click share cancelButtonClick and must arrive in that order. Colour
 * changes take a separate path, from SetButtonState through SetGraphicsColor to each target's
 * SetState.
 */
#include "util/ui/KivoWorldSpaceButton2D.h"

#include "engine/input/Collider.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/text/TextMesh.h"
#include "util/core/KivoUtil.h"

namespace {

Color GetColorBlockColor(const ColorBlock& block, ButtonState state) {
    Color c = block.normalColor;
    switch (state) {
        case ButtonState::Highlighted:
            c = block.highlightedColor;
            break;
        case ButtonState::Pressed:
            c = block.pressedColor;
            break;
        case ButtonState::Disabled:
            c = block.disabledColor;
            break;
        // The toolkit's block has no selected colour: a selected button shows its normal one.
        case ButtonState::Selected:
        default:
            break;
    }
    // The multiplier scales alpha as well as the three colour channels, with no clamping: white at
    // 0.5 becomes {0.5, 0.5, 0.5, 0.5}, so a multiplier below 1 also makes the target more
    // transparent.
    float m = block.colorMultiplier;
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

}  // namespace

REFLECT_STRUCT(TargetSprite) {
    r.Field("spriteRenderer", &TargetSprite::spriteRenderer);
    r.Field("colorBlock", &TargetSprite::colorBlock);
}

REFLECT_STRUCT(TargetText) {
    r.Field("textMesh", &TargetText::textMesh);
    r.Field("colorBlock", &TargetText::colorBlock);
}

REFLECT_STRUCT(PointerEvents) {
    r.Field("onPointerDownEvent", &PointerEvents::onPointerDownEvent);
    r.Field("onPointerUpEvent", &PointerEvents::onPointerUpEvent);
    r.Field("onPointerClickEvent", &PointerEvents::onPointerClickEvent);
    r.Field("onPointerEnterEvent", &PointerEvents::onPointerEnterEvent);
    r.Field("onPointerExitEvent", &PointerEvents::onPointerExitEvent);
    r.Field("onPointerDragStarted", &PointerEvents::onPointerDragStarted);
    r.Field("onPointerDragEnded", &PointerEvents::onPointerDragEnded);
    r.Field("onPointerDrag", &PointerEvents::onPointerDrag);
    r.Field("onPointerDownWhileNotInteractable", &PointerEvents::onPointerDownWhileNotInteractable);
    r.Field("onPointerUpWhileNotInteractable", &PointerEvents::onPointerUpWhileNotInteractable);
    r.Field("onPointerClickWhileNotInteractable", &PointerEvents::onPointerClickWhileNotInteractable);
}

REFLECT(KivoWorldSpaceButton2D) {
    r.Field("_isInteractable", &KivoWorldSpaceButton2D::_isInteractable);
    r.Field("cancelOnPointerExit", &KivoWorldSpaceButton2D::cancelOnPointerExit);
    r.Field("targetSprites", &KivoWorldSpaceButton2D::targetSprites);
    r.Field("targetTexts", &KivoWorldSpaceButton2D::targetTexts);
    r.Field("pointerEvents", &KivoWorldSpaceButton2D::pointerEvents);
    r.Field("onInteractiveStateChanged", &KivoWorldSpaceButton2D::onInteractiveStateChanged);
}

void TargetSprite::SetState(ButtonState state) {
    if (spriteRenderer) spriteRenderer->color = GetColorBlockColor(colorBlock, state);
}

void TargetText::SetState(ButtonState state) {
    if (textMesh) textMesh->setColor(GetColorBlockColor(colorBlock, state));
}

Collider* KivoWorldSpaceButton2D::buttonCollider() {
    // As long as no collider is found the reference stays empty, so the lookup runs again on the
    // next call and one added later is still picked up.
    if (!_buttonCollider) _buttonCollider = node().GetComponent<Collider>();
    return _buttonCollider.get();
}

// Raises the event even when the flag does not change. Listeners already see the new
// _isInteractable but still the old press flags, which are cleared after them. The colours are
// left alone, so a caller that wants the disabled tint sets that state itself.
void KivoWorldSpaceButton2D::SetInteractable(bool flag) {
    _isInteractable = flag;
    onInteractiveStateChanged.Invoke(flag);
    triggeredPointerDown = false;
    triggeredPointerExit = false;
}

void KivoWorldSpaceButton2D::SetColorBlockForSprite(int index, const ColorBlock& block) {
    // The sign is tested before the cast, because a negative index would turn into a huge size_t.
    // An index outside the list is ignored, and a new block shows only at the next SetState.
    if (index >= 0 && static_cast<size_t>(index) < targetSprites.size())
        targetSprites[static_cast<size_t>(index)].SetColorBlock(block);
}

void KivoWorldSpaceButton2D::SetColorBlockForText(int index, const ColorBlock& block) {
    if (index >= 0 && static_cast<size_t>(index) < targetTexts.size())
        targetTexts[static_cast<size_t>(index)].SetColorBlock(block);
}

void KivoWorldSpaceButton2D::SetGraphicsColor(ButtonState state) {
    for (TargetSprite& s : targetSprites) s.SetState(state);
    for (TargetText& t : targetTexts) t.SetState(state);
}

void KivoWorldSpaceButton2D::SetButtonState(ButtonState state) {
    if (state == ButtonState::Pressed) return;
    currentButtonState = state;
    SetGraphicsColor(state);
}

bool KivoWorldSpaceButton2D::ContainsWorldPoint(Vector3 point) {
    Collider* collider = buttonCollider();
    if (!collider) return false;
    Bounds b = collider->bounds();
    Vector3 min = b.min(), max = b.max();
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
           point.z <= max.z;
}

bool KivoWorldSpaceButton2D::ContainsScreenPoint(Vector2 screenPosition, const Camera& camera) {
    Vector3 world = camera.ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0});
    // The depth is replaced by the collider's centre, so the z test in ContainsWorldPoint passes
    // and x and y decide. Without a collider the answer there is false.
    if (Collider* collider = buttonCollider()) world.z = collider->bounds().center.z;
    return ContainsWorldPoint(world);
}

bool KivoWorldSpaceButton2D::IsInputBlocked() const {
    Vector2 p = Input::touchCount() > 0 ? Input::GetTouch(0).position : Vector2{0, 0};
    Rect safe = KivoUtil::GetSafeAreaRect();
    // The low edges belong to the safe area and the high ones do not: with x 0 and width 100, 99
    // passes and 100 is blocked. With no touch the point tested is {0, 0}.
    return p.x < safe.x || p.x >= safe.x + safe.width || p.y < safe.y || p.y >= safe.y + safe.height;
}

void KivoWorldSpaceButton2D::OnPointerDown(PointerEvent& e) {
    if (IsInputBlocked()) return;
    if (_isInteractable) {
        pointerEvents.onPointerDownEvent.Invoke(e.position);
        SetButtonState(ButtonState::Pressed);
    } else {
        pointerEvents.onPointerDownWhileNotInteractable.Invoke(e.position);
    }
    // Cleared after the listeners have run, so a CancelButtonClick made inside a down listener
    // does not outlast this line.
    cancelButtonClick = false;
    triggeredPointerDown = true;
    triggeredPointerExit = false;
}

void KivoWorldSpaceButton2D::OnPointerUp(PointerEvent& e) {
    if (IsInputBlocked()) return;
    if (_isInteractable)
        pointerEvents.onPointerUpEvent.Invoke(e.position);
    else
        pointerEvents.onPointerUpWhileNotInteractable.Invoke(e.position);
    // The pointer left the button before it was released: with cancelOnPointerExit that press
    // makes no click.
    if (cancelOnPointerExit && triggeredPointerExit) cancelButtonClick = true;
    triggeredPointerDown = false;
}

void KivoWorldSpaceButton2D::OnPointerClick(PointerEvent& e) {
    if (IsInputBlocked()) return;
    if (_isInteractable) {
        if (!cancelButtonClick) pointerEvents.onPointerClickEvent.Invoke(e.position);
    } else {
        pointerEvents.onPointerClickWhileNotInteractable.Invoke();
    }
    triggeredPointerDown = false;
    triggeredPointerExit = false;
    cancelButtonClick = false;
}

// Coming back onto the button does not clear triggeredPointerExit, so leaving once is enough to
// lose the click under cancelOnPointerExit.
void KivoWorldSpaceButton2D::OnPointerEnter(PointerEvent&) {}

void KivoWorldSpaceButton2D::OnPointerExit(PointerEvent&) {
    if (IsInputBlocked()) return;
    triggeredPointerExit = true;
}

// Drags skip both the safe area test and the interactable test, so their listeners hear every drag
// the dispatcher reports.
void KivoWorldSpaceButton2D::OnPointerDragStarted(PointerEvent& e) {
    pointerEvents.onPointerDragStarted.Invoke(e.position);
}

void KivoWorldSpaceButton2D::OnPointerDragEnded(PointerEvent& e) {
    pointerEvents.onPointerDragEnded.Invoke(e.position);
}

void KivoWorldSpaceButton2D::OnPointerDrag(PointerEvent& e) { pointerEvents.onPointerDrag.Invoke(e.position); }
