#pragma once
#include <vector>

#include "celebrations/cards/KivoWinningAnimationCascade.h"
#include "util/assets/KivoAssetDefinitions.h"

class Node;
class ParticleSystem;
class Template;

/// A ready-made particle effect over the table while the cards are hidden; ends when the effect
/// has died out or its estimated duration has passed.
class KivoWinningAnimationParticles : public KivoWinningAnimationBase {
  public:
    KivoWinningAnimationParticles(float argDuration, float argCancelDuration,
                                  const KivoStringBackedSceneObjectAsset& argParticleTemplate,
                                  bool argIgnoreAnimationDelay, Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                  Rect argScreenRect, Rect argCardRect);
    ~KivoWinningAnimationParticles() override;

    Shared<Template> prefabParticleSystem;
    Ref<Node> instantiatedParticles;
    float estimatedDuration = 0;
    float estimatedCancelDuration = 0;
    Ref<ParticleSystem> particleSystemToCheck;
    Shared<KivoTimerBase> cancelTimer;

    void StartSequence(Action onComplete) override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void CancelSequence(bool performCallback, bool immediate) override;
    void Cleanup(bool performCallback) override;
    float GetDuration() const override { return estimatedDuration; }
    float GetCancelDuration() const override { return estimatedCancelDuration; }
};

/// The cards themselves as particles: gathered small at the centre, they burst out one by one,
/// spin and fall under gravity, then drop off the bottom.
class KivoWinningAnimationSimpleParticles : public KivoWinningAnimationCascade {
  public:
    struct CardParticle {
        /// Index into the cascade's destinations.
        size_t destination = 0;
        Vector3 velocity;
        float rotationStrength = 0;
        float delay = 0;
    };

    KivoWinningAnimationSimpleParticles(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                                        Rect argCardRect);

    std::vector<CardParticle> cardParticles;
    float gravity = 0;
    float minStartSpeedX = 0;
    float maxStartSpeedX = 0;
    float minStartSpeedY = 0;
    float maxStartSpeedY = 0;
    float minRotationStrength = 90;
    float maxRotationStrength = 360;

    bool centerOnRectParameters() const override { return false; }
    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void BeginAnimation() override;
    void DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) override;
    Shared<KivoPositionTweener> MoveCardToEndPosition(KivoWinningAnimationCardDestination& cardDestination) override;

  private:
    /// Where the nodes stand: the cards fly from there, so their place on the node is taken from it.
    Vector3 burstCentre;
};
