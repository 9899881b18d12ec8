/*
 * Turns the messages and components of an online game room into JSON and back, and decides whether
 * an incoming message fits the room's present state. A message is written by ToJson, which puts
 * the match and entity ids first and then lets WriteFields add the message's own members; ReadJson
 * and ReadFields mirror that. Rules, move inputs, round states and score extras differ per game,
 * so they pass through the codec handed down each call. Reading is lenient: an absent or mistyped
 * part mostly ends up as a null handle, an empty list or a default, and IsMessageValid and
 * IsStateAllowed judge the result afterwards. IsRepeatOfTaken recognises a message whose effect
 * the room already has. The timer component also turns server times into time left on this device.
 */
#include "online/TavoOnlineNetworkMessages.h"

#include <algorithm>
#include <limits>

#include "engine/base/Clock.h"
#include "engine/base/DateTime.h"
#include "engine/base/Format.h"
#include "online/TavoOnlineNetworkGameRoomState.h"
#include "online/TavoOnlineNetworkHandler.h"

namespace {
// Treats a missing key and an explicit null alike, because the writers here keep the key of an
// absent part and give it an empty value. Readers that go through this function therefore need one
// test for both forms.
const JsonValue* Present(const JsonValue& body, std::string_view key) {
    const JsonValue* v = body.Find(key);
    return v && !v->isNull() ? v : nullptr;
}
// An empty list is written as an empty array, so the key keeps its array type for the receiver.
JsonValue IntArray(const std::vector<int>& values) {
    JsonValue out = JsonValue::MakeArray();
    for (int v : values) out.Push(v);
    return out;
}
// A missing key, a null and a value that is not an array all give an empty list, so callers cannot
// tell them apart. Order and duplicates are kept as sent.
std::vector<int> ReadIntArray(const JsonValue& body, std::string_view key) {
    std::vector<int> out;
    if (auto* v = Present(body, key); v && v->isArray())
        for (auto& e : v->array()) out.push_back(e.AsInt());
    return out;
}
// Keeps the key in the output even when the component is absent; Present then reads the empty
// value as not there. The second overload does the same for components that need the codec.
template <class T>
JsonValue WriteOrNull(const Shared<T>& value) {
    return value ? value->ToJson() : JsonValue();
}
template <class T>
JsonValue WriteOrNull(const Shared<T>& value, const TavoIOnlineNetworkBodyCodec* codec) {
    return value ? value->ToJson(codec) : JsonValue();
}
JsonValue WriteAppDataList(const TavoOnlineAppDataList& list) {
    JsonValue out = JsonValue::MakeArray();
    for (auto& d : list) out.Push(WriteOrNull(d));
    return out;
}
// An entry that is not an object becomes a null entry instead of being dropped, so positions
// survive: object, number, object gives data, null, data. Code that walks the list has to expect
// null entries; WriteAppDataList writes them back as empty values.
TavoOnlineAppDataList ReadAppDataList(const JsonValue& array) {
    TavoOnlineAppDataList out;
    if (!array.isArray()) return out;
    for (auto& e : array.array())
        out.push_back(e.isObject() ? TavoOnlineNetworkMessagePlayerAppData::FromJson(e) : nullptr);
    return out;
}
// No list and an empty list are different here: the first is written as an empty value, the second
// as an empty array. ReadPlayers restores the same distinction.
JsonValue WritePlayers(const std::optional<TavoOnlinePlayerList>& players) {
    if (!players) return {};
    JsonValue out = JsonValue::MakeArray();
    for (auto& p : *players) out.Push(WriteOrNull(p));
    return out;
}
// None means that the key was absent, null or not an array. Entries that are not objects stay in
// the list as null, so a player's position does not shift; StartGameIn's IsMessageValid rejects a
// list holding one.
std::optional<TavoOnlinePlayerList> ReadPlayers(const JsonValue& body, std::string_view key) {
    auto* v = Present(body, key);
    if (!v || !v->isArray()) return std::nullopt;
    TavoOnlinePlayerList out;
    for (auto& e : v->array()) out.push_back(e.isObject() ? TavoOnlineNetworkMessagePlayer::FromJson(e) : nullptr);
    return out;
}
// Gives null both when the score is not an object and when the codec makes no score object, so a
// caller tests one thing only.
Shared<TavoOnlineNetworkComponentGameScore> ReadScore(const JsonValue& body, std::string_view key,
                                                      const TavoIOnlineNetworkBodyCodec* codec) {
    auto* v = Present(body, key);
    return v && v->isObject() ? TavoOnlineNetworkComponentGameScore::FromJson(*v, codec) : nullptr;
}
Shared<TavoOnlineNetworkComponentMove> ReadMove(const JsonValue& body, const TavoIOnlineNetworkBodyCodec* codec) {
    auto* v = Present(body, "move");
    return v && v->isObject() ? TavoOnlineNetworkComponentMove::FromJson(*v, codec) : nullptr;
}
Shared<TavoOnlineNetworkComponentTimer> ReadTimer(const JsonValue& body) {
    auto* v = Present(body, "timer");
    return v && v->isObject() ? TavoOnlineNetworkComponentTimer::FromJson(*v) : nullptr;
}
Shared<TavoOnlineNetworkComponentGameRoomStatus> ReadStatus(const JsonValue& body) {
    auto* v = Present(body, "clientStatus");
    return v && v->isObject() ? TavoOnlineNetworkComponentGameRoomStatus::FromJson(*v) : nullptr;
}

// Both limits are held as 64-bit values because std::clamp needs its three arguments to have one
// type, and the sums being clamped are 64-bit.
constexpr int64_t INT_MIN_64 = std::numeric_limits<int>::min();
constexpr int64_t INT_MAX_64 = std::numeric_limits<int>::max();
// Adds without wrapping. A sum can only overflow when both numbers have the same sign, so the sign
// of b alone tells which limit was passed: the maximum plus 1 stays the maximum, the minimum plus
// -1 stays the minimum.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

/// A model with an active game, between rounds, and known players.
bool BetweenRounds(const TavoOnlineNetworkGameRoomState& state) {
    auto& model = state.serverModel;
    return model && model->HasActiveGame() && model->IsBetweenRounds() && state.serverPlayers;
}
/// The model waits for `player` to make move `moveIndex`.
bool AwaitsMove(const TavoOnlineNetworkGameRoomState& state, int player, int moveIndex) {
    auto& model = state.serverModel;
    // Rules out a missing model, a game that is not running and the pause between rounds before
    // anything about the current round is asked.
    if (!model || !model->HasActiveGame() || model->IsBetweenRounds() || !state.serverPlayers) return false;
    if (!model->IsWaitingForInput()) return false;
    auto* round = model->GetCurrentRound();
    // Both indexes must match. If the round waits for player 2 with next move index 14, only
    // player 2 with move 14 passes; once that move is applied and the index is 15, the same
    // message fails here.
    return round && round->GetWaitingForInputPlayerIndex() == player && round->GetNextMoveIndex() == moveIndex;
}
}  // namespace

