/*
 * Runs the daily-challenge screen across several layouts: KivoDailyChallengesElements drives the
 * widgets of one layout, and the controller sends each change to the layouts through ForEachLayout
 * so that they agree when the device turns. A day tap, an arrow or a calendar drag starts in one
 * layout, goes to a handler of the controller and returns as SelectDay or a month step. Init comes
 * before use, as it supplies the clock and archives and wires these callbacks. A change of day
 * passes through the layout's SelectDay, which brings calendar, arrows and details into line.
 */
#include "daily/challenges/ui/screen/KivoDailyChallengesController.h"

#include <cmath>

#include "ads/banners/KivoBannerAd.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoDealDescription.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/time/KivoDateTime.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/ui/calendar/KivoDailyChallengesCalendarView.h"
#include "daily/challenges/ui/theme/KivoThemedDailyChallengeUI.h"
#include "daily/challenges/ui/trophies/KivoTrophyMeterView.h"
#include "engine/base/Utf8.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/widgets/banks/KivoHotSwappers.h"
#include "ui/widgets/buttons/KivoButtonVisualDisable.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/effects/KivoImageFlasher.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

namespace {
using Status = KivoDailyChallengeStatus;

constexpr LocKey::Kivo TODAY = LocKey::KivoKey("DAILY_CHALLENGES_TODAY");
constexpr LocKey::Kivo FUTURE = LocKey::KivoKey("DAILY_CHALLENGES_FUTURE");
constexpr LocKey::Kivo MONTH_AND_DATE = LocKey::KivoKey("MONTH_AND_DATE");
constexpr LocKey::Kivo PERFECT = LocKey::KivoKey("PERFECT");
constexpr LocKey::Kivo SOLVED = LocKey::KivoKey("SOLVED");
constexpr LocKey::Kivo UNSOLVED = LocKey::KivoKey("UNSOLVED");
constexpr LocKey::Kivo REDEAL = LocKey::KivoKey("REDEAL");
constexpr LocKey::Kivo PLAY = LocKey::KivoKey("PLAY");
constexpr LocKey::Kivo DAILY_CHALLENGES = LocKey::KivoKey("DAILY_CHALLENGES");
constexpr LocKey::Kivo NO_PAST_MONTH = LocKey::KivoKey("DAILY_CHALLENGE_NO_PAST_MONTH");
constexpr LocKey::Kivo NO_FUTURE_MONTH = LocKey::KivoKey("DAILY_CHALLENGE_NO_FUTURE_MONTH");
constexpr LocKey::Kivo OK = LocKey::KivoKey("OK");
constexpr LocKey::Kivo ALLOW_TITLE = LocKey::KivoKey("ALLOW_NOTIFICATIONS_TITLE");
constexpr LocKey::Kivo ALLOW_MESSAGE = LocKey::KivoKey("ALLOW_NOTIFICATIONS_MESSAGE");
constexpr LocKey::Kivo NO_THANKS = LocKey::KivoKey("NO_THANKS");
constexpr LocKey::Kivo YES = LocKey::KivoKey("YES");

constexpr float FLASH_FULL_INTENSITY = 0.9f;
constexpr float FLASH_CYCLE = 1.5f;
constexpr float FLASH_FULL_INTENSITY_TIME = 0.2f;

// Takes a pointer to the member instead of the hook itself, so that nothing is read before the
// hooks instance is known to exist. Without an instance the call does nothing.
void PlaySound(KivoAudioHook KivoCoreAudioHooks::*hook) {
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&(hooks.get()->*hook));
}

// Gives the days of one month a single value, so months can be compared with `==`, as
// ChangeSelectedMonth does by way of selectedMonth.
DateTime FirstOfMonth(const DateTime& date) { return DateTime(date.year(), date.month(), 1); }

bool SameMonth(const DateTime& a, const DateTime& b) { return a.year() == b.year() && a.month() == b.month(); }

// Removing first keeps one handler per button however often this runs; UpdateChallengeDetails, for
// one, calls it for each future day chosen. An empty action leaves the button with no listener.
void ReplaceListeners(Button* button, Delegate<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    if (action) button->onClick.AddListener(std::move(action));
}

std::string TitleCase(const std::string& text) { return Utf8::ToTitleCase(text); }
}  // namespace

