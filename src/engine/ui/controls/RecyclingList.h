#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Ref.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/scene/Behaviour.h"

class RecyclingList;
class RectTransform;
class ScrollView;

/// One visible cell of a recycling list. Cells are made from templates, shown for a data index,
/// and handed back for reuse when they scroll out of view.
class RecyclingListCell : public Behaviour {
    CORVANE_OBJECT(RecyclingListCell, Behaviour)
  public:
    /// Cells of one identifier are interchangeable (usually the template's name).
    std::string cellIdentifier;
    /// The data item shown (0 .. count - 1), and the cell's place in the loop of copies.
    int dataIndex = -1;
    int cellIndex = -1;
    bool active = false;
    /// Called by RefreshActiveCellViews: show the data again.
    virtual void RefreshCellView() {}
};

/// Where a recycling list gets its data: how many cells, their sizes, and the cell view for an
/// index (usually `list.GetCellView(template)`, then filled in).
class RecyclingListSource {
  public:
    virtual ~RecyclingListSource() = default;
    virtual int GetNumberOfCells(RecyclingList& list) = 0;
    /// Size along the scrolling axis.
    virtual float GetCellViewSize(RecyclingList& list, int dataIndex) = 0;
    virtual RecyclingListCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) = 0;
};

enum class ListDirection : uint8_t { Vertical, Horizontal };
ENUM_NAMES(ListDirection, Vertical, Horizontal)
enum class ListTweenType : uint8_t { Immediate, Linear, EaseOutQuad, EaseInOutQuad, EaseOutCubic, EaseOutBack };
ENUM_NAMES(ListTweenType, Immediate, Linear, EaseOutQuad, EaseInOutQuad, EaseOutCubic, EaseOutBack)

/// A long list in a scroll view that keeps only the visible cells alive: cells scrolled out
/// are recycled for the ones scrolling in. It can loop (the data repeats without end) and snap
/// (once slowed below a speed, it tweens the cell nearest a watch point onto a jump point). It
/// sits on the scroll view's node and lays the content out itself.
class RecyclingList : public Behaviour, public BeginDragHandler, public EndDragHandler {
    CORVANE_OBJECT(RecyclingList, Behaviour)
  public:
    ListDirection scrollDirection = ListDirection::Vertical;
    float spacing = 0;
    /// Before the first and after the last cell (units).
    float paddingStart = 0, paddingEnd = 0;
    bool loop = false;
    /// Extra cells kept alive beyond each end of the view (units).
    float lookAheadBefore = 0, lookAheadAfter = 0;

    bool snapping = false;
    /// Below this speed (units per second) the list snaps.
    float snapVelocityThreshold = 100;
    /// 0..1 of the view: the point whose cell is snapped, and where that cell goes.
    float snapWatchOffset = 0.5f;
    float snapJumpToOffset = 0.5f;
    /// 0..1 of the cell: the part of it put on the jump point.
    float snapCellCenterOffset = 0.5f;
    bool snapUseCellSpacing = true;
    ListTweenType snapTweenType = ListTweenType::EaseOutQuad;
    float snapTweenTime = 0.25f;

    RecyclingListSource* source() const;
    /// The source must be a scene object or other Lifetime (kept weakly).
    void setSource(RecyclingListSource* source);
    ScrollView* scrollView() const;

    /// Reads the data again and rebuilds the visible cells at a scroll fraction (0 = start).
    void ReloadData(float scrollPositionFactor = 0);
    /// Calls RefreshCellView on every visible cell.
    void RefreshActiveCellViews();
    /// A cell made from `cellTemplate` (a recycled one when there is one), under the content.
    RecyclingListCell* GetCellView(RecyclingListCell* cellTemplate);
    /// Takes a visible cell out of the list for good: it is no longer placed, recycled or reused,
    /// and its index gets a new cell at the next refresh. The caller re-parents or destroys it.
    bool DetachCell(RecyclingListCell* cell);

    /// Scrolls so that a data index sits at `scrollerOffset` (0..1 of the view) with its own
    /// `cellOffset` (0..1 of the cell) on that point; tweens when asked.
    void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0, bool useSpacing = true,
                         ListTweenType tweenType = ListTweenType::Immediate, float tweenTime = 0,
                         Delegate<void()> jumpComplete = {});

    /// Position of the view's start along the content, in units (0 = first cell's start).
    float scrollPosition() const;
    void setScrollPosition(float position);
    /// Length of the content and of the view along the scrolling axis.
    float scrollSize() const;
    float viewSize() const;
    int numberOfCells() const { return static_cast<int>(sizes_.size()) / (loop ? 3 : 1); }
    int startCellIndex() const { return startIndex_; }
    int endCellIndex() const { return endIndex_; }
    const std::vector<Ref<RecyclingListCell>>& activeCellViews() const { return active_; }
    /// Whether the content is moving (dragged, by inertia, or tweening).
    bool isScrolling() const { return scrolling_; }
    bool isTweening() const { return tweening_; }
    bool hasValidLayout() const { return validLayout_; }
    /// The data index of the cell nearest a point of the view (0..1), or -1.
    int GetCellViewIndexAtPosition(float position) const;
    int DataIndexOf(int cellIndex) const;

    /// Stops a running snap or jump tween.
    void StopTween();

    Multicast<void(float)> onScrolled;  // scroll position
    Multicast<void(int)> onSnapped;     // data index snapped to
    /// A cell was recycled (it is about to hide or show another index).
    Multicast<void(RecyclingListCell*)> onCellRecycled;

    void OnBeginDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;
    void OnRectResized() override;
    /// A snap or jump tween ended (subclasses may switch snapping off).
    virtual void OnTweenEnded();

  private:
    void Resize(bool keepPosition);
    void RefreshActive(bool force);
    void Recycle(RecyclingListCell* cell);
    void AddCell(int cellIndex, bool atEnd);
    void PlaceCells();
    void Snap();
    void OnScrollMoved(Vector2 normalized);
    float CellStart(int cellIndex) const;
    int CellAt(float position) const;

    Ref<ScrollView> scrollView_;
    Ref<Object> sourceLife_;
    RecyclingListSource* source_ = nullptr;
    std::vector<float> sizes_;    // per cell (three copies when looping)
    std::vector<float> offsets_;  // start of each cell
    std::vector<Ref<RecyclingListCell>> active_;
    std::vector<Ref<RecyclingListCell>> recycled_;
    Ref<RectTransform> padderBefore_, padderAfter_;
    int startIndex_ = 0, endIndex_ = -1;
    int dataCount_ = 0;
    float lastPosition_ = 0;
    bool scrolling_ = false, tweening_ = false, validLayout_ = false;
    bool dragging_ = false, snapInertia_ = false, reloading_ = false;
    float tweenFrom_ = 0, tweenTo_ = 0, tweenTime_ = 0, tweenElapsed_ = 0;
    ListTweenType tweenType_ = ListTweenType::Immediate;
    Delegate<void()> tweenDone_;
    float lastSize_ = -1;
};
