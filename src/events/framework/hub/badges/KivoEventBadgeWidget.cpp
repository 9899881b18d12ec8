/*
 * Fills an event badge with its picture, year, timer and colours, and a tile that adds the event's
 * name and date. A tile turns a week archive into a definition, a texture and a status, then hands
 * these to its widget. The widget sets the texture first, fits the aspect ratio to it and then
 * tints picture and border through kivo_badge_recolor. Colours and border sprites come from the
 * weekly events manager's data, with white and no effect as the fallback. The parts of a badge are
 * optional, so each is tested before use.
 */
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
#include "util/core/KivoUtil.h"
#include "weekly/events/archives/KivoWeeklyEventsWeekArchive.h"
#include "weekly/events/data/KivoWeeklyEventDefinition.h"
#include "weekly/events/data/KivoWeeklyEventsData.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

namespace {
// The weekly data holds the badges' colours and borders; without the weekly events nothing is recoloured.
KivoWeeklyEventsData* WeeklyData() {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    return weekly ? weekly->weeklyEventsData.get() : nullptr;
}

// The number is not range-checked, so callers should pass one that came from the enum, as the tile
// does.
KivoWeeklyEventBadgeStatus AsStatus(int32_t status) { return static_cast<KivoWeeklyEventBadgeStatus>(status); }
}  // namespace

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

// The only overload that applies status colours and the border. The texture has to be set before
// UpdateImageAspectRatio, which reads it back from the image.
void KivoEventBadgeWidget::SetEvent(const Shared<Texture>& badgeTexture, int32_t status, const std::string& yearText) {
    if (yearLabel) yearLabel->setText(yearText);
    if (_badgeImage) _badgeImage->setTexture(badgeTexture);
    UpdateImageAspectRatio();
    SetColorVersionForStatus(status);
    if (_badgeBorderImage) {
        _badgeBorderImage->node().SetActive(true);
        // Without weekly data the border keeps the sprite it already has, and SetColorForBorder
        // then tints it white.
        if (KivoWeeklyEventsData* data = WeeklyData())
            _badgeBorderImage->setSprite(data->GetBadgeBorderSpriteForStatus(AsStatus(status)));
        SetColorForBorder(status);
    }
}

// Swaps the picture alone; year, colours and aspect ratio stay as they were, so this suits a
// texture of the same proportions.
void KivoEventBadgeWidget::SetEvent(const Shared<Texture>& badgeTexture) {
    if (_badgeImage) _badgeImage->setTexture(badgeTexture);
}

void KivoEventBadgeWidget::SetEvent(const KivoWeeklyEventDefinition& definition) {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    // The year comes from the event running now, not from the definition, and the label is left
    // alone without a weekly manager.
    if (yearLabel && weekly) yearLabel->setText(std::to_string(weekly->currentEventStartDate().year()));
    if (_badgeImage && definition.eventResources) _badgeImage->setTexture(definition.eventResources->badgeTexture());
    UpdateImageAspectRatio();
}

// Shows a plain picture: the year is cleared so that none remains from an earlier event, while
// tint and border are left alone.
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

// Replaces whatever material both pictures hold, including the tinted copies made by
// kivo_badge_recolor::Apply. A tint therefore has to be applied after this call to be seen.
void KivoEventBadgeWidget::ToggleGleamEffect(bool on) {
    const Shared<Material>& material = on ? gleamEffectMaterial : recolorEffectMaterial;
    if (_badgeImage) _badgeImage->setMaterial(material);
    if (_badgeBorderImage) _badgeBorderImage->setMaterial(material);
}

void KivoEventBadgeWidget::SetColorVersionForStatus(int32_t status) {
    if (!_badgeImage) return;
    KivoWeeklyEventsData* data = WeeklyData();
    const Color tint = data ? data->GetBadgeColorForStatus(AsStatus(status), false) : Color{1, 1, 1, 1};
    // The data test comes first so that a missing manager switches the effect off instead of
    // dereferencing null.
    kivo_badge_recolor::Apply(*_badgeImage, tint, data && data->ShouldRecolorBadge(AsStatus(status), false));
}

void KivoEventBadgeWidget::UpdateImageAspectRatio() {
    if (!badgeAspectRatioFitter || !_badgeImage) return;
    const Shared<Texture>& texture = _badgeImage->texture();
    // Without a usable texture the fitter keeps its last ratio; the height test also prevents a
    // division by zero.
    if (!texture || texture->height() <= 0) return;
    // A 300 by 200 texture gives 1.5. Without the casts, whole-number division would give 1.
    badgeAspectRatioFitter->setAspectRatio(static_cast<float>(texture->width()) /
                                           static_cast<float>(texture->height()));
}

void KivoEventBadgeWidget::SetColorForBorder(int32_t status) {
    if (!_badgeBorderImage) return;
    KivoWeeklyEventsData* data = WeeklyData();
    const Color tint = data ? data->GetBorderColorForStatus(AsStatus(status)) : Color{1, 1, 1, 1};
    kivo_badge_recolor::Apply(*_badgeBorderImage, tint, data && data->ShouldRecolorBorder(AsStatus(status)));
}

void KivoEventBadgeTile::SetEvent(const KivoWeeklyEventsWeekArchive& week) {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    // Without a weekly manager or a matching definition the tile shows no picture and an empty
    // name, but still the week's year and date.
    Shared<KivoWeeklyEventDefinition> definition = weekly ? weekly->GetEventDefinitionForWeek(week) : nullptr;
    const int32_t status = static_cast<int32_t>(week.badgeEarnedStatus);
    Shared<Texture> texture;
    if (definition && definition->eventResources) {
        KivoWeeklyEventResources& resources = *definition->eventResources;
        // Below the third badge a week shows grey, when it has a grey picture.
        const bool grey = status < static_cast<int32_t>(KivoWeeklyEventBadgeStatus::ThirdBadge) &&
                          resources.grayscaleBadgeTextureIsSet();
        // A week below the third badge that has no grey picture falls back to the coloured one.
        texture = grey ? resources.grayscaleBadgeTexture() : resources.badgeTexture();
    }
    // The texture may be empty here; the widget then clears its picture and keeps its previous
    // aspect ratio.
    if (badgeWidget) badgeWidget->SetEvent(texture, status, std::to_string(week.startDate.year()));
    if (eventNameText) eventNameText->setText(definition ? definition->GetEventLocationName() : std::string());
    if (dateText) dateText->setText(KivoUtil::GetCultureAppropriateDateTimeString(week.startDate));
}

void KivoEventBadgeTile::ToggleGleamEffect(bool on) {
    if (badgeWidget) badgeWidget->ToggleGleamEffect(on);
}
