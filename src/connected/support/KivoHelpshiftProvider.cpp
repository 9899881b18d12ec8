/*
 * Connects the desktop support client to the game: it installs the client, opens its screens with
 * metadata attached, and turns its events into unread counts, reply events and notification
 * prompts. Events enter at HandleHelpshiftEvent, move to the main thread if they are not on it,
 * and are sorted by name in RunEvent. Each new deal asks for the unread count, and the answer
 * releases the listeners waiting for it. OnStart has to install the client before such a request
 * can reach it; until then the count is answered locally with 0.
 */
#include "connected/support/KivoHelpshiftProvider.h"

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/env/KivoPlatformSchemeStrings.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Log.h"
#include "engine/base/Parse.h"
#include "engine/base/StaticReset.h"
#include "engine/net/MainThread.h"
#include "engine/scene/Reflect.h"
#include "platform/DesktopNotifications.h"
#include "platform/DesktopSupportClient.h"
#include "platform/PlatformSettings.h"
#include "services/notifications/KivoNotificationManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"

// Only the domain name and the app id are reflected fields. The API key is read from the platform
// settings on each use and is not part of the config data.
REFLECT(KivoHelpshiftConfig) {
    r.Field("domainName", &KivoHelpshiftConfig::domainName);
    r.Field("appID", &KivoHelpshiftConfig::appID);
}

REFLECT(KivoHelpshiftProvider) {
    r.OwnNode(false);
    r.Field("config", &KivoHelpshiftProvider::config);
    r.Field("outputDebugInformation", &KivoHelpshiftProvider::outputDebugInformation);
}

namespace {

constexpr auto ALLOW_NOTIFICATIONS_TITLE = LocKey::KivoKey("ALLOW_NOTIFICATIONS_TITLE");
constexpr auto SUPPORT_ALLOW_NOTIFICATIONS_MESSAGE = LocKey::KivoKey("SUPPORT_ALLOW_NOTIFICATIONS_MESSAGE");
constexpr auto ALLOW_NOTIFICATIONS_MESSAGE = LocKey::KivoKey("ALLOW_NOTIFICATIONS_MESSAGE");
constexpr auto NO_THANKS = LocKey::KivoKey("NO_THANKS");
constexpr auto YES = LocKey::KivoKey("YES");

Ref<KivoHelpshiftProvider>& Slot() {
    static Ref<KivoHelpshiftProvider> slot;
    static const bool resets = (StaticReset::Register([] { Slot().reset(); }), true);
    (void)resets;
    return slot;
}

std::string ValueOf(const Shared<KivoPlatformSchemeStrings>& strings) {
    // A missing strings object becomes an empty value, which OnStart treats as not configured.
    return strings ? strings->value() : std::string();
}

// Accepts the count as a number or as text: 5 and "5" both give 5, and null data gives 0. A
// missing count or text such as "abc" throws, and RunEvent catches that.
int CountOf(const JsonValue& data) {
    if (data.isNull()) return 0;
    const JsonValue& count = data["count"];
    if (count.isInteger()) return count.AsInt();
    if (count.isString()) {
        if (std::optional<int> parsed = ParseInt(count.StringView())) return *parsed;
    }
    throw FormatException("the unread count event has no count");
}

}  // namespace

std::string KivoHelpshiftConfig::apiKeyValue() const {
    return PlatformSettings::current().root()["support"].GetString("apiKey");
}
std::string KivoHelpshiftConfig::domainNameValue() const { return ValueOf(domainName); }
std::string KivoHelpshiftConfig::appIDValue() const { return ValueOf(appID); }

Ref<KivoHelpshiftProvider> KivoHelpshiftProvider::instance() { return Slot(); }

bool KivoHelpshiftProvider::DeviceMeetsOSRequirements() {
    return KivoUtil::GetAndroidSDKVersionInt() >= MINIMUM_ANDROID_SDK;
}

// ---- life cycle

void KivoHelpshiftProvider::OnCreated() { Slot() = Ref<KivoHelpshiftProvider>(this); }

