/*
 * Runs the app's side of an online game: it queues what the game runner asks for, plays it out on
 * the local model and table one request at a time, and sends back moves and ready marks.
 * `SendRequest` appends, `CheckRequests` takes from the front, and `HandleRequest` makes a request
 * current and picks its handler. A handled request usually stays current, holding back the queue,
 * until the table unblocks it. Server and app number the seats differently, so `SetAppPlayers`
 * must build the seat maps before seats are converted. When the two sides drift apart,
 * `ReloadRoundWithNewInput` drops the queue and rebuilds from the server's state.
 */
#include "online/TavoOnlineAppAttachment.h"

#include <typeinfo>

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/logic/TavoIPlayer.h"
#include "cardtable/manager/TavoAvatarManager.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/host/Application.h"
#include "goals/rewards/TavoUnlockableReward.h"
#include "goals/rewards/TavoUnlockableRewardsManager.h"
#include "online/TavoIOnlineGameLogic.h"
#include "online/TavoOnlineAnalyticsKeys.h"
#include "online/TavoOnlineGameManager.h"
#include "online/TavoOnlineGameServiceDataManager.h"
#include "online/TavoOnlineGameUIManager.h"
#include "online/TavoOnlineNetworkGameRoom.h"
#include "online/TavoOnlineNetworkGameRunner.h"
#include "online/TavoOnlineNetworkHandler.h"
#include "services/notifications/KivoSmartNotificationConfiguration.h"
#include "services/notifications/KivoSmartNotificationScheduler.h"
#include "social/avatars/TavoOnlineAvatarData.h"
#include "social/emotes/TavoEmoteConfiguration.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/TavoEmoteRequest.h"

namespace {
// The reward channel in which the user's own unlocked trophy is looked up.
constexpr const char* TROPHY_CHANNEL = "TavoAvatarTrophy";

// Gives null for a null request as well as for another type. The result is borrowed from the
// shared pointer and is good only while that request is held.
template <class T>
T* As(const std::shared_ptr<TavoOnlineAppRequest>& request) {
    return dynamic_cast<T*>(request.get());
}

// False for a null request, so callers can test `currentRequest` without checking it first. A
// derived type also matches.
template <class T>
bool Is(const std::shared_ptr<TavoOnlineAppRequest>& request) {
    return dynamic_cast<T*>(request.get()) != nullptr;
}

// `typeid` on the dereferenced object gives the concrete request type, which is why null is
// handled first. With the usual GCC and Clang naming, a class Foo comes out as "3Foo" and is
// trimmed to "Foo".
std::string ClassName(const TavoOnlineAppRequest* request) {
    if (!request) return "null";
    std::string name = typeid(*request).name();
    // The mangled name carries its length first.
    size_t start = name.find_first_not_of("0123456789");
    return start == std::string::npos ? name : name.substr(start);
}

// The same trimming for model objects. Passing the object by reference keeps its concrete type
// when the class is polymorphic, so the log names the actual action.
template <class T>
std::string ClassNameOf(const T& object) {
    std::string name = typeid(object).name();
    size_t start = name.find_first_not_of("0123456789");
    return start == std::string::npos ? name : name.substr(start);
}

// Looked up on each use and possibly null, so callers check the result before touching it.
Ref<TavoOnlineGameManager> Manager() { return TavoOnlineGameManager::instance(); }

TavoAvatarManager* AvatarManager() {
    TavoGameManager* game = TavoGameManager::tavoInstance();
    return game ? game->GetSubManager<TavoAvatarManager>() : nullptr;
}

// Two decimals, the form in which the analytics keys expect seconds.
std::string N2(double value) { return Format("{0:N2}", value); }
}  // namespace

// The handler may be null. Logging, the ticket and the runner are all reached through it, and each
// use tests for it or for something obtained through it.
TavoOnlineAppAttachment::TavoOnlineAppAttachment(TavoOnlineNetworkHandler* handler) : networkHandler(handler) {}

TavoOnlineAppAttachment::~TavoOnlineAppAttachment() = default;

// Asked of the game logic on every call instead of being cached, so a model replaced by the logic
// is picked up. Null when there is no logic or no model.
TavoIModelGame* TavoOnlineAppAttachment::appModel() {
    TavoIOnlineGameLogic* logic = gameLogic();
    return logic ? logic->GetAppModelForOnline() : nullptr;
}

void TavoOnlineAppAttachment::Log(const std::string& text) const {
    if (networkHandler) networkHandler->Log(text);
}

// Errors still reach the general logger when there is no handler, whereas `Log` drops its text in
// that case.
void TavoOnlineAppAttachment::LogError(const std::string& text) const {
    if (networkHandler)
        networkHandler->LogError(text);
    else
        KivoLogger::LogError(text);
}

// The ticket holds the timestamps, the ready entry and the expired timer count used below. It is
// borrowed and may be null, in which case those records are skipped.
TavoOnlineNetworkGameRoomTicket* TavoOnlineAppAttachment::GetTicket() const {
    return networkHandler ? networkHandler->GetGameRoomTicket() : nullptr;
}

// ---- the request queue

void TavoOnlineAppAttachment::SendRequest(std::shared_ptr<TavoOnlineAppRequest> request) {
    // Keeps null entries out of the queue, since `HandleRequest` dereferences what it is given.
    if (!request) return;
    Log("Send request " + ClassName(request.get()));
    requestQueue.push_back(std::move(request));
    // With nothing blocking, the handler runs inside this call, so the table may already have
    // changed when `SendRequest` returns.
    CheckRequests();
}

// Covers the request being worked on as well as those waiting. `HandleRequest` sets
// `currentRequest` before calling a handler, so a request also counts as open during its own
// handling.
bool TavoOnlineAppAttachment::HasOpenRequest(const std::function<bool(const TavoOnlineAppRequest&)>& predicate) {
    if (currentRequest && predicate(*currentRequest)) return true;
    for (const auto& request : requestQueue)
        if (request && predicate(*request)) return true;
    return false;
}

// Takes requests in arrival order until one stays current. Suppose a game, a round and a move
// request are queued with nothing current: the game handler leaves nothing current, so the round
// follows in the same loop. If the round then stays current and does not complete on new requests,
// the move request waits.
void TavoOnlineAppAttachment::CheckRequests() {
    while (!requestQueue.empty()) {
        // A request that gives way to newer ones is finished only here, when another is actually
        // waiting behind it.
        if (currentRequest && currentRequest->WillCompleteOnNewRequest()) ClearCurrentRequest();
        if (currentRequest) {
            Log(Format("check requested blocked by {0} (queue: {1})", ClassName(currentRequest.get()),
                       std::to_string(requestQueue.size())));
            return;
        }
        // Moved out and popped before handling, because the handler may call back into this method
        // or clear the queue.
        std::shared_ptr<TavoOnlineAppRequest> next = std::move(requestQueue.front());
        requestQueue.pop_front();
        HandleRequest(std::move(next));
    }
}

void TavoOnlineAppAttachment::ClearCurrentRequest() {
    // Must run before the reset: it reads the request's type and runner from `currentRequest`.
    SendReadyForNextTurn();
    currentRequest.reset();
}

