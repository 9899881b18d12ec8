/*
 * Tests the app's half of online play without a server: the attachment that queues requests and
 * feeds the table, the support records, and the manager that holds tickets and searches for games.
 * In the attachment tests a fixture builds a server round in a room state, and the test hands its
 * inputs to the attachment as requests. A blocking request holds back those behind it until the
 * test triggers the next one, so the order of calls matters. The later tests put a manager into a
 * scene with a counting lobby and real popups, and Tick lets deferred work run before the checks.
 */
#include <gtest/gtest.h>

#include "OnlineKit.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "cardtable/logic/TavoIPlayer.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Guid.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "online/TavoIOnlineGameLogic.h"
#include "online/TavoOnlineAnalyticsKeys.h"
#include "online/TavoOnlineAppAttachment.h"
#include "online/TavoOnlineConfiguration.h"
#include "online/TavoOnlineGameManager.h"
#include "online/TavoOnlineGameServiceDataManager.h"
#include "online/TavoOnlineGameUIManager.h"
#include "online/TavoOnlineNetworkMessages.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/TavoEmoteRequest.h"
#include "support/BareGameLogic.h"
#include "support/Testing.h"
#include "support/ui/TestUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoLoadingIndicator.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

using namespace online_kit;

namespace {

struct Seat : TavoIPlayer {
    int index = 0;
    int GetPlayerIndex() const override { return index; }
};

/// A table that plays everything out at once on its own model and records what it was asked.
class TableLogic : public TavoIOnlineGameLogic {
  public:
    // Shared with the code that sets it, while GetAppModelForOnline hands out a plain pointer. It
    // must be set before a request reaches the table, because moves are played straight on it.
    std::shared_ptr<TavoIModelGame> model;
    Seat seats[4];
    int userSeat = 0;
    std::vector<int> deals, timerSeats;
    int actions = 0, movesShown = 0, reloads = 0, forfeits = 0;
    TavoIPlayer* waiting = nullptr;
    // Unset means that the marks were taken away, which differs from a list that names no seat.
    std::optional<std::vector<int>> marks;
    bool reloadSucceeds = true;

    TableLogic() {
        for (int i = 0; i < 4; ++i) seats[i].index = i;
    }
    void StartTurnTimer(int seat, const TavoOnlineNetworkTimer&) override { timerSeats.push_back(seat); }
    void StopAllTurnTimers() override {}
    void CallOnGameForfeited() override { ++forfeits; }
    // The comma records the seed and then yields true. Nothing is dealt here; the test steps the
    // model itself.
    bool DealNewOnlineGame(int seed) override { return deals.push_back(seed), true; }
    bool DealNewOnlineRound(int seed) override { return deals.push_back(seed), true; }
    TavoIModelGame* GetAppModelForOnline() override { return model.get(); }
    bool HandleActionFromOnline(const Shared<TavoIModelAction>&) override { return ++actions, true; }
    bool HandleReceivedInputFromOnline(const Shared<TavoIModelInput>& input) override {
        ++movesShown;
        // Playing the move on the model advances it, and the attachment can then tell a repeated
        // move from a new one.
        model->GetCurrentRound()->HandleInput(input);
        return true;
    }
    void HandlePlayerWaitingForInputFromOnline(TavoIPlayer* player) override { waiting = player; }
    void HandleReadyForRoundFromOnline(bool) override {}
    bool ReloadRoundWithNewInputForOnline(const Shared<TavoIModelRoundInput>&, const Shared<TavoIModelGameInput>&,
                                          const TavoIModelInputList&) override {
        ++reloads;
        return reloadSucceeds;
    }
    unsigned int GetLevelNumberForOnline() override { return 7; }
    void UpdateLevelNumbersForOnline() override {}
    void RefreshReadyStatusVisualsForOnline(const std::vector<int>* seatsReady) override {
        // The list is copied because the pointer belongs to the caller and may not outlive the
        // call.
        marks = seatsReady ? std::optional<std::vector<int>>(*seatsReady) : std::nullopt;
    }
    // The mask keeps the index within the four seats, so 5 gives seat 1 and -1 gives seat 3. A
    // wrong seat therefore does not crash here but shows up as a wrong player.
    TavoIPlayer* GetPlayerForOnline(int seat) override { return &seats[seat & 3]; }
    TavoIPlayer* GetHumanPlayerForOnline() override { return &seats[userSeat]; }
    Shared<TavoIBotDefinition> GetBotDefinitionForOnline(bool) override { return nullptr; }
};

/// Emotes on, the user at app seat 0; records the seats it is asked to show an emote at.
class SeatEmotes : public TavoEmoteManager {
    CORVANE_OBJECT(SeatEmotes, TavoEmoteManager)
  public:
    std::vector<std::pair<int, int>> shown;
    bool IsFeatureSupported() const override { return true; }
    int GetAppUserIndex() const override { return 0; }
    std::vector<Button*> GetOpenEmoteMenuButtons() override { return {}; }
    Vector3 GetAppUserEmoteMenuPosition() override { return {}; }
    void ReceiveEmoteRequest(int seat, const Shared<TavoEmoteRequest>& request) override {
        shown.emplace_back(seat, request->emoteId);
    }
};

// The attachment owns its table, so a test reaches both through one object and they live equally
// long.
class TableAttachment : public CorvaneOnlineAppAttachment {
  public:
    TableLogic logic;
    int statistics = 0;
    using CorvaneOnlineAppAttachment::CorvaneOnlineAppAttachment;
    TavoIOnlineGameLogic* gameLogic() override { return &logic; }
    TavoOnlineAvatarDefinitions* GetAvatarDefs() override { return nullptr; }
    void UpdateMoveMadeStatisticsForAppUser(const Shared<TavoIModelInput>&, float, bool) override { ++statistics; }
};

/// A handler, a runner whose room state seats four players, and the attachment under test.
struct AppFixture {
    // The order of these members matters. The attachment takes the handler's address and the state
    // refers into the runner, so both must be built earlier and destroyed later than what points
    // at them.
    RecordingHandler handler;
    std::shared_ptr<CorvaneOnlineNetworkGameRunner> runner = std::make_shared<CorvaneOnlineNetworkGameRunner>();
    TableAttachment app{&handler};
    TavoOnlineNetworkGameRoomState& state = *runner->serverState;

