/*
 * Shows a tooltip whose tip sits at a world position and whose bubble is picked from six, by
 * request or by where the tip lies in a rectangle. The controller passes text and position on to
 * each layout, and the layout moves its tip and switches one bubble on. Init must come first,
 * because it fills the bubble list that the text and hiding steps walk through. A touch, the back
 * button or a screen size change all lead to one dismissal, after which the node destroys itself.
 */
#include "events/garden/screen/KivoRoyalGardenContextualUITooltipController.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/manager/KivoUIManager.h"

REFLECT_STRUCT(KivoRoyalGardenContextualUITooltip) {
    using T = KivoRoyalGardenContextualUITooltip;
    r.Field("rectTransform", &T::rectTransform);
    r.Field("text", &T::text);
}

REFLECT(KivoRoyalGardenContextualUITooltipElements) {
    using E = KivoRoyalGardenContextualUITooltipElements;
    r.Field("tipRectTransform", &E::tipRectTransform).Required();
    r.Field("middleTooltipRangePercentScreenWidth", &E::middleTooltipRangePercentScreenWidth);
    r.Field("downAndLeftTooltip", &E::downAndLeftTooltip);
    r.Field("downAndRightTooltip", &E::downAndRightTooltip);
    r.Field("downMiddleTooltip", &E::downMiddleTooltip);
    r.Field("upAndLeftTooltip", &E::upAndLeftTooltip);
    r.Field("upAndRightTooltip", &E::upAndRightTooltip);
    r.Field("upMiddleTooltip", &E::upMiddleTooltip);
}

REFLECT(KivoRoyalGardenContextualUITooltipController) {
    using C = KivoRoyalGardenContextualUITooltipController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
}

void KivoRoyalGardenContextualUITooltip::SetVisible(bool visible) {
    if (rectTransform) rectTransform->node().SetActive(visible);
}

// ---------------------------------------------------------------- one layout

void KivoRoyalGardenContextualUITooltipElements::Init() {
    // Clearing first keeps a repeated Init from listing the bubbles twice.
    tooltips.clear();
    tooltips.reserve(6);
    for (KivoRoyalGardenContextualUITooltip* t : {&downAndLeftTooltip, &downAndRightTooltip, &upAndLeftTooltip,
                                                  &upAndRightTooltip, &upMiddleTooltip, &downMiddleTooltip})
        tooltips.push_back(t);
    DisableAllTooltips();
}

// The text goes into all the bubbles, shown or hidden, so a later change of direction needs no new
// text.
void KivoRoyalGardenContextualUITooltipElements::SetText(const std::string& text) {
    for (KivoRoyalGardenContextualUITooltip* t : tooltips)
        if (t->text) t->text->setText(text);
}

void KivoRoyalGardenContextualUITooltipElements::SetPositionForWorldPositionAndBoundingRect(
    Vector3 worldPosition, const Rect& rect, KivoTooltipDirection direction) {
    if (tipRectTransform) {
        Transform& t = *tipRectTransform;
        // Only x and y follow the target; the tip keeps its own depth.
        t.setPosition(Vector3{worldPosition.x, worldPosition.y, t.position().z});
    }
    // This must follow the move, since a dynamic direction is worked out from the tip's new local
    // position.
    UpdateActiveTooltipForRect(rect, direction);
}

KivoTooltipDirection KivoRoyalGardenContextualUITooltipElements::ChooseDynamicDirection(const Rect& rect, Vector2 tip,
                                                                                        float middleBandShare) {
    // Takes a rect and a tip in the same space, with y growing upwards. For x -500, y -1000, width
    // 1000, height 2000 and a share of 0.1, the centre is 0, the threshold 320 and the band 100. A
    // tip at (50, 400) gives DownMiddle, one at (300, 0) UpAndLeft, and one at (-300, 400)
    // DownAndRight.
    const float centreX = (rect.x + (rect.x + rect.width)) / 2;
    const float threshold = rect.y + rect.height * 0.66f;
    const float dx = std::fabs(tip.x - centreX);
    // The band reaches this far to each side of the centre, so a share of 0.1 covers the middle
    // fifth of the width.
    const float band = rect.width * middleBandShare;
    const bool high = tip.y > threshold;
    if (dx <= band) return high ? KivoTooltipDirection::DownMiddle : KivoTooltipDirection::UpMiddle;
    // Outside the band the bubble extends back towards the centre, where there is more room than
    // at the near edge.
    if (tip.x > centreX) return high ? KivoTooltipDirection::DownAndLeft : KivoTooltipDirection::UpAndLeft;
    return high ? KivoTooltipDirection::DownAndRight : KivoTooltipDirection::UpAndRight;
}

