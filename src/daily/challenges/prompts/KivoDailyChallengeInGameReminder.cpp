/*
 * Decides whether to nudge the player about today's challenge, shows a box with two buttons and
 * deals a challenge when Play is pressed. AttemptToShow is the guarded way in, while Show applies
 * none of the date rules. Show stamps lastDisplayedDate, which ShouldShow reads to hold back a
 * second box that day and which is saved between runs. The Play button returns through the
 * manager's inGameReminder pointer to OnPlayPressed.
 */
#include "daily/challenges/prompts/KivoDailyChallengeInGameReminder.h"

#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/localization/KivoLocalization.h"

namespace {

constexpr LocKey::Kivo TITLE = LocKey::KivoKey("DAILY_CHALLENGES_REMINDER_TITLE");
constexpr LocKey::Kivo BODY = LocKey::KivoKey("DAILY_CHALLENGES_REMINDER_BODY");
constexpr LocKey::Kivo LATER = LocKey::KivoKey("NO_THANKS");
constexpr LocKey::Kivo PLAY = LocKey::KivoKey("PLAY");

}  // namespace

bool KivoDailyChallengeInGameReminder::AttemptToShow() {
    if (!ShouldShow()) return false;
    Show();
    return true;
}

bool KivoDailyChallengeInGameReminder::ShouldShow() const {
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    if (!manager || !manager->notificationsEnabled) return false;
    const DateTime today = KivoDateTime::Today();
    // Only the date parts are compared, so the hour of the earlier event does not matter. Having
    // seen the daily challenge UI today counts the same as having seen this reminder.
    if (lastDisplayedDate.date() == today.date() || manager->uiLastShown.date() == today.date()) return false;
    if (!manager->IsNotificationScheduledForDate(today)) return false;
    // For a notification at 20:00, a check at 19:59 or exactly 20:00 passes and one at 20:01
    // fails, because the notification itself is due by then.
    return KivoDateTime::Now() <= manager->GetNotificationTimeForDate(today);
}

void KivoDailyChallengeInGameReminder::Show() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    // Leaving before the date is stamped keeps today's reminder available when no box could be
    // made.
    if (!box) return;
    box->SetTitle(KivoLocalization::Get(TITLE))
        .SetMainText(KivoLocalization::Get(BODY))
        .SetImage("Message Box Images/img_messagebox_icon_daily_challenges_");
    box->SetButton1(KivoLocalization::Get(LATER), nullptr, KivoMessageBoxController::ButtonColor::Grey);
    box->SetButton2(
        KivoLocalization::Get(PLAY),
        [] {
            // Captures nothing and looks the reminder up when the button is pressed, so the box
            // holds no pointer that could go stale.
            if (Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
                manager && manager->inGameReminder)
                manager->inGameReminder->OnPlayPressed();
        },
        KivoMessageBoxController::ButtonColor::Green);
    lastDisplayedDate = KivoDateTime::Today();
    ui->ShowMessageBox(box);
}

void KivoDailyChallengeInGameReminder::OnPlayPressed() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Results on screen are dismissed on their own and followed by the after-game UI; in any other
    // state all views are closed at once.
    if (ui && ui->IsResultsUIShowing()) {
        ui->DismissResultsUI();
        ui->SetUIForAfterGame();
    } else if (ui) {
        ui->DismissAllViewsImmediately();
    }
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    if (!logic || !manager) return;
    logic->SetLastKnownEntryPoint(KivoDailyChallengesManager::PROMPT_ENTRY_POINT);
    // Today done, the reminder offers the furthest day ahead instead.
    const DateTime today = KivoDailyChallengesManager::ServerNow().date();
    const bool todayDone =
        KivoDailyChallengesArchives::HasChallengeBeenCompleted(manager->archives().GetArchiveForDay(today, false));
    // If today is 3 May, the offset is 0 and 3 May is dealt; with 3 May completed it is 7 and 10
    // May is dealt.
    const int offset = todayDone ? KivoDailyChallengesManager::NUM_FUTURE_PLAYABLE_DAYS : 0;
    // The UI manager takes the offset in days, whereas the game logic, used when there is no UI,
    // takes the finished date.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance())
        ui->DealCurrentDailyChallenge(offset);
    else
        logic->DealDailyChallenge(today.AddDays(offset), {});
}

void KivoDailyChallengeInGameReminder::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetDateTime(LAST_DISPLAYED_DATE_KEY, lastDisplayedDate);
}

void KivoDailyChallengeInGameReminder::LoadMyData(KivoIStorageReader& reader) {
    // A missing key gives the default DateTime, which does not match today, so a new player is not
    // held back.
    lastDisplayedDate = reader.GetDateTime(LAST_DISPLAYED_DATE_KEY, DateTime());
}
