/*
 * Moves a content rectangle behind a view by drag, wheel or normalised position, and lets it coast
 * or spring back once released. Edge checks go through contentBounds and CalculateOffset, which
 * work in the view's own space. Drags, wheel turns and the setters move the content and notify at
 * once; OnLateUpdate then adds inertia and the spring, measures the drag's speed and reports
 * changes made elsewhere. The prev fields are the shared baseline for that, so a move that leaves
 * them stale is taken for speed or for a change.
 */
#include "engine/ui/controls/ScrollView.h"

#include "engine/render/Graphics.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"

REFLECT(ScrollView) {
    r.Field("content", &ScrollView::content);
    r.Field("viewport", &ScrollView::viewport);
    r.Field("horizontal", &ScrollView::horizontal);
    r.Field("vertical", &ScrollView::vertical);
    r.Field("movementType", &ScrollView::movementType);
    r.Field("elasticity", &ScrollView::elasticity);
    r.Field("inertia", &ScrollView::inertia);
    r.Field("decelerationRate", &ScrollView::decelerationRate);
    r.Field("scrollSensitivity", &ScrollView::scrollSensitivity);
    r.Field("onValueChanged", &ScrollView::onValueChanged);
    r.Property("normalizedPosition", &ScrollView::normalizedPosition, &ScrollView::setNormalizedPosition);
    r.RequireTransform<RectTransform>();
}

RectTransform* ScrollView::viewRect() const {
    if (viewport) return viewport.get();
    return node().transformAs<RectTransform>();
}

Rect ScrollView::viewBounds() const {
    RectTransform* v = viewRect();
    return v ? v->rect() : Rect{};
}

