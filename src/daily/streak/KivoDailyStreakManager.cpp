/*
 * Keeps the daily win streak as two sets of day keys, days won and days bridged by a freeze, and
 * derives the streak length by walking back through them. A win enters through LogDailyWinStreak,
 * which may award a freeze; on the first update and once per new day, TryUseAvailableStreakFreezes
 * spends freezes on missed days. Remote values are checked and handed to the freeze inventory
 * before freezes are used, and applied again once the remote configuration is ready. The sets,
 * dates and popup flags are saved and loaded together, with the inventory stored under its own
 * prefix.
 */
#include "daily/streak/KivoDailyStreakManager.h"

#include <iterator>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Parse.h"
#include "engine/scene/Reflect.h"
#include "platform/PlatformSettings.h"
#include "services/notifications/KivoNotificationManager.h"
#include "services/notifications/KivoSmartNotificationScheduler.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/progression/KivoProgressionController.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoStreakPopUpConfigData) {
    r.Field("streakCount", &KivoStreakPopUpConfigData::streakCount);
    r.Field("popupBodyText", &KivoStreakPopUpConfigData::popupBodyText);
    r.Field("streakTextNumberColor", &KivoStreakPopUpConfigData::streakTextNumberColor);
    r.Field("streakTextSize", &KivoStreakPopUpConfigData::streakTextSize);
}

// The default fields registered here are the fallbacks that ActivateRemoteConfigValues uses when a
// remote value is absent or rejected, so they need to satisfy the same rules.
REFLECT(KivoDailyStreakManager) {
    r.OwnNode(false);
    r.Field("defaultDailyStreakEnabled", &KivoDailyStreakManager::defaultDailyStreakEnabled);
    r.Field("defaultStreakRewardFrequency", &KivoDailyStreakManager::defaultStreakRewardFrequency);
    r.Field("defaultSecondStreakOffset", &KivoDailyStreakManager::defaultSecondStreakOffset);
    r.Field("defaultStreakFreezeOffset", &KivoDailyStreakManager::defaultStreakFreezeOffset);
    r.Field("defaultStreakFreezeUnlock", &KivoDailyStreakManager::defaultStreakFreezeUnlock);
    r.Field("defaultStreakFreezeCapacity", &KivoDailyStreakManager::defaultStreakFreezeCapacity);
    r.Field("notificationData", &KivoDailyStreakManager::notificationData);
    r.Field("dailyStreakPopupConfig", &KivoDailyStreakManager::dailyStreakPopupConfig);
    r.Field("streakFreezeInventory", &KivoDailyStreakManager::streakFreezeInventory);
}

namespace {

// These names are the save format: after renaming one, LoadMyData no longer finds the old value
// and falls back to its default.
constexpr const char* LAST_WIN_DATE_KEY = "lastWinDate";
constexpr const char* LAST_SEEN_WIN_ANIMATIONS_DATE_KEY = "lastSeenWinAnimationsDate";
constexpr const char* LAST_GENERIC_NOTIFICATION_DATE_KEY = "lastGenericDailyStreakNotificationDate";
constexpr const char* HIGHEST_WIN_STREAK_KEY = "highestWinStreak";
constexpr const char* LAST_DAY_ATTEMPTED_HUB_KEY = "lastDayAttemptedShowStreakHubStartup";
constexpr const char* SHOW_UI_TRACKER_BADGE_KEY = "showUiTrackerBadge";
constexpr const char* SEEN_FREEZE_PROMPT_KEY = "seenFreezePrompt";
// Despite the name, this holds all the won days still kept, not just one week; the same goes for
// the frozen days below.
constexpr const char* ACTIVITY_DATES_KEY = "dailyWinStreakWeekData";
constexpr const char* FREEZE_DATES_KEY = "dailyWinStreakFreezeWeekData";
constexpr const char* NEXT_GENERIC_NOTIFICATION_INDEX_KEY = "nextGenericDailyStreakNotificationIndex";
constexpr const char* SEEN_GENERIC_NOTIFICATION_KEY = "seenGenericDailyStreakNotification";
constexpr const char* LAST_POPUP_STREAK_SHOWN_KEY = "lastPopupStreakShown";
constexpr const char* SEEN_STREAK_POPUPS_KEY = "seenStreakNotificationPopUps";
constexpr const char* LAST_GOLD_TEXTURE_KEY = "lastSavedGoldTextureInfo";
constexpr const char* LAST_SILVER_TEXTURE_KEY = "lastSavedSilverTextureInfo";
// The stored value is shouldShowDailyStreakNewFeaturePopup, so true under this key means the popup
// is still to be shown.
constexpr const char* NEW_FEATURE_POPUP_KEY = "SeenDailyStreakNewFeaturePopup";

constexpr const char* ENABLED_KEY = "daily_streak_enabled";
constexpr const char* REWARD_FREQUENCY_KEY = "daily_streak_reward_frequency";
constexpr const char* FREEZE_OFFSET_KEY = "daily_streak_freeze_reward_offset";
constexpr const char* FREEZE_UNLOCK_KEY = "daily_streak_freeze_unlock";
constexpr const char* FREEZE_CAPACITY_KEY = "daily_streak_freeze_capacity";

// The time of day is dropped first, so walks over days step from midnight to midnight and compare
// cleanly with Today().
DateTime NextDay(const DateTime& day) { return day.date().AddDays(1); }
DateTime PreviousDay(const DateTime& day) { return day.date().AddDays(-1); }

}  // namespace

