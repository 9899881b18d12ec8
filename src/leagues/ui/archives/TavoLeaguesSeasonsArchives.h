#pragma once
#include <array>
#include <cstdint>

#include "core/app/KivoISaveable.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"

enum class TavoLeaguesSeasonsMonth : int32_t {
    JAN = 1,
    FEB = 2,
    MAR = 3,
    APR = 4,
    MAY = 5,
    JUN = 6,
    JUL = 7,
    AUG = 8,
    SEP = 9,
    OCT = 10,
    NOV = 11,
    DEC = 12,
};
ENUM_NAMES(TavoLeaguesSeasonsMonth, JAN, FEB, MAR, APR, MAY, JUN, JUL, AUG, SEP, OCT, NOV, DEC)

/// The season badge earned in one calendar month: the tier reached and the points of that season,
/// with where the user stood when it began (-1 where that was never recorded).
class TavoLeaguesSeasonsMonthArchive : public KivoISaveable {
  public:
    static constexpr const char* TIER_KEY = "TIER";
    static constexpr const char* MONTH_KEY = "MONTH";
    static constexpr const char* POINTS_KEY = "POINTS";
    static constexpr const char* STARTING_TIER_KEY = "START_TIER";
    static constexpr const char* STARTING_POINTS_KEY = "START_POINTS";
    static constexpr const char* SERIES_KEY = "SERIES";
    static constexpr const char* STARTING_SERIES_KEY = "START_SERIES";

    int32_t tierReached = -1;
    TavoLeaguesSeasonsMonth month = TavoLeaguesSeasonsMonth::JAN;
    int32_t points = 0;
    int32_t leaguesPointsAtSeasonStart = -1;
    int32_t leaguesTierAtSeasonStart = -1;
    int32_t championsSeries = -1;
    int32_t championsSeriesAtStartOfSeason = -1;

    explicit TavoLeaguesSeasonsMonthArchive(TavoLeaguesSeasonsMonth argMonth)
        : TavoLeaguesSeasonsMonthArchive(argMonth, -1, 0, -1) {}
    /// The season-start values come from the seasons manager's current season.
    TavoLeaguesSeasonsMonthArchive(TavoLeaguesSeasonsMonth argMonth, int32_t tier, int32_t argPoints, int32_t series);

    Shared<TavoLeaguesSeasonsMonthArchive> GetCopy() const;
    /// The best of two records of one month; null (logged) for two different months.
    static Shared<TavoLeaguesSeasonsMonthArchive> Merge(const TavoLeaguesSeasonsMonthArchive& a,
                                                        const TavoLeaguesSeasonsMonthArchive& b);
    int GetMilestoneLeaguesTierFromMonthArchive() const;
    /// A summary can compare with the season's start only when both start values are known.
    bool IsSeasonsDataValidForSummaryScreen() const {
        return leaguesPointsAtSeasonStart != -1 && leaguesTierAtSeasonStart != -1;
    }

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};

/// The twelve season badges of one calendar year; slot m - 1 holds month m, empty when unearned.
class TavoLeaguesSeasonsYearArchive : public KivoISaveable {
  public:
    using MonthSlots = std::array<Shared<TavoLeaguesSeasonsMonthArchive>, 12>;

    int year = 0;
    MonthSlots months;

    explicit TavoLeaguesSeasonsYearArchive(int argYear) : year(argYear) {}

    static bool IsValidMonth(int month) { return month >= 1 && month <= 12; }
    /// Throws ArgumentOutOfRangeException for a month outside 1 to 12.
    Shared<TavoLeaguesSeasonsMonthArchive> GetArchiveForMonth(int month, bool createIfMissing);
    /// Throws ArgumentOutOfRangeException for a month outside 1 to 12.
    void SetArchiveForMonth(int month, Shared<TavoLeaguesSeasonsMonthArchive> archive);
    MonthSlots& GetAllMonthArchives() { return months; }
    int badgeCount() const;
    /// A new year, numbered as `other`, with each month the best of both.
    Shared<TavoLeaguesSeasonsYearArchive> Merge(const TavoLeaguesSeasonsYearArchive& other) const;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};
