#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "events/framework/maps/blockers/KivoSagaMapBlockerDefinition.h"
#include "events/framework/model/KivoEventInstance.h"
#include "events/framework/model/KivoIEventRewardsStatus.h"
#include "events/holiday/KivoHolidayEventBadgeStatus.h"
#include "events/holiday/KivoHolidayEventDefinition.h"

/// The badge one holiday week earned, and whether the reward collection still shows it as new.
class KivoHolidayEventRewardsStatus : public KivoIEventRewardsStatus {
  public:
    KivoHolidayEventBadgeStatus badgeStatus = KivoHolidayEventBadgeStatus::NONE;
    /// Carried over from the older weekly events, whose badge it draws.
    bool useLegacyTravelBadge = false;
    bool newlyEarnedBadge = false;
    DateTime earnedDate = DateTime::MinValue;

    bool IsRewardEarned() const override { return badgeStatus != KivoHolidayEventBadgeStatus::NONE; }
    int GetCurrentRewardStatusValue() const override { return int(badgeStatus); }
    bool IsNewlyEarned() const override { return newlyEarnedBadge; }
    void SetNewlyEarned(bool value) override { newlyEarnedBadge = value; }
    DateTime GetRewardEarnedDateTime() const override { return earnedDate; }
    void SetRewardEarnedDateTime(const DateTime& date) override { earnedDate = date; }
    void SaveMyData(KivoIStorageWriter& writer) override;
    /// A stored tier outside NONE..FifthBadge is damage: throws FormatException.
    void LoadMyData(KivoIStorageReader& reader) override;

  private:
    static constexpr const char* BADGE_STATUS_KEY = "BadgeStatus";
    static constexpr const char* LEGACY_TRAVEL_BADGE_KEY = "LegacyTravelBadge";
    static constexpr const char* NEWLY_EARNED_BADGE_KEY = "NewlyEarnedBadge";
    static constexpr const char* BADGE_EARNED_DATE_KEY = "BadgeEarnedDate";
};

/// One holiday week: its map layout (node count, badge, decoration and challenge levels), its
/// blocker and the popups already shown. The layout is settled when the week starts and stays.
class KivoHolidayEventInstance
    : public KivoEventInstance<KivoHolidayEventDefinition, KivoHolidayEventRewards, KivoHolidayEventRewardsStatus> {
  public:
    static constexpr const char* NUMBER_OF_NODES_KEY = "NumberOfNodes";
    static constexpr const char* BADGE_LEVELS_KEY = "BadgeLevels";
    static constexpr const char* DECORATION_LEVELS_KEY = "DecorationLevels";
    static constexpr const char* CHALLENGE_LEVELS_KEY = "ChallengeLevels";

    /// A newly scheduled week, with the default layout until it starts.
    explicit KivoHolidayEventInstance(Shared<KivoHolidayEventDefinition> definition);
    /// A week to be loaded.
    explicit KivoHolidayEventInstance(TypedLookup lookup);

    int GetNumberOfLevelsInEvent() const override { return numberOfNodes_; }
    void SaveMyData(KivoIStorageWriter& writer) override;
    /// A negative stored node count is damage: throws FormatException.
    void LoadMyData(KivoIStorageReader& reader) override;
    /// A listed challenge level that is not also a badge or decoration level; an overlap is
    /// logged on every test.
    virtual bool IsChallengeLevel(int32_t level) const;

    int32_t numberOfNodes() const { return numberOfNodes_; }
    const std::vector<int32_t>& badgeLevels() const { return badgeLevels_; }
    const std::vector<int32_t>& decorationLevels() const { return decorationLevels_; }
    KivoSagaMapBlockerDefinition& blockerDefinition() { return blockerDefinition_; }
    const KivoSagaMapBlockerDefinition& blockerDefinition() const { return blockerDefinition_; }
    const std::vector<int32_t>& challengeLevels() const { return challengeLevels_; }

    /// Replaces the construction defaults with the layout settled for this start.
    void HandleEventStarted(int32_t nodeCount, const std::vector<int32_t>& badgeLevels,
                            const std::vector<int32_t>& decorationLevels, const std::vector<int32_t>& challengeLevels,
                            const KivoSagaMapBlockerDefinition& blocker);
    void MarkEventStartedPopupSeen() { hasSeenEventStartedPopup = true; }
    void MarkEventEndingSoonPopupSeen() { hasSeenEventEndingSoonPopup = true; }
    void MarkEventEndedPopupSeen() { hasSeenEventEndedPopup = true; }
    bool HasSeenEventEndingSoonPopup() const { return hasSeenEventEndingSoonPopup; }
    /// The challenge levels that really are ones, in order.
    std::vector<int32_t> GetChallengeLevels() const;
    void DisableChallengeLevels() { challengeLevels_.clear(); }

  protected:
    Shared<KivoHolidayEventRewardsStatus> CreateRewardsStatus() override;

  private:
    static constexpr const char* HAS_SHOWN_NEW_EVENT_POPUP_KEY = "HasShownEventStartedPopup";
    static constexpr const char* HAS_SHOWN_END_EVENT_POPUP_KEY = "HasShownEventEndedPopup";
    static constexpr const char* HAS_SHOWN_ENDING_SOON_POPUP_KEY = "HasShownEventEndingSoonPopup";
    static constexpr const char* HAS_USER_SHOWN_SIGN_OF_DISENGAGEMENT_KEY = "hasUserShownSignOfDisengagement";

    void TakeDefaultLayout();
    /// "empty" for no levels, else the levels joined by commas.
    static std::string FormatStringFromListOfLevels(const std::vector<int32_t>& levels);
    /// The inverse; a part that is not a number is logged and left out.
    static std::vector<int32_t> FormatListOfLevelsFromString(std::string_view text, char divider);

    bool hasSeenEventEndingSoonPopup = false;
    int32_t numberOfNodes_ = 0;
    std::vector<int32_t> badgeLevels_;
    std::vector<int32_t> decorationLevels_;
    KivoSagaMapBlockerDefinition blockerDefinition_;
    std::vector<int32_t> challengeLevels_;
};
