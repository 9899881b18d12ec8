/*
 * Moves one game's variables between its data object, a private dictionary store and the app's
 * saved data. The dictionary is the authority while a game is held; the data object serves as the
 * translator that knows the keys. The flag says whether the dictionary counts.
 */
#include "cardtable/logic/TavoSuspendedGame.h"

void TavoSuspendedGame::SuspendCurrentGame(const Shared<TavoISuspendedGameData>& data) {
    hasSuspendedGame = true;
    // Cleared first, so that no key of a previously held game survives among the new game's
    // variables.
    suspendedGamesDictionaryStorage.DeleteAll();
    if (data) data->SaveSuspendedGameVariables(suspendedGamesDictionaryStorage);
    UpdateSuspendedGameData(data);
}

Shared<TavoSuspendedGame::TavoISuspendedGameData> TavoSuspendedGame::ResumeCurrentGame() {
    if (!hasSuspendedGame) return nullptr;
    Shared<TavoISuspendedGameData> data = GetSuspendedGameData();
    if (data) data->RetrieveSuspendedGameVariables(suspendedGamesDictionaryStorage);
    // The variables are already in the data object by now, so emptying the store loses nothing.
    suspendedGamesDictionaryStorage.DeleteAll();
    hasSuspendedGame = false;
    return data;
}

Shared<TavoSuspendedGame::TavoISuspendedGameData> TavoSuspendedGame::GetSuspendedGameDataInstanceWithLoadedData() {
    if (!hasSuspendedGame) return nullptr;
    Shared<TavoISuspendedGameData> held = GetSuspendedGameData();
    if (!held) return nullptr;
    Shared<TavoISuspendedGameData> copy = held->NewInstance();
    if (copy) copy->RetrieveSuspendedGameVariables(suspendedGamesDictionaryStorage);
    return copy;
}

void TavoSuspendedGame::DeleteData() {
    hasSuspendedGame = false;
    suspendedGamesDictionaryStorage.DeleteAll();
}

void TavoSuspendedGame::LoadMyData(KivoIStorageReader& reader) {
    hasSuspendedGame = reader.GetBool(HAS_SUSPENDED_GAME_KEY, false);
    suspendedGamesDictionaryStorage.DeleteAll();
    if (!hasSuspendedGame) return;
    if (Shared<TavoISuspendedGameData> data = GetSuspendedGameData()) {
        // Reading into the data object and writing out again copies just the keys that object
        // knows into the dictionary.
        data->RetrieveSuspendedGameVariables(reader);
        data->SaveSuspendedGameVariables(suspendedGamesDictionaryStorage);
    }
}

void TavoSuspendedGame::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetBool(HAS_SUSPENDED_GAME_KEY, hasSuspendedGame);
    if (!hasSuspendedGame) return;
    if (Shared<TavoISuspendedGameData> data = GetSuspendedGameData()) {
        // Reloaded from the dictionary first, since the data object may have changed since the
        // game was suspended.
        data->RetrieveSuspendedGameVariables(suspendedGamesDictionaryStorage);
        data->SaveSuspendedGameVariables(writer);
    }
}
