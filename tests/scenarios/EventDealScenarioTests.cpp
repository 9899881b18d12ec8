// An event's deal played by real moves: the deal is a whole game, so its rounds count nothing, a game
// the user's side loses counts nothing, and a game it wins opens the event's map on the next level.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;
using scenario::HasButton;

namespace {

constexpr int kTarget = 10;

struct EventCase {
    const char* feature;    // the dormant feature, which is also its driver command
    const char* completed;  // the command's figure that counts won deals
};

int Completed(DriveSession& drive, const EventCase& event) {
    const json report = drive(event.feature);
    if (std::string(event.completed) == "level") return report.value("level", 0);
    return report.value(event.completed, 0);
}

bool MapShown(DriveSession& drive, const EventCase& event) { return drive(event.feature).value("mapShown", false); }

// The objective's words in the header band at the top, once its intro has flown them there.
bool ObjectiveInTheHeader(DriveSession& drive) {
    for (int wait = 0; wait < 20; ++wait) {
        const json ui = drive("ui");
        for (const json& t : ui["texts"])
            if ((t["node"] == "textOnlyLabel" || t["node"] == "countLabel" || t["node"] == "clockLabel") &&
                !t["text"].get<std::string>().empty() && t["rect"][1].get<int>() < 80)
                return true;
        drive("wait 1");
    }
    return false;
}

// The objective's words in the header band, or nothing once the waits run out.
std::string ObjectiveText(DriveSession& drive) {
    for (int wait = 0; wait < 20; ++wait) {
        const json ui = drive("ui");
        for (const json& t : ui["texts"])
            if (t["node"] == "textOnlyLabel" && t["rect"][1].get<int>() < 80) return t["text"].get<std::string>();
        drive("wait 1");
    }
    return {};
}

// Taps through the last round's results and what follows until the map opens or nothing is left to tap.
bool OnToTheMap(DriveSession& drive, const EventCase& event) {
    for (int step = 0; step < 30; ++step) {
        drive("wait 1");
        if (MapShown(drive, event)) return true;
        const json ui = drive("ui");
        for (const char* text : {"See results", "Continue", "Close", "Got it", "Brilliant"})
            if (HasButton(ui, text) && drive(std::string("tap \"") + text + "\"")["ok"].get<bool>()) break;
    }
    return MapShown(drive, event);
}

class EventDealScenario : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventDealScenario, AGameWonByTheUsersSideOpensTheMapOnTheNextLevel) {
    const EventCase event = GetParam();
    // The deals are the same for every player, and the seed picks how the computer players play them:
    // which seed lets the user's side win moves with anything else that draws on its numbers, so seeds
    // are tried in turn, a fresh session each, and a game lost is dealt again, as its retry would.
    std::unique_ptr<TempFolder> data;
    std::unique_ptr<DriveSession> session;
    bool won = false;
    int before = 0;
    for (int seed = 1; seed <= 8 && !won; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        session.reset();
        data = std::make_unique<TempFolder>();
        session = std::make_unique<DriveSession>(
            data->path(), std::vector<std::string>{"--dormant", event.feature, "--seed", std::to_string(seed)});
        DriveSession& drive = *session;
        for (const char* command : {"wait 5", "pages"}) ASSERT_TRUE(drive(command)["ok"]) << command;
        json report = drive(event.feature);
        ASSERT_TRUE(report["ok"]) << report;
        ASSERT_TRUE(report["available"]) << report;
        // An event that runs on some days only is waited for, a day at a time.
        for (int day = 0; day < 14 && report.contains("active") && report["active"].is_null(); ++day) {
            ASSERT_TRUE(drive("clock 86400")["ok"]);
            drive("wait 1");
            report = drive(event.feature);
        }
        ASSERT_FALSE(report.contains("active") && report["active"].is_null()) << report;
        before = Completed(drive, event);
        for (int game = 0; game < 2 && !won; ++game) {
            SCOPED_TRACE("game " + std::to_string(game));
            ASSERT_TRUE(drive(std::string(event.feature) + " deal")["ok"]);
            json last;
            for (int round = 0; round < 40; ++round) {
                json played = drive("play 1");
                ASSERT_TRUE(played["ok"]) << played;
                ASSERT_FALSE(played["rounds"].empty()) << played;
                last = played["rounds"].back();
                if (std::max(last["score"][0].get<int>(), last["score"][1].get<int>()) >= kTarget) break;
                EXPECT_EQ(Completed(drive, event), before) << "a round of the game counts nothing";
                EXPECT_FALSE(MapShown(drive, event));
            }
            ASSERT_GE(std::max(last["score"][0].get<int>(), last["score"][1].get<int>()), kTarget) << last;
            won = last["score"][0].get<int>() > last["score"][1].get<int>();
            if (!won) {
                EXPECT_FALSE(OnToTheMap(drive, event)) << "a lost game opens no map";
                EXPECT_EQ(Completed(drive, event), before) << "a lost game counts nothing";
            }
        }
    }
    ASSERT_TRUE(won) << "the user's side won under no seed tried";
    DriveSession& drive = *session;
    ASSERT_TRUE(OnToTheMap(drive, event)) << drive("ui")["views"];
    EXPECT_EQ(Completed(drive, event), before + 1);
    // The walk to the next level ends with the map taking taps again.
    drive("wait 5");
    EXPECT_TRUE(MapShown(drive, event));
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// Dealt over the game in play, the deal shows its objective in the header, not that game's stats.
TEST_P(EventDealScenario, ADealOverTheGameInPlayShowsItsObjectiveInTheHeader) {
    const EventCase event = GetParam();
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", event.feature});
    for (const char* command : {"wait 5", "pages"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    json report = drive(event.feature);
    for (int day = 0; day < 14 && report.contains("active") && report["active"].is_null(); ++day) {
        ASSERT_TRUE(drive("clock 86400")["ok"]);
        drive("wait 1");
        report = drive(event.feature);
    }
    ASSERT_TRUE(drive(std::string(event.feature) + " deal")["ok"]);
    EXPECT_TRUE(ObjectiveInTheHeader(drive)) << drive("ui")["texts"];
}

// The weekly level's objective names what wins the level: its deal is a whole game, so the first
// objectives, which a round used to be said to meet, ask for the game.
TEST(WeeklyDealScenario, TheFirstObjectivesAskForTheGameThatWinsTheLevel) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "weekly", "--seed", "2"});
    for (const char* command : {"wait 5", "pages", "weekly deal"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    EXPECT_EQ(ObjectiveText(drive), "Win the game");
    // A round won leaves the level to win.
    const json played = drive("play 1");
    ASSERT_TRUE(played["ok"]) << played;
    const json round = played["rounds"].back();
    ASSERT_GT(round["score"][0].get<int>(), round["score"][1].get<int>()) << round;
    EXPECT_EQ(drive("weekly")["completed"], 0);
}

// An objective met in a game's first round has its celebration, which takes it out of the header; the
// game's later rounds show it again, met, where the header stood empty until the game was over.
TEST(EventDealScenario, AnObjectiveMetInAnEarlierRoundStaysInTheHeader) {
    for (const char* feature : {"holiday", "souvenir"}) {
        SCOPED_TRACE(feature);
        TempFolder data;
        DriveSession drive(data.path(), {"--dormant", feature, "--seed", "1", "--date", "2026-12-22T13:00:00"});
        for (const std::string& command : std::vector<std::string>{"wait 5", "pages", feature + std::string(" deal")})
            ASSERT_TRUE(drive(command)["ok"]) << command;
        ASSERT_TRUE(ObjectiveInTheHeader(drive));
        const json played = drive("play 1");
        ASSERT_TRUE(played["ok"]) << played;
        ASSERT_LT(
            std::max(played["rounds"].back()["score"][0].get<int>(), played["rounds"].back()["score"][1].get<int>()),
            kTarget);
        // On to the next round's bidding, as the user taps through the round's end.
        bool bidding = false;
        for (int step = 0; step < 120 && !bidding; ++step) {
            drive("wait 0.5");
            const json ui = drive("ui");
            for (const char* text : {"Next round", "Skip", "Done", "Continue", "Got it", "OK"})
                if (HasButton(ui, text) && drive(std::string("tap \"") + text + "\"")["ok"].get<bool>()) break;
            bidding = drive("table").value("phase", "") == "Bidding";
        }
        ASSERT_TRUE(bidding);
        EXPECT_TRUE(ObjectiveInTheHeader(drive)) << drive("ui")["texts"];
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
}

INSTANTIATE_TEST_SUITE_P(Events, EventDealScenario,
                         ::testing::Values(EventCase{"weekly", "completed"}, EventCase{"travel", "level"},
                                           EventCase{"holiday", "level"}),
                         [](const auto& info) { return std::string(info.param.feature); });

}  // namespace
