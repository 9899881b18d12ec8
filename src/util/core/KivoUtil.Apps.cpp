/*
 * Deals with other apps and outside services: finds and launches packages, requests attribution
 * links, opens an email chooser and gathers device details for support. Android calls start from
 * the current activity and go through JavaBridge. Launching reports failure as false, whereas
 * OpenEmail lets exceptions reach its caller. The support email text is the general support info
 * with a prompt in front.
 */
#include <cmath>

#include "analytics/KivoAnalyticsManager.h"
#include "engine/base/Culture.h"
#include "engine/base/Format.h"
#include "engine/base/StringUtil.h"
#include "engine/host/Application.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "platform/DesktopDevice.h"
#include "platform/JavaBridge.h"
#include "services/net/KivoNetworkingManager.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"

namespace {

// Java receives only this number, so it must equal Android's Intent.FLAG_ACTIVITY_NEW_TASK.
constexpr int FLAG_ACTIVITY_NEW_TASK = 0x10000000;

// Android answers null when the package is absent, hidden from this app or has nothing to launch.
JavaValue LaunchIntentOf(std::string_view packageId) {
    Shared<JavaObject> packageManager = KivoUtil::AndroidGetCurrentActivity()->Call("getPackageManager").AsObject();
    return packageManager->Call("getLaunchIntentForPackage", {packageId});
}

}  // namespace

// Being installed here means having a launch intent, so an installed package without a launchable
// activity gives false.
bool KivoUtil::ApplicationInstalled(std::string_view packageId) {
    if (packageId.empty()) return false;
    // Outside the try: a failure to get the package manager reaches the caller, while a
    // JavaException from the lookup below means false.
    Shared<JavaObject> packageManager = AndroidGetCurrentActivity()->Call("getPackageManager").AsObject();
    try {
        return !packageManager->Call("getLaunchIntentForPackage", {packageId}).isNull();
    } catch (const JavaException&) {
        return false;
    }
}

bool KivoUtil::IsAppInstalled(std::string_view packageId, std::string_view) { return ApplicationInstalled(packageId); }

bool KivoUtil::LaunchAndroidAppFromBundleId(std::string_view packageId) {
    try {
        Shared<JavaObject> intent = LaunchIntentOf(packageId).AsObject();
        if (!intent) return false;
        // Starts the other app in a task of its own instead of on top of this app's task.
        intent->Call("addFlags", {int32_t(FLAG_ACTIVITY_NEW_TASK)});
        AndroidGetCurrentActivity()->Call("startActivity", {intent});
        // Says that startActivity did not throw, not that the other app has come up.
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// No store serves this desktop: every app's page is the shipped help (the id is not needed there).
std::string KivoUtil::GetAppStoreLaunchUrlFormatString() { return DesktopDevice::ShippedPageUrl("support/index.html"); }

void KivoUtil::OpenStoreProductPage(int64_t, std::string_view) {}

void KivoUtil::TriggerAttributionLink(std::string_view link) {
    if (link.empty()) return;
    std::string url(link);
    Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance();
    // The link carries the literal text `device_id=device_id` as a placeholder; with the ID abc it
    // becomes `device_id=abc`. When the ID is unknown or tracking is limited, the link is
    // requested with the placeholder left in.
    if (analytics && !analytics->advertisingID.empty() && !analytics->advertisingTrackingLimited)
        url = Str::Replace(url, "device_id=device_id", Format("device_id={0}", analytics->advertisingID));
    KivoNetworkingManager::ExecuteAsyncRESTRequest(KivoRESTMethod::GET, url, "", nullptr,
                                                   std::vector<KivoRESTParameter>{},
                                                   KivoNetworkingManager::DEFAULT_TIME_OUT_SECONDS);
}

void KivoUtil::OpenEmail(std::string_view address, std::string_view subject, std::string_view body) {
    JavaValue action = JavaBridge::GetStatic("android.content.Intent", "ACTION_SENDTO");
    Shared<JavaObject> intent = JavaBridge::New("android.content.Intent", {action});
    // ACTION_SENDTO with a bare `mailto:` address limits the choice to email apps; the recipient
    // travels in the extras instead.
    intent->Call("setData", {JavaBridge::CallStatic("android.net.Uri", "parse", {"mailto:"})});
    // Android expects EXTRA_EMAIL to be an array of strings, so even a single address is wrapped
    // in one.
    intent->Call("putExtra", {JavaBridge::GetStatic("android.content.Intent", "EXTRA_EMAIL"),
                              JavaValue(JavaValue::Array{JavaValue(address)})});
    intent->Call("putExtra", {JavaBridge::GetStatic("android.content.Intent", "EXTRA_SUBJECT"), subject});
    intent->Call("putExtra", {JavaBridge::GetStatic("android.content.Intent", "EXTRA_TEXT"), body});
    std::string title = KivoLocalization::GetTranslatedValue(LocKey::Kivo::SEND_MAIL_CHOOSER_TITLE);
    JavaValue chooser = JavaBridge::CallStatic("android.content.Intent", "createChooser", {intent, title});
    AndroidGetCurrentActivity()->Call("startActivity", {chooser});
}

std::string KivoUtil::GetGeneralCustomerSupportInfo() {
    const Culture& culture = Culture::Current();
    int width = Camera::screenWidth(), height = Camera::screenHeight();
    std::string out;
    out += Application::productName() + " Free version " + versionFull() + "\n";
    out += "Android Version=" + Application::operatingSystem() + "\n";
    out += "Device Model=" + GetEngineDeviceModel() +
           ", Brand=" + JavaBridge::GetStatic("android.os.Build", "BRAND").AsString() +
           ", Device=" + JavaBridge::GetStatic("android.os.Build", "DEVICE").AsString() + "\n";
    // N2 writes two decimals with the current culture's separators, so 420 reads 420.00 in English
    // and 420,00 in German.
    out += Format(culture, "Screen Width={0}, Height={1}, DPI={2:N2}, Inches={3:N2}\n", width, height, GetScreenDPI(),
                  GetScreenDiagonal());
    out += "Language=" + Application::systemLanguage() + "\n";
    Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance();
    // Without an analytics manager the three TD lines are still written, as False and two empty
    // values.
    bool td = analytics && analytics->AreAnalyticsServicesEnabled({AnalyticsServices::TreasureData});
    out += std::string("TD=") + (td ? "True" : "False") + "\n";
    out += "TD UUID=" + (analytics ? analytics->GetTreasureDataUUID() : std::string()) + "\n";
    out += "TD Session=" + (analytics ? analytics->GetTreasureDataSessionID() : std::string()) + "\n";
    return out;
}

std::string KivoUtil::GetGeneralCustomerSupportEmailInfo() {
    // The blank lines leave the user room to write above the device details.
    return "My problem/comment is:\n\n\n\n" + GetGeneralCustomerSupportInfo();
}
