#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/logic/TavoLastMatchResult.h"
#include "cardtable/logic/TavoSuspendedGame.h"
#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"
#include "leagues/config/TavoLeaguesHistoryArchive.h"
#include "services/notifications/KivoINotificationProvider.h"
#include "util/localization/LocKey.h"

class DataAsset;
class KivoDealBase;
class KivoGameLogic;
class KivoISaveable;
class TavoBotParametersDataAsset;
class TavoLeaguesBotParameterOverride;
class Sprite;
class TavoDealDataAsset;
class TavoIBotDefinition;
class TavoILeaguesGameLogic;
class TavoILeaguesSuspendGameLogic;
class TavoLeaguesChampionsManager;
class TavoLeaguesConfiguration;
class TavoLeaguesDynamicDifficultyManager;
class TavoLeaguesParticipantData;
class TavoLeaguesParticipantDefinition;
class TavoLeaguesPointsAllocationManager;
class TavoLeaguesRematchManager;
class TavoLeaguesRulesetManager;
class TavoLeaguesSeasonsManager;
class TavoLeaguesTierDefinition;
class TavoLeaguesUIManager;
class TavoLeaguesAudioHooks;
struct KivoAudioHook;
enum class TavoLeaguesAudioType;
class TavoScriptedDealCollection;
class TavoSpecialOpponentManager;

/// The offline league ladder: the user climbs the tiers and plays four-seat games against computer
/// participants whose standings are kept here and simulated once a day. The game derives its own.
class TavoLeaguesManager : public KivoSingletonManagerBehaviour<TavoLeaguesManager>, public KivoINotificationProvider {
    CORVANE_OBJECT(TavoLeaguesManager, KivoSingletonManagerBehaviour<TavoLeaguesManager>)
  public:
    using TavoSuspendedGameData = TavoSuspendedGame::TavoISuspendedGameData;
    using ParticipantList = std::vector<Shared<TavoLeaguesParticipantData>>;
    using DefinitionList = std::vector<Shared<TavoLeaguesParticipantDefinition>>;

    struct AllParticipantData {
        int humanPlayerCurrentLeagueTier = 0;
        Shared<TavoLeaguesParticipantData> humanPlayerParticipantData;
        ParticipantList activeLeaguesPlayers;
        DefinitionList botsSeenByPlayer;
        DefinitionList botsPromotedSeenByPlayer;
        ParticipantList sortedParticipantsInTier;
    };

    struct RequestedBotRequirements {
        static constexpr int DEFAULT = 0;
        static constexpr int DAILY_TOURNAMENT = 1;
        int botSource = DEFAULT;
        RequestedBotRequirements() = default;
        explicit RequestedBotRequirements(int source) : botSource(source == 1 ? DAILY_TOURNAMENT : DEFAULT) {}
    };

    enum class LeaguesAnimationConditions { None = 0, DidPromote = 1, IsTopMaxThree = 2, EndGameFlow = 3 };

    // ---- constants
    static constexpr int IDEAL_RANK_ABOVE_MIN = -5;
    static constexpr int IDEAL_RANK_ABOVE_MAX = -3;
    static constexpr int IDEAL_RANK_BELOW_MIN = 1;
    static constexpr int IDEAL_RANK_BELOW_MAX = 5;
    static constexpr float POINTS_VARIANCE_RATIO = 0.5f;
    static constexpr int GRANDMASTER_STARTING_TIER = 19;
    static constexpr int NUM_PLAYERS_PER_LEAGUE_GAME_DEFAULT = 4;

