#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/DateTime.h"
#include "events/braintraining/KivoBrainTrainingEventBadgeTier.h"
#include "events/braintraining/KivoBrainTrainingEventDefinition.h"
#include "events/framework/model/KivoEventInstance.h"
#include "events/framework/model/KivoIEventRewardsStatus.h"

/// The highest badge one brain-training event earned.
class KivoBrainTrainingEventRewardsStatus : public KivoIEventRewardsStatus {
  public:
    KivoBrainTrainingEventBadgeTier highestCompletedBadgeTier = KivoBrainTrainingEventBadgeTier::NONE;
    bool newlyEarnedBadge = false;
    DateTime earnedDate = DateTime::MinValue;

    bool IsRewardEarned() const override { return highestCompletedBadgeTier != KivoBrainTrainingEventBadgeTier::NONE; }
    int GetCurrentRewardStatusValue() const override { return int(highestCompletedBadgeTier); }
    bool IsNewlyEarned() const override { return newlyEarnedBadge; }
    void SetNewlyEarned(bool value) override { newlyEarnedBadge = value; }
    DateTime GetRewardEarnedDateTime() const override { return earnedDate; }
    void SetRewardEarnedDateTime(const DateTime& date) override { earnedDate = date; }
    void SaveMyData(KivoIStorageWriter& writer) override;
    /// A stored tier outside NONE..Fourth is damage: throws FormatException.
    void LoadMyData(KivoIStorageReader& reader) override;

  private:
    static constexpr const char* HIGHEST_COMPLETED_BADGE_TIER_KEY = "HighestCompletedBadgeTier";
    static constexpr const char* NEWLY_EARNED_BADGE_KEY = "NewlyEarnedBadge";
    static constexpr const char* BADGE_EARNED_DATE_KEY = "BadgeEarnedDate";
};

