#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/DateTime.h"
#include "events/framework/model/KivoEventInstance.h"
#include "events/framework/model/KivoIEventRewardsStatus.h"
#include "events/souvenir/KivoTravelSouvenirEventBadgeStatus.h"
#include "events/souvenir/KivoTravelSouvenirEventDefinition.h"
#include "events/travel/map/KivoTravelSouvenirSagaMapBlockerDefinition.h"

/// The souvenirs one occurrence reached, and whether the reward collection still shows them as new.
class KivoTravelSouvenirEventRewardsStatus : public KivoIEventRewardsStatus {
  public:
    static constexpr const char* BADGE_STATUS_KEY = "BadgeStatus";
    static constexpr const char* NEWLY_EARNED_BADGE_KEY = "NewlyEarnedBadge";
    static constexpr const char* BADGE_EARNED_DATE_KEY = "BadgeEarnedDate";

    KivoTravelSouvenirEventBadgeStatus badgeStatus = KivoTravelSouvenirEventBadgeStatus::NONE;
    bool newlyEarnedBadge = false;
    DateTime earnedDate = DateTime::MinValue;

    bool IsRewardEarned() const override { return badgeStatus != KivoTravelSouvenirEventBadgeStatus::NONE; }
    int GetCurrentRewardStatusValue() const override { return int(badgeStatus); }
    bool IsNewlyEarned() const override { return newlyEarnedBadge; }
    void SetNewlyEarned(bool value) override { newlyEarnedBadge = value; }
    DateTime GetRewardEarnedDateTime() const override { return earnedDate; }
    void SetRewardEarnedDateTime(const DateTime& date) override { earnedDate = date; }
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};

/// One week's souvenir occurrence: its level count, badge levels and own blocker, settled when it
/// starts, and the prompts already shown.
class KivoTravelSouvenirEventInstance
    : public KivoEventInstance<KivoTravelSouvenirEventDefinition, KivoTravelSouvenirEventRewards,
                               KivoTravelSouvenirEventRewardsStatus> {
  public:
    static constexpr const char* NUMBER_OF_NODES_KEY = "NumberOfNodes";
    static constexpr const char* BADGE_LEVELS_KEY = "BadgeLevels";
    static constexpr const char* HAS_SHOWN_NEW_EVENT_POPUP_KEY = "HasShownEventStartedPopup";
    static constexpr const char* HAS_SHOWN_ENDING_SOON_POPUP_KEY = "HasShownEventEndingSoonPopup";
    static constexpr const char* HAS_SHOWN_END_EVENT_POPUP_KEY = "HasShownEventEndedPopup";

    /// A newly scheduled occurrence: the manager's node count, no badge levels until it starts.
    explicit KivoTravelSouvenirEventInstance(Shared<KivoTravelSouvenirEventDefinition> definition);
    /// An occurrence to be loaded.
    explicit KivoTravelSouvenirEventInstance(TypedLookup lookup);

    int GetNumberOfLevelsInEvent() const override { return numberOfNodes; }
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    const std::vector<int32_t>& badgeLevels() const { return badgeLevels_; }
    /// The occurrence's own blocker; the map configuration shares this object.
    const Shared<KivoTravelSouvenirSagaMapBlockerDefinition>& blockerDefinition() const { return blockerDefinition_; }

    /// Takes the values chosen for this start; the blocker's rules are copied with a fresh state.
    void HandleEventStarted(int32_t numNodes, const std::vector<int32_t>& levels,
                            const KivoTravelSouvenirSagaMapBlockerDefinition& blocker);
    void MarkEventStartedPopupSeen() { hasSeenEventStartedPopup = true; }
    void MarkEventEndingSoonPopupSeen() { hasSeenEventEndingSoonPopup = true; }
    void MarkEventEndedPopupSeen() { hasSeenEventEndedPopup = true; }
    bool HasSeenEventEndingSoonPopup() const { return hasSeenEventEndingSoonPopup; }

    /// Splits at every divider, keeping empty parts; a part that is not a whole int32 reads as 0.
    static std::vector<int32_t> FormatListOfLevelsFromString(std::string_view text, char divider);
    /// A new blocker with `source`'s rules and the state a new one has.
    static KivoTravelSouvenirSagaMapBlockerDefinition CopyBlockerRules(
        const KivoTravelSouvenirSagaMapBlockerDefinition& source);

    int32_t numberOfNodes = 0;
    bool hasSeenEventEndingSoonPopup = false;

  protected:
    Shared<KivoTravelSouvenirEventRewardsStatus> CreateRewardsStatus() override;

  private:
    void TakeManagerDefaults();

    std::vector<int32_t> badgeLevels_;
    Shared<KivoTravelSouvenirSagaMapBlockerDefinition> blockerDefinition_;
};
