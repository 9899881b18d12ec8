#include "events/framework/hub/badges/KivoEventBadgeWidget.h"

#include "engine/base/Math.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "events/framework/hub/badges/KivoBadgeRecolor.h"

REFLECT(KivoEventBadgeWidget) {
    r.OwnNode(false);
    using W = KivoEventBadgeWidget;
    r.Field("_badgeImage", &W::_badgeImage);
    r.Field("badgeAspectRatioFitter", &W::badgeAspectRatioFitter);
    r.Field("_badgeBorderImage", &W::_badgeBorderImage);
    r.Field("badgeCanvasGroup", &W::badgeCanvasGroup);
    r.Field("yearLabel", &W::yearLabel);
    r.Field("timerLabel", &W::timerLabel);
    r.Field("timerContainer", &W::timerContainer);
    r.Field("badgeEarnedDimmerImage", &W::badgeEarnedDimmerImage);
    r.Field("containerImage", &W::containerImage);
    r.Field("dimmerCanvasGroup", &W::dimmerCanvasGroup);
    r.Field("badgeCompleteConfetti", &W::badgeCompleteConfetti);
    r.Field("recolorEffectMaterial", &W::recolorEffectMaterial);
    r.Field("gleamEffectMaterial", &W::gleamEffectMaterial);
}

REFLECT(KivoEventBadgeTile) {
    r.OwnNode(false);
    r.Field("badgeWidget", &KivoEventBadgeTile::badgeWidget);
    r.Field("eventNameText", &KivoEventBadgeTile::eventNameText);
    r.Field("dateText", &KivoEventBadgeTile::dateText);
}

int KivoEventBadgeWidget::BADGE_TINT_SHADER_PROPERTY() { return kivo_badge_recolor::TintProperty(); }
int KivoEventBadgeWidget::BADGE_SHADER_ENABLED_PROPERTY() { return kivo_badge_recolor::EffectToggleProperty(); }

void KivoEventBadgeWidget::SetEvent(const Shared<Texture>& badgeTexture, int32_t status, const std::string& yearText) {
    if (yearLabel) yearLabel->setText(yearText);
    if (_badgeImage) _badgeImage->setTexture(badgeTexture);
    UpdateImageAspectRatio();
    SetColorVersionForStatus(status);
    if (_badgeBorderImage) {
        _badgeBorderImage->node().SetActive(true);
        // TODO(weekly): the border sprite of KivoWeeklyEventsData for the status.
        SetColorForBorder(status);
    }
}

void KivoEventBadgeWidget::SetEvent(const Shared<Texture>& badgeTexture) {
    if (_badgeImage) _badgeImage->setTexture(badgeTexture);
}

void KivoEventBadgeWidget::SetImage(const Shared<Texture>& texture) {
    if (_badgeImage) _badgeImage->setTexture(texture);
    UpdateImageAspectRatio();
    if (yearLabel) yearLabel->setText("");
}

void KivoEventBadgeWidget::SetTimerText(const std::string& text) {
    if (timerLabel) timerLabel->setText(text);
}

void KivoEventBadgeWidget::SetAlpha(float alpha) {
    if (badgeCanvasGroup) badgeCanvasGroup->setAlpha(alpha);
}

void KivoEventBadgeWidget::DisplayTimerContainer(bool display) {
    if (timerContainer) timerContainer->SetActive(display);
}

void KivoEventBadgeWidget::ToggleGleamEffect(bool on) {
    const Shared<Material>& material = on ? gleamEffectMaterial : recolorEffectMaterial;
    if (_badgeImage) _badgeImage->setMaterial(material);
    if (_badgeBorderImage) _badgeBorderImage->setMaterial(material);
}

void KivoEventBadgeWidget::SetColorVersionForStatus(int32_t status) {
    (void)status;
    // TODO(weekly): the badge colour and recolour flag of KivoWeeklyEventsData for the status; without the
    // weekly data nothing is recoloured, which is its own answer for a status it does not recolour.
    if (_badgeImage) kivo_badge_recolor::Apply(*_badgeImage, Color{1, 1, 1, 1}, false);
}

void KivoEventBadgeWidget::UpdateImageAspectRatio() {
    if (!badgeAspectRatioFitter || !_badgeImage) return;
    const Shared<Texture>& texture = _badgeImage->texture();
    if (!texture || texture->height() <= 0) return;
    badgeAspectRatioFitter->setAspectRatio(static_cast<float>(texture->width()) /
                                           static_cast<float>(texture->height()));
}

void KivoEventBadgeWidget::SetColorForBorder(int32_t status) {
    (void)status;
    // TODO(weekly): the border colour and border recolour flag of KivoWeeklyEventsData for the status.
    if (_badgeBorderImage) kivo_badge_recolor::Apply(*_badgeBorderImage, Color{1, 1, 1, 1}, false);
}

void KivoEventBadgeTile::ToggleGleamEffect(bool on) {
    if (badgeWidget) badgeWidget->ToggleGleamEffect(on);
}
