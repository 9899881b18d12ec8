/*
 * Decides which daily challenges can be viewed and played, and keeps the counters and dates behind
 * the badge, the prompts and the reminders. Loading restores this state and rebuilds the prompts
 * and the campaign; the first update subscribes to deals and hints, checks the notification
 * permission, updates the campaign and fills the deal cache. New deals then reset or advance the
 * counters, and stored results can raise the flag for the late-crown explanation. Links set the
 * calendar date before the screen opens. Date rules mostly compare whole days of server time, with
 * the device clock as fallback.
 */
#include "daily/challenges/manager/KivoDailyChallengesManager.h"

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/hints/KivoHintManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "core/time/KivoServerTimeManager.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/campaign/KivoDailyChallengeCampaign.h"
#include "daily/challenges/manager/KivoDailyChallengeTheme.h"
#include "daily/challenges/prompts/KivoDailyChallengeInGameReminder.h"
#include "daily/challenges/prompts/KivoDailyChallengeNotificationPrompt.h"
#include "daily/challenges/prompts/KivoDailyChallengeStuckPrompt.h"
#include "daily/challenges/ui/screen/KivoDailyChallengesController.h"
#include "engine/base/Culture.h"
#include "engine/scene/Reflect.h"
#include "services/notifications/KivoNotificationManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoDailyChallengesManager) {
    using M = KivoDailyChallengesManager;
    r.OwnNode(false);
    r.Field("baseURL", &M::baseURL);
    r.Field("winningDealsRequestURL", &M::winningDealsRequestURL);
    r.Field("winningDealsReportURL", &M::winningDealsReportURL);
    r.Field("createAliasURL", &M::createAliasURL);
    r.Field("themes", &M::themes);
    r.Field("useSeasonalTrophyIcons", &M::useSeasonalTrophyIcons);
}

namespace {

// These strings name values in users' saves. Changing one makes LoadMyData miss the stored value
// and fall back to its default.
constexpr const char* HAS_VIEWED_MENU_KEY = "HasViewedDailyChallengeMenu";
constexpr const char* UI_LAST_SHOWN_KEY = "DailyChallengeMenuLastShown";
constexpr const char* IS_REPLAY_KEY = "DailyChallengeCurrentDealIsReplay";
constexpr const char* FAILED_HINTS_KEY = "DailyChallengeNumConsecutiveFailedHints";
constexpr const char* STUCK_SHOWN_THIS_DEAL_KEY = "DailyChallengeHasShownStuckPromptThisDeal";
constexpr const char* VIEWED_FIRST_TROPHY_KEY = "DailyChallengeHasViewedFirstTrophy";
constexpr const char* NON_JEWELED_PROMPT_KEY = "DailyChallengeNeedToSeeNonJeweledPrompt";
constexpr const char* NON_PERFECT_PROMPT_KEY = "DailyChallengeNeedToSeePerfectPrompt";
constexpr const char* LAST_DEALT_KEY = "DailyChallengeLastDealtAtTime";
constexpr const char* LAST_CALENDAR_VIEW_KEY = "DailyChallengeLastCalendarViewTime";
constexpr const char* BADGE_REMOVED_KEY = "DailyChallengeBadgeRemovedCount";
constexpr const char* NOTIFICATIONS_ENABLED_KEY = "DailyChallengeNotificationsEnabled";
constexpr const char* NOTIFICATION_HOUR_KEY = "DailyChallengeNotificationTime_Hour";
constexpr const char* NOTIFICATION_MINUTE_KEY = "DailyChallengeNotificationTime_Minute";
constexpr const char* NOTIFICATIONS_SCHEDULED_KEY = "DailyChallengeNotificationScheduledDate";

constexpr LocKey::Kivo NOTIFICATION_PROMPT_BODY = LocKey::KivoKey("DAILY_CHALLENGES_NOTIFICATION_PROMPT_BODY");
constexpr LocKey::Kivo INTRO_PROMPT_BODY = LocKey::KivoKey("DAILY_CHALLENGES_INTRO_PROMPT_BODY");
constexpr LocKey::Kivo EXPIRATION_TITLE = LocKey::KivoKey("DAILY_CHALLENGES_EXPIRATION_TITLE");
constexpr LocKey::Kivo EXPIRATION_BODY = LocKey::KivoKey("DAILY_CHALLENGES_EXPIRATION_BODY");
constexpr LocKey::Kivo NON_JEWELED_BODY = LocKey::KivoKey("DAILY_CHALLENGES_NON_JEWELED_CROWN_BODY");

KivoGameLogic* GameLogic() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->gameLogicBase() : nullptr;
}

