/*
 * Keeps the device's reminders in step with what the game's features want now. A refresh cancels
 * what was scheduled, gathers the providers' lists, optionally thins them out, adds the come-back
 * reminders and hands the outcome to the platform service. App resume and the arrival of ad
 * parameters trigger it, as do pause and quit when the game opts in. A record of local-time
 * reminders already handed over keeps one from being shown again when the clock goes back.
 * Platform questions get a negative or zero answer while no service is set.
 */
#include "services/notifications/KivoNotificationManager.h"

#include <algorithm>

#include "ads/KivoAdManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Random.h"
#include "engine/scene/Reflect.h"
#include "services/notifications/KivoINotificationProvider.h"
#include "services/notifications/KivoNotificationReceivedHistoryArchive.h"
#include "services/notifications/KivoSmartNotificationScheduler.h"
#include "util/localization/KivoLocalization.h"

// The smart configuration bound here is passed to the scheduler factory in OnCreated, so it has to
// be filled in before that runs.
REFLECT(KivoNotificationManager) {
    r.OwnNode(false);
    r.Field("showOSNotificationPromptAtFirstLaunch", &KivoNotificationManager::showOSNotificationPromptAtFirstLaunch);
    r.Field("smartNotificationConfiguration", &KivoNotificationManager::smartNotificationConfiguration);
}

