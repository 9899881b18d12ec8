#include "engine/ui/RectTransform.h"

#include <typeinfo>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace {
// A rectangle with no children whose only drawing is its own graphics: the resize hook has them
// build their meshes again, which the canvas writes over the old in place when it can, so a bar
// that grows every frame does not send its canvas through a whole walk each time.
bool OnlyOwnGraphicsDrawn(const Node& n) {
    if (n.childCount() != 0) return false;
    bool only = true;
    n.ForEachComponent([&](const Component& c) {
        const TypeInfo& t = c.typeInfo();
        if (t.IsA(Graphic::StaticType())) return;
        if (t.IsA(Canvas::StaticType()) || t.IsA(CanvasGroup::StaticType()) || t.IsA(Mask::StaticType()) ||
            t.IsA(RectMask::StaticType()) || t.IsA(MeshRenderer::StaticType()))
            only = false;
    });
    return only;
}
}  // namespace

REFLECT(RectTransform) {
    r.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin);
    r.Property("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax);
    r.Property("pivot", &RectTransform::pivot, &RectTransform::setPivot);
    r.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta);
    r.Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
    r.Property("offsetMin", &RectTransform::offsetMin, &RectTransform::setOffsetMin);
    r.Property("offsetMax", &RectTransform::offsetMax, &RectTransform::setOffsetMax);
}

namespace {
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

RectTransform* RectTransform::parentRect_() const {
    // Asked at every level of a rectangle's chain, many times a frame: the exact class answers
    // without the cast's search, which is left for classes derived from these.
    Transform* p = parent();
    if (!p) return nullptr;
    if (typeid(*p) == typeid(RectTransform)) return static_cast<RectTransform*>(p);
    if (typeid(*p) == typeid(Transform)) return nullptr;
    return dynamic_cast<RectTransform*>(p);
}

Rect RectTransform::parentRect() const {
    auto* p = parentRect_();
    return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
    const Vector2 size = SizeAlong(true, true);
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The walk up the chain goes only along the axes that stretch: an axis whose anchors meet takes
// nothing of the parent's size, so a fixed-size rectangle, or a fixed-height bar under stretching
// panels, reads its height without the root's.
Vector2 RectTransform::SizeAlong(bool x, bool y) const {
    const Vector2 span{anchorMax_.x - anchorMin_.x, anchorMax_.y - anchorMin_.y};
    const bool fromX = x && span.x != 0, fromY = y && span.y != 0;
    Vector2 parent{0, 0};
    if (fromX || fromY)
        if (RectTransform* p = parentRect_()) parent = p->SizeAlong(fromX, fromY);
    return {parent.x * span.x + sizeDelta_.x, parent.y * span.y + sizeDelta_.y};
}

Rect RectTransform::RectIn(const Rect& pr) const {
    Vector2 size{pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                 pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    // The point between the anchors that the pivot is measured from.
    Vector2 aMin{parent.x + parent.width * anchorMin_.x, parent.y + parent.height * anchorMin_.y};
    Vector2 aMax{parent.x + parent.width * anchorMax_.x, parent.y + parent.height * anchorMax_.y};
    return Lerp2(aMin, aMax, pivot_);
}

Vector2 RectTransform::anchoredPosition() const { return localPosition().xy() - AnchorReference(parentRect()); }

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, localPosition().z};
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2{1 - pivot_.x, 1 - pivot_.y});
}

void RectTransform::ApplyPosition(const Rect& parent, Vector2 anchored) {
    Vector2 p = AnchorReference(parent) + anchored;
    Vector3 lp = localPosition();
    if (lp.x != p.x || lp.y != p.y) setLocalPosition({p.x, p.y, lp.z});
}

void RectTransform::setAnchoredPosition(Vector2 v) { ApplyPosition(parentRect(), v); }

void RectTransform::setAnchoredPosition3D(Vector3 v) {
    Vector2 p = AnchorReference(parentRect()) + v.xy();
    setLocalPosition({p.x, p.y, v.z});
}

