#pragma once
#include <cstdint>

#include "core/app/KivoISaveable.h"

/// A participant's champions-tier values. Idle while no champions tiers exist; its keys share the
/// participant record's prefix, and a load keeps the values of keys that are absent.
class TavoLeaguesParticipantChampionsData : public KivoISaveable {
  public:
    int64_t timeToReachTargetScoreTicks = 0;
    int64_t timeToStartSimulationsTicks = 0;
    int64_t lastTimeChampionPointsUpdatedTicks = 0;
    int startingScore = 0;
    int targetScore = 0;
    bool hasEverReachedPoints = false;
    int challengerIndex = -1;

    /// The points a participant now has: remembers when the target was ever reached.
    void UpdatePoints(int points);

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};
