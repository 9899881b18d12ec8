// A league game put aside for a relaxed game, through the driver: the relaxed game of a player who kept
// relaxed mode from before the leagues suspends the league game, which waits, across restarts, until the
// hub's Resume takes it up again with its players and score.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "LeagueScenario.h"
#include "core/storage/KivoPlayerPrefs.h"

namespace fs = std::filesystem;
using nlohmann::json;
using scenario::DriveSession;
using scenario::HasButton;
using scenario::HasText;
using scenario::HasView;
using scenario::PointsById;

namespace {

std::string ShippedCipherKey() {
    json settings = json::parse(std::ifstream(CORVANE_SOURCE_DIR "/content/settings.json"));
    return settings["saveCipherKey"].get<std::string>();
}

// Switches relaxed mode on in both save files, as a player keeps it who played relaxed games before the
// leagues came (the game turns it on when it starts on such a game and never off again).
bool KeepRelaxedMode(const fs::path& data) {
    KivoPlayerPrefs::SetCipherKey(ShippedCipherKey());
    int changed = 0;
    for (const char* name : {"KivoPlayerPrefsA.txt", "KivoPlayerPrefsB.txt"}) {
        const fs::path file = data / name;
        if (!fs::exists(file)) continue;
        std::stringstream cipher;
        cipher << std::ifstream(file).rdbuf();
        std::optional<std::string> plain = KivoPlayerPrefs::Decrypt(cipher.str());
        if (!plain) return false;
        const std::regex off("(relaxedMode : )False( : System\\.Boolean)");
        if (!std::regex_search(*plain, off)) return false;
        std::ofstream(file, std::ios::trunc) << KivoPlayerPrefs::Encrypt(std::regex_replace(*plain, off, "$1True$2"));
        ++changed;
    }
    return changed > 0;
}

// Taps on through what covers the table (a message, a round's results) until the toolbar takes taps.
void ToTheTable(DriveSession& drive) {
    for (int i = 0; i < 30; ++i) {
        const json ui = drive("ui");
        bool tapped = false;
        for (const char* text : {"Close", "Continue", "Next round"})
            if (!tapped && HasButton(ui, text)) tapped = drive(std::string("tap \"") + text + "\"")["ok"].get<bool>();
        if (!tapped && HasButton(ui, "Play") && !HasView(ui, "KivoMessageBoxController")) return;
        drive("wait 1");
    }
    ADD_FAILURE() << "the table stayed covered: " << drive("ui")["buttons"];
}

// The play menu from the toolbar's Play; its `ui`. The toolbar takes a tap only once the table has settled.
json OpenPlayMenu(DriveSession& drive) {
    json ui;
    for (int i = 0; i < 10; ++i) {
        drive("wait 1");
        ui = drive("ui");
        if (HasView(ui, "KivoPlayMenuElements")) {
            drive("wait 1");
            return drive("ui");
        }
        if (HasButton(ui, "Play")) drive("tap play");
    }
    ADD_FAILURE() << "the play menu did not open: " << ui["buttons"];
    return ui;
}

class LeagueSuspendedGame : public scenario::LeagueScenario {
  protected:
    LeagueSuspendedGame() : LeagueScenario("league-suspend") {}
};

}  // namespace

