#pragma once
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "ui/tweens/KivoTweenerBase.h"

class Graphic;
class Material;
class Mesh;

#define KIVO_COLOR_TWEENER_FACTORY(Name, TargetArg)                           \
  public:                                                                     \
    static KivoPool<Shared<Name>>& pool() { return KivoTweenerPool<Name>(); } \
    void ReturnToPool() override {                                            \
        CleanupTweenForReuse();                                               \
        if (auto me = self().As<Name>()) pool().Return(me);                   \
    }

/// A colour from `from` to `to`; the eased factor is clamped, so the colour never leaves the range.
class KivoColorTweener : public KivoTweenerBase, public KivoIValueTweener<Color> {
    KIVO_COLOR_TWEENER_FACTORY(KivoColorTweener, )
    KivoColorTweener() = default;
    KivoColorTweener(Color argFrom, Color argTo, float argDuration = 1, float argDelay = 0,
                     TweenEasing argEasingStyle = TweenEasing::Linear, OnTweenCompletedCallback argOnComplete = nullptr,
                     PlayStyle argPlayStyle = PlayStyle::Once, Shared<AnimationCurve> argAnimCurve = nullptr) {
        Init(argFrom, argTo, argDuration, argDelay, argEasingStyle, std::move(argOnComplete), argPlayStyle,
             std::move(argAnimCurve));
    }
    static Shared<KivoColorTweener> GetPooledTween(Color argFrom, Color argTo, float argDuration = 1,
                                                   float argDelay = 0, TweenEasing argEasingStyle = TweenEasing::Linear,
                                                   OnTweenCompletedCallback argOnComplete = nullptr,
                                                   PlayStyle argPlayStyle = PlayStyle::Once,
                                                   Shared<AnimationCurve> argAnimCurve = nullptr);
    void Init(Color argFrom, Color argTo, float argDuration = 1, float argDelay = 0,
              TweenEasing argEasingStyle = TweenEasing::Linear, OnTweenCompletedCallback argOnComplete = nullptr,
              PlayStyle argPlayStyle = PlayStyle::Once, Shared<AnimationCurve> argAnimCurve = nullptr);

    Color from() const override { return from_; }
    void setFrom(Color v) override { from_ = v; }
    Color to() const override { return to_; }
    void setTo(Color v) override { to_ = v; }
    Color value() const override { return value_; }

  protected:
    void PerformTween(float argTweenFactor, bool argIsFinished) override;
    /// value = lerp(from, to, f clamped).
    void StepValue(float f);

    Color from_;
    Color to_;
    Color value_;
};

/// A colour tweener that writes to a material.
class KivoMaterialTweenerBase : public KivoColorTweener, public KivoITargetTweener<Material> {
  public:
    void Init(Color argFrom, Color argTo, Shared<Material> argTarget, float argDuration = 1, float argDelay = 0,
              TweenEasing argEasingStyle = TweenEasing::Linear, OnTweenCompletedCallback argOnComplete = nullptr,
              PlayStyle argPlayStyle = PlayStyle::Once, Shared<AnimationCurve> argAnimCurve = nullptr);
    Shared<Material> target() const override { return target_; }

  protected:
    Shared<Material> target_;
};

/// The material's main colour.
class KivoMaterialColorTweener : public KivoMaterialTweenerBase {
    KIVO_COLOR_TWEENER_FACTORY(KivoMaterialColorTweener, )
    KivoMaterialColorTweener() = default;
    KivoMaterialColorTweener(Color argFrom, Color argTo, Shared<Material> argTarget, float argDuration = 1,
                             float argDelay = 0, TweenEasing argEasingStyle = TweenEasing::Linear,
                             OnTweenCompletedCallback argOnComplete = nullptr, PlayStyle argPlayStyle = PlayStyle::Once,
                             Shared<AnimationCurve> argAnimCurve = nullptr) {
        Init(argFrom, argTo, std::move(argTarget), argDuration, argDelay, argEasingStyle, std::move(argOnComplete),
             argPlayStyle, std::move(argAnimCurve));
    }
    static Shared<KivoMaterialColorTweener> GetPooledTween(Color argFrom, Color argTo, Shared<Material> argTarget,
                                                           float argDuration = 1, float argDelay = 0,
                                                           TweenEasing argEasingStyle = TweenEasing::Linear,
                                                           OnTweenCompletedCallback argOnComplete = nullptr,
                                                           PlayStyle argPlayStyle = PlayStyle::Once,
                                                           Shared<AnimationCurve> argAnimCurve = nullptr);

  protected:
    void PerformTween(float argTweenFactor, bool argIsFinished) override;
};

