#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoIMultiRestoreHandler.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "events/framework/maps/blockers/KivoSagaMapBlockerDefinition.h"
#include "events/framework/maps/screens/KivoEventsHubSagaMapScreenController.h"
#include "events/framework/model/KivoIEventAmbientMusic.h"
#include "events/framework/model/KivoIEventManager.h"
#include "events/travel/KivoTravelEventArchive.h"
#include "events/travel/KivoTravelEventDealObjective.h"
#include "events/travel/KivoTravelEventDefinition.h"
#include "events/travel/KivoTravelEventInstance.h"
#include "events/travel/KivoTravelEventsManagerCommon.h"
#include "events/travel/KivoTravelEventsSagaMapBadgeNodeConfig.h"
#include "events/travel/map/KivoTravelEventsSagaMapConfigData.h"

class KivoEventsHubSagaMapDefinitions;
class FirebaseRemoteConfig;
class KivoEventHubBadgeWidget;
class KivoEventsHubSagaMapScreenController;
class KivoEventsHubSagaMapScreenElements;
class KivoMessageBoxController;
class KivoTravelEventsHubSagaMapScreenController;
class KivoTweenSequenceController;
class Node;
class KivoEventsHubSagaMapWorldSpaceController;
class KivoMusicProviderBaseSO;
class KivoObjectiveGoal;

