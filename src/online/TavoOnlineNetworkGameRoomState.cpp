/*
 * Keeps what the app knows about its room: the seats, a local game model built from server data,
 * and the timers of open requests. Setup, score and round components are turned into a model by
 * loading the game and replaying the round's moves. Outgoing moves are tried on a rebuilt copy
 * first, which tells whose turn follows without changing `serverModel`. Timers live in a separate
 * requests object, so that they can be stopped together or, between turns, with the bot promotion
 * timer kept. The ticket is written to and read from JSON under matching keys.
 */
#include "online/TavoOnlineNetworkGameRoomState.h"

#include <algorithm>

#include "cardtable/model/TavoModelLists.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"

// ---- Requests ----

TavoOnlineNetworkGameRoomStateRequests::~TavoOnlineNetworkGameRoomStateRequests() {
    // The timers are shared objects, so they are stopped here rather than merely released; another
    // holder could otherwise keep one running.
    if (openAutomatedTimer) openAutomatedTimer->Stop();
    if (openBotPromotionFailureTimer) openBotPromotionFailureTimer->Stop();
}

// Looks at the automated timer only; a running bot promotion timer does not count as waiting.
bool TavoOnlineNetworkGameRoomStateRequests::IsWaitingOnAnOpenTimedRequest() const {
    // A timer that has fired stays held until the next turn replaces it; it no longer waits.
    return openAutomatedTimer && openAutomatedTimer->currentState() != KivoTimerBase::States::Stop;
}

// Takes milliseconds and hands seconds to the timer: 2500 becomes 2.5, and a negative time becomes
// 0. The timer is already started when it is returned, and an empty `completion` is allowed.
Shared<KivoCountdownTimer> TavoOnlineNetworkGameRoomStateRequests::StartTimer(float ms,
                                                                              std::function<void()> completion) {
    auto timer = MakeShared<KivoCountdownTimer>(
        std::max(0.0f, ms / 1000.0f), KivoTimerBase::OnTimerCompleteCallback::Unowned([completion](KivoTimerBase&) {
            if (completion) completion();
        }));
    timer->Start();
    return timer;
}

void TavoOnlineNetworkGameRoomStateRequests::StartAutomatedTimer(float ms, std::function<void()> completion) {
    // The previous timer is stopped before its slot is reused. Overwriting the slot alone would
    // lose the handle needed to stop it.
    DeleteAutomatedTimer();
    openAutomatedTimer = StartTimer(ms, std::move(completion));
}
void TavoOnlineNetworkGameRoomStateRequests::DeleteAutomatedTimer() {
    if (openAutomatedTimer) openAutomatedTimer->Stop();
    openAutomatedTimer = nullptr;
}
// Held in a slot of its own, so starting or deleting an automated timer leaves it running.
void TavoOnlineNetworkGameRoomStateRequests::StartBotPromotionFailureTimer(float ms, std::function<void()> completion) {
    DeleteBotPromotionFailureTimer();
    openBotPromotionFailureTimer = StartTimer(ms, std::move(completion));
}
void TavoOnlineNetworkGameRoomStateRequests::DeleteBotPromotionFailureTimer() {
    if (openBotPromotionFailureTimer) openBotPromotionFailureTimer->Stop();
    openBotPromotionFailureTimer = nullptr;
}
// With `onlyGameplayRequests` true, the bot promotion timer goes on running.
void TavoOnlineNetworkGameRoomStateRequests::Clear(bool onlyGameplayRequests) {
    DeleteAutomatedTimer();
    if (!onlyGameplayRequests) DeleteBotPromotionFailureTimer();
}

// ---- Room state ----

TavoOnlineNetworkGameRoomState::TavoOnlineNetworkGameRoomState() { ResetRequests(); }
TavoOnlineNetworkGameRoomState::~TavoOnlineNetworkGameRoomState() = default;

// False covers more than a different state: it is also the answer when there is no player list,
// when the own seat is not in it, or when its entry is null. A false result therefore does not
// prove that the seat has another role.
bool TavoOnlineNetworkGameRoomState::OwnSeatIs(const char* state) const {
    if (!serverPlayers) return false;
    auto it = serverPlayers->find(serverPlayerIndex);
    return it != serverPlayers->end() && it->second && it->second->state == state;
}