/// A named colour property of the material.
class KivoMaterialColorNamedTweener : public KivoMaterialTweenerBase {
    KIVO_COLOR_TWEENER_FACTORY(KivoMaterialColorNamedTweener, )
    KivoMaterialColorNamedTweener() = default;
    KivoMaterialColorNamedTweener(Color argFrom, Color argTo, Shared<Material> argTarget,
                                  std::string_view argColorPropertyName, float argDuration = 1, float argDelay = 0,
                                  TweenEasing argEasingStyle = TweenEasing::Linear,
                                  OnTweenCompletedCallback argOnComplete = nullptr,
                                  PlayStyle argPlayStyle = PlayStyle::Once,
                                  Shared<AnimationCurve> argAnimCurve = nullptr) {
        Init(argFrom, argTo, std::move(argTarget), argColorPropertyName, argDuration, argDelay, argEasingStyle,
             std::move(argOnComplete), argPlayStyle, std::move(argAnimCurve));
    }
    static Shared<KivoMaterialColorNamedTweener> GetPooledTween(Color argFrom, Color argTo, Shared<Material> argTarget,
                                                                std::string_view argColorPropertyName,
                                                                float argDuration = 1, float argDelay = 0,
                                                                TweenEasing argEasingStyle = TweenEasing::Linear,
                                                                OnTweenCompletedCallback argOnComplete = nullptr,
                                                                PlayStyle argPlayStyle = PlayStyle::Once,
                                                                Shared<AnimationCurve> argAnimCurve = nullptr);
    void Init(Color argFrom, Color argTo, Shared<Material> argTarget, std::string_view argColorPropertyName,
              float argDuration = 1, float argDelay = 0, TweenEasing argEasingStyle = TweenEasing::Linear,
              OnTweenCompletedCallback argOnComplete = nullptr, PlayStyle argPlayStyle = PlayStyle::Once,
              Shared<AnimationCurve> argAnimCurve = nullptr);

    int colorPropertyId = 0;

  protected:
    void PerformTween(float argTweenFactor, bool argIsFinished) override;
};

/// The colour of a UI graphic.
class KivoUIGraphicColorTweener : public KivoColorTweener, public KivoITargetTweener<Graphic> {
    KIVO_COLOR_TWEENER_FACTORY(KivoUIGraphicColorTweener, )
    KivoUIGraphicColorTweener() = default;
    KivoUIGraphicColorTweener(Color argFrom, Color argTo, Ref<Graphic> argTarget, float argDuration = 1,
                              float argDelay = 0, TweenEasing argEasingStyle = TweenEasing::Linear,
                              OnTweenCompletedCallback argOnComplete = nullptr,
                              PlayStyle argPlayStyle = PlayStyle::Once, Shared<AnimationCurve> argAnimCurve = nullptr) {
        Init(argFrom, argTo, std::move(argTarget), argDuration, argDelay, argEasingStyle, std::move(argOnComplete),
             argPlayStyle, std::move(argAnimCurve));
    }
    static Shared<KivoUIGraphicColorTweener> GetPooledTween(Color argFrom, Color argTo, Ref<Graphic> argTarget,
                                                            float argDuration = 1, float argDelay = 0,
                                                            TweenEasing argEasingStyle = TweenEasing::Linear,
                                                            OnTweenCompletedCallback argOnComplete = nullptr,
                                                            PlayStyle argPlayStyle = PlayStyle::Once,
                                                            Shared<AnimationCurve> argAnimCurve = nullptr);
    void Init(Color argFrom, Color argTo, Ref<Graphic> argTarget, float argDuration = 1, float argDelay = 0,
              TweenEasing argEasingStyle = TweenEasing::Linear, OnTweenCompletedCallback argOnComplete = nullptr,
              PlayStyle argPlayStyle = PlayStyle::Once, Shared<AnimationCurve> argAnimCurve = nullptr);
    void CleanupTweenForReuse() override;
    Ref<Graphic> target() const override { return target_; }

  protected:
    void PerformTween(float argTweenFactor, bool argIsFinished) override;
    Ref<Graphic> target_;
};

/// Every vertex colour of a mesh at once.
class KivoVertexColorTweener : public KivoColorTweener, public KivoITargetTweener<Mesh> {
    KIVO_COLOR_TWEENER_FACTORY(KivoVertexColorTweener, )
    KivoVertexColorTweener() = default;
    KivoVertexColorTweener(Color argFrom, Color argTo, Shared<Mesh> argTarget, float argDuration = 1,
                           float argDelay = 0, TweenEasing argEasingStyle = TweenEasing::Linear,
                           OnTweenCompletedCallback argOnComplete = nullptr, PlayStyle argPlayStyle = PlayStyle::Once,
                           Shared<AnimationCurve> argAnimCurve = nullptr) {
        Init(argFrom, argTo, std::move(argTarget), argDuration, argDelay, argEasingStyle, std::move(argOnComplete),
             argPlayStyle, std::move(argAnimCurve));
    }
    static Shared<KivoVertexColorTweener> GetPooledTween(Color argFrom, Color argTo, Shared<Mesh> argTarget,
                                                         float argDuration = 1, float argDelay = 0,
                                                         TweenEasing argEasingStyle = TweenEasing::Linear,
                                                         OnTweenCompletedCallback argOnComplete = nullptr,
                                                         PlayStyle argPlayStyle = PlayStyle::Once,
                                                         Shared<AnimationCurve> argAnimCurve = nullptr);
    void Init(Color argFrom, Color argTo, Shared<Mesh> argTarget, float argDuration = 1, float argDelay = 0,
              TweenEasing argEasingStyle = TweenEasing::Linear, OnTweenCompletedCallback argOnComplete = nullptr,
              PlayStyle argPlayStyle = PlayStyle::Once, Shared<AnimationCurve> argAnimCurve = nullptr);
    void CleanupTweenForReuse() override;
    Shared<Mesh> target() const override { return _target; }

    std::vector<Color> vertexColors;

  protected:
    void PerformTween(float argTweenFactor, bool argIsFinished) override;
    Shared<Mesh> _target;
};
#undef KIVO_COLOR_TWEENER_FACTORY
