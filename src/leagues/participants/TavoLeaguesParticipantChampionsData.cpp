#include "leagues/participants/TavoLeaguesParticipantChampionsData.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"

void TavoLeaguesParticipantChampionsData::UpdatePoints(int points) {
    if (targetScore > 0 && points >= targetScore) hasEverReachedPoints = true;
}

void TavoLeaguesParticipantChampionsData::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetLong("TimeToReachTargetScore", timeToReachTargetScoreTicks);
    writer.SetLong("TimeToStartSimulations", timeToStartSimulationsTicks);
    writer.SetLong("LastTimeChampionPointsUpdated", lastTimeChampionPointsUpdatedTicks);
    writer.SetInt("StartingScore", startingScore);
    writer.SetInt("TargetScore", targetScore);
    writer.SetBool("HasEverReachedPoints", hasEverReachedPoints);
    writer.SetInt("ChallengerIndex", challengerIndex);
}

void TavoLeaguesParticipantChampionsData::LoadMyData(KivoIStorageReader& reader) {
    timeToReachTargetScoreTicks = reader.GetLong("TimeToReachTargetScore", timeToReachTargetScoreTicks);
    timeToStartSimulationsTicks = reader.GetLong("TimeToStartSimulations", timeToStartSimulationsTicks);
    lastTimeChampionPointsUpdatedTicks =
        reader.GetLong("LastTimeChampionPointsUpdated", lastTimeChampionPointsUpdatedTicks);
    startingScore = reader.GetInt("StartingScore", startingScore);
    targetScore = reader.GetInt("TargetScore", targetScore);
    hasEverReachedPoints = reader.GetBool("HasEverReachedPoints", hasEverReachedPoints);
    challengerIndex = reader.GetInt("ChallengerIndex", challengerIndex);
}
