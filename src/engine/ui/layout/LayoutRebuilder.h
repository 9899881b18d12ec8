#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "engine/ui/RectTransform.h"

class Node;

/// Runs layouts: measures bottom-up (children before parents), then sets rectangles top-down,
/// horizontal before vertical. Changes mark the nearest layout root (the topmost node with a
/// layout group or fitter in an unbroken chain) and the frame's layout step rebuilds the marked
/// roots once.
namespace LayoutRebuilder {
/// Marks the layout that `rect` takes part in for rebuilding at the next layout step.
void MarkLayoutForRebuild(RectTransform* rect);
/// Rebuilds the layout of `rect` and everything beneath it now, also in inactive nodes.
void ForceRebuildLayoutImmediate(RectTransform* rect);
/// The layout step: rebuilds the marked roots.
void RebuildMarked();
bool anyMarked();
void Reset();
}  // namespace LayoutRebuilder

/// Reads what a node's layout sources report (the highest priority wins per value).
namespace LayoutUtility {
float GetMinSize(const RectTransform* rect, RectAxis axis);
float GetPreferredSize(const RectTransform* rect, RectAxis axis);
float GetFlexibleSize(const RectTransform* rect, RectAxis axis);
float GetMinWidth(const RectTransform* rect);
float GetPreferredWidth(const RectTransform* rect);
float GetFlexibleWidth(const RectTransform* rect);
float GetMinHeight(const RectTransform* rect);
float GetPreferredHeight(const RectTransform* rect);
float GetFlexibleHeight(const RectTransform* rect);
}  // namespace LayoutUtility
