/*
 * Keeps callbacks listed by kind of pointer event and runs the matching ones when a handler is
 * called. Handlers ask Run, and where it finds no entry the event goes on from the parent node.
 * Kinds are judged separately, so a trigger with only a Drag entry passes the begin and end of
 * that drag upwards.
 */
#include "engine/ui/EventTrigger.h"

#include <algorithm>

#include "engine/scene/Node.h"

REFLECT(EventTrigger) {}

void EventTrigger::Add(Kind kind, Callback callback) { entries_.push_back({kind, std::move(callback), {}}); }

void EventTrigger::Add(Kind kind, PositionCallback callback) { entries_.push_back({kind, {}, std::move(callback)}); }

void EventTrigger::Clear(Kind kind) {
    std::erase_if(entries_, [kind](const Entry& entry) { return entry.kind == kind; });
}

void EventTrigger::Clear() { entries_.clear(); }

size_t EventTrigger::Count(Kind kind) const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [kind](const Entry& entry) { return entry.kind == kind; }));
}

bool EventTrigger::Run(Kind kind, PointerEvent& e) {
    // A callback may add or clear entries: walk a copy.
    std::vector<Entry> entries;
    for (const Entry& entry : entries_)
        if (entry.kind == kind) entries.push_back(entry);
    for (const Entry& entry : entries) {
        // Each Add overload fills one of the two delegates, so an unset first one means the entry
        // takes the position.
        if (entry.callback.isSet())
            entry.callback(e);
        else
            entry.positionCallback(e.position);
    }
    // Judged on the copy: an entry that clears itself while running still keeps the event from the
    // parent.
    return !entries.empty();
}

void EventTrigger::OnPointerDown(PointerEvent& e) {
    // Starts at the parent, since a search from this node could lead back to this trigger.
    if (!Run(Kind::PointerDown, e)) PointerDispatcher::SendDown(node().parent(), e);
}

void EventTrigger::OnPointerUp(PointerEvent& e) {
    if (!Run(Kind::PointerUp, e)) PointerDispatcher::SendUp(node().parent(), e);
}

void EventTrigger::OnPointerClick(PointerEvent& e) {
    // The trigger takes both the press and the drag, so the dispatcher would still click after a drag.
    if (e.dragging) return;
    if (!Run(Kind::PointerClick, e)) PointerDispatcher::SendClick(node().parent(), e);
}

void EventTrigger::OnBeginDrag(PointerEvent& e) {
    if (!Run(Kind::BeginDrag, e)) PointerDispatcher::SendBeginDrag(node().parent(), e);
}

void EventTrigger::OnDrag(PointerEvent& e) {
    if (!Run(Kind::Drag, e)) PointerDispatcher::SendDrag(node().parent(), e);
}

void EventTrigger::OnEndDrag(PointerEvent& e) {
    if (!Run(Kind::EndDrag, e)) PointerDispatcher::SendEndDrag(node().parent(), e);
}