void KivoRoyalGardenContextualUITooltipElements::UpdateActiveTooltipForRect(const Rect& rect,
                                                                            KivoTooltipDirection direction) {
    // Hiding all of them first keeps at most one bubble visible, whichever was shown before.
    DisableAllTooltips();
    if (direction == KivoTooltipDirection::Dynamic) {
        // The local position is compared directly with the rect, so the tip's parent has to share
        // the rect's coordinate space for the choice to fit.
        const Vector3 local = tipRectTransform ? tipRectTransform->localPosition() : Vector3{};
        direction = ChooseDynamicDirection(rect, Vector2{local.x, local.y}, middleTooltipRangePercentScreenWidth);
    }
    if (KivoRoyalGardenContextualUITooltip* bubble = GetTooltipByDirection(direction)) bubble->SetVisible(true);
}

KivoRoyalGardenContextualUITooltip* KivoRoyalGardenContextualUITooltipElements::GetTooltipByDirection(
    KivoTooltipDirection direction) {
    switch (direction) {
        case KivoTooltipDirection::DownAndLeft:
            return &downAndLeftTooltip;
        case KivoTooltipDirection::DownAndRight:
            return &downAndRightTooltip;
        case KivoTooltipDirection::DownMiddle:
            return &downMiddleTooltip;
        case KivoTooltipDirection::UpAndLeft:
            return &upAndLeftTooltip;
        case KivoTooltipDirection::UpAndRight:
            return &upAndRightTooltip;
        case KivoTooltipDirection::UpMiddle:
            return &upMiddleTooltip;
        default:
            // Dynamic lands here too, as it names no bubble; UpdateActiveTooltipForRect resolves
            // it beforehand and shows nothing on null.
            return nullptr;
    }
}

void KivoRoyalGardenContextualUITooltipElements::DisableAllTooltips() {
    for (KivoRoyalGardenContextualUITooltip* t : tooltips) t->SetVisible(false);
}

// ---------------------------------------------------------------- the view

void KivoRoyalGardenContextualUITooltipController::Init(const KivoLayout* currentLayout,
                                                        const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    // Each layout is prepared, not just the displayed one, because text and position are later
    // sent to all of them.
    ForEachLayout([](KivoRoyalGardenContextualUITooltipElements& e) { e.Init(); });
}

void KivoRoyalGardenContextualUITooltipController::SetText(const std::string& text) {
    ForEachLayout([&text](KivoRoyalGardenContextualUITooltipElements& e) { e.SetText(text); });
}

void KivoRoyalGardenContextualUITooltipController::SetPositionForWorldPositionAndCanvas(
    Vector3 worldPosition, Canvas& canvas, KivoTooltipDirection direction) {
    auto* rect = canvas.node().transformAs<RectTransform>();
    // A canvas without a RectTransform falls back to a default rect, which matters only for the
    // dynamic direction.
    SetPositionForWorldPositionAndRect(worldPosition, rect ? rect->rect() : Rect{}, direction);
}

void KivoRoyalGardenContextualUITooltipController::SetPositionForWorldPositionAndRect(Vector3 position,
                                                                                      const Rect& rect,
                                                                                      KivoTooltipDirection direction) {
    ForEachLayout([&](KivoRoyalGardenContextualUITooltipElements& e) {
        e.SetPositionForWorldPositionAndBoundingRect(position, rect, direction);
    });
}

void KivoRoyalGardenContextualUITooltipController::DismissTooltip() {
    if (dismissing_) return;
    // Set before the manager is called, so a second touch, or a dismissal request made during the
    // call, is ignored. It is never reset, as the view is not reused after its dismissal.
    dismissing_ = true;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this);
}

void KivoRoyalGardenContextualUITooltipController::OnTouchStarted(Vector2) { DismissTooltip(); }

void KivoRoyalGardenContextualUITooltipController::HandleScreenSizeChanged(const KivoLayout& layout) {
    KivoMultiLayoutUI::HandleScreenSizeChanged(layout);
    // The tip and bubble were placed for the old size, and the world position is not kept to place
    // them again.
    DismissTooltip();
}

bool KivoRoyalGardenContextualUITooltipController::HandleBackButtonPressed() {
    DismissTooltip();
    // The press is reported as handled even when a dismissal is already under way.
    return true;
}

void KivoRoyalGardenContextualUITooltipController::ViewWasDismissed() { Destroy(&node()); }

KivoPresentationParams* KivoRoyalGardenContextualUITooltipController::GetPresentationParams() {
    // Both presentation getters answer for the layout on display and give null while there is
    // none.
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* KivoRoyalGardenContextualUITooltipController::GetPresentationTarget() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
