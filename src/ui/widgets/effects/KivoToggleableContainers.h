#pragma once
#include <cstdint>

#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "util/ui/RectTransformExtensions.h"

class CanvasGroup;
class RectTransform;
class KivoGenericTweener;
class KivoCanvasGroupAlphaTweener;
class KivoVector3Tweener;

/// A panel that can be shown and hidden, at once or animated.
class KivoToggleableContainerBase : public Behaviour {
    CORVANE_OBJECT(KivoToggleableContainerBase, Behaviour)
  public:
    using Callback = Delegate<void()>;
    bool isShowing() const { return isShowing_; }
    virtual void SetVisibility(bool show, bool animate, Callback onComplete) = 0;

  protected:
    bool isShowing_ = true;
};

/// Slides its anchors by a distance (in its own sizes by default) to hide, optionally fading.
class KivoToggleableAnchorContainer : public KivoToggleableContainerBase {
    CORVANE_OBJECT(KivoToggleableAnchorContainer, KivoToggleableContainerBase)
  public:
    Vector2 toggleDistance{0, 1};
    bool useRelativeSize = true;
    float toggleAnimationDuration = 0.25f;
    KivoTweenerBase::TweenEasing toggleEasing = KivoTweenerBase::TweenEasing::IOSEaseInOut;
    Ref<CanvasGroup> fadeCanvasGroup;
    Shared<KivoGenericTweener> toggleTweener;
    Ref<RectTransform> rectTransform;
    Vector2 shownAnchorMin{0, 0};
    Vector2 shownAnchorMax{1, 1};
    float shownProgress = 1;

    void SetVisibility(bool show, bool animate, Callback onComplete) override;
    void UpdateVisibilityTween(float p);
    Vector2 GetHiddenAnchorOffset() const;

  protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

enum class KivoToggleableContainerType : int { RootCanvas = 0, Parent = 1, RectTransform = 2 };
ENUM_NAMES(KivoToggleableContainerType, RootCanvas, Parent, RectTransform)
enum class KivoToggleableConstraintType : int { Unconstrained = 0, Horizontal = 1, Vertical = 2 };
ENUM_NAMES(KivoToggleableConstraintType, Unconstrained, Horizontal, Vertical)
using KivoToggleablePivotPreset = PivotPreset;

/// Where a container moves to: its pivot point onto a point of the target, on some axes.
struct KivoToggleableContainerConfig {
    CORVANE_STRUCT(KivoToggleableContainerConfig)
  public:
    KivoToggleableContainerType targetContainer = KivoToggleableContainerType::Parent;
    KivoToggleablePivotPreset localPivot = KivoToggleablePivotPreset::MiddleCenter;
    KivoToggleablePivotPreset targetPivot = KivoToggleablePivotPreset::MiddleCenter;
    KivoToggleableConstraintType constraint = KivoToggleableConstraintType::Unconstrained;
    Ref<RectTransform> targetRectTransform;
};

/// Moves itself against a container (the UI root, its parent or a given rectangle) to show or
/// hide, optionally along one axis, and fades a group.
class KivoToggleableContainer : public KivoToggleableContainerBase {
    CORVANE_OBJECT(KivoToggleableContainer, KivoToggleableContainerBase)
  public:
    static constexpr float ROUNDING_ERROR = 0.001f;
    using ContainerType = KivoToggleableContainerType;
    using ConstraintType = KivoToggleableConstraintType;
    using ContainerConfig = KivoToggleableContainerConfig;

    ContainerConfig showParameters;
    ContainerConfig hideParameters;
    float toggleAnimationDuration = 0.25f;
    Ref<CanvasGroup> fadeCanvasGroup;
    Shared<KivoCanvasGroupAlphaTweener> alphaTweener;
    Shared<KivoVector3Tweener> posTweener;

    void SetVisibility(bool show, bool animate, Callback onComplete) override;

  protected:
    void OnDestroyed() override;

  private:
    RectTransform* TargetOf(const ContainerConfig& config) const;
    void StopTweens();
};