// An empty result makes AttemptRestoreStreakFromUrl refuse each link.
std::string KivoDailyStreakManager::STREAK_RESTORE_SALT() {
    return PlatformSettings::current().salt("dailyStreakRestore");
}

// ---- dates

int32_t KivoDailyStreakManager::ConvertDateToInt(const DateTime& date) {
    // 5 March 2024 becomes 20240305. Larger keys are later days, so the sorted sets are in date
    // order, which the trimming and the search for the last won day both rely on.
    return date.year() * 10000 + date.month() * 100 + date.day();
}

// Reverses the key: 20240305 gives 2024, then 305 / 100 = 3, then 5. A key that is no real date,
// which a damaged save could hold, gives MinValue, and callers have to test for that.
DateTime KivoDailyStreakManager::ConvertIntToDate(int32_t key) {
    const int year = key / 10000, month = key % 10000 / 100, day = key % 100;
    if (!DateTime::IsValid(year, month, day)) return DateTime::MinValue;
    return DateTime(year, month, day, DateTimeKind::Local);
}

bool KivoDailyStreakManager::IsActivityLogged(const DateTime& date) const {
    return activityDates.contains(ConvertDateToInt(date));
}

bool KivoDailyStreakManager::IsDateFrozen(const DateTime& date) const {
    return freezeDates.contains(ConvertDateToInt(date));
}

// Either kind of day keeps a run unbroken, but only won days add to its length.
bool KivoDailyStreakManager::IsActivityLoggedOrFrozen(const DateTime& date) const {
    return IsActivityLogged(date) || IsDateFrozen(date);
}

// ---- hooks

void KivoDailyStreakManager::DoFirstUpdate() {
    // This comes first because the freeze inventory must have its schedule and capacity before
    // freezes are spent below. The remote configuration may not have started yet, hence the
    // callback that applies the values again.
    ActivateRemoteConfigValues();
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        game && game->isFreshInstall && IsFeatureEnabled())
        shouldShowDailyStreakNewFeaturePopup = false;
    TryUseAvailableStreakFreezes();
    RegisterNotificationProvider();
    if (KivoFirebaseRemoteConfig* remote = KivoFirebaseRemoteConfig::current())
        remote->SetOnRemoteConfigManagerInitialized(
            {this, [this](const RemoteConfigValues&) { OnRemoteConfigManagerInitialized(); }});
    // A win already logged for today counts as having had its animations, so they are not due
    // again after a restart.
    if (IsActivityLogged(KivoDateTime::Now())) lastSeenWinAnimationsDate = KivoDateTime::Now();
}

// Runs on real time and checks for a missed day only once per interval. Subtracting the interval
// instead of zeroing the timer carries the surplus over to the next round.
void KivoDailyStreakManager::DoUpdate(KivoTimeVals timeVals) {
    checkForUsingFreezeTimer += timeVals.deltaRealTime();
    if (checkForUsingFreezeTimer <= checkForUsingFreezeInterval) return;
    checkForUsingFreezeTimer -= checkForUsingFreezeInterval;
    // Today() is midnight and the last check has a time of day, so this holds only after the date
    // changes: a check at 23:50 on the 4th blocks further ones until the 5th. Stamping the hub
    // date makes HasSeenStreakHubStartupToday true, so a freeze used in mid-session does not bring
    // up the start-up hub that day.
    if (KivoDateTime::Today() > lastCheckForFreezeUse && TryUseAvailableStreakFreezes())
        lastDayAttemptedShowStreakHubStartup = KivoDateTime::Now();
}

