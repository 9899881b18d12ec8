/*
 * Defines tweeners that run a single float from one value to another on a UI element, material or
 * audio source. The template base holds the range, the current value, the target and the pool
 * handling; a derived class adds the typed target, its own extra settings and a PerformTween that
 * calls StepValue and writes the result. A tweener is set up by a constructor with arguments or by
 * GetPooledTween, both going through the class's Init to InitValues. ReturnToPool puts it back for
 * a later GetPooledTween, whose Init overwrites the target and the range.
 */
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "ui/tweens/KivoTweenerBase.h"

// Forward declarations are enough, because the code that calls into these engine types is in the
// .cpp; this header doesn't have to include theirs.
class AudioSource;
class CanvasGroup;
class Label;
class LayoutElement;
class Material;
class Slider;

/// A float from `from` to `to` on one target; the eased factor is clamped, so the value stays
/// within the range. Targets are checked before each step: a missing one makes it a no-op.
template <class Self, class TTarget>
class KivoFloatTweener : public KivoTweenerBase, public KivoIValueTweener<float> {
  public:
    using TargetHandle = typename KivoTweenTargetHandle<TTarget>::type;

    // Self is the derived class, so each tweener type gets a pool of its own and Fetch gives back
    // an object of the right type.
    static KivoPool<Shared<Self>>& pool() { return KivoTweenerPool<Self>(); }
    // Cleans first, so the object is already reset when a later Fetch can hand it out.
    void ReturnToPool() override {
        CleanupTweenForReuse();
        // The pool stores shared handles, so a raw this won't do. self() supplies one; if the cast
        // gives none, the object isn't pooled.
        if (auto me = self().template As<Self>()) pool().Return(me);
    }

    float from() const override { return from_; }
    // The range can be changed mid-tween, and value_ follows at the next StepValue. With from 0
    // and to 10 at factor 0.5 the value is 5; after setTo(20) the same factor gives 10.
    void setFrom(float v) override { from_ = v; }
    float to() const override { return to_; }
    void setTo(float v) override { to_ = v; }
    float value() const override { return value_; }

  protected:
    // Common part of the derived Init methods. value_ isn't set here; only StepValue assigns it.
    void InitValues(float argFrom, float argTo, TargetHandle argTarget, float argDuration, float argDelay,
                    TweenEasing argEasingStyle, OnTweenCompletedCallback argOnComplete, PlayStyle argPlayStyle,
                    Shared<AnimationCurve> argAnimCurve) {
        KivoTweenerBase::Init(argDuration, argDelay, argEasingStyle, std::move(argOnComplete), argPlayStyle,
                              std::move(argAnimCurve));
        target_ = std::move(argTarget);
        from_ = argFrom;
        to_ = argTo;
    }
    void StepValue(float f) {
        // Cuts off easings that overshoot: a factor of 1.2 counts as 1 and one of -0.1 as 0.
        float t = f < 0 ? 0 : (f > 1 ? 1 : f);
        // from_ may be greater than to_: from 10 to 4 at 0.5 gives 10 + (4 - 10) * 0.5 = 7.
        value_ = from_ + (to_ - from_) * t;
    }

    // KivoTweenTargetHandle picks the handle type from TTarget: a Shared for Material, a Ref for
    // the other targets in this header.
    TargetHandle target_;
    float from_ = 0;
    float to_ = 0;
    float value_ = 0;
};

// One list of defaults for the constructors, GetPooledTween and Init, so that they can't drift
// apart. Since every parameter in it has a default, it must come last in a parameter list.
#define KIVO_FLOAT_TWEENER_TIMING_ARGS                                                                \
    float argDuration = 1, float argDelay = 0, TweenEasing argEasingStyle = TweenEasing::Linear,      \
          OnTweenCompletedCallback argOnComplete = nullptr, PlayStyle argPlayStyle = PlayStyle::Once, \
          Shared<AnimationCurve> argAnimCurve = nullptr
// Uses the parameter names of the macro above, so the two must be changed together.
#define KIVO_FLOAT_TWEENER_TIMING_PASS \
    argDuration, argDelay, argEasingStyle, std::move(argOnComplete), argPlayStyle, std::move(argAnimCurve)

