#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Shared.h"
#include "engine/base/TimeSpan.h"
#include "services/notifications/KivoINotificationProvider.h"

class TavoChampionsTierDefinition;
class TavoLeaguesChampionsBotPointsDistributionConfig;
class TavoLeaguesLazyLoadingDefinitions;
class TavoLeaguesManager;
class TavoLeaguesParticipantData;
enum class ChampionsBotPointsDistributionType;

/// The champions tiers: an open-ended top of the ladder climbed again and again in numbered series.
/// In the points-threshold mode every tier needs 500 points more than the one before; in the weekly
/// mode the user plays promotion weeks (Monday to Monday, device clock) against computer participants
/// whose points rise towards targets drawn from the user's own recent weeks, and the top ranks move
/// up when a week is over. Owned by the ladder, which drives it; off until its remote switch is on.
class TavoLeaguesChampionsManager : public Lifetime, public KivoINotificationProvider, public KivoISaveable {
  public:
    using Action = std::function<void()>;
    using ParticipantList = std::vector<Shared<TavoLeaguesParticipantData>>;

    static constexpr int TIME_FRAME_DURATION_DAYS = 7;
    static constexpr int TIME_FRAME_BUFFER_HOURS = 16;
    static constexpr int BOT_TARGET_TIME_LOWER_BOUND_HOURS = 84;
    static constexpr int AVERAGE_ACTIVITY_FALLBACK_VALUE = 30;
    static constexpr int LAST_MINUTE_CHASE_BOT_TARGET_TIME_LOWER_BOUND_MINUTES = 30;
    static constexpr int LAST_MINUTE_CHASE_BOT_TARGET_TIME_UPPER_BOUND_MINUTES = 90;
    static constexpr int TIME_FRAME_BUFFER_GENERAL_BOT_POINTS_UPDATE_HOURS = 3;
    static constexpr int TIME_FRAME_BUFFER_CHALLENGER_BOT_POINTS_UPDATE_HOURS = 1;
    static constexpr int TIME_FRAME_BUFFER_CHASE_BOT_POINTS_UPDATE_HOURS = 1;
    static constexpr int POINTS_PER_CHAMPIONS_TIER = 500;
    static constexpr int MAX_NOTIFICATION_POPUP_DENIED_COUNT = 3;
    static constexpr const char* CHAMPIONS_SERIES_RESTORE_KEY = "championsseries";
    static constexpr const char* CHAMPIONS_TIER_RESTORE_KEY = "championstier";
    static constexpr const char* REMOTE_CHAMPIONS_ENABLED_KEY = "leagues_champions_enabled";
    static constexpr const char* NOTIFICATION_CHANNEL_ID = "ChampionsNotificationChannelID";
    static constexpr const char* NOTIFICATION_FLAG_KEY = "ChampionsPromoteZoneLoss";

    // Saved keys.
    static constexpr const char* KEY_TIME_FRAME_START = "currentPromotionTimeFrameStart";
    static constexpr const char* KEY_POINTS_THIS_TIME_FRAME = "pointsThisTimeFrame";
    static constexpr const char* KEY_POINTS_LAST_ACTIVE = "pointsLastActiveTimeFrame";
    static constexpr const char* KEY_POINTS_SECOND_TO_LAST_ACTIVE = "pointsSecondToLastActiveTimeFrame";
    static constexpr const char* KEY_SCORE_AT_START = "playerScoreAtStartOfPromotionTimeFrame";
    static constexpr const char* KEY_TIER_AT_START = "playerTierAtStartOfPromotionTimeFrame";
    static constexpr const char* KEY_FAILED_IN_A_ROW = "numFailedPromotionsInARow";
    static constexpr const char* KEY_CURRENT_SERIES = "currentSeries";
    static constexpr const char* KEY_CHASE_MODE = "areBotsInChaseMode";
    static constexpr const char* KEY_MAX_BOT_TARGET = "maxBotTargetScore";
    static constexpr const char* KEY_NOTIFICATIONS_ENABLED = "notificationsEnabled";
    static constexpr const char* KEY_PROMPT_DENIED_COUNT = "notificationPopupDeniedCount";
    static constexpr const char* KEY_PROMPT_LAST_SEEN = "lastNotificationPopupSeenTime";
    static constexpr const char* KEY_THRESHOLD_BASED = "isChampionsPromotionThresholdBased";
    static constexpr const char* KEY_MITIGATION_FACTOR = "POINT_THRESHOLD_LOWER_TIER_REQS_FACTOR";
    static constexpr const char* KEY_SEEN_FTUE = "hasSeenChampionsFTUEPopup";
    static constexpr const char* KEY_MIGRATION_POPUP = "shouldShowPointMigrationPopup";
    static constexpr const char* KEY_SEEN_CHAMPIONS_TIER = "HasSeenChampionsTier";
    static constexpr const char* KEY_FIRST_TIME = "firstTimeReachingChampionsTier";