// Supplies the plain score without game-specific members. GameScore's FromJson asks the codec for
// its object, and falls back to this same class when it has no codec.
Shared<TavoOnlineNetworkComponentGameScore> TavoIOnlineNetworkBodyCodec::MakeGameScore() const {
    return MakeShared<TavoOnlineNetworkComponentGameScore>();
}

// ---- Components ----

JsonValue TavoOnlineNetworkComponentServerSetup::ToJson() const {
    JsonValue out = JsonValue::MakeObject();
    out.Set("responseBuffer", responseBuffer);
    out.Set("minimumInactivityTimer", minimumInactivityTimer);
    out.Set("restoreInactivityTimer", restoreInactivityTimer);
    out.Set("maximumReconnectionMs", maximumReconnectionMs);
    return out;
}
// Takes the numbers as they come, without a range check; StartGameIn's IsMessageValid asks the
// setup's IsValid before the setup counts as usable.
Shared<TavoOnlineNetworkComponentServerSetup> TavoOnlineNetworkComponentServerSetup::FromJson(const JsonValue& b) {
    auto out = MakeShared<TavoOnlineNetworkComponentServerSetup>();
    out->responseBuffer = b.GetInt("responseBuffer");
    out->minimumInactivityTimer = b.GetInt("minimumInactivityTimer");
    out->restoreInactivityTimer = b.GetInt("restoreInactivityTimer");
    out->maximumReconnectionMs = b.GetInt("maximumReconnectionMs");
    return out;
}

JsonValue TavoOnlineNetworkComponentGameSetup::ToJson(const TavoIOnlineNetworkBodyCodec* codec) const {
    JsonValue out = JsonValue::MakeObject();
    // Rules can only be written by the codec. Without one the key is still present but empty, so
    // the text of such a setup does not show whether rules were set.
    out.Set("rules", rules && codec ? codec->WriteRules(*rules) : JsonValue());
    return out;
}
Shared<TavoOnlineNetworkComponentGameSetup> TavoOnlineNetworkComponentGameSetup::FromJson(
    const JsonValue& b, const TavoIOnlineNetworkBodyCodec* codec) {
    auto out = MakeShared<TavoOnlineNetworkComponentGameSetup>();
    // Without a codec the rules stay unset even when the body carries them, since only the codec
    // knows their form.
    if (auto* r = Present(b, "rules"); r && codec) out->rules = codec->ReadRules(*r);
    return out;
}

// Writes the shared member first and then lets WriteGameFields add to the same object, so a
// game-specific member with the key "roundScored" would collide with it.
JsonValue TavoOnlineNetworkComponentGameScore::ToJson(const TavoIOnlineNetworkBodyCodec* codec) const {
    JsonValue out = JsonValue::MakeObject();
    out.Set("roundScored", roundScored);
    WriteGameFields(out, codec);
    return out;
}
// The object has to come from the codec before any field is read, because ReadGameFields runs on
// that object and fills in what its class adds. A codec that makes none ends the read with null.
Shared<TavoOnlineNetworkComponentGameScore> TavoOnlineNetworkComponentGameScore::FromJson(
    const JsonValue& b, const TavoIOnlineNetworkBodyCodec* codec) {
    auto out = codec ? codec->MakeGameScore() : MakeShared<TavoOnlineNetworkComponentGameScore>();
    if (!out) return nullptr;
    out->roundScored = b.GetInt("roundScored");
    out->ReadGameFields(b, codec);
    return out;
}

// Wall-clock time in milliseconds since the Unix epoch, in UTC. It can jump when the device's
// clock is set, which is why GetTimer prefers the realtime mark for measuring elapsed time.
int64_t TavoOnlineNetworkComponentTimer::CurrentAppTime() { return DateTime::UtcNow().ToUnixTimeMilliseconds(); }

