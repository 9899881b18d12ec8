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

bool Overlap(const json& a, const json& b) {
    return a[0].get<int>() < b[0].get<int>() + b[2].get<int>() && b[0].get<int>() < a[0].get<int>() + a[2].get<int>() &&
           a[1].get<int>() < b[1].get<int>() + b[3].get<int>() && b[1].get<int>() < a[1].get<int>() + a[3].get<int>();
}

// Upright in a window squarer than a phone, the grid as wide as its share would run under the
// community event's button and the toolbar: the cards stay clear of every button over the table.
TEST(MemoryOverTheTable, NoButtonOverTheTableCoversACard) {
    for (const char* window : {"768x1024", "540x960", "960x540"}) {
        SCOPED_TRACE(window);
        TempFolder data;
        DriveSession drive(data.path(),
                           {"--dormant", "community,brain", "--date", "2026-02-03T12:00:00", "--window", window});
        for (const char* command : {"wait 5", "pages", "show brainMemory", "wait 1"})
            ASSERT_TRUE(drive(command)["ok"]) << command;
        const json cards = drive("memory")["cards"];
        ASSERT_EQ(cards.size(), 24u);
        const json buttons = drive("ui")["buttons"];
        bool star = false;
        for (const json& button : buttons) {
            const std::string node = button.value("node", "");
            star = star || node == "button";
            if (node == "close") continue;  // the game's own, above the grid
            for (const json& card : cards) EXPECT_FALSE(Overlap(card, button["rect"])) << node << " over " << card;
        }
        EXPECT_TRUE(star) << "the community event's button is not shown";
    }
}

}  // namespace
