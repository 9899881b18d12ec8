/*
 * Holds an online avatar as five component ids (base, hairstyle, hair colour, overlay, hat),
 * writes and reads them as JSON, and fills unset ones at random. The ids are the real state; the
 * definitions are caches that the getters drop once their id has changed. The Set...Id methods
 * touch only an id that is UNSET, so ids chosen earlier survive randomizing. Definition lists and
 * the random source come from the caller, and the order of the draws decides what a repeatable
 * source produces.
 */
#include "social/avatars/TavoOnlineAvatarData.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/base/Json.h"
#include "engine/base/Random.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentRewardDefinition.h"
#include "social/avatars/TavoVisualCustomizationReward.h"
#include "util/core/KivoUtil.h"

namespace {
using Id = int32_t;
// Marks a component that has not been chosen. Filling, saving and validity checks all test for it.
constexpr Id UNSET = TavoOnlineAvatarData::UNSET_COMPONENT_ID;

// Compares the cached definition with the id, since the id can be written directly. With
// definition 12 cached and the id changed to 15, the cache is emptied and null returned; no lookup
// of 15 takes place.
template <class T>
Shared<T> Cached(Shared<T>& cache, Id id) {
    if (cache && cache->UniqueId() != id) cache.reset();
    return cache;
}

template <class T>
void SetCached(Shared<T>& cache, Id& id, Shared<T> definition) {
    // A null definition empties the cache but leaves the id as it was, so this cannot be used to
    // unset a component.
    if (definition) id = definition->UniqueId();
    cache = std::move(definition);
}

// A value that is not a whole number gives UNSET.
Id ReadId(const KivoUtil::JSonObjectDictionary& dictionary, std::string_view key) {
    const JsonValue value = dictionary.TryGetValue<JsonValue>(key, false, JsonValue{});
    // Beyond 32 bits the upper part is lost: 4294967301, which is 2^32 + 5, reads as 5.
    if (!value.isInteger()) return UNSET;
    // Kept to its low 32 bits, as a 64-bit whole number cast down is.
    return Id(uint32_t(uint64_t(value.AsLong())));
}

// Keeps list order and skips null entries. It does not test for activity itself: callers pass a
// list that is already narrowed.
template <class T>
std::vector<Id> ActiveIds(const std::vector<Shared<T>>& list, bool withoutDefaults) {
    std::vector<Id> ids;
    for (const auto& d : list)
        if (d && !(withoutDefaults && d->IsDefault())) ids.push_back(d->UniqueId());
    return ids;
}

// Takes out at most one candidate per record, comparing the component that `field` points to.
// Candidates 1, 2, 3 with records holding 2 and 9 leave 1 and 3. A null list or null record is
// skipped.
void RemoveEach(std::vector<Id>& candidates, const std::vector<Shared<TavoOnlineAvatarData>>* ignore,
                Id TavoOnlineAvatarData::*field) {
    if (!ignore) return;
    for (const auto& record : *ignore) {
        if (!record) continue;
        auto it = std::find(candidates.begin(), candidates.end(), (*record).*field);
        if (it != candidates.end()) candidates.erase(it);
    }
}

// An empty list returns before any draw is made. The index is checked because getRandom is
// supplied by the caller; an index out of range or a null entry gives UNSET.
template <class T>
Id RandomOf(const std::vector<Shared<T>>& list, const TavoOnlineAvatarData::GetRandom& getRandom) {
    if (list.empty()) return UNSET;
    const int index = getRandom(0, int(list.size()));
    return index >= 0 && size_t(index) < list.size() && list[size_t(index)] ? list[size_t(index)]->UniqueId() : UNSET;
}

Id RandomOf(const std::vector<Id>& ids, const TavoOnlineAvatarData::GetRandom& getRandom) {
    const int index = getRandom(0, int(ids.size()));
    return index >= 0 && size_t(index) < ids.size() ? ids[size_t(index)] : UNSET;
}

// A linear search that passes over null entries.
template <class T>
bool InList(const std::vector<Shared<T>>& list, Id id) {
    return std::any_of(list.begin(), list.end(), [id](const Shared<T>& d) { return d && d->UniqueId() == id; });
}
}  // namespace

