/*
 * Runs one level node of an events-hub map: its number, and the button that suits the level's
 * type. Setting a level picks a type, SetNodeButton shows the matching button, and the map
 * controller's state then decides how that button is drawn. Buttons are made on first need and
 * kept by type, so the hidden ones must be kept up to date along with the active one. Config,
 * definitions and controller may each be absent, and the methods then skip what depends on them.
 */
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
#include "events/framework/maps/nodes/KivoSagaMapLevelNodeBase.Impl.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoEventsHubSagaMapLevelNode) { kivo_saga_map_node::ReflectNumberAndStars(r); }

// The base's method bodies come from its Impl header and are compiled for this node type here, so
// users of the node can do with the plain header.
template class KivoSagaMapLevelNodeBase<KivoEventsHubSagaMapLevelNode, KivoEventsHubSagaMapNodeButtonBase>;

using kivo_saga_map_node::Show;

Shared<KivoEventsHubSagaMapDefinitions> KivoEventsHubSagaMapLevelNode::sagaMapDefinitions() const {
    return sagaMapConfigData ? sagaMapConfigData->sagaMapDefinitions : nullptr;
}

void KivoEventsHubSagaMapLevelNode::Init(Shared<KivoEventsHubSagaMapConfigData> config) {
    sagaMapConfigData = std::move(config);
    buttons.Clear();
    // No real index equals -1, so the first SetLevelData counts as a change even for index 0 and
    // picks a button.
    levelIndex = -1;
    ToggleStarsVisibility(false);
}

void KivoEventsHubSagaMapLevelNode::SetSagaMapConfigData(Shared<KivoEventsHubSagaMapConfigData> config) {
    sagaMapConfigData = std::move(config);
    // Hidden buttons get the new config too, because SetNodeButton may show one again without
    // another Init.
    for (const auto& [type, button] : buttons)
        if (button) button->SetSagaMapConfigData(sagaMapConfigData);
}

void KivoEventsHubSagaMapLevelNode::UpdateLeveNodeWithCurrentConfig() {
    // Each button is refreshed in the state it already has; the call after the loop then brings
    // the active one in line with the map.
    for (const Ref<NodeButton>& button : buttons.Values())
        if (button) button->UpdateState(levelNumber(), button->currentState, true);
    UpdateActiveNodeButton(false, false, false);
}

void KivoEventsHubSagaMapLevelNode::SetLevelData(int newLevelIndex) {
    // The button type is chosen again only when the index changes. Font size and button state are
    // refreshed on each call, since the definitions or the map's progress may have changed while
    // the level stayed the same.
    if (newLevelIndex != levelIndex) {
        levelIndex = newLevelIndex;
        if (numberText) numberText->setText(Format("{0:N0}", levelNumber()));
        UpdateNodeButtonType(false, false);
    }
    RefreshNumberText();
    int displayed = 0;
    bool transition = false;
    // The result can be ignored: on failure transition stays false, and UpdateActiveNodeButton
    // makes the same check itself.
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
    // The lower limit is at most half the largest size, which leaves the text room to shrink. With
    // a largest size of 40, a minimum of 30 drops to 20, while one of 12 stays.
    settings.minSize = std::min(settings.minSize, largest * 0.5f);
    numberText->setSettings(settings);
}

// Later rules override earlier ones: the level's entry in the special locations, then the forced
// normal type, then the emptied shop. The shop check is given the button active before the switch.
void KivoEventsHubSagaMapLevelNode::UpdateNodeButtonType(bool sagaMapShown, bool forceNormalType) {
    NodeType type = NodeType::Normal;
    if (sagaMapConfigData) type = sagaMapConfigData->specialNodeLocations.GetOr(levelNumber(), NodeType::Normal);
    if (forceNormalType) type = NodeType::Normal;
    // A souvenir shop already emptied is drawn as a plain node.
    if (KivoTravelSouvenirEventsManager::IsFeatureAvailable() &&
        KivoTravelSouvenirEventsManager::instance()->HasShopNodeBeenAchieved(type, activeButton.get(), levelNumber()))
        type = NodeType::Normal;
    SetNodeButton(type, sagaMapShown);
}

void KivoEventsHubSagaMapLevelNode::SetNodeButton(NodeType type, bool sagaMapShown) {
    if (!activeButton || activeButton->type() != type) {
        // A type shown before is brought back instead of built again, so going from Normal to
        // Badge and back makes two buttons, not three.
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
                    // An unknown type keeps the present button and also skips the state refresh at
                    // the end.
                    return;
            }
            Node* clone = source ? Instantiate(source, &node()) : nullptr;
            NodeButton* made = clone ? clone->GetComponent<NodeButton>() : nullptr;
            // A clone without a button component would otherwise stay behind as a stray child of
            // this node.
            if (clone && !made) Destroy(clone);
            if (made) {
                // The old button is hidden only once its replacement exists, so a missing template
                // leaves it on show.
                Show(activeButton, false);
                made->transform().SetAsFirstSibling();
                made->Init(sagaMapConfigData);
                AssignButtonCallbacks(*made);
                // Filed under the type the button reports, not the one asked for. A template's
                // button must therefore report the type of its case above, or later calls would
                // not find it and would build another.
                buttons.Set(made->type(), Ref<NodeButton>(made));
                activeButton = made;
                Show(activeButton, true);
            }
        }
    }
    // Runs even when the type did not change, so calling with the same type still refreshes the
    // button.
    int displayed = 0;
    bool transition = false;
    ReadMapState(displayed, transition);
    UpdateActiveNodeButton(transition, false, sagaMapShown);
}

void KivoEventsHubSagaMapLevelNode::UpdateActiveNodeButton(bool unlockTransitionInProgress, bool animate,
                                                           bool sagaMapShown) {
    int displayed = 0;
    bool ignored = false;
    // Without a controller the button keeps its look. The transition flag read here is dropped
    // because the caller's argument decides, and some callers pass false on purpose.
    if (!ReadMapState(displayed, ignored)) return;
    ApplyActiveNodeButton(displayed, unlockTransitionInProgress, animate, sagaMapShown);
}

// Takes the displayed level as an argument, so a caller can draw the button for a level other than
// the controller's current one.
void KivoEventsHubSagaMapLevelNode::ApplyActiveNodeButton(int displayedLevel, bool unlockTransitionInProgress,
                                                          bool animate, bool sagaMapShown) {
    ApplyShownButton(displayedLevel, unlockTransitionInProgress, animate, sagaMapShown);
}

bool KivoEventsHubSagaMapLevelNode::ReadMapState(int& displayedLevel, bool& transitionInProgress) const {
    // Both outputs are cleared before the check, so callers that ignore the result get 0 and false
    // instead of old values.
    displayedLevel = 0;
    transitionInProgress = false;
    if (!sagaMapConfigData || !sagaMapConfigData->sagaMapController) return false;
    const auto& controller = *sagaMapConfigData->sagaMapController;
    displayedLevel = controller.currentDisplayedLevel;
    transitionInProgress = controller.isUnlockNextLevelTransitionInProgress;
    return true;
}