// Fields without Required, such as `helpButton`, `solvedIcon` and `themedElements`, may be left
// out of a layout, so the methods test them before use.
REFLECT(KivoDailyChallengesElements) {
    using E = KivoDailyChallengesElements;
    r.Field("doneButton", &E::doneButton);
    r.Field("openArea", &E::openArea);
    r.Field("themedElements", &E::themedElements);
    r.Field("headerLabel", &E::headerLabel).Required();
    r.Field("helpButton", &E::helpButton);
    r.Field("leaderboardVisibility", &E::leaderboardVisibility);
    r.Field("leaderboardButton", &E::leaderboardButton);
    r.Field("previousMonthButton", &E::previousMonthButton).Required();
    r.Field("nextMonthButton", &E::nextMonthButton).Required();
    r.Field("calendar", &E::calendar).Required();
    r.Field("draggableCalendarRegion", &E::draggableCalendarRegion).Required();
    r.Field("changeMonthDragThreshold", &E::changeMonthDragThreshold);
    r.Field("totalCrownsEarnedLabel", &E::totalCrownsEarnedLabel).Required();
    r.Field("trophyMeter", &E::trophyMeter).Required();
    r.Field("todayLabel", &E::todayLabel).Required();
    r.Field("dateLabel", &E::dateLabel).Required();
    r.Field("solvedStateLabel", &E::solvedStateLabel);
    r.Field("notificationsToggle", &E::notificationsToggle).Required();
    r.Field("solvedOnTimeLabelColor", &E::solvedOnTimeLabelColor);
    r.Field("solvedIcon", &E::solvedIcon);
    r.Field("containerPlayOptions", &E::containerPlayOptions).Required();
    r.Field("containerPlayOptionsPlayFuture", &E::containerPlayOptionsPlayFuture).Required();
    r.Field("playButtonParent", &E::playButtonParent).Required();
    r.Field("playButton", &E::playButton).Required();
    r.Field("futureDayPlayButtonParent", &E::futureDayPlayButtonParent).Required();
    r.Field("futureDayPlayButton", &E::futureDayPlayButton).Required();
    r.Op("HandlePreviousMonthButtonClicked", &E::HandlePreviousMonthButtonClicked);
    r.Op("HandleNextMonthButtonClicked", &E::HandleNextMonthButtonClicked);
}

REFLECT(KivoDailyChallengesController) {
    using C = KivoDailyChallengesController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("onlyDimTablet", &C::_onlyDimTablet);
    r.Field("dimmer", &C::_dimmer);
}

// ---------------------------------------------------------------- one layout

KivoITimeProvider* KivoDailyChallengesElements::timeProvider() const {
    // Null when the clock was a watched object that has since gone; callers then fall back to
    // KivoDateTime::Now(). A clock that never had an owner is returned as it stands.
    return timeProviderOwned_ && !timeProviderOwner_ ? nullptr : timeProvider_;
}

KivoDailyChallengesArchives* KivoDailyChallengesElements::dailyChallengeArchives() const {
    // Null once the manager that holds the archives is gone, or when Init was given none, so
    // callers test the result each time.
    return archivesOwned_ && !archivesOwner_ ? nullptr : archives_;
}

// The time of day is dropped, so the result can be compared directly with calendar dates.
DateTime KivoDailyChallengesElements::Today() const {
    KivoITimeProvider* clock = timeProvider();
    return (clock ? clock->currentTime() : KivoDateTime::Now()).date();
}

// Without archives a day counts as not completed, which makes GetBestDayForMonth settle on its
// starting day.
bool KivoDailyChallengesElements::HasChallengeBeenCompleted(const DateTime& date) const {
    KivoDailyChallengesArchives* archives = dailyChallengeArchives();
    return archives && KivoDailyChallengesArchives::HasChallengeBeenCompleted(archives->GetArchiveForDay(date, false));
}

// Either argument may be null: the calendar needs both and the trophy meter needs the archives,
// and each is left uninitialised when its part is missing. A repeated call replaces the drag and
// arrow handlers instead of adding to them.
void KivoDailyChallengesElements::Init(KivoITimeProvider* argTimeProvider,
                                       KivoDailyChallengesArchives* argDailyChallengeArchives) {
    timeProvider_ = argTimeProvider;
    auto* clockObject = dynamic_cast<Object*>(argTimeProvider);
    timeProviderOwner_ = clockObject;
    timeProviderOwned_ = clockObject != nullptr;
    archives_ = argDailyChallengeArchives;
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    // The manager can stand for the life of the archives only if they are its own. Others are used
    // unwatched and must outlive this layout.
    archivesOwned_ = manager && argDailyChallengeArchives && &manager->archives() == argDailyChallengeArchives;
    archivesOwner_ = archivesOwned_ ? Ref<Object>(manager.get()) : Ref<Object>();

    if (calendar && argTimeProvider && argDailyChallengeArchives)
        calendar->Init(*argTimeProvider, *argDailyChallengeArchives);
    if (trophyMeter && argDailyChallengeArchives) trophyMeter->Init(*argDailyChallengeArchives);

    if (draggableCalendarRegion) {
        // Cleared before adding, because a second Init would otherwise leave two handlers for one
        // drag.
        draggableCalendarRegion->Clear(EventTrigger::Kind::Drag);
        draggableCalendarRegion->Clear(EventTrigger::Kind::EndDrag);
        draggableCalendarRegion->Add(EventTrigger::Kind::Drag,
                                     EventTrigger::Callback{this, &KivoDailyChallengesElements::OnCalendarDrag});
        draggableCalendarRegion->Add(EventTrigger::Kind::EndDrag,
                                     EventTrigger::Callback{this, &KivoDailyChallengesElements::OnCalendarDragEnd});
    }
    // The arrow calls this object's own handler, not the controller's callback, since the handler
    // first decides between a month change and a message.
    if (previousMonthButton && previousMonthButton->targetButton())
        ReplaceListeners(previousMonthButton->targetButton().get(),
                         {this, &KivoDailyChallengesElements::HandlePreviousMonthButtonClicked});
    if (nextMonthButton && nextMonthButton->targetButton())
        ReplaceListeners(nextMonthButton->targetButton().get(),
                         {this, &KivoDailyChallengesElements::HandleNextMonthButtonClicked});
    playButtonFlasher = playButton ? playButton->node().GetComponentInChildren<KivoImageFlasher>(true) : nullptr;
}