// Counts whole days, so differences ignore the time of day: 23:59 and 00:01 of the following day
// are one day apart, although only two minutes lie between them.
int64_t DayNumber(const DateTime& date) { return date.ticks() / TimeSpan::TicksPerDay; }

// The year is compared first, so January 2025 is later than December 2024; days within one month
// make no difference.
bool IsLaterMonth(const DateTime& a, const DateTime& b) {
    return a.year() > b.year() || (a.year() == b.year() && a.month() > b.month());
}

}  // namespace

// The order matters: GetLocalNotificationsToSchedule pairs each entry with the request code at the
// same index.
KivoDailyChallengesManager::KivoDailyChallengesManager() : NOTIFICATION_DAYS{1, 2, 3, 7, 30} {}

// Defined here, where the types owned through unique_ptr are complete, as deleting them requires.
KivoDailyChallengesManager::~KivoDailyChallengesManager() = default;

void KivoDailyChallengesManager::OnCreated() {
    KivoWinningDealsManagerBase::OnCreated();
    // A manager of an earlier run may have left its registration behind.
    KivoLinkManager::UnregisterLinkHandler(NOTIFICATION_FLAG);
    // Reminders carry this same key in their user info, set by ScheduleNotification. Their links
    // arrive in AttemptHandleLink.
    KivoLinkManager::RegisterLinkHandler(
        this, LinkType::Notification, NOTIFICATION_FLAG,
        HandlingContext::InterruptStartupPrompts | HandlingContext::ViewDismissed | HandlingContext::LinkReceived,
        LinkUsageLimit::Unlimited);
}

void KivoDailyChallengesManager::OnDestroyed() {
    // The handler is registered by key, not by object. A second manager being destroyed while
    // another is the current instance must leave that one's registration in place.
    if (instance().get() == this || !instance()) KivoLinkManager::UnregisterLinkHandler(NOTIFICATION_FLAG);
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->UnRegisterNotificationProvider(this);
    Behaviour::OnDestroyed();
}

// Created on first use, so callers get a valid record even before anything was loaded. The
// reference stays good as long as the manager lives.
KivoDailyChallengesArchives& KivoDailyChallengesManager::archives() {
    if (!archives_) archives_ = std::make_unique<KivoDailyChallengesArchives>();
    return *archives_;
}

// Server time keeps the challenge day independent of the device clock; that clock is only the
// fallback when there is no server-time manager.
DateTime KivoDailyChallengesManager::ServerNow() {
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    return time ? time->currentTime() : KivoDateTime::Now();
}

// ---- hooks

