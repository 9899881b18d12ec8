#pragma once
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/app/KivoTimeVals.h"
#include "engine/base/DateTime.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Shared.h"
#include "services/notifications/KivoINotificationProvider.h"

struct KivoAudioHook;
class KivoIStorageReader;
class KivoIStorageWriter;
class Sprite;
class TavoEmoteRequest;
class TavoLeaguesManager;
class TavoLeaguesParticipantData;
class TavoOnlineHatsReward;
class TavoSpecialOpponentAudioHooks;
class TavoSpecialOpponentDefinition;
class TavoSpecialOpponentLazyLoadingDefinitions;
class TavoSpecialOpponentProgressArchive;
class TavoSpecialOpponentRewardDefinition;
class TavoSpecialOpponentSystemConfiguration;

/// The state of the special opponent's line in the leagues hub.
enum class SpecialOpponentState : int32_t {
    NOT_SUPPORTED = 0,
    DEFAULT = 1,
    READY_TO_CHALLENGE_RV = 2,
    IN_COOLDOWN = 3
};
ENUM_NAMES(SpecialOpponentState, NOT_SUPPORTED, DEFAULT, READY_TO_CHALLENGE_RV, IN_COOLDOWN)

/// Runs the monthly special opponent inside the leagues: announces the period's opponent, places it
/// near the user in the tier, seats it in league games while the day's free games or a paid challenge
/// allow, counts the user's wins against it, grants its rewards with their popups and removes it when
/// its period ends or its track is done. Owned by the leagues manager, which forwards its hooks.
/// The game gives the seat, the winner test and the date of first availability.
class TavoSpecialOpponentManager : public Lifetime, public KivoINotificationProvider {
  public:
    using Action = std::function<void()>;
    using ParticipantRecord = Shared<TavoLeaguesParticipantData>;
    using DefinitionList = std::vector<Shared<TavoSpecialOpponentDefinition>>;
    using RewardPointer = Shared<TavoSpecialOpponentRewardDefinition>;

    static constexpr const char* NEEDS_TO_SEE_BOOST_FTUE_KEY = "NEEDS_TO_SEE_BOOST_FTUE_KEY";
    static constexpr const char* COMPLETED_GAME_OPPONENT_KEY = "LEAGUES_SPECIAL_OPPONENT_COMPLETED_GAME_UNIQUE_ID";
    static constexpr const char* PROGRESS_ARCHIVE_KEY = "LEAGUES_SPECIAL_OPPONENT_PROGRESS_ARCHIVE_{0}";
    static constexpr const char* REPEATING_INDEX_KEY = "RepeatingSpecialOpponentIndex_{0}";
    static constexpr const char* REMOTE_ENABLED_KEY = "leagues_special_opponent_enabled";
    static constexpr const char* REMOTE_XP_BOOST_KEY = "leagues_special_opponent_xp_boost";
    static constexpr const char* REMOTE_COOLDOWN_HOURS_KEY = "leagues_special_opponent_cooldown_hours";
    static constexpr const char* REMOTE_TRACK_ID_KEY = "leagues_special_opponent_track_id";
    static constexpr const char* NOTIFICATION_CHANNEL_ID = "LeaguesSpecialOpponentsNotificationChannelID";
    static constexpr const char* NOTIFICATION_LARGE_ICON_FILE = "NOTI_SO_PROGRESS";
    static constexpr const char* GAME_REMOVED_ERROR =
        "Special Opponent was removed from being active before current game state completed.";

    const std::string KEY_LEAGUES_SPECIAL_OPPONENT_ACTIVE_UNIQUE_ID = "LEAGUES_SPECIAL_OPPONENT_ACTIVE_UNIQUE_ID";

    Shared<TavoSpecialOpponentSystemConfiguration> specialOpponentConfigurations;
    int activeSpecialOpponentUniqueId = 0;
    /// The opponent who sat in the league game last completed (0: none did), kept from the moment its
    /// results are applied, when the next game's players take its players' place, until the next league
    /// deal; -1 while nothing is kept (the current game's players still sit).
    int completedGameSpecialOpponentUniqueId = -1;
    /// In the order the archives were met (loaded in configuration order, then announced).
    std::vector<std::pair<int, Shared<TavoSpecialOpponentProgressArchive>>> specialOpponentProgressArchivesById;
    std::array<int, 12> repeatingSpecialOpponentMonthlyIndexes{};
    bool needsToSeeBoostFTUE = true;
    bool firebaseAppSupportsSpecialOpponent = false;
    bool firebaseAppSpecialOpponentUsesXPBoost = false;
    int firebaseAppSpecialOpponentCooldownHours = 4;
    std::string firebaseAppSpecialOpponentRewardTrackName;