void RectTransform::setAnchorMin(Vector2 v) { setAnchors(v, anchorMax_); }
void RectTransform::setAnchorMax(Vector2 v) { setAnchors(anchorMin_, v); }

// The parent's rectangle is measured once for each change (a walk up to the root), and handed to
// the children as they are placed again; a resize hook that ran meanwhile has it measured again.
void RectTransform::setAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    Rect parent = parentRect();
    Rect old = RectIn(parent);
    Vector2 anchored = localPosition().xy() - AnchorReference(parent);
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyPosition(parent, anchored);
    RectChanged(old, parent);
}

void RectTransform::setPivot(Vector2 v) {
    if (v == pivot_) return;
    Rect parent = parentRect();
    Rect old = RectIn(parent);
    Vector2 anchored = localPosition().xy() - AnchorReference(parent);
    pivot_ = v;
    ApplyPosition(parent, anchored);
    RectChanged(old, parent);
    // The rectangle moved around its node without a change of size, which no resize hook reports:
    // the graphics drawn in it build their meshes again.
    if (RectIn(parent).size() == old.size())
        node().ForEachComponent([](Component& c) {
            if (auto* g = CastComponent<Graphic>(&c)) g->SetVerticesDirty();
        });
}

void RectTransform::setSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    Rect parent = parentRect();
    Rect old = RectIn(parent);
    sizeDelta_ = v;
    RectChanged(old, parent);
}

void RectTransform::setOffsetMin(Vector2 v) {
    Rect parent = parentRect();
    const Vector2 anchored = localPosition().xy() - AnchorReference(parent);
    Vector2 offset = v - (anchored - Vector2::Scale(sizeDelta_, pivot_));
    Vector2 sd = sizeDelta_ - offset;
    Vector2 ap = anchored + Vector2::Scale(offset, Vector2{1 - pivot_.x, 1 - pivot_.y});
    SetSizeDeltaThenPosition(parent, sd, ap);
}

void RectTransform::setOffsetMax(Vector2 v) {
    Rect parent = parentRect();
    const Vector2 anchored = localPosition().xy() - AnchorReference(parent);
    Vector2 offset = v - (anchored + Vector2::Scale(sizeDelta_, Vector2{1 - pivot_.x, 1 - pivot_.y}));
    Vector2 sd = sizeDelta_ + offset;
    Vector2 ap = anchored + Vector2::Scale(offset, pivot_);
    SetSizeDeltaThenPosition(parent, sd, ap);
}