namespace {
using Codes = KivoNotificationManager::KivoRequestCodes;

struct CodeName {
    Codes code;
    const char* name;
};

// The macro makes the enumerator and its text from one token, so the two cannot drift apart.
#define CODE(name) \
    CodeName { Codes::name, #name }
// This table feeds both the list of codes to cancel and the lookup of names. A code added to the
// enum has to be added here too, or its reminders survive cancelling and its name comes back
// empty.
const CodeName ALL_CODES[] = {CODE(DailyChallenge),
                              CODE(DailyChallenge_2),
                              CODE(DailyChallenge_3),
                              CODE(DailyChallenge_4),
                              CODE(DailyChallenge_5),
                              CODE(DailyChallengeBadge),
                              CODE(NewGoals),
                              CODE(GoalsLeft),
                              CODE(RetentionTwoDays),
                              CODE(RetentionThreeDays),
                              CODE(RetentionSevenDays),
                              CODE(RetentionThirtyDays),
                              CODE(ComeBack_1),
                              CODE(ComeBack_2),
                              CODE(ComeBack_3),
                              CODE(PuzzlePiece),
                              CODE(PuzzlePiece_2),
                              CODE(PuzzlePiece_3),
                              CODE(PuzzlePiece_4),
                              CODE(PuzzlePiece_5),
                              CODE(SpecialEvents),
                              CODE(DailyStreak_DayAfterLosingStreak_1),
                              CODE(DailyStreak_DayAfterLosingStreak_2),
                              CODE(DailyStreak_DaysAfterLosingStreak_1),
                              CODE(DailyStreak_DaysAfterLosingStreak_2),
                              CODE(DailyStreak_DaysAfterLosingStreak_3),
                              CODE(DailyStreak_DaysAfterLosingStreak_4),
                              CODE(DailyStreak_Generic_1),
                              CODE(DailyStreak_Generic_2),
                              CODE(DailyStreak_Generic_3),
                              CODE(DailyStreak_Generic_4),
                              CODE(DailyStreak_Generic_5),
                              CODE(DailyStreak_Generic_6),
                              CODE(DailyStreak_Generic_7),
                              CODE(DailyStreak_Generic_Winter),
                              CODE(DailyStreak_Milestone_7_1),
                              CODE(DailyStreak_Milestone_7_2),
                              CODE(DailyStreak_Milestone_10),
                              CODE(DailyStreak_Milestone_15th),
                              CODE(DailyStreak_Milestone_30_1),
                              CODE(DailyStreak_Milestone_30_2),
                              CODE(DailyStreak_Milestone_100_1),
                              CODE(DailyStreak_Milestone_100_2),
                              CODE(DailyStreak_MilestoneAlmostPerfectWeek),
                              CODE(DailyStreak_MilestoneLongestStreak),
                              CODE(DailyStreak_Badge),
                              CODE(BrainTrainEvent),
                              CODE(DailyStreak_Used_Freeze_1),
                              CODE(DailyStreak_Used_Freeze_2),
                              CODE(DailyStreak_Used_Freeze_3),
                              CODE(DailyStreak_Freezes_Empty),
                              CODE(DailyStreak_Used_Freeze_4),
                              CODE(DailyStreak_Used_Freeze_5),
                              CODE(DailyStreak_Used_Freeze_6),
                              CODE(AlmostCompletedAchievements),
                              CODE(SeasonsOneDayLeft),
                              CODE(SeasonHasStartedHasGame),
                              CODE(SeasonHasStartedNoGame),
                              CODE(CaptureTheCrownsHasStarted),
                              CODE(CaptureTheCrownsFinalDay),
                              CODE(ChampionPromoteZoneLoss),
                              CODE(TimedTourneyContinue),
                              CODE(TimedTourneyStartedPreviouslyWon),
                              CODE(TimedTourneyStartedPreviouslyLost),
                              CODE(SpecialOpponent_Announcement),
                              CODE(SpecialOpponent_AlmostReward),
                              CODE(SpecialOpponent_PostVictory),
                              CODE(SpecialOpponent_PostLoss),
                              CODE(SpecialOpponent_NextMatchGeneric_1),
                              CODE(SpecialOpponent_NextMatchGeneric_2),
                              CODE(SpecialOpponent_NextMatchCustomized),
                              CODE(TavoGame_GameInProgress_Generic_1),
                              CODE(TavoGame_GameInProgress_Generic_2),
                              CODE(TavoGame_GameInProgress_Generic_3),
                              CODE(TavoGame_GameInProgress_Specific_1),
                              CODE(TavoGame_GameInProgress_Specific_2),
                              CODE(TavoGame_GameInProgress_Specific_3),
                              CODE(OnlineGame_PostVictory),
                              CODE(OnlineGame_Available),
                              CODE(Leagues_AlmostReward),
                              CODE(Leagues_PostVictory),
                              CODE(Leagues_PostLoss)};
#undef CODE

}  // namespace

// A request code identifies a reminder on the device, so no number may appear in two of these
// lists; otherwise cancelling one reminder would take the other with it.
const std::array<int32_t, 5> KivoNotificationManager::dailyChallengeRequestCodes{0, -1, -2, -3, -4};
// ScheduleComeBackNotifications reads this list by index alongside its three day counts and three
// messages, so the sizes must stay equal.
const std::array<int32_t, 3> KivoNotificationManager::comeBackRequestCodes{7, 8, 9};
const std::array<int32_t, 5> KivoNotificationManager::newGoalsRequestCodes{1, 3, 4, 5, 6};
const std::array<int32_t, 5> KivoNotificationManager::newPuzzlePieceRequestCodes{10, 11, 12, 13, 14};
const std::array<int32_t, 1> KivoNotificationManager::specialEventRequestCodes{15};
const std::array<int32_t, 1> KivoNotificationManager::achievementsRequestCodes{100};
const std::array<int32_t, 1> KivoNotificationManager::brainTrainEventRequestCodes{41};

const std::vector<KivoNotificationManager::KivoRequestCodes>& KivoNotificationManager::AllRequestCodes() {
    // Built once, on the first call, in table order. The returned reference stays valid for the
    // life of the program.
    static const std::vector<KivoRequestCodes> codes = [] {
        std::vector<KivoRequestCodes> all;
        for (const CodeName& entry : ALL_CODES) all.push_back(entry.code);
        return all;
    }();
    return codes;
}

std::string KivoNotificationManager::RequestCodeName(int32_t requestCode) {
    for (const CodeName& entry : ALL_CODES)
        if (int32_t(entry.code) == requestCode) return entry.name;
    // An empty text means the code is not in the table.
    return {};
}

// The constructor and destructor are defined here, where the scheduler and archive headers are
// included, because destroying owned objects needs their complete types.
KivoNotificationManager::KivoNotificationManager() = default;
KivoNotificationManager::~KivoNotificationManager() = default;

// ---- life cycle

void KivoNotificationManager::OnCreated() {
    RegisterSingleton();
    // The factory in this class returns null, so later uses of the scheduler test for it first.
    smartNotificationsScheduler = MakeSmartNotificationScheduler(smartNotificationConfiguration);
}

void KivoNotificationManager::DoFirstUpdate() {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    // The come-back reminders take their day counts from ad parameters, so they wait for this
    // signal. Without an ad manager nothing is registered and the flag is not set from here.
    if (ads) ads->RegisterOnAdParamsReadyCB({this, &KivoNotificationManager::OnAdParamsReady});
}

void KivoNotificationManager::OnAdParamsReady() {
    // The flag goes up before the refresh because ScheduleComeBackNotifications returns an empty
    // list while it is down.
    adParamsReady = true;
    RefreshLocalNotifications();
}

void KivoNotificationManager::LoadMyData(KivoIStorageReader& reader) {
    if (useNotificationReceivedTracking()) {
        // The archive is created on the first load with tracking on, and a later load fills the
        // same object again. With tracking off it is not created here, and the other methods test
        // for null.
        if (!notificationReceivedArchive)
            notificationReceivedArchive = std::make_unique<KivoNotificationReceivedHistoryArchive>();
        reader.LoadMyDataWithPrefix(*notificationReceivedArchive, KEY_NOTIFICATION_RECEIVED_ARCHIVE_PREFIX);
    }
    if (smartNotificationsScheduler) smartNotificationsScheduler->LoadMyData(reader);
}

void KivoNotificationManager::SaveMyData(KivoIStorageWriter& writer) {
    // Saving depends on the archive's existence, not on the tracking switch, so history already
    // loaded is written back. The prefix must stay the same as in LoadMyData or the saved history
    // is not found.
    if (notificationReceivedArchive)
        writer.SaveMyDataWithPrefix(*notificationReceivedArchive, KEY_NOTIFICATION_RECEIVED_ARCHIVE_PREFIX);
    if (smartNotificationsScheduler) smartNotificationsScheduler->SaveMyData(writer);
}

bool KivoNotificationManager::OptInRefreshNotificationsOnPause() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game && game->OptInRefreshNotificationsOnPause;
}

