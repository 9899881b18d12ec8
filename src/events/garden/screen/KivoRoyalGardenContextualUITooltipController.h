/*
 * Declares a one-message tooltip in three levels: a bubble, a layout with a tip and its bubbles,
 * and the controller that presents the layouts as a view. Callers use the controller: Init, then
 * the text and position, in either order. A direction is either fixed by the caller or left as
 * Dynamic, which the layout turns into a concrete one when it is positioned.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Reflect.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class Canvas;
class Label;
class RectTransform;

/// Down: the bubble hangs below the tip; Up: above it. The second word: the side it extends to.
enum class KivoTooltipDirection : int32_t {
    // Stands for no bubble of its own; it asks for the choice made by ChooseDynamicDirection.
    Dynamic = 0,
    DownAndLeft = 1,
    DownAndRight = 2,
    DownMiddle = 3,
    UpAndLeft = 4,
    UpAndRight = 5,
    UpMiddle = 6,
};
// The names repeat the enumerators above. A new direction needs an entry here, a case in
// GetTooltipByDirection and, if it brings a bubble, a place in the list made by Init.
ENUM_NAMES(KivoTooltipDirection, Dynamic, DownAndLeft, DownAndRight, DownMiddle, UpAndLeft, UpAndRight, UpMiddle)

/// One bubble of the tooltip.
struct KivoRoyalGardenContextualUITooltip {
    CORVANE_STRUCT(KivoRoyalGardenContextualUITooltip)
  public:
    // The node of this transform is what SetVisible switches; without it the bubble's visibility
    // is left alone.
    Ref<RectTransform> rectTransform;
    Ref<Label> text;

    void SetVisible(bool visible);
};

/// One layout of the garden tooltip: a tip and six bubbles, one shown.
class KivoRoyalGardenContextualUITooltipElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoRoyalGardenContextualUITooltipElements, KivoMultiLayoutElementBase)
  public:
    Ref<RectTransform> tipRectTransform;
    // A fraction of the rect's width despite its name, measured from the centre to each side: 0.1
    // of a width of 1000 is 100 left and 100 right.
    float middleTooltipRangePercentScreenWidth = 0.1f;
    KivoRoyalGardenContextualUITooltip downAndLeftTooltip;
    KivoRoyalGardenContextualUITooltip downAndRightTooltip;
    KivoRoyalGardenContextualUITooltip downMiddleTooltip;
    KivoRoyalGardenContextualUITooltip upAndLeftTooltip;
    KivoRoyalGardenContextualUITooltip upAndRightTooltip;
    KivoRoyalGardenContextualUITooltip upMiddleTooltip;
    // Points at the six members above and owns nothing. The pointers hold only while this object
    // stays at its address, and the list is empty until Init.
    std::vector<KivoRoyalGardenContextualUITooltip*> tooltips;

    void Init();
    void SetText(const std::string& text);
    void SetPositionForWorldPositionAndBoundingRect(Vector3 worldPosition, const Rect& rect,
                                                    KivoTooltipDirection direction);
    void UpdateActiveTooltipForRect(const Rect& rect, KivoTooltipDirection direction);
    KivoRoyalGardenContextualUITooltip* GetTooltipByDirection(KivoTooltipDirection direction);
    // Does nothing before Init, since it walks the list.
    void DisableAllTooltips();
    /// The bubble a dynamic tip takes at that local position inside the rect.
    static KivoTooltipDirection ChooseDynamicDirection(const Rect& rect, Vector2 tipLocal, float middleBandShare);
};

/// The garden's contextual tooltip; it destroys itself once dismissed.
class KivoRoyalGardenContextualUITooltipController
    : public KivoMultiLayoutUI<KivoRoyalGardenContextualUITooltipElements>,
      public KivoIPresentableUIView {
    CORVANE_OBJECT(KivoRoyalGardenContextualUITooltipController, Behaviour)
  public:
    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& layout) override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;

    void SetText(const std::string& text);
    void SetPositionForWorldPositionAndCanvas(Vector3 worldPosition, Canvas& canvas, KivoTooltipDirection direction);
    void SetPositionForWorldPositionAndRect(Vector3 position, const Rect& rect, KivoTooltipDirection direction);
    void DismissTooltip();
    void OnTouchStarted(Vector2 screenPoint);

  private:
    // True from the first dismissal request on.
    bool dismissing_ = false;
};
