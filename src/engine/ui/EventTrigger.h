#pragma once
#include <cstddef>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

/// Pointer events of its node handed to callbacks added at run time, for areas that are not
/// buttons: a calendar dragged to change the month, a meter tapped, a map scrolled by hand. It
/// answers down, up, click, begin drag, drag and end of drag. A kind with no entry is passed on
/// to the parent's handler, so a trigger that only listens for taps leaves a scroll view above
/// it free to take drags. A drag takes the pointer: no click follows it.
class EventTrigger : public Behaviour,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
    CORVANE_OBJECT(EventTrigger, Behaviour)
  public:
    enum class Kind { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

    using Callback = Delegate<void(PointerEvent&)>;
    /// Told only where the pointer is on the screen, in window pixels from the bottom left.
    using PositionCallback = Delegate<void(Vector2)>;

    /// Entries run in the order they were added; one added or cleared by a callback takes
    /// effect from the next event.
    void Add(Kind kind, Callback callback);
    void Add(Kind kind, PositionCallback callback);
    /// Every entry of one kind, or every entry.
    void Clear(Kind kind);
    void Clear();
    size_t Count(Kind kind) const;

    void OnPointerDown(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;
    void OnPointerClick(PointerEvent& e) override;
    void OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;

  private:
    struct Entry {
        Kind kind;
        Callback callback;
        PositionCallback positionCallback;
    };
    /// Runs the entries of a kind; answers whether there were any.
    bool Run(Kind kind, PointerEvent& e);

    std::vector<Entry> entries_;
};

ENUM_NAMES(EventTrigger::Kind, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag)