void KivoNotificationManager::OnAppPause() {
    // The capability check also guarantees a non-null scheduler. The scheduler hears of the pause
    // even when the game has not opted in to a refresh.
    if (isSmartNotificationCapabilityEnabled()) smartNotificationsScheduler->OnAppPause();
    if (!OptInRefreshNotificationsOnPause()) return;
    ClearAllLocalNotifications();
    RefreshLocalNotifications();
}

void KivoNotificationManager::OnAppQuit() {
    // Quitting follows the same steps as pausing, opt-in included.
    if (isSmartNotificationCapabilityEnabled()) smartNotificationsScheduler->OnAppQuit();
    if (!OptInRefreshNotificationsOnPause()) return;
    ClearAllLocalNotifications();
    RefreshLocalNotifications();
}

void KivoNotificationManager::OnAppResume() {
    if (isSmartNotificationCapabilityEnabled()) smartNotificationsScheduler->OnAppResume();
    // Resuming refreshes without the opt-in, so cancelled and outdated reminders are replaced
    // whenever the player returns.
    ClearAllLocalNotifications();
    RefreshLocalNotifications();
}

void KivoNotificationManager::AddOnStartParameters(std::map<std::string, std::string>& parameters) {
    if (notificationReceivedArchive) notificationReceivedArchive->AddOnStartParameters(parameters);
    if (isSmartNotificationCapabilityEnabled()) smartNotificationsScheduler->AddOnStartParameters(parameters);
}

