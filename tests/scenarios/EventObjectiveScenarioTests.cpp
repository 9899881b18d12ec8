// A holiday, travel or souvenir level counts only when its objective is met: a game won against the
// objective's words, or a game lost, counts nothing and offers the level again.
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

bool ButtonReady(const json& ui, const std::string& node) {
    for (const json& b : ui["buttons"])
        if (b.value("node", "") == node && b.value("interactable", false)) return true;
    return false;
}

// Asks for a hint as soon as the user may, passing the bid whose sheet covers the button.
bool TakeAHint(DriveSession& drive) {
    for (int look = 0; look < 60; ++look) {
        const json ui = drive("ui");
        if (ButtonReady(ui, "hint")) {
            if (drive("tap \"Hint\"")["ok"].get<bool>()) {
                drive("wait 2");
                return true;
            }
            if (HasButton(ui, "Pass")) drive("tap \"Pass\"");
        }
        drive("wait 0.5");
    }
    return false;
}

// Plays the game out; answers its last score, ours first, and the hands its first round dealt.
json PlayTheGame(DriveSession& drive, json& firstHands) {
    json last;
    for (int round = 0; round < 40; ++round) {
        const json played = drive("play 1");
        if (!played["ok"].get<bool>() || played["rounds"].empty()) return played;
        if (firstHands.is_null()) firstHands = played["rounds"][0]["hands"];
        last = played["rounds"].back()["score"];
        if (std::max(last[0].get<int>(), last[1].get<int>()) >= kTarget) break;
    }
    return last;
}

bool ShowsText(const json& ui, const std::string& text) {
    for (const json& t : ui["texts"])
        if (t["text"].get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

// Taps through the last round's results until the map or a message box is up; notes whether the
// objective was celebrated on the way.
json AfterTheGame(DriveSession& drive, const std::string& feature, bool& celebrated) {
    json ui;
    celebrated = false;
    for (int step = 0; step < 40; ++step) {
        drive("wait 1");
        ui = drive("ui");
        celebrated = celebrated || ShowsText(ui, "Objective complete!");
        const auto& views = ui["views"];
        if (drive(feature)["mapShown"].get<bool>() ||
            std::find(views.begin(), views.end(), "KivoMessageBoxController") != views.end())
            return ui;
        for (const char* text : {"See results", "Continue", "Close", "Got it", "Brilliant"})
            if (HasButton(ui, text) && drive(std::string("tap \"") + text + "\"")["ok"].get<bool>()) break;
    }
    return ui;
}

struct ObjectiveCase {
    const char* name;
    const char* feature;  // the dormant feature, which is also its driver command
    int seed;             // the computer players' play, which decides who wins the deal
    int levelsWon;        // levels counted before the one played, so that it has the objective below
    int goal;             // the level's goal, or -1 when the command does not report it
    bool useHint;         // a hint is asked for in the game's first round
    bool userWins;        // the user's side wins the game
    bool counts;          // the level is counted
    const char* title;    // the box that offers the level again
    const char* words;    // the objective's words, which the box names
};

class EventObjectiveScenario : public ::testing::TestWithParam<ObjectiveCase> {};

TEST_P(EventObjectiveScenario, TheLevelCountsOnlyWithItsObjectiveMet) {
    const ObjectiveCase c = GetParam();
    const std::string feature = c.feature;
    TempFolder data;
    DriveSession drive(data.path(),
                       {"--dormant", feature, "--seed", std::to_string(c.seed), "--date", "2026-12-22T13:00:00"});
    for (const char* command : {"wait 5", "pages"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    for (int level = 0; level < c.levelsWon; ++level) ASSERT_TRUE(drive(feature + " win")["ok"]);
    ASSERT_TRUE(drive(feature + " deal")["ok"]);
    drive("wait 1");
    const json before = drive(feature);
    if (c.goal >= 0) ASSERT_EQ(before["goal"], c.goal) << before;
    ASSERT_EQ(before["goalState"], 1) << before;
    const int level = before["level"].get<int>();
    json dealt;
    if (c.useHint) {
        // The round the hint was taken in is played out before the ones the next play reports.
        dealt = drive("table")["hands"];
        ASSERT_TRUE(TakeAHint(drive));
    }
    const json score = PlayTheGame(drive, dealt);
    ASSERT_TRUE(score.is_array()) << score;
    ASSERT_EQ(score[0].get<int>() > score[1].get<int>(), c.userWins) << score;
    bool celebrated = false;
    const json ui = AfterTheGame(drive, feature, celebrated);
    const json after = drive(feature);
    EXPECT_EQ(after["level"], c.counts ? level + 1 : level) << after;
    EXPECT_EQ(after["mapShown"], c.counts) << after;
    // Only a counted level is celebrated; the travel event celebrates none.
    EXPECT_EQ(celebrated, c.counts && feature != "travel");
    if (!c.counts) {
        // The box names the objective and offers the same deal again; the game over leaves no move
        // to go back to.
        EXPECT_TRUE(ShowsText(ui, c.title)) << ui["texts"];
        EXPECT_TRUE(ShowsText(ui, c.words)) << ui["texts"];
        EXPECT_FALSE(HasButton(ui, "Go back")) << ui["texts"];
        ASSERT_TRUE(HasButton(ui, "Retry")) << ui["texts"];
        ASSERT_TRUE(drive("tap \"Retry\"")["ok"]);
        drive("wait 3");
        const json again = drive(feature);
        EXPECT_EQ(again["deal"], before["deal"]) << again;
        EXPECT_EQ(again["goalState"], 1) << again;
        EXPECT_EQ(again["level"], level) << again;
        const json played = drive("play 1");
        ASSERT_TRUE(played["ok"]) << played;
        EXPECT_EQ(played["rounds"][0]["hands"], dealt) << "the retry dealt other hands than the level's";
    }
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// The holiday week's fourth level asks for a game won without a hint; seeds 4 and 3 win its deal, the
// latter with a hint. Seed 5 loses the first holiday level. Seed 3 wins the first travel level, seed 1
// loses it; seed 1 loses the first souvenir level.
INSTANTIATE_TEST_SUITE_P(
    Objectives, EventObjectiveScenario,
    ::testing::Values(ObjectiveCase{"HolidayWonWithoutAHint", "holiday", 4, 3, 9103, false, true, true, "", ""},
                      ObjectiveCase{"HolidayWonWithAHint", "holiday", 3, 3, 9103, true, true, false, "Goal missed",
                                    "Win the game without a hint\nThis game did not reach the level's goal."},
                      ObjectiveCase{"HolidayLost", "holiday", 5, 0, 9101, false, false, false, "Goal missed",
                                    "Win the game\nThis game did not reach the level's goal."},
                      ObjectiveCase{"TravelWon", "travel", 3, 0, 9003, false, true, true, "", ""},
                      ObjectiveCase{"TravelLost", "travel", 1, 0, 9003, false, false, false, "Goal out of reach",
                                    "Win the game without a hint"},
                      ObjectiveCase{"SouvenirLost", "souvenir", 1, 0, -1, false, false, false, "Goal out of reach",
                                    "Win the game, finding every hidden souvenir coin"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