void KivoHelpshiftProvider::OnStart() {
    DesktopSupportClient& client = DesktopSupportClient::instance();
    // Below the minimum version nothing is installed and no event listener is set;
    // GetUnreadMessagesCount then answers by itself.
    if (!DeviceMeetsOSRequirements()) return;
    // All three values are needed. A missing config or a single empty value leads to the error
    // branch, and clientInstalled_ is not set here.
    if (config && !config->apiKeyValue().empty() && !config->domainNameValue().empty() &&
        !config->appIDValue().empty()) {
        client.Install(config->appIDValue(), config->domainNameValue(), GetConfigurationValues());
        // Asks the client for the outcome instead of assuming success, since this flag decides
        // whether count requests are sent to it.
        clientInstalled_ = client.installed();
    } else {
        KivoLogger::LogError("KivoHelpshiftProvider needs app id");
    }
    client.SetEventListener({this, &KivoHelpshiftProvider::HandleHelpshiftEvent});
    // The game logic may come up after this provider was enabled.
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // OnEnabled may have subscribed already; AddUnique keeps it to one subscription, so a deal
    // does not ask for the count twice.
    if (KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr)
        logic->onNewDeal.AddUnique({this, &KivoHelpshiftProvider::OnGameDealt});
}

void KivoHelpshiftProvider::OnEnabled() {
    // The provider listens to its own inherited events, so raising one also runs the matching
    // override here, next to any outside listeners.
    customerServiceResponseReceived.AddUnique(
        {this, &KivoHelpshiftProvider::ReceivedCustomerServiceResponseNotification});
    viewedResponse.AddUnique({this, &KivoHelpshiftProvider::ViewedResponse});
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // Does nothing while the game logic is not up yet; OnStart tries once more.
    if (KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr)
        logic->onNewDeal.AddUnique({this, &KivoHelpshiftProvider::OnGameDealt});
}

void KivoHelpshiftProvider::OnDisabled() {
    // Removal goes by the same object and method pair that was added, so a change to a
    // subscription in OnEnabled or OnStart has to be repeated here.
    customerServiceResponseReceived.Remove({this, &KivoHelpshiftProvider::ReceivedCustomerServiceResponseNotification});
    viewedResponse.Remove({this, &KivoHelpshiftProvider::ViewedResponse});
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // The game manager or its logic may already be gone at this point, hence the null checks.
    if (KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr)
        logic->onNewDeal.Remove({this, &KivoHelpshiftProvider::OnGameDealt});
}

// ---- configuration and metadata

JsonValue KivoHelpshiftProvider::GetConfigurationValues() {
    JsonValue values = JsonValue::MakeObject();
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    // Without a notification manager the icon name is an empty string, but the key is still
    // present.
    values.Set("notificationIcon", notifications ? notifications->DefaultSmallIconName() : std::string());
    values.Set("notificationLargeIcon", "app_icon");
    values.Set("enableInAppNotification", true);
    values.Set("enableContactUs", CONTACT_US_ALWAYS);
    return values;
}

JsonValue KivoHelpshiftProvider::GetCustomMetaData() {
    // Starts from the configuration values and nests the support facts one level down, so a fact's
    // title cannot overwrite a setting. A fact "Level" with the value "7" ends up under
    // CUSTOM_METADATA_KEY as "Level": "7".
    JsonValue values = GetConfigurationValues();
    JsonValue custom = JsonValue::MakeObject();
    if (serviceDataCenter)
        for (const auto& [title, value] : serviceDataCenter->RetrieveHelpshiftData()) custom.Set(title, value);
    // Comes after the loop because the object is moved away here. Without a data center the key is
    // still set, holding an empty object.
    values.Set(CUSTOM_METADATA_KEY, std::move(custom));
    return values;
}

// ---- screens

bool KivoHelpshiftProvider::PassesDontKeepActivitiesCheck() {
    // True lets the caller go on. On false the prompt has been requested if there is a UI manager,
    // and the caller must stop without opening its screen.
    if (!KivoUtil::IsDontKeepActivitiesEnabled()) return true;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowDisableDontKeepActivitiesPrompt({});
    return false;
}

void KivoHelpshiftProvider::ShowFaqs() {
    if (!PassesDontKeepActivitiesCheck()) return;
    // Logged after the check, so a tap that only led to the prompt is not counted as an opened
    // FAQ.
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "Support_Click", "Type", "HelpshiftFAQ");
    // The metadata is gathered anew at each opening, so the facts are those of the moment and not
    // of start-up.
    DesktopSupportClient::instance().ShowFAQs(GetCustomMetaData());
}

void KivoHelpshiftProvider::ShowFaqSection(const std::string& section) {
    if (!PassesDontKeepActivitiesCheck()) return;
    DesktopSupportClient::instance().ShowFAQSection(section, GetCustomMetaData());
}