// An empty result can mean that no seat is a bot or that no player list is known yet.
std::vector<int> TavoOnlineNetworkGameRoomState::botIndexes() const {
    std::vector<int> out;
    if (!serverPlayers) return out;
    for (auto& [seat, player] : *serverPlayers)
        if (player && player->state == PLAYER_STATE_BOT) out.push_back(seat);
    return out;
}

// The own index is taken over even when no list comes with it, and the seats known so far then
// stay. A list that is present but empty does replace them with an empty map. If two entries carry
// the same index, the later one wins.
void TavoOnlineNetworkGameRoomState::SetPlayers(int ownIndex, const std::optional<TavoOnlinePlayerList>& players) {
    serverPlayerIndex = ownIndex;
    if (!players) return;
    PlayerMap map;
    for (auto& p : *players)
        if (p) map[p->playerIndex] = p;
    serverPlayers = std::move(map);
}

// Placeholder seats are made only when there is no map at all; with four required players these
// are seats 0 to 3. An existing map, even an empty one, keeps its seats and only has their states
// updated.
void TavoOnlineNetworkGameRoomState::UpdateServerPlayers(int hostIndex, const std::vector<int>& bots) {
    if (!serverPlayers) {
        PlayerMap map;
        for (int i = 0; i < GetRequiredNumberOfPlayers(); ++i) {
            auto p = MakeShared<TavoOnlineNetworkMessagePlayer>();
            p->playerIndex = i;
            p->appData = MakeShared<TavoOnlineNetworkMessagePlayerAppData>();
            map[i] = p;
        }
        serverPlayers = std::move(map);
    }
    UpdateServerPlayerStates(*serverPlayers, hostIndex, bots);
}

// Overwrites the state of each non-null player. With host 0 and bots {2, 3}, seat 0 becomes host,
// seat 1 client, and seats 2 and 3 bots. The host test comes first, so a host index that also
// appears among the bots stays host. Indexes without a seat in the map are ignored.
void TavoOnlineNetworkGameRoomState::UpdateServerPlayerStates(PlayerMap& players, int hostIndex,
                                                              const std::vector<int>& bots) {
    for (auto& [seat, player] : players) {
        if (!player) continue;
        if (seat == hostIndex)
            player->state = PLAYER_STATE_HOST;
        else if (std::find(bots.begin(), bots.end(), seat) != bots.end())
            player->state = PLAYER_STATE_BOT;
        else
            player->state = PLAYER_STATE_CLIENT;
    }
}

namespace {
// Keeps the order of the inputs, which matters because the round is rebuilt by replaying them.
TavoModelInputList<TavoIModelInput> ToList(const std::vector<Shared<TavoIModelInput>>& inputs) {
    TavoModelInputList<TavoIModelInput> list;
    for (auto& i : inputs) list.Add(i);
    return list;
}
}  // namespace

void TavoOnlineNetworkGameRoomState::GenerateAndSetNewModel(
    const Shared<TavoOnlineNetworkComponentGameSetup>& gameSetup,
    const Shared<TavoOnlineNetworkComponentGameScore>& gameScore,
    const Shared<TavoOnlineNetworkComponentRoundState>& roundState) {
    // No setup means no game, so the old model is dropped rather than left to answer for a game
    // that no longer applies.
    if (!gameSetup) {
        serverModel.reset();
        return;
    }
    // Read before `serverModel` is replaced. Logging is off while the game loads and the moves are
    // replayed, then goes back to the previous model's setting, or to on when there was none.
    bool traced = !serverModel || serverModel->DoesTraceLogs();
    auto model = MakeAGameModelInstance();
    model->ToggleLogs(false);
    model->LoadGame(CreateGameInputFromMessage(gameSetup, gameScore));
    // Set before the round input is generated, so whatever GenerateNextRoundInput reads from
    // `serverModel` belongs to the new game. Without a round state, the model is left with just
    // the game loaded.
    serverModel = model;
    if (roundState) {
        // The round state is wrapped in a start message because that is the form
        // GenerateNextRoundInput takes.
        TavoOnlinNetworkMessageStartRoundIn start;
        start.roundState = roundState;
        auto roundInput = GenerateNextRoundInput(start);
        model->LoadRoundWithInput(roundInput, ToList(roundState->GetMoveInputs()));
    }
    model->ToggleLogs(traced);
}

