/*
 * Resizes its own rectangle to a width-to-height ratio when the layout pass calls
 * SetLayoutHorizontal. Property changes, enabling, a new parent and outside resizes only mark the
 * layout for rebuild; Apply does the resizing.
 */
#include "engine/ui/layout/AspectRatioFitter.h"

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"

REFLECT(AspectRatioFitter) {
    r.Property("aspectMode", &AspectRatioFitter::aspectMode, &AspectRatioFitter::setAspectMode);
    r.Property("aspectRatio", &AspectRatioFitter::aspectRatio, &AspectRatioFitter::setAspectRatio);
    r.RequireTransform<RectTransform>();
}

void AspectRatioFitter::setAspectMode(AspectMode m) {
    if (m == mode_) return;
    mode_ = m;
    SetDirty();
}
void AspectRatioFitter::setAspectRatio(float r) {
    // Kept above zero because Apply divides by the ratio.
    r = std::clamp(r, 0.001f, 1000.0f);
    if (r == ratio_) return;
    ratio_ = r;
    SetDirty();
}

void AspectRatioFitter::SetDirty() { LayoutRebuilder::MarkLayoutForRebuild(node().transformAs<RectTransform>()); }

void AspectRatioFitter::Apply() {
    auto* rt = node().transformAs<RectTransform>();
    if (!rt || applying_) return;
    // Marks size changes as the fitter's own, so an OnRectResized raised by them does not request
    // another rebuild, and a nested Apply returns at once.
    applying_ = true;
    Rect r = rt->rect();
    switch (mode_) {
        case AspectMode::None:
            break;
        case AspectMode::WidthControlsHeight:
            // A width of 200 at ratio 2 gives a height of 100.
            rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, r.width / ratio_);
            break;
        case AspectMode::HeightControlsWidth:
            rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, r.height * ratio_);
            break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            Vector2 parent = rt->parentRect().size();
            Vector2 size{parent.x, parent.x / ratio_};
            bool fitsByWidth = parent.y * ratio_ >= parent.x;
            // In a 400x300 parent at ratio 2, the full width gives 400x200, which fits.
            // FitInParent keeps that; EnvelopeParent takes the full height instead, 600x300, and
            // covers the parent.
            if ((mode_ == AspectMode::FitInParent) != fitsByWidth) size = {parent.y * ratio_, parent.y};
            // With anchors on the parent's corners, the size delta is the difference from the
            // parent: 400x200 in 400x300 needs (0, -100).
            rt->setAnchors({0, 0}, {1, 1});
            rt->setAnchoredPosition({0, 0});
            rt->setSizeDelta(size - parent);
            break;
        }
    }
    applying_ = false;
}

// Both axes are settled in this pass, which leaves the vertical one empty.
void AspectRatioFitter::SetLayoutHorizontal() { Apply(); }
void AspectRatioFitter::SetLayoutVertical() {}
void AspectRatioFitter::OnEnabled() { SetDirty(); }
void AspectRatioFitter::OnDisabled() {}
void AspectRatioFitter::OnRectResized() {
    if (!applying_) SetDirty();
}
void AspectRatioFitter::OnParentChanged() { SetDirty(); }