void KivoDailyChallengesManager::DoFirstUpdate() {
    KivoWinningDealsManagerBase<KivoDailyChallengesManager>::DoFirstUpdate();
    // The flag prevents a second subscription if this runs again, which would handle every deal
    // and hint twice. It stays false while there is no game logic, so a later call can still
    // subscribe.
    if (KivoGameLogic* logic = GameLogic(); logic && !listening_) {
        listening_ = true;
        logic->onNewDeal.Add({this, &KivoDailyChallengesManager::OnGameDealt});
        if (KivoHintManager* hints = logic->hintManagerBase()) {
            hints->onHintRequested.Subscribe({this, &KivoDailyChallengesManager::OnHintRequested});
            hints->onAutoHintTriggered.Subscribe({this, &KivoDailyChallengesManager::OnAutoHintTriggered});
        }
    }
    // Registered before the eligibility check, so that a refresh started there already has this
    // manager as a provider.
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->RegisterNotificationProvider(this);
    VerifyNotificationsEligibility();
    // LoadMyData normally creates the campaign; this covers a start without a load. An existing
    // one is kept, with the state it restored from the save.
    if (!dailyChallengeCampaign) dailyChallengeCampaign = std::make_unique<KivoDailyChallengeCampaign>();
    dailyChallengeCampaign->DoFirstUpdate();
    // Which dates to fetch depends on the server's day, so the fill is handed to the server-time
    // manager. Without one it runs at once on the device clock.
    if (Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance())
        time->PerformTimeDependentAction({this, [this](const DateTime&, bool) { FillCache(); }});
    else
        FillCache();
}

// The user may have changed the notification permission in the system settings while the app was
// in the background.
void KivoDailyChallengesManager::OnAppResume() { VerifyNotificationsEligibility(); }

// Must stay in step with LoadMyData: the same keys, types and prefixes on both sides. Each part
// writes under its own prefix, which keeps its keys apart from those of the others.
void KivoDailyChallengesManager::SaveMyData(KivoIStorageWriter& writer) {
    SaveCache(writer);
    writer.SetBool(HAS_VIEWED_MENU_KEY, hasViewedDailyChallengeMenu);
    writer.SetDateTime(UI_LAST_SHOWN_KEY, uiLastShown);
    writer.SetBool(IS_REPLAY_KEY, currentDailyChallengeIsReplay);
    writer.SetInt(FAILED_HINTS_KEY, numConsecutiveFailedHints);
    writer.SetBool(STUCK_SHOWN_THIS_DEAL_KEY, hasShownStuckPromptThisDeal);
    writer.SetBool(VIEWED_FIRST_TROPHY_KEY, hasViewedFirstTrophy);
    writer.SetBool(NON_JEWELED_PROMPT_KEY, needsToSeeNonJeweledPrompt);
    writer.SetBool(NON_PERFECT_PROMPT_KEY, needsToShowNonPerfectPrompt);
    writer.SetDateTime(LAST_DEALT_KEY, lastDailyChallengeDealtAtTime);
    writer.SetDateTime(LAST_CALENDAR_VIEW_KEY, lastDailyChallengeCalendarViewTime);
    writer.SetInt(BADGE_REMOVED_KEY, numTimesBadgeRemoved);
    writer.SetBool(NOTIFICATIONS_ENABLED_KEY, notificationsEnabled);
    writer.SetInt(NOTIFICATION_HOUR_KEY, notificationHour);
    writer.SetInt(NOTIFICATION_MINUTE_KEY, notificationMinute);
    writer.SetDateTime(NOTIFICATIONS_SCHEDULED_KEY, notificationsScheduledDate);
    writer.SaveMyDataWithPrefix(archives(), ARCHIVES_PREFIX);
    // The prompts, the reminder and the campaign may not exist before the first load; a missing
    // one writes nothing.
    if (notificationPrompt) writer.SaveMyDataWithPrefix(*notificationPrompt, NOTIFICATION_PROMPT_PREFIX);
    if (inGameReminder) writer.SaveMyDataWithPrefix(*inGameReminder, IN_GAME_REMINDER_PREFIX);
    if (stuckPrompt) writer.SaveMyDataWithPrefix(*stuckPrompt, STUCK_PROMPT_PREFIX);
    if (dailyChallengeCampaign) writer.SaveMyDataWithPrefix(*dailyChallengeCampaign, CAMPAIGN_PREFIX);
}

