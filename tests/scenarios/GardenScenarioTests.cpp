// The garden week through the driver, by taps on its screen: the week's five cans spent, a won game's
// cans on the events button, the three gardens finished and claimed, and the gold pot in the
// reward collection; a kill keeps every step, and a signed link archives past weeks as completed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "DriveSession.h"
#include "ScreenArea.h"
#include "support/Testing.h"
#include "util/core/KivoUtil.h"

using nlohmann::json;
using scenario::DriveSession;
using scenario::HasButton;
using scenario::HasText;
using scenario::HasView;

namespace {

constexpr const char* kSalt = "gardenrestore";

std::vector<std::string> Options(const std::filesystem::path& settings) {
    return {"--dormant", "events,garden", "--date", "2025-06-10T10:00:01", "--settings", settings.string()};
}

// What a restart must keep of the week.
json Kept(const json& garden) {
    return {{"tier", garden["tier"]},
            {"cans", garden["cans"]},
            {"board", garden["board"]},
            {"finishedBoards", garden["finishedBoards"]},
            {"status", garden["gardenStatus"]}};
}

// Taps covered cells, flowers first, until the cans or the flowers run out; answers the last report.
json WaterFlowers(DriveSession& drive) {
    json garden = drive("garden");
    for (int guard = 0; guard < 80 && garden["cans"].get<int>() > 0 && !garden["board"]["complete"].get<bool>();
         ++guard) {
        std::vector<std::pair<int, int>> flowers;
        for (const json& piece : garden["board"]["pieces"])
            for (const json& cell : piece["cells"]) flowers.emplace_back(cell[0].get<int>(), cell[1].get<int>());
        const json* target = nullptr;
        for (const json& cell : garden["covered"])
            for (auto [x, y] : flowers)
                if (!target && cell[0] == x && cell[1] == y) target = &cell;
        if (!target) break;
        const json tap =
            drive("tap " + std::to_string((*target)[2].get<int>()) + "," + std::to_string((*target)[3].get<int>()));
        EXPECT_TRUE(tap["ok"]) << tap;
        drive("wait 0.6");
        garden = drive("garden");
    }
    return garden;
}

// Waits for the Collect button that a finished garden offers, and taps it.
bool Collect(DriveSession& drive) {
    for (int step = 0; step < 40; ++step) {
        drive("wait 0.25");
        if (HasButton(drive("ui"), "Collect")) return drive("tap \"Collect\"")["ok"].get<bool>();
    }
    return false;
}

class GardenScenario : public ::testing::Test {
  protected:
    TempFolder data;
    std::filesystem::path settings = data.path() / "settings.json";
    std::filesystem::path run = data.path() / "run";
    void SetUp() override {
        std::filesystem::create_directories(run);
        std::ofstream(settings) << R"({"salts":{"multiRestore":")" << kSalt << R"("}})";
    }
};

TEST_F(GardenScenario, AWeekIsPlayedFromItsFirstCansToItsGoldPotAndKeptAcrossKills) {
    DriveSession drive(run, Options(settings));
    for (const char* command : {"wait 5", "pages", "wait 6"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    json garden = drive("garden");
    ASSERT_TRUE(garden["ok"]) << garden;
    EXPECT_EQ(garden["active"]["start"], "2025-06-10 10:00");
    EXPECT_EQ(garden["cans"], 5);

    // The five starting cans, spent on the board by taps; the events button keeps away meanwhile.
    ASSERT_TRUE(drive("show garden")["ok"]);
    drive("wait 1");
    garden = drive("garden");
    ASSERT_TRUE(garden["screen"]) << garden;
    ASSERT_GE(garden["covered"].size(), 5u) << garden;
    const json covered = garden["covered"];
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(drive("tap " + std::to_string(covered[i][2].get<int>()) + "," +
                          std::to_string(covered[i][3].get<int>()))["ok"]);
        drive("wait 0.6");
    }
    drive("wait 1");
    garden = drive("garden");
    EXPECT_EQ(garden["cans"], 0);
    EXPECT_EQ(garden["cansUsed"], 5);
    EXPECT_EQ(garden["covered"].size(), covered.size() - 5);
    EXPECT_FALSE(garden["eventsButton"]["onScreen"]) << "the button would stand over the garden's footer";

    // A won game earns 3 + 3 cans, which the events button's badge shows.
    ASSERT_TRUE(drive("tap exit")["ok"]);
    drive("wait 1");
    garden = drive("garden");
    ASSERT_FALSE(garden["screen"]);
    EXPECT_TRUE(garden["eventsButton"]["onScreen"]);
    bool won = false;
    for (int round = 0; round < 80 && !won; ++round) {
        const json played = drive("play 1");
        ASSERT_TRUE(played["ok"]) << played;
        if (played["rounds"].back()["score"][0].get<int>() < 10) continue;
        // The user's side won, which earns the cans: on through the last round's results to the
        // game's, over which they fly in.
        for (int step = 0; step < 300 && !won; ++step) {
            const json ui = drive("ui");
            won = HasView(ui, "CorvaneGameResultsController") && drive("garden")["cansEarned"].get<int>() > 5;
            if (!won && !HasView(ui, "CorvaneGameResultsController"))
                for (const char* text : {"See results", "Continue"})
                    if (HasButton(ui, text)) drive(std::string("tap \"") + text + "\"");
            drive("wait 0.1");
        }
    }
    drive("wait 8");
    garden = drive("garden");
    ASSERT_EQ(garden["cansEarned"], 11) << "no game was won in 80 rounds";
    EXPECT_EQ(garden["cans"], 6);
    EXPECT_EQ(garden["eventsButton"]["drawnBadge"], "6");
    json before = Kept(garden);
    ASSERT_TRUE(drive("crash")["ok"]);
    drive("wait 3");
    EXPECT_EQ(Kept(drive("garden")), before) << "a kill after the taps and the won game";

    // Three gardens: watered, celebrated, claimed and slid away, each on cans earned by won games.
    ASSERT_TRUE(drive("show garden")["ok"]);
    for (int tier = 0; tier < 3; ++tier) {
        SCOPED_TRACE("garden " + std::to_string(tier + 1));
        garden = WaterFlowers(drive);
        for (int game = 0; game < 20 && !garden["board"]["complete"].get<bool>(); ++game) {
            drive("garden win");
            garden = WaterFlowers(drive);
        }
        ASSERT_TRUE(garden["board"]["complete"]) << garden;
        ASSERT_TRUE(Collect(drive)) << drive("ui")["buttons"];
        if (tier < 2) {
            drive("wait 3");
            garden = drive("garden");
            EXPECT_EQ(garden["tier"], tier + 1);
            EXPECT_EQ(garden["finishedBoards"], tier + 1);
            EXPECT_TRUE(garden["screen"]);
            EXPECT_FALSE(garden["board"]["complete"]) << "the next garden slid in";
            before = Kept(garden);
            ASSERT_TRUE(drive("crash")["ok"]);
            drive("wait 3");
            EXPECT_EQ(Kept(drive("garden")), before) << "a kill after a claimed garden";
            ASSERT_TRUE(drive("show garden")["ok"]);
        }
    }
    // The final award takes 2.85 s before the reward collection opens in the garden's place.
    int frames = 0;
    for (; frames < 600 && drive("garden")["screen"].get<bool>(); ++frames) drive("wait 0.017");
    EXPECT_NEAR(frames / 60.0, 2.85, 0.25);
    drive("wait 1");
    garden = drive("garden");
    EXPECT_TRUE(garden["completed"]);
    EXPECT_EQ(garden["gardenStatus"], 3) << "the third garden's pot is the gold one";
    EXPECT_TRUE(HasView(drive("ui"), "KivoEventsRewardCollectionController"));
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

TEST_F(GardenScenario, ASignedLinkArchivesTwoPastWeeksAsCompleted) {
    DriveSession drive(run, Options(settings));
    for (const char* command : {"wait 5", "pages", "wait 6"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    ASSERT_EQ(drive("garden")["archives"], 0);
    const std::string code = "royalGarden:2";
    EXPECT_TRUE(drive("link corvane://launch?mrst=" + code + "&mrsth=" + KivoUtil::CalcMD5(code + "forged"))["ok"]);
    drive("wait 1");
    EXPECT_EQ(drive("garden")["archives"], 0) << "a link signed with another salt restores nothing";
    ASSERT_TRUE(drive("link corvane://launch?mrst=" + code + "&mrsth=" + KivoUtil::CalcMD5(code + kSalt))["ok"]);
    drive("wait 1");
    const json garden = drive("garden");
    ASSERT_EQ(garden["archives"], 2) << garden;
    for (const json& archive : garden["archived"]) {
        EXPECT_TRUE(archive["completed"]) << archive;
        EXPECT_GT(archive["progress"].get<int>(), 0) << archive;
    }
    ASSERT_TRUE(drive("restart")["ok"]);
    drive("wait 3");
    EXPECT_EQ(drive("garden")["archived"], garden["archived"]);
}

// Over a holiday game under way, whose rounds earn no cans, the garden's New deal asks before giving
// it up; on a forfeit it starts a new game that earns them, in place of closing the garden over the
// holiday game, and the header drops the holiday's objective.
TEST_F(GardenScenario, NewDealAfterAHolidayGameStartsAGameThatEarnsCans) {
    constexpr const char* kHolidayObjective = "Win the game";
    DriveSession drive(run, {"--dormant", "events,garden,holiday", "--settings", settings.string()});
    for (const char* command : {"wait 5", "pages", "wait 6", "holiday deal", "wait 15"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    ASSERT_FALSE(drive("garden")["eventDeal"]) << "the holiday game earns no cans";
    ASSERT_TRUE(HasText(drive("ui"), kHolidayObjective));
    ASSERT_TRUE(drive("show garden")["ok"]);
    drive("wait 1");
    ASSERT_TRUE(HasButton(drive("ui"), "New deal")) << drive("ui")["buttons"];
    ASSERT_TRUE(drive("tap \"New deal\"")["ok"]);
    drive("wait 1");
    EXPECT_FALSE(drive("garden")["eventDeal"]) << "the holiday game stays until the user gives it up";
    ASSERT_TRUE(drive("tap \"Forfeit\"")["ok"]) << drive("ui")["texts"];
    drive("wait 10");
    const json garden = drive("garden");
    EXPECT_FALSE(garden["screen"]);
    EXPECT_TRUE(garden["eventDeal"]) << "no deal followed the garden's New deal";
    const json table = drive("table");
    EXPECT_EQ(table["score"], json::array({0, 0})) << table;
    EXPECT_EQ(table["phase"], "Bidding") << table;
    EXPECT_FALSE(HasText(drive("ui"), kHolidayObjective)) << "the new game's header kept the holiday's objective";
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// What the board area shows: the can counter, the flower tallies under the pots, the time left.
struct Shown {
    bool counter, tallies, timer;
    bool operator==(const Shown&) const = default;
    friend void PrintTo(const Shown& s, std::ostream* os) {
        *os << "counter " << s.counter << ", tallies " << s.tallies << ", timer " << s.timer;
    }
};

Shown WhatIsShown(DriveSession& drive) {
    Shown shown{drive("garden")["counter"].is_array(), false, false};
    const json ui = drive("ui");
    for (const json& text : ui["texts"]) {
        const std::string t = text["text"];
        shown.tallies |= t.find('/') != std::string::npos && std::isdigit(static_cast<unsigned char>(t[0]));
        shown.timer |= t.rfind("Ends in", 0) == 0;
    }
    return shown;
}

// A finished garden's pot slides that garden in without the counter, tallies or timer; its pot tapped
// again changes nothing, and the current garden's pot brings the garden in play back.
TEST_F(GardenScenario, AFinishedGardensPotShowsItAndTheCurrentPotBringsTheGardenInPlayBack) {
    std::vector<std::string> options = Options(settings);
    options.insert(options.end(), {"--window", "540x960"});
    DriveSession drive(run, options);
    for (const char* command : {"wait 5", "pages", "wait 6", "show garden second", "wait 1"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    const json ui = drive("ui");
    std::vector<scenario::Area> pots;
    for (const json& button : ui["buttons"])
        if (button["node"] == "button") pots.push_back(scenario::AreaOf(button["rect"]));
    ASSERT_EQ(pots.size(), 3u) << ui;
    auto tapPot = [&](size_t i) {
        const scenario::Area& pot = pots[i];
        ASSERT_TRUE(drive("tap " + std::to_string((pot.left + pot.right) / 2) + "," +
                          std::to_string((pot.top + pot.bottom) / 2))["ok"]);
        drive("wait 1.5");
    };
    const Shown inPlay{true, true, true}, finished{false, false, false};
    EXPECT_EQ(WhatIsShown(drive), inPlay);
    for (const auto& [pot, expected] : {std::pair{0u, finished}, std::pair{0u, finished}, std::pair{1u, inPlay}}) {
        SCOPED_TRACE("pot " + std::to_string(pot + 1));
        tapPot(pot);
        EXPECT_EQ(WhatIsShown(drive), expected);
    }
    EXPECT_EQ(drive("garden")["tier"], 1);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// Exit after a garden is won claims it first: the screen stays and the next garden slides in; the
// next exit leaves.
TEST_F(GardenScenario, ExitAfterAWinClaimsTheGardenBeforeItLeaves) {
    DriveSession drive(run, Options(settings));
    for (const char* command : {"wait 5", "pages", "wait 6"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    ASSERT_TRUE(drive("show garden lastCell")["ok"]);
    drive("wait 1");
    const json covered = drive("garden")["covered"];
    ASSERT_EQ(covered.size(), 1u) << covered;
    ASSERT_TRUE(drive("tap " + std::to_string(covered[0][2].get<int>()) + "," +
                      std::to_string(covered[0][3].get<int>()))["ok"]);
    bool won = false;
    for (int step = 0; step < 40 && !won; ++step) {
        drive("wait 0.25");
        won = HasButton(drive("ui"), "Collect");
    }
    ASSERT_TRUE(won) << "the celebration never offered the claim";
    ASSERT_TRUE(drive("tap exit")["ok"]);
    drive("wait 3");
    json garden = drive("garden");
    EXPECT_TRUE(garden["screen"]);
    EXPECT_EQ(garden["tier"], 1);
    EXPECT_EQ(garden["finishedBoards"], 1);
    EXPECT_FALSE(garden["board"]["complete"]) << "the next garden slid in";
    ASSERT_TRUE(drive("tap exit")["ok"]);
    drive("wait 1");
    EXPECT_FALSE(drive("garden")["screen"]);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// A tap off the board but on the header or the footer asks nothing of the player; one beside the board
// tells them to tap a cell.
TEST_F(GardenScenario, OnlyATapBesideTheBoardTellsThePlayerToTapACell) {
    std::vector<std::string> options = Options(settings);
    options.insert(options.end(), {"--window", "540x960"});
    DriveSession drive(run, options);
    for (const char* command : {"wait 5", "pages", "wait 6", "show garden", "wait 1"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    const json ui = drive("ui");
    scenario::Area timer{}, rewards{}, play{};
    for (const json& text : ui["texts"])
        if (text["text"].get<std::string>().rfind("Ends in:", 0) == 0) timer = scenario::AreaOf(text["rect"]);
    for (const json& button : ui["buttons"]) {
        if (button["node"] == "rewards") rewards = scenario::AreaOf(button["rect"]);
        if (button["node"] == "play") play = scenario::AreaOf(button["rect"]);
    }
    ASSERT_GT(timer.right, 0) << ui;
    ASSERT_GT(rewards.right, 0) << ui;
    ASSERT_GT(play.right, 0) << ui;
    const json covered = drive("garden")["covered"];
    ASSERT_FALSE(covered.empty());
    auto noted = [&](int x, int y) {
        EXPECT_TRUE(drive("tap " + std::to_string(x) + "," + std::to_string(y))["ok"]);
        // Long enough for the bubble to fade in.
        drive("wait 0.8");
        const json shown = drive("ui");
        for (const json& text : shown["texts"])
            if (text["text"] == "Tap a patch of weeds to water it.") return true;
        return false;
    };
    EXPECT_FALSE(noted((timer.left + timer.right) / 2, (timer.top + timer.bottom) / 2)) << "the header's timer";
    EXPECT_FALSE(noted((rewards.right + play.left) / 2, (rewards.top + rewards.bottom) / 2))
        << "the footer between its buttons";
    EXPECT_TRUE(noted(std::max(2, covered[0][2].get<int>() - 120), covered[0][3].get<int>())) << "beside the board";
    EXPECT_EQ(drive("garden")["cans"], 5) << "no tap spent a can";
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// A tap on the can counter explains it: the bubble stands above the counter upright and hangs below
// it sideways, each time clear of the count.
TEST_F(GardenScenario, TheCounterExplanationLeavesTheCountInSight) {
    std::vector<std::string> options = Options(settings);
    options.insert(options.end(), {"--window", "540x960"});
    DriveSession drive(run, options);
    for (const char* command : {"wait 5", "pages", "wait 6"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    ASSERT_TRUE(drive("show garden")["ok"]);
    for (const auto& [width, height, below] : {std::tuple{540, 960, false}, std::tuple{960, 540, true}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        ASSERT_TRUE(drive("resize " + std::to_string(width) + " " + std::to_string(height))["ok"]);
        drive("wait 1");
        const json counter = drive("garden")["counter"];
        ASSERT_TRUE(counter.is_array()) << counter;
        const int top = counter[1], bottom = counter[1].get<int>() + counter[3].get<int>();
        ASSERT_TRUE(drive("tap " + std::to_string(counter[0].get<int>() + counter[2].get<int>() / 2) + "," +
                          std::to_string((top + bottom) / 2))["ok"]);
        drive("wait 0.5");
        const json ui = drive("ui");
        json bubble;
        for (const json& text : ui["texts"])
            if (text["text"].get<std::string>().rfind("Watering cans left.", 0) == 0) bubble = text["rect"];
        ASSERT_TRUE(bubble.is_array()) << "no explanation shown";
        const int bubbleTop = bubble[1], bubbleBottom = bubble[1].get<int>() + bubble[3].get<int>();
        if (below)
            EXPECT_GE(bubbleTop, bottom) << bubble << " over the counter " << counter;
        else
            EXPECT_LE(bubbleBottom, top) << bubble << " over the counter " << counter;
    }
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// Sideways, the play button stands inside its panel with room at both sides, on a phone and on a
// tablet alike.
TEST_F(GardenScenario, ThePlayButtonKeepsClearOfItsPanelsEdgesSideways) {
    for (const std::vector<std::string>& window : {std::vector<std::string>{"--window", "960x540"},
                                                   std::vector<std::string>{"--window", "1024x768", "--tablet"}}) {
        SCOPED_TRACE(scenario::ShapeName(window));
        std::vector<std::string> options = Options(settings);
        options.insert(options.end(), window.begin(), window.end());
        const std::filesystem::path folder = run / window[1];
        std::filesystem::create_directories(folder);
        DriveSession drive(folder, options);
        for (const char* command : {"wait 5", "pages", "wait 6", "show garden", "wait 1"})
            ASSERT_TRUE(drive(command)["ok"]) << command;
        const json ui = drive("ui");
        const int width = std::stoi(window[1].substr(0, window[1].find('x')));
        EXPECT_EQ(drive("errors")["errors"], json::array());
        bool found = false;
        for (const json& button : ui["buttons"])
            if (button["node"] == "play") {
                found = true;
                const scenario::Area play = scenario::AreaOf(button["rect"]);
                EXPECT_LE(play.right, width - 12) << scenario::Show(play);
            }
        EXPECT_TRUE(found) << ui["buttons"];
    }
}

}  // namespace
