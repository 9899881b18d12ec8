/*
 * Creates a clear full-screen image when blocking is switched on and destroys it when blocking is
 * switched off. Dimming colours that same image, so it needs the blocker enabled first to be seen.
 * Only the way into the dim is animated; the way out is immediate.
 */
#include "cardtable/input/KivoInputBlocker.h"

#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoColorTweener.h"

namespace {
constexpr Color CLEAR{0, 0, 0, 0};
}

void KivoInputBlocker::SetEnabled(bool value) {
    if (value == enabled) return;
    enabled = value;
    if (enabled) {
        // The overlay is created on first need; without a UI root it is instantiated with no
        // parent.
        if (!inputBlockerSceneObject && inputBlockerPrefab) {
            Node* parent = nullptr;
            if (auto ui = KivoUIManager::instance())
                if (RectTransform* root = ui->GetUiRoot()) parent = &root->node();
            inputBlockerSceneObject = Instantiate(*inputBlockerPrefab, parent, false);
        }
        if (inputBlockerSceneObject) {
            inputBlockerImage = inputBlockerSceneObject->GetComponent<Image>();
            if (inputBlockerImage) inputBlockerImage->setColor(CLEAR);
        }
    } else if (!dimmed) {
        RemoveDimView();
    } else {
        // Input is let through before the dim is undone, and the overlay is destroyed only from
        // the callback, after its colour was reset.
        if (inputBlockerImage) inputBlockerImage->raycastTarget = false;
        SetDimmed(false, [this] { RemoveDimView(); });
    }
}

void KivoInputBlocker::SetDimmed(bool value, std::function<void()> onAnimationComplete) {
    // A call that changes nothing returns here and does not run its callback.
    if (value == dimmed) return;
    dimmed = value;
    if (auto running = dimTweener) {
        // The member is cleared before the removal, while the local reference keeps the old tween
        // alive through the call.
        dimTweener = nullptr;
        running->Remove(true, true);
    }
    if (dimmed) {
        if (!inputBlockerImage) {
            // With no image there is nothing to fade, but the state stays dimmed and the caller
            // still gets its completion.
            if (onAnimationComplete) onAnimationComplete();
            return;
        }
        dimTweener = KivoUIGraphicColorTweener::GetPooledTween(
            CLEAR, DIM_COLOR, Ref<Graphic>(inputBlockerImage.get()), DIM_ANIM_IN_TIME, 0,
            KivoTweenerBase::TweenEasing::Linear, {this, [this, onAnimationComplete] {
                                                       dimTweener = nullptr;
                                                       if (onAnimationComplete) onAnimationComplete();
                                                   }});
        dimTweener->Start();
    } else {
        if (inputBlockerImage) inputBlockerImage->setColor(CLEAR);
        if (onAnimationComplete) onAnimationComplete();
    }
}

void KivoInputBlocker::RemoveDimView() {
    if (inputBlockerSceneObject) Destroy(inputBlockerSceneObject);
    inputBlockerSceneObject = nullptr;
    inputBlockerImage = nullptr;
}
