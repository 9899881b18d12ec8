// Online play as a Corvane that completed it would run it: a concrete online manager whose games
// find a match through the in-process matchmaker and lookup and are played in the in-process room
// server, the user alone with three computer seats that this device hosts. The game is played on
// the game's own table; a scene without one (a test's) plays it on a table of the driver's own
// that plays each step out at once. Moves come from taps, the `online move` command or, when the
// turn's time runs out, from the runner.
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "cardtable/logic/TavoIPlayer.h"
#include "cardtable/logic/TavoLazyLoadingDefinitions.h"
#include "dormant/Dormant.h"
#include "engine/base/Parse.h"
#include "engine/host/Files.h"
#include "engine/net/MainThread.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "game/app/CorvaneGameManager.h"
#include "game/avatars/CorvaneAvatarManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvanePlayer.h"
#include "game/online/CorvaneOnlineNetwork.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/ui/CorvaneUIManager.h"
#include "game/ui/TurnTimerUIController.h"
#include "online/TavoIOnlineGameLogic.h"
#include "online/TavoOnlineAppAttachment.h"
#include "online/TavoOnlineConfiguration.h"
#include "online/TavoOnlineGameManager.h"
#include "online/TavoOnlineGameUIManager.h"
#include "online/TavoOnlineLazyLoadingDefinitions.h"
#include "online/TavoOnlineNetworkGameRoom.h"
#include "online/TavoOnlineNetworkLobbyRoomQN.h"
#include "online/TavoOnlineRoomClient.h"
#include "online/standin/TavoOnlineLocalLobbyServices.h"
#include "online/standin/TavoOnlineStandInRoomServer.h"
#include "online/ui/TavoOnlineTextAnimatedMultipleLineUI.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoLoadingIndicator.h"

namespace {

/// The matchmaker's lobby with Corvane's title and queue; a lookup answered in the process leads to
/// the room server in the process.
class CorvaneOnlineLobbyRoom : public TavoOnlineNetworkLobbyRoomQN {
  public:
    std::string GetTitleID() override { return "corvane"; }
    std::string GetDefaultClientQueueName() override { return "corvane_four_seats"; }
    void OnRoomAssigned(const TavoOnlineNetworkGameRoomTicket& roomTicket) override {
        TavoOnlineNetworkGameRoomTicket ticket = roomTicket;
        std::string lookup = networkHandler ? networkHandler->GetMultiroomServiceEndpoint() : std::string();
        if (lookup.starts_with("local://")) ticket.serverEndpoint = TavoOnlineLocalLobbyServices::LOCAL_ROOMS_ENDPOINT;
        TavoOnlineNetworkLobbyRoomQN::OnRoomAssigned(ticket);
    }
};

struct TableSeat : TavoIPlayer {
    int index = 0;
    int GetPlayerIndex() const override { return index; }
};

class DormantOnlineAttachment;

/// The driver's table for online games: its own rules model, each step played out at once.
class DormantOnlineTable : public TavoIOnlineGameLogic {
  public:
    static constexpr int USER_SEAT = 0;
    std::shared_ptr<TavoIModelGame> model;
    TableSeat seats[4];
    DormantOnlineAttachment* attachment = nullptr;
    std::vector<int> readyMarks;
    int lastTimerSeat = -1;
    int lastTimerMs = 0;
    bool userToMove = false;
    int forfeits = 0;