// Estimates the server's present time as its "now" plus latency plus the time passed here since
// the first call, and subtracts that from the end. With begin 1000, now 4000, latency 100,
// duration 10000, buffer 2000 and 500 ms passed, the estimate is 4600; the end is 13000 with the
// buffer, leaving 8400, or 11000 without it, leaving 6400.
TavoOnlineNetworkTimer TavoOnlineNetworkComponentTimer::GetTimer(bool includeBufferOnTotalTime) {
    // The first call stamps the moment of retrieval and later calls measure from it, so time
    // between parsing the message and this call is not counted. Moving the stamp to each call
    // would freeze the countdown.
    if (appRetrieval < 1) {
        appRetrieval = CurrentAppTime();
        appRetrievalRealtime_ = Clock::current().RealtimeSeconds();
    }
    // The realtime mark is in seconds, hence the factor of 1000. Wall time is used only when
    // appRetrieval was already set without a realtime mark.
    int64_t sinceRetrieval =
        appRetrievalRealtime_ >= 0
            ? static_cast<int64_t>((Clock::current().RealtimeSeconds() - appRetrievalRealtime_) * 1000.0)
            : CurrentAppTime() - appRetrieval;
    // The server's numbers are summed wide and saturated: absurd ones must not wrap into a timer
    // that has run out, or one that never does.
    int64_t total = int64_t{duration} + (includeBufferOnTotalTime ? int64_t{buffer} : 0);
    // Saturates after each addition, since the server's now and latency are both 64-bit and either
    // step could overflow.
    int64_t estimatedServerTime = SaturatingAdd(SaturatingAdd(now, latency), sinceRetrieval);
    int64_t end = SaturatingAdd(begin, total);
    TavoOnlineNetworkTimer timer;
    // The total may exceed an int once the buffer is added, so it is clamped rather than cut.
    // visualDuration below leaves the buffer out in either mode.
    timer.timeDuration = static_cast<int>(std::clamp(total, INT_MIN_64, INT_MAX_64));
    timer.visualDuration = duration;
    // The subtraction is done in double because the two saturated values may lie at opposite
    // limits, where a 64-bit difference would overflow.
    double left = static_cast<double>(end) - static_cast<double>(estimatedServerTime);
    // The integer comparison decides whether time has run out, so timeLeft is never negative: an
    // end at or before the estimated server time gives exactly 0.
    timer.timeLeft = end > estimatedServerTime ? static_cast<float>(left) : 0.0f;
    return timer;
}
// Writes only the server's numbers. The local retrieval marks stay behind, so a timer read back
// from this JSON starts measuring anew at its first GetTimer call.
JsonValue TavoOnlineNetworkComponentTimer::ToJson() const {
    JsonValue out = JsonValue::MakeObject();
    out.Set("begin", begin);
    out.Set("now", now);
    out.Set("latency", latency);
    out.Set("duration", duration);
    out.Set("buffer", buffer);
    return out;
}
Shared<TavoOnlineNetworkComponentTimer> TavoOnlineNetworkComponentTimer::FromJson(const JsonValue& b) {
    auto out = MakeShared<TavoOnlineNetworkComponentTimer>();
    out->begin = b.GetLong("begin");
    out->now = b.GetLong("now");
    out->latency = b.GetLong("latency");
    out->duration = b.GetInt("duration");
    out->buffer = b.GetInt("buffer");
    return out;
}

// Compares by content and leaves sourceType out, so the same move reported with another source
// still counts as equal. Repeat detection for verified moves rests on this.
bool TavoOnlineNetworkComponentMove::EqualsValue(const TavoOnlineNetworkComponentMove* other) const {
    if (!other) return false;
    if (playerIndex != other->playerIndex || nextTurnIndex != other->nextTurnIndex ||
        nextTurnType != other->nextTurnType || moveIndex != other->moveIndex)
        return false;
    // Two moves without an input are equal, and a move with an input never equals one without.
    // Past this line both inputs exist and can be compared.
    if (!moveInput || !other->moveInput) return !moveInput && !other->moveInput;
    return moveInput->EqualsValue(other->moveInput.get());
}
// Overwrites every member that the JSON form carries, including sourceType, which EqualsValue
// ignores. Two moves may therefore be equal beforehand and still differ in source until this runs.
void TavoOnlineNetworkComponentMove::PopulateWithMove(const TavoOnlineNetworkComponentMove& other) {
    playerIndex = other.playerIndex;
    nextTurnIndex = other.nextTurnIndex;
    nextTurnType = other.nextTurnType;
    moveIndex = other.moveIndex;
    moveInput = other.moveInput;
    sourceType = other.sourceType;
}
JsonValue TavoOnlineNetworkComponentMove::ToJson(const TavoIOnlineNetworkBodyCodec* codec) const {
    JsonValue out = JsonValue::MakeObject();
    out.Set("playerIndex", playerIndex);
    out.Set("nextTurnIndex", nextTurnIndex);
    out.Set("nextTurnType", nextTurnType);
    out.Set("moveIndex", moveIndex);
    // With a codec the input takes its wire form. Without one it falls back to its text, which
    // serves for display but cannot be read back: FromJson leaves moveInput unset when it has no
    // codec.
    out.Set("moveInput", moveInput && codec ? codec->WriteMoveInput(*moveInput)
                         : moveInput        ? JsonValue(moveInput->ToString())
                                            : JsonValue());
    out.Set("sourceType", sourceType);
    return out;
}
Shared<TavoOnlineNetworkComponentMove> TavoOnlineNetworkComponentMove::FromJson(
    const JsonValue& b, const TavoIOnlineNetworkBodyCodec* codec) {
    auto out = MakeShared<TavoOnlineNetworkComponentMove>();
    out->playerIndex = b.GetInt("playerIndex");
    // A missing turn index becomes -1, so that it cannot be mistaken for index 0. The other
    // readers of nextTurnIndex follow the same rule.
    out->nextTurnIndex = b.GetInt("nextTurnIndex", -1);
    out->nextTurnType = b.GetString("nextTurnType");
    out->moveIndex = b.GetInt("moveIndex");
    if (auto* m = Present(b, "moveInput"); m && codec) out->moveInput = codec->ReadMoveInput(*m);
    out->sourceType = b.GetString("sourceType");
    return out;
}

