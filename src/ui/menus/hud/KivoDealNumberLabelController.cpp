/*
 * Sends the deal number's text and visibility to the layouts and reads the height back from the
 * displayed one. After a layout is sized, the controller adjusts its own rect in landscape and
 * then lets the element shift its label away from the left edge where the screen's shape calls for
 * it.
 */
#include "ui/menus/hud/KivoDealNumberLabelController.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/effects/KivoToggleableContainers.h"

REFLECT(KivoDealNumberLabelElement) {
    r.Field("label", &KivoDealNumberLabelElement::label);
    r.Field("toggleContainer", &KivoDealNumberLabelElement::toggleContainer);
}

REFLECT(KivoDealNumberLabelController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoDealNumberLabelController::layoutPrefabs);
}

// ---- one layout

void KivoDealNumberLabelElement::SetDealNumberText(std::string_view argText) {
    if (label) label->setText(argText);
}

void KivoDealNumberLabelElement::SetToggleVisibility(bool visible, bool animate) {
    if (toggleContainer) toggleContainer->SetVisibility(visible, animate, nullptr);
}

void KivoDealNumberLabelElement::SetLabelVisibility(bool argIsLabelVisible) {
    // Switches the label component itself, independently of the toggle container, so undoing one
    // of the two does not undo the other.
    if (label) label->setEnabled(argIsLabelVisible);
}

void KivoDealNumberLabelElement::OnRectTransformSizeChanged() {
    const KivoLayout& layout = KivoUIManagerBase::currentLayout();
    if (layout.device == static_cast<int32_t>(LayoutDevices::Tablet) || !label) return;
    // A screen height of 0 gives an aspect of 0 instead of a division by zero, and in landscape
    // that counts as not wide.
    const float aspect = Camera::screenHeight() > 0
                             ? static_cast<float>(Camera::screenWidth()) / static_cast<float>(Camera::screenHeight())
                             : 0;
    const bool portrait = layout.orientation == static_cast<int32_t>(LayoutOrientations::Portrait);
    // Portrait takes the offset whatever the aspect. In landscape 1920 x 1080 is about 1.78 and
    // returns here, while 2400 x 1080 is about 2.22 and goes on to the offset.
    if (!portrait && aspect <= ANDROID_ASPECT_RATIO_CUTOFF_FOR_ROUNDED_CORNER_FIX) return;
    auto* rect = label->node().transformAs<RectTransform>();
    // Moves the left edge only; the bottom offset is written back as it was.
    if (rect) rect->setOffsetMin({ANDROID_LABEL_LEFT_OFFSET_FOR_ROUNDED_CORNER_FIX, rect->offsetMin().y});
}

float KivoDealNumberLabelElement::GetLabelHeight() const {
    if (!label) return 0;
    auto* rect = label->node().transformAs<RectTransform>();
    return rect ? rect->rect().height : 0;
}

// ---- controller

void KivoDealNumberLabelController::SetDealNumberText(std::string_view argText) {
    ForEachLayout([&](KivoDealNumberLabelElement& e) { e.SetDealNumberText(argText); });
}

void KivoDealNumberLabelController::SetToggleVisibility(bool argPortraitVisiblity, bool argLandscapeVisibility,
                                                        bool argShouldAnimate) {
    ForEachLayout([&](KivoDealNumberLabelElement& e) {
        const KivoLayout& t = e.layoutType();
        // Two separate tests and not an else, so a layout that matches both orientations gets both
        // calls and ends with the landscape value.
        if (t.IsOrientationMatch(static_cast<int32_t>(LayoutOrientations::Portrait)))
            e.SetToggleVisibility(argPortraitVisiblity, argShouldAnimate);
        if (t.IsOrientationMatch(static_cast<int32_t>(LayoutOrientations::Landscape)))
            e.SetToggleVisibility(argLandscapeVisibility, argShouldAnimate);
    });
}

void KivoDealNumberLabelController::SetLabelVisibility(bool argIsLabelVisible) {
    ForEachLayout([&](KivoDealNumberLabelElement& e) { e.SetLabelVisibility(argIsLabelVisible); });
}

float KivoDealNumberLabelController::GetLabelHeight() const {
    KivoDealNumberLabelElement* shown = currentlyDisplayedElement();
    // A height of 0 can also mean that no layout is displayed or that the element has no label.
    return shown ? shown->GetLabelHeight() : 0;
}

void KivoDealNumberLabelController::UpdateRectTransformSize(KivoIMultiLayoutElementFull& element) {
    // The base sizing comes first, since the lines below correct its result.
    KivoMultiLayoutUI<KivoDealNumberLabelElement>::UpdateRectTransformSize(element);
    if (element.constrainToSafeArea() && KivoUIManagerBase::isLandscape()) {
        if (auto* rect = node().transformAs<RectTransform>()) {
            // Sets the bottom and top offsets to 0 in landscape, which drops any vertical inset,
            // while the left and right ones stay as the base left them.
            rect->setOffsetMin({rect->offsetMin().x, 0});
            rect->setOffsetMax({rect->offsetMax().x, 0});
        }
    }
    // The parameter is the general element interface, so the cast picks out this label's own type
    // and passes over anything else.
    if (auto* label = dynamic_cast<KivoDealNumberLabelElement*>(&element)) label->OnRectTransformSizeChanged();
}
