#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/DataAsset.h"
#include "util/localization/LocString.h"

/// A title earned at a level, in a male and a female text.
struct KivoTitleData {
    CORVANE_STRUCT(KivoTitleData)
  public:
    int32_t titleID = 0;
    uint32_t levelEarned = 0;
    LocString maleTitleID;
    LocString femaleTitleID;

    KivoTitleData() = default;
    /// The key names are the game's own text keys.
    KivoTitleData(int32_t id, uint32_t level, const std::string& femaleKeyName, const std::string& maleKeyName);
};

/// A title table, ascending by level. Past the last title's level the list starts over and a
/// title earned again counts one more time.
class KivoProgressionTitleData : public DataAsset {
    CORVANE_OBJECT(KivoProgressionTitleData, DataAsset)
  public:
    std::vector<KivoTitleData> titles;

    /// The title keyed at exactly `level`; with looping, levels past the last title wrap around.
    const KivoTitleData* GetTitleForLevel(uint32_t level, bool includeLooping);
    /// Titles keyed at levels 0 to `level`, in level order, without looping.
    std::vector<const KivoTitleData*> GetTitlesAvailableForLevel(uint32_t level);
    /// The title with that id, else the first title; null for an empty table.
    const KivoTitleData* GetTitleForIDOrDefault(int32_t id);
    /// The title a player at that level has earned last.
    const KivoTitleData* GetNewestTitleForLevel(uint32_t playerLevel);
    /// How many times the title has been earned at that player level.
    uint32_t GetLevelForTitle(int32_t id, uint32_t playerLevel);
    const std::vector<KivoTitleData>& GetAllTitles() const { return titles; }

    void ClearTitleData();
    void AddNewTitle(int32_t id, uint32_t level, const std::string& femaleKeyName, const std::string& maleKeyName);
    void OnLoaded() override { ClearTitleData(); }

  private:
    void BuildDictionaries();
    uint32_t LastTitleLevel() const { return titles.empty() ? 0 : titles.back().levelEarned; }
    std::map<uint32_t, size_t> levelToTitlesDictionary;
    std::map<int32_t, size_t> idToTitlesDictionary;
    bool dictionariesBuilt = false;
};
