// A crown race that ended while the game was away: on the next start its results stand over the
// table at the user's bid, with no close but Continue, and play goes on through them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;

TEST(EndedRace, PlayGoesOnThroughTheResultsOfARaceThatEndedAway) {
    TempFolder data;
    // The driver's clock starts twelve hours before the race's end.
    DriveSession drive(data.path(), {"--dormant", "dynamic"});
    for (const char* command : {"wait 1", "network on", "wait 4", "pages", "wait 6", "play 1", "podium award 300",
                                "clock 44000", "restart", "wait 5"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    const json played = drive("play 3");
    EXPECT_TRUE(played["ok"]) << played["error"];
    EXPECT_EQ(played["rounds"].size(), 3u);
    const json podium = drive("podium");
    ASSERT_EQ(podium["history"].size(), 1u) << podium;
    EXPECT_EQ(podium["history"][0]["crowns"], 300);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}
