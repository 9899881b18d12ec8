#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Shared.h"
#include "events/framework/model/KivoEventInstance.h"
#include "events/garden/KivoRoyalGardenEventDefinition.h"
#include "events/garden/KivoRoyalGardenEventRewardsStatus.h"
#include "events/garden/KivoRoyalGardenMiniGameData.h"

/// One garden occurrence: the garden being played, a copy of each finished one, and the
/// watering cans in hand, spent and earned. Tier k's board is completed entry k below the tier
/// index and the current board at it.
class KivoRoyalGardenEventInstance
    : public KivoEventInstance<KivoRoyalGardenEventDefinition, KivoRoyalGardenEventRewards,
                               KivoRoyalGardenEventRewardsStatus> {
  public:
    using Board = Shared<KivoRoyalGardenMiniGameData>;

    static constexpr const char* GARDEN_INDEX_KEY = "GardenIndex";
    static constexpr const char* HAS_SHOWN_STARTED_POPUP_KEY = "HasShownRoyalGardenEventStartedPopup";
    static constexpr const char* ENGAGED_WITH_STARTED_PROMPT_KEY = "engagedWithEventStartedPrompt";
    static constexpr const char* COMPLETED_GAME_DATA_PREFIX = "RoyalGardenCompletedGameData{0}.";
    static constexpr const char* EXTRA_CANS_AFTER_RESET_KEY = "ShouldReceiveExtraWateringCansAfterReset";
    static constexpr const char* UNUSED_CANS_KEY = "UnusedWateringCans";
    static constexpr const char* GAME_DATA_PREFIX = "RoyalGardenGameData.";
    static constexpr const char* CURRENT_TIER_INDEX_KEY = "RoyalGardenCurrentTierIndex";
    static constexpr const char* LATEST_CANS_SEEN_KEY = "RoyalGardenLatestWateringCansSeenCollected";
    static constexpr const char* CANS_USED_TIER_KEY = "RoyalGardenCansUsedCurrentTier";
    static constexpr const char* TOTAL_CANS_USED_KEY = "RoyalGardenTotalCansUsedCurrentEvent";
    static constexpr const char* TOTAL_CANS_EARNED_KEY = "RoyalGardenTotalCansEarnedCurrentEvent";
    static constexpr const char* CANS_AWARDED_KEY = "RoyalGardenCansAwarded_default";

    explicit KivoRoyalGardenEventInstance(Shared<KivoRoyalGardenEventDefinition> definition);
    explicit KivoRoyalGardenEventInstance(TypedLookup lookup);

    int32_t currentTierIndex = 0;
    Board gardenGameData = MakeShared<KivoRoyalGardenMiniGameData>();
    std::vector<Board> completedGardensGameData;
    bool shouldReceiveExtraWateringCansAfterReset = false;
    bool engagedWithEventStartedPrompt = false;
    int32_t unusedWateringCans = 0;
    int32_t defaultWateringCansAwarded = 3;
    /// Added to the badge numbers while the cans popup counts cans in; not saved.
    int32_t badgeNumberOffset = 0;
    int32_t latestNumWateringCansSeenCollected = 0;
    int32_t cansUsedCurrentTier = 0;
    int32_t totalCansUsedCurrentEvent = 0;
    int32_t totalCansEarnedCurrentEvent = 0;

    /// The garden definition's tier count, through the garden manager; 0 without one.
    int32_t maxTier() const;
    bool completedAllTiers() const { return currentTierIndex >= maxTier(); }
    KivoRoyalGardenEventGardenStatus gardenStatus() const;

    // ---- life cycle
    /// Tier 0, no cans, no finished gardens, then the starting cans.
    void HandleEventStarted();
    /// The configuration's starting cans and per-deal award; nothing without one.
    virtual void UpdateWateringCansAwarded();
    void ResetGardenRewardStatus();
    void ResetEventData();
    void ResetUnusedWateringCans() { unusedWateringCans = 0; }
    int32_t AwardWateringCans(int32_t count);
    int32_t SetWateringCanCount(int32_t count) { return unusedWateringCans = count; }
    int32_t GetTotalUsedWateringCans() const { return totalCansUsedCurrentEvent; }
    int32_t GetNumWateringCansNotUsed() const { return unusedWateringCans; }
    int32_t GetTotalNumWateringCansAwarded() const { return totalCansUsedCurrentEvent + unusedWateringCans; }
    void MarkEventStartedPopupSeen() { hasSeenEventStartedPopup = true; }
    void SetBadgeNumberOffset(int32_t offset) { badgeNumberOffset = offset; }

    // ---- boards
    Board GetCurrentGardenData() const { return gardenGameData; }
    /// The live board at the tier index, a finished copy below it, none otherwise.
    Board GetGardenDataForIndex(int32_t index) const;
    Board GetCompletedGardenDataAtIndex(int32_t index) const;
    void SaveCurrentGardenAsCompleted();
    /// The current tier's reward: status, hub analytics and the in-game button.
    void HandleRewardCollected();
    /// After every spent can: attempted, and progress = tier index.
    void UpdateEventProgress();

    // ---- the framework's
    Shared<Sprite> GetEventHubIconLockedOverlay() const override;
    Shared<Sprite> GetEventHubBackground() const override;
    const KivoEventHubWidgetThemeDefinition* GetEventHubTheme() const override;
    bool IsEventCardInteractable() const override { return IsEventInProgress() && !IsEventCompleted(); }
    bool IsEventCompleted() const override { return completedAllTiers(); }
    int GetEventProgress() const override { return currentTierIndex; }
    float GetEventProgressPercentage() const override;
    int GetNumberOfLevelsInEvent() const override { return maxTier(); }
    /// Clears the badge offset; kept within the tier count when there is one.
    void SetEventProgress(int progress) override;
    bool ShouldShowPlayfieldButtonDuringSuppression() const override;
    bool ShouldShowPlayfieldButtonDuringFTUE() const override;
    bool ShouldShowPlayfieldButtonForWinSequence() const override;
    int GetPlayfieldButtonBadgeNumber() const override { return unusedWateringCans + badgeNumberOffset; }
    int GetEventHubBadgeNumber() const override {
        return IsEventCompleted() ? 0 : unusedWateringCans + badgeNumberOffset;
    }
    void SaveMyData(KivoIStorageWriter& writer) override;
    /// Reads at most the tier count of finished boards, and takes cans below 1 as none.
    void LoadMyData(KivoIStorageReader& reader) override;
    bool IsValid() const override { return KivoEventInstanceBase::IsValid() && maxTier() > 0; }

  protected:
    Shared<KivoRoyalGardenEventRewardsStatus> CreateRewardsStatus() override;

  private:
    KivoRoyalGardenEventRewardsStatus* Rewards() const;
};
