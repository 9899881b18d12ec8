#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "events/framework/maps/blockers/KivoSagaMapBlockerDefinition.h"
#include "events/framework/model/KivoEventInstance.h"
#include "events/framework/model/KivoIEventRewardsStatus.h"
#include "events/travel/KivoTravelEventBadgeStatus.h"
#include "events/travel/KivoTravelEventDefinition.h"

/// The badge one travel occurrence reached, and whether the reward collection still shows it as new.
class KivoTravelEventRewardsStatus : public KivoIEventRewardsStatus {
  public:
    static constexpr const char* BADGE_STATUS_KEY = "BadgeStatus";
    static constexpr const char* NEWLY_EARNED_BADGE_KEY = "NewlyEarnedBadge";
    static constexpr const char* BADGE_EARNED_DATE_KEY = "BadgeEarnedDate";

    KivoTravelEventBadgeStatus badgeStatus = KivoTravelEventBadgeStatus::NONE;
    bool newlyEarnedBadge = false;
    DateTime earnedDate = DateTime::MinValue;

    bool IsRewardEarned() const override { return badgeStatus != KivoTravelEventBadgeStatus::NONE; }
    int GetCurrentRewardStatusValue() const override { return int(badgeStatus); }
    bool IsNewlyEarned() const override { return newlyEarnedBadge; }
    void SetNewlyEarned(bool value) override { newlyEarnedBadge = value; }
    DateTime GetRewardEarnedDateTime() const override { return earnedDate; }
    void SetRewardEarnedDateTime(const DateTime& date) override { earnedDate = date; }
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};

/// One week's travel occurrence: its level count, badge levels and blocker, settled when it
/// starts, and the prompts already shown.
class KivoTravelEventInstance
    : public KivoEventInstance<KivoTravelEventDefinition, KivoTravelEventRewards, KivoTravelEventRewardsStatus> {
  public:
    static constexpr const char* NUMBER_OF_NODES_KEY = "NumberOfNodes";
    static constexpr const char* BADGE_LEVELS_KEY = "BadgeLevels";
    static constexpr const char* HAS_SHOWN_NEW_EVENT_POPUP_KEY = "HasShownEventStartedPopup";
    static constexpr const char* HAS_SHOWN_ENDING_SOON_POPUP_KEY = "HasShownEventEndingSoonPopup";
    static constexpr const char* HAS_SHOWN_END_EVENT_POPUP_KEY = "HasShownEventEndedPopup";
    static constexpr const char* HAS_USER_SHOWN_SIGN_OF_DISENGAGEMENT_KEY = "hasUserShownSignOfDisengagement";

    /// A newly scheduled occurrence, with the travel manager's defaults until it starts.
    explicit KivoTravelEventInstance(Shared<KivoTravelEventDefinition> definition);
    /// An occurrence to be loaded.
    explicit KivoTravelEventInstance(TypedLookup lookup);

    int GetNumberOfLevelsInEvent() const override { return numberOfNodes; }
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    const std::vector<int32_t>& badgeLevels() const { return badgeLevels_; }
    /// The occurrence's own blocker; the map configuration shares this object.
    const Shared<KivoSagaMapBlockerDefinition>& blockerDefinition() const { return blockerDefinition_; }

    /// Takes the values chosen for this start; the blocker is copied, never shared.
    void HandleEventStarted(int32_t numNodes, const std::vector<int32_t>& levels,
                            const KivoSagaMapBlockerDefinition& blocker);
    void MarkEventStartedPopupSeen() { hasSeenEventStartedPopup = true; }
    void MarkEventEndingSoonPopupSeen() { hasSeenEventEndingSoonPopup = true; }
    void MarkEventEndedPopupSeen() { hasSeenEventEndedPopup = true; }
    bool HasSeenEventEndingSoonPopup() const { return hasSeenEventEndingSoonPopup; }

    /// Splits at every divider, keeping empty parts; a part that is not a whole int32 reads as 0.
    static std::vector<int32_t> FormatListOfLevelsFromString(std::string_view text, char divider);

    int32_t numberOfNodes = 0;
    bool hasSeenEventEndingSoonPopup = false;

  protected:
    Shared<KivoTravelEventRewardsStatus> CreateRewardsStatus() override;

  private:
    void TakeManagerDefaults();

    std::vector<int32_t> badgeLevels_;
    Shared<KivoSagaMapBlockerDefinition> blockerDefinition_;
};
