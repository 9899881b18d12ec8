#pragma once
#include <optional>

#include "engine/base/Math.h"

class RectTransform;
class ScrollView;

/// Jumps to an end of a scroll view and scrolls a child item into view.
class ScrollRectExtensions {
  public:
    static constexpr Vector2 SCROLL_RECT_TOP_LEFT{0, 1};
    static constexpr Vector2 SCROLL_RECT_BOTTOM_RIGHT{1, 0};

    static void ResetToTop(ScrollView& argScrollRect);
    static void ResetToBottom(ScrollView& argScrollRect);
    static void ResetToLeft(ScrollView& argScrollRect);
    static void ResetToRight(ScrollView& argScrollRect);
    static void ResetToBeginning(ScrollView& argScrollRect);
    static void ResetToEnd(ScrollView& argScrollRect);

    /// The content's anchored position that brings the item into view; nothing moves.
    static Vector2 GetAnchoredPositionToScrollToItem(ScrollView& argScrollRect, RectTransform& targetItem,
                                                     Vector2 offset, bool center = false);
    /// Moves the content (part of the way from `startingPosition` when given) and answers its
    /// anchored position afterwards.
    static Vector2 AutoPositionToItem(ScrollView& argScrollRect, RectTransform& targetItem, Vector2 offset,
                                      bool center = false, std::optional<Vector2> startingPosition = std::nullopt,
                                      float lerpFactor = 1);
    static Vector2 AutoPositionToItem(ScrollView& argScrollRect, RectTransform& targetItem) {
        return AutoPositionToItem(argScrollRect, targetItem, {0, 0});
    }
    /// Whether the item overlaps the scroll view with some area.
    static bool isItemVisible(ScrollView& argScrollRect, RectTransform& targetItem);
};
