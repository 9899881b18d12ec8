/*
 * Turns pointer events, the control's own switch and the canvas groups above it into one state,
 * and shows that state as a tint or a swapped sprite. The handlers only set flags and call
 * RefreshState, which derives the state through currentState and passes it to DoStateTransition
 * when it differs from the one shown. Enabling repaints at once, and OnUpdate watches for group
 * changes, which arrive without an event.
 */
#include "engine/ui/controls/Selectable.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

REFLECT_STRUCT(ColorBlock) {
    r.Field("normalColor", &ColorBlock::normalColor);
    r.Field("highlightedColor", &ColorBlock::highlightedColor);
    r.Field("pressedColor", &ColorBlock::pressedColor);
    r.Field("disabledColor", &ColorBlock::disabledColor);
    r.Field("colorMultiplier", &ColorBlock::colorMultiplier);
    r.Field("fadeDuration", &ColorBlock::fadeDuration);
}

REFLECT_STRUCT(SpriteState) {
    r.Field("highlightedSprite", &SpriteState::highlightedSprite);
    r.Field("pressedSprite", &SpriteState::pressedSprite);
    r.Field("disabledSprite", &SpriteState::disabledSprite);
}

// `interactable` goes through its setter, so writing it also updates the look.
REFLECT(Selectable) {
    r.Property("interactable", &Selectable::interactable, &Selectable::setInteractable);
    r.Field("transition", &Selectable::transition);
    r.Field("colors", &Selectable::colors);
    r.Field("spriteState", &Selectable::spriteState);
    r.Field("targetGraphic", &Selectable::targetGraphic);
    r.Field("tintGraphics", &Selectable::tintGraphics);
    r.RequireTransform<RectTransform>();
}

void Selectable::setInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    // A press begun before the switch-off must not show as Pressed once the control is on again.
    // The inside flag stays, so a control switched on under the pointer goes straight to
    // Highlighted.
    if (!on) pointerDown_ = false;
    RefreshState(false);
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::IsInteractable(&node()); }

// Disabled outranks the pointer flags. A held pointer that slides off gives Normal, and sliding
// back gives Pressed again, because leaving doesn't clear the down flag.
SelectableState Selectable::currentState() const {
    if (!IsInteractable()) return SelectableState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectableState::Pressed;
    if (pointerInside_ && !pointerDown_) return SelectableState::Highlighted;
    return SelectableState::Normal;
}

void Selectable::OnPointerDown(PointerEvent& e) {
    // While the control is held, further pointers are ignored, except pointer 0.
    if (e.pointerId != 0 && pointerDown_) return;
    pointerDown_ = true;
    pointerInside_ = true;
    RefreshState(false);
}

void Selectable::OnPointerUp(PointerEvent&) {
    pointerDown_ = false;
    RefreshState(false);
}

void Selectable::OnPointerEnter(PointerEvent&) {
    pointerInside_ = true;
    RefreshState(false);
}

void Selectable::OnPointerExit(PointerEvent&) {
    pointerInside_ = false;
    RefreshState(false);
}

void Selectable::RefreshState(bool instant) {
    // While inactive the flags still change but nothing is drawn; OnEnabled catches up with an
    // instant refresh, which passes both checks here.
    if (!isActiveAndEnabled() && !instant) return;
    SelectableState s = currentState();
    if (shownOnce_ && s == shown_ && !instant) return;
    shown_ = s;
    shownOnce_ = true;
    DoStateTransition(s, instant);
}

void Selectable::DoStateTransition(SelectableState state, bool instant) {
    Graphic* g = targetGraphic.get();
    switch (transition) {
        case SelectableTransition::None:
            break;
        case SelectableTransition::ColorTint: {
            Color c = colors.normalColor;
            if (state == SelectableState::Highlighted)
                c = colors.highlightedColor;
            else if (state == SelectableState::Pressed)
                c = colors.pressedColor;
            else if (state == SelectableState::Disabled)
                c = colors.disabledColor;
            c = c * colors.colorMultiplier;
            float duration = instant ? 0.0f : colors.fadeDuration;
            if (g) g->CrossFadeColor(c, duration, true, true);
            // The target may also be listed among the extras; skipping it there avoids starting
            // its fade twice.
            for (auto& extra : tintGraphics)
                if (Graphic* e = extra.get(); e && e != g) e->CrossFadeColor(c, duration, true, true);
            // Only a button that names one swaps, so that a sprite set on the face by others stays.
            if (auto* img = dynamic_cast<Image*>(g); img && spriteState.disabledSprite)
                img->setOverrideSprite(state == SelectableState::Disabled ? spriteState.disabledSprite : nullptr);
            break;
        }
        case SelectableTransition::SpriteSwap: {
            auto* img = dynamic_cast<Image*>(g);
            if (!img) break;
            // Stays empty for Normal, and for a state with no sprite set, which leaves the image
            // without an override.
            Shared<Sprite> s;
            if (state == SelectableState::Highlighted)
                s = spriteState.highlightedSprite;
            else if (state == SelectableState::Pressed)
                s = spriteState.pressedSprite;
            else if (state == SelectableState::Disabled)
                s = spriteState.disabledSprite;
            img->setOverrideSprite(s);
            break;
        }
    }
}

// Falls back to a graphic on the same node only when none was assigned.
void Selectable::OnCreated() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnabled() {
    shownOnce_ = false;
    RefreshState(true);
}

// Normal is painted directly, since RefreshState could pick Disabled here. Clearing both flags
// keeps an old hover or press from showing when the control is enabled again.
void Selectable::OnDisabled() {
    pointerDown_ = pointerInside_ = false;
    shown_ = SelectableState::Normal;
    DoStateTransition(SelectableState::Normal, true);
}

void Selectable::OnUpdate() {
    // Canvas groups above may have changed what is interactable. Only a group's change or one of
    // the hierarchy can do that, so the walk up waits for one.
    const uint64_t structure = SceneManager::instance().structureStamp(), groups = CanvasGroup::generation();
    if (structure == groupsStructure_ && groups == groupsGeneration_) return;
    groupsStructure_ = structure, groupsGeneration_ = groups;
    bool allowed = CanvasGroup::IsInteractable(&node());
    // Repaints only when the groups' answer flips. If a panel's group is switched off, its
    // generation changes, the walk answers false where true was stored, and the control turns
    // Disabled.
    if (allowed != groupsAllowed_) {
        groupsAllowed_ = allowed;
        RefreshState(false);
    }
}
