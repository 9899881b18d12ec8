/*
 * Keeps one suspended game record of a concrete type behind the base class's interface, casting it
 * down when it is stored.
 */
#include "game/logic/CorvaneLeaguesSuspendedGame.h"

#include "core/logging/KivoLogger.h"
#include "game/logic/CorvaneGameSerializedData.h"

Shared<TavoSuspendedGame::TavoISuspendedGameData> CorvaneLeaguesSuspendedGame::GetSuspendedGameData() {
    // Later calls return this same record until an update replaces it.
    if (!suspendedGameData) suspendedGameData = MakeShared<CorvaneGameSerializedData>();
    return suspendedGameData;
}

void CorvaneLeaguesSuspendedGame::UpdateSuspendedGameData(Shared<TavoISuspendedGameData> data) {
    suspendedGameData = data.As<CorvaneGameSerializedData>();
    if (!suspendedGameData) KivoLogger::LogError("Failed to suspend game");
}