    static constexpr const char* SELECTED_TRACK_KEY = "SelectedAlternateLeaguesStartingDealsTrackId";
    static constexpr const char* CURRENT_TIER_INDEX_KEY = "CurrentTierIndex";
    static constexpr const char* CURRENT_TIER_PARTICIPANT_DATA_KEY = "CurrentTierParticipantData_{0}";
    static constexpr const char* CURRENT_GAME_PLAYER_IDS_KEY = "CurrentLeaguesGamePlayerIDs_{0}";
    static constexpr const char* BOTS_SEEN_COUNT_KEY = "BotsSeenByPlayerCount";
    static constexpr const char* BOTS_SEEN_LIST_KEY = "BotsSeenByPlayerList_{0}";
    static constexpr const char* BOTS_PROMOTED_COUNT_KEY = "BotsPromotedAbovePlayerCount";
    static constexpr const char* BOTS_PROMOTED_LIST_KEY = "BotsPromotedAbovePlayerList_{0}";
    static constexpr const char* STARTING_DEALS_INDEX_KEY = "LeaguesStartingDealsIndex";
    static constexpr const char* HAS_COMPLETED_TUTORIAL_KEY = "LeaguesHasCompletedTutorialGame";
    static constexpr const char* DAILY_BOT_PROGRESS_DATE_KEY = "LeaguesDailyBotProgressDate";
    static constexpr const char* WEEKLY_REPLACEMENT_DATE_KEY = "LeaguesWeeklyGrandMasterReplacementDate";
    static constexpr const char* GAMES_SINCE_DAILY_UPDATE_KEY = "LeaguesGamesPlayedSinceLastDailyUpdate";
    static constexpr const char* TOTAL_TIER_POINTS_KEY = "LeaguesPlayerHighestRatingEarned";
    static constexpr const char* AUTO_SHOW_INFO_POPUP_KEY = "LeaguesAutoShowLeaguesInfoPopup";
    static constexpr const char* PENDING_RESULTS_KEY = "LeaguesPendingResults";
    static constexpr const char* GRANDMASTER_MIGRATION_KEY = "GRANDMASTER_MIGRATION_KEY";
    static constexpr const char* HISTORIC_PREFIX = "LeaguesHistoric_";
    static constexpr const char* LAST_MATCH_PREFIX = "LEAGUES_";
    static constexpr const char* DEFAULT_HUMAN_NAME = "YOU";
    static constexpr const char* REMOTE_BOT_TRACK_ID_KEY = "leagues_difficulty_bot_track_id";
    static constexpr const char* REMOTE_BOT_WEIGHTING_KEY = "hollet_bot_weighting_enabled";

    // ---- set in content
    Shared<DataAsset> championsBotPointsDistributionConfig;
    Shared<DataAsset> rulesetConfiguration;
    Shared<DataAsset> specialOpponentConfiguration;
    Shared<TavoLeaguesConfiguration> leaguesConfiguration;
    std::vector<Shared<TavoDealDataAsset>> leaguesStartingDeals;
    std::vector<Shared<TavoScriptedDealCollection>> alternateLeaguesStartingDealsTracks;
    bool enableNoInternetRestrictionsForRestrictedCountries = false;
    /// The salt of the tier restore link's hash, from the settings (salts.leaguesTierRestore) unless set
    /// here; without one no link is genuine.
    std::string leaguesTierRestoreSalt;

    // ---- sub-managers, made once at creation; an absent one leaves its feature off
    Shared<TavoLeaguesRematchManager> rematchManager;
    Shared<TavoLeaguesSeasonsManager> seasonsManager;
    Shared<TavoLeaguesChampionsManager> championsManager;
    Shared<TavoLeaguesPointsAllocationManager> pointsAllocationManager;
    Shared<TavoLeaguesRulesetManager> rulesetManager;
    Shared<TavoSpecialOpponentManager> specialOpponentManager;
    Shared<TavoLeaguesDynamicDifficultyManager> dynamicDifficultyManager;