// Builds a second model from copies of the game and round inputs, then replays the moves played so
// far with `input` at the end: after 5 moves, the copy replays 6. The caller must have made sure
// that `serverModel` and its current round exist, since a null pointer is not caught here. An
// exception during loading or replay is logged and gives null.
std::shared_ptr<TavoIModelGame> TavoOnlineNetworkGameRoomState::CopyModelWithMove(
    const Shared<TavoIModelInput>& input) {
    try {
        auto copy = MakeAGameModelInstance();
        copy->ToggleLogs(false);
        auto gameInput = MakeAGameInputInstance();
        gameInput->PopulateWithData(*serverModel->GetGameInput());
        copy->LoadGame(gameInput);
        auto roundInput = MakeARoundInputInstance();
        roundInput->PopulateWithData(*serverModel->GetRoundInput());
        TavoModelInputList<TavoIModelInput> moves;
        auto& played = serverModel->GetCurrentRound()->GetAllInputs();
        for (int i = 0; i < played.Count(); ++i) moves.Add(played.GetAtIndex(i));
        moves.Add(input);
        copy->LoadRoundWithInput(roundInput, moves);
        return copy;
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
        return nullptr;
    }
}

// Returns false only when the move could not be replayed. Having no model, no current round or a
// finished round counts as success with index -1 and an empty type, and so does a move after which
// the game waits for nobody.
bool TavoOnlineNetworkGameRoomState::NextTurnAfterMove(const Shared<TavoIModelInput>& input, int& nextIndex,
                                                       std::string& nextType) {
    nextIndex = -1;
    nextType.clear();
    if (!serverModel || !serverModel->GetCurrentRound() || serverModel->GetCurrentRound()->IsRoundOver()) return true;
    auto copy = CopyModelWithMove(input);
    if (!copy) return false;
    if (copy->IsWaitingForInput()) {
        nextIndex = copy->GetCurrentRound()->GetWaitingForInputPlayerIndex();
        nextType = GetWaitingForTurnType(copy.get());
    }
    return true;
}

// Returns null when the move cannot be replayed, so the caller must check before sending. The next
// turn comes from the copy, but `moveIndex` comes from `serverModel`, which has not taken the move
// yet. Without a model, the move gets next turn -1, an empty type and move index 0.
Shared<TavoOnlineNetworkComponentMove> TavoOnlineNetworkGameRoomState::CreateMoveFromInput(
    const Shared<TavoIModelInput>& input, int playerIndex, const std::string& sourceType) {
    int nextIndex = -1;
    std::string nextType;
    if (!NextTurnAfterMove(input, nextIndex, nextType)) return nullptr;
    auto move = MakeShared<TavoOnlineNetworkComponentMove>();
    move->nextTurnIndex = nextIndex;
    move->nextTurnType = nextType;
    move->playerIndex = playerIndex;
    auto* round = serverModel ? serverModel->GetCurrentRound() : nullptr;
    move->moveIndex = round ? round->GetNextMoveIndex() : 0;
    move->moveInput = input;
    move->sourceType = sourceType;
    return move;
}

// Takes the model as an argument so that it serves both `serverModel` and the trial copy. The type
// is known only while the round's last action is a wait for input; otherwise the result is empty.
std::string TavoOnlineNetworkGameRoomState::GetWaitingForTurnType(const TavoIModelGame* model) const {
    auto* round = model ? model->GetCurrentRound() : nullptr;
    if (!round) return {};
    auto waiting = round->GetLastAction().As<TavoIModelActionWaitingForInput>();
    return waiting ? GetStringForTurnType(waiting->GetWaitingForType()) : std::string();
}

// Each part is filled in only if its source exists, and the remaining fields keep the defaults of
// a new status.
Shared<TavoOnlineNetworkComponentGameRoomStatus> TavoOnlineNetworkGameRoomState::GenerateGameRoomStatus() {
    auto status = MakeShared<TavoOnlineNetworkComponentGameRoomStatus>();
    if (serverModel)
        if (auto score = CreateGameScoreComponent(serverModel->GetGameInput()))
            status->roundScored = score->roundScored;
    if (auto round = GetCurrentRoundStateComponent()) {
        status->roundNumber = round->roundNumber;
        // The number of moves made so far, which is also the zero-based index of the next one:
        // after 5 moves this is 5.
        status->moveIndex = static_cast<int>(round->GetMoveInputs().size());
    }
    if (serverModel && serverModel->GetCurrentRound()) {
        auto* round = serverModel->GetCurrentRound();
        status->nextTurnIndex = round->IsWaitingForInput() ? round->GetWaitingForInputPlayerIndex() : -1;
        status->nextTurnType = GetWaitingForTurnType(serverModel.get());
    }
    return status;
}