    explicit TavoSpecialOpponentManager(Shared<TavoSpecialOpponentSystemConfiguration> configuration);
    ~TavoSpecialOpponentManager() override;

    /// The leagues manager's special opponent, when it has one.
    static TavoSpecialOpponentManager* Current();

    // ==== hooks forwarded by the leagues manager
    virtual void SaveMyData(KivoIStorageWriter& writer);
    virtual void LoadMyData(KivoIStorageReader& reader);
    virtual void DoUpdate(KivoTimeVals timeVals);
    virtual void DoFirstUpdate();
    void LoadFirebaseRemoteCallback(bool isFirstRun);

    // ==== switches (the game may override the defaults)
    virtual bool isSpecialOpponentCapabilityEnabled() const { return firebaseAppSupportsSpecialOpponent; }
    virtual bool defaultInAppSpecialOpponentValue() const { return true; }
    virtual bool defaultInAppCanUseXPBoostValue() const { return true; }
    virtual int defaultInAppCooldownHours() const { return 4; }
    virtual std::string defaultInAppRewardTrackName() const { return {}; }
    virtual bool supportsRetroactiveCosmeticRewards() const { return false; }
    virtual std::optional<std::string> minimumVersionForRetroactiveCosmeticRewards() const { return std::nullopt; }
    virtual std::optional<std::string> maximumVersionForRetroactiveCosmeticRewards() const { return std::nullopt; }
    virtual bool supportsNotifications() const { return false; }
    /// The seat of the opponent in a league game; below 0 keeps it out of every game.
    virtual int GetSpecialOpponentIndexInMatch() const = 0;
    /// Asked after a finished league game in which the opponent sat.
    virtual bool DidPlayerDefeatSpecialOpponent() const = 0;
    virtual DateTime GetDateOfFirstGlobalAvailability() const = 0;

    int numberOfHoursBetweenMatchCooldown() const;
    const std::string& newOpponentRewardTrackName() const { return firebaseAppSpecialOpponentRewardTrackName; }
    int ActiveSpecialOpponentUniqueId() const { return activeSpecialOpponentUniqueId; }
    bool isUserEligibleToUnlockSpecialOpponents() const;

    // ==== the hub
    bool AttemptToDoSpecialOpponentActionsBeforeOpeningHub(Action callIfSwizzleOpening);
    bool AttemptToDoSpecialOpponentActionsWhileHubIsOpen(Action onContinueHubAnimations,
                                                         const std::vector<int>& previousConditions,
                                                         int currentActionDepth);

    // ==== archives and the tier
    Shared<TavoSpecialOpponentProgressArchive> GetActiveSpecialOpponentProgressArchive() const;
    Shared<TavoSpecialOpponentProgressArchive> GetSpecialOpponentProgressArchiveById(int uniqueId) const;
    ParticipantRecord GetSpecialOpponentInCurrentLeaguesTierLeaderboard() const;
    bool IsSpecialOpponentInCurrentLeaguesTierLeaderboard() const;
    ParticipantRecord GetSpecialOpponentInActivePlayers() const;
    bool IsSpecialOpponentInActiveLeaguesPlayers() const;
    bool DoesSpecialOpponentHaveAnyLockedRewards(int uniqueId) const;
    int GetRepeatingSpecialOpponentIndexForMonth(int month) const;
    void SetRepeatingSpecialOpponentIndex(int month, int value);

    // ==== leaderboard actions (each answers whether it changed something)
    bool AttemptToMoveSpecialOpponentCloserToAppUser();
    bool AttemptToRemoveSpecialOpponent();
    bool AttemptToAddSpecialOpponentToLeaguesLeaderboard();
    bool AttemptToUpdateSpecialOpponentDay();
    bool AttemptToAddSpecialOpponentToNextLeaguesMatch();
    bool AttemptToRemoveSpecialOpponentFromNextLeaguesMatch();
    bool AttemptToRemoveSpecialOpponentFromLeagues();
    bool AttemptToRemoveInvalidSpecialOpponentFromLeagues();
    void AttemptToSetSpecialOpponentRewardsTrack();
    bool AttemptToAnnounceNewSpecialOpponent(Action onContinueHubAnimations, const std::vector<int>& previousConditions,
                                             int currentActionDepth);
    ParticipantRecord FindLeaguesParticipantToReplace();

