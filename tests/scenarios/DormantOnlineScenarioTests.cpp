// Online play laid by the switch: a match found at the matchmaker inside the process, hosted with
// three computer seats in the room server inside the process, and ended from the server's side.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
        // The room's players are shown by the built avatars they came with, the user's own made up for a
        // user who has none yet; the room sends no names, so the plates of the last league game lose theirs.
        EXPECT_EQ(playing["builtAvatars"], json::parse("[true, true, true, true]"));
        EXPECT_EQ(playing["names"], json::parse(R"(["", "", "", ""])"));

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

/// The parameters of every logged event of that name.
std::vector<json> EventsNamed(const std::filesystem::path& data, const std::string& name) {
    std::vector<json> found;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        json entry = json::parse(line, nullptr, false);
        if (entry.is_object() && entry.value("event", "") == name && entry.contains("parameters"))
            found.push_back(entry["parameters"]);
    }
    return found;
}

/// Where the text is drawn, or null when it is not shown.
json LabelRect(const json& ui, const std::string& text) {
    for (const json& t : ui["texts"])
        if (t.value("text", "") == text) return t["rect"];
    return nullptr;
}

// The seat to act shows its turn time on the table (its fill drains, the label says who bids or counts the
// trick down), and when the user's time is out the move is played for the user and reported as such.
TEST(DormantOnlineScenario, TurnTimesShowAtTheTableAndTheUsersRunningOutPlaysTheMove) {
    TempFolder data;
    {
        DriveSession drive(data.path(), {"--dormant", "online"});
        for (const char* command : {"wait 5", "pages", "online start"}) drive(command);
        bool sawBidding = false, sawCount = false;
        for (int step = 0; step < 240 && !(sawBidding && sawCount); ++step) {
            drive("wait 0.5");
            json state = drive("online");
            if (!state.value("playing", false)) continue;
            const int seat = state["toMove"].get<int>();
            const std::string text = state["timerText"].get<std::string>();
            if (seat <= 0 || seat >= 4 || !state["timers"][seat].is_number()) continue;
            // Another seat's time: during bidding the label says who bids beside the turned-up card, in a
            // trick it counts down at the seat's trick spot.
            const bool bidding = text == (seat == 2 ? "Partner is bidding…" : "Opponent is bidding…");
            const bool counting = text.size() == 4 && text[1] == ':';
            if ((bidding && sawBidding) || (counting && sawCount) || !(bidding || counting)) continue;
            json label = LabelRect(drive("ui"), text);
            json places = drive("table")["places"];
            json tricks = places["tricks"];
            if (label.is_null() || tricks.size() != 4) continue;
            const double cx = label[0].get<double>() + label[2].get<double>() / 2;
            const double cy = label[1].get<double>() + label[3].get<double>() / 2;
            if (counting) {
                // Over the seat's trick spot, moved towards the middle only as far as the seat's plate beside it
                // asks: its middle stays on the spot's card.
                const double x = tricks[seat]["middle"][0].get<double>(), y = tricks[seat]["middle"][1].get<double>();
                const double height = places["kitty"].is_null() ? 80 : places["kitty"][3].get<double>();
                EXPECT_TRUE(std::abs(cx - x) < height / 3 && std::abs(cy - y) < height / 2)
                    << text << " stands at " << label << ", not on the spot at " << x << "," << y;
            } else {
                // Centred across the table, just below or above the turned-up card, which the seats bid on and
                // must see, and clear of the score boxes.
                double x = 0;
                for (const json& t : tricks) x += t["middle"][0].get<double>() / 4;
                EXPECT_LT(std::abs(cx - x), 40) << text << " stands at " << label << ", not across " << x;
                const json kitty = places["kitty"];
                ASSERT_TRUE(kitty.is_array()) << "the turned-up card is on the table while seats bid";
                const double labelTop = label[1], labelBottom = labelTop + label[3].get<double>();
                const double cardTop = kitty[1], cardBottom = cardTop + kitty[3].get<double>();
                const double gap = labelTop >= cardBottom ? labelTop - cardBottom : cardTop - labelBottom;
                EXPECT_GE(gap, 0) << text << " at " << label << " covers the card " << kitty;
                EXPECT_LT(gap, 40) << text << " at " << label << " strays from the card " << kitty;
                for (const json& box : places["boxes"]) {
                    if (!box.is_array()) continue;
                    const bool apart = label[0].get<double>() >= box[0].get<double>() + box[2].get<double>() ||
                                       box[0].get<double>() >= label[0].get<double>() + label[2].get<double>() ||
                                       labelTop >= box[1].get<double>() + box[3].get<double>() ||
                                       box[1].get<double>() >= labelBottom;
                    EXPECT_TRUE(apart) << text << " at " << label << " covers the score box " << box;
                }
            }
            (bidding ? sawBidding : sawCount) = true;
        }
        json turn;
        for (int step = 0; step < 240 && turn.is_null(); ++step) {
            drive("wait 0.5");
            json state = drive("online");
            if (state.value("current", "") == "userTurn" && state["timers"][0].is_number() &&
                state["timers"][0].get<double>() < 0.3)
                turn = state;
        }
        EXPECT_TRUE(sawBidding) << "a bidding seat's time is labelled with who bids";
        EXPECT_TRUE(sawCount) << "a trick turn's time counts down as minutes and seconds";
        ASSERT_FALSE(turn.is_null()) << "the user's turn time never started";
        const int moves = turn["moves"].get<int>();
        drive("wait 5");
        json running = drive("online");
        ASSERT_EQ(running["moves"], moves) << "the user's turn waits while the time runs";
        EXPECT_GT(running["timers"][0].get<double>(), turn["timers"][0].get<double>()) << "the fill drains";
        drive("wait 14");
        json after = drive("online");
        EXPECT_GT(after["moves"].get<int>(), moves) << "the move is played once the time is out";
        // The countdown ends with the move, unless the user is to move again (a dealer who ordered up
        // discards next), whose countdown then starts over.
        if (after["toMove"] == 0)
            EXPECT_LT(after["timers"][0].get<double>(), running["timers"][0].get<double>()) << after;
        else
            EXPECT_TRUE(after["timers"][0].is_null()) << "the user's countdown ends with the move";
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
    std::vector<json> timeouts = EventsNamed(data.path(), "MultiplayerMoveTimeout");
    EXPECT_FALSE(timeouts.empty()) << "the timed-out move is reported";
    std::vector<json> made = EventsNamed(data.path(), "MultiplayerMoveMade");
    EXPECT_TRUE(std::any_of(made.begin(), made.end(), [](const json& p) {
        return p.value("parameter_move_status", "") == "Auto";
    })) << "the move made for the user counts as automatic";
}

// The clocks go back an hour (or forward) while a match is looked for: the search's time sent on is the
// few seconds it took.
TEST(DormantOnlineScenario, TheSearchTimeIsRealTimeWhenTheClocksChangeDuringIt) {
    for (const char* before : {"zone +1", "zone 0"}) {
        const std::string after = std::string(before) == "zone 0" ? "zone +1" : "zone 0";
        SCOPED_TRACE(std::string(before) + " then " + after);
        TempFolder data;
        {
            DriveSession drive(data.path(), {"--dormant", "online"});
            for (const std::string& command : {std::string("wait 5"), std::string("pages"), std::string(before),
                                               std::string("online start"), after, std::string("wait 8")})
                ASSERT_TRUE(drive(command)["ok"]) << command;
            ASSERT_EQ(drive("online")["playing"], true);
        }
        std::vector<json> ended = EventsNamed(data.path(), "MultiplayerMatchmakingEnded");
        ASSERT_FALSE(ended.empty());
        std::string text = ended.front().value("parameter_online_time", "-1");
        std::erase(text, ',');  // the group separator of an hour's seconds
        const double seconds = std::stod(text);
        EXPECT_GE(seconds, 0.0);
        EXPECT_LT(seconds, 60.0);
    }
}

// With the picture puzzles laid, the day's first round ends with its piece's award, which takes part of
// the room's ready-up time from the round's results: both screens between rounds still open, their
// count finished, and stand a while before the room deals on.
TEST(DormantOnlineScenario, TheResultsBetweenRoundsFinishTheirCountWithThePuzzlesLaid) {
    for (const char* screen : {"onlineRoundResults", "onlineWaiting"}) {
        SCOPED_TRACE(screen);
        TempFolder data;
        DriveSession drive(data.path(), {"--dormant", "online,puzzles"});
        for (const char* command : {"wait 5", "pages", "wait 1", "online start"})
            ASSERT_TRUE(drive(command)["ok"]) << command;
        const json shown = drive(std::string("show ") + screen);
        ASSERT_TRUE(shown["ok"]) << shown;
        ASSERT_TRUE(drive("wait 0.5")["ok"]);
        const json room = drive("online");
        EXPECT_EQ(room["current"], "roundOver") << room;
        EXPECT_EQ(room["round"], shown["round"]) << room;
        EXPECT_EQ(drive("puzzles")["earned"], 1);
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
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

/// The round results' partnership scores as the panel shows them, none while it is not up.
std::vector<std::string> ResultsScores(DriveSession& drive) {
    std::vector<std::string> scores;
    const json ui = drive("ui");
    for (const json& text : ui["texts"])
        if (text.value("node", "") == "score") scores.push_back(text.value("text", ""));
    return scores;
}

// The link lost as a round ends, while its banner or its experience still plays: the room's state laid
// again does not show the results under them, so that the run's end shows them a second time, emptied and
// counted up anew; they come once, and their scores never fall back. While they stand, the room's pings
// alone do not have its state asked for once more.
TEST(DormantOnlineScenario, AReconnectAsARoundEndsShowsItsResultsOnce) {
    for (const char* delay : {"0", "3"}) {
        SCOPED_TRACE(std::string("link lost ") + delay + " s after the round's end");
        TempFolder data;
        DriveSession drive(data.path(), {"--dormant", "online", "--seed", "1"});
        for (const char* command : {"wait 5", "pages", "online start", "wait 8"}) drive(command);
        for (int step = 0; step < 400 && drive("online")["current"] != "roundOver"; ++step) drive("wait 1");
        ASSERT_EQ(drive("online")["current"], "roundOver");
        drive(std::string("wait ") + delay);
        ASSERT_TRUE(drive("online drop")["ok"]);
        std::vector<std::string> shown;
        int showings = 0;
        bool up = false;
        for (int step = 0; step < 40; ++step) {
            drive("wait 0.25");
            const std::vector<std::string> scores = ResultsScores(drive);
            if (!scores.empty() && !up) ++showings;
            up = !scores.empty();
            if (!up) continue;
            ASSERT_EQ(scores.size(), 2u);
            if (shown.size() == 2)
                for (size_t side = 0; side < 2; ++side)
                    EXPECT_GE(std::atoi(scores[side].c_str()), std::atoi(shown[side].c_str()))
                        << "side " << side << " at step " << step;
            shown = scores;
        }
        EXPECT_EQ(showings, 1);
        EXPECT_EQ(drive("online")["resyncs"], 1) << "the room's state was asked for again over the results";
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
}

// The driver's date lies in a seasonal theme, whose box comes up at the first start after the install;
// a game rejoined in its room at that start keeps its table clear, its turn timers running on.
TEST(DormantOnlineScenario, AGameRejoinedAtStartUpIsCoveredByNoStartUpPrompt) {
    for (bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "no online game");
        TempFolder data;
        DriveSession drive(data.path(), {"--dormant", "online"});
        for (const char* command : {"wait 5", "pages"}) drive(command);
        if (online) {
            for (const char* command : {"online start", "wait 20"}) drive(command);
            ASSERT_EQ(drive("online")["playing"], true);
        }
        ASSERT_TRUE(drive("restart")["ok"]);
        drive("wait 6");
        if (online) ASSERT_EQ(drive("online")["playing"], true) << "the room is joined again";
        const std::string texts = drive("ui")["texts"].dump();
        EXPECT_EQ(texts.find("New theme!") == std::string::npos, online) << texts;
    }
}

// The driver's move for the user is one the table offers: the dealer bidding last names a suit, where a
// pass would send the bidding round the table for good.
TEST(DormantOnlineScenario, TheDriversMoveForTheUserEndsTheBidding) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "online", "--seed", "2"});
    for (const char* command : {"wait 5", "pages", "online start", "wait 8"}) drive(command);
    int round = 0;
    for (int step = 0; step < 300 && round < 6; ++step) {
        drive("wait 3");
        const json state = drive("online");
        ASSERT_EQ(state["playing"], true) << "step " << step;
        round = state.value("round", round);
        ASSERT_LT(state.value("moves", 0), 40) << "round " << round << " bids on and on";
        if (state.value("userToMove", false)) EXPECT_TRUE(drive("online move")["ok"]);
    }
    EXPECT_GE(round, 6);
}