    // ---- state
    std::string pendingLeaguesRestoreCode;
    std::string pendingLeaguesRestoreHash;
    std::string _selectedAlternateLeaguesStartingDealsTrackId;
    int nextLeaguesStartingDealsIndex = 0;
    bool hasCompletedTutorialGame = false;
    int humanPlayerCurrentLeagueTier = 0;
    DateTime lastDailyBotProgressDateTime = DateTime::MinValue;
    DateTime scheduledWeeklyGrandMasterBotReplacementDateTime = DateTime::MinValue;
    int numGamesPlayedSinceLastDailyBotProgression = 0;
    int humanPlayerTotalTierPoints = 0;
    bool autoShowLeaguesInfoPopup = true;
    ParticipantList sortedParticipantsInTier;
    DefinitionList botsSeenByPlayer;
    DefinitionList botsPromotedSeenByPlayer;
    Shared<TavoLeaguesParticipantData> humanPlayerParticipantData;
    ParticipantList activeLeaguesPlayers;
    TavoLeaguesHistoryArchive historicParticipantArchive;
    TavoLastMatchResult lastMatchResult{LAST_MATCH_PREFIX};
    bool willDisableNextAdDueToRestore = false;
    bool _willDisableDealIntroAnimationDueToRestore = false;
    bool needsGMMigrationCheck = true;
    bool pendingLeaguesGameResults = false;
    Shared<TavoLeaguesUIManager> uiManager;
    Shared<TavoSuspendedGame> suspendedGame;
    bool firebaseBotWeightingEnabled = false;
    std::string firebaseAppAlternateBotTrackId;

    ~TavoLeaguesManager() override;

    /// The ladder as the game's logic reaches it; none before creation.
    static TavoLeaguesManager* Instance();

    // ==== life cycle (the game manager drives these)
    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    virtual bool HandleMultiRestoreParameters(const std::map<std::string, std::string>& parameters);
    virtual void LoadFirebaseRemoteCallback(bool isFirstRun);
    /// One come-back reminder about the ladder, only where the game supports them.
    std::vector<KivoNotification> GetLocalNotificationsToSchedule() override;

    // ==== factories and gates
    virtual Shared<TavoLeaguesRematchManager> MakeRematch();
    virtual Shared<TavoLeaguesSeasonsManager> MakeSeasons();
    virtual Shared<TavoLeaguesChampionsManager> MakeChampions(const Shared<DataAsset>& config);
    virtual Shared<TavoLeaguesPointsAllocationManager> MakePointsAllocation(
        const Shared<TavoLeaguesConfiguration>& configuration);
    virtual Shared<TavoLeaguesRulesetManager> MakeRulesetManager(const Shared<DataAsset>& config);
    virtual Shared<TavoSpecialOpponentManager> MakeSpecialOpponentManager(const Shared<DataAsset>& config);
    virtual bool IsDynamicDifficultyEnabled() const { return false; }
    virtual Shared<TavoLeaguesDynamicDifficultyManager> MakeDifficultyManager();
    virtual std::string defaultInAppBotTrackId() const { return {}; }
    virtual bool defaultBotWeightingEnabled() const { return false; }
    virtual std::string GetNextOverrideBotTrackId() const { return firebaseAppAlternateBotTrackId; }
    virtual bool CanForfeitLeaguesGame() const { return false; }
    virtual bool supportsNotifications() const { return false; }

    // ==== notifications (candidates fire now; the chosen one is moved to the next morning)
    void AddLeaguesNotifications(std::vector<KivoNotification>& notifications);
    std::vector<KivoNotification> CreateEligibleNextTierNotifications();
    std::vector<KivoNotification> CreateEligibleMatchResultsNotifications();
    KivoNotification CreateAlmostTierNotification(const TavoLeaguesTierDefinition& nextTier, int32_t code,
                                                  const std::string& localizedText);
    KivoNotification CreateOpponentNotification(const TavoLeaguesParticipantDefinition& opponent, int32_t code,
                                                LocKey::Tavo localizationKey);
    virtual std::string leaguesTierRestoreKey() const { return "lrst"; }
    virtual std::string leaguesTierRestoreHashKey() const { return "lrsth"; }
    virtual int GetAppUserIndex() const = 0;
    virtual bool IsLeaguesAvailable() const { return true; }
    virtual void AttemptToMakeLeaguesAvailable();
    virtual bool ShouldShowMenuButtonOnLeaguesHubUI() const { return false; }
    /// Opens the play menu from the hub; only reachable where the hub shows its menu button.
    virtual void OnMenuButtonOnLeaguesHubUIPressed();
    virtual bool CanUseBot(const TavoLeaguesParticipantDefinition& definition) const;

