// Playing a day's challenge in the middle of a game: the day's deal starts a game of its own, its
// model and score fresh, rather than dealing into the game that was running.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;

namespace {

TEST(DailyDealScenario, TodaysDealPlayedMidGameIsAFreshGameOfItsOwn) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "daily"});
    for (const char* command : {"wait 5", "pages", "wait 1", "play 1", "wait 3"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    json before = drive("table");
    ASSERT_NE(before["score"], json::array({0, 0})) << "a round of the running game was scored";

    // Taken while the cards go out, before the bots' bids can change a hand.
    ASSERT_TRUE(drive("daily deal")["ok"]);
    ASSERT_TRUE(drive("wait 5")["ok"]);
    json first = drive("table");
    EXPECT_EQ(first["score"], json::array({0, 0})) << first;
    ASSERT_EQ(first["hands"].size(), 4u) << first;

    // Played again after a round of it, the day is the same deal, again from the start of a game.
    ASSERT_TRUE(drive("wait 8")["ok"]);
    ASSERT_TRUE(drive("play 1")["ok"]);
    ASSERT_TRUE(drive("wait 3")["ok"]);
    ASSERT_TRUE(drive("daily deal")["ok"]);
    ASSERT_TRUE(drive("wait 5")["ok"]);
    json again = drive("table");
    EXPECT_EQ(again["hands"], first["hands"]);
    EXPECT_EQ(again["score"], json::array({0, 0}));

    ASSERT_TRUE(drive("wait 8")["ok"]);
    json played = drive("play 1");
    ASSERT_TRUE(played["ok"]) << played;
    EXPECT_EQ(played["rounds"].size(), 1u);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

}  // namespace
