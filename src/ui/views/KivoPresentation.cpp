/*
 * Registers the presentation settings for reflection and builds them in their slide and clip
 * forms. Each short constructor sets only what its form needs and leaves the rest to the member
 * defaults, so a slide keeps the Position type and a clip keeps the default duration.
 */
#include "ui/views/KivoPresentation.h"

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Reflect.h"

REFLECT_STRUCT(KivoPresentationParameter) {
    r.Field("easingStyle", &KivoPresentationParameter::easingStyle);
    r.Field("tweenEasing", &KivoPresentationParameter::tweenEasing);
    r.Field("animationType", &KivoPresentationParameter::animationType);
    r.Field("tweenDuration", &KivoPresentationParameter::tweenDuration);
    r.Field("fromDirection", &KivoPresentationParameter::fromDirection);
    r.Field("toDirection", &KivoPresentationParameter::toDirection);
    r.Field("animClip", &KivoPresentationParameter::animClip);
}

REFLECT(KivoPresentationParams) {
    r.Field("presentParameters", &KivoPresentationParams::presentParameters);
    r.Field("dismissParameters", &KivoPresentationParams::dismissParameters);
}

KivoPresentationParameter::KivoPresentationParameter(EasingStyle style, AnimationCurve curve, int32_t easing,
                                                     AnimationType type, float duration, KivoAnchor from, KivoAnchor to,
                                                     Shared<AnimationClip> clip)
    : easingStyle(style),
      tweenCurve(std::move(curve)),
      tweenEasing(easing),
      animationType(type),
      tweenDuration(duration),
      fromDirection(from),
      toDirection(to),
      animClip(std::move(clip)) {}

// A slide eased by function value: easingStyle stays Kivo and the curve stays empty.
KivoPresentationParameter::KivoPresentationParameter(float duration, int32_t easing, KivoAnchor from, KivoAnchor to)
    : tweenEasing(easing), tweenDuration(duration), fromDirection(from), toDirection(to) {}

// A slide eased by a curve: EngineCurve is what marks `tweenCurve` as the one in use, and
// `tweenEasing` stays 0.
KivoPresentationParameter::KivoPresentationParameter(float duration, AnimationCurve curve, KivoAnchor from,
                                                     KivoAnchor to)
    : easingStyle(EasingStyle::EngineCurve),
      tweenCurve(std::move(curve)),
      tweenDuration(duration),
      fromDirection(from),
      toDirection(to) {}

// The clip gives the length; `tweenDuration` keeps its 0.2 default and counts only if the clip is
// null.
KivoPresentationParameter::KivoPresentationParameter(Shared<AnimationClip> clip, int32_t easing)
    : tweenEasing(easing), animationType(AnimationType::AnimationClip), animClip(std::move(clip)) {}

KivoPresentationParameter::KivoPresentationParameter(Shared<AnimationClip> clip, AnimationCurve curve)
    : easingStyle(EasingStyle::EngineCurve),
      tweenCurve(std::move(curve)),
      animationType(AnimationType::AnimationClip),
      animClip(std::move(clip)) {}

float KivoPresentationParameter::GetDuration() const {
    // A clip of 0.5 gives 0.5 whatever `tweenDuration` holds; a clip presentation without a clip
    // falls through to `tweenDuration`.
    if (animationType == AnimationType::AnimationClip && animClip) return animClip->length();
    return tweenDuration;
}
