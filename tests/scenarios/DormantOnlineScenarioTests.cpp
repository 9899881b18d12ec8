// Online play laid by the switch: a match found at the matchmaker inside the process, hosted with
// three computer seats in the room server inside the process, and ended from the server's side.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;

namespace {

std::set<std::string> LoggedEvents(const std::filesystem::path& data) {
    std::set<std::string> events;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        json entry = json::parse(line, nullptr, false);
        if (entry.is_object() && entry.contains("event")) events.insert(entry["event"].get<std::string>());
    }
    return events;
}

TEST(DormantOnlineScenario, AMatchIsFoundHostedWithThreeComputerSeatsAndEndedByTheServer) {
    TempFolder data;
    {
        DriveSession drive(data.path(), {"--dormant", "online"});
        for (const char* command : {"wait 5", "pages"}) EXPECT_TRUE(drive(command)["ok"]) << command;
        json before = drive("online");
        EXPECT_EQ(before["ticket"], true) << "a new player starts with a ticket";
        EXPECT_EQ(before["playing"], false);

        EXPECT_TRUE(drive("online play")["ok"]);
        json looking = drive("online start");
        EXPECT_EQ(looking["loadingTags"], json::parse(R"(["looking_for_match"])"));
        EXPECT_EQ(looking["waiting"], true);

        drive("wait 8");
        json playing = drive("online");
        EXPECT_EQ(playing["playing"], true);
        EXPECT_EQ(playing["ticket"], false) << "the first deal spends the ticket";
        EXPECT_EQ(playing["gamesStarted"], 1);
        EXPECT_EQ(playing["endpoint"], "local://rooms");
        EXPECT_EQ(playing["host"], true);
        EXPECT_EQ(playing["seats"], json::parse(R"(["host", "bot", "bot", "bot"])"));
        EXPECT_EQ(playing["loadingTags"], json::array());

        drive("wait 20");
        json later = drive("online");
        EXPECT_GT(later["moves"].get<int>(), playing["moves"].get<int>()) << "the computer seats play on";

        EXPECT_TRUE(drive("online terminate")["ok"]);
        drive("wait 2");
        json texts = drive("ui")["texts"];
        EXPECT_NE(texts.dump().find("Game ended"), std::string::npos) << "the session-ended popup shows";
    }
    std::set<std::string> events = LoggedEvents(data.path());
    for (const char* event : {"MultiplayerPlayButton", "MultiplayerMatchmakingStarted", "MultiplayerMatchmakingEnded",
                              "MultiplayerRoundStarted", "MultiplayerCrashed"})
        EXPECT_TRUE(events.count(event)) << event;
}

TEST(DormantOnlineScenario, AGameKilledWhileOnlineRejoinsItsRoomInsideTheWindowAndNotAfter) {
    struct Case {
        const char* name;
        int secondsAway;
        bool resumes;
    };
    for (auto c : {Case{"inside the window", 0, true}, Case{"after the window", 600, false}}) {
        TempFolder data;
        DriveSession drive(data.path(), {"--dormant", "online"});
        for (const char* command : {"wait 5", "pages", "online start", "wait 20"}) drive(command);
        json before = drive("online");
        ASSERT_EQ(before["playing"], true) << c.name;
        if (c.secondsAway) drive("clock " + std::to_string(c.secondsAway));
        EXPECT_TRUE(drive("crash")["ok"]) << c.name;
        drive("wait 6");
        json after = drive("online");
        EXPECT_EQ(after["playing"], c.resumes) << c.name;
        if (!c.resumes) continue;
        EXPECT_EQ(after["room"], before["room"]) << "the same room is joined again";
        EXPECT_EQ(after["gamesStarted"], before["gamesStarted"]) << "the rejoined game is not counted again";
        drive("wait 10");
        EXPECT_GT(drive("online")["moves"].get<int>(), after["moves"].get<int>()) << "the game goes on";
    }
}

/// The last "Game won" event of an online deal, as the event-data service got it.
json LastOnlineGameEnd(const std::filesystem::path& data) {
    json found;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        json entry = json::parse(line, nullptr, false);
        if (entry.is_object() && entry.value("service", "") == "treasuredata" &&
            entry.value("event", "") == "Game won" && entry["parameters"].value("parameter_deal_type", "") == "Online")
            found = entry["parameters"];
    }
    return found;
}

// A whole game, the user never readying up: each round starts when the ready-up time is over, the
// table follows without the room resending its state, and the game's end gives the user the league
// points of the partnership's place, logging nothing.
TEST(DormantOnlineScenario, AWholeGamePlaysThroughEveryRoundToItsEnd) {
    for (const char* seed : {"7", ""}) {
        TempFolder data;
        int pointsBefore = 0, pointsAfter = 0;
        bool won = false;
        {
            std::vector<std::string> options{"--dormant", "online"};
            if (*seed) options.insert(options.end(), {"--seed", seed});
            DriveSession drive(data.path(), options);
            for (const char* command : {"wait 5", "pages", "online start", "wait 8"}) drive(command);
            pointsBefore = drive("leagues")["points"].get<int>();
            json state = drive("online");
            ASSERT_EQ(state["playing"], true) << seed;
            int rounds = 1;
            json last = state;
            for (int step = 0; step < 150 && state["current"] != "gameOver"; ++step) {
                drive("wait 30");
                state = drive("online");
                if (state.contains("round")) {
                    rounds = std::max(rounds, state["round"].get<int>());
                    last = state;
                }
            }
            ASSERT_EQ(state["current"], "gameOver")
                << "seed " << seed << " stood at round " << last["round"] << " after " << last["moves"] << " moves";
            EXPECT_GT(rounds, 1) << seed;
            EXPECT_EQ(state["resyncs"], 0) << seed;
            EXPECT_FALSE(state.contains("host")) << "the rooms are left, and the seats with them";

            drive("wait 3");
            json score = drive("table")["score"];
            ASSERT_EQ(score.size(), 2u) << seed;
            won = score[0].get<int>() >= score[1].get<int>();
            pointsAfter = drive("leagues")["points"].get<int>();
            EXPECT_EQ(drive("errors")["errors"], json::array()) << seed;
        }
        // The events are all written once the app has quit.
        json end = LastOnlineGameEnd(data.path());
        ASSERT_TRUE(end.contains("parameter_league_rating")) << seed;
        const int rating = std::stoi(end["parameter_league_rating"].get<std::string>());
        EXPECT_EQ(rating > 0, won) << seed << ": the winners' place earns points, the losers' costs them";
        EXPECT_EQ(pointsAfter, std::max(0, pointsBefore + rating)) << seed;
    }
}

}  // namespace
