#pragma once
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "events/framework/maps/buttons/KivoEventsHubSagaMapNodeButtonBase.h"

class KivoEventsHubSagaMapConfigData;
class KivoEventsHubSagaMapDefinitions;
class SpriteRenderer;
class TextMesh;
class Transform;

/// One level position of an events-hub level map. The scroller moves it from level to level; it
/// keeps one button per node type it has needed (made from the definitions' templates, hidden
/// when not in use), shows the one its level calls for and draws it locked, current or achieved
/// from the map's displayed level. It holds no progress of its own.
class KivoEventsHubSagaMapLevelNode : public Behaviour {
    CORVANE_OBJECT(KivoEventsHubSagaMapLevelNode, Behaviour)
  public:
    using NodeButton = KivoEventsHubSagaMapNodeButtonBase;
    using NodeType = NodeButton::NodeType;
    using NodeState = NodeButton::NodeState;
    using PositionCallback = Delegate<void(Vector2)>;
    using LevelCallback = Delegate<void(int)>;

    static constexpr float TWO_STAR_DISTANCE = 0.75f;
    static constexpr float THREE_STAR_DISTANCE = 1.5f;
    static constexpr float NODE_SCALE_DURATION = 0.2f;

    Ref<NodeButton> activeButton;
    OrderedMap<NodeType, Ref<NodeButton>> buttons;
    Ref<TextMesh> numberText;
    Ref<Transform> starGroupContainer;
    Ref<SpriteRenderer> leftStarSpriteContainer;
    Ref<SpriteRenderer> centerStarSpriteContainer;
    Ref<SpriteRenderer> rightStarSpriteContainer;
    /// 0-based; -1 until the scroller gives a level.
    int levelIndex = -1;
    int starsRewarded = 0;
    LevelCallback buttonClickedCallback;
    PositionCallback onPointerDown;
    PositionCallback onPointerUp;
    PositionCallback onDrag;
    Shared<KivoEventsHubSagaMapConfigData> sagaMapConfigData;

    int levelNumber() const { return levelIndex + 1; }
    Shared<KivoEventsHubSagaMapDefinitions> sagaMapDefinitions() const;

    void Init(Shared<KivoEventsHubSagaMapConfigData> config);
    void SetSagaMapConfigData(Shared<KivoEventsHubSagaMapConfigData> config);
    /// Redraws every made button with its present state, then the active one from the map.
    void UpdateLeveNodeWithCurrentConfig();
    void SetLevelData(int newLevelIndex);
    /// Shows the button type of the node's level (a plain one when forced, or for a shop already achieved).
    void UpdateNodeButtonType(bool sagaMapShown, bool forceNormalType);
    void SetNodeButton(NodeType type, bool sagaMapShown);
    /// State, scale and highest-level effect of the active button from the map's displayed level.
    void UpdateActiveNodeButton(bool unlockTransitionInProgress, bool animate, bool sagaMapShown);
    /// The same against a given displayed level.
    void ApplyActiveNodeButton(int displayedLevel, bool unlockTransitionInProgress, bool animate, bool sagaMapShown);
    /// The active button's unlock animation, then the new current level grows; `completed` runs
    /// last. Without an active button it completes at once.
    void PlayUnlockAnimation(Delegate<void()> completed);
    void HookIntoPointerEvents(PositionCallback down, PositionCallback up, PositionCallback drag,
                               LevelCallback nodeClicked);
    Transform& GetMarkerPosition();
    void ToggleHighestLevelEffect(bool show, bool hideImmediately);
    bool DoesHighestLevelEffectRepeat();
    void ToggleStarsVisibility(bool show);
    void SetStarsRewardedCount(int count) { starsRewarded = count; }
    void SetNumStarsVisible(int visible);

    /// The state a level shows when the map's displayed level is `displayedLevel`.
    static NodeState StateForLevel(int levelNumber, int displayedLevel, bool unlockTransitionInProgress);

  private:
    void AssignButtonCallbacks(NodeButton& button);
    void OnNodeClicked(Vector2 position);
    void RefreshNumberText();
    /// The map's displayed level and transition flag; false while no map controller shows the node.
    bool ReadMapState(int& displayedLevel, bool& transitionInProgress) const;
};
