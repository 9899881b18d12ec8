/*
 * Holds one match outcome and moves it to and from storage, where the presence of the win key
 * alone tells a recorded match from none.
 */
#include "cardtable/logic/TavoLastMatchResult.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"

void TavoLastMatchResult::SetWinner(bool won, int opponentParticipantId) {
    hasMatch = true;
    didWin = won;
    optionalOpponentParticipantId = opponentParticipantId;
}

void TavoLastMatchResult::Clear() {
    hasMatch = false;
    didWin = false;
    optionalOpponentParticipantId = -1;
}

void TavoLastMatchResult::LoadMyData(KivoIStorageReader& reader) {
    // A lost match is stored as false under this key, so presence has to be tested before the
    // value is read.
    if (!reader.HasKey(DidWinKey())) {
        Clear();
        return;
    }
    hasMatch = true;
    didWin = reader.GetBool(DidWinKey(), false);
    optionalOpponentParticipantId = reader.GetInt(OpponentIdKey(), 0);
}

void TavoLastMatchResult::SaveMyData(KivoIStorageWriter& writer) {
    if (!hasMatch) return;
    writer.SetBool(DidWinKey(), didWin);
    writer.SetInt(OpponentIdKey(), optionalOpponentParticipantId);
}