// Picks a handler by the request's type. A handler returns false when it could not carry the
// request out, and an unknown type counts as the same failure. The `request` parameter keeps the
// object alive, so the references handed to handlers stay good even when one of them resets
// `currentRequest`.
void TavoOnlineAppAttachment::HandleRequest(std::shared_ptr<TavoOnlineAppRequest> request) {
    // Set before the handler runs, since the handlers and the table calls they make look at
    // `currentRequest`.
    currentRequest = request;
    Log("Handle Request " + ClassName(request.get()));
    bool handled = false;
    if (Is<TavoOnlineAppRequestIncrementModel>(request))
        handled = HandleRequestIncrementModel();
    else if (auto* newInput = As<TavoOnlineAppRequestNewInput>(request))
        handled = HandleRequestNewInput(*newInput);
    else if (auto* game = As<TavoOnlineAppRequestReceivedGame>(request))
        handled = HandleRequestReceivedGame(*game);
    else if (auto* input = As<TavoOnlineAppRequestReceivedInput>(request))
        handled = HandleRequestReceivedInput(*input);
    else if (auto* round = As<TavoOnlineAppRequestReceivedRound>(request))
        handled = HandleRequestReceivedRound(*round);
    else if (auto* roundComplete = As<TavoOnlineAppRequestRoundComplete>(request))
        handled = HandleRequestRoundComplete(*roundComplete);
    else if (auto* gameComplete = As<TavoOnlineAppRequestGameComplete>(request))
        handled = HandleRequestGameComplete(*gameComplete);
    else if (auto* open = As<TavoOnlineAppRequestOpen>(request))
        handled = HandleRequestOpen(*open);
    else
        LogError("GAMEATTACH: Handle unknown app request from game runner");
    // Success does not finish the request. Most stay current until the table reports that it is
    // done through one of the unblocking calls.
    if (handled) return;
    // Only the request that failed is dropped: a handler may have replaced it already.
    if (currentRequest == request) ClearCurrentRequest();
    // Sent even when the failed request is no longer the current one, so that the runner learns of
    // it in either case.
    if (request->gameRunner) request->gameRunner->SendRequestStatus(true, STATUS_CODE_HANDLER_FAILED);
}

// Finishes the current request whatever its type and starts the next. Clearing may first tell the
// server that the app is ready for the next turn.
void TavoOnlineAppAttachment::UnBlockCurrentRequest() {
    Log("Trigger new request");
    ClearCurrentRequest();
    CheckRequests();
}

// The guarded form of `UnBlockCurrentRequest`. It refuses while a move is still awaited or the
// players are still between rounds, since dropping the request then would lose the answer it waits
// for. Without a model there is nothing to test and it goes ahead.
void TavoOnlineAppAttachment::UnBlockCurrentRequestWithConditions() {
    TavoIModelGame* model = appModel();
    // An open request waits for a move just as a new-input request does, so both are held while
    // the model wants input.
    if ((Is<TavoOnlineAppRequestNewInput>(currentRequest) || Is<TavoOnlineAppRequestOpen>(currentRequest)) && model &&
        model->IsWaitingForInput()) {
        LogError("GAMEATTACH: Improperly triggering next action while waiting for input.");
        return;
    }
    if (Is<TavoOnlineAppRequestRoundComplete>(currentRequest) && model && model->IsBetweenRounds()) {
        LogError("GAMEATTACH: Improperly triggering next action while waiting for ready up.");
        return;
    }
    UnBlockCurrentRequest();
}

// Goes past the between-rounds guard on purpose, because readying up is what ends a round-complete
// request. With any other request current it does nothing.
void TavoOnlineAppAttachment::AppTriggerReadyUp() {
    if (Is<TavoOnlineAppRequestRoundComplete>(currentRequest)) UnBlockCurrentRequest();
}

// ---- model steps

bool TavoOnlineAppAttachment::HandleRequestIncrementModel() {
    TavoIModelGame* model = appModel();
    TavoIModelRound* round = model ? model->GetCurrentRound() : nullptr;
    // The local model works out the step itself; the request carries none. With no round or no
    // next action the request fails, and the runner is told.
    Shared<TavoIModelAction> action = round ? round->DetermineNextAction() : nullptr;
    if (!action) return false;
    Log("Handle Action " + ClassNameOf(*action));
    TavoIOnlineGameLogic* logic = gameLogic();
    // The logic plays the action on the table, and a true result leaves the request current until
    // the table unblocks it.
    return logic && logic->HandleActionFromOnline(action);
}

// Called on every clear, but sends only when a model step is being finished and the last action
// ended a turn or the round. A turn made of several actions therefore reports once, after its turn
// change, and not after each action.
void TavoOnlineAppAttachment::SendReadyForNextTurn() {
    TavoIModelGame* model = appModel();
    TavoIModelRound* round = model ? model->GetCurrentRound() : nullptr;
    if (!round || !Is<TavoOnlineAppRequestIncrementModel>(currentRequest) || !IsModelReadyForNextTurn()) return;
    // Sends the index of the move that comes next, read from the local round after the step.
    if (currentRequest->gameRunner) currentRequest->gameRunner->SendNextTurnReadyToServer(round->GetNextMoveIndex());
}

// Ready means that the round's last action was a turn change or the end of the round. A round
// without any action yet is not ready.
bool TavoOnlineAppAttachment::IsModelReadyForNextTurn() {
    TavoIModelGame* model = appModel();
    TavoIModelRound* round = model ? model->GetCurrentRound() : nullptr;
    Shared<TavoIModelAction> last = round ? round->GetLastAction() : nullptr;
    return last && (dynamic_cast<TavoIModelActionChangeTurn*>(last.get()) ||
                    dynamic_cast<TavoIModelActionRoundComplete*>(last.get()));
}

// ---- the game and its rounds

bool TavoOnlineAppAttachment::HandleRequestReceivedGame(TavoOnlineAppRequestReceivedGame& request) {
    isPlayingGame = true;
    // Seats are set up before the game input is kept, so the players are known when the first
    // round is dealt.
    SetAppPlayers();
    // Only kept here; `AppTriggerDealRound` loads it into the model once the table deals.
    cachedNextGameInput = request.gameInput;
    // Leaves nothing current, so the loop in `CheckRequests` moves straight on to the next
    // request. The handler keeps working on the object through the reference its caller holds.
    currentRequest.reset();
    if (KivoSmartNotificationScheduler::Static_IsCapabilityEnabled())
        if (KivoSmartNotificationScheduler* scheduler = KivoSmartNotificationScheduler::instance())
            scheduler->IncrementHistoryForTag(KivoSmartNotificationTag::OnlineGame);
    return true;
}

