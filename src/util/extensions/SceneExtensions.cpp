/*
 * Gathers static helpers that change engine objects: transforms, node trees, particle systems,
 * labels and alpha values. The helpers keep no state of their own. The one-axis setters read the
 * current position, replace one part and write the whole back, so the other parts survive. The
 * animated fades differ in that they hand the target, timing and callback to a tweener, which
 * carries on the work after the call returns.
 */
#include "util/extensions/SceneExtensions.h"

#include <limits>

#include "core/logging/KivoLogger.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "util/extensions/DelegateExtensions.h"

void TransformExtensions::SetPositionX(Transform& t, float x) {
    Vector3 p = t.position();
    t.setPosition({x, p.y, p.z});
}
void TransformExtensions::SetPositionY(Transform& t, float y) {
    Vector3 p = t.position();
    t.setPosition({p.x, y, p.z});
}
void TransformExtensions::SetPositionZ(Transform& t, float z) {
    Vector3 p = t.position();
    t.setPosition({p.x, p.y, z});
}
void TransformExtensions::SetPosition(Transform& t, float x, float y, float z) { t.setPosition({x, y, z}); }
void TransformExtensions::SetLocalPositionX(Transform& t, float x) {
    Vector3 p = t.localPosition();
    t.setLocalPosition({x, p.y, p.z});
}
void TransformExtensions::SetLocalPositionY(Transform& t, float y) {
    Vector3 p = t.localPosition();
    t.setLocalPosition({p.x, y, p.z});
}
void TransformExtensions::SetLocalPositionZ(Transform& t, float z) {
    Vector3 p = t.localPosition();
    t.setLocalPosition({p.x, p.y, z});
}
void TransformExtensions::SetLocalPosition(Transform& t, float x, float y, float z) { t.setLocalPosition({x, y, z}); }

// Reverses in place, moving an outer pair on each pass. The first move shifts the list, so the
// second index is n - 2 - i and not n - 1 - i. With A B C D, pass one sends A to index 3, giving B
// C D A, then brings index 2, D, to the front: D B C A. Pass two sends B to index 2, giving D C B
// A, and finds C already in place. This relies on SetSiblingIndex closing the gap that a moved
// child leaves.
void TransformExtensions::ReverseChildOrdering(Transform& transform) {
    int n = static_cast<int>(transform.childCount());
    if (n < 2) return;
    for (int i = 0; i < n / 2; ++i) {
        transform.GetChild(static_cast<size_t>(i))->SetSiblingIndex(n - 1 - i);
        transform.GetChild(static_cast<size_t>(n - 2 - i))->SetSiblingIndex(i);
    }
}

void SceneObjectExtensions::SetLayerRecursively(Node* node, std::string_view layerName) {
    if (!node) return;
    int layer = Layers::NameToLayer(layerName);
    if (layer < 0) {
        KivoLogger::LogError("Layer " + std::string(layerName) + " does not exist. Check or add layer.");
        return;
    }
    SetLayer(*node, layer);
}

void SceneObjectExtensions::SetLayer(Node& node, int layer) {
    // The test is made at each level, so a matching child cuts off just its own branch while its
    // siblings are still walked.
    if (node.layer() == layer) return;
    node.setLayer(layer);
    for (Node* child : node.children()) SetLayer(*child, layer);
}

void SceneObjectExtensions::DestroyAllChildren(Node& argGO, bool argDestoryImmediate) {
    for (Node* child : argGO.children()) {
        if (argDestoryImmediate)
            DestroyImmediate(child);
        else
            Destroy(child);
    }
}

void ParticleSystemExtensions::SetParticleShapeRadius(ParticleSystem& system, float radius) {
    system.shapeRadius = radius;
}

void ParticleSystemExtensions::SetGravityMultiplierModifier(ParticleSystem& system, float modifier) {
    system.gravityModifier = modifier;
}

void ParticleSystemExtensions::SetStartSize(ParticleSystem& system, Vector2 range) {
    system.startSize = ParticleRange(range.x, range.y);
}

void ParticleSystemExtensions::SetStartSpeed(ParticleSystem& system, Vector2 range) {
    system.startSpeed = ParticleRange(range.x, range.y);
}

void RichTextLabelExtensions::SetText(const std::vector<Ref<Label>>& labels, std::string_view text) {
    // Entries are dereferenced without a check, here and in the two setters below, so the list
    // must hold usable labels. An empty list does nothing.
    for (const Ref<Label>& l : labels) l->setText(text);
}

void RichTextLabelExtensions::SetColor(const std::vector<Ref<Label>>& labels, const Color& color) {
    for (const Ref<Label>& l : labels) l->setColor(color);
}

void RichTextLabelExtensions::SetFont(const std::vector<Ref<Label>>& labels, const Shared<Font>& font) {
    for (const Ref<Label>& l : labels) l->setFont(font);
}

void RichTextLabelExtensions::SetUnderlayColor(Label& argLabel, Color32 argColor) {
    // The whole effect is copied, changed and stored again so that its other settings survive.
    // Byte channels become fractions: 255 gives 1.0 and 51 gives 0.2.
    TextEffect effect = argLabel.effect();
    effect.shadowColor = {argColor.r / 255.0f, argColor.g / 255.0f, argColor.b / 255.0f, argColor.a / 255.0f};
    argLabel.setEffect(effect);
}

void KivoTweenerExtensions::FadeTo(CanvasGroup* argTarget, float argToAlpha, bool animate, float argDuration,
                                   float argDelay, TweenEasing argEasing, Delegate<void()> argOnComplete) {
    if (!argTarget) return;
    // denorm_min is the smallest positive float, so this catches a duration of zero or below and
    // lets positive ones through. The delay and easing play no part on this path.
    if (!animate || argDuration < std::numeric_limits<float>::denorm_min()) {
        argTarget->setAlpha(argToAlpha);
        DelegateExtensions::InvokeNullCheck(argOnComplete);
        return;
    }
    // The starting alpha is read now, at the time of the call, even when a delay is given.
    KivoCanvasGroupAlphaTweener::GetPooledTween(argTarget->alpha(), argToAlpha, Ref<CanvasGroup>(argTarget),
                                                argDuration, argDelay, argEasing, std::move(argOnComplete),
                                                KivoTweenerBase::PlayStyle::Once)
        ->Start();
}

void KivoTweenerExtensions::FadeTo(Image* argTarget, float argToAlpha, bool animate, float argDuration, float argDelay,
                                   TweenEasing argEasing, Delegate<void()> argOnComplete) {
    if (!argTarget) return;
    if (!animate || argDuration < std::numeric_limits<float>::denorm_min()) {
        argTarget->setColor(argTarget->color().WithAlpha(argToAlpha));
        DelegateExtensions::InvokeNullCheck(argOnComplete);
        return;
    }
    // The lambda outlives this call, so it captures a Ref and not the raw pointer, and a step that
    // finds the Ref empty does nothing.
    Ref<Image> image(argTarget);
    auto tweener = MakeShared<KivoGenericTweener>(
        [image, argToAlpha](float factor, bool) {
            if (!image) return;
            // The colour is read again on each step, so a tint changed during the fade is not
            // overwritten with an old one.
            Color c = image->color();
            float t = std::clamp(factor, 0.0f, 1.0f);
            image->setColor(c.WithAlpha(c.a + t * (argToAlpha - c.a)));
        },
        argDuration, argDelay, argEasing, std::move(argOnComplete), KivoTweenerBase::PlayStyle::Once);
    tweener->Start();
}
