/*
 * Works out the padded clip rectangle from the node's rectangle on request, and marks the canvas
 * dirty when the mask goes on or off.
 */
#include "engine/ui/RectMask.h"

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

REFLECT(RectMask) {
    r.Field("padding", &RectMask::padding);
    r.RequireTransform<RectTransform>();
}

Rect RectMask::canvasRect() const {
    auto* rt = node().transformAs<RectTransform>();
    if (!rt) return {};
    Rect r = rt->rect();
    Vector3 c0 = rt->TransformPoint({r.xMin() + padding.x, r.yMin() + padding.y, 0});
    Vector3 c1 = rt->TransformPoint({r.xMax() - padding.z, r.yMax() - padding.w, 0});
    // A negative scale or a half turn swaps the two corners, so each axis is sorted again.
    return Rect::MinMaxRect(std::min(c0.x, c1.x), std::min(c0.y, c1.y), std::max(c0.x, c1.x), std::max(c0.y, c1.y));
}

void RectMask::OnEnabled() {
    if (auto* c = Canvas::OnOrAbove(node())) c->SetDirty();
}
void RectMask::OnDisabled() { OnEnabled(); }