void KivoDailyStreakManager::OnRemoteConfigManagerInitialized() {
    ActivateRemoteConfigValues();
    // Registered again so that the provider follows the values just applied, which may have
    // switched the feature on or off.
    RegisterNotificationProvider();
}

void KivoDailyStreakManager::RefreshLocalNotifications() {
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->RefreshLocalNotifications();
}

std::string KivoDailyStreakManager::JoinKeys(const std::set<int32_t>& keys) {
    std::string text;
    for (int32_t key : keys) {
        if (!text.empty()) text += ',';
        text += std::to_string(key);
    }
    return text;
}

// Pieces that do not parse are skipped and duplicates collapse in the set. Empty text goes round
// once with an empty piece and leaves the set empty.
std::set<int32_t> KivoDailyStreakManager::SplitKeys(const std::string& text) {
    std::set<int32_t> keys;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        if (auto key = ParseInt(std::string_view(text).substr(start, end - start))) keys.insert(*key);
        start = end + 1;
    }
    return keys;
}

// Each key written here has its counterpart in LoadMyData; a field added to one has to be added to
// the other.
void KivoDailyStreakManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetDateTime(LAST_WIN_DATE_KEY, lastWinDate);
    writer.SetDateTime(LAST_SEEN_WIN_ANIMATIONS_DATE_KEY, lastSeenWinAnimationsDate);
    writer.SetDateTime(LAST_GENERIC_NOTIFICATION_DATE_KEY, lastGenericNextDayScheduled);
    writer.SetInt(HIGHEST_WIN_STREAK_KEY, highestWinStreak);
    writer.SetDateTime(LAST_DAY_ATTEMPTED_HUB_KEY, lastDayAttemptedShowStreakHubStartup);
    writer.SetBool(SHOW_UI_TRACKER_BADGE_KEY, showUiTrackerBadge);
    writer.SetBool(SEEN_FREEZE_PROMPT_KEY, seenFreezePrompt);
    writer.SetString(ACTIVITY_DATES_KEY, JoinKeys(activityDates));
    writer.SetString(FREEZE_DATES_KEY, JoinKeys(freezeDates));
    writer.SetInt(NEXT_GENERIC_NOTIFICATION_INDEX_KEY, nextGenericDailyStreakNotificationIndex);
    writer.SetBool(SEEN_GENERIC_NOTIFICATION_KEY, seenGenericDailyStreakNotification);
    writer.SetInt(LAST_POPUP_STREAK_SHOWN_KEY, lastPopupStreakShown);
    // JoinKeys takes a set, while this list is a vector, so it is joined here and keeps the order
    // in which the prompts were shown.
    std::string seen;
    for (int32_t streak : seenStreakPopUps) {
        if (!seen.empty()) seen += ',';
        seen += std::to_string(streak);
    }
    writer.SetString(SEEN_STREAK_POPUPS_KEY, seen);
    writer.SetString(LAST_GOLD_TEXTURE_KEY, lastSavedGoldTextureInfo);
    writer.SetString(LAST_SILVER_TEXTURE_KEY, lastSavedSilverTextureInfo);
    if (streakFreezeInventory) writer.SaveMyDataWithPrefix(*streakFreezeInventory, FREEZE_INVENTORY_KEY_PREFIX);
    writer.SetBool(NEW_FEATURE_POPUP_KEY, shouldShowDailyStreakNewFeaturePopup);
}

