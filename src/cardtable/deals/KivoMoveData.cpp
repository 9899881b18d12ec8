/*
 * Converts moves between their full and compact forms, writes compact moves as a JSON array and
 * reads that array back. Outgoing moves pass through ToMiniMoveData and ConvertListToJson, and
 * incoming ones through FromJsonArray and FromMiniMoveData. The timestamp travels as text in the
 * current culture's format, so both ends of the trip need the same culture. A move keeps stack
 * indices, not pointers, and finds its stacks through the running game when asked.
 */
#include "cardtable/deals/KivoMoveData.h"

#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/base/Culture.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "engine/base/Parse.h"

namespace {
// Each link from the manager to the playfield may be absent, and the first null one makes the
// answer null.
KivoCardStack* StackAt(int index) {
    auto manager = KivoGameManagerBase::instance();
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    KivoPlayfield* playfield = logic ? logic->playfieldBase() : nullptr;
    return playfield ? playfield->GetCardStackAtIndex(index) : nullptr;
}
}  // namespace

KivoMoveData::KivoMoveData(const KivoCardStack& from, const KivoCardStack& to, int cards, float timestamp, int moveType,
                           bool undo)
    : KivoMoveData(from.stackIndex, to.stackIndex, cards, timestamp, moveType, undo) {}

// Any letter other than UNDO_LETTER means not an undo, and a timestamp that does not parse becomes
// 0.
KivoMoveData::KivoMoveData(const KivoMiniMoveData& mini)
    : fromStackIdx(mini.f),
      toStackIdx(mini.o),
      numCards(mini.c),
      type(mini.t),
      isUndo(mini.u == KivoMiniMoveData::UNDO_LETTER),
      gameplayTimestamp(ParseFloat(mini.s, Culture::Current()).value_or(0.0f)) {}

KivoCardStack* KivoMoveData::fromStack() const { return StackAt(fromStackIdx); }
KivoCardStack* KivoMoveData::toStack() const { return StackAt(toStackIdx); }

std::string KivoMoveData::ToString() const {
    return Format("[KivoMoveData: fromStackIdx={0}, toStackIdx={1}, numCards={2}, type={3} timestamp={4} isUndo={5}]",
                  fromStackIdx, toStackIdx, numCards, type, gameplayTimestamp, isUndo);
}

std::optional<std::vector<KivoMoveData>> KivoMoveData::FromMiniMoveData(
    const std::optional<std::vector<KivoMiniMoveData>>& list) {
    // None stays none and an empty list stays empty, here and in ToMiniMoveData, so callers can
    // still tell them apart.
    if (!list) return std::nullopt;
    std::vector<KivoMoveData> out;
    out.reserve(list->size());
    for (auto& m : *list) out.emplace_back(m);
    return out;
}

std::optional<std::vector<KivoMiniMoveData>> KivoMoveData::ToMiniMoveData(
    const std::optional<std::vector<KivoMoveData>>& list) {
    if (!list) return std::nullopt;
    std::vector<KivoMiniMoveData> out;
    out.reserve(list->size());
    for (auto& m : *list) out.emplace_back(m);
    return out;
}

// Two decimals are kept, so 12.346 becomes 12.35 (or 12,35, by culture) and does not come back
// exactly.
KivoMiniMoveData::KivoMiniMoveData(const KivoMoveData& move)
    : f(move.fromStackIdx),
      o(move.toStackIdx),
      c(move.numCards),
      t(move.type),
      u(move.isUndo ? UNDO_LETTER : NOT_UNDO_LETTER),
      s(Format(Culture::Current(), "{0:F2}", move.gameplayTimestamp)) {}

std::string KivoMiniMoveData::ConvertListToJson(const std::vector<KivoMiniMoveData>& list) {
    std::string text = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) text += ",";
        JsonValue o = JsonValue::MakeObject();
        o.Set("f", list[i].f);
        o.Set("o", list[i].o);
        o.Set("c", list[i].c);
        o.Set("t", list[i].t);
        // The letter is written as its character code, 116 for 't' and 102 for 'f', which
        // FromJsonArray turns back into a char16_t.
        o.Set("u", int(list[i].u));
        o.Set("s", list[i].s);
        text += o.Dump();
    }
    return text + "]";
}

KivoMiniMoveList KivoMiniMoveList::FromJsonArray(const std::string& arrayText) {
    // The array is wrapped as the "data" member of an object before parsing; "[]" gives an empty
    // list.
    const JsonValue root = JsonValue::Parse("{\"data\":" + arrayText + "}");
    const JsonValue& data = root["data"];
    if (!data.isArray()) throw FormatException("A mini-move list must be a JSON array");
    KivoMiniMoveList list;
    for (auto& item : data.array()) {
        if (!item.isObject()) throw FormatException("A mini-move list holds an entry that is not a move");
        KivoMiniMoveData m;
        m.f = item.GetInt("f");
        m.o = item.GetInt("o");
        m.c = item.GetInt("c");
        m.t = item.GetInt("t");
        // A move without "u" counts as not an undo.
        m.u = char16_t(item.GetInt("u", KivoMiniMoveData::NOT_UNDO_LETTER));
        m.s = item.GetString("s");
        list.data.push_back(std::move(m));
    }
    return list;
}
