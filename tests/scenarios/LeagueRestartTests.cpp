// League games broken off by a crash or a quit, through the driver: the same game goes on with the same
// players and standings, and a finished game's points reach the standings once.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "LeagueScenario.h"

namespace fs = std::filesystem;
using nlohmann::json;
using scenario::PointsById;

namespace {

class LeagueRestart : public scenario::LeagueScenario {
  protected:
    LeagueRestart() : LeagueScenario("league-restart") {}

    // The answers of one run on the kept data folder, by the index of their script line.
    std::map<int, json> Drive(const std::string& script) {
        std::ofstream(dir / "script.txt") << script;
        std::string cmd = "LSAN_OPTIONS=exitcode=0 " + scenario::DriverPath().string() +
                          " --content '" CORVANE_SOURCE_DIR "/content' --baked '" CORVANE_SOURCE_DIR
                          "/build/content' --data-dir '" +
                          (dir / "data").string() + "' '" + (dir / "script.txt").string() + "' 2>/dev/null";
        std::string raw;
        FILE* pipe = ::popen(cmd.c_str(), "r");
        std::array<char, 4096> buf{};
        while (pipe && std::fgets(buf.data(), buf.size(), pipe)) raw += buf.data();
        if (pipe) ::pclose(pipe);
        std::map<int, json> answers;
        std::istringstream lines(raw);
        std::string line;
        while (std::getline(lines, line)) {
            json answer = json::parse(line);
            answers[answer["line"].get<int>()] = answer;
        }
        return answers;
    }
};

}  // namespace

// A crash during the first lesson and a quit after the lessons each come back to the same league game:
// its players, its score and its round card for card, with nothing counted in the standings yet.
TEST_F(LeagueRestart, ALeagueGameBrokenOffMidGameGoesOnWithItsPlayers) {
    auto a = Drive(
        "wait 5\npages\nwait 3\n"  // 1-3
        "leagues\ntable\n"         // 4, 5: the first lesson is dealt
        "crash\nwait 3\n"          // 6, 7
        "leagues\ntable\n"         // 8, 9
        "play 3\nwait 8\n"         // 10, 11: the three lessons are over
        "leagues\n"                // 12
        "restart\nwait 3\n"        // 13, 14
        "leagues\nplay 1\n"        // 15, 16
        "errors\n");               // 17
    for (int line : {2, 4, 5, 8, 9, 10, 12, 15, 16}) ASSERT_TRUE(a[line]["ok"].get<bool>()) << a[line];

    EXPECT_TRUE(a[4]["leagueGame"].get<bool>());
    EXPECT_EQ(a[4]["startingDeal"], 1) << "a fresh install starts with the first lesson";
    EXPECT_EQ(a[8]["seats"], a[4]["seats"]) << "the crash keeps the table's players";
    EXPECT_EQ(a[8]["standings"], a[4]["standings"]);
    EXPECT_TRUE(a[8]["leagueGame"].get<bool>());
    EXPECT_EQ(a[9]["hands"], a[5]["hands"]) << "the same lesson, card for card";
    EXPECT_EQ(a[9]["dealer"], a[5]["dealer"]);
    EXPECT_EQ(a[9]["score"], a[5]["score"]);

    EXPECT_EQ(a[12]["seats"], a[4]["seats"]);
    EXPECT_EQ(a[12]["standings"], a[4]["standings"]) << "no points before the game is over";
    EXPECT_EQ(a[15]["seats"], a[12]["seats"]) << "the quit keeps the game's players";
    EXPECT_EQ(a[15]["standings"], a[12]["standings"]);
    EXPECT_EQ(a[15]["gamesSinceDaily"], 0);
    // The round after the restart adds to the lessons' score instead of starting a new game.
    const json& next = a[16]["rounds"][0];
    const json& lessons = a[10]["rounds"].back();
    for (int team = 0; team < 2; ++team)
        EXPECT_EQ(next["score"][team].get<int>() - next["points"][team].get<int>(), lessons["score"][team].get<int>());
    EXPECT_EQ(a[17]["errors"], json::array());
}

