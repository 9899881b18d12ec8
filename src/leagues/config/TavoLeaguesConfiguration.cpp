#include "leagues/config/TavoLeaguesConfiguration.h"

#include <algorithm>

#include "engine/scene/Reflect.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"

REFLECT(TavoLeaguesConfiguration) {
    r.Field("participantDefinitions", &TavoLeaguesConfiguration::participantDefinitions);
    r.Field("_baseTierDefinitions", &TavoLeaguesConfiguration::_baseTierDefinitions);
    r.Field("_numPlayersPerLeagueGame", &TavoLeaguesConfiguration::_numPlayersPerLeagueGame);
    r.Field("_overridenNumPlayersPerLeagueGame", &TavoLeaguesConfiguration::_overridenNumPlayersPerLeagueGame);
    r.Field("pointsForGamePlacement", &TavoLeaguesConfiguration::pointsForGamePlacement);
    r.Field("doesLowestScoreWin", &TavoLeaguesConfiguration::doesLowestScoreWin);
    r.Field("nextGameWaitingStatusText", &TavoLeaguesConfiguration::nextGameWaitingStatusText);
    r.Field("nextGameReadyStatusText", &TavoLeaguesConfiguration::nextGameReadyStatusText);
    r.Field("nextGameResumeStatusText", &TavoLeaguesConfiguration::nextGameResumeStatusText);
    r.Field("nextGameResumeButtonText", &TavoLeaguesConfiguration::nextGameResumeButtonText);
    r.Field("hubNextTierFinalTierText", &TavoLeaguesConfiguration::hubNextTierFinalTierText);
    r.Field("hubNextTierRequiredPointsText", &TavoLeaguesConfiguration::hubNextTierRequiredPointsText);
}

bool TavoLeaguesConfiguration::DoesGameSupportNegativePoints() const {
    return std::any_of(pointsForGamePlacement.begin(), pointsForGamePlacement.end(), [](int p) { return p < 0; });
}

std::vector<Shared<TavoLeaguesParticipantDefinition>> TavoLeaguesConfiguration::GetAllParticipantDefinitions() const {
    std::vector<Shared<TavoLeaguesParticipantDefinition>> all = participantDefinitions;
    for (const auto& tier : tierDefinitions())
        if (tier) all.insert(all.end(), tier->specialBotDefinitions.begin(), tier->specialBotDefinitions.end());
    return all;
}

std::vector<int> TavoLeaguesConfiguration::GetGemTierStartingIndexes() const {
    std::vector<int> starts;
    std::string key;
    for (size_t i = 0; i < _baseTierDefinitions.size(); ++i) {
        const auto& tier = _baseTierDefinitions[i];
        if (!tier || tier->gemTier == key) continue;
        starts.push_back(static_cast<int>(i));
        key = tier->gemTier;
    }
    return starts;
}

int TavoLeaguesConfiguration::FindGemCategoryIndexOfGivenTier(int tier) const {
    tier = std::min(tier, static_cast<int>(_baseTierDefinitions.size()) - 1);
    std::vector<int> starts = GetGemTierStartingIndexes();
    for (int g = static_cast<int>(starts.size()) - 1; g >= 0; --g)
        if (starts[static_cast<size_t>(g)] <= tier) return g;
    return 0;
}

int TavoLeaguesConfiguration::FindStartingTierOfGemTierOfGivenTier(int tier) const {
    std::vector<int> starts = GetGemTierStartingIndexes();
    for (auto it = starts.rbegin(); it != starts.rend(); ++it)
        if (*it <= tier) return *it;
    return 0;
}

int TavoLeaguesConfiguration::FindMilestoneTierFromLeaguesTier(int tier) const {
    std::vector<int> starts = GetGemTierStartingIndexes();
    if (starts.empty()) return 0;
    for (int start : starts)
        if (start > tier) return start;
    return starts.back();
}

bool TavoLeaguesConfiguration::IsGemTierTheFinal(int gemGroup) const {
    return gemGroup >= static_cast<int>(GetGemTierStartingIndexes().size()) - 1;
}

bool TavoLeaguesConfiguration::IsLeaguesTierInTheFinalGemTier(int tier) const {
    return IsGemTierTheFinal(FindGemCategoryIndexOfGivenTier(tier));
}

bool TavoLeaguesConfiguration::IsLeaguesTierInTheHighestAchievableTier(int tier) const {
    return tier >= static_cast<int>(tierDefinitions().size()) - 1;
}
