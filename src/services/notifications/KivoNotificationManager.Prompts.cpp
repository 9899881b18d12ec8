/*
 * Shows the app's own message box asking the player to turn notifications on, and acts on the two
 * buttons. The enable button leads either to the system settings or to the permission request,
 * whose answer may come frames later. A prompt can also be stored under a key and shown at a
 * better time. The box is held in genericPrompt_ from showing to dismissal, and callbacks that may
 * outlive the manager check its life token first.
 */
#include "services/notifications/KivoNotificationManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"

namespace {
// The same name marks the shown event and both click events, so they can be matched in analytics.
constexpr const char* GENERIC_PROMPT_POPUP = "GenericNotificationReminder";
constexpr auto PROMPT_TITLE = LocKey::Kivo(int32_t(0x08a6edebu));
constexpr auto PROMPT_TEXT = LocKey::Kivo(int32_t(0x204edea9u));
constexpr auto PROMPT_CLOSE = LocKey::Kivo(int32_t(0x6c5231c2u));
constexpr auto PROMPT_ENABLE = LocKey::Kivo(int32_t(0x86a26974u));
}  // namespace

bool KivoNotificationManager::AttemptToShowGenericNotificationPermissionPrompt(const std::string& channel,
                                                                               const std::string& title,
                                                                               const std::string& mainText,
                                                                               const std::string& imageUrl,
                                                                               std::function<void()> callback) {
    // False means no prompt was needed because the channel can already post; neither the callback
    // nor the shown event fires then.
    if (AreChannelNotificationsEnabled(channel)) return false;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    const std::string shownTitle = title.empty() ? KivoLocalization::Get(PROMPT_TITLE) : title;
    // Empty arguments select the localized defaults. The default text takes the app title as its
    // parameter, which is empty when there is no game manager.
    const std::string shownText =
        mainText.empty() ? KivoLocalization::Get(PROMPT_TEXT, game ? game->GetAppTitle() : std::string()) : mainText;
    // The condition reads as "no image given and a game exists", so without a game manager the
    // image stays empty and is not set on the box.
    const std::string image = imageUrl.empty() && game ? game->GetMessageBoxAppIcon() : imageUrl;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    // Without a UI manager there is nothing to show it on; the caller still hears that it was asked.
    if (box) {
        if (!image.empty()) box->SetImage(image);
        box->SetTitle(shownTitle)
            .SetMainText(shownText)
            .SetButton1(
                KivoLocalization::Get(PROMPT_CLOSE),
                [this, life = lifeToken()] {
                    // The box may still be there after the manager is gone, so the token is
                    // checked before this is touched.
                    if (life->alive) HandleGenericPromptClose();
                },
                KivoMessageBoxController::ButtonColor::Grey)
            .SetButton2(
                KivoLocalization::Get(PROMPT_ENABLE),
                [this, life = lifeToken()] {
                    if (life->alive) HandleGenericPromptEnable();
                },
                KivoMessageBoxController::ButtonColor::Green);
        // The box stays up while the permission question runs; the handlers dismiss it.
        box->SetDismissOnButton1Click(false).SetDismissOnButton2Click(false);
        // The reference must be kept because dismissal on click is switched off: DismissPrompt has
        // no other way to find the box.
        genericPrompt_ = Ref<KivoMessageBoxController>(box);
        ui->ShowMessageBox(box);
    }
    KivoAnalyticsManager::FirePopupShownEvent(GENERIC_PROMPT_POPUP);
    if (callback) Guarded("AttemptToShowGenericNotificationPermissionPrompt", [&] { callback(); });
    return true;
}

void KivoNotificationManager::DismissPrompt() {
    // The member is emptied before the box is dismissed, so a second call, or one with no box
    // open, finds nothing and does nothing.
    Ref<KivoMessageBoxController> box = std::exchange(genericPrompt_, {});
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (box && ui) ui->DismissMessageBox(box.get());
}

void KivoNotificationManager::HandleGenericPromptClose() {
    DismissPrompt();
    KivoAnalyticsManager::FirePopupClickedEvent(GENERIC_PROMPT_POPUP, "Close");
}

void KivoNotificationManager::HandleGenericPromptEnable() {
    // Asking again does not help in these two cases: after a refusal the system may show no
    // dialog, and a channel switched off by the user can be turned on only in the settings. The
    // box closes at once, since no answer will come back from there.
    if (localNotificationsDenied() ||
        (localNotificationsEnabled() && !AreChannelNotificationsEnabled(NOTIFICATION_CHANNEL_ID_COME_BACK))) {
        KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "GoToOSSettings");
        KivoUtil::OpenAppNotificationsPage();
        DismissPrompt();
        return;
    }
    KivoAnalyticsManager::FirePopupClickedEvent(GENERIC_PROMPT_POPUP, "Enable");
    RegisterForLocalNotifications([this, life = lifeToken()](bool enabled) {
        // The answer can arrive after the manager has died, and then even the analytics and the
        // dismissal are dropped.
        if (!life->alive) return;
        if (enabled) {
            // Permission has just been granted, so the reminders held back by earlier refreshes
            // are scheduled now and not at the next resume.
            RefreshLocalNotifications();
            KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ClickedAllowOSNotificationPrompt");
        } else {
            KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ClickedDontAllowOSNotificationPrompt");
        }
        DismissPrompt();
    });
}

void KivoNotificationManager::SetPendingNotificationPermissionPrompt(const std::string& key, const std::string& channel,
                                                                     const std::string& title,
                                                                     const std::string& mainText,
                                                                     const std::string& imageUrl,
                                                                     std::function<void()> callback) {
    // A second prompt under the same key replaces the first. The texts and the callback are copied
    // into the closure because the caller's references end with this call, and the channel is
    // checked when the prompt runs, not when it is stored.
    pendingNotificationPrompts_[key] = [this, channel, title, mainText, imageUrl, callback] {
        return AttemptToShowGenericNotificationPermissionPrompt(channel, title, mainText, imageUrl, callback);
    };
}

bool KivoNotificationManager::AttemptToShowPendingNotificationPermissionPrompt(const std::string& key) {
    auto it = pendingNotificationPrompts_.find(key);
    if (it == pendingNotificationPrompts_.end()) return false;
    // The prompt is moved out and its entry erased before it runs. Its callback may store a new
    // prompt under the same key, which a later erase would remove.
    std::function<bool()> prompt = std::move(it->second);
    pendingNotificationPrompts_.erase(it);
    prompt();
    // True says that a prompt was waiting under the key. The box may still not have appeared, for
    // instance because the channel was enabled in the meantime.
    return true;
}