    DormantOnlineTable() {
        for (int i = 0; i < 4; ++i) seats[i].index = i;
        model = CorvaneOnlineNetworkGameRoomState().MakeAGameModelInstance();
    }
    void StartTurnTimer(int seat, const TavoOnlineNetworkTimer& timer) override {
        lastTimerSeat = seat;
        lastTimerMs = static_cast<int>(timer.timeLeft);
    }
    void StopAllTurnTimers() override { lastTimerSeat = -1; }
    void CallOnGameForfeited() override { ++forfeits; }
    bool DealNewOnlineGame(int) override { return Deal(); }
    bool DealNewOnlineRound(int) override { return Deal(); }
    TavoIModelGame* GetAppModelForOnline() override { return model.get(); }
    bool HandleActionFromOnline(const Shared<TavoIModelAction>&) override {
        Next();
        return true;
    }
    bool HandleReceivedInputFromOnline(const Shared<TavoIModelInput>& input) override {
        userToMove = false;
        if (TavoIModelRound* round = model->GetCurrentRound()) round->HandleInput(input);
        Next();
        return true;
    }
    void HandlePlayerWaitingForInputFromOnline(TavoIPlayer* player) override {
        userToMove = player && player->GetPlayerIndex() == USER_SEAT;
    }
    void HandleReadyForRoundFromOnline(bool) override {}
    bool ReloadRoundWithNewInputForOnline(const Shared<TavoIModelRoundInput>& roundInput,
                                          const Shared<TavoIModelGameInput>& gameInput,
                                          const TavoIModelInputList& moves) override {
        model = CorvaneOnlineNetworkGameRoomState().MakeAGameModelInstance();
        model->LoadGame(gameInput);
        model->LoadRoundWithInput(roundInput, moves);
        return true;
    }
    unsigned int GetLevelNumberForOnline() override { return 1; }
    void UpdateLevelNumbersForOnline() override {}
    void RefreshReadyStatusVisualsForOnline(const std::vector<int>* seatsReady) override {
        readyMarks = seatsReady ? *seatsReady : std::vector<int>();
    }
    TavoIPlayer* GetPlayerForOnline(int seat) override { return &seats[seat & 3]; }
    TavoIPlayer* GetHumanPlayerForOnline() override { return &seats[USER_SEAT]; }
    Shared<TavoIBotDefinition> GetBotDefinitionForOnline(bool) override { return nullptr; }

  private:
    bool Deal();
    void Next();
};

class DormantOnlineAttachment : public CorvaneOnlineAppAttachment {
  public:
    DormantOnlineTable table;
    int movesMade = 0;
    /// The times the room sent the whole state again.
    int resyncs = 0;
    explicit DormantOnlineAttachment(TavoOnlineNetworkHandler* handler) : CorvaneOnlineAppAttachment(handler) {
        table.attachment = this;
    }
    /// The game's table when the scene has one.
    static CorvaneGameLogic* ShippedTable() {
        CorvaneGameManager* gm = CorvaneGameManager::AsGM();
        return gm ? gm->gameLogic.get() : nullptr;
    }
    TavoIOnlineGameLogic* gameLogic() override {
        if (CorvaneGameLogic* shipped = ShippedTable()) return shipped;
        return &table;
    }
    // The built avatars' parts of the game: the seats' avatars are read and made up from them.
    TavoOnlineAvatarDefinitions* GetAvatarDefs() override {
        CorvaneAvatarManager* avatars = CorvaneAvatarManager::GameInstance();
        return avatars ? avatars->GetOnlineAvatarDefinitions() : nullptr;
    }
    void UpdateMoveMadeStatisticsForAppUser(const Shared<TavoIModelInput>&, float, bool) override { ++movesMade; }
    void PrepareForNewState() override { ++resyncs; }
};

// The table plays the step out at once, on the next pass of the main loop.
void DormantOnlineTable::Next() {
    DormantOnlineAttachment* app = attachment;
    MainThread::Post([app, model = std::weak_ptr<TavoIModelGame>(model)] {
        if (!model.expired()) app->AppTriggerNextRequest();
    });
}

bool DormantOnlineTable::Deal() {
    DormantOnlineAttachment* app = attachment;
    MainThread::Post([app] {
        app->AppTriggerDealRound();
        app->AppTriggerNextRequest();
    });
    return true;
}

class CorvaneOnlineGameManager : public TavoOnlineGameManager {
    CORVANE_OBJECT(CorvaneOnlineGameManager, TavoOnlineGameManager)
  public:
    void OnCancelOnlineMatchmakingAttempts() override {}
    void MakeNewInstances(std::shared_ptr<TavoOnlineAppAttachment>& attachment,
                          std::shared_ptr<TavoOnlineNetworkHandler>& handler) override {
        auto made = std::make_shared<CorvaneOnlineNetworkHandler>();
        auto app = std::make_shared<DormantOnlineAttachment>(made.get());
        made->Setup(std::make_shared<CorvaneOnlineNetworkGameRunner>(), std::make_shared<CorvaneOnlineLobbyRoom>(),
                    std::make_shared<CorvaneOnlineNetworkGameRoom>(), app.get());
        attachment = app;
        handler = made;
    }
    void DoFirstUpdate() override {
        TavoOnlineGameManager::DoFirstUpdate();
        // A game killed while online rejoins its room inside the reconnection window; otherwise the
        // game holding the feature makes the first pair at start-up.
        if (AttemptToResumeGameFromForceClose()) return;
        if (!createdStartupNetworkHandlers) InitializeHandlersForNewGame();
    }
    DormantOnlineAttachment* table() const { return dynamic_cast<DormantOnlineAttachment*>(appAttachment.get()); }
};

std::unique_ptr<TavoOnlineStandInRoomServer>& RoomServer() {
    static std::unique_ptr<TavoOnlineStandInRoomServer> server;
    return server;
}

// Under the UI's root canvas; a scene without a UI (a test's) keeps it under the feature's node, so that the
// manager still has both of its screens.
KivoLoadingIndicator* MakeIndicator(Node& feature) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Canvas* root = ui ? ui->uiRootCanvas.canvas.get() : nullptr;
    Shared<Template> prefab = Template::Load("ui/views/LoadingIndicator");
    Node* node = prefab ? Instantiate(*prefab, root ? &root->node() : &feature) : nullptr;
    return node ? node->GetComponent<KivoLoadingIndicator>() : nullptr;
}

