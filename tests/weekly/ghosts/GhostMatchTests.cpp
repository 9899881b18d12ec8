// Ghost matches: the batch's wire format and its save, the manager against a scripted loopback
// server (replies, requests that end early, racing requests, the report and its conditions), the
// replayer's clock and ghost, the end of a match, and the game logic's entry with an empty batch or
// no winning-deal manager.
#include "../../services/net/ServicesTestSupport.h"

#include <deque>
#include <mutex>

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/env/KivoPlatformStrings.h"
#include "core/player/KivoPlayerIDManager.h"
#include "core/prompts/KivoNickname.h"
#include "core/prompts/KivoNicknameConfig.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/host/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "platform/JavaBridge.h"
#include "support/BareGameLogic.h"
#include "support/LogicGameManager.h"
#include "weekly/ghosts/KivoMultiplayerGhostMatch.h"
#include "weekly/ghosts/KivoMultiplayerGhostMatchReplayer.h"
#include "weekly/ghosts/KivoMultiplayerManager.h"

namespace {

// The second match leaves out timeScale, playTime and the moves, so the same text covers the
// defaults. In the first, both moves carry "t":0 and differ in "u": a number there reads as a
// plain move, the string "t" as an undo.
constexpr const char* kBatch = R"({"matches":[
 {"matchId":11,"timeScale":1,"opponentDisplayName":"Ann","deckString":"1491","playTime":80.5,"source":"daily",
  "opponentMiniMoves":[{"f":3,"o":4,"c":1,"t":0,"u":102,"s":"1.00"},{"f":5,"o":6,"c":2,"t":0,"u":"t","s":"1.05"}]},
 {"matchId":12,"opponentDisplayName":"","deckString":"T1J1"}
]})";

// The manager pointed at an address the test chooses. The n=3 it puts in the params is a marker
// that a test looks for in the request the server received.
class TestMultiplayer : public KivoMultiplayerManager {
    CORVANE_OBJECT(TestMultiplayer, KivoMultiplayerManager)
  public:
    std::string address;
    std::string serverBaseAddress() const override { return address; }
    void DoRequestMultiplayerMatch() override {
        ParamsDict params;
        params.Set("n", int64_t{3});
        RequestMultiplayerMatch(params);
    }
};

/// A table that only counts the ghost-match entry's answers.
class GhostLogic : public BareGameLogic {
    CORVANE_OBJECT(GhostLogic, BareGameLogic)
  public:
    int matchesStarted = 0;
    // Overridden so that a started match is only counted; no table has to be dealt for it.
    void DoStartMultiplayerMatch(const Shared<KivoMultiplayerGhostMatches>&) override { ++matchesStarted; }
};

/// The bar replayer with scores the test sets, a minute per match and no bar or countdown on screen.
class TestReplayer : public KivoMultiplayerBarGhostMatchReplayer {
  public:
    int playerScore = 0, opponentScore = 0;
    int opponentMoves = 0, ownMatchesTaken = 0, resultsShown = 0;
    void HandlePlayerMove(const KivoMoveData&) override {}
    // The count and stamp are taken first and the base handler still runs, so the replayer goes
    // through its own handling of the move.
    void HandleOpponentMove(const KivoMoveData& move) override {
        ++opponentMoves;
        lastStamp = move.gameplayTimestamp;
        KivoMultiplayerBarGhostMatchReplayer::HandleOpponentMove(move);
    }
    Shared<KivoWinningAnimationBase> GetPlayerWonAnimation() override { return nullptr; }
    void ShowResultsScreen() override { ++resultsShown; }
    // The clock stops at this length: a match that is updated past 60 seconds reads exactly 60 and
    // counts as ended.
    float GetMultiplayerMatchDuration() override { return 60; }
    int GetPlayersScore() override { return playerScore; }
    int GetOpponentsScore() override { return opponentScore; }
    KivoMultiplayerBarController* CreateMultiplayerBar() override { return nullptr; }
    Shared<Texture> GetAvatarForPlayer() override { return nullptr; }
    Shared<Texture> GetAvatarForOpponent(const Shared<KivoMultiplayerGhostMatch>&) override { return nullptr; }
    int GetMaxScore() override { return 100; }
    Color GetBarColorForScore(int, int) override { return Color(1, 1, 1, 1); }
    KivoCountdownView* CreateCountdownView() override { return nullptr; }
    // Taking the player's own match is the step the tests read as "this result is being reported".
    // Null is enough, since the count is what they check.
    Shared<KivoMultiplayerGhostMatch> GetGhostMatchFromPlayer() override {
        ++ownMatchesTaken;
        return nullptr;
    }
    float lastStamp = 0;
};

