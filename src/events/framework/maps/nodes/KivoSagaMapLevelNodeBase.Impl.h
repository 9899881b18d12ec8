// The bodies of the level node both maps share; included by the two nodes' own sources, which
// instantiate it.
#pragma once
#include "core/timers/KivoTimerManager.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/text/TextMesh.h"
#include "events/framework/maps/nodes/KivoSagaMapLevelNodeBase.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/extensions/DelegateExtensions.h"

namespace kivo_saga_map_node {
// Switches the whole node the part sits on, not the component alone; a null part is skipped.
template <class Comp>
void Show(const Ref<Comp>& part, bool shown) {
    if (part) part->node().SetActive(shown);
}
inline void PlaceStar(const Ref<SpriteRenderer>& star, float x) {
    if (!star) return;
    Vector3 p = star->transform().localPosition();
    star->transform().setLocalPosition({x, p.y, p.z});
}

// The number and the stars, which follow a node's button in its fields.
template <class N>
void ReflectNumberAndStars(Reflector<N>& r) {
    r.Field("numberText", &N::numberText);
    r.Field("starGroupContainer", &N::starGroupContainer);
    r.Field("leftStarSpriteContainer", &N::leftStarSpriteContainer);
    r.Field("centerStarSpriteContainer", &N::centerStarSpriteContainer);
    r.Field("rightStarSpriteContainer", &N::rightStarSpriteContainer);
}
}  // namespace kivo_saga_map_node

// Outside a transition, with displayed level 5, level 4 is Achieved, 5 Unlocked and 6 Locked.
// During one, level 5 is still Locked, so its button stays closed until PlayUnlockAnimation
// finishes and redraws it.
template <class Self, class ButtonType>
typename KivoSagaMapLevelNodeBase<Self, ButtonType>::NodeState
KivoSagaMapLevelNodeBase<Self, ButtonType>::StateForLevel(int n, int displayedLevel, bool unlockTransitionInProgress) {
    if (unlockTransitionInProgress) return n >= displayedLevel ? NodeState::Locked : NodeState::Achieved;
    if (n > displayedLevel) return NodeState::Locked;
    return n == displayedLevel ? NodeState::Unlocked : NodeState::Achieved;
}

template <class Self, class ButtonType>
void KivoSagaMapLevelNodeBase<Self, ButtonType>::ApplyShownButton(int displayedLevel, bool unlockTransitionInProgress,
                                                                  bool animate, bool sagaMapShown) {
    Ref<NodeButton> button = self().shownButton();
    if (!button) return;
    const int n = levelNumber();
    button->UpdateState(n, StateForLevel(n, displayedLevel, unlockTransitionInProgress), false);
    // A level that is not current, or not yet unlocked, gets plain size and no effect. This also
    // undoes what the button showed for an earlier level, since a node can be given another one.
    if (n != displayedLevel || unlockTransitionInProgress) {
        button->SetNodeButtonLocalScale(Vector3::one());
        button->ToggleHighestLevelEffect(false, true);
        return;
    }
    const float s = button->selectedNodeScale();
    if (animate) {
        Transform& target = button->GetNodeButtonScaleTweenTransform();
        // Grows from the present scale, and the effect waits for the tween's end. The callback
        // holds the button the tween began on, so a type switch in between does not send the
        // effect to another button.
        KivoScaleTweener::GetPooledTween(target.localScale(), {s, s, s}, Ref<Transform>(&target), false,
                                         NODE_SCALE_DURATION, 0, KivoTweenerBase::TweenEasing::Linear,
                                         {this,
                                          [button] {
                                              if (button) button->ToggleHighestLevelEffect(true, false);
                                          }})
            ->Start();
        return;
    }
    button->SetNodeButtonLocalScale({s, s, s});
    if (sagaMapShown) {
        // The scale is already final here, but the effect still waits for NODE_SCALE_DURATION.
        // Unlike the tween's callback, this one looks up the shown button when the timer fires.
        if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
            timers->StartCountdownTimer(NODE_SCALE_DURATION,
                                        {this, [this](KivoTimerBase&) { ToggleHighestLevelEffect(true, false); }});
    } else if (button->DoesHighestLevelEffectRepeat()) {
        // On a plain redraw a repeating effect is switched on at once, while one that does not
        // repeat stays hidden.
        button->ToggleHighestLevelEffect(true, false);
    } else {
        button->ToggleHighestLevelEffect(false, true);
    }
}

