/*
 * Runs a float over time and writes it to one property of a UI element, material or audio source.
 * Each GetPooledTween takes an object from its class's own pool and passes the arguments on to
 * that class's Init. On each step PerformTween lets StepValue in the template base turn the eased
 * factor into value_, then hands value_ to the target's setter.
 */
#include "ui/tweens/KivoFloatTweeners.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/layout/LayoutElement.h"

// Repeats the header's timing parameters without their defaults, since C++ doesn't allow a default
// argument to be given again in the definition. Order and types must match the header's list.
#define KIVO_TIMING_PARAMS                                                                                 \
    float argDuration, float argDelay, TweenEasing argEasingStyle, OnTweenCompletedCallback argOnComplete, \
        PlayStyle argPlayStyle, Shared<AnimationCurve> argAnimCurve
// Moves the callback and the curve out of the parameters, so a function body can use it only once
// and must not read either of them afterwards.
#define KIVO_TIMING_PASS \
    argDuration, argDelay, argEasingStyle, std::move(argOnComplete), argPlayStyle, std::move(argAnimCurve)

Shared<KivoCanvasGroupAlphaTweener> KivoCanvasGroupAlphaTweener::GetPooledTween(float argFrom, float argTo,
                                                                                Ref<CanvasGroup> argTarget,
                                                                                KIVO_TIMING_PARAMS) {
    auto t = pool().Fetch();
    t->Init(argFrom, argTo, std::move(argTarget), KIVO_TIMING_PASS);
    return t;
}

void KivoCanvasGroupAlphaTweener::PerformTween(float f, bool) {
    // Leaves before StepValue, so value() keeps its last result when the group is missing.
    if (!target_) return;
    StepValue(f);
    target_->setAlpha(value_);
}

Shared<KivoLayoutElementTweener> KivoLayoutElementTweener::GetPooledTween(float argFrom, float argTo,
                                                                          Ref<LayoutElement> argTarget,
                                                                          LayoutElementProperty argProperty,
                                                                          KIVO_TIMING_PARAMS) {
    auto t = pool().Fetch();
    t->Init(argFrom, argTo, std::move(argTarget), argProperty, KIVO_TIMING_PASS);
    return t;
}

void KivoLayoutElementTweener::PerformTween(float f, bool) {
    if (!target_) return;
    StepValue(f);
    // Read on every step, so changing propertyToTween mid-tween sends the following values to the
    // other property.
    switch (propertyToTween) {
        case LayoutElementProperty::MinWidth:
            target_->setMinWidth(value_);
            break;
        case LayoutElementProperty::MinHeight:
            target_->setMinHeight(value_);
            break;
        case LayoutElementProperty::PreferredWidth:
            target_->setPreferredWidth(value_);
            break;
        case LayoutElementProperty::PreferredHeight:
            target_->setPreferredHeight(value_);
            break;
    }
}

Shared<KivoMaterialFloatValueTweener> KivoMaterialFloatValueTweener::GetPooledTween(
    float argFrom, float argTo, Shared<Material> argTarget, std::string_view argFloatPropertyName, KIVO_TIMING_PARAMS) {
    auto t = pool().Fetch();
    t->Init(argFrom, argTo, std::move(argTarget), argFloatPropertyName, KIVO_TIMING_PASS);
    return t;
}

void KivoMaterialFloatValueTweener::Init(float argFrom, float argTo, Shared<Material> argTarget,
                                         std::string_view argFloatPropertyName, KIVO_TIMING_PARAMS) {
    InitValues(argFrom, argTo, std::move(argTarget), KIVO_TIMING_PASS);
    // Turns the name into an id once per Init, so the steps don't look it up by string. The
    // tweener doesn't keep the string_view.
    floatPropertyId = Shader::PropertyToID(argFloatPropertyName);
}

void KivoMaterialFloatValueTweener::PerformTween(float f, bool) {
    StepValue(f);
    if (!target_) return;
    target_->SetFloat(floatPropertyId, value_);
}

Shared<KivoSliderValueTweener> KivoSliderValueTweener::GetPooledTween(float argFrom, float argTo, Ref<Slider> argTarget,
                                                                      KIVO_TIMING_PARAMS) {
    auto t = pool().Fetch();
    t->Init(argFrom, argTo, std::move(argTarget), KIVO_TIMING_PASS);
    return t;
}

void KivoSliderValueTweener::PerformTween(float f, bool) {
    if (!target_) return;
    // With from 0 and to 50, a factor of 0.5 sets the slider to 25; an overshooting factor of 1.1
    // sets 50.
    StepValue(f);
    target_->setValue(value_);
}

Shared<KivoAudioSourceVolumeTweener> KivoAudioSourceVolumeTweener::GetPooledTween(float argFrom, float argTo,
                                                                                  Ref<AudioSource> argTarget,
                                                                                  KIVO_TIMING_PARAMS) {
    auto t = pool().Fetch();
    t->Init(argFrom, argTo, std::move(argTarget), KIVO_TIMING_PASS);
    return t;
}

void KivoAudioSourceVolumeTweener::PerformTween(float f, bool) {
    if (!target_) return;
    // A fade-out is a range with from above to: from 1 to 0, a factor of 0.25 gives a volume of
    // 0.75.
    StepValue(f);
    target_->setVolume(value_);
}

Shared<KivoNumericLabelTweener> KivoNumericLabelTweener::GetPooledTween(float argFrom, float argTo,
                                                                        Ref<Label> argTarget,
                                                                        ValueFormatter argFormatter,
                                                                        KIVO_TIMING_PARAMS) {
    auto t = pool().Fetch();
    // The formatter is replaced on every Init, so a reused tweener doesn't keep the one from its
    // earlier use.
    t->Init(argFrom, argTo, std::move(argTarget), std::move(argFormatter), KIVO_TIMING_PASS);
    return t;
}

void KivoNumericLabelTweener::PerformTween(float f, bool) {
    // With the label gone, the formatter isn't called either.
    if (!target_) return;
    StepValue(f);
    // A missing formatter throws here; the manager logs it.
    target_->setText(valueFormatter(value_));
}