DateTime KivoDailyChallengesElements::selectedDay() const { return calendar ? calendar->selectedDay() : DateTime(); }

// DateTime() means that no day is selected and is passed through unchanged.
DateTime KivoDailyChallengesElements::selectedMonth() const {
    const DateTime day = selectedDay();
    return day == DateTime() ? day : FirstOfMonth(day);
}

// Re-reads what depends on the archives and the manager while keeping the selected day. Without
// archives it returns at once, so the notifications toggle and the theme are left alone too.
void KivoDailyChallengesElements::Refresh() {
    KivoDailyChallengesArchives* archives = dailyChallengeArchives();
    if (!archives) return;
    if (calendar) calendar->Refresh();
    if (trophyMeter) trophyMeter->SetStateImmediate(selectedDay(), 0);
    // N0 groups the digits and drops decimals: 1234 completed challenges read ": 1,234" in the
    // invariant culture.
    if (totalCrownsEarnedLabel)
        totalCrownsEarnedLabel->setText(
            ": " + Format(KivoLocalization::cultureOrInvariant(), "{0:N0}", archives->totalChallengesCompleted));
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    SetNotificationsToggleChecked(manager && manager->notificationsEnabled);
    UpdateTheme();
}

void KivoDailyChallengesElements::ClearAndRepopulateCalendar() {
    if (calendar) {
        calendar->Clear();
        calendar->Populate();
    }
    Refresh();
}

// A month outside the viewable range is ignored and the selection stays, which ChangeSelectedMonth
// relies on to tell whether anything happened. Otherwise the day comes from GetBestDayForMonth,
// not from the argument.
void KivoDailyChallengesElements::SelectMonth(const DateTime& month) {
    KivoITimeProvider* clock = timeProvider();
    const DateTime now = clock ? clock->currentTime() : KivoDateTime::Now();
    if (!KivoDailyChallengesManager::CanViewMonth(month, now)) return;
    SelectDay(GetBestDayForMonth(month));
    UpdateTheme();
}

void KivoDailyChallengesElements::SelectPreviousMonth() { SelectMonth(selectedDay().AddMonths(-1)); }

void KivoDailyChallengesElements::SelectNextMonth() { SelectMonth(selectedDay().AddMonths(1)); }

// Does nothing without a calendar, which holds the selected day for the whole layout. The header
// and trophy meter depend only on the month, so they are touched only when it changes.
void KivoDailyChallengesElements::SelectDay(const DateTime& date) {
    if (!calendar) return;
    // Has to be tested before the calendar takes the new day, as the old selection is lost after
    // that.
    if (!SameMonth(date, calendar->selectedDay())) {
        if (headerLabel) headerLabel->setText(KivoLocalization::GetMonthName(date.month(), true));
        if (trophyMeter && dailyChallengeArchives()) trophyMeter->SetStateImmediate(date, 0);
    }
    calendar->SelectDay(date);
    // Follows the calendar's SelectDay, because the arrows are judged from the day that is now
    // selected.
    UpdateNavigationButtons();
    UpdateChallengeDetails(date);
}

void KivoDailyChallengesElements::SelectCurrentDay() { SelectDay(Today()); }

// Finds the latest day of the month, up to today, that is still unsolved. If today is the 10th and
// the 10th and 9th are completed, it gives the 8th; when the walk finds no unsolved day, it gives
// the day it started from.
DateTime KivoDailyChallengesElements::GetBestDayForMonth(const DateTime& month) {
    const DateTime today = Today();
    // The walk starts at today for the current month, at the 1st for a later month and at the last
    // day for an earlier one, found as the 1st of the next month less a day: 1 May less one gives
    // 30 April.
    DateTime start = today;
    // Months are told apart by their number alone, as the calendar has always done.
    if (month.month() != today.month())
        start = month > today ? FirstOfMonth(month) : FirstOfMonth(month).AddMonths(1).AddDays(-1);
    for (DateTime day = start; day.month() == month.month(); day = day.AddDays(-1)) {
        if (!HasChallengeBeenCompleted(day)) return day;
        // The 1st is the last day to try, so the walk ends here without stepping into the month
        // before.
        if (day.day() == 1) break;
    }
    return start;
}

// Only the look of the arrows is set. They keep taking clicks, and the click handlers read
// showDisabled to choose between changing the month and explaining why not.
void KivoDailyChallengesElements::UpdateNavigationButtons() {
    KivoITimeProvider* clock = timeProvider();
    const DateTime now = clock ? clock->currentTime() : KivoDateTime::Now();
    const DateTime day = selectedDay();
    if (previousMonthButton)
        previousMonthButton->setShowDisabled(!KivoDailyChallengesManager::CanViewMonth(day.AddMonths(-1), now));
    if (nextMonthButton)
        nextMonthButton->setShowDisabled(!KivoDailyChallengesManager::CanViewMonth(day.AddMonths(1), now));
}

