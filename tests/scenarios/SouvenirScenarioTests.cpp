// A souvenir deal from the table, played by real moves: the airplane crosses before the cards come,
// coins leave the token cards as they turn up, and a game the user's side wins opens the souvenir
// map on the next level, which a restart keeps; a shop level's scrapbook slides in and play or back
// closes it with the genie.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>

#include "DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;
using scenario::HasButton;
using scenario::HasText;

namespace {

constexpr int kTarget = 10;

json Souvenir(DriveSession& drive) { return drive("souvenir"); }

// Taps through the last round's results until the map opens or nothing is left to tap.
bool OnToTheMap(DriveSession& drive) {
    for (int step = 0; step < 30; ++step) {
        drive("wait 1");
        if (Souvenir(drive).value("mapShown", false)) return true;
        const json ui = drive("ui");
        for (const char* text : {"See results", "Continue", "Close", "Got it", "Brilliant"})
            if (HasButton(ui, text) && drive(std::string("tap \"") + text + "\"")["ok"].get<bool>()) break;
    }
    return Souvenir(drive).value("mapShown", false);
}

TEST(SouvenirScenario, ADealFliesInShedsItsCoinsAndAWinOpensTheMapOnTheNextLevel) {
    // The seed picks how the computer players play the deal, and which seed lets the user's side win
    // moves with anything else that draws on its numbers: seeds are tried in turn, a fresh session each.
    std::unique_ptr<TempFolder> data;
    std::unique_ptr<DriveSession> session;
    bool won = false;
    for (int seed = 1; seed <= 8 && !won; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        session.reset();
        data = std::make_unique<TempFolder>();
        session = std::make_unique<DriveSession>(
            data->path(), std::vector<std::string>{"--dormant", "travel,souvenir", "--date", "2026-03-11T10:00:00",
                                                   "--seed", std::to_string(seed)});
        DriveSession& drive = *session;
        for (const char* command : {"wait 5", "pages"}) ASSERT_TRUE(drive(command)["ok"]) << command;
        json report = Souvenir(drive);
        ASSERT_TRUE(report["available"]) << report;
        ASSERT_FALSE(report["active"].is_null()) << report;
        const int level = report["level"].get<int>();
        for (int game = 0; game < 2 && !won; ++game) {
            SCOPED_TRACE("game " + std::to_string(game));
            ASSERT_TRUE(drive("souvenir deal")["ok"]);
            drive("wait 0.5");
            EXPECT_TRUE(Souvenir(drive)["transition"]) << "the airplane crosses for a second";
            drive("wait 1");
            EXPECT_FALSE(Souvenir(drive)["transition"]);
            int found = 0;
            bool flew = false;
            json last;
            for (int round = 0; round < 40; ++round) {
                json played = drive("play 1");
                ASSERT_TRUE(played["ok"]) << played;
                ASSERT_FALSE(played["rounds"].empty()) << played;
                last = played["rounds"].back();
                report = Souvenir(drive);
                found = std::max(found, report["found"].get<int>());
                flew = flew || report["flying"].get<int>() > 0;
                if (std::max(last["score"][0].get<int>(), last["score"][1].get<int>()) >= kTarget) break;
                EXPECT_FALSE(report["mapShown"]) << "a round of the game opens no map";
            }
            EXPECT_GT(found, 0) << "no token card turned up in a whole game";
            won = last["score"][0].get<int>() > last["score"][1].get<int>();
            if (!won) continue;
            ASSERT_TRUE(OnToTheMap(drive)) << drive("ui")["views"];
            EXPECT_EQ(Souvenir(drive)["level"].get<int>(), level + 1);
        }
    }
    ASSERT_TRUE(won) << "the user's side won under no seed tried";
    DriveSession& drive = *session;
    drive("wait 5");
    EXPECT_EQ(drive("errors")["errors"], json::array());
    const json before = Souvenir(drive);
    ASSERT_TRUE(drive("restart")["ok"]);
    drive("wait 5");
    const json after = Souvenir(drive);
    for (const char* key : {"level", "progress", "badge", "deal", "tokens", "schedule"})
        EXPECT_EQ(after[key], before[key]) << key;
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// A deal taken up again after a restart has its coins back on its token cards, one on each, and its
// objective in the header.
TEST(SouvenirScenario, ADealResumedAfterARestartHasItsCoinsAndObjectiveBack) {
    constexpr const char* kObjective = "Win the game, finding every hidden souvenir coin";
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "travel,souvenir", "--date", "2026-03-11T10:00:00"});
    for (const char* command : {"wait 5", "pages", "souvenir deal", "wait 15"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    const json before = Souvenir(drive);
    ASSERT_TRUE(before["playing"]) << before;
    ASSERT_GT(before["attached"].get<int>(), 0) << before;
    ASSERT_TRUE(HasText(drive("ui"), kObjective));
    ASSERT_TRUE(drive("restart")["ok"]);
    drive("wait 5");
    const json after = Souvenir(drive);
    ASSERT_TRUE(after["playing"]) << after;
    EXPECT_EQ(after["attached"], before["attached"]);
    EXPECT_EQ(after["found"], before["found"]);
    EXPECT_TRUE(HasText(drive("ui"), kObjective));
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// Laid without the travel event, whose node holds a music manager, the souvenir map still plays its
// week's theme.
TEST(SouvenirScenario, TheMapPlaysItsMusicWithoutTheTravelEvent) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "souvenir", "--date", "2026-03-11T10:00:00"});
    for (const char* command : {"wait 5", "pages", "souvenir map", "wait 3"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    ASSERT_TRUE(Souvenir(drive)["mapShown"]);
    const json voices = drive("voices");
    EXPECT_EQ(voices["music"], "Playing") << voices;
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// A first start's how-to-play deals the first game as it closes: the driver deals no level under it,
// which no player could reach and which its close would sweep away.
TEST(SouvenirScenario, ALevelIsDealtOnlyOnceTheFirstStartsHowToPlayIsClosed) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "souvenir", "--date", "2026-03-11T10:00:00"});
    ASSERT_TRUE(drive("wait 5")["ok"]);
    const json refused = drive("souvenir deal");
    EXPECT_FALSE(refused["ok"]) << refused;
    for (const char* command : {"pages", "souvenir deal", "wait 15"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    EXPECT_TRUE(Souvenir(drive)["playing"]);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// Undoing the user's card lays the round out afresh: the coins go back on their cards with it.
TEST(SouvenirScenario, AnUndoneCardLeavesTheCoinsOnTheirCards) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "travel,souvenir", "--date", "2026-03-11T10:00:00", "--seed", "1"});
    for (const char* command : {"wait 5", "pages", "souvenir deal", "wait 6"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    const json dealt = Souvenir(drive);
    ASSERT_GT(dealt["attached"].get<int>(), 0) << dealt;
    // Pass until the user has a card to play in the tricks.
    json table;
    for (int step = 0; step < 40; ++step) {
        table = drive("table");
        if (table["phase"] == "TrickTaking" && table["turn"] == 0 && !table["playable"].empty()) break;
        if (HasButton(drive("ui"), "Pass")) drive("tap \"Pass\"");
        drive("wait 1");
    }
    ASSERT_FALSE(table["playable"].empty()) << table;
    ASSERT_TRUE(drive("tap " + table["playable"][0].get<std::string>())["ok"]);
    drive("wait 3");
    ASSERT_TRUE(drive("tap undo")["ok"]);
    drive("wait 3");
    EXPECT_EQ(Souvenir(drive)["attached"], dealt["attached"]);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// After the tenth level's shop the scrapbook slides in over the map; play or back only closes it,
// the genie drawing it into the rewards button, and the map then takes taps again.
TEST(SouvenirScenario, AShopLevelsScrapbookSlidesInAndPlayOrBackClosesItWithTheGenie) {
    for (const char* button : {"play", "home"}) {
        SCOPED_TRACE(button);
        TempFolder data;
        DriveSession drive(data.path(), {"--dormant", "travel,souvenir", "--date", "2026-03-11T10:00:00"});
        for (const char* command : {"wait 5", "pages"}) ASSERT_TRUE(drive(command)["ok"]) << command;
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(drive("souvenir win")["ok"]);
        ASSERT_EQ(Souvenir(drive)["badge"], 1);
        ASSERT_TRUE(drive("souvenir map unlock")["ok"]);
        json report;
        for (int step = 0; step < 40; ++step) {
            drive("wait 0.25");
            report = Souvenir(drive);
            if (report["scrapbook"].get<bool>() && report["input"].get<bool>()) break;
        }
        ASSERT_TRUE(report["scrapbook"]) << report;
        ASSERT_TRUE(report["input"]) << report;
        EXPECT_TRUE(HasButton(drive("ui"), "Collect"));

        ASSERT_TRUE(drive(std::string("tap ") + button)["ok"]);
        drive("wait 0.25");
        report = Souvenir(drive);
        EXPECT_TRUE(report["scrapbook"]) << "the genie is still drawing it in";
        EXPECT_FALSE(report["input"]);
        for (int step = 0; step < 40 && Souvenir(drive)["scrapbook"].get<bool>(); ++step) drive("wait 0.25");
        for (int step = 0; step < 40 && !Souvenir(drive)["input"].get<bool>(); ++step) drive("wait 0.25");
        report = Souvenir(drive);
        EXPECT_FALSE(report["scrapbook"]) << report;
        EXPECT_TRUE(report["input"]) << report;
        EXPECT_TRUE(report["mapShown"]) << "closing the scrapbook leaves the map open";
        EXPECT_EQ(report["level"], 11);
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
}

}  // namespace
