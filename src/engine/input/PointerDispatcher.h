#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"

#include "engine/base/Ref.h"

class Node;
class Component;
class Camera;

/// One thing under a screen point: a UI graphic that takes ray casts, or a collider.
struct RaycastResult {
    Ref<Node> node;         // the node hit
    Ref<Component> source;  // the Graphic or Collider that was hit
    Ref<Camera> camera;     // the camera it was seen through; empty for an overlay canvas
    float distance = 0;     // from the camera, along the ray
    Vector3 worldPosition{};
    Vector3 worldNormal{0, 0, -1};
    Vector2 screenPosition{};
    int sortOrder = 0;  // canvas sort order (UI), 0 for colliders
    int depth = 0;      // draw order inside its canvas: higher is drawn later, on top
    bool isUI = false;
    bool isValid() const { return static_cast<bool>(node); }
};

/// What a pointer handler is told. One per pointer (finger), kept from down to up.
struct PointerEvent {
    int pointerId = 0;
    Vector2 position{};
    Vector2 delta{};
    Vector2 pressPosition{};
    Vector2 scrollDelta{};
    float clickTime = 0;  // real time of the last click
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool used = false;

    RaycastResult currentRaycast;  // the top hit now
    RaycastResult pressRaycast;    // the top hit when the pointer went down
    Ref<Node> pointerEnter;        // node that received the last enter
    Ref<Node> pointerPress;        // node that handled down (or would handle click)
    Ref<Node> rawPointerPress;     // the node hit at down, handler or not
    Ref<Node> pointerDrag;         // node that handles the drag
    std::vector<Ref<Node>> hovered;

    /// Marks the event as handled; handlers further along can look at `used`.
    void Use() { used = true; }
};

// Handler interfaces. A component implements the ones it wants; an event goes to the first node,
// from the one hit up through its parents, that has an active component implementing it.
class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEvent& e) = 0;
};
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEvent& e) = 0;
};
/// Up on the same handler that took the down, unless a drag took the pointer over.
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEvent& e) = 0;
};
class PointerEnterHandler {
  public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEvent& e) = 0;
};
class PointerExitHandler {
  public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEvent& e) = 0;
};
/// Told at down when the node could be dragged, before any threshold is passed (scroll views
/// stop their inertia here).
class DragPrepareHandler {
  public:
    virtual ~DragPrepareHandler() = default;
    virtual void OnDragPrepare(PointerEvent& e) = 0;
};
class BeginDragHandler {
  public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEvent& e) = 0;
};
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEvent& e) = 0;
};
class EndDragHandler {
  public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEvent& e) = 0;
};
/// A drag ended over this node.
class DropHandler {
  public:
    virtual ~DropHandler() = default;
    virtual void OnDrop(PointerEvent& e) = 0;
};
class ScrollHandler {
  public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEvent& e) = 0;
};

/// Turns the polled touches into pointer events on whatever is on top under each finger: UI
/// graphics that take ray casts (on every canvas, by sort order and draw order) and colliders
/// seen through cameras (nearest first; cameras drawn later win). Runs once a frame at the input
/// step, after `Input::BeginFrame`. Switched off, it sends nothing and lets go of every pointer
/// (exits, ups and drag ends are sent once).
class PointerDispatcher {
  public:
    /// Runs one frame of dispatch from the current `Input` state.
    static void Process();

    static bool enabled();
    static void setEnabled(bool on);

    /// Pixels a pointer must move before a drag begins.
    static float dragThreshold();
    static void setDragThreshold(float pixels);

    /// Everything under a screen point, top first.
    static void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results);
    /// The top hit, or an invalid result.
    static RaycastResult RaycastTop(Vector2 screenPosition);
    /// Whether a pointer is over a UI graphic (used to keep taps off the table under a popup).
    static bool IsPointerOverUI(int pointerId = 0);
    /// Whether the given pointer is currently down.
    static bool IsPointerDown(int pointerId = 0);
    /// The live event of a pointer that is down or hovering, or null.
    static const PointerEvent* PointerOf(int pointerId);

    /// Forgets every pointer without sending anything (between runs and tests).
    static void Reset();

    // Sends one event to the first handler from `node` up through its parents; answers the node
    // that handled it. Views may use these to pass an event on to a parent.
    static Ref<Node> SendDown(Node* node, PointerEvent& e);
    static Ref<Node> SendUp(Node* node, PointerEvent& e);
    static Ref<Node> SendClick(Node* node, PointerEvent& e);
    static Ref<Node> SendBeginDrag(Node* node, PointerEvent& e);
    static Ref<Node> SendDrag(Node* node, PointerEvent& e);
    static Ref<Node> SendEndDrag(Node* node, PointerEvent& e);
    static Ref<Node> SendScroll(Node* node, PointerEvent& e);
    /// The first node from `node` up that has a handler of type H (an active, enabled component).
    template <class H>
    static Node* FindHandler(Node* node);

  private:
    static Node* FindHandlerImpl(Node* node, bool (*test)(Component*));
};

template <class H>
Node* PointerDispatcher::FindHandler(Node* node) {
    return FindHandlerImpl(node, [](Component* c) { return dynamic_cast<H*>(c) != nullptr; });
}
