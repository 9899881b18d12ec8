#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "services/notifications/KivoSmartNotificationConfiguration.h"

class DateTime;

struct KivoSmartNotificationTagData {
    KivoSmartNotificationTag tag = KivoSmartNotificationTag::None;
    float priorityModifer = 0;
    /// Binary date-times; 0 is never.
    int64_t lastTimeIncrementedByEngagement = 0;
    int64_t lastTimeIncrementedByOpenNotification = 0;
    int64_t lastTimeDecayed = 0;
};

struct KivoSmartNotificationPerDayData {
    /// The first count of that day.
    int64_t rawDate = 0;
    int32_t modLaunchCounter = 0;
    int32_t modOpenNotificationCounter = 0;
};

struct KivoSmartNotificationTimeslotData {
    int32_t slotId = 0;
    std::vector<KivoSmartNotificationPerDayData> perDayData;
};

struct KivoSmartNotificationHistoryData {
    std::vector<KivoSmartNotificationTagData> tagHistory;
    std::vector<KivoSmartNotificationTimeslotData> timeHistory;
};

/// What the smart scheduler learned: how each tag was reacted to and when the user plays and
/// opens notifications.
class KivoSmartNotificationHistoryArchive : public KivoISaveable {
  public:
    enum class PriorityBoostType : int32_t { OpenNotification = 0, Engagement = 1, PlayTime = 2 };
    static constexpr const char* KEY_HISTORY_DATA = "SMART_DATA";

    KivoSmartNotificationHistoryData historyData;

    KivoSmartNotificationTagData* FindTag(KivoSmartNotificationTag tag);
    KivoSmartNotificationTimeslotData* FindSlot(int32_t slotId);
    KivoSmartNotificationTimeslotData& FindOrAddSlot(int32_t slotId);

    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    static std::string Serialize(const KivoSmartNotificationHistoryData& data);
    /// FormatException for text that is not the stored form.
    static KivoSmartNotificationHistoryData Deserialize(const std::string& text);
};
