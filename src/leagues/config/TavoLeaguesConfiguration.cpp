/*
 * Answers questions about the league ladder from configured lists: which tiers exist, who may take
 * part, which bot sets to play against and how tiers group into gems. Most ladder-wide queries go
 * through tierDefinitions, which appends the champions tiers only while that capability is on, so
 * their results can change at run time. The gem queries look at the base tiers alone and build on
 * GetGemTierStartingIndexes. Participant updates are matched by id and change only display data
 * inside the stored definitions, so objects shared elsewhere see the new values.
 */
#include "leagues/config/TavoLeaguesConfiguration.h"

#include <algorithm>

#include <map>
#include <utility>

#include "cardtable/ui/TavoBotDataAssets.h"
#include "core/logging/KivoLogger.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "leagues/champions/TavoChampionsTierDefinition.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/points/TavoLeaguesPointsDefinition.h"
#include "util/extensions/ListExtensions.h"

REFLECT(TavoLeaguesConfiguration) {
    r.Field("participantDefinitions", &TavoLeaguesConfiguration::participantDefinitions);
    r.Field("_baseTierDefinitions", &TavoLeaguesConfiguration::_baseTierDefinitions);
    r.Field("_championsTierDefinitions", &TavoLeaguesConfiguration::_championsTierDefinitions);
    r.Field("beyondHighestTierBotParameters", &TavoLeaguesConfiguration::beyondHighestTierBotParameters);
    r.Field("alternateLeaguesTierBotParameters", &TavoLeaguesConfiguration::alternateLeaguesTierBotParameters);
    r.Field("seasonBadgeSprites", &TavoLeaguesConfiguration::seasonBadgeSprites);
    r.Field("seasonBadgeMaterials", &TavoLeaguesConfiguration::seasonBadgeMaterials);
    r.Field("seasonBadgeGrandmasterMaterial", &TavoLeaguesConfiguration::seasonBadgeGrandmasterMaterial);
    r.Field("_numPlayersPerLeagueGame", &TavoLeaguesConfiguration::_numPlayersPerLeagueGame);
    r.Field("_overridenNumPlayersPerLeagueGame", &TavoLeaguesConfiguration::_overridenNumPlayersPerLeagueGame);
    r.Field("pointsForGamePlacement", &TavoLeaguesConfiguration::pointsForGamePlacement);
    r.Field("alternatePointDefinitions", &TavoLeaguesConfiguration::alternatePointDefinitions);
    r.Field("doesLowestScoreWin", &TavoLeaguesConfiguration::doesLowestScoreWin);
    r.Field("ftueImageDefault", &TavoLeaguesConfiguration::ftueImageDefault);
    r.Field("ftueImageLS", &TavoLeaguesConfiguration::ftueImageLS);
    r.Field("nextGameWaitingStatusText", &TavoLeaguesConfiguration::nextGameWaitingStatusText);
    r.Field("nextGameReadyStatusText", &TavoLeaguesConfiguration::nextGameReadyStatusText);
    r.Field("nextGameResumeStatusText", &TavoLeaguesConfiguration::nextGameResumeStatusText);
    r.Field("nextGameResumeButtonText", &TavoLeaguesConfiguration::nextGameResumeButtonText);
    r.Field("hubNextTierFinalTierText", &TavoLeaguesConfiguration::hubNextTierFinalTierText);
    r.Field("hubNextTierRequiredPointsText", &TavoLeaguesConfiguration::hubNextTierRequiredPointsText);
    r.Field("tryLeaguesTitle", &TavoLeaguesConfiguration::tryLeaguesTitle);
    r.Field("tryLeaguesMessage", &TavoLeaguesConfiguration::tryLeaguesMessage);
    r.Field("tryLeaguesNoButton", &TavoLeaguesConfiguration::tryLeaguesNoButton);
    r.Field("tryLeaguesYesButton", &TavoLeaguesConfiguration::tryLeaguesYesButton);
    r.Field("tryLeaguesFollowUpTitle", &TavoLeaguesConfiguration::tryLeaguesFollowUpTitle);
    r.Field("tryLeaguesFollowUpMessage", &TavoLeaguesConfiguration::tryLeaguesFollowUpMessage);
    r.Field("tryLeaguesFollowUpButton", &TavoLeaguesConfiguration::tryLeaguesFollowUpButton);
}

namespace {
bool AnyNegative(const std::vector<int>& table) {
    return std::any_of(table.begin(), table.end(), [](int p) { return p < 0; });
}

// Name, bundle and avatar number, only into the stored definition of the same id.
void CopyDisplayData(TavoLeaguesParticipantDefinition* stored, const TavoLeaguesParticipantDefinition& given) {
    // The id must match, so an update can't turn one participant into another; a mismatch or an
    // empty slot is ignored silently.
    if (!stored || stored->uniqueId != given.uniqueId) return;
    stored->SetName(given.GetName());
    stored->assetBundleName = given.assetBundleName;
    stored->uniqueFileId = given.uniqueFileId;
}
}  // namespace

