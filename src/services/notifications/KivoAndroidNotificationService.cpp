/*
 * Carries local notifications to an Android plug-in object reached over the Java bridge.
 * Initialize must run before the rest: it fetches the object and then creates the channels, and
 * while the object is missing the scheduling, cancelling and channel calls return without doing
 * anything. Permission questions take another path, through DesktopNotifications, and work without
 * the plug-in. The device's SDK number picks the behaviour: channels exist from 26, the run-time
 * permission from 33. The Tavo subclass adds its own channels after those of the base.
 */
#include "services/notifications/KivoAndroidNotificationService.h"

#include "core/logging/KivoLogger.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "engine/base/Log.h"
#include "engine/base/Parse.h"
#include "engine/base/Task.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "platform/DesktopNotifications.h"
#include "platform/JavaBridge.h"
#include "services/notifications/KivoNotification.h"
#include "services/notifications/KivoNotificationManager.h"
#include "services/notifications/TavoNotificationManager.h"
#include "util/core/KivoUtil.h"

namespace {

// Calling an empty std::function throws, so a caller that passed no callback is sorted out first.
void AnswerGuarded(const NotificationRequestCallback& callback, bool enabled) {
    if (!callback) return;
    Guarded("NotificationRequestCallback", [&] { callback(enabled); });
}

/// Waits out the system's permission dialog, then answers once.
Task AwaitPermission(std::shared_ptr<DesktopNotifications::PermissionRequest> request,
                     NotificationRequestCallback callback) {
    while (request->status() == NotificationPermissionStatus::RequestPending) co_await NextFrame{};
    // The loop ends on the first status that is not RequestPending, and whatever it is, a plain
    // refusal or a blocked app, is reported as false unless it is Allowed.
    AnswerGuarded(callback, request->status() == NotificationPermissionStatus::Allowed);
}

}  // namespace

void KivoAndroidNotificationService::Initialize() {
    // Without the device's bridge at all (a content check, a tool) there is no phone to ask, as in the
    // engine's editor: the service lives on quietly without the plug-in.
    if (!JavaBridge::HasClass(JavaBridge::PLAYER_CLASS)) return;
    try {
        // The class handle is only borrowed for the call and dropped on every path.
        Shared<JavaClass> nativeClass = JavaBridge::FindClass(NATIVE_MANAGER_CLASS_NAME);
        // The object is stored before the channels are made because CreateChannel returns silently
        // while it is null. If channel creation then throws, the object stays in place and later
        // schedule and cancel calls still reach the plug-in.
        nativeNotificationService_ = nativeClass->CallStatic("instance").AsObject();
        // This is a virtual call, so Initialize has to run on a fully built object; from a base
        // constructor the subclass's channels would be left out.
        CreateNotificationChannels();
    } catch (const std::exception& e) {
        KivoLogger::LogError(std::string("Failed to get the Android Notification Manager!\n") + e.what());
    }
}

// ---- permission

bool KivoAndroidNotificationService::localNotificationsEnabled() {
    try {
        return DesktopNotifications::permissionStatus() == NotificationPermissionStatus::Allowed;
    } catch (const std::exception& e) {
        // A status that cannot be read counts as not enabled, so RefreshLocalNotifications
        // schedules nothing in that case.
        KivoLogger::LogException(e);
        return false;
    }
}

// Not the opposite of localNotificationsEnabled: a pending request, for one, is neither allowed
// nor denied. The prompt code relies on this to choose between asking the system and opening the
// settings page.
bool KivoAndroidNotificationService::localNotificationsDenied() {
    NotificationPermissionStatus status = DesktopNotifications::permissionStatus();
    return status == NotificationPermissionStatus::Denied ||
           status == NotificationPermissionStatus::DeniedDontAskAgain ||
           status == NotificationPermissionStatus::NotificationsBlockedForApp;
}

std::string KivoAndroidNotificationService::notificationStatus() {
    return std::string(EnumName(DesktopNotifications::permissionStatus()));
}