std::unique_ptr<KivoSmartNotificationScheduler> KivoNotificationManager::MakeSmartNotificationScheduler(
    const Shared<KivoSmartNotificationSystemConfiguration>&) {
    // With no scheduler the smart capability reads as off, and a refresh hands the reminders over
    // directly.
    return nullptr;
}

bool KivoNotificationManager::isSmartNotificationCapabilityEnabled() const {
    return smartNotificationsScheduler && smartNotificationsScheduler->isSmartNotificationCapabilityEnabled();
}

// ---- texts and icons

std::string KivoNotificationManager::androidComebackNotificationMessage1() {
    // The three messages go with the three come-back days in order, so this one belongs to the
    // earliest reminder under the default day counts.
    return KivoLocalization::Get(LocKey::Kivo(int32_t(0xd1a27759u)));
}

std::string KivoNotificationManager::androidComebackNotificationMessage2() {
    return KivoLocalization::Get(LocKey::Kivo(int32_t(0x920ed55eu)));
}

std::string KivoNotificationManager::androidComebackNotificationMessage3() {
    return KivoLocalization::Get(LocKey::Kivo(int32_t(0x6331fd9bu)));
}

std::string KivoNotificationManager::GetDefaultNotificationIcon() {
    Ref<KivoNotificationManager> manager = instance();
    // A registered manager decides the icon name; the direct call serves the time when none is
    // registered.
    return manager ? manager->DefaultIconName() : DefaultIconName();
}

std::string KivoNotificationManager::GetDefaultSmallNotificationIconName() {
    Ref<KivoNotificationManager> manager = instance();
    return manager ? manager->DefaultSmallIconName() : DefaultSmallIconName();
}

// ---- providers

void KivoNotificationManager::RegisterNotificationProvider(KivoINotificationProvider* provider) {
    if (!provider) return;
    // A dead provider's address may be reused by a new one, which must not pass for it.
    std::erase_if(notificationProviders_, [](const ProviderEntry& e) { return e.life && !e.life->alive; });
    // Registering twice leaves a single entry; otherwise the provider would be asked twice in one
    // refresh and its reminders listed twice.
    for (const ProviderEntry& entry : notificationProviders_)
        if (entry.provider == provider) return;
    // A provider that also derives from Lifetime hands over a token and drops out by itself when
    // it dies. Without a token its entry is treated as alive for good, so such a provider must
    // unregister before it is destroyed.
    auto* lifetime = dynamic_cast<Lifetime*>(provider);
    notificationProviders_.push_back({provider, lifetime ? lifetime->lifeToken() : nullptr});
}

void KivoNotificationManager::UnRegisterNotificationProvider(KivoINotificationProvider* provider) {
    // Entries go by address, and an address that was never registered changes nothing.
    std::erase_if(notificationProviders_, [provider](const ProviderEntry& e) { return e.provider == provider; });
}

std::vector<KivoINotificationProvider*> KivoNotificationManager::notificationProviders() const {
    // The result is a copy in registration order, so a provider that registers or unregisters
    // during a refresh does not disturb the loop over it.
    std::vector<KivoINotificationProvider*> live;
    for (const ProviderEntry& entry : notificationProviders_)
        if (!entry.life || entry.life->alive) live.push_back(entry.provider);
    return live;
}

// ---- the schedule