class KivoCanvasGroupAlphaTweener : public KivoFloatTweener<KivoCanvasGroupAlphaTweener, CanvasGroup>,
                                    public KivoITargetTweener<CanvasGroup> {
  public:
    KivoCanvasGroupAlphaTweener() = default;
    KivoCanvasGroupAlphaTweener(float argFrom, float argTo, Ref<CanvasGroup> argTarget,
                                KIVO_FLOAT_TWEENER_TIMING_ARGS) {
        Init(argFrom, argTo, std::move(argTarget), KIVO_FLOAT_TWEENER_TIMING_PASS);
    }
    static Shared<KivoCanvasGroupAlphaTweener> GetPooledTween(float argFrom, float argTo, Ref<CanvasGroup> argTarget,
                                                              KIVO_FLOAT_TWEENER_TIMING_ARGS);
    // Hides the base class's Init, so a call on this type has to give the range and the target as
    // well as the timing.
    void Init(float argFrom, float argTo, Ref<CanvasGroup> argTarget, KIVO_FLOAT_TWEENER_TIMING_ARGS) {
        InitValues(argFrom, argTo, std::move(argTarget), KIVO_FLOAT_TWEENER_TIMING_PASS);
    }
    Ref<CanvasGroup> target() const override { return target_; }

  protected:
    void PerformTween(float argTweenFactor, bool argIsFinished) override;
};

// A new property needs a name in ENUM_NAMES below and a case in
// KivoLayoutElementTweener::PerformTween, whose switch has no default: without the case the value
// advances but is written nowhere.
enum class LayoutElementProperty : int32_t { MinWidth = 0, MinHeight = 1, PreferredWidth = 2, PreferredHeight = 3 };
ENUM_NAMES(LayoutElementProperty, MinWidth, MinHeight, PreferredWidth, PreferredHeight)

class KivoLayoutElementTweener : public KivoFloatTweener<KivoLayoutElementTweener, LayoutElement>,
                                 public KivoITargetTweener<LayoutElement> {
  public:
    KivoLayoutElementTweener() = default;
    KivoLayoutElementTweener(float argFrom, float argTo, Ref<LayoutElement> argTarget,
                             LayoutElementProperty argProperty, KIVO_FLOAT_TWEENER_TIMING_ARGS) {
        Init(argFrom, argTo, std::move(argTarget), argProperty, KIVO_FLOAT_TWEENER_TIMING_PASS);
    }
    static Shared<KivoLayoutElementTweener> GetPooledTween(float argFrom, float argTo, Ref<LayoutElement> argTarget,
                                                           LayoutElementProperty argProperty,
                                                           KIVO_FLOAT_TWEENER_TIMING_ARGS);
    void Init(float argFrom, float argTo, Ref<LayoutElement> argTarget, LayoutElementProperty argProperty,
              KIVO_FLOAT_TWEENER_TIMING_ARGS) {
        InitValues(argFrom, argTo, std::move(argTarget), KIVO_FLOAT_TWEENER_TIMING_PASS);
        // Has to be set on every Init, because a reused object still holds the property of its
        // last use.
        propertyToTween = argProperty;
    }
    Ref<LayoutElement> target() const override { return target_; }

    LayoutElementProperty propertyToTween = LayoutElementProperty::MinWidth;

  protected:
    void PerformTween(float argTweenFactor, bool argIsFinished) override;
};

class KivoMaterialFloatValueTweener : public KivoFloatTweener<KivoMaterialFloatValueTweener, Material>,
                                      public KivoITargetTweener<Material> {
  public:
    KivoMaterialFloatValueTweener() = default;
    KivoMaterialFloatValueTweener(float argFrom, float argTo, Shared<Material> argTarget,
                                  std::string_view argFloatPropertyName, KIVO_FLOAT_TWEENER_TIMING_ARGS) {
        Init(argFrom, argTo, std::move(argTarget), argFloatPropertyName, KIVO_FLOAT_TWEENER_TIMING_PASS);
    }
    static Shared<KivoMaterialFloatValueTweener> GetPooledTween(float argFrom, float argTo, Shared<Material> argTarget,
                                                                std::string_view argFloatPropertyName,
                                                                KIVO_FLOAT_TWEENER_TIMING_ARGS);
    // Defined in the .cpp because resolving the property name needs Shader.
    void Init(float argFrom, float argTo, Shared<Material> argTarget, std::string_view argFloatPropertyName,
              KIVO_FLOAT_TWEENER_TIMING_ARGS);
    Shared<Material> target() const override { return target_; }

    // Id of the shader property that PerformTween writes, filled in by Init; 0 is just the value
    // before that.
    int floatPropertyId = 0;

  protected:
    void PerformTween(float argTweenFactor, bool argIsFinished) override;
};

