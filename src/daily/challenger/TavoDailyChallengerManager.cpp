/*
 * Decides who the daily challenger is on each day of the current and the previous month, and
 * supplies the feature's texts, reveal state, badge, toast and sounds. Asking for a day first
 * rebuilds both month lists if the server's month has changed; each build draws personas with a
 * generator seeded by the month, takes the difficulty from the configuration and then fetches
 * matching bot parameters. The two lists and monthPopulationTime belong together, since the time
 * tells which month each list stands for. The saved data holds the two last-seen dates and the
 * remote schedule but not the lists, which are built again when needed.
 */
#include "daily/challenger/TavoDailyChallengerManager.h"

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "daily/challenger/TavoDailyChallengerAudioHooks.h"
#include "daily/challenger/TavoDailyChallengerConfiguration.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "engine/base/Random.h"
#include "engine/scene/Reflect.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

REFLECT(TavoDailyChallengerManager) {
    using M = TavoDailyChallengerManager;
    r.Field("config", &M::config);
}

namespace {
constexpr auto NOTIFICATION_PROMPT_TEXT = LocKey::TavoKey("DAILY_CHALLENGER_NOTIFICATION_PROMPT_TEXT");
constexpr auto INTRO_BODY_TEXT = LocKey::TavoKey("DAILY_CHALLENGER_INTRO_BODY_TEXT");
constexpr auto CHALLENGER_TITLE = LocKey::TavoKey("DAILY_CHALLENGER_CHALLENGER_TITLE");
constexpr auto EXPIRATION_MESSAGE = LocKey::TavoKey("DAILY_CHALLENGER_EXPIRATION_MESSAGE");
constexpr auto JEWELED_CROWN_PROMPT_TEXT = LocKey::TavoKey("DAILY_CHALLENGER_JEWELED_CROWN_PROMPT_TEXT");
constexpr auto NOTIFICATION_TITLE = LocKey::KivoKey("DAILY_CHALLENGE_NOTIFICATION_TITLE");
constexpr auto NOTIFICATION_ACTION = LocKey::KivoKey("DAILY_CHALLENGE_NOTIFICATION_ACTION");
constexpr LocKey::Tavo NOTIFICATION_MESSAGES[] = {
    LocKey::TavoKey("DAILY_CHALLENGER_NOTIFICATIONS_MESSAGE_ONE"),
    LocKey::TavoKey("DAILY_CHALLENGER_NOTIFICATIONS_MESSAGE_TWO"),
    LocKey::TavoKey("DAILY_CHALLENGER_NOTIFICATIONS_MESSAGE_THREE"),
};

// Easy days play the seats two levels softer, hard days one level harder.
int DifficultyOffset(TavoDailyChallengerData::Difficulty difficulty) {
    switch (difficulty) {
        case TavoDailyChallengerData::Difficulty::Easy:
            return -2;
        case TavoDailyChallengerData::Difficulty::Hard:
            return 1;
        default:
            return 0;
    }
}

// Months are compared by number alone, as the population rule does.
bool SameMonthNumber(const DateTime& a, const DateTime& b) { return a.month() == b.month(); }

// Draws one entry out of the pool. An exhausted pool starts again from a fresh copy, so that a
// month with more days than personas still fills; an empty source leaves the day without one.
template <class T>
Shared<T> Draw(Random& generator, std::vector<Shared<T>>& pool, const std::vector<Shared<T>>& source) {
    // The caller keeps the pool between draws, so entries used up on earlier days stay out until
    // it runs empty.
    if (pool.empty()) pool = source;
    if (pool.empty()) return nullptr;
    const int index = generator.Next(static_cast<int>(pool.size()));
    Shared<T> drawn = pool[static_cast<size_t>(index)];
    // Each entry comes up once per pass through the source: with 20 entries the first 20 draws use
    // them all, and the 21st starts a new pass.
    pool.erase(pool.begin() + index);
    return drawn;
}
}  // namespace

Ref<TavoDailyChallengerManager> TavoDailyChallengerManager::TavoInstance() {
    // The instance is registered under the base manager's type, so the result is null both when
    // there is no manager and when it is of another kind.
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    return Ref<TavoDailyChallengerManager>(manager ? dynamic_cast<TavoDailyChallengerManager*>(manager.get())
                                                   : nullptr);
}

