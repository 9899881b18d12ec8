#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Behaviour.h"

/// A shape that pointers and ray casts can hit. Only active, enabled colliders are hit; a trigger
/// is hit like any other (touch targets are triggers).
class Collider : public Behaviour {
    CORVANE_OBJECT(Collider, Behaviour)
  public:
    bool isTrigger = false;

    /// World axis-aligned box around the shape.
    virtual Bounds bounds() const = 0;
    /// Distance along the ray to the shape, when hit within `maxDistance`.
    virtual bool Raycast(const Ray& ray, float maxDistance, float& distance) const = 0;
    /// Whether a world point lies in the shape (edges included).
    virtual bool ContainsPoint(Vector3 worldPoint) const = 0;

    /// Active and enabled colliders, in the order they were enabled.
    static const std::vector<Collider*>& active();

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

/// A box in the node's space: `center` and `size`, transformed by the node (rotation and scale).
class BoxCollider : public Collider {
    CORVANE_OBJECT(BoxCollider, Collider)
  public:
    Vector3 center;
    Vector3 size{1, 1, 1};

    Bounds bounds() const override;
    bool Raycast(const Ray& ray, float maxDistance, float& distance) const override;
    bool ContainsPoint(Vector3 worldPoint) const override;
};

/// A rectangle in the node's x-y plane: `offset` and `size`. A ray hits it where it crosses that
/// plane; depth is ignored by `ContainsPoint`.
class BoxCollider2D : public Collider {
    CORVANE_OBJECT(BoxCollider2D, Collider)
  public:
    Vector2 offset;
    Vector2 size{1, 1};

    Bounds bounds() const override;
    bool Raycast(const Ray& ray, float maxDistance, float& distance) const override;
    bool ContainsPoint(Vector3 worldPoint) const override;
};

struct RaycastHit {
    Collider* collider = nullptr;  // valid for the current call only
    float distance = 0;
    Vector3 point;
};

/// Ray casts against the active colliders. Layer masks test the node's layer bit.
namespace Physics {
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
/// Every collider the ray hits within `maxDistance`, nearest first (equal distances keep the order
/// in which the colliders were enabled).
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                   uint32_t layerMask = kAllLayers);
/// The nearest hit.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity, uint32_t layerMask = kAllLayers);
/// Colliders whose shape holds the point (2D colliders: in their plane), in enable order.
std::vector<Collider*> OverlapPoint(Vector2 point, uint32_t layerMask = kAllLayers);
}  // namespace Physics
