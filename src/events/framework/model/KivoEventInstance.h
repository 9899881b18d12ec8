#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "core/app/KivoISaveable.h"
#include "engine/base/Delegate.h"
#include "engine/base/Exception.h"
#include "events/framework/model/KivoIEventInstance.h"
#include "events/framework/model/KivoIEventRewardsStatus.h"

class KivoEventRewards;

/// The work of every event instance, whatever its event type: times, progress, engagement flags,
/// the bound definition and the rewards record, and their save keys. Event types derive from the
/// typed KivoEventInstance below, never from this directly.
class KivoEventInstanceBase : public KivoIEventInstance,
                              public KivoISaveable,
                              public std::enable_shared_from_this<KivoEventInstanceBase> {
  public:
    using DefinitionLookup = Delegate<Shared<KivoIEventDefinition>(int)>;

    ~KivoEventInstanceBase() override = default;

    int eventDefinitionId() const final { return eventDefinitionId_; }
    Shared<KivoIEventDefinition> GetDefinition() const final { return eventDefinition_; }
    /// Made on first use for an instance scheduled from a definition; none for one built for
    /// loading until it is loaded.
    Shared<KivoIEventRewardsStatus> GetRewardsStatus() const final;

    /// A definition is bound and both times are set.
    virtual bool IsValid() const;
    bool HasSeenEventStartedPopup() const override { return hasSeenEventStartedPopup; }
    Shared<Sprite> GetEventHubIcon() const override;
    Shared<Sprite> GetEventHubIconShadow() const override;
    Shared<Sprite> GetEventHubIconLockedOverlay() const override;
    Shared<Sprite> GetEventHubBackground() const override;
    Shared<Sprite> GetPlayfieldButtonIcon() const override;
    Shared<Sprite> GetEventPromptIcon() const override;
    const KivoEventHubWidgetThemeDefinition* GetEventHubTheme() const override;
    Shared<Sprite> GetEventHubBarIcon(int index) const override;
    bool ShouldShowCompletedIconInEventsHub() const override { return false; }
    bool ShouldShowProgressBarInEventsHub() const override { return true; }
    bool ShouldShowIconProgressBarInEventsHub() const override { return false; }
    int GetMaxNumberOfIconsToDisplayInEventsHub() const override { return 0; }
    std::string GetEventCardButtonText() const override;
    bool IsEventCardInteractable() const override { return IsEventInProgress() && !IsEventCompleted(); }

    bool IsEventCompleted() const override { return eventProgress >= GetNumberOfLevelsInEvent(); }
    bool HasEventBeenAttempted() const override { return hasEventBeenAttempted; }
    /// Also ends the hub's new-user suppression of prompts the first time any event is attempted.
    void MarkEventAttempted() override;
    bool HasMadeProgressInEvent() const override { return eventProgress > 0; }
    int GetEventProgress() const override { return eventProgress; }
    /// Progress over the level count, within 0 and 1.
    float GetEventProgressPercentage() const override;
    int GetNumberOfLevelsInEvent() const override = 0;
    /// False, changing nothing, once completed.
    bool IncrementEventProgress() override;
    /// Kept within 0 and the level count.
    void SetEventProgress(int progress) override;
    bool ShouldShowPlayfieldButtonDuringSuppression() const override { return false; }
    bool ShouldShowPlayfieldButtonDuringFTUE() const override { return false; }
    bool ShouldShowPlayfieldButtonForWinSequence() const override { return false; }
    int GetPlayfieldButtonBadgeNumber() const override { return 0; }
    int GetEventHubBadgeNumber() const override { return 0; }

    void SetEventStartTime(const DateTime& time) final { startTime = time; }
    DateTime GetEventStartTime() const final { return startTime; }
    void SetEventEndTime(const DateTime& time) final { endTime = time; }
    DateTime GetEventEndTime() const final { return endTime; }
    TimeSpan GetEventDuration() const final;
    TimeSpan GetTimeUntilEventStarts() const final;
    TimeSpan GetTimeRemainingInEvent() const final;
    /// Strictly before the start; at the start instant an instance is neither upcoming nor running.
    bool IsEventUpcoming() const final;
    bool IsEventInProgress() const final;
    bool IsEventExpired() const final;
    void MarkHasShownSignOfDisengagement() final { hasUserShownSignOfDisengagement = true; }
    bool HasUserShownSignOfDisengagement() const final { return hasUserShownSignOfDisengagement; }
    bool HasSeenEventEndedPopup() const final { return hasSeenEventEndedPopup; }

    /// The popup flags and the disengagement mark are not saved here: event types that keep them
    /// across restarts save them under keys of their own.
    void SaveMyData(KivoIStorageWriter& writer) override;
    /// Progress is taken as stored; a lookup given at construction binds the definition again.
    void LoadMyData(KivoIStorageReader& reader) override;

    /// The bound definition's rewards; null without a definition or rewards. Valid for the call.
    const KivoEventRewards* GetDefinitionRewards() const;

  protected:
    static constexpr const char* EVENT_DEFINITION_KEY = "EventDefinition";
    static constexpr const char* START_TIME_KEY = "StartTime";
    static constexpr const char* END_TIME_KEY = "EndTime";
    static constexpr const char* EVENT_PROGRESS_KEY = "EventProgress";
    static constexpr const char* HAS_EVENT_BEEN_ATTEMPTED_KEY = "HasEventBeenAttempted";
    static constexpr const char* REWARD_STATUS_PREFIX = "Reward_";

    /// Scheduled from a definition: the rewards record is made when first asked for.
    explicit KivoEventInstanceBase(Shared<KivoIEventDefinition> definition);
    /// For loading: nothing is bound until LoadMyData.
    explicit KivoEventInstanceBase(DefinitionLookup lookup);

    /// A new, empty rewards record of the event type.
    virtual Shared<KivoIEventRewardsStatus> MakeRewardsStatus() = 0;

    DateTime startTime = DateTime::MinValue;
    DateTime endTime = DateTime::MinValue;
    int eventProgress = 0;
    bool hasEventBeenAttempted = false;
    bool hasSeenEventStartedPopup = false;
    bool hasSeenEventEndedPopup = false;
    bool hasUserShownSignOfDisengagement = false;

  private:
    int eventDefinitionId_ = 0;
    Shared<KivoIEventDefinition> eventDefinition_;
    mutable Shared<KivoIEventRewardsStatus> rewardsStatus_;
    mutable bool makeRewardsStatusOnFirstUse_ = false;
    DefinitionLookup GetEventDefinitionByID;
};