void KivoDailyStreakManager::LoadMyData(KivoIStorageReader& reader) {
    lastWinDate = reader.GetDateTime(LAST_WIN_DATE_KEY, DateTime());
    lastSeenWinAnimationsDate = reader.GetDateTime(LAST_SEEN_WIN_ANIMATIONS_DATE_KEY, DateTime());
    lastGenericNextDayScheduled = reader.GetDateTime(LAST_GENERIC_NOTIFICATION_DATE_KEY, DateTime());
    highestWinStreak = reader.GetInt(HIGHEST_WIN_STREAK_KEY, 0);
    lastDayAttemptedShowStreakHubStartup = reader.GetDateTime(LAST_DAY_ATTEMPTED_HUB_KEY, DateTime());
    showUiTrackerBadge = reader.GetBool(SHOW_UI_TRACKER_BADGE_KEY, false);
    seenFreezePrompt = reader.GetBool(SEEN_FREEZE_PROMPT_KEY, false);
    activityDates = SplitKeys(reader.GetString(ACTIVITY_DATES_KEY, ""));
    freezeDates = SplitKeys(reader.GetString(FREEZE_DATES_KEY, ""));
    nextGenericDailyStreakNotificationIndex = reader.GetInt(NEXT_GENERIC_NOTIFICATION_INDEX_KEY, 0);
    seenGenericDailyStreakNotification = reader.GetBool(SEEN_GENERIC_NOTIFICATION_KEY, false);
    // -1 stands for no prompt shown yet, so it cannot block streak 1, which 0 would do under the
    // neighbour rule.
    lastPopupStreakShown = reader.GetInt(LAST_POPUP_STREAK_SHOWN_KEY, -1);
    // The loop below appends, so without this a second load would double the list.
    seenStreakPopUps.clear();
    const std::string seen = reader.GetString(SEEN_STREAK_POPUPS_KEY, "");
    size_t start = 0;
    while (start <= seen.size()) {
        size_t end = seen.find(',', start);
        if (end == std::string::npos) end = seen.size();
        if (auto streak = ParseInt(std::string_view(seen).substr(start, end - start)))
            seenStreakPopUps.push_back(*streak);
        start = end + 1;
    }
    lastSavedGoldTextureInfo = reader.GetString(LAST_GOLD_TEXTURE_KEY, "");
    lastSavedSilverTextureInfo = reader.GetString(LAST_SILVER_TEXTURE_KEY, "");
    if (streakFreezeInventory) reader.LoadMyDataWithPrefix(*streakFreezeInventory, FREEZE_INVENTORY_KEY_PREFIX);
    shouldShowDailyStreakNewFeaturePopup = reader.GetBool(NEW_FEATURE_POPUP_KEY, true);
}

// The link's content is not looked at; only whether the feature is available decides between
// handling and cancelling.
LinkStatus KivoDailyStreakManager::AttemptHandleLink(const PendingLink&, HandlingContext) {
    if (!IsFeatureAvailable()) return LinkStatus::Cancel;
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "EnteredFromStreakNotification");
    return LinkStatus::Handle;
}

// ---- remote values

// The game manager's remote configuration once it has started; before that, the settings' values.
bool KivoDailyStreakManager::GetRemoteConfigValueBool(const std::string& key, bool defaultValue) const {
    if (KivoFirebaseRemoteConfig* remote = KivoFirebaseRemoteConfig::current(); remote && remote->isInitialized())
        return remote->GetRemoteConfigValueBool(key, defaultValue);
    return PlatformSettings::current().remoteConfig().GetBool(key, defaultValue);
}

int32_t KivoDailyStreakManager::GetRemoteConfigValueInt(const std::string& key, int32_t defaultValue) const {
    if (KivoFirebaseRemoteConfig* remote = KivoFirebaseRemoteConfig::current(); remote && remote->isInitialized())
        return remote->GetRemoteConfigValueInt(key, defaultValue);
    return PlatformSettings::current().remoteConfig().GetInt(key, defaultValue);
}