    // The first seat is the user's place in the server's numbering, the second their place at the
    // app's table. The attachment has to turn one numbering into the other.
    explicit AppFixture(int ownServerSeat = 0, int userAppSeat = 0) {
        handler.gameRunner = runner;
        runner->AttachHandler(&handler);
        state.UpdateServerPlayers(0, {});
        state.serverPlayerIndex = ownServerSeat;
        app.logic.userSeat = userAppSeat;
        // The app gets a model of its own, apart from the server model built below. It learns
        // about the game and the round only through the requests that a test sends.
        app.logic.model = state.MakeAGameModelInstance();
        // The server's first round, whose inputs the app receives.
        auto input = state.GenerateNewGameInput();
        auto round = state.GenerateNewRoundStateComponent().As<CorvaneOnlineRoundState>();
        // A fixed seed makes the deal the same on every run.
        round->seed = 12345;
        state.GenerateAndSetNewModel(state.CreateGameSetupComponent(input), state.CreateGameScoreComponent(input),
                                     round);
        gameInput = state.serverModel->GetGameInput();
        roundInput = state.serverModel->GetRoundInput();
    }
    Shared<TavoIModelGameInput> gameInput;
    Shared<TavoIModelRoundInput> roundInput;

    void ReceiveGame() { app.SendRequest(std::make_shared<TavoOnlineAppRequestReceivedGame>(nullptr, gameInput)); }
    /// The game and its first round, dealt on the table, up to the first move.
    void DealToFirstMove() {
        ReceiveGame();
        app.SendRequest(std::make_shared<TavoOnlineAppRequestReceivedRound>(nullptr, roundInput));
        // The round request stays current after the deal. It has to be released by the next call
        // before the model is stepped, or later requests would queue behind it.
        app.AppTriggerDealRound();
        app.AppTriggerNextRequest();
        auto* round = app.logic.model->GetCurrentRound();
        // Runs the automatic steps until the model waits for a move. The wait is tested first, so
        // no step is taken beyond that point, and the loop also ends when no further action is
        // found.
        while (!app.logic.model->IsWaitingForInput() && round->DetermineNextAction()) {
        }
    }
    template <class T, class... A>
    void Send(A&&... args) {
        // Passes null as the request's first argument and forwards the rest, so a test names only
        // the values that matter to it.
        app.SendRequest(std::make_shared<T>(nullptr, std::forward<A>(args)...));
    }
};

}  // namespace

REFLECT(SeatEmotes) {}

class AppAttachmentTest : public OnlineTest {};

TEST_F(AppAttachmentTest, RequestsWaitBehindABlockingOneAndFollowInOrder) {
    AppFixture f;
    f.ReceiveGame();
    EXPECT_TRUE(f.app.isPlayingGame);
    EXPECT_FALSE(f.app.currentRequest) << "the game's arrival does not block";
    f.Send<TavoOnlineAppRequestReceivedRound>(f.roundInput);
    f.Send<TavoOnlineAppRequestIncrementModel>();
    f.Send<TavoOnlineAppRequestIncrementModel>();
    // The round request is dealt with at once and becomes the current one. The queue counts only
    // those waiting behind it, hence two and not three.
    EXPECT_EQ(f.app.logic.deals.size(), 1u);
    EXPECT_EQ(f.app.requestQueue.size(), 2u);
    EXPECT_TRUE(f.handler.Logged("check requested blocked by"));

    f.app.AppTriggerDealRound();
    EXPECT_TRUE(f.app.logic.model->HasActiveGame()) << "the cached game is loaded with the first deal";
    EXPECT_TRUE(f.app.didConsumeTicket);
    // Releasing the round lets the first step run, which takes the queue from two to one. That
    // step blocks in turn, so a second release is needed to empty the queue.
    f.app.AppTriggerNextRequest();
    EXPECT_EQ(f.app.logic.actions, 1);
    EXPECT_EQ(f.app.requestQueue.size(), 1u) << "the first step blocks the second";
    f.app.AppTriggerNextRequest();
    EXPECT_EQ(f.app.logic.actions, 2);
    EXPECT_TRUE(f.app.requestQueue.empty());

    // A second deal spends no second ticket.
    f.app.didConsumeTicket = true;
    f.app.AppTriggerDealRound();
    EXPECT_TRUE(f.app.didConsumeTicket);
}

TEST_F(AppAttachmentTest, TheUsersMoveGoesToTheRunnerAndComesBackAsAMove) {
    AppFixture f;
    f.DealToFirstMove();
    auto* round = f.app.logic.model->GetCurrentRound();
    ASSERT_TRUE(f.app.logic.model->IsWaitingForInput());
    int seat = round->GetWaitingForInputPlayerIndex();
    // The fixture was built with both user seats 0, so server and app numbers agree. The seat
    // found on the model can be used in either numbering.
    f.app.logic.userSeat = seat;
    Shared<TavoIModelInput> move = round->PickARandomValidMove();

    // This must come before the request for a move, since the refusal depends on nobody having
    // asked yet.
    EXPECT_FALSE(f.app.SendInputToOnline(move)) << "nothing asked for a move";
    EXPECT_TRUE(f.handler.Logged("GAMEATTACH: Should not be called when no new input requested"));

    Shared<TavoIModelInput> captured;
    int capturedIndex = -1;
    f.Send<TavoOnlineAppRequestNewInput>(seat, round->GetNextMoveIndex(),
                                         [&](const Shared<TavoIModelInput>& in, int, int index) {
                                             // The callback stands in for the runner: it keeps
                                             // what was sent and returns true to accept it.
                                             captured = in;
                                             capturedIndex = index;
                                             return true;
                                         });
    EXPECT_EQ(f.app.logic.waiting, &f.app.logic.seats[seat]);
    EXPECT_TRUE(f.app.SendInputToOnline(move));
    EXPECT_EQ(captured, move);
    // The model has not moved since the request was made, so its next move index is still the one
    // that was asked for.
    EXPECT_EQ(capturedIndex, round->GetNextMoveIndex());
    EXPECT_EQ(f.app.statistics, 1);
    EXPECT_EQ(f.app.logic.movesShown, 0) << "the move is played only when it comes back";

    // The same move now returns as the server's word. It takes the place of the open move request
    // instead of queueing behind it, or the table would never get to show it.
    f.Send<TavoOnlineAppRequestReceivedInput>(seat, round->GetNextMoveIndex(), move);
    EXPECT_EQ(f.app.logic.movesShown, 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<TavoOnlineAppRequestReceivedInput>(f.app.currentRequest))
        << "the move request was superseded and the move blocks while shown";
}

