#pragma once
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "events/framework/maps/buttons/KivoSagaMapLevelNodeButton.h"

class KivoSagaMapDefinitions;
class SpriteRenderer;
class TextMesh;
class Transform;

/// One level position of the weekly level map: the weekly twin of the events-hub level node. Its
/// scroller element chooses the button type; the node reads the definitions and the current level
/// from the weekly map's controller.
class KivoSagaMapLevelNode : public Behaviour {
    CORVANE_OBJECT(KivoSagaMapLevelNode, Behaviour)
  public:
    using NodeButton = KivoSagaMapLevelNodeButton;
    using NodeType = NodeButton::NodeType;
    using NodeState = NodeButton::NodeState;
    using PositionCallback = Delegate<void(Vector2)>;
    using LevelCallback = Delegate<void(int)>;

    static constexpr float TWO_STAR_DISTANCE = 0.75f;
    static constexpr float THREE_STAR_DISTANCE = 1.5f;
    static constexpr float NODE_SCALE_DURATION = 0.2f;

    /// The button shown; at first the one placed in the node's template.
    Ref<NodeButton> button;
    OrderedMap<NodeType, Ref<NodeButton>> buttons;
    Ref<TextMesh> numberText;
    Ref<Transform> starGroupContainer;
    Ref<SpriteRenderer> leftStarSpriteContainer;
    Ref<SpriteRenderer> centerStarSpriteContainer;
    Ref<SpriteRenderer> rightStarSpriteContainer;
    int levelIndex = -1;
    int starsRewarded = 0;
    LevelCallback buttonClickedCallback;
    PositionCallback onPointerDown;
    PositionCallback onPointerUp;
    PositionCallback onDrag;

    int levelNumber() const { return levelIndex + 1; }
    Shared<KivoSagaMapDefinitions> sagaMapDefinitions() const;

    /// Registers the template's button under its type.
    void Init();
    void SetLevelData(int newLevelIndex);
    void SetNodeButton(NodeType type, bool sagaMapShown);
    /// State, scale and highest-level effect of the button from the map's current level.
    void UpdateNodeButton(bool unlockTransitionInProgress, bool animate, bool sagaMapShown);
    /// The same against a given current level.
    void ApplyNodeButton(int currentLevel, bool unlockTransitionInProgress, bool animate, bool sagaMapShown);
    /// Every made button back to `Default`.
    void RefreshAllNodeButtonTypeStates();
    /// The button's unlock animation, then the new current level grows; without a button it completes at once.
    void PlayUnlockAnimation(Delegate<void()> completed);
    void HookIntoPointerEvents(PositionCallback down, PositionCallback up, PositionCallback drag,
                               LevelCallback nodeClicked);
    Transform& GetMarkerPosition();
    void ToggleHighestLevelEffect(bool show, bool hideImmediately);
    bool DoesHighestLevelEffectRepeat();
    void ToggleStarsVisibility(bool show);
    void SetStarsRewardedCount(int count) { starsRewarded = count; }
    void SetNumStarsVisible(int visible);

    static NodeState StateForLevel(int levelNumber, int currentLevel, bool unlockTransitionInProgress);

  private:
    void AssignButtonCallbacks(NodeButton& target);
    void OnNodeClicked(Vector2 position);
    bool ReadMapState(int& currentLevel, bool& transitionInProgress) const;
};
