#pragma once
#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"

/// A computer participant's course through a champions tier's week: the points it aims at, when its
/// rise starts and ends, and its place in the tier's order of challengers. Its keys share the
/// participant record's prefix.
class TavoLeaguesParticipantChampionsData : public KivoISaveable {
  public:
    static constexpr const char* TIME_TO_REACH_TARGET_SCORE_KEY = "TimeToReachTargetScore";
    static constexpr const char* TIME_TO_START_SIMULATIONS_KEY = "TimeToStartSimulations";
    static constexpr const char* LAST_TIME_POINTS_UPDATED_KEY = "LastTimeChampionPointsUpdated";
    static constexpr const char* STARTING_SCORE_KEY = "StartingScore";
    static constexpr const char* TARGET_SCORE_KEY = "TargetScore";
    static constexpr const char* HAS_EVER_REACHED_POINTS_KEY = "HasEverReachedPoints";
    static constexpr const char* CHALLENGER_INDEX_KEY = "ChallengerIndex";

    DateTime dateTimeToReachTargetScore = DateTime::MinValue;
    DateTime dateTimeToStartSimulations = DateTime::MinValue;
    DateTime lastTimeChampionPointsUpdated = DateTime::MinValue;
    int startingScore = 0;
    int targetScore = 0;
    /// Reached the target since it was set: no longer simulated.
    bool hasEverReachedPoints = false;
    /// Below the tier's promoting places: a challenger (0 the highest); otherwise, or -1, a general one.
    int challengerIndex = -1;

    /// Remembers a reached target; never forgets one.
    void OnPointsUpdated(int points);
    void ResetChampionsData() { hasEverReachedPoints = false; }
    void SetTimeToReachTargetScore(const DateTime& time) { dateTimeToReachTargetScore = time; }
    void SetTimeToStartSimulations(const DateTime& time) { dateTimeToStartSimulations = time; }
    void SetTargetScore(int score) { targetScore = score; }
    void SetStartingScore(int score) { startingScore = score; }

    void SaveMyData(KivoIStorageWriter& writer) override;
    /// The times fall back to unset, the rest to the values held.
    void LoadMyData(KivoIStorageReader& reader) override;
};
