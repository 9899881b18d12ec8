/*
 * Warns about last month's unfinished challenges near the end of the current month and deals one
 * of them if the player accepts. AttemptToShow checks ShouldShow, sets the flag for this run and
 * calls Show, which stamps the saved date, opens the box and delays the notification prompt. The
 * accept button finds this object again through the game manager and calls OnPlayPressed. The flag
 * lasts for the run, while lastDayShown is saved and spaces the notices out across runs.
 */
#include "daily/challenges/prompts/KivoDailyChallengeMonthExpirationNotification.h"

#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/prompts/KivoDailyChallengeNotificationPrompt.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"

namespace {

constexpr LocKey::Kivo DISMISS_BUTTON = LocKey::KivoKey("DAILY_CHALLENGES_EXPIRATION_DISMISS_BUTTON");
constexpr LocKey::Kivo AFFIRM_BUTTON = LocKey::KivoKey("DAILY_CHALLENGES_EXPIRATION_AFFIRM_BUTTON");

}  // namespace

// The manager is looked up once, here, so it should exist before this object is built. While the
// reference is null, ShouldShow refuses and OnPlayPressed does nothing.
KivoDailyChallengeMonthExpirationNotification::KivoDailyChallengeMonthExpirationNotification()
    : dailyChallengesManager(KivoDailyChallengesManager::instance()) {}

bool KivoDailyChallengeMonthExpirationNotification::AttemptToShow() {
    return AttemptToShow(KivoDailyChallengesManager::ServerNow());
}

bool KivoDailyChallengeMonthExpirationNotification::AttemptToShow(const DateTime& now) {
    if (!ShouldShow(now)) return false;
    // Set here and not in Show, so a direct call to Show leaves the flag alone; the date that Show
    // stamps still starts the ten-day wait.
    hasShown_ = true;
    Show();
    return true;
}

bool KivoDailyChallengeMonthExpirationNotification::ShouldShow(const DateTime& now) const {
    if (hasShown_ || !dailyChallengesManager) return false;
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance(); !game || game->isFreshInstall) return false;
    KivoDailyChallengesArchives& archives = dailyChallengesManager->archives();
    if (archives.totalChallengesCompleted < MINIMUM_COMPLETED_CHALLENGES_FOR_WARNING) return false;
    // Counts the days left after today: in a month of 31 days the 24th leaves 7 and passes, while
    // the 23rd leaves 8 and fails.
    if (DateTime::DaysInMonth(now.year(), now.month()) - now.day() > DAYS_BEFORE_MONTH_END) return false;
    // An open popup only postpones the notice: hasShown_ is still false, so a later attempt in the
    // same run can succeed.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->IsShowingUI<KivoIPopup>()) return false;
    // The initial MinValue lies far in the past, so a player who has never seen the notice passes.
    // A gap of exactly ten days passes too.
    if (now - lastDayShown < TimeSpan::FromDays(MIN_DAYS_BETWEEN_SHOWINGS)) return false;
    // On 25 March this asks for the trophy of the month starting 1 February. Anything below gold,
    // including no trophy, lets the notice appear.
    return archives.GetCurrentTrophyForMonth(KivoUtil::GetFirstDayOfMonth(now.AddMonths(-1))) !=
           KivoDailyChallengeTrophyType::Gold;
}

void KivoDailyChallengeMonthExpirationNotification::Show() {
    // Stamped before the box is requested, so the wait starts even if no box can be made.
    lastDayShown = KivoDateTime::Now();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui && dailyChallengesManager ? ui->CreateMessageBox() : nullptr;
    if (box) {
        box->SetTitle(dailyChallengesManager->GetDailyChallengeExpirationPromptTitle())
            .SetMainText(dailyChallengesManager->GetDailyChallengeExpirationPromptBodyText())
            .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Warning_");
        box->SetButton1(KivoLocalization::Get(DISMISS_BUTTON), nullptr, KivoMessageBoxController::ButtonColor::Red);
        box->SetButton2(
            KivoLocalization::Get(AFFIRM_BUTTON),
            [] {
                if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
                    if (auto* notice = game->dailyChallengeMonthExpirationNotification.get()) notice->OnPlayPressed();
            },
            KivoMessageBoxController::ButtonColor::Green);
        ui->ShowMessageBox(box);
    }
    // Keeps the offer to turn on notifications from following this notice within a day. It runs
    // whether or not a box was shown.
    if (dailyChallengesManager && dailyChallengesManager->notificationPrompt)
        dailyChallengesManager->notificationPrompt->ForbidPromptUntilDate(
            KivoDailyChallengesManager::ServerNow().AddDays(1));
}

void KivoDailyChallengeMonthExpirationNotification::OnPlayPressed() {
    if (!dailyChallengesManager) return;
    const DateTime lastMonth = KivoDailyChallengesManager::ServerNow().AddMonths(-1);
    // Searches the same previous month that ShouldShow tested, worked out afresh from the server's
    // time when the button is pressed.
    std::optional<DateTime> date =
        dailyChallengesManager->archives().GetNextAvailableDailyChallengeDateInMonth(lastMonth);
    // With no open date in that month there is nothing to deal, so the toast queue and the entry
    // point stay untouched.
    if (!date) return;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DequeueNextToast();
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    if (KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr) {
        logic->SetLastKnownEntryPoint(KivoDailyChallengesManager::PROMPT_ENTRY_POINT);
        logic->DealDailyChallenge(*date, {});
    }
}

void KivoDailyChallengeMonthExpirationNotification::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetDateTime(LAST_DAY_SHOWN_KEY, lastDayShown);
}

void KivoDailyChallengeMonthExpirationNotification::LoadMyData(KivoIStorageReader& reader) {
    // Falls back to the same MinValue as the field's initial value, so a missing key reads as
    // never shown.
    lastDayShown = reader.GetDateTime(LAST_DAY_SHOWN_KEY, DateTime::MinValue);
}
