#pragma once
// Sample timed events for the driver, so that the events hub, its cards, the prompt, the reward
// collection and the table's events button can be seen before a real event type exists: three
// events running, one finished, one to come, and earned badges of this year and the last.
#include <string>
#include <vector>

#include "events/framework/hub/definitions/KivoEventDefinitionSO.h"
#include "events/framework/hub/definitions/KivoEventHubWidgetThemeDefinition.h"
#include "events/framework/hub/definitions/KivoEventRewards.h"
#include "events/framework/model/KivoEventArchive.h"
#include "events/framework/model/KivoEventArchiveCollection.h"
#include "events/framework/model/KivoEventDefinitionCollectionSO.h"
#include "events/framework/model/KivoEventInstance.h"
#include "events/framework/model/KivoEventManagerBase.h"

/// A sample event's pictures, by content path.
class SampleEventAssets : public KivoIEventAssets {
  public:
    Shared<Sprite> icon, background, button;
    Shared<Sprite> eventHubIcon() const override { return icon; }
    Shared<Sprite> eventHubIconCompleted() const override { return icon; }
    Shared<Sprite> eventHubIconShadow() const override;
    Shared<Sprite> eventHubLockedOverlay() const override;
    Shared<Sprite> eventHubBackground() const override { return background; }
    Shared<Sprite> playfieldButtonIcon() const override { return button; }
    Shared<Sprite> eventPromptIcon() const override { return icon; }
    Shared<Sprite> eventHubIconBarEmptyIcon() const override;
    Shared<Sprite> GetEventHubBarIcon(int32_t index) const override;
};

/// Every sample event rewards a badge: gold once the event is done, silver for a good part of it.
class SampleBadgeReward : public KivoIEventBadgeRewardDefinition {
  public:
    Shared<Sprite> GetBadgeSprite(const KivoIEventDefinition&, const KivoIEventRewardsStatus*) const override;
    Shared<Sprite> GetBadgeBorderSprite(const KivoIEventDefinition&, const KivoIEventRewardsStatus*) const override;
    Color GetBadgeColor(const KivoIEventDefinition&, const KivoIEventRewardsStatus* status) const override;
    Color GetBadgeBorderColor(const KivoIEventDefinition&, const KivoIEventRewardsStatus* status) const override;
    AspectMode GetBadgeIconAspectRatioMode() const override { return AspectMode::FitInParent; }
    float GetBadgeIconAspectRatioScale() const override { return 0.92f; }
    Vector3 GetBadgeBorderRectTransformScale() const override { return {1, 1, 1}; }
};

class SampleEventRewards : public KivoEventRewards {
  public:
    SampleBadgeReward badge;
    bool hasBadgeReward() const override { return true; }
    const KivoIEventBadgeRewardDefinition* badgeReward() const override { return &badge; }
};

class SampleEventDefinition : public KivoEventDefinitionSO {
    CORVANE_OBJECT(SampleEventDefinition, KivoEventDefinitionSO)
  public:
    DateTime start, end;
    int levels = 10;
    SampleEventAssets eventAssets;
    SampleEventRewards eventRewards;
    KivoEventHubWidgetThemeDefinition theme;

    const KivoIEventAssets* assets() const override { return &eventAssets; }
    const KivoEventRewards* rewards() const override { return &eventRewards; }
    const KivoEventHubWidgetThemeDefinition* GetEventHubTheme() const override { return &theme; }
};

/// Earned once a badge tier is reached: 1 for silver (half the levels), 2 for gold.
class SampleRewardsStatus : public KivoIEventRewardsStatus {
  public:
    int tier = 0;
    bool newlyEarned = false;
    DateTime earnedDate = DateTime::MinValue;
    bool IsRewardEarned() const override { return tier > 0; }
    int GetCurrentRewardStatusValue() const override { return tier; }
    bool IsNewlyEarned() const override { return newlyEarned; }
    void SetNewlyEarned(bool value) override { newlyEarned = value; }
    DateTime GetRewardEarnedDateTime() const override { return earnedDate; }
    void SetRewardEarnedDateTime(const DateTime& date) override { earnedDate = date; }
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};

