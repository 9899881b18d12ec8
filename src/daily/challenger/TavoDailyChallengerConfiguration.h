#pragma once
#include <optional>
#include <string>
#include <vector>

#include "daily/challenger/TavoDailyChallengerData.h"
#include "engine/base/DateTime.h"
#include "engine/scene/DataAsset.h"

class KivoIStorageReader;
class KivoIStorageWriter;

/// The daily challenger's difficulty for each weekday: the asset's defaults, overridden by a remote
/// schedule that can change from the first day of a given month.
class TavoDailyChallengerConfiguration : public DataAsset {
    CORVANE_OBJECT(TavoDailyChallengerConfiguration, DataAsset)
  public:
    using Difficulty = TavoDailyChallengerData::Difficulty;
    /// Sunday first.
    using WeekDifficulties = std::vector<Difficulty>;

    static constexpr const char* KEY_UPDATE_MONTH_YEAR = "DC_Update_Month_Year";
    static constexpr const char* KEY_DIFFICULTIES_NEW = "DC_Difficulties";
    static constexpr const char* KEY_DIFFICULTIES_OLD = "DC_Difficulties_Old";

    Difficulty defaultSundayDifficulty = Difficulty::Hard;
    Difficulty defaultMondayDifficulty = Difficulty::Easy;
    Difficulty defaultTuesdayDifficulty = Difficulty::Medium;
    Difficulty defaultWednesdayDifficulty = Difficulty::Easy;
    Difficulty defaultThursdayDifficulty = Difficulty::Medium;
    Difficulty defaultFridayDifficulty = Difficulty::Easy;
    Difficulty defaultSaturdayDifficulty = Difficulty::Medium;

    /// The first day of the month from which the new remote list holds; unset for none.
    DateTime firebaseUpdateDate;
    std::optional<WeekDifficulties> firebaseDifficultiesNew;
    std::optional<WeekDifficulties> firebaseDifficultiesOld;

    /// The seven weekday fields, Sunday first; rebuilt whenever the cache is missing or not 7 long.
    const WeekDifficulties& defaultDifficulties();

    Difficulty GetDifficultyForDay(const DateTime& date);
    bool ShouldUseNewFirebaseValues(const DateTime& date) const;

    virtual void SaveMyData(KivoIStorageWriter& writer);
    virtual void LoadMyData(KivoIStorageReader& reader);
    virtual void LoadFirebaseValues();
    virtual void HandleNewUpdateDate(const DateTime& date);

    /// None for an empty text, a count other than seven, or a letter other than E, M or H.
    static std::optional<WeekDifficulties> BuildDifficultyFromString(const std::string& text);
    /// None for a list that is missing or not seven long.
    static std::optional<std::string> BuildStringFromDifficulties(const std::optional<WeekDifficulties>& list);

  private:
    std::optional<WeekDifficulties> _defaultDifficulties;
};