// ---- saving

void TavoDailyChallengerManager::SaveMyData(KivoIStorageWriter& writer) {
    KivoDailyChallengesManager::SaveMyData(writer);
    writer.SetDateTime(LAST_SEEN_LEAGUES_HUB_BADGE_DATE_KEY, lastSeenLeaguesHubBadgeDate);
    writer.SetDateTime(LAST_SEEN_LEAGUES_HUB_TOAST_DATE_KEY, lastSeenLeaguesHubToastDate);
    if (config) config->SaveMyData(writer);
}

void TavoDailyChallengerManager::LoadMyData(KivoIStorageReader& reader) {
    KivoDailyChallengesManager::LoadMyData(reader);
    // A save without this date reads as MinValue, which makes the badge due straight away.
    lastSeenLeaguesHubBadgeDate = reader.GetDateTime(LAST_SEEN_LEAGUES_HUB_BADGE_DATE_KEY, DateTime::MinValue);
    lastSeenLeaguesHubToastDate = reader.GetDateTime(LAST_SEEN_LEAGUES_HUB_TOAST_DATE_KEY, DateTime::MinValue);
    // The saved schedule has to be in place before LoadFirebaseValues runs, because that compares
    // the remote date with the saved one to decide whether the new list becomes the old one.
    if (config) config->LoadMyData(reader);
}

// ---- texts

KivoNotification TavoDailyChallengerManager::ScheduleNotification(const DateTime& time, int32_t requestCode,
                                                                  int32_t days) {
    KivoNotification notification = KivoDailyChallengesManager::ScheduleNotification(time, requestCode, days);
    // Unseeded on purpose: each reminder may read differently.
    const int pick = Random::shared().Next(static_cast<int>(std::size(NOTIFICATION_MESSAGES)));
    // Only the title, the action and the body are replaced; the rest stays as the base class
    // filled it in.
    notification.title = KivoLocalization::Get(NOTIFICATION_TITLE);
    notification.actionTitle = KivoLocalization::Get(NOTIFICATION_ACTION);
    notification.body = KivoLocalization::Get(NOTIFICATION_MESSAGES[pick]);
    return notification;
}

std::string TavoDailyChallengerManager::GetDailyChallengeNotificationPromptBodyText() {
    return KivoLocalization::Get(NOTIFICATION_PROMPT_TEXT);
}

std::string TavoDailyChallengerManager::GetDailyChallengeIntroPromptBodyText() {
    return KivoLocalization::Get(INTRO_BODY_TEXT);
}

std::string TavoDailyChallengerManager::GetDailyChallengeExpirationPromptTitle() {
    return KivoLocalization::Get(CHALLENGER_TITLE);
}

std::string TavoDailyChallengerManager::GetDailyChallengeExpirationPromptBodyText() {
    const DateTime now = ServerNow();
    // Names the month before and the month after the server's current one: in January these are
    // December and February.
    return KivoLocalization::Get(EXPIRATION_MESSAGE, KivoLocalization::GetMonthName(now.AddMonths(-1).month(), false),
                                 KivoLocalization::GetMonthName(now.AddMonths(1).month(), false));
}

std::string TavoDailyChallengerManager::GetDailyChallengeNonJeweledCrownBodyText() {
    return KivoLocalization::Get(JEWELED_CROWN_PROMPT_TEXT);
}

// ---- challengers

Shared<TavoDailyChallengerData> TavoDailyChallengerManager::CreateDailyChallengerData(
    const Shared<TavoLeaguesParticipantDefinition>& participantDefinition) {
    return MakeShared<TavoDailyChallengerData>(participantDefinition);
}

