/*
 * Keeps the season badges as year archives that hold month archives, and remembers one date whose
 * badge still has to be presented. Writes end in SetDataForMonth, which creates missing archives
 * and keeps the best tier and points. Creating a year also widens the oldest and newest bounds,
 * and searching, validating, saving and loading all rely on those bounds. Loading widens the
 * bounds first and then merges year by year into what is already held.
 */
#include "leagues/seasons/TavoLeaguesSeasonsBadgeArchives.h"

#include <algorithm>
#include <string>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"

namespace {
// Null while there is no leagues manager or configuration. Callers fetch it anew and test it, so
// badge data can be recorded even then.
const TavoLeaguesConfiguration* Configuration() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    return leagues ? leagues->leaguesConfiguration.get() : nullptr;
}
}  // namespace

// With the flag false this is a pure lookup that changes neither the map nor the bounds.
Shared<TavoLeaguesSeasonsYearArchive> TavoLeaguesSeasonsBadgeArchives::GetArchiveForYear(int year,
                                                                                         bool createIfDoesntExist) {
    auto found = archivedYears.find(year);
    if (found != archivedYears.end()) return found->second;
    if (!createIfDoesntExist) return nullptr;
    auto archive = MakeShared<TavoLeaguesSeasonsYearArchive>(year);
    archivedYears[year] = archive;
    // -1 means no year yet. The oldest bound needs its own test for it because -1 is below every
    // real year, while the newest bound rises from -1 by itself. Adding 2023 to an empty record
    // gives 2023 to 2023; adding 2021 then gives 2021 to 2023, with no entry for 2022.
    if (oldestYearOnRecord == -1 || oldestYearOnRecord > year) oldestYearOnRecord = year;
    if (newestYearOnRecord < year) newestYearOnRecord = year;
    return archive;
}

Shared<TavoLeaguesSeasonsMonthArchive> TavoLeaguesSeasonsBadgeArchives::GetArchiveForMonth(int month, int year,
                                                                                           bool createIfDoesntExist) {
    // The flag goes to both levels, so asking about a month without creating it leaves no empty
    // year behind.
    Shared<TavoLeaguesSeasonsYearArchive> yearArchive = GetArchiveForYear(year, createIfDoesntExist);
    return yearArchive ? yearArchive->GetArchiveForMonth(month, createIfDoesntExist) : nullptr;
}

Shared<TavoLeaguesSeasonsMonthArchive> TavoLeaguesSeasonsBadgeArchives::GetArchiveForMonth(const DateTime& date,
                                                                                           bool createIfDoesntExist) {
    return GetArchiveForMonth(GetMonthFromDate(date), date.year(), createIfDoesntExist);
}

Shared<TavoLeaguesSeasonsMonthArchive> TavoLeaguesSeasonsBadgeArchives::SetDataForMonth(const DateTime& date, int tier,
                                                                                        int points, int series) {
    return SetDataForMonth(GetMonthFromDate(date), date.year(), tier, points, series);
}

Shared<TavoLeaguesSeasonsMonthArchive> TavoLeaguesSeasonsBadgeArchives::SetDataForMonth(int month, int year, int tier,
                                                                                        int points, int series) {
    Shared<TavoLeaguesSeasonsMonthArchive> archive = GetArchiveForMonth(month, year, true);
    // Created when missing, so the lines below can write without a test. A second call for the
    // same month updates the same record: tier 5 with 300 points followed by tier 4 with 350
    // points leaves tier 5 and 350 points. The series is not compared; the last value given stays.
    archive->tierReached = std::max(archive->tierReached, tier);
    archive->points = std::max(archive->points, points);
    archive->championsSeries = series;
    const TavoLeaguesConfiguration* config = Configuration();
    // Tier indexes start at 0, so an index equal to the number of base tiers is the first one
    // beyond them: with 20 base tiers, 19 does not count and 20 does.
    if (config && archive->leaguesTierAtSeasonStart >= static_cast<int>(config->baseTierDefinitions().size()))
        archive->championsSeriesAtStartOfSeason = 1;
    // Logged on every call, including the one RestoreBadges makes for each restored month.
    KivoAnalyticsManager::LogEvent(FlurryAndTD, "LeaguesSeasonBadge", "SeasonBadgeType",
                                   GetBadgeFormattedText(month, year, tier));
    return archive;
}