// Builds a one-match batch in which just the stamps are set. They are text in seconds, as on the
// wire, and each one is the time since the match began, not the gap from the move before.
Shared<KivoMultiplayerGhostMatches> BatchWithStamps(const std::vector<std::string>& stamps) {
    auto match = MakeShared<KivoMultiplayerGhostMatch>();
    std::vector<KivoMiniMoveData> moves;
    for (const std::string& s : stamps) {
        KivoMiniMoveData move;
        move.s = s;
        moves.push_back(move);
    }
    match->opponentMiniMoves = moves;
    auto batch = MakeShared<KivoMultiplayerGhostMatches>();
    batch->matches.push_back(match);
    return batch;
}

/// A replayer dealt the batch's first match, its countdown done, the match playing.
std::unique_ptr<TestReplayer> Playing(const Shared<KivoMultiplayerGhostMatches>& batch) {
    auto replayer = std::make_unique<TestReplayer>();
    replayer->InitializeReplayer(nullptr, batch, {}, {});
    replayer->DealNextMatch();
    // Dealing leads to this state even when the batch holds no match, which the empty-batch test
    // relies on.
    EXPECT_EQ(replayer->currentMatchState,
              KivoMultiplayerGhostMatchReplayer::MultiplayerMatchState::WaitingForMatchDeal);
    // Set by hand in place of the deal and countdown that would normally lead here, so the first
    // DoUpdate of a test already moves the match clock and the ghost.
    replayer->currentMatchState = KivoMultiplayerGhostMatchReplayer::MultiplayerMatchState::PlayingMatch;
    return replayer;
}

TEST(GhostMatchRecords, ABatchReadsInOrderAndSurvivesTheSave) {
    Shared<KivoMultiplayerGhostMatches> batch = KivoMultiplayerGhostMatches::FromJsonText(kBatch);
    EXPECT_EQ(batch->matchIndex, 0);
    ASSERT_EQ(batch->numTotalMatches(), 2);
    Shared<KivoMultiplayerGhostMatch> first = batch->PeekMatch();
    EXPECT_EQ(first->matchId, 11);
    EXPECT_EQ(first->opponentDisplayName, "Ann");
    EXPECT_FLOAT_EQ(first->playTime, 80.5f);
    ASSERT_TRUE(first->opponentMoves());
    ASSERT_EQ(first->opponentMoves()->size(), 2u);
    EXPECT_EQ((*first->opponentMoves())[1].fromStackIdx, 5);
    EXPECT_TRUE((*first->opponentMoves())[1].isUndo);
    EXPECT_FALSE((*first->opponentMoves())[0].isUndo);
    EXPECT_FLOAT_EQ((*first->opponentMoves())[1].gameplayTimestamp, 1.05f);

    // Peeking did not advance the position: the dequeue hands out the very object that was peeked,
    // and only then does the remaining count drop from 2 to 1.
    EXPECT_EQ(batch->DequeueMatch(), first);
    EXPECT_EQ(batch->numMatchesRemaining(), 1);
    Shared<KivoMultiplayerGhostMatch> second = batch->DequeueMatch();
    EXPECT_FLOAT_EQ(second->timeScale, 1.0f);
    EXPECT_FALSE(second->opponentMoves());
    EXPECT_EQ(second->numOpponentMoves(), 0);
    // Past the end a dequeue gives null and leaves the index at 2, so the remaining count stays at
    // 0 and does not go negative.
    EXPECT_FALSE(batch->DequeueMatch());
    EXPECT_EQ(batch->matchIndex, 2);
    EXPECT_EQ(batch->numMatchesRemaining(), 0);

    // Saved and read back at the next start, without the position in it.
    auto* ghosts = Node::Create("Ghosts")->AddComponent<TestMultiplayer>();
    // The batch is used up at this point, with matchIndex 2. That makes the 0 read back below
    // meaningful: the text holds the matches but not the position, so a restored batch starts from
    // its first match.
    ghosts->multiplayerMatches = batch;
    KivoDictionaryStorage store;
    ghosts->SaveMyData(store);
    ghosts->LoadMyData(store);
    ASSERT_TRUE(ghosts->unfinishedMPMatch);
    EXPECT_EQ(ghosts->unfinishedMPMatch->matchIndex, 0);
    EXPECT_EQ(ghosts->unfinishedMPMatch->ToJsonText(), batch->ToJsonText());
    // Nothing in use writes nothing; a text that no longer reads is dropped without a word.
    ghosts->multiplayerMatches.reset();
    KivoDictionaryStorage empty;
    ghosts->SaveMyData(empty);
    // The default "none" tells a key that was never written from one written with an empty text.
    EXPECT_EQ(empty.GetString(KivoMultiplayerManager::GAME_IN_PROGRESS_LAST_SESSION_KEY, "none"), "none");
    empty.SetString(KivoMultiplayerManager::GAME_IN_PROGRESS_LAST_SESSION_KEY, "{\"matches\":[{\"matchId\":\"x\"}]}");
    // Cleared first, so that a batch found after the load could only have come from the unreadable
    // text, where matchId is a string instead of a number.
    ghosts->unfinishedMPMatch.reset();
    ghosts->LoadMyData(empty);
    EXPECT_FALSE(ghosts->unfinishedMPMatch);
    // This test has no fixture, so it must clear the shared scene itself or its node would still
    // be there for the next test.
    SceneManager::instance().Reset();
}

