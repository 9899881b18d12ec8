#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "util/ui/KivoWorldSpaceButton2D.h"

class AnimationClip;
class ClipPlayer;
class KivoEventMapTheme;
class Node;
class ParticleSystem;
class SpriteRenderer;
class TextMesh;
class Transform;

/// The plain numbered node of the weekly level map, and the base of its badge and decoration
/// nodes: a locked level shows its lock, the current one its ring, an achieved one its marker,
/// in the colours of the weekly map theme.
class KivoSagaMapLevelNodeButton : public KivoWorldSpaceButton2D {
    CORVANE_OBJECT(KivoSagaMapLevelNodeButton, KivoWorldSpaceButton2D)
  public:
    enum class NodeType : int32_t { Normal = 0, Badge = 1, Decoration = 2 };
    enum class NodeState : int32_t { Default = 0, Locked = 1, Unlocked = 2, Achieved = 3 };
    using OnCompleteCallback = Delegate<void()>;

    NodeState currentState = NodeState::Default;
    int displayedLevelNumber = -1;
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
    /// Shown on the current level.
    Ref<ParticleSystem> highestUnlockLevelEffect;
    float _selectedNodeScale = 1;
    float selectedNodeScale() const { return _selectedNodeScale; }

    virtual NodeType type() const { return NodeType::Normal; }
    /// A new level refreshes the number; a new state (or a forced one) redraws.
    virtual void UpdateState(int levelNumber, NodeState state, bool forceUpdateState);
    /// The visual update.
    virtual void UpdateState(NodeState state);
    /// Opens the lock; completes after the clip and the delay.
    virtual void PlayUnlockAnimation(float onCompleteDelay, OnCompleteCallback onComplete);
    virtual void UpdateLevelNumber(int levelNumber);
    virtual void ToggleHighestLevelEffect(bool show, bool hideImmediately);
    virtual Transform& GetNodeButtonScaleTweenTransform();
    virtual void SetNodeButtonLocalScale(Vector3 scale);
    bool DoesHighestLevelEffectRepeat() const;
    Transform& GetMarkerPosition();

  protected:
    /// The theme of the weekly map the button stands in; none outside one.
    Shared<KivoEventMapTheme> MapTheme() const;
};

ENUM_NAMES(KivoSagaMapLevelNodeButton::NodeType, Normal, Badge, Decoration)
ENUM_NAMES(KivoSagaMapLevelNodeButton::NodeState, Default, Locked, Unlocked, Achieved)
