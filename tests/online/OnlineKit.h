#pragma once
// What the online tests share: a handler that keeps what is logged, a player made of Corvane's
// handler, runner and room, and a loop that ticks the main thread and the timers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/timers/KivoTimerManager.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/net/MainThread.h"
#include "engine/scene/Node.h"
#include "game/online/CorvaneOnlineNetwork.h"
#include "online/TavoIOnlineNetworkAppAttachment.h"
#include "online/TavoOnlineAppRequests.h"

namespace online_kit {

/// Corvane's handler with its log sinks kept for the test instead of the app's log.
class RecordingHandler : public CorvaneOnlineNetworkHandler {
  public:
    std::vector<std::string> logs, warnings, errors;
    void Log(const std::string& text) override { logs.push_back(text); }
    void LogWarning(const std::string& text) override { warnings.push_back(text); }
    void LogError(const std::string& text) override { errors.push_back(text); }
    bool Logged(const std::string& part) const {
        for (auto* list : {&logs, &warnings, &errors})
            for (auto& line : *list)
                if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

/// The runner, recording the model as each verified move leaves it (leaving the rooms clears the state).
class RecordingRunner : public CorvaneOnlineNetworkGameRunner {
  public:
    std::shared_ptr<TavoIModelGame> lastModel;
    int verifiedMoves = 0;
    void OnVerifiedInputProcessed(TavoOnlineNetworkMessageVerifiedMoveIn& message) override {
        lastModel = serverState->serverModel;
        ++verifiedMoves;
        CorvaneOnlineNetworkGameRunner::OnVerifiedInputProcessed(message);
    }
};

/// An app that does at once whatever the runner asks: it keeps the requests, answers the user's
/// turn with the runner's own choice when `answerTurns` is set, readies up after each round and
/// retries a lost connection.
class FakeApp : public TavoIOnlineNetworkAppAttachment {
  public:
    TavoOnlineNetworkHandler* handler = nullptr;
    std::vector<std::shared_ptr<TavoOnlineAppRequest>> requests;
    std::vector<std::string> shownTags, hiddenTags, forfeits;
    std::vector<std::vector<int>> readyStatuses;
    int reconnectPrompts = 0, reconnectingShown = 0, reloads = 0, playerUpdates = 0;
    /// The try-again popups asked for: their error codes.
    std::vector<int> tryAgainCodes;
    bool answerTurns = false, readyUp = true, reloadSucceeds = true, openRequestPending = false;

    template <class T>
    int Count() const {
        int n = 0;
        for (auto& r : requests) n += dynamic_cast<T*>(r.get()) ? 1 : 0;
        return n;
    }
    bool ReloadRoundWithNewInput(const Shared<TavoIModelRoundInput>&, const Shared<TavoIModelGameInput>&,
                                 const std::vector<Shared<TavoIModelInput>>*) override {
        ++reloads;
        return reloadSucceeds;
    }
    bool AnnounceGameOverWithState(const Shared<TavoIModelRoundInput>&, const Shared<TavoIModelGameInput>&,
                                   const std::vector<Shared<TavoIModelInput>>*) override {
        return reloadSucceeds;
    }
    bool HasGameBeenWon() override { return false; }
    bool HasOpenRequest(const std::function<bool(const TavoOnlineAppRequest&)>& predicate) override {
        if (!openRequestPending) return false;
        for (auto& r : requests)
            if (predicate(*r)) return true;
        return false;
    }
    void SendRequest(std::shared_ptr<TavoOnlineAppRequest> request) override {
        requests.push_back(request);
        auto* runner = request->gameRunner;
        if (auto* turn = dynamic_cast<TavoOnlineAppRequestNewInput*>(request.get()); turn && answerTurns) {
            MainThread::Post([runner, turn = std::static_pointer_cast<TavoOnlineAppRequestNewInput>(request)] {
                // Only while the turn is still the one asked for, as the app's own input would be.
                auto& model = runner->serverState->serverModel;
                auto* round = model ? model->GetCurrentRound() : nullptr;
                if (!round || round->GetNextMoveIndex() != turn->moveIndex ||
                    round->GetWaitingForInputPlayerIndex() != turn->serverPlayerIndex)
                    return;
                if (auto move = runner->PickNextMove()) turn->callback(move, turn->serverPlayerIndex, turn->moveIndex);
            });
        }
        if (dynamic_cast<TavoOnlineAppRequestRoundComplete*>(request.get()) && readyUp)
            MainThread::Post(
                [runner] { runner->SendRoundReadyUpToServer(TavoOnlineNetworkMessage::MOVE_SOURCE_MANUAL); });
    }
    void RefreshMoveTimer(int, int) override {}
    void ReportWillSendAutomatedMove(const Shared<TavoIModelInput>&, int, float) override {}
    void PrepareForNewState() override {}
    void ReportDidUpdatePlayers() override { ++playerUpdates; }
    void ForceReadyForRound() override {}
    int GetAppUserLevel() override { return 12; }
    Shared<TavoOnlineAvatarData> GetAppUserAvatar() override { return nullptr; }
    std::string GetAppUserAvatarTrophyRewardKey() override { return "trophy"; }
    Shared<TavoOnlineAvatarData> GenerateRandomAvatarData(const std::vector<Shared<TavoOnlineAvatarData>>&,
                                                          bool) override {
        return nullptr;
    }
    void ReceiveEmoteRequest(const TavoOnlineNetworkMessageEmoteIn&) override {}
    void ReceiveReadyStatus(const std::vector<int>& ready) override { readyStatuses.push_back(ready); }
    Shared<TavoIBotDefinition> GetBotDefinitionForOnline(bool) override { return nullptr; }
    void StartNewOnlineGame() override {}
    void ForfeitOnlineGameAndShowSessionEndedPopup(const std::string& text) override {
        forfeits.push_back(text);
        if (handler) handler->LeaveAllRooms(true);
    }
    void StartMatchmakingLoading(const std::string& tag, std::function<void()>, bool) override {
        shownTags.push_back(tag);
    }
    void StopMatchmakingLoading(const std::string& tag) override { hiddenTags.push_back(tag); }
    void ShowMatchmakingTryAgainPopup(bool, int code, const std::string&, std::function<void()>) override {
        tryAgainCodes.push_back(code);
    }
    void StartReconnectingLoading() override { ++reconnectingShown; }
    void StopReconnectingLoading() override {}
    bool IsShowingReconnectPopup() override { return false; }
    void ShowReconnectPopup(std::function<void()>, std::function<void()> onTryAgain) override {
        ++reconnectPrompts;
        MainThread::Post(onTryAgain);
    }
    void DismissReconnectPopup() override {}
    bool IsShowingAnyResultsScreen() override { return false; }
    int GetMSToSubtractFromRoundOverTimerDisplay() override { return 0; }
    void SetLastNextRoundServerTimestamp(int64_t) override {}
};

struct Player {
    std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
    std::shared_ptr<RecordingRunner> runner = std::make_shared<RecordingRunner>();
    std::shared_ptr<CorvaneOnlineNetworkGameRoom> room = std::make_shared<CorvaneOnlineNetworkGameRoom>();
    bool left = false;

    explicit Player(FakeApp* app = nullptr) {
        handler->Setup(runner, nullptr, room, app);
        if (app) app->handler = handler.get();
        handler->OnLeaveAllRooms.Add(Delegate<void()>::Unowned([this] { left = true; }));
    }
    void Join(const std::string& endpoint, const std::string& roomId, const std::string& entity) {
        TavoOnlineNetworkGameRoomTicket ticket;
        ticket.serverEndpoint = endpoint;
        ticket.roomID = roomId;
        ticket.entityId = entity;
        ticket.matchId = roomId;
        ticket.maximumReconnectionMs = TavoOnlineNetworkHandler::DEFAULT_MAXIMUM_RECONNECTION_TIME_MS;
        room->JoinRoom(ticket, handler->NUM_ROOM_JOIN_ATTEMPTS);
    }
    TavoOnlineNetworkGameRoomState& state() { return *runner->serverState; }
};

/// Main-thread queue, timers and the system clock; each test starts from a clean slate.
class OnlineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        MainThread::SetMainThread();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        last_ = std::chrono::steady_clock::now();
    }
    void TearDown() override {
        MainThread::Clear();
        Clock::Set(nullptr);
        StaticReset::RunAll();
    }
    /// One pass: posted work, then the timers on the real time since the last pass.
    void Tick() {
        MainThread::RunPending();
        if (onTick) onTick();
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last_).count() * timeScale;
        last_ = now;
        elapsedMs = elapsedMs + dt * 1000.0;
        timers->DoUpdate(KivoTimeVals(dt, dt));
    }
    bool PumpUntil(const std::function<bool()>& done, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    /// Pumps until done, as long as `progress` keeps changing: a busy machine slows a game down
    /// without stopping it, so only a stall of `stallSeconds` (or the overall deadline) fails.
    bool PumpWhileProgressing(const std::function<bool()>& done, const std::function<int()>& progress,
                              double stallSeconds, double overallSeconds = 600) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(overallSeconds);
        int last = progress();
        auto lastChange = std::chrono::steady_clock::now();
        while (!done()) {
            auto now = std::chrono::steady_clock::now();
            if (now > end) return false;
            if (int current = progress(); current != last) {
                last = current;
                lastChange = now;
            } else if (now - lastChange > std::chrono::duration<double>(stallSeconds)) {
                return false;
            }
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void PumpFor(double seconds) {
        PumpUntil([] { return false; }, seconds);
    }

    KivoTimerManager* timers = nullptr;
    /// How much faster than real time the timers run.
    float timeScale = 1;
    /// The timers' time since the start, readable from other threads.
    std::atomic<double> elapsedMs{0};
    /// Also run at each pass (an in-process server's clock).
    std::function<void()> onTick;

  private:
    std::chrono::steady_clock::time_point last_;
};

}  // namespace online_kit
