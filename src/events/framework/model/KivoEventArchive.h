#pragma once
#include "core/app/KivoISaveable.h"
#include "engine/base/Exception.h"
#include "events/framework/model/KivoIEventArchive.h"
#include "events/framework/model/KivoIEventRewardsStatus.h"

class KivoEventInstanceBase;

/// The work of every archive record: the finished event's definition id, times, completion and
/// rewards record, and their save keys. Event types derive from the typed KivoEventArchive.
class KivoEventArchiveBase : public KivoIEventArchive, public KivoISaveable {
  public:
    int eventDefinitionId() const final { return eventDefinitionId_; }
    DateTime startTime() const final { return startTime_; }
    DateTime endTime() const final { return endTime_; }
    bool eventCompleted() const final { return eventCompleted_; }
    /// A record made from an instance shares the instance's own record.
    Shared<KivoIEventRewardsStatus> rewardsStatus() const final { return rewardsStatus_; }

    void SetData(const KivoIEventInstance& instance) final;
    void SaveMyData(KivoIStorageWriter& writer) override;
    /// A new rewards record replaces the old one and is read from the rewards prefix.
    void LoadMyData(KivoIStorageReader& reader) override;

  protected:
    KivoEventArchiveBase() = default;

    /// Copies id, times, completion at this moment and the rewards record of the instance.
    void CopyFrom(const KivoIEventInstance& instance, Shared<KivoIEventRewardsStatus> rewards);
    void setEventCompleted(bool completed) { eventCompleted_ = completed; }
    virtual Shared<KivoIEventRewardsStatus> MakeEventRewardStatus() = 0;
    /// The typed copy; throws InvalidCastException for an instance of another class.
    virtual void SetDataFromInstance(const KivoIEventInstance& instance) = 0;

  private:
    static constexpr const char* EVENT_DEFINITION_KEY = "EventDefinition";
    static constexpr const char* START_TIME_KEY = "StartTime";
    static constexpr const char* END_TIME_KEY = "EndTime";
    static constexpr const char* EVENT_COMPLETED_KEY = "EventCompleted";
    static constexpr const char* REWARDS_STATUS_PREFIX = "Rewards_";

    int eventDefinitionId_ = 0;
    DateTime startTime_ = DateTime::MinValue;
    DateTime endTime_ = DateTime::MinValue;
    bool eventCompleted_ = false;
    Shared<KivoIEventRewardsStatus> rewardsStatus_;
};

/// The base of each event type's archive record, typed by its instance class.
template <class TEventInstance>
class KivoEventArchive : public KivoEventArchiveBase {
  public:
    using InstanceType = TEventInstance;

    virtual void SetDataTyped(const TEventInstance& instance) { CopyFrom(instance, instance.GetRewardsStatus()); }

  protected:
    KivoEventArchive() = default;
    virtual Shared<KivoIEventRewardsStatus> CreateEventRewardStatus() = 0;

  private:
    Shared<KivoIEventRewardsStatus> MakeEventRewardStatus() final { return CreateEventRewardStatus(); }
    void SetDataFromInstance(const KivoIEventInstance& instance) final {
        auto* typed = dynamic_cast<const TEventInstance*>(&instance);
        if (!typed) throw InvalidCastException("The instance is of another event type");
        SetDataTyped(*typed);
    }
};