// Fills the panel beside the calendar for one day: captions, solved state and whichever play
// button applies. It reads the archives afresh, so it also serves RefreshChallengeDetails after a
// result has changed.
void KivoDailyChallengesElements::UpdateChallengeDetails(const DateTime& date) {
    const DateTime today = Today();
    const DateTime day = date.date();
    if (todayLabel) {
        todayLabel->setText(KivoLocalization::Get(day == today ? TODAY : FUTURE));
        // Hidden for past days, so the FUTURE text that the line above gives them is not seen.
        todayLabel->node().SetActive(today <= day);
    }
    if (dateLabel)
        dateLabel->setText(KivoLocalization::Get(
            MONTH_AND_DATE, TitleCase(KivoLocalization::GetMonthAbbreviation(day.month())), day.day()));

    KivoDailyChallengesArchives* archives = dailyChallengeArchives();
    const Status status = archives ? archives->GetStatusForDay(day) : Status::NeverAttempted;
    const bool completed = HasChallengeBeenCompleted(day);
    if (solvedStateLabel) {
        const bool perfect = status == Status::CompletedLatePerfect || status == Status::CompletedOnTimePerfect;
        // Perfect is tested first because a perfect day is also a completed one and would
        // otherwise read as solved.
        solvedStateLabel->setText(KivoLocalization::Get(perfect ? PERFECT : completed ? SOLVED : UNSOLVED));
        // Both on-time statuses get the special colour, perfect or not; late and unsolved days are
        // white.
        const bool onTime = status == Status::CompletedOnTime || status == Status::CompletedOnTimePerfect;
        solvedStateLabel->setColor(onTime ? solvedOnTimeLabelColor : Color::white());
    }
    // The status number is used as the picture's index, so the order of the enum and the order of
    // the icon's pictures must stay in step.
    if (solvedIcon) solvedIcon->SwapTo(static_cast<int>(status));

    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    // A day offers a redeal when it has been completed, or when the manager accepts it as a
    // replay.
    const bool redeal = completed || (manager && manager->DateIsValidReplay(day));
    if (playButton && playButton->label) playButton->label->setText(KivoLocalization::Get(redeal ? REDEAL : PLAY));

    // Exactly one of the two play areas is active: the future one for days within the manager's
    // future range, the ordinary one for the rest.
    const bool future = KivoDailyChallengesManager::IsDateWithinFutureDateRange(day, today);
    if (playButtonParent) playButtonParent->SetActive(!future);
    if (futureDayPlayButtonParent) futureDayPlayButtonParent->SetActive(future);
    if (containerPlayOptions) containerPlayOptions->SetActive(true);
    if (containerPlayOptionsPlayFuture) containerPlayOptionsPlayFuture->SetActive(false);
    if (future) {
        // The future button borrows the action stored by SetPlayButtonCallback. It is handed over
        // here, so a new action reaches this button with the next update for a future day.
        ReplaceListeners(futureDayPlayButton.get(), playButtonAction);
        // Copied from the ordinary button, whose label was set above, so both offer the same PLAY
        // or REDEAL wording.
        if (futureDayPlayButton && futureDayPlayButton->label && playButton && playButton->label)
            futureDayPlayButton->label->setText(playButton->label->text());
    } else if (playButtonFlasher && !playButtonFlasher->isFlashing()) {
        // Started only if it is not flashing already, so stepping from day to day does not restart
        // the cycle.
        playButtonFlasher->SetFlashing(true, FLASH_FULL_INTENSITY, FLASH_CYCLE, FLASH_FULL_INTENSITY_TIME, false, 0);
    }
}

void KivoDailyChallengesElements::RefreshChallengeDetails() { UpdateChallengeDetails(selectedDay()); }

// The theme goes by the month, so choosing another day within it asks for the same theme.
void KivoDailyChallengesElements::UpdateTheme() {
    if (themedElements) themedElements->SetTheme(selectedMonth());
}

void KivoDailyChallengesElements::UpdateTrophyMeterBadge() {
    if (trophyMeter) trophyMeter->UpdateButtonBadge();
}

void KivoDailyChallengesElements::UnloadResources() {
    if (themedElements) themedElements->UnloadCurrentTheme();
}

void KivoDailyChallengesElements::SetDaySelectedCallback(Delegate<void(DateTime)> argOnDayButton) {
    if (calendar) calendar->SetDaySelectedCallback(std::move(argOnDayButton));
}

void KivoDailyChallengesElements::SetDoneButtonCallback(Action argCallback) {
    ReplaceListeners(doneButton.get(), std::move(argCallback));
}

void KivoDailyChallengesElements::SetHelpButtonCallback(Action argCallback) {
    ReplaceListeners(helpButton.get(), std::move(argCallback));
}

void KivoDailyChallengesElements::SetPlayButtonCallback(Action argCallback) {
    // The copy is kept before the argument is moved away on the next line; UpdateChallengeDetails
    // needs it for the future button.
    playButtonAction = argCallback;
    ReplaceListeners(playButton.get(), std::move(argCallback));
}

void KivoDailyChallengesElements::SetLeaderboardButtonCallback(Action argCallback) {
    ReplaceListeners(leaderboardButton.get(), std::move(argCallback));
}

