// The ladder in the app, through the driver: a fresh install plays a league game whose points reach the
// standings, a restart keeps them, the next day's start moves the computer participants, and a clock set
// back moves nothing more.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "scenarios/DriveSession.h"
#include "scenarios/ScenarioFolder.h"

using nlohmann::json;

namespace {

class LeagueApp : public scenario::ScenarioFolder {
  protected:
    LeagueApp() : ScenarioFolder("league-app", {"data"}) {}

    /// One start of the app on the kept data folder at a given date; the answers of the script.
    std::vector<json> Drive(const std::string& script, const std::string& date) {
        std::ofstream(dir / "script.txt") << script;
        return scenario::RunScript(dir / "script.txt",
                                   "--seed 3 --date " + date + " --data-dir '" + (dir / "data").string() + "'");
    }
};

std::map<int, int> PointsById(const json& leagues) {
    std::map<int, int> points;
    for (const json& row : leagues["standings"]) points[row["id"].get<int>()] = row["points"].get<int>();
    return points;
}

/// No error of the ladder's own among those the app logged.
void ExpectNoLeagueErrors(const json& errors) {
    for (const json& e : errors) {
        std::string text = e.get<std::string>();
        EXPECT_EQ(text.find("eague"), std::string::npos) << text;
        EXPECT_EQ(text.find("articipant"), std::string::npos) << text;
    }
}

TEST_F(LeagueApp, AFreshInstallsLeagueGameReachesTheStandingsAndTheNextDayMovesTheOthers) {
    // Round by round until the first league game is over.
    // A first start turns the pages of how to play before its league game is dealt.
    std::string script = "wait 5\npages\nwait 5\nleagues\n";
    for (int i = 0; i < 30; ++i) script += "play 1\nleagues\n";
    auto first = Drive(script + "errors\n", "2026-01-31T12:00:00");
    ASSERT_EQ(first.size(), 65u);
    ASSERT_TRUE(first[1]["ok"].get<bool>()) << first[1];
    first.erase(first.begin() + 1, first.begin() + 3);
    const json& before = first[1];
    ASSERT_TRUE(before["ok"].get<bool>()) << before;
    EXPECT_EQ(before["tier"], 0);
    EXPECT_TRUE(before["leagueGame"].get<bool>());
    ASSERT_EQ(before["standings"].size(), 10u);
    ASSERT_EQ(before["seats"].size(), 4u);
    EXPECT_EQ(before["seats"][0], 1);
    const json* ended = nullptr;
    for (size_t i = 3; i < first.size() && !ended; i += 2) {
        ASSERT_TRUE(first[i - 1]["ok"].get<bool>()) << first[i - 1];
        if (first[i]["gamesSinceDaily"] == 1)
            ended = &first[i];
        else
            EXPECT_EQ(first[i]["standings"], before["standings"]) << "no points before the game is over";
    }
    ASSERT_TRUE(ended) << "the league game ended within thirty rounds";
    const json& after = *ended;

    // Both partnerships of the finished game got the points of their place: 24 to the winners, -8
    // (never below 0) to the losers, and a winner past the tier's threshold moved up and out; nobody else
    // moved.
    EXPECT_EQ(after["lastDaily"], "2026-01-31");
    EXPECT_FALSE(after["pending"].get<bool>());
    EXPECT_TRUE(after["leagueGame"].get<bool>()) << "the next league game follows";
    auto was = PointsById(before), is = PointsById(after);
    std::array<int, 4> seats{};
    for (int s = 0; s < 4; ++s) seats[size_t(s)] = before["seats"][s].get<int>();
    bool usersSideWon = is[1] > was[1];
    for (int s = 0; s < 4; ++s) {
        int id = seats[size_t(s)];
        bool won = (s % 2 == 0) == usersSideWon;
        if (is.count(id))
            EXPECT_EQ(is[id], won ? was[id] + 24 : std::max(0, was[id] - 8)) << "seat " << s;
        else
            EXPECT_TRUE(won) << "only a winner can reach the threshold and leave the tier, seat " << s;
        was.erase(id);
    }
    for (const auto& [id, points] : was) EXPECT_TRUE(is.count(id) && is[id] == points) << id;
    EXPECT_EQ(after["standings"].size(), 10u);
    EXPECT_NE(after["seats"][2], before["seats"][2]) << "a new partner for the next game";
    ExpectNoLeagueErrors(first.back()["errors"]);

    // A restart the same day keeps everything as the run left it; the next day one simulated game moves
    // some of the others.
    const json& last = first[first.size() - 2];
    auto sameDay = Drive("wait 3\nleagues\n", "2026-01-31T20:00:00");
    ASSERT_EQ(sameDay.size(), 2u);
    EXPECT_EQ(sameDay[1]["standings"], last["standings"]);
    EXPECT_EQ(sameDay[1]["seats"], last["seats"]);

    auto nextDay = Drive("wait 3\nleagues\nerrors\n", "2026-02-01T09:00:00");
    ASSERT_EQ(nextDay.size(), 3u);
    EXPECT_EQ(nextDay[1]["gamesSinceDaily"], 0);
    EXPECT_EQ(nextDay[1]["lastDaily"], "2026-02-01");
    auto simulated = PointsById(nextDay[1]);
    int moved = 0;
    for (const auto& [id, points] : PointsById(last)) {
        bool seated = false;
        for (const json& seat : last["seats"]) seated |= seat.get<int>() == id;
        if (simulated.count(id) && simulated[id] != points) {
            ++moved;
            EXPECT_FALSE(seated) << "a simulated game leaves the next game's players alone";
        }
    }
    EXPECT_GE(moved, 1);
    EXPECT_LE(moved, 4);
    ExpectNoLeagueErrors(nextDay[2]["errors"]);

    // The clock set back a few days: no game since the last run, so nothing is simulated again.
    auto back = Drive("wait 3\nleagues\n", "2026-01-28T09:00:00");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1]["standings"], nextDay[1]["standings"]);
    EXPECT_EQ(back[1]["lastDaily"], "2026-02-01");
}

}  // namespace