// Clears what is left of the waiting phase, converts the server's round and has the table deal it.
// The round reaches the model later, when the table calls `AppTriggerDealRound`. Failing to build
// the round input or having no logic fails the request.
bool TavoOnlineAppAttachment::HandleRequestReceivedRound(TavoOnlineAppRequestReceivedRound& request) {
    isPlayingGame = true;
    // The marks belong to the wait that just ended. They are dropped before the refresh below, so
    // that it does not draw them again.
    readyPlayerIndexes.reset();
    StopMatchmakingLoading(TavoOnlineNetworkHandler::LOADING_TAG_FIRST_ROUND_START);
    ForceReadyForRound();
    RefreshReadyStatusVisuals();
    ResetExpiredTurnTimers();
    cachedNextRoundInput = CreateAppRoundInput(request);
    if (!cachedNextRoundInput) return false;
    SendRoundStartedEvent(cachedNextRoundInput->GetNumberOfRounds());
    // The user's ready entry has been used by this round; left set, a later reload between rounds
    // would send ready again by itself.
    if (TavoOnlineNetworkGameRoomTicket* ticket = GetTicket()) ticket->hasEntryForNextRound = false;
    TavoIOnlineGameLogic* logic = gameLogic();
    if (!logic) return false;
    // The first round sets up a whole game on the table, later ones only deal. The flag is cleared
    // before the call, so the next round takes the other path.
    if (onlineNeedsFirstRound) {
        onlineNeedsFirstRound = false;
        return logic->DealNewOnlineGame(cachedNextRoundInput->GetSeed());
    }
    return logic->DealNewOnlineRound(cachedNextRoundInput->GetSeed());
}

// Moves the cached inputs into the model. The game has to be loaded before its round is started,
// and it is loaded only when none is active, so scores carry over from round to round. The caches
// are kept, so a second call would start the same round again: call it once per deal.
void TavoOnlineAppAttachment::AppTriggerDealRound() {
    TavoIModelGame* model = appModel();
    if (!model) return;
    if (!model->HasActiveGame() && cachedNextGameInput) model->LoadGame(cachedNextGameInput);
    if (cachedNextRoundInput) model->StartNewRound(cachedNextRoundInput);
    ConsumeTicket();
}

// Spends the ticket and counts the game as started. Both dealing and reloading lead here, and the
// flag keeps later rounds and resyncs from charging again.
void TavoOnlineAppAttachment::ConsumeTicket() {
    if (didConsumeTicket) return;
    didConsumeTicket = true;
    if (Ref<TavoOnlineGameManager> manager = Manager()) {
        manager->ConsumeTicket();
        manager->TrackOnlineGameStarted();
    }
}

// ---- moves

bool TavoOnlineAppAttachment::HandleRequestNewInput(TavoOnlineAppRequestNewInput& request) {
    TavoIOnlineGameLogic* logic = gameLogic();
    int appSeat = GetAppPlayerIndexFromServerPlayerIndex(request.serverPlayerIndex);
    // The timer starts before the player is asked, so a seat that answers at once already has one
    // to stop.
    if (logic && request.gameRunner) logic->StartTurnTimer(appSeat, request.gameRunner->GetCurrentTimer());
    if (!logic) return true;
    // Compared in server numbering. The user's own seat goes to the human player, and any other
    // seat to the player at the mapped app seat.
    if (request.serverPlayerIndex == GetServerPlayerIndexOfDefaultAppUser()) {
        logic->HandlePlayerWaitingForInputFromOnline(logic->GetHumanPlayerForOnline());
    } else {
        Log(Format("Request move from {0}(server) - {1}(app)", std::to_string(request.serverPlayerIndex),
                   std::to_string(appSeat)));
        logic->HandlePlayerWaitingForInputFromOnline(logic->GetPlayerForOnline(appSeat));
    }
    return true;
}

// Sends the move that answers the current new-input request. False means that nothing was sent: no
// move was asked for, the callback refused it, or building it threw. The request is not cleared
// here, so the table still has to unblock it.
bool TavoOnlineAppAttachment::SendInputToOnline(const Shared<TavoIModelInput>& input) {
    // Takes a shared hold, because the callback may lead to `currentRequest` being replaced while
    // the request is still needed below.
    auto request = std::dynamic_pointer_cast<TavoOnlineAppRequestNewInput>(currentRequest);
    if (!request) {
        LogError("GAMEATTACH: Should not be called when no new input requested");
        return false;
    }
    try {
        // Converted before sending, since the server numbers the seats in its own way.
        Shared<TavoIModelInput> serverInput = CreateServerMoveInput(*request, input);
        TavoIModelGame* model = appModel();
        TavoIModelRound* round = model ? model->GetCurrentRound() : nullptr;
        // The local round's own count is preferred; the index stored in the request serves when
        // there is no round.
        int moveIndex = round ? round->GetNextMoveIndex() : request->moveIndex;
        if (!request->callback || !request->callback(serverInput, request->serverPlayerIndex, moveIndex)) return false;
    } catch (const std::exception& error) {
        // An exception ends here and does not reach the table. The runner is sent a status code so
        // that it knows the move did not go out.
        KivoLogger::LogException(error);
        if (request->gameRunner) request->gameRunner->SendRequestStatus(true, STATUS_CODE_MOVE_NOT_SENT);
        return false;
    }
    float seconds = request->gameRunner ? request->gameRunner->GetCurrentTimer().GetTimePassedInSeconds() : 0.0f;
    // Moves made locally for other seats are sent as well, but only the user's own count in the
    // statistics and events.
    if (request->serverPlayerIndex == GetServerPlayerIndexOfDefaultAppUser()) {
        UpdateMoveMadeStatisticsForAppUser(input, seconds, false);
        SendMoveMadeEvent(input, seconds, false);
    }
    return true;
}

// Plays a move from the server when the model is waiting for one. Otherwise the move is accepted
// only if it repeats one that was already played at the same index; anything else fails the
// request.
bool TavoOnlineAppAttachment::HandleRequestReceivedInput(TavoOnlineAppRequestReceivedInput& request) {
    TavoIModelGame* model = appModel();
    TavoIOnlineGameLogic* logic = gameLogic();
    if (model && logic && model->IsWaitingForInput())
        return logic->HandleReceivedInputFromOnline(CreateAppMoveInput(request));
    TavoIModelRound* round = model ? model->GetCurrentRound() : nullptr;
    // The count must exceed the index for a move to exist there. With 6 moves played, index 5 can
    // be compared; with 5 played, index 5 lies ahead of the app and falls through to the error.
    if (round && request.moveIndex >= 0 && round->GetAllInputs().Count() > request.moveIndex) {
        Shared<TavoIModelInput> played = round->GetAllInputs().GetAtIndex(request.moveIndex);
        Shared<TavoIModelInput> incoming = CreateAppMoveInput(request);
        // Compared by value after conversion to app seats, so the server's echo of a local move is
        // recognised although it is a different object.
        if (played && incoming && played->EqualsValue(incoming.get())) {
            Log("App ignored already processed move");
            // Nothing will be animated, so no later call from the table would finish this request.
            // Clearing it here lets the queue go on.
            ClearCurrentRequest();
            return true;
        }
    }
    LogError("GAMEATTACH: Received Input, but app is not waiting for input.");
    return false;
}

// Accepts a still-open move only if the local round waits for the same seat, compared in server
// numbering. A mismatch fails the request, which tells the runner. On a match the player is not
// asked again; the turn timer is refreshed and the request stays current.
bool TavoOnlineAppAttachment::HandleRequestOpen(TavoOnlineAppRequestOpen& request) {
    TavoIModelGame* model = appModel();
    TavoIModelRound* round = model ? model->GetCurrentRound() : nullptr;
    if (!round) return false;
    if (request.serverPlayerIndex != GetServerPlayerIndexFromAppPlayerIndex(round->GetWaitingForInputPlayerIndex()))
        return false;
    RefreshActiveTimers();
    return true;
}