Shared<TavoLeaguesSeasonsMonthArchive> TavoLeaguesSeasonsBadgeArchives::SetBadgeEarned(const DateTime& date, int tier,
                                                                                       int points, int series) {
    // The data goes in first, which puts the date's year inside the bounds;
    // IsPendingBadgeEarnedDateValid then accepts the pending date. There is room for one date, so
    // a badge earned before the last one was presented takes its place.
    Shared<TavoLeaguesSeasonsMonthArchive> archive = SetDataForMonth(date, tier, points, series);
    pendingBadgeEarnedTime = date;
    return archive;
}

Shared<TavoLeaguesSeasonsYearArchive> TavoLeaguesSeasonsBadgeArchives::GetNextOrPreviousYearFromGivenYear(int givenYear,
                                                                                                          bool next) {
    // Uses find rather than the map's index operator, which would insert a null entry for every
    // year probed.
    auto entry = [this](int year) -> Shared<TavoLeaguesSeasonsYearArchive> {
        auto found = archivedYears.find(year);
        return found == archivedYears.end() ? nullptr : found->second;
    };
    int step = 1;
    if (next) {
        // A given year outside the range jumps straight to the nearer bound instead of walking
        // there year by year. With an empty record both bounds are -1 and either direction ends in
        // null.
        if (oldestYearOnRecord > givenYear) return entry(oldestYearOnRecord);
        if (newestYearOnRecord <= givenYear) return nullptr;
    } else {
        if (newestYearOnRecord < givenYear) return entry(newestYearOnRecord);
        if (oldestYearOnRecord >= givenYear) return nullptr;
        step = -1;
    }
    // Steps over years that have no entry. With entries for 2020 and 2023, next from 2020 tries
    // 2021 and 2022 and returns 2023; previous from 2023 comes back to 2020.
    for (int year = givenYear + step; year >= oldestYearOnRecord && year <= newestYearOnRecord; year += step)
        if (Shared<TavoLeaguesSeasonsYearArchive> found = entry(year)) return found;
    return nullptr;
}

int TavoLeaguesSeasonsBadgeArchives::GetLastEarnedTier(int& year, int& month) const {
    // Goes from the newest year to the oldest and, within a year, from December to January, so the
    // first filled month is the latest. The result is that month's tier, not the highest ever
    // reached. The test for a positive oldest year keeps an empty record out of the loop.
    for (int y = newestYearOnRecord; oldestYearOnRecord > 0 && y >= oldestYearOnRecord; --y) {
        auto found = archivedYears.find(y);
        if (found == archivedYears.end() || !found->second || found->second->badgeCount() == 0) continue;
        for (int m = 12; m >= 1; --m) {
            // Months count from 1 but slots from 0: December is slot 11.
            const auto& slot = found->second->months[m - 1];
            if (!slot) continue;
            year = y;
            month = m;
            return slot->tierReached;
        }
    }
    // Both outputs are set on this path too, so callers need not initialise them.
    // GetBadgeFormattedText turns the tier -1 into an empty string.
    year = -1;
    month = 1;
    return -1;
}

std::string TavoLeaguesSeasonsBadgeArchives::GetLastEarnedBadgeFormattedText() const {
    int year = -1;
    int month = 1;
    const int tier = GetLastEarnedTier(year, month);
    return GetBadgeFormattedText(month, year, tier);
}

std::string TavoLeaguesSeasonsBadgeArchives::GetBadgeFormattedText(int month, int year, int tier) {
    const TavoLeaguesConfiguration* config = Configuration();
    if (!config || tier < 0) return {};
    const auto tiers = config->tierDefinitions();
    // The tier is an index into the list, so a tier equal to its size is already outside: with 25
    // tiers the last valid one is 24.
    if (tier >= static_cast<int>(tiers.size()) || !tiers[tier]) return {};
    const std::string name = EnumName(static_cast<TavoLeaguesSeasonsMonth>(month));
    // Takes the first three letters of the month's enum name. With an enum name "March" and a tier
    // title "Gold", the year 2024 gives "2024MarGold".
    return std::to_string(year) + name.substr(0, 3) + tiers[tier]->tierTitle.Get();
}

