#pragma once
#include "events/framework/maps/buttons/KivoSagaMapNodeButtonEffects.h"
#include "events/framework/maps/holiday/KivoHolidayEventsSagaMapLevelNodeButton.h"
#include "ui/tweens/KivoTweenerBase.h"

class KivoTweenSequenceController;
struct SagaMapDecorationNodeConfigData;

/// A decoration level of a holiday map: the node, with a card back waiting on the decoration spot
/// beside it in the event's colours. When the level is reached the card is revealed onto the spot.
class KivoEventsHubSagaMapLevelNodeButtonDecoration : public KivoHolidayEventsSagaMapLevelNodeButton {
    CORVANE_OBJECT(KivoEventsHubSagaMapLevelNodeButtonDecoration, KivoHolidayEventsSagaMapLevelNodeButton)
  public:
    using TweenEasing = KivoTweenerBase::TweenEasing;

    /// Scaled on the current level in place of the whole button, so the card keeps its size.
    Ref<Transform> nodeContainerTransform;
    Ref<SpriteRenderer> nodeIncompleteSprite;
    Ref<SpriteRenderer> nodeCompletedSprite;
    Ref<Transform> cardBackContainerTransform;
    Ref<SpriteRenderer> cardBackSprite;
    Ref<SpriteRenderer> cardBackOutlineSprite;
    Ref<Transform> cardFrontTransform;
    Ref<SpriteRenderer> cardFrontSprite;
    float cardExpandScale = 1.5f;
    float cardExpandDuration = 0.2f;
    float cardExpandDelay = 0.3f;
    TweenEasing cardExpandEasing = TweenEasing::Linear;
    float cardFrontDefaultScale = 1.2f;
    float cardShrinkDuration = 0.2f;
    float cardShrinkDelay = 0;
    TweenEasing cardShrinkEasing = TweenEasing::Linear;
    float slingTweenDuration = 0.7f;
    float slingTweenDelay = 0.4f;
    float slingRotationDegree = 4;
    TweenEasing slingRotationEasing = TweenEasing::ExpoOut;
    float cardToSpotTweenDuration = 0.7f;
    TweenEasing cardToSpotPositionTweenEasing = TweenEasing::ExpoOut;
    TweenEasing cardToSpotRotationTweenEasing = TweenEasing::ExpoOut;
    /// The landing sound's offset from the end of the flight.
    float cardToSpotAudioDelay = -0.2f;
    Ref<ParticleSystem> decorationUnlockedParticleEffect;
    /// The running reveal.
    Shared<KivoTweenSequenceController> decorationRevealSequence;

    /// Redraws every time.
    void UpdateState(int levelNumber, NodeState state, bool forceUpdateState) override;
    /// Reveals the card onto the level's decoration spot; without the spot laid out it completes at once.
    void PlayUnlockAnimation(float onCompleteDelay, OnCompleteCallback onComplete) override;
    Transform& GetNodeButtonScaleTweenTransform() override;
    void SetNodeButtonLocalScale(Vector3 scale) override;

  protected:
    NodeType GetNodeButtonType() const override { return NodeType::Decoration; }
    void UpdateVisualState(NodeState state) override;

  private:
    KivoSagaMapDecorationCard Card() const;
    /// The level's record, when the map is a holiday map with a controller and the level has one.
    const SagaMapDecorationNodeConfigData* Record() const;
    /// The decoration spot of this level on its piece of the strip, when it is laid out.
    Transform* Spot() const;
};