// A crash on the last round's results of a league game: once the app is back, the game's points are in
// the standings once, for the four players who sat at its table, and the next game is dealt.
TEST_F(LeagueRestart, AGameEndedBeforeACrashIsCountedOnce) {
    // How many rounds the seed's first league game takes, from a run of its own: the same taps on a fresh
    // install give the same game.
    auto probe = Drive("wait 5\npages\nwait 3\nplay 30\n");
    ASSERT_TRUE(probe[4]["ok"].get<bool>()) << probe[4];
    int rounds = 0;
    for (const json& round : probe[4]["rounds"]) {
        ++rounds;
        if (std::max(round["score"][0].get<int>(), round["score"][1].get<int>()) >= 10) break;
    }
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    auto a = Drive(
        "wait 5\npages\nwait 3\n"  // 1-3
        "leagues\n"                // 4
        "play " +
        std::to_string(rounds) +
        "\n"                 // 5: the game's last round is scored
        "crash\nwait 3\n"    // 6, 7
        "play 1\nleagues\n"  // 8, 9: on through the results and the hub into the next game
        "restart\nwait 3\n"  // 10, 11
        "leagues\n"          // 12
        "errors\n");         // 13
    for (int line : {2, 4, 5, 8, 9, 12}) ASSERT_TRUE(a[line]["ok"].get<bool>()) << a[line];
    const json& last = a[5]["rounds"].back();
    ASSERT_GE(std::max(last["score"][0].get<int>(), last["score"][1].get<int>()), 10) << last;
    const bool usersSideWon = last["score"][0].get<int>() > last["score"][1].get<int>();

    const json& before = a[4];
    const json& after = a[9];
    EXPECT_EQ(after["gamesSinceDaily"], 1) << "one game counted";
    auto was = PointsById(before), is = PointsById(after);
    for (int s = 0; s < 4; ++s) {
        const int id = before["seats"][s].get<int>();
        const bool won = (s % 2 == 0) == usersSideWon;
        if (!is.count(id)) {
            EXPECT_TRUE(won) << "only a winner leaves the tier, seat " << s;
            continue;
        }
        if (won)
            EXPECT_EQ(is[id], was[id] + 24) << "seat " << s;
        else
            EXPECT_LE(is[id], was[id]) << "seat " << s;
    }
    const json& nextRound = a[8]["rounds"][0];
    EXPECT_EQ(nextRound["score"], nextRound["points"]) << "the next game starts from nothing";
    EXPECT_EQ(a[12]["standings"], after["standings"]) << "a restart counts nothing again";
    EXPECT_EQ(a[12]["gamesSinceDaily"], 1);
    EXPECT_EQ(a[13]["errors"], json::array());
}

// A league game forfeited from the play menu is over for good: the restart neither takes it up again
// nor counts it a second time.
TEST_F(LeagueRestart, AForfeitedLeagueGameStaysForfeitedAfterARestart) {
    auto a = Drive(
        "wait 5\npages\nwait 3\n"             // 1-3
        "play 2\nwait 12\n"                   // 4, 5
        "tap \"Next round\"\nwait 10\n"       // 6, 7: the third lesson waits on the user's discard
        "table\nleagues\n"                    // 8, 9
        "tap play\nwait 1.5\n"                // 10, 11
        "tap \"Start a new game\"\nwait 2\n"  // 12, 13
        "tap \"Forfeit\"\nwait 5\n"           // 14, 15
        "leagues\n"                           // 16
        "restart\nwait 3\n"                   // 17, 18
        "leagues\ntable\nerrors\n");          // 19-21
    for (int line : {2, 4, 6, 8, 9, 10, 12, 14, 16, 19, 20}) ASSERT_TRUE(a[line]["ok"].get<bool>()) << a[line];
    ASSERT_EQ(a[8]["phase"], "Discard") << a[8];

    EXPECT_FALSE(a[16]["pending"].get<bool>());
    EXPECT_EQ(a[19]["standings"], a[16]["standings"]) << "the forfeit is counted once";
    EXPECT_EQ(a[19]["gamesSinceDaily"], a[16]["gamesSinceDaily"]);
    EXPECT_EQ(a[19]["leagueGame"], a[16]["leagueGame"]);
    EXPECT_EQ(a[20]["score"], json::array({0, 0})) << "a new game, not the forfeited one";
    EXPECT_NE(a[20]["hands"], a[8]["hands"]);
    EXPECT_EQ(a[21]["errors"], json::array());
}

// A lesson given up for a new game from the play menu, and a crash a moment later: the new game comes
// back, not the lesson that was given up, nor a replay of it that fails.
TEST_F(LeagueRestart, ANewGameDealtOverAForfeitedLessonIsTheOneACrashBringsBack) {
    auto a = Drive(
        "wait 5\npages\nwait 3\n"                  // 1-3
        "play 1\nwait 12\ntap \"Done\"\nwait 5\n"  // 4-7
        "tap \"Next round\"\nwait 10\ntable\n"     // 8-10: the lesson's second round
        "tap play\nwait 1.5\n"                     // 11, 12
        "tap \"Start a new game\"\nwait 2\n"       // 13, 14
        "tap \"Forfeit\"\nwait 0.5\ntable\n"       // 15-17
        "crash\nwait 4\n"                          // 18, 19
        "table\nerrors\n");                        // 20, 21
    for (int line : {4, 6, 8, 10, 11, 13, 15, 17, 20}) ASSERT_TRUE(a[line]["ok"].get<bool>()) << a[line];
    ASSERT_NE(a[17]["hands"], a[10]["hands"]) << "a new game is dealt";
    EXPECT_EQ(a[20]["hands"], a[17]["hands"]) << "the crash keeps the new game";
    EXPECT_EQ(a[20]["dealer"], a[17]["dealer"]);
    EXPECT_EQ(a[20]["score"], json::array({0, 0}));
    EXPECT_EQ(a[21]["errors"], json::array());
}
