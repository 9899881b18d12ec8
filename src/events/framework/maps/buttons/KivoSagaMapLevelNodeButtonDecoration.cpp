/*
 * Draws a decoration node together with its card, which stands on a separate spot found through
 * the map's scroll view. An update stores the level first, because both the card picture and the
 * spot are looked up by it, then paints, places the card and shows the parts for the state. The
 * unlock finds the same spot and hands node position, spot and card description to the shared
 * reveal, keeping the returned sequence. Scaling is directed at the node's container instead of
 * the whole button.
 */
#include "events/framework/maps/buttons/KivoSagaMapLevelNodeButtonDecoration.h"

#include <cmath>

#include "core/timers/KivoTimerManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "engine/text/TextMesh.h"
#include "events/framework/maps/buttons/KivoSagaMapNodeButtonEffects.h"
#include "events/framework/maps/nodes/KivoSagaMapLevelNode.h"
#include "events/framework/maps/scroller/KivoSagaMapScrollerElement.h"
#include "events/framework/maps/scrollview/KivoSagaMapWorldSpaceScrollView.h"
#include "events/framework/maps/world/KivoSagaMapWorldSpaceController.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"
#include "weekly/events/data/KivoWeeklyEventDefinition.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

REFLECT(KivoSagaMapLevelNodeButtonDecoration) { KivoSagaMapDecorationButtonParts::ReflectFields(r); }

namespace {
template <class Comp>
void Show(const Ref<Comp>& part, bool shown) {
    if (part) part->node().SetActive(shown);
}
}  // namespace

// The force flag is ignored, since the spot or the card picture may become available while level
// and state stay the same; a skipped redraw would leave the card misplaced or unpainted.
void KivoSagaMapLevelNodeButtonDecoration::UpdateState(int levelNumber, NodeState state, bool) {
    if (levelNumber != displayedLevelNumber) {
        displayedLevelNumber = levelNumber;
        UpdateLevelNumber(levelNumber);
    }
    currentState = state;
    UpdateState(state);
}

Transform* KivoSagaMapLevelNodeButtonDecoration::Spot() const {
    KivoSagaMapWorldSpaceController* map = KivoSagaMapWorldSpaceController::Of(*this);
    if (!map || !map->sagaMapWorldSpaceScrollView) return nullptr;
    const auto& view = map->sagaMapWorldSpaceScrollView;
    // The spot belongs to the strip piece that carries the level, so both that piece and the
    // level's node are needed; if either is missing the result is null and callers treat the spot
    // as not laid out.
    auto* element =
        CastComponent<KivoSagaMapScrollerElement>(view->GetScrollerElementForLevel(displayedLevelNumber).get());
    Ref<KivoSagaMapLevelNode> node = view->GetNodeForLevel(displayedLevelNumber);
    return element && node ? element->GetDecorationTransformForNode(*node) : nullptr;
}