    // ==== league games
    void OnLeaguesGameDealt();
    void OnLeaguesGameWon();
    void OnLeaguesGameLost();
    void OnLeaguesGameForfeited();
    /// Called as a finished league game's results are applied, before its players are replaced.
    void OnLeaguesGameCompleted();
    bool IsCurrentMatchASpecialOpponentMatchWithoutRematch() const;
    Shared<TavoSpecialOpponentDefinition> GetSpecialOpponentDefinitionFromCurrentDeal() const;
    bool IsCurrentDealSpecialOpponentGame() const { return GetSpecialOpponentDefinitionFromCurrentDeal() != nullptr; }
    /// The unique id of the special opponent at that seat of the current league deal, or 0; 0 too while
    /// the leagues or their special opponent are off.
    static int SpecialOpponentIdAtSeatOfCurrentDeal(int seat);

    // ==== the hub's line of the opponent
    SpecialOpponentState GetSpecialOpponentStateForLeaderboardLineItem() const;
    DateTime GetNextSpecialOpponentCooldownDate() const;
    void AttemptToPlayRVForPaidSpecialOpponentMatchAndDistributeTicket();
    void DispenseTicketAndAnimateSpecialOpponentInNextGame();

    // ==== popups
    void ShowNewSpecialOpponentPopup(const Shared<TavoSpecialOpponentDefinition>& definition, Action onPopupClosed,
                                     const std::string& popupName);
    void ShowSpecialOpponentOptOutPopup(const Shared<TavoSpecialOpponentProgressArchive>& archive, Action onConfirm,
                                        Action onCancel);
    void ShowSpecialOpponentXPBoostRewarded(Action callback, const std::optional<std::string>& alternateText);
    static const TavoSpecialOpponentLazyLoadingDefinitions* GetPrefabDefinitions();
    std::string GetPopupBodyTextBasedOnSpecialOpponentRewards(
        const Shared<TavoSpecialOpponentDefinition>& definition = nullptr);
    /// Redraws the leagues hub when it is open.
    static void RefreshHub();
    /// The sound group; logs and answers none when it is missing.
    static TavoSpecialOpponentAudioHooks* GetAudioHooks();

    // ==== rewards
    bool IsRewardAccessible(const TavoSpecialOpponentRewardDefinition& reward) const;
    bool IsPendingReward() const;
    bool NeedsToSeeBoostFTUE() const { return needsToSeeBoostFTUE; }
    bool AttemptToShowSpecialOpponentRewardsEarned(bool inEndgameFlow, Action onFinishShowingRewards);
    bool AttemptToShowRewardsEarnedForAnyRetroactiveOpponents(bool inEndgameFlow, Action onFinishShowingRewards);

    // ==== emotes, hats and the goals screen
    int GetSpecialOpponentEmoteIdForSpecialOpponentId(int uniqueId) const;
    void MakeEmoteRequestSpecialOpponentEmoteForSpecialOpponentId(TavoEmoteRequest& request, int uniqueId) const;
    Shared<TavoSpecialOpponentRewardDefinition> GetMostRecentSpecialOpponentHat() const;
    static Shared<TavoSpecialOpponentRewardDefinition> GetDefaultHatForOpponent(
        const Shared<TavoSpecialOpponentDefinition>& definition);
    std::vector<Shared<TavoSpecialOpponentRewardDefinition>> GetPreviouslyAvailableSpecialOpponentHats() const;
    DefinitionList GetAllPreviouslyAvailableSpecialOpponents() const;
    Shared<TavoSpecialOpponentDefinition> GetDefinitionToBeShownInGoalsScreen();
    bool TryGetGoalsScreenOpponentArchive(Shared<TavoSpecialOpponentProgressArchive>& archive);
    /// Unique id of the opponent's sprite on the seats: its own picture, else none.
    static Shared<Sprite> GetSpecialOpponentAvatarSpriteForUniqueId(int uniqueId);

    // ==== notifications (off in this game)
    std::vector<KivoNotification> GetLocalNotificationsToSchedule() override;
    void AddSpecialOpponentNotifications(std::vector<KivoNotification>& notifications);
    std::vector<KivoNotification> CreateEligibleSpecialOpponentAnnouncementNotifications() const;
    std::vector<KivoNotification> CreateEligibleSpecialOpponentProgressNotifications() const;

  protected:
    static TavoLeaguesManager* Leagues();
    bool DoImmediateActions(bool isBeforeOpeningLeaguesHub);
    void StoreArchive(int uniqueId, Shared<TavoSpecialOpponentProgressArchive> archive);
    void GrantNextEarnedReward(TavoSpecialOpponentProgressArchive& archive, bool inEndgameFlow, int count,
                               Action onFinishShowingRewards);
    static void PlayAudio(KivoAudioHook TavoSpecialOpponentAudioHooks::*hook);
};