/// Each request gets the next scripted reply, after an optional wait; targets are kept in order.
struct GhostServer {
    // Requests are handled on the server's threads while the test reads from its own, so the lists
    // below are shared between them.
    std::mutex mutex;
    // Status, body and wait in milliseconds, in that order.
    std::deque<std::tuple<int, std::string, int>> replies;
    std::vector<std::string> targets;
    std::vector<std::string> methods;
    // Declared last and therefore destroyed first, while the mutex and the lists its handler uses
    // still exist.
    std::unique_ptr<LoopbackServer> server;

    GhostServer() {
        server = std::make_unique<LoopbackServer>([this](httplib::Server& s) {
            auto handle = [this](const httplib::Request& req, httplib::Response& res) {
                // With the script used up, a request gets status 200 and kBatch at once. Tests
                // therefore script just the replies that differ from that.
                int status = 200, wait = 0;
                std::string body = kBatch;
                {
                    std::lock_guard lock(mutex);
                    targets.push_back(req.target);
                    methods.push_back(req.method);
                    // Replies are handed out in order of arrival at the server, which need not be
                    // the order in which the test sent its requests.
                    if (!replies.empty()) {
                        std::tie(status, body, wait) = replies.front();
                        replies.pop_front();
                    }
                }
                // The wait comes after the lock is released. Sleeping inside it would hold up the
                // other requests too, and a quick reply could then not overtake a slow one.
                if (wait) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
                res.status = status;
                res.set_content(body, "application/json");
            };
            s.Get(R"(/.*)", handle);
            s.Post(R"(/.*)", handle);
        });
    }
    size_t count() {
        std::lock_guard lock(mutex);
        return targets.size();
    }
};

class GhostManagerTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Fixed here so that the outcome does not depend on the network of the machine running the
        // tests. TearDown lifts the override again.
        Application::setInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        game = Node::Create("Game")->AddComponent<LogicGameManager>();
        game->setEnabled(false);
        auto nickname = std::make_unique<KivoNicknameCustom>();
        nickname->_nickname = "Bea";
        // The raw pointer is taken before ownership moves into the nickname manager below; tests
        // use it to change the nickname later on.
        custom = nickname.get();
        game->nicknameManager = std::make_unique<KivoNickname>(std::move(nickname));
        ids = Node::Create("Ids")->AddComponent<KivoPlayerIDManager>();
        // With an id already set, a request goes straight to the match server. Tests that want the
        // id fetched, or missing, clear this flag.
        ids->playerIDSet = true;
        ids->playerID = 77;
        manager = Node::Create("Ghosts")->AddComponent<TestMultiplayer>();
        manager->address = server.server->Url();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Application::setInternetReachabilityOverride(std::nullopt);
        ServicesTest::TearDown();
    }
    /// Asks for a batch; the callback's answer lands in `into` and `answers` counts up.
    void Request(Shared<KivoMultiplayerGhostMatches>& into, int& answers) {
        manager->RequestMultiplayerMatch({this, [&into, &answers](const Shared<KivoMultiplayerGhostMatches>& batch) {
                                              into = batch;
                                              ++answers;
                                          }});
    }

    GhostServer server;
    LogicGameManager* game = nullptr;
    KivoNicknameCustom* custom = nullptr;
    KivoPlayerIDManager* ids = nullptr;
    TestMultiplayer* manager = nullptr;
};

// "No batch" means a null pointer. A reply with an empty list of matches still parses and gives a
// batch, as the first case shows.
TEST_F(GhostManagerTest, RepliesThatAreNoBatchGiveNone) {
    struct Case {
        int status;
        std::string body;
        bool parsed;
        std::vector<std::string_view> errors;
    };
    // The first body has the word ERROR inside a valid JSON text, so finding that word is not
    // enough to refuse a reply. The second is refused despite its status 200, the third despite a
    // body that would parse. The last is cut off and logs two errors, one for the JSON and one for
    // the match.
    const std::vector<Case> cases = {
        {200, R"({"note":"no ERROR here","matches":[]})", true, {}},
        {200, "ERROR: no matches for you", false, {"Error when parsing multiplayer match: ERROR: no matches"}},
        {500, kBatch, false, {"Error when parsing multiplayer match"}},
        {200, "{\"matches\":", false, {"Invalid JSON", "Error when parsing multiplayer match"}},
    };
    for (const Case& c : cases) {
        server.replies.push_back({c.status, c.body, 0});
        // Registered before the request goes out, since the errors are logged while the reply is
        // handled.
        for (std::string_view part : c.errors) ExpectError(part);
        Shared<KivoMultiplayerGhostMatches> batch;
        int answers = 0;
        Request(batch, answers);
        ASSERT_TRUE(PumpUntil([&] { return answers == 1; })) << c.body;
        EXPECT_EQ(static_cast<bool>(batch), c.parsed) << c.body;
        // However the reply turned out, no loading screen request may be left open once the
        // callback has run.
        EXPECT_EQ(manager->loadingScreenRequestID, 0u);
    }
    std::lock_guard lock(server.mutex);
    EXPECT_EQ(server.methods.front(), "POST");
    // The params travel in the URL even though the request is a POST.
    EXPECT_NE(server.targets.front().find("n=3"), std::string::npos);
}