TEST_F(AppAttachmentTest, AMoveAlreadyPlayedIsIgnoredAndAnUnknownOneFails) {
    AppFixture f;
    f.DealToFirstMove();
    auto* round = f.app.logic.model->GetCurrentRound();
    int seat = round->GetWaitingForInputPlayerIndex();
    Shared<TavoIModelInput> move = round->PickARandomValidMove();
    f.Send<TavoOnlineAppRequestReceivedInput>(seat, 0, move);
    ASSERT_EQ(f.app.logic.movesShown, 1);
    // Dropping the shown move by hand frees the attachment, so the next request is handled at once
    // and not queued.
    f.app.currentRequest.reset();
    // A precondition for the last case below: a move can be refused for lack of a waiting seat
    // only if the model is not waiting.
    ASSERT_FALSE(f.app.logic.model->IsWaitingForInput());

    // Move 0 has been played, so its repeat is skipped with a log line and does not block what
    // follows.
    f.Send<TavoOnlineAppRequestReceivedInput>(seat, 0, move);
    EXPECT_TRUE(f.handler.Logged("App ignored already processed move"));
    EXPECT_FALSE(f.app.currentRequest);

    // Only one move has been played, so index 5 lies ahead of the model and cannot pass as a
    // repeat. With no seat waiting for input, the request fails.
    f.Send<TavoOnlineAppRequestReceivedInput>(seat, 5, move);
    EXPECT_TRUE(f.handler.Logged("GAMEATTACH: Received Input, but app is not waiting for input."));
    EXPECT_FALSE(f.app.currentRequest) << "a failed request is dropped";
}

// The app seat is the server seat minus the user's server seat plus their app seat, modulo four.
// With server seat 1 and app seat 2, server seat 0 becomes 0 - 1 + 2 = 1 and seat 3 becomes 4,
// which wraps to 0. A user seat outside the four, such as 5 or -1, leaves the numbers unturned.
TEST_F(AppAttachmentTest, SeatsTurnSoThatTheUserKeepsTheirPlace) {
    struct Case {
        int ownServerSeat, userAppSeat;
        std::map<int, int> serverToApp;
    };
    for (const Case& c : std::vector<Case>{{2, 0, {{0, 2}, {1, 3}, {2, 0}, {3, 1}}},
                                           {1, 2, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}},
                                           {5, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
                                           {-1, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}}}) {
        AppFixture f(c.ownServerSeat, c.userAppSeat);
        f.ReceiveGame();
        ASSERT_TRUE(f.app.serverToAppPlayers);
        EXPECT_EQ(*f.app.serverToAppPlayers, c.serverToApp) << "own seat " << c.ownServerSeat;
        for (auto [server, app] : c.serverToApp) {
            // The way back must undo the turn, and the players listed by app seat must be the same
            // ones the server lists at the matching server seat.
            EXPECT_EQ(f.app.GetServerPlayerIndexFromAppPlayerIndex(app), server);
            EXPECT_EQ(f.app.appPlayers.at(app), f.state.serverPlayers->at(server));
        }
    }
    // Before a game arrives there is no map, and both directions answer 0 whatever seat is asked
    // for.
    AppFixture unmapped;
    EXPECT_EQ(unmapped.app.GetAppPlayerIndexFromServerPlayerIndex(3), 0);
    EXPECT_EQ(unmapped.app.GetServerPlayerIndexFromAppPlayerIndex(3), 0);
}

// The room passes an emote on to the other seats only: one naming the user's own seat, or a seat the
// game does not have, speaks for someone else and shows nowhere.
TEST_F(AppAttachmentTest, AnEmoteShowsOnlyAtTheOtherSeatItNames) {
    // The user sits at server seat 2 and app seat 0, so server seat 3 shows at app seat 1 and
    // server seat 0 at app seat 2.
    AppFixture f(2, 0);
    // The attachment is not handed this manager; having the component in the scene is enough for
    // the emotes to reach it.
    auto* emotes = Node::Create("Emotes")->AddComponent<SeatEmotes>();
    auto receive = [&](int serverSeat, int id) {
        TavoOnlineNetworkMessageEmoteIn message;
        message.playerIndex = serverSeat;
        message.emoteId = id;
        f.app.ReceiveEmoteRequest(message);
    };
    // An emote that comes too early is dropped, not kept: number 1000 is also absent from the
    // final list, after the seats are known.
    receive(3, 1000);
    EXPECT_TRUE(emotes->shown.empty()) << "before the game no seat is known";
    f.ReceiveGame();
    receive(3, 1001);  // app seat 1
    receive(0, 1002);  // app seat 2
    receive(2, 1003);  // the user's own seat
    // Seats beyond the table must not be wrapped onto real ones. A mask with 3 would turn both 7
    // and -1 into seat 3 and show them at another player.
    receive(7, 1004);
    receive(-1, 1005);
    EXPECT_EQ(emotes->shown, (std::vector<std::pair<int, int>>{{1, 1001}, {2, 1002}}));
}