Shared<TavoAvatarBase> TavoOnlineAvatarData::baseDefinition() { return Cached(baseDefinition_, baseId); }
Shared<TavoAvatarHairstyle> TavoOnlineAvatarData::hairstyleDefinition() {
    return Cached(hairstyleDefinition_, hairstyleId);
}
Shared<TavoAvatarHairColor> TavoOnlineAvatarData::hairColorDefinition() {
    return Cached(hairColorDefinition_, hairColorId);
}
Shared<TavoAvatarOverlay> TavoOnlineAvatarData::overlayDefinition() { return Cached(overlayDefinition_, overlayId); }
Shared<TavoAvatarHat> TavoOnlineAvatarData::hatDefinition() { return Cached(hatDefinition_, hatId); }

// The setters write the id along with the cache, which keeps the next getter call from discarding
// the new definition.
void TavoOnlineAvatarData::setBaseDefinition(Shared<TavoAvatarBase> d) { SetCached(baseDefinition_, baseId, d); }
void TavoOnlineAvatarData::setHairstyleDefinition(Shared<TavoAvatarHairstyle> d) {
    SetCached(hairstyleDefinition_, hairstyleId, d);
}
void TavoOnlineAvatarData::setHairColorDefinition(Shared<TavoAvatarHairColor> d) {
    SetCached(hairColorDefinition_, hairColorId, d);
}
void TavoOnlineAvatarData::setOverlayDefinition(Shared<TavoAvatarOverlay> d) {
    SetCached(overlayDefinition_, overlayId, d);
}
void TavoOnlineAvatarData::setHatDefinition(Shared<TavoAvatarHat> d) { SetCached(hatDefinition_, hatId, d); }

std::string TavoOnlineAvatarData::ToString() const {
    // Written for every computer player of a race at each save: into one buffer, made a string once.
    // Braces, then for each field a comma, its quoted key, a colon and at most eleven characters.
    constexpr size_t longest = 2 + 6 * (4 + 11) + std::string_view(VERSION_KEY).size() +
                               std::string_view(BASE_ID_KEY).size() + std::string_view(HAIRSTYLE_ID_KEY).size() +
                               std::string_view(HAIR_COLOR_ID_KEY).size() + std::string_view(OVERLAY_ID_KEY).size() +
                               std::string_view(HAT_ID_KEY).size();
    // Sized for the worst case, an id such as -2147483648 with eleven characters in each field, so
    // to_chars has room and its error code is not read. A further field must be added to the sum
    // above and to its factor of 6.
    char text[longest];
    char* at = text;
    // Keys are copied without escaping, so they must not contain quotes or backslashes.
    auto field = [&](std::string_view key, Id id) {
        *at++ = '"';
        at = std::copy(key.begin(), key.end(), at);
        *at++ = '"';
        *at++ = ':';
        at = std::to_chars(at, text + sizeof text, id).ptr;
    };
    *at++ = '{';
    // The version is always written and comes first without a comma, which lets `add` put a comma
    // before whatever follows.
    field(VERSION_KEY, CURRENT_VERSION);
    auto add = [&](std::string_view key, Id id) {
        // Unset components are left out, and ReadId restores them as UNSET because the key is
        // missing. A record with only a base and a hat therefore has three fields, counting the
        // version.
        if (id == UNSET) return;
        *at++ = ',';
        field(key, id);
    };
    add(BASE_ID_KEY, baseId);
    add(HAIRSTYLE_ID_KEY, hairstyleId);
    add(HAIR_COLOR_ID_KEY, hairColorId);
    add(OVERLAY_ID_KEY, overlayId);
    add(HAT_ID_KEY, hatId);
    *at++ = '}';
    // The buffer has no terminating zero, so the string is built from its start and end pointers.
    return std::string(text, at);
}

