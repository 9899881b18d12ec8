/*
 * Decides on which days to ask for a rating, shows the request and remembers the answer. Show
 * starts a new cycle if one is due, tests the day against the prompt list, records the prompt and
 * opens either the in-app review flow or a message box. PrepareRaterIfNeeded can run earlier to
 * fetch the review request ahead of time; the launch routine uses that result or tries to fetch
 * one itself. Errors reported by the review flow lead to the message box, whose buttons set the
 * flags that silence later prompts.
 */
#include "core/prompts/KivoAppRater.h"

#include <cmath>

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Format.h"
#include "engine/ui/controls/Toggle.h"
#include "platform/JavaBridge.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"

namespace {

std::string Text(std::string_view name) { return KivoLocalization::Get(LocKey::KivoKey(name)); }

const DateTime kZeroDate{};

double DaysBetween(const DateTime& from, const DateTime& to) { return (to - from).totalDays(); }
// Truncates towards zero, so 2.9 days count as 2 and a prompt for day 3 waits until three full
// days have passed.
int WholeDaysBetween(const DateTime& from, const DateTime& to) { return int(std::trunc(DaysBetween(from, to))); }

void LogRaterEvent(const std::string& event) { KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, event); }

// What the device's review service answers; a device without one answers that the store is missing.
KivoAppRater::ReviewResult CallReviewService(std::string_view method, const std::string& argument) {
    // A failure is reported in errorCode, also when the Java call throws a std::exception, so the
    // routines below need to test just that field. A null answer without an exception is a success
    // with an empty reviewInfo.
    KivoAppRater::ReviewResult result;
    if (!JavaBridge::HasClass(KivoAppRater::REVIEW_MANAGER_CLASS)) {
        result.errorCode = -1;
        result.errorName = "PLAY_STORE_NOT_FOUND";
        return result;
    }
    try {
        JavaValue answer = JavaBridge::CallStatic(KivoAppRater::REVIEW_MANAGER_CLASS, method, {argument});
        result.reviewInfo = answer.isNull() ? std::string() : answer.AsString();
    } catch (const std::exception& e) {
        result.errorCode = -100;
        result.errorName = "INTERNAL_ERROR";
        KivoLogger::LogWarning(e.what());
    }
    return result;
}

}  // namespace

KivoAppRater::KivoAppRater() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    const std::string title = manager ? manager->GetAppTitle() : std::string("Game");
    messageBoxConfig.titleText = Text("RATE_PROMPT_TITLE");
    messageBoxConfig.mainText = KivoLocalization::Get(LocKey::KivoKey("RATE_PROMPT_MESSAGE"), title);
    messageBoxConfig.imageName = "Message Box Images/Img_Popup_Icon_ThumbsUp_";
    messageBoxConfig.hasDontRemindCheckBox = true;
    messageBoxConfig.dontRemindCheckBoxText = Text("RATE_PROMPT_DONT_SHOW_AGAIN");
    messageBoxConfig.noButtonText = Text("LATER");
    messageBoxConfig.yesButtonText = Text("RATE_PROMPT_YES_BUTTON");
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        ads->RegisterOnAdParamsReadyCB({this, &KivoAppRater::OnAdParamsReady});
}

KivoAppRater::~KivoAppRater() = default;

// The days must be in ascending order, because ShouldShowNow searches the list from its back and
// stops at the first entry that has been reached.
void KivoAppRater::SetupWithListOfPromptDays(int argDaysBetweenPrompts, int argDaysBetweenCycles,
                                             std::vector<int> promptDays) {
    daysBetweenPrompts = argDaysBetweenPrompts;
    daysBetweenCycles = argDaysBetweenCycles;
    promptDaysList = std::move(promptDays);
}

void KivoAppRater::OnAdParamsReady() {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    isGoogleReviewsEnabledByAdParams = !(ads && ads->GetAdParamBool(GOOGLE_PLAY_IN_APP_REVIEWS_DISABLE_ADPARAM, false));
}

void KivoAppRater::Reset(const DateTime& start) {
    startDateTime = start;
    numPromptsShown = 0;
    lastPromptShownDateTime = kZeroDate;
    dontShowAgain = false;
    rated = false;
}

