#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "weekly/events/objectives/KivoDealObjective.h"

class KivoObjectiveGoal;
class KivoWeeklyEventDefinition;
class Sprite;

// Declared opaque by the level map's badged node button.
enum class KivoWeeklyEventBadgeStatus : int32_t {
    NONE = 0,
    FirstBadge = 1,
    SecondBadge = 2,
    ThirdBadge = 3,
    FourthBadge = 4,
    FifthBadge = 5
};
ENUM_NAMES(KivoWeeklyEventBadgeStatus, NONE, FirstBadge, SecondBadge, ThirdBadge, FourthBadge, FifthBadge)

enum class BadgeRecolorMode : int32_t { NoRecolor = 0, RecolorLocked = 1, RecolorUnlocked = 2, RecolorBoth = 3 };
ENUM_NAMES(BadgeRecolorMode, NoRecolor, RecolorLocked, RecolorUnlocked, RecolorBoth)

/// The objectives of one objective type.
class KivoWeeklyEventsObjectives : public DataAsset {
    CORVANE_OBJECT(KivoWeeklyEventsObjectives, DataAsset)
  public:
    int32_t maxObjectivesPerWeek = 0;
    std::vector<KivoDealObjective> tutorialDealObjectives;
    /// 53 weeks of objectives a year, one year after another.
    std::vector<KivoDealObjective> allDealObjectives;
    std::vector<KivoDealObjective> easyDealObjectives;
};

/// How a level map node of one badge status is drawn.
struct WeeklyEventsSagaMapBadgeConfig {
    CORVANE_STRUCT(WeeklyEventsSagaMapBadgeConfig)
  public:
    KivoWeeklyEventBadgeStatus badgeStatus = KivoWeeklyEventBadgeStatus::FirstBadge;
    Shared<Sprite> mapBadgeBorderSprite;
    Shared<Sprite> mapBadgePathFillSprite;
    Shared<Sprite> mapBadgeLockedSprite;
    Shared<Sprite> mapBadgeBorderShadow;
    Color badgeColor{1, 1, 1, 1};
    BadgeRecolorMode badgeRecolorMode = BadgeRecolorMode::NoRecolor;
    bool shouldRecolorBorder = false;
};

/// The badge nodes' looks and the timings of the badge-earned sequence, in seconds.
struct WeeklyEventsSagaMapBadgeNodeConfig {
    CORVANE_STRUCT(WeeklyEventsSagaMapBadgeNodeConfig)
  public:
    std::vector<WeeklyEventsSagaMapBadgeConfig> sagaMapBadgeConfigs;
    float dimmerFadeInDuration = 0.15f;
    float badgeFadeInDuration = 0.3f;
    float badgeAppearDuration = 0.6f;
    float holdDuration = 1.35f;
    float moveToTabDuration = 0.6f;
    float badgeFadeOutDuration = 0.3f;
    float dimmerAlpha = 0.7f;
    float appearTweenElasticity = 2;
    float minimumBadgeScale = 0.05f;

    /// The first config of the status; none (logged, unless the status is NONE) without one.
    const WeeklyEventsSagaMapBadgeConfig* GetBadgeConfigForBadgeStatus(KivoWeeklyEventBadgeStatus status) const;
};

/// The weekly event's content: a definition per week of the year, the goal templates, the
/// objectives of each objective type, the deal metadata and the badge nodes' looks.
class KivoWeeklyEventsData : public DataAsset {
    CORVANE_OBJECT(KivoWeeklyEventsData, DataAsset)
  public:
    /// Entry i is the event of week index i.
    std::vector<Shared<KivoWeeklyEventDefinition>> eventDefinitions;
    std::vector<Shared<KivoObjectiveGoal>> objectiveGoalsLibrary;
    std::vector<Shared<KivoObjectiveGoal>> objectiveGoalsWithoutAutoComplete;
    /// One dictionary per metadata file; position i serves objective type i.
    std::vector<std::map<int32_t, std::string>> dealMetadata;
    /// Index = objective type.
    std::vector<Shared<KivoWeeklyEventsObjectives>> allEventObjectives;
    /// Content paths of text files of "number<TAB>text" lines.
    std::vector<std::string> dealMetadataFilePaths;
    WeeklyEventsSagaMapBadgeNodeConfig sagaMapBadgeNodeConfig;

    Shared<KivoObjectiveGoal> GetObjectiveGoalFromGoalID(int32_t goalId) const;
    Shared<KivoWeeklyEventsObjectives> GetEventObjectives(int32_t dealType) const;
    /// Null (logged) when the type has none.
    const std::vector<KivoDealObjective>* GetTutorialDealObjectives(int32_t dealType) const;
    const std::vector<KivoDealObjective>* GetAllDealObjectives(int32_t dealType) const;
    const std::vector<KivoDealObjective>* GetEasyDealObjectives(int32_t dealType) const;
    int32_t GetMaxObjectivesPerWeek(int32_t dealType) const;
    int32_t GetObjectiveTypeCount() const { return int32_t(allEventObjectives.size()); }
    const WeeklyEventsSagaMapBadgeNodeConfig& GetSagaMapBadgeNodeConfig() const { return sagaMapBadgeNodeConfig; }

    Shared<Sprite> GetBadgeBorderSpriteForStatus(KivoWeeklyEventBadgeStatus status) const;
    Shared<Sprite> GetBadgeBorderShadowForStatus(KivoWeeklyEventBadgeStatus status) const;
    Shared<Sprite> GetBadgeLockedImageForStatus(KivoWeeklyEventBadgeStatus status) const;
    Shared<Sprite> GetBadgePathFillOutlineForStatus(KivoWeeklyEventBadgeStatus status) const;
    bool ShouldRecolorBadge(KivoWeeklyEventBadgeStatus status, bool locked) const;
    bool ShouldRecolorBorder(KivoWeeklyEventBadgeStatus status) const;
    Color GetBadgeColorForStatus(KivoWeeklyEventBadgeStatus status, bool locked) const;
    Color GetBorderColorForStatus(KivoWeeklyEventBadgeStatus status) const;

    void LoadDealMetadata();
    /// Reads one metadata text; a line without a number first is skipped.
    static std::map<int32_t, std::string> ParseDealMetadata(std::string_view text);
    bool HasMetadata(int32_t dealNumber, int32_t objectiveType) const;
    std::string GetMetadata(int32_t dealNumber, int32_t objectiveType) const;

  private:
    const WeeklyEventsSagaMapBadgeConfig* ConfigOrFallback(KivoWeeklyEventBadgeStatus status,
                                                           KivoWeeklyEventBadgeStatus fallback) const;
};
