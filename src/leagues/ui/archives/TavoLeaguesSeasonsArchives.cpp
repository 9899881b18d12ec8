/*
 * Keeps season badges by month and by year: what each record stores, how two records combine and
 * how they are saved and loaded. A month record fills its season-start values from the running
 * season when constructed, so copying, merging and loading must overwrite them afterwards. A year
 * holds twelve slots and leaves saving, copying and merging of each filled slot to the month
 * record. Tier -1 means no badge throughout, and the year loader relies on it to decide which
 * slots stay empty.
 */
#include "leagues/ui/archives/TavoLeaguesSeasonsArchives.h"

#include <algorithm>
#include <string>

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Exception.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"

namespace {
// The enum has a fixed underlying type, so casting an out-of-range month here is well defined.
[[noreturn]] void ThrowInvalidMonth(int month) {
    throw ArgumentOutOfRangeException("Tried to fetch data for an invalid month (" +
                                      EnumName(static_cast<TavoLeaguesSeasonsMonth>(month)) + ")");
}
}  // namespace

// ---------------------------------------------------------------- month

TavoLeaguesSeasonsMonthArchive::TavoLeaguesSeasonsMonthArchive(TavoLeaguesSeasonsMonth argMonth, int32_t tier,
                                                               int32_t argPoints, int32_t series)
    : tierReached(tier), month(argMonth), points(argPoints), championsSeries(series) {
    // A badge earned now belongs to the running season, which says where the user started it.
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // Without a leagues manager or seasons manager both start values keep their -1 defaults, which
    // IsSeasonsDataValidForSummaryScreen reports as unknown.
    if (leagues && leagues->seasonsManager) {
        leaguesPointsAtSeasonStart = leagues->seasonsManager->leaguesPointsAtStartOfSeason;
        leaguesTierAtSeasonStart = leagues->seasonsManager->leaguesTierAtStartOfSeason;
    }
    // A tier below the starting one, in a series above 1, is taken to mean that the series went up
    // during the season. With series 3, tier 4 and a starting tier of 20, the season started in
    // series 2; with tier 22 it started in series 3. An unknown starting tier leaves the series as
    // it is, and series 1 never drops to 0. This must run after the start tier is read above.
    championsSeriesAtStartOfSeason =
        (series > 1 && leaguesTierAtSeasonStart != -1 && tier < leaguesTierAtSeasonStart) ? series - 1 : series;
}

// The month-only constructor has already put the running season's start values into the copy, so
// each field is assigned again here. A new field has to be added to this list or copies will lose
// it.
Shared<TavoLeaguesSeasonsMonthArchive> TavoLeaguesSeasonsMonthArchive::GetCopy() const {
    auto copy = MakeShared<TavoLeaguesSeasonsMonthArchive>(month);
    copy->tierReached = tierReached;
    copy->points = points;
    copy->leaguesPointsAtSeasonStart = leaguesPointsAtSeasonStart;
    copy->leaguesTierAtSeasonStart = leaguesTierAtSeasonStart;
    copy->championsSeries = championsSeries;
    copy->championsSeriesAtStartOfSeason = championsSeriesAtStartOfSeason;
    return copy;
}

Shared<TavoLeaguesSeasonsMonthArchive> TavoLeaguesSeasonsMonthArchive::Merge(const TavoLeaguesSeasonsMonthArchive& a,
                                                                             const TavoLeaguesSeasonsMonthArchive& b) {
    // Year merging stores this result directly, so a null from here leaves that month's slot
    // empty.
    if (a.month != b.month) {
        KivoLogger::LogError(
            "Tried to merge two instances of TavoLeaguesSeasonsMonthArchive, but they do not have the same month.");
        return nullptr;
    }
    auto merged = MakeShared<TavoLeaguesSeasonsMonthArchive>(a.month);
    // A higher series outranks any tier: series 2 at tier 3 against series 1 at tier 9 gives tier
    // 3. Only within the same series does the higher tier win.
    if (a.championsSeries != b.championsSeries)
        merged->tierReached = a.championsSeries > b.championsSeries ? a.tierReached : b.tierReached;
    else
        merged->tierReached = std::max(a.tierReached, b.tierReached);
    // Each remaining field takes its own maximum, so the result can combine values from both
    // records. An unrecorded -1 loses to any recorded value of 0 or more.
    merged->points = std::max(a.points, b.points);
    merged->leaguesPointsAtSeasonStart = std::max(a.leaguesPointsAtSeasonStart, b.leaguesPointsAtSeasonStart);
    merged->leaguesTierAtSeasonStart = std::max(a.leaguesTierAtSeasonStart, b.leaguesTierAtSeasonStart);
    merged->championsSeries = std::max(a.championsSeries, b.championsSeries);
    merged->championsSeriesAtStartOfSeason =
        std::max(a.championsSeriesAtStartOfSeason, b.championsSeriesAtStartOfSeason);
    return merged;
}