Shared<TavoDailyChallengerData> TavoDailyChallengerManager::GetDailyChallengerForDay(const DateTime& date) {
    // Must come first, as it may move monthPopulationTime and replace the lists that are chosen
    // from below.
    PopulateDailyChallengerDefinitionsIfNeeded();
    const ChallengerList* month = nullptr;
    if (SameMonthNumber(date, monthPopulationTime))
        month = &thisMonthParticipantDefinitions;
    else if (SameMonthNumber(date, monthPopulationTime.AddMonths(-1)))
        month = &pastMonthParticipantDefinitions;
    // Day 1 sits in slot 0. With lists built in March, 15 March reads slot 14 of this month's
    // list, 20 February reads slot 19 of the past one, and a day in April gives null. Null also
    // comes back for a day that got no persona, so callers have to check.
    const size_t slot = static_cast<size_t>(date.day() - 1);
    if (!month || slot >= month->size()) return nullptr;
    return (*month)[slot];
}

void TavoDailyChallengerManager::PopulateDailyChallengerDefinitionsIfNeeded() {
    const DateTime now = ServerNow();
    // The lists are created with one slot per day even if no persona was found, so an empty list
    // means it has not been built yet, and a month without personas is not rebuilt on each call.
    const bool built = !thisMonthParticipantDefinitions.empty() && !pastMonthParticipantDefinitions.empty();
    if (built && SameMonthNumber(now, monthPopulationTime)) return;
    monthPopulationTime = now;
    // Has to run before the two builds, which ask the configuration for each day's difficulty.
    if (config) config->LoadFirebaseValues();
    thisMonthParticipantDefinitions = GetDailyChallengersForMonth(monthPopulationTime);
    pastMonthParticipantDefinitions = GetDailyChallengersForMonth(monthPopulationTime.AddMonths(-1));
}

TavoDailyChallengerManager::ChallengerList TavoDailyChallengerManager::GetDailyChallengersForMonth(
    const DateTime& month) {
    std::vector<Shared<TavoSpecialOpponentDefinition>> specials;
    std::vector<Shared<TavoLeaguesParticipantDefinition>> participants;
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance()) {
        if (auto system = leagues->specialOpponentConfiguration.As<TavoSpecialOpponentSystemConfiguration>())
            specials = system->GetNonRepeatingPastSpecialOpponentDefinitionsFromMonth(month);
        if (const Shared<TavoLeaguesConfiguration>& leaguesConfig = leagues->leaguesConfiguration) {
            // Draws pick by position, so the order and number of the entries collected here affect
            // who plays on which day; adding a participant can change the whole month's line-up.
            participants = leaguesConfig->participantDefinitions;
            for (const Shared<TavoLeaguesTierDefinition>& tier : leaguesConfig->tierDefinitions())
                if (tier)
                    for (const auto& bot : tier->GetSpecialBotDefinitions()) participants.push_back(bot);
        }
    }
    // Nulls go before the pools are copied, so that a null from Draw can only mean an empty
    // source.
    std::erase(specials, nullptr);
    std::erase(participants, nullptr);
    std::vector<Shared<TavoSpecialOpponentDefinition>> specialPool = specials;
    std::vector<Shared<TavoLeaguesParticipantDefinition>> participantPool = participants;

    // The seed depends on the month alone: March 2024 gives 2024 + 3 * 10000 = 32024, February
    // 2024 gives 22024. With the same sources, a month therefore gets the same personas when it is
    // rebuilt later as the past month.
    Random generator(static_cast<uint64_t>(month.year() + month.month() * 10000));
    const int days = DateTime::DaysInMonth(month.year(), month.month());
    ChallengerList list(static_cast<size_t>(days));
    for (int day = 1; day <= days; ++day) {
        const DateTime date(month.year(), month.month(), day);
        Shared<TavoLeaguesParticipantDefinition> persona;
        // Saturdays belong to the special opponents and the other days to the ordinary
        // participants. Both pools share one generator, so the order of the days is part of the
        // result; a Saturday without specials takes no number from it.
        if (date.dayOfWeek() == DayOfWeek::Saturday) {
            if (Shared<TavoSpecialOpponentDefinition> special = Draw(generator, specialPool, specials))
                persona = special->participantDefinition;
        } else {
            persona = Draw(generator, participantPool, participants);
        }
        // The day's slot stays null instead of being left out, which keeps every other day at
        // index day - 1.
        if (!persona) continue;
        Shared<TavoDailyChallengerData> data = CreateDailyChallengerData(persona);
        if (!data) continue;
        // Set before AssignBotParameters, which turns the difficulty into a level offset. Without
        // a configuration the day stays Easy.
        if (config) data->difficulty = config->GetDifficultyForDay(date);
        AssignBotParameters(*data);
        list[static_cast<size_t>(day - 1)] = data;
    }
    // Runs after the day loop, so anything it draws from the generator cannot shift the personas
    // chosen above.
    GenerateGameSpecificDailyChallengerData(generator, list, month);
    return list;
}

