#pragma once
#include <functional>

#include "engine/base/Delegate.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/ui/controls/RecyclingList.h"

class KivoCarouselScroller;
class Transform;

/// A carousel's data: the list's cells plus how to dress a cell by its distance from the centre.
class KivoICarouselScrollerDelegate : public RecyclingListSource {
  public:
    virtual void DecorateCellView(KivoCarouselScroller& scroller, RecyclingListCell& cellView, float distance,
                                  int dataIndex, int activeIndex) = 0;
};

/// Base of carousel cells.
class KivoCarouselScrollerCellView : public RecyclingListCell {
    CORVANE_OBJECT(KivoCarouselScrollerCellView, RecyclingListCell)
};

/// A recycling list that snaps once after each user drag (never after a programmatic scroll)
/// and dresses its cells by their distance from the centre while it moves.
class KivoCarouselScroller : public RecyclingList, public PointerClickHandler {
    CORVANE_OBJECT(KivoCarouselScroller, RecyclingList)
  public:
    KivoICarouselScrollerDelegate* carouselDelegate() const { return _carouselDelegate; }
    void setCarouselDelegate(KivoICarouselScrollerDelegate* d);

    KivoICarouselScrollerDelegate* _carouselDelegate = nullptr;
    Delegate<void()> onDragEndedAction;
    Delegate<void(PointerEvent&)> onPointerClickAction;

    virtual void DecorateActiveCells();
    /// 0 at the centre of the view, rising to 1 at half the view's length and beyond.
    virtual float CalculateElementDistance(const Transform& cell) const;
    void RefreshActiveCells() { RefreshActiveCellViews(); }

    void OnBeginDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;
    void OnPointerClick(PointerEvent& e) override;

  protected:
    void OnCreated() override;
    void OnUpdate() override;
    void OnTweenEnded() override;
};
