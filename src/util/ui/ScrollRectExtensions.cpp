/*
 * Moves scroll views to their ends or to a chosen item, and tells whether an item is in view. The
 * Reset methods write a normalized position only when the view is not already there. Scrolling to
 * an item first computes the content's anchored position in the view's local space, then
 * optionally blends from a start, applies it, and pulls it back into the scroll range unless
 * movement is unrestricted. The item methods need the view's node to carry a RectTransform.
 */
#include "util/ui/ScrollRectExtensions.h"

#include <cmath>
#include <limits>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"

namespace {

// The smallest positive float, so in practice a difference of any size counts: a position of
// 0.9999 is still moved to 1.
constexpr float EPSILON = std::numeric_limits<float>::denorm_min();

RectTransform& ViewTransform(ScrollView& view) {
    auto* rect = dynamic_cast<RectTransform*>(&view.node().transform());
    if (!rect) throw InvalidCastException("A scroll view lives on a node with a RectTransform");
    return *rect;
}

bool IsBelow(const RectTransform& item, const RectTransform& view) { return &item != &view && item.IsChildOf(view); }

// A rectangle from bottom-left and top-right world corners.
Rect WorldRect(const RectTransform& t) {
    auto c = t.GetWorldCorners();
    return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
}

}  // namespace

void ScrollRectExtensions::ResetToTop(ScrollView& v) {
    // An over-scrolled view (beyond either end) comes back too.
    if (std::abs(1 - v.verticalNormalizedPosition()) > EPSILON) v.setVerticalNormalizedPosition(1);
}

void ScrollRectExtensions::ResetToBottom(ScrollView& v) {
    if (std::abs(v.verticalNormalizedPosition()) > EPSILON) v.setVerticalNormalizedPosition(0);
}

void ScrollRectExtensions::ResetToLeft(ScrollView& v) {
    if (std::abs(v.horizontalNormalizedPosition()) > EPSILON) v.setHorizontalNormalizedPosition(0);
}

void ScrollRectExtensions::ResetToRight(ScrollView& v) {
    if (std::abs(1 - v.horizontalNormalizedPosition()) > EPSILON) v.setHorizontalNormalizedPosition(1);
}

void ScrollRectExtensions::ResetToBeginning(ScrollView& v) {
    // The squared distance is compared, so 1e-10 stands for a distance of 1e-5 over both axes
    // together.
    if ((v.normalizedPosition() - SCROLL_RECT_TOP_LEFT).sqrMagnitude() >= 1e-10f)
        v.setNormalizedPosition(SCROLL_RECT_TOP_LEFT);
}

void ScrollRectExtensions::ResetToEnd(ScrollView& v) {
    if ((v.normalizedPosition() - SCROLL_RECT_BOTTOM_RIGHT).sqrMagnitude() >= 1e-10f)
        v.setNormalizedPosition(SCROLL_RECT_BOTTOM_RIGHT);
}

Vector2 ScrollRectExtensions::GetAnchoredPositionToScrollToItem(ScrollView& argScrollRect, RectTransform& targetItem,
                                                                Vector2 offset, bool center) {
    RectTransform& view = ViewTransform(argScrollRect);
    if (&view == &targetItem) {
        Log::Error(Format("You can not auto position the scroll rect to itself!\nScroll Rect: {0}\nTarget Item:D {1}",
                          view.node().name(), targetItem.node().name()));
        return {0, 0};
    }
    // An item outside the view is only reported; the position is still computed and returned.
    if (!IsBelow(targetItem, view))
        Log::Error(
            Format("You can not auto position the scroll rect ({0}) to an item ({1}) that is not a child of the "
                   "scroll rect.",
                   view.node().name(), targetItem.node().name()));
    RectTransform* content = argScrollRect.content.get();
    Vector3 c = content ? view.InverseTransformPoint(content->position()) : Vector3::zero();
    // The offset is added in world units, before the change to the view's local space.
    Vector3 i = view.InverseTransformPoint(targetItem.position() + Vector3{offset.x, offset.y, 0});
    Rect r = center ? argScrollRect.viewRect()->rect() : targetItem.rect();
    bool verticalOnly = argScrollRect.vertical && !argScrollRect.horizontal;
    bool horizontalOnly = argScrollRect.horizontal && !argScrollRect.vertical;
    // When the view scrolls along one axis only, the other gets 0. With the content at y 0, the
    // item at -300 and a view 200 high, centring gives 0 + 300 - 100 = 200; uncentred, an item 40
    // high gives 280.
    float x = verticalOnly ? 0 : c.x - i.x - r.width * 0.5f;
    float y = horizontalOnly ? 0 : c.y - i.y - r.height * 0.5f;
    return {x, y};
}

Vector2 ScrollRectExtensions::AutoPositionToItem(ScrollView& argScrollRect, RectTransform& targetItem, Vector2 offset,
                                                 bool center, std::optional<Vector2> startingPosition,
                                                 float lerpFactor) {
    Vector2 p = GetAnchoredPositionToScrollToItem(argScrollRect, targetItem, offset, center);
    if (startingPosition) {
        // A factor outside 0 to 1 is clamped: from 0 to a target of 200, 0.25 gives 50. Without a
        // start the factor is ignored.
        float t = std::clamp(lerpFactor, 0.0f, 1.0f);
        p = *startingPosition + (p - *startingPosition) * t;
    }
    RectTransform* content = argScrollRect.content.get();
    if (!content) return p;
    content->setAnchoredPosition(p);
    if (argScrollRect.movementType != ScrollMovementType::Unrestricted) {
        // Read after the content has moved, since the clamp works on where it now stands: -0.2
        // becomes 0, which brings an overshoot back to the end.
        Vector2 n = argScrollRect.normalizedPosition();
        argScrollRect.setNormalizedPosition({std::clamp(n.x, 0.0f, 1.0f), std::clamp(n.y, 0.0f, 1.0f)});
    }
    // Only the layout must be current for the position asked; the geometry is built when a frame
    // draws it, and a scroll that tweens there moves it again first.
    Canvas::UpdateAll(0, 0, false);
    return content->anchoredPosition();
}

bool ScrollRectExtensions::isItemVisible(ScrollView& argScrollRect, RectTransform& targetItem) {
    RectTransform& view = ViewTransform(argScrollRect);
    if (&view == &targetItem) {
        Log::Warning(Format("Scroll rect checking visibility of itself!\nScroll Rect: {0}\nTarget Item:D {1}",
                            view.node().name(), targetItem.node().name()));
        return true;
    }
    if (!IsBelow(targetItem, view)) {
        Log::Error(
            Format("You can not check for visibility of an item ({0}) that is not a child of the scroll rect ({1}).",
                   targetItem.node().name(), view.node().name()));
        return false;
    }
    Rect v = WorldRect(view), i = WorldRect(targetItem);
    // Overlap on both axes counts, even a partial one, but touching edges do not: with the view
    // from 0 to 100, an item from -40 to 0 is not visible and one from -40 to 1 is.
    return i.yMin() < v.yMax() && i.xMin() < v.xMax() && v.xMin() < i.xMax() && v.yMin() < i.yMax();
}
