/*
 * Declares a planner that keeps a shared configuration, an archive of its own and a callback
 * taking one notification. ScheduleNotificationsFromAvailable is the entry point for planning,
 * with the private day, selection and slot steps declared beneath it. The resume, pause and quit
 * hooks and the Increment methods take in what the user does, and LoadMyData and SaveMyData pass
 * state through a reader and a writer.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"
#include "services/notifications/KivoNotification.h"
#include "services/notifications/KivoSmartNotificationHistoryArchive.h"

// Forward declarations are enough because this header uses these types only through references and
// a pointer.
class KivoIStorageReader;
class KivoIStorageWriter;
class Random;

/// Chooses a few notifications a day out of all that the providers offer, each in a time slot,
/// by the priority of its tag, the user's reactions to that tag and the slots in which the user
/// opens notifications or plays.
class KivoSmartNotificationScheduler {
  public:
    static constexpr const char* KEY_SMART_NOTIFICATION_ARCHIVE_PREFIX = "SmartNotification_";
    using BoostType = KivoSmartNotificationHistoryArchive::PriorityBoostType;

    KivoSmartNotificationScheduler(Shared<KivoSmartNotificationSystemConfiguration> configuration,
                                   std::function<void(const KivoNotification&)> scheduleToDeviceAction);
    // Virtual because the class is meant to be overridden, as isSmartNotificationCapabilityEnabled
    // shows, and may then be deleted through a base pointer.
    virtual ~KivoSmartNotificationScheduler() = default;

    Shared<KivoSmartNotificationSystemConfiguration> configuration;
    std::unique_ptr<KivoSmartNotificationHistoryArchive> archive;
    // An empty std::function throws std::bad_function_call when called, so a caller must supply a
    // real target or the call must be guarded.
    std::function<void(const KivoNotification&)> scheduleToDeviceAction;
    DateTime playtimeStart = DateTime::MinValue;
    /// The draws; the engine's generator when none is set.
    Random* random = nullptr;

    virtual bool isSmartNotificationCapabilityEnabled() { return true; }
    /// The notification manager's scheduler, or null.
    static KivoSmartNotificationScheduler* instance();
    static bool Static_IsCapabilityEnabled();

    void ScheduleNotificationsFromAvailable(const std::vector<KivoNotification>& available,
                                            std::vector<KivoNotification>& scheduled);
    void AddOnStartParameters(std::map<std::string, std::string>& parameters);
    void OnAppResume();
    void OnAppPause();
    void OnAppQuit();
    void IncrementHistoryForTag(KivoSmartNotificationTag tag);
    void IncrementHistoryForNotificationData(const std::map<std::string, std::string>& userInfo);
    void IncrementHistoryForTimeslot(BoostType type, const DateTime& time);
    void LoadMyData(KivoIStorageReader& reader);
    void SaveMyData(KivoIStorageWriter& writer);

    // ---- the steps, open to tests
    void CleanHistory(const DateTime& today);
    // The time comes in as a parameter, so a test can pass fixed moments and get repeatable
    // results.
    void DecayHistory(const DateTime& now);
    void BoostTag(KivoSmartNotificationTag tag, BoostType type, float amount, const DateTime& now);
    void BoostPlayTime(const DateTime& start, const DateTime& end);
    float ItemPriority(const KivoNotification& notification);
    std::map<int32_t, float> SlotModifiers();

  private:
    // The plan borrows its definition: the pointer is null until filled in, and what it points to
    // must outlive the plan.
    struct DayPlan {
        const KivoSmartNotificationDayDefinition* definition = nullptr;
        DateTime date;
        int offset = 0;
    };
    // Takes the work list as mutable, while SelectNext sees it as const, so changes to the list
    // belong at this level.
    void ScheduleDay(const DayPlan& day, const DateTime& now, std::vector<KivoNotification>& work,
                     std::vector<KivoNotification>& scheduled);
    int SelectNext(const DayPlan& day, const std::vector<KivoNotification>& work,
                   const std::set<KivoSmartNotificationTag>& usedTags);
    const KivoSmartNotificationTimeslotDefinition* RollSlot(
        const DayPlan& day, const std::vector<const KivoSmartNotificationTimeslotDefinition*>& used,
        const std::map<int32_t, float>& modifiers);
    float SlotPriority(const KivoSmartNotificationTimeslotDefinition& slot, const DayPlan& day,
                       const std::map<int32_t, float>& modifiers);
    int SlotIndexOf(const DateTime& time) const;
    void BoostSlot(BoostType type, const KivoSmartNotificationTimeslotDefinition& slot, const DateTime& now);
    KivoSmartNotificationHistoryArchive& History();
    // The random member may be null, so draws go through this reference instead of the pointer.
    Random& Draws();
};
