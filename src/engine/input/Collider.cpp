/*
 * Implements box colliders in 3D and 2D and the physics queries that run over them. Enabling a
 * collider adds it to one shared list and disabling removes it; the queries walk that list, filter
 * by active state and layer, and ask each collider for its own test. Exact tests move the point or
 * ray into the collider's local space, where the box is axis-aligned, while bounds go the other
 * way and enclose the transformed corners in world space.
 */
#include "engine/input/Collider.h"

#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"

REFLECT(Collider) { r.Field("isTrigger", &Collider::isTrigger); }
REFLECT(BoxCollider) {
    r.Field("center", &BoxCollider::center);
    r.Field("size", &BoxCollider::size);
}
REFLECT(BoxCollider2D) {
    r.Field("offset", &BoxCollider2D::offset);
    r.Field("size", &BoxCollider2D::size);
}

namespace {
std::vector<Collider*>& ActiveList() {
    static std::vector<Collider*> list;
    return list;
}

Bounds WorldBoundsOf(const Transform& t, Vector3 center, Vector3 size) {
    const Matrix4x4& m = t.localToWorldMatrix();
    Vector3 h = size * 0.5f;
    Bounds b(m.MultiplyPoint3x4(center), Vector3::zero());
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the sign on one axis: i = 5 (binary 101) gives +x, -y, +z. All eight
        // corners are needed because rotation can make any of them the extreme one.
        Vector3 corner{center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y),
                       center.z + ((i & 4) ? h.z : -h.z)};
        b.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return b;
}

bool Inside(float v, float lo, float hi) { return v >= lo && v <= hi; }
}  // namespace

const std::vector<Collider*>& Collider::active() { return ActiveList(); }

void Collider::OnEnabled() {
    // The search keeps a repeated enable from listing a collider twice, which would make it appear
    // twice in query results.
    auto& list = ActiveList();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Collider::OnDisabled() { std::erase(ActiveList(), this); }

Bounds BoxCollider::bounds() const { return WorldBoundsOf(transform(), center, size); }

bool BoxCollider::ContainsPoint(Vector3 worldPoint) const {
    Vector3 p = transform().InverseTransformPoint(worldPoint) - center;
    Vector3 h = size * 0.5f;
    // Faces count as inside, and the absolute values let a negative size act like a positive one.
    return std::fabs(p.x) <= std::fabs(h.x) && std::fabs(p.y) <= std::fabs(h.y) && std::fabs(p.z) <= std::fabs(h.z);
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, float& distance) const {
    const Transform& t = transform();
    const Matrix4x4& toLocal = t.worldToLocalMatrix();
    Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
    // The direction is deliberately not normalised after the transform, so the parameter found
    // locally holds for the world ray too. It equals a world distance when ray.direction has unit
    // length.
    Vector3 d = toLocal.MultiplyVector(ray.direction);
    if (d.sqrMagnitude() == 0) return false;
    // Slabs in local space; the parameter is the same along the world ray.
    Vector3 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    // Starting at 0 rejects boxes behind the origin, and gives distance 0 when the ray starts
    // inside the box.
    float tmin = 0, tmax = Mathf::Infinity;
    for (int a = 0; a < 3; ++a) {
        float lo = center[a] - h[a], hi = center[a] + h[a];
        // A ray parallel to this pair of faces either lies between them or misses; dividing here
        // could yield 0/0.
        if (d[a] == 0) {
            if (o[a] < lo || o[a] > hi) return false;
            continue;
        }
        // For a box from -1 to 1 on z, an origin at z = -5 and direction +1 give 4 and 6, so the
        // ray enters at 4. From z = 5 they are -6 and -4, and tmax falls below tmin.
        float t1 = (lo - o[a]) / d[a], t2 = (hi - o[a]) / d[a];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (tmin > maxDistance) return false;
    distance = tmin;
    return true;
}

Bounds BoxCollider2D::bounds() const {
    return WorldBoundsOf(transform(), Vector3(offset.x, offset.y, 0), Vector3(size.x, size.y, 0));
}

bool BoxCollider2D::ContainsPoint(Vector3 worldPoint) const {
    // Local z is ignored, so the test covers the whole line through the rectangle along its local
    // z axis.
    Vector3 p = transform().InverseTransformPoint(worldPoint);
    Vector2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    return Inside(p.x, offset.x - h.x, offset.x + h.x) && Inside(p.y, offset.y - h.y, offset.y + h.y);
}

bool BoxCollider2D::Raycast(const Ray& ray, float maxDistance, float& distance) const {
    const Matrix4x4& toLocal = transform().worldToLocalMatrix();
    Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
    Vector3 d = toLocal.MultiplyVector(ray.direction);
    if (d.z == 0) return false;
    // Solves for the local plane z = 0: origin z = -10 with direction z = 2 gives t = 5. Either
    // side of the rectangle can be hit, but a ray parallel to the plane never hits.
    float t = -o.z / d.z;
    if (t < 0 || t > maxDistance) return false;
    Vector3 p = o + d * t;
    Vector2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    if (!Inside(p.x, offset.x - h.x, offset.x + h.x) || !Inside(p.y, offset.y - h.y, offset.y + h.y)) return false;
    distance = t;
    return true;
}

namespace Physics {
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    for (Collider* c : ActiveList()) {
        if (!c->isActiveAndEnabled() || !(c->node().layerMask() & layerMask)) continue;
        float d = 0;
        if (c->Raycast(ray, maxDistance, d)) hits.push_back({c, d, ray.GetPoint(d)});
    }
    // Nearest first; the stable sort leaves hits at equal distance in the order their colliders
    // were enabled.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    auto hits = RaycastAll(ray, maxDistance, layerMask);
    // On a miss, hit keeps whatever the caller had in it.
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<Collider*> OverlapPoint(Vector2 point, uint32_t layerMask) {
    std::vector<Collider*> out;
    for (Collider* c : ActiveList()) {
        if (!c->isActiveAndEnabled() || !(c->node().layerMask() & layerMask)) continue;
        if (dynamic_cast<BoxCollider2D*>(c)) {
            // The collider's own z is supplied because the 2D point has none.
            if (c->ContainsPoint(Vector3(point.x, point.y, c->transform().position().z))) out.push_back(c);
        } else {
            Bounds b = c->bounds();
            if (point.x >= b.min().x && point.x <= b.max().x && point.y >= b.min().y && point.y <= b.max().y)
                out.push_back(c);
        }
    }
    return out;
}
}  // namespace Physics