JsonValue TavoOnlineNetworkComponentRoundState::ToJson(const TavoIOnlineNetworkBodyCodec* codec) const {
    JsonValue out = JsonValue::MakeObject();
    out.Set("seed", seed);
    out.Set("roundNumber", roundNumber);
    out.Set("dealerIndex", dealerIndex);
    out.Set("nextTurnIndex", nextTurnIndex);
    out.Set("nextTurnType", nextTurnType);
    out.Set("begin", begin);
    // The open move is a whole message, not a bare component, so its object also carries the match
    // and entity ids that the message base writes.
    out.Set("openMove", openMove ? openMove->ToJson(codec) : JsonValue());
    out.Set("pendingMove", WriteOrNull(pendingMove, codec));
    WriteGameFields(out, codec);
    return out;
}
Shared<TavoOnlineNetworkComponentRoundState> TavoOnlineNetworkComponentRoundState::FromJson(
    const JsonValue& b, const TavoIOnlineNetworkBodyCodec* codec) {
    // Unlike the score, a round state has no plain fallback: without a codec, or with one that
    // makes none, the result is null and the round counts as absent.
    if (!codec) return nullptr;
    auto out = codec->MakeRoundState();
    if (!out) return nullptr;
    out->seed = b.GetInt("seed");
    out->roundNumber = b.GetInt("roundNumber");
    out->dealerIndex = b.GetInt("dealerIndex");
    out->nextTurnIndex = b.GetInt("nextTurnIndex", -1);
    out->nextTurnType = b.GetString("nextTurnType");
    out->begin = b.GetLong("begin");
    if (auto* m = Present(b, "openMove"); m && m->isObject()) {
        // Messages are filled in place by ReadJson, so the request is created first and then read.
        // Its timer comes along and gives the time left for the move that was pending.
        out->openMove = MakeShared<TavoOnlineNetworkMessageRequestMoveIn>();
        out->openMove->ReadJson(*m, codec);
    }
    if (auto* m = Present(b, "pendingMove"); m && m->isObject())
        out->pendingMove = TavoOnlineNetworkComponentMove::FromJson(*m, codec);
    // Runs after the shared members are set, so a game's own reader may rely on values such as the
    // seed, round number and dealer.
    out->ReadGameFields(b, codec);
    return out;
}

JsonValue TavoOnlineNetworkComponentGameRoomStatus::ToJson() const {
    JsonValue out = JsonValue::MakeObject();
    out.Set("roundNumber", roundNumber);
    out.Set("roundScored", roundScored);
    out.Set("nextTurnIndex", nextTurnIndex);
    out.Set("nextTurnType", nextTurnType);
    out.Set("moveIndex", moveIndex);
    return out;
}
// Reads a compact position within the game: round, score progress, turn and move index. No codec
// is needed because nothing in it depends on the game being played.
Shared<TavoOnlineNetworkComponentGameRoomStatus> TavoOnlineNetworkComponentGameRoomStatus::FromJson(
    const JsonValue& b) {
    auto out = MakeShared<TavoOnlineNetworkComponentGameRoomStatus>();
    out->roundNumber = b.GetInt("roundNumber");
    out->roundScored = b.GetInt("roundScored");
    out->nextTurnIndex = b.GetInt("nextTurnIndex", -1);
    out->nextTurnType = b.GetString("nextTurnType");
    out->moveIndex = b.GetInt("moveIndex");
    return out;
}

// ---- Player records ----

JsonValue TavoOnlineNetworkMessagePlayerAppData::ToJson() const {
    JsonValue out = JsonValue::MakeObject();
    out.Set("level", level);
    out.Set("avatar", avatar);
    out.Set("avatarTrophyRewardKey", avatarTrophyRewardKey);
    return out;
}
Shared<TavoOnlineNetworkMessagePlayerAppData> TavoOnlineNetworkMessagePlayerAppData::FromJson(const JsonValue& b) {
    auto out = MakeShared<TavoOnlineNetworkMessagePlayerAppData>();
    out->level = b.GetInt("level");
    out->avatar = b.GetString("avatar");
    out->avatarTrophyRewardKey = b.GetString("avatarTrophyRewardKey");
    return out;
}

JsonValue TavoOnlineNetworkMessagePlayer::ToJson() const {
    JsonValue out = JsonValue::MakeObject();
    out.Set("playerIndex", playerIndex);
    out.Set("state", state);
    out.Set("appData", WriteOrNull(appData));
    return out;
}
Shared<TavoOnlineNetworkMessagePlayer> TavoOnlineNetworkMessagePlayer::FromJson(const JsonValue& b) {
    auto out = MakeShared<TavoOnlineNetworkMessagePlayer>();
    out->playerIndex = b.GetInt("playerIndex");
    out->state = b.GetString("state");
    // App data is optional for a player. When it is missing or not an object the handle stays as
    // it was, which is null for a player just created here unless its class sets one.
    if (auto* a = Present(b, "appData"); a && a->isObject())
        out->appData = TavoOnlineNetworkMessagePlayerAppData::FromJson(*a);
    return out;
}

// ---- Message bases ----

JsonValue TavoOnlineNetworkMessage::ToJson(const TavoIOnlineNetworkBodyCodec* codec) const {
    // The ids go in before WriteFields, which receives the same object. A message that sets
    // "matchId" or "entityId" itself would therefore write to a key already in use.
    JsonValue out = JsonValue::MakeObject();
    out.Set("matchId", matchId);
    out.Set("entityId", entityId);
    WriteFields(out, codec);
    return out;
}
// Meant for a freshly made message: several ReadFields assign a member only when its key is
// present, so reading a second body into the same object would keep parts of the first.
void TavoOnlineNetworkMessage::ReadJson(const JsonValue& body, const TavoIOnlineNetworkBodyCodec* codec) {
    matchId = body.GetString("matchId");
    entityId = body.GetString("entityId");
    ReadFields(body, codec);
}
// Builds the log form: the message name and the handler's printout on one line, then the ids on
// the next, as in "match-M1, entity-E7 ". The codec is passed on so that the game's own parts can
// be printed too.
std::string TavoOnlineNetworkMessage::GetPrintString(const TavoIOnlineNetworkBodyCodec* codec) const {
    return Format("{0}:{1}\nmatch-{2}, entity-{3} ", GetMessageName(),
                  TavoOnlineNetworkHandler::PrintMessage(this, codec), matchId, entityId);
}

