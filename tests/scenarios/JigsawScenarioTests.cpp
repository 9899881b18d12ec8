// The jigsaw event through the driver: the week's event with its first award, pieces won, placed
// and collected, and every slot and piece kept across a restart.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;
using scenario::HasView;

namespace {

TEST(JigsawScenario, AWeeksPiecesArePlacedCollectedAndKeptAcrossARestart) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "jigsaw", "--date", "2024-03-13T12:00:00"});
    ASSERT_TRUE(drive("wait 2")["ok"]);
    json report = drive("jigsaw");
    ASSERT_TRUE(report["ok"]) << report;
    EXPECT_EQ(report["active"]["start"], "2024-03-12 10:00");
    EXPECT_EQ(report["active"]["end"], "2024-03-19 10:00");
    EXPECT_EQ(report["active"]["definition"], 20240310);
    ASSERT_EQ(report["puzzles"].size(), 3u) << report;
    EXPECT_EQ(report["puzzles"][0]["pending"].size(), 3u);
    EXPECT_EQ(report["puzzles"][0]["pending"][0], 4);
    EXPECT_EQ(report["slots"], json::parse("[-1, -1, -1, -1, -1, -1]"));

    // The first award and two more wins fill the 3 x 3 puzzle.
    ASSERT_TRUE(drive("jigsaw tap")["ok"]);
    for (int win = 0; win < 2; ++win) {
        ASSERT_TRUE(drive("jigsaw win")["ok"]);
        report = drive("jigsaw tap");
    }
    EXPECT_TRUE(report["puzzles"][0]["completed"]) << report;
    EXPECT_EQ(report["puzzleStatus"], 0);
    report = drive("jigsaw collect");
    EXPECT_EQ(report["puzzle"], 1);
    EXPECT_EQ(report["puzzleStatus"], 1);

    // A win for the 4 x 4 puzzle, held in the slots and partly placed, then the rest pending.
    drive("jigsaw win");
    drive("jigsaw hold");
    drive("jigsaw win");
    const json before = drive("jigsaw");
    ASSERT_EQ(before["puzzles"][1]["pending"].size(), 3u) << before;
    ASSERT_TRUE(drive("restart")["ok"]);
    ASSERT_TRUE(drive("wait 2")["ok"]);
    const json after = drive("jigsaw");
    EXPECT_EQ(after["active"], before["active"]);
    EXPECT_EQ(after["puzzle"], 1);
    EXPECT_EQ(after["slots"], before["slots"]);
    EXPECT_EQ(after["puzzles"], before["puzzles"]);
    EXPECT_EQ(after["puzzleStatus"], 1);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// The new-event prompt belongs to a returning user's start-up: a first start shows its how-to-play
// pages alone, and putting them away brings no prompt either.
TEST(JigsawScenario, AFirstStartOpensNoNewEventPrompt) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "events,jigsaw", "--date", "2024-03-13T12:00:00"});
    ASSERT_TRUE(drive("wait 5")["ok"]);
    EXPECT_FALSE(HasView(drive("ui"), "KivoEventsPromptController"));
    ASSERT_TRUE(drive("pages")["ok"]);
    ASSERT_TRUE(drive("wait 3")["ok"]);
    const json ui = drive("ui");
    EXPECT_FALSE(HasView(ui, "KivoEventsPromptController")) << ui["views"];
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// A whole game during the week: each round brings pieces, the game's results show those not yet
// placed in the podium's place, and their build button leaves the results for the board.
TEST(JigsawScenario, AGamesResultsCarryThePiecesStillToPlaceAndTheirButtonOpensTheBoard) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "events,jigsaw", "--date", "2024-03-13T12:00:00"});
    ASSERT_TRUE(drive("wait 5")["ok"]);
    ASSERT_TRUE(drive("pages")["ok"]);
    const json shown = drive("show jigsawResults");
    ASSERT_TRUE(shown["ok"]) << shown;
    const json report = drive("jigsaw");
    int awarded = 0;
    for (const json& puzzle : report["puzzles"]) {
        EXPECT_EQ(puzzle["placed"], json::array()) << report;
        awarded += int(puzzle["pending"].size());
    }
    for (const json& slot : report["slots"]) awarded += slot != -1;
    // Nothing was placed during the game: every piece its rounds brought is still to place, and the
    // section has shown the last round's, so none waits for a popup.
    EXPECT_EQ(shown["piecesNotPlaced"], awarded) << report;
    EXPECT_GE(awarded, 2 * report["piecesPerWin"].get<int>()) << report;
    EXPECT_EQ(report["awarded"], json::array()) << report;
    // Each round within the game has had its results, where its pieces, shown by their popup, were
    // forgotten, so that no later popup shows them again.
    EXPECT_GE(shown["roundResults"], 1) << shown;
    EXPECT_EQ(shown["roundResultsWithPiecesToShow"], 0) << shown;

    // The week has pieces to spare, so the button first offers more; building goes on without them.
    ASSERT_TRUE(drive("tap \"Build the puzzle\"")["ok"]);
    ASSERT_TRUE(drive("wait 1")["ok"]);
    const std::string offered = drive("ui")["views"].dump();
    EXPECT_NE(offered.find("KivoJigsawExtraPiecesPromptController"), std::string::npos) << offered;
    const json built = drive("tap build");
    ASSERT_TRUE(built["ok"]) << built;
    ASSERT_TRUE(drive("wait 2")["ok"]);
    const std::string views = drive("ui")["views"].dump();
    EXPECT_NE(views.find("KivoJigsawScreenController"), std::string::npos) << views;
    EXPECT_EQ(views.find("CorvaneGameResultsController"), std::string::npos) << views;
    const json board = drive("jigsaw")["board"];
    EXPECT_EQ(board["shown"], true) << board;
    EXPECT_EQ(board["underPieces"], true) << board;
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

}  // namespace
