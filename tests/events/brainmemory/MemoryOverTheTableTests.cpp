// The memory game over a table in its first deal, through the driver: the table's lesson leaves
// with the table, and no lesson or hint for the hidden cards comes up while the game is played.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "scenarios/DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;

namespace {

bool Shows(const json& ui, const std::string& text) {
    for (const json& shown : ui["texts"])
        if (shown.value("text", "") == text) return true;
    return false;
}

TEST(MemoryOverTheTable, NoTableLessonOrHintStandsOverTheMemoryGame) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "brain", "--date", "2026-02-03T12:00:00"});
    for (const char* command : {"wait 5", "pages"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    // The first deal teaches its lead once the user's turn has come.
    bool lesson = false;
    for (int second = 0; second < 20 && !lesson; ++second) {
        drive("wait 1");
        lesson = Shows(drive("ui"), "You can play any card.");
    }
    ASSERT_TRUE(lesson) << "no lesson to take away";
    // Five pairs, a close and a reopening: longer than the automatic hint waits.
    ASSERT_TRUE(drive("show brainMemory resumed")["ok"]);
    EXPECT_FALSE(Shows(drive("ui"), "You can play any card."));
    drive("wait 12");
    EXPECT_FALSE(Shows(drive("ui"), "You can play any card."));
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

TEST(MemoryOverTheTable, ALessonDueWhileTheMemoryGameIsOpenWaits) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "brain", "--date", "2026-02-03T12:00:00"});
    for (const char* command : {"wait 5", "pages"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    // Opened before the user's first turn, whose lesson the table would show meanwhile.
    ASSERT_TRUE(drive("show brainMemory")["ok"]);
    drive("wait 15");
    EXPECT_FALSE(Shows(drive("ui"), "You can play any card."));
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

}  // namespace
