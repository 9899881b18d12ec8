// Whole games through the driver, by real taps: every round adds up, the game ends at ten points and
// the next game starts from nothing; a game broken off at any step is taken up where it stood.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "ScenarioFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class WholeGame : public scenario::ScenarioFolder {
  protected:
    WholeGame() : ScenarioFolder("whole-game", {"data"}) {}

    // The answers of one run; the data folder is kept between runs of one test.
    std::vector<json> Drive(const std::string& script, const std::string& options = "") {
        std::ofstream(dir / "script.txt") << script;
        return scenario::RunScript(dir / "script.txt", "--data-dir '" + (dir / "data").string() + "' " + options);
    }
};

// Plays rounds until a game has been won and the next one has begun; checks the running score.
void ExpectAWholeGame(const json& rounds, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_FALSE(rounds.empty());
    std::array<int, 2> running{0, 0};
    bool ended = false;
    for (size_t i = 0; i < rounds.size(); ++i) {
        const json& round = rounds[i];
        for (int team = 0; team < 2; ++team) running[size_t(team)] += round["points"][team].get<int>();
        EXPECT_EQ(round["score"], json(running)) << "round " << i << " adds its points to the game";
        ASSERT_EQ(round["tricks"].size(), 5u) << round;
        // An order-up in the first round of bids gives the dealer the upcard and a discard from that hand.
        const json& bids = round["bids"];
        const bool orderedUp = std::any_of(bids.begin(), bids.begin() + std::min<std::ptrdiff_t>(4, bids.size()),
                                           [&](const json& b) { return b["suit"].get<int>() != 0; });
        if (orderedUp) {
            ASSERT_TRUE(round["discard"].is_string()) << round;
            const json& hand = round["hands"][round["dealer"].get<int>()];
            EXPECT_TRUE(std::find(hand.begin(), hand.end(), round["discard"]) != hand.end() ||
                        round["discard"] == round["upcard"])
                << round;
        } else {
            EXPECT_TRUE(round["discard"].is_null()) << round;
        }
        if (std::max(running[0], running[1]) >= 10) {
            ended = true;
            ASSERT_LT(i + 1, rounds.size()) << "the next game was dealt";
            EXPECT_EQ(rounds[i + 1]["score"], rounds[i + 1]["points"]) << "the next game starts from nothing";
            break;
        }
    }
    EXPECT_TRUE(ended) << "a side reached ten points";
}

}  // namespace

TEST_F(WholeGame, AGameIsPlayedToItsEndByTapsInBothOrientations) {
    for (const char* window : {"540x960", "960x540"}) {
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        // The seed is fixed: its first game (a league game) takes fifteen rounds, so sixteen hold it and the next one's
        // start.
        auto answers = Drive("wait 5\nplay 16\nerrors\n", std::string("--window ") + window);
        ASSERT_EQ(answers.size(), 3u) << window;
        ASSERT_TRUE(answers[1]["ok"].get<bool>()) << answers[1];
        ExpectAWholeGame(answers[1]["rounds"], window);
        EXPECT_EQ(answers[2]["errors"], json::array()) << window;
    }
}