TEST_F(GhostManagerTest, AMissingPlayerIdIsFetchedBeforeTheRequest) {
    auto strings = [](const std::string& value) {
        auto made = MakeShared<KivoPlatformStrings>();
        KivoEnvironmentStrings entry;
        entry.productionValue = value;
        made->values.push_back(entry);
        return made;
    };
    // Without this the id from SetUp would be used and no fetch would happen.
    ids->playerIDSet = false;
    ids->baseURL = strings(server.server->Url());
    ids->playerIDRequestURL = strings("id");
    // This reply serves the id request, which comes first. The match request after it finds the
    // script empty and gets kBatch.
    server.replies.push_back({200, "77", 0});
    Shared<KivoMultiplayerGhostMatches> batch;
    int answers = 0;
    Request(batch, answers);
    // The flag is up as soon as the request is made, before a reply has been pumped, and stays up
    // until the prerequisites are settled.
    EXPECT_TRUE(manager->handlingMultiplayerPrerequisites);
    ASSERT_TRUE(PumpUntil([&] { return answers == 1; }));
    EXPECT_TRUE(batch);
    EXPECT_EQ(ids->playerID, 77);
    EXPECT_FALSE(manager->handlingMultiplayerPrerequisites);
    {
        std::lock_guard lock(server.mutex);
        ASSERT_EQ(server.targets.size(), 2u);
        // A search from the end limited to position 0 is a "starts with" check: the target must
        // begin with "/id?".
        EXPECT_EQ(server.targets[0].rfind("/id?", 0), 0u) << server.targets[0];
        EXPECT_EQ(server.methods[1], "POST");
    }

    // No id to be had: the request ends there, without an answer.
    ExpectError("Failed the fetch the player's ID");
    ids->playerIDSet = false;
    server.replies.push_back({500, "down", 0});
    Request(batch, answers);
    ASSERT_TRUE(PumpUntil([&] { return !manager->handlingMultiplayerPrerequisites; }));
    // The condition is never true, so this simply pumps for 0.3 seconds and gives a late answer or
    // a further request time to show up.
    PumpUntil([] { return false; }, 0.3);
    EXPECT_EQ(answers, 1);
    // Two requests from the first half plus the failed id fetch. A fourth would mean the match was
    // asked for without an id.
    EXPECT_EQ(server.count(), 3u);
}

TEST_F(GhostManagerTest, ARequestThatEndsEarlyNeverAnswers) {
    Shared<KivoMultiplayerGhostMatches> batch;
    int answers = 0;
    // No nickname: the question is put, and a cancel ends the request there.
    int asked = 0;
    // Stands in for the Java dialog class, so that the question is counted and nobody has to
    // answer it.
    auto dialog = MakeShared<JavaClass>(std::string(KivoNicknameConfig::DIALOG_CLASS));
    dialog->DefineStatic("Show", [&asked](const JavaArgs&) {
        ++asked;
        return JavaValue();
    });
    JavaBridge::RegisterClass(dialog);
    // The manager treats this value as no nickname chosen, which is what brings up the question.
    custom->_nickname = ".";
    // Raised beforehand so that the check below shows the request itself lowering it, before the
    // player has answered.
    manager->shouldShowNextInterstitialAd = true;
    Request(batch, answers);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(manager->handlingMultiplayerPrerequisites);
    EXPECT_FALSE(manager->shouldShowNextInterstitialAd);
    KivoNicknameConfig::OnNicknameCancelled();
    EXPECT_FALSE(manager->handlingMultiplayerPrerequisites);
    // The fake dialog holds a reference to the local counter and must not stay registered after
    // this test.
    JavaBridge::Reset();

    // A nickname and an id but no network: ghost play ends without a request.
    custom->_nickname = "Bea";
    Application::setInternetReachabilityOverride(NetworkReachability::NotReachable);
    Request(batch, answers);
    EXPECT_FALSE(manager->handlingMultiplayerPrerequisites);
    EXPECT_EQ(manager->loadingScreenRequestID, 0u);
    PumpUntil([] { return false; }, 0.3);
    EXPECT_EQ(answers, 0);
    // Covers both halves: neither the cancelled request nor the one made offline reached the
    // server.
    EXPECT_EQ(server.count(), 0u);
}

TEST_F(GhostManagerTest, ASecondRequestTakesTheFirstReply) {
    // The first reply is slow; the second request, sent meanwhile, replaces the stored callback.
    server.replies.push_back({200, kBatch, 300});
    server.replies.push_back({200, R"({"matches":[{"matchId":5,"deckString":"1491"}]})", 0});
    Shared<KivoMultiplayerGhostMatches> first, second;
    int firstAnswers = 0, secondAnswers = 0;
    Request(first, firstAnswers);
    Request(second, secondAnswers);
    // Both requests must have reached the server before the test moves on; otherwise the count of
    // answers could be checked with one of them still unsent.
    ASSERT_TRUE(PumpUntil([&] { return server.count() == 2 && secondAnswers == 1; }));
    // Whichever reply came first went to the second callback; the other found none.
    PumpUntil([] { return false; }, 0.6);
    EXPECT_EQ(firstAnswers, 0);
    EXPECT_EQ(secondAnswers, 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->PeekMatch()->matchId, 5);
    EXPECT_TRUE(manager->multiplayerMatches);
}