// Restores what SaveMyData wrote; the defaults describe a user who has not yet met the feature.
// The prompts, the reminder and the campaign are created anew, so pointers to the earlier objects
// are invalid after this call.
void KivoDailyChallengesManager::LoadMyData(KivoIStorageReader& reader) {
    LoadCache(reader);
    hasViewedDailyChallengeMenu = reader.GetBool(HAS_VIEWED_MENU_KEY, false);
    uiLastShown = reader.GetDateTime(UI_LAST_SHOWN_KEY, DateTime());
    currentDailyChallengeIsReplay = reader.GetBool(IS_REPLAY_KEY, false);
    numConsecutiveFailedHints = reader.GetInt(FAILED_HINTS_KEY, 0);
    hasShownStuckPromptThisDeal = reader.GetBool(STUCK_SHOWN_THIS_DEAL_KEY, false);
    hasViewedFirstTrophy = reader.GetBool(VIEWED_FIRST_TROPHY_KEY, false);
    needsToSeeNonJeweledPrompt = reader.GetBool(NON_JEWELED_PROMPT_KEY, false);
    // The default depends on the game: where perfect games are supported a new user still has the
    // explanation ahead, elsewhere it starts as not needed.
    needsToShowNonPerfectPrompt = reader.GetBool(NON_PERFECT_PROMPT_KEY, doesGameSupportPerfectGames());
    lastDailyChallengeDealtAtTime = reader.GetDateTime(LAST_DEALT_KEY, DateTime());
    lastDailyChallengeCalendarViewTime = reader.GetDateTime(LAST_CALENDAR_VIEW_KEY, DateTime());
    numTimesBadgeRemoved = reader.GetInt(BADGE_REMOVED_KEY, 0);
    // Reminders are off until the user or a granted permission request turns them on.
    notificationsEnabled = reader.GetBool(NOTIFICATIONS_ENABLED_KEY, false);
    notificationHour = reader.GetInt(NOTIFICATION_HOUR_KEY, DEFAULT_NOTIFICATION_HOUR);
    notificationMinute = reader.GetInt(NOTIFICATION_MINUTE_KEY, DEFAULT_NOTIFICATION_MINUTE);
    notificationsScheduledDate = reader.GetDateTime(NOTIFICATIONS_SCHEDULED_KEY, DateTime());
    reader.LoadMyDataWithPrefix(archives(), ARCHIVES_PREFIX);
    // A new object before each part is read, so no state from an earlier load remains in it.
    notificationPrompt = std::make_unique<KivoDailyChallengeNotificationPrompt>();
    reader.LoadMyDataWithPrefix(*notificationPrompt, NOTIFICATION_PROMPT_PREFIX);
    inGameReminder = std::make_unique<KivoDailyChallengeInGameReminder>();
    reader.LoadMyDataWithPrefix(*inGameReminder, IN_GAME_REMINDER_PREFIX);
    stuckPrompt = std::make_unique<KivoDailyChallengeStuckPrompt>();
    reader.LoadMyDataWithPrefix(*stuckPrompt, STUCK_PROMPT_PREFIX);
    dailyChallengeCampaign = std::make_unique<KivoDailyChallengeCampaign>();
    reader.LoadMyDataWithPrefix(*dailyChallengeCampaign, CAMPAIGN_PREFIX);
}

// ---- questions

int32_t KivoDailyChallengesManager::GetDailyChallengeDealTypeIndex(bool useDealTypeFromCurrentDeal) {
    // Index 0 is also the one that FillCache and GetChallengeForDay use for the daily deals in the
    // cache.
    return useDealTypeFromCurrentDeal ? GetCurrentDealTypeIndex() : 0;
}

// A campaign can open more past months than usual; the fixed number applies only while no campaign
// object exists.
int32_t KivoDailyChallengesManager::numViewableMonths() const {
    return dailyChallengeCampaign ? dailyChallengeCampaign->availableMonths() : NUM_VIEWABLE_MONTHS;
}