void KivoDailyChallengesElements::SetLeaderboardButtonVisible(bool argIsVisible) {
    if (leaderboardVisibility) leaderboardVisibility->SetActive(argIsVisible);
}

void KivoDailyChallengesElements::SetTrophyMeterButtonCallback(Action argOnTrophyMeterButton) {
    if (trophyMeter) trophyMeter->SetInteractionCallback(std::move(argOnTrophyMeterButton));
}

// An arrow that looks disabled still answers: it shows a message and returns before the callback,
// so the month does not change.
void KivoDailyChallengesElements::HandlePreviousMonthButtonClicked() {
    if (previousMonthButton && previousMonthButton->showDisabled()) {
        ShowMonthMessageBox(KivoLocalization::Get(NO_PAST_MONTH));
        return;
    }
    if (previousMonthButtonCallback) {
        // Called through a copy, so the callback may replace or clear the member while it runs.
        Action callback = previousMonthButtonCallback;
        callback();
    }
}

void KivoDailyChallengesElements::HandleNextMonthButtonClicked() {
    if (nextMonthButton && nextMonthButton->showDisabled()) {
        ShowMonthMessageBox(KivoLocalization::Get(NO_FUTURE_MONTH));
        return;
    }
    if (nextMonthButtonCallback) {
        Action callback = nextMonthButtonCallback;
        callback();
    }
}

// Shows a box with a single OK button that has no action of its own. Nothing appears when there is
// no UI manager or it gives no box.
void KivoDailyChallengesElements::ShowMonthMessageBox(const std::string& description) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    box->SetTitle(KivoLocalization::Get(DAILY_CHALLENGES))
        .SetMainText(description)
        .SetButton1(KivoLocalization::Get(OK), {}, KivoMessageBoxController::ButtonColor::Blue);
    box->SetButton2Active(false);
    ui->ShowMessageBox(box);
}

// Set without notifying, since a change made by code would otherwise run OnNotificationsToggled as
// if the player had tapped, and ask for notifications again.
void KivoDailyChallengesElements::SetNotificationsToggleChecked(bool value) {
    if (notificationsToggle && notificationsToggle->isOn() != value) notificationsToggle->SetIsOnWithoutNotify(value);
}

// The listener is stored even when the layout has no toggle. The toggle gets one forwarding
// handler that looks up the stored listener at each change.
void KivoDailyChallengesElements::SetCheckBoxOnValueChangedListener(Delegate<void(bool)> listener) {
    checkBoxListener_ = std::move(listener);
    if (!notificationsToggle) return;
    notificationsToggle->onValueChanged.RemoveAllListeners();
    notificationsToggle->onValueChanged.AddListener({this, [this](bool value) {
                                                         Delegate<void(bool)> forward = checkBoxListener_;
                                                         if (forward) forward(value);
                                                     }});
}

void KivoDailyChallengesElements::OnCalendarDrag(PointerEvent& eventData) {
    // One drag moves one month at most: the flag stays set until OnCalendarDragEnd, however far
    // the finger travels.
    if (changedMonthOnDrag) return;
    // Scales the distance with the screen's density: a setting of 50 becomes 100 pixels at 320 DPI
    // and stays 50 at 160.
    const float threshold = changeMonthDragThreshold * (KivoUtil::GetScreenDPI() / 160.0f);
    // Measured from where the drag began: a slow drag moves little from one event to the next.
    const Vector2 moved = eventData.position - eventData.pressPosition;
    const float dx = moved.x, dy = moved.y;
    // The drag must be long enough and no steeper than 45 degrees. With a threshold of 100, a move
    // of 120 across and 150 down is ignored, while 120 across and 40 down counts.
    if (std::fabs(dx) < threshold || std::fabs(dx) < std::fabs(dy)) return;
    // Dragging to the right brings in the previous month, dragging to the left the next one.
    KivoButtonVisualDisable* arrow = dx >= 0 ? previousMonthButton.get() : nextMonthButton.get();
    changedMonthOnDrag = true;
    // Goes through the arrow's own click, so a drag towards a month that cannot be viewed brings
    // the same message as a tap.
    if (arrow && arrow->targetButton()) arrow->targetButton()->onClick.Invoke();
}

void KivoDailyChallengesElements::OnCalendarDragEnd(PointerEvent&) { changedMonthOnDrag = false; }

// Tells of upright phones whose screen is too short for its width to leave room for a banner.
// Tablets and landscape screens are answered with false before the shape is measured.
bool KivoDailyChallengesElements::IsDeviceTooSquareForBannerAd() {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    const bool tablet = ui ? ui->isTablet() : KivoUtil::IsDeviceTablet();
    if (tablet || KivoUIManagerBase::isLandscape()) return false;
    const float width = static_cast<float>(Camera::screenWidth());
    const float height = static_cast<float>(Camera::screenHeight());
    // The width is tested first to avoid dividing by zero. A 1200 by 1600 screen has a ratio of
    // about 1.33, which is what the cutoff is compared with.
    return width > 0 && height / width < BANNER_AD_DEVICE_ASPECT_CUTOFF;
}

