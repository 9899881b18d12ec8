/*
 * Passes an event's picture, year and countdown to the parts bound in REFLECT, each of them
 * optional, so a setter without its target does nothing.
 */
#include "events/framework/hub/badges/KivoEventIconWidget.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

REFLECT(KivoEventIconWidget) {
    r.OwnNode(false);
    r.Field("_icon", &KivoEventIconWidget::_icon);
    r.Field("yearLabel", &KivoEventIconWidget::yearLabel);
    r.Field("timerLabel", &KivoEventIconWidget::timerLabel);
    r.Field("timerContainer", &KivoEventIconWidget::timerContainer);
}

void KivoEventIconWidget::SetIcon(const Shared<Sprite>& sprite) {
    if (_icon) _icon->setSprite(sprite);
}

void KivoEventIconWidget::SetYearText(const std::string& text) {
    if (yearLabel) yearLabel->setText(text);
}

void KivoEventIconWidget::SetYearTextVisible(bool visible) {
    if (yearLabel) yearLabel->node().SetActive(visible);
}

void KivoEventIconWidget::SetTimerText(const std::string& text) {
    if (timerLabel) timerLabel->setText(text);
}

// Switches the whole container, not the label's own node as the year does, so whatever sits in it
// with the countdown goes too.
void KivoEventIconWidget::SetTimerTextVisible(bool visible) {
    if (timerContainer) timerContainer->SetActive(visible);
}
