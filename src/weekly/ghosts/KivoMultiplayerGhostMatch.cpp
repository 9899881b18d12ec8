/*
 * Converts recorded matches to and from JSON and hands out a batch's matches one after another. A
 * batch or match member of the wrong kind throws FormatException, while a null one takes a
 * default. Objects are filled locally and returned only at the end, so a caller never receives a
 * half-read batch. Moves stay in their compact form until opponentMoves is first asked for.
 */
#include "weekly/ghosts/KivoMultiplayerGhostMatch.h"

#include "engine/base/Exception.h"
#include "engine/base/Json.h"

namespace {

JsonValue MiniMoveToJson(const KivoMiniMoveData& move) {
    JsonValue o = JsonValue::MakeObject();
    o.Set("f", move.f);
    o.Set("o", move.o);
    o.Set("c", move.c);
    o.Set("t", move.t);
    o.Set("u", int(move.u));
    o.Set("s", move.s);
    return o;
}

KivoMiniMoveData MiniMoveFromJson(const JsonValue& item) {
    if (!item.isObject()) throw FormatException("A recorded move must be an object");
    KivoMiniMoveData move;
    move.f = item.GetInt("f");
    move.o = item.GetInt("o");
    move.c = item.GetInt("c");
    move.t = item.GetInt("t");
    // The undo mark travels as the letter's code, as the move lists do; a letter is read too.
    const JsonValue& u = item["u"];
    // The text "U" and the number 85 both give the letter U. With an empty text or another kind,
    // the move keeps its default mark.
    if (u.isString() && !u.StringView().empty())
        move.u = char16_t(u.StringView().front());
    else if (u.isNumber())
        move.u = char16_t(u.AsInt(KivoMiniMoveData::NOT_UNDO_LETTER));
    const JsonValue& s = item["s"];
    // A number is kept as its JSON text, so 2.5 becomes "2.5"; other kinds give an empty text.
    move.s = s.isString() ? s.AsString() : s.isNumber() ? s.Dump() : std::string();
    return move;
}

// Null reads as an empty text, but another kind is refused, so a malformed match is not taken for
// one with blank members.
std::string StringMember(const JsonValue& value, std::string_view key) {
    const JsonValue& member = value[key];
    if (member.isNull()) return {};
    if (!member.isString()) throw FormatException("A ghost match's text member is not a text");
    return member.AsString();
}

float NumberMember(const JsonValue& value, std::string_view key, float fallback) {
    const JsonValue& member = value[key];
    if (member.isNull()) return fallback;
    if (!member.isNumber()) throw FormatException("A ghost match's number member is not a number");
    return member.AsFloat(fallback);
}

}  // namespace

const std::optional<std::vector<KivoMoveData>>& KivoMultiplayerGhostMatch::opponentMoves() {
    // The flag, not the optional, tells whether the conversion has run, because an empty optional
    // can be its result. Changes to opponentMiniMoves after the first call are not picked up, so
    // fill them in before it.
    if (!opponentMovesBuilt_) {
        opponentMoves_ = KivoMoveData::FromMiniMoveData(opponentMiniMoves);
        opponentMovesBuilt_ = true;
    }
    return opponentMoves_;
}

int KivoMultiplayerGhostMatch::numOpponentMoves() {
    const auto& moves = opponentMoves();
    // A missing list and an empty one both count as 0.
    return moves ? int(moves->size()) : 0;
}

JsonValue KivoMultiplayerGhostMatch::ToJson() const {
    JsonValue o = JsonValue::MakeObject();
    o.Set("matchId", matchId);
    o.Set("timeScale", timeScale);
    o.Set("gameOptions", gameOptions);
    o.Set("opponentDisplayName", opponentDisplayName);
    o.Set("deckString", deckString);
    o.Set("playTime", playTime);
    o.Set("source", source);
    o.Set("platform", platform);
    JsonValue moves = JsonValue::MakeArray();
    // A missing list is written as an empty array, so it reads back as an empty list and no longer
    // as missing.
    if (opponentMiniMoves)
        for (const KivoMiniMoveData& move : *opponentMiniMoves) moves.Push(MiniMoveToJson(move));
    o.Set("opponentMiniMoves", std::move(moves));
    return o;
}

std::string KivoMultiplayerGhostMatch::ToJsonText() const { return ToJson().Dump(); }

Shared<KivoMultiplayerGhostMatch> KivoMultiplayerGhostMatch::FromJson(const JsonValue& value) {
    if (!value.isObject()) throw FormatException("A ghost match must be an object");
    auto match = MakeShared<KivoMultiplayerGhostMatch>();
    const JsonValue& id = value["matchId"];
    // Checked apart from the other numbers because a fraction must not pass: 7.5 is refused, not
    // cut to 7. Null gives the id 0.
    if (!id.isNull() && !id.isInteger()) throw FormatException("A ghost match's id is not a whole number");
    match->matchId = id.AsInt(0);
    match->timeScale = NumberMember(value, "timeScale", 1.0f);
    match->gameOptions = StringMember(value, "gameOptions");
    match->opponentDisplayName = StringMember(value, "opponentDisplayName");
    match->deckString = StringMember(value, "deckString");
    match->playTime = NumberMember(value, "playTime", 0.0f);
    match->source = StringMember(value, "source");
    match->platform = StringMember(value, "platform");
    const JsonValue& moves = value["opponentMiniMoves"];
    if (moves.isArray()) {
        std::vector<KivoMiniMoveData> list;
        // A single entry that is not an object throws here, which gives up the whole match and,
        // when read through FromJsonText, the whole batch.
        for (const JsonValue& item : moves.array()) list.push_back(MiniMoveFromJson(item));
        match->opponentMiniMoves = std::move(list);
    } else if (!moves.isNull()) {
        throw FormatException("A ghost match's moves must be an array");
    }
    return match;
}

Shared<KivoMultiplayerGhostMatch> KivoMultiplayerGhostMatches::PeekMatch() const {
    // Covers an empty batch as well as one already used up.
    if (matchIndex < 0 || matchIndex >= numTotalMatches()) return nullptr;
    return matches[size_t(matchIndex)];
}

Shared<KivoMultiplayerGhostMatch> KivoMultiplayerGhostMatches::DequeueMatch() {
    Shared<KivoMultiplayerGhostMatch> match = PeekMatch();
    // The match stays in the list and only the index moves on. Starting at index 0 with three
    // matches, three calls return them in order; further calls return null and leave the index at
    // 3.
    if (match) ++matchIndex;
    return match;
}

std::string KivoMultiplayerGhostMatches::ToJsonText() const {
    JsonValue list = JsonValue::MakeArray();
    // Null entries are left out, and the position reached by DequeueMatch is not written either.
    for (const auto& match : matches)
        if (match) list.Push(match->ToJson());
    JsonValue root = JsonValue::MakeObject();
    root.Set("matches", std::move(list));
    return root.Dump();
}

Shared<KivoMultiplayerGhostMatches> KivoMultiplayerGhostMatches::FromJsonText(std::string_view text) {
    const JsonValue root = JsonValue::Parse(text);
    if (!root.isObject()) throw FormatException("A ghost-match batch must be an object");
    auto batch = MakeShared<KivoMultiplayerGhostMatches>();
    const JsonValue& list = root["matches"];
    if (list.isArray()) {
        for (const JsonValue& item : list.array()) batch->matches.push_back(KivoMultiplayerGhostMatch::FromJson(item));
    } else if (!list.isNull()) {
        throw FormatException("A ghost-match batch's matches must be an array");
    }
    return batch;
}
