/*
 * Keeps a node's local position, rotation and scale, and derives world matrices from them when
 * they are asked for. A setter changes the local values and calls ChangedLocal, which marks the
 * subtree's caches stale; the next world read runs UpdateWorld, which refreshes the ancestors
 * first. World setters convert into the parent's space and go through the local setters, so they
 * share the same notifications. The hierarchy itself lives in Node: parent and the child and
 * sibling calls read or change it there.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

REFLECT(Transform) {
    r.Property("localPosition", &Transform::localPosition, &Transform::setLocalPosition);
    r.Property("localRotation", &Transform::localRotation, &Transform::setLocalRotation);
    r.Property("localEulerAngles", &Transform::localEulerAngles, &Transform::setLocalEulerAngles);
    r.Property("localScale", &Transform::localScale, &Transform::setLocalScale);
    // Every node has a transform, so markup and clip events reach the node's SetActive through it.
    r.Op("SetActive", &Transform::SetActiveOp);
}

void Transform::SetActiveOp(bool active) { node().SetActive(active); }

void Transform::setLocalPosition(Vector3 v) {
    if (v == localPosition_) return;
    localPosition_ = v;
    ChangedLocal();
}

void Transform::setLocalRotation(Quaternion q) {
    if (q == localRotation_) return;
    localRotation_ = q;
    ChangedLocal();
}

void Transform::setLocalScale(Vector3 v) {
    if (v == localScale_) return;
    localScale_ = v;
    ChangedLocal();
}

// Both values change before the single ChangedLocal, so the hook does not see the new position
// with the old rotation.
void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
    if (position == localPosition_ && rotation == localRotation_) return;
    localPosition_ = position;
    localRotation_ = rotation;
    ChangedLocal();
}

// The caches go stale before the hook runs, so an OnLocalChanged that asks for a world position
// gets the new one.
void Transform::ChangedLocal() {
    InvalidateWorld();
    OnLocalChanged();
    // A plain transform among rectangles moves what they draw without their knowing, so it
    // counts as a change of structure for whoever watches them.
    if (&typeInfo() == &Transform::StaticType())
        if (Transform* p = parent(); p && &p->typeInfo() != &Transform::StaticType())
            SceneManager::instance().MarkStructureChanged(node());
}

void Transform::InvalidateWorld() {
    // A dirty transform has dirty descendants, so the walk stops at the first dirty one below. The
    // walk calls nothing outside, so one stack serves every call.
    static std::vector<Transform*> stack;
    stack.clear();
    stack.push_back(this);
    // The starting transform is handled even if it is already dirty: its hasChanged may have been
    // cleared since, and has to be set again.
    bool first = true;
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->worldDirty_ && !first) continue;
        first = false;
        t->worldDirty_ = true;
        t->hasChanged = true;
        if (t->node_)
            for (auto& c : t->node_->children_) stack.push_back(c->transform_);
    }
    SceneManager::instance().MarkChanged();
}

// Needs clean ancestors, so it recurses upward and stops at the first clean one. This relies on
// the rule InvalidateWorld keeps: a clean transform has no dirty one above it.
void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    Matrix4x4 localInverse = Matrix4x4::InverseTRS(localPosition_, localRotation_, localScale_);
    if (Transform* p = parent()) {
        p->UpdateWorld();
        localToWorld_ = p->localToWorld_ * local;
        // The inverse of parent * local is the local inverse times the parent's inverse, so the
        // order is the reverse of the line above.
        worldToLocal_ = localInverse * p->worldToLocal_;
        worldRotation_ = p->worldRotation_ * localRotation_;
    } else {
        localToWorld_ = local;
        worldToLocal_ = localInverse;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

Vector3 Transform::position() const {
    UpdateWorld();
    return localToWorld_.GetPosition();
}

void Transform::setPosition(Vector3 world) {
    Transform* p = parent();
    setLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

// World rotation is parent * local, so local is the parent's inverse * world. Normalizing keeps
// rounding errors from building up over repeated calls.
void Transform::setRotation(Quaternion world) {
    Transform* p = parent();
    setLocalRotation(p ? (Quaternion::Inverse(p->rotation()) * world).normalized() : world);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    Transform* p = parent();
    if (!p) return SetLocalPositionAndRotation(position, rotation);
    SetLocalPositionAndRotation(p->InverseTransformPoint(position),
                                (Quaternion::Inverse(p->rotation()) * rotation).normalized());
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s = Vector3::Scale(s, p->localScale_);
    return s;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
    UpdateWorld();
    return worldToLocal_;
}

Vector3 Transform::TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::TransformDirection(Vector3 d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
Vector3 Transform::TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
Vector3 Transform::InverseTransformVector(Vector3 v) const { return worldToLocalMatrix().MultiplyVector(v); }

void Transform::Translate(Vector3 delta, Space relativeTo) {
    // Turned but not scaled: a step of 1 along the node's own x moves it 1 world unit, even at
    // scale 3.
    if (relativeTo == Space::Self) delta = TransformDirection(delta);
    setPosition(position() + delta);
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    // The side of the product picks the axes: on the right q turns about the node's own axes, on
    // the left about the world's.
    if (relativeTo == Space::Self) {
        setLocalRotation((localRotation_ * q).normalized());
    } else {
        setRotation((q * rotation()).normalized());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // For point (1, 0, 0), position (3, 0, 0) and 180 degrees about y, the offset (2, 0, 0) turns
    // to (-2, 0, 0) and the node lands at (-1, 0, 0).
    Vector3 p = point + q * (position() - point);
    SetPositionAndRotation(p, (q * rotation()).normalized());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - position();
    // A target within a millionth of a unit gives no usable direction, so the rotation stays as it
    // is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::parent() const {
    Node* p = node_ ? node_->parent_ : nullptr;
    return p ? p->transform_ : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    node().SetParent(parent ? &parent->node() : nullptr, worldPositionStays);
}

size_t Transform::childCount() const { return node().childCount(); }
Transform* Transform::GetChild(size_t index) const { return &node().child(index)->transform(); }
Transform* Transform::Find(std::string_view path) const {
    Node* n = node().Find(path);
    return n ? &n->transform() : nullptr;
}
int Transform::GetSiblingIndex() const { return node().siblingIndex(); }
void Transform::SetSiblingIndex(int index) { node().SetSiblingIndex(index); }
void Transform::SetAsFirstSibling() { node().SetAsFirstSibling(); }
void Transform::SetAsLastSibling() { node().SetAsLastSibling(); }
bool Transform::IsChildOf(const Transform& ancestor) const { return node().IsChildOf(ancestor.node()); }

// Unlike the setters, this runs no OnLocalChanged and reports no structure change; it only
// invalidates the world matrices.
void Transform::CopyLocalFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    InvalidateWorld();
}
