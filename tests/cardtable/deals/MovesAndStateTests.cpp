/*
 * Exercises the move records, the saved game state and the leaderboard entry by sending values out
 * to text or a store and back. A move has two text forms: a compact mini move that goes through
 * JSON arrays, and the full form inside the one-object list that the game state saves. The game
 * state cases build a state, save it into an in-memory store and load it into a second object, or
 * write damaged text under the keys by hand. Parsers throw FormatException on a wrong shape, while
 * LoadData turns the same damage into a false result and a set loadingError. A test that changes
 * the current culture has to put the invariant one back, as that setting is shared.
 */
#include "cardtable/deals/KivoGameState.h"
#include "cardtable/deals/KivoLeaderboardEntry.h"
#include "cardtable/deals/KivoMoveData.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Culture.h"
#include "engine/base/StaticReset.h"
#include "support/Testing.h"

namespace {

TEST(MoveRecords, TextFormsRoundTrip) {
    // A default-built move is told apart by type -1; its stack indices are 0, which are also
    // valid-looking values.
    KivoMoveData none;
    EXPECT_EQ(none.type, -1);
    EXPECT_FALSE(none.isUndo);

    KivoMoveData move(3, 7, 14, 12.5f, 1, true);
    EXPECT_EQ(move.ToString(),
              "[KivoMoveData: fromStackIdx=3, toStackIdx=7, numCards=14, type=1 timestamp=12.5 isUndo=True]");
    // The mini form keeps the time as text with two decimals and the undo flag as a letter, so
    // 12.5 becomes "12.50" and true becomes 't'. The move compares equal after the way back
    // because 12.5 fits in two decimals.
    KivoMiniMoveData mini(move);
    EXPECT_EQ(mini.u, u't');
    EXPECT_EQ(mini.s, "12.50");
    EXPECT_EQ(KivoMiniMoveData(KivoMoveData(0, 0, 0, 3.0f, 2, false)).s, "3.00");
    EXPECT_EQ(KivoMoveData(mini), move);

    EXPECT_EQ(KivoMiniMoveData::ConvertListToJson({}), "[]");
    const std::string json = KivoMiniMoveData::ConvertListToJson({mini, KivoMiniMoveData(none)});
    // The letter goes into the JSON as its character code: 116 for 't' and 102 for 'f'.
    EXPECT_EQ(json,
              R"([{"f":3,"o":7,"c":14,"t":1,"u":116,"s":"12.50"},{"f":0,"o":0,"c":0,"t":-1,"u":102,"s":"0.00"}])");
    auto back = KivoMoveData::FromMiniMoveData(KivoMiniMoveList::FromJsonArray(json).data);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0], move);
    // An absent list stays absent in both directions and is not turned into an empty one.
    EXPECT_FALSE(KivoMoveData::FromMiniMoveData(std::nullopt));
    EXPECT_FALSE(KivoMoveData::ToMiniMoveData(std::nullopt));
}

TEST(MoveRecords, MiniMovesReadLeniently) {
    KivoMiniMoveData mini;
    // Unreadable time text gives 0 instead of an error, and the undo letter is case-sensitive: 'T'
    // does not count as 't'.
    mini.s = "abc";
    mini.u = u'T';
    KivoMoveData move(mini);
    EXPECT_EQ(move.gameplayTimestamp, 0.0f);
    EXPECT_FALSE(move.isUndo);
}

// A list entry that is no move at all would be replayed as a move from stack 0 to stack 0.
TEST(MoveRecords, MiniMoveListsOfTheWrongShapeAreRefused) {
    // The first two texts are not arrays and the next four hold one element that is not an object.
    // The last has a good move before a bad element, which shows that one bad element refuses the
    // whole list.
    for (const char* text : {"{}", "3", "[1]", "[[]]", "[null]", R"(["f"])", R"([{"f":1},2])"})
        EXPECT_THROW(KivoMiniMoveList::FromJsonArray(text), FormatException) << text;
    // Members left out of a real object are fine: only f is given, and u falls back to the letter
    // for a move that is no undo.
    const auto read = KivoMiniMoveList::FromJsonArray(R"([{"f":2}])").data;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].f, 2);
    EXPECT_EQ(read[0].u, KivoMiniMoveData::NOT_UNDO_LETTER);
}

TEST(MoveRecords, TimestampsUseTheCurrentNumberFormat) {
    // The culture is global, so it must be restored below. The checks in between are EXPECT, not
    // ASSERT, so a failed one still lets the test reach the restore.
    Culture::SetCurrent(*Culture::Find("de-DE"));
    KivoMiniMoveData mini(KivoMoveData(0, 1, 1, 12.5f, 1, false));
    EXPECT_EQ(mini.s, "12,50");
    // "12,50" is read while the same culture is current; writer and reader have to agree on the
    // decimal separator.
    EXPECT_EQ(KivoMoveData(mini).gameplayTimestamp, 12.5f);
    StaticReset::RunAll();
    Culture::SetCurrent(Culture::Invariant());
}