// Never returns null: empty or unreadable text gives a newly made record. Without definitions the
// ids are still read, but the hat migration is skipped.
Shared<TavoOnlineAvatarData> TavoOnlineAvatarData::AvatarDataFromString(std::string_view text,
                                                                        TavoOnlineAvatarDefinitions* definitions) {
    auto record = MakeShared<TavoOnlineAvatarData>();
    if (text.empty()) return record;
    auto dictionary = KivoUtil::DeserializeJSonStringToDictionary(text);
    if (!dictionary || !dictionary->hasDictionary()) return record;
    // The version serves only the migration below and is not kept in the record; ToString writes
    // CURRENT_VERSION again.
    const Id version = ReadId(*dictionary, VERSION_KEY);
    record->baseId = ReadId(*dictionary, BASE_ID_KEY);
    record->hairstyleId = ReadId(*dictionary, HAIRSTYLE_ID_KEY);
    record->hairColorId = ReadId(*dictionary, HAIR_COLOR_ID_KEY);
    record->overlayId = ReadId(*dictionary, OVERLAY_ID_KEY);
    record->hatId = ReadId(*dictionary, HAT_ID_KEY);
    // Texts older than hats carry the hat their overlay was drawn with.
    if (definitions && version <= 1 && record->hatId == UNSET)
        for (const auto& hat : definitions->GetHats(false))
            if (hat && hat->pairedOverlayForMigration == record->overlayId) {
                // The first hat paired with the overlay wins: overlayId 7 takes the hat whose
                // pairedOverlayForMigration is 7. If none matches, hatId stays UNSET.
                record->hatId = hat->UniqueId();
                break;
            }
    return record;
}

// Compares ids alone, so records match whether or not their definitions are cached, and two unset
// components count as equal. A null record matches nothing.
bool TavoOnlineAvatarData::DoIdsMatch(const TavoOnlineAvatarData* other) const {
    return other && baseId == other->baseId && hairstyleId == other->hairstyleId && hairColorId == other->hairColorId &&
           overlayId == other->overlayId && hatId == other->hatId;
}

// The first four components are required and the hat is optional, but a hat that is set must be
// known. The lists are requested with false, while the random fill requests them with true.
bool TavoOnlineAvatarData::IsValid(TavoOnlineAvatarDefinitions& definitions) const {
    if (baseId == UNSET || hairstyleId == UNSET || hairColorId == UNSET || overlayId == UNSET) return false;
    return InList(definitions.GetBases(false), baseId) && InList(definitions.GetHairstyles(false), hairstyleId) &&
           InList(definitions.GetHairColors(false), hairColorId) && InList(definitions.GetOverlays(false), overlayId) &&
           (hatId == UNSET || InList(definitions.GetHats(false), hatId));
}

void TavoOnlineAvatarData::SetAvatarBaseId(TavoOnlineAvatarDefinitions& definitions, const GetRandom& getRandom,
                                           bool special) {
    if (baseId != UNSET) return;
    const auto active = definitions.GetBases(true);
    // A special avatar takes the first default base without using up a draw. If the list has no
    // default, it falls through to the random choice.
    if (special)
        for (const auto& base : active)
            if (base && base->IsDefault()) {
                baseId = base->UniqueId();
                return;
            }
    baseId = RandomOf(active, getRandom);
}

namespace {
// A special fill first tries the list without ignored ids and, if asked, without defaults. With
// hairstyles 1 (default), 2 and 3 and a record using 2, only 3 remains. If records use both 2 and
// 3, nothing remains, and the draw is made from all three, ignored and default ones included. When
// `special` is false, `ignore` has no effect.
template <class T>
Id FillWithCandidates(const std::vector<Shared<T>>& active, const TavoOnlineAvatarData::GetRandom& getRandom,
                      bool special, bool withoutDefaults, const std::vector<Shared<TavoOnlineAvatarData>>* ignore,
                      Id TavoOnlineAvatarData::*field) {
    if (special) {
        std::vector<Id> candidates = ActiveIds(active, withoutDefaults);
        RemoveEach(candidates, ignore, field);
        if (!candidates.empty()) return RandomOf(candidates, getRandom);
    }
    return RandomOf(active, getRandom);
}
}  // namespace

