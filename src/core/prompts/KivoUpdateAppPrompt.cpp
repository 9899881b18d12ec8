/*
 * Decides whether to tell the player about a newer app version, and shows the box. The installed
 * version code is compared with a number from the ad parameters; a newly offered version resets
 * the count and the wait, and each answer of "later" raises the count and postpones the next
 * prompt. The count, the time and the offered version are saved together, because the first two
 * have meaning only for that version.
 */
#include "core/prompts/KivoUpdateAppPrompt.h"

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Parse.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"

namespace {
std::string Text(std::string_view name) { return KivoLocalization::Get(LocKey::KivoKey(name)); }
}  // namespace

std::string KivoUpdateAppPrompt::Version::ToString() const {
    return std::to_string(major) + "." + std::to_string(minor);
}

// Splits at the first dot: "121.0" gives 121 and 0. "12.", ".5" and "1.2.3" give none, the last
// because its second part, "2.3", holds a character that is not a digit.
std::optional<KivoUpdateAppPrompt::Version> KivoUpdateAppPrompt::Version::Parse(const std::string& text) {
    const size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= text.size()) return std::nullopt;
    Version v;
    for (auto [part, out] : {std::pair{text.substr(0, dot), &v.major}, std::pair{text.substr(dot + 1), &v.minor}}) {
        // Nine digits at most fit an int, so stoi cannot throw for a part that gets past this
        // line.
        if (part.find_first_not_of("0123456789") != std::string::npos || part.size() > 9) return std::nullopt;
        *out = std::stoi(part);
    }
    return v;
}

// The version code becomes the major part with minor 0, the same form as GetUpdateVersion, so the
// two compare by one number.
KivoUpdateAppPrompt::Version KivoUpdateAppPrompt::GetCurrentVersion() { return {KivoUtil::AndroidGetVersionCode(), 0}; }

KivoUpdateAppPrompt::Version KivoUpdateAppPrompt::GetUpdateVersion() {
    // Without the ad manager nothing is offered.
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    // A missing parameter gives 0.0, which no positive version code is below, so nothing is
    // offered.
    return {ads ? ads->GetAdParamInt("UpdatePromptVersionNumber", 0) : 0, 0};
}

bool KivoUpdateAppPrompt::ShouldShow() { return ShouldShow(GetCurrentVersion(), GetUpdateVersion()); }

// Not a pure test: a newly offered version is recorded here, before any box is shown.
bool KivoUpdateAppPrompt::ShouldShow(const Version& installed, const Version& offered) {
    if (installed >= offered) return false;
    // After three prompts for 120, an offer of 121 starts again at zero and shows at once.
    if (currentUpdatePromptVersion < offered) {
        currentUpdatePromptVersion = offered;
        timesPrompted = 0;
        scheduledTime = DateTime();
        return true;
    }
    // With a maximum of 3, counts 0 to 2 may still prompt and 3 ends it for this version.
    if (timesPrompted > MAX_PROMPT_COUNT - 1) return false;
    return scheduledTime <= KivoDateTime::Now();
}

bool KivoUpdateAppPrompt::AttemptToShow() {
    const bool show = ShouldShow();
    if (show) Show();
    return show;
}

void KivoUpdateAppPrompt::Show() {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    auto* box = ui ? ui->InstantiateMultiLayoutUI<KivoMessageBoxController>("ui/views/MessageBox") : nullptr;
    if (!box) return;
    box->SetTitle(Text("UPDATE_APP_PROMPT_TITLE"))
        .SetMainText(KivoLocalization::Get(LocKey::Game::UPDATE_APP_PROMPT_MESSAGE))
        .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_AppIcon_")
        .SetButton1(
            Text("UPDATE_APP_PROMPT_NO_BUTTON"), [this] { OnLater(); }, KivoMessageBoxController::ButtonColor::Blue)
        .SetButton2(
            Text("UPDATE_APP_PROMPT_YES_BUTTON"), [this] { OnUpdate(); }, KivoMessageBoxController::ButtonColor::Green);
    ui->ShowView(box);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "NewUpdatePrompt_Show");
}

// The count rises with this answer, not when the box is shown, so a box left unanswered does not
// use up a prompt.
void KivoUpdateAppPrompt::OnLater() {
    ++timesPrompted;
    scheduledTime = KivoDateTime::Today().AddDays(1);
}

void KivoUpdateAppPrompt::OnUpdate() {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "NewUpdatePrompt_Confirm");
    if (Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance()) manager->LaunchAppStorePage();
    // Uses up the prompts, so this version is not offered again even if the player leaves the
    // store without updating. The cleared time does not matter then, as the count is tested first.
    timesPrompted = MAX_PROMPT_COUNT;
    scheduledTime = DateTime();
}

void KivoUpdateAppPrompt::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetString("UpdatePromptVersionNumber", currentUpdatePromptVersion.ToString());
    writer.SetInt("UpdatePromptCount", timesPrompted);
    writer.SetDateTime("UpdatePromptFutureDate", scheduledTime);
}

void KivoUpdateAppPrompt::LoadMyData(KivoIStorageReader& reader) {
    // A damaged version reads as none, so the next offer starts fresh.
    currentUpdatePromptVersion =
        Version::Parse(reader.GetString("UpdatePromptVersionNumber", "0.0")).value_or(Version{});
    timesPrompted = reader.GetInt("UpdatePromptCount", 0);
    scheduledTime = reader.GetDateTime("UpdatePromptFutureDate", DateTime());
}
