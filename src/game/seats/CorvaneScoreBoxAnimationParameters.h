#pragma once
#include "engine/scene/DataAsset.h"
#include "ui/tweens/KivoTweenerBase.h"

/// Timings of the score boxes' tweened sequences.
class CorvaneScoreBoxAnimationParameters : public DataAsset {
    CORVANE_OBJECT(CorvaneScoreBoxAnimationParameters, DataAsset)
  public:
    using Easing = KivoTweenerBase::TweenEasing;

    struct BidMetAnimationParameters {
        float firstPulseDuration = 0.25f;
        float firstPulseScaleFactor = 1.5f;
        Easing firstPulseEaseType = Easing::QuarticInOut;
        float transformationStartDelay = 0.25f;
        float transformationDuration = 0.25f;
        Easing transformationEaseType = Easing::QuarticInOut;
        float secondPulseStartDelay = 0.15f;
        float secondPulseDuration = 0.25f;
        float secondPulseChangeTextDelay = 0.138f;
        float secondPulseScaleFactor = 1.5f;
        Easing secondPulseEaseType = Easing::QuarticInOut;
    };
    struct BidFailedAnimationParameters {
        float startDelay = 0.5f;
        float fadeDuration = 0.25f;
        Easing fadeEaseType = Easing::QuarticInOut;
        float endDelay = 0.5f;
    };
    struct SandbagAnimationParameters {
        float takeSandbagPulseScale = 1.25f;
        float takeSandbagPulseDuration = 0.2f;
        Easing takeSandbagPulseEaseType = Easing::QuadInOut;
        float popInDuration = 1;
        Easing popInEaseType = Easing::ElasticOut;
        Easing popOutEaseType = Easing::CubeInOut;
    };

    float scoreUpdatePulseScale() const { return _scoreUpdatePulseScale; }
    float scoreUpdatePulseDuration() const { return _scoreUpdatePulseDuration; }
    Easing scoreUpdatePulseEaseType() const { return _scoreUpdatePulseEaseType; }
    float risingTextDeltaHeight() const { return _risingTextDeltaHeight; }
    float risingTextEffectDuration() const { return _risingTextEffectDuration; }
    Easing risingTextEffectEaseType() const { return _risingTextEffectEaseType; }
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
