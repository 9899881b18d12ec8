// The trophy room closes itself for good when dismissed: the next opening must build a new room
// rather than reach for the one that is gone.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;

TEST(TrophyRoomScenario, ARoomClosedByTheBackKeyOpensAgain) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "daily"});
    for (const char* command : {"wait 5", "pages", "show trophyRoom", "back", "wait 2"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    json views = drive("ui")["views"];
    EXPECT_EQ(std::find(views.begin(), views.end(), "KivoTrophyRoomPopupController"), views.end());
    json again = drive("show trophyRoom lastYear");
    ASSERT_TRUE(again["ok"]) << again.dump();
    EXPECT_EQ(again["year"], 2025);
    views = drive("ui")["views"];
    EXPECT_NE(std::find(views.begin(), views.end(), "KivoTrophyRoomPopupController"), views.end());
    EXPECT_EQ(drive("errors")["errors"], json::array());
}
