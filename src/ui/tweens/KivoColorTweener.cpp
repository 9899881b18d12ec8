#include "ui/tweens/KivoColorTweener.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/ui/Graphic.h"

namespace {
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

Shared<KivoColorTweener> KivoColorTweener::GetPooledTween(Color argFrom, Color argTo, float argDuration, float argDelay,
                                                          TweenEasing argEasingStyle,
                                                          OnTweenCompletedCallback argOnComplete,
                                                          PlayStyle argPlayStyle, Shared<AnimationCurve> argAnimCurve) {
    auto t = pool().Fetch();
    t->Init(argFrom, argTo, argDuration, argDelay, argEasingStyle, std::move(argOnComplete), argPlayStyle,
            std::move(argAnimCurve));
    return t;
}

void KivoColorTweener::Init(Color argFrom, Color argTo, float argDuration, float argDelay, TweenEasing argEasingStyle,
                            OnTweenCompletedCallback argOnComplete, PlayStyle argPlayStyle,
                            Shared<AnimationCurve> argAnimCurve) {
    KivoTweenerBase::Init(argDuration, argDelay, argEasingStyle, std::move(argOnComplete), argPlayStyle,
                          std::move(argAnimCurve));
    from_ = argFrom;
    to_ = argTo;
}

void KivoColorTweener::StepValue(float f) { value_ = Color::LerpUnclamped(from_, to_, Clamp01(f)); }

void KivoColorTweener::PerformTween(float f, bool) { StepValue(f); }

void KivoMaterialTweenerBase::Init(Color argFrom, Color argTo, Shared<Material> argTarget, float argDuration,
                                   float argDelay, TweenEasing argEasingStyle, OnTweenCompletedCallback argOnComplete,
                                   PlayStyle argPlayStyle, Shared<AnimationCurve> argAnimCurve) {
    KivoColorTweener::Init(argFrom, argTo, argDuration, argDelay, argEasingStyle, std::move(argOnComplete),
                           argPlayStyle, std::move(argAnimCurve));
    target_ = std::move(argTarget);
}

Shared<KivoMaterialColorTweener> KivoMaterialColorTweener::GetPooledTween(Color argFrom, Color argTo,
                                                                          Shared<Material> argTarget, float argDuration,
                                                                          float argDelay, TweenEasing argEasingStyle,
                                                                          OnTweenCompletedCallback argOnComplete,
                                                                          PlayStyle argPlayStyle,
                                                                          Shared<AnimationCurve> argAnimCurve) {
    auto t = pool().Fetch();
    t->Init(argFrom, argTo, std::move(argTarget), argDuration, argDelay, argEasingStyle, std::move(argOnComplete),
            argPlayStyle, std::move(argAnimCurve));
    return t;
}

void KivoMaterialColorTweener::PerformTween(float f, bool) {
    if (!target_) return;
    StepValue(f);
    target_->setColor(value_);
}

Shared<KivoMaterialColorNamedTweener> KivoMaterialColorNamedTweener::GetPooledTween(
    Color argFrom, Color argTo, Shared<Material> argTarget, std::string_view argColorPropertyName, float argDuration,
    float argDelay, TweenEasing argEasingStyle, OnTweenCompletedCallback argOnComplete, PlayStyle argPlayStyle,
    Shared<AnimationCurve> argAnimCurve) {
    auto t = pool().Fetch();
    t->Init(argFrom, argTo, std::move(argTarget), argColorPropertyName, argDuration, argDelay, argEasingStyle,
            std::move(argOnComplete), argPlayStyle, std::move(argAnimCurve));
    return t;
}

void KivoMaterialColorNamedTweener::Init(Color argFrom, Color argTo, Shared<Material> argTarget,
                                         std::string_view argColorPropertyName, float argDuration, float argDelay,
                                         TweenEasing argEasingStyle, OnTweenCompletedCallback argOnComplete,
                                         PlayStyle argPlayStyle, Shared<AnimationCurve> argAnimCurve) {
    KivoMaterialTweenerBase::Init(argFrom, argTo, std::move(argTarget), argDuration, argDelay, argEasingStyle,
                                  std::move(argOnComplete), argPlayStyle, std::move(argAnimCurve));
    colorPropertyId = Shader::PropertyToID(argColorPropertyName);
}

void KivoMaterialColorNamedTweener::PerformTween(float f, bool) {
    if (!target_) return;
    StepValue(f);
    target_->SetColor(colorPropertyId, value_);
}

Shared<KivoUIGraphicColorTweener> KivoUIGraphicColorTweener::GetPooledTween(
    Color argFrom, Color argTo, Ref<Graphic> argTarget, float argDuration, float argDelay, TweenEasing argEasingStyle,
    OnTweenCompletedCallback argOnComplete, PlayStyle argPlayStyle, Shared<AnimationCurve> argAnimCurve) {
    auto t = pool().Fetch();
    t->Init(argFrom, argTo, std::move(argTarget), argDuration, argDelay, argEasingStyle, std::move(argOnComplete),
            argPlayStyle, std::move(argAnimCurve));
    return t;
}

void KivoUIGraphicColorTweener::Init(Color argFrom, Color argTo, Ref<Graphic> argTarget, float argDuration,
                                     float argDelay, TweenEasing argEasingStyle, OnTweenCompletedCallback argOnComplete,
                                     PlayStyle argPlayStyle, Shared<AnimationCurve> argAnimCurve) {
    KivoColorTweener::Init(argFrom, argTo, argDuration, argDelay, argEasingStyle, std::move(argOnComplete),
                           argPlayStyle, std::move(argAnimCurve));
    target_ = std::move(argTarget);
}

void KivoUIGraphicColorTweener::CleanupTweenForReuse() {
    KivoColorTweener::CleanupTweenForReuse();
    target_.reset();
}

void KivoUIGraphicColorTweener::PerformTween(float f, bool) {
    if (!target_) return;
    StepValue(f);
    target_->setColor(value_);
}

Shared<KivoVertexColorTweener> KivoVertexColorTweener::GetPooledTween(
    Color argFrom, Color argTo, Shared<Mesh> argTarget, float argDuration, float argDelay, TweenEasing argEasingStyle,
    OnTweenCompletedCallback argOnComplete, PlayStyle argPlayStyle, Shared<AnimationCurve> argAnimCurve) {
    auto t = pool().Fetch();
    t->Init(argFrom, argTo, std::move(argTarget), argDuration, argDelay, argEasingStyle, std::move(argOnComplete),
            argPlayStyle, std::move(argAnimCurve));
    return t;
}

void KivoVertexColorTweener::Init(Color argFrom, Color argTo, Shared<Mesh> argTarget, float argDuration, float argDelay,
                                  TweenEasing argEasingStyle, OnTweenCompletedCallback argOnComplete,
                                  PlayStyle argPlayStyle, Shared<AnimationCurve> argAnimCurve) {
    KivoColorTweener::Init(argFrom, argTo, argDuration, argDelay, argEasingStyle, std::move(argOnComplete),
                           argPlayStyle, std::move(argAnimCurve));
    _target = std::move(argTarget);
    int count = _target ? _target->vertexCount() : 0;
    if (vertexColors.capacity() < static_cast<size_t>(count)) vertexColors.reserve(count);
    vertexColors.assign(count, from_);
}

void KivoVertexColorTweener::CleanupTweenForReuse() {
    KivoColorTweener::CleanupTweenForReuse();
    vertexColors.clear();
    _target.reset();
}

void KivoVertexColorTweener::PerformTween(float f, bool) {
    if (!_target) return;
    StepValue(f);
    vertexColors.assign(static_cast<size_t>(_target->vertexCount()), value_);
    _target->setColors(std::span<const Color>(vertexColors));
}
