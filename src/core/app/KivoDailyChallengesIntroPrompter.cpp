/*
 * Decides when the daily challenges introduction is due, shows it as a two-button message box and
 * starts a challenge if the player accepts. AttemptToShowDailyChallengeIntroPrompt holds the
 * conditions; ShowDailyChallengeIntroPrompt tests none of them and sets the next date itself. That
 * date is the one piece of state kept here, and it goes through SaveMyData and LoadMyData.
 * Managers are looked up at the moment of use.
 */
#include "core/app/KivoDailyChallengesIntroPrompter.h"

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/deals/KivoStatistics.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "engine/base/TimeSpan.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/localization/KivoLocalization.h"

namespace {

constexpr LocKey::Kivo TITLE = LocKey::KivoKey("DAILY_CHALLENGES_INTRO_PROMPT_TITLE");
constexpr LocKey::Kivo DISMISS = LocKey::KivoKey("NO_THANKS");
constexpr LocKey::Kivo PLAY = LocKey::KivoKey("PLAY");
constexpr int kBothServices = AnalyticsServices::FlurryAndTD;

KivoGameLogic* GameLogic() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->gameLogicBase() : nullptr;
}

void OnDismissed() { KivoAnalyticsManager::LogEvent(kBothServices, "DailyPromptFirstTime_Dismissed"); }

}  // namespace

// Starting from the current time means that the date alone holds nothing back for a new player;
// the other conditions decide.
KivoDailyChallengesIntroPrompter::KivoDailyChallengesIntroPrompter() : nextShowDateTime(KivoDateTime::UtcNow()) {}

bool KivoDailyChallengesIntroPrompter::AttemptToShowDailyChallengeIntroPrompt() {
    Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
    if (!daily || !daily->AreDailyChallengesUnlocked()) return false;
    KivoGameLogic* logic = GameLogic();
    const KivoStatistics* statistics = logic ? logic->statisticsBase() : nullptr;
    // Missing game logic or statistics count as not due. With two wins this returns false, and the
    // third win passes.
    if (!statistics || statistics->GetNumGamesEverWon() < NORMAL_GAMES_WON_REQ) return false;
    if (daily->archives().hasPlayedAnyChallenges() || KivoDateTime::UtcNow() < nextShowDateTime) return false;
    ShowDailyChallengeIntroPrompt();
    return true;
}

void KivoDailyChallengesIntroPrompter::ShowDailyChallengeIntroPrompt() {
    // Moved on before anything else, so the seven days run from this call and not from the
    // player's answer.
    SetNextShowDateTime();
    KivoAnalyticsManager::LogEvent(kBothServices, "DailyPromptFirstTime");
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
    KivoMessageBoxController* box = ui && daily ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    box->SetTitle(KivoLocalization::Get(TITLE))
        .SetMainText(daily->GetDailyChallengeIntroPromptBodyText())
        .SetImage("Message Box Images/img_messagebox_icon_daily_challenges_");
    box->SetButton1(KivoLocalization::Get(DISMISS), OnDismissed, KivoMessageBoxController::ButtonColor::Red);
    // Cancelling the box logs the same event as pressing the first button.
    box->SetCancelAction(OnDismissed);
    box->SetButton2(
        KivoLocalization::Get(PLAY),
        [] {
            KivoAnalyticsManager::LogEvent(kBothServices, "DailyPromptFirstTime_Played");
            if (KivoGameLogic* logic = GameLogic())
                logic->SetLastKnownEntryPoint(KivoDailyChallengesManager::PROMPT_ENTRY_POINT);
            // The prompter is fetched again through the game manager when the button is pressed,
            // so the lambda keeps no pointer to an object that may be gone by then.
            if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
                game && game->dailyChallengesIntroPrompter)
                game->dailyChallengesIntroPrompter->PlayDailyChallenge();
        },
        KivoMessageBoxController::ButtonColor::Green);
    ui->ShowMessageBox(box);
}

void KivoDailyChallengesIntroPrompter::SetNextShowDateTime() {
    nextShowDateTime = KivoDateTime::UtcNow() + TimeSpan::FromDays(DAYS_BETWEEN_PROMPTS);
}

void KivoDailyChallengesIntroPrompter::PlayDailyChallenge() {
    // With a UI, the results are dismissed and the after-game state is set before the deal.
    // Without one, the game logic deals directly, by the server's date.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
        ui->DismissResultsUI();
        ui->SetUIForAfterGame();
        ui->DealCurrentDailyChallenge(0);
        return;
    }
    if (KivoGameLogic* logic = GameLogic())
        logic->DealDailyChallenge(KivoDailyChallengesManager::ServerNow().date(), {});
}

void KivoDailyChallengesIntroPrompter::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetDateTime(NEXT_SHOW_DATE_KEY, nextShowDateTime);
}

void KivoDailyChallengesIntroPrompter::LoadMyData(KivoIStorageReader& reader) {
    nextShowDateTime = reader.GetDateTime(NEXT_SHOW_DATE_KEY, KivoDateTime::UtcNow());
}