// The room server stands for one that outlives the app: it keeps its rooms in the data folder, so that a
// game killed while online finds its room again when the app starts anew.
constexpr const char* kRoomsFile = "standin-rooms.json";
uint64_t savedRevision = 0;

void KeepRooms() {
    if (!RoomServer() || RoomServer()->revision() == savedRevision) return;
    Files* files = Files::current();
    if (!files) return;
    savedRevision = RoomServer()->revision();
    JsonValue kept = JsonValue::MakeObject();
    kept.Set("savedAt", TavoOnlineNetworkComponentTimer::CurrentAppTime());
    kept.Set("server", RoomServer()->Save());
    files->Write(kRoomsFile, kept.Dump());
}

void SetUp(Node& node) {
    if (!RoomServer()) {
        RoomServer() = std::make_unique<TavoOnlineStandInRoomServer>(
            [] { return TavoOnlineNetworkComponentTimer::CurrentAppTime(); });
        TavoOnlineRoomClient::SetLocalServer(RoomServer().get());
        if (Files* files = Files::current())
            if (std::optional<std::string> text = files->Read(kRoomsFile))
                if (std::optional<JsonValue> kept = JsonValue::TryParse(*text))
                    RoomServer()->Restore((*kept)["server"], kept->GetLong("savedAt"));
        savedRevision = RoomServer()->revision();
    }
    // Made inactive, so that the settings are in place when the manager is created.
    Node* holder = Node::Create("OnlineGameManager", &node);
    holder->SetActive(false);
    auto* manager = holder->AddComponent<CorvaneOnlineGameManager>();
    manager->configuration = DataAsset::Load<TavoOnlineConfiguration>("dormant/online/OnlineConfiguration");
    // The online screens' section joins the game's lazy-loading definitions only with the feature.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance())
        if (auto* defs = dynamic_cast<TavoLazyLoadingDefinitions*>(ui->prefabDefs()); defs && !defs->onlineDefinitions)
            defs->onlineDefinitions =
                DataAsset::Load<TavoOnlineLazyLoadingDefinitions>("dormant/online/OnlineLazyLoadingDefinitions");
    manager->matchmakingIndicator = Ref<KivoLoadingIndicator>(MakeIndicator(node));
    manager->reconnectingIndicator = Ref<KivoLoadingIndicator>(MakeIndicator(node));
    holder->SetActive(true);
}

