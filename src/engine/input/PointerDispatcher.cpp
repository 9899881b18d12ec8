/*
 * Turns the frame's touches and wheel movement into calls on the handler components of nodes.
 * Process follows each finger from Began to its end with one PointerEvent: it finds the topmost UI
 * graphic or collider under it, then updates hover, press, drag and release in that order of life.
 * Each message goes to the nearest node, from the target up, that has a usable handler for it.
 * Handlers may destroy nodes or switch the dispatcher off in mid-pass, so nodes are held as Ref
 * and released events are kept until the pass ends. Process reads Input, so Input::BeginFrame has
 * to run before it.
 */
#include "engine/input/PointerDispatcher.h"

#include <map>
#include <vector>

#include "engine/base/StaticReset.h"
#include "engine/input/Collider.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/controls/ScrollView.h"

namespace {
constexpr float kDoubleClickSeconds = 0.3f;

struct DispatchState {
    bool enabled = true;
    float dragThreshold = 10;
    // Keyed by finger id, with an entry only while the finger is down. Process keeps a reference
    // to an entry while handlers run, which works because map elements do not move when others
    // come or go.
    std::map<int, PointerEvent> pointers;
    // Pointers let go while a pass still holds one of them; they are freed when the pass ends.
    int passes = 0;
    std::vector<std::map<int, PointerEvent>> letGo;
};

DispatchState& D() {
    static DispatchState d;
    return d;
}

// The initialiser is run for its side effect: it hands StaticReset a callback that puts the
// dispatcher back to its defaults.
const bool registered = [] {
    StaticReset::Register([] { D() = DispatchState{}; });
    return true;
}();

// A Behaviour must itself be enabled; any other component only needs an active node.
bool Usable(Component* c) {
    if (!c || !c->isAlive()) return false;
    if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->node().activeInHierarchy();
}

/// Calls `fn` on every usable component of `node` that is an H; answers whether any was.
template <class H, class F>
bool ExecuteOn(Node* node, F&& fn) {
    if (!node || !node->isAlive()) return false;
    // Collected before any call, because a handler may add or remove components and so upset a
    // loop over the node's own list.
    std::vector<Ref<Component>> targets;
    for (Component* c : node->components())
        if (dynamic_cast<H*>(c) && Usable(c)) targets.emplace_back(c);
    for (auto& t : targets) {
        Component* c = t.get();
        // Checked again, since an earlier handler in this loop may have destroyed or disabled this
        // one.
        if (!c || !Usable(c)) continue;
        Guarded("pointer event", [&] { fn(*dynamic_cast<H*>(c)); });
    }
    // True as soon as a target was found, even if it was gone before its turn came.
    return !targets.empty();
}

template <class H, class F>
Ref<Node> Bubble(Node* node, F&& fn) {
    Node* target = PointerDispatcher::FindHandler<H>(node);
    if (!target) return {};
    // Taken before the handlers run: if one of them destroys the node, the caller gets an empty
    // Ref and not a dangling pointer.
    Ref<Node> ref(target);
    ExecuteOn<H>(target, fn);
    return ref;
}

/// Ancestors from `node` up, the node first.
std::vector<Ref<Node>> Chain(Node* node) {
    std::vector<Ref<Node>> out;
    for (Node* n = node; n; n = n->parent()) out.emplace_back(n);
    return out;
}

// With Root, Panel and A entered, a move to B under Panel makes the chain B, Panel, Root: A is
// left, B is entered, and Root and Panel hear nothing. A null target has an empty chain, so
// everything is left.
void UpdateHover(PointerEvent& e, Node* target) {
    // `hovered` holds the entered nodes, outermost first. Whatever is no longer on the chain from
    // the target up is left (innermost first), what is new on it is entered (outermost first).
    // Nodes destroyed meanwhile simply drop out.
    std::erase_if(e.hovered, [](const Ref<Node>& h) { return !h; });
    if (e.pointerEnter.get() == target && target) return;
    auto chain = Chain(target);
    auto onChain = [&](Node* n) {
        for (auto& c : chain)
            if (c.get() == n) return true;
        return false;
    };
    // The list of nodes to leave is made, and `hovered` and `pointerEnter` are updated, before any
    // exit handler runs, so handlers see the event in its new state.
    std::vector<Ref<Node>> leaving;
    for (auto it = e.hovered.rbegin(); it != e.hovered.rend(); ++it)
        if (!onChain(it->get())) leaving.push_back(*it);
    std::erase_if(e.hovered, [&](const Ref<Node>& h) { return !onChain(h.get()); });
    e.pointerEnter = Ref<Node>(target);
    for (auto& n : leaving)
        if (n) ExecuteOn<PointerExitHandler>(n.get(), [&](PointerExitHandler& h) { h.OnPointerExit(e); });
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // An exit or enter handler that has just run may have destroyed this node.
        if (!*it) continue;
        bool known = false;
        for (auto& h : e.hovered) known = known || h.get() == it->get();
        if (known) continue;
        e.hovered.push_back(*it);
        ExecuteOn<PointerEnterHandler>(it->get(), [&](PointerEnterHandler& h) { h.OnPointerEnter(e); });
    }
}

