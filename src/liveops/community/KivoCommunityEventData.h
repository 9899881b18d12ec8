/*
 * Declares the per-user record of a community event together with the names under which it is
 * saved. The public fields are plain state that other code reads and sets, while the Should and
 * Get methods derive their answers from those fields, the definition and serverData. A shown flag
 * is not set by the method that asks about it, so whoever shows a popup has to set it afterwards.
 */
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "liveops/community/KivoCommunityEventDefinition.h"
#include "liveops/community/KivoCommunityEventServer.h"
#include "liveops/timedevents/KivoTimedEventData.h"

/// One user's state in one community event.
class KivoCommunityEventData : public KivoTimedEventData<KivoCommunityEventDefinition> {
  public:
    // Compared with the definition's minimumVersionCode: an event that asks for 2 is not eligible
    // while this is 1.
    static constexpr int currentVersionCode = 1;
    // These names are the storage keys of existing saves. Changing one makes the old value
    // unreadable, and loading falls back to the default.
    static constexpr std::string_view HAS_COMPLETED_EVENT = "HasCompletedEvent";
    static constexpr std::string_view HAS_SHOWN_EVENT_START_POPUP = "HasShownEventStartPopup";
    static constexpr std::string_view HAS_SHOWN_EVENT_END_POPUP = "HasShownEventEndPopup";
    static constexpr std::string_view HAS_SHOWN_VARIANT_POPUP = "HasShownVariantPopup";
    static constexpr std::string_view PLAYER_WINS = "PlayerWins";
    static constexpr std::string_view MAX_HELPER_PERCENTAGE = "MaxHelperPercentage";
    static constexpr std::string_view HAS_SHOWN_STARTING_SOON = "HasShownStartingSoon";
    static constexpr std::string_view HAS_SHOWN_UNLOCKED_TIER_ARRAY = "HasShownUnlockedTier-Array";
    static constexpr std::string_view HAS_SHOWN_PLAYFIELD_MESSAGE_INTRO = "HasShownPlayfieldMessage-Intro";
    static constexpr std::string_view HAS_SHOWN_PLAYFIELD_MESSAGE_TIER_UNLOCKED_ARRAY =
        "HasShownPlayfieldMessage-TierUnlockedArray";
    static constexpr std::string_view HAS_SHOWN_PLAYFIELD_MESSAGE_EXPIRING = "HasShownPlayfieldMessage-Expiring";
    // Used when there is no ranking table or when the percentage reaches none of its positions.
    static constexpr int DEFAULT_TOP_PLAYERS_NUMBER = 500000;

    // Makes ShouldIgnoreEvent true for good, after which the detailed fields are neither loaded
    // nor saved.
    bool hasCompletedEvent = false;
    // The id of the picked variant; empty means not chosen, which keeps the choice popup due
    // before and during play.
    std::string variantSelected;
    int playerWins = 0;
    // Highest fraction seen by GetHelperPercentage, from 0 to 1. It does not fall when a later day
    // has a higher threshold.
    float maxHelperPercentage = 0;
    bool hasShownEventStartPopup = false;
    // Also changes what UnlockRewardsIfNeeded does: once set, it unlocks the rewards of all
    // variants.
    bool hasShownEventEndPopup = false;
    bool hasShownEventStartingSoonPopup = false;
    // One flag per tier by index. Use FlagAt and SetFlagAt, since the length may differ from the
    // current tier count.
    std::vector<bool> hasShownUnlockedPopupForTier;
    bool hasShownPlayfieldMessage_Intro = false;
    std::vector<bool> hasShownPlayfieldMessage_TierUnlocked;
    bool hasShownPlayfieldMessage_Expiring = false;
    // Holds both the latest community progress and the one last viewed. The isLastSeenValue
    // arguments below choose between them.
    KivoCommunityEventServerData serverData;
    /// (position 0..1, number of top players), the largest number first.
    std::vector<std::pair<float, int>> helperRankingTierThresholds;

    void SetTimedEventDefinition(Shared<KivoCommunityEventDefinition> definition) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void HandleAdParamsReady() override;

    bool ShouldIgnoreEvent() const;
    bool ShouldShowChoicePopup() const;
    bool ShouldShowStartingSoonPopup() const;
    bool ShouldShowStartPopup() const;
    bool ShouldShowEndPopup() const;
    bool ShouldShowUnlockedPopup() const { return GetTierForNextUnlockPopup() >= 0; }
    int GetTierForNextUnlockPopup() const;

    bool IsEligibleForCurrentVersion() const;
    bool IsEligibleForCurrentBucket() const;

    std::vector<KivoCommunityEventVariant>* GetVariants() const;
    KivoCommunityEventVariant* GetVariant(std::string_view id) const;
    // Null without a definition, without a choice, or when the definition no longer contains the
    // chosen id.
    KivoCommunityEventVariant* GetSelectedVariant() const { return GetVariant(variantSelected); }
    std::string GetSelectedVariantName() const;
    std::vector<Shared<KivoCommunityEventResourceDefinition>> GetPreviewDefinitionsForSelectedVariants(
        bool includeNulls) const;

    const std::vector<KivoCommunityEventTierRequirements>* GetTierRequirements() const;
    int GetMaximumNumberOfTiers() const;
    int GetNumberOfTiersCompleted() const;
    int GetInProgressTierIndex(bool isLastSeenValue) const;
    float GetProgressTowardsNextTierPercentageValue(bool isLastSeenValue) const;
    std::string GetProgressTowardsNextTierPercentageText(bool isLastSeenValue) const;
    static std::string FormatProgressPercentage(float value);

    std::vector<Shared<KivoCommunityEventResourceDefinition>> GetAllRewardsForAllVariants() const;
    std::vector<Shared<KivoCommunityEventResourceDefinition>> GetRewardsUnlockedForTier(int tier) const;
    void UnlockRewardsIfNeeded();
    void ForceAllRewardsUnlocked();

    float GetHelperPercentage(bool argGetMax);
    std::string GetHelperRankingTopPlayersNumberText(bool argGetMax);

    /// Per-tier flags: reads past the end as not shown, and a write grows the array to the tier count.
    static bool FlagAt(const std::vector<bool>& flags, int index);
    // Ignores a negative index, so the -1 of GetTierForNextUnlockPopup can be passed on without
    // effect.
    void SetFlagAt(std::vector<bool>& flags, int index);

  private:
    void LoadDataRelevantToNonCompletedEvents(KivoIStorageReader& reader);
    void SaveDataRelevantToNonCompletedEvents(KivoIStorageWriter& writer);
    // Needs the definition to be set first, because the saved text is checked against its tier
    // count.
    std::vector<bool> LoadTierBoolArrayForKey(KivoIStorageReader& reader, std::string_view key) const;
    void BuildHelperRankingTierData();
    int ProgressValue(bool isLastSeenValue) const;
};