void KivoSagaMapLevelNodeButtonDecoration::UpdateState(NodeState state) {
    if (Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance(); weekly && cardFrontSprite) {
        // The postcard is a whole texture; a sprite is made only when the level's texture changes.
        Shared<Texture> front = weekly->GetDecorationTextureByLevel(displayedLevelNumber);
        // A reference to the renderer's own sprite: its scale is read while the new sprite is
        // being made, before the assignment replaces it. With no sprite yet, 100 pixels per unit
        // is used, so a 300-pixel picture is 3 units wide.
        const Shared<Sprite>& now = cardFrontSprite->sprite;
        if (front && !(now && now->texture() == front))
            cardFrontSprite->sprite = Sprite::Create(front, Rect(0, 0, float(front->width()), float(front->height())),
                                                     {0.5f, 0.5f}, now ? now->pixelsPerUnit() : 100.0f);
    }
    // Without a theme the colours stay as they are, while placement and visibility below still
    // follow the state.
    if (Shared<KivoEventMapTheme> theme = MapTheme()) {
        auto tint = [](const Ref<SpriteRenderer>& sprite, const Color& color) {
            if (sprite) sprite->color = color;
        };
        tint(shadowSprite, theme->nodeDarkColor);
        tint(baseSprite, theme->nodeBaseColor);
        tint(ringSprite, theme->nodeOuterCircleColor);
        tint(centerSprite, theme->decorationNodeCenterColor);
        for (const Ref<SpriteRenderer>& lock : lockSprites) tint(lock, theme->nodeDarkColor);
        tint(outlineSprite, state == NodeState::Achieved ? theme->nodeOutlineFilledColor
                            : state == NodeState::Locked ? theme->nodeOutlineColor
                                                         : theme->StartColor);
        tint(nodeCompletedSprite, theme->decorationNodeIconUnlockedColor);
        tint(nodeIncompleteSprite, theme->decorationNodeIconLockedColor);
        tint(cardBackSprite, theme->decorationCardBackColor);
        tint(cardBackOutlineSprite, theme->decorationCardBackOutlineColor);
    }
    // The card back waits on the level's spot; once the level is reached the front stands there.
    if (Transform* spot = Spot()) {
        if (cardBackContainerTransform) {
            cardBackContainerTransform->setPosition(spot->position());
            cardBackContainerTransform->setRotation(spot->rotation());
        }
        if (cardFrontTransform) {
            // Default does not count as reached, so the front stays hidden until a real state
            // arrives.
            const bool reached = state == NodeState::Unlocked || state == NodeState::Achieved;
            cardFrontTransform->node().SetActive(reached);
            if (reached) {
                cardFrontTransform->setPosition(spot->position());
                cardFrontTransform->setRotation(spot->rotation());
                // Position and rotation are taken from the spot but its scale is not; the front
                // gets its own rest size, which also undoes a size left by a reveal.
                cardFrontTransform->setLocalScale(Vector3::one() * cardFrontDefaultScale);
            }
        }
    }
    // Tests for Locked alone, so Default shows the completed icon, centre and number, though the
    // card front above is hidden for it.
    const bool locked = state == NodeState::Locked;
    Show(nodeIncompleteSprite, locked);
    Show(nodeCompletedSprite, !locked);
    Show(centerSprite, !locked);
    Show(levelNumberText, !locked);
    Show(ringSprite, state == NodeState::Unlocked);
    Show(achievedMarker, state == NodeState::Achieved);
}

void KivoSagaMapLevelNodeButtonDecoration::PlayUnlockAnimation(float onCompleteDelay, OnCompleteCallback onComplete) {
    Transform* spot = Spot();
    // The delay is dropped on this path, so the callback is invoked before the method returns.
    if (!spot) {
        Show(cardFrontTransform, false);
        DelegateExtensions::InvokeNullCheck(onComplete);
        return;
    }
    // Passes only the turn about z: a spot turned 15 degrees in the plane gives 15, and a tilt
    // about x or y is left out of the reveal.
    PlayDecorationReveal(transform().position(), spot->position(), spot->rotation().eulerAngles().z, onCompleteDelay,
                         std::move(onComplete));
}

void KivoSagaMapLevelNodeButtonDecoration::PlayDecorationReveal(Vector3 P, Vector3 S, float spotRotation,
                                                                float onCompleteDelay, OnCompleteCallback onComplete) {
    // Card() copies the timings now, so later changes to those fields do not reach this reveal.
    // The stored sequence takes the place of the one from an earlier call.
    decorationRevealSequence = KivoSagaMapNodeButtonEffects::PlayDecorationReveal(
        *this, Card(), P, S, spotRotation, onCompleteDelay, std::move(onComplete), {});
}

// Falls back to the whole button when the content has no container; the card is then scaled too if
// it sits below the button.
Transform& KivoSagaMapLevelNodeButtonDecoration::GetNodeButtonScaleTweenTransform() {
    return nodeContainerTransform ? *nodeContainerTransform : transform();
}

void KivoSagaMapLevelNodeButtonDecoration::SetNodeButtonLocalScale(Vector3 scale) {
    // Goes through the getter so that a direct set and a scale tween act on the same transform.
    GetNodeButtonScaleTweenTransform().setLocalScale(scale);
}
