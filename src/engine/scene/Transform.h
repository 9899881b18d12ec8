#pragma once
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

enum class Space : uint8_t { Self, World };

/// Position, rotation and scale of a node relative to its parent; y up, cameras look along +z.
/// Euler angles apply z first, then x, then y, and read back in [0, 360). Zero and negative
/// scales are allowed: inverses map a flattened axis to zero rather than to infinity, and
/// re-parenting keeps what can be kept without producing NaN.
///
/// World matrices are cached and recomputed on demand after any change above them.
class Transform : public Component {
    CORVANE_OBJECT(Transform, Component)
  public:
    Transform() = default;

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 v);
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion q);
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 v);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(Quaternion::Euler(degrees)); }
    void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 position() const;
    void setPosition(Vector3 world);
    Quaternion rotation() const;
    void setRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    /// The product of the local scales up to the root (exact unless a rotated parent is scaled
    /// unevenly).
    Vector3 lossyScale() const;

    const Matrix4x4& localToWorldMatrix() const;
    const Matrix4x4& worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    /// Rotation only.
    Vector3 TransformDirection(Vector3 d) const;
    Vector3 InverseTransformDirection(Vector3 d) const;
    /// Rotation and scale.
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;

    Vector3 right() const { return TransformDirection(Vector3::right()); }
    Vector3 up() const { return TransformDirection(Vector3::up()); }
    Vector3 forward() const { return TransformDirection(Vector3::forward()); }

    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

    Transform* parent() const;
    /// As Node::SetParent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const;
    Transform* GetChild(size_t index) const;
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;

    /// The node's SetActive, as the operation "SetActive" of markup bindings and clip events.
    void SetActiveOp(bool active);

    /// Set by every change of this transform or one above it; whoever watches clears it.
    bool hasChanged = false;

    /// For a tree built detached and then added under its parent (AddChild does this): a transform
    /// placed relative to its parent's extent (a rectangle's anchors) takes its place there from
    /// what it was given while detached, unless `keepLocalPosition`, and re-places what lies
    /// beneath against its own new extent. Plain transforms keep their local values.
    virtual void PlaceInNewParent(bool keepLocalPosition = false) { (void)keepLocalPosition; }

  protected:
    void OnParentChanged() override {}
    /// Before the node is activated or deactivated by its own flag, destroyed, or moved away from
    /// its parent: whatever arranges the node among its siblings has to look again.
    virtual void OnSiblingPresenceChanging() {}
    /// After a change of the local position, rotation or scale of this transform.
    virtual void OnLocalChanged() {}
    /// Copies the local values of another transform (when a node's Transform is replaced).
    virtual void CopyLocalFrom(const Transform& other);
    /// Marks the cached world matrices of this subtree as stale.
    void InvalidateWorld();

  private:
    friend class Node;
    friend class Scene;
    friend class SceneManager;
    void ChangedLocal();
    void UpdateWorld() const;

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4x4 localToWorld_;
    mutable Matrix4x4 worldToLocal_;
    mutable Quaternion worldRotation_ = Quaternion::identity();
    mutable bool worldDirty_ = true;
};