// ---- round and game ends

bool TavoOnlineAppAttachment::CompareIfAppAndServerScoresAreEqual(const TavoIModelGame& serverModel) {
    TavoIModelGame* model = appModel();
    if (!model) return appPlayers.empty();
    for (const auto& [appSeat, player] : appPlayers)
        if (player && !model->AreCurrentScoresForPlayerEqual(appSeat, player->playerIndex, &serverModel)) return false;
    return true;
}

// The result says whether the attempt ended in a forfeit, not whether the reload worked: false
// after a successful reload, true after a failed one. The round-complete handler relies on this to
// stop early once the game is being given up.
bool TavoOnlineAppAttachment::ReloadFromServerModel(const TavoIModelGame& serverModel) {
    std::vector<Shared<TavoIModelInput>> moves;
    bool hasRound = false;
    if (TavoIModelRound* round = serverModel.GetCurrentRound()) {
        hasRound = true;
        const TavoIModelInputList& inputs = round->GetAllInputs();
        for (int i = 0; i < inputs.Count(); ++i) moves.push_back(inputs.GetAtIndex(i));
    }
    // Without a round the moves are passed as null, not as an empty list, which the reload reads
    // as there being no moves to restore.
    if (ReloadRoundWithNewInput(serverModel.GetRoundInput(), serverModel.GetGameInput(), hasRound ? &moves : nullptr))
        return false;
    LogError("GAMESERVER: Attempted to announce game over w/ reload, failed to reload.");
    if (networkHandler && networkHandler->gameRoom)
        networkHandler->gameRoom->ForfeitOnlineGameAndShowSessionEndedPopup("Failed Game Over App Resync");
    return true;
}

bool TavoOnlineAppAttachment::HandleRequestRoundComplete(TavoOnlineAppRequestRoundComplete& request) {
    // Differing scores mean that the two models have drifted apart, so the local one is rebuilt.
    // After a successful rebuild the timer is still refreshed below; after a forfeit it is not.
    if (request.serverModel && !CompareIfAppAndServerScoresAreEqual(*request.serverModel))
        if (ReloadFromServerModel(*request.serverModel)) return true;
    RefreshActiveTimers();
    return true;
}

bool TavoOnlineAppAttachment::HandleRequestGameComplete(TavoOnlineAppRequestGameComplete& request) {
    TavoIModelGame* model = appModel();
    // Nothing to repair when the local game is won too and the scores agree, or when there is no
    // server model to compare with.
    if (model && model->HasGameBeenWon() &&
        (!request.serverModel || CompareIfAppAndServerScoresAreEqual(*request.serverModel)))
        return true;
    // The app missed the end of the game or disagrees on the score, so the server's version
    // replaces it. The request counts as handled whatever the outcome, as a failed reload already
    // leads to a forfeit.
    if (request.serverModel) ReloadFromServerModel(*request.serverModel);
    return true;
}

// Records when the user became ready, ends the round-complete request if one is current, and tells
// the server. It does not pull the next request from the queue; that happens on the next send or
// unblock.
void TavoOnlineAppAttachment::SendReadyForRoundToOnline() {
    if (TavoOnlineNetworkGameRoomTicket* ticket = GetTicket()) {
        ticket->appReadyForRoundTimestamp = TavoOnlineNetworkComponentTimer::CurrentAppTime();
        // Remembered so that a reload that lands between rounds can send ready again on the user's
        // behalf.
        ticket->hasEntryForNextRound = true;
    }
    TavoOnlineNetworkGameRunner* runner = networkHandler ? networkHandler->gameRunner.get() : nullptr;
    if (Is<TavoOnlineAppRequestRoundComplete>(currentRequest)) {
        // Read before the clear below, which drops the request. The request's own runner is
        // preferred to the handler's.
        if (currentRequest->gameRunner) runner = currentRequest->gameRunner;
        ClearCurrentRequest();
    }
    if (runner) runner->SendRoundReadyUpToServer(TavoOnlineNetworkMessage::MOVE_SOURCE_MANUAL);
}

// Has the logic take the table to its ready state without animation. Skipped when no round exists,
// since there is no finished round to leave.
void TavoOnlineAppAttachment::ForceReadyForRound() {
    TavoIModelGame* model = appModel();
    if (model && model->GetCurrentRound())
        if (TavoIOnlineGameLogic* logic = gameLogic()) logic->HandleReadyForRoundFromOnline(false);
}

// ---- resynchronising

std::unique_ptr<TavoModelInputList<TavoIModelInput>> TavoOnlineAppAttachment::ConvertServerInputListToLocalInputList(
    const std::vector<Shared<TavoIModelInput>>* inputList) {
    if (!inputList) return nullptr;
    auto list = std::make_unique<TavoModelInputList<TavoIModelInput>>();
    for (const auto& serverInput : *inputList) {
        Shared<TavoIModelInput> local = CreateLocalMoveInputFromServer(serverInput);
        if (!local) {
            LogError("GAMEATTACH: GAMEATTACH: Failed to create move input from server move.");
            return nullptr;
        }
        list->Add(local);
    }
    return list;
}

// Replaces the local game with the given state. Null inputs have meaning: a game input alone is
// just cached for the first deal, and nothing at all counts as success. A round needs both its
// round input and a move list, even if that list is empty. The waiting requests are dropped first,
// so the queue is gone even when the reload then fails.
bool TavoOnlineAppAttachment::ReloadRoundWithNewInput(const Shared<TavoIModelRoundInput>& serverRoundInput,
                                                      const Shared<TavoIModelGameInput>& serverGameInput,
                                                      const std::vector<Shared<TavoIModelInput>>* inputList) {
    isPlayingGame = true;
    // The reload sets up the table itself, so the next round from the server must be dealt as a
    // later one.
    onlineNeedsFirstRound = false;
    requestQueue.clear();
    // Reset directly and not through `ClearCurrentRequest`, so no ready-for-turn message goes out
    // for a step that was abandoned.
    currentRequest.reset();
    StopMatchmakingLoading(TavoOnlineNetworkHandler::LOADING_TAG_FIRST_ROUND_START);
    readyPlayerIndexes.reset();
    ForceReadyForRound();
    RefreshReadyStatusVisuals();
    ResetExpiredTurnTimers();

    Shared<TavoIModelGameInput> gameInput;
    bool nothingElse = !serverRoundInput && !inputList;
    if (serverGameInput) {
        SetAppPlayers();
        gameInput = CreateLocalGameInputFromServer(serverGameInput);
        if (!gameInput) {
            LogError("GAMEATTACH: Failed to reload round due to missing game input.");
            return false;
        }
        if (nothingElse) {
            // No round has begun, so there is nothing to rebuild. `AppTriggerDealRound` will load
            // this input when the first round arrives.
            cachedNextGameInput = gameInput;
            return true;
        }
    } else if (nothingElse) {
        return true;
    }
    Shared<TavoIModelRoundInput> roundInput = CreateLocalRoundInputFromServer(serverRoundInput);
    if (!roundInput) {
        LogError("GAMEATTACH: Failed to reload round due to missing round input.");
        return false;
    }
    std::unique_ptr<TavoModelInputList<TavoIModelInput>> moves = ConvertServerInputListToLocalInputList(inputList);
    // Reached with a null move list as well as after a failed conversion, so a round input without
    // a list does not reload.
    if (!moves) {
        LogError("GAMEATTACH: Failed to reload round due to missing move input list.");
        return false;
    }
    if (!gameInput) return true;
    TavoIOnlineGameLogic* logic = gameLogic();
    if (!logic || !logic->ReloadRoundWithNewInputForOnline(roundInput, gameInput, *moves)) return false;
    // Coming into a running game by reload uses the ticket just as dealing does; if it was already
    // spent, this does nothing.
    ConsumeTicket();
    RefreshActiveTimers();
    if (TavoOnlineNetworkGameRoomTicket* ticket = GetTicket()) {
        TavoIModelGame* model = appModel();
        bool between = model && model->IsBetweenRounds();
        bool won = model && model->HasGameBeenWon();
        // Three outcomes follow a reload. In mid-round the round start is reported and the ready
        // entry is used up. Between rounds, a user who had already readied up is made ready again.
        // Between rounds without that entry, or with the game won, nothing more happens.
        if (!between && !won) {
            if (serverRoundInput) SendRoundStartedEvent(serverRoundInput->GetNumberOfRounds());
            ticket->hasEntryForNextRound = false;
        } else if (between && ticket->hasEntryForNextRound) {
            ForceReadyForRound();
            SendReadyForRoundToOnline();
        }
    }
    return true;
}

