#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/cards/KivoCard.h"
#include "core/app/KivoIMultiRestoreHandler.h"
#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "events/framework/maps/blockers/KivoSagaMapBlockerDefinition.h"
#include "events/framework/maps/holiday/KivoHolidayEventsSagaMapConfigData.h"
#include "events/framework/maps/screens/KivoEventsHubSagaMapScreenController.h"
#include "events/framework/model/KivoEventManagerBase.h"
#include "events/holiday/KivoHolidayEventArchive.h"
#include "events/holiday/KivoHolidayEventDealObjective.h"
#include "events/holiday/KivoHolidayEventDefinition.h"
#include "events/holiday/KivoHolidayEventInstance.h"
#include "events/holiday/KivoHolidayEventsData.h"

class KivoDealBase;
class KivoGameLogic;
class KivoObjectiveGoal;
class KivoObjectiveHeaderTheme;
class KivoEventsHubSagaMapDefinitions;
class KivoEventsHubSagaMapScreenElements;
class KivoEventsHubSagaMapWorldSpaceController;
class KivoEventHubBadgeWidget;
class KivoHolidayEventsHubSagaMapScreenController;
class KivoMessageBoxController;
class KivoTweenSequenceController;
class Node;
class Sprite;
class Texture;
template <class T>
class KivoResourcesAsset;
class FirebaseRemoteConfig;