class SampleEventInstance : public KivoEventInstance<SampleEventDefinition, SampleEventRewards, SampleRewardsStatus> {
  public:
    explicit SampleEventInstance(Shared<SampleEventDefinition> definition);
    explicit SampleEventInstance(TypedLookup lookup) : KivoEventInstance(std::move(lookup)) {}

    int hubBadge = 0;
    int GetNumberOfLevelsInEvent() const override;
    bool ShouldShowIconProgressBarInEventsHub() const override { return true; }
    int GetMaxNumberOfIconsToDisplayInEventsHub() const override { return 2; }
    int GetEventHubBadgeNumber() const override { return hubBadge; }
    int GetPlayfieldButtonBadgeNumber() const override { return hubBadge; }
    /// The driver's table starts on the first game's teaching deal: the sample events show there too.
    bool ShouldShowPlayfieldButtonDuringFTUE() const override { return true; }
    void SetProgress(int progress) { eventProgress = progress; }

  protected:
    Shared<SampleRewardsStatus> CreateRewardsStatus() override { return MakeShared<SampleRewardsStatus>(); }
};

class SampleEventArchive : public KivoEventArchive<SampleEventInstance> {
  protected:
    Shared<KivoIEventRewardsStatus> CreateEventRewardStatus() override { return MakeShared<SampleRewardsStatus>(); }
};

class SampleEventArchives : public KivoEventArchiveCollection<SampleEventArchive, SampleEventInstance> {
  public:
    explicit SampleEventArchives(std::string prefix) : KivoEventArchiveCollection(std::move(prefix)) {}
    Shared<SampleEventArchive> CreatEventArchive() override { return MakeShared<SampleEventArchive>(); }
};

class SampleEventDefinitions : public KivoEventDefinitionCollectionSO<SampleEventDefinition> {
    CORVANE_OBJECT(SampleEventDefinitions, DataAsset)
  public:
    void Set(std::vector<Shared<SampleEventDefinition>> definitions) { eventDefinitions = std::move(definitions); }
};

/// The sample event type: its events are made once, around the day the driver starts on, and kept
/// as they are (nothing is saved under its prefix from one run to the next).
class SampleEventsManager
    : public KivoEventManagerBase<SampleEventsManager, SampleEventInstance, SampleEventDefinition, SampleEventArchive> {
    CORVANE_OBJECT(SampleEventsManager, Behaviour)
  public:
    /// Makes the five events and the archived badges, dated around now.
    void MakeSamples();
    const InstanceList& active() const { return activeEvents; }
    const InstanceList& upcoming() const { return upcomingEvents; }

    Shared<KivoIEventInstance> GetEventForCurrentDeal() const override { return nullptr; }
    bool IsEventInProgress() const override { return !activeEvents.empty(); }
    bool IsEventViewDisplayed() const override { return false; }
    void SaveMyData(KivoIStorageWriter&) override {}
    void LoadMyData(KivoIStorageReader&) override {}

  protected:
    std::string EVENTS_TYPE_PREFIX() const override { return "SampleEvents"; }
    void CheckForUpcomingEvents() override {}
    void CheckForActiveEvents() override {}
    void CheckForExpiredEvents() override {}
    Shared<SampleEventInstance> CreateEventInstance(const Shared<SampleEventDefinition>& d) override {
        return MakeShared<SampleEventInstance>(d);
    }
    Shared<SampleEventInstance> CreateEventInstance(DefinitionLookup lookup) override {
        return MakeShared<SampleEventInstance>(std::move(lookup));
    }
    Shared<ArchiveCollection> CreateEventArchives(const std::string& prefix) override {
        return MakeShared<SampleEventArchives>(prefix);
    }
    void HandleEventSelectedTyped(const Shared<SampleEventInstance>&) override {}
    void ShowEventView(std::string_view) override {}
};