// Returns a new list on each call, though its entries are the shared definitions themselves. Base
// tiers come first, so a base tier keeps its index whether or not the champions tiers follow.
std::vector<Shared<TavoLeaguesTierDefinition>> TavoLeaguesConfiguration::tierDefinitions() const {
    std::vector<Shared<TavoLeaguesTierDefinition>> tiers = _baseTierDefinitions;
    // The enabled check has to come first, because the instance is dereferenced without a null
    // check.
    if (TavoLeaguesManager::IsLeaguesEnabled() && TavoLeaguesManager::Instance()->isChampionsCapabilityEnabled())
        tiers.insert(tiers.end(), _championsTierDefinitions.begin(), _championsTierDefinitions.end());
    return tiers;
}

Shared<TavoChampionsTierDefinition> TavoLeaguesConfiguration::GetFirstChampionsTier() const {
    return _championsTierDefinitions.empty() ? nullptr : _championsTierDefinitions.front();
}

int TavoLeaguesConfiguration::GetBaseChampionsTierPoints() const {
    // Reads the champions list directly, so the points are available even while the capability is
    // off. No champions tier gives 0.
    Shared<TavoChampionsTierDefinition> first = GetFirstChampionsTier();
    return first ? first->pointsToCompleteTier() : 0;
}

bool TavoLeaguesConfiguration::DoesGameSupportNegativePoints() const {
    // One negative entry is enough, in the default table or in an alternative one; unset
    // alternatives are skipped.
    if (AnyNegative(pointsForGamePlacement)) return true;
    return std::any_of(alternatePointDefinitions.begin(), alternatePointDefinitions.end(),
                       [](const auto& d) { return d && AnyNegative(d->pointsForGamePlacement); });
}

void TavoLeaguesConfiguration::SetAllParticipantDefinitions(
    const std::vector<Shared<TavoLeaguesParticipantDefinition>>& given) {
    // id -> (0 for the pool or tier + 1, position in that list)
    std::map<int, std::pair<size_t, size_t>> where;
    // The pool is indexed first and the tiers after it, so when an id occurs in both, the special
    // bot's place replaces the pool's and only that one is updated.
    for (size_t i = 0; i < participantDefinitions.size(); ++i)
        if (participantDefinitions[i]) where[participantDefinitions[i]->uniqueId] = {0, i};
    // This one list serves both the indexing and the writing below, so the slot numbers stay valid
    // throughout. Special bots of champions tiers are found only while those tiers are included.
    auto tiers = tierDefinitions();
    for (size_t t = 0; t < tiers.size(); ++t) {
        if (!tiers[t]) continue;
        const auto& special = tiers[t]->specialBotDefinitions;
        for (size_t i = 0; i < special.size(); ++i)
            if (special[i]) where[special[i]->uniqueId] = {t + 1, i};
    }
    for (const auto& definition : given) {
        if (!definition) continue;
        auto it = where.find(definition->uniqueId);
        // An unknown id is logged and skipped, and the remaining definitions are still applied.
        if (it == where.end()) {
            KivoLogger::LogErrorFormat("Leagues: no participant with id {0} to update", definition->uniqueId);
            continue;
        }
        auto [slot, position] = it->second;
        // Slot 0 is the pool, and any other slot is one past the tier's index: slot 3 writes to
        // tiers[2].
        if (slot == 0)
            SetSpecificParticipantDefinition(static_cast<int>(position), *definition);
        else
            tiers[slot - 1]->SetSpecificSpecialBotDefinition(static_cast<int>(position), *definition);
    }
}

void TavoLeaguesConfiguration::SetSpecificParticipantDefinition(int index,
                                                                const TavoLeaguesParticipantDefinition& definition) {
    if (index < 0 || index >= static_cast<int>(participantDefinitions.size())) return;
    CopyDisplayData(participantDefinitions[static_cast<size_t>(index)].get(), definition);
}

const std::vector<Shared<TavoBotParametersDataAsset>>&
TavoLeaguesConfiguration::GetBeyondHighestLeagueTierBotParameters(int level) const {
    // Static, because the method returns a reference that has to outlive the call.
    static const std::vector<Shared<TavoBotParametersDataAsset>> none;
    auto tiers = tierDefinitions();
    // With no sets configured for levels beyond the ladder, the last tier's own sets are used
    // again.
    if (beyondHighestTierBotParameters.empty())
        return tiers.empty() || !tiers.back() ? none : tiers.back()->botsParameters;
    // Levels past the ladder step through the collections and then stay on the last. With 20 tiers
    // and 3 collections, level 20 gives 0, level 22 gives 2 and level 30 still gives 2; a level
    // below 20 is raised to 0.
    int index = std::clamp(level - static_cast<int>(tiers.size()), 0,
                           static_cast<int>(beyondHighestTierBotParameters.size()) - 1);
    const auto& collection = beyondHighestTierBotParameters[static_cast<size_t>(index)];
    return collection ? collection->botsParameters : none;
}

