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
void Wait(Lifetime& owner, float seconds, std::function<void()> then) {
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    if (!timers) {
        then();
        return;
    }
    timers->StartCountdownTimer(seconds, {&owner, [then](KivoTimerBase&) { then(); }});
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

void KivoSagaMapLevelNodeButtonDecoration::PlayDecorationReveal(Vector3 P, Vector3 S, float spotRotation,
                                                                float onCompleteDelay, OnCompleteCallback onComplete) {
    if (!cardFrontTransform) {
        DelegateExtensions::InvokeNullCheck(onComplete);
        return;
    }
    float z = std::fmod(spotRotation, 360.0f);
    if (z < 0) z += 360;
    if (z > 180) z -= 360;

    KivoSagaMapNodeButtonEffects::PlayCoreSound(&KivoCoreAudioHooks::sagaMapDecorationNodeUnlock);
    Transform& card = *cardFrontTransform;
    card.setPosition(P);
    card.setLocalScale(Vector3::zero());
    card.setLocalRotation(Quaternion::identity());
    card.node().SetActive(true);
    if (cardFrontSprite) cardFrontSprite->sortingOrder = DECORATION_FRONT_ANIMATION_SORTING_LAYER;

    const float d1 = cardExpandDelay;
    const float d2 = d1 + cardExpandDuration + cardShrinkDelay;
    const float d3 = d2 + cardShrinkDuration + slingTweenDelay;
    const float d4 = d3 + slingTweenDuration;
    const Vector3 M{P.x + (S.x - P.x) * 0.5f, P.y + (S.y - P.y) * 0.5f, 0};
    const float tilt = z < 0 ? std::fabs(slingRotationDegree) : -std::fabs(slingRotationDegree);
    const Ref<Transform> target(&card);
    const Vector3 e{cardExpandScale, cardExpandScale, cardExpandScale};
    const Vector3 rest{cardFrontDefaultScale, cardFrontDefaultScale, cardFrontDefaultScale};

    auto expand = KivoScaleTweener::GetPooledTween(
        Vector3::zero(), e, target, false, cardExpandDuration, d1, cardExpandEasing,
        {this, [this] {
             if (decorationUnlockedParticleEffect) decorationUnlockedParticleEffect->Play();
             KivoSagaMapNodeButtonEffects::PlayCoreSound(&KivoCoreAudioHooks::sagaMapDecorationReveal);
         }});
    auto shrink = KivoScaleTweener::GetPooledTween(e, rest, target, false, cardShrinkDuration, d2, cardShrinkEasing);
    auto swing = KivoPositionTweener::GetPooledTween(P, M, target, true, slingTweenDuration, d3, TweenEasing::BackIn);
    swing->onTweenBegan += Delegate<void()>{
        this, [] { KivoSagaMapNodeButtonEffects::PlayCoreSound(&KivoCoreAudioHooks::sagaMapDecorationMovement); }};
    auto swingTurn = KivoRotationTweener::GetPooledTween(Vector3::zero(), {0, 0, tilt}, target, false,
                                                         slingTweenDuration, d3, slingRotationEasing);
    auto flight = KivoPositionTweener::GetPooledTween(M, S, target, true, cardToSpotTweenDuration, d4,
                                                      cardToSpotPositionTweenEasing);
    auto flightTurn = KivoRotationTweener::GetPooledTween(Vector3::zero(), {0, 0, z}, target, false,
                                                          cardToSpotTweenDuration, d4, cardToSpotRotationTweenEasing);

    decorationRevealSequence = MakeShared<KivoTweenSequenceController>();
    decorationRevealSequence->AddTweeners({expand, shrink, swing, swingTurn, flight, flightTurn});
    decorationRevealSequence->onSequenceCompleted = {this, [this](bool, bool) {
                                                         if (cardFrontSprite)
                                                             cardFrontSprite->sortingOrder =
                                                                 DECORATION_FRONT_DEFAULT_SORTING_LAYER;
                                                     }};
    decorationRevealSequence->StartSequence();

    const float landing = d4 + cardToSpotTweenDuration;
    Wait(*this, landing + cardToSpotAudioDelay,
         [] { KivoSagaMapNodeButtonEffects::PlayCoreSound(&KivoCoreAudioHooks::sagaMapDecorationCardLand); });
    Wait(*this, landing + std::max(cardToSpotAudioDelay, 0.0f) + onCompleteDelay,
         [onComplete] { DelegateExtensions::InvokeNullCheck(onComplete); });
}

Transform& KivoSagaMapLevelNodeButtonDecoration::GetNodeButtonScaleTweenTransform() {
    return nodeContainerTransform ? *nodeContainerTransform : transform();
}

void KivoSagaMapLevelNodeButtonDecoration::SetNodeButtonLocalScale(Vector3 scale) {
    GetNodeButtonScaleTweenTransform().setLocalScale(scale);
}
