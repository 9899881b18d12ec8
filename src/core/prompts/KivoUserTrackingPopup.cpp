/*
 * Leads the player from an explanatory box to the tracking dialog of the ad library, then reports
 * the end. ShowPrePopup opens the box, its dismissal calls ShowPopup, and the ad manager calls
 * OnPopupComplete, which sets the saved flag and runs the callback stored by AttemptToShow.
 */
#include "core/prompts/KivoUserTrackingPopup.h"

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/localization/KivoLocalization.h"

namespace {
std::string Text(std::string_view name) { return KivoLocalization::Get(LocKey::KivoKey(name)); }
}  // namespace

// Stores the callback for OnPopupComplete, replacing an earlier one, and returns false without
// showing a box or running the callback.
bool KivoUserTrackingPopup::AttemptToShow(std::function<void()> onDismissed, bool shouldShowPrePopup) {
    (void)shouldShowPrePopup;
    popupDismissedCallback = std::move(onDismissed);
    return false;
}

std::string KivoUserTrackingPopup::GetPrePopupBody() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    std::string title = manager ? manager->GetAppTitle() : std::string();
    std::string body = Format(Text("USER_TRACKING_PRE_POPUP_DEFAULT_BODY"), title);
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    // A text from the ad parameters replaces the default body and is used as it stands; the app
    // title is filled into the default only.
    return ads ? ads->GetAdParamString(std::string(AD_PARAMS_USER_TRACKING_PRE_POPUP_BODY_KEY), body) : body;
}

void KivoUserTrackingPopup::ShowPrePopup(bool showOnOverlayCanvas) {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    auto* box = ui ? ui->InstantiateMultiLayoutUI<KivoMessageBoxController>("ui/views/MessageBox") : nullptr;
    if (!box) return;
    box->SetTitle(Text("USER_TRACKING_PRE_POPUP_TITLE"))
        .SetMainText(GetPrePopupBody())
        .SetImage(IMAGE)
        .SetCancelable(false)
        .SetButton1(
            Text("OK"),
            [] { KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "AdUserTrackingPreClick"); },
            KivoMessageBoxController::ButtonColor::Blue)
        .SetOnDismissedCompleteAction([this, life = lifeToken()] {
            // The box can outlive this object, so the separately held token is tested before this
            // is touched.
            if (life->alive) ShowPopup();
        });
    box->SetButton2Active(false);
    ui->ShowView(box);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "AdUserTrackingPrePrompt");
    // Moves the box after it is shown; without an overlay canvas it stays where ShowView put it.
    if (showOnOverlayCanvas && ui->overlayCanvas) box->node().SetParent(&ui->overlayCanvas->node(), false);
}

void KivoUserTrackingPopup::ShowPopup() {
    // Without the ad library there is no platform dialog to wait for.
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (!ads) return;
    // Registered before the dialog is opened, so a completion reported during that call is not
    // missed.
    ads->RegisterOnTrackingPopupCompleteCB({this, &KivoUserTrackingPopup::OnPopupComplete});
    ads->ShowTrackingPopup();
}

void KivoUserTrackingPopup::OnPopupComplete() {
    hasShownPopup = true;
    // The handler captures nothing, so it needs no owner to stay alive until the refresh ends.
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance())
        analytics->RefreshAdvertisingIDAsync(Delegate<void()>::Unowned(
            [] { KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "AdUserTrackingPromptComplete"); }));
    // Moved out and cleared before the call, so it runs once, and a callback that calls
    // AttemptToShow again can store a new one without it being wiped afterwards.
    if (auto callback = std::move(popupDismissedCallback)) {
        popupDismissedCallback = nullptr;
        callback();
    }
}

void KivoUserTrackingPopup::LoadMyData(KivoIStorageReader& reader) {
    hasShownPopup = reader.GetBool(USER_TRACKING_PRE_POPUP_SHOWN_KEY, false);
}

// The flag is set when the tracking dialog completes, not when the explanatory box is shown.
void KivoUserTrackingPopup::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetBool(USER_TRACKING_PRE_POPUP_SHOWN_KEY, hasShownPopup);
}
