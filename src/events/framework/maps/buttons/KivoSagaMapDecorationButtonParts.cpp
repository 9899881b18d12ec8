/*
 * Gathers the button's card parts and reveal timings into one description that the shared reveal
 * takes, filled afresh on each call.
 */
#include "events/framework/maps/buttons/KivoSagaMapDecorationButtonParts.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "ui/tweens/KivoTweenSequenceController.h"

KivoSagaMapDecorationCard KivoSagaMapDecorationButtonParts::Card() const {
    KivoSagaMapDecorationCard card;
    card.front = cardFrontTransform.get();
    card.frontSprite = cardFrontSprite.get();
    card.burst = decorationUnlockedParticleEffect.get();
    card.expandScale = cardExpandScale;
    card.expandDuration = cardExpandDuration;
    card.expandDelay = cardExpandDelay;
    card.expandEasing = cardExpandEasing;
    // The same field scales a front that UpdateState puts straight on its spot, so both agree on
    // the rest size: 1.2 by default, after an expansion to 1.5.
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
    // Counted from the end of the flight: with the defaults, 0.7 - 0.2 puts the sound 0.5 into it.
    card.landingAudioDelay = cardToSpotAudioDelay;
    return card;
}
