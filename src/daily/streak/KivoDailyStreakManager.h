#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "daily/streak/KivoDailyStreakNotificationData.h"
#include "daily/streak/KivoStreakFreezeInventory.h"
#include "engine/base/DateTime.h"
#include "engine/base/Math.h"
#include "services/notifications/KivoINotificationProvider.h"
#include "util/links/KivoLinkManager.h"
#include "util/localization/LocString.h"

class KivoDailyStreakPromptController;
class Texture;

/// One streak prompt: the streak value that shows it and its text, which names the streak.
class KivoStreakPopUpConfigData : public DataAsset {
    CORVANE_OBJECT(KivoStreakPopUpConfigData, DataAsset)
  public:
    int32_t streakCount = 0;
    /// One format argument: the streak count.
    LocString popupBodyText;
    Color streakTextNumberColor = Color(1, 1, 1, 1);
    int32_t streakTextSize = 0;
};

/// The daily win streak: the local calendar days in a row with a logged win, the highest run,
/// freezes that bridge missed days and the streak values that earn them.
class KivoDailyStreakManager : public KivoSingletonManagerBehaviour<KivoDailyStreakManager>,
                               public KivoILinkHandler,
                               public KivoINotificationProvider {
    CORVANE_OBJECT(KivoDailyStreakManager, KivoSingletonManagerBehaviour<KivoDailyStreakManager>)
  public:
    enum class DailyStreakHubEntryPoint { Opening = 0, PlayMenu = 1 };
    enum class RewardType { None = 0, Freeze = 1 };
    using DailyStreakNotificationTextureType = ::DailyStreakNotificationTextureType;

    static constexpr int32_t ACTIVITY_DATES_SIZE_LIMIT = 7305;
    static constexpr int32_t ACTIVITY_DATES_DAYS_TO_REMOVE_ON_LIMIT = 730;
    static constexpr const char* FREEZE_INVENTORY_KEY_PREFIX = "StreakFreeze";
    static constexpr int32_t DEFAULT_NOTIFICATION_HOUR = 19;
    static constexpr int32_t DEFAULT_NOTIFICATION_MINUTE = 0;
    static constexpr const char* NOTIFICATIONS_RESOURCE_PATH = "DailyStreak/Notifications";
    static constexpr const char* COLLECTED_PATH = "Collected";
    static constexpr const char* UNCOLLECTED_PATH = "Uncollected";
    static constexpr const char* NUMBER_RESOURCE_PATH = "Numbers/img_notification_number_";
    /// The folder of the generated reminder badges, in the data folder.
    static constexpr const char* ATTACHMENTS_FOLDER = "Attachments";
    static constexpr int32_t MAX_BADGE_TEXTURE_SIZE = 256;
    /// Remote key of the second freeze schedule's offset.
    static constexpr const char* SECOND_STREAK_OFFSET_KEY = "daily_streak_second_freeze_reward_offset";
    /// The restore links' salt: the settings' `salts.dailyStreakRestore` (11 hexadecimal digits
    /// where links are issued); empty refuses every link.
    static std::string STREAK_RESTORE_SALT();

    // ---- state
    std::set<int32_t> activityDates;
    std::set<int32_t> freezeDates;
    DateTime lastWinDate;
    DateTime lastSeenWinAnimationsDate;
    int32_t nextGenericDailyStreakNotificationIndex = 0;
    int32_t highestWinStreak = 0;

    // ---- set in content
    bool defaultDailyStreakEnabled = true;
    bool firebaseDailyStreakEnabled = false;
    int32_t defaultStreakRewardFrequency = 7;
    int32_t defaultSecondStreakOffset = 5;
    int32_t defaultStreakFreezeOffset = 7;
    int32_t defaultStreakFreezeUnlock = 3;
    int32_t defaultStreakFreezeCapacity = 2;
    Shared<KivoDailyStreakNotificationData> notificationData;

    DateTime lastGenericNextDayScheduled;
    std::string lastSavedGoldTextureInfo;
    std::string lastSavedSilverTextureInfo;
    bool hasViewedStreakHub = false;
    std::vector<Shared<KivoStreakPopUpConfigData>> dailyStreakPopupConfig;
    bool seenGenericDailyStreakNotification = false;
    std::vector<int32_t> seenStreakPopUps;
    int32_t lastPopupStreakShown = -1;
    Shared<KivoStreakFreezeInventory> streakFreezeInventory;
    DateTime lastDayAttemptedShowStreakHubStartup;
    bool shouldShowDailyStreakNewFeaturePopup = false;
    bool seenFreezePrompt = false;
    bool showUiTrackerBadge = false;
    bool pendingFreezeAward = false;
    DateTime lastCheckForFreezeUse = DateTime::MinValue;
    float checkForUsingFreezeInterval = 2.0f;
    float checkForUsingFreezeTimer = 0.0f;

    // ---- hooks
    void DoUpdate(KivoTimeVals timeVals) override;
    void DoFirstUpdate() override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    LinkStatus AttemptHandleLink(const PendingLink& pendingLink, HandlingContext context) override;
    std::vector<KivoNotification> GetLocalNotificationsToSchedule() override;

    virtual bool isInAppDefaultValueDailyStreakEnabled() const { return defaultDailyStreakEnabled; }
    virtual bool shouldShowDailyStreakEndResultText() const { return false; }
    virtual std::string dailyStreakEndResultText() const { return {}; }
    virtual bool ShouldOverrideOnUITrackerButton() const { return false; }
    virtual bool CallOverrideUITrackerButtonAction() { return false; }
    virtual void ActivateRemoteConfigValues();
    virtual bool IsFeatureEnabled() const { return firebaseDailyStreakEnabled; }
    virtual bool ShouldShowGiftBoxForStreak(int32_t streak);
    virtual bool ShouldAvoidLoggingStreakForCurrentDeal();

    static bool IsFeatureAvailable();

    // ---- dates
    static int32_t ConvertDateToInt(const DateTime& date);
    static DateTime ConvertIntToDate(int32_t key);
    static DateTime DateTimeMax(const DateTime& a, const DateTime& b) { return a < b ? b : a; }

    // ---- the streak
    void LogDailyWinStreak(const DateTime& date, bool awardRewards, bool refreshNotifications);
    int32_t GetCurrentStreak();
    int32_t GetCurrentStreak(const DateTime& dateToCheck);
    bool IsActivityLogged(const DateTime& date) const;
    bool IsDateFrozen(const DateTime& date) const;
    bool IsActivityLoggedOrFrozen(const DateTime& date) const;
    int32_t GetDaysSinceLastStreakOrFreeze() const;
    /// The weekday of the last win, Sunday 0; -1 when never won.
    int32_t GetLastStreakDayIndex() const;
    DateTime GetDateOfCurrentWeekDay(int32_t dayIndex) const;
    DateTime GetDateOfPreviousWeekDay(int32_t dayIndex) const;
    bool IsPerfectWeek();
    bool IsAlmostPerfectWeek() const;
    bool HasSeenDailyStreakAnimationsToday() const;
    void SetLastSeenWinAnimationsDay();
    void SetLastStreakDay();
    void AttemptRestoreStreakFromUrl(const std::string& restoreStreak, const std::string& restoreHash);
    void SetStreakManually(int32_t newStreak, int32_t oldStreak);
    void SetStreakDatesToYesterday();

    // ---- freezes
    bool TryUseAvailableStreakFreezes();
    bool IsAvailableFreezeDate(const DateTime& date) const;
    RewardType GetRewardForStreak(int32_t streak, float& amount);
    void AwardRewardsForStreak(int32_t streak, bool markPending);
    void HideUITrackerBadge();
    void SendFreezeAnalytics();
    int32_t GetFreezesAvailable() const;

    // ---- the hub at start-up: at most once a day, after a freeze bridged yesterday
    bool ShouldShowStreakHubStartup();
    bool WasStreakFreezeUsedYesterday();
    bool HasSeenStreakHubStartupToday() const;

    // ---- reminders
    /// Registers with the notification manager while the feature is available; twice is once.
    bool RegisterNotificationProvider();
    bool ShouldShowDailyStreakNotifications();
    /// Today at 19:00 local time, plus that many days.
    static DateTime GetNotificationTimeForDay(int32_t day);
    static KivoNotification CreateNotification(int32_t requestCode, const DateTime& fireTime, const std::string& title,
                                               const std::string& body, const std::string& largeIconPath,
                                               KivoNotificationUserInfo userInfo);
    KivoFormatArgs GetDataForMessageReplacementKeys(const std::vector<MessageReplacementKey>& keys,
                                                    int32_t freezesUsed);
    void IncreaseGenericDailyStreakNotificationIndex(KivoDailyStreakNotificationData& data);
    /// The path of a badge with the number drawn in, made once per number; empty when there is none.
    std::string PrepareNotificationBadgeImageWithNumber(int32_t number, DailyStreakNotificationTextureType type);
    static std::string GetNotificationPath(DailyStreakNotificationTextureType type);
    static std::string GetBadgePath(DailyStreakNotificationTextureType type);
    static std::string GetNumberPath();
    /// A copy of the badge with the number's digits drawn in; none for a negative number or no badge.
    static Shared<Texture> AddNumberToTexture(const Shared<Texture>& baseTexture, int32_t number,
                                              DailyStreakNotificationTextureType type);
    static std::vector<int32_t> CalculateXOffsets(int32_t number, DailyStreakNotificationTextureType type);
    static float CalculateScale(int32_t number, DailyStreakNotificationTextureType type);
    static int32_t CalculateYOffset(int32_t number, DailyStreakNotificationTextureType type);
    static void ApplyNumberPixelsToBadgeTexture(Texture& target, const Texture& digit, int32_t xOffset, int32_t yOffset,
                                                float scale);
    std::optional<KivoNotification> ScheduleIconBadgingNotification(const DateTime& date) {
        (void)date;
        return std::nullopt;
    }

    // ---- the notification prompt after a game
    bool AttemptToShowDailyStreakNotification();
    bool PassesStreakNotificationRules(int32_t currentStreak);
    bool PassesGenericStreakNotificationRules();
    void ShowDailyStreakNotificationPopup();
    void ShowGenericDailyStreakNotificationPopup();
    Shared<KivoStreakPopUpConfigData> GetStreakPopUpConfigDataBasedOnStreak(int32_t streak) const;
    void OnNotificationPopupEnabledPressed(int32_t currentStreak, bool isGeneric,
                                           KivoDailyStreakPromptController* prompt);
    void OnNotificationPopupClosedPressed(int32_t currentStreak, bool isGeneric,
                                          KivoDailyStreakPromptController* prompt);
    void OnDailyStreakNotificationPopupShown();
    static std::string GetStreakPopupName(int32_t streak, bool isGeneric);
    void FireStreakPopUpShownEvent(int32_t streak, bool isGeneric);
    void FireStreakPopUpClickedEvent(int32_t streak, bool isGeneric, const std::string& option);

  protected:
    /// An applied remote value, or the default when none is set.
    virtual bool GetRemoteConfigValueBool(const std::string& key, bool defaultValue) const;
    virtual int32_t GetRemoteConfigValueInt(const std::string& key, int32_t defaultValue) const;
    void OnRemoteConfigManagerInitialized();
    void RefreshLocalNotifications();

  private:
    void ShowStreakPrompt(int32_t streak, bool isGeneric, const std::string& mainText);
    void DismissPrompt(KivoDailyStreakPromptController* prompt);
    static std::string JoinKeys(const std::set<int32_t>& keys);
    static std::set<int32_t> SplitKeys(const std::string& text);
};