bool KivoAndroidNotificationService::AreChannelNotificationsEnabled(const std::string& channelId) {
    if (!localNotificationsEnabled()) return false;
    // Below SDK 26 Android has no channels, so the app-wide permission already checked is the
    // whole answer.
    if (KivoUtil::GetAndroidSDKVersionInt() < ANDROID_NOTIFICATION_CHANNELS_VERSION) return true;
    DesktopNotifications::Channel channel = DesktopNotifications::GetChannel(channelId);
    // An empty id is how a channel that was not found shows itself here. It is logged and reported
    // as disabled, since a notification posted to a missing channel would not appear.
    if (channel.id.empty()) {
        KivoLogger::LogError("Failed to find Android notification channel with ID " + channelId);
        return false;
    }
    return channel.enabled;
}

bool KivoAndroidNotificationService::AreLocalNotificationsAllowedByDefault() {
    // Before SDK 33 an app may post without asking at run time. A version text that does not parse
    // becomes 0 and therefore counts as allowed by default.
    return ParseInt(KivoUtil::GetAndroidSDKVersion()).value_or(0) < ANDROID_NOTIFICATION_PERMISSION_VERSION;
}

void KivoAndroidNotificationService::RegisterForLocalNotifications(NotificationRequestCallback callback) {
    Ref<KivoNotificationManager> manager = KivoNotificationManager::instance();
    // The system dialog is needed from SDK 33, and waiting for it takes a manager that can run the
    // routine. If either is lacking, the callback is answered at once with the present state,
    // before this method returns.
    if (KivoUtil::GetAndroidSDKVersionInt() >= ANDROID_NOTIFICATION_PERMISSION_VERSION && manager) {
        // The routine outlives this call, so it takes the request and the callback by value;
        // references would dangle after its first wait. The answer arrives on a later frame, when
        // the caller may be gone, so callbacks need their own lifetime check.
        manager->StartRoutine(AwaitPermission(DesktopNotifications::RequestPermission(), std::move(callback)),
                              "notificationPermission");
        return;
    }
    AnswerGuarded(callback, localNotificationsEnabled());
}

// ---- the plug-in

void KivoAndroidNotificationService::ScheduleLocalNotification(const KivoNotification& n) {
    if (!nativeNotificationService_) return;
    // FireMoment settles local times, clock changes included, into one UTC moment. The plug-in
    // gets plain epoch milliseconds and needs no knowledge of the date's kind.
    const int64_t fireMs = n.FireMoment().ToUnixTimeMilliseconds();
    // The arguments go by position, so their order and integer widths must match the Java method.
    // The body is passed twice in a row on purpose of that signature, and badgeCount and
    // actionTitle are not sent. A daily repeat arrives as 86400000.
    nativeNotificationService_->Call(
        "scheduleNotification",
        {JavaValue(fireMs), JavaValue(KivoNotification::RepeatIntervalToMilliseconds(n.interval)),
         JavaValue(int32_t(n.requestCode)), JavaValue(int32_t(n.notificationID)), JavaValue(n.notificationChannelID),
         JavaValue(n.title), JavaValue(n.body), JavaValue(n.body), JavaValue(n.iconName), JavaValue(n.largeIconName),
         JavaValue(n.UserInfoJson())});
}

void KivoAndroidNotificationService::CancelAllLocalNotifications() {
    if (!nativeNotificationService_) return;
    // The plug-in cancels by request code, with one bridge call per code, whether or not something
    // is scheduled under it. A reminder whose code is not in AllRequestCodes stays on the device
    // after a refresh.
    for (KivoNotificationManager::KivoRequestCodes code : KivoNotificationManager::AllRequestCodes())
        nativeNotificationService_->Call("cancelNotification", {JavaValue(int32_t(code))});
}

void KivoAndroidNotificationService::ClearAllLocalNotifications() {
    if (nativeNotificationService_) nativeNotificationService_->Call("clearAllNotifications");
}

void KivoAndroidNotificationService::DeleteNotificationChannel(const std::string& channelId) {
    // Both conditions matter: an older system has no channel to delete, and without the plug-in
    // object there is nothing to call.
    if (KivoUtil::GetAndroidSDKVersionInt() < ANDROID_NOTIFICATION_CHANNELS_VERSION || !nativeNotificationService_)
        return;
    nativeNotificationService_->Call("deleteNotificationChannel", {JavaValue(channelId)});
}

// ---- channels