// A quit at any step of a round, then a start from the same data, goes on with the same round: the
// same hands, the same score, and the round counted once.
TEST_F(WholeGame, AQuitAtAnyStepResumesTheSameRound) {
    struct Step {
        const char* name;
        const char* script;  // brings the round to the step
        bool onResults;      // the round is over and its results are up again after the start
    };
    const Step steps[] = {
        {"a bid", "wait 5\npages\nwait 3\n", false},
        {"the results", "wait 5\npages\nplay 1\nwait 12\n", true},
        // The third lesson's dealer is the user, who picks up and must discard.
        {"the discard", "wait 5\npages\nwait 3\nplay 2\nwait 12\ntap \"Next round\"\nwait 10\n", false},
        // The first round completes a daily goal: its screen comes first and is closed.
        {"the next round", "wait 5\npages\nplay 1\nwait 12\ntap \"Done\"\nwait 6\ntap \"Next round\"\nwait 6\n", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        auto before = Drive(std::string(step.script) + "table\n");
        ASSERT_FALSE(before.empty());
        for (const json& answer : before) ASSERT_TRUE(answer["ok"].get<bool>()) << answer;
        const json& table = before.back();
        ASSERT_TRUE(table["ok"].get<bool>()) << table;
        auto after = Drive("wait 0.5\ntable\nplay 1\nerrors\n");
        ASSERT_EQ(after.size(), 4u);
        ASSERT_TRUE(after[2]["ok"].get<bool>()) << after[2];
        const json& next = after[2]["rounds"][0];
        if (step.onResults) {
            // The results come again with no round at the table; the next round adds to the same score.
            EXPECT_FALSE(after[1]["ok"].get<bool>()) << after[1];
            for (int team = 0; team < 2; ++team)
                EXPECT_EQ(next["score"][team].get<int>() - next["points"][team].get<int>(),
                          table["score"][team].get<int>())
                    << "the round before was counted once";
        } else {
            EXPECT_EQ(after[1]["score"], table["score"]) << "the score is kept, not counted again";
            EXPECT_EQ(after[1]["dealer"], table["dealer"]);
            EXPECT_EQ(after[1]["hands"], table["hands"]) << "the same round, card for card";
        }
        EXPECT_EQ(after[3]["errors"], json::array());
    }
}

// A quit just after the user's card is down, while the others are still playing to the trick: the start
// brings back that trick with every card already played, and the round is counted once.
TEST_F(WholeGame, AQuitMidTrickResumesTheTrick) {
    auto before = Drive("wait 5\npages\nwait 10\ntable\n");
    ASSERT_EQ(before.size(), 4u);
    const json& dealt = before[3];
    ASSERT_TRUE(dealt["ok"].get<bool>()) << dealt;
    ASSERT_EQ(dealt["turn"], 0) << "the user leads the first trick";
    const std::string card = dealt["playable"][0].get<std::string>();

    // The deal is the same on a fresh install, so the card is played there without a restart between.
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    auto played = Drive("wait 5\npages\nwait 10\ntap " + card + "\nwait 0.6\ntable\n");
    ASSERT_EQ(played.size(), 6u);
    ASSERT_TRUE(played[3]["ok"].get<bool>()) << played[3];
    const json& left = played[5];
    ASSERT_TRUE(left["ok"].get<bool>()) << left;
    ASSERT_EQ(left["hands"][0].size(), 4u) << "the user's card is on the table";

    auto after = Drive("wait 0.5\ntable\nplay 1\nerrors\n");
    ASSERT_EQ(after.size(), 4u);
    ASSERT_TRUE(after[1]["ok"].get<bool>()) << after[1];
    EXPECT_EQ(after[1]["hands"][0], left["hands"][0]) << "the user's card stays played";
    for (int seat = 1; seat < 4; ++seat)
        for (const json& held : after[1]["hands"][seat])
            EXPECT_NE(std::find(left["hands"][seat].begin(), left["hands"][seat].end(), held),
                      left["hands"][seat].end())
                << "seat " << seat << " gets no played card back";
    ASSERT_TRUE(after[2]["ok"].get<bool>()) << after[2];
    // The round after the resumed one stands where it would have without the quit.
    const json& next = after[2]["rounds"][0];
    EXPECT_NE(next["hands"], dealt["hands"]) << "the resumed round was not dealt again";
    EXPECT_EQ(after[3]["errors"], json::array());
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    auto unbroken = Drive("wait 5\npages\nwait 10\ntap " + card + "\nwait 0.6\nplay 2\n");
    ASSERT_EQ(unbroken.size(), 6u);
    ASSERT_TRUE(unbroken[5]["ok"].get<bool>()) << unbroken[5];
    const json& rounds = unbroken[5]["rounds"];
    auto same = std::find_if(rounds.begin(), rounds.end(), [&](const json& r) { return r["hands"] == next["hands"]; });
    ASSERT_NE(same, rounds.end()) << rounds;
    EXPECT_EQ((*same)["score"], next["score"]) << "the resumed round was scored once";
}

// A quit while the user is to bid, after the three others have passed: the start brings the table
// back as it was left, each pass in its seat's bubble and the user's seat glowing for its turn.
TEST_F(WholeGame, AQuitDuringTheBiddingBringsBackTheBidsAndTheTurn) {
    // An event's deal, so that no lesson of a first start skips the bubbles; with this seed the user bids last.
    scenario::DriveSession drive(dir / "data",
                                 {"--dormant", "travel,souvenir", "--date", "2026-03-11T10:00:00", "--seed", "1"});
    for (const char* command : {"wait 5", "pages", "souvenir deal", "wait 15"})
        ASSERT_TRUE(drive(command)["ok"].get<bool>()) << command;
    auto passes = [&] {
        const json ui = drive("ui");
        return std::count_if(ui["texts"].begin(), ui["texts"].end(), [](const json& t) { return t["text"] == "Pass"; });
    };
    const json before = drive("table");
    ASSERT_EQ(before["phase"], "Bidding") << before;
    ASSERT_EQ(before["turn"], 0) << before;
    const json& left = before["places"]["bubbles"];
    ASSERT_EQ(std::count_if(left.begin(), left.end(), [](const json& b) { return !b.is_null(); }), 3) << before;
    ASSERT_EQ(before["places"]["lit"], json::array({0})) << before;
    const auto passesBefore = passes();

    ASSERT_TRUE(drive("restart")["ok"].get<bool>());
    drive("wait 5");
    const json after = drive("table");
    ASSERT_EQ(after["phase"], "Bidding") << after;
    EXPECT_EQ(after["turn"], 0) << after;
    EXPECT_FALSE(after["places"]["popup"].is_null()) << "the user's bid is asked again";
    for (int seat = 0; seat < 4; ++seat)
        EXPECT_EQ(after["places"]["bubbles"][seat].is_null(), left[seat].is_null()) << "seat " << seat;
    EXPECT_EQ(passes(), passesBefore) << "each bubble says Pass again";
    EXPECT_EQ(after["places"]["lit"], json::array({0})) << "the user's seat glows for the turn";
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// Every round's end adds experience, the game's end adds more, each award is shown and taken off the
// queue, so the title follows the level; all of it is there again after a restart.
TEST_F(WholeGame, ExperienceAndTitlesFollowEveryRoundAndTheGame) {
    // A fresh install's first game is a league game; on the fixed seed it takes fifteen rounds, so
    // sixteen hold it and the next game's first round.
    constexpr int kRounds = 16;
    json last;
    bool gameEnded = false;
    {
        scenario::DriveSession drive(dir / "data");
        drive("wait 5");
        // A first start pages through how to play before its first deal.
        json paged = drive("pages");
        ASSERT_TRUE(paged["ok"].get<bool>()) << paged;
        drive("wait 3");
        last = drive("table");
        ASSERT_TRUE(last.contains("exp")) << last;
        for (int i = 0; i < kRounds; ++i) {
            SCOPED_TRACE("round " + std::to_string(i + 1));
            const json played = drive("play 1");
            ASSERT_TRUE(played["ok"].get<bool>()) << played;
            const json& round = played["rounds"][0];
            const int top = std::max(round["score"][0].get<int>(), round["score"][1].get<int>());
            // The results, and after a round that completes daily goals the goals screen, take a
            // varying while: wait until the round's award has been earned and shown (a game's last
            // award waits for the next play), within a minute.
            auto settled = [&](const json& t) {
                return t["exp"].get<int>() > last["exp"].get<int>() && !t["deltaPending"].get<bool>();
            };
            json table = drive("table");
            for (int waited = 0; waited < (top >= 10 ? 16 : 60) && (top >= 10 || !settled(table)); ++waited) {
                drive("wait 1");
                table = drive("table");
            }
            ASSERT_TRUE(table["ok"].get<bool>()) << table;
            const int gained = table["exp"].get<int>() - last["exp"].get<int>();
            EXPECT_GE(gained, 20) << "every round earns experience";
            if (top >= 10) {
                gameEnded = true;
                EXPECT_GE(gained, 200) << "the game's last round earns the game's award";
            } else {
                // The game's own award is shown after its last results, with the next play.
                EXPECT_FALSE(table["deltaPending"].get<bool>()) << "each award was shown";
            }
            EXPECT_GE(table["level"].get<int>(), last["level"].get<int>());
            last = table;
        }
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
    EXPECT_TRUE(gameEnded) << "the next game was dealt";
    EXPECT_GE(last["level"].get<int>(), 4);
    EXPECT_NE(last["title"], "Newcomer") << "a level past the first title's range wears a new title";

    // The restart brings back the last results; the round after them adds to what was earned.
    auto again = Drive("wait 1\nplay 1\nwait 12\ntable\n");
    ASSERT_EQ(again.size(), 4u);
    ASSERT_TRUE(again[3]["ok"].get<bool>()) << again[3];
    EXPECT_GE(again[3]["exp"].get<int>(), last["exp"].get<int>() + 20);
    EXPECT_GE(again[3]["level"].get<int>(), last["level"].get<int>());
    EXPECT_NE(again[3]["title"], "Newcomer");
}