TEST_F(AppAttachmentTest, ComputerSeatsCountAsReady) {
    AppFixture f(2, 0);
    // The list names server seat 0 as a computer's. It is set before the game arrives, because the
    // attachment fills its own player list then.
    f.state.UpdateServerPlayers(2, {0});
    f.ReceiveGame();
    f.app.ReceiveReadyStatus({1});
    ASSERT_TRUE(f.app.logic.marks);
    // Server seat 1 reported ready and becomes app seat 3. The computer at server seat 0 becomes
    // app seat 2 and is added after the reported seats.
    EXPECT_EQ(*f.app.logic.marks, (std::vector<int>{3, 2}));

    f.Send<TavoOnlineAppRequestReceivedRound>(f.roundInput);
    EXPECT_FALSE(f.app.logic.marks) << "a new round shows no marks";
}

TEST_F(AppAttachmentTest, GameOverReloadsOnlyALongOrStuckQueue) {
    AppFixture f;
    f.ReceiveGame();
    f.Send<TavoOnlineAppRequestReceivedRound>(f.roundInput);
    // The round request is still current, so none of these steps runs and all fifty pile up in the
    // queue.
    for (int i = 0; i < 50; ++i) f.Send<TavoOnlineAppRequestIncrementModel>();
    EXPECT_TRUE(f.app.AnnounceGameOverWithState(nullptr, nullptr, nullptr));
    EXPECT_EQ(f.app.requestQueue.size(), 50u) << "fifty requests play out to the end";
    // One more takes the queue past the limit: exactly fifty is still played out, fifty-one is
    // not.
    f.Send<TavoOnlineAppRequestIncrementModel>();
    EXPECT_TRUE(f.app.AnnounceGameOverWithState(nullptr, nullptr, nullptr));
    EXPECT_TRUE(f.app.requestQueue.empty()) << "fifty-one are replaced by the state";

    AppFixture early;
    early.Send<TavoOnlineAppRequestReceivedRound>(early.roundInput);
    // With this flag set, the length no longer counts: a single waiting request is enough for the
    // queue to be replaced.
    early.app.onlineNeedsFirstRound = true;
    early.Send<TavoOnlineAppRequestIncrementModel>();
    early.app.AnnounceGameOverWithState(nullptr, nullptr, nullptr);
    EXPECT_TRUE(early.app.requestQueue.empty()) << "before the first round the state replaces the queue";
}

TEST_F(AppAttachmentTest, AReloadCachesABareGameAndSpendsTheTicketOnce) {
    AppFixture f;
    // With neither a round nor a list of moves there is nothing to put on the table, so the game
    // is only kept for the next deal and the ticket is left alone.
    EXPECT_TRUE(f.app.ReloadRoundWithNewInput(nullptr, f.gameInput, nullptr));
    EXPECT_EQ(f.app.cachedNextGameInput, f.gameInput);
    EXPECT_EQ(f.app.logic.reloads, 0);
    EXPECT_FALSE(f.app.didConsumeTicket);

    // An empty list is not the same as no list: it means a round with no moves yet, which does
    // reload the table.
    std::vector<Shared<TavoIModelInput>> none;
    EXPECT_TRUE(f.app.ReloadRoundWithNewInput(f.roundInput, f.gameInput, &none));
    EXPECT_TRUE(f.app.ReloadRoundWithNewInput(f.roundInput, f.gameInput, &none));
    EXPECT_EQ(f.app.logic.reloads, 2);
    EXPECT_TRUE(f.app.didConsumeTicket);

    // Giving a list of moves asks for a real reload, so a missing round is now a failure where the
    // call without a list succeeded.
    EXPECT_FALSE(f.app.ReloadRoundWithNewInput(nullptr, f.gameInput, &none));
    EXPECT_TRUE(f.handler.Logged("GAMEATTACH: Failed to reload round due to missing round input."));
    // The table's own refusal has to come back to the caller, even though all inputs are present.
    f.app.logic.reloadSucceeds = false;
    EXPECT_FALSE(f.app.ReloadRoundWithNewInput(f.roundInput, f.gameInput, &none));
}

TEST_F(AppAttachmentTest, ReleasingTooEarlyKeepsTheRequest) {
    AppFixture f;
    f.DealToFirstMove();
    int seat = f.app.logic.model->GetCurrentRound()->GetWaitingForInputPlayerIndex();
    f.Send<TavoOnlineAppRequestOpen>(seat, 0);
    ASSERT_TRUE(f.app.currentRequest);
    // The model still waits for this seat's move, so the release is refused and logged. Letting it
    // through would start the next request in the middle of a turn.
    f.app.AppTriggerNextRequest();
    EXPECT_TRUE(f.app.currentRequest);
    EXPECT_TRUE(f.handler.Logged("GAMEATTACH: Improperly triggering next action while waiting for input."));

    // The next seat round the table, with 3 wrapping to 0, is one the model does not wait on. The
    // request that was kept is gone as well, so nothing is left current.
    f.Send<TavoOnlineAppRequestOpen>((seat + 1) % 4, 0);
    EXPECT_FALSE(f.app.currentRequest) << "an open turn for a seat the table does not wait on fails";
}

// ---- support records

TEST(OnlineServiceData, GameTextsNameTheSeatRoleAndComputerSeats) {
    CurrentOnlineGameCSInfo info;
    EXPECT_EQ(info.ToString(), "");
    info.id = "m7";
    EXPECT_EQ(info.ToString(), "match-m7, not started");
    info.isHost = true;
    // Setting the computer seats is what turns the text from not started into the full form. Each
    // index is followed by a comma, the last one too.
    info.botIndexes = std::vector<int>{1, 3};
    EXPECT_EQ(info.ToString(), "match-m7, player-0, host-True, bots-[1,3,]");
}

