/*
 * Decides when to offer goal reminders, shows the offer as a message box and remembers how often
 * and when it did. AttemptToShow is the guarded way in: it checks the limits, logs the prompt and
 * calls Show, which records the display. Those records, together with the earliest allowed date,
 * feed the next check and are saved and loaded with the user's data.
 */
#include "goals/daily/KivoDailyGoalsNotificationPrompt.h"

#include "analytics/KivoAnalyticsManager.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "goals/daily/KivoGoalsManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr LocKey::Kivo PROMPT_TITLE = LocKey::KivoKey("GOALS_REMINDER_PROMPT_TITLE");
constexpr LocKey::Kivo PROMPT_TEXT = LocKey::KivoKey("GOALS_REMINDER_PROMPT_TEXT");
constexpr LocKey::Kivo PROMPT_NO = LocKey::KivoKey("GOALS_REMINDER_PROMPT_NO");
constexpr LocKey::Kivo PROMPT_YES = LocKey::KivoKey("GOALS_REMINDER_PROMPT_YES");

// Shared by the No button and by cancelling, so both count as the same refusal.
void LogRefusal() { KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "NotificationPromptNoGoals"); }
}  // namespace

bool KivoDailyGoalsNotificationPrompt::ShouldShow(int timesDisplayed, bool notificationsEnabled, const DateTime& now,
                                                  const DateTime& earliest, const DateTime& lastTimeDisplayed) {
    // The earliest date itself is allowed, since only a time before it is turned down.
    if (timesDisplayed >= MAX_NUM_TIMES_SHOWN || notificationsEnabled || now < earliest) return false;
    // Days are counted with their fractions: after a prompt on the 1st at 18:00, the 8th at 17:00
    // is about 6.96 days later and too early, while 18:00 is exactly 7 and passes.
    return (now - lastTimeDisplayed).totalDays() >= double(MIN_DAYS_BETWEEN_PROMPTS);
}

bool KivoDailyGoalsNotificationPrompt::ShouldShow() const {
    Ref<KivoGoalsManager> manager = KivoGoalsManager::instance();
    // The && keeps the manager from being touched while goals are off.
    return KivoGoalsManager::IsGoalsEnabled() && ShouldShow(numTimesDisplayed, manager->goalNotificationsEnabled(),
                                                            DateTime::Now(), earliestDisplayDate, lastTimeDisplayed);
}

bool KivoDailyGoalsNotificationPrompt::AttemptToShow(std::function<void()> onCloseCallback) {
    // On false the callback is dropped without being run, so the caller must carry on by itself.
    if (!ShouldShow()) return false;
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "NotificationPromptGoals");
    Show(std::move(onCloseCallback));
    return true;
}

void KivoDailyGoalsNotificationPrompt::Show(std::function<void()> onDismissedCallback) {
    // Show does not check the count or the dates; a direct call passes over those limits yet still
    // adds to them.
    if (!KivoGoalsManager::IsGoalsEnabled()) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    // The function object holding the lambda may be copied; shared ownership makes all copies see
    // the callback as used up once one has run it.
    auto dismissed = std::make_shared<std::function<void()>>(std::move(onDismissedCallback));
    box->SetTitle(KivoLocalization::Get(PROMPT_TITLE))
        .SetMainText(KivoLocalization::Get(PROMPT_TEXT))
        .SetImage("Message Box Images/Img_Popup_Icon_ThumbsUp_")
        .SetButton1(
            KivoLocalization::Get(PROMPT_NO), [] { LogRefusal(); }, KivoMessageBoxController::ButtonColor::Grey)
        .SetButton2(
            KivoLocalization::Get(PROMPT_YES),
            [] {
                if (Ref<KivoGoalsManager> manager = KivoGoalsManager::instance())
                    manager->EnableDailyGoalNotifications(
                        [](bool allowed) {
                            // A yes is logged only if notifications end up allowed, not on the
                            // press itself.
                            if (allowed)
                                KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD,
                                                               "NotificationPromptYesGoals");
                        },
                        true);
            },
            KivoMessageBoxController::ButtonColor::Blue)
        .SetCancelable(true)
        .SetCancelAction([] { LogRefusal(); })
        .SetOnDismissedAction([dismissed] {
            // Once only: the callback is forgotten before it runs.
            std::function<void()> callback = std::move(*dismissed);
            *dismissed = nullptr;
            if (callback) callback();
        });
    ui->ShowMessageBox(box);
    // Recorded as soon as the box is requested, so a refusal, a cancel and a yes all use up one
    // showing.
    lastTimeDisplayed = DateTime::Now();
    ++numTimesDisplayed;
}

void KivoDailyGoalsNotificationPrompt::ForbidPromptUntilDate(const DateTime& date) {
    // The date only moves later: after a ban until the 10th, a call with the 5th changes nothing.
    if (date > earliestDisplayDate) earliestDisplayDate = date;
}

void KivoDailyGoalsNotificationPrompt::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(NUM_TIMES_DISPLAYED_KEY, numTimesDisplayed);
    writer.SetDateTime(LAST_TIME_DISPLAYED_KEY, lastTimeDisplayed);
    writer.SetDateTime(EARLIEST_DISPLAY_DATE_KEY, earliestDisplayDate);
}

void KivoDailyGoalsNotificationPrompt::LoadMyData(KivoIStorageReader& reader) {
    // With nothing saved, the zero count and minimum dates pass the limits, so a first prompt has
    // no waiting time.
    numTimesDisplayed = reader.GetInt(NUM_TIMES_DISPLAYED_KEY, 0);
    lastTimeDisplayed = reader.GetDateTime(LAST_TIME_DISPLAYED_KEY, DateTime::MinValue);
    earliestDisplayDate = reader.GetDateTime(EARLIEST_DISPLAY_DATE_KEY, DateTime::MinValue);
}
