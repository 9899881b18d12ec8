#pragma once
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "leagues/config/TavoLeaguesBotParameterCollection.h"
#include "util/assets/KivoAssetDefinitions.h"
#include "util/localization/LocString.h"

class Material;
class Sprite;
class TavoBotParametersDataAsset;
class TavoChampionsTierDefinition;
class TavoLeaguesParticipantDefinition;
class TavoLeaguesPointsDefinition;
class TavoLeaguesTierDefinition;

/// The ladder's content: the pool of computer participants, the tiers from lowest to highest and
/// the league points per finishing place (index 0 = first place; entries may be negative).
class TavoLeaguesConfiguration : public DataAsset {
    CORVANE_OBJECT(TavoLeaguesConfiguration, DataAsset)
  public:
    std::vector<Shared<TavoLeaguesParticipantDefinition>> participantDefinitions;
    std::vector<Shared<TavoLeaguesTierDefinition>> _baseTierDefinitions;
    /// The open-ended top of the ladder, above the base tiers; they join the tier list only while the
    /// champions sub-manager is on.
    std::vector<Shared<TavoChampionsTierDefinition>> _championsTierDefinitions;
    /// Entry k serves the difficulty level of the tier count plus k.
    std::vector<Shared<TavoLeaguesBotParameterCollection>> beyondHighestTierBotParameters;
    std::vector<Shared<TavoLeaguesBotParameterOverride>> alternateLeaguesTierBotParameters;
    /// One prize picture per calendar month (entry month - 1).
    std::vector<Shared<Sprite>> seasonBadgeSprites;
    /// One badge material per step inside a gem group.
    std::vector<Shared<Material>> seasonBadgeMaterials;
    Shared<Material> seasonBadgeGrandmasterMaterial;
    int _numPlayersPerLeagueGame = 4;
    int _overridenNumPlayersPerLeagueGame = -1;
    std::vector<int> pointsForGamePlacement;
    std::vector<Shared<TavoLeaguesPointsDefinition>> alternatePointDefinitions;
    bool doesLowestScoreWin = false;
    KivoStringBackedTextureAsset ftueImageDefault;
    KivoStringBackedTextureAsset ftueImageLS;
    LocString nextGameWaitingStatusText;
    LocString nextGameReadyStatusText;
    LocString nextGameResumeStatusText;
    LocString nextGameResumeButtonText;
    LocString hubNextTierFinalTierText;
    LocString hubNextTierRequiredPointsText;
    LocString tryLeaguesTitle;
    LocString tryLeaguesMessage;
    LocString tryLeaguesNoButton;
    LocString tryLeaguesYesButton;
    LocString tryLeaguesFollowUpTitle;
    LocString tryLeaguesFollowUpMessage;
    LocString tryLeaguesFollowUpButton;

    const std::vector<Shared<TavoLeaguesTierDefinition>>& baseTierDefinitions() const { return _baseTierDefinitions; }
    const std::vector<Shared<TavoChampionsTierDefinition>>& championsTierDefinitions() const {
        return _championsTierDefinitions;
    }
    /// The tier list: the base tiers, then the champions tiers while leagues and champions are on.
    std::vector<Shared<TavoLeaguesTierDefinition>> tierDefinitions() const;
    int NUM_PLAYERS_PER_LEAGUE_GAME() const {
        return _overridenNumPlayersPerLeagueGame == -1 ? _numPlayersPerLeagueGame : _overridenNumPlayersPerLeagueGame;
    }
    void SetNumPlayersInLeaguesGame(int count) { _overridenNumPlayersPerLeagueGame = count; }
    /// Some placement gives negative points, in the base table or an alternative scheme's base table.
    bool DoesGameSupportNegativePoints() const;
    /// Champions tiers start above the base tiers.
    int GetStartOfChampionsTiers() const { return static_cast<int>(_baseTierDefinitions.size()); }
    Shared<TavoChampionsTierDefinition> GetFirstChampionsTier() const;
    /// The first champions tier's points to complete; 0 without champions tiers.
    int GetBaseChampionsTierPoints() const;
    /// The pool, then every tier's special participants in tier order.
    std::vector<Shared<TavoLeaguesParticipantDefinition>> GetAllParticipantDefinitions() const;
    /// Copies names, bundles and avatar numbers into the stored definitions of the same ids.
    void SetAllParticipantDefinitions(const std::vector<Shared<TavoLeaguesParticipantDefinition>>& given);
    void SetSpecificParticipantDefinition(int index, const TavoLeaguesParticipantDefinition& definition);

    /// The bot sets for a level above the tiers; the last tier's without beyond-highest collections.
    const std::vector<Shared<TavoBotParametersDataAsset>>& GetBeyondHighestLeagueTierBotParameters(int level) const;
    /// `num` parameter sets from a shuffled copy of the list, repeating in that order when it is short;
    /// empty entries (and an error) when there is nothing to draw from.
    static std::vector<const TavoIBotParameters*> ChooseNumRandomBotParameters(
        const std::vector<Shared<TavoBotParametersDataAsset>>& argSelectableBots, int num);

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
