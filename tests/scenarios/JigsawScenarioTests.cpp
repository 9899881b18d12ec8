// The jigsaw event through the driver: the week's event with its first award, pieces won, placed
// and collected, and every slot and piece kept across a restart.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;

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

}  // namespace