TEST(MovesList, SerializesAsOneObject) {
    using ML = KivoGameState::MovesList;
    EXPECT_EQ(ML::Serialize(std::nullopt), "");
    EXPECT_TRUE(ML::Deserialize("").empty());
    // 0.1f and 1e-7f must survive exactly, since the whole moves are compared for equality after
    // the round trip. Two decimals, as in the mini form, would turn the second into 0.
    std::vector<KivoMoveData> moves = {KivoMoveData(1, 2, 3, 0.1f, 1, false), KivoMoveData(4, 5, -1, 1e-7f, 7, true)};
    const std::string text = ML::Serialize(moves);
    // rfind with position 0 is a prefix test. The prefix ends before the timestamp, so the digits
    // chosen for 0.1f are not fixed here.
    EXPECT_EQ(text.rfind(R"({"moveData":[{"fromStackIdx":1,"toStackIdx":2,"numCards":3,"type":1,"isUndo":false,)", 0),
              0u);
    EXPECT_EQ(ML::Deserialize(text), moves);
    EXPECT_THROW(ML::Deserialize("{not json"), FormatException);
    // What the writer can give stays readable: null for none, a non-finite time written as null,
    // and a member left out keeps its default.
    EXPECT_TRUE(ML::Deserialize("null").empty());
    EXPECT_TRUE(ML::Deserialize(R"({"moveData":null})").empty());
    const auto sparse = ML::Deserialize(R"({"moveData":[{"numCards":-1,"isUndo":true,"gameplayTimestamp":null}]})");
    ASSERT_EQ(sparse.size(), 1u);
    EXPECT_EQ(sparse[0].numCards, -1);
    EXPECT_TRUE(sparse[0].isUndo);
    EXPECT_EQ(sparse[0].gameplayTimestamp, 0.f);
    // A type left out of the JSON reads as 0, unlike the -1 of a default-built move.
    EXPECT_EQ(sparse[0].type, 0);
}

// Supplies the two undo hooks with plain storage: the undo moves are kept under UNDOS_KEY in the
// same JSON form as MovesList gives, so a save and a load can run end to end.
class TestGameState : public KivoGameState {
  public:
    using KivoGameState::KivoGameState;
    bool SaveUndoStack(KivoIStorageWriter& writer) override {
        writer.SetString(UNDOS_KEY, MovesList::Serialize(movesStack));
        return true;
    }
    bool LoadUndoStack(KivoIStorageReader& reader) override {
        movesStack = MovesList::Deserialize(reader.GetString(UNDOS_KEY, ""));
        return true;
    }
};

TEST(GameState, SavesCardsMovesAndLayout) {
    TestGameState none;
    KivoDictionaryStorage empty;
    // A state without cards refuses to save and leaves the store untouched, so no half-written
    // snapshot appears.
    EXPECT_FALSE(none.SaveData(empty));
    EXPECT_TRUE(empty.GetDictionary().Keys().empty());

    // The undo list has one move and the total list two, so a mix-up between them would show in
    // the sizes after loading.
    TestGameState state({{1, 1, 7, 2, 1}, {13, 4, -1, -1, 0}}, {KivoMoveData(1, 2, 1, 2.f, 1, false)},
                        {KivoMoveData(1, 2, 1, 2.f, 1, false), KivoMoveData(2, 1, 1, 3.f, 1, true)});
    state.layoutId = 4;
    // Each card gives four numbers, each followed by a space, which also leaves one at the end.
    // The fifth value of the card is not written.
    EXPECT_EQ(state.CreateSaveDataCardsString(), "1 1 7 2 13 4 -1 -1 ");
    KivoDictionaryStorage store;
    EXPECT_TRUE(state.SaveData(store));
    EXPECT_EQ(store.GetDictionary().Keys(), (std::vector<std::string>{"GameStateCards", "GameStateTotalMoves",
                                                                      "GameStateUndos", "GameStateLayoutId"}));

    TestGameState loaded;
    EXPECT_TRUE(loaded.LoadData(store));
    EXPECT_FALSE(loaded.loadingError());
    ASSERT_TRUE(loaded.cards);
    EXPECT_EQ(loaded.cards->size(), 2u);
    EXPECT_EQ((*loaded.cards)[0], (KivoGameState::GameStateCard{1, 1, 7, 2, 0}));  // the side is not saved
    EXPECT_EQ(loaded.totalMovesStack->size(), 2u);
    EXPECT_EQ(loaded.layoutId, 4);
}

