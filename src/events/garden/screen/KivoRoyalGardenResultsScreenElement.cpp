/*
 * Fills the results screen's garden block from the active event and sends the player on when its
 * button is tapped. Init writes the labels and hooks up the button, and the time label can be
 * refreshed later on its own. The event is looked up afresh on each call and not kept, so an event
 * that has ended in the meantime is noticed.
 */
#include "events/garden/screen/KivoRoyalGardenResultsScreenElement.h"

#include <cstdint>

#include "engine/base/Format.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/controls/Button.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/garden/KivoRoyalGardenEventInstance.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "events/garden/KivoRoyalGardenEventsTexts.h"
#include "ui/manager/KivoUIManager.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoRoyalGardenResultsScreenElement) {
    using T = KivoRoyalGardenResultsScreenElement;
    r.Field("_layoutType", &T::_layoutType);
    r.Field("wateringCanCounterLabel", &T::wateringCanCounterLabel);
    r.Field("eventTimeRemainingLabel", &T::eventTimeRemainingLabel);
    r.Field("buttonCtaLabel", &T::buttonCtaLabel);
    r.Field("royalGardenButton", &T::royalGardenButton);
}

void KivoRoyalGardenResultsScreenElement::Init(KivoResultsController&) {
    Ref<KivoRoyalGardenEventsManager> manager = KivoRoyalGardenEventsManager::instance();
    Shared<KivoRoyalGardenEventInstance> active = manager ? manager->activeEvent() : nullptr;
    if (wateringCanCounterLabel && active) wateringCanCounterLabel->setText(Format("{0}", active->unusedWateringCans));
    if (buttonCtaLabel) buttonCtaLabel->setText(KivoLocalization::Get(kivo_royal_garden_texts::RESULTS_BUTTON));
    // Init may run again on the same element; without the flag each run would add a listener and
    // one tap would open the garden several times.
    if (royalGardenButton && !listenerAdded_) {
        royalGardenButton->onClick.AddListener(
            {this, &KivoRoyalGardenResultsScreenElement::OnRoyalGardenButtonPressed});
        listenerAdded_ = true;
    }
    UpdateEventTimeText();
}

std::string KivoRoyalGardenResultsScreenElement::FormatTimeRemaining(TimeSpan remaining) {
    using namespace kivo_royal_garden_texts;
    const int64_t seconds = int64_t(remaining.totalSeconds());
    // Whole units, rounded down: 93784 seconds give 1 day, 2 hours and 3 minutes, shown as days
    // and hours because more than 24 hours remain. 5400 seconds give 1 hour and 30 minutes, shown
    // as hours and minutes.
    const int64_t days = seconds / 86400, hours = (seconds % 86400) / 3600, minutes = (seconds % 3600) / 60;
    if (remaining.totalHours() <= 24) return KivoLocalization::Get(TIME_HOURS_MINUTES, hours, minutes);
    return KivoLocalization::Get(TIME_DAYS_HOURS, days, hours);
}

void KivoRoyalGardenResultsScreenElement::UpdateEventTimeText() {
    Ref<KivoRoyalGardenEventsManager> manager = KivoRoyalGardenEventsManager::instance();
    Shared<KivoRoyalGardenEventInstance> active = manager ? manager->activeEvent() : nullptr;
    // With no active event the label keeps its last text.
    if (!eventTimeRemainingLabel || !active) return;
    eventTimeRemainingLabel->setText(FormatTimeRemaining(active->GetTimeRemainingInEvent()));
}

void KivoRoyalGardenResultsScreenElement::OnRoyalGardenButtonPressed() {
    // The results screen is dismissed first, and nothing below touches a member, so the rest does
    // not depend on this element outliving it.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissResultsUI();
    Ref<KivoRoyalGardenEventsManager> manager = KivoRoyalGardenEventsManager::instance();
    if (manager && manager->activeEvent()) {
        manager->ShowRoyalGardenScreen("ResultsScreen");
        return;
    }
    // Reached when the event is no longer active: the player lands in the events hub and not in a
    // garden that has closed.
    if (Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance()) hub->ShowEventsHub(false, nullptr);
}
