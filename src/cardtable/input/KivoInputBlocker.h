#pragma once
#include <functional>

#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"

class Image;
class Node;
class KivoTweenerBase;

/// A full-screen overlay that swallows input and can dim the screen with a short fade.
class KivoInputBlocker : public Lifetime {
  public:
    const Color DIM_COLOR{0, 0, 0, 0.75f};
    const float DIM_ANIM_IN_TIME = 0.13f;

    /// The overlay template: a full-screen UI image.
    Ref<Node> inputBlockerPrefab;
    Ref<Node> inputBlockerSceneObject;
    Ref<Image> inputBlockerImage;
    bool enabled = false;
    bool dimmed = false;
    Shared<KivoTweenerBase> dimTweener;

    explicit KivoInputBlocker(Ref<Node> prefab) : inputBlockerPrefab(std::move(prefab)) {}

    void SetEnabled(bool value);
    void SetDimmed(bool value) { SetDimmed(value, nullptr); }
    void SetDimmed(bool value, std::function<void()> onAnimationComplete);
    void RemoveDimView();
};
