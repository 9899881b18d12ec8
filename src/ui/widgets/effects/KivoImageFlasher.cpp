/*
 * Drives a looping colour tween on a private copy of a material. Switching on checks the inputs,
 * puts the copy on the graphic and starts the tween; switching off ends it and restores the
 * neutral colour. The tween handle doubles as the flashing flag, so it has to be cleared whenever
 * the tween finishes.
 */
#include "ui/widgets/effects/KivoImageFlasher.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"
#include "ui/tweens/KivoColorTweener.h"

REFLECT(KivoImageFlasher) {
    r.OwnNode(false);
    r.Field("graphic", &KivoImageFlasher::graphic);
    r.Field("materialWithColorAddAndTint", &KivoImageFlasher::materialWithColorAddAndTint);
    r.Field("flashStartingColor", &KivoImageFlasher::flashStartingColor);
    r.Field("flashFullIntensityColor", &KivoImageFlasher::flashFullIntensityColor);
    r.Field("colorModificationType", &KivoImageFlasher::colorModificationType);
}

std::string_view KivoImageFlasher::PropertyName() const {
    return colorModificationType == ColorModificationType::Add ? COLOR_ADD_PROPERTY_NAME : COLOR_TINT_PROPERTY_NAME;
}

// The colour that leaves the graphic unchanged: add zero, or multiply by one.
Color KivoImageFlasher::NeutralColor() const {
    return colorModificationType == ColorModificationType::Add ? Color(0, 0, 0, 0) : Color(1, 1, 1, 1);
}

// With t = 0.25, f = 0.125 gives 0.5 and f = 0.25 gives 1. From f = 0.5 on, m is capped at 2 * t,
// g wraps to 0 and the result rests at 0. The early return avoids dividing by zero.
float KivoImageFlasher::FlashEase(float f, float t) {
    if (t <= 0) return 0;
    float m = std::min(f, 2 * t);
    float g = m - 2 * t * std::floor(m / (2 * t));
    return (t - std::fabs(g - t)) / t;
}

bool KivoImageFlasher::PrepareMaterial() {
    if (!graphic) {
        Log::Error(Format("KivoImageFlasher, gameObject:{0}, Missing graphic", node().name()));
        return false;
    }
    if (!materialWithColorAddAndTint) {
        Log::Error(Format("KivoImageFlasher, gameObject:{0}, Missing material", node().name()));
        return false;
    }
    // Both properties are required whichever type is set, so a later change of type still finds
    // its property.
    for (std::string_view p : {COLOR_ADD_PROPERTY_NAME, COLOR_TINT_PROPERTY_NAME}) {
        if (!materialWithColorAddAndTint->HasProperty(p)) {
            Log::Error(
                Format("KivoImageFlasher, gameObject:{0}, material needs to have a {1} property", node().name(), p));
            return false;
        }
    }
    Shared<Material> copy = Material::Copy(*materialWithColorAddAndTint);
    copy->SetColor(PropertyName(), NeutralColor());
    graphic->setMaterial(copy);
    return true;
}

void KivoImageFlasher::SetFlashing(bool on, float fullIntensityValue, float cycleLength, float fullIntensityTime,
                                   bool blockFrameRateLimiter, float runtimeLimit) {
    if (on) {
        // Switching on again during a flash is ignored, so new timings need a switch-off first.
        if (flashTweener || !PrepareMaterial()) return;
        // Intensity scales red, green and blue only; alpha stays as configured.
        Color full(flashFullIntensityColor.r * fullIntensityValue, flashFullIntensityColor.g * fullIntensityValue,
                   flashFullIntensityColor.b * fullIntensityValue, flashFullIntensityColor.a);
        auto tween = MakeShared<KivoMaterialColorNamedTweener>(flashStartingColor, full, graphic->material(),
                                                               PropertyName(), cycleLength, 0.0f);
        tween->setStyle(KivoTweenerBase::PlayStyle::Loop);
        tween->customEaseMethod = KivoTweenerBase::DoCustomEaseDelType::Unowned(
            [fullIntensityTime](float f) { return FlashEase(f, fullIntensityTime); });
        tween->setRuntimeLimit(runtimeLimit);
        tween->setBlockFrameRateLimiter(blockFrameRateLimiter);
        // A flash that ends by itself clears the handle, so isFlashing turns false and another can
        // start. The handle is stored before Start, so a completion during Start is not
        // overwritten.
        tween->SetOnTweenCompleted({this, [this] { flashTweener = {}; }});
        flashTweener = tween;
        tween->Start();
        return;
    }
    if (!flashTweener) return;
    // This local reference keeps the tween alive through EndTween, even if the completion callback
    // clears flashTweener.
    Shared<KivoMaterialColorNamedTweener> running = flashTweener;
    running->EndTween(false, true);
    flashTweener = {};
    if (graphic && graphic->material()) graphic->material()->SetColor(PropertyName(), NeutralColor());
}

// A flash without a runtime limit loops until switched off; once its button is gone nobody will,
// and it would go on for good, keeping the frame rate up when it asked to.
void KivoImageFlasher::OnDestroyed() { SetFlashing(false, 0, 0, 0, false, 0); }

// Only stores the values; a tween already running is not touched here.
void KivoImageFlasher::SetVisualParameters(const Color& startingColor, const Color& fullIntensityColor,
                                           ColorModificationType type) {
    flashStartingColor = startingColor;
    flashFullIntensityColor = fullIntensityColor;
    colorModificationType = type;
}