std::vector<KivoNotification> KivoNotificationManager::RefreshLocalNotifications() {
    // Everything is taken back first and planned again from scratch, so a provider drops a
    // reminder simply by no longer listing it.
    CancelAllLocalNotifications();
    std::vector<KivoNotification> result;
    // Once the player's data has been deleted nothing may call them back: until the game starts
    // afresh, a refresh only takes reminders off the device.
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    if (!localNotificationsEnabled() || (game && !game->savingIsAllowed)) {
        // The archive gets an empty list here, as distinct from the null pointer that
        // CancelAllLocalNotifications passes.
        if (notificationReceivedArchive) notificationReceivedArchive->OnDidScheduleLocalNotifications(&result);
        previouslyScheduledNotifications = result;
        return result;
    }
    const bool smart = isSmartNotificationCapabilityEnabled();
    // Three modes follow: the smart scheduler chooses, or reminders with equal times are thinned
    // out, or each list is handed over as it comes. Purging gives way when the smart scheduler is
    // on.
    const bool purging = !smart && usesSameDateTimeNotificationPurging();
    std::vector<KivoNotification> gathered;
    // A provider that fails must not cost the reminders of those after it.
    for (KivoINotificationProvider* provider : notificationProviders()) {
        // Declared outside the try block so the list can be used after it. If the provider throws,
        // the list stays empty and the loop moves on.
        std::vector<KivoNotification> list;
        try {
            list = provider->GetLocalNotificationsToSchedule();
        } catch (const std::exception& e) {
            KivoLogger::LogError(std::string("A notification provider failed: ") + e.what());
            continue;
        }
        // Both of these modes have to see the reminders of the whole round before deciding, so
        // nothing is handed over yet.
        if (smart || purging) {
            gathered.insert(gathered.end(), list.begin(), list.end());
            continue;
        }
        for (const KivoNotification& n : list) ScheduleLocalNotification(&n);
        // The result records what was wanted: it also holds reminders that
        // ScheduleLocalNotification skipped as past or already shown.
        result.insert(result.end(), list.begin(), list.end());
    }
    if (purging) {
        std::vector<KivoNotification> survivors = PurgeSameDateTimeNotifications(gathered);
        for (const KivoNotification& n : survivors) ScheduleLocalNotification(&n);
        result.insert(result.end(), survivors.begin(), survivors.end());
    }
    // Come-back reminders are planned after the purge and do not take part in it, so one can share
    // its time with a provider's reminder.
    std::vector<KivoNotification> comeBack = ScheduleComeBackNotifications();
    result.insert(result.end(), comeBack.begin(), comeBack.end());
    if (smart) {
        // The scheduler picks from the gathered list, and its choice becomes the returned list.
        std::vector<KivoNotification> chosen;
        smartNotificationsScheduler->ScheduleNotificationsFromAvailable(gathered, chosen);
        result = std::move(chosen);
    }
    // The pointer refers to a local variable and is good only for the length of this call.
    if (notificationReceivedArchive) notificationReceivedArchive->OnDidScheduleLocalNotifications(&result);
    previouslyScheduledNotifications = result;
    return result;
}

void KivoNotificationManager::ScheduleLocalNotification(const KivoNotification* notification) {
    // Being past and having been shown are separate tests: after the clock goes back, a reminder
    // already shown can look as if it were still ahead.
    if (!notification || notification->HasPassed() || !localNotificationService || WasShown(*notification)) return;
    try {
        localNotificationService->ScheduleLocalNotification(*notification);
    } catch (const std::exception& e) {
        KivoLogger::LogError(std::string("Failed to schedule notification: ") + e.what());
        // A failed reminder is logged and not recorded as handed over, so the next refresh tries
        // it again. The caller's loop goes on with the rest.
        return;
    }
    // A UTC date names a moment that comes once, so it needs no record against being shown twice.
    if (notification->fireDate.kind() == DateTimeKind::Utc) return;
    const int32_t code = notification->requestCode;
    const int64_t fireDate = notification->fireDate.ToBinary();
    // The older entry for the same code and date is replaced, which keeps one record per reminder
    // and stores its latest moment, since a new time zone moves it.
    std::erase_if(handedReminders_,
                  [&](const HandedReminder& r) { return r.requestCode == code && r.fireDate == fireDate; });
    handedReminders_.push_back({code, fireDate, notification->FireMoment()});
}