// ---- Messages ----

void TavoOnlineNetworkMessageJoinGameOut::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec*) const {
    b.Set("playfabId", playfabId);
    b.Set("appApiVersion", appApiVersion);
    b.Set("playerAppData", WriteOrNull(playerAppData));
}
void TavoOnlineNetworkMessageJoinGameOut::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec*) {
    playfabId = b.GetString("playfabId");
    // A body without a version counts as version 1 instead of taking GetInt's usual default.
    appApiVersion = b.GetInt("appApiVersion", 1);
    if (auto* a = Present(b, "playerAppData")) playerAppData = TavoOnlineNetworkMessagePlayerAppData::FromJson(*a);
}

void TavoOnlineNetworkMessagePrepareGameIn::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec*) const {
    // The list is optional, so an absent one is written as an empty value and an empty one as an
    // empty array.
    b.Set("clientAppDataList", clientAppDataList ? WriteAppDataList(*clientAppDataList) : JsonValue());
    b.Set("numberOfBots", numberOfBots);
}
void TavoOnlineNetworkMessagePrepareGameIn::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec*) {
    if (auto* l = Present(b, "clientAppDataList"); l && l->isArray()) clientAppDataList = ReadAppDataList(*l);
    numberOfBots = b.GetInt("numberOfBots");
}
// Allowed only before a model exists. At a table that requires four players, 4 bots pass and 5 are
// refused.
bool TavoOnlineNetworkMessagePrepareGameIn::IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const {
    // Each computer seat gets its app data made here: more of them than the table has seats is no
    // game, and an absurd count would keep the app making them.
    return !state.serverModel && numberOfBots <= state.GetRequiredNumberOfPlayers();
}

void TavoOnlineNetworkMessagePrepareGameOut::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) const {
    b.Set("gameSetup", WriteOrNull(gameSetup, c));
    b.Set("gameScore", WriteOrNull(gameScore, c));
    // This list is not optional, unlike the clients' one in the incoming message: with no bots an
    // empty array is sent.
    b.Set("botAppDataList", WriteAppDataList(botAppDataList));
}
void TavoOnlineNetworkMessagePrepareGameOut::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) {
    if (auto* s = Present(b, "gameSetup")) gameSetup = TavoOnlineNetworkComponentGameSetup::FromJson(*s, c);
    gameScore = ReadScore(b, "gameScore", c);
    if (auto* l = Present(b, "botAppDataList")) botAppDataList = ReadAppDataList(*l);
}

void TavoOnlineNetworkMessageStartGameIn::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) const {
    b.Set("playerIndex", playerIndex);
    b.Set("serverSetup", WriteOrNull(serverSetup));
    b.Set("gameSetup", WriteOrNull(gameSetup, c));
    b.Set("gameScore", WriteOrNull(gameScore, c));
    b.Set("players", WritePlayers(players));
}
void TavoOnlineNetworkMessageStartGameIn::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) {
    playerIndex = b.GetInt("playerIndex");
    if (auto* s = Present(b, "serverSetup"); s && s->isObject())
        serverSetup = TavoOnlineNetworkComponentServerSetup::FromJson(*s);
    if (auto* s = Present(b, "gameSetup"); s && s->isObject())
        gameSetup = TavoOnlineNetworkComponentGameSetup::FromJson(*s, c);
    gameScore = ReadScore(b, "gameScore", c);
    players = ReadPlayers(b, "players");
}
// Checks the content alone; whether the moment is right is left to IsStateAllowed. The order
// matters, since each handle is tested before its IsValid is called.
bool TavoOnlineNetworkMessageStartGameIn::IsMessageValid() const {
    if (playerIndex < 0 || !serverSetup || !serverSetup->IsValid() || !gameSetup || !gameSetup->IsValid() ||
        !gameScore || !gameScore->IsValid() || !players)
        return false;
    // The null test comes first because ReadPlayers leaves null for entries that were not objects.
    return std::all_of(players->begin(), players->end(), [](auto& p) { return p && p->IsValid(); });
}
// A game can start only while the room has no model, so a second start message is refused once a
// model is in place.
bool TavoOnlineNetworkMessageStartGameIn::IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const {
    return !state.serverModel;
}

// The test is the one StartRoundIn uses, so a request to prepare a round and the start of that
// round are accepted in the same state.
bool TavoOnlineNetworkMessagePrepareRoundIn::IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const {
    return BetweenRounds(state);
}

void TavoOnlineNetworkMessagePrepareRoundOut::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) const {
    b.Set("roundState", WriteOrNull(roundState, c));
}
void TavoOnlineNetworkMessagePrepareRoundOut::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) {
    if (auto* r = Present(b, "roundState")) roundState = TavoOnlineNetworkComponentRoundState::FromJson(*r, c);
}

