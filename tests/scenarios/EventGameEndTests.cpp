// An occurrence that ends while its own game is at the table takes that game away: its cards leave the
// table under the running round. The table must not stand waiting for turns on cards that are gone: an
// ordinary game comes in its place mid-round, and a game between rounds goes on as an ordinary one.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

#include "DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;

namespace {

struct EventGame {
    const char* feature;  // also the driver's command that reports it and deals its level
    const char* date;     // a day on which an occurrence runs; eight days on it has ended
};

void PrintTo(const EventGame& c, std::ostream* os) { *os << c.feature; }

class EventGameEndScenario : public ::testing::TestWithParam<EventGame> {};

// Whether the table's game is the event's; the travel event's report does not say, and answers true.
bool PlayingTheEventsGame(DriveSession& drive, const EventGame& c) {
    const json report = drive(c.feature);
    return report.value("playing", true);
}

// Deals the event's level over a finished first round and plays on until the user is to bid or play in
// the level's first round.
void DealTheLevelAndWaitForTheUsersTurn(DriveSession& drive, const EventGame& c) {
    for (const char* command : {"wait 5", "pages", "play 1"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    ASSERT_TRUE(drive(std::string(c.feature) + " deal")["ok"]);
    bool turn = false;
    for (int step = 0; step < 120 && !turn; ++step) {
        drive("wait 0.25");
        const json table = drive("table");
        turn = table.value("turn", -1) == 0 &&
               (table["phase"] == "Bidding" || table["phase"] == "Discard" || table["phase"] == "TrickTaking");
    }
    ASSERT_TRUE(turn) << "the user's turn never came in the level's first round";
    ASSERT_TRUE(PlayingTheEventsGame(drive, c)) << "the table holds no game of the event";
}

TEST_P(EventGameEndScenario, AnOrdinaryGameTakesThePlaceOfTheEventsGameEndedMidRound) {
    const EventGame& c = GetParam();
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", c.feature, "--date", c.date, "--seed", "4"});
    DealTheLevelAndWaitForTheUsersTurn(drive, c);
    if (HasFatalFailure()) return;

    const json hands = drive("table")["hands"];
    ASSERT_TRUE(drive("clock 691200")["ok"]);
    drive("wait 2");
    EXPECT_NE(drive("table")["hands"], hands) << "the ended occurrence's game is still at the table";
    // The ended event's prompt, and the play menu its Not now leads to, go first.
    auto prompted = [&drive] {
        const json ui = drive("ui");
        return scenario::HasButton(ui, "Not now") || scenario::HasButton(ui, "Close");
    };
    for (int i = 0; i < 3 && prompted(); ++i) {
        drive("tap close");
        drive("wait 2");
    }
    const json played = drive("play 2");
    EXPECT_TRUE(played["ok"]) << played["error"];
    EXPECT_EQ(played["rounds"].size(), 2u);
    if (std::string(c.feature) == "souvenir") EXPECT_FALSE(PlayingTheEventsGame(drive, c));
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

TEST_P(EventGameEndScenario, TheEventsGameEndedBetweenRoundsGoesOnAsAnOrdinaryGame) {
    const EventGame& c = GetParam();
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", c.feature, "--date", c.date, "--seed", "4"});
    DealTheLevelAndWaitForTheUsersTurn(drive, c);
    if (HasFatalFailure()) return;
    const json first = drive("play 1");
    ASSERT_TRUE(first["ok"]) << first["error"];
    const json score = first["rounds"].back()["score"];

    // The round's results are on their way: the occurrence ends under them. A prompt to play the new
    // week's level comes once they are done; the user declines it and goes on with the game.
    ASSERT_TRUE(drive("clock 691200")["ok"]);
    for (int look = 0; look < 40; ++look) {
        drive("wait 0.5");
        if (scenario::HasButton(drive("ui"), "Not now")) {
            ASSERT_TRUE(drive("tap \"Not now\"")["ok"]);
            break;
        }
        if (!drive("table")["hands"][0].empty()) break;
    }
    const json played = drive("play 1");
    ASSERT_TRUE(played["ok"]) << played["error"];
    ASSERT_EQ(played["rounds"].size(), 1u);
    const json& next = played["rounds"].back();
    EXPECT_EQ(next["score"][0].get<int>() + next["score"][1].get<int>(),
              score[0].get<int>() + score[1].get<int>() + next["points"][0].get<int>() + next["points"][1].get<int>())
        << "the game's score did not go on";
    if (std::string(c.feature) == "souvenir" || std::string(c.feature) == "weekly")
        EXPECT_FALSE(PlayingTheEventsGame(drive, c)) << "the next round was dealt as the ended occurrence's";
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

INSTANTIATE_TEST_SUITE_P(Events, EventGameEndScenario,
                         ::testing::Values(EventGame{"holiday", "2026-01-31T12:00:00"},
                                           EventGame{"travel", "2026-03-11T10:00:00"},
                                           EventGame{"souvenir", "2026-03-11T10:00:00"},
                                           EventGame{"weekly", "2026-01-31T12:00:00"}),
                         [](const auto& info) { return std::string(info.param.feature); });

}  // namespace