class KivoSliderValueTweener : public KivoFloatTweener<KivoSliderValueTweener, Slider>,
                               public KivoITargetTweener<Slider> {
  public:
    KivoSliderValueTweener() = default;
    KivoSliderValueTweener(float argFrom, float argTo, Ref<Slider> argTarget, KIVO_FLOAT_TWEENER_TIMING_ARGS) {
        Init(argFrom, argTo, std::move(argTarget), KIVO_FLOAT_TWEENER_TIMING_PASS);
    }
    static Shared<KivoSliderValueTweener> GetPooledTween(float argFrom, float argTo, Ref<Slider> argTarget,
                                                         KIVO_FLOAT_TWEENER_TIMING_ARGS);
    // The range isn't scaled to the slider: StepValue's result goes to setValue as it is.
    void Init(float argFrom, float argTo, Ref<Slider> argTarget, KIVO_FLOAT_TWEENER_TIMING_ARGS) {
        InitValues(argFrom, argTo, std::move(argTarget), KIVO_FLOAT_TWEENER_TIMING_PASS);
    }
    Ref<Slider> target() const override { return target_; }

  protected:
    void PerformTween(float argTweenFactor, bool argIsFinished) override;
};

/// A volume fade never keeps the frame-rate limiter at the full rate.
class KivoAudioSourceVolumeTweener : public KivoFloatTweener<KivoAudioSourceVolumeTweener, AudioSource>,
                                     public KivoITargetTweener<AudioSource> {
  public:
    KivoAudioSourceVolumeTweener() = default;
    KivoAudioSourceVolumeTweener(float argFrom, float argTo, Ref<AudioSource> argTarget,
                                 KIVO_FLOAT_TWEENER_TIMING_ARGS) {
        Init(argFrom, argTo, std::move(argTarget), KIVO_FLOAT_TWEENER_TIMING_PASS);
    }
    static Shared<KivoAudioSourceVolumeTweener> GetPooledTween(float argFrom, float argTo, Ref<AudioSource> argTarget,
                                                               KIVO_FLOAT_TWEENER_TIMING_ARGS);
    void Init(float argFrom, float argTo, Ref<AudioSource> argTarget, KIVO_FLOAT_TWEENER_TIMING_ARGS) {
        InitValues(argFrom, argTo, std::move(argTarget), KIVO_FLOAT_TWEENER_TIMING_PASS);
        // Comes after InitValues so that this setting stands whatever the base set-up chose, and
        // is repeated for each reuse from the pool.
        setBlockFrameRateLimiter(false);
    }
    Ref<AudioSource> target() const override { return target_; }

  protected:
    void PerformTween(float argTweenFactor, bool argIsFinished) override;
};

/// A number counted on a label; the formatter makes its text.
class KivoNumericLabelTweener : public KivoFloatTweener<KivoNumericLabelTweener, Label> {
  public:
    using ValueFormatter = std::function<std::string(float)>;

    KivoNumericLabelTweener() = default;
    KivoNumericLabelTweener(float argFrom, float argTo, Ref<Label> argTarget, ValueFormatter argFormatter,
                            KIVO_FLOAT_TWEENER_TIMING_ARGS) {
        Init(argFrom, argTo, std::move(argTarget), std::move(argFormatter), KIVO_FLOAT_TWEENER_TIMING_PASS);
    }
    static Shared<KivoNumericLabelTweener> GetPooledTween(float argFrom, float argTo, Ref<Label> argTarget,
                                                          ValueFormatter argFormatter, KIVO_FLOAT_TWEENER_TIMING_ARGS);
    void Init(float argFrom, float argTo, Ref<Label> argTarget, ValueFormatter argFormatter,
              KIVO_FLOAT_TWEENER_TIMING_ARGS) {
        InitValues(argFrom, argTo, std::move(argTarget), KIVO_FLOAT_TWEENER_TIMING_PASS);
        // Called on each step with the current value: counting from 0 to 200, a factor of 0.25
        // passes it 50.
        valueFormatter = std::move(argFormatter);
    }
    // This class doesn't derive from KivoITargetTweener, so target() is a plain method here and
    // not an override.
    Ref<Label> target() const { return target_; }
    // The next step writes to the new label. The count carries on from the tween's factor, not
    // from the label's text.
    void setTarget(Ref<Label> v) { target_ = std::move(v); }

    // Needs to be set whenever there is a label, as PerformTween calls it without a test.
    ValueFormatter valueFormatter;

  protected:
    void PerformTween(float argTweenFactor, bool argIsFinished) override;
};

#undef KIVO_FLOAT_TWEENER_TIMING_ARGS
#undef KIVO_FLOAT_TWEENER_TIMING_PASS
