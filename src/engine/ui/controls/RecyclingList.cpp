/*
 * Shows a long list with only the cells near the view, handing cells that leave it back for reuse.
 * ReloadData asks the source for counts and sizes, Resize turns them into offsets along the scroll
 * axis, and RefreshActive uses those to choose which cells exist. Scrolling, jumps and snaps all
 * change the content's position and end in RefreshActive. A looping list lays its data out three
 * times and keeps the view around the middle copy. Cell indexes run over all copies, data indexes
 * over one, and DataIndexOf maps the first to the second. OnUpdate drives the single tween that
 * jumps and snaps share.
 */
#include "engine/ui/controls/RecyclingList.h"

#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"

REFLECT(RecyclingListCell) {
    r.Field("cellIdentifier", &RecyclingListCell::cellIdentifier);
    r.RequireTransform<RectTransform>();
}

REFLECT(RecyclingList) {
    r.Field("scrollDirection", &RecyclingList::scrollDirection);
    r.Field("spacing", &RecyclingList::spacing);
    r.Field("paddingStart", &RecyclingList::paddingStart);
    r.Field("paddingEnd", &RecyclingList::paddingEnd);
    r.Field("loop", &RecyclingList::loop);
    r.Field("lookAheadBefore", &RecyclingList::lookAheadBefore);
    r.Field("lookAheadAfter", &RecyclingList::lookAheadAfter);
    r.Field("snapping", &RecyclingList::snapping);
    r.Field("snapVelocityThreshold", &RecyclingList::snapVelocityThreshold);
    r.Field("snapWatchOffset", &RecyclingList::snapWatchOffset);
    r.Field("snapJumpToOffset", &RecyclingList::snapJumpToOffset);
    r.Field("snapCellCenterOffset", &RecyclingList::snapCellCenterOffset);
    r.Field("snapUseCellSpacing", &RecyclingList::snapUseCellSpacing);
    r.Field("snapTweenType", &RecyclingList::snapTweenType);
    r.Field("snapTweenTime", &RecyclingList::snapTweenTime);
    r.RequireTransform<RectTransform>();
}

