/*
 * Picks a date's difficulty from one of three weekday lists: the new remote list from the update
 * date on, the old remote list before it, and the asset's defaults when the chosen remote list is
 * missing. LoadFirebaseValues fetches the schedule and moves the new list into the old one's place
 * when the update date changes. Saving and loading carry the date and both remote lists from run
 * to run, the lists as comma-separated letters. Looking up a day fetches nothing, so the remote
 * values have to be loaded beforehand.
 */
#include "daily/challenger/TavoDailyChallengerConfiguration.h"

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Parse.h"
#include "engine/base/StringUtil.h"
#include "engine/scene/Reflect.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"

REFLECT(TavoDailyChallengerConfiguration) {
    using C = TavoDailyChallengerConfiguration;
    r.Field("defaultSundayDifficulty", &C::defaultSundayDifficulty);
    r.Field("defaultMondayDifficulty", &C::defaultMondayDifficulty);
    r.Field("defaultTuesdayDifficulty", &C::defaultTuesdayDifficulty);
    r.Field("defaultWednesdayDifficulty", &C::defaultWednesdayDifficulty);
    r.Field("defaultThursdayDifficulty", &C::defaultThursdayDifficulty);
    r.Field("defaultFridayDifficulty", &C::defaultFridayDifficulty);
    r.Field("defaultSaturdayDifficulty", &C::defaultSaturdayDifficulty);
}

namespace {
constexpr size_t DAYS_IN_WEEK = 7;
}

const TavoDailyChallengerConfiguration::WeekDifficulties& TavoDailyChallengerConfiguration::defaultDifficulties() {
    // The cache keeps the field values of the first call; a weekday field changed later does not
    // reach it.
    if (!_defaultDifficulties || _defaultDifficulties->size() != DAYS_IN_WEEK)
        _defaultDifficulties = WeekDifficulties{
            defaultSundayDifficulty,   defaultMondayDifficulty, defaultTuesdayDifficulty, defaultWednesdayDifficulty,
            defaultThursdayDifficulty, defaultFridayDifficulty, defaultSaturdayDifficulty};
    return *_defaultDifficulties;
}

bool TavoDailyChallengerConfiguration::ShouldUseNewFirebaseValues(const DateTime& date) const {
    // MinValue means no schedule; without the first test every date would count as new. With an
    // update date of 1 March, 29 February still takes the old list and 1 March the new one.
    return firebaseUpdateDate != DateTime::MinValue && date >= firebaseUpdateDate;
}

TavoDailyChallengerConfiguration::Difficulty TavoDailyChallengerConfiguration::GetDifficultyForDay(
    const DateTime& date) {
    // The lists begin with Sunday, so this index relies on Sunday being day 0.
    const size_t weekday = static_cast<size_t>(date.dayOfWeek());
    const std::optional<WeekDifficulties>& remote =
        ShouldUseNewFirebaseValues(date) ? firebaseDifficultiesNew : firebaseDifficultiesOld;
    if (remote && remote->size() == DAYS_IN_WEEK) return (*remote)[weekday];
    return defaultDifficulties()[weekday];
}