/// The user's move for `online move`: the round's default, except that the dealer, bidding last, names a
/// suit other than the one turned down, as the bidding view offers no pass there (passing on would only
/// go round the table again).
Shared<TavoIModelInput> UserMove(TavoIModelRound& round) {
    auto* r = dynamic_cast<CorvaneModelRound*>(&round);
    if (r && r->IsWaitingForInputOfType<CorvaneModelPhaseBid>() && r->GetCurrentNumberOfBids() == 7) {
        CorvaneCardSlot up = r->GetUpcard();
        const int turnedDown = up ? up->suit : 0;
        return CorvaneModelInput::MakeBid(turnedDown == 1 ? 2 : 1, false);
    }
    return round.PickARandomValidMove();
}

CorvaneOnlineGameManager* CurrentOnline() {
    return Dormant::KeptCast<CorvaneOnlineGameManager>(TavoOnlineGameManager::current());
}

Ref<CorvaneOnlineGameManager> Online() { return Ref<CorvaneOnlineGameManager>(CurrentOnline()); }

std::string CurrentName(const TavoOnlineAppRequest& request) {
    if (dynamic_cast<const TavoOnlineAppRequestReceivedGame*>(&request)) return "game";
    if (dynamic_cast<const TavoOnlineAppRequestReceivedRound*>(&request)) return "round";
    if (dynamic_cast<const TavoOnlineAppRequestIncrementModel*>(&request)) return "step";
    if (dynamic_cast<const TavoOnlineAppRequestNewInput*>(&request)) return "userTurn";
    if (dynamic_cast<const TavoOnlineAppRequestOpen*>(&request)) return "otherTurn";
    if (dynamic_cast<const TavoOnlineAppRequestReceivedInput*>(&request)) return "move";
    if (dynamic_cast<const TavoOnlineAppRequestRoundComplete*>(&request)) return "roundOver";
    if (dynamic_cast<const TavoOnlineAppRequestGameComplete*>(&request)) return "gameOver";
    return "other";
}

// What the game's table shows of the clock: per seat the share of its turn time gone (null while
// its countdown does not run), the turn-timer label's text while it shows, the seats whose display
// is veiled as not yet ready, and whether the waiting text between rounds stands.
void TableClock(nlohmann::ordered_json& out) {
    CorvanePlayerHUDController* huds = CorvanePlayerHUDController::gameInstance();
    CorvanePlayerHUDElement* shown = huds ? huds->currentlyDisplayedElement() : nullptr;
    auto timers = nlohmann::ordered_json::array();
    auto notReady = nlohmann::ordered_json::array();
    for (int seat = 0; seat < 4; ++seat) {
        if (huds && huds->turnCountdownTimers[static_cast<size_t>(seat)])
            timers.push_back(
                std::round(static_cast<double>(huds->timerCompletionAmounts[static_cast<size_t>(seat)]) * 100) / 100);
        else
            timers.push_back(nullptr);
        CorvanePlayerHUD* hud = shown ? shown->GetHUD(seat) : nullptr;
        if (hud && hud->onlineOverlayWaitingForPlayer && hud->onlineOverlayWaitingForPlayer->activeInHierarchy())
            notReady.push_back(seat);
    }
    out["timers"] = std::move(timers);
    std::string label;
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    if (TurnTimerUIController* view = ui ? ui->turnTimerUIController.get() : nullptr)
        if (TurnTimerUIElement* e = view->currentlyDisplayedElement();
            e && e->canvasGroup && e->canvasGroup->alpha() > 0 && e->timerText)
            label = e->timerText->text();
    out["timerText"] = label;
    out["notReady"] = std::move(notReady);
    out["waitingText"] =
        shown && shown->onlineMatchmakingLabel && shown->onlineMatchmakingLabel->node().activeInHierarchy();
}

