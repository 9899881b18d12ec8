/*
 * Emits a burst from a particle system and swells and fades a glow quad behind it by rewriting the
 * quad's vertex colours. OnStart gives the glow its own mesh; Emit sets it growing, and DoUpdate
 * then carries bgPercent up past 1 and back down to zero. From Emit until particles and glow are
 * both gone, a blocker stays registered with the game manager, and blockingFrameRateLimiter keeps
 * its adding and removing paired.
 */
#include "cardtable/effects/KivoSuitParticleSystem.h"

#include <algorithm>

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "util/core/KivoUtil.h"

const Color KivoSuitParticleSystem::RED_FADE_COLOR{1.0f, 0.0f, 0.0f, 0.5f};
const Color KivoSuitParticleSystem::BLACK_FADE_COLOR{0.3f, 0.3f, 0.3f, 0.5f};
const Color KivoSuitParticleSystem::GOLD_FADE_COLOR{0.9f, 0.6f, 0.2f, 0.5f};
const Color KivoSuitParticleSystem::BLUE_FADE_COLOR{0.65f, 0.8f, 1.0f, 0.5f};

REFLECT(KivoSuitParticleSystem) {
    r.Field("bgGlowMesh", &KivoSuitParticleSystem::bgGlowMesh);
    r.Field("suitParticles", &KivoSuitParticleSystem::suitParticles);
    r.Field("particleEmitCountMin", &KivoSuitParticleSystem::particleEmitCountMin);
    r.Field("particleEmitCountMax", &KivoSuitParticleSystem::particleEmitCountMax);
    r.Field("bgFinalGlowColor", &KivoSuitParticleSystem::bgFinalGlowColor);
    r.Field("bgGrowVal", &KivoSuitParticleSystem::bgGrowVal);
    r.Field("bgDecayVal", &KivoSuitParticleSystem::bgDecayVal);
    r.Op("Clear", &KivoSuitParticleSystem::Clear);
}

void KivoSuitParticleSystem::OnStart() {
    // A glow renderer authored without a mesh draws the unit quad.
    if (bgGlowMesh && !bgGlowMesh->mesh) bgGlowMesh->mesh = KivoUtil::CreateSimpleQuadMesh(1, 1);
    if (bgGlowMesh && bgGlowMesh->mesh) {
        // Our own copy, so that bursts side by side fade on their own.
        const Mesh& shared = *bgGlowMesh->mesh;
        // The copy takes the name, vertices, four UV channels and submeshes. Vertex colours are
        // left out because SetBackgroundGlowPercent writes them.
        bgMesh = Mesh::Create();
        bgMesh->name = shared.name;
        bgMesh->setVertices(shared.vertices());
        for (int channel = 0; channel < 4; ++channel)
            if (!shared.uv(channel).empty()) bgMesh->setUV(channel, shared.uv(channel));
        bgMesh->setSubMeshCount(shared.subMeshCount());
        for (int sub = 0; sub < shared.subMeshCount(); ++sub)
            bgMesh->setIndices(shared.GetIndices(sub), shared.GetTopology(sub), sub);
        // Swapped in last, because `shared` refers to the old mesh, which this assignment may
        // release.
        bgGlowMesh->mesh = bgMesh;
        bgColors.assign(static_cast<size_t>(bgMesh->vertexCount()), Color{});
        // The start colour differs from the final one in alpha alone, so the glow fades without
        // changing hue.
        bgStartColor = bgFinalGlowColor;
        bgStartColor.a = 0.0f;
    }
    mainModule = suitParticles;
    // Comes after the mesh is set up, so that the glow is painted transparent before the first
    // burst.
    Clear();
}

// The blocker calls back into this object, so it must not outlive it.
void KivoSuitParticleSystem::OnDestroyed() { RemoveBlocker(); }

void KivoSuitParticleSystem::Clear() {
    bgPercent = 0.0f;
    isBgGrowing = false;
    SetBackgroundGlowPercent(0.0f);
    if (suitParticles) suitParticles->Clear();
    RemoveBlocker();
}

void KivoSuitParticleSystem::RemoveBlocker() {
    // Makes repeated calls harmless: Clear, DoUpdate and OnDestroyed can each come here with no
    // blocker registered.
    if (!blockingFrameRateLimiter) return;
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance())
        gm->RemoveFrameRateLimiterBlocker({this, &KivoSuitParticleSystem::BlockFrameRateLimiter});
    blockingFrameRateLimiter = false;
}