// Lets the app finish at its own pace if it is nearly level with the server, and reloads if it is
// too far behind. A short queue holding one new-input request is left to play out; two such
// requests, a queue above the limit or an undealt first round cause a reload. The current request
// is not counted.
bool TavoOnlineAppAttachment::AnnounceGameOverWithState(const Shared<TavoIModelRoundInput>& roundInput,
                                                        const Shared<TavoIModelGameInput>& gameInput,
                                                        const std::vector<Shared<TavoIModelInput>>* moveInputs) {
    size_t newInputs = 0;
    for (const auto& request : requestQueue)
        if (Is<TavoOnlineAppRequestNewInput>(request)) ++newInputs;
    if (requestQueue.size() > MAX_QUEUE_BEFORE_GAME_OVER_RELOAD || onlineNeedsFirstRound || newInputs >= 2)
        return ReloadRoundWithNewInput(roundInput, gameInput, moveInputs);
    return true;
}

bool TavoOnlineAppAttachment::HasGameBeenWon() {
    TavoIModelGame* model = appModel();
    return model && model->HasGameBeenWon();
}

Shared<TavoIBotDefinition> TavoOnlineAppAttachment::GetBotDefinitionForOnline(bool isAppUserSeat) {
    TavoIOnlineGameLogic* logic = gameLogic();
    return logic ? logic->GetBotDefinitionForOnline(isAppUserSeat) : nullptr;
}

// ---- seats

void TavoOnlineAppAttachment::SetAppPlayers() {
    TavoOnlineNetworkGameRunner* runner = networkHandler ? networkHandler->gameRunner.get() : nullptr;
    TavoOnlineNetworkGameRoomState* state = runner ? runner->serverState.get() : nullptr;
    if (!state || !state->serverPlayers) return;
    if (!serverToAppPlayers || !appToServerPlayers) {
        int user = GetAppUserPlayerIndex();
        int count = networkHandler->GetRequiredNumberOfPlayers();
        int own = state->serverPlayerIndex;
        serverToAppPlayers.emplace();
        appToServerPlayers.emplace();
        for (const auto& [serverSeat, player] : *state->serverPlayers) {
            int appSeat = serverSeat;
            // Turns the server's seats so that its seat for this user lands on the user's seat at
            // the table. With 4 seats, own 2 and user 0, server seats 2, 3, 0, 1 become app seats
            // 0, 1, 2, 3. The extra `+ count` is needed because % can be negative in C++: (0 - 2)
            // % 4 is -2, which becomes 2. If `own` is out of range the numbering is left as it is.
            if (count > 0 && own >= 0 && own < count) appSeat = ((serverSeat - own + user) % count + count) % count;
            (*serverToAppPlayers)[serverSeat] = appSeat;
            (*appToServerPlayers)[appSeat] = serverSeat;
        }
    }
    // Emptied first, so a seat that is no longer in the server's list does not keep its old
    // player.
    appPlayers.clear();
    for (const auto& [serverSeat, player] : *state->serverPlayers)
        appPlayers[GetAppPlayerIndexFromServerPlayerIndex(serverSeat)] = player;
    RefreshUserVisuals();
}

// An unknown seat, or a call before the maps exist, gives 0, which is also a real seat. Callers
// that must tell these apart have to check the map themselves, as `ReceiveEmoteRequest` does.
int TavoOnlineAppAttachment::GetAppPlayerIndexFromServerPlayerIndex(int serverPlayerIndex) const {
    if (!serverToAppPlayers) return 0;
    auto found = serverToAppPlayers->find(serverPlayerIndex);
    return found == serverToAppPlayers->end() ? 0 : found->second;
}

// The inverse map, with the same fallback of 0 for a seat it does not know.
int TavoOnlineAppAttachment::GetServerPlayerIndexFromAppPlayerIndex(int appPlayerIndex) const {
    if (!appToServerPlayers) return 0;
    auto found = appToServerPlayers->find(appPlayerIndex);
    return found == appToServerPlayers->end() ? 0 : found->second;
}

// The seat of the logic's human player, or 0 when there is none. `SetAppPlayers` uses it as the
// fixed point when turning the seats.
int TavoOnlineAppAttachment::GetAppUserPlayerIndex() {
    TavoIOnlineGameLogic* logic = gameLogic();
    TavoIPlayer* user = logic ? logic->GetHumanPlayerForOnline() : nullptr;
    return user ? user->GetPlayerIndex() : 0;
}

int TavoOnlineAppAttachment::GetServerPlayerIndexOfDefaultAppUser() {
    return GetServerPlayerIndexFromAppPlayerIndex(GetAppUserPlayerIndex());
}

TavoIPlayer* TavoOnlineAppAttachment::GetAppPlayer(int appPlayerIndex) {
    TavoIOnlineGameLogic* logic = gameLogic();
    return logic ? logic->GetPlayerForOnline(appPlayerIndex) : nullptr;
}

TavoIPlayer* TavoOnlineAppAttachment::GetAppPlayerAppUser() {
    TavoIOnlineGameLogic* logic = gameLogic();
    return logic ? logic->GetHumanPlayerForOnline() : nullptr;
}

// ---- timers