namespace {
// Clamping makes a late frame land exactly on 1. EaseOutBack overshoots on the way, giving about
// 1.09 at t = 0.5, so callers must not clamp the result.
float Ease(ListTweenType type, float t) {
    t = Mathf::Clamp01(t);
    switch (type) {
        case ListTweenType::Immediate:
            return 1;
        case ListTweenType::Linear:
            return t;
        case ListTweenType::EaseOutQuad:
            return 1 - (1 - t) * (1 - t);
        case ListTweenType::EaseInOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case ListTweenType::EaseOutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case ListTweenType::EaseOutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}
}  // namespace

// The raw interface pointer is handed out only while the Ref to the same object still holds, so
// callers must expect null.
RecyclingListSource* RecyclingList::source() const { return sourceLife_ ? source_ : nullptr; }

void RecyclingList::setSource(RecyclingListSource* source) {
    source_ = source;
    // The interface is not itself an Object, so the cast looks for the scene object behind it.
    // When there is none, the list is left without a source and the call throws.
    sourceLife_ = source ? Ref<Object>(dynamic_cast<Object*>(source)) : Ref<Object>();
    if (source && !sourceLife_) throw ArgumentException("A recycling list's source must be a scene object");
}

ScrollView* RecyclingList::scrollView() const { return scrollView_.get(); }

float RecyclingList::viewSize() const {
    auto* sv = scrollView_.get();
    if (!sv || !sv->viewRect()) return 0;
    Rect r = sv->viewRect()->rect();
    return scrollDirection == ListDirection::Vertical ? r.height : r.width;
}

float RecyclingList::scrollSize() const {
    if (offsets_.empty()) return paddingStart + paddingEnd;
    // The last cell's spacing is not counted. With padding of 10 at both ends, two cells of 50 and
    // spacing 5, the offsets are 10 and 65 and the size is 65 + 50 + 10 = 125.
    return offsets_.back() + sizes_.back() + paddingEnd;
}

float RecyclingList::scrollPosition() const {
    auto* sv = scrollView_.get();
    if (!sv || !sv->content) return 0;
    Vector2 p = sv->content->anchoredPosition();
    // Scrolling on moves the content up or left, so y grows while x falls. Negating x gives both
    // directions a position that grows: an x of -120 reads as 120.
    return scrollDirection == ListDirection::Vertical ? p.y : -p.x;
}

void RecyclingList::setScrollPosition(float position) {
    auto* sv = scrollView_.get();
    if (!sv || !sv->content) return;
    float maxPos = std::max(0.0f, scrollSize() - viewSize());
    // A looping list has no ends to stop at; OnScrollMoved brings it back instead.
    if (!loop) position = std::clamp(position, 0.0f, maxPos);
    Vector2 p = sv->content->anchoredPosition();
    if (scrollDirection == ListDirection::Vertical)
        p.y = position;
    else
        p.x = -position;
    sv->SetContentAnchoredPosition(p);
    RefreshActive(false);
}

float RecyclingList::CellStart(int cellIndex) const {
    if (cellIndex < 0 || static_cast<size_t>(cellIndex) >= offsets_.size()) return 0;
    return offsets_[static_cast<size_t>(cellIndex)];
}

// Finds the last cell that starts at or before the position, so a gap belongs to the cell before
// it. With offsets 10 and 65, position 40 gives 0, 65 gives 1, and 3 is clamped to 0. Only an
// empty list gives -1.
int RecyclingList::CellAt(float position) const {
    if (offsets_.empty()) return -1;
    auto it = std::upper_bound(offsets_.begin(), offsets_.end(), position);
    int i = static_cast<int>(it - offsets_.begin()) - 1;
    return std::clamp(i, 0, static_cast<int>(offsets_.size()) - 1);
}

int RecyclingList::DataIndexOf(int cellIndex) const {
    if (dataCount_ <= 0) return -1;
    // The second addition keeps negative indexes in range: with 5 items, -1 becomes 4 and 12
    // becomes 2.
    return ((cellIndex % dataCount_) + dataCount_) % dataCount_;
}

// The position is a fraction of the view, 0 at its start and 1 at its end.
int RecyclingList::GetCellViewIndexAtPosition(float position) const {
    int cell = CellAt(scrollPosition() + position * viewSize());
    return cell < 0 ? -1 : DataIndexOf(cell);
}

// Sources call this to get a cell, a recycled one first. A reused cell still carries whatever it
// last showed, so the source has to fill it again.
RecyclingListCell* RecyclingList::GetCellView(RecyclingListCell* cellTemplate) {
    if (!cellTemplate) throw ArgumentNullException("cellTemplate");
    std::string id = cellTemplate->cellIdentifier.empty() ? cellTemplate->node().name() : cellTemplate->cellIdentifier;
    for (size_t i = 0; i < recycled_.size(); ++i) {
        auto* cell = recycled_[i].get();
        if (!cell || cell->cellIdentifier != id) continue;
        recycled_.erase(recycled_.begin() + static_cast<std::ptrdiff_t>(i));
        cell->node().SetActive(true);
        return cell;
    }
    auto* sv = scrollView_.get();
    Node* parent = sv && sv->content ? &sv->content->node() : &node();
    RecyclingListCell* cell = Instantiate(*cellTemplate, parent, false);
    // Stamped on the new cell because the template may have been matched by its node name; without
    // it the cell would not be found again once recycled.
    cell->cellIdentifier = id;
    cell->node().SetActive(true);
    return cell;
}

// Takes the cell out of the list without hiding or pooling it, so it is the caller's from here on.
// The next refresh that isn't skipped puts another cell in its place.
bool RecyclingList::DetachCell(RecyclingListCell* cell) {
    auto it = std::find_if(active_.begin(), active_.end(),
                           [cell](const Ref<RecyclingListCell>& c) { return c.get() == cell; });
    if (!cell || it == active_.end()) return false;
    active_.erase(it);
    cell->active = false;
    return true;
}

void RecyclingList::Recycle(RecyclingListCell* cell) {
    if (!cell) return;
    // Listeners run before the indexes are cleared, so they can still read which item the cell
    // showed. The caller has to take the cell out of active_ itself.
    onCellRecycled.Invoke(cell);
    cell->active = false;
    cell->dataIndex = -1;
    cell->cellIndex = -1;
    cell->node().SetActive(false);
    recycled_.push_back(Ref<RecyclingListCell>(cell));
}

void RecyclingList::Resize(bool keepPosition) {
    float old = scrollPosition();
    sizes_.clear();
    offsets_.clear();
    RecyclingListSource* src = source();
    dataCount_ = src ? std::max(0, src->GetNumberOfCells(*this)) : 0;
    std::vector<float> one;
    // Each item is measured once, even when looping lays it out three times; a negative size
    // counts as 0.
    for (int i = 0; i < dataCount_; ++i) one.push_back(std::max(0.0f, src->GetCellViewSize(*this, i)));
    // With 4 items a looping list has cells 0 to 11, and 4 to 7 are the middle copy.
    int copies = loop && dataCount_ > 0 ? 3 : 1;
    float pos = paddingStart;
    for (int c = 0; c < copies; ++c)
        for (int i = 0; i < dataCount_; ++i) {
            offsets_.push_back(pos);
            sizes_.push_back(one[static_cast<size_t>(i)]);
            pos += one[static_cast<size_t>(i)] + spacing;
        }
    auto* sv = scrollView_.get();
    if (sv && sv->content) {
        RectTransform* c = sv->content.get();
        float total = scrollSize();
        if (scrollDirection == ListDirection::Vertical) {
            // Pinned to the start edge and stretched across the other axis, so only the length
            // along the scroll axis is set here.
            c->setAnchors({0, 1}, {1, 1});
            c->setPivot({0.5f, 1});
            c->setSizeDelta({0, total});
        } else {
            c->setAnchors({0, 0}, {0, 1});
            c->setPivot({0, 0.5f});
            c->setSizeDelta({total, 0});
        }
    }
    // Stays false while the view has no size, which holds back snapping.
    validLayout_ = sv && sv->content && viewSize() > 0;
    // Goes through the setter, so a list that became shorter is clamped to its new end.
    if (keepPosition) setScrollPosition(old);
}

void RecyclingList::ReloadData(float scrollPositionFactor) {
    // Holds back RefreshActive while the position is set below, so cells are requested once, at
    // the end, for the final position.
    reloading_ = true;
    StopTween();
    // The list is emptied before recycling, so a listener that calls back into it cannot disturb
    // the loop.
    auto active = active_;
    active_.clear();
    for (auto& c : active) Recycle(c.get());
    Resize(false);
    float maxPos = std::max(0.0f, scrollSize() - viewSize());
    float start = 0;
    // Starts at the middle copy with its leading padding in view. With padding 10 and 4 cells of
    // 50 spaced by 5, cell 4 lies at 230 and the start is 220. The factor does not move a looping
    // list.
    if (loop && dataCount_ > 0) start = offsets_[static_cast<size_t>(dataCount_)] - paddingStart;
    setScrollPosition(start + Mathf::Clamp01(scrollPositionFactor) * (loop ? 0.0f : maxPos));
    reloading_ = false;
    RefreshActive(true);
}

// The index must lie within sizes_, which RefreshActive ensures by taking its range from CellAt.
// If the source returns null, that place stays empty.
void RecyclingList::AddCell(int cellIndex, bool atEnd) {
    RecyclingListSource* src = source();
    if (!src) return;
    int dataIndex = DataIndexOf(cellIndex);
    RecyclingListCell* cell = src->GetCellView(*this, dataIndex, cellIndex);
    if (!cell) return;
    cell->dataIndex = dataIndex;
    cell->cellIndex = cellIndex;
    cell->active = true;
    auto* rt = cell->node().transformAs<RectTransform>();
    auto* sv = scrollView_.get();
    if (sv && sv->content && cell->node().parent() != &sv->content->node())
        cell->node().SetParent(&sv->content->node(), false);
    if (rt) {
        float start = CellStart(cellIndex), size = sizes_[static_cast<size_t>(cellIndex)];
        if (scrollDirection == ListDirection::Vertical) {
            rt->setAnchors({0, 1}, {1, 1});
            rt->setPivot({0.5f, 1});
            rt->setSizeDelta({0, size});
            // Offsets grow downwards while y grows upwards, hence the sign.
            rt->setAnchoredPosition({0, -start});
        } else {
            rt->setAnchors({0, 0}, {0, 1});
            rt->setPivot({0, 0.5f});
            rt->setSizeDelta({size, 0});
            rt->setAnchoredPosition({start, 0});
        }
    }
    if (atEnd)
        active_.push_back(Ref<RecyclingListCell>(cell));
    else
        active_.insert(active_.begin(), Ref<RecyclingListCell>(cell));
}

void RecyclingList::RefreshActive(bool force) {
    if (reloading_) return;
    // The loops below use each entry without a check, so empty ones must go first.
    std::erase_if(active_, [](const Ref<RecyclingListCell>& c) { return !c; });
    if (offsets_.empty()) {
        for (auto& c : active_) Recycle(c.get());
        active_.clear();
        startIndex_ = 0;
        // Together with a start of 0 this marks an empty range.
        endIndex_ = -1;
        return;
    }
    float pos = scrollPosition();
    // At position 100 with a view of 200, no look-ahead and cells of 50 without gaps, the search
    // gives cells 2 to 6. Cell 6 starts at exactly 300, so it is trimmed and 2 to 5 remain.
    float from = pos - lookAheadBefore, to = pos + viewSize() + lookAheadAfter;
    int first = CellAt(from);
    int last = CellAt(to);
    // A cell ending exactly at the view's start, or starting at its end, is out of view.
    // Positions come back from the transforms with float noise: a hundredth of a unit is no overlap.
    while (first < last && CellStart(first) + sizes_[static_cast<size_t>(first)] <= from + 0.01f) ++first;
    while (last > first && CellStart(last) >= to - 0.01f) --last;
    // Most small scroll steps keep the same range and stop here without asking the source for
    // anything.
    if (!force && first == startIndex_ && last == endIndex_ && !active_.empty()) return;
    std::vector<Ref<RecyclingListCell>> keep;
    for (auto& c : active_) {
        // Forcing recycles even cells still in range, so each one is requested anew with current
        // data.
        if (c->cellIndex < first || c->cellIndex > last || force)
            Recycle(c.get());
        else
            keep.push_back(c);
    }
    active_ = std::move(keep);
    std::vector<bool> have(static_cast<size_t>(last - first + 1), false);
    // Flags are counted from the first visible cell, so only missing cells are added below.
    for (auto& c : active_) have[static_cast<size_t>(c->cellIndex - first)] = true;
    for (int i = first; i <= last; ++i)
        if (!have[static_cast<size_t>(i - first)]) AddCell(i, true);
    // New cells were appended at the end: scrolling back from 3, 4, 5 gives 3, 4, 5, 2, which this
    // puts in order.
    std::stable_sort(
        active_.begin(), active_.end(),
        [](const Ref<RecyclingListCell>& a, const Ref<RecyclingListCell>& b) { return a->cellIndex < b->cellIndex; });
    startIndex_ = first;
    endIndex_ = last;
}

void RecyclingList::RefreshActiveCellViews() {
    for (auto& c : active_)
        if (c) c->RefreshCellView();
}

void RecyclingList::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing,
                                    ListTweenType tweenType, float tweenTime, Delegate<void()> jumpComplete) {
    (void)useSpacing;  // cells are measured without their spacing already
    if (dataCount_ <= 0) return;
    dataIndex = std::clamp(dataIndex, 0, dataCount_ - 1);
    // A looping list aims at the middle copy, which leaves cells on both sides.
    int cell = loop ? dataIndex + dataCount_ : dataIndex;
    float size = sizes_[static_cast<size_t>(cell)];
    // Lines up a point in the cell with a point in the view, each given as a fraction. For a cell
    // at 500 of size 50 in a view of 200, offsets of 0.5 give 500 + 25 - 100 = 425, which centres
    // it.
    float target = CellStart(cell) + cellOffset * size - scrollerOffset * viewSize();
    if (!loop) target = std::clamp(target, 0.0f, std::max(0.0f, scrollSize() - viewSize()));
    // Left-over scroll speed would pull against the new position.
    if (auto* sv = scrollView_.get()) sv->StopMovement();
    if (tweenType == ListTweenType::Immediate || tweenTime <= 0) {
        StopTween();
        setScrollPosition(target);
        jumpComplete();
        return;
    }
    tweenFrom_ = scrollPosition();
    tweenTo_ = target;
    tweenTime_ = tweenTime;
    tweenElapsed_ = 0;
    tweenType_ = tweenType;
    // Replaces the callback of a tween still running, which is then not called.
    tweenDone_ = std::move(jumpComplete);
    tweening_ = true;
}

