#pragma once
#include <cstdint>

#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "util/ui/KivoWorldSpaceButton2D.h"

class KivoEventsHubSagaMapConfigData;
class Transform;

/// What the player taps at one level of an events-hub level map: one class per node type, each
/// drawing its level locked, current or achieved. The level node makes one per type it needs,
/// tells the shown one its level and state, scales it and forwards its pointer events.
class KivoEventsHubSagaMapNodeButtonBase : public KivoWorldSpaceButton2D {
    CORVANE_OBJECT(KivoEventsHubSagaMapNodeButtonBase, KivoWorldSpaceButton2D)
  public:
    enum class NodeType : int32_t {
        Base = 0,
        Normal = 1,
        Badge = 2,
        Decoration = 3,
        Challenge = 4,
        TravelSouvenirBadge = 5
    };
    /// `Unlocked` is the level to play next; `Default` only stands before the first update.
    enum class NodeState : int32_t { Default = 0, Locked = 1, Unlocked = 2, Achieved = 3 };
    using OnCompleteCallback = Delegate<void()>;

    /// The last state given.
    NodeState currentState = NodeState::Default;
    int displayedLevelNumber = -1;
    Shared<KivoEventsHubSagaMapConfigData> sagaMapConfigData;
    /// The button's scale on the current level.
    float _selectedNodeScale = 1;
    float selectedNodeScale() const { return _selectedNodeScale; }

    NodeType type() const { return GetNodeButtonType(); }

    virtual void Init(Shared<KivoEventsHubSagaMapConfigData> config);
    virtual void UpdateState(int levelNumber, NodeState state, bool forceUpdateState) = 0;
    /// Completes at once here; buttons with an unlock animation complete when it ends, plus the delay.
    virtual void PlayUnlockAnimation(float onCompleteDelay, OnCompleteCallback onComplete);
    virtual void ToggleHighestLevelEffect(bool show, bool hideImmediately) {}
    virtual bool DoesHighestLevelEffectRepeat() { return false; }
    virtual Transform& GetNodeButtonScaleTweenTransform();
    virtual void SetNodeButtonLocalScale(Vector3 scale);
    /// Where the level marker stands on this button.
    virtual Transform& GetMarkerPosition();
    void SetSagaMapConfigData(Shared<KivoEventsHubSagaMapConfigData> config);

  protected:
    virtual NodeType GetNodeButtonType() const { return NodeType::Normal; }
    virtual void UpdateVisualState(NodeState state) = 0;
    virtual void UpdateLevelNumberText(int levelNumber) {}
};

ENUM_NAMES(KivoEventsHubSagaMapNodeButtonBase::NodeType, Base, Normal, Badge, Decoration, Challenge,
           TravelSouvenirBadge)
ENUM_NAMES(KivoEventsHubSagaMapNodeButtonBase::NodeState, Default, Locked, Unlocked, Achieved)