void KivoAndroidNotificationService::CreateChannel(const std::string& id, const std::string& name,
                                                   const std::string& description) {
    if (!nativeNotificationService_) return;
    // The same low importance goes to each channel made here. Android does not let an app raise
    // the importance of a channel that already exists, so a higher constant would not lift
    // channels already on a device.
    nativeNotificationService_->Call(
        "createNotificationChannel",
        {JavaValue(id), JavaValue(name), JavaValue(description), JavaValue(int32_t(CHANNEL_IMPORTANCE))});
}

void KivoAndroidNotificationService::CreateNotificationChannels() {
    if (KivoUtil::GetAndroidSDKVersionInt() < ANDROID_NOTIFICATION_CHANNELS_VERSION) return;
    using M = KivoNotificationManager;
    // The base class answers false to each of these support questions, so a channel appears only
    // after a subclass overrides its question.
    if (DailyChallengeNotificationSupported())
        CreateChannel(M::NOTIFICATION_CHANNEL_ID_DAILY_CHALLENGE, DailyChallengeChannelName(),
                      DailyChallengeChannelDescription());
    // Come-back and daily-streak reminders share one channel, so support for either is enough to
    // create it.
    if (ComeBackNotificationSupported() || DailyStreakNotificationSupported())
        CreateChannel(M::NOTIFICATION_CHANNEL_ID_COME_BACK, ComeBackChannelName(), ComeBackChannelDescription());
    if (GoalsNotificationSupported())
        CreateChannel(M::NOTIFICATION_CHANNEL_ID_NEW_GOALS, GoalsChannelName(), GoalsChannelDescription());
    if (PuzzlePieceNotificationSupported())
        CreateChannel(M::NOTIFICATION_CHANNEL_ID_PUZZLE_PIECE, PuzzlePieceChannelName(),
                      PuzzlePieceChannelDescription());
    if (SpecialEventsNotificationSupported())
        CreateChannel(M::NOTIFICATION_CHANNEL_ID_SPECIAL_EVENTS, SpecialEventsChannelName(),
                      SpecialEventsChannelDescription());
    if (ChampionsNotificationSupported())
        CreateChannel(M::NOTIFICATION_CHANNEL_ID_CHAMPIONS, ChampionsChannelName(), ChampionsChannelDescription());
    if (BrainTrainEventNotificationSupported())
        CreateChannel(M::NOTIFICATION_CHANNEL_ID_BRAIN_TRAIN_EVENT, BrainTrainEventChannelName(),
                      BrainTrainEventChannelDescription());
}

bool TavoAndroidNotificationService::SpecialOpponentsNotificationSupported() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // The manager and its special-opponent part may both be absent, which counts as unsupported.
    return leagues && leagues->specialOpponentManager && leagues->specialOpponentManager->supportsNotifications();
}

void TavoAndroidNotificationService::CreateNotificationChannels() {
    // The base method's own version check ends only the base method, so it has to be repeated here
    // to keep the channels below from being created on older systems.
    if (KivoUtil::GetAndroidSDKVersionInt() < ANDROID_NOTIFICATION_CHANNELS_VERSION) return;
    KivoAndroidNotificationService::CreateNotificationChannels();
    // Leagues that are switched off leave a null pointer, and both league channels are then
    // skipped.
    TavoLeaguesManager* leagues = TavoLeaguesManager::IsLeaguesEnabled() ? TavoLeaguesManager::Instance() : nullptr;
    if (leagues && leagues->seasonsManager && SeasonsNotificationSupported())
        CreateChannel("LeaguesSeasonsNotificationChannelID", SeasonsChannelName(), SeasonsChannelDescription());
    // The null check stays although the default support question repeats it, because that question
    // is virtual and an override may not look at the manager.
    if (leagues && leagues->specialOpponentManager && SpecialOpponentsNotificationSupported())
        CreateChannel("LeaguesSpecialOpponentsNotificationChannelID", SpecialOpponentsChannelName(),
                      SpecialOpponentsChannelDescription());
    // The event manager's existence is the condition, tested at the moment this runs. A manager
    // that comes up after Initialize gets no channel from that run.
    if (TavoDynamicEventCollectionManager::instance())
        CreateChannel(TavoNotificationManager::NOTIFICATION_CHANNEL_ID_DYNAMIC_EVENTS, DynamicEventsChannelName(),
                      DynamicEventsChannelDescription());
}
