/*
 * Offers to turn on daily challenge notifications, a limited number of times and with a minimum
 * gap between offers. AttemptToShow applies the rules, logs the showing and calls Show, which
 * updates the count and the time that the rules read next. Accepting leads through the manager's
 * notificationPrompt pointer to OnEnablePressed, which asks the manager to enable notifications.
 * Other code can push the next offer back with ForbidPromptUntilDate, and the count and both dates
 * are saved.
 */
#include "daily/challenges/prompts/KivoDailyChallengeNotificationPrompt.h"

#include "analytics/KivoAnalyticsManager.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "engine/base/Format.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/localization/KivoLocalization.h"

namespace {

constexpr LocKey::Kivo TITLE = LocKey::KivoKey("DAILY_CHALLENGES_NOTIFICATION_PROMPT_TITLE");
constexpr LocKey::Kivo NOT_NOW = LocKey::KivoKey("NO_THANKS");
constexpr LocKey::Kivo TURN_ON = LocKey::KivoKey("DAILY_CHALLENGES_NOTIFICATION_PROMPT_TURN_ON");
constexpr int kBothServices = AnalyticsServices::FlurryAndTD;

}  // namespace

// Takes the count, the setting and the times as arguments, so the rule can be evaluated for any
// moment without the manager or the clock. The overload below fills in the live values.
bool KivoDailyChallengeNotificationPrompt::ShouldShow(int32_t argNumTimesDisplayed, bool argNotificationsEnabled,
                                                      const DateTime& argCurrTime,
                                                      const DateTime& argEarliestDisplayDate,
                                                      const DateTime& argLastTimeDisplayed) {
    // Reaching the maximum count ends the offers for good, as long as the saved count stands. A
    // current time equal to the earliest date is already allowed.
    if (argNumTimesDisplayed >= MAX_NUM_TIMES_SHOWN || argNotificationsEnabled || argCurrTime < argEarliestDisplayDate)
        return false;
    // Measures elapsed time, not a change of calendar date. With the default DateTime as last
    // showing the gap is huge, so the first offer does not have to wait.
    return (argCurrTime - argLastTimeDisplayed).totalDays() >= MIN_DAYS_BETWEEN_PROMPTS;
}

bool KivoDailyChallengeNotificationPrompt::ShouldShow() const {
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    if (!manager) return false;
    return ShouldShow(numTimesDisplayed, manager->notificationsEnabled, KivoDateTime::Now(), earliestDisplayDate,
                      lastTimeDisplayed);
}

bool KivoDailyChallengeNotificationPrompt::AttemptToShow() {
    if (!ShouldShow()) return false;
    // Show raises the count only afterwards, hence the + 1: with a count of 0 the first showing is
    // logged as NotificationPrompt1DC.
    KivoAnalyticsManager::LogEvent(kBothServices, Format("NotificationPrompt{0}DC", numTimesDisplayed + 1));
    Show();
    return true;
}

void KivoDailyChallengeNotificationPrompt::Show() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    KivoMessageBoxController* box = ui && manager ? ui->CreateMessageBox() : nullptr;
    // Without a box the count and the time stay as they were, so a failed try does not use up one
    // of the limited showings.
    if (!box) return;
    box->SetTitle(KivoLocalization::Get(TITLE))
        .SetMainText(manager->GetDailyChallengeNotificationPromptBodyText())
        .SetImage("Message Box Images/Img_Popup_Icon_ThumbsUp_");
    box->SetButton1(KivoLocalization::Get(NOT_NOW), nullptr, KivoMessageBoxController::ButtonColor::Grey);
    box->SetButton2(
        KivoLocalization::Get(TURN_ON),
        [] {
            if (Ref<KivoDailyChallengesManager> m = KivoDailyChallengesManager::instance(); m && m->notificationPrompt)
                m->notificationPrompt->OnEnablePressed();
        },
        KivoMessageBoxController::ButtonColor::Blue);
    // Both values feed ShouldShow: the time starts the minimum gap and the count moves towards the
    // maximum.
    lastTimeDisplayed = KivoDateTime::Now();
    ++numTimesDisplayed;
    ui->ShowMessageBox(box);
}

void KivoDailyChallengeNotificationPrompt::OnEnablePressed() {
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    if (!manager) return;
    // The lambda captures nothing, so it does not depend on this prompt still existing when the
    // answer arrives. It logs the activation only if notifications were allowed.
    manager->EnableNotifications(Delegate<void(bool)>::Unowned([](bool allowed) {
                                     if (allowed)
                                         KivoAnalyticsManager::LogEvent(kBothServices, "TurnedOnDailyNotifications",
                                                                        "Activation Type", "Intro");
                                 }),
                                 true);
    // No + 1 here, because Show has already raised the count: accepting the first box logs
    // NotificationPrompt1DCYes, which pairs with NotificationPrompt1DC. The event records the
    // press, whatever the permission answer is.
    KivoAnalyticsManager::LogEvent(kBothServices, Format("NotificationPrompt{0}DCYes", numTimesDisplayed));
}

void KivoDailyChallengeNotificationPrompt::ForbidPromptUntilDate(const DateTime& allowedDate) {
    // The date can only move later. With 5 June stored, a request for 3 June is ignored and one
    // for 8 June replaces it, so a short delay cannot cancel a longer one.
    if (allowedDate > earliestDisplayDate) earliestDisplayDate = allowedDate;
}

void KivoDailyChallengeNotificationPrompt::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(NUM_TIMES_DISPLAYED_KEY, numTimesDisplayed);
    writer.SetDateTime(LAST_TIME_DISPLAYED_KEY, lastTimeDisplayed);
    writer.SetDateTime(EARLIEST_DISPLAY_DATE_KEY, earliestDisplayDate);
}

void KivoDailyChallengeNotificationPrompt::LoadMyData(KivoIStorageReader& reader) {
    // Missing keys load as no showings and default dates, which lets the first offer through if
    // notifications are off.
    numTimesDisplayed = reader.GetInt(NUM_TIMES_DISPLAYED_KEY, 0);
    lastTimeDisplayed = reader.GetDateTime(LAST_TIME_DISPLAYED_KEY, DateTime());
    earliestDisplayDate = reader.GetDateTime(EARLIEST_DISPLAY_DATE_KEY, DateTime());
}