// Values are read first, then corrected, and only then handed on, so the inventory gets one
// consistent set. Rules that involve two values reset both, since keeping one remote value beside
// one default could break the rule again.
void KivoDailyStreakManager::ActivateRemoteConfigValues() {
    const bool enabled = GetRemoteConfigValueBool(ENABLED_KEY, isInAppDefaultValueDailyStreakEnabled());
    int32_t frequency = GetRemoteConfigValueInt(REWARD_FREQUENCY_KEY, defaultStreakRewardFrequency);
    int32_t secondOffset = GetRemoteConfigValueInt(SECOND_STREAK_OFFSET_KEY, defaultSecondStreakOffset);
    int32_t freezeOffset = GetRemoteConfigValueInt(FREEZE_OFFSET_KEY, defaultStreakFreezeOffset);
    int32_t unlock = GetRemoteConfigValueInt(FREEZE_UNLOCK_KEY, defaultStreakFreezeUnlock);
    int32_t capacity = GetRemoteConfigValueInt(FREEZE_CAPACITY_KEY, defaultStreakFreezeCapacity);

    if (frequency < 1) {
        KivoLogger::LogError("Streak reward frequency cannot be <= 0, resetting to default");
        frequency = defaultStreakRewardFrequency;
    }
    if (freezeOffset < 0) {
        KivoLogger::LogError("Freeze reward offset must be >= 0, resetting to defaults");
        freezeOffset = defaultStreakFreezeOffset;
    }
    // A negative second offset skips both clash checks. The frequency is tested again because the
    // default that replaced it may itself be below 1, and the remainder needs a divisor above
    // zero.
    if (secondOffset >= 0 && frequency >= 1) {
        auto cycle = [frequency](int32_t x) { return x % frequency; };
        // Two days clash when they leave the same remainder by the frequency: with frequency 7,
        // second offset 3 and unlock day 10, 10 % 7 = 3, so both are reset. An unlock day before
        // the second offset is no clash, because that schedule has not begun by then.
        if (unlock >= 0 && unlock >= secondOffset && cycle(unlock) == cycle(secondOffset)) {
            KivoLogger::LogError(
                "The streak freeze unlock day and the second freeze schedule fall on the same day, resetting to "
                "defaults");
            secondOffset = defaultSecondStreakOffset;
            unlock = defaultStreakFreezeUnlock;
        }
        if (freezeOffset >= 0 && secondOffset >= 0 && cycle(freezeOffset) == cycle(secondOffset)) {
            KivoLogger::LogError("The two streak freeze schedules fall on the same day, resetting to defaults");
            secondOffset = defaultSecondStreakOffset;
            freezeOffset = defaultStreakFreezeOffset;
        }
    }
    // An offset of 5 with an unlock day of 6 would award the first freeze a day too early, so both
    // are reset. This runs after the clash checks because they may have changed either value.
    if (freezeOffset >= 0 && freezeOffset < unlock) {
        KivoLogger::LogError(
            "First streak freeze cannot be awarded before streak freezes are unlocked, resetting to defaults");
        unlock = defaultStreakFreezeUnlock;
        freezeOffset = defaultStreakFreezeOffset;
    }
    if (capacity < 1) {
        KivoLogger::LogError("Streak freeze capacity is less than 1, resetting freeze capacity to default");
        capacity = defaultStreakFreezeCapacity;
    }
    if (streakFreezeInventory) {
        streakFreezeInventory->Configure(frequency, freezeOffset, unlock, capacity);
        streakFreezeInventory->secondStreakOffset = secondOffset;
    }
    firebaseDailyStreakEnabled = enabled;
    // The tracker is updated last, once the enabled flag and the inventory hold the new values.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->progressionBarController)
        ui->progressionBarController->UpdateDailyStreakUITracker();
}

bool KivoDailyStreakManager::IsFeatureAvailable() {
    Ref<KivoDailyStreakManager> manager = instance();
    return manager && manager->IsFeatureEnabled();
}

// Having no game, logic or deal also answers true, so a win that cannot be tied to a deal is not
// meant to count.
bool KivoDailyStreakManager::ShouldAvoidLoggingStreakForCurrentDeal() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    return !deal || deal->type == KivoDealBase::Type::Multi;
}

// ---- the streak

void KivoDailyStreakManager::LogDailyWinStreak(const DateTime& date, bool awardRewards, bool refreshNotifications) {
    // The insert reports whether the day was missing, so a second win on one day gives no further
    // reward and no notification refresh.
    const bool isNewDay = activityDates.insert(ConvertDateToInt(date)).second;
    // This takes the current time and not the date passed in, so a caller that logs past days has
    // to set lastWinDate right afterwards, as SetStreakManually does.
    lastWinDate = KivoDateTime::Now();
    shouldShowDailyStreakNewFeaturePopup = false;
    if (isNewDay) {
        const int32_t streak = GetCurrentStreak();
        if (awardRewards) {
            // Cleared before awarding, so that afterwards the flag speaks for this win and not for
            // an earlier one.
            pendingFreezeAward = false;
            AwardRewardsForStreak(streak, true);
        }
        if (KivoSmartNotificationScheduler::Static_IsCapabilityEnabled())
            KivoSmartNotificationScheduler::instance()->IncrementHistoryForTag(KivoSmartNotificationTag::Streak);
        if (refreshNotifications) RefreshLocalNotifications();
    }
    // Keys sort by date, so erasing from the front drops the oldest days. Several go at once, so
    // the trimming does not recur on each new day.
    if (static_cast<int32_t>(activityDates.size()) >= ACTIVITY_DATES_SIZE_LIMIT)
        for (int32_t i = 0; i < ACTIVITY_DATES_DAYS_TO_REMOVE_ON_LIMIT && !activityDates.empty(); ++i)
            activityDates.erase(activityDates.begin());
}

