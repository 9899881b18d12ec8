#include "events/framework/maps/buttons/KivoSagaMapLevelNodeButtonDecoration.h"

#include <cmath>

#include "core/timers/KivoTimerManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "engine/text/TextMesh.h"
#include "events/framework/maps/buttons/KivoSagaMapNodeButtonEffects.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoSagaMapLevelNodeButtonDecoration) {
    using C = KivoSagaMapLevelNodeButtonDecoration;
    r.Field("nodeContainerTransform", &C::nodeContainerTransform);
    r.Field("nodeIncompleteSprite", &C::nodeIncompleteSprite);
    r.Field("nodeCompletedSprite", &C::nodeCompletedSprite);
    r.Field("cardBackContainerTransform", &C::cardBackContainerTransform);
    r.Field("cardBackSprite", &C::cardBackSprite);
    r.Field("cardBackOutlineSprite", &C::cardBackOutlineSprite);
    r.Field("cardFrontTransform", &C::cardFrontTransform);
    r.Field("cardFrontSprite", &C::cardFrontSprite);
    r.Field("cardExpandScale", &C::cardExpandScale);
    r.Field("cardExpandDuration", &C::cardExpandDuration);
    r.Field("cardExpandDelay", &C::cardExpandDelay);
    r.Field("cardExpandEasing", &C::cardExpandEasing);
    r.Field("cardFrontDefaultScale", &C::cardFrontDefaultScale);
    r.Field("cardShrinkDuration", &C::cardShrinkDuration);
    r.Field("cardShrinkDelay", &C::cardShrinkDelay);
    r.Field("cardShrinkEasing", &C::cardShrinkEasing);
    r.Field("slingTweenDuration", &C::slingTweenDuration);
    r.Field("slingTweenDelay", &C::slingTweenDelay);
    r.Field("slingRotationDegree", &C::slingRotationDegree);
    r.Field("slingRotationEasing", &C::slingRotationEasing);
    r.Field("cardToSpotTweenDuration", &C::cardToSpotTweenDuration);
    r.Field("cardToSpotPositionTweenEasing", &C::cardToSpotPositionTweenEasing);
    r.Field("cardToSpotRotationTweenEasing", &C::cardToSpotRotationTweenEasing);
    r.Field("cardToSpotAudioDelay", &C::cardToSpotAudioDelay);
    r.Field("decorationUnlockedParticleEffect", &C::decorationUnlockedParticleEffect);
}

namespace {
template <class Comp>
void Show(const Ref<Comp>& part, bool shown) {
    if (part) part->node().SetActive(shown);
}
}  // namespace

void KivoSagaMapLevelNodeButtonDecoration::UpdateState(int levelNumber, NodeState state, bool) {
    if (levelNumber != displayedLevelNumber) {
        displayedLevelNumber = levelNumber;
        UpdateLevelNumber(levelNumber);
    }
    currentState = state;
    UpdateState(state);
}

void KivoSagaMapLevelNodeButtonDecoration::UpdateState(NodeState state) {
    // TODO(weekly): the card front from the weekly events manager's GetDecorationTextureByLevel (displayedLevelNumber)
    // TODO(events): the weekly map theme's node and card colours, and the card placed on the element's decoration spot
    // (GetDecorationTransformForNode through the weekly controller's scroll view), the front shown there once reached
    const bool locked = state == NodeState::Locked;
    Show(nodeIncompleteSprite, locked);
    Show(nodeCompletedSprite, !locked);
    Show(centerSprite, !locked);
    Show(levelNumberText, !locked);
    Show(ringSprite, state == NodeState::Unlocked);
    Show(achievedMarker, state == NodeState::Achieved);
}

void KivoSagaMapLevelNodeButtonDecoration::PlayUnlockAnimation(float onCompleteDelay, OnCompleteCallback onComplete) {
    // TODO(events): the scroller element and node of the level through the weekly controller's scroll view, then
    // PlayDecorationReveal from the node onto the element's decoration spot for it
    Show(cardFrontTransform, false);
    DelegateExtensions::InvokeNullCheck(onComplete);
}

KivoSagaMapDecorationCard KivoSagaMapLevelNodeButtonDecoration::Card() const {
    KivoSagaMapDecorationCard card;
    card.front = cardFrontTransform.get();
    card.frontSprite = cardFrontSprite.get();
    card.burst = decorationUnlockedParticleEffect.get();
    card.expandScale = cardExpandScale;
    card.expandDuration = cardExpandDuration;
    card.expandDelay = cardExpandDelay;
    card.expandEasing = cardExpandEasing;
    card.restScale = cardFrontDefaultScale;
    card.shrinkDuration = cardShrinkDuration;
    card.shrinkDelay = cardShrinkDelay;
    card.shrinkEasing = cardShrinkEasing;
    card.slingDuration = slingTweenDuration;
    card.slingDelay = slingTweenDelay;
    card.slingDegree = slingRotationDegree;
    card.slingEasing = slingRotationEasing;
    card.flightDuration = cardToSpotTweenDuration;
    card.flightPositionEasing = cardToSpotPositionTweenEasing;
    card.flightRotationEasing = cardToSpotRotationTweenEasing;
    card.landingAudioDelay = cardToSpotAudioDelay;
    return card;
}

void KivoSagaMapLevelNodeButtonDecoration::PlayDecorationReveal(Vector3 P, Vector3 S, float spotRotation,
                                                                float onCompleteDelay, OnCompleteCallback onComplete) {
    decorationRevealSequence = KivoSagaMapNodeButtonEffects::PlayDecorationReveal(
        *this, Card(), P, S, spotRotation, onCompleteDelay, std::move(onComplete), {});
}

Transform& KivoSagaMapLevelNodeButtonDecoration::GetNodeButtonScaleTweenTransform() {
    return nodeContainerTransform ? *nodeContainerTransform : transform();
}

void KivoSagaMapLevelNodeButtonDecoration::SetNodeButtonLocalScale(Vector3 scale) {
    GetNodeButtonScaleTweenTransform().setLocalScale(scale);
}
