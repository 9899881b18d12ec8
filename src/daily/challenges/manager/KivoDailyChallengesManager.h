/*
 * Ties the saved progress, the deal cache, the local notifications and the prompts of the daily
 * deals to one object, which other code reaches through instance(). A deal is looked up by date
 * and deal type or requested from the service, and is handed over through a DailyChallengeReceived
 * callback. The prompts are owned here yet read this object's state back, such as
 * notificationsEnabled and uiLastShown, so a change to those fields changes when prompts appear.
 * Date questions are static and take the current time from the caller, while the archives are
 * built on demand behind an accessor.
 */
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cardtable/end/KivoDailyChallengeResults.h"
#include "daily/challenges/service/KivoWinningDealsManagerBase.h"
#include "engine/base/DateTime.h"
#include "services/notifications/KivoINotificationProvider.h"
#include "util/links/KivoLinkManager.h"

class KivoDailyChallengeCampaign;
class KivoDailyChallengeInGameReminder;
class KivoDailyChallengeNotificationPrompt;
class KivoDailyChallengeStuckPrompt;
class KivoDailyChallengesArchives;
class KivoDailyChallengeThemeList;
class KivoDealBase;

/// The daily challenge: one deal for every calendar day, fetched from the deal service and cached,
/// recorded in the archives, announced by reminders and prompts. It is abstract: a game supplies
/// how a deal is made from the service's reply and which parameters a date's request needs.
class KivoDailyChallengesManager : public KivoWinningDealsManagerBase<KivoDailyChallengesManager>,
                                   public KivoINotificationProvider,
                                   public KivoILinkHandler {
    CORVANE_OBJECT(KivoDailyChallengesManager, KivoWinningDealsManagerBase<KivoDailyChallengesManager>)
  public:
    using DailyChallengeReceived = Delegate<void(const Shared<KivoDealBase>&)>;
    using NotificationsRequestProcessed = Delegate<void(bool)>;
    /// What the stuck prompt's dismissal leads to.
    enum class StuckPromptAction : int32_t { None = 0 };

    static constexpr int32_t NUM_VIEWABLE_MONTHS = 2;
    // The in-game reminder also uses this as its offset once today's challenge is done: on 10
    // March it then deals 17 March. A new value here moves that deal too.
    static constexpr int32_t NUM_FUTURE_PLAYABLE_DAYS = 7;
    static constexpr int32_t NUM_DAYS_FOR_BADGE_REMINDER = 7;
    static constexpr int32_t MAX_BADGE_REMINDERS = 3;
    static constexpr int32_t NUM_REPLAYS_FOR_STUCK_PROMPT = 2;
    static constexpr int32_t NUM_CONSECUTIVE_FAILED_HINTS_FOR_STUCK_PROMPT = 3;
    // Together with the minute below this gives notificationHour and notificationMinute their
    // initial values, a reminder time of 20:00.
    static constexpr int32_t DEFAULT_NOTIFICATION_HOUR = 20;
    static constexpr int32_t DEFAULT_NOTIFICATION_MINUTE = 0;
    static constexpr const char* NOTIFICATION_FLAG = "isDailyChallengeReminder";
    static constexpr const char* LARGE_NOTIFICATION_ANDROID_ICON = "icon_calendar_notification_large";
    static constexpr const char* ARCHIVES_PREFIX = "DailyChallengesArchives";
    static constexpr const char* NOTIFICATION_PROMPT_PREFIX = "DailyChallengeNotificationPrompt";
    static constexpr const char* IN_GAME_REMINDER_PREFIX = "DailyChallengeInGameReminder";
    static constexpr const char* STUCK_PROMPT_PREFIX = "DailyChallengeStuckPrompt";
    static constexpr const char* CAMPAIGN_PREFIX = "DailyChallengeCampaign";
    /// The setting that names the deal service; shipped as the in-process stand-in.
    static constexpr const char* SERVICE_SETTING = "dailyChallenges";
    static constexpr const char* DEEP_LINK_ENTRY_POINT = "DCDeepLink";
    // The in-game reminder and the month expiration notice both set this before they deal, so the
    // entry point alone does not tell which of the two started a game.
    static constexpr const char* PROMPT_ENTRY_POINT = "DailyChallengePrompt";

    // Written like a constant, but it is an ordinary member that can be changed and belongs to
    // each instance.
    std::vector<int32_t> NOTIFICATION_DAYS;

    // ---- saved
    bool hasViewedDailyChallengeMenu = false;
    // The in-game reminder compares the date part of this with today's and stays silent when they
    // match, so moving it to the current time holds the reminder back for the rest of the day.
    DateTime uiLastShown;
    bool currentDailyChallengeIsReplay = false;
    int32_t numConsecutiveFailedHints = 0;
    bool hasShownStuckPromptThisDeal = false;
    bool hasViewedFirstTrophy = false;
    bool needsToSeeNonJeweledPrompt = false;
    bool needsToShowNonPerfectPrompt = false;
    DateTime lastDailyChallengeDealtAtTime;
    DateTime lastDailyChallengeCalendarViewTime;
    int32_t numTimesBadgeRemoved = 0;
    // Two prompts read this in opposite senses: the in-game reminder needs it true, and the prompt
    // that offers to turn notifications on needs it false. Their rules therefore cannot both pass
    // at the same moment.
    bool notificationsEnabled = false;
    int32_t notificationHour = DEFAULT_NOTIFICATION_HOUR;
    int32_t notificationMinute = DEFAULT_NOTIFICATION_MINUTE;
    DateTime notificationsScheduledDate;
    // The button callbacks of this prompt and of the in-game reminder find their object again
    // through instance() and test the pointer. If one is reset while its box is open, the button
    // does nothing instead of calling into a destroyed object.
    std::unique_ptr<KivoDailyChallengeNotificationPrompt> notificationPrompt;
    std::unique_ptr<KivoDailyChallengeInGameReminder> inGameReminder;
    std::unique_ptr<KivoDailyChallengeStuckPrompt> stuckPrompt;
    std::unique_ptr<KivoDailyChallengeCampaign> dailyChallengeCampaign;

    // ---- not saved
    bool featureIsBadged = false;
    /// A date a link chose for the screen to select; zero for none.
    DateTime selectedCalendarDate;
    // A default DateTime marks that no date is chosen, so this goes on answering true until
    // selectedCalendarDate is set back to DateTime().
    bool shouldSelectDateFromDeeplink() const { return selectedCalendarDate > DateTime(); }
    Shared<KivoDailyChallengeThemeList> themes;
    bool useSeasonalTrophyIcons = false;

    KivoDailyChallengesManager();
    // The unique_ptr members point to types that are only forward declared here, and such a
    // pointer can be destroyed only where its type is complete. The destructor therefore has to be
    // defined in a source file that includes those headers; defaulting it inline would not compile
    // for users of this header.
    ~KivoDailyChallengesManager() override;

    /// Created on first use.
    KivoDailyChallengesArchives& archives();

    // ---- hooks
    void DoFirstUpdate() override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void OnAppResume();

    // ---- virtual operations
    virtual bool doesGameSupportPerfectGames() const { return false; }
    virtual bool DateIsValidReplay(const DateTime& date);
    virtual StuckPromptAction OnStuckPromptDismissed() { return StuckPromptAction::None; }
    virtual void CheckForStuckPrompt(bool autoHint);
    virtual KivoNotification ScheduleNotification(const DateTime& time, int32_t requestCode, int32_t days);
    // With the default of 1 the single valid index is 0, the one that the shorter cache lookups
    // below pass. A game that returns more has to call the overloads with an index to reach its
    // other deal types.
    virtual int32_t GetNumDailyChallengeDealTypes() { return 1; }
    virtual int32_t GetDailyChallengeDealTypeIndex(bool useDealTypeFromCurrentDeal);
    /// Null when the deal came from the cache (the callback has it already).
    virtual Shared<KivoRESTRequest> GetChallengeForDay(const DateTime& date, const DateTime& currentTime,
                                                       DailyChallengeReceived argCB);
    virtual Shared<KivoDealBase> HandleRESTResponseForDay(const KivoRESTResponse& argResponse, const DateTime& date);
    virtual Shared<KivoDealBase> CreateDealFromParserResult(const KivoWinDealParserResult* result,
                                                            const DateTime& date) = 0;
    virtual void SetDataForDay(const DateTime& day, KivoDailyChallengeStatus status, int32_t score, int32_t time,
                               int32_t moves);
    /// Must answer parameters for every date.
    virtual ParamsDict GetDailyChallengeRequestParams(const KivoDailyChallengeRequestInfo& info) = 0;
    using KivoWinningDealsService::RequestWinningDealAsynch;
    // Declaring this overload hides the inherited functions of the same name, so the using
    // declaration above is needed to keep them callable on this class.
    virtual Shared<KivoRESTRequest> RequestWinningDealAsynch(const DateTime& date, ResponseCallback argCB);
    virtual bool ShouldBadgeFeature();
    virtual bool AreDailyChallengesUnlocked() { return true; }
    virtual std::string GetDailyChallengeNotificationPromptBodyText();
    virtual std::string GetDailyChallengeIntroPromptBodyText();
    virtual std::string GetDailyChallengeExpirationPromptTitle();
    virtual std::string GetDailyChallengeExpirationPromptBodyText();
    virtual std::string GetDailyChallengeNonJeweledCrownBodyText();
    LinkStatus AttemptHandleLink(const PendingLink& pendingLink, HandlingContext context) override;
    /// Whether the calendar offers a rewarded video before a date's deal; no game here asks for one.
    virtual bool ShouldShowRVForDate(const DateTime& date);
    /// Whether the end of a game offers the next future challenge; no game here does.
    virtual bool ShouldShowFutureDCEndGamePopup(const Shared<KivoDealBase>& deal);

    // ---- the deal service
    int RequestTimeout() override { return 5; }
    std::optional<ParamsDict> GetRequestParams(const KivoWinningDealRequestInfoBase* info) override;
    void FillCache() override;
    /// The configured address (`services.dailyChallenges`) before the editor's.
    std::string serverBaseAddress() const override;
    Shared<KivoDealBase> GetDailyChallengeFromCache(const DateTime& date) {
        return GetDailyChallengeFromCache(date, 0);
    }
    // A null result means that the cache holds no deal for this date and deal type, which is how
    // CacheContainsDate reads it.
    Shared<KivoDealBase> GetDailyChallengeFromCache(const DateTime& date, int dealTypeIndex);
    bool CacheContainsDate(const DateTime& date) { return CacheContainsDate(date, 0); }
    // Does the whole lookup and drops the deal. Code that needs the deal itself can fetch it once
    // and test for null instead of asking here first.
    bool CacheContainsDate(const DateTime& date, int dealTypeIndex) {
        return GetDailyChallengeFromCache(date, dealTypeIndex) != nullptr;
    }
    // The list is returned by value, so it is a snapshot that does not follow later changes to the
    // cache.
    std::vector<DateTime> GetDailyChallengeDatesInCache(int dealTypeIndex) const;
    void ValidateCache();
    bool CheckIfCacheIsValid();
    bool ClearInvalidCachedDeals();

    // ---- questions
    static bool CanViewMonth(const DateTime& date, const DateTime& currentTime);
    static bool IsDateWithinFutureDateRange(const DateTime& date, const DateTime& currentTime);
    static bool IsChallengeAvailable(const DateTime& date, const DateTime& currentTime);
    // Follows the same rule as the leaderboard question below, so a change to IsChallengeAvailable
    // opens or closes both at once.
    static bool CanPlayChallenge(const DateTime& date, const DateTime& currentTime) {
        return IsChallengeAvailable(date, currentTime);
    }
    static bool CanViewLeaderboardForChallenge(const DateTime& date, const DateTime& currentTime) {
        return IsChallengeAvailable(date, currentTime);
    }
    bool IsChallengeInProgress() { return IsChallengeInProgress(DateTime()); }
    bool IsChallengeInProgress(const DateTime& date);
    static std::string FormatDailyChallengeDateRegionAware(const DateTime& date);
    std::string GetDCType(const DateTime& selectedDate) const;
    int32_t numViewableMonths() const;
    bool HasUnplayedDailyChallengesAvailable();
    void MarkFeatureBadged() { featureIsBadged = true; }
    /// The server's time, or the device's without the server-time manager.
    static DateTime ServerNow();

    // ---- events and commands
    void OnGameDealt(const Shared<KivoDealBase>& deal, bool isReplay);
    void OnUIShown();
    void OnTrophyRoomViewed();
    void ResetCalendarViewedTimer();
    // Nothing is returned: the outcome comes through the delegate, with true for allowed, so a
    // caller that depends on it has to act there and not on the line after the call.
    void EnableNotifications(NotificationsRequestProcessed onRequestProcessed, bool onlyEnableIfPermissionGranted);
    void DisableNotifications();
    void RefreshNotifications();
    void VerifyNotificationsEligibility();
    std::vector<KivoNotification> GetLocalNotificationsToSchedule() override;
    // Works as a pair with GetNotificationTimeForDate: the in-game reminder first asks whether the
    // date has a notification, then compares the current time with that date's time. Both have to
    // follow the same schedule.
    bool IsNotificationScheduledForDate(const DateTime& date) const;
    DateTime GetNotificationTimeForDate(const DateTime& date) const;
    // Yields no notification for any date, so a caller has to cope with the empty optional.
    std::optional<KivoNotification> ScheduleIconBadgingNotification(const DateTime&) { return std::nullopt; }

    // ---- prompts
    bool AttemptToShowStuckPromptOnDeal();
    void OnHintRequested();
    void OnAutoHintTriggered();
    void OnHintOrAutoHintTriggered(bool autoHint);
    void ResetFailedHintsCounter() { numConsecutiveFailedHints = 0; }
    bool AttemptToShowLateCrownPrompt(const DateTime& challengeDate);
    bool AttemptToShowNonPerfectCrownPrompt(const DateTime& challengeDate);
    void ShowNonJeweledCrownPrompt();
    void ShowNonPerfectCrownPrompt();

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    void OnNotificationsRequestProcessed(bool allowed, NotificationsRequestProcessed onRequestProcessed);
    // Stays null until archives() is first called. Code inside the class should use that accessor
    // too, since reading this directly may meet a null pointer.
    std::unique_ptr<KivoDailyChallengesArchives> archives_;
    bool listening_ = false;
};