TEST_F(GhostManagerTest, AWonMatchIsReportedOnlyWhenItMayBe) {
    KivoMultiplayerGhostMatch own;
    own.deckString = "1491";
    own.playTime = 42.5f;
    own.source = "multiplayer";
    own.opponentMiniMoves = std::vector<KivoMiniMoveData>(1);

    // Three attempts, each stopped by a different condition: submitting switched off, a negative
    // match id, and no player id.
    manager->shouldSubmitMPMatches = false;
    manager->ReportMultiplayerResults(own);
    manager->shouldSubmitMPMatches = true;
    own.matchId = -1;
    manager->ReportMultiplayerResults(own);
    ids->playerIDSet = false;
    // Back to an id that may be reported, so the missing player id is the one thing left to stop
    // this attempt.
    own.matchId = 0;
    manager->ReportMultiplayerResults(own);
    // One wait serves all three attempts, as none of them may send a request.
    PumpUntil([] { return false; }, 0.3);
    EXPECT_EQ(server.count(), 0u);

    ids->playerIDSet = true;
    // The same match with its id still 0 goes through now, so 0 counts as a valid match id and -1
    // does not.
    manager->ReportMultiplayerResults(own);
    ASSERT_TRUE(PumpUntil([&] { return server.count() == 1; }));
    std::string target;
    {
        std::lock_guard lock(server.mutex);
        target = server.targets[0];
        EXPECT_EQ(server.methods[0], "GET");
    }
    const std::string query = target.substr(target.find('?') + 1);
    std::vector<std::string> names;
    // Collects the parameter names in order. For "mi=0&d=1491" the first pass ends at 4 and takes
    // "mi"; the next starts at 5 and takes "d".
    for (size_t at = 0; at < query.size();) {
        size_t end = query.find('&', at);
        // The last pair has no "&" after it. Its end becomes the query's length, and stepping one
        // past that ends the loop.
        if (end == std::string::npos) end = query.size();
        names.push_back(query.substr(at, query.find('=', at) - at));
        at = end + 1;
    }
    // Compares the whole list, so a parameter that is added, dropped or moved fails the test.
    EXPECT_EQ(names, (std::vector<std::string>{"mi", "d", "u", "m", "pt", "go", "f", "s", "pi", "v"}));
    EXPECT_NE(query.find("u=Bea"), std::string::npos) << query;
    EXPECT_NE(query.find("pi=77"), std::string::npos) << query;
    EXPECT_NE(query.find("pt=42.5"), std::string::npos) << query;
}

TEST(GhostReplayer, WaitsFollowTheRecordedStampsWithAFloor) {
    auto replayer = Playing(BatchWithStamps({"1.00", "1.05", "3.00"}));
    KivoMultiplayerGhostMatch& match = *replayer->ghostMatch;
    // The first move has none before it, so it waits for its whole stamp.
    EXPECT_FLOAT_EQ(replayer->GetWaitTimeForMove(match, 0), 1.0f);
    // The stamps are 0.05 seconds apart, which is raised to the floor of 0.1.
    EXPECT_FLOAT_EQ(replayer->GetWaitTimeForMove(match, 1), 0.1f);
    // 3.00 - 1.05 = 1.95: the gap is taken from the recorded stamp before it, not from the moment
    // the raised wait put that move at.
    EXPECT_NEAR(replayer->GetWaitTimeForMove(match, 2), 1.95f, 1e-5);
    // A reference to the replayer's own match, so the change takes effect at once. The scale
    // multiplies the wait: 1.00 becomes 2.0.
    match.timeScale = 2;
    EXPECT_FLOAT_EQ(replayer->GetWaitTimeForMove(match, 0), 2.0f);
}

