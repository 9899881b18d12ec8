/*
 * Records where the node has been and draws that path as a camera-facing ribbon. OnLateUpdate
 * drops expired points from the front of points_ and appends the current place at the back; Draw
 * walks the list from the back, so index 0 of its working arrays is the head. Both take the age of
 * a point from Time::time(), and Draw leaves points_ unchanged. Enabling and disabling only
 * register and unregister the draw source.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/base/Exception.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

REFLECT(TrailRenderer) {
    r.Field("time", &TrailRenderer::time);
    r.Field("emitting", &TrailRenderer::emitting);
    r.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    r.Field("startWidth", &TrailRenderer::startWidth);
    r.Field("endWidth", &TrailRenderer::endWidth);
    r.Field("startColor", &TrailRenderer::startColor);
    r.Field("endColor", &TrailRenderer::endColor);
    r.Field("material", &TrailRenderer::material);
    r.Field("sortingOrder", &TrailRenderer::sortingOrder);
    r.Op("Clear", &TrailRenderer::Clear);
}

namespace {
// The shader is looked up on the first call only. If it isn't found then, this returns null from
// there on and Draw skips trails without a material of their own.
Material* DefaultTrailMaterial() {
    static Shared<Material> m;
    static bool tried = false;
    if (!m && !tried) {
        tried = true;
        if (auto s = Shader::Find("Sprites/Default")) m = Material::Create(s);
    }
    return m.get();
}
}  // namespace

void TrailRenderer::Clear() {
    if (!points_.empty()) Graphics::SetDirty();
    points_.clear();
}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= int(points_.size())) throw ArgumentOutOfRangeException("index");
    return points_[size_t(index)].position;
}

int TrailRenderer::drawLayer() const { return node().layer(); }
void TrailRenderer::OnEnabled() { RegisterDrawSource(); }
void TrailRenderer::OnDisabled() { UnregisterDrawSource(); }

void TrailRenderer::OnLateUpdate() {
    const double now = Time::time();
    // Points are appended in time order, so the scan can stop at the first one still young enough.
    // With time 5 and now 12, points born at 6.5 and 7 go and one born at 7.1 stays.
    size_t expired = 0;
    while (expired < points_.size() && (time <= 0 || now - points_[expired].born >= double(time))) ++expired;
    if (expired) points_.erase(points_.begin(), points_.begin() + std::ptrdiff_t(expired));
    // Done after the expiry, so an emitting trail that has just lost its last point lays a new one
    // in the same step, whatever the distance.
    if (emitting && time > 0) {
        Vector3 here = transform().position();
        if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance)
            points_.push_back({here, now});
    }
    // The head follows the node and the tail ages every frame while anything is laid.
    if (expired || !points_.empty()) Graphics::SetDirty();
}

void TrailRenderer::Draw(DrawContext& context) {
    if (points_.empty() || time <= 0) return;
    Material* mat = material ? material.get() : DefaultTrailMaterial();
    if (!mat) return;
    const double now = Time::time();
    // Newest first: the node itself while emitting, then the points back to the oldest.
    thread_local std::vector<Vector3> positions;
    thread_local std::vector<float> ages;
    positions.clear();
    ages.clear();
    Vector3 head = transform().position();
    // A head on top of the newest point would add a segment of no length, which has no direction
    // to build a side from.
    if (emitting && Vector3::Distance(points_.back().position, head) > 1e-5f) {
        positions.push_back(head);
        ages.push_back(0);
    }
    for (size_t i = points_.size(); i-- > 0;) {
        positions.push_back(points_[i].position);
        ages.push_back(float(now - points_[i].born));
    }
    const size_t n = positions.size();
    if (n < 2) return;

    float total = 0;
    for (size_t i = 1; i < n; ++i) total += Vector3::Distance(positions[i - 1], positions[i]);
    // Two vertices per position and six indices per gap: 4 positions take 8 vertices and 18
    // indices.
    uint32_t* indices = nullptr;
    const int queue = mat->renderQueue();
    context.list->BeginGroup(queue, sortingOrder, context.DepthOf(positions[0], queue));
    DrawState st;
    st.material = mat;
    DrawVertex* v = context.list->AddGeometry(st, int(n * 2), int((n - 1) * 6), &indices);
    float along = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) along += Vector3::Distance(positions[i - 1], positions[i]);
        // Inner positions use the line between both neighbours, which smooths the corners; the two
        // ends use their single neighbour.
        Vector3 tangent = positions[std::min(i + 1, n - 1)] - positions[i == 0 ? 0 : i - 1];
        Vector3 side = Vector3::Cross(tangent, context.cameraForward).normalized();
        // With time 5 and widths 1 to 0, a point aged 2 gives k 0.4, width 0.6 and half 0.3.
        float k = Mathf::Clamp01(ages[i] / time);
        float half = Mathf::Lerp(startWidth, endWidth, k) * 0.5f;
        Color32 c(Color::Lerp(startColor, endColor, k));
        float u = total > 0 ? along / total : 0;
        v[i * 2] = {positions[i] + side * half, c, {u, 1}};
        v[i * 2 + 1] = {positions[i] - side * half, c, {u, 0}};
    }
    for (uint32_t s = 0; s + 1 < uint32_t(n); ++s) {
        // For s = 1 the triangles are 2,3,4 and 4,3,5, so neighbouring quads share a vertex pair.
        uint32_t a = s * 2, b = a + 1, c = a + 2, d = a + 3;
        uint32_t* q = indices + s * 6;
        q[0] = a, q[1] = b, q[2] = c, q[3] = c, q[4] = b, q[5] = d;
    }
    context.list->EndGroup();
}
