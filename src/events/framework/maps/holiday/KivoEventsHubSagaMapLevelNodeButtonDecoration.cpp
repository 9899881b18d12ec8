/*
 * Paints a holiday decoration node from its level's record and stands its card on the level's
 * decoration spot. UpdateState stores the level first, because Record and Spot both look things up
 * by displayedLevelNumber, and then UpdateVisualState tints the parts, picks which ones show and
 * moves the card. PlayUnlockAnimation uses the same spot as the target of the card's reveal. The
 * record and the spot can each be absent, and the two cases are handled apart.
 */
#include "events/framework/maps/holiday/KivoEventsHubSagaMapLevelNodeButtonDecoration.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "engine/text/TextMesh.h"
#include "events/framework/maps/holiday/KivoHolidayEventsSagaMapConfigData.h"
#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapScrollerElement.h"
#include "events/framework/maps/scrollview/KivoEventsHubSagaMapWorldSpaceScrollView.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoEventsHubSagaMapLevelNodeButtonDecoration) { KivoSagaMapDecorationButtonParts::ReflectFields(r); }

namespace {
// Switches the part's whole node, so whatever else sits on that node goes with it. Parts that are
// not set are skipped.
template <class Comp>
void Show(const Ref<Comp>& part, bool shown) {
    if (part) part->node().SetActive(shown);
}
void Tint(const Ref<SpriteRenderer>& sprite, const Color& color) {
    if (sprite) sprite->color = color;
}
}  // namespace

// Null covers a map that is not a holiday map, one without a controller, and a level whose entry
// is missing or empty. The map's Shared entry owns the record, so use the pointer at once and do
// not store it.
const SagaMapDecorationNodeConfigData* KivoEventsHubSagaMapLevelNodeButtonDecoration::Record() const {
    auto* holiday = dynamic_cast<KivoHolidayEventsSagaMapConfigData*>(sagaMapConfigData.get());
    if (!holiday || !holiday->sagaMapController) return nullptr;
    auto it = holiday->decorationNodeLevelConfigData.find(displayedLevelNumber);
    return it == holiday->decorationNodeLevelConfigData.end() || !it->second ? nullptr : it->second.get();
}

Transform* KivoEventsHubSagaMapLevelNodeButtonDecoration::Spot() const {
    if (!sagaMapConfigData || !sagaMapConfigData->sagaMapController) return nullptr;
    const auto& view = sagaMapConfigData->sagaMapController->sagaMapWorldSpaceScrollView;
    if (!view) return nullptr;
    Ref<KivoEventsHubSagaMapScrollerElement> element = view->GetScrollerElementForLevel(displayedLevelNumber);
    Ref<KivoEventsHubSagaMapLevelNode> node = view->GetNodeForLevel(displayedLevelNumber);
    return element && node ? element->GetDecorationTransformForNode(*node) : nullptr;
}

// The force flag is ignored. The parent class skips an unchanged state, but here a repeated call
// must still move the card to where the spot is now.
void KivoEventsHubSagaMapLevelNodeButtonDecoration::UpdateState(int levelNumber, NodeState state, bool) {
    if (levelNumber != displayedLevelNumber) {
        displayedLevelNumber = levelNumber;
        UpdateLevelNumberText(levelNumber);
    }
    currentState = state;
    UpdateVisualState(state);
}

void KivoEventsHubSagaMapLevelNodeButtonDecoration::UpdateVisualState(NodeState state) {
    const SagaMapDecorationNodeConfigData* record = Record();
    // With no record the node keeps the look it had, card included.
    if (!record) return;
    Tint(baseSprite, record->baseColor);
    Tint(ringSprite, record->ringColor);
    Tint(shadowSprite, record->shadowColor);
    Tint(centerSprite, record->centerSpriteColor);
    for (const Ref<SpriteRenderer>& lock : lockSprites) Tint(lock, record->lockColor);
    // A state that is neither Locked nor Achieved gets the in-progress colour.
    Tint(outlineSprite, state == NodeState::Locked     ? record->outlineLockedColor
                        : state == NodeState::Achieved ? record->outlineAchievedColor
                                                       : record->outlineInProgressColor);
    Tint(nodeCompletedSprite, record->nodeCompleteIconColor);
    Tint(nodeIncompleteSprite, record->nodeInCompleteIconColor);
    // A record without a picture leaves the one already on the renderer.
    if (cardFrontSprite && record->cardFrontSprite) cardFrontSprite->sprite = record->cardFrontSprite;
    if (cardBackSprite && record->cardBackSprite) cardBackSprite->sprite = record->cardBackSprite;
    Tint(cardBackSprite, record->cardBackSpriteColor);
    Tint(cardBackOutlineSprite, record->cardBackOutlineColor);

    // Locked shows the incomplete icon and the card back. Unlocked shows the completed icon,
    // centre, number, ring and card front; Achieved shows the same with the marker in place of the
    // ring.
    const bool locked = state == NodeState::Locked;
    const bool reached = state == NodeState::Unlocked || state == NodeState::Achieved;
    Show(nodeIncompleteSprite, locked);
    Show(nodeCompletedSprite, !locked);
    Show(centerSprite, !locked);
    Show(levelNumberText, !locked);
    Show(ringSprite, state == NodeState::Unlocked);
    Show(achievedMarker, state == NodeState::Achieved);
    // Hidden even when locked, since nodeIncompleteSprite marks that state here.
    if (lockParent) lockParent->SetActive(false);

    // The card stands on the level's spot: its back until the level is reached, its front after.
    if (Transform* spot = Spot()) {
        for (const Ref<Transform>& part : {cardBackContainerTransform, cardFrontTransform}) {
            if (!part) continue;
            part->setPosition(spot->position());
            part->setRotation(spot->rotation());
        }
    }
    if (cardFrontTransform) {
        cardFrontTransform->node().SetActive(reached);
        // Sets the scale afresh on each draw, so one left from earlier does not stay.
        if (reached) cardFrontTransform->setLocalScale(Vector3::one() * cardFrontDefaultScale);
    }
    if (cardBackContainerTransform) cardBackContainerTransform->node().SetActive(!reached);
}

void KivoEventsHubSagaMapLevelNodeButtonDecoration::PlayUnlockAnimation(float onCompleteDelay,
                                                                        OnCompleteCallback onComplete) {
    Transform* spot = Spot();
    // There is nowhere to reveal the card to, so the front is hidden and the callback runs without
    // waiting for onCompleteDelay.
    if (!spot) {
        Show(cardFrontTransform, false);
        DelegateExtensions::InvokeNullCheck(onComplete);
        return;
    }
    const Vector3 from = GetNodeButtonScaleTweenTransform().position();
    const float turn = spot->rotation().eulerAngles().z;
    // The callback is moved away here, so it must not be used after this call. The last argument
    // hides the card back when the effect invokes it.
    decorationRevealSequence = KivoSagaMapNodeButtonEffects::PlayDecorationReveal(
        *this, Card(), from, spot->position(), turn, onCompleteDelay, std::move(onComplete),
        {this, [this] { Show(cardBackContainerTransform, false); }});
}

// Both the start of the reveal and SetNodeButtonLocalScale go through here, so they agree on which
// transform is the node. Without a container it is the button's own.
Transform& KivoEventsHubSagaMapLevelNodeButtonDecoration::GetNodeButtonScaleTweenTransform() {
    return nodeContainerTransform ? *nodeContainerTransform : transform();
}

void KivoEventsHubSagaMapLevelNodeButtonDecoration::SetNodeButtonLocalScale(Vector3 scale) {
    GetNodeButtonScaleTweenTransform().setLocalScale(scale);
}
