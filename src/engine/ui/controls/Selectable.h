#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/scene/Behaviour.h"

class Graphic;
class Sprite;

enum class SelectableTransition : uint8_t { None, ColorTint, SpriteSwap };
ENUM_NAMES(SelectableTransition, None, ColorTint, SpriteSwap)
enum class SelectableState : uint8_t { Normal, Highlighted, Pressed, Disabled };
ENUM_NAMES(SelectableState, Normal, Highlighted, Pressed, Disabled)

/// Tints of a selectable in its states, multiplied with the target graphic's colour.
struct ColorBlock {
    CORVANE_STRUCT(ColorBlock)
  public:
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    bool operator==(const ColorBlock&) const = default;
};

/// Sprites shown in place of the target image's own in the states (null keeps it).
struct SpriteState {
    CORVANE_STRUCT(SpriteState)
  public:
    Shared<Sprite> highlightedSprite;
    Shared<Sprite> pressedSprite;
    Shared<Sprite> disabledSprite;
};

/// Base of the controls: follows the pointer (hover, press) and `interactable` (its own and the
/// canvas groups' above) into a state, and shows that state on its target graphic by colour tint
/// or sprite swap. A pointer that leaves while pressed shows the normal look until it returns.
/// A colour tint also reaches `tintGraphics`, so a button's icon or text dims with its face, and a
/// tinted button that names a disabled sprite swaps it in too: a face whose depth is drawn in its
/// sprite still reads as pressable when only faded.
class Selectable : public Behaviour,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
    CORVANE_OBJECT(Selectable, Behaviour)
  public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    /// Interactable itself and under canvas groups that allow it.
    bool IsInteractable() const;

    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    Ref<Graphic> targetGraphic;
    std::vector<Ref<Graphic>> tintGraphics;

    SelectableState currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;
    void OnPointerEnter(PointerEvent& e) override;
    void OnPointerExit(PointerEvent& e) override;

    /// Shows the current state again (after `targetGraphic` or the looks changed).
    void RefreshState(bool instant = true);

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;
    virtual void DoStateTransition(SelectableState state, bool instant);

  private:
    bool interactable_ = true;
    bool pointerInside_ = false, pointerDown_ = false;
    bool groupsAllowed_ = true;
    // What `groupsAllowed_` was last read at: the hierarchy's structure and the groups' generation.
    uint64_t groupsStructure_ = UINT64_MAX, groupsGeneration_ = UINT64_MAX;
    SelectableState shown_ = SelectableState::Normal;
    bool shownOnce_ = false;
};