void TavoOnlineAppAttachment::RefreshActiveTimers() {
    if (!appModel()) return;
    TavoIOnlineGameLogic* logic = gameLogic();
    TavoOnlineNetworkGameRunner* runner = networkHandler ? networkHandler->gameRunner.get() : nullptr;
    if (!logic || !runner) return;
    if (auto* newInput = As<TavoOnlineAppRequestNewInput>(currentRequest)) {
        logic->StartTurnTimer(GetAppPlayerIndexFromServerPlayerIndex(newInput->serverPlayerIndex),
                              runner->GetCurrentTimer());
    } else if (auto* open = As<TavoOnlineAppRequestOpen>(currentRequest)) {
        logic->StartTurnTimer(GetAppPlayerIndexFromServerPlayerIndex(open->serverPlayerIndex),
                              runner->GetCurrentTimer());
    } else if (Is<TavoOnlineAppRequestRoundComplete>(currentRequest) || IsShowingRoundResultsScreen()) {
        int user = GetAppUserPlayerIndex();
        // A copy, so setting its time to zero below does not touch the runner's own timer.
        TavoOnlineNetworkTimer timer = runner->GetCurrentTimer();
        TavoOnlineNetworkGameRoomState* state = runner->serverState.get();
        // The server no longer has a round request open, so the display shows no time left instead
        // of counting on.
        if (state && state->requests && !state->requests->openRoundRequest) timer.timeLeft = 0;
        if (user != -1) logic->StartTurnTimer(user, timer);
    }
}

// Acts only when both the move index and the seat match the current request, so a late timer
// update for an earlier move can't restart the display for the present one.
void TavoOnlineAppAttachment::RefreshMoveTimer(int moveIndex, int serverPlayerIndex) {
    if (auto* newInput = As<TavoOnlineAppRequestNewInput>(currentRequest)) {
        if (newInput->moveIndex == moveIndex && newInput->serverPlayerIndex == serverPlayerIndex) RefreshActiveTimers();
    } else if (auto* open = As<TavoOnlineAppRequestOpen>(currentRequest)) {
        if (open->moveIndex == moveIndex && open->serverPlayerIndex == serverPlayerIndex) RefreshActiveTimers();
    }
}

// Allows for the average length of an interstitial in the displayed round timer when such ads
// replace the rewarded ones; otherwise nothing is subtracted.
int TavoOnlineAppAttachment::GetMSToSubtractFromRoundOverTimerDisplay() {
    Ref<TavoOnlineGameManager> manager = Manager();
    return manager && manager->firebaseUseInterstitialsInPlaceOfRewardedAds
               ? TavoOnlineGameManager::AVERAGE_INTERSTITIAL_TIME_MS
               : 0;
}

// Run at each new round and each reload, so the count covers only moves timed out since then.
void TavoOnlineAppAttachment::ResetExpiredTurnTimers() {
    if (TavoOnlineNetworkGameRoomTicket* ticket = GetTicket()) ticket->timersExpiredSinceLastRoundStart = 0;
}

// Counts one automatic move for the user's own seat; called from `ReportWillSendAutomatedMove`.
void TavoOnlineAppAttachment::IncrementExpiredTurnTimers() {
    if (TavoOnlineNetworkGameRoomTicket* ticket = GetTicket()) ++ticket->timersExpiredSinceLastRoundStart;
}

int TavoOnlineAppAttachment::GetCurrentExpiredTurnTimers() const {
    TavoOnlineNetworkGameRoomTicket* ticket = GetTicket();
    return ticket ? ticket->timersExpiredSinceLastRoundStart : 0;
}

// ---- ready marks

void TavoOnlineAppAttachment::ReceiveReadyStatus(const std::vector<int>& serverReadyIndexes) {
    readyPlayerIndexes.emplace();
    for (int serverSeat : serverReadyIndexes)
        readyPlayerIndexes->push_back(GetAppPlayerIndexFromServerPlayerIndex(serverSeat));
    for (const auto& [appSeat, player] : appPlayers) {
        if (!player || player->state != TavoOnlineNetworkGameRoomState::PLAYER_STATE_BOT) continue;
        // The server may have listed the bot already; the search keeps its seat from appearing
        // twice.
        if (std::find(readyPlayerIndexes->begin(), readyPlayerIndexes->end(), appSeat) == readyPlayerIndexes->end())
            readyPlayerIndexes->push_back(appSeat);
    }
    RefreshReadyStatusVisuals();
}

void TavoOnlineAppAttachment::RefreshReadyStatusVisuals() {
    if (TavoIOnlineGameLogic* logic = gameLogic())
        logic->RefreshReadyStatusVisualsForOnline(RequestReadyStatusForPlayers());
}

// ---- players

void TavoOnlineAppAttachment::ReportDidUpdatePlayers() {
    if (Ref<TavoOnlineGameManager> manager = Manager())
        if (manager->serviceDataManager) manager->serviceDataManager->UpdateGameInfoForCS();
}

// Levels and avatars are both drawn from the seated players, so `SetAppPlayers` calls this once
// its table is filled.
void TavoOnlineAppAttachment::RefreshUserVisuals() {
    if (TavoIOnlineGameLogic* logic = gameLogic()) logic->UpdateLevelNumbersForOnline();
    if (TavoAvatarManager* avatars = AvatarManager()) avatars->UpdateAllAvatars();
}

int TavoOnlineAppAttachment::GetAppUserLevel() {
    TavoIOnlineGameLogic* logic = gameLogic();
    return logic ? static_cast<int>(logic->GetLevelNumberForOnline()) : 0;
}

// The user's level comes from the local logic, another player's from the data sent with that
// player. Missing data gives 0, and a negative level is raised to 0 before the cast, which would
// otherwise turn it into a huge number.
unsigned int TavoOnlineAppAttachment::GetPlayerLevel(int appPlayerIndex) {
    if (appPlayerIndex == GetAppUserPlayerIndex()) return static_cast<unsigned int>(GetAppUserLevel());
    auto found = appPlayers.find(appPlayerIndex);
    if (found == appPlayers.end() || !found->second || !found->second->appData) return 0;
    return found->second->appData->level < 0 ? 0u : static_cast<unsigned int>(found->second->appData->level);
}

Shared<TavoOnlineAvatarData> TavoOnlineAppAttachment::GetAppUserAvatar() {
    TavoAvatarManager* avatars = AvatarManager();
    // `dynamic_cast` of a null pointer gives null, so a missing manager and one without online
    // support are both covered by the check below.
    auto* online = dynamic_cast<TavoIAvatarManagerOnline*>(avatars);
    return online ? online->GetAppUsersAvatarDataForOnline() : nullptr;
}

// Without an avatar manager that supports online play, the new avatar is dropped silently.
void TavoOnlineAppAttachment::SetAppUserAvatar(const Shared<TavoOnlineAvatarData>& newAvatarData) {
    if (auto* online = dynamic_cast<TavoIAvatarManagerOnline*>(AvatarManager()))
        online->SetUsersOnlineAvatarData(newAvatarData);
}

// The user's avatar comes from the local manager and may be null. Other seats get the avatar sent
// with the player, or a random one when there is no player data. That random one is made anew on
// each call, so repeated calls can give different faces.
Shared<TavoOnlineAvatarData> TavoOnlineAppAttachment::GetOnlineAvatarForPlayer(int appPlayerIndex) {
    if (appPlayerIndex == GetAppUserPlayerIndex()) return GetAppUserAvatar();
    auto found = appPlayers.find(appPlayerIndex);
    if (found != appPlayers.end() && found->second && found->second->appData)
        return CreateAvatarDataFromString(found->second->appData->avatar);
    return GenerateRandomAvatarData({}, true);
}