    static bool IsLeaguesEnabled();
    bool isRematchCapabilityEnabled() const;
    bool isSeasonsCapabilityEnabled() const;
    bool areSeasonsActive() const;
    bool isChampionsCapabilityEnabled() const;
    bool IsInChampionsTier() const;
    int GetChampionsSeries() const;
    void AdvanceChampionsSeries();
    bool isRulesetCapabilityEnabled() const;
    bool isSpecialOpponentCapabilityEnabled() const;
    bool IsPointsAllocationSupported() const { return static_cast<bool>(pointsAllocationManager); }
    bool HasSuspendedLeaguesGameSaved() const;

    // ==== the game's logic
    KivoGameLogic* GetGameLogic() const;
    virtual TavoILeaguesGameLogic* GetLeaguesGameLogic() const;
    virtual TavoILeaguesSuspendGameLogic* GetLeaguesSuspendGameLogic() const;
    /// The game logic reports its current game as finished.
    virtual bool IsCurrentGameCompleted() const { return false; }

    // ==== league games
    void StartGame();
    void ResumeGame();
    bool IsCurrentDealLeaguesGame() const;
    bool IsLeaguesGameActive() const;
    bool HasLeaguesGameInProgress() const;
    Shared<KivoDealBase> GetCurrentDeal() const;
    void InitSuspendedGame(Shared<TavoSuspendedGame> store) { suspendedGame = std::move(store); }
    /// Puts a league game aside; nothing without a store.
    void SuspendCurrentLeaguesGame(const Shared<TavoSuspendedGameData>& data);
    /// The held game, taken out of the store; none without one.
    Shared<TavoSuspendedGameData> ResumeCurrentLeaguesGame();
    /// The held game, left in the store.
    Shared<TavoSuspendedGameData> GetSuspendedLeaguesGameData() const;
    void OnLeaguesGameDealt();
    void OnLeaguesGameWon();
    void OnLeaguesGameLost();
    void UpdateLeaguesPointsForHumanPlayer(int placement);
    void OnLeaguesGameCompleted();
    void IncrementGamesPlayedSinceBotProgression();
    void MarkBotUpdateAsHavingHappenedToday();
    /// After the results screens of a league game: the hub with its end-of-game animations.
    void OnEndGameFlowFinishedForLeaguesDeal();
    /// Applies a finished league game's points once; `playerScores` are the game totals by seat.
    void ProcessPendingLeaguesResultsIfNeeded(const std::vector<int>& playerScores);
    void UpdateLeaguesPointsForGameResult(const std::vector<int>& playerScores);
    /// Only the user gets the points of `placement`, counted from 1 (first place) to the number of players;
    /// other placements change nothing. Body in leagues/results.
    void UpdateLeaguesPointsForAppUserFromPlacement(const std::vector<int>& playerScores, int placement);
    /// The next-game players ordered by game total (ties: the user, then the earlier seat).
    virtual ParticipantList GetRankedLeaguesPlayersByTotalScores(const std::vector<int>& playerScores) const;
    int GetPointsForPlayer(const TavoLeaguesParticipantData& player, const std::vector<int>& playerScores) const;
    virtual bool ShouldStartLeaguesGameAfterTierRestore() const { return true; }
    virtual void CancelLeaguesGameForTierRestore();
    virtual void ForfeitLeaguesGame();
    void CallForfeitLeaguesGame() { ForfeitLeaguesGame(); }
    void OpenLeaguesFromPlayMenu();
    bool ShouldShowAdForDeal(const Shared<KivoDealBase>& deal, bool isReplay, std::string& reason);
    virtual void UpdateNumPlayersInLeaguesGameIfNeeded() {}
    virtual void OnLeaguesHubUIShown() {}
    virtual void OnLeaguesHubClosedThroughCancelButton() {}
    virtual bool OnLeaguesHubPointsAnimationFinished();
    /// The user's chosen avatar, or the avatar of the next game's player at `playerIndex`; none when
    /// either is missing.
    virtual Shared<Sprite> GetActiveLeaguesPlayerAvatar(int playerIndex, bool isAppUserAvatar);