// Going through the world corners gives an axis-aligned box in the view's space even when the
// content is scaled or rotated, so it can be compared with viewBounds directly.
Rect ScrollView::contentBounds() const {
    RectTransform* v = viewRect();
    RectTransform* c = content.get();
    if (!v || !c) return {};
    auto corners = c->GetWorldCorners();
    float x0 = Mathf::Infinity, y0 = Mathf::Infinity, x1 = -Mathf::Infinity, y1 = -Mathf::Infinity;
    for (auto& w : corners) {
        Vector3 p = v->InverseTransformPoint(w);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    Rect b = Rect::MinMaxRect(x0, y0, x1, y1);
    // Content smaller than the view behaves as if it filled it, around its pivot.
    Rect view = v->rect();
    Vector2 pivot = c->pivot();
    // Example: a content 60 high with pivot.y 1 in a view 100 high has an excess of 40; its lower
    // edge drops by all 40 and the top stays. With pivot 0.5 each side would gain 20.
    for (int a = 0; a < 2; ++a) {
        float excess = view.size()[a] - b.size()[a];
        if (excess <= 0) continue;
        float mn = b.min()[a] - excess * pivot[a];
        if (a == 0)
            b = Rect(mn, b.y, view.width, b.height);
        else
            b = Rect(b.x, mn, b.width, view.height);
    }
    return b;
}

// Answers the correction that puts the content's edge back on the view's after a move by `delta`,
// or zero while the view stays covered. With a view spanning y 0..100 and a content spanning
// -310..90, the gap at the top is 10, so offset.y is 10. The 0.001 slack keeps rounding from
// counting as a gap.
Vector2 ScrollView::CalculateOffset(Vector2 delta) const {
    Vector2 offset{0, 0};
    if (movementType == ScrollMovementType::Unrestricted) return offset;
    Rect cb = contentBounds(), vb = viewBounds();
    Vector2 mn = cb.min(), mx = cb.max();
    if (horizontal) {
        mn.x += delta.x;
        mx.x += delta.x;
        float maxOffset = vb.xMax() - mx.x, minOffset = vb.xMin() - mn.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        mn.y += delta.y;
        mx.y += delta.y;
        float maxOffset = vb.yMax() - mx.y, minOffset = vb.yMin() - mn.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// Turns an overshoot into a smaller one that approaches, but never reaches, the view's size. In a
// view of 400, pulling 100 too far shows about 48. The sign of the input is kept.
float ScrollView::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}

Vector2 ScrollView::normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

// Each axis that moves notifies by itself, so listeners may first see the new x with the old y.
void ScrollView::setNormalizedPosition(Vector2 p) {
    SetNormalized(p.x, 0);
    SetNormalized(p.y, 1);
}

namespace {
// A content spanning -300..100 in a view 0..100 gives (0 + 300) / (400 - 100) = 1, the top.
// Content that doesn't exceed the view has nothing to divide by and answers only 0 or 1.
float NormalizedOnAxis(const Rect& cb, const Rect& vb, int axis) {
    float cs = cb.size()[axis], vs = vb.size()[axis];
    if (cs <= vs + 0.001f) return vb.min()[axis] > cb.min()[axis] + 0.001f ? 1.0f : 0.0f;
    return (vb.min()[axis] - cb.min()[axis]) / (cs - vs);
}
}  // namespace

float ScrollView::horizontalNormalizedPosition() const { return NormalizedOnAxis(contentBounds(), viewBounds(), 0); }
float ScrollView::verticalNormalizedPosition() const { return NormalizedOnAxis(contentBounds(), viewBounds(), 1); }
void ScrollView::setHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
void ScrollView::setVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

// The inverse of NormalizedOnAxis: it finds where the content's lower edge must lie and moves by
// the difference. The value isn't clamped, so one outside 0..1 places the content past an end. A
// non-finite value is dropped before it can reach the transform.
void ScrollView::SetNormalized(float value, int axis) {
    RectTransform* c = content.get();
    if (!c || !std::isfinite(value)) return;
    Rect cb = contentBounds(), vb = viewBounds();
    float hidden = cb.size()[axis] - vb.size()[axis];
    float targetMin = vb.min()[axis] - value * hidden;
    float delta = targetMin - cb.min()[axis];
    if (std::fabs(delta) < 0.0001f) return;
    // The bounds are in the view's space; the content moves in its parent's.
    Vector3 p = c->localPosition();
    p[axis] += delta;
    c->setLocalPosition(p);
    // Leftover speed would carry the content away from the requested place.
    velocity_[axis] = 0;
    Notify();
}

void ScrollView::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 current = c->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    c->setAnchoredPosition(position);
    Notify();
}

// The drag's start and the last position move along with the content. Otherwise the next OnDrag
// would undo the shift, and the speed measured in OnLateUpdate would include it. Refreshing the
// saved bounds keeps the shift from being reported as a change.
void ScrollView::ShiftContent(Vector2 delta) {
    RectTransform* c = content.get();
    if (!c) return;
    c->setAnchoredPosition(c->anchoredPosition() + delta);
    contentStart_ += delta;
    prevPosition_ += delta;
    prevContentBounds_ = contentBounds();
}

void ScrollView::StopMovement() {
    velocity_ = {0, 0};
    elasticVelocity_ = {0, 0};
}

// The bounds are saved before the listeners run, so OnLateUpdate doesn't report the same move a
// second time.
void ScrollView::Notify() {
    Graphics::SetDirty();
    prevContentBounds_ = contentBounds();
    prevViewBounds_ = viewBounds();
    hasPrev_ = true;
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollView::UpdatePrevious() {
    if (content) prevPosition_ = content->anchoredPosition();
}

void ScrollView::OnDragPrepare(PointerEvent&) { velocity_ = {0, 0}; }

void ScrollView::OnBeginDrag(PointerEvent& e) {
    RectTransform* v = viewRect();
    if (!v || !content || !isActiveAndEnabled()) return;
    Vector2 local;
    if (!v->ScreenPointToLocalPoint(e.position, e.pressRaycast.camera.get(), local)) return;
    pointerStartLocal_ = local;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollView::OnDrag(PointerEvent& e) {
    RectTransform* v = viewRect();
    if (!dragging_ || !v || !content || !isActiveAndEnabled()) return;
    Vector2 local;
    if (!v->ScreenPointToLocalPoint(e.position, e.pressRaycast.camera.get(), local)) return;
    Vector2 delta = local - pointerStartLocal_;
    // Measured from the drag's start instead of added up per event, so movement swallowed at an
    // edge isn't lost: the content follows again once the pointer returns to where the edge was
    // met.
    Vector2 position = contentStart_ + delta;
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // `position` now lies exactly on the edge. Subtracting the damped part of the correction lets
    // it go past by less than the pointer did.
    if (movementType == ScrollMovementType::Elastic) {
        Rect vb = viewBounds();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, vb.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, vb.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollView::OnEndDrag(PointerEvent&) { dragging_ = false; }

void ScrollView::OnScroll(PointerEvent& e) {
    if (!isActiveAndEnabled() || !content) return;
    Vector2 delta = e.scrollDelta;
    // A turn away from the user shows what lies above.
    delta.y *= -1;
    // A list that scrolls one way takes whichever wheel axis turned further. The flip of y comes
    // first, so a vertical step of 1 moves a horizontal list's content by -120 at the default
    // sensitivity.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    if (movementType != ScrollMovementType::Unrestricted)
        position += CalculateOffset(position - content->anchoredPosition());
    velocity_ = {0, 0};
    SetContentAnchoredPosition(position);
}

// Climbs from the hit node and searches the whole subtree of each ancestor, so the group or canvas
// that ends the climb is itself still searched. A null `hit` answers false.
bool ScrollView::ScrollUnderPointer(Node* hit, PointerEvent& e) {
    const Camera* camera = e.currentRaycast.camera.get();
    for (Node* n = hit; n; n = n->parent()) {
        ScrollView* under = nullptr;
        // Later ones lie deeper: the innermost list under the pointer wins.
        for (ScrollView* s : n->GetComponentsInChildren<ScrollView>(false)) {
            RectTransform* view = s->viewRect();
            if (s->isActiveAndEnabled() && s->content && view && view->ContainsScreenPoint(e.position, camera))
                under = s;
        }
        if (under) {
            under->OnScroll(e);
            return true;
        }
        // A screen ends at its own group or canvas: what lies beyond belongs to the screens behind it.
        if (n->GetComponent<CanvasGroup>() || n->GetComponent<Canvas>()) return false;
    }
    return false;
}

// Dropping the baseline makes the next late update record the bounds afresh instead of reporting
// whatever changed while disabled.
void ScrollView::OnEnabled() {
    hasPrev_ = false;
    if (content) LayoutRebuilder::MarkLayoutForRebuild(content.get());
}

void ScrollView::OnDisabled() {
    dragging_ = false;
    StopMovement();
}

void ScrollView::OnLateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    // Sizes measured before this frame's layout would read a list that just grew as overscrolled.
    if (LayoutRebuilder::anyMarked()) LayoutRebuilder::RebuildMarked();
    // Unscaled time keeps lists moving while the game's time is slowed or paused.
    float dt = Time::unscaledDeltaTime();
    // A view squeezed to nothing, as one is for a frame while its canvas takes the window's size, has no
    // edges to spring back to: springing towards them would fling the content to its far end.
    if (const Rect view = viewBounds(); view.width <= 0 || view.height <= 0) {
        StopMovement();
        UpdatePrevious();
        return;
    }
    Vector2 offset = CalculateOffset({0, 0});
    if (!dragging_ && (offset != Vector2{0, 0} || velocity_ != Vector2{0, 0}) && dt > 0) {
        Vector2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if ((a == 0 && !horizontal) || (a == 1 && !vertical)) {
                velocity_[a] = 0;
                continue;
            }
            // The speed left from the release feeds the spring, so a flung content runs past the
            // edge before it is drawn back. Speeds below 1 are cut to zero to end the long tail.
            if (movementType == ScrollMovementType::Elastic && offset[a] != 0) {
                float speed = velocity_[a];
                float smooth = elasticity > 0 ? elasticity : 0.0001f;
                position[a] =
                    Mathf::SmoothDamp(position[a], position[a] + offset[a], speed, smooth, Mathf::Infinity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity_[a] = speed;
                // Close enough: settle exactly on the edge.
                if (std::fabs(offset[a]) < 0.5f && speed == 0)
                    position[a] += CalculateOffset(position - c->anchoredPosition())[a];
            } else if (inertia) {
                // The power makes the slowdown independent of the frame rate: at 0.135, a speed of
                // 1000 is 135 after one second, however many frames that took.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        if (movementType == ScrollMovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    // Blending hides jitter between pointer events: at 60 frames per second each frame goes a
    // sixth of the way to the new speed. Holding still before letting go therefore bleeds the
    // speed off. This has to come before UpdatePrevious, which overwrites the position it compares
    // with.
    if (dragging_ && inertia && dt > 0) {
        Vector2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10);
    }
    UpdatePrevious();
    // Size changes of the content or the view move the normalised position too.
    Rect cb = contentBounds(), vb = viewBounds();
    if (!hasPrev_) {
        prevContentBounds_ = cb;
        prevViewBounds_ = vb;
        hasPrev_ = true;
    } else if (!(cb == prevContentBounds_) || !(vb == prevViewBounds_)) {
        Notify();
    }
}
