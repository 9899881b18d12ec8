/*
 * Runs the month calendar shown at the end of a won daily challenge, built from one element per
 * screen layout. The controller sends the background and the unloading of themes to its layouts as
 * a group, while presentation data is read from just the layout on display. Selecting a day in a
 * layout also sets its header and theme, and dismissal drops that theme again.
 */
#include "daily/challenges/ui/victory/KivoDailyChallengesEndGameCalendarController.h"

#include "daily/challenges/ui/calendar/KivoDailyChallengeDayIcon.h"
#include "daily/challenges/ui/theme/KivoThemedDailyChallengeUI.h"
#include "daily/challenges/ui/trophies/KivoTrophyMeterView.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoDailyChallengesEndGameCalendarElements) {
    using E = KivoDailyChallengesEndGameCalendarElements;
    r.RequireTransform<RectTransform>();
    r.Field("_layoutType", &E::_layoutType);
    r.Field("presentationParams", &E::presentationParams);
    r.Field("presentationTarget", &E::presentationTarget);
    r.Field("headerLabel", &E::headerLabel).Required();
    r.Field("trophyMeter", &E::_trophyMeter).Required();
    r.Field("themedElements", &E::themedElements);
}

REFLECT(KivoDailyChallengesEndGameCalendarController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoDailyChallengesEndGameCalendarController::layoutPrefabs);
}

// The base class selects the day first, then the header and the theme take the same date, so that
// the three agree.
void KivoDailyChallengesEndGameCalendarElements::SelectDay(const DateTime& date) {
    KivoDailyChallengesCalendarView::SelectDay(date);
    if (headerLabel) headerLabel->setText(KivoLocalization::GetMonthName(date.month(), true));
    if (themedElements) themedElements->SetTheme(date);
}

KivoDailyChallengeDayIcon* KivoDailyChallengesEndGameCalendarElements::GetDayIconForDate(
    const DateTime& argDate) const {
    // Days count from 1 and the list from 0, so the 1st is entry 0, and day 31 in a list of 30
    // gives null. The month is not compared: a date in another month returns the icon with that
    // day number in the shown month.
    const size_t index = static_cast<size_t>(argDate.day() - 1);
    return index < activeCalendarDays.size() ? activeCalendarDays[index].get() : nullptr;
}

void KivoDailyChallengesEndGameCalendarElements::SetBackgroundImage(const Shared<Texture>& argBackgroundImage) {
    if (themedElements) themedElements->SetBackgroundImage(argBackgroundImage);
}

void KivoDailyChallengesEndGameCalendarElements::UnloadResources() {
    if (themedElements) themedElements->UnloadCurrentTheme();
}

void KivoDailyChallengesEndGameCalendarController::SetBackgroundImage(const Shared<Texture>& argBackgroundImage) {
    ForEachLayout([&](KivoDailyChallengesEndGameCalendarElements& e) { e.SetBackgroundImage(argBackgroundImage); });
}

void KivoDailyChallengesEndGameCalendarController::ViewWasDismissed() {
    // Layouts that are not displayed are unloaded too, since each has themed elements of its own.
    ForEachLayout([](KivoDailyChallengesEndGameCalendarElements& e) { e.UnloadResources(); });
}

KivoPresentationParams* KivoDailyChallengesEndGameCalendarController::GetPresentationParams() {
    // With no layout on display the result is null, so callers have to check it.
    KivoDailyChallengesEndGameCalendarElements* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* KivoDailyChallengesEndGameCalendarController::GetPresentationTarget() {
    KivoDailyChallengesEndGameCalendarElements* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
