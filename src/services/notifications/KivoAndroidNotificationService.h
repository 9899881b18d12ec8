#pragma once
#include <string>

#include "engine/base/Shared.h"
#include "services/notifications/KivoLocalNotificationServiceBase.h"

class JavaObject;

/// Notifications through the native notification plug-in: it creates the app's channels once and
/// forwards every schedule, cancel and clear to the plug-in; permission questions go to the
/// platform's notification permission. Built by a factory, which calls Initialize (the channel
/// set-up asks the subclass which channels exist).
class KivoAndroidNotificationService : public KivoLocalNotificationServiceBase {
  public:
    static constexpr const char* NATIVE_MANAGER_CLASS_NAME =
        "com.quenby.kivonativeandroidutils.KivoNotificationServices";
    static constexpr int ANDROID_NOTIFICATION_CHANNELS_VERSION = 26;
    static constexpr int ANDROID_NOTIFICATION_PERMISSION_VERSION = 33;
    /// Android's low importance: no sound, no peeking.
    static constexpr int CHANNEL_IMPORTANCE = 2;

    /// Takes the plug-in's service object and creates the channels; a failure is logged and the
    /// service lives on without the plug-in.
    void Initialize();

    bool localNotificationsEnabled() override;
    bool AreChannelNotificationsEnabled(const std::string& channelId) override;
    bool localNotificationsDenied() override;
    std::string notificationStatus() override;
    void ScheduleLocalNotification(const KivoNotification& notification) override;
    void CancelAllLocalNotifications() override;
    void ClearAllLocalNotifications() override;
    void RegisterForLocalNotifications(NotificationRequestCallback callback) override;
    bool AreLocalNotificationsAllowedByDefault() override;

    // ---- the framework's channels: names, descriptions and whether the app uses them
    virtual std::string DailyChallengeChannelName() { return "<AppName> Daily Challenge"; }
    virtual std::string DailyChallengeChannelDescription() { return "Daily Challenge reminder"; }
    virtual bool DailyChallengeNotificationSupported() { return false; }
    virtual std::string ComeBackChannelName() { return "<AppName> Notifications"; }
    virtual std::string ComeBackChannelDescription() { return "Notifications for <AppName>"; }
    virtual bool ComeBackNotificationSupported() { return false; }
    virtual std::string GoalsChannelName() { return "<AppName> Goals"; }
    virtual std::string GoalsChannelDescription() { return "Goals reminder"; }
    virtual bool GoalsNotificationSupported() { return false; }
    virtual std::string PuzzlePieceChannelName() { return "<AppName> Puzzle Pieces"; }
    virtual std::string PuzzlePieceChannelDescription() { return "Puzzle Piece reminder"; }
    virtual bool PuzzlePieceNotificationSupported() { return false; }
    virtual std::string SpecialEventsChannelName() { return "<AppName> Travel Events"; }
    virtual std::string SpecialEventsChannelDescription() { return "Travel Events reminder"; }
    virtual bool SpecialEventsNotificationSupported() { return false; }
    virtual std::string ChampionsChannelName() { return "<AppName> Champions"; }
    virtual std::string ChampionsChannelDescription() { return "Champions Promotion Zone reminder"; }
    virtual bool ChampionsNotificationSupported() { return false; }
    virtual std::string BrainTrainEventChannelName() { return "<AppName> Brain Training Event"; }
    virtual std::string BrainTrainEventChannelDescription() { return "Brain Training Event reminder"; }
    virtual bool BrainTrainEventNotificationSupported() { return false; }
    virtual bool DailyStreakNotificationSupported() { return false; }
    virtual void CreateNotificationChannels();

    void DeleteNotificationChannel(const std::string& channelId);

    const Shared<JavaObject>& nativeNotificationService() const { return nativeNotificationService_; }

  protected:
    void CreateChannel(const std::string& id, const std::string& name, const std::string& description);

  private:
    Shared<JavaObject> nativeNotificationService_;
};

/// The card-game layer's service: the seasons, special-opponent and game-events channels too.
class TavoAndroidNotificationService : public KivoAndroidNotificationService {
  public:
    virtual std::string SeasonsChannelName() { return "<AppName> Seasons"; }
    virtual std::string SeasonsChannelDescription() { return "Seasons reminder"; }
    virtual bool SeasonsNotificationSupported() { return true; }
    virtual bool SpecialOpponentsNotificationSupported();
    virtual std::string SpecialOpponentsChannelName() { return "Special Opponents"; }
    virtual std::string SpecialOpponentsChannelDescription() { return "Special Opponents reminder"; }
    virtual std::string DynamicEventsChannelName() { return "Game Events"; }
    virtual std::string DynamicEventsChannelDescription() { return "Game Events reminder"; }
    void CreateNotificationChannels() override;
};
