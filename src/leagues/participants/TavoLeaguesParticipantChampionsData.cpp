/*
 * Keeps a one-way mark of whether the points have reached the target, and stores the record as
 * plain values, its times as tick counts that are range-checked on loading.
 */
#include "leagues/participants/TavoLeaguesParticipantChampionsData.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"

namespace {
// Saved ticks outside the calendar come from a damaged save and count as unset.
DateTime FromTicks(int64_t ticks) {
    return ticks > 0 && ticks <= DateTime::MaxTicks ? DateTime(ticks) : DateTime::MinValue;
}
}  // namespace

void TavoLeaguesParticipantChampionsData::OnPointsUpdated(int points) {
    // A target of 0 means none is set, so no score can reach it. With a target of 300, 299 points
    // change nothing and 300 set the flag; a later drop to 250 leaves it set.
    if (targetScore != 0 && points >= targetScore) hasEverReachedPoints = true;
}

void TavoLeaguesParticipantChampionsData::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetLong(TIME_TO_REACH_TARGET_SCORE_KEY, dateTimeToReachTargetScore.ticks());
    writer.SetLong(TIME_TO_START_SIMULATIONS_KEY, dateTimeToStartSimulations.ticks());
    writer.SetLong(LAST_TIME_POINTS_UPDATED_KEY, lastTimeChampionPointsUpdated.ticks());
    writer.SetInt(STARTING_SCORE_KEY, startingScore);
    writer.SetInt(TARGET_SCORE_KEY, targetScore);
    writer.SetBool(HAS_EVER_REACHED_POINTS_KEY, hasEverReachedPoints);
    writer.SetInt(CHALLENGER_INDEX_KEY, challengerIndex);
}

void TavoLeaguesParticipantChampionsData::LoadMyData(KivoIStorageReader& reader) {
    dateTimeToReachTargetScore = FromTicks(reader.GetLong(TIME_TO_REACH_TARGET_SCORE_KEY, 0));
    dateTimeToStartSimulations = FromTicks(reader.GetLong(TIME_TO_START_SIMULATIONS_KEY, 0));
    lastTimeChampionPointsUpdated = FromTicks(reader.GetLong(LAST_TIME_POINTS_UPDATED_KEY, 0));
    startingScore = reader.GetInt(STARTING_SCORE_KEY, startingScore);
    targetScore = reader.GetInt(TARGET_SCORE_KEY, targetScore);
    hasEverReachedPoints = reader.GetBool(HAS_EVER_REACHED_POINTS_KEY, hasEverReachedPoints);
    // Passing the field as its own default keeps a missing index at -1 on a new record, where 0
    // would name the highest challenger.
    challengerIndex = reader.GetInt(CHALLENGER_INDEX_KEY, challengerIndex);
}