    bool isChampionsPromotionThresholdBased = true;
    /// How many times the user has started the champions tiers.
    int currentSeries = 1;
    DateTime currentPromotionTimeFrameStart = DateTime::MinValue;
    DateTime currentPromotionTimeFrameEnd = DateTime::MinValue;
    /// Filled only while the end of a week is being decided.
    ParticipantList promotingParticipants;
    int pointsThisTimeFrame = 0;
    int pointsLastActiveTimeFrame = 0;
    int pointsSecondToLastActiveTimeFrame = 0;
    int playerScoreAtStartOfPromotionTimeFrame = 0;
    int playerTierAtStartOfPromotionTimeFrame = 0;
    /// Weeks with points in a row that ended in the tier they began in.
    int numFailedPromotionsInARow = 0;
    int notificationPopupDeniedCount = 0;
    DateTime lastNotificationPopupSeenTime = DateTime::MinValue;
    bool notificationsEnabled = false;
    bool areBotsInChaseMode = false;
    /// The highest target given to a computer participant this week.
    int maxBotTargetScore = 0;
    bool shouldShowPointMigrationPopup = false;
    bool hasSeenChampionsFTUEPopup = false;
    bool hasSeenChampionsTier = false;
    /// The last promotion took the user from a base tier into the champions tiers.
    bool firstTimeReachingChampionsTier = false;
    /// Champions tiers by which every threshold is lowered, where the user's points lag the tier.
    int pointThresholdLowerTierRequirementMitigationFactor = 0;
    Shared<TavoLeaguesChampionsBotPointsDistributionConfig> botPointsConfig;
    bool firebaseAppSupportsChampions = false;

    explicit TavoLeaguesChampionsManager(Shared<TavoLeaguesChampionsBotPointsDistributionConfig> config);
    ~TavoLeaguesChampionsManager() override;
    TavoLeaguesChampionsManager(const TavoLeaguesChampionsManager&) = delete;
    TavoLeaguesChampionsManager& operator=(const TavoLeaguesChampionsManager&) = delete;

    /// The promotion-zone warning, while champions notifications are on in a champions tier.
    std::vector<KivoNotification> GetLocalNotificationsToSchedule() override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    virtual bool isChampionsCapabilityEnabled() const { return firebaseAppSupportsChampions; }
    virtual bool defaultNewUserChampionUsesPromotionThresholdMode() const { return true; }
    virtual bool suppressChampionsFTUEPrompt() const { return false; }
    virtual bool IsPromotingUsingPointsThreshold() const { return isChampionsPromotionThresholdBased; }
    virtual void OnChampionsTierReached() { hasSeenChampionsTier = true; }
    /// Registers for notifications.
    virtual void DoFirstUpdate();
    /// After the hub's players animation: the introduction, the end of a week, the mode change notice
    /// or the notification prompt. True when it took over and will call `onContinue` itself.
    virtual bool HandleLeaguesHubOpened(Action onContinue, const std::vector<int>& previousConditions,
                                        int currentActionDepth);
    virtual bool defaultInAppChampionsValue() const { return false; }

    static TavoLeaguesManager* leaguesManager();
    static const TavoLeaguesLazyLoadingDefinitions* GetPrefabDefinitions();

    // ---- capability and place
    /// None without the capability or outside a champions tier.
    Shared<TavoChampionsTierDefinition> GetCurrentChampionTier() const;
    bool IsInChampionTier() const { return static_cast<bool>(GetCurrentChampionTier()); }
    int GetCurrentChampionSeries() const { return currentSeries; }
    void AdvanceChampionSeries() { ++currentSeries; }
    bool IsBotAChallenger(const TavoLeaguesParticipantData& record) const;
    /// Only in the weekly mode: the user ranks within the promoting places.
    bool IsPlayerInThePromotionZone() const;
    void SetFirstTimeChampionsPlayer(bool isFirstTime) { firstTimeReachingChampionsTier = isFirstTime; }