/// The base of each event type's instance, typed by its definition, rewards and rewards record.
template <class TEventDefinition, class TEventRewards, class TEventRewardsStatus>
class KivoEventInstance : public KivoEventInstanceBase {
  public:
    using DefinitionType = TEventDefinition;
    using RewardsType = TEventRewards;
    using RewardsStatusType = TEventRewardsStatus;
    using TypedLookup = Delegate<Shared<TEventDefinition>(int)>;

    Shared<TEventDefinition> eventDefinition() const { return GetDefinition().template As<TEventDefinition>(); }
    Shared<TEventRewardsStatus> rewardsStatus() const { return GetRewardsStatus().template As<TEventRewardsStatus>(); }
    /// Null without rewards; throws InvalidCastException when they are of another class. Valid
    /// for the call.
    const TEventRewards* rewards() const {
        const KivoEventRewards* any = GetDefinitionRewards();
        if (!any) return nullptr;
        auto* typed = dynamic_cast<const TEventRewards*>(any);
        if (!typed) throw InvalidCastException("The event definition's rewards are of another class");
        return typed;
    }

  protected:
    explicit KivoEventInstance(Shared<TEventDefinition> definition)
        : KivoEventInstanceBase(Shared<KivoIEventDefinition>(definition)) {}
    explicit KivoEventInstance(TypedLookup lookup)
        : KivoEventInstanceBase(
              DefinitionLookup::Unowned([lookup](int id) { return Shared<KivoIEventDefinition>(lookup(id)); })) {}

    virtual Shared<TEventRewardsStatus> CreateRewardsStatus() = 0;

  private:
    Shared<KivoIEventRewardsStatus> MakeRewardsStatus() final {
        return Shared<KivoIEventRewardsStatus>(CreateRewardsStatus());
    }
};
