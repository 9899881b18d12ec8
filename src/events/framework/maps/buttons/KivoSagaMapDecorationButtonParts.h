#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "events/framework/maps/buttons/KivoSagaMapNodeButtonEffects.h"
#include "ui/tweens/KivoTweenerBase.h"

class KivoTweenSequenceController;
class ParticleSystem;
class SpriteRenderer;
class Transform;

/// The card of a decoration node and the timings of its reveal, as both maps' decoration buttons
/// hold them in content.
struct KivoSagaMapDecorationButtonParts {
    using TweenEasing = KivoTweenerBase::TweenEasing;

    /// Scaled on the current level in place of the whole button, so the card keeps its size.
    Ref<Transform> nodeContainerTransform;
    Ref<SpriteRenderer> nodeIncompleteSprite;
    Ref<SpriteRenderer> nodeCompletedSprite;
    Ref<Transform> cardBackContainerTransform;
    Ref<SpriteRenderer> cardBackSprite;
    Ref<SpriteRenderer> cardBackOutlineSprite;
    Ref<Transform> cardFrontTransform;
    Ref<SpriteRenderer> cardFrontSprite;
    float cardExpandScale = 1.5f;
    float cardExpandDuration = 0.2f;
    float cardExpandDelay = 0.3f;
    TweenEasing cardExpandEasing = TweenEasing::Linear;
    float cardFrontDefaultScale = 1.2f;
    float cardShrinkDuration = 0.2f;
    float cardShrinkDelay = 0;
    TweenEasing cardShrinkEasing = TweenEasing::Linear;
    float slingTweenDuration = 0.7f;
    float slingTweenDelay = 0.4f;
    float slingRotationDegree = 4;
    TweenEasing slingRotationEasing = TweenEasing::ExpoOut;
    float cardToSpotTweenDuration = 0.7f;
    TweenEasing cardToSpotPositionTweenEasing = TweenEasing::ExpoOut;
    TweenEasing cardToSpotRotationTweenEasing = TweenEasing::ExpoOut;
    /// The landing sound's offset from the end of the flight.
    float cardToSpotAudioDelay = -0.2f;
    Ref<ParticleSystem> decorationUnlockedParticleEffect;
    /// The running reveal.
    Shared<KivoTweenSequenceController> decorationRevealSequence;

    /// The card and its reveal as the shared reveal plays them.
    KivoSagaMapDecorationCard Card() const;

    /// Registers the fields above on a button class that holds them.
    template <class Reflector>
    static void ReflectFields(Reflector& r) {
        using C = KivoSagaMapDecorationButtonParts;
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
};
