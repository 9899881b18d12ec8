#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "events/holiday/KivoHolidayEventBadgeStatus.h"
#include "events/holiday/KivoHolidayEventDealObjective.h"
#include "events/holiday/KivoHolidayEventsSagaMapBadgeNodeConfig.h"
#include "goals/model/KivoGoal.h"

class KivoObjectiveGoal;
class Sprite;

/// One objective set: the tutorial levels, a year of weekly blocks of normal objectives, and
/// the easy and challenge pools.
class KivoHolidayEventsObjectives : public DataAsset {
    CORVANE_OBJECT(KivoHolidayEventsObjectives, DataAsset)
  public:
    /// Also the most levels a week may have.
    int32_t maxObjectivesPerWeek = 0;
    std::vector<KivoHolidayEventDealObjective> tutorialDealObjectives;
    /// Consecutive blocks of maxObjectivesPerWeek, one a week.
    std::vector<KivoHolidayEventDealObjective> allDealObjectives;
    std::vector<KivoHolidayEventDealObjective> easyDealObjectives;
    std::vector<KivoHolidayEventDealObjective> challengeDealObjectives;
};

/// Goals that count as alike when challenge levels are kept apart from their neighbours.
struct KivoHolidayEventsObjectiveGroup {
    CORVANE_STRUCT(KivoHolidayEventsObjectiveGroup)
  public:
    std::vector<Shared<KivoGoal>> objectives;

    bool ContainsGoalID(int32_t goalId) const;
};

class KivoHolidayEventsObjectiveGroups : public DataAsset {
    CORVANE_OBJECT(KivoHolidayEventsObjectiveGroups, DataAsset)
  public:
    /// Normal levels on either side of a challenge level that must not share its goal or group.
    int32_t objectivesBetweenDuplicates = 3;
    std::vector<KivoHolidayEventsObjectiveGroup> objectiveGroups;

    /// The first group holding the goal, or none.
    const KivoHolidayEventsObjectiveGroup* GetGroupForObjective(int32_t goalId) const;
};

/// The holiday event's objectives, goal templates, deal metadata and badge-node looks.
class KivoHolidayEventsData : public DataAsset {
    CORVANE_OBJECT(KivoHolidayEventsData, DataAsset)
  public:
    std::vector<Shared<KivoObjectiveGoal>> objectiveGoalsLibrary;
    /// Goals whose deals are never finished by auto-complete.
    std::vector<Shared<KivoObjectiveGoal>> objectiveGoalsWithoutAutoComplete;
    Shared<KivoHolidayEventsObjectiveGroups> objectiveGroups;
    /// One map a metadata file present, built by LoadDealMetadata.
    std::vector<std::map<int32_t, std::string>> dealMetadata;
    /// Position = set index.
    std::vector<Shared<KivoHolidayEventsObjectives>> allEventObjectives;
    /// Content paths of "number<TAB>text" files, in set order.
    std::vector<std::string> dealMetadataFilePaths;
    HolidayEventsSagaMapBadgeNodeConfig sagaMapBadgeNodeConfig;

    virtual Shared<KivoHolidayEventsObjectives> GetEventObjectives(int32_t setIndex) const;
    virtual const HolidayEventsSagaMapBadgeNodeConfig& GetSagaMapBadgeNodeConfig() const {
        return sagaMapBadgeNodeConfig;
    }
    virtual void LoadDealMetadata();
    virtual bool HasMetadata(int32_t dealNumber, int32_t setIndex) const;
    virtual std::string GetMetadata(int32_t dealNumber, int32_t setIndex) const;

    const std::vector<Shared<KivoHolidayEventsObjectives>>& eventObjectives() const { return allEventObjectives; }
    /// None, logged, when the set is missing or the list is empty.
    const std::vector<KivoHolidayEventDealObjective>* GetTutorialDealObjectives(int32_t setIndex) const;
    const std::vector<KivoHolidayEventDealObjective>* GetAllDealObjectives(int32_t setIndex) const;
    const std::vector<KivoHolidayEventDealObjective>* GetEasyDealObjectives(int32_t setIndex) const;
    /// Empty, silently, when the set has none.
    std::vector<KivoHolidayEventDealObjective> GetChallengeDealObjectives(int32_t setIndex) const;
    /// 0, logged, without the set or its limit.
    int32_t GetMaxObjectivesPerWeek(int32_t setIndex) const;
    const Shared<KivoHolidayEventsObjectiveGroups>& GetObjectiveGroups() const { return objectiveGroups; }
    int32_t GetMinObjectivesBetweenDuplicates() const {
        return objectiveGroups ? objectiveGroups->objectivesBetweenDuplicates : 0;
    }
    const KivoHolidayEventsObjectiveGroup* GetGroupForObjective(int32_t goalId) const {
        return objectiveGroups ? objectiveGroups->GetGroupForObjective(goalId) : nullptr;
    }
    Shared<KivoObjectiveGoal> GetObjectiveGoalFromGoalID(int32_t goalId) const;
    int32_t GetObjectiveTypeCount() const { return int32_t(allEventObjectives.size()); }

    /// One metadata file's text; lines without a number and a tab are skipped.
    static std::map<int32_t, std::string> ParseDealMetadata(std::string_view text);

    Shared<Sprite> GetBadgeBorderSpriteForStatus(KivoHolidayEventBadgeStatus status) const;
    Shared<Sprite> GetBadgeBorderShadowForStatus(KivoHolidayEventBadgeStatus status) const;
    Shared<Sprite> GetBadgeLockedImageForStatus(KivoHolidayEventBadgeStatus status) const;
    Shared<Sprite> GetBadgePathFillOutlineForStatus(KivoHolidayEventBadgeStatus status) const;
    bool ShouldRecolorBadge(KivoHolidayEventBadgeStatus status, bool locked) const;
    bool ShouldRecolorBorder(KivoHolidayEventBadgeStatus status) const;
    Color GetBadgeColorForStatus(KivoHolidayEventBadgeStatus status, bool locked) const;
    Color GetBorderColorForStatus(KivoHolidayEventBadgeStatus status) const;

  private:
    const HolidayEventsSagaMapBadgeConfig* ConfigOrFallback(KivoHolidayEventBadgeStatus status,
                                                            KivoHolidayEventBadgeStatus fallback) const;
};