void RectTransform::SetSizeDeltaThenPosition(Rect parent, Vector2 sd, Vector2 anchored) {
    const uint64_t hooks = Node::rectResizedSent();
    if (sd != sizeDelta_) {
        Rect old = RectIn(parent);
        sizeDelta_ = sd;
        RectChanged(old, parent);
        if (Node::rectResizedSent() != hooks) parent = parentRect();
    }
    ApplyPosition(parent, anchored);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    int i = static_cast<int>(axis);
    Vector2 sd = sizeDelta_;
    Vector2 parentSize = parentRect().size();
    sd[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    setSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    int axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    bool end = edge == RectEdge::Top || edge == RectEdge::Right;
    float anchorValue = end ? 1.0f : 0.0f;
    Vector2 aMin = anchorMin_, aMax = anchorMax_;
    aMin[axis] = anchorValue;
    aMax[axis] = anchorValue;
    setAnchors(aMin, aMax);
    Vector2 sd = sizeDelta_;
    sd[axis] = size;
    setSizeDelta(sd);
    Vector2 ap = anchoredPosition();
    ap[axis] = end ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
    setAnchoredPosition(ap);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    const Matrix4x4& m = localToWorldMatrix();
    for (auto& p : c) p = m.MultiplyPoint3x4(p);
    return c;
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, const Camera* camera, Vector2& local) const {
    Ray ray = camera ? camera->ScreenPointToRay(screenPoint)
                     : Ray(Vector3{screenPoint.x, screenPoint.y, position().z - 1000.0f}, Vector3::forward());
    Plane plane(rotation() * Vector3::back(), position());
    float enter = 0;
    if (!plane.Raycast(ray, enter)) {
        // A ray lying in the plane or pointing away: only an overlay ray straight down z counts.
        float d = plane.GetDistanceToPoint(ray.origin);
        float denom = Vector3::Dot(plane.normal, ray.direction);
        if (denom == 0) return false;
        enter = -d / denom;
        if (enter < 0) return false;
    }
    Vector3 p = InverseTransformPoint(ray.GetPoint(enter));
    local = p.xy();
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint, const Camera* camera) const {
    Vector2 local;
    if (!ScreenPointToLocalPoint(screenPoint, camera, local)) return false;
    Rect r = rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Canvas* RectTransform::canvas() const {
    uint64_t e = Canvas::epoch();
    if (e != canvasEpoch_) {
        canvasEpoch_ = e;
        canvas_ = Ref<Canvas>(Canvas::OnOrAbove(node()));
    }
    return canvas_.get();
}

void RectTransform::RectChanged(const Rect& oldRect) { RectChanged(oldRect, parentRect()); }

void RectTransform::RectChanged(const Rect& oldRect, const Rect& parent) {
    Rect now = RectIn(parent);
    uint64_t hooks = Node::rectResizedSent();
    if (!(now == oldRect)) {
        for (Node* n : node().children())
            if (auto* child = n->transformAs<RectTransform>()) {
                if (Node::rectResizedSent() != hooks) {
                    now = rect();
                    hooks = Node::rectResizedSent();
                }
                child->ParentRectChanged(oldRect, now);
            }
    }
    ReportSize(Node::rectResizedSent() != hooks ? rect() : now);
    if (!OnlyOwnGraphicsDrawn(node())) MarkCanvas();
}

void RectTransform::ParentRectChanged(const Rect& oldParent) { ParentRectChanged(oldParent, parentRect()); }

void RectTransform::ParentRectChanged(const Rect& oldParent, const Rect& parent) {
    Rect oldRect = RectIn(oldParent);
    Vector2 anchored = localPosition().xy() - AnchorReference(oldParent);
    ApplyPosition(parent, anchored);
    RectChanged(oldRect, parent);
}

void RectTransform::PlaceInNewParent(bool keepLocalPosition) {
    if (!keepLocalPosition) {
        ParentRectChanged(Rect{});
        return;
    }
    Vector2 size{sizeDelta_.x, sizeDelta_.y};  // the anchors spanned nothing while detached
    RectChanged({-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y});
}

void RectTransform::ReportSize(const Rect& now) {
    Vector2 size = now.size();
    if (size == reportedSize_) return;
    reportedSize_ = size;
    node().SendRectResized();
}

void RectTransform::MarkCanvas() {
    if (auto* c = canvas()) c->SetDirty();
}

void RectTransform::OnParentChanged() {
    // The node keeps its world place; the size follows the new parent's rectangle, and both the
    // old and the new parent's layouts see a child come or go.
    Canvas::BumpEpoch();
    ReportSize(rect());
    MarkCanvas();
    LayoutRebuilder::MarkLayoutForRebuild(this);
}

void RectTransform::OnSiblingPresenceChanging() {
    // A layout group lists only its active children, so the group above must run again; the
    // canvas redraws without this node's graphics.
    LayoutRebuilder::MarkLayoutForRebuild(this);
    MarkCanvas();
}

void RectTransform::OnLocalChanged() {
    if (auto* c = canvas()) c->SetTransformDirty(this);
}

void RectTransform::CopyLocalFrom(const Transform& other) {
    Transform::CopyLocalFrom(other);
    if (auto* o = dynamic_cast<const RectTransform*>(&other)) {
        anchorMin_ = o->anchorMin_;
        anchorMax_ = o->anchorMax_;
        pivot_ = o->pivot_;
        sizeDelta_ = o->sizeDelta_;
    }
}