TEST(OnlineServiceData, HistoryKeepsTheLastSixNewestFirstAndSurvivesASave) {
    TavoOnlineGameServiceDataManager data;
    EXPECT_EQ(data.RetrieveLastGameInfoForCS(), "None");
    // Seven games go into a list of six, so the first one, m1, falls out.
    for (int i = 1; i <= 7; ++i) {
        data.currentGameInfo.id = "m" + std::to_string(i);
        data.UpdateLastGameInfoWithCurrentGameInfo();
    }
    // The id is still m7, so this update rewrites the newest entry instead of adding an eighth.
    // Otherwise m2 would have been pushed out too.
    data.currentGameInfo.botIndexes = std::vector<int>{2};
    data.UpdateLastGameInfoWithCurrentGameInfo();
    ASSERT_EQ(data.lastGameInfo.size(), 6u);
    // The list is stored oldest first and turned round only for the text, which is why m2 is at
    // the front here and last in the text below.
    EXPECT_EQ(data.lastGameInfo.front(), "match-m2, not started");
    EXPECT_EQ(data.RetrieveLastGameInfoForCS(),
              "Most Recent First\nmatch-m7, player-0, host-False, bots-[2,]\nmatch-m6, not started\n"
              "match-m5, not started\nmatch-m4, not started\nmatch-m3, not started\nmatch-m2, not started\n");

    KivoDictionaryStorage store;
    data.previousEntityId = "entity";
    data.SaveMyData(store);
    TavoOnlineGameServiceDataManager loaded;
    loaded.LoadMyData(store);
    EXPECT_EQ(loaded.lastGameInfo, data.lastGameInfo);
    EXPECT_EQ(loaded.previousEntityId, "entity");
}

TEST(OnlineServiceData, APlaceholderIdJoinsWithOneKeptBackupId) {
    for (const char* id : {"", TavoOnlineGameServiceDataManager::PLACEHOLDER_ID_ZEROS,
                           TavoOnlineGameServiceDataManager::PLACEHOLDER_ID_ONES}) {
        TavoOnlineGameServiceDataManager data;
        data.cachedQnxId = id;
        std::string joined = data.LoadCustomIDForJoinOnline();
        // The usual text form of a Guid: 32 hex digits and four hyphens.
        ASSERT_EQ(joined.size(), 36u);
        EXPECT_TRUE(Guid::Parse(joined)) << joined;
        // The second call must return the id made by the first; a new one each time would make the
        // same player look like a stranger.
        EXPECT_EQ(data.LoadCustomIDForJoinOnline(), joined);
        KivoDictionaryStorage store;
        data.SaveMyData(store);
        TavoOnlineGameServiceDataManager again;
        again.cachedQnxId = id;
        again.LoadMyData(store);
        EXPECT_EQ(again.LoadCustomIDForJoinOnline(), joined) << "the backup id outlives a restart";
    }
    TavoOnlineGameServiceDataManager real;
    real.cachedQnxId = "real-id";
    EXPECT_EQ(real.LoadCustomIDForJoinOnline(), "real-id");
    // A usable id is passed on as it is, and no backup id is created on the side.
    EXPECT_TRUE(real.previousBackupCustomId.empty());
}

// ---- the manager

namespace {
// Does the least a manager needs to exist. MakeNewInstances leaves both pointers untouched, so a
// test that needs a handler has to set one itself.
class TableOnlineManager : public TavoOnlineGameManager {
    CORVANE_OBJECT(TableOnlineManager, TavoOnlineGameManager)
  public:
    void OnCancelOnlineMatchmakingAttempts() override {}
    void MakeNewInstances(std::shared_ptr<TavoOnlineAppAttachment>&,
                          std::shared_ptr<TavoOnlineNetworkHandler>&) override {}
};
}  // namespace
REFLECT(TableOnlineManager) {}

class OnlineManagerTest : public OnlineTest {
  protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // One minute before the hour at which the settings in Make give out free tickets. The test
        // keeps the pointer so that it can move the time later.
        clock = std::make_shared<ManualClock>(DateTime(2026, 3, 4, 8, 59, 0, DateTimeKind::Utc));
        Clock::Set(clock);
    }
    /// A manager with its settings and indicators in place before it is created.
    TableOnlineManager* Make() {
        Node* node = Node::Create("Online");
        // An active node would start the manager as soon as it is added, before its settings and
        // indicators could be filled in.
        node->SetActive(false);
        auto* manager = node->AddComponent<TableOnlineManager>();
        manager->configuration = MakeShared<TavoOnlineConfiguration>();
        manager->configuration->freeTicketDispenseHour = 9;
        manager->matchmakingIndicator = Ref<KivoLoadingIndicator>(node->AddComponent<KivoLoadingIndicator>());
        manager->reconnectingIndicator = Ref<KivoLoadingIndicator>(node->AddComponent<KivoLoadingIndicator>());
        node->SetActive(true);
        return manager;
    }
    std::shared_ptr<ManualClock> clock;
};

TEST_F(OnlineManagerTest, WithoutAManagerNothingIsOnline) {
    EXPECT_FALSE(TavoOnlineGameManager::IsOnlineEnabled());
    EXPECT_FALSE(TavoOnlineGameManager::IsPlayingAnOnlineGame());
    EXPECT_FALSE(TavoOnlineGameManager::IsWaitingForAnOnlineGame());
    EXPECT_FALSE(TavoOnlineGameManager::IsWaitingForOrPlayingAnOnlineGame());
    EXPECT_FALSE(TavoOnlineGameManager::IsPlayingAnOnlineGameInAnActiveGameRoom());
    // Creating a manager makes online play available, but without a game the other question still
    // answers no.
    Make();
    EXPECT_TRUE(TavoOnlineGameManager::IsOnlineEnabled());
    EXPECT_FALSE(TavoOnlineGameManager::IsPlayingAnOnlineGame());
}

