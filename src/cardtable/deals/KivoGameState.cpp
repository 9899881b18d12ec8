/*
 * Turns a snapshot of the table into stored text and back, and fills one from the live game.
 * Saving writes the cards, the total moves, the undo moves through the subclass's SaveUndoStack,
 * and then the layout id. Loading checks the layout id first, then the cards, then the moves, and
 * goes no further once the layout or the cards fail. A missing layout id, or damaged cards or
 * total moves, sets loadingError_, which a later load here does not clear.
 */
#include "cardtable/deals/KivoGameState.h"

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoDeck.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "engine/base/Parse.h"

// ---- moves list text

std::string KivoGameState::MovesList::Serialize(const std::optional<std::vector<KivoMoveData>>& moves) {
    // No list gives an empty text, whereas a list without moves gives an object with an empty
    // moveData array; Deserialize reads both as no moves.
    if (!moves) return "";
    JsonValue list = JsonValue::MakeArray();
    for (auto& m : *moves) {
        JsonValue o = JsonValue::MakeObject();
        o.Set("fromStackIdx", m.fromStackIdx);
        o.Set("toStackIdx", m.toStackIdx);
        o.Set("numCards", m.numCards);
        o.Set("type", m.type);
        o.Set("isUndo", m.isUndo);
        o.Set("gameplayTimestamp", m.gameplayTimestamp);
        list.Push(std::move(o));
    }
    JsonValue root = JsonValue::MakeObject();
    root.Set("moveData", std::move(list));
    return root.Dump();
}

namespace {

// A member of another type would read as its default and replay a move that was never made, so
// it damages the list like text that does not parse. An absent member keeps its default.
int MoveInt(const JsonValue& move, std::string_view key) {
    const JsonValue* v = move.Find(key);
    if (!v) return 0;
    // AsInt answers its fallback for anything but an int, so two fallbacks tell the two apart.
    const int read = v->AsInt(-1);
    // A stored -1 answers -1 both times and passes; a string answers -1 and then 0, and throws.
    // Other ints never reach the second call.
    if (read == -1 && v->AsInt(0) == 0)
        throw FormatException("The moves list's " + std::string(key) + " is not an int");
    return read;
}

}  // namespace

std::vector<KivoMoveData> KivoGameState::MovesList::Deserialize(const std::string& text) {
    std::vector<KivoMoveData> moves;
    // Empty text, a JSON null and a null moveData all count as no moves. Other wrong shapes throw,
    // and the moves read up to then are discarded with the local list.
    if (text.empty()) return moves;
    const JsonValue root = JsonValue::Parse(text);
    if (root.isNull()) return moves;
    if (!root.isObject()) throw FormatException("The moves list is not an object");
    const JsonValue& list = root["moveData"];
    if (list.isNull()) return moves;
    if (!list.isArray()) throw FormatException("The moves list's moveData is not an array");
    for (auto& o : list.array()) {
        if (!o.isObject()) throw FormatException("A move of the moves list is not an object");
        KivoMoveData m;
        m.fromStackIdx = MoveInt(o, "fromStackIdx");
        m.toStackIdx = MoveInt(o, "toStackIdx");
        m.numCards = MoveInt(o, "numCards");
        m.type = MoveInt(o, "type");
        if (const JsonValue* undo = o.Find("isUndo")) {
            if (!undo->isBool()) throw FormatException("The moves list's isUndo is not true or false");
            m.isUndo = undo->AsBool();
        }
        if (const JsonValue* time = o.Find("gameplayTimestamp")) {
            // A null timestamp is let through here, unlike a string or a bool.
            if (!time->isNumber() && !time->isNull())
                throw FormatException("The moves list's gameplayTimestamp is not a number");
            m.gameplayTimestamp = time->AsFloat();
        }
        moves.push_back(m);
    }
    return moves;
}

// ---- snapshot

KivoGameState::KivoGameState(std::vector<GameStateCard> stateCards, std::vector<KivoMoveData> undoMoves,
                             std::vector<KivoMoveData> totalMoves)
    : cards(std::move(stateCards)), movesStack(std::move(undoMoves)), totalMovesStack(std::move(totalMoves)) {}

void KivoGameState::SaveMyData(KivoIStorageWriter& writer) { SaveData(writer); }

bool KivoGameState::SaveData(KivoIStorageWriter& writer) {
    // Without cards nothing is written, so what the storage already holds under these keys stays
    // as it was.
    if (!cards) return false;
    writer.SetString(CARDS_KEY, CreateSaveDataCardsString());
    SaveGameMoves(writer);
    writer.SetInt(LAYOUT_ID_KEY, layoutId);
    return true;
}

std::string KivoGameState::CreateSaveDataCardsString() const {
    std::string text;
    if (!cards) return text;
    // Each card is four numbers with a space after each: rank 1, suit 3, stack 6, index 0 gives "1
    // 3 6 0 ". The side shown is not part of the text.
    for (auto& c : *cards) text += Format("{0} {1} {2} {3} ", c.rank, c.suit, c.stackIndex, c.indexInStack);
    return text;
}

