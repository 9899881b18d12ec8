// The computer seats' parameter sets: the difficulty level, the lists it selects, the alternate bot
// track, and the plain and the seat-aware weighted draws.
#include <algorithm>

#include "cardtable/ui/TavoBotDataAssets.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "leagues/config/TavoLeaguesBotParameterCollection.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/difficulty/TavoLeaguesDynamicDifficultyManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/points/TavoLeaguesPointsAllocationManager.h"
#include "util/containers/KivoWeightedList.h"
#include "util/extensions/ListExtensions.h"
#include "util/localization/LocString.h"

// Turns a difficulty level into the parameter sets for a game's computer seats. The level comes
// from the user's tier or the dynamic difficulty manager, may be shifted by an offset, and then
// indexes the alternate track, the tier definitions or the sets beyond the highest tier, in that
// order. Sets are drawn from the selected list by set weight and seat weight, or by the
// configuration's plain random choice when weighting is off or the weighted draw gives up. One
// seat is the user's, so a game for four asks for three sets.
TavoLeaguesManager::BotParametersList TavoLeaguesManager::GetBotsForNewGame(
    int numberOfPlayers, const RequestedBotRequirements& botRequirements) {
    // The starting deals' scripted seats come from the game's deal asset, which the game reads itself.
    return GetRandomBotParameters(numberOfPlayers - 1, botRequirements, 0);
}

// Without dynamic difficulty, its manager, a configuration or any tier, the level is simply the
// user's tier, unclamped. Otherwise the manager's answer is limited to the levels of the current
// track; the inner max keeps the upper bound from dropping below 0, which std::clamp requires.
int TavoLeaguesManager::GetCurrentBotDifficultyLevel(const RequestedBotRequirements& botRequirements) const {
    int tier = GetHumanPlayerCurrentLeagueTier();
    if (!IsDynamicDifficultyEnabled() || !dynamicDifficultyManager || !leaguesConfiguration || TierCount() <= 0)
        return tier;
    int level = dynamicDifficultyManager->GetDifficultyLevel(tier, *leaguesConfiguration, botRequirements);
    return std::clamp(level, 0, std::max(0, GetHighestDifficultyLevelOfCurrentBotTrack()));
}

// Levels count from 0. With ten tiers and three sets beyond them the highest is 12. On an
// alternate track the longer of track and ladder decides and the sets beyond are not counted:
// twelve overrides give 11, five give 9.
int TavoLeaguesManager::GetHighestDifficultyLevelOfCurrentBotTrack() const {
    int tiers = TierCount();
    if (Shared<TavoLeaguesBotParameterOverride> track = GetCurrentOverrideBotTrack())
        return std::max(static_cast<int>(track->tierOverrides.size()) - 1, tiers - 1);
    int beyond =
        leaguesConfiguration ? static_cast<int>(leaguesConfiguration->beyondHighestTierBotParameters.size()) : 0;
    return tiers + beyond - 1;
}

// An empty or unknown id gives null, which callers read as being on the regular track. The first
// track with a matching id is used.
Shared<TavoLeaguesBotParameterOverride> TavoLeaguesManager::GetCurrentOverrideBotTrack() const {
    std::string id = GetNextOverrideBotTrackId();
    if (id.empty() || !leaguesConfiguration) return nullptr;
    for (const auto& track : leaguesConfiguration->alternateLeaguesTierBotParameters)
        if (track && track->id == id) return track;
    return nullptr;
}

// Null means that the track has nothing for this level, and the caller goes on to the tier
// definitions. The pointer leads into a collection the configuration's track keeps alive, so it
// must not be kept beyond that.
const TavoLeaguesManager::BotSetList* TavoLeaguesManager::GetOverrideBotParameters(int difficultyLevel) const {
    Shared<TavoLeaguesBotParameterOverride> track = GetCurrentOverrideBotTrack();
    if (!track || difficultyLevel < 0 || difficultyLevel >= static_cast<int>(track->tierOverrides.size()))
        return nullptr;
    const auto& collection = track->tierOverrides[static_cast<size_t>(difficultyLevel)];
    if (!collection || collection->botsParameters.empty()) return nullptr;
    return &collection->botsParameters;
}