std::vector<const TavoIBotParameters*> TavoLeaguesConfiguration::ChooseNumRandomBotParameters(
    const std::vector<Shared<TavoBotParametersDataAsset>>& argSelectableBots, int num) {
    // The result has num entries in every case, none for a negative num, and starts out all null.
    // Callers must expect null entries, which remain when there is nothing to choose from or a
    // chosen set is unset.
    std::vector<const TavoIBotParameters*> chosen(static_cast<size_t>(std::max(num, 0)), nullptr);
    // Shuffles a copy, so the configured order is left alone.
    std::vector<Shared<TavoBotParametersDataAsset>> list = argSelectableBots;
    ListExtensions::Shuffle(list);
    if (list.empty()) {
        KivoLogger::LogError("Leagues: No bot parameters to pull from, unable to build game.");
        return chosen;
    }
    // The modulo repeats sets only once all have been used: 3 sets for 5 seats give positions 0,
    // 1, 2, 0, 1. The pointers are not owned and refer to data behind the assets, which must stay
    // alive while they are in use.
    for (size_t i = 0; i < chosen.size(); ++i)
        if (const auto& set = list[i % list.size()]) chosen[i] = &set->GetBotParameters();
    return chosen;
}

std::vector<Shared<TavoLeaguesParticipantDefinition>> TavoLeaguesConfiguration::GetAllParticipantDefinitions() const {
    // The pool comes first, then each tier's special bots in ladder order. Entries are shared, not
    // cloned, and a definition listed twice appears twice.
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
        // A group starts wherever gemTier differs from the last one seen, so tiers of one gem must
        // be adjacent. Gems A, A, B, B, B, C give 0, 2, 5. An unset tier is skipped and doesn't
        // end the group around it.
        if (!tier || tier->gemTier == key) continue;
        starts.push_back(static_cast<int>(i));
        key = tier->gemTier;
    }
    return starts;
}

int TavoLeaguesConfiguration::FindGemCategoryIndexOfGivenTier(int tier) const {
    // An index past the base tiers, such as that of a champions tier, counts as the last base tier
    // and so lands in its gem group.
    tier = std::min(tier, static_cast<int>(_baseTierDefinitions.size()) - 1);
    std::vector<int> starts = GetGemTierStartingIndexes();
    // Searching from the end makes the first start not above the tier the right one. With starts
    // 0, 2, 5, tier 4 gives group 1. A negative tier matches none and falls back to 0.
    for (int g = static_cast<int>(starts.size()) - 1; g >= 0; --g)
        if (starts[static_cast<size_t>(g)] <= tier) return g;
    return 0;
}

int TavoLeaguesConfiguration::FindStartingTierOfGemTierOfGivenTier(int tier) const {
    std::vector<int> starts = GetGemTierStartingIndexes();
    // Gives the tier index where the group begins, not the group's number: with starts 0, 2, 5,
    // tier 4 gives 2. Tiers past the base list need no clamping, as the last start already lies
    // below them.
    for (auto it = starts.rbegin(); it != starts.rend(); ++it)
        if (*it <= tier) return *it;
    return 0;
}

int TavoLeaguesConfiguration::FindMilestoneTierFromLeaguesTier(int tier) const {
    std::vector<int> starts = GetGemTierStartingIndexes();
    if (starts.empty()) return 0;
    // The milestone is the start of the next gem group: with starts 0, 2, 5, tier 2 gives 5.
    // Inside the last group there is no next one, so that group's own start is returned, which may
    // lie below the tier.
    for (int start : starts)
        if (start > tier) return start;
    return starts.back();
}

bool TavoLeaguesConfiguration::IsGemTierTheFinal(int gemGroup) const {
    // The size is cast before the subtraction, so an empty list gives -1 instead of wrapping
    // around, and group 0 then counts as final.
    return gemGroup >= static_cast<int>(GetGemTierStartingIndexes().size()) - 1;
}

bool TavoLeaguesConfiguration::IsLeaguesTierInTheFinalGemTier(int tier) const {
    return IsGemTierTheFinal(FindGemCategoryIndexOfGivenTier(tier));
}

bool TavoLeaguesConfiguration::IsLeaguesTierInTheHighestAchievableTier(int tier) const {
    // Unlike the gem checks, this counts the champions tiers while they are on. With 20 base tiers
    // and 1 champions tier, tier 19 is the highest only while the capability is off; otherwise it
    // is tier 20.
    return tier >= static_cast<int>(tierDefinitions().size()) - 1;
}
