#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/cards/KivoCard.h"
#include "core/app/KivoIMultiRestoreHandler.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "events/framework/maps/buttons/KivoEventsHubSagaMapNodeButtonBase.h"
#include "events/framework/maps/screens/KivoEventsHubSagaMapScreenController.h"
#include "events/framework/model/KivoIEventAmbientMusic.h"
#include "events/framework/model/KivoIEventManager.h"
#include "events/souvenir/KivoTravelSouvenirEventArchive.h"
#include "events/souvenir/KivoTravelSouvenirEventDealObjective.h"
#include "events/souvenir/KivoTravelSouvenirEventDefinition.h"
#include "events/souvenir/KivoTravelSouvenirEventInstance.h"
#include "events/souvenir/KivoTravelSouvenirTokenAnimationParameters.h"
#include "events/travel/KivoTravelEventsManagerCommon.h"
#include "events/travel/map/KivoTravelEventsSagaMapConfigData.h"
#include "events/travel/map/KivoTravelSouvenirSagaMapBlockerDefinition.h"
#include "util/assets/KivoAssetDefinitions.h"

class FirebaseRemoteConfig;
class KivoEventObjectiveScheduledCollectionBase;
class KivoLayout;
class KivoMessageBoxController;
class KivoMusicProviderBaseSO;
class KivoObjectiveGoal;
class KivoEventsHubSagaMapWorldSpaceController;
class KivoTravelSouvenirEventsHubSagaMapScreenController;
class KivoTravelSouvenirEventsSagaMapConfigData;
class KivoTweenSequenceController;
class KivoCardStack;
class KivoTouchCardGroup;
class KivoTravelSouvenirCardToken;
class KivoTweenerBase;
class RectTransform;
class Template;
namespace Kivo::Scripts::Events::TravelEvents {
class KivoTravelSouvenirAirplane;
}