// Hairstyles are the one component for which a special fill leaves out the defaults.
void TavoOnlineAvatarData::SetAvatarHairstyleId(TavoOnlineAvatarDefinitions& definitions, const GetRandom& getRandom,
                                                bool special, const std::vector<Shared<TavoOnlineAvatarData>>* ignore) {
    if (hairstyleId != UNSET) return;
    hairstyleId = FillWithCandidates(definitions.GetHairstyles(true), getRandom, special, true, ignore,
                                     &TavoOnlineAvatarData::hairstyleId);
}

// Default hair colours stay among the candidates, unlike default hairstyles.
void TavoOnlineAvatarData::SetAvatarHairColorId(TavoOnlineAvatarDefinitions& definitions, const GetRandom& getRandom,
                                                bool special, const std::vector<Shared<TavoOnlineAvatarData>>* ignore) {
    if (hairColorId != UNSET) return;
    hairColorId = FillWithCandidates(definitions.GetHairColors(true), getRandom, special, false, ignore,
                                     &TavoOnlineAvatarData::hairColorId);
}

void TavoOnlineAvatarData::SetAvatarOverlayId(TavoOnlineAvatarDefinitions& definitions, const GetRandom& getRandom,
                                              bool special, const std::vector<Shared<TavoOnlineAvatarData>>* ignore) {
    if (overlayId != UNSET) return;
    overlayId = FillWithCandidates(definitions.GetOverlays(true), getRandom, special, false, ignore,
                                   &TavoOnlineAvatarData::overlayId);
}

// The hat is filled only when optional components are wanted. A record left without one can still
// pass IsValid.
void TavoOnlineAvatarData::SetAvatarHatId(TavoOnlineAvatarDefinitions& definitions, const GetRandom& getRandom,
                                          bool special, const std::vector<Shared<TavoOnlineAvatarData>>* ignore,
                                          bool includeOptionalComponents) {
    if (hatId != UNSET || !includeOptionalComponents) return;
    const auto active = definitions.GetHats(true, false, true);
    if (active.empty()) return;
    hatId = FillWithCandidates(active, getRandom, special, false, ignore, &TavoOnlineAvatarData::hatId);
}

// Only unset ids are drawn, in a fixed order; changing it gives different avatars from the same
// random sequence. The base gets no ignore list, so it may repeat among the records.
void TavoOnlineAvatarData::RandomizeUnsetComponentIds(TavoOnlineAvatarDefinitions& definitions,
                                                      const GetRandom& getRandom, bool special,
                                                      const std::vector<Shared<TavoOnlineAvatarData>>* ignore,
                                                      bool includeOptionalComponents) {
    SetAvatarBaseId(definitions, getRandom, special);
    SetAvatarHairstyleId(definitions, getRandom, special, ignore);
    SetAvatarHairColorId(definitions, getRandom, special, ignore);
    SetAvatarOverlayId(definitions, getRandom, special, ignore);
    SetAvatarHatId(definitions, getRandom, special, ignore, includeOptionalComponents);
}