bool KivoNotificationManager::WasShown(const KivoNotification& notification) const {
    if (notification.fireDate.kind() == DateTimeKind::Utc) return false;
    const int64_t fireDate = notification.fireDate.ToBinary();
    const DateTime now = KivoDateTime::UtcNow();
    return std::any_of(handedReminders_.begin(), handedReminders_.end(), [&](const HandedReminder& r) {
        // Code and date must both match, so tomorrow's reminder under the same code is not
        // blocked. Suppose 09:00 was handed over as 08:00 UTC and shown, and the phone then moves
        // an hour west, where it is 08:30. HasPassed says no, but the stored 08:00 UTC is behind,
        // so the reminder is not repeated.
        return r.requestCode == notification.requestCode && r.fireDate == fireDate && r.moment <= now;
    });
}

void KivoNotificationManager::CancelAllLocalNotifications() {
    // Those still ahead are taken back, not shown. A shown one is kept while the clock may show its time
    // again: a clock going back, or a zone further west, brings a time of day round again within two days.
    const DateTime now = KivoDateTime::UtcNow(), forgotten = now.AddDays(-2);
    // What remains lies between two days ago and now. At noon on Friday, moments from Wednesday
    // noon onwards are kept, including one that falls exactly now, which WasShown also counts as
    // shown. This must come before the new round of scheduling, which consults and refills the
    // list.
    std::erase_if(handedReminders_, [&](const HandedReminder& r) { return r.moment > now || r.moment < forgotten; });
    if (localNotificationService) localNotificationService->CancelAllLocalNotifications();
    // The null pointer tells the archive that the plan was withdrawn; a refresh follows it with
    // the new list.
    if (notificationReceivedArchive) notificationReceivedArchive->OnDidScheduleLocalNotifications(nullptr);
}

void KivoNotificationManager::ClearAllLocalNotifications() {
    // The record of handed reminders is left alone, so clearing does not make a shown reminder
    // eligible again.
    if (localNotificationService) localNotificationService->ClearAllLocalNotifications();
}

void KivoNotificationManager::RegisterForLocalNotifications(NotificationRequestCallback callback) {
    if (localNotificationService) return localNotificationService->RegisterForLocalNotifications(std::move(callback));
    // With no service the callback still gets its answer, false, so a caller waiting to close a
    // box is not left hanging.
    if (callback) Guarded("NotificationRequestCallback", [&] { callback(false); });
}

// Leaves one reminder for each distinct fire date. With A at 19:00, B at 09:00 and C at 19:00, the
// groups are A with C, then B, and the result is A or C followed by B.
std::vector<KivoNotification> KivoNotificationManager::PurgeSameDateTimeNotifications(
    const std::vector<KivoNotification>& notifications) {
    // A list of pairs keeps the groups in the order their dates were first seen, which a sorted
    // map would not. The pointers lead into the caller's vector, which must stay unchanged until
    // the survivors are copied.
    std::vector<std::pair<int64_t, std::vector<const KivoNotification*>>> groups;
    for (const KivoNotification& n : notifications) {
        const int64_t key = n.fireDate.ToBinary();
        auto it = std::find_if(groups.begin(), groups.end(), [key](const auto& g) { return g.first == key; });
        if (it == groups.end()) {
            groups.push_back({key, {&n}});
        } else {
            it->second.push_back(&n);
        }
    }
    // A generator set on the manager takes precedence over the shared one, which makes the draw
    // repeatable.
    Random& draw = random ? *random : Random::shared();
    std::vector<KivoNotification> survivors;
    // A group of one is taken without a draw, so the generator advances only for real ties. The
    // drawn number is used as an index, so Range must exclude its upper bound.
    for (const auto& [key, members] : groups)
        survivors.push_back(members.size() == 1 ? *members[0] : *members[size_t(draw.Range(0, int(members.size())))]);
    return survivors;
}

// ---- come-back reminders

