// Playing a day's challenge in the middle of a game: the day's deal starts a game of its own, its
// model and score fresh, rather than dealing into the game that was running. A day lost is dealt
// again straight from the end of the lost game and played to its end.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>

#include "DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;
using scenario::HasButton;
using scenario::HasView;

namespace {

constexpr int kTarget = 10;

/// Plays the game at the table to its last round; that round, or null when play stalled.
json PlayTheGame(DriveSession& drive) {
    json last;
    for (int round = 0; round < 40; ++round) {
        json played = drive("play 1");
        if (!played["ok"].get<bool>() || played["rounds"].empty()) {
            ADD_FAILURE() << played << "\n" << drive("table") << "\n" << drive("ui")["views"];
            return nullptr;
        }
        last = played["rounds"].back();
        if (std::max(last["score"][0].get<int>(), last["score"][1].get<int>()) >= kTarget) break;
    }
    return last;
}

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

// A day whose deal cannot be fetched offers a new deal in its place; taking it closes the calendar, so
// that the new hand is not dealt behind it.
TEST(DailyDealScenario, ANewDealInPlaceOfADayThatCannotBeFetchedClosesTheCalendar) {
    TempFolder data, config;
    const std::filesystem::path settings = config.path() / "settings.json";
    std::ofstream(settings) << R"({"services": {"dailyChallenges": "http://127.0.0.1:9/"}})";
    DriveSession drive(data.path(), {"--dormant", "daily", "--settings", settings.string()});
    for (const char* command : {"wait 5", "pages", "wait 2", "show dailyChallenges", "daily deal", "wait 6"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    json offer = drive("ui");
    ASSERT_TRUE(HasView(offer, "KivoDailyChallengesCalendarView")) << offer["views"];
    ASSERT_TRUE(HasButton(offer, "New deal")) << offer["views"];

    ASSERT_TRUE(drive("tap \"New deal\"")["ok"]);
    ASSERT_TRUE(drive("wait 4")["ok"]);
    json after = drive("ui");
    EXPECT_FALSE(HasView(after, "KivoDailyChallengesCalendarView")) << after["views"];
    EXPECT_EQ(drive("table")["hands"].size(), 4u);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// The end of a lost game is still playing (its banners, the experience bar, a level reached) when the
// day is dealt again: none of it may hide the new hand nor leave the old results over the new game.
// What follows a loss differs with the seed, so two lost days are played again.
TEST(DailyDealScenario, ADayLostAndDealtAgainPlaysToItsEnd) {
    const std::string day = "2026-03-20";
    int replayed = 0;
    for (int seed = 1; seed < 15 && replayed < 2; ++seed) {
        TempFolder data;
        DriveSession drive(data.path(),
                           {"--dormant", "daily", "--seed", std::to_string(seed), "--date", day + "T12:00:00"});
        for (const char* command : {"wait 5", "pages"}) ASSERT_TRUE(drive(command)["ok"]) << command;
        ASSERT_TRUE(drive("daily deal " + day)["ok"]);
        drive("wait 5");
        const json lost = PlayTheGame(drive);
        ASSERT_FALSE(lost.is_null()) << "seed " << seed;
        if (lost["score"][0].get<int>() > lost["score"][1].get<int>()) continue;
        for (int second = 0; second < 10; ++second) {
            drive("wait 1");
            const json ui = drive("ui");
            for (const char* text : {"See results", "Continue"})
                if (HasButton(ui, text) && drive(std::string("tap \"") + text + "\"")["ok"].get<bool>()) break;
        }
        ASSERT_TRUE(drive("daily deal " + day)["ok"]);
        drive("wait 5");
        const json again = PlayTheGame(drive);
        ASSERT_FALSE(again.is_null()) << "seed " << seed;
        EXPECT_GE(std::max(again["score"][0].get<int>(), again["score"][1].get<int>()), kTarget) << again;
        EXPECT_EQ(drive("errors")["errors"], json::array()) << "seed " << seed;
        ++replayed;
    }
    EXPECT_EQ(replayed, 2) << "the user's side lost too few days under the seeds tried";
}

}  // namespace
