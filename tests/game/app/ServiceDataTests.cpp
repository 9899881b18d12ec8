// What a support request carries: the e-mail body and the support client's metadata, and the three
// game logs read from one snapshot per delivery.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/app/CorvaneServiceDataCenter.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/bots/CorvaneBotGameState.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneUtil.h"
#include "platform/DesktopPlugins.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {

// Each test starts from reset statics, installed plugins, a fixed random seed and the timer and
// tween managers, but without a game. A test that needs one calls Game() and then, for a round,
// Deal(); the first test calls neither and so checks the texts a player without a game would send.
class ServiceDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        CorvaneUtil::SetRandomSeed(7);
        Node::Create("Timers")->AddComponent<KivoTimerManager>();
        Node::Create("Tweens")->AddComponent<KivoTweenManager>();
    }
    void TearDown() override { SceneManager::instance().Reset(); }

    // A game manager whose logic holds a model; no round until one is dealt.
    CorvaneGameLogic* Game() {
        // The logic is linked to the manager by hand. The returned pointer belongs to its scene
        // node, so it is good only until TearDown resets the scene.
        auto* gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
        auto* logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
        gm->gameLogic = Ref<CorvaneGameLogic>(logic);
        return logic;
    }
    // Partners sit opposite each other: seats 0 and 2 form team 0, seats 1 and 3 team 1. The teams
    // are built from the players, so the link back from a player to its team can only follow
    // afterwards; i % 2 picks it, as seat 3 gives team 1.
    static void Deal(CorvaneGameLogic& logic) {
        for (int i = 0; i < 4; ++i)
            logic.players[size_t(i)] =
                MakeShared<CorvanePlayer>(false, static_cast<PlayerPosition>(i), MakeShared<CorvaneBotRules>());
        logic.teams[0] = MakeShared<CorvaneTeam>(logic.players[0], logic.players[2]);
        logic.teams[1] = MakeShared<CorvaneTeam>(logic.players[1], logic.players[3]);
        for (int i = 0; i < 4; ++i) logic.players[size_t(i)]->team = logic.teams[size_t(i % 2)];
        logic.DealGame(CorvaneDeal::CreateRandomDeal(606, CorvaneDeal::BotsDifficulty::Normal), false);
    }
    static std::vector<std::string> Titles(const std::string& body) {
        std::vector<std::string> titles;
        std::istringstream lines(body);
        // "Winning Score Option : 10" becomes "Winning Score Option". A line without the separator
        // is kept whole, because find then gives npos and substr runs to the end.
        for (std::string line; std::getline(lines, line);) titles.push_back(line.substr(0, line.find(" : ")));
        return titles;
    }
};

TEST_F(ServiceDataTest, TheMailHoldsOnlyItsEntriesSortedAndTheClientGetsTheLogsAndTags) {
    auto center = KivoServiceDataCenter::Create<CorvaneServiceDataCenter>();
    const std::string body = center->RetrieveEmailData();
    const auto titles = Titles(body);
    // Sorted as a reader sorts, letters whatever their case.
    EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end(), [](const std::string& a, const std::string& b) {
        return Str::CompareIgnoreCase(a, b) < 0;
    }));
    // A title that is not there gets the index titles.size(). The bound on "CPU Architecture"
    // below therefore proves that it is present, and "Country Code", which comes before it, as
    // well.
    const auto at = [&](const char* title) { return std::find(titles.begin(), titles.end(), title) - titles.begin(); };
    // This pair tells the two ways of sorting apart: by character code 'P' (80) comes before 'o'
    // (111), which would put "CPU Architecture" first.
    EXPECT_LT(at("Country Code"), at("CPU Architecture"));
    EXPECT_LT(at("CPU Architecture"), static_cast<std::ptrdiff_t>(titles.size()));
    // These four go to the support client alone; the mail must not repeat them.
    for (const char* only : {"Game Log: Round", "Game Log: Player", "Game Log: Tricks", "tags"})
        EXPECT_EQ(body.find(only), std::string::npos) << only;
    // The line break is part of the search, so a value such as 100 would not match.
    EXPECT_NE(body.find("Winning Score Option : 10\n"), std::string::npos);
    EXPECT_NE(body.find("Relaxed Mode : "), std::string::npos);

    const auto data = center->RetrieveHelpshiftData();
    // Every game row reaches the client; without a game the logs say so.
    for (const char* title : {"Current Version Install Date", "Device Orientation Option", "Right Handed",
                              "Winning Score Option", "Card Sorting", "Emotes", "Avatar ID", "Partner Avatar ID",
                              "Hard Mode", "Bid Suggestions", "Individual Bids", "Relaxed Mode"})
        EXPECT_TRUE(data.contains(title)) << title;
    EXPECT_EQ(data.at("Game Log: Round"), "None");
    EXPECT_EQ(data.at("Game Log: Tricks"), "None");
    EXPECT_EQ(data.at("Online Current Game"), "Disabled");
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(data.at("tags").rfind("android", 0), 0u);
    EXPECT_FALSE(data.contains("Leagues Tier")) << "no ladder was there when the list was built";
}

TEST_F(ServiceDataTest, TheGameLogsFollowTheGameAndShareOneSnapshotPerDelivery) {
    CorvaneGameLogic* logic = Game();
    auto center = KivoServiceDataCenter::Create<CorvaneServiceDataCenter>();
    // The model now has a game but no round has been dealt, a state with a text of its own,
    // different from the "None" of no game at all.
    logic->model->LoadGame(CorvaneModelGameInput::Default());
    auto between = center->RetrieveHelpshiftData();
    for (const char* log : {"Game Log: Round", "Game Log: Player", "Game Log: Tricks"})
        EXPECT_EQ(between.at(log), "A game has been started w/o a round.") << log;

    Deal(*logic);
    auto first = center->RetrieveHelpshiftData();
    // The centre owns the snapshot and this is only a look at it. Printing it again must give the
    // delivered texts, which shows that the logs were made from this very snapshot.
    const CorvaneBotGameState* snapshot = center->lastGeneratedGS.get();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(first.at("Game Log: Round"), snapshot->PrintRoundInformationToString());
    EXPECT_EQ(first.at("Game Log: Player"), snapshot->PrintPlayerInformationToString());
    // Guards against the comparisons above passing on two empty texts.
    EXPECT_NE(first.at("Game Log: Round").find("Dealer-"), std::string::npos);
    // A second delivery takes a snapshot of its own.
    std::unique_ptr<CorvaneBotGameState> kept = std::move(center->lastGeneratedGS);
    // Moving the first snapshot out left the centre's pointer null, so a pointer found afterwards
    // must be new. Keeping the old one alive also matters: were it freed, the new snapshot could
    // land at the same address and the comparison below would fail by chance.
    center->RetrieveHelpshiftData();
    ASSERT_NE(center->lastGeneratedGS, nullptr);
    EXPECT_NE(center->lastGeneratedGS.get(), kept.get());
}

}  // namespace