// Drops the completion callback without calling it, so an interrupted jump or snap does not report
// that it finished.
void RecyclingList::StopTween() {
    tweening_ = false;
    tweenDone_ = {};
}

void RecyclingList::OnTweenEnded() {}

void RecyclingList::Snap() {
    if (dataCount_ <= 0) return;
    float watch = scrollPosition() + snapWatchOffset * viewSize();
    // Kept as a cell index, not a data index, so a looping list settles on the copy in view.
    int cell = CellAt(watch);
    if (cell < 0) return;
    int dataIndex = DataIndexOf(cell);
    float size = sizes_[static_cast<size_t>(cell)];
    float target = CellStart(cell) + snapCellCenterOffset * size - snapJumpToOffset * viewSize();
    if (!loop) target = std::clamp(target, 0.0f, std::max(0.0f, scrollSize() - viewSize()));
    if (auto* sv = scrollView_.get()) sv->StopMovement();
    // Disarmed here, or the list would snap again once it came to rest.
    snapInertia_ = false;
    tweenFrom_ = scrollPosition();
    tweenTo_ = target;
    tweenTime_ = snapTweenTime;
    tweenElapsed_ = 0;
    tweenType_ = snapTweenType;
    tweenDone_ = Delegate<void()>(this, [this, dataIndex] { onSnapped.Invoke(dataIndex); });
    tweening_ = true;
    // A duration of 0 makes OnUpdate compute t = 1, so the next update lands the snap and raises
    // onSnapped by the usual way.
    if (snapTweenType == ListTweenType::Immediate || snapTweenTime <= 0) tweenElapsed_ = tweenTime_ = 0;
}