TEST(GhostReplayer, AFramePlaysEveryDueMoveInOrderAndNoneEarly) {
    auto replayer = Playing(BatchWithStamps({"0.10", "0.20", "1.00"}));
    replayer->DoUpdate(0.05f);
    EXPECT_EQ(replayer->opponentMoves, 0);
    // 0.25 seconds have passed in total, beyond the stamps 0.10 and 0.20, so one frame has to play
    // two moves. The 0.05 left over counts towards the third, whose gap of 0.80 leaves 0.75 on the
    // timer.
    replayer->DoUpdate(0.2f);
    EXPECT_EQ(replayer->opponentMoves, 2);
    EXPECT_FLOAT_EQ(replayer->lastStamp, 0.2f);
    EXPECT_NEAR(replayer->currentOpponentMoveTimer, 0.75f, 1e-5);
    // Leaves about 0.01 on the timer; the next frame of 0.02 takes it past zero.
    replayer->DoUpdate(0.74f);
    EXPECT_EQ(replayer->opponentMoves, 2);
    replayer->DoUpdate(0.02f);
    EXPECT_EQ(replayer->opponentMoves, 3);
    // Past the last move the ghost rests while the clock runs on to the end.
    replayer->DoUpdate(10);
    EXPECT_EQ(replayer->opponentMoves, 3);
    EXPECT_EQ(replayer->currentMatchState, KivoMultiplayerGhostMatchReplayer::MultiplayerMatchState::PlayingMatch);
    // The frames add up to 61.01 seconds, which the clock cuts to the match length of 60.
    replayer->DoUpdate(50);
    EXPECT_FLOAT_EQ(replayer->matchTime, 60);
    EXPECT_TRUE(replayer->HasMatchEnded());
}

TEST(GhostReplayer, TimeAwayEndsAMatchWhoseClockRanOutWithoutPlayingTheMovesDue) {
    auto replayer = Playing(BatchWithStamps({"50.00"}));
    replayer->DoUpdate(40);
    // The overload taking a time value is the one for time spent away. 40 + 30 passes the end, so
    // the clock stops at 60. The move stamped 50 lies within that stretch and is still not played.
    replayer->DoUpdate(KivoTimeVals(30, 0));
    EXPECT_FLOAT_EQ(replayer->matchTime, 60);
    EXPECT_EQ(replayer->opponentMoves, 0);
    EXPECT_TRUE(replayer->HasMatchEnded());
    EXPECT_FALSE(replayer->CanCardsBeTouchedRightNow());
}

TEST(GhostReplayer, HowAMatchEndsDependsOnTheStandingAndTheClock) {
    using State = KivoMultiplayerGhostMatchReplayer::MultiplayerMatchState;
    struct Case {
        int player, opponent;
        float before;  // seconds played when the match ends; 60 is the clock running out
        State state;
        KivoMultiplayerPlayerState result;
        bool reported;
    };
    // A win before the clock runs out first waits for animations, while a match that ends at 60
    // goes straight to MatchEnded. Only the wins are reported; a tie counts as little as a loss.
    const std::vector<Case> cases = {
        {5, 3, 60, State::MatchEnded, KivoMultiplayerPlayerState::PlayerWinning, true},
        {5, 3, 20, State::MatchEndedWaitingForAnimations, KivoMultiplayerPlayerState::PlayerWinning, true},
        {4, 4, 60, State::MatchEnded, KivoMultiplayerPlayerState::PlayerTied, false},
        {1, 4, 60, State::MatchEnded, KivoMultiplayerPlayerState::PlayerLosing, false},
    };
    for (const Case& c : cases) {
        // The ghost's one move lies beyond the 60-second match, so it plays no part and the scores
        // set below decide the result.
        auto replayer = Playing(BatchWithStamps({"90.00"}));
        int ended = 0;
        replayer->onMatchEnded = [&ended] { ++ended; };
        replayer->playerScore = c.player;
        replayer->opponentScore = c.opponent;
        // At 60 the update itself finds the clock run out and ends the match. Calling
        // HandleMatchEnd here as well would end it a second time, and the callback is expected
        // exactly once.
        if (c.before >= 60)
            replayer->DoUpdate(60);
        else {
            replayer->DoUpdate(c.before);
            replayer->HandleMatchEnd();
        }
        EXPECT_EQ(replayer->currentMatchState, c.state) << c.player << ":" << c.opponent << " at " << c.before;
        EXPECT_EQ(replayer->ghostMatch->matchResult, c.result);
        EXPECT_EQ(replayer->ownMatchesTaken, c.reported ? 1 : 0);
        EXPECT_EQ(ended, 1);
    }
}

