/*
 * Extends the recycling list with carousel behaviour: while the list scrolls or tweens, each
 * active cell is handed to the delegate with its distance from the middle of the view, so its look
 * can follow its place. It also switches snapping off while a drag or a finished tween leaves
 * nothing to settle, and on when a drag is released.
 */
#include "ui/widgets/layout/KivoCarouselScroller.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"

REFLECT(KivoCarouselScrollerCellView) {}
REFLECT(KivoCarouselScroller) { r.Op("RefreshActiveCells", &KivoCarouselScroller::RefreshActiveCells); }

namespace {
template <class F>
void GuardedInvoke(F&& f) {
    // An exception from a callback is logged and goes no further, so it cannot break the event
    // handling that called it.
    try {
        f();
    } catch (...) {
        Log::CurrentException("KivoCarouselScroller");
    }
}
}  // namespace

void KivoCarouselScroller::setCarouselDelegate(KivoICarouselScrollerDelegate* d) {
    _carouselDelegate = d;
    setSource(d);
}

void KivoCarouselScroller::OnCreated() {
    snapping = false;
    Super::OnCreated();
}

void KivoCarouselScroller::OnUpdate() {
    Super::OnUpdate();
    if ((isScrolling() || isTweening()) && _carouselDelegate) DecorateActiveCells();
}

void KivoCarouselScroller::DecorateActiveCells() {
    if (!hasValidLayout() || !_carouselDelegate) return;
    // The delegate may recycle cells; walk a copy.
    std::vector<Ref<RecyclingListCell>> cells = activeCellViews();
    for (size_t i = 0; i < cells.size(); ++i) {
        RecyclingListCell* cell = cells[i].get();
        if (!cell) continue;
        float distance = CalculateElementDistance(cell->transform());
        // The last argument is the position among the active cells, which differs from dataIndex
        // once the list has scrolled.
        _carouselDelegate->DecorateCellView(*this, *cell, distance, cell->dataIndex, static_cast<int>(i));
    }
}

// Returns 0 at the middle of the view and 1 at its edge or beyond. In a view 600 wide, a cell
// centre 150 away gives 0.5 and one 450 away is capped at 1. A missing or empty view also gives 1.
float KivoCarouselScroller::CalculateElementDistance(const Transform& cell) const {
    ScrollView* view = scrollView();
    const auto* area = view ? view->node().transformAs<RectTransform>() : node().transformAs<RectTransform>();
    if (!area) return 1;
    bool horizontal = scrollDirection == ListDirection::Horizontal;
    float half = (horizontal ? area->rect().width : area->rect().height) / 2;
    if (half <= 0) return 1;
    // Measured from the cell's middle: cells are pivoted at their leading edge.
    Vector3 world = cell.position();
    if (const auto* rt = dynamic_cast<const RectTransform*>(&cell)) {
        // Corners 0 and 2 are diagonal opposites, so their average is the centre whatever the
        // pivot.
        const auto corners = rt->GetWorldCorners();
        world = (corners[0] + corners[2]) * 0.5f;
    }
    Vector3 p = area->InverseTransformPoint(world);
    const Rect r = area->rect();
    float d = std::fabs((horizontal ? p.x - r.center().x : p.y - r.center().y));
    return std::min(half, d) / half;
}

void KivoCarouselScroller::OnBeginDrag(PointerEvent& e) {
    StopTween();
    snapping = false;
    Super::OnBeginDrag(e);
}

void KivoCarouselScroller::OnEndDrag(PointerEvent& e) {
    // Set before the base class handles the release, so that it already sees snapping enabled.
    snapping = true;
    Super::OnEndDrag(e);
    RefreshActiveCells();
    if (onDragEndedAction) GuardedInvoke([&] { onDragEndedAction(); });
}

void KivoCarouselScroller::OnPointerClick(PointerEvent& e) {
    if (onPointerClickAction) GuardedInvoke([&] { onPointerClickAction(e); });
}

void KivoCarouselScroller::OnTweenEnded() {
    snapping = false;
    Super::OnTweenEnded();
}
