/*
 * Copies the current state of the league ladder into the caller's JSON object, single values
 * first, then the standings and seats as arrays. The ladder must exist before anything else is
 * read, while the user's participant data, the rematch manager and the difficulty manager may be
 * absent and then yield 0 or false. An ordered object keeps keys in insertion order, so moving an
 * assignment moves a new key in the output.
 */
#include "DriveLeagues.h"

#include "engine/base/Culture.h"
#include "leagues/difficulty/TavoLeaguesDynamicDifficultyManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/rematch/TavoLeaguesRematchManager.h"

// On failure `out` is left as it came; on success `error` is not touched, so only the return value
// tells the two apart.
bool DriveLeagues::Read(nlohmann::ordered_json& out, std::string& error) {
    TavoLeaguesManager* ladder = TavoLeaguesManager::Instance();
    if (!ladder) {
        error = "the app has no league ladder";
        return false;
    }
    const auto& user = ladder->GetHumanPlayerParticipantData();
    out["enabled"] = TavoLeaguesManager::IsLeaguesEnabled();
    out["tier"] = ladder->humanPlayerCurrentLeagueTier;
    out["tierName"] = ladder->GetCurrentLeagueTierName();
    out["points"] = ladder->GetPlayerCurrentPoints();
    out["rank"] = user ? user->currentRankInTier : 0;
    out["totalTierPoints"] = ladder->GetPlayersTotalTierPoints();
    out["leagueGame"] = ladder->IsLeaguesGameActive();
    out["pending"] = ladder->pendingLeaguesGameResults;
    out["suspended"] = ladder->GetSuspendedLeaguesGameData() != nullptr;
    out["rematchTicket"] = ladder->rematchManager && ladder->rematchManager->hasFreeRematchTicket;
    out["rematchGame"] = TavoLeaguesRematchManager::StaticIsCurrentMatchARematch();
    out["botLevel"] = ladder->GetCurrentBotDifficultyLevel({});
    const auto& difficulty = ladder->dynamicDifficultyManager;
    // With no difficulty manager this gives 0 and the next key false, the same answer as a manager
    // with no losses and no easing.
    out["lossStreak"] = difficulty ? difficulty->consecutiveLosses : 0;
    out["easedBots"] = difficulty && difficulty->isDynamicDifficultyLossActive;
    out["startingDeal"] = ladder->nextLeaguesStartingDealsIndex;
    out["gamesSinceDaily"] = ladder->numGamesPlayedSinceLastDailyBotProgression;
    // MinValue becomes an empty string rather than a date, and the invariant culture keeps the
    // format independent of the device's locale.
    out["lastDaily"] = ladder->lastDailyBotProgressDateTime == DateTime::MinValue
                           ? std::string()
                           : ladder->lastDailyBotProgressDateTime.ToString("yyyy-MM-dd", Culture::Invariant());
    auto standings = nlohmann::ordered_json::array();
    for (const auto& p : ladder->GetSortedLeaguesParticipantsInTier()) {
        nlohmann::ordered_json row;
        row["id"] = p->uniqueId();
        row["name"] = p->participantDefinition ? p->participantDefinition->GetName() : std::string();
        row["points"] = p->currentPoints;
        row["rank"] = p->currentRankInTier;
        row["promoting"] = p->isPromoting;
        standings.push_back(std::move(row));
    }
    out["standings"] = std::move(standings);
    auto seats = nlohmann::ordered_json::array();
    // An empty seat still takes an entry, so the array index stays the seat number: ids 12, none,
    // 7 give [12, -1, 7].
    for (const auto& p : ladder->GetActiveLeaguesPlayersInCurrentGame()) seats.push_back(p ? p->uniqueId() : -1);
    out["seats"] = std::move(seats);
    return true;
}