// The range starts tomorrow: today gives 0 and is not in the future, and the last day of the range
// is included. Only whole days count, so late evening and early morning give the same answer.
bool KivoDailyChallengesManager::IsDateWithinFutureDateRange(const DateTime& date, const DateTime& currentTime) {
    const int64_t ahead = DayNumber(date) - DayNumber(currentTime);
    return ahead > 0 && ahead <= NUM_FUTURE_PLAYABLE_DAYS;
}

// Past and future months follow different limits. A later month opens as soon as its first day is
// within the future range: on 30 January, 1 February is 2 days ahead, so February opens if at
// least 2 days are allowed.
bool KivoDailyChallengesManager::CanViewMonth(const DateTime& date, const DateTime& currentTime) {
    if (IsLaterMonth(date, currentTime))
        return IsDateWithinFutureDateRange(KivoUtil::GetFirstDayOfMonth(date), currentTime.date());
    Ref<KivoDailyChallengesManager> manager = instance();
    // This method is static, so it has to look up the manager; without one the fixed number of
    // months applies.
    const int32_t months = manager ? manager->numViewableMonths() : NUM_VIEWABLE_MONTHS;
    // The current month counts as one of the viewable months. With a count of 2, differences of 0
    // and 1 pass and a difference of 2 does not.
    return KivoUtil::GetMonthDifference(date, currentTime) < months;
}

// A day needs a viewable month first. Within it, today and earlier days are open, while a later
// day must also lie in the future range, so seeing a month does not mean that all its days can be
// played.
bool KivoDailyChallengesManager::IsChallengeAvailable(const DateTime& date, const DateTime& currentTime) {
    if (!CanViewMonth(date, currentTime)) return false;
    if (DayNumber(date) <= DayNumber(currentTime)) return true;
    return IsDateWithinFutureDateRange(date, currentTime);
}

// True only while a daily deal is actually being played; a daily deal on the table whose game is
// not in progress does not count.
bool KivoDailyChallengesManager::IsChallengeInProgress(const DateTime& date) {
    KivoGameLogic* logic = GameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    if (!deal || !logic->IsGameInProgress() || deal->type != KivoDealBase::Type::Daily) return false;
    // An empty date asks about any daily challenge, a set one only about that calendar day.
    return date == DateTime() || deal->date.date() == date.date();
}

bool KivoDailyChallengesManager::DateIsValidReplay(const DateTime& date) { return IsChallengeInProgress(date); }

std::string KivoDailyChallengesManager::FormatDailyChallengeDateRegionAware(const DateTime& date) {
    return KivoUtil::GetCultureAppropriateDateTimeString(date);
}

// Sorts the date by whole days against the server's day, so any time today gives "Current".
std::string KivoDailyChallengesManager::GetDCType(const DateTime& selectedDate) const {
    const int64_t selected = DayNumber(selectedDate), today = DayNumber(ServerNow());
    if (selected == today) return "Current";
    return selected < today ? "Previous" : "Future";
}

bool KivoDailyChallengesManager::HasUnplayedDailyChallengesAvailable() {
    const DateTime today = ServerNow().date();
    // Looks only at the next date the archives offer, not at each open day.
    const DateTime next = archives().GetNextAvailableDailyChallengeDate(today, today);
    Shared<KivoDailyChallengesDayArchive> day = archives().GetArchiveForDay(next, false);
    // No record for that day means it was never touched, which counts as unplayed.
    if (!day) return true;
    // Days that were seen or tried without being completed still count as unplayed.
    return day->status == KivoDailyChallengeStatus::NeverAttempted ||
           day->status == KivoDailyChallengeStatus::Attempted || day->status == KivoDailyChallengeStatus::Viewed;
}

