#pragma once
#include <vector>

#include "cardtable/deals/KivoGameState.h"
#include "engine/base/Shared.h"

class CorvaneDeal;
class CorvaneGameLogic;
class CorvaneGameLogicState;

/// The saved table of a Corvane game: only the move stacks and the layout. Card positions are not
/// kept, since a resumed round is rebuilt by replaying its moves.
class CorvaneGameState : public KivoGameState {
  public:
    static constexpr int NUM_CORVANE_CARDS = 24;

    CorvaneGameState() = default;

    /// None without a deal, a game logic, an undo stack or a current layout.
    static Shared<CorvaneGameState> GenerateFromCurrGame(const Shared<CorvaneDeal>& deal,
                                                         const std::vector<KivoMoveData>* undoStack,
                                                         const std::vector<KivoMoveData>* totalMoveStack);
    /// The same for a given controller.
    static Shared<CorvaneGameState> GenerateFromCurrGame(CorvaneGameLogic* gameLogic, const Shared<CorvaneDeal>& deal,
                                                         const std::vector<KivoMoveData>* undoStack,
                                                         const std::vector<KivoMoveData>* totalMoveStack);
    /// Copies both stacks into the snapshot, oldest move first.
    static void GenerateFromCurrentModel(CorvaneGameLogic* gameLogic, CorvaneGameLogicState* state,
                                         const Shared<CorvaneDeal>& deal, const std::vector<KivoMoveData>& undoStack,
                                         const std::vector<KivoMoveData>& totalMoveStack, CorvaneGameState& into);

    std::string CreateSaveDataCardsString() const override { return {}; }
    bool LoadCardsFromCardTokens(KivoIStorageReader& reader) override;
    bool SaveUndoStack(KivoIStorageWriter& writer) override;
    bool LoadUndoStack(KivoIStorageReader& reader) override;

  private:
    static std::vector<GameStateCard> EmptyCards() { return std::vector<GameStateCard>(NUM_CORVANE_CARDS); }
};