// The date is the first nine o'clock strictly after now, plus one day less than the interval. With
// three days, 8:59 on the 4th gives the 6th, while nine sharp has missed that day's hour and gives
// the 7th. Intervals below one day count as one.
TEST_F(OnlineManagerTest, TheNextFreeTicketComesAtTheHourAfterTheInterval) {
    TableOnlineManager* manager = Make();
    struct Case {
        int days, hour, minute;
        DateTime expected;
    };
    for (const Case& c : std::vector<Case>{{1, 8, 59, DateTime(2026, 3, 4, 9, 0, 0)},
                                           {1, 9, 0, DateTime(2026, 3, 5, 9, 0, 0)},
                                           {3, 8, 59, DateTime(2026, 3, 6, 9, 0, 0)},
                                           {3, 9, 0, DateTime(2026, 3, 7, 9, 0, 0)},
                                           {0, 9, 0, DateTime(2026, 3, 5, 9, 0, 0)},
                                           {-2, 8, 0, DateTime(2026, 3, 4, 9, 0, 0)}}) {
        manager->configuration->freeTicketDispenseDays = c.days;
        clock->SetUtcNow(DateTime(2026, 3, 4, c.hour, c.minute, 0, DateTimeKind::Utc));
        // Ticks are compared because the expected dates are built without a kind, while the clock
        // runs in UTC.
        EXPECT_EQ(manager->GetNextTicketDispenseDate().ticks(), c.expected.ticks())
            << c.days << " days at " << c.hour << ":" << c.minute;
    }
}

TEST_F(OnlineManagerTest, AGameResumesWithinTheWindowAndTenSecondsMore) {
    TableOnlineManager* manager = Make();
    TavoOnlineNetworkGameRoomTicket ticket;
    // Sixty seconds for the room plus ten of grace make 70000 ms. That exact age is still
    // accepted, and one millisecond more is refused.
    ticket.maximumReconnectionMs = 60000;
    int64_t now = TavoOnlineNetworkComponentTimer::CurrentAppTime();
    EXPECT_FALSE(manager->IsTicketAllowedToBeResumedFromBackground(&ticket)) << "never active";
    ticket.lastActiveTimestamp = now - 70000;
    EXPECT_TRUE(manager->IsTicketAllowedToBeResumedFromBackground(&ticket));
    ticket.lastActiveTimestamp = now - 70001;
    EXPECT_FALSE(manager->IsTicketAllowedToBeResumedFromBackground(&ticket));
    // A fresh timestamp takes time out of the question, so the refusal comes from the player
    // having agreed to leave.
    ticket.lastActiveTimestamp = now;
    ticket.consentedLeaveOfGameRoom = true;
    EXPECT_FALSE(manager->IsTicketAllowedToBeResumedFromBackground(&ticket));
    EXPECT_FALSE(manager->IsTicketAllowedToBeResumedFromBackground(nullptr));
}

TEST_F(OnlineManagerTest, TheRoomTicketCountsOnlyOnceMatchmakingGaveTheRoomOne) {
    TableOnlineManager* manager = Make();
    auto room = std::make_shared<CorvaneOnlineNetworkGameRoom>();
    auto handler = std::make_shared<RecordingHandler>();
    // The lobby and the attachment stay null, as player data needs only the handler's room here.
    handler->Setup(std::make_shared<CorvaneOnlineNetworkGameRunner>(), nullptr, room, nullptr);
    manager->networkHandler = handler;
    AnalyticsEvent waiting;
    manager->PopulatePlayerData(&waiting);
    EXPECT_FALSE(waiting.TryGet(TavoOnlineAnalyticsKeys::PARAMETER_MATCH_ID)) << "no match before a room";
    EXPECT_TRUE(waiting.TryGet(TavoOnlineAnalyticsKeys::MP_NUM_GAMES));

    // The room existed during the first check as well. The match id is reported once the room has
    // started and its ticket carries one.
    room->didStartGameRoom = true;
    room->ticket.matchId = "match-7";
    AnalyticsEvent joined;
    manager->PopulatePlayerData(&joined);
    const AnalyticsValue* match = joined.TryGet(TavoOnlineAnalyticsKeys::PARAMETER_MATCH_ID);
    ASSERT_TRUE(match);
    EXPECT_EQ(std::get<std::string>(*match), "match-7");
    manager->networkHandler.reset();
}

TEST_F(OnlineManagerTest, SavingKeepsTheTicketCountersAndAPlayedRoom) {
    TableOnlineManager* manager = Make();
    KivoDictionaryStorage fresh;
    // Loading from an empty storage stands for a first start, where defaults have to supply the
    // ticket and its badge.
    manager->LoadMyData(fresh);
    EXPECT_TRUE(manager->HasOnlineTicket()) << "a new player starts with a ticket";
    EXPECT_TRUE(manager->shouldBadgeForTicket);

    // A started game is counted under the source of the latest ticket, so the order matters: the
    // first start counts as daily and the one after the ad as ad, two in total.
    manager->ConsumeTicket();
    manager->TrackOnlineGameStarted();
    manager->DispenseTicketAfterWatchingAd();
    manager->TrackOnlineGameStarted();
    EXPECT_EQ(manager->lastTicketSource, "ad");
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    EXPECT_FALSE(store.HasKey(TavoOnlineGameManager::KEY_ACTIVE_GAME_ROOM_TICKET)) << "no game is played";
    EXPECT_EQ(store.GetInt("OnlineGame_GamesPlayed", -1), 2);
    EXPECT_EQ(store.GetInt("OnlineGame_GamesPlayed_daily", -1), 1);
    EXPECT_EQ(store.GetInt("OnlineGame_GamesPlayed_ad", -1), 1);

    // A room kept at a pause comes back; a damaged one is dropped.
    TavoOnlineNetworkGameRoomTicket room;
    room.serverEndpoint = "ws://127.0.0.1:1";
    room.roomID = room.entityId = room.matchId = "r";
    store.SetString(TavoOnlineGameManager::KEY_ACTIVE_GAME_ROOM_TICKET, room.ToJson().Dump());
    manager->LoadMyData(store);
    ASSERT_TRUE(manager->serializedGameRoomTicket);
    EXPECT_EQ(manager->serializedGameRoomTicket->roomID, "r");
    // The ticket from the ad was never consumed, so it must still be there after loading.
    EXPECT_TRUE(manager->HasOnlineTicket());
    store.SetString(TavoOnlineGameManager::KEY_ACTIVE_GAME_ROOM_TICKET, "{not json");
    // The error has to be announced before the load that logs it. The load must then also clear
    // the room ticket kept from the previous one.
    ExpectError("Invalid JSON");
    manager->LoadMyData(store);
    EXPECT_FALSE(manager->serializedGameRoomTicket);
}

