/*
 * Binds the weekly map's level node to its map: finds the controller, reads the definitions and
 * current level from it, and swaps the button in use. SetLevelData and SetNodeButton both end in
 * UpdateNodeButton, which hands the map's level to the shared ApplyShownButton. Made buttons stay
 * in `buttons` by type, so a type met again is shown instead of cloned. Init has to run before the
 * first SetNodeButton, or the template's own button is not found once another type has replaced
 * it.
 */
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
#include "events/framework/maps/nodes/KivoSagaMapLevelNodeBase.Impl.h"
#include "events/framework/maps/world/KivoSagaMapWorldSpaceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoSagaMapLevelNode) {
    using C = KivoSagaMapLevelNode;
    r.Field("button", &C::button);
    kivo_saga_map_node::ReflectNumberAndStars(r);
}

// Emits the shared bodies for this node; they live in the Impl header, so sources that include
// only the class header link against this instantiation.
template class KivoSagaMapLevelNodeBase<KivoSagaMapLevelNode, KivoSagaMapLevelNodeButton>;

using kivo_saga_map_node::Show;

Shared<KivoSagaMapDefinitions> KivoSagaMapLevelNode::sagaMapDefinitions() const {
    KivoSagaMapWorldSpaceController* map = KivoSagaMapWorldSpaceController::Of(*this);
    return map && map->sagaMapConfigData ? map->sagaMapConfigData->sagaMapDefinitions : nullptr;
}

// Without a map the outputs still get values, 0 and false, so callers that ignore the result pass
// on defined ones.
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
    // Done on each call, not just for a new number: the definitions are reached through the map
    // and may have been null when the number was written.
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
            // A clone without the button component cannot be shown, so it is destroyed and the
            // previous button stays in use.
            if (clone && !made) Destroy(clone);
            if (made) {
                Show(button, false);
                made->transform().SetAsFirstSibling();
                // HookIntoPointerEvents reaches just the button shown at the time; a clone made
                // later gets the stored callbacks here.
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

void KivoSagaMapLevelNode::UpdateNodeButton(bool unlockTransitionInProgress, bool animate, bool sagaMapShown) {
    int current = 0;
    // The map's own transition flag is dropped in favour of the argument: PlayUnlockAnimation
    // redraws with false to end the locked look, whatever the map still reports.
    bool ignored = false;
    if (!ReadMapState(current, ignored)) return;
    ApplyNodeButton(current, unlockTransitionInProgress, animate, sagaMapShown);
}

void KivoSagaMapLevelNode::ApplyNodeButton(int currentLevel, bool unlockTransitionInProgress, bool animate,
                                           bool sagaMapShown) {
    ApplyShownButton(currentLevel, unlockTransitionInProgress, animate, sagaMapShown);
}

void KivoSagaMapLevelNode::RefreshAllNodeButtonTypeStates() {
    for (const Ref<NodeButton>& made : buttons.Values())
        if (made) made->UpdateState(levelNumber(), NodeState::Default, true);
}
