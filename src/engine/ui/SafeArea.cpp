/*
 * Turns the safe area in pixels into anchors on the node's rectangle. The area is shared by all
 * instances, while each remembers what it last applied, so the check on every late update costs
 * little until the area or the screen size changes.
 */
#include "engine/ui/SafeArea.h"

#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

REFLECT(SafeArea) {
    r.Field("applyLeft", &SafeArea::applyLeft);
    r.Field("applyRight", &SafeArea::applyRight);
    r.Field("applyTop", &SafeArea::applyTop);
    r.Field("applyBottom", &SafeArea::applyBottom);
    r.RequireTransform<RectTransform>();
}

namespace {
std::optional<Rect>& Area() {
    static std::optional<Rect> area;
    return area;
}
StaticReset::Registration resetArea{[] { SafeArea::ResetStatics(); }};
}  // namespace

Rect SafeArea::screenSafeArea() {
    Vector2 s = Canvas::screenSize();
    if (!Area()) return {0, 0, s.x, s.y};
    return *Area();
}

void SafeArea::SetScreenSafeArea(const Rect& pixels) { Area() = pixels; }

void SafeArea::ResetStatics() { Area().reset(); }

void SafeArea::Apply() {
    auto* rt = node().transformAs<RectTransform>();
    if (!rt) return;
    Vector2 screen = Canvas::screenSize();
    Rect area = screenSafeArea();
    if (area == applied_ && screen == appliedScreen_) return;
    applied_ = area;
    appliedScreen_ = screen;
    // An area from x = 100 to 1900 on a screen 2000 wide gives anchors 0.05 and 0.95; a side
    // switched off stays at the parent's edge.
    Vector2 min{applyLeft ? area.xMin() / screen.x : 0, applyBottom ? area.yMin() / screen.y : 0};
    Vector2 max{applyRight ? area.xMax() / screen.x : 1, applyTop ? area.yMax() / screen.y : 1};
    rt->setAnchors({Mathf::Clamp01(min.x), Mathf::Clamp01(min.y)}, {Mathf::Clamp01(max.x), Mathf::Clamp01(max.y)});
    rt->setSizeDelta({0, 0});
    rt->setAnchoredPosition({0, 0});
}

void SafeArea::OnEnabled() {
    // Forgets the last area, so that enabling applies the anchors afresh.
    applied_ = {-1, -1, -1, -1};
    Apply();
}

void SafeArea::OnLateUpdate() { Apply(); }