void TavoOnlinNetworkMessageStartRoundIn::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) const {
    b.Set("roundState", WriteOrNull(roundState, c));
}
// The result can be null although the body has a round state, because the component needs a codec
// to create the game's object.
void TavoOnlinNetworkMessageStartRoundIn::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) {
    if (auto* r = Present(b, "roundState"); r && r->isObject())
        roundState = TavoOnlineNetworkComponentRoundState::FromJson(*r, c);
}
bool TavoOnlinNetworkMessageStartRoundIn::IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const {
    return BetweenRounds(state);
}
bool TavoOnlinNetworkMessageStartRoundIn::IsRepeatOfTaken(const TavoOnlineNetworkGameRoomState& state) const {
    // The round the model already plays, dealt from the same seed.
    auto* model = state.serverModel.get();
    // The round input is fetched only when the model has a current round; otherwise there is
    // nothing this message could repeat.
    auto input = model && model->GetCurrentRound() ? model->GetRoundInput() : nullptr;
    // Round number, seed and dealer must all agree. The model's round count is compared directly,
    // without an offset: a count of 3 matches roundNumber 3. A different seed means a different
    // deal, so such a message is not taken for a repeat.
    return input && roundState && input->GetNumberOfRounds() == roundState->roundNumber &&
           input->GetSeed() == roundState->seed && input->GetDealerIndex() == roundState->dealerIndex;
}

void TavoOnlineNetworkMessageRequestNextTurnIn::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec*) const {
    b.Set("immediate", immediate);
}
void TavoOnlineNetworkMessageRequestNextTurnIn::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec*) {
    immediate = b.GetBool("immediate");
}
// Needs a current round but, unlike AwaitsMove, does not ask whether the model is waiting for
// input or whose turn it is.
bool TavoOnlineNetworkMessageRequestNextTurnIn::IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const {
    auto& model = state.serverModel;
    return model && model->HasActiveGame() && model->GetCurrentRound() && state.serverPlayers;
}

void TavoOnlineNetworkMessageSetNextTurnOut::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec*) const {
    b.Set("nextTurnIndex", nextTurnIndex);
    b.Set("nextTurnType", nextTurnType);
}
void TavoOnlineNetworkMessageSetNextTurnOut::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec*) {
    // As in the components, -1 marks a turn index that was not sent.
    nextTurnIndex = b.GetInt("nextTurnIndex", -1);
    nextTurnType = b.GetString("nextTurnType");
}

void TavoOnlineNetworkMessageRoundOverOut::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) const {
    b.Set("gameScore", WriteOrNull(gameScore, c));
}
void TavoOnlineNetworkMessageRoundOverOut::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) {
    gameScore = ReadScore(b, "gameScore", c);
}
void TavoOnlineNetworkMessageGameOverOut::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) const {
    b.Set("gameScore", WriteOrNull(gameScore, c));
}
void TavoOnlineNetworkMessageGameOverOut::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) {
    gameScore = ReadScore(b, "gameScore", c);
}

void TavoOnlineNetworkMessageRequestMoveIn::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec*) const {
    b.Set("moveIndex", moveIndex);
    b.Set("playerIndex", playerIndex);
    b.Set("timer", WriteOrNull(timer));
}
void TavoOnlineNetworkMessageRequestMoveIn::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec*) {
    moveIndex = b.GetInt("moveIndex");
    playerIndex = b.GetInt("playerIndex");
    timer = ReadTimer(b);
}
// Accepts the request only for the very move the local round waits for, which keeps a late request
// for an earlier move from opening it again.
bool TavoOnlineNetworkMessageRequestMoveIn::IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const {
    return AwaitsMove(state, playerIndex, moveIndex);
}
// The buffer is added only when asking about someone else's move. With playerIndex 2, duration
// 10000 and buffer 2000, player 2 gets a total of 10000 and player 0 gets 12000. Although the
// method is const, the first call stamps the shared timer's retrieval time.
TavoOnlineNetworkTimer TavoOnlineNetworkMessageRequestMoveIn::GetTimer(int forPlayerIndex) const {
    if (!timer) return {};
    return timer->GetTimer(forPlayerIndex != playerIndex);
}

// Generates the reader and writer for messages whose only member is a move. A class listed below
// must declare both methods and have a member named "move"; a message that gains a further member
// needs its own pair instead.
#define TAVO_MOVE_FIELDS(CLASS)                                                         \
    void CLASS::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) const { \
        b.Set("move", WriteOrNull(move, c));                                            \
    }                                                                                   \
    void CLASS::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) { move = ReadMove(b, c); }
TAVO_MOVE_FIELDS(TavoOnlineNetworkMessageSendMoveOut)
TAVO_MOVE_FIELDS(TavoOnlineNetworkMessageSendMoveIn)
TAVO_MOVE_FIELDS(TavoOnlineNetworkMessageVerifiedMoveOut)
TAVO_MOVE_FIELDS(TavoOnlineNetworkMessageVerifiedMoveIn)
#undef TAVO_MOVE_FIELDS

bool TavoOnlineNetworkMessageSendMoveIn::IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const {
    // Both indexes come from the move itself, so a move must be present by the time this is asked.
    return AwaitsMove(state, move->playerIndex, move->moveIndex);
}
bool TavoOnlineNetworkMessageVerifiedMoveIn::IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const {
    // Applies the same test as for a sent move. Once the move has been applied the next index has
    // advanced and this fails, which is where IsRepeatOfTaken becomes useful.
    return AwaitsMove(state, move->playerIndex, move->moveIndex);
}
bool TavoOnlineNetworkMessageVerifiedMoveIn::IsRepeatOfTaken(const TavoOnlineNetworkGameRoomState& state) const {
    // The move applied last, while nothing has been applied since.
    auto* round = state.serverModel ? state.serverModel->GetCurrentRound() : nullptr;
    auto& last = state.requests->lastVerifiedMove;
    // After move 14 is applied the next index is 15, so a second copy of move 14 satisfies 15 ==
    // 14 + 1 and equals the stored move. With move 15 applied as well, the index is 16 and the old
    // copy no longer counts as a repeat. A different sourceType does not matter, as EqualsValue
    // skips it.
    return round && last && move && round->GetNextMoveIndex() == move->moveIndex + 1 && last->EqualsValue(move.get());
}

