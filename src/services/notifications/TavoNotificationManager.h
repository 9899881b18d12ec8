#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/base/Shared.h"
#include "services/notifications/KivoNotificationManager.h"

class Texture;

/// The card-game layer's notification manager: its channels, and the builders its features
/// make their notifications with, one of them with a large icon drawn from a game texture.
class TavoNotificationManager : public KivoNotificationManager {
    CORVANE_OBJECT(TavoNotificationManager, KivoNotificationManager)
  public:
    static constexpr const char* NOTIFICATION_CHANNEL_ID_SEASONS = "LeaguesSeasonsNotificationChannelID";
    static constexpr const char* NOTIFICATION_CHANNEL_ID_SPECIAL_OPPONENTS =
        "LeaguesSpecialOpponentsNotificationChannelID";
    static constexpr const char* NOTIFICATION_CHANNEL_ID_DYNAMIC_EVENTS = "DynamicEventsNotificationChannelID";
    static constexpr const char* ATTACHMENTS_FOLDER = "Attachments";
    static constexpr int MAX_IMAGE_SIZE = 256;

    using LoadAsset = std::function<Shared<Texture>()>;
    using UnloadAsset = std::function<void()>;

    /// ArgumentException when `code` is empty: the launch link needs it.
    static KivoNotification GenerateNotification(int32_t requestCode, const std::string& code,
                                                 const std::string& channel, const std::string& title,
                                                 const std::string& body, const std::string& action,
                                                 const DateTime& fireDate, const std::string& largeIcon);
    static KivoNotification GenerateNotificationWithCustomImage(int32_t requestCode, const std::string& code,
                                                                const std::string& channel, const std::string& title,
                                                                const std::string& body, const std::string& action,
                                                                const DateTime& fireDate,
                                                                const std::string& largeIconUniqueId,
                                                                const std::string& largeIconFileName,
                                                                const LoadAsset& load, const UnloadAsset& unload);
    /// The PNG file's full path, or empty text when there is none. Written once per path and id in a run.
    static std::string BuildNotificationImage(const std::string& uniqueTextureId, const std::string& fileName,
                                              int notificationIndex, const LoadAsset& load, const UnloadAsset& unload);
    /// Draws the texture into a target and writes what comes back, so unreadable textures save too.
    static void SaveReadOnlyTextureToPNG(const Shared<Texture>& texture, const std::string& destinationPath);

    /// Which unique texture was written last to each path in this run.
    static std::map<std::string, std::string>& destinationPathToUniqueTextureId();
};
