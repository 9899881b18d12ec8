/*
 * Shows one calendar day as either its number or a crown, and reports when its toggle turns on.
 * SetData stores the date and asks GetCrownForStatus whether the status earns a crown, then
 * activates the label or the crown image accordingly. OnStart hooks the toggle's value change,
 * after which OnToggleValueChanged raises onToggledOn with the stored date.
 */
#include "daily/challenges/ui/calendar/KivoDailyChallengeDayIcon.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/banks/KivoHotSwappers.h"

REFLECT(KivoDailyChallengeDayIcon) {
    r.Field("crownImage", &KivoDailyChallengeDayIcon::crownImage).Required();
    r.Field("currentDayIndicator", &KivoDailyChallengeDayIcon::currentDayIndicator).Required();
}

bool KivoDailyChallengeDayIcon::IsCurrentDay() const { return currentDayIndicator && currentDayIndicator->enabled(); }

void KivoDailyChallengeDayIcon::SetIsCurrentDay(bool value) {
    if (currentDayIndicator) currentDayIndicator->setEnabled(value);
}

bool KivoDailyChallengeDayIcon::GetCrownForStatus(KivoDailyChallengeStatus status, CrownImages& crown) {
    switch (status) {
        case KivoDailyChallengeStatus::CompletedLate:
            crown = CrownImages::Crown;
            return true;
        case KivoDailyChallengeStatus::CompletedOnTime:
            crown = CrownImages::JeweledCrown;
            return true;
        case KivoDailyChallengeStatus::CompletedLatePerfect:
            crown = CrownImages::PerfectCrown;
            return true;
        case KivoDailyChallengeStatus::CompletedOnTimePerfect:
            crown = CrownImages::PerfectCrownOnTime;
            return true;
        default:
            return false;
    }
}

void KivoDailyChallengeDayIcon::SetData(const DateTime& argDate, KivoDailyChallengeStatus status) {
    date = argDate;
    if (label) label->setText(std::to_string(date.day()));
    // Only a starting value: GetCrownForStatus leaves `crown` untouched when it returns false, and
    // the picture is swapped only when it returns true.
    CrownImages crown = CrownImages::Crown;
    const bool showCrown = GetCrownForStatus(status, crown);
    if (showCrown && crownImage) crownImage->SwapTo(crown);
    if (label) label->node().SetActive(!showCrown);
    if (crownImage) crownImage->node().SetActive(showCrown);
    UpdateColorTargets();
}

Vector2 KivoDailyChallengeDayIcon::GetImageDimensions() const {
    if (!crownImage) return Vector2(0, 0);
    auto* rect = crownImage->node().GetComponent<RectTransform>();
    return rect ? rect->size() : Vector2(0, 0);
}

void KivoDailyChallengeDayIcon::OnStart() {
    Super::OnStart();
    onValueChanged.AddListener({this, &KivoDailyChallengeDayIcon::OnToggleValueChanged});
}

void KivoDailyChallengeDayIcon::OnToggleValueChanged(bool value) {
    // Turning off comes here too, for instance when the group moves the selection to another day;
    // only the turning on is passed along.
    if (!value) return;
    // Called through a copy, so a listener may add or remove listeners on this icon without
    // changing the list being called.
    auto listeners = onToggledOn;
    listeners(date);
}
