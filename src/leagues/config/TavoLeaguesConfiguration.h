#pragma once
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "util/localization/LocString.h"

class TavoBotParametersDataAsset;
class TavoLeaguesParticipantDefinition;
class TavoLeaguesTierDefinition;

/// The ladder's content: the pool of computer participants, the tiers from lowest to highest and
/// the league points per finishing place (index 0 = first place; entries may be negative).
class TavoLeaguesConfiguration : public DataAsset {
    CORVANE_OBJECT(TavoLeaguesConfiguration, DataAsset)
  public:
    std::vector<Shared<TavoLeaguesParticipantDefinition>> participantDefinitions;
    std::vector<Shared<TavoLeaguesTierDefinition>> _baseTierDefinitions;
    int _numPlayersPerLeagueGame = 4;
    int _overridenNumPlayersPerLeagueGame = -1;
    std::vector<int> pointsForGamePlacement;
    bool doesLowestScoreWin = false;
    LocString nextGameWaitingStatusText;
    LocString nextGameReadyStatusText;
    LocString nextGameResumeStatusText;
    LocString nextGameResumeButtonText;
    LocString hubNextTierFinalTierText;
    LocString hubNextTierRequiredPointsText;

    const std::vector<Shared<TavoLeaguesTierDefinition>>& baseTierDefinitions() const { return _baseTierDefinitions; }
    /// The tier list: the base tiers (champions tiers never join them in this game).
    std::vector<Shared<TavoLeaguesTierDefinition>> tierDefinitions() const { return _baseTierDefinitions; }
    int NUM_PLAYERS_PER_LEAGUE_GAME() const {
        return _overridenNumPlayersPerLeagueGame == -1 ? _numPlayersPerLeagueGame : _overridenNumPlayersPerLeagueGame;
    }
    void SetNumPlayersInLeaguesGame(int count) { _overridenNumPlayersPerLeagueGame = count; }
    /// Some placement gives negative points.
    bool DoesGameSupportNegativePoints() const;
    /// The pool, then every tier's special participants in tier order.
    std::vector<Shared<TavoLeaguesParticipantDefinition>> GetAllParticipantDefinitions() const;

    // Gem groups: runs of consecutive tiers with one `gemTier` key, numbered from 0.
    std::vector<int> GetGemTierStartingIndexes() const;
    int FindGemCategoryIndexOfGivenTier(int tier) const;
    int FindStartingTierOfGemTierOfGivenTier(int tier) const;
    /// The first tier of the next gem group; in the last group its own start.
    int FindMilestoneTierFromLeaguesTier(int tier) const;
    bool IsGemTierTheFinal(int gemGroup) const;
    bool IsLeaguesTierInTheFinalGemTier(int tier) const;
    bool IsLeaguesTierInTheHighestAchievableTier(int tier) const;
};
