/*
 * Sizes its own rectangle to the minimum or preferred size that LayoutUtility reports, one axis
 * per layout pass. Setters, enabling and disabling only mark the layout for rebuild; the size is
 * applied when the passes call HandleAxis.
 */
#include "engine/ui/layout/ContentSizeFitter.h"

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"

REFLECT(ContentSizeFitter) {
    r.Property("horizontalFit", &ContentSizeFitter::horizontalFit, &ContentSizeFitter::setHorizontalFit);
    r.Property("verticalFit", &ContentSizeFitter::verticalFit, &ContentSizeFitter::setVerticalFit);
    r.RequireTransform<RectTransform>();
}

void ContentSizeFitter::setHorizontalFit(FitMode m) {
    if (m == fit_[0]) return;
    fit_[0] = m;
    SetDirty();
}
void ContentSizeFitter::setVerticalFit(FitMode m) {
    if (m == fit_[1]) return;
    fit_[1] = m;
    SetDirty();
}

void ContentSizeFitter::SetDirty() { LayoutRebuilder::MarkLayoutForRebuild(node().transformAs<RectTransform>()); }

void ContentSizeFitter::HandleAxis(int axis) {
    auto* rt = node().transformAs<RectTransform>();
    // An unconstrained axis keeps whatever size it has.
    if (!rt || fit_[axis] == FitMode::Unconstrained) return;
    // The same number indexes fit_ and becomes a RectAxis, so 0 has to mean horizontal in both.
    RectAxis a = static_cast<RectAxis>(axis);
    float size =
        fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, a) : LayoutUtility::GetPreferredSize(rt, a);
    rt->SetSizeWithCurrentAnchors(a, size);
}

void ContentSizeFitter::SetLayoutHorizontal() { HandleAxis(0); }
void ContentSizeFitter::SetLayoutVertical() { HandleAxis(1); }
void ContentSizeFitter::OnEnabled() { SetDirty(); }
void ContentSizeFitter::OnDisabled() { SetDirty(); }
// Reacts only when the height is fitted and the width is free; with the width fitted too, a resize
// requests no new rebuild here.
void ContentSizeFitter::OnRectResized() {
    // A width set from outside changes the wrapped height.
    if (fit_[1] != FitMode::Unconstrained && fit_[0] == FitMode::Unconstrained) SetDirty();
}
