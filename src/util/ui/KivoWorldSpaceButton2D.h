/*
 * Declares a tappable object for the game world together with the data it carries: tinted sprites,
 * tinted labels and a set of events. The button receives pointer calls through the handler
 * interfaces and passes down, up, click and drag on to PointerEvents; for the first three
 * _isInteractable chooses the event. Other code subscribes through the Add and Remove pairs, each
 * of which forwards to one event. The press flags carry what happened between down and click, and
 * the virtual methods let a derived piece change how it reacts to a state, a cancel or a change of
 * interactability.
 */
#pragma once
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/controls/Selectable.h"

class Camera;
class Collider;
class SpriteRenderer;
class TextMesh;

enum class ButtonState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3, Selected = 4 };
ENUM_NAMES(ButtonState, Normal, Highlighted, Pressed, Disabled, Selected)

/// A sprite whose colour follows the button's state.
struct TargetSprite {
    CORVANE_STRUCT(TargetSprite)
  public:
    Ref<SpriteRenderer> spriteRenderer;
    ColorBlock colorBlock;
    // Only stores the block; the renderer keeps its present colour until SetState runs.
    void SetColorBlock(const ColorBlock& block) { colorBlock = block; }
    void SetState(ButtonState state);
};

/// A world-space label whose colour follows the button's state.
struct TargetText {
    CORVANE_STRUCT(TargetText)
  public:
    Ref<TextMesh> textMesh;
    ColorBlock colorBlock;
    void SetColorBlock(const ColorBlock& block) { colorBlock = block; }
    void SetState(ButtonState state);
};

/// The button's events; positions are screen positions.
struct PointerEvents {
    CORVANE_STRUCT(PointerEvents)
  public:
    Event<Vector2> onPointerDownEvent;
    Event<Vector2> onPointerUpEvent;
    Event<Vector2> onPointerClickEvent;
    /// Never raised by the button itself.
    Event<> onPointerEnterEvent;
    Event<> onPointerExitEvent;
    // The three drag events are raised whether or not the button is interactable.
    Event<Vector2> onPointerDragStarted;
    Event<Vector2> onPointerDragEnded;
    Event<Vector2> onPointerDrag;
    Event<Vector2> onPointerDownWhileNotInteractable;
    Event<Vector2> onPointerUpWhileNotInteractable;
    // Unlike the other events of a button that is not interactable, this one carries no position.
    Event<> onPointerClickWhileNotInteractable;
};