    // ==== points and ranking
    virtual int GetPointsForGameResultPlacement(int placement) const;
    virtual int GetPlacementByPlayerFromRankedLeaguesPlayers(const TavoLeaguesParticipantData& player,
                                                             const ParticipantList& sortedParticipantsByScore) const;
    void AssignPointsToParticipantByPlacement(TavoLeaguesParticipantData& participant, int placement);
    void AssignPointsToParticipant(TavoLeaguesParticipantData& participant, const ParticipantList& sorted);
    void AssignPointsToRankedParticipants(const ParticipantList& sortedParticipants);
    void UpdateRanking();
    void UpdatePreviousPoints();
    void UpdatePreviousRanks();
    void RefreshPointsAndRanks();
    void RefreshIsPromoting();

    // ==== promotion and tier lists
    void CheckForMissedPromotionFlow(std::function<void(bool)> onCompletion);
    void UpdateLeaguesPromotionDataAndDisplayPopup(std::function<void()> onCompletion);
    void UpdateLeaguesPromotionParticipantLogic();
    virtual void PromoteLeaguesTier();
    void GenerateNewActiveParticipantsForTierPromotion(bool demotePromotingBots);
    ParticipantList GetNewOrderedLeaguesParticipants(ParticipantList unseenBotsData,
                                                     const ParticipantList& specialBotsData,
                                                     const ParticipantList& shouldPromoteBotsData,
                                                     const ParticipantList& promotedBotsData,
                                                     const ParticipantList& seenBotsData);
    std::vector<int> GetPointDistributionForCurrentTier();
    DefinitionList GetUnseenBots() const;
    ParticipantList GetUnseenBotsData() const;
    DefinitionList GetSpecialBots() const;
    ParticipantList GetSpecialBotsData() const;
    ParticipantList GetShouldPromoteBots() const;
    ParticipantList GetShouldPromoteBotsData();
    ParticipantList GetPromotedBotsData() const;
    ParticipantList GetSeenBotsData() const;
    void AddSeenBots(const ParticipantList& participants);
    bool IsParticipantDefinitionInCurrentActiveTier(const TavoLeaguesParticipantDefinition& definition) const;
    Shared<TavoLeaguesParticipantDefinition> FindAnyUnusedBot() const;
    /// A participant put back into play leaves the seen and promoted lists.
    void RemoveFromSeenAndPromotedLists(int uniqueId);
    void UpdateShouldPromoteBots();
    void PromoteBots();
    void AddBotsToLeaguesParticipantsUntilFull();
    void ResetLeaguesTier(int newLeaguesTier);
    std::vector<int> GetPointDistributionForCurrentTierSeasons(int pointsMin, int pointsMax);
    void ResetBotPointsToTierMinimum();

    // ==== daily simulation
    void UpdateDailyBotProgressIfNeeded();
    void SimulateDailyBotProgressGame();
    ParticipantList GetBotsForDailyProgressGame() const;
    void CheckForWeeklyGrandMasterTierBotReplacement();
    void ScheduleWeeklyGrandMasterBotReplacement();
    /// Champions tiers move their participants' points themselves.
    void UpdateChampionsBotPointsIfNeeded();
    /// Today's date from the device clock.
    static DateTime Today();

