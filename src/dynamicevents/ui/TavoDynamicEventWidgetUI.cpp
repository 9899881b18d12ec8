/*
 * Runs the label of one event widget through three states: counting down, finished and offline.
 * The tracker calls Init once after making the widget and then DoUpdate on each of its own
 * updates. Two flags remember which state was last written, and the timer's status is cleared
 * whenever the label is set by other means.
 */
#include "dynamicevents/ui/TavoDynamicEventWidgetUI.h"

#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/TavoDynamicEventDefinitionBase.h"
#include "dynamicevents/TavoIDynamicEventInstance.h"
#include "dynamicevents/TavoIDynamicEventManager.h"
#include "engine/scene/Node.h"
#include "engine/ui/Label.h"
#include "ui/widgets/buttons/KivoButton.h"

// Only the template's references and text are registered; the event, its serial and the flags are
// run-time state set by Init.
REFLECT(TavoDynamicEventWidgetUI) {
    using W = TavoDynamicEventWidgetUI;
    r.Field("timeLeftLabel", &W::timeLeftLabel);
    r.Field("button", &W::button);
    r.Field("noInternet", &W::noInternet);
    r.Field("finishedText", &W::finishedText);
}

void TavoDynamicEventWidgetUI::Init(TavoIDynamicEventInstance* instance) {
    eventInstance = instance;
    eventSerial = instance ? instance->occurrenceSerial() : 0;
    markedFinished = false;
    markedUnavailable = false;
}

void TavoDynamicEventWidgetUI::MarkFinished() {
    if (timeLeftLabel) timeLeftLabel->setText(finishedText.Get());
    // Stops the countdown branch of DoUpdate, which would otherwise write over the finished text.
    markedFinished = true;
    timerUpdater.ClearStatusData();
}

bool TavoDynamicEventWidgetUI::DoUpdate(KivoTimeVals) {
    // Without an event each tick reports true, although nothing was marked finished.
    if (!eventInstance) return true;
    const bool online = TavoDynamicEventCollectionConfiguration::HasAccessToOnlineEvents();
    if (markedUnavailable && online) {
        if (noInternet) noInternet->SetActive(false);
        markedUnavailable = false;
        timerUpdater.ClearStatusData();
        // The offline spell emptied the label; a finished event is not counted down again to refill it.
        if (markedFinished && timeLeftLabel) timeLeftLabel->setText(finishedText.Get());
    }
    bool turned = false;
    if (!markedFinished) {
        Shared<TavoDynamicEventDefinitionBase> definition = eventInstance->GetEventDefinition();
        TavoIDynamicEventManager* manager = definition ? definition->eventManager : nullptr;
        // The manager can name the event finished before its expiration date, so this is asked
        // ahead of the timer.
        if (manager && manager->GetFinishedEvent() == eventInstance) {
            MarkFinished();
            turned = true;
        } else if (timeLeftLabel && timerUpdater.TryUpdateTimerWithServerTime(
                                        *timeLeftLabel, eventInstance->GetExpirationDate(), "", false)) {
            MarkFinished();
            turned = true;
        }
    }
    // Runs last so that the empty label wins over text written earlier in the tick. An event that
    // expires offline is marked finished and blanked here, then gets its finished text on the
    // first tick back online.
    if (!online) {
        if (noInternet) noInternet->SetActive(true);
        if (timeLeftLabel) timeLeftLabel->setText("");
        markedUnavailable = true;
        timerUpdater.ClearStatusData();
    }
    return turned;
}
