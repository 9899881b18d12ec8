/*
 * Answers which title belongs to a level or an id, and how often a title has been earned once the
 * player is past the end of the table. Lookups go through two maps of indices into `titles`, built
 * on first use and thrown away by ClearTitleData. The last entry's level is the length of one
 * round, so the table has to stay in ascending level order.
 */
#include "goals/progression/KivoProgressionTitleData.h"

#include "engine/scene/Reflect.h"
#include "util/localization/LocKey.h"

REFLECT_STRUCT(KivoTitleData) {
    r.Field("titleID", &KivoTitleData::titleID);
    r.Field("levelEarned", &KivoTitleData::levelEarned);
    r.Field("maleTitleID", &KivoTitleData::maleTitleID);
    r.Field("femaleTitleID", &KivoTitleData::femaleTitleID);
}

REFLECT(KivoProgressionTitleData) {
    r.Field("titles", &KivoProgressionTitleData::titles);
    r.Check([](const KivoProgressionTitleData& d, auto& problems) {
        if (d.titles.empty() || d.titles.back().levelEarned == 0)
            problems.push_back("the title table needs a last title above level 0");
        // Equal neighbours pass: levels 1, 5, 5, 10 are accepted, while 1, 10, 5 reports a
        // problem. LastTitleLevel reads the last entry and depends on this order.
        for (size_t i = 1; i < d.titles.size(); ++i)
            if (d.titles[i].levelEarned < d.titles[i - 1].levelEarned)
                problems.push_back("titles must be in ascending level order");
    });
}

// Takes the female key before the male one, the reverse of the field order. Both are strings, so
// swapped arguments still compile.
KivoTitleData::KivoTitleData(int32_t id, uint32_t level, const std::string& femaleKeyName,
                             const std::string& maleKeyName)
    : titleID(id),
      levelEarned(level),
      maleTitleID(LocString(LocKey::GameKey(maleKeyName))),
      femaleTitleID(LocString(LocKey::GameKey(femaleKeyName))) {}

// Empties the lookup maps only; `titles` keeps its entries. Call it after changing `titles`
// directly, or lookups go on using old indices.
void KivoProgressionTitleData::ClearTitleData() {
    levelToTitlesDictionary.clear();
    idToTitlesDictionary.clear();
    dictionariesBuilt = false;
}

void KivoProgressionTitleData::AddNewTitle(int32_t id, uint32_t level, const std::string& femaleKeyName,
                                           const std::string& maleKeyName) {
    // May move the vector's storage, which invalidates title pointers handed out earlier. The new
    // entry becomes the last one, so its level must not be below the others.
    titles.emplace_back(id, level, femaleKeyName, maleKeyName);
    ClearTitleData();
}

void KivoProgressionTitleData::BuildDictionaries() {
    if (dictionariesBuilt) return;
    // A later title with the same level or id replaces an earlier one.
    for (size_t i = 0; i < titles.size(); ++i) {
        levelToTitlesDictionary[titles[i].levelEarned] = i;
        idToTitlesDictionary[titles[i].titleID] = i;
    }
    dictionariesBuilt = true;
}

const KivoTitleData* KivoProgressionTitleData::GetTitleForLevel(uint32_t level, bool includeLooping) {
    BuildDictionaries();
    if (auto it = levelToTitlesDictionary.find(level); it != levelToTitlesDictionary.end()) return &titles[it->second];
    if (!includeLooping) return nullptr;
    const uint32_t last = LastTitleLevel();
    if (last == 0 || last >= level) return nullptr;
    // With a last level of 50, level 120 wraps to 20. Level 100 leaves remainder 0 and stands for
    // the end of a round, so it maps to 50.
    const uint32_t wrapped = level % last == 0 ? last : level % last;
    auto it = levelToTitlesDictionary.find(wrapped);
    return it == levelToTitlesDictionary.end() ? nullptr : &titles[it->second];
}

std::vector<const KivoTitleData*> KivoProgressionTitleData::GetTitlesAvailableForLevel(uint32_t level) {
    BuildDictionaries();
    std::vector<const KivoTitleData*> available;
    for (auto& [titleLevel, index] : levelToTitlesDictionary) {
        // The map is sorted by level, so the first level above the player's ends the search.
        if (titleLevel > level) break;
        available.push_back(&titles[index]);
    }
    return available;
}

const KivoTitleData* KivoProgressionTitleData::GetTitleForIDOrDefault(int32_t id) {
    BuildDictionaries();
    if (auto it = idToTitlesDictionary.find(id); it != idToTitlesDictionary.end()) return &titles[it->second];
    return titles.empty() ? nullptr : &titles.front();
}

uint32_t KivoProgressionTitleData::GetLevelForTitle(int32_t id, uint32_t playerLevel) {
    const KivoTitleData* title = GetTitleForIDOrDefault(id);
    const uint32_t last = LastTitleLevel();
    if (!title || last == 0 || playerLevel <= last) return 1;
    // Full rounds, plus one if the current round has reached the title. With a last level of 50
    // and player level 120, a title at 20 gives 2 + 1 = 3 and one at 30 gives 2. The check above
    // also keeps 0 from being the divisor.
    return playerLevel / last + (playerLevel % last >= title->levelEarned ? 1 : 0);
}

const KivoTitleData* KivoProgressionTitleData::GetNewestTitleForLevel(uint32_t playerLevel) {
    BuildDictionaries();
    if (levelToTitlesDictionary.empty()) return nullptr;
    const uint32_t highest = levelToTitlesDictionary.rbegin()->first;
    if (highest < playerLevel) {
        const KivoTitleData* best = nullptr;
        uint32_t bestLevel = 0;
        for (const KivoTitleData& title : titles) {
            const uint32_t times = GetLevelForTitle(title.titleID, playerLevel);
            // The >= lets a later entry win a tie. For titles at 1, 20 and 50 and player level 120
            // the counts are 3, 3 and 2, so the title at 20 is the newest.
            if (!best || times >= bestLevel) {
                best = &title;
                bestLevel = times;
            }
        }
        return best;
    }
    // Walks down to the nearest level that has a title, for example from 35 to 20. Stopping at 1
    // keeps the unsigned counter from wrapping; player level 0 yields null.
    for (uint32_t level = playerLevel; level >= 1; --level)
        if (auto it = levelToTitlesDictionary.find(level); it != levelToTitlesDictionary.end())
            return &titles[it->second];
    return nullptr;
}
