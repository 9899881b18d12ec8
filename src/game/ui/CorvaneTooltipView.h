#pragma once
#include <string_view>

#include "ui/widgets/popups/TavoTooltipView.h"

class KivoTimerBase;

/// The game's tooltip: an optional heading over the text, closed by a second tap, by another
/// tooltip or after `tooltipDuration`. At most one is shown; however it closes, the class-wide
/// record of the shown one and its timer are cleared.
class CorvaneTooltipView : public TavoTooltipView {
    CORVANE_OBJECT(CorvaneTooltipView, TavoTooltipView)
  public:
    Ref<Label> headinglabel;
    float tooltipDuration = 5;

    static CorvaneTooltipView* currentActiveTooltipView();
    static KivoTimerBase* currentActiveTooltipTimer();

    void Init(RectTransform& argTooltipBounds, KivoBackgroundDimmer* argDimmer, Button* argOriginalTooltipSource,
              std::string_view heading, std::string_view text, bool argRenderAboveEverything, bool argExtendUpward);
    static void DismissTooltip();

    void ViewWasDismissed() override;

  protected:
    void OnDestroyed() override;

  private:
    static void ClearStatics(CorvaneTooltipView* view);
};