bool KivoDailyChallengesElements::areBannerAdsSupported() const {
    return KivoMultiLayoutElementBase::areBannerAdsSupported() && !IsDeviceTooSquareForBannerAd();
}

// ---------------------------------------------------------------- the screen

void KivoDailyChallengesController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    // Without a clock the layouts use KivoDateTime::Now(); without archives their calendars and
    // trophy meters are not initialised and Refresh does nothing.
    Init(currentLayout, supportedLayouts, nullptr, nullptr);
}

void KivoDailyChallengesController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts,
                                         KivoITimeProvider* timeProvider,
                                         KivoDailyChallengesArchives* dailyChallengeArchives) {
    KivoMultiLayoutUI<KivoDailyChallengesElements>::Init(currentLayout, supportedLayouts);
    // Wires the callbacks that the controller answers itself. Those for play, leaderboard and
    // trophy meter come from the owner through the setters below.
    ForEachLayout([&](KivoDailyChallengesElements& e) {
        e.Init(timeProvider, dailyChallengeArchives);
        e.SetPreviousMonthButtonCallback({this, &KivoDailyChallengesController::OnPreviousMonthButtonPressed});
        e.SetNextMonthButtonCallback({this, &KivoDailyChallengesController::OnNextMonthButtonPressed});
        e.SetDaySelectedCallback({this, &KivoDailyChallengesController::OnDayButtonPressed});
        e.SetDoneButtonCallback({this, &KivoDailyChallengesController::OnDoneButtonPressed});
        e.SetHelpButtonCallback({this, &KivoDailyChallengesController::OnHelpButtonPressed});
    });
    SetFrameRateBlocker(true);
}

void KivoDailyChallengesController::SetFrameRateBlocker(bool on) {
    // The flag makes a repeated call a no-op, so both the dismissal and the destruction may ask
    // for removal.
    if (on == blockerRegistered_) return;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // Leaves the flag as it was, so a later call can still register or remove once there is a game
    // manager.
    if (!game) return;
    // Built from the same object and method for adding and removing, so that the removal names the
    // blocker that was added.
    const KivoFrameRateLimiter::Blocker blocker(this, &KivoDailyChallengesController::DailyChallengesFrameRateBlocker);
    if (on)
        game->AddFrameRateLimiterBlocker(blocker);
    else
        game->RemoveFrameRateLimiterBlocker(blocker);
    blockerRegistered_ = on;
}

void KivoDailyChallengesController::OnDestroyed() { SetFrameRateBlocker(false); }

void KivoDailyChallengesController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    BaseHandleScreenSizeChanged(currentLayout);
    // Puts the target of the layout now displayed at the origin, whatever offset a presentation
    // tween had left on it.
    if (Transform* target = GetPresentationTarget()) target->setLocalPosition(Vector3(0, 0, 0));
}

void KivoDailyChallengesController::BaseHandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI<KivoDailyChallengesElements>::HandleScreenSizeChanged(currentLayout);
}

// The first layout present speaks for the others, as day changes are sent to them together.
// DateTime() when there is none.
DateTime KivoDailyChallengesController::selectedDay() const {
    for (const Ref<KivoDailyChallengesElements>& e : instancedLayouts)
        if (e) return e->selectedDay();
    return DateTime();
}

void KivoDailyChallengesController::SelectDay(const DateTime& day) {
    ForEachLayout([&day](KivoDailyChallengesElements& e) { e.SelectDay(day); });
}

void KivoDailyChallengesController::PopulateCalendar(const DateTime& month) {
    ForEachLayout([&month](KivoDailyChallengesElements& e) { e.SelectMonth(month); });
}

void KivoDailyChallengesController::ClearAndRepopulateCalendar() {
    ForEachLayout([](KivoDailyChallengesElements& e) { e.ClearAndRepopulateCalendar(); });
}

void KivoDailyChallengesController::RefreshCalendar() {
    ForEachLayout([](KivoDailyChallengesElements& e) { e.Refresh(); });
}

void KivoDailyChallengesController::SetPlayButtonCallback(Action argCallback) {
    ForEachLayout([&argCallback](KivoDailyChallengesElements& e) { e.SetPlayButtonCallback(argCallback); });
}

void KivoDailyChallengesController::SetLeaderboardButtonCallback(Action argCallback) {
    ForEachLayout([&argCallback](KivoDailyChallengesElements& e) { e.SetLeaderboardButtonCallback(argCallback); });
}

void KivoDailyChallengesController::SetLeaderboardButtonVisible(bool argIsVisible) {
    ForEachLayout([argIsVisible](KivoDailyChallengesElements& e) { e.SetLeaderboardButtonVisible(argIsVisible); });
}

// The wrapper captures the callback by value because the layouts keep it long after this call
// returns. It runs the owner's action first and then updates the badge in the layouts, not just in
// the one tapped.
void KivoDailyChallengesController::SetTrophyMeterButtonCallback(Action argCallback) {
    // The badge goes once the trophy room has been seen.
    Action wrapper{this, [this, argCallback] {
                       if (argCallback) argCallback();
                       ForEachLayout([](KivoDailyChallengesElements& e) { e.UpdateTrophyMeterBadge(); });
                   }};
    ForEachLayout([&wrapper](KivoDailyChallengesElements& e) { e.SetTrophyMeterButtonCallback(wrapper); });
}

