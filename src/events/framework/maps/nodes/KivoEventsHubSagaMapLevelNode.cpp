#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"

#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Format.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/text/TextMesh.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapDefinitions.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoEventsHubSagaMapLevelNode) {
    using C = KivoEventsHubSagaMapLevelNode;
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

Shared<KivoEventsHubSagaMapDefinitions> KivoEventsHubSagaMapLevelNode::sagaMapDefinitions() const {
    return sagaMapConfigData ? sagaMapConfigData->sagaMapDefinitions : nullptr;
}

void KivoEventsHubSagaMapLevelNode::Init(Shared<KivoEventsHubSagaMapConfigData> config) {
    sagaMapConfigData = std::move(config);
    buttons.Clear();
    levelIndex = -1;
    ToggleStarsVisibility(false);
}

void KivoEventsHubSagaMapLevelNode::SetSagaMapConfigData(Shared<KivoEventsHubSagaMapConfigData> config) {
    sagaMapConfigData = std::move(config);
    for (const auto& [type, button] : buttons)
        if (button) button->SetSagaMapConfigData(sagaMapConfigData);
}

void KivoEventsHubSagaMapLevelNode::UpdateLeveNodeWithCurrentConfig() {
    for (const Ref<NodeButton>& button : buttons.Values())
        if (button) button->UpdateState(levelNumber(), button->currentState, true);
    UpdateActiveNodeButton(false, false, false);
}

void KivoEventsHubSagaMapLevelNode::SetLevelData(int newLevelIndex) {
    if (newLevelIndex != levelIndex) {
        levelIndex = newLevelIndex;
        if (numberText) numberText->setText(Format("{0:N0}", levelNumber()));
        UpdateNodeButtonType(false, false);
    }
    RefreshNumberText();
    int displayed = 0;
    bool transition = false;
    ReadMapState(displayed, transition);
    UpdateActiveNodeButton(transition, false, false);
}

void KivoEventsHubSagaMapLevelNode::RefreshNumberText() {
    auto definitions = sagaMapDefinitions();
    if (!numberText || !definitions) return;
    // Longer numbers shrink to fit the node, never past the level's largest size.
    TextSettings settings = numberText->settings();
    const float largest = definitions->GetNodeFontSize(levelNumber());
    settings.autoSize = true;
    settings.maxSize = largest;
    settings.fontSize = largest;
    settings.minSize = std::min(settings.minSize, largest * 0.5f);
    numberText->setSettings(settings);
}

void KivoEventsHubSagaMapLevelNode::UpdateNodeButtonType(bool sagaMapShown, bool forceNormalType) {
    NodeType type = NodeType::Normal;
    if (sagaMapConfigData) type = sagaMapConfigData->specialNodeLocations.GetOr(levelNumber(), NodeType::Normal);
    if (forceNormalType) type = NodeType::Normal;
    // TODO(events): a shop level the travel-souvenir manager reports achieved (HasShopNodeBeenAchieved) shows as Normal
    SetNodeButton(type, sagaMapShown);
}

void KivoEventsHubSagaMapLevelNode::SetNodeButton(NodeType type, bool sagaMapShown) {
    if (!activeButton || activeButton->type() != type) {
        Ref<NodeButton> kept = buttons.GetOr(type, nullptr);
        if (kept) {
            Show(activeButton, false);
            Show(kept, true);
            activeButton = kept;
        } else {
            auto definitions = sagaMapDefinitions();
            Shared<Template> source;
            switch (type) {
                case NodeType::Normal:
                    if (definitions) source = definitions->nodeButton;
                    break;
                case NodeType::Badge:
                    if (definitions) source = definitions->nodeButtonBadge;
                    break;
                case NodeType::Decoration:
                    if (definitions) source = definitions->nodeButtonDecoration;
                    break;
                case NodeType::Challenge:
                    if (definitions) source = definitions->nodeButtonChallenge;
                    break;
                case NodeType::TravelSouvenirBadge:
                    if (definitions) source = definitions->nodeTravelSouvenirBadge;
                    break;
                default:
                    KivoLogger::LogErrorFormat("Unable to instantiate new button: type {0} is not set up", type);
                    return;
            }
            Node* clone = source ? Instantiate(source, &node()) : nullptr;
            NodeButton* made = clone ? clone->GetComponent<NodeButton>() : nullptr;
            if (clone && !made) Destroy(clone);
            if (made) {
                Show(activeButton, false);
                made->transform().SetAsFirstSibling();
                made->Init(sagaMapConfigData);
                AssignButtonCallbacks(*made);
                buttons.Set(made->type(), Ref<NodeButton>(made));
                activeButton = made;
                Show(activeButton, true);
            }
        }
    }
    int displayed = 0;
    bool transition = false;
    ReadMapState(displayed, transition);
    UpdateActiveNodeButton(transition, false, sagaMapShown);
}

KivoEventsHubSagaMapLevelNode::NodeState KivoEventsHubSagaMapLevelNode::StateForLevel(int n, int displayedLevel,
                                                                                      bool unlockTransitionInProgress) {
    if (unlockTransitionInProgress) return n >= displayedLevel ? NodeState::Locked : NodeState::Achieved;
    if (n > displayedLevel) return NodeState::Locked;
    return n == displayedLevel ? NodeState::Unlocked : NodeState::Achieved;
}

