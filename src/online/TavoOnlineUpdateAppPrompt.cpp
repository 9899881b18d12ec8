/*
 * Decides whether the installed app is recent enough for online play by comparing its version code
 * with two thresholds read from the ad parameters. ShowIfNeeded tests the update threshold first
 * and the unavailable threshold second, so an app behind both gets the update prompt. The version
 * getters and the prompts are virtual and can be replaced one by one.
 */
#include "online/TavoOnlineUpdateAppPrompt.h"

#include "ads/KivoAdManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"

namespace {
std::string Text(std::string_view name) { return KivoLocalization::Get(LocKey::TavoKey(name)); }
}  // namespace

bool TavoOnlineUpdateAppPrompt::ShowIfNeeded() {
    if (IsBehindTargetVersion(AD_PARAMS_UPDATE_ONLINE_PROMPT_VERSION_KEY)) {
        ShowUpdatePrompt();
        return true;
    }
    // With version 120, an update threshold of 100 and an unavailable threshold of 130, the first
    // test fails and this one holds.
    if (IsBehindTargetVersion(AD_PARAMS_ONLINE_UNAVAILABLE_PROMPT_VERSION_KEY)) {
        ShowTemporarilyUnavailablePrompt();
        return true;
    }
    return false;
}

bool TavoOnlineUpdateAppPrompt::IsBehindTargetVersion(const std::string& versionKey) {
    // Strictly less: an app exactly at the threshold is not behind.
    return GetCurrentVersion() < GetAdParamsVersion(versionKey);
}

TavoOnlineUpdateAppPrompt::Version TavoOnlineUpdateAppPrompt::GetCurrentVersion() {
    // The minor part is 0 here and in GetAdParamsVersion, so the comparison rests on the version
    // code alone.
    return {KivoUtil::AndroidGetVersionCode(), 0};
}

TavoOnlineUpdateAppPrompt::Version TavoOnlineUpdateAppPrompt::GetAdParamsVersion(const std::string& versionKey) {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    // Without an ad manager or without the parameter the threshold is 0, which no positive version
    // code is behind, so no prompt appears.
    return {ads ? ads->GetAdParamInt(versionKey, 0) : 0, 0};
}

void TavoOnlineUpdateAppPrompt::ShowUpdatePrompt() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    box->SetTitle(Text("ONLINE_UPDATE_PROMPT_TITLE"))
        .SetMainText(Text("ONLINE_UPDATE_PROMPT_TEXT"))
        .SetImage(PROMPT_IMAGE)
        .SetButton1(Text("ONLINE_UPDATE_PROMPT_NO"), nullptr, KivoMessageBoxController::ButtonColor::Blue)
        .SetButton2(
            Text("ONLINE_UPDATE_PROMPT_YES"),
            [] {
                if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance()) gm->LaunchAppStorePage();
            },
            KivoMessageBoxController::ButtonColor::Green);
    ui->ShowMessageBox(box);
}

void TavoOnlineUpdateAppPrompt::ShowTemporarilyUnavailablePrompt() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    box->SetTitle(Text("ONLINE_UNAVAILABLE_PROMPT_TITLE"))
        .SetMainText(Text("ONLINE_UNAVAILABLE_PROMPT_TEXT"))
        .SetImage(PROMPT_IMAGE)
        .SetButton1(Text("ONLINE_UNAVAILABLE_PROMPT_OK"), nullptr, KivoMessageBoxController::ButtonColor::Blue);
    // This prompt offers nothing to do but close it, so the second button is hidden.
    box->SetButton2Active(false);
    ui->ShowMessageBox(box);
}