// Text from another player is used only if it parses and fits this app's definitions. Otherwise a
// random avatar without optional parts takes its place, so the result is not null.
Shared<TavoOnlineAvatarData> TavoOnlineAppAttachment::CreateAvatarDataFromString(const std::string& text) {
    TavoOnlineAvatarDefinitions* definitions = GetAvatarDefs();
    if (definitions) {
        Shared<TavoOnlineAvatarData> data = TavoOnlineAvatarData::AvatarDataFromString(text, definitions);
        if (data && data->IsValid(*definitions)) return data;
    }
    return GenerateRandomAvatarData({}, false);
}

// Returns an object even without definitions, but its parts are then left unset. An empty `avoid`
// list is passed on as null, meaning that there is nothing to steer clear of.
Shared<TavoOnlineAvatarData> TavoOnlineAppAttachment::GenerateRandomAvatarData(
    const std::vector<Shared<TavoOnlineAvatarData>>& avoid, bool includeOptionalParts) {
    auto data = MakeShared<TavoOnlineAvatarData>();
    if (TavoOnlineAvatarDefinitions* definitions = GetAvatarDefs())
        data->RandomizeUnsetComponentIds(*definitions, &TavoOnlineAvatarData::EngineRandom, true,
                                         avoid.empty() ? nullptr : &avoid, includeOptionalParts);
    return data;
}

// The user's key comes from the unlocked trophy, another player's from the data sent with that
// player. No value means that no trophy is known, which is also the answer for every seat while
// the rewards manager is absent.
std::optional<std::string> TavoOnlineAppAttachment::GetAvatarTrophyRewardKeyForPlayer(int appPlayerIndex) {
    Ref<TavoUnlockableRewardsManager> rewards = TavoUnlockableRewardsManager::instance();
    if (!rewards) return std::nullopt;
    if (appPlayerIndex == GetAppUserPlayerIndex()) {
        Shared<TavoAvatarTrophyReward> trophy =
            rewards->GetUnlockedRewardForChannel<TavoAvatarTrophyReward>(TROPHY_CHANNEL);
        if (!trophy) return std::nullopt;
        return trophy->rewardKey();
    }
    auto found = appPlayers.find(appPlayerIndex);
    if (found != appPlayers.end() && found->second && found->second->appData)
        return found->second->appData->avatarTrophyRewardKey;
    return std::nullopt;
}

// Flattens "no trophy" to an empty string, the form the attachment interface uses.
std::string TavoOnlineAppAttachment::GetAppUserAvatarTrophyRewardKey() {
    return GetAvatarTrophyRewardKeyForPlayer(GetAppUserPlayerIndex()).value_or("");
}

// ---- emotes

void TavoOnlineAppAttachment::SendEmoteRequest(int appPlayerIndex, int emoteId) {
    if (!networkHandler || !networkHandler->gameRoom) return;
    auto message = std::make_shared<TavoOnlineNetworkMessageEmoteOut>();
    // App seats differ from one device to another, so the message carries the server's seat.
    message->playerIndex = GetServerPlayerIndexFromAppPlayerIndex(appPlayerIndex);
    message->emoteId = emoteId;
    // The name travels with the id, so that a receiver can look the emote up by name when the id
    // is no use to it.
    message->emoteName = TavoEmoteConfiguration::GetCrossCompatEmoteNameById(emoteId).value_or("");
    networkHandler->gameRoom->SendMessageToRoom(message);
}

void TavoOnlineAppAttachment::ReceiveEmoteRequest(const TavoOnlineNetworkMessageEmoteIn& incoming) {
    if (!TavoEmoteManager::IsEmotesEnabled()) return;
    // Copied because the id may be filled in below, while the incoming message is const.
    TavoOnlineNetworkMessageEmoteIn message = incoming;
    // The room passes an emote on to the other seats only, so one naming the user's own seat, or a
    // seat this game does not have (which would map to the user's), is a peer speaking as another.
    if (!serverToAppPlayers || !serverToAppPlayers->contains(message.playerIndex)) return;
    int appSeat = GetAppPlayerIndexFromServerPlayerIndex(message.playerIndex);
    if (appSeat == GetAppUserPlayerIndex()) return;
    // An id below 1 stands for none, so the name decides. A message with a usable id keeps it,
    // whatever its name says.
    if (!message.emoteName.empty() && message.emoteId < 1)
        message.emoteId = TavoEmoteConfiguration::GetCrossCompatEmoteIdByName(message.emoteName);
    // Ids in this range, both ends included, are lines of player text and need their own kind of
    // request.
    Shared<TavoEmoteRequest> request = message.emoteId >= TEXT_BANTER_FIRST_ID && message.emoteId <= TEXT_BANTER_LAST_ID
                                           ? TavoEmoteRequest::GetPlayerTextRequestSpecificLineID(message.emoteId)
                                           : TavoEmoteRequest::GetDefaultRequest(message);
    if (Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance()) emotes->ReceiveEmoteRequest(appSeat, request);
}

// ---- reports

void TavoOnlineAppAttachment::SetLastNextRoundServerTimestamp(int64_t timestamp) {
    if (TavoOnlineNetworkGameRoomTicket* ticket = GetTicket()) ticket->serverRoundStartedTimestamp = timestamp;
}

void TavoOnlineAppAttachment::SendRoundStartedEvent(int numberOfRounds) {
    TavoOnlineNetworkGameRoomTicket* ticket = GetTicket();
    // Zero means that no round start is waiting to be reported. Both stamps are zeroed after use,
    // so a reload of the same round does not report it twice.
    if (!ticket || ticket->serverRoundStartedTimestamp == 0) return;
    // With no recorded ready time, the present moment stands in for it.
    if (ticket->appReadyForRoundTimestamp == 0)
        ticket->appReadyForRoundTimestamp = TavoOnlineNetworkComponentTimer::CurrentAppTime();
    // Subtracted as 64-bit integers before the cast, because a float can't hold a full millisecond
    // timestamp exactly. A start of 5,002,500 and a ready time of 5,000,000 give 2.5 seconds.
    float seconds =
        static_cast<float>(ticket->serverRoundStartedTimestamp - ticket->appReadyForRoundTimestamp) / 1000.0f;
    ticket->serverRoundStartedTimestamp = 0;
    ticket->appReadyForRoundTimestamp = 0;
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, TavoOnlineAnalyticsKeys::ONLINE_ROUND_STARTED,
                                   TavoOnlineAnalyticsKeys::PARAMETER_TIME, N2(seconds),
                                   TavoOnlineAnalyticsKeys::MP_ROUND, std::to_string(numberOfRounds));
}

// Automatic moves for other seats are ignored. For the user's own seat the expired count goes up,
// and the move is reported both as a timeout and as a move made with the status "Auto".
void TavoOnlineAppAttachment::ReportWillSendAutomatedMove(const Shared<TavoIModelInput>& input, int serverPlayerIndex,
                                                          float secondsPassed) {
    if (serverPlayerIndex != GetServerPlayerIndexOfDefaultAppUser()) return;
    IncrementExpiredTurnTimers();
    UpdateMoveMadeStatisticsForAppUser(input, secondsPassed, true);
    SendMoveTimeoutEvent(input, secondsPassed);
    SendMoveMadeEvent(input, secondsPassed, true);
}

