#pragma once
#include <cstdint>

#include "engine/animation/AnimationCurve.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"

class AnimationClip;

/// Screen positions named by edge bits; the view stack turns one into a canvas position just
/// outside that edge.
enum class KivoAnchor : int32_t { None = 0, Center = 1, Top = 2, Right = 4, Bottom = 8, Left = 16 };
ENUM_NAMES(KivoAnchor, None, Center, Top, Right, Bottom, Left)
inline bool HasAnchor(KivoAnchor value, KivoAnchor bit) {
    return (static_cast<int32_t>(value) & static_cast<int32_t>(bit)) != 0;
}

enum class EasingStyle : int32_t { Kivo = 0, EngineCurve = 1 };
ENUM_NAMES(EasingStyle, Kivo, EngineCurve)
enum class AnimationType : int32_t { Position = 0, AnimationClip = 1 };
ENUM_NAMES(AnimationType, Position, AnimationClip)

/// How a view moves in or out: a slide between two anchors, or a clip.
struct KivoPresentationParameter {
    CORVANE_STRUCT(KivoPresentationParameter)
  public:
    static constexpr float DEFAULT_DURATION = 0.2f;
    static constexpr KivoAnchor DEFAULT_FROM_DIRECTION = KivoAnchor::Bottom;
    static constexpr KivoAnchor DEFAULT_TO_DIRECTION = KivoAnchor::Center;

    EasingStyle easingStyle = EasingStyle::Kivo;
    AnimationCurve tweenCurve;
    /// One of the framework's easing functions by value (0 is Linear).
    int32_t tweenEasing = 0;
    AnimationType animationType = AnimationType::Position;
    float tweenDuration = DEFAULT_DURATION;
    KivoAnchor fromDirection = DEFAULT_FROM_DIRECTION;
    KivoAnchor toDirection = DEFAULT_TO_DIRECTION;
    Shared<AnimationClip> animClip;

    KivoPresentationParameter() = default;
    KivoPresentationParameter(EasingStyle style, AnimationCurve curve, int32_t easing, AnimationType type,
                              float duration, KivoAnchor from, KivoAnchor to, Shared<AnimationClip> clip);
    KivoPresentationParameter(float duration, int32_t easing, KivoAnchor from, KivoAnchor to);
    KivoPresentationParameter(float duration, AnimationCurve curve, KivoAnchor from, KivoAnchor to);
    KivoPresentationParameter(Shared<AnimationClip> clip, int32_t easing);
    KivoPresentationParameter(Shared<AnimationClip> clip, AnimationCurve curve);

    /// The clip's length for a clip presentation that has one, else the tween's duration.
    float GetDuration() const;
};

/// A present and a dismiss parameter, authored as a data asset.
class KivoPresentationParams : public DataAsset {
    CORVANE_OBJECT(KivoPresentationParams, DataAsset)
  public:
    KivoPresentationParameter presentParameters{KivoPresentationParameter::DEFAULT_DURATION, 0, KivoAnchor::Bottom,
                                                KivoAnchor::Center};
    KivoPresentationParameter dismissParameters{KivoPresentationParameter::DEFAULT_DURATION, 0, KivoAnchor::Center,
                                                KivoAnchor::Bottom};
};
