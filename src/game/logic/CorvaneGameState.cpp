/*
 * Builds and stores the snapshot that brings a table back, which rests on the moves and not on
 * card positions: the card list is left empty. The shorter GenerateFromCurrGame finds the running
 * game's logic and hands over to the other, which checks its inputs and fills a new state. On
 * loading, a move list that cannot be read sets loadingError_, which CorvaneGameSerializedData
 * checks to decide whether the game can go on.
 */
#include "game/logic/CorvaneGameState.h"

#include "cardtable/playfield/KivoPlayfield.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"

Shared<CorvaneGameState> CorvaneGameState::GenerateFromCurrGame(const Shared<CorvaneDeal>& deal,
                                                                const std::vector<KivoMoveData>* undoStack,
                                                                const std::vector<KivoMoveData>* totalMoveStack) {
    // Without a manager, or with game logic of another type, the pointer is null and the other
    // overload returns no snapshot.
    CorvaneGameManager* manager = CorvaneGameManager::AsGM();
    auto* gameLogic = manager ? dynamic_cast<CorvaneGameLogic*>(manager->gameLogicBase()) : nullptr;
    return GenerateFromCurrGame(gameLogic, deal, undoStack, totalMoveStack);
}

Shared<CorvaneGameState> CorvaneGameState::GenerateFromCurrGame(CorvaneGameLogic* gameLogic,
                                                                const Shared<CorvaneDeal>& deal,
                                                                const std::vector<KivoMoveData>* undoStack,
                                                                const std::vector<KivoMoveData>* totalMoveStack) {
    // The undo stack is required, whereas a missing total stack becomes an empty list further
    // down.
    if (!deal || !gameLogic || !undoStack) return nullptr;
    // A table without a playfield has only the game's one layout.
    auto* playfield = dynamic_cast<KivoLayoutPlayfield*>(gameLogic->playfieldBase());
    int layout = playfield ? playfield->currLayoutId() : CorvaneGameLogic::CORVANE_LAYOUT_ID;
    if (layout == -1) return nullptr;
    auto state = MakeShared<CorvaneGameState>();
    state->layoutId = layout;
    state->cards = EmptyCards();
    GenerateFromCurrentModel(gameLogic, gameLogic->logicState(), deal, *undoStack,
                             totalMoveStack ? *totalMoveStack : std::vector<KivoMoveData>{}, *state);
    return state;
}

// Both stacks are copied, so the caller may clear its own afterwards, as the online path does.
void CorvaneGameState::GenerateFromCurrentModel(CorvaneGameLogic* gameLogic, CorvaneGameLogicState*,
                                                const Shared<CorvaneDeal>& deal,
                                                const std::vector<KivoMoveData>& undoStack,
                                                const std::vector<KivoMoveData>& totalMoveStack,
                                                CorvaneGameState& into) {
    if (!deal || !gameLogic) return;
    // The stacks keep their newest move last, which is the saved order too.
    into.movesStack = undoStack;
    into.totalMovesStack = totalMoveStack;
}

// Takes nothing from the reader and reports success in every case, since no card positions are
// needed.
bool CorvaneGameState::LoadCardsFromCardTokens(KivoIStorageReader&) {
    cards = EmptyCards();
    return true;
}

bool CorvaneGameState::SaveUndoStack(KivoIStorageWriter& writer) {
    writer.SetString(UNDOS_KEY, MovesList::Serialize(movesStack));
    return true;
}

bool CorvaneGameState::LoadUndoStack(KivoIStorageReader& reader) {
    try {
        // If Deserialize throws, the assignment never happens and movesStack keeps what it held.
        movesStack = MovesList::Deserialize(reader.GetString(UNDOS_KEY, ""));
    } catch (const std::exception& e) {
        // A damaged move list costs this game only: the snapshot reports a loading error.
        KivoLogger::LogException(e);
        // This flag makes CorvaneGameSerializedData drop the snapshot and mark the game as
        // forfeited.
        loadingError_ = true;
        return false;
    }
    return true;
}