// Between an online game's rounds the room deals the next one by its own clock, and during a turn the
// user's time runs: nothing that waits for a tap may come up over the table then. From the fifth round on
// a round won on tricks may bring the rating prompt; the first round finished completes a daily goal,
// whose screen would come up, and a later one a level, whose dialog would; the user's first turn with
// the crown race running would open its start popup. The goals are still awarded, the level still reached.
TEST(DormantOnlineScenario, NoPromptCoversTheTableOfAnOnlineGameThatGoesOn) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "online,dynamic", "--seed", "1"});
    for (const char* command : {"wait 5", "pages", "online start", "wait 8"}) drive(command);
    int round = 0;
    for (int step = 0; step < 500 && round < 7; ++step) {
        drive("wait 3");
        const json state = drive("online");
        ASSERT_EQ(state["playing"], true) << "step " << step;
        if (state.contains("round")) round = state["round"].get<int>();
        const std::string texts = drive("ui")["texts"].dump();
        for (const char* prompt : {"Enjoying the game?", "Daily goals", "You reached a new level", "Crown Race"})
            ASSERT_EQ(texts.find(prompt), std::string::npos) << prompt << " in round " << round;
    }
    EXPECT_GE(round, 7);
    const json goals = drive("goals")["current"];
    ASSERT_FALSE(goals.empty());
    EXPECT_EQ(goals[0]["state"], "AwardedAndSeen") << goals[0];
    EXPECT_GE(drive("progression")["level"].get<int>(), 2);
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

