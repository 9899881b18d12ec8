/*
 * Decides whether to offer the player the solution of the current deal, builds the message box and
 * records the showing. AttemptToShow is the guarded way in: ShouldShow tests the deal, a per-deal
 * flag on the daily challenges manager and the trigger's own limit, then Show has
 * CreateStuckPrompt build the box and passes it to the UI manager. The limits rest on saved state:
 * two flags and a short list of hint times. The button handlers run later, on a press, and look
 * the managers up again.
 */
#include "daily/challenges/prompts/KivoDailyChallengeStuckPrompt.h"

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "engine/base/Format.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/localization/KivoLocalization.h"

namespace {

constexpr LocKey::Kivo TITLE = LocKey::KivoKey("DAILY_CHALLENGES_STUCK_PROMPT_TITLE");
constexpr LocKey::Kivo BODY = LocKey::KivoKey("DAILY_CHALLENGES_STUCK_PROMPT_BODY");
constexpr LocKey::Kivo REPLAY = LocKey::KivoKey("DAILY_CHALLENGES_STUCK_PROMPT_REPLAY");
constexpr LocKey::Kivo SHOW_HOW = LocKey::KivoKey("DAILY_CHALLENGES_STUCK_PROMPT_SHOW_HOW");
constexpr int kBothServices = AnalyticsServices::FlurryAndTD;

KivoGameLogic* GameLogic() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->gameLogicBase() : nullptr;
}

}  // namespace

std::string KivoDailyChallengeStuckPrompt::GetShownForHintTimeSerializationKey(int32_t index) {
    return Format(SHOWN_FOR_HINT_TIME_KEY_FORMAT, index);
}

// The conditions before the switch hold for each trigger, HintOverride included: a current deal
// whose CanViewShowMeHowToWin is true, a live manager, and no stuck prompt yet on this deal.
bool KivoDailyChallengeStuckPrompt::ShouldShow(Trigger trigger) const {
    KivoGameLogic* logic = GameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    if (!deal || !deal->CanViewShowMeHowToWin() || !manager || manager->hasShownStuckPromptThisDeal) return false;
    switch (trigger) {
        // Skips the time limits, and Show adds no hint time for it, so it uses up none of the
        // three places.
        case Trigger::HintOverride:
            return true;
        case Trigger::Hint:
            return ShouldShowForHintTrigger();
        case Trigger::Replay:
            return !hasShownForReplays;
        default:
            KivoLogger::LogErrorFormat(
                "KivoDailyChallengeStuckPrompt.ShouldShow tried to handle an unknown Trigger: {0}.", trigger);
            return false;
    }
}

bool KivoDailyChallengeStuckPrompt::ShouldShowForHintTrigger() const {
    // Until the Replay button has set hasBeenDismissed, the time limits below do not apply.
    if (!hasBeenDismissed) return true;
    const DateTime now = KivoDateTime::Now();
    // The front is the latest showing and the back the third latest, so the second test keeps a
    // fourth showing out of thirty days. After showings on days 1, 10 and 20 the prompt may return
    // on day 31, thirty days after day 1.
    return now - shownForHintTimes.front() >= TimeSpan::FromHours(MIN_HOURS_BETWEEN_PROMPTS) &&
           now - shownForHintTimes.back() >= TimeSpan::FromDays(TIMESPAN_DAYS);
}

bool KivoDailyChallengeStuckPrompt::AttemptToShow(Trigger trigger) {
    if (!ShouldShow(trigger)) return false;
    if (Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance())
        (void)manager->OnStuckPromptDismissed();
    Show(trigger, nullptr);
    return true;
}

// Checks no limit itself; AttemptToShow does that first. Only Hint and Replay leave a saved record
// here, while the per-deal flag is set whatever the trigger.
void KivoDailyChallengeStuckPrompt::Show(Trigger trigger, Action onDismissed) {
    KivoMessageBoxController* box = CreateStuckPrompt(std::move(onDismissed));
    KivoAnalyticsManager::LogEvent(kBothServices, "DailyStuckPrompt");
    if (trigger == Trigger::Hint)
        AddShownForHintTime(KivoDateTime::Now());
    else if (trigger == Trigger::Replay)
        hasShownForReplays = true;
    if (Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance())
        manager->hasShownStuckPromptThisDeal = true;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && box) ui->ShowMessageBox(box);
}

KivoMessageBoxController* KivoDailyChallengeStuckPrompt::CreateStuckPrompt(Action onDismissed) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return nullptr;
    box->SetTitle(KivoLocalization::Get(TITLE))
        .SetMainText(KivoLocalization::Get(BODY))
        .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Cry_");
    box->SetButton1(
        KivoLocalization::Get(REPLAY),
        [onDismissed] {
            KivoAnalyticsManager::LogEvent(kBothServices, "DailyStuckPrompt_Replay");
            // The flag goes to the manager's stuckPrompt as found at the press, so the handler
            // holds no pointer to the object that built the box.
            if (Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
                manager && manager->stuckPrompt)
                manager->stuckPrompt->hasBeenDismissed = true;
            // AttemptToShow passes nullptr, and calling an empty std::function throws.
            if (onDismissed) onDismissed();
        },
        KivoMessageBoxController::ButtonColor::Grey);
    box->SetButton2(
        KivoLocalization::Get(SHOW_HOW),
        [] {
            KivoAnalyticsManager::LogEvent(kBothServices, "DailyStuckPrompt_ShowHow");
            if (Ref<KivoUIManager> manager = KivoUIManager::instance()) manager->DequeueNextToast();
            if (KivoGameLogic* logic = GameLogic()) logic->ReplaySolutionForCurentDeal();
        },
        KivoMessageBoxController::ButtonColor::Blue);
    return box;
}

void KivoDailyChallengeStuckPrompt::AddShownForHintTime(const DateTime& time) {
    // Moves entries from the back so that none is overwritten before it is copied: with times 20,
    // 10 and 1 held, adding 31 gives 31, 20 and 10, and the oldest drops out.
    for (size_t i = shownForHintTimes.size() - 1; i > 0; --i) shownForHintTimes[i] = shownForHintTimes[i - 1];
    shownForHintTimes[0] = time;
}

void KivoDailyChallengeStuckPrompt::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetBool(HAS_SHOWN_FOR_REPLAYS_KEY, hasShownForReplays);
    writer.SetBool(HAS_BEEN_DISMISSED_KEY, hasBeenDismissed);
    for (size_t i = 0; i < shownForHintTimes.size(); ++i)
        writer.SetDateTime(GetShownForHintTimeSerializationKey(int32_t(i)), shownForHintTimes[i]);
}

void KivoDailyChallengeStuckPrompt::LoadMyData(KivoIStorageReader& reader) {
    hasShownForReplays = reader.GetBool(HAS_SHOWN_FOR_REPLAYS_KEY, false);
    hasBeenDismissed = reader.GetBool(HAS_BEEN_DISMISSED_KEY, false);
    for (size_t i = 0; i < shownForHintTimes.size(); ++i)
        shownForHintTimes[i] = reader.GetDateTime(GetShownForHintTimeSerializationKey(int32_t(i)), DateTime());
}
