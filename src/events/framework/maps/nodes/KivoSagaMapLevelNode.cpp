#include "events/framework/maps/nodes/KivoSagaMapLevelNode.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/base/Format.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/text/TextMesh.h"
#include "events/framework/maps/config/KivoSagaMapConfigData.h"
#include "events/framework/maps/config/KivoSagaMapDefinitions.h"
#include "events/framework/maps/world/KivoSagaMapWorldSpaceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoSagaMapLevelNode) {
    using C = KivoSagaMapLevelNode;
    r.Field("button", &C::button);
    r.Field("numberText", &C::numberText);
    r.Field("starGroupContainer", &C::starGroupContainer);
    r.Field("leftStarSpriteContainer", &C::leftStarSpriteContainer);
    r.Field("centerStarSpriteContainer", &C::centerStarSpriteContainer);
    r.Field("rightStarSpriteContainer", &C::rightStarSpriteContainer);
}

namespace {
template <class Comp>
void Show(const Ref<Comp>& part, bool shown) {
    if (part) part->node().SetActive(shown);
}
void PlaceStar(const Ref<SpriteRenderer>& star, float x) {
    if (!star) return;
    Vector3 p = star->transform().localPosition();
    star->transform().setLocalPosition({x, p.y, p.z});
}
}  // namespace

Shared<KivoSagaMapDefinitions> KivoSagaMapLevelNode::sagaMapDefinitions() const {
    KivoSagaMapWorldSpaceController* map = KivoSagaMapWorldSpaceController::Of(*this);
    return map && map->sagaMapConfigData ? map->sagaMapConfigData->sagaMapDefinitions : nullptr;
}

bool KivoSagaMapLevelNode::ReadMapState(int& currentLevel, bool& transitionInProgress) const {
    KivoSagaMapWorldSpaceController* map = KivoSagaMapWorldSpaceController::Of(*this);
    currentLevel = map ? map->currentLevel : 0;
    transitionInProgress = map && map->isUnlockNextLevelTransitionInProgress;
    // Outside a map no level is shown, so nothing is redrawn.
    return map != nullptr;
}

void KivoSagaMapLevelNode::Init() {
    buttons.Clear();
    if (button) buttons.Set(button->type(), button);
}

void KivoSagaMapLevelNode::SetLevelData(int newLevelIndex) {
    if (newLevelIndex != levelIndex) {
        levelIndex = newLevelIndex;
        if (numberText) numberText->setText(Format("{0:N0}", levelNumber()));
    }
    if (auto definitions = sagaMapDefinitions(); numberText && definitions) {
        TextSettings settings = numberText->settings();
        settings.maxSize = definitions->GetNodeFontSize(levelNumber());
        numberText->setSettings(settings);
    }
    int current = 0;
    bool transition = false;
    ReadMapState(current, transition);
    UpdateNodeButton(transition, false, false);
}

void KivoSagaMapLevelNode::SetNodeButton(NodeType type, bool sagaMapShown) {
    if (!button || button->type() != type) {
        Ref<NodeButton> kept = buttons.GetOr(type, nullptr);
        if (kept) {
            Show(button, false);
            Show(kept, true);
            button = kept;
        } else if (auto definitions = sagaMapDefinitions()) {
            Shared<Template> source;
            if (type == NodeType::Normal) source = definitions->nodeButton;
            if (type == NodeType::Badge) source = definitions->nodeButtonBadge;
            if (type == NodeType::Decoration) source = definitions->nodeButtonDecoration;
            Node* clone = source ? Instantiate(source, &node()) : nullptr;
            NodeButton* made = clone ? clone->GetComponent<NodeButton>() : nullptr;
            if (clone && !made) Destroy(clone);
            if (made) {
                Show(button, false);
                made->transform().SetAsFirstSibling();
                AssignButtonCallbacks(*made);
                buttons.Set(made->type(), Ref<NodeButton>(made));
                button = made;
            }
        }
    }
    int current = 0;
    bool transition = false;
    ReadMapState(current, transition);
    UpdateNodeButton(transition, false, sagaMapShown);
}

KivoSagaMapLevelNode::NodeState KivoSagaMapLevelNode::StateForLevel(int n, int currentLevel,
                                                                    bool unlockTransitionInProgress) {
    if (unlockTransitionInProgress) return n >= currentLevel ? NodeState::Locked : NodeState::Achieved;
    if (n > currentLevel) return NodeState::Locked;
    return n == currentLevel ? NodeState::Unlocked : NodeState::Achieved;
}