void TavoDailyChallengerManager::AssignBotParameters(TavoDailyChallengerData& data) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    TavoLeaguesManager::BotParametersList bots;
    // Without a ladder manager the list stays empty and ends in the error below. The offset
    // carries the day's difficulty: -2 for Easy, 0 for Medium and 1 for Hard.
    if (leagues)
        bots = leagues->GetRandomBotParameters(leagues->NUM_PLAYERS_PER_LEAGUE_GAME(),
                                               TavoLeaguesManager::RequestedBotRequirements(0),
                                               DifficultyOffset(data.difficulty));
    // A ladder with no tuning sets answers empty seats; those are no parameters either.
    std::erase(bots, nullptr);
    if (bots.empty()) {
        KivoLogger::LogError("Failed to get bot parameters for daily challenger");
        // The day keeps its persona and difficulty; only botParameters stays empty, so whoever
        // starts the game has to allow for that.
        return;
    }
    // Plain pointers are stored here, so the parameter sets have to outlive the challenger data.
    data.botParameters.assign(bots.begin(), bots.end());
}

// ---- the archive's view of a day

KivoDailyChallengeStatus TavoDailyChallengerManager::GetOpponentChallengerStateForDateFromArchive(
    const DateTime& date) {
    return archives().GetStatusForDay(date);
}

bool TavoDailyChallengerManager::IsOpponentRevealedForDateFromArchive(const DateTime& date) {
    // Any status other than NeverAttempted counts as revealed, whatever the outcome of the
    // attempt.
    return GetOpponentChallengerStateForDateFromArchive(date) != KivoDailyChallengeStatus::NeverAttempted;
}

bool TavoDailyChallengerManager::UpdateIsOpponentRevealedPreviouslyVariableForDateFromArchive(const DateTime& date) {
    // Keeps the answer as of this call; the member does not follow later changes in the archive
    // until this is called again.
    IsOpponentRevealedPreviously = IsOpponentRevealedForDateFromArchive(date);
    return IsOpponentRevealedPreviously;
}

// ---- badge and toast, once a calendar day on the device's clock

bool TavoDailyChallengerManager::ShouldShowDailyChallengerBadgeNotifications() const {
    // The time of day is cut off on both sides: a badge seen at 23:50 is due again at 00:05, while
    // one seen at 8:00 stays away for the rest of that day. If the device's clock is set back,
    // nothing is due until its date passes the stored one.
    return KivoDateTime::Now().date() > lastSeenLeaguesHubBadgeDate.date();
}

bool TavoDailyChallengerManager::ShouldShowLeaguesHubDailyChallengerToast() const {
    return KivoDateTime::Now().date() > lastSeenLeaguesHubToastDate.date();
}

void TavoDailyChallengerManager::SetLastSeenLeaguesHubBadgeDate() {
    lastSeenLeaguesHubBadgeDate = KivoDateTime::Now();
    // Seeing the badge also clears the flag at once; the toast below records only its date.
    featureIsBadged = false;
}

void TavoDailyChallengerManager::SetLastSeenLeaguesHubToastDate() { lastSeenLeaguesHubToastDate = KivoDateTime::Now(); }

TavoDailyChallengerAudioHooks* TavoDailyChallengerManager::GetAudioHooks() {
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    Shared<TavoDailyChallengerAudioHooks> hooks;
    // Each link may be missing: the audio manager, its core table or the group within it. All
    // three cases end in the same logged error and a null result, which callers have to check.
    if (audio && audio->coreAudioHooks()) hooks = audio->coreAudioHooks()->GetSubHooks<TavoDailyChallengerAudioHooks>();
    if (!hooks) {
        KivoLogger::LogError("Daily Challenger | audio hooks are not defined.");
        return nullptr;
    }
    // The group lives in the core sound table for the whole run.
    return hooks.get();
}