// Brings the toggles into step without raising their listeners. Only turning on is logged.
void KivoDailyChallengesController::OnNotificationsEnabledStateChanged(bool argNotificationsEnabled) {
    ForEachLayout([argNotificationsEnabled](KivoDailyChallengesElements& e) {
        e.SetNotificationsToggleChecked(argNotificationsEnabled);
    });
    if (argNotificationsEnabled)
        KivoAnalyticsManager::LogEvent(static_cast<int>(AnalyticsServices::FlurryAndTD), "TurnedOnDailyNotifications",
                                       "Activation Type", "Clicks");
}

// Turning off takes effect at once. Turning on waits for the answer to the request, which arrives
// in OnNotificationsRequestProcessed and settles the toggles there.
void KivoDailyChallengesController::OnNotificationsToggled(bool value) {
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    if (manager) {
        if (value) {
            manager->EnableNotifications({this, &KivoDailyChallengesController::OnNotificationsRequestProcessed}, true);
        } else {
            manager->DisableNotifications();
            OnNotificationsEnabledStateChanged(false);
        }
    }
    PlaySound(&KivoCoreAudioHooks::defaultSettingChangedSound);
}

void KivoDailyChallengesController::OnNotificationsRequestProcessed(bool allowed) {
    if (allowed) {
        OnNotificationsEnabledStateChanged(true);
        return;
    }
    // The tap has already switched the toggle on, so a refusal sets it back before the box offers
    // another way.
    OnNotificationsEnabledStateChanged(false);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    using Color = KivoMessageBoxController::ButtonColor;
    box->SetTitle(KivoLocalization::Get(ALLOW_TITLE))
        .SetMainText(KivoLocalization::Get(ALLOW_MESSAGE))
        .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Warning_")
        .SetButton1(KivoLocalization::Get(NO_THANKS), {}, Color::Red)
        .SetButton2(
            KivoLocalization::Get(YES),
            [self = Ref<KivoDailyChallengesController>(this)] {
                if (Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance())
                    manager->EnableNotifications({}, false);
                // The box may still be open when the screen has gone, so the screen is held as a
                // Ref and tested when the button is pressed.
                if (self) self->OnNotificationsEnabledStateChanged(true);
                KivoUtil::OpenAppNotificationsPage();
            },
            Color::Green);
    ui->ShowMessageBox(box);
}

void KivoDailyChallengesController::ToggleBannerAdSceneObject(bool argIsctive) {
    ForEachLayout([argIsctive](KivoDailyChallengesElements& e) {
        if (auto* banner = e.node().GetComponentInChildren<KivoBannerAd>(true)) banner->node().SetActive(argIsctive);
    });
}

// False while no day is selected, otherwise true for a day in the future range. It works from the
// selection at the time of the call, so choosing another day needs no new registration.
bool KivoDailyChallengesController::DailyChallengesFrameRateBlocker() {
    const DateTime day = selectedDay();
    return day != DateTime() && KivoDailyChallengesManager::IsDateWithinFutureDateRange(day, KivoDateTime::Now());
}

void KivoDailyChallengesController::OnPlayButtonPressed() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->OnDailyChallengesMenuPlayPressed();
}

void KivoDailyChallengesController::ViewWillBeShown() {
    analyticsDealEntryPoint.clear();
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    KivoDailyChallengesElements* shown = currentlyDisplayedElement();
    ForEachLayout([&](KivoDailyChallengesElements& e) {
        e.Refresh();
        // A layout that is not shown waits where its present tween ends, for a turn of the device.
        if (&e == shown || !ui) return;
        KivoPresentationParams* params = e.GetPresentationParams();
        // A layout that names no presentation target is moved by its own node's transform.
        Transform* target = e.GetPresentationTarget() ? e.GetPresentationTarget() : &e.node().transform();
        if (!params || !target) return;
        if (Shared<KivoTweenerBase> tween = ui->CreateTweener(*target, params->presentParameters, false, {}))
            tween->SampleTween(1, true);
    });
    // Done at each showing; the setter removes the earlier listeners, so one tap is not handled
    // several times after the screen has been reopened.
    ForEachLayout([this](KivoDailyChallengesElements& e) {
        e.SetCheckBoxOnValueChangedListener({this, &KivoDailyChallengesController::OnNotificationsToggled});
    });
}

void KivoDailyChallengesController::ViewWasShown() {
    if (Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance())
        manager->ResetCalendarViewedTimer();
    DailyChallengesPopups();
}

void KivoDailyChallengesController::DailyChallengesPopups() {
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    if (!manager) return;
    // The first visit brings up the help, and the return keeps the month-expiration popup from
    // joining it. The flag is set before the help action runs, so the help is not offered again on
    // the next showing.
    if (!manager->hasViewedDailyChallengeMenu) {
        manager->hasViewedDailyChallengeMenu = true;
        if (delOnHelpButtonPressed) {
            Action help = delOnHelpButtonPressed;
            help();
        }
        return;
    }
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        game->AttemptDisplayDailyChallengeMonthExpirationPopup();
}

