// A round that ends a minute before midnight: its goal comes up, the day's new goals are announced by a
// toast as the next round is dealt, and play goes on under it, as a user who lets the toast go.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;

TEST(MidnightGoals, PlayGoesOnAcrossMidnightUnderTheNewGoalsToast) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "holiday", "--date", "2026-03-09T23:59:00"});
    for (const char* command : {"wait 5", "pages", "wait 6"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    const json played = drive("play 3");
    EXPECT_TRUE(played["ok"]) << played["error"];
    EXPECT_EQ(played["rounds"].size(), 3u);
    EXPECT_FALSE(scenario::HasView(drive("ui"), "KivoPlayMenuController")) << "a tap meant for the toast opened it";
    EXPECT_EQ(drive("errors")["errors"], json::array());
}