TavoLeaguesManager::BotParametersList TavoLeaguesManager::GetRandomBotParameters(
    int num, const RequestedBotRequirements& botRequirements, int difficultyOffset) {
    // The offset is added after the clamp, so the lower bound is applied again: level 0 with an
    // offset of -1 stays 0.
    int level = std::max(0, GetCurrentBotDifficultyLevel(botRequirements) + difficultyOffset);
    // After a change of points scheme one game is played against novices.
    if (pointsAllocationManager && pointsAllocationManager->AttemptToOverrideBotsToNoviceLevel()) level = 0;
    const BotSetList* list = GetOverrideBotParameters(level);
    // This local copy also holds references to the tier definitions, so a list pointing into one
    // of them stays valid until the draw is done.
    std::vector<Shared<TavoLeaguesTierDefinition>> tiers = leaguesConfiguration
                                                               ? leaguesConfiguration->tierDefinitions()
                                                               : std::vector<Shared<TavoLeaguesTierDefinition>>{};
    if (!list && level < static_cast<int>(tiers.size()) && tiers[static_cast<size_t>(level)])
        list = &tiers[static_cast<size_t>(level)]->botsParameters;
    // With ten tiers, level 9 is served by the last tier and level 10 is the first to come here.
    if (!list && level >= static_cast<int>(tiers.size()) && leaguesConfiguration && !tiers.empty())
        list = &leaguesConfiguration->GetBeyondHighestLeagueTierBotParameters(level);
    // An empty list is handled like a missing one: the lowest tier's sets take its place. The
    // shared empty list is static so that the pointer to it outlives this block.
    if (!list || list->empty()) {
        KivoLogger::LogError("Can not find matching bot parameters for difficulty level");
        static const BotSetList none;
        list = !tiers.empty() && tiers.front() ? &tiers.front()->botsParameters : &none;
    }
    return GetRandomBotParameters(*list, num);
}

TavoLeaguesManager::BotParametersList TavoLeaguesManager::GetRandomBotParameters(const BotSetList& argSelectableBots,
                                                                                 int num) const {
    // No value means that the weighted draw could not fill every seat, and the plain draw takes
    // over. An empty list is still a result and is returned as it is.
    if (firebaseBotWeightingEnabled)
        if (auto weighted = GetRandomBotParametersWithWeights(argSelectableBots, num)) return *weighted;
    return TavoLeaguesConfiguration::ChooseNumRandomBotParameters(argSelectableBots, num);
}

namespace {
using SetRef = Shared<TavoBotParametersDataAsset>;

// A set's weight for a seat; 0 when it lists no weight for it.
int SeatWeight(const SetRef& set, int seat) {
    if (!set) return 0;
    // The first pair for the seat counts; a later one for the same seat is not looked at.
    for (const auto& pair : set->seatWeights.list)
        if (pair.seat == seat) return pair.weight();
    return 0;
}

// An index drawn by weight; none when they are empty or all of weight 0.
std::optional<size_t> DrawByWeight(const std::vector<int>& weights) {
    KivoWeightedList<KivoWeightedContainer<size_t>> pool;
    for (size_t i = 0; i < weights.size(); ++i) pool.Add(KivoWeightedContainer<size_t>(i, weights[i]));
    if (pool.Count() == 0) return std::nullopt;
    KivoWeightedContainer<size_t> drawn =
        pool.GetRandomItem(static_cast<const std::vector<KivoWeightedContainer<size_t>>*>(nullptr));
    // A drawn weight of 0 is reported as no draw, so the caller can tell it from a real draw of
    // index 0.
    if (drawn.weight() <= 0) return std::nullopt;
    return drawn.item;
}
}  // namespace