void KivoHelpshiftProvider::ShowFaqPage(const std::string& publishID) {
    if (!PassesDontKeepActivitiesCheck()) return;
    DesktopSupportClient::instance().ShowSingleFAQ(publishID, GetCustomMetaData());
}

void KivoHelpshiftProvider::ContactUs() {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "Support_Click", "Type", "HelpshiftContactUs");
    DesktopSupportClient::instance().ShowConversation(GetCustomMetaData());
}

// ---- unread counts

void KivoHelpshiftProvider::GetUnreadMessagesCount(CountListener listener) {
    // Each listener hears its answer on its own: one that fails costs the others nothing.
    if (listener)
        onNotificationCountFetched.Add(CountListener::Unowned(
            [listener](int count) { Guarded("onNotificationCountFetched", [&] { listener(count); }); }));
    // An uninstalled client answers nobody, so the answer is ours to give.
    if (DeviceMeetsOSRequirements() && clientInstalled_) {
        // The answer is taken up in RunEvent as "receivedUnreadMessageCount", which then releases
        // the listener added above.
        DesktopSupportClient::instance().RequestUnreadMessageCount(false);
    } else {
        // Runs before this method returns, and it releases every listener still waiting, not just
        // the one passed in.
        DidReceiveUnreadMessagesCount(0);
    }
}

void KivoHelpshiftProvider::DidReceiveUnreadMessagesCount(int count) {
    // Taken before raising: a listener hears one answer, and one added meanwhile waits for the next.
    NotificationCountEvent listeners = std::move(onNotificationCountFetched);
    // A moved-from event is not guaranteed to be empty, so it is cleared explicitly; leftovers
    // would be answered a second time.
    onNotificationCountFetched.RemoveAll();
    listeners(count);
}

void KivoHelpshiftProvider::DidReceiveInAppNotificationCount(int count) {
    // Guarded keeps a failing listener from breaking off RunEvent, which still has to store the
    // new count afterwards.
    Guarded("customerServiceResponseReceived", [&] { customerServiceResponseReceived(count); });
}

void KivoHelpshiftProvider::didReceiveUnreadMessagesCount(const std::string& text) {
    // Text that is no number counts as 0 here, because listeners are waiting and must get some
    // answer.
    DidReceiveUnreadMessagesCount(ParseInt(text).value_or(0));
}

void KivoHelpshiftProvider::didReceiveInAppNotificationCount(const std::string& text) {
    // Raising the event badges a new reply, so text from outside that is no number raises nothing.
    std::optional<int> count = ParseInt(text);
    if (!count) {
        KivoLogger::LogWarning("A reply count that is no number was ignored: " + text);
        return;
    }
    DidReceiveInAppNotificationCount(*count);
}

void KivoHelpshiftProvider::helpshiftSessionBegan() { InvokeViewedResponse(); }

// The empty listener adds nobody to the waiting list. The request is made for its side effect: a
// changed count above 0 raises the reply event in RunEvent.
void KivoHelpshiftProvider::OnGameDealt(const Shared<KivoDealBase>&, bool) { GetUnreadMessagesCount({}); }

Task KivoHelpshiftProvider::Coroutine_WaitToDebugOutputInformation() {
    // Gives start-up three frames to create the data center; if there is still none, the routine
    // ends.
    for (int frame = 0; frame < 3; ++frame) co_await NextFrame{};
    if (!serviceDataCenter) co_return;
    serviceDataCenter->ValidateUniqueKeys();
    std::string listing;
    for (const auto& [title, value] : serviceDataCenter->RetrieveHelpshiftData()) listing += title + "=" + value + "\n";
    (void)listing;
}

// ---- the client's events

void KivoHelpshiftProvider::HandleHelpshiftEvent(const std::string& eventName, const JsonValue& eventData) {
    // On the main thread the event is handled at once, before the client's call returns.
    if (MainThread::IsMainThread()) return RunEvent(eventName, eventData);
    // Name and data are copied because the references may be dead by the time the task runs. The
    // provider may be gone too, so it is held as a Ref and tested first.
    MainThread::Post([self = Ref<KivoHelpshiftProvider>(this), eventName, eventData] {
        if (self) self->RunEvent(eventName, eventData);
    });
}

