/*
 * Writes a snapshot of the league seasons into a JSON object: the gates, the current season's
 * dates and starting values, and the badges held. The values are read straight from the seasons
 * manager, which is reached through the leagues manager, and its badge archives.
 */
#include "DriveSeasons.h"

#include "engine/base/Culture.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/seasons/TavoLeaguesSeasonsBadgeArchives.h"
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"

namespace {
// The two ends of the date range mean that no date is set and become null. The invariant culture
// keeps the format the same under every user culture.
nlohmann::ordered_json When(const DateTime& date) {
    if (date == DateTime::MinValue || date == DateTime::MaxValue) return nullptr;
    return date.ToString("yyyy-MM-ddTHH:mm:ss", Culture::Invariant());
}
}  // namespace

bool DriveSeasons::Read(nlohmann::ordered_json& out, std::string& error) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // A missing leagues manager ends in the same error as missing seasons, before anything is
    // written to out.
    TavoLeaguesSeasonsManager* seasons = leagues ? leagues->seasonsManager.get() : nullptr;
    if (!seasons) {
        error = "the leagues have no seasons";
        return false;
    }
    out["enabled"] = seasons->isSeasonsCapabilityEnabled();
    out["eligible"] = seasons->isUserEligibleToExperienceNewSeasons();
    out["requirement"] = seasons->firebaseTierRequirement;
    out["active"] = seasons->areSeasonsActive();
    out["started"] = When(seasons->currentSeasonStartedForUserDate);
    out["ends"] = When(seasons->currentSeasonEndsDate);
    out["played"] = seasons->hasPlayedAGameThisSeason;
    out["startTier"] = seasons->leaguesTierAtStartOfSeason;
    out["startPoints"] = seasons->leaguesPointsAtStartOfSeason;
    out["seenIntro"] = seasons->hasSeenFTUESeasonsPopup;
    out["futureResets"] = seasons->numberOfFutureResets;
    TavoLeaguesSeasonsBadgeArchives& archives = seasons->archives();
    out["pendingBadge"] = When(archives.pendingBadgeEarnedTime);
    // Every badge held: its month, tier, points and whether its season start is known.
    auto badges = nlohmann::ordered_json::array();
    for (const auto& [year, archive] : archives.archivedYears) {
        // A year may have no archive and a month slot may be empty; both are skipped, so every
        // entry in the list is a real badge.
        if (!archive) continue;
        for (const auto& month : archive->months)
            if (month)
                badges.push_back({{"year", year},
                                  {"month", static_cast<int>(month->month)},
                                  {"tier", month->tierReached},
                                  {"points", month->points},
                                  {"summary", month->IsSeasonsDataValidForSummaryScreen()}});
    }
    // Written even when no badge is held, as an empty array.
    out["badges"] = std::move(badges);
    return true;
}