    // ==== bot parameters of the computer seats (bodies in leagues/difficulty)
    using BotParametersList = std::vector<const KivoISaveable*>;
    using BotSetList = std::vector<Shared<TavoBotParametersDataAsset>>;
    /// One parameter set per computer seat in seat order (entry 0 = the seat after the user's).
    virtual BotParametersList GetBotsForNewGame(int numberOfPlayers, const RequestedBotRequirements& botRequirements);
    BotParametersList GetRandomBotParameters(int num, const RequestedBotRequirements& botRequirements,
                                             int difficultyOffset);
    BotParametersList GetRandomBotParameters(const BotSetList& argSelectableBots, int num) const;
    /// The seat-aware weighted draw; none to fall back to the plain draw.
    std::optional<BotParametersList> GetRandomBotParametersWithWeights(const BotSetList& argSelectableBots,
                                                                       int num) const;
    const BotSetList* GetOverrideBotParameters(int difficultyLevel) const;
    virtual Shared<TavoLeaguesBotParameterOverride> GetCurrentOverrideBotTrack() const;
    int GetCurrentBotDifficultyLevel(const RequestedBotRequirements& botRequirements) const;
    int GetHighestDifficultyLevelOfCurrentBotTrack() const;
    std::string GetCurrentBotDifficultyLevelName() const;

    // ==== starting deals and the next game's players
    bool IsLeaguesStartingDealsTrackValid(const std::string& trackId) const;
    bool ValidateSelectedStartingDealsTrack();
    bool SelectLeaguesStartingDealsTrack(const std::string& trackId);
    std::vector<Shared<TavoDealDataAsset>> GetSelectedLeaguesStartingDeals();
    bool ShouldGiveStartingDeal();
    Shared<TavoDealDataAsset> GetNextLeaguesStartingDealsScriptedDeal();
    std::string GetNextLeaguesStartingDealsData();
    void LeaguesStartingDealDealt() { ++nextLeaguesStartingDealsIndex; }
    bool HasCurrentLeaguesFTUEScriptedDeal();
    /// The starting deal being played (the one before the next index), as the game's deal type.
    template <class T>
    Shared<T> GetCurrentLeaguesStartingDealsParams() {
        return GetCurrentLeaguesStartingDeal().template As<T>();
    }
    Shared<TavoDealDataAsset> GetCurrentLeaguesStartingDeal();
    bool AreAllFTUEDealsCompleted();
    void AssureLeaguesStartingDealsAreMarkedCompleted();
    void SkipLeaguesTutorial() { AssureLeaguesStartingDealsAreMarkedCompleted(); }
    void MarkTutorialAsCompleted();
    std::vector<Shared<TavoIBotDefinition>> GetLeaguesFTUEBotDefinitions();
    /// The participant ids of the first starting deal's computer seats, in seat order (0 for an empty seat).
    virtual std::vector<int> GetLeaguesFTUEBotUniqueIds();
    ParticipantList GetNewActiveLeaguesPlayers();
    void SetActivePlayers(const ParticipantList& participants) { activeLeaguesPlayers = participants; }
    void GenerateNewNextMatchParticipants();
    bool IsIdealPlayerForNextGame(const TavoLeaguesParticipantData& participant) const;
    virtual void AssignLeaguesPlayers(ParticipantList& newLeaguesPlayers,
                                      std::vector<ParticipantList>& prioritizedPlayerLists,
                                      std::vector<bool>& didShufflePlayerList, ParticipantList* invalidatedPlayers);
    int AssignLeaguesPlayersFromAvailablePlayerSet(int currentParticipantIndex, ParticipantList& newLeaguesPlayers,
                                                   const ParticipantList& availablePlayers,
                                                   const ParticipantList* invalidatedPlayers);

