/*
 * Holds the durations, delays, scales and easings from which the score boxes build their tweens.
 * CorvaneTeamScoreBox reads the bid-met and bid-failed groups from its assigned asset, or from a
 * default-constructed one when none is set, so the initialisers here are also the fallback
 * timings. The end-of-round tweens borrow the bid-met transformation timing, so changing it
 * affects both sequences.
 */
#pragma once
#include "engine/scene/DataAsset.h"
#include "ui/tweens/KivoTweenerBase.h"

// Parameter groups of the score boxes' sequences.
struct BidMetAnimationParameters {
    CORVANE_STRUCT(BidMetAnimationParameters)
  public:
    // Length of one leg: the pulse grows for 0.25 seconds and shrinks for another 0.25.
    float firstPulseDuration = 0.25f;
    float firstPulseScaleFactor = 1.5f;
    KivoTweenerBase::TweenEasing firstPulseEaseType = KivoTweenerBase::TweenEasing::QuarticInOut;
    // Counted from the end of the first pulse's growing leg. The defaults give 0.25 + 0.25 = 0.5,
    // just as the pulse is back at rest.
    float transformationStartDelay = 0.25f;
    float transformationDuration = 0.25f;
    KivoTweenerBase::TweenEasing transformationEaseType = KivoTweenerBase::TweenEasing::QuarticInOut;
    // Counted from the start of the transformation, so the second pulse begins at 0.65 while the
    // transformation runs until 0.75.
    float secondPulseStartDelay = 0.15f;
    float secondPulseDuration = 0.25f;
    // Counted from the second pulse's start: the text changes at 0.788, shortly before the peak at
    // 0.9.
    float secondPulseChangeTextDelay = 0.138f;
    float secondPulseScaleFactor = 1.5f;
    KivoTweenerBase::TweenEasing secondPulseEaseType = KivoTweenerBase::TweenEasing::QuarticInOut;
};
struct BidFailedAnimationParameters {
    CORVANE_STRUCT(BidFailedAnimationParameters)
  public:
    // Used when the caller of GetBidFailedSequenceTweens gives no delay of its own.
    float startDelay = 0.5f;
    // Applied twice, to the fade-out and then to the fade-in.
    float fadeDuration = 0.25f;
    KivoTweenerBase::TweenEasing fadeEaseType = KivoTweenerBase::TweenEasing::QuarticInOut;
    // Keeps the sequence open after the fades; the default total is 0.5 + 2 * 0.25 + 0.5 = 1.5
    // seconds.
    float endDelay = 0.5f;
};
struct SandbagAnimationParameters {
    CORVANE_STRUCT(SandbagAnimationParameters)
  public:
    float takeSandbagPulseScale = 1.25f;
    float takeSandbagPulseDuration = 0.2f;
    KivoTweenerBase::TweenEasing takeSandbagPulseEaseType = KivoTweenerBase::TweenEasing::QuadInOut;
    float popInDuration = 1;
    KivoTweenerBase::TweenEasing popInEaseType = KivoTweenerBase::TweenEasing::ElasticOut;
    KivoTweenerBase::TweenEasing popOutEaseType = KivoTweenerBase::TweenEasing::CubeInOut;
};

/// Timings of the score boxes' tweened sequences.
class CorvaneScoreBoxAnimationParameters : public DataAsset {
    CORVANE_OBJECT(CorvaneScoreBoxAnimationParameters, DataAsset)
  public:
    using Easing = KivoTweenerBase::TweenEasing;

    using BidMetAnimationParameters = ::BidMetAnimationParameters;
    using BidFailedAnimationParameters = ::BidFailedAnimationParameters;
    using SandbagAnimationParameters = ::SandbagAnimationParameters;

    float scoreUpdatePulseScale() const { return _scoreUpdatePulseScale; }
    float scoreUpdatePulseDuration() const { return _scoreUpdatePulseDuration; }
    Easing scoreUpdatePulseEaseType() const { return _scoreUpdatePulseEaseType; }
    float risingTextDeltaHeight() const { return _risingTextDeltaHeight; }
    float risingTextEffectDuration() const { return _risingTextEffectDuration; }
    Easing risingTextEffectEaseType() const { return _risingTextEffectEaseType; }
    // The group getters return references into this asset, valid as long as the asset lives.
    const BidMetAnimationParameters& bidMetAnimationParameters() const { return _bidMetAnimationParameters; }
    const BidFailedAnimationParameters& bidFailedAnimationParameters() const { return _bidFailedAnimationParameters; }
    const SandbagAnimationParameters& sandbagAnimationParameters() const { return _sandbagAnimationParameters; }

    float _scoreUpdatePulseScale = 1.25f;
    float _scoreUpdatePulseDuration = 0.2f;
    Easing _scoreUpdatePulseEaseType = Easing::QuarticInOut;
    float _risingTextDeltaHeight = 210;
    float _risingTextEffectDuration = 0.5f;
    Easing _risingTextEffectEaseType = Easing::QuadOut;
    BidMetAnimationParameters _bidMetAnimationParameters;
    BidFailedAnimationParameters _bidFailedAnimationParameters;
    SandbagAnimationParameters _sandbagAnimationParameters;
};
