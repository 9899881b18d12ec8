#pragma once
#include "events/framework/maps/buttons/KivoEventsHubSagaMapNodeButtonBase.h"

class ParticleSystem;
class SpriteRenderer;
class TextMesh;
struct TravelEventsBaseNodeConfigData;

/// The plain numbered node of a travel map: a locked level is grey and unnumbered, every other one
/// wears the event's colour and its number.
class KivoTravelEventsSagaMapBaseLevelNode : public KivoEventsHubSagaMapNodeButtonBase {
    CORVANE_OBJECT(KivoTravelEventsSagaMapBaseLevelNode, KivoEventsHubSagaMapNodeButtonBase)
  public:
    Ref<Transform> markerPosition;
    Ref<TextMesh> levelNumberText;
    Ref<SpriteRenderer> baseSprite;
    Ref<ParticleSystem> highestUnlockLevelEffect;

    void UpdateState(int levelNumber, NodeState state, bool forceUpdateState) override;
    void PlayUnlockAnimation(float onCompleteDelay, OnCompleteCallback onComplete) override;
    void ToggleHighestLevelEffect(bool show, bool hideImmediately) override;
    bool DoesHighestLevelEffectRepeat() override;
    Transform& GetMarkerPosition() override;
    void UpdateBaseNodeVisualState(const TravelEventsBaseNodeConfigData& nodeConfig, NodeState state);

  protected:
    NodeType GetNodeButtonType() const override { return NodeType::Normal; }
    void UpdateVisualState(NodeState state) override;
    void UpdateLevelNumberText(int levelNumber) override;
};