// Sends up first, then click or drop, then end of drag, and last the hover exits. A cancelled
// release still sends up and end of drag, so that handlers can finish what they began, but neither
// click nor drop.
void Release(PointerEvent& e, bool cancelled) {
    Ref<Node> under = e.currentRaycast.node;
    if (e.pointerPress) PointerDispatcher::SendUp(e.pointerPress.get(), e);
    // A click needs the node under the pointer now to lead to the same handler node as the press
    // did. Pressing a button's label and letting go over its icon clicks the button; letting go
    // beside it does not.
    Node* clickHandler = PointerDispatcher::FindHandler<PointerClickHandler>(under.get());
    if (!cancelled && e.eligibleForClick && e.pointerPress && clickHandler == e.pointerPress.get()) {
        PointerDispatcher::SendClick(e.pointerPress.get(), e);
    } else if (!cancelled && e.dragging && under) {
        Bubble<DropHandler>(under.get(), [&](DropHandler& h) { h.OnDrop(e); });
    }
    if (e.dragging && e.pointerDrag) PointerDispatcher::SendEndDrag(e.pointerDrag.get(), e);
    e.eligibleForClick = false;
    e.pointerPress.reset();
    e.rawPointerPress.reset();
    e.pointerDrag.reset();
    e.dragging = false;
    // A finger that lifts leaves whatever it was over.
    UpdateHover(e, nullptr);
}

void Press(PointerEvent& e) {
    double now = Time::realtimeSinceStartup();
    e.eligibleForClick = true;
    e.delta = {};
    e.dragging = false;
    e.used = false;
    // Drags are measured from here, not from the previous frame's position.
    e.pressPosition = e.position;
    e.pressRaycast = e.currentRaycast;
    Node* hit = e.currentRaycast.node.get();
    e.rawPointerPress = Ref<Node>(hit);
    Ref<Node> pressed = PointerDispatcher::SendDown(hit, e);
    // A node that handles clicks but not presses must still count as pressed, or Release would
    // find nothing to click.
    if (!pressed) pressed = Ref<Node>(PointerDispatcher::FindHandler<PointerClickHandler>(hit));
    if (pressed && pressed == e.pointerPress && now - e.clickTime < kDoubleClickSeconds)
        ++e.clickCount;
    else
        e.clickCount = 1;
    e.clickTime = static_cast<float>(now);
    e.pointerPress = pressed;
    e.pointerDrag = Ref<Node>(PointerDispatcher::FindHandler<DragHandler>(hit));
    // Sent at the press itself, before it is known whether the pointer will move far enough to
    // drag.
    if (e.pointerDrag)
        ExecuteOn<DragPrepareHandler>(e.pointerDrag.get(), [&](DragPrepareHandler& h) { h.OnDragPrepare(e); });
}

void MoveDrag(PointerEvent& e) {
    if (!e.pointerDrag) return;
    if (!e.dragging) {
        // The distance is the straight line from the press. With a threshold of 10, moves of 6 and
        // then 5 pixels in one direction start the drag on the second, at 11; exactly 10 is enough
        // too.
        if ((e.position - e.pressPosition).magnitude() < D().dragThreshold) return;
        PointerDispatcher::SendBeginDrag(e.pointerDrag.get(), e);
        e.dragging = true;
        // The drag takes the pointer: what was pressed is let go without a click.
        if (e.pointerPress && e.pointerPress != e.pointerDrag) {
            PointerDispatcher::SendUp(e.pointerPress.get(), e);
            e.eligibleForClick = false;
            e.pointerPress.reset();
            e.rawPointerPress.reset();
        }
    }
    // Also runs in the frame in which the drag begins, so that frame's movement is not lost.
    // `pointerDrag` is tested again because a handler above may have destroyed the node or
    // switched the dispatcher off, which clears it.
    if (e.dragging && e.delta.sqrMagnitude() > 0 && e.pointerDrag) PointerDispatcher::SendDrag(e.pointerDrag.get(), e);
}

