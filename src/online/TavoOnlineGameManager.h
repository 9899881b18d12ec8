/*
 * Declares the one object through which the parts of online play reach each other. It holds the
 * network handler, the app attachment, the popup and loading UI and the support data, and the last
 * two find their way back to it through instance(). Ticket state, handler and last match result
 * are public fields shared by those parts, so a change made in one place is seen at once in the
 * others. A concrete game plugs in by overriding the virtual methods, two of which have no default
 * here.
 */
#pragma once
// Online play against people, from the app's side: the ticket that pays for a game, the entry from
// the menus, matchmaking, forfeits, pause and resume (also after the app was killed), saving, the
// notifications and the player data. Abstract: a game supplies the attachment and the handler of
// each game. Without a concrete manager nothing exists and every query answers false.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/logic/TavoLastMatchResult.h"
#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/DateTime.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "online/TavoOnlineNetworkGameRoomState.h"
#include "services/notifications/KivoINotificationProvider.h"
#include "util/events/KivoEvent.h"

class KivoLoadingIndicator;
class TavoOnlineAppAttachment;
class TavoOnlineAudioHooks;
class TavoOnlineConfiguration;
class TavoOnlineGameServiceDataManager;
class TavoOnlineGameUIManager;
class TavoOnlineNetworkHandler;
class TavoOnlineUpdateAppPrompt;