void TavoOnlineNetworkMessageRejectedMoveIn::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) const {
    b.Set("errorCode", errorCode);
    b.Set("move", WriteOrNull(move, c));
}
// The move is read with the same helper as in the other move messages, so it is null when the body
// has none; the error code stands on its own.
void TavoOnlineNetworkMessageRejectedMoveIn::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) {
    errorCode = b.GetInt("errorCode");
    move = ReadMove(b, c);
}

void TavoOnlineNetworkMessageRoundOverIn::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) const {
    b.Set("timer", WriteOrNull(timer));
    b.Set("gameScore", WriteOrNull(gameScore, c));
}
void TavoOnlineNetworkMessageRoundOverIn::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) {
    timer = ReadTimer(b);
    gameScore = ReadScore(b, "gameScore", c);
}
// The local model must already have finished the round: while it is still playing, this message
// does not fit the state.
bool TavoOnlineNetworkMessageRoundOverIn::IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const {
    return BetweenRounds(state);
}
// Goes by the room's flag and not by content, so a second announcement counts as a repeat even if
// its score or timer differs.
bool TavoOnlineNetworkMessageRoundOverIn::IsRepeatOfTaken(const TavoOnlineNetworkGameRoomState& state) const {
    return state.requests->roundEndAnnounced;
}
// The round pause is shown without the buffer. When no timer was sent, a default timer is
// returned, so callers need no null check.
TavoOnlineNetworkTimer TavoOnlineNetworkMessageRoundOverIn::GetTimer() const {
    return timer ? timer->GetTimer(false) : TavoOnlineNetworkTimer{};
}
// Changes the message's own timer, so later GetTimer calls see the shorter duration too until
// GetOriginalTimer restores it.
TavoOnlineNetworkTimer TavoOnlineNetworkMessageRoundOverIn::GetShortenedTimer(int subtraction) {
    if (!timer) return {};
    // The duration in force is kept before the cut; without this line GetOriginalTimer would have
    // nothing to put back.
    originalDuration = timer->duration;
    // Subtracts in 64 bits and then clamps, so a large subtraction cannot wrap. 15000 less 4000
    // gives 11000, and 15000 less 20000 gives 0, not a negative duration.
    timer->duration = static_cast<int>(std::clamp(int64_t{timer->duration} - subtraction, int64_t{0}, INT_MAX_64));
    return timer->GetTimer(false);
}
TavoOnlineNetworkTimer TavoOnlineNetworkMessageRoundOverIn::GetOriginalTimer() {
    if (!timer) return {};
    // A negative value means that no duration has been kept, and the timer is used as it stands.
    // Restoring the duration does not restart the countdown: begin and the retrieval marks are
    // untouched, so time already passed still counts.
    if (originalDuration >= 0) timer->duration = originalDuration;
    return timer->GetTimer(false);
}

void TavoOnlineNetworkMessageReadyForRoundOut::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec*) const {
    b.Set("sourceType", sourceType);
}
void TavoOnlineNetworkMessageReadyForRoundOut::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec*) {
    sourceType = b.GetString("sourceType");
}

void TavoOnlineNetworkMessageReadyStatusIn::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec*) const {
    b.Set("readyIndexes", IntArray(readyIndexes));
}
void TavoOnlineNetworkMessageReadyStatusIn::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec*) {
    // The list is replaced as a whole. A body without the key therefore clears earlier entries
    // instead of leaving them.
    readyIndexes = ReadIntArray(b, "readyIndexes");
}
// Ready marks concern the pause before the next round, so they are refused while a round is being
// played.
bool TavoOnlineNetworkMessageReadyStatusIn::IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const {
    return BetweenRounds(state);
}

void TavoOnlineNetworkMessageGameOverIn::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) const {
    b.Set("gameScore", WriteOrNull(gameScore, c));
}
void TavoOnlineNetworkMessageGameOverIn::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) {
    gameScore = ReadScore(b, "gameScore", c);
}
// The end of the game is accepted only between rounds and while the model still has an active
// game, so the last round has to be finished locally first.
bool TavoOnlineNetworkMessageGameOverIn::IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const {
    return BetweenRounds(state);
}

void TavoOnlineNetworkMessageUpdateStatusIn::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec*) const {
    b.Set("playerIndex", playerIndex);
    b.Set("hostIndex", hostIndex);
    b.Set("botIndexes", IntArray(botIndexes));
    b.Set("readyIndexes", IntArray(readyIndexes));
}
// Both index lists are replaced even when their keys are missing, in which case they become empty.
// The message is a full picture of the room's seats, not a list of changes.
void TavoOnlineNetworkMessageUpdateStatusIn::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec*) {
    playerIndex = b.GetInt("playerIndex");
    hostIndex = b.GetInt("hostIndex");
    botIndexes = ReadIntArray(b, "botIndexes");
    readyIndexes = ReadIntArray(b, "readyIndexes");
}

// Carries what StartGameIn carries plus the round state, so one message can describe a game that
// is already under way.
void TavoOnlineNetworkMessageSendStateIn::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) const {
    b.Set("playerIndex", playerIndex);
    b.Set("serverSetup", WriteOrNull(serverSetup));
    b.Set("gameSetup", WriteOrNull(gameSetup, c));
    b.Set("roundState", WriteOrNull(roundState, c));
    b.Set("gameScore", WriteOrNull(gameScore, c));
    b.Set("players", WritePlayers(players));
}
void TavoOnlineNetworkMessageSendStateIn::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec* c) {
    playerIndex = b.GetInt("playerIndex");
    if (auto* s = Present(b, "serverSetup"); s && s->isObject())
        serverSetup = TavoOnlineNetworkComponentServerSetup::FromJson(*s);
    if (auto* s = Present(b, "gameSetup"); s && s->isObject())
        gameSetup = TavoOnlineNetworkComponentGameSetup::FromJson(*s, c);
    // The round state stays null when the body has none, or when no codec can build it, so a
    // reader must allow for a state without a round.
    if (auto* r = Present(b, "roundState"); r && r->isObject())
        roundState = TavoOnlineNetworkComponentRoundState::FromJson(*r, c);
    gameScore = ReadScore(b, "gameScore", c);
    players = ReadPlayers(b, "players");
}

