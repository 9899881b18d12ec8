/*
 * Shows and hides panels in two ways, both through SetVisibility, either at once or by tween. The
 * anchor container records its shown anchors on creation and derives each frame of the slide from
 * them and a single progress value, so a slide can turn round midway. The other container keeps no
 * rest position: each call measures the offset that lines its pivot up with a target rectangle and
 * moves from wherever it now stands. Both stop their running tweens before starting new ones and
 * on destruction, and both can drive the alpha of a canvas group along with the movement.
 */
#include "ui/widgets/effects/KivoToggleableContainers.h"

#include "core/app/KivoGameManagerBase.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/ui/RectTransformExtensions.h"

REFLECT(KivoToggleableContainerBase) {}

REFLECT(KivoToggleableAnchorContainer) {
    r.OwnNode(false);
    r.Field("toggleDistance", &KivoToggleableAnchorContainer::toggleDistance);
    r.Field("useRelativeSize", &KivoToggleableAnchorContainer::useRelativeSize);
    r.Field("toggleAnimationDuration", &KivoToggleableAnchorContainer::toggleAnimationDuration);
    r.Field("toggleEasing", &KivoToggleableAnchorContainer::toggleEasing);
    r.Field("fadeCanvasGroup", &KivoToggleableAnchorContainer::fadeCanvasGroup);
}

REFLECT_STRUCT(KivoToggleableContainerConfig) {
    r.Field("targetContainer", &KivoToggleableContainerConfig::targetContainer);
    r.Field("localPivot", &KivoToggleableContainerConfig::localPivot);
    r.Field("targetPivot", &KivoToggleableContainerConfig::targetPivot);
    r.Field("constraint", &KivoToggleableContainerConfig::constraint);
    r.Field("targetRectTransform", &KivoToggleableContainerConfig::targetRectTransform);
}

REFLECT(KivoToggleableContainer) {
    r.OwnNode(false);
    r.Field("showParameters", &KivoToggleableContainer::showParameters);
    r.Field("hideParameters", &KivoToggleableContainer::hideParameters);
    r.Field("toggleAnimationDuration", &KivoToggleableContainer::toggleAnimationDuration);
    r.Field("fadeCanvasGroup", &KivoToggleableContainer::fadeCanvasGroup);
}

void KivoToggleableAnchorContainer::OnCreated() {
    rectTransform = node().transformAs<RectTransform>();
    // The anchors found here count as the shown position, and later offsets are added to them, so
    // the panel must be in its shown place when it is created.
    if (rectTransform) {
        shownAnchorMin = rectTransform->anchorMin();
        shownAnchorMax = rectTransform->anchorMax();
    }
    isShowing_ = true;
    shownProgress = 1;
}

void KivoToggleableAnchorContainer::OnDestroyed() {
    if (toggleTweener) toggleTweener->Remove(false, false);
    toggleTweener = {};
}

// An animated request for the state already set leaves a running slide alone and calls onComplete
// at once. A request without animation goes through even when the state matches, which snaps a
// half-finished slide to its end.
void KivoToggleableAnchorContainer::SetVisibility(bool show, bool animate, Callback onComplete) {
    if (show != isShowing_ || !animate) {
        // Set before any step runs, because UpdateVisibilityTween reads it to tell which way
        // progress counts.
        isShowing_ = show;
        if (toggleTweener) {
            // The member is emptied before Remove runs, so code reached from that call no longer
            // finds the old tween there; the local reference keeps it alive meanwhile.
            Shared<KivoGenericTweener> old = toggleTweener;
            toggleTweener = {};
            old->Remove(false, false);
        }
        if (animate && toggleAnimationDuration > 0.001f) {
            auto tween = MakeShared<KivoGenericTweener>(
                [this, life = lifeToken()](float p, bool) {
                    // The lambda holds a plain pointer to this component, so the life token is
                    // checked first and a late step after destruction does nothing.
                    if (life->alive) UpdateVisibilityTween(p);
                },
                toggleAnimationDuration, 0.0f, toggleEasing, onComplete, KivoTweenerBase::PlayStyle::Once);
            // An interrupted slide goes on from where it stands.
            tween->SetCurrentTweenFactor(show ? shownProgress : 1 - shownProgress, false);
            toggleTweener = tween;
            tween->Start();
            // The tween now owns the callback; falling through would jump to the end and call
            // onComplete early.
            return;
        }
        UpdateVisibilityTween(1);
    }
    if (onComplete) onComplete();
}

// Here p runs from 0 to 1 in the direction of the current change. When hiding, p = 0.25 gives
// shownProgress 0.75, so the anchors move by a quarter of the hidden offset and alpha becomes
// 0.75.
void KivoToggleableAnchorContainer::UpdateVisibilityTween(float p) {
    shownProgress = isShowing_ ? p : 1 - p;
    Vector2 offset = GetHiddenAnchorOffset() * (1 - shownProgress);
    if (rectTransform) rectTransform->setAnchors(shownAnchorMin + offset, shownAnchorMax + offset);
    if (fadeCanvasGroup) fadeCanvasGroup->setAlpha(shownProgress);
}