void KivoEventsHubSagaMapLevelNode::UpdateActiveNodeButton(bool unlockTransitionInProgress, bool animate,
                                                           bool sagaMapShown) {
    int displayed = 0;
    bool ignored = false;
    if (!ReadMapState(displayed, ignored)) return;
    ApplyActiveNodeButton(displayed, unlockTransitionInProgress, animate, sagaMapShown);
}

void KivoEventsHubSagaMapLevelNode::ApplyActiveNodeButton(int displayedLevel, bool unlockTransitionInProgress,
                                                          bool animate, bool sagaMapShown) {
    if (!activeButton) return;
    const int n = levelNumber();
    activeButton->UpdateState(n, StateForLevel(n, displayedLevel, unlockTransitionInProgress), false);
    if (n != displayedLevel || unlockTransitionInProgress) {
        activeButton->SetNodeButtonLocalScale(Vector3::one());
        activeButton->ToggleHighestLevelEffect(false, true);
        return;
    }
    const float s = activeButton->selectedNodeScale();
    if (animate) {
        Ref<NodeButton> button = activeButton;
        Transform& target = activeButton->GetNodeButtonScaleTweenTransform();
        KivoScaleTweener::GetPooledTween(target.localScale(), {s, s, s}, Ref<Transform>(&target), false,
                                         NODE_SCALE_DURATION, 0, KivoTweenerBase::TweenEasing::Linear,
                                         {this,
                                          [button] {
                                              if (button) button->ToggleHighestLevelEffect(true, false);
                                          }})
            ->Start();
        return;
    }
    activeButton->SetNodeButtonLocalScale({s, s, s});
    if (sagaMapShown) {
        if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
            timers->StartCountdownTimer(NODE_SCALE_DURATION,
                                        {this, [this](KivoTimerBase&) { ToggleHighestLevelEffect(true, false); }});
    } else if (activeButton->DoesHighestLevelEffectRepeat()) {
        activeButton->ToggleHighestLevelEffect(true, false);
    } else {
        activeButton->ToggleHighestLevelEffect(false, true);
    }
}

void KivoEventsHubSagaMapLevelNode::PlayUnlockAnimation(Delegate<void()> completed) {
    if (!activeButton) {
        // Nothing to animate: the transition waiting on this node goes on at once.
        DelegateExtensions::InvokeNullCheck(completed);
        return;
    }
    activeButton->PlayUnlockAnimation(0.5f, {this, [this, completed] {
                                                 UpdateActiveNodeButton(false, true, false);
                                                 DelegateExtensions::InvokeNullCheck(completed);
                                             }});
}

void KivoEventsHubSagaMapLevelNode::HookIntoPointerEvents(PositionCallback down, PositionCallback up,
                                                          PositionCallback drag, LevelCallback nodeClicked) {
    onPointerDown = std::move(down);
    onPointerUp = std::move(up);
    onDrag = std::move(drag);
    buttonClickedCallback = std::move(nodeClicked);
    if (activeButton) AssignButtonCallbacks(*activeButton);
}

void KivoEventsHubSagaMapLevelNode::AssignButtonCallbacks(NodeButton& button) {
    button.AddOnPointerUpListener(onPointerUp);
    button.AddOnPointerUpWhileNotInteractableListener(onPointerUp);
    button.AddOnPointerDownListener(onPointerDown);
    button.AddOnPointerDownWhileNotInteractableListener(onPointerDown);
    button.AddDragListener(onDrag);
    button.AddOnClickListener({this, &KivoEventsHubSagaMapLevelNode::OnNodeClicked});
}

void KivoEventsHubSagaMapLevelNode::OnNodeClicked(Vector2) {
    DelegateExtensions::InvokeNullCheck(buttonClickedCallback, levelNumber());
}

Transform& KivoEventsHubSagaMapLevelNode::GetMarkerPosition() {
    return activeButton ? activeButton->GetMarkerPosition() : transform();
}

void KivoEventsHubSagaMapLevelNode::ToggleHighestLevelEffect(bool show, bool hideImmediately) {
    if (activeButton) activeButton->ToggleHighestLevelEffect(show, hideImmediately);
}

bool KivoEventsHubSagaMapLevelNode::DoesHighestLevelEffectRepeat() {
    return activeButton && activeButton->DoesHighestLevelEffectRepeat();
}

void KivoEventsHubSagaMapLevelNode::ToggleStarsVisibility(bool show) { Show(starGroupContainer, show); }

void KivoEventsHubSagaMapLevelNode::SetNumStarsVisible(int visible) {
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

bool KivoEventsHubSagaMapLevelNode::ReadMapState(int& displayedLevel, bool& transitionInProgress) const {
    displayedLevel = 0;
    transitionInProgress = false;
    if (!sagaMapConfigData || !sagaMapConfigData->sagaMapController) return false;
    const auto& controller = *sagaMapConfigData->sagaMapController;
    displayedLevel = controller.currentDisplayedLevel;
    transitionInProgress = controller.isUnlockNextLevelTransitionInProgress;
    return true;
}