    // ==== tier and standings queries
    int NUM_PLAYERS_PER_LEAGUE_GAME() const;
    int TierCount() const;
    int GetHumanPlayerCurrentLeagueTier() const;
    int GetHumanPlayerCurrentLeagueTierUncapped() const {
        return humanPlayerCurrentLeagueTier < 0 ? 0 : humanPlayerCurrentLeagueTier;
    }
    void SetHumanPlayerCurrentLeagueTier(int tier) { humanPlayerCurrentLeagueTier = tier; }
    Shared<TavoLeaguesTierDefinition> GetLeagueTier(int tier) const;
    Shared<TavoLeaguesTierDefinition> GetCurrentLeagueTier() const;
    Shared<TavoLeaguesTierDefinition> GetPreviousLeagueTier() const;
    Shared<TavoLeaguesTierDefinition> GetLastSeenLeagueTier() const;
    Shared<TavoLeaguesTierDefinition> GetLeaguesMilestoneTierDefinition() const;
    std::string GetCurrentLeagueTierName() const;
    int GetPointsRequiredToReachTier(int tier) const;
    int GetPreviousPointsToCompleteTier() const;
    int GetRequiredProgressForNextTier() const;
    float GetPercentageProgressForNextTier() const;
    std::string GetProgressForNextTierFormattedText() const;
    bool IsAtMinLeagueTier() const { return humanPlayerCurrentLeagueTier == 0; }
    bool IsTierMaxLeague(int tier) const;
    bool IsAtMaxLeagueTier() const;
    int GetNumParticipantsInLeagueTier(int tier) const;
    int NUM_PARTICIPANTS_IN_LEAGUE_TIER() const;
    bool DoesLeaguesTierHaveExtendedParticipants(int tier) const;
    bool IsAtTierWithExtendedParticipants() const;
    int NUM_PROMOTED_BOTS_ADDED() const;
    int GetPlayerCurrentPoints() const;
    int GetPlayersTotalTierPoints() const { return humanPlayerTotalTierPoints; }
    void UpdateTotalTierPointsAchieved(int delta);
    const Shared<TavoLeaguesParticipantData>& GetHumanPlayerParticipantData() const {
        return humanPlayerParticipantData;
    }
    const ParticipantList& GetSortedLeaguesParticipantsInTier() const { return sortedParticipantsInTier; }
    const ParticipantList& GetActiveLeaguesPlayersInCurrentGame() const { return activeLeaguesPlayers; }
    Shared<TavoLeaguesParticipantData> GetParticipantByUniqueId(int id) const;
    Shared<TavoLeaguesParticipantData> GetActiveParticipant(int position) const;
    Shared<TavoLeaguesParticipantData> GetActiveLeaguesPlayer(int i) const;
    ParticipantList GetLeaguesOpponentsInCurrentGame() const;
    int GetDistanceOfParticipantFromAppUser(const TavoLeaguesParticipantData& participant) const;
    Shared<TavoLeaguesParticipantData> GetActiveParticipantWithinXPositionsOfAppUser(int range, bool lookOnlyAtAbove);
    int GetCurrentHighestChampionsPoint() const;
    /// The champions sub-manager's average activity of its last two time frames; 0 without champions.
    float GetChampionAverageActivityDuringPreviousPromotion() const;
    Shared<TavoLeaguesParticipantDefinition> FindParticipantDefinitionFromConfig(int id) const;
    bool NeedsGrandMasterMigrationCheck() const { return needsGMMigrationCheck; }
    const std::string& selectedAlternateLeaguesStartingDealsTrackId() const {
        return _selectedAlternateLeaguesStartingDealsTrackId;
    }
    bool willDisableDealIntroAnimationDueToRestore() const { return _willDisableDealIntroAnimationDueToRestore; }
    void HandleDealFinished() { _willDisableDealIntroAnimationDueToRestore = false; }
    /// The league columns of every analytics event.
    void PopulatePlayerData(AnalyticsEvent* dictionary) const;
    virtual void LogLeaguesTierReachedEvent();

    // ==== restore link and migration
    virtual void AttemptRestoreFromUrl(const std::string& launchUrl);
    virtual void AttemptPendingRestore();
    virtual void AttemptLeaguesRestoreFromUrl(const std::string& tierText, const std::string& hash);
    void AttemptLeagueRestoreToTier(int tier);
    void RunGrandMasterMigrationCheck();

