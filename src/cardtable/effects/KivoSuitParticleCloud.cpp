/*
 * Throws suit icons from the inner edge of a box outward on all four sides, over one tinted border
 * glow. EmitSuitParticleCloud fetches quads from two pools, places them and hands them to pooled
 * tweens; the callback of a quad's last tween returns it to its pool, so no per-frame code is
 * needed here. Both pools share the same four callbacks, and material, place and size are set anew
 * at each emission. OnCreated must have set up the pools before the first emission, and
 * OnDestroyed clears them.
 */
#include "cardtable/effects/KivoSuitParticleCloud.h"

#include <algorithm>

#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "ui/tweens/KivoBezierCurve.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/tweens/KivoMotionTweeners.h"

const Color KivoSuitParticleCloud::RED_GLOW_COLOR{1.0f, 0.0f, 0.0f, 0.9f};
const Color KivoSuitParticleCloud::BLACK_GLOW_COLOR{0.0f, 0.0f, 0.0f, 0.9f};

REFLECT(KivoSuitParticleCloud) {
    r.Field("spadesIcon", &KivoSuitParticleCloud::spadesIcon);
    r.Field("diamondsIcon", &KivoSuitParticleCloud::diamondsIcon);
    r.Field("clubsIcon", &KivoSuitParticleCloud::clubsIcon);
    r.Field("heartsIcon", &KivoSuitParticleCloud::heartsIcon);
    r.Field("suitParticleMaterial", &KivoSuitParticleCloud::suitParticleMaterial);
    r.Field("glow", &KivoSuitParticleCloud::glow);
    r.Field("glowMaterial", &KivoSuitParticleCloud::glowMaterial);
    r.Field("glowScale", &KivoSuitParticleCloud::glowScale);
}

namespace {
using Tweening = KivoTweenerBase::TweenEasing;
using Side = KivoSuitParticleCloud::ParticleCloudSides;
}  // namespace

void KivoSuitParticleCloud::OnCreated() {
    auto create = [this] { return CreateSuitParticle(); };
    auto destroy = [this](Shared<KivoMeshComponents>& q) { DestroyQuad(q); };
    auto fetch = [this](Shared<KivoMeshComponents>& q) { PrepareQuad(q); };
    auto release = [this](Shared<KivoMeshComponents>& q) { CleanupQuad(q); };
    suitParticlePool.Init(create, destroy, fetch, release);
    glowPool.Init(create, destroy, fetch, release);
}

void KivoSuitParticleCloud::OnDestroyed() {
    suitParticlePool.Clear();
    glowPool.Clear();
}

Shared<KivoMeshComponents> KivoSuitParticleCloud::CreateSuitParticle() {
    Node* quad = Node::Create("particle", &node());
    quad->SetActive(false);
    return MakeShared<KivoMeshComponents>(*quad);
}

void KivoSuitParticleCloud::DestroyQuad(Shared<KivoMeshComponents>& quad) {
    // CreateSuitParticle makes a node for each quad, so the whole node goes and not just its
    // renderer.
    if (quad && quad->renderer) Destroy(&quad->renderer->node());
}

void KivoSuitParticleCloud::PrepareQuad(Shared<KivoMeshComponents>& quad) {
    if (!quad || !quad->renderer) return;
    quad->renderer->node().SetActive(true);
    quad->renderer->setEnabled(true);
}

// Hides the quad but leaves its material, scale and vertex colours as they are; the next emission
// overwrites them.
void KivoSuitParticleCloud::CleanupQuad(Shared<KivoMeshComponents>& quad) {
    if (quad && quad->renderer) quad->renderer->node().SetActive(false);
}

Color KivoSuitParticleCloud::GetColorForSuit(KivoCard::Suit suit) {
    return suit == KivoCard::Suit::Hearts || suit == KivoCard::Suit::Diamonds ? RED_GLOW_COLOR : BLACK_GLOW_COLOR;
}

Shared<Material> KivoSuitParticleCloud::GetMaterialForSuit(KivoCard::Suit suit) const {
    switch (suit) {
        case KivoCard::Suit::Diamonds:
            return diamondsIcon;
        case KivoCard::Suit::Clubs:
            return clubsIcon;
        case KivoCard::Suit::Hearts:
            return heartsIcon;
        // Spades, and any value outside the four suits, get the spades icon.
        default:
            return spadesIcon;
    }
}