void ReleaseAll() {
    auto& d = D();
    // Taken out first: the handlers a release reaches may switch the dispatcher on and off again.
    std::map<int, PointerEvent> pointers = std::move(d.pointers);
    d.pointers.clear();
    for (auto& [id, e] : pointers) Release(e, true);
    // During a pass, Process still holds a reference to one of these events. Moving a map keeps
    // its elements where they are, so that reference stays good until the pass ends.
    if (d.passes > 0) d.letGo.push_back(std::move(pointers));
}

// Counts running passes by scope, so that each return path of Process ends its pass, and the last
// one to end frees the events.
struct Pass {
    Pass() { ++D().passes; }
    ~Pass() {
        if (--D().passes == 0) D().letGo.clear();
    }
};
}  // namespace

Node* PointerDispatcher::FindHandlerImpl(Node* node, bool (*test)(Component*)) {
    for (Node* n = node; n; n = n->parent()) {
        // A dead node ends the climb without a result.
        if (!n->isAlive()) return nullptr;
        for (Component* c : n->components())
            if (test(c) && Usable(c)) return n;
    }
    return nullptr;
}

Ref<Node> PointerDispatcher::SendDown(Node* n, PointerEvent& e) {
    return Bubble<PointerDownHandler>(n, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
}
Ref<Node> PointerDispatcher::SendUp(Node* n, PointerEvent& e) {
    return Bubble<PointerUpHandler>(n, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
}
Ref<Node> PointerDispatcher::SendClick(Node* n, PointerEvent& e) {
    return Bubble<PointerClickHandler>(n, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
}
Ref<Node> PointerDispatcher::SendBeginDrag(Node* n, PointerEvent& e) {
    return Bubble<BeginDragHandler>(n, [&](BeginDragHandler& h) { h.OnBeginDrag(e); });
}
Ref<Node> PointerDispatcher::SendDrag(Node* n, PointerEvent& e) {
    return Bubble<DragHandler>(n, [&](DragHandler& h) { h.OnDrag(e); });
}
Ref<Node> PointerDispatcher::SendEndDrag(Node* n, PointerEvent& e) {
    return Bubble<EndDragHandler>(n, [&](EndDragHandler& h) { h.OnEndDrag(e); });
}
Ref<Node> PointerDispatcher::SendScroll(Node* n, PointerEvent& e) {
    return Bubble<ScrollHandler>(n, [&](ScrollHandler& h) { h.OnScroll(e); });
}

bool PointerDispatcher::enabled() { return D().enabled; }

void PointerDispatcher::setEnabled(bool on) {
    if (D().enabled == on) return;
    // Set before the release, so that the handlers it reaches already see the dispatcher as off.
    D().enabled = on;
    if (!on) ReleaseAll();
}

float PointerDispatcher::dragThreshold() { return D().dragThreshold; }
// A negative value becomes 0. With 0 the drag begins in the first frame after the press, even if
// the finger has not moved.
void PointerDispatcher::setDragThreshold(float pixels) { D().dragThreshold = std::max(0.0f, pixels); }

namespace {
// The colliders under a screen point, through the cameras that draw on the screen: the one drawn
// last first, nearest hit first within each. With `firstOnly`, the first of them alone.
void AddColliderHits(Vector2 screenPosition, std::vector<RaycastResult>& results, bool firstOnly) {
    std::vector<Camera*> cams;
    for (Camera* c : Graphics::cameras())
        if (c->isActiveAndEnabled() && !c->targetTexture) cams.push_back(c);
    // The stable sort keeps cameras of equal depth in the order in which Graphics lists them.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth > b->depth; });
    // Results already in the list are left out of the search for duplicates below, which looks
    // only at colliders added by this call.
    size_t firstCollider = results.size();
    for (Camera* cam : cams) {
        if (!cam->pixelRect().Contains(screenPosition)) continue;
        Ray ray = cam->ScreenPointToRay(screenPosition);
        // The camera's far plane limits the reach of the ray, and its culling mask leaves out
        // layers it does not draw.
        for (const RaycastHit& hit : Physics::RaycastAll(ray, cam->farClipPlane, cam->cullingMask)) {
            bool seen = false;
            for (size_t i = firstCollider; i < results.size() && !seen; ++i)
                seen = results[i].source.get() == hit.collider;
            if (seen) continue;  // a collider two cameras see counts for the upper one
            RaycastResult r;
            r.node = Ref<Node>(&hit.collider->node());
            r.source = Ref<Component>(hit.collider);
            r.camera = Ref<Camera>(cam);
            r.distance = hit.distance;
            r.worldPosition = hit.point;
            r.screenPosition = screenPosition;
            results.push_back(std::move(r));
            if (firstOnly) return;
        }
    }
}
}  // namespace

void PointerDispatcher::RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results) {
    results.clear();
    // UI first: canvases draw over the table.
    Canvas::RaycastGraphics(screenPosition, results);
    AddColliderHits(screenPosition, results, false);
}

RaycastResult PointerDispatcher::RaycastTop(Vector2 screenPosition) {
    // The first that RaycastAll lists, found without listing the rest.
    RaycastResult top;
    if (Canvas::RaycastTopGraphic(screenPosition, top)) return top;
    std::vector<RaycastResult> results;
    AddColliderHits(screenPosition, results, true);
    return results.empty() ? RaycastResult{} : results.front();
}

bool PointerDispatcher::IsPointerOverUI(int pointerId) {
    auto& p = D().pointers;
    auto it = p.find(pointerId);
    // For a finger that is down, answers from the ray cast of the last Process and casts no new
    // one.
    if (it != p.end()) return it->second.currentRaycast.isUI && it->second.currentRaycast.isValid();
    // Finger 0 can hover as the mouse without being pressed, so it is looked up at the current
    // mouse position; any other finger that is not down is over nothing.
    if (pointerId == 0) {
        RaycastResult r = RaycastTop(Input::mousePosition());
        return r.isValid() && r.isUI;
    }
    return false;
}

bool PointerDispatcher::IsPointerDown(int pointerId) { return D().pointers.count(pointerId) != 0; }

const PointerEvent* PointerDispatcher::PointerOf(int pointerId) {
    auto& p = D().pointers;
    auto it = p.find(pointerId);
    // Points into the live map: valid only until the finger lifts or the dispatcher is switched
    // off or reset, so it should not be kept.
    return it == p.end() ? nullptr : &it->second;
}

// Forgets the pointers without telling any handler, unlike switching off, which releases each of
// them.
void PointerDispatcher::Reset() { D() = DispatchState{}; }

void PointerDispatcher::Process() {
    auto& d = D();
    if (!d.enabled) return;
    // A handler that switches the dispatcher off lets go of every pointer, the one in hand too.
    Pass pass;
    for (const Touch& t : Input::touches()) {
        bool began = t.phase == TouchPhase::Began;
        auto it = d.pointers.find(t.fingerId);
        if (it == d.pointers.end()) {
            if (!began) continue;  // a finger that went down while we were off
            it = d.pointers.emplace(t.fingerId, PointerEvent{}).first;
            it->second.pointerId = t.fingerId;
            // Starts at the touch's own position, so that the first delta is zero and not the
            // distance from the origin.
            it->second.position = t.position;
        }
        PointerEvent& e = it->second;
        e.delta = t.position - e.position;
        e.position = t.position;
        e.scrollDelta = {};
        e.currentRaycast = RaycastTop(t.position);
        if (began) {
            e.delta = {};
            UpdateHover(e, e.currentRaycast.node.get());
            Press(e);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // The last movement is delivered, and may even start a drag, before the release ends
            // it.
            MoveDrag(e);
            Release(e, t.phase == TouchPhase::Canceled);
            // Erased by id and not through `it`: a handler may have switched the dispatcher off,
            // and the element then lives in another map. Erasing a missing id does nothing.
            d.pointers.erase(t.fingerId);
            if (!d.enabled) return;  // a handler switched us off
            continue;
        } else {
            UpdateHover(e, e.currentRaycast.node.get());
            MoveDrag(e);
        }
        if (!d.enabled) return;  // a handler switched us off
    }
    Vector2 wheel = Input::mouseScrollDelta();
    if (wheel.sqrMagnitude() > 0) {
        // The wheel belongs to no finger, so it gets a temporary event with id -1 that never
        // enters `pointers`.
        PointerEvent e;
        e.pointerId = -1;
        e.position = Input::mousePosition();
        e.scrollDelta = wheel;
        e.currentRaycast = RaycastTop(e.position);
        if (Node* hit = e.currentRaycast.node.get(); hit && !SendScroll(hit, e)) ScrollView::ScrollUnderPointer(hit, e);
    }
}