/// The holiday event: one occurrence a week from the definition of its Sunday, a level map whose
/// layout is settled from remote values when the week starts, an objective deal per level, badges
/// for the levels won, a timed blocker, and the finished weeks kept as archives.
class KivoHolidayEventsManager : public KivoEventManagerBase<KivoHolidayEventsManager, KivoHolidayEventInstance,
                                                             KivoHolidayEventDefinition, KivoHolidayEventArchive>,
                                 public KivoIObjectiveEventManager,
                                 public KivoIMultiRestoreHandler {
    CORVANE_OBJECT(KivoHolidayEventsManager, Behaviour)
  public:
    /// The objectives of one set as the content lists them; never changed at run time.
    struct DealObjectiveSet {
        int32_t maxObjectivesPerWeek = 0;
        std::vector<KivoHolidayEventDealObjective> tutorialDealObjectives;
        std::vector<KivoHolidayEventDealObjective> allDealObjectives;
        std::vector<KivoHolidayEventDealObjective> easyDealObjectives;
        std::vector<KivoHolidayEventDealObjective> challengeObjectives;
    };
    using Objective = KivoHolidayEventDealObjective;
    using ObjectivePtr = std::unique_ptr<KivoHolidayEventDealObjective>;

    static constexpr int32_t NUM_WEEKS_IN_YEAR = 53;
    static constexpr int32_t NUM_DAYS_IN_WEEK = 7;
    static constexpr int32_t REPLAYS_REQUIRED_FOR_EASING = 1;
    static constexpr int32_t SAGA_MAP_BADGE_LEVEL_MIN = 1;
    static constexpr int32_t SAGA_MAP_DECORATION_LEVEL_MIN = 2;
    static constexpr int32_t DEFAULT_CONFIG_BLOCKER_DURATION = 12;
    static constexpr const char* MULTI_RESTORE_KEY = "holiday";
    static constexpr const char* CONFIG_BLOCKER_DURATION_KEY = "sagamap_blocker_duration_hours";
    static constexpr const char* CONFIG_ENDING_SOON_POPUP_TIMER_KEY = "ending_soon_popup_timer";
    static constexpr const char* HOLIDAY_EVENT_IGNORED_COUNTER_KEY = "holidayEventIgnoredCounterKey";
    static constexpr const char* CURRENT_DEAL_OBJECTIVE_PREFIX = "HolidayEventsCurrentDealObjective.";
    static constexpr const char* NUM_REPLAYS_KEY = "HolidayEventsNumReplaysCurrentObjective";
    static constexpr const char* LATEST_DATE_TIME_EVER_KEY = "HolidayEventsLatestDateTimeEver";
    static constexpr const char* DEAL_OBJECTIVE_SET_INDEX_KEY = "HolidayEventsDealObjectiveSetIndex";
    static constexpr const char* HAS_MIGRATED_KEY = "HolidayEventsHasMigratedFromWeeklyEvents";
    static constexpr const char* TUTORIALS_ARE_ACTIVE_KEY = "HolidayEventsTutorialsAreActive";
    static constexpr const char* TUTORIAL_STARTED_DEFINITION_ID_KEY = "HolidayEventsTutorialStartedDefinitionID";
    static const DateTime dateFeatureIntroduced;

    // ---- set in content
    Shared<KivoHolidayEventsData> _holidayEventsData;
    int32_t eventRefreshHour = 0;
    DayOfWeek eventRefreshDayOfWeek = DayOfWeek::Sunday;
    int32_t eventDurationInDays = 7;
    int32_t endingSoonPopupHoursLeft = 24;
    int32_t defaultNumberOfNodes = 50;
    std::vector<int32_t> dealsToBadgeStatus{3, 13, 25, 40, 50};
    std::vector<int32_t> dealsToDecorationNodeStatus{5, 17, 27, 38, 47};
    KivoSagaMapBlockerDefinition defaultBlockerDefinition;
    bool defaultEnableChallengeLevels = false;
    std::vector<int32_t> challengeLevelIndexes;
    Shared<KivoEventsHubSagaMapDefinitions> sagaMapDefinitions;
    float badgeScale = 0.3f;
    Shared<KivoObjectiveHeaderTheme> defaultHeaderTheme;

    // ---- saved
    ObjectivePtr currentDealObjective;
    int32_t numReplaysOfCurrentObjective = 0;
    /// Never goes back with the device clock, so no past week is scheduled again.
    DateTime latestDateTimeEver;
    bool hasMigratedFromWeeklyEvents = false;
    bool tutorialsAreActive = true;
    int32_t tutorialStartedDefinitionID = -1;

    // ---- not saved
    std::vector<DealObjectiveSet> dealObjectivesSets;
    bool hasReplacedWeeklyEventsDealAfterMigration = false;
    bool isWatchingBlockerRVFirstTime = false;
    int32_t firebaseNumberOfNodes = 0;
    std::vector<int32_t> firebaseBadgeLevels;
    std::vector<int32_t> firebaseDecorationLevels;
    KivoSagaMapBlockerDefinition firebaseBlockerDefinition;
    /// Taken at the first update.
    Ref<KivoGameLogic> kivoGameLogic;
    /// Deals the current objective's deal; the framework's own hook only readies the header.
    std::function<void(KivoHolidayEventsManager&, KivoGameLogic&)> holidayDealDealer;
    /// The deal that the level's game began with: its later rounds deal others, and a retry plays this
    /// one again. None until a level is dealt in this run.
    Shared<KivoDealBase> levelDeal;
    /// The map while it is shown; made by a show, gone with the screen.
    Ref<KivoEventsHubSagaMapWorldSpaceController> sagaMapWorldSpaceController;
    /// The active week's map; rebuilt at the first update and at every start.
    Shared<KivoHolidayEventsSagaMapConfigData> sagaMapConfigData;
    /// One badge widget per screen layout, kept once made.
    std::map<KivoEventsHubSagaMapScreenElements*, Ref<KivoEventHubBadgeWidget>> earnedBadgeWidgets;
    std::map<KivoEventsHubSagaMapScreenElements*, Ref<Node>> badgeContainerImageTransforms;

    using KivoEventManagerBase::eventDefinitionCollection;

    KivoHolidayEventsManager();
    ~KivoHolidayEventsManager() override;

    const Shared<KivoHolidayEventsData>& holidayEventsData() const { return _holidayEventsData; }
    int32_t activeDealObjectiveSetIndex() const { return activeDealObjectiveSetIndex_; }
    void SetActiveDealObjectiveSetIndex(int32_t index) { activeDealObjectiveSetIndex_ = index; }
    KivoHolidayEventArchiveCollection* holidayEventArchiveCollection() const { return holidayEventArchiveCollection_; }

    Shared<KivoHolidayEventInstance> activeEvent() const { return GetEventAtIndex(activeEvents, 0); }
    Shared<KivoHolidayEventInstance> upcomingEvent() const { return GetEventAtIndex(upcomingEvents, 0); }
    Shared<KivoHolidayEventInstance> expiredEvent() const { return GetEventAtIndex(expiredEvents, 0); }
    /// The level being played: the active week's progress plus 1, or 0 without one.
    int32_t highestUnlockedLevel() const;
    /// Past the last level when the week has no blocker. Needs an active week.
    int32_t currentBlockerLevel() const;

    // ---- hooks
    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    virtual void OnDealComplete();
    void ClearCurrDeal();

    // ---- queries
    bool IsEventDeal(const Shared<KivoDealBase>& deal) const override;
    Shared<KivoIEventInstance> GetEventForCurrentDeal() const override;
    bool IsEventInProgress() const override;
    bool IsEventViewDisplayed() const override;
    bool IsChallengeLevel(int32_t level) const;
    int32_t GetCurrentWeekIndex() const { return GetWeekIndexForDate(latestDateTimeEver); }
    DayOfWeek GetEventRefreshDayOfWeek() const { return eventRefreshDayOfWeek; }
    Shared<KivoHolidayEventDefinition> GetEventDefinitionFromArchive(const KivoHolidayEventArchive& archive) const;
    int32_t GetNumDealsCompleted() const;
    int32_t GetNumRewardsEarned() const;
    /// The level of the deal being played, from 1. Needs an active week.
    int32_t GetEventDealNumberForAnalytics() const;
    bool NeedsToMigrateDataFromWeeklyEvents() const;
    KivoHolidayEventBadgeStatus GetBadgeStatusForLevel(int32_t progress) const;

    // ---- the schedule
    void UpdateLatestDateTimeEver();
    /// The first refresh weekday strictly after the date's day, at the refresh hour.
    DateTime GetNextRefreshDate(const DateTime& date) const;
    DateTime GetNextRefreshDate() const { return GetNextRefreshDate(latestDateTimeEver); }
    /// The definition of the week's Sunday by id, else the one at the week index's place.
    Shared<KivoHolidayEventDefinition> GetEventDefinitionByStartDate(const DateTime& start) const;
    /// 1 .. 53: weeks from Sunday, the first full week of the year first.
    static int32_t GetWeekIndexForDate(const DateTime& date);

    // ---- the layout
    virtual int32_t GetDefaultNumberOfDealsPerEvent() { return defaultNumberOfNodes; }
    const std::vector<int32_t>& GetDefaultBadgeLevels() const { return dealsToBadgeStatus; }
    const std::vector<int32_t>& GetDefaultDecorationLevels() const { return dealsToDecorationNodeStatus; }
    const KivoSagaMapBlockerDefinition& GetDefaultBlockerDefinition() const { return defaultBlockerDefinition; }
    std::vector<int32_t> GetBadgeLevelsForCurrentEvent() const;
    std::vector<int32_t> GetDecorationLevelsForCurrentEvent() const;
    std::vector<int32_t> GetChallengeLevelsForCurrentEvent();
    KivoSagaMapBlockerDefinition GetBlockerDefinitionForCurrentEvent() const;
    virtual int32_t GetNumDealsForNextEvent();
    virtual std::vector<int32_t> GetBadgeLevelsForNextEvent() { return firebaseBadgeLevels; }
    virtual std::vector<int32_t> GetDecorationLevelsForNextEvent() { return firebaseDecorationLevels; }
    std::vector<int32_t> GetChallengeLevelsForNextEvent();
    const KivoSagaMapBlockerDefinition& GetBlockerDefinitionForNextEvent() const { return firebaseBlockerDefinition; }
    virtual bool AreChallengeLevelsEnabled();
    void SetFirebaseSagaMapValueToDefaultValue();
    /// Settles the next start's layout from remote values; the first bad one is reported and the
    /// whole default layout stands.
    void TryLoadSagaMapRemoteConfigValues() { TryLoadSagaMapRemoteConfigValues(RemoteConfig()); }
    void TryLoadSagaMapRemoteConfigValues(FirebaseRemoteConfig* config);
    /// When a blocker armed now opens.
    DateTime GetNextUnblockTime();

    // ---- deal objectives
    void LoadDealObjectives();
    virtual std::string GetReplacementKeyForObjectiveJSON(const Objective& objective, const std::string& typeName);
    virtual std::string GetReplacementKeyForObjectiveDealNumber(const Objective& objective,
                                                                const std::string& typeName);
    virtual bool IsTutorialActive() { return tutorialsAreActive; }
    /// None when the saved set index names no loaded set.
    virtual const DealObjectiveSet* GetActiveObjectives() const;
    virtual bool UpdateActiveObjectiveType() { return false; }
    virtual std::string GetObjectiveTypeName(int32_t) { return {}; }
    /// A fresh copy of the level's objective (level index = levels won), or none.
    ObjectivePtr GetDealObjective(int32_t levelIndex);
    virtual ObjectivePtr GetChallengeObjective(int32_t levelIndex);
    virtual ObjectivePtr GetEasyDealObjective();
    void AssignNextDealObjective();
    virtual void ReplayOrEaseDealObjective();
    virtual bool AttemptReplaceDealObjectiveInProgress();
    /// Answers whether the number changed.
    virtual bool ReplaceDealNumberIfNeeded(Objective& objective);
    /// A copy of the objective, or what the ad parameters put in its place.
    virtual ObjectivePtr ReplaceDealObjectiveIfNeeded(const Objective& objective, bool& replacementFound);
    virtual int32_t UpdateDealObjectiveStatValue(const Shared<KivoObjectiveGoal>&, int32_t value) { return value; }
    virtual int32_t UpdateDealObjectiveSecondaryStatValue(const Shared<KivoObjectiveGoal>&, int32_t value) {
        return value;
    }
    virtual void UpdateDealObjectiveStringValue(const Shared<KivoObjectiveGoal>&, const std::string&) {}
    /// The block offset of the week of the latest clock reading over the active set's normal list.
    int32_t GetWeekOffset() const;
    bool WillNextDealEase() const { return numReplaysOfCurrentObjective > 0; }
    bool HasCompletedDealObjective() const;
    bool HasCompletedCurrentEventDeal() const;
    void ResetDealObjectiveProgress();
    int32_t GetCurrentDealNumber() const;
    int32_t GetCurrentDealLayout() const;
    virtual bool ShouldAutoCompleteForCurrDealObjective();
    bool ShouldQuickPlayForCurrDealObjective(KivoGameLogic* gameLogic, KivoCard* nextCard);
    virtual void OnCardFlipped(KivoCard& card);
    bool ShouldEvaluateDealObjective() const;
    void EvaluateDealObjective(bool notTriggeredByMove);
    void InitializeUIForCurrentDealObjective();
    bool IsPlayingChallengeLevel() const;

    // ---- the deal's moments
    virtual void OnEventGameDealt();
    virtual bool ShouldHideToolbarToShowHeaderObjective() { return false; }
    /// 1, the challenge header, for an objective carrying the challenge flag; else 0.
    int32_t GetHeaderTypeForCurrentObjective() const {
        return currentDealObjective &&
                       HasFlag(currentDealObjective->objectiveInfo, HolidayEventObjectiveInfo::Challenge)
                   ? 1
                   : 0;
    }
    virtual std::string GetEventTypeString() { return "holiday event"; }
    virtual int32_t GetEndingSoonPopupHoursLeft();
    virtual std::string GetBlockerMessageBoxImagePath() {
        return "Message Box Images/Img_Popup_Icon_MessageBox_level-blocked";
    }

    // ---- the map's configuration
    /// None without an active week.
    Shared<KivoHolidayEventsSagaMapConfigData> CreateSagaMapConfigData();
    HolidayEventBaseNodeConfigData PopulateSagaMapBaseNodeData(const KivoHolidayEventMapTheme& theme) const;
    HolidayEventChallengeNodeConfigData PopulateSagaMapChallengeNodeData(const KivoHolidayEventMapTheme& theme) const;
    std::map<int, Shared<KivoEventsHubSagaMapBadgeNodeConfigData>> PopulateBadgeNodeData() const;
    std::map<int, Shared<SagaMapDecorationNodeConfigData>> PopulateDecorationNodeData(
        const KivoHolidayEventMapTheme& theme) const;
    /// The decoration revealed at the level (the last match of the week's list), or none.
    Shared<Sprite> GetDecorationSpriteByLevel(int32_t level) const;
    bool IsDecorationLevel(int32_t level) const;
    KivoEventsHubSagaMapScreenThemeConfig PopulateSagaMapUIThemeConfig() const;
    void UpdateSagaMapBlockerLevel(KivoEventsHubSagaMapConfigData& config) const;
    void ConfigureSagaMapDataIfNeeded();
    void UpdateSagaMapWithCurrentConfigData();

    // ---- the map screen
    void HandleShowSagaMap(bool unlockNextLevel);
    void ShowSagaMap(bool shouldUnlockNextLevel) { HandleShowSagaMap(shouldUnlockNextLevel); }
    void DismissSagaMap();
    /// The map screen once the map has been shown.
    KivoHolidayEventsHubSagaMapScreenController* sagaMapUIController() const;
    bool IsHolidayEventSagaMapActive() const;
    bool ShouldHidePlayfieldButton() const override;
    void HandleUnlockNewLevel();
    /// Calls back once with whether the celebration played; at once when the won level earns no badge.
    void ShowBadgeEarnedAnimation(Delegate<void(bool)> onCompleted);
    /// A badge's celebration runs on the map now.
    bool IsBadgeEarnedAnimationPlaying() const;
    void OnSagaMapEarnBadgeAnimationCompleted(bool wasPlayed);
    void TransitionSagaMapFromLastLevelToCurrentLevel(Delegate<void()> onComplete);
    void OnSagaMapPlayButtonClicked();
    void OnSagaMapBackButtonClicked();
    virtual void OnSagaMapNodeClicked(int32_t level);
    void OnSagaMapBlockerLevelUpdated();
    void PlayNextLevelOnSagaMap(bool playFromBlockerPrompt);
    void DealNextHolidayEventGame();
    bool ShouldActivateRewardedVideo() const;
    void HandleAdParamsReady();
    void OnAdRewardedPlayLevel();

    // ---- prompts and boxes
    bool AttemptToShowStartupPrompt() override;
    bool AttemptToShowNewEventPrompt();
    bool AttemptToShowEventEndingSoonPrompt();
    bool AttemptToShowEventExpiredPrompt();
    bool CanShowNewEventPrompt() const override;
    bool CanShowEventEndingSoonPrompt() const override;
    bool CanShowEventExpiredPrompt() const override;
    void NewEventPromptPlayNowPressed() override;
    void NewEventPromptTryLaterPressed() override;
    void ShowEventSagaMapBlockerPopup(int32_t level);
    /// A counted handle of the picture under the images resources, or none; the prompt gives it back.
    std::shared_ptr<KivoResourcesAsset<Texture>> LoadMessageBoxImage(const std::string& path);
    /// Built, not shown: the caller shows it.
    KivoMessageBoxController* ShowEventSoftFailPopup(const std::string& popupName);
    KivoMessageBoxController* ShowEventFailedPopup();
    std::string GetDealObjectiveSoftFailPopupBodyText() const;
    virtual std::string GetSoftFailPopupDealObjectiveDescription() const;
    std::string GetDealObjectiveText() const;
    void OnEventDealReset(bool replayingSameDeal);
    void OnDealObjectiveFailed();
    /// Judges the objective on the won game of a holiday deal (a goal measured at the game's end is
    /// measured now); true when it is met, so that the deal may count.
    bool EvaluateDealObjectiveOnGameWon();
    /// The game of a holiday deal is over and did not count, lost or won without its objective: the
    /// deal is cleared and the failed box offers it again, or an easier one.
    void OnDealObjectiveNotMetAtGameEnd();
    /// A retry's deal: the level's own deal again, also when the level was dealt before a restart.
    void DealLevelAgain();
    static std::string FormatSuitToHeaderLabel(KivoCard::Suit suit);

    // ---- sounds and the winning sequence
    void PlayObjectiveHeaderIntroInAudio() override;
    void PlayObjectiveHeaderIntroUpAudio() override;
    void PlayObjectiveVictorySound() override;
    /// Only a counted level: the game's end runs the winning steps whoever won it, and so does each
    /// round's end.
    bool ShouldShowObjectiveWinningSequence() const override { return HasCompletedCurrentEventDeal(); }
    float GetObjectiveWinningSequenceDelay() const override { return 0; }

    // ---- analytics
    /// Adds the week's columns to what others wrote, replacing only the objective's own.
    virtual void PopulatePlayerData(AnalyticsEvent& playerData) const;
    AnalyticsEvent GetHolidayEventsRVTreasureData() const;

    // ---- restore and migration
    bool HandleMultiRestoreParameters(const std::map<std::string, std::string>& parameters) override;
    virtual void MigrateDataFromWeeklyEvents();
    virtual void MigrateActiveEventDataFromWeeklyEvents();

  protected:
    std::string EVENTS_TYPE_PREFIX() const override { return KivoHolidayEventArchiveCollection::HOLIDAY_EVENTS_PREFIX; }
    void CheckForUpcomingEvents() override;
    void CheckForActiveEvents() override;
    void CheckForExpiredEvents() override;
    void HandleEventStarted(const Shared<KivoHolidayEventInstance>& instance) override;
    void HandleEventExpired(const Shared<KivoHolidayEventInstance>& instance) override;
    Shared<KivoHolidayEventInstance> CreateEventInstance(const Shared<KivoHolidayEventDefinition>& definition) override;
    Shared<KivoHolidayEventInstance> CreateEventInstance(DefinitionLookup lookup) override;
    Shared<ArchiveCollection> CreateEventArchives(const std::string& prefix) override;
    void HandleEventSelectedTyped(const Shared<KivoHolidayEventInstance>& instance) override;
    void ShowEventView(std::string_view entryPoint) override;

  private:
    FirebaseRemoteConfig* RemoteConfig() const;
    /// A new week from the start's definition, or none without one.
    Shared<KivoHolidayEventInstance> MakeOccurrence(const DateTime& start);
    KivoObjectiveGoal* currentGoal() const;
    /// The one taken at the first update, else the game manager's.
    KivoGameLogic* GameLogic() const;
    /// Every part as a number, 0 for one that is none; unlike the week's own reader it logs
    /// nothing and keeps no "empty" text.
    static std::vector<int32_t> FormatListOfLevelsFromString(std::string_view text, char divider);

    int32_t activeDealObjectiveSetIndex_ = 0;
    KivoHolidayEventArchiveCollection* holidayEventArchiveCollection_ = nullptr;
    Ref<KivoHolidayEventsHubSagaMapScreenController> sagaMapUIController_;
    std::map<KivoEventsHubSagaMapScreenElements*, Shared<KivoTweenSequenceController>> badgeSequences_;

    void OnSagaMapTransitionCompleted();
    /// Starts the level, or asks through the deal-forfeit popup while a goals deal is played.
    void PlayNextLevelUnlessGoalsDeal(Delegate<void()> play);
};