/// A button in the game world: a collider, sprites and labels tinted by state, and pointer events
/// with the screen position. Not interactable, it raises its own kind of events; a touch outside the
/// screen's safe area is ignored. Level maps and boards derive their tappable pieces from it.
class KivoWorldSpaceButton2D : public Behaviour,
                               public PointerDownHandler,
                               public PointerUpHandler,
                               public PointerEnterHandler,
                               public PointerExitHandler,
                               public PointerClickHandler,
                               public BeginDragHandler,
                               public EndDragHandler,
                               public DragHandler {
    CORVANE_OBJECT(KivoWorldSpaceButton2D, Behaviour)
  public:
    using PositionListener = Delegate<void(Vector2)>;

    // Chooses which set of events down, up and click raise. Writing it directly skips
    // onInteractiveStateChanged and the flag reset, which SetInteractable does.
    bool _isInteractable = true;
    // When true, a press whose pointer left the button before release makes no click; the up event
    // is raised all the same.
    bool cancelOnPointerExit = false;
    std::vector<TargetSprite> targetSprites;
    std::vector<TargetText> targetTexts;
    PointerEvents pointerEvents;
    Event<bool> onInteractiveStateChanged;

    bool isInteractable() const { return _isInteractable; }
    bool isHighlighted = false;
    // The last state given to SetButtonState other than Pressed. Writing it directly repaints
    // nothing.
    ButtonState currentButtonState = ButtonState::Normal;
    // True from an accepted down until an accepted up or click, or until SetInteractable. A
    // release outside the safe area leaves it set, since OnPointerUp returns first.
    bool triggeredPointerDown = false;
    // Set by OnPointerExit and cleared by the next down, click or SetInteractable, but not by up,
    // which still has to read it.
    bool triggeredPointerExit = false;
    // Read by OnPointerClick and cleared there. SetInteractable does not touch it, so a cancelled
    // press stays cancelled across a change of that flag.
    bool cancelButtonClick = false;

    /// The collider of this node, found on first use.
    Collider* buttonCollider();

    virtual void SetInteractable(bool flag);
    // Sets cancelOnPointerExit, so what counts is the pointer leaving the button, not a drag that
    // stays on it.
    void SetCancelOnDrag(bool flag) { cancelOnPointerExit = flag; }
    /// The click of the current press is not raised.
    virtual void CancelButtonClick() { cancelButtonClick = true; }
    void SetColorBlockForSprite(int index, const ColorBlock& block);
    void SetColorBlockForText(int index, const ColorBlock& block);
    // Paints without recording: currentButtonState keeps its value, which allows a temporary tint.
    virtual void SetGraphicsColor(ButtonState state);
    /// Pressed is ignored.
    virtual void SetButtonState(ButtonState state);

    // Raised only while the button is interactable; the WhileNotInteractable pairs below cover the
    // other case.
    void AddOnPointerDownListener(const PositionListener& l) { pointerEvents.onPointerDownEvent.AddListener(l); }
    void RemoveOnPointerDownListener(const PositionListener& l) { pointerEvents.onPointerDownEvent.RemoveListener(l); }
    void AddOnPointerUpListener(const PositionListener& l) { pointerEvents.onPointerUpEvent.AddListener(l); }
    void RemoveOnPointerUpListener(const PositionListener& l) { pointerEvents.onPointerUpEvent.RemoveListener(l); }
    void AddOnClickListener(const PositionListener& l) { pointerEvents.onPointerClickEvent.AddListener(l); }
    void RemoveOnClickListener(const PositionListener& l) { pointerEvents.onPointerClickEvent.RemoveListener(l); }
    void AddOnDragStartedListener(const PositionListener& l) { pointerEvents.onPointerDragStarted.AddListener(l); }
    void RemoveOnDragStartedListener(const PositionListener& l) {
        pointerEvents.onPointerDragStarted.RemoveListener(l);
    }
    void AddOnDragEndedListener(const PositionListener& l) { pointerEvents.onPointerDragEnded.AddListener(l); }
    void RemoveOnDragEndedListener(const PositionListener& l) { pointerEvents.onPointerDragEnded.RemoveListener(l); }
    void AddDragListener(const PositionListener& l) { pointerEvents.onPointerDrag.AddListener(l); }
    void RemoveDragListener(const PositionListener& l) { pointerEvents.onPointerDrag.RemoveListener(l); }
    void AddOnPointerDownWhileNotInteractableListener(const PositionListener& l) {
        pointerEvents.onPointerDownWhileNotInteractable.AddListener(l);
    }
    void RemoveOnPointerDownWhileNotInteractableListener(const PositionListener& l) {
        pointerEvents.onPointerDownWhileNotInteractable.RemoveListener(l);
    }
    void AddOnPointerUpWhileNotInteractableListener(const PositionListener& l) {
        pointerEvents.onPointerUpWhileNotInteractable.AddListener(l);
    }
    void RemoveOnPointerUpWhileNotInteractableListener(const PositionListener& l) {
        pointerEvents.onPointerUpWhileNotInteractable.RemoveListener(l);
    }
    void AddOnClickWhileNotInteractableListener(const Delegate<void()>& l) {
        pointerEvents.onPointerClickWhileNotInteractable.AddListener(l);
    }
    void RemoveOnClickWhileNotInteractableListener(const Delegate<void()>& l) {
        pointerEvents.onPointerClickWhileNotInteractable.RemoveListener(l);
    }
    void AddOnInteractiveStateChanged(const Delegate<void(bool)>& l) { onInteractiveStateChanged.AddListener(l); }
    void RemoveOnInteractiveStateChanged(const Delegate<void(bool)>& l) { onInteractiveStateChanged.RemoveListener(l); }

    /// The collider's world box holds the point (edges included).
    bool ContainsWorldPoint(Vector3 point);
    // Converts with the given camera, which must be the one that shows the button, and ignores
    // depth.
    bool ContainsScreenPoint(Vector2 screenPosition, const Camera& camera);
    /// The first touch lies outside the safe area.
    bool IsInputBlocked() const;

    // Pointer handlers, called by the dispatcher.
    void OnPointerDown(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;
    void OnPointerClick(PointerEvent& e) override;
    void OnPointerEnter(PointerEvent& e) override;
    void OnPointerExit(PointerEvent& e) override;
    void OnPointerDragStarted(PointerEvent& e);
    void OnPointerDragEnded(PointerEvent& e);
    void OnPointerDrag(PointerEvent& e);
    void OnBeginDrag(PointerEvent& e) override { OnPointerDragStarted(e); }
    void OnEndDrag(PointerEvent& e) override { OnPointerDragEnded(e); }
    void OnDrag(PointerEvent& e) override { OnPointerDrag(e); }

  private:
    // Filled by buttonCollider(), so read it through that method: before the first call it is
    // empty.
    Ref<Collider> _buttonCollider;
};
