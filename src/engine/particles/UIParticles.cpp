/*
 * Turns the live particles of the ParticleSystem on the same node into textured quads in the
 * node's own space. The late update marks the vertices dirty while there are particles, and
 * PopulateMesh rebuilds the whole mesh from the system's current list.
 */
#include "engine/particles/UIParticles.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"

REFLECT(UIParticles) {}

UIParticles::UIParticles() { raycastTarget = false; }

const Shared<Texture>& UIParticles::mainTexture() const {
    if (auto* ps = GetComponent<ParticleSystem>(); ps && ps->sprite && ps->sprite->texture())
        return ps->sprite->texture();
    return Graphic::mainTexture();
}

bool UIParticles::Raycast(Vector2, const Camera*) const { return false; }

void UIParticles::PopulateMesh(UIMesh& mesh) {
    mesh.Clear();
    auto* ps = GetComponent<ParticleSystem>();
    if (!ps || ps->particleCount() == 0) return;
    const Transform& t = transform();
    bool local = ps->simulationSpace == ParticleSpace::Local;
    float k = ps->uiScale;
    Rect uv{0, 0, 1, 1};
    if (ps->sprite) uv = ps->sprite->uvRect();
    Vector2 uvs[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
    Color tintColor = color() * tint();
    auto draw = [&](const Particle& p) {
        Vector3 c = local ? p.position * k : t.InverseTransformPoint(p.position);
        float h = ps->CurrentSize(p) * k * 0.5f;
        // The sign flip makes a positive rotation turn clockwise with y up: at 90 degrees the
        // quad's top points along +x.
        float rad = -p.rotation * Mathf::Deg2Rad;
        float cs = std::cos(rad), sn = std::sin(rad);
        Vector3 rx{cs * h, sn * h, 0}, ry{-sn * h, cs * h, 0};
        Vector3 corners[4] = {c - rx - ry, c - rx + ry, c + rx + ry, c + rx - ry};
        mesh.AddQuad(corners, uvs, Color32(ps->CurrentColor(p) * tintColor));
    };
    const auto& list = ps->particles();
    // The backward walk adds entry 0 last, so it is painted over the others; the other modes keep
    // list order.
    if (ps->sortMode == ParticleSortMode::OldestInFront)
        for (size_t i = list.size(); i-- > 0;) draw(list[i]);
    else
        for (const Particle& p : list) draw(p);
}

void UIParticles::OnLateUpdate() {
    auto* ps = GetComponent<ParticleSystem>();
    int count = ps ? ps->particleCount() : 0;
    // Testing the previous count gives one more rebuild after the last particle dies, which
    // empties the mesh: counts of 3, 0, 0 mark it dirty twice, then stop.
    if (count > 0 || lastCount_ > 0) SetVerticesDirty();
    lastCount_ = count;
}