void KivoSuitParticleSystem::SetScale(float newScale, float glowWorldZ) {
    // Changes up to 0.1 are ignored, the new depth with them. lastScale then stays put, so small
    // steps add up: from 1.0, a call with 1.08 does nothing and a following 1.15 is applied.
    if (std::abs(newScale - lastScale) <= 0.1f) return;
    transform().setLocalScale({newScale, newScale, newScale});
    if (bgGlowMesh) {
        Transform& glow = bgGlowMesh->transform();
        Vector3 p = glow.position();
        // World depth is set after the scale, since scaling a parent would shift a glow placed
        // below it.
        glow.setPosition({p.x, p.y, glowWorldZ});
    }
    lastScale = newScale;
}

void KivoSuitParticleSystem::Emit() {
    // Sorting the bounds tolerates a swapped pair, and the + 1 lets the maximum itself be drawn: 8
    // and 12 become Range(8, 13).
    int lo = std::min(particleEmitCountMin, particleEmitCountMax);
    int hi = std::max(particleEmitCountMin, particleEmitCountMax);
    Emit(ParticleSystem::EffectsRandom().Range(lo, hi + 1));
}

void KivoSuitParticleSystem::Emit(int count) {
    if (bgGlowMesh) {
        // The last decay step can leave a value below zero, which would delay the new glow. A glow
        // that is still fading grows on from where it is.
        bgPercent = std::max(bgPercent, 0.0f);
        isBgGrowing = true;
    }
    if (suitParticles) suitParticles->Emit(count);
    // Overlapping bursts share one blocker. Without a game manager the flag stays false, so the
    // next Emit tries again.
    if (!blockingFrameRateLimiter) {
        if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance()) {
            gm->AddFrameRateLimiterBlocker({this, &KivoSuitParticleSystem::BlockFrameRateLimiter});
            blockingFrameRateLimiter = true;
        }
    }
}

void KivoSuitParticleSystem::DoUpdate(KivoTimeVals timeVals) {
    if (bgPercent > 0.0f || isBgGrowing) {
        // The value may overshoot 1. From 0.9 with a step of 0.05 and growth 4 it reaches 1.1, is
        // drawn as 1 and turns to decay; at -1.5 the next tick gives 1.025.
        bgPercent += timeVals.deltaGameTime() * (isBgGrowing ? bgGrowVal : bgDecayVal);
        SetBackgroundGlowPercent(bgPercent);
        if (bgPercent > 1.0f) isBgGrowing = false;
    }
    // Checked after the glow has moved, so the blocker goes in the same tick in which the glow
    // ends.
    if (blockingFrameRateLimiter && !BlockFrameRateLimiter()) RemoveBlocker();
}

void KivoSuitParticleSystem::SetBackgroundGlowPercent(float percent) {
    if (!bgGlowMesh || !bgMesh) return;
    float p = std::clamp(percent, 0.0f, 1.0f);
    Color c = bgStartColor + (bgFinalGlowColor - bgStartColor) * p;
    std::fill(bgColors.begin(), bgColors.end(), c);
    bgMesh->setColors(std::span<const Color>(bgColors));
}

bool KivoSuitParticleSystem::BlockFrameRateLimiter() {
    return (suitParticles && suitParticles->IsAlive()) || bgPercent > 0.0f;
}

void KivoSuitParticleSystem::SetParticleColor(KivoCard::Suit suit) {
    bool red = suit == KivoCard::Suit::Hearts || suit == KivoCard::Suit::Diamonds;
    Color color = red ? RED_FADE_COLOR : BLACK_FADE_COLOR;
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    if (KivoGameLogic* logic = gm ? gm->gameLogicBase() : nullptr) {
        const Shared<KivoCustomizationOptions>& options = logic->playCustomizationOptions;
        const Shared<KivoCardFaceDefinition>& face = logic->CurrentCardFace();
        if (options && options->IsDarkModeAvailable() && face) {
            Shared<KivoCardFaceDefinition> darkFace = options->GetDarkModeCardFaceDefinition();
            // Faces are compared by id, not by pointer. On the dark-mode face red suits turn gold
            // and black suits light blue; if the logic, options or either face is missing, the
            // plain red or grey stays.
            if (darkFace && darkFace->UniqueId() == face->UniqueId()) color = red ? GOLD_FADE_COLOR : BLUE_FADE_COLOR;
        }
    }
    if (mainModule) mainModule->startColor = ParticleColorRange(color);
}