void TavoOnlineNetworkMessageRequestStatusOut::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec*) const {
    b.Set("code", code);
    b.Set("alwaysSendState", alwaysSendState);
    b.Set("clientStatus", WriteOrNull(clientStatus));
}
void TavoOnlineNetworkMessageRequestStatusOut::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec*) {
    code = b.GetInt("code");
    alwaysSendState = b.GetBool("alwaysSendState");
    // Gives null when the body has no status object, which keeps a missing status apart from one
    // whose members are all zero.
    clientStatus = ReadStatus(b);
}

void TavoOnlineNetworkMessageRejectOut::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec*) const {
    b.Set("errorCode", errorCode);
    b.Set("clientStatus", WriteOrNull(clientStatus));
}
void TavoOnlineNetworkMessageRejectOut::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec*) {
    errorCode = b.GetInt("errorCode");
    // The status goes with the error code so that the receiver can see where the client stood when
    // it refused the message.
    clientStatus = ReadStatus(b);
}

void TavoOnlineNetworkMessageRejectedMessageIn::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec*) const {
    b.Set("errorCode", errorCode);
    b.Set("message", message);
}
void TavoOnlineNetworkMessageRejectedMessageIn::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec*) {
    errorCode = b.GetInt("errorCode");
    // The refused message is carried as text and is not parsed here.
    message = b.GetString("message");
}

void TavoOnlineNetworkMessageTerminateIn::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec*) const {
    b.Set("errorCode", errorCode);
}
void TavoOnlineNetworkMessageTerminateIn::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec*) {
    errorCode = b.GetInt("errorCode");
}

// Generates identical readers and writers for the two emote directions, which keeps their keys in
// step. A class listed below must declare both methods and the three members used here.
#define TAVO_EMOTE_FIELDS(CLASS)                                                      \
    void CLASS::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec*) const { \
        b.Set("playerIndex", playerIndex);                                            \
        b.Set("emoteId", emoteId);                                                    \
        b.Set("emoteName", emoteName);                                                \
    }                                                                                 \
    void CLASS::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec*) {  \
        playerIndex = b.GetInt("playerIndex");                                        \
        emoteId = b.GetInt("emoteId");                                                \
        emoteName = b.GetString("emoteName");                                         \
    }
TAVO_EMOTE_FIELDS(TavoOnlineNetworkMessageEmoteOut)
TAVO_EMOTE_FIELDS(TavoOnlineNetworkMessageEmoteIn)
#undef TAVO_EMOTE_FIELDS

namespace {
// Lists the body's members one per line under the name and title, then appends the base printout.
// Strings are shown bare and other values as JSON: members a = "x" and n = 3 give "- a: x" and "-
// n: 3". A body that is not an object adds no lines.
std::string GenericPrint(const TavoOnlineNetworkMessage& m, const std::string& title, const JsonValue& body,
                         const std::string& base) {
    std::string text = m.GetMessageName() + " : " + title;
    if (body.isObject())
        for (auto& [key, value] : body.object())
            text += "\n- " + key + ": " + (value.isString() ? value.AsString() : value.Dump());
    return text + "\n" + base;
}
}  // namespace

// Besides the fields, this generates a GetPrintString that calls the base version by its qualified
// name; an unqualified call would reach the override again and recurse without end. The body is
// replaced only by an object, so any other value leaves messageBody as it was.
#define TAVO_GENERIC_FIELDS(CLASS)                                                                              \
    void CLASS::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec*) const {                           \
        b.Set("messageTitle", messageTitle);                                                                    \
        b.Set("messageBody", messageBody);                                                                      \
    }                                                                                                           \
    void CLASS::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec*) {                            \
        messageTitle = b.GetString("messageTitle");                                                             \
        if (auto* m = Present(b, "messageBody"); m && m->isObject()) messageBody = *m;                          \
    }                                                                                                           \
    std::string CLASS::GetPrintString(const TavoIOnlineNetworkBodyCodec* codec) const {                         \
        return GenericPrint(*this, messageTitle, messageBody, TavoOnlineNetworkMessage::GetPrintString(codec)); \
    }
TAVO_GENERIC_FIELDS(TavoOnlineNetworkMessageGenericOut)
TAVO_GENERIC_FIELDS(TavoOnlineNetworkMessageGenericIn)
#undef TAVO_GENERIC_FIELDS

void TavoOnlineNetworkMessagePingIn::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec*) const {
    b.Set("pingInterval", pingInterval);
    b.Set("pingTimestamp", pingTimestamp);
}
void TavoOnlineNetworkMessagePingIn::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec*) {
    pingInterval = b.GetInt("pingInterval");
    // Read as a 64-bit number, unlike the interval, so that a millisecond timestamp, which does
    // not fit into an int, keeps its full value.
    pingTimestamp = b.GetLong("pingTimestamp");
}
// Uses the same keys and widths as the ping, so the values of a ping can be sent back unchanged. A
// change to one of the two messages has to be made in the other as well.
void TavoOnlineNetworkMessagePongOut::WriteFields(JsonValue& b, const TavoIOnlineNetworkBodyCodec*) const {
    b.Set("pingInterval", pingInterval);
    b.Set("pingTimestamp", pingTimestamp);
}
void TavoOnlineNetworkMessagePongOut::ReadFields(const JsonValue& b, const TavoIOnlineNetworkBodyCodec*) {
    pingInterval = b.GetInt("pingInterval");
    pingTimestamp = b.GetLong("pingTimestamp");
}
