// The prompts the manager itself decides: the stuck prompt's triggers and the one-time crown
// explanations.
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/hints/KivoHintManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/time/KivoDateTime.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/prompts/KivoDailyChallengeNotificationPrompt.h"
#include "daily/challenges/prompts/KivoDailyChallengeStuckPrompt.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/localization/KivoLocalization.h"

namespace {

constexpr LocKey::Kivo NON_JEWELED_TITLE = LocKey::KivoKey("DAILY_CHALLENGES_NON_JEWELED_CROWN_TITLE");
constexpr LocKey::Kivo NON_PERFECT_TITLE = LocKey::KivoKey("DAILY_CHALLENGES_NON_PERFECT_CROWN_TITLE");
constexpr LocKey::Kivo NON_PERFECT_BODY = LocKey::KivoKey("DAILY_CHALLENGES_NON_PERFECT_CROWN_BODY");
constexpr LocKey::Kivo OK_TEXT = LocKey::KivoKey("OK");
constexpr const char* CROWN_IMAGE = "Message Box Images/img_messagebox_icon_daily_challenges_";
constexpr const char* PURPLE_CROWNS_IMAGE = "Message Box Images/img_messagebox_icon_purple_crowns";

KivoGameLogic* GameLogic() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->gameLogicBase() : nullptr;
}

// Gives the current deal only when it is a daily one, so callers can treat null as "not in a daily
// challenge", whether the game, the logic or the deal is absent.
Shared<KivoDealBase> CurrentDailyDeal() {
    KivoGameLogic* logic = GameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    return deal && deal->type == KivoDealBase::Type::Daily ? deal : nullptr;
}

void ShowOneButtonBox(const std::string& title, const std::string& text, const char* image) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    // Without a UI manager or a box nothing is shown, and the caller is not told.
    if (!box) return;
    box->SetTitle(title).SetMainText(text).SetImage(image);
    box->SetButton1(KivoLocalization::Get(OK_TEXT), nullptr, KivoMessageBoxController::ButtonColor::Blue);
    box->SetButton2Active(false);
    ui->ShowMessageBox(box);
}

}  // namespace

// Offers the stuck prompt when a daily challenge is dealt again. The checks here only decide
// whether the moment fits; the prompt itself can still decline, and its answer is returned.
bool KivoDailyChallengesManager::AttemptToShowStuckPromptOnDeal() {
    Shared<KivoDealBase> deal = CurrentDailyDeal();
    if (!currentDailyChallengeIsReplay || !deal || !stuckPrompt) return false;
    // A count of 0 or 1 is not yet a repeated try; the second attempt is the first that qualifies.
    if (archives().GetNumTimesDealAttempted(deal->date, true) <= 1) return false;
    if (KivoDailyChallengesArchives::HasChallengeBeenCompleted(archives().GetArchiveForDay(deal->date, false)))
        return false;
    if (KivoGameLogic* logic = GameLogic(); logic && logic->currReplayFromSMHTW) return false;
    return stuckPrompt->AttemptToShow(KivoDailyChallengeStuckPrompt::Trigger::Replay);
}

void KivoDailyChallengesManager::OnHintRequested() { OnHintOrAutoHintTriggered(false); }

void KivoDailyChallengesManager::OnAutoHintTriggered() { OnHintOrAutoHintTriggered(true); }

// Common path of both hint events. A hint that finds no useful move leads to the stuck prompt,
// while a requested hint that finds one ends the run of failures. Automatic hints leave that run
// alone.
void KivoDailyChallengesManager::OnHintOrAutoHintTriggered(bool autoHint) {
    if (!CurrentDailyDeal()) return;
    KivoGameLogic* logic = GameLogic();
    KivoHintManager* hints = logic ? logic->hintManagerBase() : nullptr;
    // Without a hint manager the number of moves is unknown, so a requested hint takes the other
    // branch and resets the count.
    if (hints && hints->numUsefulMoves() == 0)
        CheckForStuckPrompt(autoHint);
    else if (!autoHint)
        numConsecutiveFailedHints = 0;
}

void KivoDailyChallengesManager::CheckForStuckPrompt(bool autoHint) {
    if (!stuckPrompt) return;
    // Tried for both kinds of hint and before counting, because its result decides whether the
    // override below is still needed.
    const bool shown = stuckPrompt->AttemptToShow(KivoDailyChallengeStuckPrompt::Trigger::Hint);
    // Automatic hints may show the prompt but do not count as failures, as the user did not ask
    // for them.
    if (autoHint) return;
    ++numConsecutiveFailedHints;
    // Tested for equality, so the override is tried at most once in a run of failed hints: further
    // failures push the count past the limit until a useful hint or a new deal resets it. If the
    // normal trigger has just shown the prompt, the override is skipped.
    if (numConsecutiveFailedHints == NUM_CONSECUTIVE_FAILED_HINTS_FOR_STUCK_PROMPT && !shown)
        stuckPrompt->AttemptToShow(KivoDailyChallengeStuckPrompt::Trigger::HintOverride);
}

// Explains the plain crown once, after the first late completion; SetDataForDay raises the flag.
// The result tells the caller whether this prompt was chosen.
bool KivoDailyChallengesManager::AttemptToShowLateCrownPrompt(const DateTime& challengeDate) {
    if (!needsToSeeNonJeweledPrompt) return false;
    // A jeweled day leaves the flag raised, so the explanation waits for a day whose crown is not
    // jeweled.
    if (KivoDailyChallengesDayArchive::IsJeweled(archives().GetStatusForDay(challengeDate))) return false;
    ShowNonJeweledCrownPrompt();
    return true;
}

// Works like the late-crown prompt, but its flag starts raised in games that support perfect
// games. A perfect day returns without lowering it, so the explanation is kept for the first day
// that is not perfect.
bool KivoDailyChallengesManager::AttemptToShowNonPerfectCrownPrompt(const DateTime& challengeDate) {
    if (!needsToShowNonPerfectPrompt || !doesGameSupportPerfectGames()) return false;
    const KivoDailyChallengeStatus status = archives().GetStatusForDay(challengeDate);
    if (status == KivoDailyChallengeStatus::CompletedLatePerfect ||
        status == KivoDailyChallengeStatus::CompletedOnTimePerfect)
        return false;
    ShowNonPerfectCrownPrompt();
    return true;
}

void KivoDailyChallengesManager::ShowNonJeweledCrownPrompt() {
    ShowOneButtonBox(KivoLocalization::Get(NON_JEWELED_TITLE), GetDailyChallengeNonJeweledCrownBodyText(), CROWN_IMAGE);
    // Lowering the flag makes this a one-time prompt; SaveMyData keeps it lowered across app
    // starts.
    needsToSeeNonJeweledPrompt = false;
    // Holds the notification prompt back for the next 24 hours of device time, so it does not
    // follow directly on this one. The prompt object exists only after LoadMyData, hence the test.
    if (notificationPrompt) notificationPrompt->ForbidPromptUntilDate(KivoDateTime::Now().AddDays(1));
}

void KivoDailyChallengesManager::ShowNonPerfectCrownPrompt() {
    ShowOneButtonBox(KivoLocalization::Get(NON_PERFECT_TITLE), KivoLocalization::Get(NON_PERFECT_BODY),
                     PURPLE_CROWNS_IMAGE);
    needsToShowNonPerfectPrompt = false;
    // The same one-day pause for the notification prompt as after the other crown explanation.
    if (notificationPrompt) notificationPrompt->ForbidPromptUntilDate(KivoDateTime::Now().AddDays(1));
}