/// The weekly souvenir event: the travel event's twin whose objective deals hide tokens on some
/// cards, to be found by turning them face up. It can be switched off remotely, follows a fixed
/// objective schedule that ad parameters may override per deal, and starts its deals without
/// first showing its map. Nothing in the game ticks it; a game that runs it calls the first and
/// per-frame updates and deals a deal of type 11 for the current objective (`souvenirDealDealer`).
class KivoTravelSouvenirEventsManager
    : public KivoTravelEventsManagerCommon<KivoTravelSouvenirEventsManager, KivoTravelSouvenirEventInstance,
                                           KivoTravelSouvenirEventDefinition, KivoTravelSouvenirEventArchive,
                                           KivoTravelSouvenirEventDealObjective>,
      public KivoIObjectiveEventManager,
      public KivoIEventAmbientMusic,
      public KivoIMultiRestoreHandler {
    CORVANE_OBJECT(KivoTravelSouvenirEventsManager, Behaviour)
  public:
    static constexpr KivoDealBase::Type EVENT_DEAL_TYPE = KivoDealBase::Type::TravelSouvenirEvent;
    static constexpr int32_t NUM_WEEKS_IN_YEAR = 53;
    static constexpr int32_t NUM_DAYS_IN_WEEK = 7;
    static constexpr int32_t DEFAULT_NUMBER_OF_NODES = 30;
    static constexpr int32_t DEFAULT_CONFIG_BLOCKER_DURATION = 12;
    static constexpr const char* MULTI_RESTORE_KEY = "travelSouvenir";
    static constexpr float AIRPLANE_TRANSITION_GAME_WON_DELAY = 0.25f;
    static constexpr float AIRPLANE_FADE_OUT_DURATION = 0.2f;
    static constexpr float AIRPLANE_FLY_DURATION = 1.0f;
    static constexpr float TOGGLE_TOOLBAR_LANDSCAPE_DELAY = 0.45f;
    static constexpr const char* EVENTS_PREFIX = "TravelSouvenirEvents";
    static constexpr const char* DEAL_OBJECTIVE_SET_INDEX_KEY = "TravelSouvenirEventsDealObjectiveSetIndex";
    static constexpr const char* IS_ENABLED_KEY = "TravelSouvenirEventsEnabled";
    static constexpr const char* SHOULD_SEE_NEW_FEATURE_PROMPT_KEY = "shouldSeeTravelSouvenirNewFeaturePrompt";
    static constexpr const char* CONFIG_IS_ENABLED_KEY = "travel_souvenir_events_enabled";
    static constexpr const char* REPLACEMENT_KEY_FORMAT = "replaceTravelSouvenir{0}_{1}";
    static std::vector<int32_t> DefaultBadgeLevels() { return {10, 20, 30}; }

    KivoTravelSouvenirEventsManager();
    ~KivoTravelSouvenirEventsManager() override;

    using KivoEventManagerBase::eventDefinitionCollection;
    /// The definitions as content names them; taken as the definitions at creation.
    Shared<KivoTravelSouvenirEventDefinitionCollectionSO> travelSouvenirEventDefinitions;

    // ---- editor and code defaults
    const bool DEFUALT_IS_TRAVEL_SOUVENIR_ENABLED = true;
    int32_t defaultNumberOfNodes = DEFAULT_NUMBER_OF_NODES;
    std::vector<int32_t> dealsToBadgeStatus = DefaultBadgeLevels();
    KivoTravelSouvenirSagaMapBlockerDefinition defaultBlockerDefinition;
    /// The map definitions' resource path, loaded afresh each time the map is built.
    KivoStringBackedAsset sagaMapDefinitions;
    Shared<KivoMusicProviderBaseSO> musicProvider;
    std::vector<Shared<KivoEventObjectiveScheduledCollectionBase>> travelEventObjectives;
    std::vector<Shared<KivoObjectiveGoal>> objectiveGoalsLibrary;
    int32_t activeDealObjectiveSetIndex = 0;
    bool isWatchingBlockerRVFirstTime = false;
    Shared<KivoTravelSouvenirTokenAnimationParameters> tokenAnimationParameters;
    bool isTravelSouvenirEventEnabled = false;
    bool firebaseIsTravelSouvenirEnabled = false;
    bool shouldSeeTravelSouvenirNewFeaturePrompt = false;
    /// Corvane's dealing of a deal of type 11 for the current objective; unset, nothing is dealt.
    std::function<void(KivoTravelSouvenirEventsManager&, KivoGameLogic&)> souvenirDealDealer;
    /// The deal that the level's game began with: its later rounds deal others, and a retry plays this
    /// one again. None until a level is dealt in this run.
    Shared<KivoDealBase> levelDeal;

    KivoTravelSouvenirEventArchiveCollection& travelSouvenirEventArchiveCollection() const {
        return static_cast<KivoTravelSouvenirEventArchiveCollection&>(eventArchiveCollectionTyped());
    }
    void SetDefinitions(Shared<KivoTravelSouvenirEventDefinitionCollectionSO> collection);

    // ---- the framework's chains
    bool IsFeatureEnabled() const override { return isTravelSouvenirEventEnabled; }
    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    bool ShouldDismissEventsHubOnEventSelected(const Shared<KivoIEventInstance>&) const override { return false; }

    // ---- whether the event is on
    /// Reads the remote switch; the game manager calls it once saved data is loaded.
    void LoadFirebaseRemoteConfigData();
    void LoadFirebaseRemoteConfigData(FirebaseRemoteConfig* remote);
    bool HasUserStartedActiveEvent() const;
    virtual bool ShouldEnableTravelSouvenirEvents() const;
    /// Off: the running occurrence expires and every list is emptied.
    void UpdateTravelSouvenirEventAvailability();
    virtual DateTime dateFeatureIntroduced() const { return DateTime(2024, 1, 1); }
    virtual bool ShouldUseFirebaseDataForEventParameters() const { return true; }

    // ---- schedule
    int32_t GetNumberOfDealsPerEvent() const { return defaultNumberOfNodes; }
    int32_t GetDefaultNumberOfDealsPerEvent() const { return defaultNumberOfNodes; }
    virtual int32_t GetNumDealsForNextEvent() const { return defaultNumberOfNodes; }
    const std::vector<int32_t>& GetDefaultBadgeLevels() const { return dealsToBadgeStatus; }
    virtual const std::vector<int32_t>& GetBadgeLevelsForNextEvent() const { return dealsToBadgeStatus; }
    const KivoTravelSouvenirSagaMapBlockerDefinition& GetDefaultBlockerDefinition() const {
        return defaultBlockerDefinition;
    }
    virtual const KivoTravelSouvenirSagaMapBlockerDefinition& GetBlockerDefinitionForNextEvent() const {
        return defaultBlockerDefinition;
    }
    int32_t GetNumDealsCompleted() const;
    int32_t GetNumRewardsEarned() const;
    std::string GetEventTypeString() const override { return "travel event"; }

    // ---- objectives
    virtual std::unique_ptr<KivoTravelSouvenirEventDealObjective> CreateDealObjective() const {
        return std::make_unique<KivoTravelSouvenirEventDealObjective>();
    }
    /// The schedule at the active set index; none past the list.
    virtual const KivoEventObjectiveScheduledCollectionBase* GetActiveObjectives() const;
    virtual bool UpdateActiveObjectiveType() { return false; }
    virtual std::string GetObjectiveTypeName(int32_t /*setIndex*/) const { return {}; }
    virtual std::string GetReplacementKeyForObjective(const KivoDealObjectiveBase& objective,
                                                      const std::string& typeName) const;
    /// The ad parameter's objective when it names another goal or deal, else a copy of `objective`.
    std::unique_ptr<KivoTravelSouvenirEventDealObjective> ReplaceDealObjectiveIfNeeded(
        const KivoTravelSouvenirEventDealObjective& objective, bool& replacementFound) const;
    /// This week's objective for the next level, or its replacement; none without a schedule entry.
    std::unique_ptr<KivoTravelSouvenirEventDealObjective> GetDealCurrentObjective() const;
    /// The next level's objective of a random scheduled week, or its replacement.
    std::unique_ptr<KivoTravelSouvenirEventDealObjective> GetAlternativeDealCurrentObjective() const;
    Shared<KivoObjectiveGoal> GetObjectiveGoalFromGoalID(int32_t goalId) const;
    const std::vector<Shared<KivoObjectiveGoal>>& GetObjectiveGoalsLibrary() const { return objectiveGoalsLibrary; }
    void AssignNextDealObjective();
    virtual bool AttemptReplaceDealObjectiveInProgress();
    std::string GetCurrentDealSchedule() const;
    bool ShouldPrepareForObjectiveIntroAnimation() const { return highestUnlockedLevel() < 2; }
    bool ShouldPlayObjectiveIntroAnimation() const { return highestUnlockedLevel() <= 1 && IsPlayingEventDeal(); }
    virtual Shared<KivoObjectiveHeaderTheme> GetHeaderThemeForCurrentDealObjective() const {
        return defaultHeaderTheme;
    }
    void InitializeUIForCurrentDealObjective();
    /// A card's id among 1 to 52: rank + 13 x (suit - 1).
    virtual int32_t GetUniqueCardId(const KivoCard& card) const;
    static int32_t CardIdOf(KivoCard::Rank rank, KivoCard::Suit suit) {
        return int32_t(rank) + 13 * (int32_t(suit) - 1);
    }

    // ---- tokens
    static constexpr size_t CARD_TOKEN_POOL_CAPACITY = 5;
    /// The card token's template; unset, it is loaded at the next deal from `travelSouvenirCardTokenPath`.
    Shared<Template> cardTokenTemplate;
    std::map<int32_t, Ref<KivoTravelSouvenirCardToken>> cardTokenInstances;
    /// Detached, inactive tokens kept for the next deal; never more than the capacity.
    std::vector<Ref<KivoTravelSouvenirCardToken>> cardTokenPool;

    /// A token on every token card of a souvenir objective, listening for them to turn.
    void AttachTokensToCards();
    void AttachToken(int32_t cardId, KivoCard& card);
    /// Also from a coin's end action while tokens are being removed: such a nested call is ignored.
    void RemoveAllTokens(bool clearPool);
    void CancelTokenAnimations();
    /// Coins on their way to the header.
    int32_t GetNumTokenAnimationsInProgress() const;
    /// The longest time a running coin animation still needs; 0 without one.
    float GetLongestTokenAnimationTimeLeft() const;
    bool IsTopCardToken(const KivoCardStack* stack) const;
    /// Lifting cards off a face-down token card flashes its token before the card turns.
    void OnCardsDragStarted(KivoTouchCardGroup& group);
    void OnTokenRevealed(int32_t cardId, int32_t tokensFound, int32_t tokenCards);
    void OnTokenHidden(int32_t cardId, int32_t tokensFound, int32_t tokenCards);
    /// A coin landed (or was cancelled): the header counts it.
    void OnTokenAnimationComplete();
    /// A new layout moves the header the coins fly to: they land at once.
    void HandleScreenSizeChanged(const KivoLayout& layout);

    // ---- the airplane
    Shared<KivoTweenerBase> airplaneTransitionTweener;
    bool IsTransitionPlaying() const { return airplaneTransitionTweener != nullptr; }
    void StartAirplaneTransition(Kivo::Scripts::Events::TravelEvents::KivoTravelSouvenirAirplane& airplane,
                                 RectTransform& rect, float initialDelay, float canvasWidth,
                                 Delegate<void()> showAction);

    // ---- deals and progress
    virtual void OnEventGameDealt();
    /// An interstitial first; either way the airplane and then the deal.
    void StartDealWithoutSagaMap();
    void ShowAirplaneTransitionBeforeDeal();
    void DealNextTravelEventGame();
    /// Deals the souvenir deal of the current objective through the game's dealer.
    void DealTravelSouvenirEventDeal();
    /// A retry's deal: the level's own deal again, also when the level was dealt before a restart.
    void DealLevelAgain();
    virtual void OnDealComplete();
    virtual void ReplayOrEaseDealObjective();

    // ---- badges and blockers
    KivoTravelSouvenirEventBadgeStatus GetBadgeStatusForLevel(int32_t level) const;
    const std::vector<int32_t>& GetBadgeLevelsForCurrentEvent() const;
    int32_t currentBlockerLevel() const;
    const KivoTravelSouvenirSagaMapBlockerDefinition& GetBlockerDefinitionForCurrentEvent() const;
    void UpdateSagaMapBlockerLevel(KivoEventsHubSagaMapConfigData& config) const;
    DateTime GetNextUnblockTime() const;
    bool ShouldActivateRewardedVideo() const;
    void HandleAdParamsReady();
    const TravelSouvenirEventsBaseNodeConfigData* PopulateSagaMapBaseNodeData(
        const KivoTravelSouvenirEventMapTheme& theme) const {
        return &theme.nodeConfigThemeData;
    }

    // ---- prompts and texts
    /// The new-event prompt, else the ending-soon one; the game manager tries the expired one itself.
    bool AttemptToShowStartupPrompt() override;
    bool AttemptToShowNewEventPrompt();
    bool AttemptToShowEventEndingSoonPrompt();
    bool CanShowEventEndingSoonPrompt() const override;
    /// Owed to an existing user whose running week is untouched and has shown no start prompt.
    bool CanShowTravelSouvenirNewFeaturePrompt() const;
    /// Counts as the week's event-started popup.
    bool AttemptToShowSouvenirNewFeaturePopup();
    void ShowSouvenirNewFeaturePopup();
    void NewFeaturePromptPlayNowPressed();
    /// Attempted weeks open on their map; new ones start a deal.
    bool ShouldShowSagamapFromEventsHub(const Shared<KivoTravelSouvenirEventInstance>& instance) const {
        return instance && instance->HasEventBeenAttempted();
    }
    bool AttemptToShowEventExpiredPrompt() override;
    int32_t GetEndingSoonPopupHoursLeft() const { return endingSoonPopupHoursLeft; }
    /// Starts the deal, asking first when a goals deal would be given up.
    void NewEventPromptPlayNowPressed() override;
    void NewEventPromptTryLaterPressed() override;
    /// The out-of-moves box of a souvenir deal, built and not yet shown.
    KivoMessageBoxController* ShowEventNoMoreMovesPopup(const std::string& analyticsName);
    std::string GetDealObjectiveSoftFailPopupBodyText() const;
    std::string GetDealObjectiveText() const;
    virtual std::string GetSoftFailPopupDealObjectiveDescription() const;
    virtual std::string GetBlockerMessageBoxImagePath() const {
        return "Message Box Images/Img_Popup_Icon_MessageBox_city_constructionblocker";
    }

    // ---- the map
    /// Made on the first showing, forgotten when the map controller is destroyed.
    Ref<KivoTravelSouvenirEventsHubSagaMapScreenController> sagaMapUIController;
    Ref<KivoEventsHubSagaMapWorldSpaceController> sagaMapWorldSpaceController;
    Shared<KivoTweenSequenceController> kivoTweenBadgeSequenceController;

    void ShowSagaMap(bool unlockNextLevel, bool showTransition) { HandleShowSagaMap(unlockNextLevel, showTransition); }
    void HandleShowSagaMap(bool unlockNextLevel, bool showTransition);
    void OnSagaMapTransitionInComplete(bool unlockNextLevel);
    void DismissSagaMap();
    /// A new configuration on every call; only a map without one is configured with it.
    Shared<KivoTravelSouvenirEventsSagaMapConfigData> ConfigureSagaMapDataIfNeeded();
    Shared<KivoTravelSouvenirEventsSagaMapConfigData> CreateSagaMapConfigData() const;
    /// Empty looks: the souvenir shop nodes draw themselves.
    std::map<int, Shared<KivoEventsHubSagaMapBadgeNodeConfigData>> PopulateBadgeNodeData() const;
    void UpdateSagaMapWithCurrentConfigData(const Shared<KivoTravelSouvenirEventsSagaMapConfigData>& config);
    KivoEventsHubSagaMapScreenThemeConfig PopulateSagaMapUIThemeConfig() const;
    void SagaMapWorldSpaceControllerOnOnSagaMapDestroyed();
    void CleanupSagaMap();
    bool IsTravelSouvenirEventSagaMapActive() const;
    bool IsEventViewDisplayed() const override;
    bool ShouldHidePlayfieldButton() const override;
    void HandleUnlockNewLevel();
    void ShowBadgeEarnedAnimation(Delegate<void(bool)> onCompleted);
    void OnSagaMapEarnBadgeAnimationCompleted(bool wasPlayed);
    void OnBadgeEarnedAnimationCompleted();
    /// A souvenir shop whose button shows its level as Achieved is drawn as a plain node.
    bool HasShopNodeBeenAchieved(KivoEventsHubSagaMapNodeButtonBase::NodeType type,
                                 const KivoEventsHubSagaMapNodeButtonBase* activeButton, int32_t level) const;
    void AttemptStopSagaMapBadgeTweeners();
    void OnSagaMapPlayButtonClicked();
    void OnSagaMapBackButtonClicked();
    void OnSagaMapNodeClicked(int32_t level);
    void PlayNextLevelOnSagaMap(bool playFromBlockerPrompt);
    void OnAdRewardedPlayLevel();
    void OnSagaMapBlockerLevelUpdated();
    void ShowEventSagaMapBlockerPopup(int32_t level);

    // ---- the scrapbook
    /// The souvenir shop just reached plays its coins, then `onComplete` runs.
    void StartTokenShopAnimation(int32_t highestUnlockedLevel, Delegate<void()> onComplete);
    /// True when an open scrapbook began to close; the button that asked does nothing else then.
    bool DismissScrapbook();
    void OnScrapbookSlideInCompleted();
    void OnBadgeToScrapBookAnimationCompleted();

    // ---- winning sequence, sounds and music
    void PlayObjectiveHeaderIntroInAudio() override;
    void PlayObjectiveHeaderIntroUpAudio() override;
    /// After the winning wait.
    void PlayObjectiveVictorySound() override;
    /// Only a counted level: the game's end runs the winning steps whoever won it, and so does each
    /// round's end.
    bool ShouldShowObjectiveWinningSequence() const override { return HasCompletedCurrentEventDeal(); }
    /// The longest coin still flying plus the parameters' `gameWonDelay`.
    float GetObjectiveWinningSequenceDelay() const override;
    const MusicTrack* GetMusicTrack() const override;
    void LoadMusicProviderIfAny() override;
    void SetupAdditionalLogicForNextMusicTrack() override {}
    void HandlePlayMusic() override;
    void HandleStopMusic() override;
    void HandlePauseMusic() override;

    // ---- analytics
    /// Adds the event's columns to what others wrote, replacing only the objective's own.
    virtual void PopulatePlayerData(AnalyticsEvent& playerData) const;
    AnalyticsEvent GetTravelEventsRVTreasureData() const;
    int32_t GetEventDealNumberForAnalytics() const;

    // ---- restore
    /// Weeks before the souvenir event existed go to the travel manager.
    bool HandleMultiRestoreParameters(const std::map<std::string, std::string>& parameters) override;

  protected:
    void OnCreated() override;
    std::string EVENTS_TYPE_PREFIX() const override { return EVENTS_PREFIX; }
    std::string ManagerName() const override { return "KivoTravelSouvenirEventsManager"; }
    std::string MissingHeaderThemeMessage() const override;

    Shared<KivoTravelSouvenirEventInstance> CreateEventInstance(
        const Shared<KivoTravelSouvenirEventDefinition>& definition) override;
    Shared<KivoTravelSouvenirEventInstance> CreateEventInstance(DefinitionLookup lookup) override;
    Shared<ArchiveCollection> CreateEventArchives(const std::string& prefix) override;
    void HandleEventSelectedTyped(const Shared<KivoTravelSouvenirEventInstance>& instance) override;
    void HandleEventStarted(const Shared<KivoTravelSouvenirEventInstance>& instance) override;
    void HandleEventExpired(const Shared<KivoTravelSouvenirEventInstance>& instance) override;
    void ShowEventView(std::string_view entryPoint) override;
    void DismissEventMap() override;

  private:
    bool removingTokens_ = false;
    /// A deal of the event at the table is taken off it as its week ends or the next one begins; the
    /// table's game goes on without it.
    void TakeDealInPlayOffTheTable();
    /// The blocker's level is not saved and no map is kept between showings: the active week's
    /// is set where it starts and when a run resumes it, so a win onto it arms its timer.
    void UpdateActiveBlockerLevel();
    /// Shows the map, or deals, once the airplane has crossed.
    void ShowAirplane(float initialDelay, Delegate<void()> showAction);
};
