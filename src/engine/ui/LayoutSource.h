#pragma once

/// What a component tells the layouts above it about the size it wants. Values below 0 mean
/// "no opinion"; the highest `layoutPriority` among a node's sources wins per value.
class LayoutSource {
  public:
    virtual ~LayoutSource() = default;
    /// Measure the children (horizontal first; the vertical pass may depend on the widths).
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

/// A component that sets rectangles: its own (fitters) or its children's (layout groups).
class LayoutController {
  public:
    virtual ~LayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

/// A controller that sets its own rectangle (fitters), run before the groups on the same node.
class SelfLayoutController : public LayoutController {};

/// Excludes its node from the layout group above (LayoutElement with ignoreLayout).
class LayoutIgnorer {
  public:
    virtual ~LayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};
