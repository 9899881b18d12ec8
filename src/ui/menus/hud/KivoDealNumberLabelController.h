/*
 * Declares a label that exists once per layout and the controller that passes text and visibility
 * on to them. Sizing is the one path that starts in the multi-layout base: it comes in through
 * UpdateRectTransformSize and ends in the element's OnRectTransformSizeChanged.
 */
#pragma once
#include <string_view>

#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"

class Label;
class KivoToggleableContainerBase;

/// One layout of the deal-number label.
class KivoDealNumberLabelElement : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoDealNumberLabelElement, KivoMultiLayoutElementBase)
  public:
    // Wide phones round their corners; the label moves clear of them.
    static constexpr float ANDROID_ASPECT_RATIO_CUTOFF_FOR_ROUNDED_CORNER_FIX = 1.8888888f;
    // A left offset for the label's rect, applied as an absolute value and not added to the
    // present one, so repeated resizes do not push the label further in.
    static constexpr float ANDROID_LABEL_LEFT_OFFSET_FOR_ROUNDED_CORNER_FIX = 100;

    Ref<Label> label;
    // Optional, like the label: the element's methods skip whichever is not set.
    Ref<KivoToggleableContainerBase> toggleContainer;

    virtual void SetDealNumberText(std::string_view argText);
    virtual void SetToggleVisibility(bool visible, bool animate);
    virtual void SetLabelVisibility(bool argIsLabelVisible);
    virtual void OnRectTransformSizeChanged();
    virtual float GetLabelHeight() const;
};

/// The label with the current deal's number, on the table.
class KivoDealNumberLabelController : public KivoMultiLayoutUI<KivoDealNumberLabelElement>, public KivoIPersistentUI {
    CORVANE_OBJECT(KivoDealNumberLabelController, Behaviour)
  public:
    void SetDealNumberText(std::string_view argText);
    void SetToggleVisibility(bool argPortraitVisiblity, bool argLandscapeVisibility, bool argShouldAnimate);
    void SetLabelVisibility(bool argIsLabelVisible);
    float GetLabelHeight() const;
    void UpdateRectTransformSize(KivoIMultiLayoutElementFull& element) override;
};