int32_t KivoDailyStreakManager::GetCurrentStreak() { return GetCurrentStreak(KivoDateTime::Now()); }

// Walks back a day at a time until the day before is neither won nor frozen. The start day may be
// unwon without ending the run, so yesterday's streak still stands today. With Monday and
// Wednesday won, Tuesday frozen and Thursday still open, Thursday gives 2. It also raises
// highestWinStreak, so even a plain query can change saved state.
int32_t KivoDailyStreakManager::GetCurrentStreak(const DateTime& dateToCheck) {
    int32_t count = 0;
    DateTime day = dateToCheck.date();
    while (true) {
        if (IsActivityLogged(day) && !IsDateFrozen(day)) ++count;
        // Stops at the earliest representable day, where stepping back would leave the range of
        // DateTime.
        if (day.ticks() < TimeSpan::TicksPerDay) break;
        const DateTime previous = PreviousDay(day);
        if (!IsActivityLoggedOrFrozen(previous)) break;
        day = previous;
    }
    if (count > highestWinStreak) highestWinStreak = count;
    return count;
}

// Follows won and frozen days forward from the last win and counts from the last one reached. A
// win on the 10th, a freeze on the 11th and today the 13th give 2: the walk stops on the 12th and
// steps back to the 11th.
int32_t KivoDailyStreakManager::GetDaysSinceLastStreakOrFreeze() const {
    const DateTime today = KivoDateTime::Today();
    DateTime day = lastWinDate.date();
    while ((day <= today && IsActivityLogged(day)) || IsDateFrozen(day)) day = NextDay(day);
    day = PreviousDay(day);
    return static_cast<int32_t>((today - day).totalDays());
}

// Returns -1 when no win was ever recorded, otherwise 0 for Sunday to 6 for Saturday. The week of
// that win is not checked here.
int32_t KivoDailyStreakManager::GetLastStreakDayIndex() const {
    if (lastWinDate == DateTime()) return -1;
    return static_cast<int32_t>(lastWinDate.dayOfWeek());
}

// Weeks start on Sunday: on a Wednesday, index 3, asking for day 0 goes back three days and asking
// for day 6 goes three days ahead.
DateTime KivoDailyStreakManager::GetDateOfCurrentWeekDay(int32_t dayIndex) const {
    const DateTime today = KivoDateTime::Today();
    return today.AddDays(dayIndex - static_cast<int32_t>(today.dayOfWeek()));
}

DateTime KivoDailyStreakManager::GetDateOfPreviousWeekDay(int32_t dayIndex) const {
    return GetDateOfCurrentWeekDay(dayIndex).AddDays(-7);
}

// The loop accepts only won days, so a week with a frozen day is not perfect even though the run
// continued. It also ties the result to the current week, which the weekday index alone does not.
bool KivoDailyStreakManager::IsPerfectWeek() {
    if (GetLastStreakDayIndex() != 6 || GetCurrentStreak() < 7) return false;
    for (int32_t i = 0; i <= 6; ++i)
        if (!IsActivityLogged(GetDateOfCurrentWeekDay(i))) return false;
    return true;
}

// True when only Saturday's win is missing: on Saturday before it is won, or on Friday once Friday
// is won. Sunday to Friday, indexes 0 to 5, must all be won; frozen days do not count.
bool KivoDailyStreakManager::IsAlmostPerfectWeek() const {
    const DateTime today = KivoDateTime::Today();
    const bool todayWon = IsActivityLogged(today);
    const bool lastDayOpen =
        (today.dayOfWeek() == DayOfWeek::Saturday && !todayWon) || (today.dayOfWeek() == DayOfWeek::Friday && todayWon);
    if (!lastDayOpen) return false;
    for (int32_t i = 0; i <= 5; ++i)
        if (!IsActivityLogged(GetDateOfCurrentWeekDay(i))) return false;
    return true;
}

