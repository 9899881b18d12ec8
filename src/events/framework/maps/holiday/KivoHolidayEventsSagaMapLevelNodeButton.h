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
class TextMesh;
struct HolidayEventBaseNodeConfigData;

/// The plain numbered node of a holiday map: a locked level wears its lock, the level to play
/// next its ring and shimmer, a won one its mark, in the holiday theme's colours.
class KivoHolidayEventsSagaMapLevelNodeButton : public KivoEventsHubSagaMapNodeButtonBase {
    CORVANE_OBJECT(KivoHolidayEventsSagaMapLevelNodeButton, KivoEventsHubSagaMapNodeButtonBase)
  public:
    Ref<Transform> markerPosition;
    Ref<TextMesh> levelNumberText;
    Ref<SpriteRenderer> outlineSprite;
    Ref<SpriteRenderer> shadowSprite;
    Ref<SpriteRenderer> baseSprite;
    Ref<SpriteRenderer> ringSprite;
    Ref<SpriteRenderer> centerSprite;
    Ref<Node> lockParent;
    Ref<ClipPlayer> lockAnimation;
    /// Opens the lock; its length times the unlock.
    Shared<AnimationClip> lockAnimationClip;
    std::vector<Ref<SpriteRenderer>> lockSprites;
    Ref<SpriteRenderer> achievedMarker;
    Ref<ParticleSystem> highestUnlockLevelEffect;

    void UpdateState(int levelNumber, NodeState state, bool forceUpdateState) override;
    void PlayUnlockAnimation(float onCompleteDelay, OnCompleteCallback onComplete) override;
    void ToggleHighestLevelEffect(bool show, bool hideImmediately) override;
    bool DoesHighestLevelEffectRepeat() override;
    Transform& GetMarkerPosition() override;

  protected:
    NodeType GetNodeButtonType() const override { return NodeType::Normal; }
    void UpdateVisualState(NodeState state) override;
    void UpdateLevelNumberText(int levelNumber) override;
    /// Shows the parts of the state and paints them in these colours.
    template <class Colours>
    void ApplyLook(NodeState state, const Colours& colours);
};

/// A holiday level played under a challenge: the plain node in the challenge colours, framed in
/// every state.
class KivoHolidayEventsSagaMapLevelNodeButtonChallenge : public KivoHolidayEventsSagaMapLevelNodeButton {
    CORVANE_OBJECT(KivoHolidayEventsSagaMapLevelNodeButtonChallenge, KivoHolidayEventsSagaMapLevelNodeButton)
  public:
    Ref<Node> challengeLevelFrame;

  protected:
    NodeType GetNodeButtonType() const override { return NodeType::Challenge; }
    void UpdateVisualState(NodeState state) override;
};