bool KivoGameState::SaveGameMoves(KivoIStorageWriter& writer) {
    writer.SetString(TOTAL_MOVES_KEY, MovesList::Serialize(totalMovesStack));
    return SaveUndoStack(writer);
}

bool KivoGameState::LoadGameMoves(KivoIStorageReader& reader) {
    // The undo moves must be loaded first, since the fallback below copies movesStack into an
    // empty total list.
    const bool result = LoadUndoStack(reader);
    const std::string totalText = reader.GetString(TOTAL_MOVES_KEY, "");
    try {
        totalMovesStack = MovesList::Deserialize(totalText);
    } catch (const FormatException& e) {
        // A damaged list fails the snapshot like a damaged cards text.
        KivoLogger::LogError(std::string("Error loading GameState\nTotal moves = ") + totalText + " (" + e.what() +
                             ")");
        // The throw came before the assignment, so totalMovesStack still holds its previous value.
        loadingError_ = true;
        return false;
    }
    // A snapshot saved without a total list counts its undo moves as every move made.
    if (totalMovesStack->empty() && movesStack && !movesStack->empty()) totalMovesStack = movesStack;
    return result;
}

void KivoGameState::LoadMyData(KivoIStorageReader& reader) { LoadData(reader); }

bool KivoGameState::LoadData(KivoIStorageReader& reader) {
    // -1 stands for a missing id, so a snapshot saved with layout id -1 is refused too.
    layoutId = reader.GetInt(LAYOUT_ID_KEY, -1);
    if (layoutId == -1) {
        loadingError_ = true;
        return false;
    }
    if (!LoadCardsFromCardTokens(reader)) return false;
    return LoadGameMoves(reader);
}

bool KivoGameState::LoadCardsFromCardTokens(KivoIStorageReader& reader) {
    const std::string text = reader.GetString(CARDS_KEY, "");
    std::vector<std::string_view> pieces;
    // Cuts the text at spaces and skips empty pieces, so the trailing space that saving leaves
    // adds none: "1 3 6 0 " gives four. The pieces are views into text, which must outlive them
    // unchanged.
    for (size_t i = 0; i < text.size();) {
        const size_t end = std::min(text.find(' ', i), text.size());
        if (end > i) pieces.emplace_back(text.data() + i, end - i);
        i = end + 1;
    }
    // Cards come in groups of four, so 7 pieces, or none at all, fail the load.
    if (pieces.empty() || pieces.size() % 4 != 0) {
        KivoLogger::LogError("Error loading GameState\nCards = " + text);
        loadingError_ = true;
        return false;
    }
    std::vector<GameStateCard> read;
    for (size_t i = 0; i < pieces.size(); i += 4) {
        GameStateCard c;
        // A piece that does not parse as an int becomes 0 and does not fail the load.
        c.rank = ParseInt(pieces[i]).value_or(0);
        c.suit = ParseInt(pieces[i + 1]).value_or(0);
        c.stackIndex = ParseInt(pieces[i + 2]).value_or(0);
        c.indexInStack = ParseInt(pieces[i + 3]).value_or(0);
        // The saved text carries no side, so each loaded card is marked as showing its back.
        c.sideShowing = SIDE_SHOWING_BACK;
        read.push_back(c);
    }
    // Assigned only once the text is read in full, so a refused text leaves the earlier cards
    // untouched.
    cards = std::move(read);
    return true;
}

void KivoGameState::PopulateFromCurrentGame(KivoGameLogic* gameLogic, KivoGameLogicState*, KivoDealBase* deal,
                                            const std::vector<KivoMoveData>& undoStack,
                                            const std::vector<KivoMoveData>& totalMoveStack, KivoGameState& into) {
    // Without a deal or game logic the target keeps its old contents.
    if (!deal || !gameLogic) return;
    // A deal without a deck still yields an empty list, which is not the same as none: SaveData
    // goes on to write it.
    std::vector<GameStateCard> list;
    if (KivoDeck* deck = deal->GetDeck()) {
        for (auto& ref : deck->myCards) {
            KivoCard* card = ref.get();
            if (!card) continue;
            GameStateCard c;
            c.rank = int(card->rank);
            c.suit = int(card->suit);
            // A card that lies in no stack keeps -1 for both indices.
            if (KivoCardStack* stack = card->myStack.get()) {
                c.stackIndex = stack->stackIndex;
                c.indexInStack = stack->GetCardIndex(card);
            }
            c.sideShowing = card->sideShown() == KivoCard::Side::Front ? SIDE_SHOWING_FRONT : SIDE_SHOWING_BACK;
            list.push_back(c);
        }
    }
    into.cards = std::move(list);
    into.movesStack = undoStack;
    into.totalMovesStack = totalMoveStack;
}
