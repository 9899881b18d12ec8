// The player's row on a deal's leaderboard after a win: a daily challenge won under a nickname chosen
// from its leaderboard is on the day's board, asked of the deal server again once the game is over;
// a winning deal won without a nickname lists the player on a row of their own all the same.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;
using scenario::HasText;

namespace {

constexpr const char* kNobody = "Nobody is on this leaderboard yet. Win this deal to be the first!";

TEST(DailyBoardScenario, AChallengeWonUnderANicknameListsThePlayerOnTheDaysBoard) {
    TempFolder data, bin;
    // The desktop's entry box, as a player who types a name and confirms it.
    const auto zenity = bin / "zenity";
    std::ofstream(zenity) << "#!/bin/sh\nprintf 'Robin\\n'\n";
    std::filesystem::permissions(zenity, std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.path().string() + ":" + oldPath).c_str(), 1);
    DriveSession drive(data.path(), {"--window", "540x960", "--dormant", "daily"});
    setenv("PATH", oldPath.c_str(), 1);

    auto run = [&](const std::string& command) {
        json answer = drive(command);
        EXPECT_TRUE(answer["ok"].get<bool>()) << command << ": " << answer;
        return answer;
    };
    for (const char* command :
         {"wait 5", "pages", "wait 2", "show dailyChallenges", "wait 2", "tap leaderboard", "wait 2"})
        run(command);
    EXPECT_TRUE(HasText(run("ui"), kNobody));
    for (const char* command : {"tap nickname", "wait 3", "tap close", "wait 2", "back", "wait 2", "daily deal",
                                "wait 5", "play 11", "wait 5"})
        run(command);
    ASSERT_EQ(run("daily")["completed"], 1) << "the day's challenge was won";

    // The calendar opens on the next open day; the board's arrow goes back to the day won.
    for (const char* command :
         {"show dailyChallenges", "wait 2", "tap leaderboard", "wait 3", "tap previousButton", "wait 3"})
        run(command);
    json board = run("ui");
    EXPECT_TRUE(HasText(board, "Deal of 1/31/26"));
    EXPECT_TRUE(HasText(board, "#1")) << board["texts"];
    EXPECT_FALSE(HasText(board, kNobody));
}

TEST(WinningBoardScenario, ADealWonWithoutANicknameListsThePlayerOnItsBoard) {
    TempFolder data;
    DriveSession drive(data.path(), {"--window", "540x960", "--dormant", "winningdeals"});
    auto run = [&](const std::string& command) {
        json answer = drive(command);
        EXPECT_TRUE(answer["ok"].get<bool>()) << command << ": " << answer;
        return answer;
    };
    for (const char* command : {"wait 5", "pages", "winningdeals fill", "wait 3", "winningdeals deal", "wait 5",
                                "play 11", "wait 5", "winningdeals deal", "wait 5", "show winningLeaderboard"})
        run(command);
    // The server's two first plays, then the player's.
    json board = run("ui");
    EXPECT_TRUE(HasText(board, "#2"));
    EXPECT_TRUE(HasText(board, "#3")) << board["texts"];
}

// The laid local leaderboards rank finished games the user's side won: a round scored, lost or won, is
// no game of its own, and a lost game is no win, so neither may reach the boards nor earn a rank's banner.
TEST(LocalBoardScenario, OnlyGamesTheUsersSideWonAreEntered) {
    TempFolder data;
    DriveSession drive(data.path(), {"--window", "540x960", "--dormant", "leaderboards", "--seed", "1", "--date",
                                     "2027-01-04T20:00:00"});
    auto entries = [&] { return drive("leaderboards")["allTime"].size(); };
    ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
    ASSERT_TRUE(drive("pages")["ok"].get<bool>());
    size_t won = 0, lost = 0;
    for (int game = 0; game < 6 && (won == 0 || lost == 0); ++game) {
        const std::vector<json> rounds = scenario::PlayToTheEnd(drive, 10);
        ASSERT_FALSE(rounds.empty());
        const json& score = rounds.back()["score"];
        (score[0].get<int>() > score[1].get<int>() ? won : lost) += 1;
        drive("wait 2");
        EXPECT_EQ(entries(), won) << "after a game ending " << score;
    }
    EXPECT_GT(won, 0u);
    EXPECT_GT(lost, 0u) << "no game was lost to show that a loss is left off";
}

}  // namespace