void KivoAppRater::CheckForNewCycle(const DateTime& date) {
    // The cycle is measured from the last prompt, not from its start, so a player who was never
    // prompted stays in the first one. With the default of 365, a last prompt 365 days ago makes
    // date the new day 0, and the reset also clears rated and dontShowAgain.
    if (lastPromptShownDateTime != kZeroDate && DaysBetween(lastPromptShownDateTime, date) >= daysBetweenCycles)
        Reset(date);
}

// Finds the latest prompt day already reached and allows one prompt for it. With days 3, 10 and 30
// and a gap of 3, day 12 selects 10: a last prompt on day 4 gives true, as 4 is below 10 and 8
// days have passed, while one on day 10 gives false.
bool KivoAppRater::ShouldShowNow(const DateTime& date) const {
    if (rated || dontShowAgain) return false;
    const int day = WholeDaysBetween(startDateTime, date);
    for (auto it = promptDaysList.rbegin(); it != promptDaysList.rend(); ++it) {
        if (day < *it) continue;
        // An entry of -1 at the end of the list turns prompts off, since from day 0 on it is
        // reached before the other entries are looked at.
        if (*it == -1) return false;
        if (numPromptsShown == 0) return true;
        // The last prompt came on or after this entry's day, so the entry is used up; earlier
        // entries are not tried again.
        if (WholeDaysBetween(startDateTime, lastPromptShownDateTime) >= *it) return false;
        return WholeDaysBetween(lastPromptShownDateTime, date) >= daysBetweenPrompts;
    }
    return false;
}

void KivoAppRater::PrepareRaterIfNeeded() {
    const DateTime now = KivoDateTime::Now();
    CheckForNewCycle(now);
    if (ShouldShowNow(now)) PreloadGooglePlayReviewIfNeeded();
}

bool KivoAppRater::Show(std::optional<DateTime> date) {
    const DateTime when = date.value_or(KivoDateTime::Now());
    // The cycle check has to come first: it can clear rated and dontShowAgain, which would
    // otherwise make the next test fail.
    CheckForNewCycle(when);
    if (!ShouldShowNow(when)) return false;
    DoShow(when);
    return true;
}

bool KivoAppRater::IsGoogleReviewsSupported() const {
    // A device without the store's review service (a desktop) asks for no review it cannot have: the
    // fallback box shows at once rather than after a logged failure.
    return isGoogleReviewsEnabledByAdParams &&
           KivoUtil::GetAndroidSDKVersionInt() > ANDROID_GOOGLE_REVIEW_VERSION - 1 &&
           JavaBridge::HasClass(REVIEW_MANAGER_CLASS);
}

void KivoAppRater::DoShow(const DateTime& date) {
    // Count and date are updated before anything is shown, so another Show on the same day finds
    // this prompt day used up.
    ++numPromptsShown;
    lastPromptShownDateTime = date;
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    if (!manager) return;
    if (auto cb = onShowingCallback) cb();
    LogRaterEvent("RateMessageShown");
    if (IsGoogleReviewsSupported())
        manager->StartRoutine(LaunchGooglePlayReview([this] { ShowMessageBox(); }), "AppRaterReview");
    else
        ShowMessageBox();
}

// ---- the review service

void KivoAppRater::PreloadGooglePlayReviewIfNeeded() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    if (!manager || !IsGoogleReviewsSupported() || preparedResult_ || preloadRunning_) return;
    // A new request has to wait until more than 30 seconds after the last one. If Show falls into
    // that wait with no result held, LaunchGooglePlayReview finds none and runs the fallback.
    if (hasRequested_ && (DateTime::UtcNow() - lastRequestUtc_).totalSeconds() <= 30) return;
    preloadRunning_ = true;
    manager->StartRoutine(PreloadGooglePlayReview(), "AppRaterPreload");
}

Task KivoAppRater::PreloadGooglePlayReview() {
    hasRequested_ = true;
    lastRequestUtc_ = DateTime::UtcNow();
    // The request completes on a later frame, as the device's does.
    co_await NextFrame{};
    preparedResult_ = CallReviewService("requestReviewFlow", {});
    // Clearing the flag releases the launch routine, which waits on it, so the result must be
    // stored by then.
    preloadRunning_ = false;
}

