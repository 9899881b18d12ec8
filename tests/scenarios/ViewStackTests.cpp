// The screens of a game as a user leaves and finds them through the driver: a screen covered by the
// settings comes back as it was left, with its buttons, its marks and the table's; behind the settings the
// computer players hold their bids and the trick after their card; the back key leads a league game's
// results on as Continue does.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "DriveSession.h"
#include "ScenarioFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;
using scenario::DriveSession;

namespace {

class ViewStack : public scenario::ScenarioFolder {
  protected:
    ViewStack() : ScenarioFolder("view-stack") {}
};

/// What a user can press: each shown button by its text (or node name) and whether it takes taps.
std::set<std::tuple<std::string, bool>> Buttons(const json& ui) {
    std::set<std::tuple<std::string, bool>> out;
    for (const json& b : ui["buttons"]) {
        std::string text = b["text"].get<std::string>();
        out.emplace(text.empty() ? b["node"].get<std::string>() : text, b["interactable"].get<bool>());
    }
    return out;
}

/// The texts shown in `before` that `after` has lost (texts that arrived meanwhile, such as a hint, are no loss).
std::vector<std::string> TextsLost(const json& before, const json& after) {
    std::set<std::string> now;
    for (const json& t : after["texts"]) now.insert(t["text"].get<std::string>());
    std::vector<std::string> lost;
    for (const json& t : before["texts"])
        if (!now.count(t["text"].get<std::string>())) lost.push_back(t["text"].get<std::string>());
    return lost;
}

}  // namespace

TEST_F(ViewStack, AScreenCoveredByTheSettingsComesBackAsItWasLeft) {
    struct Case {
        const char* screen;
        const char* reach;  // what the screen waits for before it is shown
    };
    const std::vector<Case> cases = {
        {"roundResults", "wait 5\npages"},  {"gameResults", "wait 5\npages"},  {"midGameScore", "wait 5\npages"},
        {"howToPlay", "wait 5\npages"},     {"tableBidding", "wait 5\npages"}, {"tableDiscard", "wait 5\npages"},
        {"help", "wait 5\npages\nwait 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        fs::remove_all(dir);
        fs::create_directories(dir);
        DriveSession drive(dir, {"--window", "540x960"});
        std::string reach = c.reach;
        for (size_t at = 0, end; at < reach.size(); at = end + 1) {
            end = reach.find('\n', at);
            if (end == std::string::npos) end = reach.size();
            drive(reach.substr(at, end - at));
        }
        ASSERT_TRUE(drive(std::string("show ") + c.screen)["ok"].get<bool>());
        drive("wait 6");
        const json before = drive("ui");
        ASSERT_TRUE(drive("show settings")["ok"].get<bool>());
        drive("wait 2");
        ASSERT_TRUE(drive("tap \"Done\"")["ok"].get<bool>());
        drive("wait 3");
        const json after = drive("ui");
        EXPECT_EQ(Buttons(before), Buttons(after)) << "before " << before["buttons"] << "\nafter " << after["buttons"];
        EXPECT_EQ(TextsLost(before, after), std::vector<std::string>{});
    }
}

TEST_F(ViewStack, TheBackKeyLeadsALeagueGamesResultsOnAndItsPointsAreTaken) {
    fs::create_directories(dir);
    DriveSession drive(dir, {"--seed", "3"});
    drive("wait 5");
    drive("pages");
    ASSERT_FALSE(scenario::PlayToTheEnd(drive, 10).empty());
    ASSERT_TRUE(drive("leagues")["pending"].get<bool>()) << "a league game's points wait for its results";

    // On to the game's results as a user would, then only the back key.
    bool atResults = false;
    for (int step = 0; step < 40 && !atResults; ++step) {
        drive("wait 1");
        const json ui = drive("ui");
        atResults = scenario::HasView(ui, "CorvaneGameResultsController") && scenario::HasButton(ui, "Continue");
        if (atResults) break;
        bool title = false;  // the level reached offers its title's wording
        for (const json& b : ui["buttons"]) title = title || (b["node"] == "female" && b["interactable"].get<bool>());
        if (title && drive("tap female")["ok"].get<bool>()) continue;
        for (const char* text :
             {"See results", "Continue", "Let's play", "Not now", "Start boost", "Close", "Got it", "Brilliant"})
            if (scenario::HasButton(ui, text) && drive(std::string("tap \"") + text + "\"")["ok"].get<bool>()) break;
    }
    ASSERT_TRUE(atResults) << drive("ui")["buttons"];
    int backs = 0;
    for (; backs < 10 && scenario::HasView(drive("ui"), "CorvaneGameResultsController"); ++backs) {
        drive("back");
        drive("wait 2");
    }
    EXPECT_FALSE(scenario::HasView(drive("ui"), "CorvaneGameResultsController")) << "ten presses of the back key";
    scenario::OnToTheHub(drive);
    EXPECT_FALSE(drive("leagues")["pending"].get<bool>()) << "the game's points wait for the next league game";
}

// Behind a view the user must close, a computer player's bid waits; its card leaves the hand at once, and
// only what follows its landing waits.
TEST_F(ViewStack, BehindTheSettingsTheComputerPlayersHoldTheirBidsAndTheTrickAfterTheirCard) {
    DriveSession drive(dir, {"--window", "540x960"});
    drive("wait 2");
    drive("pages");
    auto settingsTakeTaps = [&drive] {
        const json ui = drive("ui");
        for (const json& b : ui["buttons"])
            if (b["node"] == "settings" && b["interactable"].get<bool>()) return true;
        return false;
    };
    auto cardsInTricks = [](const json& table) {
        size_t n = 0;
        for (const json& trick : table["places"]["tricks"]) n += trick["cards"].size();
        return n;
    };
    // Frame by frame to the first moment a computer player is on turn in `phase`, the user's cards played on the way.
    auto reach = [&](const std::string& phase) {
        for (int step = 0; step < 3000; ++step) {
            drive("wait 0.02");
            json table = drive("table");
            if (table.value("phase", "") != phase) continue;
            const int turn = table["turn"].get<int>();
            if (turn == 0 && !table["playable"].empty()) {
                drive("tap " + table["playable"][0].get<std::string>());
                continue;
            }
            if (turn > 0 && (phase != "TrickTaking" || cardsInTricks(table) > 0) && settingsTakeTaps()) return table;
        }
        return json();
    };

    const json bidding = reach("Bidding");
    ASSERT_FALSE(bidding.is_null()) << "no computer player came to bid";
    ASSERT_TRUE(drive("tap settings")["ok"].get<bool>());
    drive("wait 4");
    EXPECT_EQ(drive("table")["turn"], bidding["turn"]) << "a bid was made behind the settings";
    ASSERT_TRUE(drive("back")["ok"].get<bool>());
    drive("wait 4");
    EXPECT_NE(drive("table")["turn"], bidding["turn"]) << "the bid waits on after the settings closed";

    const json playing = reach("TrickTaking");
    ASSERT_FALSE(playing.is_null()) << "no computer player came to play into a trick";
    const size_t played = cardsInTricks(playing);
    ASSERT_TRUE(drive("tap settings")["ok"].get<bool>());
    drive("wait 4");
    EXPECT_EQ(drive("table")["turn"], -1) << "the computer player's card did not leave its hand behind the settings";
    ASSERT_TRUE(drive("back")["ok"].get<bool>());
    drive("wait 0.1");
    EXPECT_EQ(cardsInTricks(drive("table")), played + 1) << "only the one card left behind the settings";
    drive("wait 4");
    EXPECT_EQ(drive("errors")["errors"], json::array());
}