bool KivoDailyStreakManager::HasSeenDailyStreakAnimationsToday() const {
    return ConvertDateToInt(lastSeenWinAnimationsDate) == ConvertDateToInt(KivoDateTime::Today());
}

void KivoDailyStreakManager::SetLastSeenWinAnimationsDay() { lastSeenWinAnimationsDate = KivoDateTime::Now(); }

void KivoDailyStreakManager::SetLastStreakDay() { lastWinDate = KivoDateTime::Now(); }

void KivoDailyStreakManager::AttemptRestoreStreakFromUrl(const std::string& restoreStreak,
                                                         const std::string& restoreHash) {
    const std::string salt = STREAK_RESTORE_SALT();
    // Without a configured salt anyone could forge a link.
    if (salt.empty()) {
        KivoLogger::LogError("Streak restore links are refused: no restore salt is configured.");
        return;
    }
    // The hash covers the text exactly as received, so it is compared before the number is parsed.
    // Text that does not parse becomes -1 and is refused by the range check below.
    if (KivoUtil::CalcMD5(restoreStreak + salt) != restoreHash) {
        KivoLogger::LogErrorFormat("Streak restore hash code does not match. Restore streak = {0}, restore hash = {1}.",
                                   restoreStreak, restoreHash);
        return;
    }
    const int32_t value = ParseInt(restoreStreak).value_or(-1);
    if (value < 1) {
        KivoLogger::LogErrorFormat("Streak restore value {0} is not a streak.", restoreStreak);
        return;
    }
    const int32_t current = GetCurrentStreak();
    // A link can only raise the streak. An equal or lower value leaves the dates alone, because
    // rewriting them would discard today's win and the frozen days.
    if (current < value) SetStreakManually(value, current);
}

// Rewrites the history as an unbroken run of wins ending yesterday, leaving today open to be won.
void KivoDailyStreakManager::SetStreakManually(int32_t newStreak, int32_t oldStreak) {
    activityDates.clear();
    // Frozen days must go too, as a day in both sets is not counted and would shorten the new
    // streak.
    freezeDates.clear();
    // Staying one below the limit keeps LogDailyWinStreak from trimming days while the run is
    // being built.
    newStreak = std::min(newStreak, ACTIVITY_DATES_SIZE_LIMIT - 1);
    const DateTime now = KivoDateTime::Now();
    int32_t freezesEarned = 0;
    for (int32_t k = 1; k <= newStreak; ++k) {
        // Rewards and refreshes are switched off per day and done once after the loop. Going from
        // 3 to 10 logs ten days but collects freezes only for streaks 4 to 10, as the first three
        // were already reached.
        LogDailyWinStreak(now.AddDays(-k), false, false);
        if (k > oldStreak) {
            float amount = 0;
            if (GetRewardForStreak(k, amount) == RewardType::Freeze) freezesEarned += static_cast<int32_t>(amount);
        }
    }
    if (streakFreezeInventory && freezesEarned > 0) streakFreezeInventory->AwardFreezes(freezesEarned);
    // Has to follow the loop, since each logged day set lastWinDate to now. Dating the animations
    // to yesterday as well lets today's win still show them.
    SetStreakDatesToYesterday();
    RefreshLocalNotifications();
}

void KivoDailyStreakManager::SetStreakDatesToYesterday() {
    lastWinDate = KivoDateTime::Now().AddDays(-1);
    lastSeenWinAnimationsDate = lastWinDate;
}

// ---- freezes

int32_t KivoDailyStreakManager::GetFreezesAvailable() const {
    if (!streakFreezeInventory) return 0;
    streakFreezeInventory->GetMaximumFreezes();
    return streakFreezeInventory->freezesAvailable();
}

bool KivoDailyStreakManager::IsAvailableFreezeDate(const DateTime& date) const {
    return streakFreezeInventory && streakFreezeInventory->IsFreezeAvailable(date) && !IsDateFrozen(date);
}

