#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"

class KivoNotification;

/// One notification left on the device: its fire time (binary date-time form) and its kind.
struct KivoNotificationReceivedSentData {
    int64_t binaryTime = 0;
    int32_t requestCode = 0;
};

struct KivoNotificationReceivedHistoryData {
    std::vector<KivoNotificationReceivedSentData> scheduled;
};

/// Remembers what the app left scheduled when it last ran, so that the next start can report
/// which of those notifications have fired since (the newest five).
class KivoNotificationReceivedHistoryArchive : public KivoISaveable {
  public:
    static constexpr const char* KEY_SESSION_SCHEDULE = "SESSION_SCHEDULE";
    static constexpr int MAX_RECORDED_NOTIFICATIONS = 5;
    static constexpr const char* START_PARAMETER = "notification_received";

    KivoNotificationReceivedHistoryData sessionSchedule;
    std::optional<std::vector<KivoNotificationReceivedSentData>> lastSessionSchedule;

    /// A refresh's result; null or empty records that nothing is scheduled.
    void OnDidScheduleLocalNotifications(const std::vector<KivoNotification>* notifications);
    void AddOnStartParameters(std::map<std::string, std::string>& parameters);
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    static std::string Serialize(const KivoNotificationReceivedHistoryData& data);
    /// FormatException for text that is not the stored form.
    static KivoNotificationReceivedHistoryData Deserialize(const std::string& text);
};