/// One brain-training event: the tier being filled, its two meters, the points and badge the
/// event page has still to show, and the event's own tier requirements.
class KivoBrainTrainingEventInstance
    : public KivoEventInstance<KivoBrainTrainingEventDefinition, KivoBrainTrainingEventRewards,
                               KivoBrainTrainingEventRewardsStatus> {
  public:
    using Tier = KivoBrainTrainingEventBadgeTier;
    using TierList = std::vector<KivoBrainTrainingEventTierPointsConfig>;
    static constexpr int32_t MAX_TIER = 4;

    explicit KivoBrainTrainingEventInstance(Shared<KivoBrainTrainingEventDefinition> definition);
    explicit KivoBrainTrainingEventInstance(TypedLookup lookup);

    bool ShouldShowCompletedIconInEventsHub() const override { return true; }
    bool ShouldShowIconProgressBarInEventsHub() const override { return true; }
    int GetMaxNumberOfIconsToDisplayInEventsHub() const override { return 4; }
    std::string GetEventCardButtonText() const override;
    /// A completed event stays open in the hub until its page has shown the last fill.
    bool IsEventCardInteractable() const override;
    bool IsEventCompleted() const override;
    int GetEventProgress() const override { return cardGamePoints + miniGamePoints; }
    int GetNumberOfLevelsInEvent() const override { return GetTierLevelRequiredPoints(); }
    bool ShouldShowPlayfieldButtonDuringSuppression() const override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    /// A stored current tier outside First..Fourth is damage: throws FormatException. A damaged
    /// tier string is logged and dropped alone.
    void LoadMyData(KivoIStorageReader& reader) override;

    /// The own list when it holds all four tiers, else the definition's.
    const TierList& GetBrainTrainingTiers() const;
    void SetBrainTrainingTiers(const TierList& tiers) { brainTrainingTiers = tiers; }
    /// Null when neither the own list nor the definition has the tier.
    const KivoBrainTrainingEventTierPointsConfig* GetTierPointsConfig(Tier tier) const;
    const KivoBrainTrainingEventTierPointsConfig* GetCurrentTierPointsConfig() const {
        return GetTierPointsConfig(currentTier);
    }
    /// The current tier's card and mini-game requirements together.
    int32_t GetTierLevelRequiredPoints() const;
    bool HasCollectedAllCardGamePoints() const;
    bool HasCollectedAllMiniGamePoints() const;
    bool CanProgressToNextTier() const { return HasCollectedAllCardGamePoints() && HasCollectedAllMiniGamePoints(); }

    /// Kept within 0 and the current requirement.
    void IncrementCardGamePoints(int32_t points);
    /// The points actually added.
    int32_t IncrementMiniGamePoints(int32_t points);
    /// Earns the current tier's badge once both meters are full.
    void AttemptToProgressToNextTier();
    void SetCardGamePendingInvalidPoints(int32_t points) { cardGamePendingInvalidPoints = points; }
    void SetMiniGamePendingInvalidPoints(int32_t points) { miniGamePendingInvalidPoints = points; }
    void IncrementCompletedMiniGames() { ++totalMiniGamesCompleted; }

    int32_t GetTotalCardGamePointsEarned() const;
    int32_t GetTotalMiniGamePointsEarned() const;
    int32_t GetTotalCardGamePointsNeeded() const;
    int32_t GetTotalMiniGamePointsNeeded() const;

    void MarkEventStartedPopupSeen() { hasSeenEventStartedPopup = true; }
    void MarkEventEndedPopupSeen() { hasSeenEventEndedPopup = true; }
    void MarkEventPageSeen() { hasSeenEventPage = true; }
    /// "tier,card,mini;" for each entry of the own list.
    std::string CreateTierPointsConfigString() const;

    Tier currentTier = Tier::First;
    int32_t cardGamePoints = 0;
    int32_t miniGamePoints = 0;
    int32_t miniGamePendingInvalidPoints = 0;
    int32_t cardGamePendingInvalidPoints = 0;
    int32_t miniGameAnimationStartPoints = 0;
    int32_t cardGameAnimationStartPoints = 0;
    int32_t totalMiniGamesCompleted = 0;
    bool hasPendingBadgeAnimation = false;
    bool isBadgeAnimating = false;
    bool areCardGamePointsAnimating = false;
    bool areMiniGamePointsAnimating = false;
    TierList brainTrainingTiers;
    bool hasSeenEventPage = false;

  protected:
    Shared<KivoBrainTrainingEventRewardsStatus> CreateRewardsStatus() override;

  private:
    static constexpr const char* CURRENT_TIER_KEY = "CurrentTier";
    static constexpr const char* CARD_GAME_POINTS_KEY = "CardGamePoints";
    static constexpr const char* MINI_GAME_POINTS_KEY = "MiniGamePoints";
    static constexpr const char* MINI_GAME_PENDING_INVALID_POINTS_KEY = "MiniGamePendingInvalidPoints";
    static constexpr const char* CARD_GAME_PENDING_INVALID_POINTS_KEY = "CardGamePendingInvalidPoints";
    static constexpr const char* HAS_SHOWN_NEW_EVENT_POPUP_KEY = "HasShownEventStartedPopup";
    static constexpr const char* HAS_SHOWN_END_EVENT_POPUP_KEY = "HasShownEventEndedPopup";
    static constexpr const char* HAS_USER_SHOWN_SIGN_OF_DISENGAGEMENT_KEY = "hasUserShownSignOfDisengagement";
    static constexpr const char* CARD_GAME_ANIMATION_START_POINTS_KEY = "CardGameAnimationStartPoints";
    static constexpr const char* MINI_GAME_ANIMATION_START_POINTS_KEY = "MiniGameAnimationStartPoints";
    static constexpr const char* TOTAL_MINI_GAMES_COMPLETED_KEY = "TotalMiniGamesCompleted";
    static constexpr const char* HAS_PENDING_BADGE_ANIMATION_KEY = "HasPendingBadgeAnimation";
    static constexpr const char* EVENT_TIER_POINTS_CONFIG_KEY = "eventTierPointsConfig";
    static constexpr const char* HAS_SEEN_EVENT_PAGE_KEY = "HasSeenEventPage";
    // The largest requirement a tier may have, as the remote values allow.
    static constexpr int32_t MAX_POINT_THRESHOLD = 999;

    int32_t CardRequirement() const;
    int32_t MiniGameRequirement() const;
    void SyncEventProgress() { eventProgress = GetEventProgress(); }
    /// The tiers of a saved string; throws FormatException for a damaged one.
    static TierList ParseTierPointsConfigString(std::string_view text);
};