// Returns true only if a freeze was really spent, which DoUpdate uses to decide on the hub date.
bool KivoDailyStreakManager::TryUseAvailableStreakFreezes() {
    // Stamped even when nothing can be used, so DoUpdate does not try again until the next day.
    lastCheckForFreezeUse = KivoDateTime::Now();
    // The run to bridge ends on the last day won up to today. The last win's time can fall on another
    // day: a win after today was logged under a clock set ahead, and a late win reloaded in another
    // zone moves to the day before or after its own. Walking from there would wait for a later date,
    // skip a missed day or freeze a won one.
    const DateTime today = KivoDateTime::Today();
    // upper_bound finds the first key after today, so the one before it is the last day won up to
    // today. With wins on the 1st, 3rd and 10th and today the 5th, it finds the 10th and steps
    // back to the 3rd.
    if (auto after = activityDates.upper_bound(ConvertDateToInt(today)); after != activityDates.begin()) {
        const DateTime lastWonDay = ConvertIntToDate(*std::prev(after));
        if (lastWonDay != DateTime::MinValue && lastWinDate.date() != lastWonDay) lastWinDate = lastWonDay;
    }
    // Never won, or won only on days still to come: there is no run to bridge yet.
    if (!streakFreezeInventory || lastWinDate == DateTime() || lastWinDate.date() > today) return false;
    bool usedAny = false;
    // Starts on the day after the last win and ends at the first day that is neither frozen nor
    // open to a freeze. Days frozen earlier are passed over without spending another one, so
    // repeated calls carry on where the last one stopped.
    for (DateTime day = NextDay(lastWinDate); IsAvailableFreezeDate(day) || IsDateFrozen(day); day = NextDay(day)) {
        if (IsDateFrozen(day)) continue;
        freezeDates.insert(ConvertDateToInt(day));
        if (streakFreezeInventory->UseFreeze()) usedAny = true;
    }
    if (!usedAny) return false;
    RefreshLocalNotifications();
    SendFreezeAnalytics();
    // With no freeze left, the badge has nothing to announce.
    if (GetFreezesAvailable() < 1) HideUITrackerBadge();
    return true;
}

void KivoDailyStreakManager::SendFreezeAnalytics() {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "StreakFreezeUsed", AnalyticsParams{});
}

// Only answers what a streak would earn and changes no freeze count, so the gift box and the
// restore can ask freely. The second schedule pays out only while there is room in the inventory.
KivoDailyStreakManager::RewardType KivoDailyStreakManager::GetRewardForStreak(int32_t streak, float& amount) {
    amount = 0;
    if (!streakFreezeInventory) return RewardType::None;
    KivoStreakFreezeInventory& inventory = *streakFreezeInventory;
    if (inventory.ShouldAwardStreakFreeze(streak) ||
        (inventory.IsSecondScheduleStreak(streak) && inventory.freezesAvailable() < inventory.GetMaximumFreezes())) {
        amount = 1;
        return RewardType::Freeze;
    }
    return RewardType::None;
}

bool KivoDailyStreakManager::ShouldShowGiftBoxForStreak(int32_t streak) {
    float amount = 0;
    return GetRewardForStreak(streak, amount) == RewardType::Freeze;
}

void KivoDailyStreakManager::AwardRewardsForStreak(int32_t streak, bool markPending) {
    float amount = 0;
    if (GetRewardForStreak(streak, amount) == RewardType::Freeze && amount > 0) {
        // No null check is needed: GetRewardForStreak returns Freeze only when the inventory
        // exists.
        if (streakFreezeInventory->CanAwardFreeze()) streakFreezeInventory->AwardFreeze();
        if (markPending) pendingFreezeAward = true;
    }
    if (pendingFreezeAward) showUiTrackerBadge = true;
}

void KivoDailyStreakManager::HideUITrackerBadge() {
    showUiTrackerBadge = false;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->progressionBarController)
        ui->progressionBarController->RemoveUITrackerBadge();
}

// ---------------------------------------------------------------- the hub at start-up

bool KivoDailyStreakManager::ShouldShowStreakHubStartup() {
    return IsFeatureEnabled() && WasStreakFreezeUsedYesterday() && !HasSeenStreakHubStartupToday();
}

// Needs a streak of at least 1 so that the frozen day belongs to a living run. The walk in
// GetCurrentStreak passes through yesterday's freeze to the wins before it.
bool KivoDailyStreakManager::WasStreakFreezeUsedYesterday() {
    return GetCurrentStreak() >= 1 && IsDateFrozen(KivoDateTime::Today().AddDays(-1));
}

// Compares day keys, so the time of day plays no part. DoUpdate can also set this date, not only a
// showing of the hub.
bool KivoDailyStreakManager::HasSeenStreakHubStartupToday() const {
    return ConvertDateToInt(lastDayAttemptedShowStreakHubStartup) == ConvertDateToInt(KivoDateTime::Today());
}