void KivoSagaMapLevelNode::UpdateNodeButton(bool unlockTransitionInProgress, bool animate, bool sagaMapShown) {
    int current = 0;
    bool ignored = false;
    if (!ReadMapState(current, ignored)) return;
    ApplyNodeButton(current, unlockTransitionInProgress, animate, sagaMapShown);
}

void KivoSagaMapLevelNode::ApplyNodeButton(int currentLevel, bool unlockTransitionInProgress, bool animate,
                                           bool sagaMapShown) {
    if (!button) return;
    const int n = levelNumber();
    button->UpdateState(n, StateForLevel(n, currentLevel, unlockTransitionInProgress), false);
    if (n != currentLevel || unlockTransitionInProgress) {
        button->SetNodeButtonLocalScale(Vector3::one());
        button->ToggleHighestLevelEffect(false, true);
        return;
    }
    const float s = button->selectedNodeScale();
    if (animate) {
        Ref<NodeButton> shown = button;
        Transform& target = button->GetNodeButtonScaleTweenTransform();
        KivoScaleTweener::GetPooledTween(target.localScale(), {s, s, s}, Ref<Transform>(&target), false,
                                         NODE_SCALE_DURATION, 0, KivoTweenerBase::TweenEasing::Linear,
                                         {this,
                                          [shown] {
                                              if (shown) shown->ToggleHighestLevelEffect(true, false);
                                          }})
            ->Start();
        return;
    }
    button->SetNodeButtonLocalScale({s, s, s});
    if (sagaMapShown) {
        if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
            timers->StartCountdownTimer(NODE_SCALE_DURATION,
                                        {this, [this](KivoTimerBase&) { ToggleHighestLevelEffect(true, false); }});
    } else if (button->DoesHighestLevelEffectRepeat()) {
        button->ToggleHighestLevelEffect(true, false);
    } else {
        button->ToggleHighestLevelEffect(false, true);
    }
}

void KivoSagaMapLevelNode::RefreshAllNodeButtonTypeStates() {
    for (const Ref<NodeButton>& made : buttons.Values())
        if (made) made->UpdateState(levelNumber(), NodeState::Default, true);
}

void KivoSagaMapLevelNode::PlayUnlockAnimation(Delegate<void()> completed) {
    if (!button) {
        // Nothing to animate: the transition waiting on this node goes on at once.
        DelegateExtensions::InvokeNullCheck(completed);
        return;
    }
    button->PlayUnlockAnimation(0.5f, {this, [this, completed] {
                                           UpdateNodeButton(false, true, false);
                                           DelegateExtensions::InvokeNullCheck(completed);
                                       }});
}

void KivoSagaMapLevelNode::HookIntoPointerEvents(PositionCallback down, PositionCallback up, PositionCallback drag,
                                                 LevelCallback nodeClicked) {
    onPointerDown = std::move(down);
    onPointerUp = std::move(up);
    onDrag = std::move(drag);
    buttonClickedCallback = std::move(nodeClicked);
    if (button) AssignButtonCallbacks(*button);
}

void KivoSagaMapLevelNode::AssignButtonCallbacks(NodeButton& target) {
    target.AddOnPointerUpListener(onPointerUp);
    target.AddOnPointerUpWhileNotInteractableListener(onPointerUp);
    target.AddOnPointerDownListener(onPointerDown);
    target.AddOnPointerDownWhileNotInteractableListener(onPointerDown);
    target.AddDragListener(onDrag);
    target.AddOnClickListener({this, &KivoSagaMapLevelNode::OnNodeClicked});
}

void KivoSagaMapLevelNode::OnNodeClicked(Vector2) {
    DelegateExtensions::InvokeNullCheck(buttonClickedCallback, levelNumber());
}

Transform& KivoSagaMapLevelNode::GetMarkerPosition() { return button ? button->GetMarkerPosition() : transform(); }

void KivoSagaMapLevelNode::ToggleHighestLevelEffect(bool show, bool hideImmediately) {
    if (button) button->ToggleHighestLevelEffect(show, hideImmediately);
}

bool KivoSagaMapLevelNode::DoesHighestLevelEffectRepeat() { return button && button->DoesHighestLevelEffectRepeat(); }

void KivoSagaMapLevelNode::ToggleStarsVisibility(bool show) { Show(starGroupContainer, show); }

void KivoSagaMapLevelNode::SetNumStarsVisible(int visible) {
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