// ---- a search that found no match

namespace {
/// The table as the game manager holds it, so that a forfeit reaches it.
class ForfeitableTable : public BareGameLogic, public TableLogic {
    CORVANE_OBJECT(ForfeitableTable, BareGameLogic)
  public:
    bool IsGameBeingReplayed() const override { return false; }
    void StopReplay() override {}
    bool IsGameInProgress() const override { return false; }
    bool IsPlayingMultiplayerMatch() const override { return true; }
    void PerformUndo() override {}
};

// Exists to lead from the game manager to the table. Its table pointer has to be set before a
// forfeit is asked for; the other overrides do nothing or return fixed values.
class TableGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(TableGameManager, KivoGameManagerBase)
  public:
    ForfeitableTable* table = nullptr;
    KivoGameLogic* gameLogicBase() const override { return table; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};

/// A lobby that only counts the searches it is asked to start.
class CountingLobby : public TavoOnlineNetworkLobbyRoom {
  public:
    // Points at the manager's counter and not at one of its own, because a new game gets a new
    // lobby and the count has to run on across them.
    explicit CountingLobby(int* joins) : joins_(joins) {}
    bool IsLookingForGame() override { return false; }
    void JoinLobby(const TavoOnlineNetworkLobbyRoomTicket& lobbyTicket) override {
        TavoOnlineNetworkLobbyRoom::JoinLobby(lobbyTicket);
        ++*joins_;
    }
    // As the real lobbies do, leaving reports the lobby left at once.
    void LeaveLobby(bool userCancelled) override { OnLobbyLeft(userCancelled); }

  private:
    int* joins_;
};

/// Counts the ends of matchmaking: each one closes the screens with an empty tag.
class CountingUI : public TavoOnlineGameUIManager {
  public:
    using TavoOnlineGameUIManager::TavoOnlineGameUIManager;
    // Adding the bool counts 1 or 0, so calls that carry a tag leave the count alone. The base
    // class is not called.
    void StopMatchmakingUI(const std::string& tag) override { searchesEnded += tag.empty(); }
    int searchesEnded = 0;
};

/// A manager whose every new game gets a real attachment, a handler and a counting lobby.
class SearchingOnlineManager : public TavoOnlineGameManager {
    CORVANE_OBJECT(SearchingOnlineManager, TavoOnlineGameManager)
  public:
    int joins = 0;
    // Each cancel notes how many searches had been started by then; an empty list means that no
    // cancel was reported.
    std::vector<int> canceledAttempts;
    using TavoOnlineGameManager::InitializeHandlersForNewGame;
    void OnCancelOnlineMatchmakingAttempts() override { canceledAttempts.push_back(joins); }
    std::unique_ptr<TavoOnlineGameUIManager> MakeUIManager(KivoLoadingIndicator* matchmaking,
                                                           KivoLoadingIndicator* reconnecting) override {
        return std::make_unique<CountingUI>(matchmaking, reconnecting);
    }
    void MakeNewInstances(std::shared_ptr<TavoOnlineAppAttachment>& attachment,
                          std::shared_ptr<TavoOnlineNetworkHandler>& handler) override {
        // The handler is made first because the attachment takes its plain pointer, and Setup then
        // gives the handler the attachment's. Neither owns the other, so both go to the manager,
        // which keeps them alive.
        auto made = std::make_shared<RecordingHandler>();
        auto app = std::make_shared<TableAttachment>(made.get());
        made->Setup(std::make_shared<CorvaneOnlineNetworkGameRunner>(), std::make_shared<CountingLobby>(&joins),
                    nullptr, app.get());
        attachment = app;
        handler = made;
    }
};
}  // namespace
REFLECT(ForfeitableTable) {}
REFLECT(TableGameManager) {}
REFLECT(SearchingOnlineManager) {}

class FailedSearchTest : public OnlineTest {
  protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // The popup is loaded from real content, so the roots are set and the content reloaded
        // before any template is asked for.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
        Node::Create("Tweens")->AddComponent<KivoTweenManager>()->DoFirstUpdate();
        auto* game = Node::Create("GameManager")->AddComponent<TableGameManager>();
        game->table = Node::Create("Table")->AddComponent<ForfeitableTable>();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<TestUIManager>();
        // Assigned before the UI manager's first update, so that it is in place when the manager
        // starts up.
        ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
        ui->DoFirstUpdate();
        Node* node = Node::Create("Online");
        node->SetActive(false);
        manager = node->AddComponent<SearchingOnlineManager>();
        manager->configuration = MakeShared<TavoOnlineConfiguration>();
        manager->matchmakingIndicator = Ref<KivoLoadingIndicator>(node->AddComponent<KivoLoadingIndicator>());
        manager->reconnectingIndicator = Ref<KivoLoadingIndicator>(node->AddComponent<KivoLoadingIndicator>());
        node->SetActive(true);
        // Gives the manager its first attachment, handler and lobby, which the tests reach through
        // it. No search starts here, so the count of joins is still 0.
        manager->InitializeHandlersForNewGame();
    }
    void TearDown() override {
        // The scene goes first, while the content its objects came from is still in place. The
        // roots are then put back for the tests that follow.
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
        OnlineTest::TearDown();
    }
    TestUIManager* ui = nullptr;
    SearchingOnlineManager* manager = nullptr;
};