// Falls back to 0 when the leagues manager or its configuration is not available.
int TavoLeaguesSeasonsMonthArchive::GetMilestoneLeaguesTierFromMonthArchive() const {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues || !leagues->leaguesConfiguration) return 0;
    return leagues->leaguesConfiguration->FindMilestoneTierFromLeaguesTier(tierReached);
}

void TavoLeaguesSeasonsMonthArchive::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(TIER_KEY, tierReached);
    writer.SetInt(MONTH_KEY, static_cast<int32_t>(month));
    writer.SetInt(POINTS_KEY, points);
    writer.SetInt(STARTING_TIER_KEY, leaguesTierAtSeasonStart);
    writer.SetInt(STARTING_POINTS_KEY, leaguesPointsAtSeasonStart);
    writer.SetInt(SERIES_KEY, championsSeries);
    writer.SetInt(STARTING_SERIES_KEY, championsSeriesAtStartOfSeason);
}

// Each field is overwritten, including the start values that the constructor took from the running
// season. A record saved without them therefore reads as unknown (-1) instead of borrowing today's
// season.
void TavoLeaguesSeasonsMonthArchive::LoadMyData(KivoIStorageReader& reader) {
    month = static_cast<TavoLeaguesSeasonsMonth>(reader.GetInt(MONTH_KEY, 0));
    tierReached = reader.GetInt(TIER_KEY, -1);
    points = reader.GetInt(POINTS_KEY, 0);
    leaguesTierAtSeasonStart = reader.GetInt(STARTING_TIER_KEY, -1);
    leaguesPointsAtSeasonStart = reader.GetInt(STARTING_POINTS_KEY, -1);
    championsSeries = reader.GetInt(SERIES_KEY, -1);
    championsSeriesAtStartOfSeason = reader.GetInt(STARTING_SERIES_KEY, -1);
}

// ---------------------------------------------------------------- year

Shared<TavoLeaguesSeasonsMonthArchive> TavoLeaguesSeasonsYearArchive::GetArchiveForMonth(int month,
                                                                                         bool createIfMissing) {
    // The check comes before the slot is indexed, since month 0 would otherwise reach index -1.
    if (!IsValidMonth(month)) ThrowInvalidMonth(month);
    // Held by reference so that a record created below is stored in the year as well as returned.
    // Such a record starts at tier -1, and LoadMyData drops it again if it is saved without a
    // tier.
    Shared<TavoLeaguesSeasonsMonthArchive>& slot = months[month - 1];
    if (!slot && createIfMissing)
        slot = MakeShared<TavoLeaguesSeasonsMonthArchive>(static_cast<TavoLeaguesSeasonsMonth>(month), -1, 0, -1);
    return slot;
}

// Replaces whatever the slot held; a null archive empties it.
void TavoLeaguesSeasonsYearArchive::SetArchiveForMonth(int month, Shared<TavoLeaguesSeasonsMonthArchive> archive) {
    if (!IsValidMonth(month)) ThrowInvalidMonth(month);
    months[month - 1] = std::move(archive);
}

int TavoLeaguesSeasonsYearArchive::badgeCount() const {
    return static_cast<int>(std::count_if(months.begin(), months.end(), [](const auto& m) { return m != nullptr; }));
}

// Months present on one side only are copied, so the merged year shares no month record with
// either input. A month missing from both stays empty.
Shared<TavoLeaguesSeasonsYearArchive> TavoLeaguesSeasonsYearArchive::Merge(
    const TavoLeaguesSeasonsYearArchive& other) const {
    auto merged = MakeShared<TavoLeaguesSeasonsYearArchive>(other.year);
    for (size_t i = 0; i < months.size(); ++i) {
        const auto& mine = months[i];
        const auto& theirs = other.months[i];
        if (mine && theirs)
            merged->months[i] = TavoLeaguesSeasonsMonthArchive::Merge(*mine, *theirs);
        else if (mine)
            merged->months[i] = mine->GetCopy();
        else if (theirs)
            merged->months[i] = theirs->GetCopy();
    }
    return merged;
}

// The prefix is the slot index, not the month number: January is saved under "0" and December
// under "11". Loading uses the same numbering. The year itself is not written here, so whoever
// creates the object has to supply it.
void TavoLeaguesSeasonsYearArchive::SaveMyData(KivoIStorageWriter& writer) {
    for (size_t i = 0; i < months.size(); ++i)
        if (months[i]) writer.SaveMyDataWithPrefix(*months[i], std::to_string(i));
}

void TavoLeaguesSeasonsYearArchive::LoadMyData(KivoIStorageReader& reader) {
    // Emptied first so that badges from before the load cannot survive in slots the storage has
    // nothing for.
    months = {};
    for (size_t i = 0; i < months.size(); ++i) {
        auto archive =
            MakeShared<TavoLeaguesSeasonsMonthArchive>(static_cast<TavoLeaguesSeasonsMonth>(i + 1), -1, 0, -1);
        reader.LoadMyDataWithPrefix(*archive, std::to_string(i));
        // A month without a tier holds no badge.
        if (archive->tierReached != -1) months[i] = std::move(archive);
    }
}