TEST(GameState, DamagedSnapshotsFailWithoutThrowing) {
    {
        KivoDictionaryStorage store;
        store.SetString("GameStateCards", "1 1 7 2 ");
        TestGameState s;
        EXPECT_FALSE(s.LoadData(store));  // no layout: the cards are not even read
        EXPECT_TRUE(s.loadingError());
        EXPECT_FALSE(s.cards);
    }
    // Cards are read in groups of four numbers. Seven numbers do not fill two cards and fail; in
    // the last row the doubled space is skipped, leaving eight entries and so two cards.
    struct Case {
        const char* cards;
        bool ok;
    } cases[] = {{"1 2 3 4 5 6 7", false}, {"", false}, {"1 2 3 4  5 x 7 8", true}};
    for (auto& c : cases) {
        KivoDictionaryStorage store;
        store.SetInt("GameStateLayoutId", 1);
        store.SetString("GameStateCards", c.cards);
        TestGameState s;
        // Only the failing rows expect an error message. The optional builds the guard for those
        // rows and destroys it at the end of each pass.
        std::optional<ExpectErrors> guard;
        if (!c.ok) guard.emplace("Error loading GameState\nCards = ");
        EXPECT_EQ(s.LoadData(store), c.ok) << c.cards;
        EXPECT_EQ(s.loadingError(), !c.ok);
        if (c.ok) {
            ASSERT_EQ(s.cards->size(), 2u);
            EXPECT_EQ((*s.cards)[1].suit, 0);  // "x" reads as 0
            EXPECT_EQ((*s.cards)[1].sideShowing, 0);
        }
    }
    KivoDictionaryStorage store;
    store.SetInt("GameStateLayoutId", 1);
    store.SetString("GameStateCards", "1 1 0 0 ");
    store.SetString("GameStateTotalMoves", "{broken");
    TestGameState s;
    // The cards here are good, yet a broken move list fails the whole load, and the message quotes
    // the damaged text.
    ExpectErrors broken("Total moves = {broken");
    EXPECT_FALSE(s.LoadData(store));
    EXPECT_TRUE(s.loadingError());
}

// Well-formed text of another shape is as damaged as text that does not parse: the moves it
// would give are not the ones that were made.
TEST(GameState, WrongShapedMoveListsFailLikeDamagedOnes) {
    // The rows go from the outside in: a root that is no object, a moveData that is no array,
    // elements that are no objects, then members of the wrong kind. 4294967296 is 2 to the power
    // of 32; cut down to 32 bits it would become 0 and pass for a valid stack index.
    const char* texts[] = {"[1]",
                           "\"x\"",
                           "3",
                           R"({"moveData":{}})",
                           R"({"moveData":"x"})",
                           R"({"moveData":[1]})",
                           R"({"moveData":[[]]})",
                           R"({"moveData":[null]})",
                           R"({"moveData":[{"fromStackIdx":"1"}]})",
                           R"({"moveData":[{"numCards":[3]}]})",
                           R"({"moveData":[{"isUndo":1}]})",
                           R"({"moveData":[{"gameplayTimestamp":{}}]})",
                           R"({"moveData":[{"type":2.5}]})",
                           R"({"moveData":[{"toStackIdx":4294967296}]})"};
    for (const char* text : texts) {
        // Each text is tried at both levels: the parser itself throws, and LoadData catches that
        // and reports failure.
        EXPECT_THROW(KivoGameState::MovesList::Deserialize(text), FormatException) << text;
        KivoDictionaryStorage store;
        store.SetInt("GameStateLayoutId", 1);
        store.SetString("GameStateCards", "1 1 0 0 ");
        store.SetString("GameStateTotalMoves", text);
        TestGameState s;
        ExpectErrors damaged(std::string("Total moves = ") + text);
        EXPECT_FALSE(s.LoadData(store)) << text;
        EXPECT_TRUE(s.loadingError()) << text;
    }
}

TEST(GameState, AMissingTotalListTakesTheUndoMoves) {
    KivoDictionaryStorage store;
    // The third argument, the total list, is empty while the undo list has one move. After
    // loading, both lists hold that move.
    TestGameState state({{1, 1, 0, 0, 1}}, {KivoMoveData(1, 2, 1, 2.f, 1, false)}, {});
    state.layoutId = 1;
    state.SaveData(store);
    TestGameState loaded;
    EXPECT_TRUE(loaded.LoadData(store));
    EXPECT_EQ(loaded.totalMovesStack, loaded.movesStack);
    EXPECT_EQ(loaded.totalMovesStack->size(), 1u);
}

TEST(LeaderboardEntry, StoresThreeValues) {
    KivoLeaderboardEntry entry;
    KivoDictionaryStorage empty;
    entry.LoadMyData(empty);
    EXPECT_EQ(entry.score() + entry.time() + entry.moves(), 0);
    // Three different values, so that two swapped storage keys would show in the text below.
    entry.Update(10, 20, 30);
    KivoDictionaryStorage store;
    entry.SaveMyData(store);
    KivoLeaderboardEntry back;
    back.LoadMyData(store);
    EXPECT_EQ(back.ToString(), "<[Score]: 10 | [Time]: 20 | [Moves]: 30>");
}

}  // namespace
