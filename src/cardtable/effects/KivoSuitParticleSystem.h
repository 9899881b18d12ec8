#pragma once
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "core/app/KivoTimeVals.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Mesh;
class MeshRenderer;
class ParticleSystem;

/// A burst of suit symbols with an optional glow quad behind it that swells and fades. The
/// playfield ticks it; while anything of the burst is visible the frame-rate limiter stays off.
class KivoSuitParticleSystem : public Behaviour {
    CORVANE_OBJECT(KivoSuitParticleSystem, Behaviour)
  public:
    static const Color RED_FADE_COLOR;
    static const Color BLACK_FADE_COLOR;
    static const Color GOLD_FADE_COLOR;
    static const Color BLUE_FADE_COLOR;

    Ref<MeshRenderer> bgGlowMesh;
    Ref<ParticleSystem> suitParticles;
    int particleEmitCountMin = 8;
    int particleEmitCountMax = 12;
    Color bgFinalGlowColor{1, 1, 1, 1};
    float bgGrowVal = 4.0f;
    float bgDecayVal = -1.5f;
    bool isBgGrowing = false;
    Color bgStartColor{1, 1, 1, 0};
    float bgPercent = 0.0f;
    std::vector<Color> bgColors;
    Shared<Mesh> bgMesh;
    /// The system whose main settings the colour goes to.
    Ref<ParticleSystem> mainModule;
    float lastScale = 1.0f;
    bool blockingFrameRateLimiter = false;

    void Clear();
    void SetScale(float newScale, float glowWorldZ);
    void Emit();
    void Emit(int count);
    void DoUpdate(KivoTimeVals timeVals);
    void SetBackgroundGlowPercent(float percent);
    bool BlockFrameRateLimiter();
    void SetParticleColor(KivoCard::Suit suit);

  protected:
    void OnStart() override;
    void OnDestroyed() override;

  private:
    void RemoveBlocker();
};