// Works in two steps: first num different entries are drawn by their own weight, then each is
// given a seat from 0 to num - 1 by its seat weights. There is no partial result: as soon as a
// step can't go on, the whole draw returns no value.
std::optional<TavoLeaguesManager::BotParametersList> TavoLeaguesManager::GetRandomBotParametersWithWeights(
    const BotSetList& argSelectableBots, int num) const {
    if (num <= 0) return BotParametersList{};
    // Drawn entries are erased below, so this has to be a copy of the configured list.
    std::vector<SetRef> pool = argSelectableBots;
    ListExtensions::Shuffle(pool);
    std::vector<SetRef> chosen;
    for (int i = 0; i < num; ++i) {
        // Rebuilt on each turn because the pool shrinks and the drawn index must match its present
        // order. With three seats and weights 5, 2 and 0, the third turn finds only the 0 and the
        // draw gives up.
        std::vector<int> weights;
        for (const auto& set : pool) weights.push_back(set ? set->weight() : 0);
        auto at = DrawByWeight(weights);
        if (!at) return std::nullopt;
        chosen.push_back(pool[*at]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(*at));
    }
    std::vector<SetRef> bySeat(static_cast<size_t>(num));
    std::vector<bool> seatUsed(static_cast<size_t>(num), false);
    std::vector<const TavoBotParametersDataAsset*> setUsed;
    auto isUsed = [&](const SetRef& s) { return std::find(setUsed.begin(), setUsed.end(), s.get()) != setUsed.end(); };
    auto take = [&](int seat, const SetRef& s) {
        bySeat[static_cast<size_t>(seat)] = s;
        seatUsed[static_cast<size_t>(seat)] = true;
        setUsed.push_back(s.get());
    };
    // Each pass fills exactly one seat or ends the draw, so num passes fill all num seats.
    for (size_t i = 0; i < chosen.size(); ++i) {
        SetRef current = chosen[i];
        // A set the list names twice is seated once for each time it is named.
        if (!current) continue;
        // Only seats the set itself lists can be given to it. If all of those are taken, the draw
        // ends rather than placing it on an unlisted seat.
        std::vector<TavoBotSeatIndexWeightPair> free;
        for (const auto& pair : current->seatWeights.list)
            if (pair.seat >= 0 && pair.seat < num && !seatUsed[static_cast<size_t>(pair.seat)]) free.push_back(pair);
        ListExtensions::Shuffle(free);
        if (free.empty()) return std::nullopt;
        std::vector<int> seatWeights;
        for (const auto& pair : free) seatWeights.push_back(pair.weight());
        // All free seats at weight 0 still name a seat: the first of the shuffled ones.
        const TavoBotSeatIndexWeightPair& seat = free[DrawByWeight(seatWeights).value_or(0)];
        if (seat.weight() > 0) {
            take(seat.seat, current);
            continue;
        }
        // No free seat wants this set: another chosen set that can sit there, else one left in the pool.
        auto candidatesFrom = [&](const std::vector<SetRef>& sets, size_t from) {
            std::vector<size_t> at;
            for (size_t k = from; k < sets.size(); ++k)
                if (sets[k] && sets[k] != current && !isUsed(sets[k]) && SeatWeight(sets[k], seat.seat) > 0)
                    at.push_back(k);
            return at;
        };
        // Sets already drawn are tried first, which keeps the result of the first draw where
        // possible. The indices are only meaningful together with source, so both must change
        // together.
        std::vector<size_t> others = candidatesFrom(chosen, 0);
        const std::vector<SetRef>* source = &chosen;
        if (others.empty()) {
            others = candidatesFrom(pool, 0);
            source = &pool;
        }
        if (others.empty()) return std::nullopt;
        std::vector<int> weights;
        for (size_t k : others) weights.push_back(SeatWeight((*source)[k], seat.seat));
        auto pick = DrawByWeight(weights);
        if (!pick) return std::nullopt;
        // The pick indexes others, and others indexes the source: with others holding 2 and 4, a
        // pick of 1 means position 4.
        size_t from = others[*pick];
        SetRef replacement = (*source)[from];
        take(seat.seat, replacement);
        // Chosen sets A, B, C with C seated in place of A become C, A, B, and the next pass takes
        // A. A replacement from the pool leaves the order alone, and the next pass moves on to the
        // following set.
        if (source == &chosen) {
            // The replacement moves to this position; the current set comes up again later.
            chosen.erase(chosen.begin() + static_cast<std::ptrdiff_t>(from));
            chosen.insert(chosen.begin() + static_cast<std::ptrdiff_t>(i), replacement);
        }
    }
    BotParametersList parameters;
    for (const auto& set : bySeat) {
        if (!set) {
            KivoLogger::LogError("Somehow ended up with an unassigned seated bot! Returning random bots instead.");
            return std::nullopt;
        }
        // Addresses are stored, not copies, so the sets must stay alive elsewhere for as long as
        // the result is used.
        parameters.push_back(&set->GetBotParameters());
    }
    return parameters;
}

// Levels past the last tier show its title with the distance: with ten tiers, level 10 adds "
// (+1)" and level 12 adds " (+3)".
std::string TavoLeaguesManager::GetCurrentBotDifficultyLevelName() const {
    int level = GetCurrentBotDifficultyLevel(RequestedBotRequirements());
    int tiers = TierCount();
    if (tiers <= 0) return {};
    if (level < tiers) {
        Shared<TavoLeaguesTierDefinition> tier = GetLeagueTier(level);
        return tier ? tier->tierTitle.Get() : std::string();
    }
    Shared<TavoLeaguesTierDefinition> last = GetLeagueTier(tiers - 1);
    return (last ? last->tierTitle.Get() : std::string()) + Format(" (+{0})", level - tiers + 1);
}
