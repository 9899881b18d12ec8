// Points for the user alone from a placement the caller supplies.
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"

void TavoLeaguesManager::UpdateLeaguesPointsForAppUserFromPlacement(const std::vector<int>& playerScores,
                                                                    int placement) {
    if (placement < 1 || placement > static_cast<int>(playerScores.size())) return;
    RefreshPointsAndRanks();
    for (const auto& participant : GetRankedLeaguesPlayersByTotalScores(playerScores)) {
        if (!participant || !participant->isHumanPlayer) continue;
        // Placements here count from 1; the points table counts from 0 like every other caller.
        int points = GetPointsForGameResultPlacement(placement - 1);
        participant->pointsReceivedInLastGame = points;
        participant->currentPoints = std::max(0, participant->currentPoints + points);
        UpdateTotalTierPointsAchieved(points);
        break;
    }
    UpdateRanking();
}
