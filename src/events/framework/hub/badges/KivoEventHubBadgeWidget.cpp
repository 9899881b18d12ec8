/*
 * Dresses one badge in the picture, border and colours its caller hands over. SetEvent runs the
 * single setters in turn, and both colour setters end in Recolor, which gives an image and the
 * recolour helper the same colour. The bound parts are optional: a setter whose target is missing
 * does nothing. ToggleGleamEffect swaps the material on the same two images that Recolor works on.
 */
#include "events/framework/hub/badges/KivoEventHubBadgeWidget.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/badges/KivoBadgeRecolor.h"

REFLECT(KivoEventHubBadgeWidget) {
    using W = KivoEventHubBadgeWidget;
    r.Field("iconAspectRatioFitter", &W::iconAspectRatioFitter);
    r.Field("badgeBorderRectTransform", &W::badgeBorderRectTransform);
    r.Field("_badgeBorderImage", &W::_badgeBorderImage);
    r.Field("badgeCanvasGroup", &W::badgeCanvasGroup);
    r.Field("newlyEarnedIndicator", &W::newlyEarnedIndicator);
    r.Field("badgeEarnedDimmerImage", &W::badgeEarnedDimmerImage);
    r.Field("dimmerCanvasGroup", &W::dimmerCanvasGroup);
    r.Field("containerImage", &W::containerImage);
    r.Field("badgeCompleteConfetti", &W::badgeCompleteConfetti);
    r.Field("godrays", &W::godrays);
    r.Field("recolorEffectMaterial", &W::recolorEffectMaterial);
    r.Field("gleamEffectMaterial", &W::gleamEffectMaterial);
}

int KivoEventHubBadgeWidget::BADGE_TINT_SHADER_PROPERTY() { return kivo_badge_recolor::TintProperty(); }
int KivoEventHubBadgeWidget::BADGE_SHADER_ENABLED_PROPERTY() { return kivo_badge_recolor::EffectToggleProperty(); }

void KivoEventHubBadgeWidget::SetEvent(const Shared<Sprite>& badgeSprite, const Shared<Sprite>& borderSprite,
                                       const Color& badgeColor, const Color& borderColor, const std::string&) {
    SetIcon(badgeSprite);
    SetBadgeColor(badgeColor);
    SetBorderSprite(borderSprite);
    SetBorderColor(borderColor);
    // The year argument is unnamed and unused; hiding the label keeps any text it already holds
    // from showing.
    SetYearTextVisible(false);
}

void KivoEventHubBadgeWidget::Recolor(Image& image, const Color& color) {
    image.setColor(color);
    const Color white{1, 1, 1, 1};
    const float dr = color.r - white.r, dg = color.g - white.g, db = color.b - white.b, da = color.a - white.a;
    // Squared distance to opaque white over all four channels, so a colour within about 0.00001 of
    // white counts as white despite float rounding. Alpha counts too: {1, 1, 1, 0.5} gives 0.25
    // and is treated as a tint.
    const bool isWhite = dr * dr + dg * dg + db * db + da * da < 1e-10f;
    kivo_badge_recolor::Apply(image, color, !isWhite);
}

void KivoEventHubBadgeWidget::SetBadgeColor(const Color& color) {
    if (_icon) Recolor(*_icon, color);
}

void KivoEventHubBadgeWidget::SetBorderSprite(const Shared<Sprite>& sprite) {
    if (!_badgeBorderImage) return;
    // No sprite turns the border off, so the previous event's border does not stay on show; a
    // later sprite has to enable the image again.
    if (!sprite) {
        _badgeBorderImage->setEnabled(false);
        return;
    }
    _badgeBorderImage->setEnabled(true);
    _badgeBorderImage->setSprite(sprite);
}

void KivoEventHubBadgeWidget::SetBorderColor(const Color& color) {
    if (_badgeBorderImage) Recolor(*_badgeBorderImage, color);
}

void KivoEventHubBadgeWidget::SetEventIconAspectRatioFitterConfig(AspectMode mode, float ratio) {
    if (!iconAspectRatioFitter) return;
    iconAspectRatioFitter->setAspectMode(mode);
    iconAspectRatioFitter->setAspectRatio(ratio);
}

void KivoEventHubBadgeWidget::SetBorderImageScale(const Vector3& scale) {
    if (badgeBorderRectTransform) badgeBorderRectTransform->setLocalScale(scale);
}

void KivoEventHubBadgeWidget::SetAlpha(float alpha) {
    if (badgeCanvasGroup) badgeCanvasGroup->setAlpha(alpha);
}

void KivoEventHubBadgeWidget::ToggleGleamEffect(bool on) {
    // Picture and border get the same material; turning the gleam off puts the recolour material
    // back, not whatever was set before.
    const Shared<Material>& material = on ? gleamEffectMaterial : recolorEffectMaterial;
    if (_icon) _icon->setMaterial(material);
    if (_badgeBorderImage) _badgeBorderImage->setMaterial(material);
}

void KivoEventHubBadgeWidget::SetNewlyEarned(bool newlyEarned) {
    if (newlyEarnedIndicator) newlyEarnedIndicator->SetActive(newlyEarned);
}
