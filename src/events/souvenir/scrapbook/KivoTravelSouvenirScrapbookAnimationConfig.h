#pragma once
#include "engine/animation/AnimationCurve.h"
#include "engine/base/Math.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "ui/tweens/KivoTweenerBase.h"

/// The scrapbook's timings in seconds: the dimmer and slide-in, the souvenir's flight onto its
/// page and the event-completed banner.
class KivoTravelSouvenirScrapbookAnimationConfig : public DataAsset {
    CORVANE_OBJECT(KivoTravelSouvenirScrapbookAnimationConfig, DataAsset)
  public:
    using Easing = KivoTweenerBase::TweenEasing;

    Color dimmerEndColor{0, 0, 0, 0.75f};
    float dimmerDuration = 0.2f;
    Easing dimmerEasing = Easing::IOSEaseOut;
    float scrapbookSlideInDuration = 0;
    float scrapbookSlideInDelay = 0.5f;
    Easing scrapbookSlideInEasing = Easing::QuarticIn;
    float badgeFlyToScrapbookDuration = 0.6f;
    float badgeScaleDuration = 1.4f;
    float badgeParticlesDelay = 1.0f;
    Easing badgeFlyEasing = Easing::QuarticIn;
    /// Empty: none (the souvenir then grows evenly).
    AnimationCurve badgeToScrapbookStampedScaleCurve;
    AnimationCurve badgeToScrapbookKeychainScaleCurve;
    float eventCompletedConfettiDelay = 0.25f;
    float eventCompletedTextInDuration = 0.75f;
    float eventCompletedTextOutDuration = 0.2f;
    float eventCompletedTextInDelay = 1.0f;
    Easing eventCompletedTextEasing = Easing::Linear;
};