// What the game's table shows of the room's players: per seat the name on its plate, and whether its
// picture is the built avatar drawn for that seat (a face of at least two pixels a side).
void TableFaces(nlohmann::ordered_json& out) {
    CorvanePlayerHUDController* huds = CorvanePlayerHUDController::gameInstance();
    CorvanePlayerHUDElement* shown = huds ? huds->currentlyDisplayedElement() : nullptr;
    CorvaneGameLogic* shipped = DormantOnlineAttachment::ShippedTable();
    CorvaneAvatarManager* avatars = CorvaneAvatarManager::GameInstance();
    auto names = nlohmann::ordered_json::array();
    auto built = nlohmann::ordered_json::array();
    for (int seat = 0; seat < 4; ++seat) {
        CorvanePlayerHUD* hud = shown ? shown->GetHUD(seat) : nullptr;
        names.push_back(hud && hud->avatarName ? hud->avatarName->text() : "");
        CorvanePlayer* player = shipped ? shipped->GetPlayer(seat, false) : nullptr;
        const Sprite* face = player ? player->avatar().get() : nullptr;
        bool drawn = false;
        if (face && avatars && face->texture() && face->texture()->width() > 1)
            if (auto cached = avatars->onlineAvatars.find(seat); cached != avatars->onlineAvatars.end())
                drawn = cached->second.sprite.get() == face;
        built.push_back(drawn);
    }
    out["names"] = std::move(names);
    out["builtAvatars"] = std::move(built);
}

nlohmann::ordered_json Report(CorvaneOnlineGameManager& manager) {
    nlohmann::ordered_json out;
    out["ticket"] = manager.HasOnlineTicket();
    out["ticketSource"] = manager.lastTicketSource;
    out["gamesStarted"] = manager.onlineGamesStarted;
    out["appTimeMs"] = TavoOnlineNetworkComponentTimer::CurrentAppTime();
    auto tags = nlohmann::ordered_json::array();
    if (manager.uiManager)
        for (const auto& [tag, id] : manager.uiManager->matchmakingLoadingTags) tags.push_back(tag);
    out["loadingTags"] = std::move(tags);
    out["waiting"] = TavoOnlineGameManager::IsWaitingForAnOnlineGame();
    out["playing"] = TavoOnlineGameManager::IsPlayingAnOnlineGame();
    TavoOnlineNetworkHandler* handler = manager.networkHandler.get();
    if (TavoOnlineNetworkGameRoomTicket* ticket = handler ? handler->GetGameRoomTicket() : nullptr) {
        out["room"] = ticket->roomID;
        out["endpoint"] = ticket->serverEndpoint;
    }
    // The link as the game room sees it: joined, reconnecting, restoring activity or leaving.
    if (TavoOnlineNetworkGameRoom* room = handler ? handler->gameRoom.get() : nullptr) {
        std::string link = room->didSendLeaveToGameRoom ? "leaving"
                           : room->isReconnecting()     ? "reconnecting"
                           : room->isInactive()         ? "restoring"
                           : room->IsConnectedToGame()  ? "connected"
                                                        : "closed";
        out["link"] = link;
    }
    if (handler && handler->gameRunner && handler->gameRunner->serverState) {
        TavoOnlineNetworkGameRoomState& state = *handler->gameRunner->serverState;
        // The seats are the room's: once the rooms are left (the game's end) there are none to report.
        if (state.serverPlayers) {
            out["serverSeat"] = state.serverPlayerIndex;
            out["host"] = state.isHost();
            auto seats = nlohmann::ordered_json::array();
            for (const auto& [seat, player] : *state.serverPlayers) seats.push_back(player ? player->state : "");
            out["seats"] = std::move(seats);
        }
        if (TavoIModelGame* model = state.serverModel.get()) {
            TavoIModelRound* round = model->GetCurrentRound();
            out["round"] = model->GetRoundInput() ? model->GetRoundInput()->GetNumberOfRounds() : 0;
            out["moves"] = round ? round->GetNextMoveIndex() : 0;
            out["toMove"] = round ? round->GetWaitingForInputPlayerIndex() : -1;
            out["won"] = model->HasGameBeenWon();
        }
    }
    if (DormantOnlineAttachment* app = manager.table()) {
        out["queue"] = static_cast<int>(app->requestQueue.size());
        out["current"] = app->currentRequest ? CurrentName(*app->currentRequest) : "";
        CorvaneGameLogic* shipped = DormantOnlineAttachment::ShippedTable();
        out["table"] = shipped ? "game" : "driver";
        out["userToMove"] = shipped ? shipped->GetHumanPlayer() && shipped->GetHumanPlayer()->isTakingTurn &&
                                          std::dynamic_pointer_cast<TavoOnlineAppRequestNewInput>(app->currentRequest)
                                    : app->table.userToMove;
        if (shipped) {
            TableClock(out);
            TableFaces(out);
        } else {
            out["timerSeat"] = app->table.lastTimerSeat;
            out["readyMarks"] = app->table.readyMarks;
        }
        out["resyncs"] = app->resyncs;
    }
    if (RoomServer()) {
        out["rooms"] = RoomServer()->RoomIds();
        // The server's own count of the round and its moves, to hold the table's against.
        if (TavoOnlineNetworkGameRoomTicket* ticket = handler ? handler->GetGameRoomTicket() : nullptr)
            if (JsonValue room = RoomServer()->DescribeRoom(ticket->roomID); room.isObject()) {
                const JsonValue& round = room["roundState"];
                out["roomPhase"] = room.GetString("phase");
                out["roomRound"] = round.GetInt("roundNumber");
                out["roomMoves"] = round["moves"].isArray() ? static_cast<int>(round["moves"].size()) : 0;
            }
    }
    if (CorvaneGameLogic* shipped = DormantOnlineAttachment::ShippedTable())
        if (TavoIModelRound* round = shipped->model ? shipped->model->GetCurrentRound() : nullptr)
            out["tableMoves"] = round->GetNextMoveIndex();
    return out;
}

