#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "events/framework/maps/buttons/KivoEventsHubSagaMapNodeButtonBase.h"

class AnimationClip;
class ClipPlayer;
class Node;
class ParticleSystem;
class SpriteRenderer;
class Transform;

/// A badge level of an events-hub map: a lock over the badge's locked picture until the level is
/// won, then the badge itself. Its look comes from the map's badge record for the level.
class KivoEventsHubSagaMapLevelNodeButtonBadge : public KivoEventsHubSagaMapNodeButtonBase {
    CORVANE_OBJECT(KivoEventsHubSagaMapLevelNodeButtonBadge, KivoEventsHubSagaMapNodeButtonBase)
  public:
    Ref<Transform> markerPosition;
    Ref<SpriteRenderer> outlineSprite;
    Ref<SpriteRenderer> shadowSprite;
    Ref<SpriteRenderer> baseSprite;
    Ref<Node> lockParent;
    Ref<ClipPlayer> lockAnimation;
    Shared<AnimationClip> lockAnimationClip;
    std::vector<Ref<SpriteRenderer>> lockSprites;
    Ref<SpriteRenderer> achievedMarker;
    Ref<ParticleSystem> highestUnlockLevelEffect;
    Ref<SpriteRenderer> lockedBadgeSprite;

    /// Redraws every time.
    void UpdateState(int levelNumber, NodeState state, bool forceUpdateState) override;
    void PlayUnlockAnimation(float onCompleteDelay, OnCompleteCallback onComplete) override;
    void ToggleHighestLevelEffect(bool show, bool hideImmediately) override;
    bool DoesHighestLevelEffectRepeat() override;
    Transform& GetMarkerPosition() override;

  protected:
    NodeType GetNodeButtonType() const override { return NodeType::Badge; }
    void UpdateVisualState(NodeState state) override;
};
