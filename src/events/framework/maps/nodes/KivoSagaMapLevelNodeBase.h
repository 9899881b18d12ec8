#pragma once
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class SpriteRenderer;
class TextMesh;
class Transform;

/// What both level maps' nodes share: the buttons made so far by type, the level number and stars,
/// the pointer callbacks handed to every button, and how the shown button is drawn from the map's
/// level. `Self` is the node itself and answers `shownButton()`, the button in use, and
/// `RedrawShownButton(transition, animate, sagaMapShown)` from the map it reads.
template <class Self, class ButtonType>
class KivoSagaMapLevelNodeBase : public Behaviour {
  public:
    using NodeButton = ButtonType;
    using NodeType = typename NodeButton::NodeType;
    using NodeState = typename NodeButton::NodeState;
    using PositionCallback = Delegate<void(Vector2)>;
    using LevelCallback = Delegate<void(int)>;

    static constexpr float TWO_STAR_DISTANCE = 0.75f;
    static constexpr float THREE_STAR_DISTANCE = 1.5f;
    static constexpr float NODE_SCALE_DURATION = 0.2f;

    OrderedMap<NodeType, Ref<NodeButton>> buttons;
    Ref<TextMesh> numberText;
    Ref<Transform> starGroupContainer;
    Ref<SpriteRenderer> leftStarSpriteContainer;
    Ref<SpriteRenderer> centerStarSpriteContainer;
    Ref<SpriteRenderer> rightStarSpriteContainer;
    /// 0-based; -1 until the strip gives a level.
    int levelIndex = -1;
    int starsRewarded = 0;
    LevelCallback buttonClickedCallback;
    PositionCallback onPointerDown;
    PositionCallback onPointerUp;
    PositionCallback onDrag;

    int levelNumber() const { return levelIndex + 1; }

    /// The shown button's unlock animation, then the new current level grows; `completed` runs last.
    /// Without a button it completes at once.
    void PlayUnlockAnimation(Delegate<void()> completed);
    void HookIntoPointerEvents(PositionCallback down, PositionCallback up, PositionCallback drag,
                               LevelCallback nodeClicked);
    Transform& GetMarkerPosition();
    void ToggleHighestLevelEffect(bool show, bool hideImmediately);
    bool DoesHighestLevelEffectRepeat();
    void ToggleStarsVisibility(bool show);
    void SetStarsRewardedCount(int count) { starsRewarded = count; }
    void SetNumStarsVisible(int visible);

    /// The state a level shows when the map shows `displayedLevel`.
    static NodeState StateForLevel(int levelNumber, int displayedLevel, bool unlockTransitionInProgress);

  protected:
    void AssignButtonCallbacks(NodeButton& target);
    void OnNodeClicked(Vector2 position);
    /// The shown button's state, scale and highest-level effect against the map's displayed level.
    void ApplyShownButton(int displayedLevel, bool unlockTransitionInProgress, bool animate, bool sagaMapShown);

  private:
    Self& self() { return static_cast<Self&>(*this); }
};