// A non-null instance() does not mean that a game can be reached: networkHandler may still be
// null. Code that needs both tests both, as TavoOnlineGameServiceDataManager::UpdateGameInfoForCS
// does.
class TavoOnlineGameManager : public KivoSingletonManagerBehaviour<TavoOnlineGameManager>,
                              public KivoINotificationProvider {
    CORVANE_OBJECT(TavoOnlineGameManager, KivoSingletonManagerBehaviour<TavoOnlineGameManager>)
  public:
    static constexpr int AVERAGE_INTERSTITIAL_TIME_MS = 12000;
    static constexpr float TIME_RESYNC_INTERVAL = 60.0f;
    // A sync timer set to this value has 60 - 55 = 5 seconds left before it reaches
    // TIME_RESYNC_INTERVAL. Keep it below that interval if the two are changed.
    static constexpr float SECONDS_SINCE_SYNC_ON_RESUME = 55.0f;
    // Milliseconds, while the two float constants above are in seconds: 10000 here is 10 s.
    static constexpr int64_t RESUME_WINDOW_BUFFER_MS = 10000;
    static constexpr const char* ONLINE_INTERSTITIAL_ADS_FIREBASE_KEY = "online_use_interstitials";
    static constexpr const char* TICKET_SOURCE_DAILY = "daily";
    static constexpr const char* TICKET_SOURCE_AD = "ad";
    static constexpr const char* LAST_MATCH_PREFIX = "ONLINE_";

    // Not every key in this group starts with OnlineGame_: the FTUE prompt and the active room
    // ticket do not, so a search by that prefix misses them.
    static constexpr const char* KEY_HAS_TICKET = "OnlineGame_HasTicket";
    static constexpr const char* KEY_TICKET_DISPENSE_TIME = "OnlineGame_TicketDispenseTime";
    static constexpr const char* KEY_NEW_TICKET_BADGE = "OnlineGame_NewTicketBadge";
    static constexpr const char* KEY_SHOWED_FTUE_PROMPT = "ShowedFTUEPrompt";
    static constexpr const char* KEY_LAST_TICKET_SOURCE = "OnlineGame_LastTicketSource";
    static constexpr const char* KEY_GAMES_PLAYED = "OnlineGame_GamesPlayed";
    // A pattern, not a finished key: with {0} filled by "daily" it reads
    // OnlineGame_GamesPlayed_daily.
    static constexpr const char* KEY_GAMES_PLAYED_FROM = "OnlineGame_GamesPlayed_{0}";
    static constexpr const char* KEY_ACTIVE_GAME_ROOM_TICKET = "ActiveOnlineGameRoomTicket";

    static constexpr const char* ADPARAM_USE_DISPENSE = "OnlineTicket_UseDispense";
    static constexpr const char* ADPARAM_DISPENSE_INTERVAL_DAYS = "OnlineTicket_DispenseIntervalDays";
    static constexpr const char* ADPARAM_REWARDED_AD_USE_RETRIES = "RewardedAdUseRetries";
    static constexpr const char* ADPARAM_FREE_TICKET_ON_FAILURE = "RewardedAdGiveFreeTicketOnFailure";

    static constexpr int NOTIFICATION_CODE_POST_VICTORY = 124;
    static constexpr int NOTIFICATION_CODE_AVAILABLE = 125;
    static constexpr const char* NOTIFICATION_CHANNEL = "ComeBackNotificationChannelID";

    // May be null. The first-time popup then keeps its built-in localized texts, and it does the
    // same for each configured text that is not valid.
    Shared<TavoOnlineConfiguration> configuration;
    Ref<KivoLoadingIndicator> matchmakingIndicator;
    Ref<KivoLoadingIndicator> reconnectingIndicator;
    std::unique_ptr<TavoOnlineGameUIManager> uiManager;
    std::unique_ptr<TavoOnlineGameServiceDataManager> serviceDataManager;
    bool _hasTicket = false;
    DateTime nextTicketDispenseTime;
    KivoEvent<> onNewTicketDispensed;
    bool shouldBadgeForTicket = false;
    // Starts at the largest float, which is above any interval it is compared with. Adding a
    // frame's time does not change it, so it stays there until it is assigned.
    float secondsSinceLastTimeSync = 3.4028235e38f;
    // The largest float again, here reading as a ticket that is not due until a real distance has
    // been worked out.
    float approxSecondsToTicketDispenseTime = 3.4028235e38f;
    bool rewardedAdUseRetries = true;
    bool rewardedAdGiveFreeTicketOnFailure = true;
    std::unique_ptr<TavoOnlineNetworkGameRoomTicket> serializedGameRoomTicket;
    TavoLastMatchResult lastMatchResult{LAST_MATCH_PREFIX};
    bool showedFTUEPrompt = false;
    // Declared after uiManager and serviceDataManager on purpose of order: members are destroyed
    // in reverse, so this reference is dropped while the support data that listens to the handler
    // still exists.
    std::shared_ptr<TavoOnlineNetworkHandler> networkHandler;
    std::shared_ptr<TavoOnlineAppAttachment> appAttachment;
    std::unique_ptr<TavoOnlineUpdateAppPrompt> onlineUpdateAppPrompt;
    DateTime lastMatchmakingStartTime;
    bool createdStartupNetworkHandlers = false;
    std::string lastTicketSource = TICKET_SOURCE_DAILY;
    int onlineGamesStarted = 0;
    int onlineGamesStartedFromDaily = 0;
    int onlineGamesStartedFromAd = 0;
    bool firebaseUseInterstitialsInPlaceOfRewardedAds = false;

    // Constructor and destructor are defined out of line because several unique_ptr members point
    // to types that are only forward declared here. Deleting those needs the complete types.
    TavoOnlineGameManager();
    ~TavoOnlineGameManager() override;

    // ---- static queries: all false without an instance
    static bool IsOnlineEnabled();
    // The reconnect popup asks this before it puts itself back up, so a true answer after a game
    // has ended would bring the popup back over the menus.
    static bool IsPlayingAnOnlineGame();
    // Decides whether the support record of the current game is rebuilt from live room state or
    // left as it was last seen.
    static bool IsPlayingAnOnlineGameInAnActiveGameRoom();
    static bool IsWaitingForAnOnlineGame();
    static bool IsWaitingForOrPlayingAnOnlineGame();

    // ---- the manager's hooks
    void DoUpdate(KivoTimeVals timeVals) override;
    void DoFirstUpdate() override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    std::vector<KivoNotification> GetLocalNotificationsToSchedule() override;

    // ---- what a game may change or must supply
    virtual bool supportsNotifications() const { return false; }
    virtual bool defaultUseInterstitialsInPlaceOfRewardedAds() const { return false; }
    virtual bool givesFreeTicketToNewUsers() const { return true; }
    // Follows IsOnlineAvailable() by default, so overriding that one changes both answers unless
    // this one is overridden too.
    virtual bool IsOnlineEnabledForPlatform() { return IsOnlineAvailable(); }
    virtual std::unique_ptr<TavoOnlineGameUIManager> MakeUIManager(KivoLoadingIndicator* argMMIndicator,
                                                                   KivoLoadingIndicator* argReconnectingIndicator);
    virtual void OnAdParamsReady();
    virtual bool IsOnlineAvailable() { return true; }
    virtual void OnPlayerInitiatesOnlineGameThroughUI(const std::string& location);
    virtual void CheckTicketOrAdBeforeStartingOnlineGame(const std::string& location);
    /// Gives the user a random built avatar when theirs has no parts yet, so that the room gets a face for them.
    void GiveAppUserAnAvatarIfUnset();
    // Called when the player closes either of the two failed-search popups instead of trying
    // again. The override decides what giving up means for the game.
    virtual void OnCancelOnlineMatchmakingAttempts() = 0;
    // Both parameters are references to the shared pointers themselves, so an override hands its
    // new objects back by assigning to them.
    virtual void MakeNewInstances(std::shared_ptr<TavoOnlineAppAttachment>& attachment,
                                  std::shared_ptr<TavoOnlineNetworkHandler>& handler) = 0;
    virtual void LoadFirebaseRemoteCallback(bool isFirstRun);

    // ---- games
    void StartOnlineGame();
    void CancelMatchmaking(bool isUserCancel);
    void ForfeitOnlineGame();
    /// While a forfeit runs, the search it leaves is no failed search: nothing offers it again.
    bool IsForfeitingOnlineGame() const { return forfeiting; }
    void ForfeitOnlineGameAndShowSessionEndedPopup(const std::string& error);
    void OnAppPause();
    void OnAppResume();
    void OnAppQuit();
    bool AttemptToResumeGameFromForceClose();
    bool IsTicketAllowedToBeResumedFromBackground(const TavoOnlineNetworkGameRoomTicket* ticket) const;
    void ResumeOnlineGameFromBackground();
    // Win and loss are written to lastMatchResult and nowhere else; these two calls neither save
    // nor leave the game.
    void OnOnlineGameWon() { lastMatchResult.SetWinner(true, -1); }
    void OnOnlineGameLost() { lastMatchResult.SetWinner(false, -1); }
    void DisplayOnlineGameAd(std::function<void()> onCompletion);
    void PopulatePlayerData(AnalyticsEvent* dictionary);
    /// Null, logged, without the hooks.
    Shared<TavoOnlineAudioHooks> GetAudioHooks() const;
    bool useInterstitialsInPlaceOfRewardedAds() const { return firebaseUseInterstitialsInPlaceOfRewardedAds; }
    void TrackOnlineGameStarted();

    // ---- tickets
    bool hasTicket() const { return _hasTicket; }
    // Sets the bare flag. The badge, the next dispense time and onNewTicketDispensed are
    // untouched, so a caller that needs those must deal with them itself.
    void setHasTicket(bool value) { _hasTicket = value; }
    bool HasOnlineTicket() const { return _hasTicket; }
    void AcknowledgeTicketBadge() { shouldBadgeForTicket = false; }
    void ConsumeTicket();
    void DispenseTicketIfNeeded(bool force);
    DateTime GetNextTicketDispenseDate() const;
    void OnNewTicketDispensed();
    void DispenseTicketAfterWatchingAd();
    void StartRewardedAdBeforeStartingOnlineGame(const std::string& location);
    void HandleAdNotAvailable(std::function<void()> onConfirm);
    void OnRewardedAdFinishedShowing();

  protected:
    void OnCreated() override;
    void InitializeHandlersForNewGame();
    KivoNotification CreateOnlineNotification(int code, const std::string& text) const;

  private:
    bool forfeiting = false;
    int DispenseIntervalDays() const;
    bool DispensingSwitchedOn() const;
    /// The game room's ticket once matchmaking has handed the room one; none before.
    TavoOnlineNetworkGameRoomTicket* AssignedGameRoomTicket() const;
    static bool ServerTimeKnown();
    static DateTime ServerNow();
};