void KivoHelpshiftProvider::RunEvent(const std::string& eventName, const JsonValue& eventData) {
    if (eventName == "receivedUnreadMessageCount") {
        int count = 0;
        try {
            count = CountOf(eventData);
        } catch (const std::exception& e) {
            KivoLogger::LogWarning(std::string("A malformed unread count answers 0: ") + e.what());
            // Listeners waiting for a count are still released. The early return leaves
            // currentMessageCount at the last valid number.
            DidReceiveUnreadMessagesCount(0);
            return;
        }
        DidReceiveUnreadMessagesCount(count);
        // Raises the reply event only for a count above 0 that differs from the last one. From a
        // stored 0, the counts 2, 2, 3, 0, 2 raise it at the first 2, at 3 and at the last 2. A
        // drop from 3 to 1 raises it as well.
        if (count > 0 && count != currentMessageCount) DidReceiveInAppNotificationCount(count);
        // Stored after the comparison, and 0 is stored too; without that, the same number of
        // replies after a read conversation would go unnoticed.
        currentMessageCount = count;
    } else if (eventName == "conversationStart") {
        // Remembered until the session ends, so that a session spent only in the FAQs does not
        // lead to a notification prompt.
        hasStartedConversation = true;
    } else if (eventName == "helpshiftSessionStarted") {
        InvokeViewedResponse();
    } else if (eventName == "helpshiftSessionEnded" && hasStartedConversation) {
        Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
        // A player who was never asked can still get the system's request, while one who refused
        // has to be sent to the settings page. In other cases no prompt appears.
        if (DesktopNotifications::permissionStatus() == NotificationPermissionStatus::NotRequested) {
            ShowAndroidNotificationPrompt();
        } else if (notifications && notifications->localNotificationsDenied()) {
            ShowOpenOSNotificationPagePrompt();
        }
        // Cleared whether or not a prompt was shown, so one conversation leads to one prompt at
        // most.
        hasStartedConversation = false;
    }
}

// ---- prompts

void KivoHelpshiftProvider::ShowAndroidNotificationPrompt() {
    // Android asks for notification permission at run time from API level 33 on. A version that
    // cannot be parsed counts as 0 and ends here too.
    if (ParseInt(KivoUtil::GetAndroidSDKVersion()).value_or(0) < 33) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // The icon is optional; without a game manager the box is shown without this image being set.
    if (game) box->SetImage(game->GetMessageBoxAppIcon());
    box->SetTitle(KivoLocalization::Get(ALLOW_NOTIFICATIONS_TITLE))
        .SetMainText(KivoLocalization::Get(SUPPORT_ALLOW_NOTIFICATIONS_MESSAGE))
        .SetButton1(KivoLocalization::Get(NO_THANKS), nullptr, KivoMessageBoxController::ButtonColor::Grey)
        .SetButton2(
            KivoLocalization::Get(YES),
            [] {
                // Looked up when the button is pressed, because the box outlives this method and
                // the manager may have gone by then.
                Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
                if (!notifications) return;
                notifications->RegisterForLocalNotifications([](bool enabled) {
                    // The permission answer may come later still, so the manager is fetched once
                    // more. Notifications are refreshed only if the player agreed.
                    Ref<KivoNotificationManager> manager = KivoNotificationManager::instance();
                    if (enabled && manager) manager->RefreshLocalNotifications();
                });
            },
            KivoMessageBoxController::ButtonColor::Green);
    // Comes last, once texts and buttons are set.
    ui->ShowMessageBox(box);
}

void KivoHelpshiftProvider::ShowOpenOSNotificationPagePrompt() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    // Without a UI manager or a box the prompt is skipped, and RunEvent still clears its
    // conversation flag.
    if (!box) return;
    box->SetTitle(KivoLocalization::Get(ALLOW_NOTIFICATIONS_TITLE))
        .SetMainText(KivoLocalization::Get(ALLOW_NOTIFICATIONS_MESSAGE))
        .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Warning_")
        .SetButton1(
            KivoLocalization::Get(NO_THANKS),
            [] {
                // Declining changes no permission; it only has the settings menu updated, if the
                // game manager still exists.
                if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance()) game->UpdateSettingsMenu();
            },
            KivoMessageBoxController::ButtonColor::Red)
        .SetButton2(
            KivoLocalization::Get(YES), [] { KivoUtil::OpenAppNotificationsPage(); },
            KivoMessageBoxController::ButtonColor::Green);
    ui->ShowMessageBox(box);
}