std::vector<KivoNotification> KivoNotificationManager::ScheduleComeBackNotifications() {
    std::vector<KivoNotification> reminders;
    // Before the ad parameters arrive the day counts would be mere defaults, so nothing is planned
    // until then; OnAdParamsReady refreshes once they are in.
    if (!adParamsReady || !localNotificationsEnabled()) return reminders;
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (!ads) return reminders;
    const bool enabled = ads->GetAdParamBool("ComeBackNotificationsEnabled", true);
    // Days are counted from today, and the defaults are used where a parameter is not set.
    const int32_t days[3] = {ads->GetAdParamInt("ComeBackNotificationsDay1", 14),
                             ads->GetAdParamInt("ComeBackNotificationsDay2", 28),
                             ads->GetAdParamInt("ComeBackNotificationsDay3", 60)};
    if (!enabled || !ShouldScheduleComeBackNotifications()) return reminders;
    const std::string messages[3] = {androidComebackNotificationMessage1(), androidComebackNotificationMessage2(),
                                     androidComebackNotificationMessage3()};
    // The index picks code, day count and message together, while the day id carried in the user
    // info counts from 1 to 3.
    for (int k = 0; k < 3; ++k)
        reminders.push_back(ScheduleComeBackNotification(comeBackRequestCodes[size_t(k)], k + 1, days[k], messages[k]));
    return reminders;
}

// Builds one reminder, hands it over and returns it, whether or not ScheduleLocalNotification let
// it through.
KivoNotification KivoNotificationManager::ScheduleComeBackNotification(int32_t requestCode, int32_t dayId, int32_t days,
                                                                       const std::string& message) {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoNotificationUserInfo info;
    info.Add(KEY_COME_BACK_NOTIFICATION_DAY, dayId);
    // The id carried back to the app is the request code; the notification's own notificationID
    // field is -1 for these reminders.
    info.Add(KEY_NOTIFICATION_ID, requestCode);
    info.Add(KEY_NOTIFICATION_TIME_INTERVAL, days);
    KivoNotification reminder(
        requestCode, -1, NOTIFICATION_CHANNEL_ID_COME_BACK, game ? game->GetAppTitleForNotifications() : std::string(),
        message, KivoDateTime::Today().AddDays(days).AddHours(19), GetDefaultSmallNotificationIconName(),
        GetDefaultNotificationIcon(), std::string(), 0, KivoNotification::RepeatInterval::NoRepeat, std::move(info));
    ScheduleLocalNotification(&reminder);
    return reminder;
}

// ---- questions for the platform

bool KivoNotificationManager::localNotificationsEnabled() {
    // Without a service this is false, which makes RefreshLocalNotifications stop after
    // cancelling.
    return localNotificationService && localNotificationService->localNotificationsEnabled();
}

bool KivoNotificationManager::localNotificationsDenied() {
    // Also false without a service, so "not denied" must not be read as "allowed".
    return localNotificationService && localNotificationService->localNotificationsDenied();
}

std::string KivoNotificationManager::notificationStatus() {
    return localNotificationService ? localNotificationService->notificationStatus() : std::string("Not implemented");
}

bool KivoNotificationManager::AreChannelNotificationsEnabled(const std::string& channelId) {
    // No service means no channel can post, and the permission prompt treats that as a reason to
    // show itself.
    return localNotificationService && localNotificationService->AreChannelNotificationsEnabled(channelId);
}

bool KivoNotificationManager::AreLocalNotificationsAllowedByDefault() {
    // Without a service the answer is no, the same as the service base gives.
    return localNotificationService && localNotificationService->AreLocalNotificationsAllowedByDefault();
}

int KivoNotificationManager::receivedLocalNotificationCount() {
    // Zero stands both for none received and for no service to ask; the scheduled count below
    // works the same way.
    return localNotificationService ? localNotificationService->receivedLocalNotificationCount() : 0;
}

int KivoNotificationManager::scheduledLocalNotificationCount() {
    return localNotificationService ? localNotificationService->scheduledLocalNotificationCount() : 0;
}