// Ends the blocker as soon as the screen starts to leave. OnDestroyed asks again for a screen
// destroyed without being dismissed.
void KivoDailyChallengesController::ViewWillBeDismissed() { SetFrameRateBlocker(false); }

// The themes are unloaded only after the dismissal, so their pictures remain while the screen is
// still moving out.
void KivoDailyChallengesController::ViewWasDismissed() {
    ForEachLayout([](KivoDailyChallengesElements& e) { e.UnloadResources(); });
}

// Acts as the done button, and reports the press as handled even when no done action is set.
bool KivoDailyChallengesController::HandleBackButtonPressed() {
    OnDoneButtonPressed();
    return true;
}

void KivoDailyChallengesController::OnDoneButtonPressed() {
    if (!delOnDoneButtonPressed) return;
    // Copied first, as the action may clear or replace the member while it runs.
    Action done = delOnDoneButtonPressed;
    done();
}

void KivoDailyChallengesController::OnHelpButtonPressed() {
    if (!delOnHelpButtonPressed) return;
    Action help = delOnHelpButtonPressed;
    help();
}

KivoPresentationParams* KivoDailyChallengesController::GetPresentationParams() {
    KivoDailyChallengesElements* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* KivoDailyChallengesController::GetPresentationTarget() {
    KivoDailyChallengesElements* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}

const RectTransform* KivoDailyChallengesController::OpenArea() const {
    const KivoDailyChallengesElements* shown = currentlyDisplayedElement();
    return shown ? shown->openArea.get() : nullptr;
}

// A tablet in landscape gets no banner; in the other cases the displayed layout decides, which
// also rules out phones with too square a screen. False when no layout is displayed.
bool KivoDailyChallengesController::ShouldShowBannerAd() {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    const bool tablet = ui ? ui->isTablet() : KivoUtil::IsDeviceTablet();
    if (tablet && KivoUIManagerBase::isLandscape()) return false;
    KivoDailyChallengesElements* e = currentlyDisplayedElement();
    return e && e->areBannerAdsSupported();
}

BannerAdPosition KivoDailyChallengesController::GetBannerAdPosition() {
    KivoDailyChallengesElements* e = currentlyDisplayedElement();
    return e ? e->bannerAdPosition() : BannerAdPosition::TopCenter;
}

void KivoDailyChallengesController::ShowBannerAd(const Shared<KivoInternalBannerAdDefinition>& argDefinition) {
    ForEachLayout([&argDefinition](KivoDailyChallengesElements& e) {
        auto* banner = e.node().GetComponentInChildren<KivoBannerAd>(true);
        // Each layout is asked for itself, so one that supports no banner is skipped while the
        // others show it. HideBannerAd makes no such test and hides whatever banner it finds.
        if (banner && e.areBannerAdsSupported()) banner->Show(argDefinition);
    });
}

void KivoDailyChallengesController::HideBannerAd() {
    ForEachLayout([](KivoDailyChallengesElements& e) {
        if (auto* banner = e.node().GetComponentInChildren<KivoBannerAd>(true)) banner->Hide();
    });
}

// Deals a daily challenge with no particular date in its description. The result is true even when
// there is no game logic to deal with.
bool KivoDailyChallengesController::DealDefaultGameForScreen() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    if (KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr)
        logic->DealDailyChallengeBasedOnDescriptionDate(KivoDealDescription(KivoDealBase::Type::Daily, {}), false);
    return true;
}

void KivoDailyChallengesController::OnPreviousMonthButtonPressed() {
    // The step is passed in as an action so that ChangeSelectedMonth can compare the month before
    // and after it.
    ChangeSelectedMonth(
        {this, [this] { ForEachLayout([](KivoDailyChallengesElements& e) { e.SelectPreviousMonth(); }); }});
    PlaySound(&KivoCoreAudioHooks::defaultButtonTapSound);
}

void KivoDailyChallengesController::OnNextMonthButtonPressed() {
    ChangeSelectedMonth({this, [this] { ForEachLayout([](KivoDailyChallengesElements& e) { e.SelectNextMonth(); }); }});
    PlaySound(&KivoCoreAudioHooks::defaultButtonTapSound);
}

// Raises onMonthSelected only if the month really changed. Going back from 17 March gives 1 March
// before and 1 February after, so listeners receive 1 February; a step that SelectMonth refuses
// leaves both equal and raises nothing.
void KivoDailyChallengesController::ChangeSelectedMonth(const Action& changeMonthDelegate) {
    auto firstMonth = [this] {
        for (const Ref<KivoDailyChallengesElements>& e : instancedLayouts)
            if (e) return e->selectedMonth();
        return DateTime();
    };
    const DateTime before = firstMonth();
    if (changeMonthDelegate) changeMonthDelegate();
    const DateTime after = firstMonth();
    if (after != before) onMonthSelected.Invoke(after);
}

// The tapped layout is included, since its calendar reports the tap without storing the day. Each
// SelectDay turns the matching icon on, and the calendar does not report that again because the
// date is already the selected one.
void KivoDailyChallengesController::OnDayButtonPressed(DateTime date) {
    ForEachLayout([&date](KivoDailyChallengesElements& e) { e.SelectDay(date); });
    PlaySound(&KivoCoreAudioHooks::defaultButtonTapSound);
}