template <class Self, class ButtonType>
void KivoSagaMapLevelNodeBase<Self, ButtonType>::PlayUnlockAnimation(Delegate<void()> completed) {
    Ref<NodeButton> button = self().shownButton();
    if (!button) {
        // Nothing to animate: the transition waiting on this node goes on at once.
        DelegateExtensions::InvokeNullCheck(completed);
        return;
    }
    button->PlayUnlockAnimation(0.5f, {this, [this, completed] {
                                           // The redraw comes before `completed`, so the new state
                                           // is drawn and any growth started when the waiting code
                                           // runs; that code does not wait for the growth to end.
                                           self().RedrawShownButton(false, true, false);
                                           DelegateExtensions::InvokeNullCheck(completed);
                                       }});
}

template <class Self, class ButtonType>
void KivoSagaMapLevelNodeBase<Self, ButtonType>::HookIntoPointerEvents(PositionCallback down, PositionCallback up,
                                                                       PositionCallback drag,
                                                                       LevelCallback nodeClicked) {
    onPointerDown = std::move(down);
    onPointerUp = std::move(up);
    onDrag = std::move(drag);
    buttonClickedCallback = std::move(nodeClicked);
    // The fields are filled first because AssignButtonCallbacks reads them.
    if (Ref<NodeButton> button = self().shownButton()) AssignButtonCallbacks(*button);
}

// Down and up are registered twice so that a press on a button that is not interactable reports to
// the same callbacks; the click has no such twin.
template <class Self, class ButtonType>
void KivoSagaMapLevelNodeBase<Self, ButtonType>::AssignButtonCallbacks(NodeButton& target) {
    target.AddOnPointerUpListener(onPointerUp);
    target.AddOnPointerUpWhileNotInteractableListener(onPointerUp);
    target.AddOnPointerDownListener(onPointerDown);
    target.AddOnPointerDownWhileNotInteractableListener(onPointerDown);
    target.AddDragListener(onDrag);
    // The click goes through the node because the callback takes a level, which is read at click
    // time: a node hooked at level 7 and since moved to 12 reports 12.
    target.AddOnClickListener({this, &KivoSagaMapLevelNodeBase::OnNodeClicked});
}

template <class Self, class ButtonType>
void KivoSagaMapLevelNodeBase<Self, ButtonType>::OnNodeClicked(Vector2) {
    DelegateExtensions::InvokeNullCheck(buttonClickedCallback, levelNumber());
}

template <class Self, class ButtonType>
Transform& KivoSagaMapLevelNodeBase<Self, ButtonType>::GetMarkerPosition() {
    Ref<NodeButton> button = self().shownButton();
    return button ? button->GetMarkerPosition() : transform();
}

template <class Self, class ButtonType>
void KivoSagaMapLevelNodeBase<Self, ButtonType>::ToggleHighestLevelEffect(bool show, bool hideImmediately) {
    if (Ref<NodeButton> button = self().shownButton()) button->ToggleHighestLevelEffect(show, hideImmediately);
}

template <class Self, class ButtonType>
bool KivoSagaMapLevelNodeBase<Self, ButtonType>::DoesHighestLevelEffectRepeat() {
    Ref<NodeButton> button = self().shownButton();
    return button && button->DoesHighestLevelEffectRepeat();
}

template <class Self, class ButtonType>
void KivoSagaMapLevelNodeBase<Self, ButtonType>::ToggleStarsVisibility(bool show) {
    kivo_saga_map_node::Show(starGroupContainer, show);
}

// Draws one step of revealing the rewarded stars, already in the layout of the final count, so a
// star that is out does not move when the next appears. With 2 rewarded, step 1 puts the left star
// at -0.75 and step 2 adds the right one at 0.75. With 3 the order is left at -1.5, centre, then
// right at 1.5. A single star uses the centre. Step 1 or 2 above the rewarded count returns before
// changing anything; 0 or less hides all three.
template <class Self, class ButtonType>
void KivoSagaMapLevelNodeBase<Self, ButtonType>::SetNumStarsVisible(int visible) {
    using kivo_saga_map_node::PlaceStar;
    using kivo_saga_map_node::Show;
    const int r = starsRewarded;
    bool left = false, centre = false, right = false;
    float distance = THREE_STAR_DISTANCE;
    if (visible == 1) {
        if (r < 1) return;
        if (r == 1) {
            centre = true;
        } else {
            left = true;
            distance = r == 2 ? TWO_STAR_DISTANCE : THREE_STAR_DISTANCE;
        }
    } else if (visible == 2) {
        if (r < 2) return;
        if (r == 2) {
            left = right = true;
            distance = TWO_STAR_DISTANCE;
        } else {
            left = centre = true;
        }
    } else if (visible >= 3) {
        left = centre = right = true;
    }
    Show(leftStarSpriteContainer, left);
    Show(centerStarSpriteContainer, centre);
    Show(rightStarSpriteContainer, right);
    if (visible <= 0) return;
    PlaceStar(leftStarSpriteContainer, -distance);
    PlaceStar(rightStarSpriteContainer, distance);
}
