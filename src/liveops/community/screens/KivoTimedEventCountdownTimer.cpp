/*
 * Shows the time left to an event in a label. Init reads the span from the event once, and
 * DoUpdate then counts it down by elapsed real time and redraws the text.
 */
#include "liveops/community/screens/KivoTimedEventCountdownTimer.h"

#include "core/time/KivoDateTime.h"
#include "engine/ui/Label.h"
#include "liveops/timedevents/KivoTimedEventData.h"
#include "liveops/timedevents/KivoTimedEventLibraryManager.h"

REFLECT_STRUCT(KivoTimedEventCountdownTimer) {
    r.Field("countdownTimer", &KivoTimedEventCountdownTimer::countdownTimer);
}

void KivoTimedEventCountdownTimer::Init(KivoITimedEventData& event, std::string prefixText) {
    timeLeftSB.emplace();
    approxSecondsLeft = event.GetCountdownTimeSpan(KivoDateTime::UtcNow()).totalSeconds();
    localizedTimeLeft = std::move(prefixText);
    UpdateTimeLeft();
}

void KivoTimedEventCountdownTimer::UpdateTimeLeft() {
    // The buffer exists only after Init, so earlier calls do nothing.
    if (!timeLeftSB) return;
    KivoTimedEventLibraryManager::SetTimeLeftText(localizedTimeLeft, *timeLeftSB, approxSecondsLeft);
    if (countdownTimer) countdownTimer->setText(*timeLeftSB);
}

void KivoTimedEventCountdownTimer::DoUpdate(KivoTimeVals timeVals) {
    if (!timeLeftSB) return;
    // Works on the stored value, not the clock: 90 seconds less a 0.5 second step leaves 89.5.
    approxSecondsLeft -= timeVals.deltaRealTime();
    UpdateTimeLeft();
}