// The badge reminds users who have left the feature alone for a while. Each test below can rule it
// out; the counter at the end limits how often it comes back.
bool KivoDailyChallengesManager::ShouldBadgeFeature() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // New installs get the same waiting time as users who have just played. Both times here come
    // from the device clock, whereas the last deal below is compared in server time.
    if (game && KivoDateTime::Now() - game->freshInstallDateTime < TimeSpan::FromDays(NUM_DAYS_FOR_BADGE_REMINDER))
        return false;
    // A user who was never dealt a daily challenge has the empty default date, which lies far
    // enough back to pass this test.
    if (ServerNow() - lastDailyChallengeDealtAtTime < TimeSpan::FromDays(NUM_DAYS_FOR_BADGE_REMINDER)) return false;
    if (KivoGameLogic* logic = GameLogic())
        if (Shared<KivoDealBase> deal = logic->currDealBase(); deal && deal->type == KivoDealBase::Type::Daily)
            return false;
    // OnGameDealt counts a removal each time a daily deal clears the badge. Once the maximum is
    // reached, the badge stays away for good, as the count is saved.
    return numTimesBadgeRemoved < MAX_BADGE_REMINDERS;
}

bool KivoDailyChallengesManager::ShouldShowRVForDate(const DateTime&) { return false; }

bool KivoDailyChallengesManager::ShouldShowFutureDCEndGamePopup(const Shared<KivoDealBase>&) { return false; }

// ---- events

void KivoDailyChallengesManager::OnGameDealt(const Shared<KivoDealBase>& deal, bool isReplay) {
    (void)isReplay;
    // Comes before the type check, so a deal of any type ends the run of failed hints.
    numConsecutiveFailedHints = 0;
    if (!deal || deal->type != KivoDealBase::Type::Daily) {
        // Leaving the daily challenge forgets that the stuck prompt was shown, so the next daily
        // deal can show it again.
        hasShownStuckPromptThisDeal = false;
        return;
    }
    // A replay is the same challenge dealt again, so the mark from the earlier try is kept; only a
    // fresh daily deal clears it.
    if (!currentDailyChallengeIsReplay) hasShownStuckPromptThisDeal = false;
    if (featureIsBadged) {
        // Clearing the flag first means that each badge is counted and logged once, however many
        // daily deals follow.
        featureIsBadged = false;
        ++numTimesBadgeRemoved;
        KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "DailyChallengeBadge");
    }
    // One reading of the clock serves both times, so they are equal right after a deal.
    lastDailyChallengeDealtAtTime = ServerNow();
    lastDailyChallengeCalendarViewTime = lastDailyChallengeDealtAtTime;
}

// Passes a day's result on to the archives and notices the first late completion, which raises the
// flag that AttemptToShowLateCrownPrompt waits for.
void KivoDailyChallengesManager::SetDataForDay(const DateTime& day, KivoDailyChallengeStatus status, int32_t score,
                                               int32_t time, int32_t moves) {
    KivoDailyChallengesArchives& record = archives();
    // Both totals must be read before SetDataForDay changes them; read afterwards, the step from 0
    // to 1 late completions could not be seen.
    const int32_t completedBefore = record.totalChallengesCompleted;
    const int32_t onTimeBefore = record.totalChallengesCompletedOnTime;
    record.SetDataForDay(day, status, score, time, moves);
    // Late completions are the completed ones less those on time. With 5 completed and 5 on time
    // this is 0; a late sixth makes it 1 and raises the flag. Going from 1 to 2 does not raise it
    // again.
    const int32_t lateBefore = completedBefore - onTimeBefore;
    if (lateBefore == 0 && record.totalChallengesCompletedLate() == 1) needsToSeeNonJeweledPrompt = true;
}

void KivoDailyChallengesManager::OnUIShown() {
    // Opening the screen moves the reminders, so they count from the user's last visit.
    RefreshNotifications();
    uiLastShown = ServerNow();
}

void KivoDailyChallengesManager::OnTrophyRoomViewed() {
    // The first trophy counts as seen only if there was one to see; a visit to an empty room
    // changes nothing.
    if (archives().GetTotalNumberOfTrophiesEarned() > 0) hasViewedFirstTrophy = true;
}