void TavoLeaguesSeasonsBadgeArchives::RestoreBadges(int numBadges, int tier, int points, int series) {
    const DateTime today = KivoDateTime::Today();
    // Starts at 1, so the running month gets no badge; AddMonths carries over the year. In
    // February a count of 3 fills January, then December and November of the year before. A count
    // of zero or less does nothing.
    for (int i = 1; i <= numBadges; ++i) {
        const DateTime date = today.AddMonths(-i);
        // Has to be asked before SetDataForMonth, which creates the month and would make the
        // answer always true. A month that existed keeps its own season start values.
        const bool existed = GetArchiveForMonth(date, false) != nullptr;
        Shared<TavoLeaguesSeasonsMonthArchive> archive = SetDataForMonth(date, tier, points, series);
        // The running season's start says nothing about a month restored from a link: such a badge
        // has no summary to show.
        if (!existed) {
            archive->leaguesTierAtSeasonStart = -1;
            archive->leaguesPointsAtSeasonStart = -1;
        }
    }
}

bool TavoLeaguesSeasonsBadgeArchives::HasPendingBadgeEarnedDate(DateTime& date) const {
    // Written even when the result is false, so the caller must go by the return value and not by
    // the date.
    date = pendingBadgeEarnedTime;
    return IsPendingBadgeEarnedDateValid(date);
}

bool TavoLeaguesSeasonsBadgeArchives::IsPendingBadgeEarnedDateValid(const DateTime& date) const {
    if (date == DateTime::MinValue) return false;
    // With an empty record the newest year is -1, so no real date passes. Only the year is
    // checked; whether the month has an archive is for the caller to find out.
    return date.year() >= oldestYearOnRecord && date.year() <= newestYearOnRecord;
}

void TavoLeaguesSeasonsBadgeArchives::SaveMyData(KivoIStorageWriter& writer) {
    // The year serves as the prefix, and LoadMyData builds the same prefix from the bounds. The
    // bounds therefore have to be saved with the archives: without them no year would be looked
    // up.
    for (const auto& [year, archive] : archivedYears)
        if (archive) writer.SaveMyDataWithPrefix(*archive, std::to_string(year));
    writer.SetInt(OLDEST_YEAR_ARCHIVE_KEY, oldestYearOnRecord);
    writer.SetInt(NEWEST_YEAR_ARCHIVE_KEY, newestYearOnRecord);
    writer.SetDateTime(BADGE_EARNED_DATE_KEY, pendingBadgeEarnedTime);
}

void TavoLeaguesSeasonsBadgeArchives::LoadMyData(KivoIStorageReader& reader) {
    const int oldest = reader.GetInt(OLDEST_YEAR_ARCHIVE_KEY, -1);
    // Bounds only ever widen here: holding 2022 to 2023 and loading 2020 to 2022 gives 2020 to
    // 2023.
    if (oldest != -1 && (oldestYearOnRecord == -1 || oldestYearOnRecord > oldest)) oldestYearOnRecord = oldest;
    const int newest = reader.GetInt(NEWEST_YEAR_ARCHIVE_KEY, -1);
    if (newest != -1 && (newestYearOnRecord == -1 || newestYearOnRecord < newest)) newestYearOnRecord = newest;
    if (oldest != -1) {
        // Runs over the widened range, so it may ask for years the save does not have; those
        // without badges are dropped below.
        for (int year = oldestYearOnRecord; year <= newestYearOnRecord; ++year) {
            auto loaded = MakeShared<TavoLeaguesSeasonsYearArchive>(year);
            reader.LoadMyDataWithPrefix(*loaded, std::to_string(year));
            // Leaves a gap in the map although the year lies within the bounds, which is why the
            // searches above must cope with missing years.
            if (loaded->badgeCount() == 0) continue;
            auto found = archivedYears.find(year);
            // A year held on both sides is replaced by the merged archive, so the entry may become
            // a different object; do not keep a pointer to the old one across a load.
            if (found != archivedYears.end() && found->second)
                found->second = found->second->Merge(*loaded);
            else
                archivedYears[year] = loaded;
        }
    }
    // A save without this key gives MinValue, the value that stands for no pending badge.
    pendingBadgeEarnedTime = reader.GetDateTime(BADGE_EARNED_DATE_KEY, DateTime::MinValue);
}
