// A nickname chosen from a deal's leaderboard on a desktop with no dialog program: the game's window
// shows its own entry box, which takes typing (letters beyond ASCII too), Backspace, Return and
// Escape, its two buttons, and every touch meant for the leaderboard beneath it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

#include "DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;
using scenario::HasText;

namespace {

constexpr const char* kHint = "Enter a nickname";
constexpr const char* kBoard = "Deal #5001";

class NicknameDialogScenario : public ::testing::Test {
  protected:
    /// The game with these features laid, on a PATH with neither zenity nor kdialog, whatever this
    /// machine has.
    void Start(const char* dormant) {
        const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", bin.path().c_str(), 1);
        drive = std::make_unique<DriveSession>(data.path(),
                                               std::vector<std::string>{"--window", "540x960", "--dormant", dormant});
        setenv("PATH", oldPath.c_str(), 1);
        Run("wait 5");
        Run("pages");
    }
    /// A winning deal's leaderboard, whose Nickname button asks for the name.
    void OpenLeaderboard() {
        Start("winningdeals");
        for (const char* command :
             {"winningdeals fill", "wait 3", "winningdeals deal", "wait 5", "show winningLeaderboard"})
            Run(command);
    }
    json Run(const std::string& command) {
        json answer = (*drive)(command);
        EXPECT_TRUE(answer["ok"].get<bool>()) << command << ": " << answer;
        return answer;
    }
    /// The screen after the commands, each followed by a short wait.
    json After(std::initializer_list<const char*> commands) {
        for (const char* command : commands) {
            Run(command);
            Run("wait 1");
        }
        return Run("ui");
    }
    TempFolder data, bin;
    std::unique_ptr<DriveSession> drive;
};

TEST_F(NicknameDialogScenario, ANameTypedAndConfirmedBecomesTheNickname) {
    OpenLeaderboard();
    json shown = After({"tap nickname"});
    ASSERT_TRUE(HasText(shown, kHint)) << "the entry box is up: " << shown["texts"];
    EXPECT_TRUE(HasText(shown, "Choose the name other players see beside your scores on leaderboards."));
    // The leaderboard's Close is under the box's sheet, and a tap there lands on the sheet.
    json refused = (*drive)("tap close");
    EXPECT_EQ(refused["error"], "the node 'close' is covered by 'blocker'");
    shown = After({"tap 417,821"});
    EXPECT_TRUE(HasText(shown, kHint));
    EXPECT_TRUE(HasText(shown, kBoard));

    shown = After({"type Rób 漢x", "key Backspace"});
    EXPECT_TRUE(HasText(shown, "Rób 漢")) << shown["texts"];
    shown = After({"tap \"OK\""});
    EXPECT_FALSE(HasText(shown, "Rób 漢")) << "the box closed";
    EXPECT_TRUE(HasText(shown, kBoard));

    // Asked again, the box starts from the name set; Return confirms it as it stands.
    shown = After({"tap nickname"});
    EXPECT_TRUE(HasText(shown, "Rób 漢")) << shown["texts"];
    EXPECT_FALSE(HasText(shown, kHint));
    shown = After({"type !", "key Return"});
    EXPECT_FALSE(HasText(shown, "OK"));
    shown = After({"tap nickname"});
    EXPECT_TRUE(HasText(shown, "Rób 漢!")) << shown["texts"];
}

TEST_F(NicknameDialogScenario, EscapeAndCancelLeaveTheNicknameAndTheLeaderboardAsTheyWere) {
    OpenLeaderboard();
    // Escape closes the box alone: the leaderboard under it stays.
    json shown = After({"tap nickname", "type Zed", "back"});
    EXPECT_FALSE(HasText(shown, "Zed"));
    EXPECT_FALSE(HasText(shown, "Cancel"));
    EXPECT_TRUE(HasText(shown, kBoard));

    shown = After({"tap nickname"});
    EXPECT_TRUE(HasText(shown, kHint)) << "no name was set: " << shown["texts"];
    shown = After({"type Ann", "tap \"Cancel\""});
    EXPECT_FALSE(HasText(shown, "Ann"));
    EXPECT_TRUE(HasText(shown, kBoard));
    shown = After({"tap nickname"});
    EXPECT_TRUE(HasText(shown, kHint)) << shown["texts"];
    EXPECT_FALSE(HasText(shown, "Ann"));
}

// A ghost match wants a nickname first: the name typed into the box lets its batch come.
TEST_F(NicknameDialogScenario, TheGhostMatchesAskIsAnsweredFromTheBox) {
    Start("ghosts");
    json shown = After({"ghosts request"});
    ASSERT_TRUE(HasText(shown, kHint)) << shown["texts"];
    EXPECT_TRUE(HasText(shown, "Choose the name other players will see when they race your game."));
    After({"type Cleo", "key Return", "wait 2"});
    json ghosts = Run("ghosts");
    EXPECT_TRUE(ghosts["prerequisitesMet"].get<bool>()) << ghosts;
    EXPECT_FALSE(ghosts["batch"].is_null()) << ghosts;
    EXPECT_EQ(Run("errors")["errors"], json::array());
}

}  // namespace