Task KivoAppRater::LaunchGooglePlayReview(std::function<void()> fallback) {
    auto runFallback = [&fallback] {
        try {
            if (fallback) fallback();
        } catch (const std::exception& e) {
            KivoLogger::LogException(e);
        }
    };
    PreloadGooglePlayReviewIfNeeded();
    while (preloadRunning_) co_await NextFrame{};
    if (!preparedResult_) {
        KivoLogger::LogError("Google In-App rater request missing!. Running fallback.");
        runFallback();
        co_return;
    }
    ReviewResult request = *preparedResult_;
    // A result serves a single launch; clearing it lets the next preload request a fresh one.
    preparedResult_.reset();
    if (request.errorCode != 0) {
        KivoLogger::LogErrorFormat("Error requesting Google In-App Rater: {0}. Running fallback.", request.errorName);
        runFallback();
        co_return;
    }
    co_await NextFrame{};
    ReviewResult launch = CallReviewService("launchReviewFlow", request.reviewInfo);
    if (launch.errorCode != 0) {
        KivoLogger::LogErrorFormat("Unable to Launch Google In-App Rater: {0}. Running fallback.", launch.errorName);
        runFallback();
    }
}

// ---- the fallback box

void KivoAppRater::ShowMessageBox() {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    auto* box = ui ? ui->InstantiateMultiLayoutUI<KivoMessageBoxController>("ui/views/MessageBox") : nullptr;
    if (!box) return;
    Ref<KivoMessageBoxController> boxRef(box);
    auto later = [this, boxRef] {
        // The box may have several layouts, and a tick in any one of them counts.
        bool ticked = false;
        if (boxRef)
            boxRef->ForEachLayout([&](KivoMessageBoxElements& e) {
                if (e.checkBoxToggle && e.checkBoxToggle->isOn()) ticked = true;
            });
        OnLater(ticked);
    };
    box->SetTitle(messageBoxConfig.titleText)
        .SetMainText(messageBoxConfig.mainText)
        .SetImage(messageBoxConfig.imageName);
    if (messageBoxConfig.hasDontRemindCheckBox) box->SetCheckBox(messageBoxConfig.dontRemindCheckBoxText, false);
    box->SetButton1(messageBoxConfig.noButtonText, later, KivoMessageBoxController::ButtonColor::Blue)
        .SetButton2(
            messageBoxConfig.yesButtonText, [this] { OnRate(); }, KivoMessageBoxController::ButtonColor::Green)
        .SetCancelAction(later);
    ui->ShowView(box);
}

void KivoAppRater::OnLater(bool ticked) {
    if (messageBoxConfig.hasDontRemindCheckBox && ticked) {
        dontShowAgain = true;
        LogRaterEvent("NoRate");
    } else {
        LogRaterEvent("Remind");
    }
    if (auto cb = onDismissedCallback) cb();
}

void KivoAppRater::OnRate() {
    // Set as soon as the player agrees, before the store page or the custom action runs, so it
    // records consent and not a rating actually given.
    rated = true;
    LogRaterEvent("Rated");
    if (auto action = messageBoxConfig.customRateAction)
        action();
    else if (Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance())
        manager->LaunchAppStorePage();
    if (auto cb = onDismissedCallback) cb();
}

// ---- saving

void KivoAppRater::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetDateTime("AppRater_StartDate", startDateTime);
    writer.SetInt("AppRater_NumPromptsShown", numPromptsShown);
    writer.SetDateTime("AppRater_LastPromptShownDate", lastPromptShownDateTime);
    writer.SetBool("AppRater_DontShowAgain", dontShowAgain);
    writer.SetBool("AppRater_Rated", rated);
}

void KivoAppRater::LoadMyData(KivoIStorageReader& reader) {
    // Without a save the cycle starts now, so this moment becomes day 0 for the prompt days.
    startDateTime = reader.GetDateTime("AppRater_StartDate", KivoDateTime::Now());
    numPromptsShown = reader.GetInt("AppRater_NumPromptsShown", 0);
    lastPromptShownDateTime = reader.GetDateTime("AppRater_LastPromptShownDate", kZeroDate);
    dontShowAgain = reader.GetBool("AppRater_DontShowAgain", false);
    rated = reader.GetBool("AppRater_Rated", false);
}