    // ---- promotion weeks
    /// A week from this Monday 00:00 (from tomorrow on a Sunday); a week with points shifts the history.
    void ResetPromotionTimeFrameStart();
    DateTime GetPromotionTimeFrameEnd();
    TimeSpan GetPromotionTimeLeft();
    bool IsPromotionTimeFrameActive();
    /// The week is over and no league game is going on.
    bool IsReadyToUpdatePromotionTimeFrame();
    void HandlePointsEarned(int points) { pointsThisTimeFrame += points; }

    // ---- targets and thresholds
    /// A tier below 1 means the current one, a series below 1 the current series; 0 outside champions.
    int GetChampionsPromotionTargetScore(int tier, int series, bool isAPreviousTier) const;
    int GetPreviousChampionsTierPromotionTargetScore() const;
    bool NeedsPointThresholdOffsetMitigation(int allowedPointsBelowEntry) const;
    bool ApplyPointThresholdOffsetMitigation(int allowedPointsBelowEntry);
    /// Nothing in the game changes the mode; a change is noticed by the user at the hub.
    void SetChampionsPromotionType(bool isPromotingViaPointThreshold);
    /// The score the user is expected to reach by the end of this week.
    int GetBaseTargetScoreForCurrentPromotionTimeFrame() const;
    int GetAveragePointsLastTwoActiveTimeFrames() const;
    int GetFailedWeeksModifier() const;
    int GetEstimatedPointsToPromote() const;
    int GetPointsForGameResultPlacement(int placement) const;
    std::string GetNextChampionsTierTargetScoreText() const;

    // ---- promotion
    bool CanPromotePlayer(const TavoLeaguesParticipantData& record, bool ignorePromotionTimeFrame);
    void GeneratePromotingParticipants();
    void ClearPromotingParticipants() { promotingParticipants.clear(); }

    // ---- computer participants (weekly mode)
    /// Deals out the challengers' places and every participant's target and rise for this week.
    void PopulateGeneralAndChallengerBots(const ParticipantList& records);
    void UpdateBotsPoints(bool forceUpdate);
    void TryUpdateBotPoints(TavoLeaguesParticipantData& record, bool forceUpdate);
    int SimulateGamePoints(int gameCount, ChampionsBotPointsDistributionType type) const;
    void SetBotsToChaseMode();
    void TryUpdateChaseBotTargets(int playerPointsThisGame);
    void UpdateChaseBotTarget(TavoLeaguesParticipantData& record, int playerPointsThisGame);

    // ---- restore links, remote values and hooks
    bool AttemptChampionsDataRestoreFromRestoreData(const std::map<std::string, std::string>* parameters);
    /// Back to a first visit; nothing in the game calls it.
    void ResetChampions();
    void LoadFirebaseRemoteCallback(bool isFirstRun);
    void OverrideFirebaseAppSupportsChampions(bool supported) { firebaseAppSupportsChampions = supported; }
    void PopulatePlayerData(AnalyticsEvent*) const {}
    void Log(const std::string&) const {}

    // ---- notifications and popups
    void AddChampionsNotifications(std::vector<KivoNotification>& notifications);
    void RefreshNotifications();
    bool AttemptToShowNotificationPrompt(Action onCloseCallback);
    void ShowNotificationPrompt(Action onDismissedCallback);
    void EnableNotifications(std::function<void(bool)> onRequestProcessed, bool onlyEnableIfPermissionGranted);
    void ShowOpenOSNotificationPagePrompt();
    bool TryShowChampionsFTUEPopup(Action onContinueHubAnimations);
    void ShowChampionsFTUEPopup(Action onCompletion);

  private:
    /// A callback that does nothing once this manager is gone.
    Action Guard(std::function<void(TavoLeaguesChampionsManager&)> action);
    void SetUpBotForSlot(TavoLeaguesParticipantData& record, int slot, int baseTarget, int numPromoting);
    void AddPromptDenial() { ++notificationPopupDeniedCount; }

    bool registeredForNotifications_ = false;
};