void TavoDailyChallengerConfiguration::LoadFirebaseValues() {
    KivoFirebaseRemoteConfig* remote = KivoFirebaseRemoteConfig::current();
    // Without a remote config the schedule read from the save stays in force.
    if (!remote) return;
    const std::string monthYear = remote->GetRemoteConfigValueString(KEY_UPDATE_MONTH_YEAR, "");
    if (monthYear.empty()) {
        // Cleared before the call below, which copies the new list into the old one: both end up
        // as none and every day falls back to the defaults.
        firebaseDifficultiesNew.reset();
        HandleNewUpdateDate(DateTime::MinValue);
        return;
    }
    const std::vector<std::string> parts = Str::Split(monthYear, '/');
    if (parts.size() == 2) {
        const std::optional<int32_t> month = ParseInt(parts[0]);
        const std::optional<int32_t> year = ParseInt(parts[1]);
        // DateTime holds years 1 to 9999.
        if (month && year && *year > 0 && *year <= 9999 && *month >= 1 && *month <= 12) {
            const DateTime updateDate(*year, *month, 1);
            // This has to come before the new list is overwritten. If list A holds from 1 March
            // and the remote now says 4/2024 with list B, A becomes the old list, B the new one,
            // and days in March keep A. An unchanged date refreshes only the new list.
            if (updateDate != firebaseUpdateDate) HandleNewUpdateDate(updateDate);
            firebaseDifficultiesNew =
                BuildDifficultyFromString(remote->GetRemoteConfigValueString(KEY_DIFFICULTIES_NEW, ""));
            return;
        }
    }
    // Reached for a wrong number of parts, a part that is no number, or a month or year out of
    // range; the date and both lists stay as they were.
    KivoLogger::LogError("Firebase Remote Config: Update Month Year is not in the correct format");
}

void TavoDailyChallengerConfiguration::HandleNewUpdateDate(const DateTime& date) {
    firebaseDifficultiesOld = firebaseDifficultiesNew;
    firebaseUpdateDate = date;
}

std::optional<TavoDailyChallengerConfiguration::WeekDifficulties>
TavoDailyChallengerConfiguration::BuildDifficultyFromString(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const std::vector<std::string> entries = Str::Split(text, ',');
    if (entries.size() != DAYS_IN_WEEK) {
        KivoLogger::LogError("Firebase Remote Config: Difficulties New array length is not 7");
        return std::nullopt;
    }
    WeekDifficulties list;
    for (const std::string& entry : entries) {
        const std::string letter = Str::ToUpperInvariant(Str::Trim(entry));
        if (letter == "E")
            list.push_back(Difficulty::Easy);
        else if (letter == "M")
            list.push_back(Difficulty::Medium);
        else if (letter == "H")
            list.push_back(Difficulty::Hard);
        else {
            KivoLogger::LogError("Firebase Remote Config: Difficulties array contains invalid character");
            // One bad letter rejects the whole list, so no caller gets a partly filled week.
            return std::nullopt;
        }
    }
    return list;
}

std::optional<std::string> TavoDailyChallengerConfiguration::BuildStringFromDifficulties(
    const std::optional<WeekDifficulties>& list) {
    if (!list || list->size() != DAYS_IN_WEEK) return std::nullopt;
    std::string text;
    for (Difficulty difficulty : *list) {
        // Writes the form that BuildDifficultyFromString reads, such as H,E,M,E,M,E,M for the
        // default week.
        if (!text.empty()) text += ',';
        text += difficulty == Difficulty::Hard ? 'H' : (difficulty == Difficulty::Medium ? 'M' : 'E');
    }
    return text;
}

void TavoDailyChallengerConfiguration::SaveMyData(KivoIStorageWriter& writer) {
    // The key is shared with the remote value, but there it names a month/year text and here a
    // full date.
    writer.SetDateTime(KEY_UPDATE_MONTH_YEAR, firebaseUpdateDate);
    // An empty text stands for no list: it reads back as none.
    writer.SetString(KEY_DIFFICULTIES_OLD, BuildStringFromDifficulties(firebaseDifficultiesOld).value_or(""));
    writer.SetString(KEY_DIFFICULTIES_NEW, BuildStringFromDifficulties(firebaseDifficultiesNew).value_or(""));
}

void TavoDailyChallengerConfiguration::LoadMyData(KivoIStorageReader& reader) {
    // Set directly and not through HandleNewUpdateDate, which would replace the old list.
    firebaseUpdateDate = reader.GetDateTime(KEY_UPDATE_MONTH_YEAR, DateTime::MinValue);
    firebaseDifficultiesOld = BuildDifficultyFromString(reader.GetString(KEY_DIFFICULTIES_OLD, ""));
    firebaseDifficultiesNew = BuildDifficultyFromString(reader.GetString(KEY_DIFFICULTIES_NEW, ""));
}