// The relaxed game sets the league game aside without a forfeit; the play menu's competitive game leads
// to the hub, whose Resume deals the league game again as it was. A quit or a crash at each step keeps it.
TEST_F(LeagueSuspendedGame, ARelaxedGameSetsTheLeagueGameAsideUntilTheHubResumesIt) {
    json league, score;
    {
        // A fresh install plays its first league game and a round of the next one, then quits.
        DriveSession drive(dir / "data", {"--seed", "3"});
        ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
        ASSERT_TRUE(drive("pages")["ok"].get<bool>());
        ASSERT_FALSE(scenario::PlayToTheEnd(drive, 10).empty());
        ASSERT_TRUE(drive("play 1")["ok"].get<bool>());
        league = drive("leagues");
        score = drive("table")["score"];
        ASSERT_TRUE(league["leagueGame"].get<bool>());
        ASSERT_FALSE(league["suspended"].get<bool>());
    }
    ASSERT_TRUE(KeepRelaxedMode(dir / "data"));

    DriveSession drive(dir / "data", {"--seed", "3"});
    drive("wait 5");
    auto expectAside = [&](const std::string& step) {
        json now = drive("leagues");
        EXPECT_TRUE(now["suspended"].get<bool>()) << step;
        EXPECT_FALSE(now["leagueGame"].get<bool>()) << step;
        EXPECT_EQ(now["seats"], league["seats"]) << step;
        EXPECT_EQ(PointsById(now), PointsById(league)) << step << ": nothing is counted while it waits";
    };
    ToTheTable(drive);
    json menu = OpenPlayMenu(drive);
    ASSERT_TRUE(HasButton(menu, "Relaxed game")) << menu["buttons"];
    ASSERT_TRUE(HasButton(menu, "Competitive game"));
    ASSERT_TRUE(drive("tap \"Relaxed game\"")["ok"].get<bool>());
    drive("wait 3");
    EXPECT_FALSE(HasView(drive("ui"), "KivoMessageBoxController")) << "setting a league game aside is no forfeit";
    EXPECT_EQ(drive("table")["score"], json::array({0, 0}));
    expectAside("the relaxed game is dealt");

    ASSERT_TRUE(drive("crash")["ok"].get<bool>());
    drive("wait 5");
    expectAside("after a crash");
    ASSERT_TRUE(drive("play 1")["ok"].get<bool>());
    ASSERT_TRUE(drive("restart")["ok"].get<bool>());
    drive("wait 5");
    expectAside("after a relaxed round and a quit");

    // The way back: the competitive game leaves the relaxed one and opens the hub on the waiting game.
    auto toTheWaitingGame = [&] {
        ToTheTable(drive);
        OpenPlayMenu(drive);
        ASSERT_TRUE(drive("tap \"Competitive game\"")["ok"].get<bool>());
        drive("wait 2");
        json ui = drive("ui");
        if (HasButton(ui, "Forfeit")) {
            EXPECT_TRUE(HasText(ui, "Leave the game?")) << "the relaxed game is the one left";
            ASSERT_TRUE(drive("tap \"Forfeit\"")["ok"].get<bool>());
        }
        for (int i = 0; i < 10 && !HasButton(ui, "Resume"); ++i) {
            drive("wait 1");
            ui = drive("ui");
        }
        ASSERT_TRUE(HasView(ui, "TavoLeaguesHubController")) << ui["views"];
        EXPECT_TRUE(HasText(ui, "Your league game is waiting"));
        ASSERT_TRUE(HasButton(ui, "Resume")) << ui["buttons"];
    };
    toTheWaitingGame();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(drive("restart")["ok"].get<bool>());
    drive("wait 5");
    expectAside("after a quit in the hub");
    toTheWaitingGame();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    ASSERT_TRUE(drive("tap \"Resume\"")["ok"].get<bool>());
    drive("wait 5");
    auto expectResumed = [&](const std::string& step) {
        json now = drive("leagues");
        EXPECT_TRUE(now["leagueGame"].get<bool>()) << step;
        EXPECT_FALSE(now["suspended"].get<bool>()) << step;
        EXPECT_EQ(now["seats"], league["seats"]) << step;
        EXPECT_EQ(PointsById(now), PointsById(league)) << step;
        EXPECT_EQ(drive("table")["score"], score) << step << ": the game goes on where it was left";
    };
    expectResumed("resumed");
    ASSERT_TRUE(drive("crash")["ok"].get<bool>());
    drive("wait 5");
    expectResumed("resumed, after a crash");
    EXPECT_EQ(drive("errors")["errors"], json::array());
}