void KivoDailyChallengesManager::ResetCalendarViewedTimer() { lastDailyChallengeCalendarViewTime = ServerNow(); }

// ---- links

LinkStatus KivoDailyChallengesManager::AttemptHandleLink(const PendingLink& pendingLink, HandlingContext context) {
    (void)context;
    // Stays empty when the link carries no date or an unreadable one. Such a link is still
    // handled, only without a chosen day.
    DateTime date;
    if (std::optional<std::string> value = pendingLink.handledValue(); value && !value->empty()) {
        // Month first and with fixed separators, whatever the device's language: "03-09-2024" is 9
        // March.
        if (std::optional<DateTime> parsed =
                DateTime::TryParseExact(*value, "MM-dd-yyyy", Culture::Invariant(), DateTimeStyles::None))
            date = *parsed;
        else
            KivoLogger::LogError("Failed to parse date \"" + *value + "\" from Daily Challenge deep link");
    }
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // The link is kept for later while there is no UI to show it in.
    if (!ui) return LinkStatus::Wait;
    // Only the screen on top can take the date now; one under a popup waits for it to close.
    KivoDailyChallengesController* screen = ui->dailyChallengesMenu.get();
    if (ui->IsDailyChallengesUIShowing() && ui->GetTopmostUI() == screen) {
        // On the open screen the day is changed only if it can be played; otherwise the user's
        // current selection stays.
        if (CanPlayChallenge(date, ServerNow())) {
            // The day goes straight to the screen, so no stored date may remain for a later
            // opening.
            selectedCalendarDate = DateTime();
            screen->SelectDay(date);
            screen->RefreshCalendar();
        }
        // Cancel in both cases, since the screen is already open and the link has nothing left to
        // open.
        return LinkStatus::Cancel;
    }
    // Only the play menu may be closed for a link. Any other view on top makes the link wait until
    // the user has finished with it.
    if (KivoIPresentableUIView* top = ui->GetTopmostUI(); top && !dynamic_cast<KivoPlayMenuController*>(top))
        return LinkStatus::Wait;
    // Must come before the play menu is dismissed, so that a refused or waiting link leaves the
    // menu as it was.
    if (LinkStatus status = ui->CanDeepLinkToView(); status != LinkStatus::Handle) return status;
    ui->DismissPlayMenu();
    // Set before the screen is shown, so the date is in place when the screen opens. Whether the
    // day can be played is not checked on this path.
    selectedCalendarDate = date;
    ui->ShowDailyChallengesUI({}, pendingLink.linkType == LinkType::DeepLink ? DEEP_LINK_ENTRY_POINT : "");
    return LinkStatus::Handle;
}

// ---- texts

std::string KivoDailyChallengesManager::GetDailyChallengeNotificationPromptBodyText() {
    return KivoLocalization::Get(NOTIFICATION_PROMPT_BODY);
}

std::string KivoDailyChallengesManager::GetDailyChallengeIntroPromptBodyText() {
    return KivoLocalization::Get(INTRO_PROMPT_BODY);
}

std::string KivoDailyChallengesManager::GetDailyChallengeExpirationPromptTitle() {
    return KivoLocalization::Get(EXPIRATION_TITLE);
}

// Names the months before and after the current one, in the language of the game: in March the
// text receives February and April. The current month comes from the device clock, not from server
// time.
std::string KivoDailyChallengesManager::GetDailyChallengeExpirationPromptBodyText() {
    const Culture& culture = KivoLocalization::cultureOrInvariant();
    const DateTime now = KivoDateTime::Now();
    return KivoLocalization::Get(EXPIRATION_BODY, now.AddMonths(-1).ToString("MMMM", culture),
                                 now.AddMonths(1).ToString("MMMM", culture));
}

std::string KivoDailyChallengesManager::GetDailyChallengeNonJeweledCrownBodyText() {
    return KivoLocalization::Get(NON_JEWELED_BODY);
}