    // ==== participants
    static Shared<TavoLeaguesParticipantDefinition> CreateDefaultHumanParticipantDefinition();
    virtual Shared<TavoLeaguesParticipantDefinition> CreateHumanParticipantDefinition(int uniqueId,
                                                                                      const std::string& name);
    /// The user's display name for the record: the avatar manager's, or "YOU" without one.
    virtual std::string GetUsersCurrentName() const;

    // ==== hub (the leagues UI)
    void ShowLeaguesHubUI(bool showEndOfGameAnimations, bool defaultOptions, bool fromPromotion);

    // ==== hub hooks and sounds
    static constexpr int MAX_HUB_ACTION_DEPTH = 5;
    using HubContinuation = std::function<void()>;
    using AnimationConditionList = std::vector<LeaguesAnimationConditions>;
    /// True when another flow took over the opening; it then opens the hub through the callback.
    virtual bool CheckForAnyActionsBeforeLeaguesHubWillOpen(HubContinuation callIfSwizzleOpening);
    bool OnLeaguesHubWillOpenSoon(HubContinuation callIfSwizzleOpening) {
        return CheckForAnyActionsBeforeLeaguesHubWillOpen(std::move(callIfSwizzleOpening));
    }
    /// Shows the leagues information popup once, while it is due.
    bool ShowLeaguesInfoPopupIfNeeded();
    /// The chain of popups after the hub's waiting animation, one at a time, at most five.
    bool OnLeaguesHubWaitingForPlayersAnimationFinished(HubContinuation onContinueHubAnimations,
                                                        AnimationConditionList previousConditions);
    bool Recurse_OnLeaguesHubWaitingForPlayersAnimationFinished(HubContinuation onContinueHubAnimations,
                                                                AnimationConditionList previousConditions,
                                                                int currentActionDepth);
    virtual bool CheckForAnyAnimationsAfterWaitingForPlayersAnimationFinished(HubContinuation onContinueHubAnimations,
                                                                              AnimationConditionList previousConditions,
                                                                              int currentActionDepth);
    void PlayAudio(TavoLeaguesAudioType audioType);
    KivoAudioHook* GetAudio(TavoLeaguesAudioType audioType);
    TavoLeaguesAudioHooks* GetAudioHooks();
    void PlayAudioIndex(TavoLeaguesAudioType audioType, int index, bool repeatLastElement);

    // ==== champions tiers (their sub-manager's steps the ladder carries out)
    /// A champions restore: the user starts afresh in the given tier, and a league game starts.
    void RestoreChampionsTier(int tier);
    /// The end of a champions week: the user promotes, or those that made it leave and the tier is
    /// refilled; the next week begins and its popup shows. `playerPlacement` is the rank, from 1.
    void UpdateChampionsTimeEndedDataAndDisplayChampionsTimeEndedPopup(int playerPlacement, bool shouldPromote,
                                                                       std::function<void()> onCompletion);
    std::vector<int> GetPointDistributionForChampionsTier();

  protected:
    void OnCreated() override;
    /// In a champions tier: the reminders at a pause, the participants' points at a resume.
    void OnPause(bool paused) override;
    /// Reads the ladder's saved participants; false when the save holds no ladder.
    bool ReadAllParticipantData(KivoIStorageReader& reader, AllParticipantData& out);
    void StartFreshLadder();
    Shared<TavoLeaguesParticipantData> MakeHumanRecord(int points);
    int IndexInTier(const TavoLeaguesParticipantData& participant) const;
    bool IsInActivePlayers(int uniqueId) const;
    static bool Contains(const DefinitionList& list, int uniqueId);
    static void RemoveById(DefinitionList& list, int uniqueId);

    /// While the computer participants' daily games are scored: they are never the deal on the table.
    bool scoringSimulatedGames = false;
};