void TavoOnlineNetworkGameRoomState::ResetRequests() {
    // `requests` is still null when the constructor calls this, hence the test.
    if (requests) requests->Clear(false);
    requests = std::make_unique<TavoOnlineNetworkGameRoomStateRequests>();
}

// Replaces the requests object but carries the bot promotion timer over. The timer has to be moved
// out before the old object is destroyed, because its destructor stops the timers it still holds.
void TavoOnlineNetworkGameRoomState::ResetGameplayRequests() {
    auto fresh = std::make_unique<TavoOnlineNetworkGameRoomStateRequests>();
    if (requests) {
        requests->DeleteAutomatedTimer();
        fresh->openBotPromotionFailureTimer = std::move(requests->openBotPromotionFailureTimer);
    }
    requests = std::move(fresh);
}

void TavoOnlineNetworkGameRoomState::DeleteAll() {
    // Requests go first, so their timers are stopped before the model and seats are cleared. A
    // new, empty requests object takes their place, and `requests` does not stay null.
    ResetRequests();
    // 0 is also a real seat, so it does not mark the absence of one; the missing `serverPlayers`
    // does that.
    serverPlayerIndex = 0;
    serverModel.reset();
    serverPlayers.reset();
    serverSetup = nullptr;
}

// ---- Ticket ----

JsonValue TavoOnlineNetworkGameRoomTicket::ToJson() const {
    // The keys must match those in FromJson letter for letter, including `roomID` and `sessionID`
    // with their capital D; a new field has to be added in both places. Because the session ID is
    // written too, a ticket read back can rejoin its room.
    JsonValue out = JsonValue::MakeObject();
    out.Set("serverEndpoint", serverEndpoint);
    out.Set("roomID", roomID);
    out.Set("sessionID", sessionID);
    out.Set("entityId", entityId);
    out.Set("matchId", matchId);
    out.Set("playerIdx", playerIdx);
    out.Set("numPlayersConnected", numPlayersConnected);
    out.Set("parameters", parameters);
    out.Set("maximumReconnectionMs", maximumReconnectionMs);
    out.Set("lastActiveTimestamp", lastActiveTimestamp);
    out.Set("timersExpiredSinceLastRoundStart", timersExpiredSinceLastRoundStart);
    out.Set("appReadyForRoundTimestamp", appReadyForRoundTimestamp);
    out.Set("serverRoundStartedTimestamp", serverRoundStartedTimestamp);
    out.Set("hasEntryForNextRound", hasEntryForNextRound);
    out.Set("hasReceivedOnGameWonAfterGameCompleted", hasReceivedOnGameWonAfterGameCompleted);
    out.Set("consentedLeaveOfGameRoom", consentedLeaveOfGameRoom);
    return out;
}

TavoOnlineNetworkGameRoomTicket TavoOnlineNetworkGameRoomTicket::FromJson(const JsonValue& j) {
    TavoOnlineNetworkGameRoomTicket t;
    t.serverEndpoint = j.GetString("serverEndpoint");
    t.roomID = j.GetString("roomID");
    t.sessionID = j.GetString("sessionID");
    t.entityId = j.GetString("entityId");
    t.matchId = j.GetString("matchId");
    t.playerIdx = j.GetInt("playerIdx");
    t.numPlayersConnected = j.GetInt("numPlayersConnected");
    // A missing value, or one that is not an object, leaves the default parameters of a new ticket
    // in place.
    if (j["parameters"].isObject()) t.parameters = j["parameters"];
    // The reconnection limit and the timestamps are read with GetLong, the counters with GetInt. A
    // narrower read could cut off a large value.
    t.maximumReconnectionMs = j.GetLong("maximumReconnectionMs");
    t.lastActiveTimestamp = j.GetLong("lastActiveTimestamp");
    t.timersExpiredSinceLastRoundStart = j.GetInt("timersExpiredSinceLastRoundStart");
    t.appReadyForRoundTimestamp = j.GetLong("appReadyForRoundTimestamp");
    t.serverRoundStartedTimestamp = j.GetLong("serverRoundStartedTimestamp");
    t.hasEntryForNextRound = j.GetBool("hasEntryForNextRound");
    t.hasReceivedOnGameWonAfterGameCompleted = j.GetBool("hasReceivedOnGameWonAfterGameCompleted");
    t.consentedLeaveOfGameRoom = j.GetBool("consentedLeaveOfGameRoom");
    return t;
}