/// The weekly travel event: an occurrence a week from a set weekday and hour for a set number of
/// days, a level map of objective deals, badges at set levels and timed blockers. Nothing in the
/// game ticks it or deals its deals; a game that runs it calls the first and per-frame updates and
/// deals a deal of type 10 for the current objective (`travelDealDealer`).
class KivoTravelEventsManager
    : public KivoTravelEventsManagerCommon<KivoTravelEventsManager, KivoTravelEventInstance, KivoTravelEventDefinition,
                                           KivoTravelEventArchive, KivoTravelEventDealObjective>,
      public KivoIObjectiveEventManager,
      public KivoIEventAmbientMusic,
      public KivoIMultiRestoreHandler {
    CORVANE_OBJECT(KivoTravelEventsManager, Behaviour)
  public:
    static constexpr KivoDealBase::Type EVENT_DEAL_TYPE = KivoDealBase::Type::TravelEvent;
    static constexpr const char* MULTI_RESTORE_KEY = "travel";
    static constexpr int32_t DEFAULT_NUMBER_OF_NODES = 30;
    static constexpr int32_t DEFAULT_CONFIG_BLOCKER_DURATION = 12;
    static constexpr int32_t MIN_BLOCKER_DURATION = 1;
    static constexpr int32_t MAX_BLOCKER_DURATION = 48;
    static constexpr const char* CONFIG_BLOCKER_DURATION_KEY = "travel_saga_map_blocker_duration_hours";
    static constexpr const char* CONFIG_ENDING_SOON_POPUP_TIMER_KEY = "travel_ending_soon_popup_timer";
    static constexpr int32_t MIN_SAGA_MAP_NUM_NODES = 1;
    static constexpr int32_t MAX_SAGA_MAP_NUM_NODES = 150;
    static constexpr const char* CONFIG_SAGA_MAP_NUMBER_OF_NODES_KEY = "travel_saga_map_total_number_of_nodes";
    static constexpr const char* SAGA_MAP_BADGE_LEVEL_KEY_FORMAT = "travel_saga_map_badge_{0}_level";
    static constexpr int32_t SAGA_MAP_BADGE_LEVEL_MIN = 1;
    static constexpr const char* CONFIG_SAGA_MAP_BLOCKER_LEVEL_DISTANCE_KEY = "travel_saga_map_blocker_level_distance";
    static constexpr const char* CONFIG_SAGA_MAP_BLOCKER_EXCLUDE_START_LEVEL_KEY =
        "travel_saga_map_blocker_exclude_start_level";
    static constexpr const char* EVENTS_PREFIX = "TravelEvents";
    static constexpr const char* DEAL_OBJECTIVE_SET_INDEX_KEY = "TravelEventsDealObjectiveSetIndex";
    /// No week before this is restored.
    static DateTime dateFeatureIntroduced() { return DateTime(2023, 1, 1); }
    static std::vector<int32_t> DefaultBadgeLevels() { return {10, 20, 30}; }

    KivoTravelEventsManager();
    ~KivoTravelEventsManager() override;

    using KivoEventManagerBase::eventDefinitionCollection;
    /// The definitions as content names them; taken as the definitions at creation.
    Shared<KivoTravelEventDefinitionCollectionSO> travelEventDefinitions;

    // ---- editor and code defaults
    int32_t defaultNumberOfNodes = DEFAULT_NUMBER_OF_NODES;
    std::vector<int32_t> dealsToBadgeStatus = DefaultBadgeLevels();
    KivoSagaMapBlockerDefinition defaultBlockerDefinition;
    Shared<KivoEventsHubSagaMapDefinitions> sagaMapDefinitions;
    Ref<KivoEventsHubSagaMapWorldSpaceController> sagaMapWorldSpaceController;
    Shared<KivoTravelEventsSagaMapBadgeNodeConfig> _sagaMapBadgeNodeConfig;
    Shared<KivoMusicProviderBaseSO> musicProvider;
    float badgeScale = 0.3f;
    std::vector<Shared<KivoTravelEventsObjectives>> travelEventObjectives;
    std::vector<Shared<KivoObjectiveGoal>> objectiveGoalsLibrary;
    int32_t activeDealObjectiveSetIndex = 0;
    bool isWatchingBlockerRVFirstTime = false;
    Shared<KivoTravelEventsSagaMapConfigData> sagaMapConfigData;
    /// The values the next occurrence to start takes.
    int32_t firebaseNumberOfNodes = DEFAULT_NUMBER_OF_NODES;
    std::vector<int32_t> firebaseBadgeLevels = DefaultBadgeLevels();
    KivoSagaMapBlockerDefinition firebaseBlockerDefinition;
    /// Corvane's dealing of a deal of type 10 for the current objective; unset, nothing is dealt.
    std::function<void(KivoTravelEventsManager&, KivoGameLogic&)> travelDealDealer;
    /// The deal that the level's game began with: its later rounds deal others, and a retry plays this
    /// one again. None until a level is dealt in this run.
    Shared<KivoDealBase> levelDeal;

    const Shared<KivoTravelEventsSagaMapBadgeNodeConfig>& sagaMapBadgeNodeConfig() const {
        return _sagaMapBadgeNodeConfig;
    }
    KivoTravelEventArchiveCollection& travelEventArchiveCollection() const {
        return static_cast<KivoTravelEventArchiveCollection&>(eventArchiveCollectionTyped());
    }
    /// The map screen overlay once the map has been shown.
    KivoEventsHubSagaMapScreenController* sagaMapUIController() const;
    void SetDefinitions(Shared<KivoTravelEventDefinitionCollectionSO> collection);

    // ---- the framework's chains
    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    // ---- schedule and remote values
    int32_t GetNumberOfDealsPerEvent() const { return defaultNumberOfNodes; }
    int32_t GetDefaultNumberOfDealsPerEvent() const { return defaultNumberOfNodes; }
    int32_t GetNumDealsForNextEvent() const { return firebaseNumberOfNodes; }
    const std::vector<int32_t>& GetDefaultBadgeLevels() const { return dealsToBadgeStatus; }
    const std::vector<int32_t>& GetBadgeLevelsForNextEvent() const { return firebaseBadgeLevels; }
    const KivoSagaMapBlockerDefinition& GetDefaultBlockerDefinition() const { return defaultBlockerDefinition; }
    const KivoSagaMapBlockerDefinition& GetBlockerDefinitionForNextEvent() const { return firebaseBlockerDefinition; }
    int32_t GetNumDealsCompleted() const;
    int32_t GetNumRewardsEarned() const;
    /// Reads the level count, badge levels and blocker rules for the occurrence about to start;
    /// any value out of range puts all three back to the defaults.
    void TryLoadSagaMapRemoteConfigValues();
    /// With these remote values; none reads every default.
    void TryLoadSagaMapRemoteConfigValues(FirebaseRemoteConfig* remote);
    void SetFirebaseSagaMapValueToDefaultValue();
    std::string GetEventTypeString() const override { return "travel event"; }
    bool ShouldUseFirebaseDataForEventParameters() const { return true; }

    // ---- objectives
    const std::vector<KivoTravelEventDealObjective>* GetActiveObjectives() const;
    /// None, logged, for a missing or empty set.
    const std::vector<KivoTravelEventDealObjective>* GetAllDealObjectives(int32_t index) const;
    virtual bool UpdateActiveObjectiveType() { return false; }
    /// A copy of a random objective of the active set; none, logged, when the set has none.
    std::unique_ptr<KivoTravelEventDealObjective> GetDealRandomObjective() const;
    Shared<KivoObjectiveGoal> GetObjectiveGoalFromGoalID(int32_t goalId) const;
    const std::vector<Shared<KivoObjectiveGoal>>& GetObjectiveGoalsLibrary() const { return objectiveGoalsLibrary; }
    void AssignNextDealObjective();
    bool ShouldPrepareForObjectiveIntroAnimation() const { return highestUnlockedLevel() < 2; }
    bool ShouldPlayObjectiveIntroAnimation() const { return highestUnlockedLevel() <= 1 && IsPlayingEventDeal(); }

    // ---- deals and progress
    virtual void OnEventGameDealt();
    void DealNextTravelEventGame();
    virtual void OnDealComplete();
    virtual void ReplayOrEaseDealObjective();
    /// Deals the travel deal of the current objective through the game's dealer.
    void DealTravelEventDeal();
    /// A retry's deal: the level's own deal again, also when the level was dealt before a restart.
    void DealLevelAgain();

    // ---- badges
    KivoTravelEventBadgeStatus GetBadgeStatusForLevel(int32_t level) const;
    const std::vector<int32_t>& GetBadgeLevelsForCurrentEvent() const;

    // ---- blockers and videos
    int32_t currentBlockerLevel() const;
    const KivoSagaMapBlockerDefinition& GetBlockerDefinitionForCurrentEvent() const;
    void UpdateSagaMapBlockerLevel(KivoEventsHubSagaMapConfigData& config) const;
    DateTime GetNextUnblockTime() const;
    bool ShouldActivateRewardedVideo() const;
    void HandleAdParamsReady();
    /// The blocker's video: asked for once a showing, while no earlier ad is still settling.
    void PlayNextLevelOnSagaMap(bool playFromBlockerPrompt);
    void OnAdRewardedPlayLevel();

    // ---- the map's configuration
    /// None without an active occurrence.
    Shared<KivoTravelEventsSagaMapConfigData> CreateSagaMapConfigData();
    std::map<int, Shared<KivoEventsHubSagaMapBadgeNodeConfigData>> PopulateBadgeNodeData() const;
    const TravelEventsBaseNodeConfigData* PopulateSagaMapBaseNodeData(const KivoTravelEventMapTheme& theme) const {
        return &theme.nodeConfigThemeData;
    }

    // ---- prompts
    bool AttemptToShowStartupPrompt() override;
    bool AttemptToShowNewEventPrompt();
    bool AttemptToShowEventEndingSoonPrompt();
    bool AttemptToShowEventExpiredPrompt() override;
    bool CanShowNewEventPrompt() const override;
    bool CanShowEventEndingSoonPrompt() const override;
    bool CanShowEventExpiredPrompt() const override;
    int32_t GetEndingSoonPopupHoursLeft() const;
    void NewEventPromptPlayNowPressed() override;
    void NewEventPromptTryLaterPressed() override;
    void ShowEventSagaMapBlockerPopup(int32_t level);
    virtual std::string GetBlockerMessageBoxImagePath() const {
        return "Message Box Images/Img_Popup_Icon_MessageBox_city_constructionblocker";
    }
    /// The out-of-moves box of a travel deal, built and not yet shown.
    KivoMessageBoxController* ShowEventNoMoreMovesPopup(const std::string& analyticsName);
    std::string GetDealObjectiveSoftFailPopupBodyText() const;
    std::string GetDealObjectiveText() const;
    virtual std::string GetSoftFailPopupDealObjectiveDescription() const;

    // ---- the map screen
    void ShowSagaMap(bool unlockNextLevel) { HandleShowSagaMap(unlockNextLevel); }
    void HandleShowSagaMap(bool unlockNextLevel);
    void DismissSagaMap();
    bool IsTravelEventSagaMapActive() const;
    bool IsEventViewDisplayed() const override;
    bool ShouldHidePlayfieldButton() const override { return IsEventViewDisplayed(); }
    void OnSagaMapPlayButtonClicked();
    void OnSagaMapBackButtonClicked();
    virtual void OnSagaMapNodeClicked(int32_t level);
    void OnSagaMapBlockerLevelUpdated();
    void ConfigureSagaMapDataIfNeeded();
    void UpdateSagaMapWithCurrentConfigData();
    KivoEventsHubSagaMapScreenThemeConfig PopulateSagaMapUIThemeConfig() const;
    void HandleUnlockNewLevel();
    /// Calls back with whether the celebration played; at once when the won level earns no badge.
    void ShowBadgeEarnedAnimation(Delegate<void(bool)> onCompleted);
    /// While a layout's badge is still on its way to the rewards button.
    bool IsBadgeEarnedAnimationPlaying() const { return !badgeSequences_.empty(); }
    void OnSagaMapEarnBadgeAnimationCompleted(bool wasPlayed);
    void TransitionSagaMapFromLastLevelToCurrentLevel(Delegate<void()> onComplete);

    // ---- music and sounds
    const MusicTrack* GetMusicTrack() const override;
    void LoadMusicProviderIfAny() override;
    void SetupAdditionalLogicForNextMusicTrack() override {}
    void HandlePlayMusic() override;
    void HandleStopMusic() override;
    void HandlePauseMusic() override;
    void PlayObjectiveHeaderIntroInAudio() override;
    void PlayObjectiveHeaderIntroUpAudio() override;
    void PlayObjectiveVictorySound() override;
    bool ShouldShowObjectiveWinningSequence() const override { return false; }
    float GetObjectiveWinningSequenceDelay() const override { return 0; }

    // ---- analytics
    /// Adds the week's columns to what others wrote, replacing only the objective's own.
    virtual void PopulatePlayerData(AnalyticsEvent& playerData) const;
    AnalyticsEvent GetTravelEventsRVTreasureData() const;
    int32_t GetEventDealNumberForAnalytics() const;

    // ---- restore
    bool HandleMultiRestoreParameters(const std::map<std::string, std::string>& parameters) override;
    void RestoreEventWeeks(int32_t weeksToRestore, int32_t weeksToOffset);

  protected:
    void OnCreated() override;
    std::string EVENTS_TYPE_PREFIX() const override { return EVENTS_PREFIX; }
    std::string ManagerName() const override { return "KivoTravelEventsManager"; }
    std::string MissingHeaderThemeMessage() const override;

    Shared<KivoTravelEventInstance> CreateEventInstance(const Shared<KivoTravelEventDefinition>& definition) override;
    Shared<KivoTravelEventInstance> CreateEventInstance(DefinitionLookup lookup) override;
    Shared<ArchiveCollection> CreateEventArchives(const std::string& prefix) override;
    void HandleEventSelectedTyped(const Shared<KivoTravelEventInstance>& instance) override;
    void HandleEventStarted(const Shared<KivoTravelEventInstance>& instance) override;
    void HandleEventExpired(const Shared<KivoTravelEventInstance>& instance) override;
    void ShowEventView(std::string_view entryPoint) override;
    void DismissEventMap() override;

  private:
    bool ValidateRemoteSagaMapValues(FirebaseRemoteConfig* remote);
    /// A deal of the event at the table is taken off it as its week ends or the next one begins; the
    /// table's game goes on without it.
    void TakeDealInPlayOffTheTable();
    void OnSagaMapTransitionCompleted();

    Ref<KivoTravelEventsHubSagaMapScreenController> sagaMapUIController_;
    std::map<KivoEventsHubSagaMapScreenElements*, Ref<KivoEventHubBadgeWidget>> earnedBadgeWidgets;
    std::map<KivoEventsHubSagaMapScreenElements*, Ref<Node>> badgeContainerImageTransforms;
    std::map<KivoEventsHubSagaMapScreenElements*, Shared<KivoTweenSequenceController>> badgeSequences_;
};
