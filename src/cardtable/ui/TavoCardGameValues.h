/*
 * Plain reflected value types for animation timing and for a cross-promotion avatar, whose
 * defaults hold until something sets the fields.
 */
#pragma once
#include <string>

#include "engine/scene/Reflect.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "util/localization/LocString.h"

/// The timing of one animation step.
class TavoAnimationSequenceParameters {
    CORVANE_STRUCT(TavoAnimationSequenceParameters)
  public:
    float duration = 0;
    float delay = 0;
    KivoTweenerBase::TweenEasing easing = KivoTweenerBase::TweenEasing::Linear;
};

/// The avatar a cross-promotion button shows.
class TavoCrossPromoButtonAvatarConfig {
    CORVANE_STRUCT(TavoCrossPromoButtonAvatarConfig)
  public:
    static constexpr int RELAXED_AVATARS_ASSET_BUNDLE_ID = 0;
    static constexpr int LEAGUES_AVATARS_ASSET_BUNDLE_ID = 1;

    int avatarId = 0;
    std::string analyticsName;
    // One of the two bundle ids above; a config that leaves it unset counts as using the relaxed
    // avatars' bundle.
    int avatarAssetBundleTypeID = RELAXED_AVATARS_ASSET_BUNDLE_ID;
    LocString text;
};