// Returns the offset as a fraction of the parent, the unit anchors use. With relative size, a
// distance of (0, 1), an own height of 200, scale 1 and a parent height of 800, the result is (0,
// 0.25): one own height upwards. Without it, toggleDistance is already in anchor units.
Vector2 KivoToggleableAnchorContainer::GetHiddenAnchorOffset() const {
    if (!useRelativeSize) return toggleDistance;
    if (!rectTransform || !node().parent()) return {0, 0};
    auto* parent = node().parent()->transformAs<RectTransform>();
    if (!parent) return {0, 0};
    Rect pr = parent->rect(), own = rectTransform->rect();
    // Guards the divisions below; under a parent with no extent the panel stays at its shown
    // anchors and only the fade has an effect.
    if (pr.width == 0 || pr.height == 0) return {0, 0};
    Vector3 scale = rectTransform->localScale();
    return {toggleDistance.x * own.width * scale.x / pr.width, toggleDistance.y * own.height * scale.y / pr.height};
}

void KivoToggleableContainer::StopTweens() {
    if (alphaTweener) {
        auto t = alphaTweener;
        alphaTweener = {};
        t->Remove(false, false);
    }
    if (posTweener) {
        auto t = posTweener;
        posTweener = {};
        t->Remove(false, false);
    }
}

void KivoToggleableContainer::OnDestroyed() { StopTweens(); }

// Falls back to the UI root when the configured target is absent, and returns null when there is
// no UI manager or root, so callers must check the result.
RectTransform* KivoToggleableContainer::TargetOf(const ContainerConfig& config) const {
    auto ui = KivoUIManagerBase::instance();
    RectTransform* root = ui ? ui->uiRoot.get() : nullptr;
    switch (config.targetContainer) {
        case ContainerType::RootCanvas:
            return root;
        case ContainerType::Parent: {
            RectTransform* parent = node().parent() ? node().parent()->transformAs<RectTransform>() : nullptr;
            if (parent) return parent;
            Log::Error("Target container is set to parent but parent transform is null");
            return root;
        }
        case ContainerType::RectTransform:
            if (config.targetRectTransform) return config.targetRectTransform.get();
            Log::Error("Target container is set to RectTransform but Target RectTransform is null");
            return root;
    }
    // Reached only when the stored value matches none of the enumerators, since each case above
    // returns.
    Log::Error(Format("Unsupported ContainerType: {0}", EnumName(config.targetContainer)));
    return root;
}

void KivoToggleableContainer::SetVisibility(bool show, bool animate, Callback onComplete) {
    isShowing_ = show;
    StopTweens();
    auto ui = KivoUIManagerBase::instance();
    // A size change pending in the UI manager, or a duration of 0.001 or less, turns an animated
    // request into an immediate one.
    bool animated = animate && !(ui && ui->needsToTriggerSizeChange()) && toggleAnimationDuration > ROUNDING_ERROR;

    if (fadeCanvasGroup) {
        float target = show ? 1.0f : 0.0f;
        if (animated) {
            // Fades from the present alpha, so an interrupted fade does not jump. It gets no
            // callback; completion is reported by the position tween alone, which keeps onComplete
            // from running twice.
            alphaTweener = KivoCanvasGroupAlphaTweener::GetPooledTween(
                fadeCanvasGroup->alpha(), target, fadeCanvasGroup, toggleAnimationDuration, 0.0f,
                KivoTweenerBase::TweenEasing::IOSEaseInOut, nullptr, KivoTweenerBase::PlayStyle::Once);
            alphaTweener->Start();
        } else {
            fadeCanvasGroup->setAlpha(target);
        }
    }

    const ContainerConfig& config = show ? showParameters : hideParameters;
    RectTransform* target = TargetOf(config);
    RectTransform* own = node().transformAs<RectTransform>();
    // Canvas points become world points through the UI root and the game camera; without them the
    // container stays where it is. The two preset lists run in the same order.
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    bool canAlign = own && target && KivoUIManagerBase::instance() && game && game->gameCamera;
    Vector3 offset = canAlign
                         ? RectTransformExtensions::AlignToContainer(*own, *target, PivotPreset(int(config.localPivot)),
                                                                     PivotPreset(int(config.targetPivot)))
                         : Vector3{0, 0, 0};
    // Positions are in world space, as is the offset added to them. When alignment is not possible
    // the offset is zero and from equals to, yet the fade and the completion callback still go
    // ahead.
    Vector3 from = transform().position();
    Vector3 to = from;
    ConstraintType constraint = config.constraint;
    switch (constraint) {
        case ConstraintType::Unconstrained:
            to = from + offset;
            break;
        case ConstraintType::Horizontal:
            to.x += offset.x;
            break;
        case ConstraintType::Vertical:
            to.y += offset.y;
            break;
    }
    if (!animated) {
        transform().setPosition(to);
        if (onComplete) onComplete();
        return;
    }
    posTweener = KivoVector3Tweener::GetPooledTween(
        from, to,
        KivoVector3Tweener::OnTweenAction{this,
                                          [this, constraint](Vector3 v) {
                                              // The position is read again at each step and only
                                              // the constrained axis is replaced, so with
                                              // Horizontal a change made to y or z by other code
                                              // during the tween survives.
                                              Vector3 p = transform().position();
                                              if (constraint == ConstraintType::Unconstrained)
                                                  p = v;
                                              else if (constraint == ConstraintType::Horizontal)
                                                  p.x = v.x;
                                              else if (constraint == ConstraintType::Vertical)
                                                  p.y = v.y;
                                              transform().setPosition(p);
                                          }},
        toggleAnimationDuration, 0.0f, KivoTweenerBase::TweenEasing::IOSEaseInOut, onComplete,
        KivoTweenerBase::PlayStyle::Once);
    posTweener->Start();
}
