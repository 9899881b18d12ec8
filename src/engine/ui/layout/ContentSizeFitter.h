#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/LayoutSource.h"

enum class FitMode : uint8_t { Unconstrained, MinSize, PreferredSize };
ENUM_NAMES(FitMode, Unconstrained, MinSize, PreferredSize)

/// Sizes its own rectangle to what its node's components report (a label's text, a layout
/// group's children), per axis.
class ContentSizeFitter : public Behaviour, public SelfLayoutController {
    CORVANE_OBJECT(ContentSizeFitter, Behaviour)
  public:
    FitMode horizontalFit() const { return fit_[0]; }
    void setHorizontalFit(FitMode m);
    FitMode verticalFit() const { return fit_[1]; }
    void setVerticalFit(FitMode m);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnRectResized() override;

  private:
    void HandleAxis(int axis);
    void SetDirty();
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};