void TavoOnlineAppAttachment::SendMoveMadeEvent(const Shared<TavoIModelInput>& input, float seconds, bool automatic) {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, TavoOnlineAnalyticsKeys::ONLINE_MOVE_MADE,
                                   TavoOnlineAnalyticsKeys::PARAMETER_MOVE_TIME, N2(seconds),
                                   TavoOnlineAnalyticsKeys::PARAMETER_MOVE_STATUS, automatic ? "Auto" : "Manual",
                                   TavoOnlineAnalyticsKeys::PARAMETER_MOVE_TYPE,
                                   input ? input->GetReadableInputCode() : std::string());
}

void TavoOnlineAppAttachment::SendMoveTimeoutEvent(const Shared<TavoIModelInput>& input, float seconds) {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, TavoOnlineAnalyticsKeys::ONLINE_MOVE_TIMEOUT,
                                   TavoOnlineAnalyticsKeys::PARAMETER_MOVE_TIME, N2(seconds),
                                   TavoOnlineAnalyticsKeys::PARAMETER_MOVE_TYPE,
                                   input ? input->GetReadableInputCode() : std::string());
}

// ---- indicators and popups

void TavoOnlineAppAttachment::StartNewOnlineGame() {
    if (Ref<TavoOnlineGameManager> manager = Manager()) manager->StartOnlineGame();
}

void TavoOnlineAppAttachment::ForfeitOnlineGame() {
    if (Ref<TavoOnlineGameManager> manager = Manager()) manager->ForfeitOnlineGame();
}

void TavoOnlineAppAttachment::ForfeitOnlineGameAndShowSessionEndedPopup(const std::string& errorText) {
    // The crash event needs a text to be of use, but the forfeit and its popup go ahead without
    // one.
    if (!errorText.empty())
        KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, TavoOnlineAnalyticsKeys::ONLINE_CRASHED,
                                       TavoOnlineAnalyticsKeys::PARAMETER_ERROR, errorText);
    if (Ref<TavoOnlineGameManager> manager = Manager()) manager->ForfeitOnlineGameAndShowSessionEndedPopup(errorText);
}

void TavoOnlineAppAttachment::StartMatchmakingLoading(const std::string& tag, std::function<void()> onCancel,
                                                      bool cancelable) {
    // Starts the clock for the first round's waiting time, which `SendRoundStartedEvent` reads.
    // Only these two loading stages set it, and only while it is zero, so the second stage does
    // not overwrite the time of the first.
    if (TavoOnlineNetworkGameRoomTicket* ticket = GetTicket();
        ticket && ticket->appReadyForRoundTimestamp == 0 &&
        (tag == TavoOnlineNetworkHandler::LOADING_TAG_ROOM_ASSIGNED ||
         tag == TavoOnlineNetworkHandler::LOADING_TAG_FIRST_ROUND_START))
        ticket->appReadyForRoundTimestamp = TavoOnlineNetworkComponentTimer::CurrentAppTime();
    Ref<TavoOnlineGameManager> manager = Manager();
    if (!manager || !manager->uiManager) return;
    TavoOnlineGameUIManager::LoadingReport report;
    // Adapts the callback to the UI's report type and ignores its flag. Without a cancel action
    // the report stays empty, so that it can be tested for.
    if (onCancel) report = [onCancel](bool) { onCancel(); };
    manager->uiManager->StartMatchmakingLoading(tag, report, cancelable, "");
}

void TavoOnlineAppAttachment::StopMatchmakingLoading(const std::string& tag) {
    Ref<TavoOnlineGameManager> manager = Manager();
    if (manager && manager->uiManager) manager->uiManager->StopMatchmakingLoading(tag);
}

// Logs the failed search, gives up the game and then offers another try. The forfeit comes before
// the popup, so a new search starts from a clean state.
void TavoOnlineAppAttachment::ShowMatchmakingTryAgainPopup(bool userCancelled, int errorCode,
                                                           const std::string& errorText,
                                                           std::function<void()> onTryAgain) {
    Ref<TavoOnlineGameManager> manager = Manager();
    // A forfeit left this search on purpose, often to start another one.
    if (manager && manager->IsForfeitingOnlineGame()) return;
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, TavoOnlineAnalyticsKeys::ONLINE_TRY_AGAIN,
                                   TavoOnlineAnalyticsKeys::PARAMETER_CANCEL, userCancelled ? "1" : "0",
                                   TavoOnlineAnalyticsKeys::PARAMETER_CODE, std::to_string(errorCode),
                                   TavoOnlineAnalyticsKeys::PARAMETER_ERROR, errorText);
    // The forfeit replaces this attachment: keep what the popup needs first. The popup's action
    // may call back into this attachment, so it keeps the attachment for as long as it lives.
    std::shared_ptr<TavoOnlineAppAttachment> self;
    // A shared hold can be taken only if the manager still owns this very attachment; otherwise
    // the action is passed on unwrapped.
    if (manager && manager->appAttachment.get() == this) self = manager->appAttachment;
    if (onTryAgain && self) onTryAgain = [self, action = std::move(onTryAgain)] { action(); };
    ForfeitOnlineGame();
    if (!manager || !manager->uiManager) return;
    // With matchmaking shown on the playfield, a user who cancelled has already chosen, so no
    // popup asks again.
    if (manager->uiManager->usesPlayfieldMatchmaking() && userCancelled) return;
    // Checked after the forfeit, at the moment of showing, so the popup matches the connection as
    // it is now.
    if (Application::internetReachability() != NetworkReachability::NotReachable)
        manager->uiManager->ShowMatchmakingTryAgainPopup(std::move(onTryAgain));
    else
        manager->uiManager->ShowMatchmakingTryAgainNoInternetPopup(std::move(onTryAgain));
}

void TavoOnlineAppAttachment::StartReconnectingLoading() {
    Ref<TavoOnlineGameManager> manager = Manager();
    if (manager && manager->uiManager) manager->uiManager->StartReconnectingLoading();
}

void TavoOnlineAppAttachment::StopReconnectingLoading() {
    Ref<TavoOnlineGameManager> manager = Manager();
    if (manager && manager->uiManager) manager->uiManager->StopReconnectingLoading();
}

// False also when there is no manager or UI to show a popup.
bool TavoOnlineAppAttachment::IsShowingReconnectPopup() {
    Ref<TavoOnlineGameManager> manager = Manager();
    return manager && manager->uiManager && manager->uiManager->IsShowingReconnectPopup();
}

void TavoOnlineAppAttachment::ShowReconnectPopup(std::function<void()> onForfeit, std::function<void()> onTryAgain) {
    Ref<TavoOnlineGameManager> manager = Manager();
    if (manager && manager->uiManager)
        manager->uiManager->ShowReconnectPopup(std::move(onForfeit), std::move(onTryAgain));
    // Logged whether or not a UI manager was there to show the popup, so the event counts
    // disconnections and not popups seen.
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, TavoOnlineAnalyticsKeys::ONLINE_DISCONNECTED);
}

void TavoOnlineAppAttachment::DismissReconnectPopup() {
    Ref<TavoOnlineGameManager> manager = Manager();
    if (manager && manager->uiManager) manager->uiManager->DismissReconnectPopup();
}