// Over a bad network between the room and the user a whole game still plays to its end: frames that
// come twice, swapped with the next or followed at each new round by the last round's frames.
// Only old frames that look like the room running ahead bring its whole state again, once a round.
TEST(DormantOnlineScenario, AWholeGamePlaysToItsEndOverABadNetwork) {
    for (const char* mode : {"twice", "reorder", "stale"}) {
        SCOPED_TRACE(mode);
        TempFolder data;
        DriveSession drive(data.path(), {"--dormant", "online", "--seed", "1"});
        for (const char* command : {"wait 5", "pages", "online start", "wait 8"}) drive(command);
        ASSERT_TRUE(drive(std::string("online frames ") + mode)["ok"]);
        json state = drive("online"), last = state;
        for (int step = 0; step < 300 && state["current"] != "gameOver"; ++step) {
            drive("wait 10");
            state = drive("online");
            if (state.contains("round")) last = state;
        }
        ASSERT_EQ(state["current"], "gameOver") << "stood at round " << last["round"] << " after " << last["moves"]
                                                << " moves, the room at " << last["roomMoves"];
        EXPECT_GT(state["framesSpoilt"].get<int>(), 0);
        const int resyncs = state["resyncs"].get<int>(), rounds = last["round"].get<int>();
        if (std::string(mode) == "stale")
            EXPECT_LE(resyncs, rounds);
        else
            EXPECT_EQ(resyncs, 0);
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
}

}  // namespace
