// A weekly level counts only when its objective is met: a game won against the objective's words, or a
// game lost, counts nothing and offers the level again.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;
using scenario::HasButton;

namespace {

constexpr int kTarget = 10;
constexpr int kHintFreeGoal = 8003;

// A week on from the first level's deal the tutorial is over, and the week's second level asks for a
// game won without a hint; the week's first level is counted as won.
void OnToTheHintFreeLevel(DriveSession& drive) {
    for (const char* command :
         {"wait 5", "pages", "weekly deal", "clock 604800", "wait 3", "weekly win", "weekly deal", "wait 2"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    // The prompt that the last week is over.
    if (HasButton(drive("ui"), "Not now")) ASSERT_TRUE(drive("tap \"Not now\"")["ok"]);
    drive("wait 2");
    const json week = drive("weekly");
    ASSERT_EQ(week["goal"], kHintFreeGoal) << week;
    ASSERT_EQ(week["completed"], 1) << week;
}

// Plays the game out; answers its last score, ours first.
json PlayTheGame(DriveSession& drive) {
    json last;
    for (int round = 0; round < 40; ++round) {
        const json played = drive("play 1");
        if (!played["ok"].get<bool>() || played["rounds"].empty()) return played;
        last = played["rounds"].back()["score"];
        if (std::max(last[0].get<int>(), last[1].get<int>()) >= kTarget) break;
    }
    return last;
}

// Taps through the last round's results until the map or a message box is up.
json AfterTheGame(DriveSession& drive) {
    json ui;
    for (int step = 0; step < 30; ++step) {
        drive("wait 1");
        ui = drive("ui");
        const auto& views = ui["views"];
        if (drive("weekly")["mapShown"].get<bool>() ||
            std::find(views.begin(), views.end(), "KivoMessageBoxController") != views.end())
            return ui;
        for (const char* text : {"See results", "Continue", "Close", "Got it", "Brilliant"})
            if (HasButton(ui, text) && drive(std::string("tap \"") + text + "\"")["ok"].get<bool>()) break;
    }
    return ui;
}

// Taps through what comes up after a round or a game (the day's goals and their reminder offer, the
// results, start-up prompts) until `target` shows, and taps it; false when it never shows.
bool TapThroughTo(DriveSession& drive, const std::string& target, bool tap = true) {
    for (int step = 0; step < 30; ++step) {
        drive("wait 1");
        const json ui = drive("ui");
        // Under a prompt it fails, and the prompt goes first.
        if (HasButton(ui, target) && (!tap || drive("tap \"" + target + "\"")["ok"].get<bool>())) return true;
        for (const char* text : {"No thanks", "Done", "See results", "Continue", "Close", "Got it", "Brilliant"})
            if (HasButton(ui, text) && drive(std::string("tap \"") + text + "\"")["ok"].get<bool>()) break;
    }
    return false;
}

bool ShowsText(const json& ui, const std::string& text) {
    for (const json& t : ui["texts"])
        if (t["text"].get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

// The words in the header band at the top, given a moment to be written.
std::string HeaderText(DriveSession& drive) {
    for (int look = 0; look < 4; ++look) {
        const json ui = drive("ui");
        for (const json& t : ui["texts"])
            if ((t["node"] == "textOnlyLabel" || t["node"] == "countLabel") && t["rect"][1].get<int>() < 80)
                return t["text"].get<std::string>();
        drive("wait 0.5");
    }
    return {};
}

struct ObjectiveCase {
    const char* name;
    int seed;      // the computer players' play, picked for the game's outcome below
    bool useHint;  // a hint is asked for at the game's start
    bool wins;     // whether the user's side wins the game
    bool counts;   // whether the level is counted
};

class WeeklyObjectiveScenario : public ::testing::TestWithParam<ObjectiveCase> {};

TEST_P(WeeklyObjectiveScenario, TheLevelCountsOnlyWithItsObjectiveMet) {
    const ObjectiveCase c = GetParam();
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "weekly", "--seed", std::to_string(c.seed)});
    OnToTheHintFreeLevel(drive);
    if (HasFatalFailure()) return;
    const json errorsBefore = drive("errors")["errors"];
    const json levelHands = drive("table")["hands"];
    if (c.useHint) {
        // The hint is there once the computer players have bid up to the user's turn.
        drive("wait 3");
        bool hinted = false;
        for (int wait = 0; wait < 10 && !hinted; ++wait) {
            hinted = drive("tap \"Hint\"")["ok"].get<bool>();
            if (!hinted) drive("wait 1");
        }
        ASSERT_TRUE(hinted);
        drive("wait 2");
    }
    const json score = PlayTheGame(drive);
    ASSERT_TRUE(score.is_array()) << score;
    ASSERT_EQ(score[0].get<int>() > score[1].get<int>(), c.wins) << score;
    const json ui = AfterTheGame(drive);
    const json week = drive("weekly");
    EXPECT_EQ(week["completed"], c.counts ? 2 : 1) << week;
    EXPECT_EQ(week["mapShown"], c.counts) << week;
    if (!c.counts) {
        // The failure names the objective and offers the same deal again.
        EXPECT_TRUE(ShowsText(ui, "Goal missed")) << ui["texts"];
        EXPECT_TRUE(ShowsText(ui, "Win the game without a hint")) << ui["texts"];
        ASSERT_TRUE(HasButton(ui, "Retry")) << ui["texts"];
        ASSERT_TRUE(drive("tap \"Retry\"")["ok"]);
        drive("wait 3");
        const json again = drive("weekly");
        EXPECT_EQ(again["goal"], kHintFreeGoal) << again;
        EXPECT_EQ(again["goalState"], 1) << again;
        EXPECT_EQ(again["completed"], 1) << again;
        // The same deal: the level's first hands, not those of the game's last round.
        EXPECT_EQ(drive("table")["hands"], levelHands);
        // The deal again shows its objective in the header, as the level's first deal did.
        EXPECT_EQ(HeaderText(drive), "Win the game without a hint");
        const json played = drive("play 1");
        EXPECT_TRUE(played["ok"]) << played;
        EXPECT_EQ(drive("weekly")["completed"], 1);
    }
    EXPECT_EQ(drive("errors")["errors"], errorsBefore);
}

// The tutorial's third level asks for the game won with a round of three tricks taken by the user: the round
// taken in a game that is lost is to be taken again when the level is played again, still the week's level.
TEST(WeeklyObjectiveScenario, AGoalMetInALostGameIsToMeetAgainOnTheRetry) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "weekly", "--seed", "1"});
    // The first two levels count; the second one's game, dealt meanwhile, is played out and lost.
    for (const char* command : {"wait 5", "pages", "weekly win", "weekly deal", "weekly win"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    ASSERT_TRUE(PlayTheGame(drive).is_array());
    if (HasButton(AfterTheGame(drive), "Retry")) ASSERT_TRUE(drive("tap \"Retry\"")["ok"]);
    drive("wait 2");
    ASSERT_TRUE(drive("weekly deal")["ok"]);
    drive("wait 2");
    ASSERT_EQ(drive("weekly")["goal"], 8002);
    bool met = false;
    json last;
    for (int round = 0; round < 40; ++round) {
        const json played = drive("play 1");
        ASSERT_TRUE(played["ok"]) << played;
        last = played["rounds"].back()["score"];
        met = met || drive("weekly")["goalState"] == 2;
        if (std::max(last[0].get<int>(), last[1].get<int>()) >= kTarget) break;
    }
    ASSERT_TRUE(met);
    ASSERT_LT(last[0].get<int>(), last[1].get<int>()) << last;
    const json ui = AfterTheGame(drive);
    EXPECT_EQ(drive("weekly")["completed"], 2);
    ASSERT_TRUE(HasButton(ui, "Retry")) << ui["texts"];
    ASSERT_TRUE(drive("tap \"Retry\"")["ok"]);
    drive("wait 3");
    const json again = drive("weekly");
    EXPECT_EQ(again["goal"], 8002) << again;
    EXPECT_EQ(again["goalState"], 1) << again;
    EXPECT_EQ(HeaderText(drive), "Win the game, taking 3 tricks yourself in a round");
}

// The words the objective's completion shows, looked for over a few seconds of play.
bool ShowsObjectiveComplete(DriveSession& drive, int halfSeconds) {
    for (int look = 0; look < halfSeconds; ++look) {
        if (ShowsText(drive("ui"), "Objective complete!")) return true;
        drive("wait 0.5");
    }
    return false;
}

struct WinGameCase {
    const char* name;
    int seed;  // seed 4 wins the first level's game, seed 3 loses it
    bool won;
};

class WeeklyWinGameScenario : public ::testing::TestWithParam<WinGameCase> {};

// The first level asks for the game won: a round won is not the game, nor is a game lost, so the
// objective is met, and its completion shown, only at the end of a game that is won.
TEST_P(WeeklyWinGameScenario, TheObjectiveIsMetOnlyByTheGameWon) {
    const WinGameCase c = GetParam();
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "weekly", "--seed", std::to_string(c.seed)});
    for (const char* command : {"wait 5", "pages", "weekly deal", "wait 2"}) ASSERT_TRUE(drive(command)["ok"]);
    ASSERT_EQ(drive("weekly")["goal"], 8001);
    const json first = drive("play 1");
    ASSERT_TRUE(first["ok"]) << first;
    const json round = first["rounds"].back()["score"];
    ASSERT_NE(round[0].get<int>(), round[1].get<int>()) << round;
    EXPECT_FALSE(ShowsObjectiveComplete(drive, 12));
    EXPECT_EQ(drive("weekly")["goalState"], 1);
    const json score = PlayTheGame(drive);
    ASSERT_TRUE(score.is_array()) << score;
    ASSERT_EQ(score[0].get<int>() > score[1].get<int>(), c.won) << score;
    bool shown = false;
    for (int step = 0; step < 30 && !shown; ++step) {
        shown = ShowsObjectiveComplete(drive, 2);
        const json ui = drive("ui");
        const auto& views = ui["views"];
        if (drive("weekly")["mapShown"].get<bool>() ||
            std::find(views.begin(), views.end(), "KivoMessageBoxController") != views.end())
            break;
        for (const char* text : {"See results", "Continue", "Close", "Got it", "Brilliant"})
            if (HasButton(ui, text) && drive(std::string("tap \"") + text + "\"")["ok"].get<bool>()) break;
    }
    EXPECT_EQ(shown, c.won);
    EXPECT_EQ(drive("weekly")["completed"], c.won ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Objectives, WeeklyWinGameScenario,
                         ::testing::Values(WinGameCase{"Won", 4, true}, WinGameCase{"Lost", 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A restart in the middle of a level's game resumes the game; the game lost, its retry deals the level's
// own deal, not the last round's that the table held when the app started again.
TEST(WeeklyObjectiveScenario, ARetryAfterARestartDealsTheLevelsOwnDeal) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "weekly", "--seed", "2"});
    for (const char* command : {"wait 5", "pages", "weekly deal", "wait 2"}) ASSERT_TRUE(drive(command)["ok"]);
    const json levelHands = drive("table")["hands"];
    ASSERT_TRUE(drive("play 1")["ok"]);
    ASSERT_TRUE(TapThroughTo(drive, "Next round"));
    drive("wait 3");
    ASSERT_NE(drive("table")["hands"], levelHands);
    ASSERT_TRUE(drive("restart")["ok"]);
    drive("wait 5");
    const json score = PlayTheGame(drive);
    ASSERT_TRUE(score.is_array()) << score;
    ASSERT_LT(score[0].get<int>(), score[1].get<int>()) << score;
    ASSERT_TRUE(TapThroughTo(drive, "Retry")) << drive("ui")["texts"];
    drive("wait 3");
    const json again = drive("weekly");
    EXPECT_EQ(again["goal"], 8001) << again;
    EXPECT_EQ(again["goalState"], 1) << again;
    EXPECT_EQ(drive("table")["hands"], levelHands);
    // Once the objective's intro has flown into the header.
    drive("wait 8");
    EXPECT_EQ(HeaderText(drive), "Win the game");
}

// A restart while the goal-missed message is up brings the message back, and its retry deals the level
// again, where the game's results came back in its place and their new game was an ordinary one.
TEST(WeeklyObjectiveScenario, ARestartAtTheGoalMissedMessageOffersTheLevelAgain) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "weekly", "--seed", "3"});
    for (const char* command : {"wait 5", "pages", "weekly deal", "wait 2"}) ASSERT_TRUE(drive(command)["ok"]);
    const json levelHands = drive("table")["hands"];
    const json score = PlayTheGame(drive);
    ASSERT_TRUE(score.is_array()) << score;
    ASSERT_LT(score[0].get<int>(), score[1].get<int>()) << score;
    ASSERT_TRUE(TapThroughTo(drive, "Retry", false));
    ASSERT_TRUE(drive("restart")["ok"]);
    drive("wait 5");
    ASSERT_TRUE(TapThroughTo(drive, "Retry")) << drive("ui")["texts"];
    drive("wait 3");
    const json again = drive("weekly");
    EXPECT_EQ(again["goal"], 8001) << again;
    EXPECT_EQ(again["goalState"], 1) << again;
    EXPECT_EQ(again["completed"], 0) << again;
    EXPECT_EQ(drive("table")["hands"], levelHands);
}

INSTANTIATE_TEST_SUITE_P(Objectives, WeeklyObjectiveScenario,
                         ::testing::Values(ObjectiveCase{"WonWithoutAHint", 1, false, true, true},
                                           ObjectiveCase{"WonWithAHint", 6, true, true, false},
                                           ObjectiveCase{"Lost", 2, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