// Gathers the hat ids of recent special opponents and hands them to the overload below. With
// leagues or the special opponent capability off, it passes UNSET and an empty list, and the hat
// then comes from the ordinary active hats.
void TavoOnlineAvatarData::GenerateRandomizedAvatarWithRecentSpecialOpponents(TavoOnlineAvatarDefinitions& definitions,
                                                                              const GetRandom& getRandom) {
    int32_t mostRecentHatId = UNSET;
    std::vector<int32_t> previousHatIds;
    TavoLeaguesManager* leagues = TavoLeaguesManager::IsLeaguesEnabled() ? TavoLeaguesManager::Instance() : nullptr;
    if (leagues && leagues->isSpecialOpponentCapabilityEnabled()) {
        // A missing reward, or one whose customization is not a hat, gives UNSET instead of
        // failing.
        auto hatOf = [](const Shared<TavoSpecialOpponentRewardDefinition>& reward) {
            auto* hat = reward ? dynamic_cast<TavoOnlineHatsReward*>(reward->customizationOption.get()) : nullptr;
            return hat ? hat->hatId : UNSET;
        };
        mostRecentHatId = hatOf(leagues->specialOpponentManager->GetMostRecentSpecialOpponentHat());
        for (const auto& reward : leagues->specialOpponentManager->GetPreviouslyAvailableSpecialOpponentHats())
            if (int32_t id = hatOf(reward); id != UNSET) previousHatIds.push_back(id);
    }
    GenerateRandomizedAvatarWithRecentSpecialOpponents(definitions, getRandom, mostRecentHatId, previousHatIds);
}

// Fills the other components as special ones with nothing to ignore, then picks the hat by its own
// rules. A hat already set is kept, and no draw is made for it.
void TavoOnlineAvatarData::GenerateRandomizedAvatarWithRecentSpecialOpponents(
    TavoOnlineAvatarDefinitions& definitions, const GetRandom& getRandom, int32_t mostRecentHatId,
    const std::vector<int32_t>& previousHatIds) {
    SetAvatarBaseId(definitions, getRandom, true);
    SetAvatarHairstyleId(definitions, getRandom, true, nullptr);
    SetAvatarHairColorId(definitions, getRandom, true, nullptr);
    SetAvatarOverlayId(definitions, getRandom, true, nullptr);
    if (hatId != UNSET) return;
    // Results 0 to 24 give the most recent hat, a quarter of the time for an even draw over 0 to
    // 99. The draw stands before the UNSET test, so it is used up even when there is no recent
    // hat, which keeps later draws in step.
    if (getRandom(0, 100) <= 24 && mostRecentHatId != UNSET) {
        hatId = mostRecentHatId;
        return;
    }
    // Previous hats join the active ones once each, so that overlap does not raise a hat's chance:
    // active 4 and 5 with previous 5 and 9 give 4, 5, 9. A previous hat is added even if the
    // active list lacks it.
    std::vector<Id> candidates = ActiveIds(definitions.GetHats(true, false, true), false);
    for (Id id : previousHatIds)
        if (std::find(candidates.begin(), candidates.end(), id) == candidates.end()) candidates.push_back(id);
    // With no candidates the avatar simply goes without a hat.
    if (candidates.empty()) return;
    // The upper bound is one short: the last candidate comes only when it is the only one.
    const int index = getRandom(0, int(candidates.size()) - 1);
    if (index >= 0 && size_t(index) < candidates.size()) hatId = candidates[size_t(index)];
}

// Built from the cached definitions, not the ids: a component whose definition is absent or stale
// counts as UNSET even if its id is set. Going through the getters also drops stale caches, so the
// method is not const.
std::string TavoOnlineAvatarData::GetHashFromComponentDefinitions() {
    std::string hash;
    auto add = [&hash](const auto& definition) {
        hash += std::to_string(definition ? definition->UniqueId() : UNSET);
        // The separator keeps ids from running together: 1 and 23 give "1|23|", while 12 and 3
        // give "12|3|".
        hash += '|';
    };
    add(baseDefinition());
    add(hairstyleDefinition());
    add(hairColorDefinition());
    add(overlayDefinition());
    add(hatDefinition());
    return hash;
}

// Draws from the engine's shared generator, so each call also moves on the sequence seen by its
// other users.
int TavoOnlineAvatarData::EngineRandom(int min, int max) { return Random::shared().Range(min, max); }