TEST(GhostReplayer, AnEmptyRecordingOrBatchIsAGhostThatNeverMoves) {
    auto empty = MakeShared<KivoMultiplayerGhostMatches>();
    // A match left at its defaults has no recorded moves at all, which is a different case from
    // the batch without matches further down.
    empty->matches.push_back(MakeShared<KivoMultiplayerGhostMatch>());
    auto silent = Playing(empty);
    silent->DoUpdate(5);
    EXPECT_EQ(silent->opponentMoves, 0);
    EXPECT_FLOAT_EQ(silent->matchTime, 5);

    auto none = Playing(MakeShared<KivoMultiplayerGhostMatches>());
    // There is no ghost match to read moves from, yet the clock must still run and end the match.
    EXPECT_FALSE(none->ghostMatch);
    none->DoUpdate(61);
    EXPECT_TRUE(none->HasMatchEnded());
}

TEST(GhostReplayer, TheStandingAndTheFills) {
    // Neither initialized nor dealt a match: the standing comes from the two scores alone.
    TestReplayer replayer;
    replayer.playerScore = 3;
    replayer.opponentScore = 3;
    EXPECT_EQ(replayer.GetPlayerState(), KivoMultiplayerPlayerState::PlayerTied);
    replayer.playerScore = 4;
    EXPECT_EQ(replayer.GetPlayerState(), KivoMultiplayerPlayerState::PlayerWinning);
    replayer.opponentScore = 5;
    EXPECT_EQ(replayer.GetPlayerState(), KivoMultiplayerPlayerState::PlayerLosing);
    EXPECT_FLOAT_EQ(replayer.GetFillPercent(25, 100, true), 0.25f);
    replayer.UpdateMultiplayerBarScores(4, 5, false);
    // The standing is remembered even though no bar was created to show it.
    EXPECT_EQ(replayer.playerStateLastMove, KivoMultiplayerPlayerState::PlayerLosing);
}

class GhostLogicTest : public ::testing::Test {
  protected:
    void TearDown() override { SceneManager::instance().Reset(); }
};

TEST_F(GhostLogicTest, AnEmptyBatchStartsNoMatchAndNoManagerDealsNoWinningDeal) {
    auto* logic = Node::Create("Logic")->AddComponent<GhostLogic>();
    // A null batch is what a refused reply gives. It and a batch without matches are both turned
    // away, and the batch read from kBatch shows that the counter does move when there is
    // something to play.
    logic->OnMultiplayerMatchRequestCompleted(nullptr);
    logic->OnMultiplayerMatchRequestCompleted(MakeShared<KivoMultiplayerGhostMatches>());
    EXPECT_EQ(logic->matchesStarted, 0);
    logic->OnMultiplayerMatchRequestCompleted(KivoMultiplayerGhostMatches::FromJsonText(kBatch));
    EXPECT_EQ(logic->matchesStarted, 1);

    {
        // Kept in its own block so that the expected error covers this one call and not the deal
        // below.
        ExpectErrors expected("Requesting a multiplayer match with a NULL manager");
        logic->RequestMultiplayerMatch();
    }
    // Starts empty so that a callback that never ran can be told from one that answered false.
    std::optional<bool> dealt;
    logic->DealWinningGame(12, Delegate<void(bool)>::Unowned([&dealt](bool d) { dealt = d; }), true);
    // Checked without pumping: with no manager for winning deals the refusal arrives before the
    // call returns.
    EXPECT_EQ(dealt, std::optional<bool>(false));
}

}  // namespace

// These three are created through AddComponent. The test replayer is created directly and has no
// entry here.
REFLECT(TestMultiplayer) {}
REFLECT(LogicGameManager) {}
REFLECT(GhostLogic) {}
