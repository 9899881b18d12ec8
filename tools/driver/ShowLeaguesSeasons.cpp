// The season popups, for `show` and the tour: the month-completed note, the summary and the badge earned.
#include <algorithm>

#include "DriveShow.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/DateTime.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"
#include "leagues/ui/archives/TavoLeaguesSeasonsArchives.h"

namespace {
constexpr const char* kSeasonsOn = R"({"leagues_seasons_enabled": true, "leagues_seasons_tier_requirement": 0})";
// A first start opens how to play; the season popups come over the game behind it.
constexpr const char* kClosePages = "wait 5\npages";

TavoLeaguesSeasonsManager* Seasons(DriveShowContext& c) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues) return c.Fail("the app has no leagues"), nullptr;
    if (!leagues->seasonsManager) return c.Fail("the leagues have no seasons"), nullptr;
    return leagues->seasonsManager.get();
}

/// Last month's badge, its tiers and points as the ladder's thresholds have them: begun in a copper
/// tier, ended two gem groups higher; or (variant "unchanged") ended in the tier it began in; or
/// (variant "final") begun where the season's reset left it, at the entry of the top group, and ended
/// at its top tier. `lifetime` is what the user has earned in all: more than the points held where an
/// earlier season's reset cut them.
struct SampleSeason {
    int startTier, startPoints, tier, points, lifetime;
};
SampleSeason SampleFigures(const std::string& variant) {
    if (variant == "unchanged") return {2, 130, 2, 170, 170};
    // Reset from Diamond III at 1,650 to Diamond I's entry at 1,410, then 465 earned.
    if (variant == "final") return {19, 1410, 23, 1875, 2115};
    return {2, 150, 8, 545, 545};
}

Shared<TavoLeaguesSeasonsMonthArchive> SampleMonth(const std::string& variant, DateTime& month) {
    month = KivoDateTime::Today().AddMonths(-1);
    const SampleSeason figures = SampleFigures(variant);
    auto archive = MakeShared<TavoLeaguesSeasonsMonthArchive>(static_cast<TavoLeaguesSeasonsMonth>(month.month()));
    archive->leaguesTierAtSeasonStart = figures.startTier;
    archive->leaguesPointsAtSeasonStart = figures.startPoints;
    archive->tierReached = figures.tier;
    archive->points = figures.points;
    archive->championsSeries = -1;
    archive->championsSeriesAtStartOfSeason = -1;
    return archive;
}
}  // namespace

CORVANE_DRIVE_SHOW(seasonMonthCompleted, "leagues", kSeasonsOn, kClosePages, [](DriveShowContext& c) {
    TavoLeaguesSeasonsManager* seasons = Seasons(c);
    if (!seasons) return false;
    seasons->ShowSeasonMonthCompletedTextSummary(KivoDateTime::Today().AddMonths(-1), nullptr);
    // Half way through its clip, where it reads best.
    if (c.frames) c.frames(40);
    return true;
});

CORVANE_DRIVE_SHOW_VARIANTS(seasonSummary, "leagues", kSeasonsOn, kClosePages, ({"unchanged", "final", "collection"}),
                            [](DriveShowContext& c) {
                                TavoLeaguesSeasonsManager* seasons = Seasons(c);
                                if (!seasons) return false;
                                DateTime month;
                                auto archive = SampleMonth(c.variant, month);
                                // The records stand as the month's rollover leaves them, with the user's
                                // points at least those the month ended on.
                                seasons->UpdateHighestLeaguesPointsEverEarnedForSeason(archive->points);
                                seasons->UpdateHighestLeaguesPointsSingleEarningsForSeason(
                                    archive->points - archive->leaguesPointsAtSeasonStart);
                                TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
                                leagues->humanPlayerTotalTierPoints =
                                    std::max(leagues->humanPlayerTotalTierPoints, SampleFigures(c.variant).lifetime);
                                seasons->ShowSeasonsSummary(archive, month.year(), c.variant == "collection", nullptr);
                                // The tiles, the points and the button have all come in.
                                if (c.frames) c.frames(150);
                                return true;
                            });

CORVANE_DRIVE_SHOW(seasonBadgeEarned, "leagues", kSeasonsOn, kClosePages, [](DriveShowContext& c) {
    TavoLeaguesSeasonsManager* seasons = Seasons(c);
    if (!seasons) return false;
    DateTime month;
    seasons->ShowSeasonsBadgeAwardedPopup(SampleMonth("", month), nullptr);
    return true;
});

// A badge restored from a link never saw its season begin: its month ends on the start and end popup.
CORVANE_DRIVE_SHOW(seasonStartEnd, "leagues", kSeasonsOn, kClosePages, [](DriveShowContext& c) {
    TavoLeaguesSeasonsManager* seasons = Seasons(c);
    if (!seasons) return false;
    DateTime month;
    auto archive = SampleMonth("", month);
    archive->leaguesTierAtSeasonStart = -1;
    archive->leaguesPointsAtSeasonStart = -1;
    seasons->ShowSeasonsBadgeAwardedPopup(archive, nullptr);
    return true;
});

// The hub while a season runs, its introduction already seen: the season header with its timer.
CORVANE_DRIVE_SHOW(leaguesHubSeasons, "leagues", kSeasonsOn, kClosePages, [](DriveShowContext& c) {
    TavoLeaguesSeasonsManager* seasons = Seasons(c);
    if (!seasons) return false;
    if (!seasons->HasStartedASeason()) seasons->ChangeSeasons();
    seasons->hasSeenFTUESeasonsPopup = true;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    leagues->autoShowLeaguesInfoPopup = false;
    leagues->ShowLeaguesHubUI(false, true, false);
    return true;
});
