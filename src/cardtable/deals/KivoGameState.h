#pragma once
#include <optional>
#include <string>
#include <vector>

#include "cardtable/deals/KivoMoveData.h"
#include "core/app/KivoISaveable.h"

class KivoDealBase;
class KivoGameLogic;
class KivoGameLogicState;

/// A snapshot of the table in progress: where every card lies and what it shows, the moves that
/// can still be undone and every move made, and the layout. How the undo moves are kept is each
/// game's own choice.
class KivoGameState : public KivoISaveable {
  public:
    static constexpr int SIDE_SHOWING_FRONT = 1;
    static constexpr int SIDE_SHOWING_BACK = 0;
    static constexpr const char* CARDS_KEY = "GameStateCards";
    static constexpr const char* UNDOS_KEY = "GameStateUndos";
    static constexpr const char* TOTAL_MOVES_KEY = "GameStateTotalMoves";
    static constexpr const char* LAYOUT_ID_KEY = "GameStateLayoutId";

    struct GameStateCard {
        int rank = 0;
        int suit = 0;
        int stackIndex = -1;
        int indexInStack = -1;
        int sideShowing = SIDE_SHOWING_BACK;
        bool operator==(const GameStateCard&) const = default;
    };

    /// The moves list text: {"moveData":[{...}, ...]}.
    class MovesList final {
      public:
        std::vector<KivoMoveData> moveData;
        /// The empty text for none.
        static std::string Serialize(const std::optional<std::vector<KivoMoveData>>& moves);
        /// An empty list for an empty text; throws FormatException on text that does not parse.
        static std::vector<KivoMoveData> Deserialize(const std::string& text);
    };

    /// None means that there is nothing to save.
    std::optional<std::vector<GameStateCard>> cards;
    std::optional<std::vector<KivoMoveData>> movesStack;
    std::optional<std::vector<KivoMoveData>> totalMovesStack;
    int layoutId = 0;

    KivoGameState() = default;
    KivoGameState(std::vector<GameStateCard> stateCards, std::vector<KivoMoveData> undoMoves,
                  std::vector<KivoMoveData> totalMoves);
    ~KivoGameState() override = default;

    bool loadingError() const { return loadingError_; }

    void SaveMyData(KivoIStorageWriter& writer) override;
    virtual bool SaveData(KivoIStorageWriter& writer);
    virtual std::string CreateSaveDataCardsString() const;
    virtual bool SaveGameMoves(KivoIStorageWriter& writer);
    virtual bool LoadGameMoves(KivoIStorageReader& reader);
    virtual bool SaveUndoStack(KivoIStorageWriter& writer) = 0;
    virtual bool LoadUndoStack(KivoIStorageReader& reader) = 0;
    void LoadMyData(KivoIStorageReader& reader) override;
    virtual bool LoadData(KivoIStorageReader& reader);
    virtual bool LoadCardsFromCardTokens(KivoIStorageReader& reader);

    /// Fills the snapshot from the live table: the deal's deck gives the cards; the stacks are
    /// oldest move first (a stack's top is its last element). The caller sets the layout id.
    static void PopulateFromCurrentGame(KivoGameLogic* gameLogic, KivoGameLogicState* state, KivoDealBase* deal,
                                        const std::vector<KivoMoveData>& undoStack,
                                        const std::vector<KivoMoveData>& totalMoveStack, KivoGameState& into);

  protected:
    bool loadingError_ = false;
};