TEST_F(FailedSearchTest, TryingAgainAfterTheForfeitStartsANewSearch) {
    // The lobby gives up: the popup's forfeit replaces the handler and the attachment that asked for it,
    // which are let go on the next turn, before the player answers.
    TavoOnlineNetworkLobbyRoom* lobby = manager->networkHandler->lobbyRoom.get();
    // A weak pointer lets the test see whether the attachment is alive without keeping it alive
    // itself.
    std::weak_ptr<TavoOnlineAppAttachment> asking = manager->appAttachment;
    lobby->mostRecentLobbyErrorCode = 503;
    // Passing false says that the player did not cancel, so the lobby's leaving counts as a failed
    // search and brings up the popup.
    lobby->OnLobbyLeft(false);
    Tick();
    EXPECT_NE(manager->appAttachment, asking.lock());
    // The manager has moved on to a new attachment, so the old one lives only as long as something
    // else holds it. Were it gone, the button pressed below would call into a destroyed object.
    EXPECT_FALSE(asking.expired()) << "the popup's action still calls the attachment that asked for it";
    auto* box = ui->GetShowingUI<KivoMessageBoxController>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->currentlyDisplayedElement() && box->currentlyDisplayedElement()->button2);
    box->currentlyDisplayedElement()->button2->onClick.Invoke();
    Tick();
    // The set-up joined no lobby, so this one join comes from the button.
    EXPECT_EQ(manager->joins, 1) << "try again looks for a match once more";
    EXPECT_TRUE(manager->canceledAttempts.empty());
}

TEST_F(FailedSearchTest, StartingAgainWhileSearchingEndsTheOldSearchOnceAndShowsNoFailure) {
    // The cast is valid because the manager's MakeUIManager creates a CountingUI.
    auto* screens = static_cast<CountingUI*>(manager->uiManager.get());
    screens->firebaseUseMatchmakingLoadingScreen = true;
    manager->StartOnlineGame();
    ASSERT_TRUE(TavoOnlineGameManager::IsWaitingForAnOnlineGame());

    manager->StartOnlineGame();
    Tick();
    EXPECT_EQ(screens->searchesEnded, 1) << "the old search ends once, as the user's cancel";
    EXPECT_EQ(ui->GetShowingUI<KivoMessageBoxController>(), nullptr) << "no failed search to try again";
    // One join for each of the two starts: the second start really opens a new search and does not
    // merely keep the first.
    EXPECT_EQ(manager->joins, 2);
    EXPECT_TRUE(TavoOnlineGameManager::IsWaitingForAnOnlineGame()) << "the new search goes on";
    EXPECT_TRUE(manager->canceledAttempts.empty());
}

// The reconnect popup is the only way on from a lost room: it goes only by its buttons or by the room
// once it is back. The back key leaves it up, and a clearing of the screen (a round's end on an online
// table sweeps every view) brings it back, still calling the room that asked.
TEST_F(FailedSearchTest, TheReconnectPopupOutlivesTheBackKeyAndASweepOfTheScreen) {
    // A swept popup returns only while a game is being played, so the flag must be set before the
    // popup is shown and swept.
    manager->appAttachment->isPlayingGame = true;
    TavoOnlineGameUIManager& screens = *manager->uiManager;
    int forfeits = 0, reconnects = 0;
    screens.ShowReconnectPopup([&] { ++forfeits; }, [&] { ++reconnects; });
    Tick();
    auto* box = ui->GetShowingUI<KivoMessageBoxController>();
    ASSERT_NE(box, nullptr);
    box->HandleBackButtonPressed();
    Tick();
    EXPECT_EQ(ui->GetShowingUI<KivoMessageBoxController>(), box) << "the back key";
    EXPECT_TRUE(screens.IsShowingReconnectPopup());

    ui->DismissAllViewsImmediately();
    Tick();
    // The popup is looked up again because the sweep dismissed the old box; the earlier pointer
    // must not be used from here on.
    box = ui->GetShowingUI<KivoMessageBoxController>();
    ASSERT_NE(box, nullptr) << "swept away, it comes back";
    EXPECT_TRUE(screens.IsShowingReconnectPopup());
    ASSERT_TRUE(box->currentlyDisplayedElement() && box->currentlyDisplayedElement()->button2);
    box->currentlyDisplayedElement()->button2->onClick.Invoke();
    Tick();
    // The second button runs the second callback, and it still does so on the popup that was
    // brought back after the sweep.
    EXPECT_EQ(reconnects, 1);
    EXPECT_EQ(forfeits, 0);
    EXPECT_FALSE(screens.IsShowingReconnectPopup());
    EXPECT_EQ(ui->GetShowingUI<KivoMessageBoxController>(), nullptr) << "answered, it stays away";

    // Taken down by the room, or swept once the game is over, it does not come back.
    screens.ShowReconnectPopup(nullptr, nullptr);
    Tick();
    // The game still counts as being played here, so it is this call and not the game's end that
    // keeps the popup away.
    screens.DismissReconnectPopup();
    Tick();
    EXPECT_EQ(ui->GetShowingUI<KivoMessageBoxController>(), nullptr);
    screens.ShowReconnectPopup(nullptr, nullptr);
    Tick();
    // Cleared before the sweep: this time the popup is swept and not dismissed by the room, and
    // the ended game is what stops its return.
    manager->appAttachment->isPlayingGame = false;
    ui->DismissAllViewsImmediately();
    Tick();
    EXPECT_EQ(ui->GetShowingUI<KivoMessageBoxController>(), nullptr);
    EXPECT_FALSE(screens.IsShowingReconnectPopup());
}