// A bad network between the room server and the user: each game frame to the user's link can come
// twice, late, swapped with the next, with half its members, or be followed, once the next round has
// started, by the frames of the round before. Pings come once and on time, but wait behind late
// frames when every frame is late, as a carrier keeps its order.
struct FrameFaults {
    struct Frame {
        int link = 0;
        std::string type;
        JsonValue body;
        int64_t due = 0;
    };
    std::string mode;
    /// Only frames of this type are spoilt, when one is named.
    std::string only;
    int64_t lateMs = 0;
    std::deque<Frame> held;
    std::vector<Frame> lastRound, thisRound;
    /// The frames spoilt so far.
    int spoilt = 0;

    static FrameFaults& Get() {
        static FrameFaults faults;
        return faults;
    }
    static JsonValue Truncated(const JsonValue& body) {
        if (!body.isObject()) return body;
        JsonValue out = body;
        std::vector<std::string> keys = body.Keys();
        for (size_t i = keys.size() / 2; i < keys.size(); ++i)
            if (keys[i] != "matchId" && keys[i] != "entityId") out.Remove(keys[i]);
        return out;
    }
    bool Tap(int link, const std::string& type, const JsonValue& body) {
        TavoOnlineStandInRoomServer* server = RoomServer().get();
        const int64_t now = TavoOnlineNetworkComponentTimer::CurrentAppTime();
        // Every frame late keeps its order; frames of one type late are overtaken by the rest.
        if (mode == "late" && (only.empty() || type == only)) {
            held.push_back(Frame{link, type, body, now + lateMs});
            if (type != "ping") ++spoilt;
            return true;
        }
        if (type == "ping" || (!only.empty() && type != only && mode != "stale")) return false;
        if (mode == "twice") {
            ++spoilt;
            server->DeliverToLink(link, type, body);
            server->DeliverToLink(link, type, body);
        } else if (mode == "reorder") {
            // Held for the next frame, or a second at most, lest a turn asked of the user never comes.
            if (held.empty()) {
                held.push_back(Frame{link, type, body, now + 1000});
                return true;
            }
            ++spoilt;
            server->DeliverToLink(link, type, body);
            Release(true);
        } else if (mode == "truncate") {
            ++spoilt;
            server->DeliverToLink(link, type, Truncated(body));
        } else if (mode == "stale") {
            server->DeliverToLink(link, type, body);
            if (type == "startRound") {
                lastRound = std::move(thisRound);
                thisRound.clear();
                for (const Frame& old : lastRound) {
                    ++spoilt;
                    server->DeliverToLink(link, old.type, old.body);
                }
            } else if (only.empty() || type == only) {
                thisRound.push_back(Frame{link, type, body, now});
            }
        } else {
            return false;
        }
        return true;
    }
    /// Lets out the frames that are due, or all of them.
    void Release(bool all) {
        TavoOnlineStandInRoomServer* server = RoomServer().get();
        const int64_t now = TavoOnlineNetworkComponentTimer::CurrentAppTime();
        while (!held.empty() && (all || held.front().due <= now)) {
            Frame frame = std::move(held.front());
            held.pop_front();
            if (server) server->DeliverToLink(frame.link, frame.type, frame.body);
        }
    }
    void Set(const std::string& to, int64_t ms, std::string type) {
        Release(true);
        mode = to == "off" ? std::string() : to;
        only = std::move(type);
        lateMs = ms;
        lastRound.clear();
        thisRound.clear();
        if (TavoOnlineStandInRoomServer* server = RoomServer().get()) {
            if (mode.empty())
                server->SetTap(nullptr);
            else
                server->SetTap(
                    [this](int link, const std::string& type, const JsonValue& body) { return Tap(link, type, body); });
        }
    }
};