void RecyclingList::OnScrollMoved(Vector2) {
    if (loop && dataCount_ > 0 && !offsets_.empty()) {
        // Stay in the middle copy: jump a whole copy when the view reaches the outer ones.
        float copy = offsets_[static_cast<size_t>(dataCount_)] - offsets_[0];
        float pos = scrollPosition();
        float jump = 0;
        if (pos < offsets_[0] + copy * 0.5f)
            jump = copy;
        else if (pos > offsets_[0] + copy * 1.5f)
            jump = -copy;
        if (jump != 0) {
            if (auto* sv = scrollView_.get()) {
                Vector2 d = scrollDirection == ListDirection::Vertical ? Vector2{0, jump} : Vector2{-jump, 0};
                sv->ShiftContent(d);
            }
            if (tweening_) {
                // Both ends move with the content, so a running tween goes on without a visible
                // step.
                tweenFrom_ += jump;
                tweenTo_ += jump;
            }
        }
    }
    RefreshActive(false);
    onScrolled.Invoke(scrollPosition());
}

void RecyclingList::OnCreated() {
    scrollView_ = Ref<ScrollView>(GetComponent<ScrollView>());
    if (auto* sv = scrollView_.get()) {
        sv->horizontal = scrollDirection == ListDirection::Horizontal;
        sv->vertical = scrollDirection == ListDirection::Vertical;
        // The view must be able to pass the content's ends until the jump between copies corrects
        // it.
        if (loop) sv->movementType = ScrollMovementType::Unrestricted;
    }
}

