#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/LayoutSource.h"

enum class AspectMode : uint8_t { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
ENUM_NAMES(AspectMode, None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent)

/// Keeps its rectangle at a width-to-height ratio: one side follows the other, or the rectangle
/// fits inside (or covers) its parent.
class AspectRatioFitter : public Behaviour, public SelfLayoutController {
    CORVANE_OBJECT(AspectRatioFitter, Behaviour)
  public:
    AspectMode aspectMode() const { return mode_; }
    void setAspectMode(AspectMode m);
    float aspectRatio() const { return ratio_; }
    void setAspectRatio(float r);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnRectResized() override;
    void OnParentChanged() override;

  private:
    void Apply();
    void SetDirty();
    AspectMode mode_ = AspectMode::None;
    float ratio_ = 1;
    bool applying_ = false;
};
