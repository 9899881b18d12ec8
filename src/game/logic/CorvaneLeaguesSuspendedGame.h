#pragma once
#include "cardtable/logic/TavoSuspendedGame.h"

class CorvaneGameSerializedData;

/// The one leagues game put aside while a relaxed game is played; it holds a Corvane game record.
class CorvaneLeaguesSuspendedGame : public TavoSuspendedGame {
  public:
    Shared<CorvaneGameSerializedData> suspendedGameData;

    /// The held record, made empty on first use.
    Shared<TavoISuspendedGameData> GetSuspendedGameData() override;
    /// Keeps a Corvane game record; anything else is refused ("Failed to suspend game").
    void UpdateSuspendedGameData(Shared<TavoISuspendedGameData> data) override;
};