// `online` reports the ticket, the loading tags, the seats, the room and how often it resent its state; `online play
// [LOCATION]` enters as the play menu would; `online start` starts matchmaking past the entry's popups; `online move`
// plays the user's turn; `online terminate` ends the room from the server's side; `online drop`, `online down` and
// `online up` lose the user's link, take the room server away and give it back.
bool OnlineCommand(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error) {
    Ref<CorvaneOnlineGameManager> manager = Online();
    if (!manager) return (error = "there is no online manager", false);
    std::string verb = args.empty() ? "status" : args[0];
    if (verb == "play") {
        manager->OnPlayerInitiatesOnlineGameThroughUI(args.size() > 1 ? args[1] : "MPPlayMenu");
    } else if (verb == "start") {
        manager->GiveAppUserAnAvatarIfUnset();
        manager->CheckTicketOrAdBeforeStartingOnlineGame(args.size() > 1 ? args[1] : "MPPlayMenu");
    } else if (verb == "move") {
        DormantOnlineAttachment* app = manager->table();
        if (CorvaneGameLogic* shipped = DormantOnlineAttachment::ShippedTable()) {
            CorvanePlayer* user = shipped->GetHumanPlayer();
            TavoIModelRound* round = shipped->model ? shipped->model->GetCurrentRound() : nullptr;
            if (!round || !user || !user->isTakingTurn || !app ||
                !std::dynamic_pointer_cast<TavoOnlineAppRequestNewInput>(app->currentRequest))
                return (error = "it is not the user's turn", false);
            shipped->SendInput(UserMove(*round).As<CorvaneModelInput>());
            out = Report(*manager);
            return true;
        }
        TavoIModelRound* round = app && app->table.model ? app->table.model->GetCurrentRound() : nullptr;
        if (!round || !app->table.userToMove) return (error = "it is not the user's turn", false);
        if (!app->SendInputToOnline(UserMove(*round))) return (error = "the move was not taken", false);
    } else if (verb == "terminate") {
        TavoOnlineNetworkGameRoomTicket* ticket =
            manager->networkHandler ? manager->networkHandler->GetGameRoomTicket() : nullptr;
        if (!ticket || !RoomServer()) return (error = "there is no room", false);
        RoomServer()->Terminate(ticket->roomID, 4000);
    } else if (verb == "drop" || verb == "down") {
        // `drop` loses the user's link as a failing network would; `down` takes the room server away
        // with every link, and refuses joins and rejoins until `up`.
        TavoOnlineNetworkGameRoomTicket* ticket =
            manager->networkHandler ? manager->networkHandler->GetGameRoomTicket() : nullptr;
        if (!RoomServer()) return (error = "there is no room server", false);
        for (const std::string& room : RoomServer()->RoomIds())
            for (int seat = 0; seat < 4; ++seat)
                if (verb == "down" || (ticket && room == ticket->roomID && seat == DormantOnlineTable::USER_SEAT))
                    if (int link = RoomServer()->LinkOfSeat(room, seat); link >= 0) {
                        RoomServer()->DropLink(link);
                        // A server that goes away still keeps the seat for its player's rejoin.
                        if (verb == "down") RoomServer()->Disconnected(link, 1006);
                    }
        if (verb == "down") TavoOnlineRoomClient::SetLocalServer(nullptr);
    } else if (verb == "up") {
        if (!RoomServer()) return (error = "there is no room server", false);
        TavoOnlineRoomClient::SetLocalServer(RoomServer().get());
    } else if (verb == "close") {
        // The room's server closes the user's link with this code, with no word before.
        TavoOnlineNetworkGameRoomTicket* ticket =
            manager->networkHandler ? manager->networkHandler->GetGameRoomTicket() : nullptr;
        std::optional<double> code = args.size() > 1 ? ParseDouble(args[1]) : std::optional<double>(1000);
        int link =
            ticket && RoomServer() ? RoomServer()->LinkOfSeat(ticket->roomID, DormantOnlineTable::USER_SEAT) : -1;
        if (!code || *code < 1000 || *code > 4999) return (error = "online close [CODE]", false);
        if (link < 0) return (error = "the user holds no link to a room", false);
        RoomServer()->CloseLink(link, static_cast<int>(*code));
    } else if (verb == "frames") {
        static const std::vector<std::string> kModes = {"twice", "late", "reorder", "truncate", "stale", "off"};
        const std::string mode = args.size() > 1 ? args[1] : "";
        const bool late = mode == "late";
        std::optional<double> seconds = late && args.size() > 2 ? ParseDouble(args[2]) : std::nullopt;
        const size_t typeAt = late ? 3 : 2;
        if (std::find(kModes.begin(), kModes.end(), mode) == kModes.end() ||
            (late && !(seconds && std::isfinite(*seconds) && *seconds > 0 && *seconds <= 600)) ||
            args.size() > typeAt + 1 || (mode == "off" && args.size() > 2))
            return (error = "online frames twice|late SECONDS|reorder|truncate|stale [TYPE] or off", false);
        if (!RoomServer()) return (error = "there is no room server", false);
        FrameFaults::Get().Set(mode, late ? static_cast<int64_t>(*seconds * 1000) : 0,
                               args.size() > typeAt ? args[typeAt] : std::string());
    } else if (verb != "status") {
        return (error = "online [play [LOCATION]|start|move|terminate|drop|down|up|close [CODE]|frames MODE [TYPE]]",
                false);
    }
    out = Report(*manager);
    if (!FrameFaults::Get().mode.empty()) {
        out["frames"] = FrameFaults::Get().mode;
        out["framesSpoilt"] = FrameFaults::Get().spoilt;
    }
    return true;
}

}  // namespace

REFLECT(CorvaneOnlineGameManager) {}

// The game manager loads, saves and ticks the manager; the driver ticks the room server and readies
// its table up between rounds.
CORVANE_DORMANT(online,
                {
                    .setUp = SetUp,
                    .update =
                        [](KivoTimeVals) {
                            if (RoomServer()) RoomServer()->Tick();
                            if (!FrameFaults::Get().held.empty()) FrameFaults::Get().Release(false);
                            KeepRooms();
                            // Every frame: the manager is taken as it stands, without a handle made for it.
                            CorvaneOnlineGameManager* manager = CurrentOnline();
                            // Most frames have no request at all: the table is cast only for one.
                            if (!manager || !manager->appAttachment || !manager->appAttachment->currentRequest) return;
                            DormantOnlineAttachment* app = manager->table();
                            // The game's table readies up from its round results.
                            if (app && !DormantOnlineAttachment::ShippedTable() &&
                                std::dynamic_pointer_cast<TavoOnlineAppRequestRoundComplete>(app->currentRequest))
                                app->SendReadyForRoundToOnline();
                        },
                    .commands = {{"online", OnlineCommand}},
                    .present = [] { return static_cast<bool>(TavoOnlineGameManager::instance()); },
                });