void RecyclingList::OnEnabled() {
    if (!scrollView_) OnCreated();
    // Paired with the removal in OnDisabled, so each enabling leaves one registration.
    if (auto* sv = scrollView_.get()) sv->onValueChanged.AddListener({this, &RecyclingList::OnScrollMoved});
}

void RecyclingList::OnDisabled() {
    if (auto* sv = scrollView_.get()) sv->onValueChanged.RemoveListener({this, &RecyclingList::OnScrollMoved});
    StopTween();
}

void RecyclingList::OnRectResized() {
    float size = viewSize();
    if (size == lastSize_) return;
    lastSize_ = size;
    validLayout_ = scrollView_ && scrollView_->content && size > 0;
    // Only the visible range is worked out again; the sizes from the last Resize stay.
    RefreshActive(true);
}

void RecyclingList::OnBeginDrag(PointerEvent&) {
    dragging_ = true;
    // The finger takes over from any running jump or snap.
    StopTween();
}

void RecyclingList::OnEndDrag(PointerEvent&) {
    dragging_ = false;
    // Lets a list released without any speed snap as well.
    snapInertia_ = true;
}

void RecyclingList::OnUpdate() {
    auto* sv = scrollView_.get();
    float speed = 0;
    if (sv) speed = std::fabs(scrollDirection == ListDirection::Vertical ? sv->velocity().y : sv->velocity().x);
    if (tweening_) {
        tweenElapsed_ += Time::unscaledDeltaTime();
        float t = tweenTime_ > 0 ? tweenElapsed_ / tweenTime_ : 1.0f;
        // Unclamped, so that EaseOutBack can pass the target and return.
        setScrollPosition(Mathf::LerpUnclamped(tweenFrom_, tweenTo_, Ease(tweenType_, t)));
        if (t >= 1) {
            // The tween is closed and its callback moved out first, so the callback can start
            // another jump without it being wiped.
            tweening_ = false;
            auto done = std::move(tweenDone_);
            tweenDone_ = {};
            OnTweenEnded();
            done();
        }
    } else if (snapping && !dragging_ && validLayout_ && speed < snapVelocityThreshold && (snapInertia_ || speed > 0)) {
        // Reached only when the list has slowed below the threshold, and is either still moving or
        // was just released. A list resting after a snap meets neither, so it is left alone.
        Snap();
    }
    scrolling_ = dragging_ || tweening_ || speed > 0;
}
