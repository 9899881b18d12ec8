#pragma once
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "ui/views/KivoLayout.h"

class RectTransform;

/// Insets a rectangle's edges by the screen's safe area.
class KivoSafeAreaOffset : public Behaviour {
    CORVANE_OBJECT(KivoSafeAreaOffset, Behaviour)
  public:
    enum OffsetOptions : int32_t { Top = 1, Bottom = 2, Left = 4, Right = 8 };

    Ref<RectTransform> rectTransform;
    int32_t offsetOptions = 0;
    int32_t invertOffset = 0;
    /// Only the part of the element that lies outside the safe area is taken off.
    bool useOverlapMode = false;
    Vector2 startOffsetMin{0, 0}, startOffsetMax{0, 0}, startAnchorMin{0, 0}, startAnchorMax{1, 1};

    virtual void UpdateSafeArea(const KivoLayout& layout);
    virtual Rect GetSafeAreaRectInCanvasSpace();

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void OnScreenSizeChanged(const KivoLayout& layout);
};

/// Pads a layout group's sides by the screen's safe area.
class KivoSafeAreaPadding : public Behaviour {
    CORVANE_OBJECT(KivoSafeAreaPadding, Behaviour)
  public:
    enum PaddingOptions : int32_t { Top = 1, Bottom = 2, Left = 4, Right = 8 };

    Ref<LayoutGroup> layoutGroup;
    RectOffset initialPadding;
    int32_t paddingOptions = 0;
    int32_t invertPadding = 0;

    virtual void UpdateSafeArea(const KivoLayout& layout);

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void OnScreenSizeChanged(const KivoLayout& layout);
};

/// Keeps an element at its authored aspect ratio, scaled to fit inside its parent.
class KivoAspectRatioScaler : public Behaviour {
    CORVANE_OBJECT(KivoAspectRatioScaler, Behaviour)
  public:
    float aspectRatio = -1;
    float invAspectRatio = 0;
    Ref<RectTransform> parentTrans;
    Ref<RectTransform> ourTrans;
    float ourWidth = 1, ourHeight = 1;
    bool forceRecalculate = false;

    void Measure();
    void ForceRecalculate();

  protected:
    void OnStart() override;
    void OnEnabled() override;
    void OnUpdate() override;

  private:
    void Step();
};

/// The engine's canvas scaler, with a way to apply its settings at once.
class KivoCanvasScaler : public CanvasScaler {
    CORVANE_OBJECT(KivoCanvasScaler, CanvasScaler)
  public:
    void ForceUpdate() { Apply(); }
};

/// An authoring aid on templates; it does nothing while the game runs.
class KivoPrefabEnvironmentCanvasRotationHelper : public Behaviour {
    CORVANE_OBJECT(KivoPrefabEnvironmentCanvasRotationHelper, Behaviour)
};
