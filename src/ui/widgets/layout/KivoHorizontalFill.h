/*
 * Declares a bar that keeps its fill as a fraction and turns it into a width whenever the fraction
 * or the surrounding layout changes.
 */
#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/layout/LayoutGroup.h"

class Image;
class Material;
class RectTransform;

/// A bar that fills its parent's width from one side by `FillAmount`, above a minimum width.
class KivoHorizontalFill : public Behaviour {
    CORVANE_OBJECT(KivoHorizontalFill, Behaviour)
  public:
    enum class KivoHorizontalFillDirection : uint8_t { LeftToRight = 0, RightToLeft = 1 };

    KivoHorizontalFillDirection fillDirection = KivoHorizontalFillDirection::LeftToRight;
    // A fraction from 0 to 1. Change it through setFillAmount, which clamps and redraws; a direct
    // write shows only at the next Redraw.
    float fillAmount = 0;
    // The width at amount 0, provided the bar is displayed then.
    float minimumWidth = 0;
    bool displayIfZero = false;
    RectOffset padding;
    Ref<Image> image;
    Ref<RectTransform> parentRectTransform;
    Ref<RectTransform> rectTransform;
    // Set by layout events and consumed by OnUpdate, so several events in one frame cost a single
    // pass.
    bool needsUpdate = false;

    float FillAmount() const { return fillAmount; }
    void setFillAmount(float amount);
    void Initialize();
    void ApplyMaterialToBar(Shared<Material> material);

  protected:
    void OnStart() override;
    void OnEnabled() override;
    void OnUpdate() override;
    void OnParentChanged() override;
    void OnRectResized() override;

  private:
    void Place();
    void Redraw();
};
ENUM_NAMES(KivoHorizontalFill::KivoHorizontalFillDirection, LeftToRight, RightToLeft)