void KivoSuitParticleCloud::EmitSuitParticleCloud(KivoCard::Suit suit, Vector2 boxDimensions, float speedScale,
                                                  float scale) {
    const float W = boxDimensions.x, H = boxDimensions.y, v = speedScale, k = scale;
    // Counts and sizes follow the scale at 70% of its change, while flight distances follow it in
    // full. Scale 2 gives c = 1.7, and scale 0.5 gives 0.65.
    const float c = (k - 1.0f) * 0.7f + 1.0f;
    // The casts cut off the fraction: at scale 1 the bounds are 3, 4, 5 and 6, at scale 2 they are
    // 5, 6, 8 and 10.
    const int countA = static_cast<int>(c * 3), countB = static_cast<int>(c * 4);
    const int countC = static_cast<int>(c * 5), countD = static_cast<int>(c * 6);
    Random& random = ParticleSystem::EffectsRandom();

    // The border glow fades in, then out after the same time, and goes back to its pool.
    Shared<KivoMeshComponents> glowQuad = glowPool.Fetch();
    // Without a glow quad the icons below still fly.
    if (glowQuad && glowQuad->renderer) {
        Transform& t = glowQuad->renderer->transform();
        t.setLocalPosition({0, 0, 175});
        // glowScale.y enlarges both sides and glowScale.x stretches the width on top of that. A
        // 100 by 140 box with glowScale (1.2, 1.5) gets a glow of 180 by 210.
        t.setLocalScale({W * glowScale.x * glowScale.y, H * glowScale.y, 1});
        glowQuad->renderer->setSharedMaterial(glowMaterial);
        Color full = GetColorForSuit(suit);
        // Same red, green and blue as the full colour, so the tweens change alpha alone.
        Color clear = full;
        clear.a = 0;
        // speedScale stretches time, so a larger value makes the effect slower. At 1 each fade
        // takes 0.44, and the glow is gone at 0.88, before the longest icon flight of 1.1 ends.
        float fade = v * 1.1f * 0.4f;
        KivoVertexColorTweener::GetPooledTween(clear, full, glowQuad->filter, fade, 0, Tweening::QuadOut)->Start();
        KivoVertexColorTweener::GetPooledTween(full, clear, glowQuad->filter, fade, fade, Tweening::QuadOut,
                                               {this, [this, glowQuad] { glowPool.Return(glowQuad); }})
            ->Start();
    }

    // Sizes and distances come from the longer side, so all four edges of an oblong box throw
    // alike icons. For 100 by 140 at scale 1, sizes run from 21 to 33.6 and distances from 23.8 to
    // 33.6.
    const float M = std::max(W, H);
    const float sizeMin = M * 0.15f * c, sizeMax = M * 0.24f * c;
    const float distMin = M * 0.17f * k, distMax = M * 0.24f * k;
    const float timeMin = v * 0.8f, timeMax = v * 1.1f;
    const float z = transform().localPosition().z;

    // Total is a count and not an edge; in this list it would fall into the default case and emit
    // a second left side.
    for (Side side : {Side::Top, Side::Right, Side::Bottom, Side::Left}) {
        bool horizontalEdge = side == Side::Top || side == Side::Bottom;
        int count = horizontalEdge ? random.Range(countA, countB) : random.Range(countC, countD);
        for (int i = 0; i < count; ++i) {
            float s = random.Range(sizeMin, sizeMax);
            float h = s / 2;
            float d = random.Range(distMin, distMax);
            Vector3 start{0, 0, z}, end{0, 0, 0};
            switch (side) {
                // The centre starts half an icon inside the border, so the icon's outer edge
                // touches it, and ends d beyond it. With a 100 by 140 box, s = 30 and d = 30, x
                // goes from within ±35 to within ±65 and y from 55 to 100. The other edges mirror
                // this.
                case Side::Top:
                    start.x = random.Range(-W / 2 + h, W / 2 - h);
                    start.y = H / 2 - h;
                    end.x = random.Range(-(W / 2 + h), W / 2 + h);
                    end.y = H / 2 + d;
                    break;
                case Side::Bottom:
                    start.x = random.Range(-W / 2 + h, W / 2 - h);
                    start.y = -H / 2 + h;
                    end.x = random.Range(-(W / 2 + h), W / 2 + h);
                    end.y = -H / 2 - d;
                    break;
                case Side::Right:
                    start.x = W / 2 - h;
                    start.y = random.Range(-H / 2 + h, H / 2 - h);
                    end.x = W / 2 + d;
                    end.y = random.Range(-(H / 2 + h), H / 2 + h);
                    break;
                default:
                    start.x = -W / 2 + h;
                    start.y = random.Range(-H / 2 + h, H / 2 - h);
                    end.x = -W / 2 - d;
                    end.y = random.Range(-(H / 2 + h), H / 2 + h);
                    break;
            }
            Shared<KivoMeshComponents> icon = suitParticlePool.Fetch();
            // A failed fetch costs this one icon and the rest of the burst goes on.
            if (!icon || !icon->renderer) continue;
            Transform& t = icon->renderer->transform();
            icon->renderer->setSharedMaterial(GetMaterialForSuit(suit));
            t.setLocalPosition(start);
            t.setLocalScale({s, s, 1});
            // Both tweens share one flight time. The colour tween returns the quad to the pool, so
            // a longer position tween would go on moving a quad that may already be in use again.
            float flight = random.Range(timeMin, timeMax);
            KivoBezierCurvePositionTweener::GetPooledTween(KivoBezierCurve(start, end), Ref<Transform>(&t), false,
                                                           flight, 0, Tweening::Linear)
                ->Start();
            // Starting at full alpha also undoes the zero alpha that the quad's last fade left in
            // its vertices.
            KivoVertexColorTweener::GetPooledTween(Color{1, 1, 1, 1}, Color{1, 1, 1, 0}, icon->filter, flight, 0,
                                                   Tweening::QuadInOut,
                                                   {this, [this, icon] { suitParticlePool.Return(icon); }})
                ->Start();
        }
    }
}
