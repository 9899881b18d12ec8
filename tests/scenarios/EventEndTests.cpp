// An event that ends while a round's results are up clears the screen of every view, the results with
// it; the table must still go on to the next round rather than wait for a Next that is gone.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>
#include <string>

#include "DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;

namespace {

struct EndingEvent {
    const char* feature;
    const char* date;   // a day on which an occurrence runs; eight days on it has ended
    const char* later;  // eight days on
};

void PrintTo(const EndingEvent& c, std::ostream* os) { *os << c.feature; }

class EventEndScenario : public ::testing::TestWithParam<EndingEvent> {};

TEST_P(EventEndScenario, TheNextRoundIsDealtWhenTheEventsEndSweepsAwayTheRoundResults) {
    const EndingEvent& c = GetParam();
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", c.feature, "--date", c.date});
    for (const char* command : {"wait 5", "pages", "wait 6", "play 2"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    bool results = false;
    for (int second = 0; second < 15 && !results; ++second) {
        drive("wait 1");
        results = scenario::HasView(drive("ui"), "CorvaneRoundResultsController");
    }
    ASSERT_TRUE(results) << "the second round's results never came";

    ASSERT_TRUE(drive("clock 691200")["ok"]);
    drive("wait 2");
    ASSERT_FALSE(scenario::HasView(drive("ui"), "CorvaneRoundResultsController")) << "the event's end left them up";
    const json played = drive("play 1");
    EXPECT_TRUE(played["ok"]) << played["error"];
    EXPECT_EQ(played["rounds"].size(), 1u);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// Quit while the results wait for Next, and come back once the event has ended: the results shown
// again at the start are swept away by the event's end before anything deals.
TEST_P(EventEndScenario, TheGameGoesOnWhenTheAppStartsAgainAfterTheEventEndedUnderTheRoundResults) {
    const EndingEvent& c = GetParam();
    TempFolder data;
    {
        DriveSession drive(data.path(), {"--dormant", c.feature, "--date", c.date});
        for (const char* command : {"wait 5", "pages", "wait 6", "play 2"})
            ASSERT_TRUE(drive(command)["ok"]) << command;
        bool results = false;
        for (int second = 0; second < 15 && !results; ++second) {
            drive("wait 1");
            results = scenario::HasView(drive("ui"), "CorvaneRoundResultsController");
        }
        ASSERT_TRUE(results) << "the second round's results never came";
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
    DriveSession drive(data.path(), {"--dormant", c.feature, "--date", c.later});
    const json played = drive("play 1");
    EXPECT_TRUE(played["ok"]) << played["error"];
    EXPECT_EQ(played["rounds"].size(), 1u);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// An event that ends while a finished game's results are up sweeps them away with every view; they are
// the game's only way on, so they come back once the table is clear, and their Continue still leads on.
TEST_P(EventEndScenario, TheGameResultsComeBackWhenTheEventsEndSweepsThemAway) {
    const EndingEvent& c = GetParam();
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", c.feature, "--date", c.date});
    for (const char* command : {"wait 5", "pages", "wait 6"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    bool over = false;
    for (int round = 0; round < 30 && !over; ++round) {
        const json played = drive("play 1");
        ASSERT_TRUE(played["ok"]) << played;
        const json& score = played["rounds"].back()["score"];
        over = std::max(score[0].get<int>(), score[1].get<int>()) >= 10;
    }
    ASSERT_TRUE(over);
    ASSERT_TRUE(scenario::TapOnUntil(drive, "CorvaneGameResultsController")) << "the game's results never came";

    ASSERT_TRUE(drive("clock 691200")["ok"]);
    drive("wait 2");
    // Whatever took the results' place (the next event's prompt, the play menu it leads to) goes first.
    json ui = drive("ui");
    for (int i = 0; i < 3 && !scenario::HasView(ui, "CorvaneGameResultsController"); ++i) {
        ASSERT_TRUE(drive("tap close")["ok"]) << ui["views"];
        drive("wait 2");
        ui = drive("ui");
    }
    ASSERT_TRUE(scenario::HasView(ui, "CorvaneGameResultsController")) << "the event's end left a bare table";
    ASSERT_TRUE(drive("tap next")["ok"]);
    const json played = drive("play 1");
    EXPECT_TRUE(played["ok"]) << played["error"];
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// A first start shortly before an occurrence ends: the end sweeps away the how-to-play whose close deals
// the first game. It comes back once the table is clear, and closing it still deals.
TEST_P(EventEndScenario, TheFirstRunHelpComesBackWhenTheEventsEndSweepsItAway) {
    const EndingEvent& c = GetParam();
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", c.feature, "--date", c.date});
    ASSERT_TRUE(drive("wait 5")["ok"]);
    ASSERT_TRUE(scenario::HasView(drive("ui"), "KivoFTUEHelpController")) << "no how-to-play at the first start";

    ASSERT_TRUE(drive("clock 691200")["ok"]);
    drive("wait 2");
    json ui = drive("ui");
    for (int i = 0; i < 3 && !scenario::HasView(ui, "KivoFTUEHelpController"); ++i) {
        ASSERT_TRUE(drive("tap close")["ok"]) << ui["views"];
        drive("wait 2");
        ui = drive("ui");
    }
    ASSERT_TRUE(scenario::HasView(ui, "KivoFTUEHelpController")) << "the event's end left a bare table";
    ASSERT_TRUE(drive("pages")["ok"]);
    const json played = drive("play 1");
    EXPECT_TRUE(played["ok"]) << played["error"];
    EXPECT_EQ(played["rounds"].size(), 1u);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// The user's bid is asked in a view over the table; an occurrence that ends meanwhile sweeps it away with the
// rest, and the round, waiting for that bid, would stand still. The question comes back once the table is clear.
TEST_P(EventEndScenario, TheUsersBidIsAskedAgainWhenTheEventsEndSweepsItAway) {
    const EndingEvent& c = GetParam();
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", c.feature, "--date", c.date});
    for (const char* command : {"wait 5", "pages"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    // The lessons bid for the user; a later round asks.
    bool asked = false;
    for (int round = 0; round < 12 && !asked; ++round) {
        for (int step = 0; step < 80 && !asked; ++step) {
            const json ui = drive("ui");
            const json table = drive("table");
            asked =
                scenario::HasView(ui, "CorvaneBiddingController") && table["phase"] == "Bidding" && table["turn"] == 0;
            if (asked || (table["phase"] == "TrickTaking" && table["turn"] != -1)) break;
            if (scenario::HasButton(ui, "Next round")) drive("tap nextButton");
            drive("wait 0.25");
        }
        if (!asked) ASSERT_TRUE(drive("play 1")["ok"]);
    }
    ASSERT_TRUE(asked) << "the user was never asked to bid";

    ASSERT_TRUE(drive("clock 691200")["ok"]);
    drive("wait 2");
    json ui = drive("ui");
    // Whatever took its place (the ended event's prompt, the play menu it leads to) goes first.
    for (int i = 0; i < 3 && !scenario::HasView(ui, "CorvaneBiddingController"); ++i) {
        drive("tap close");
        drive("wait 2");
        ui = drive("ui");
    }
    ASSERT_TRUE(scenario::HasView(ui, "CorvaneBiddingController")) << "the event's end left the bid unasked";
    EXPECT_EQ(drive("table")["phase"], "Bidding");
    const json played = drive("play 1");
    EXPECT_TRUE(played["ok"]) << played["error"];
    EXPECT_EQ(played["rounds"].size(), 1u);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// A relaxed game after three finished games first shows the team's avatar picker, whose Done deals it. An
// occurrence that ends while the picker is up sweeps it away: it comes back once the table is clear, and
// its Done still deals.
TEST(EventEndNewGamePopup, TheAvatarPickerComesBackWhenTheEventsEndSweepsItAway) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "holiday,daily", "--date", "2026-01-31T12:00:00"});
    // Three league games (each played to ten points); the holiday's level is begun, so that its end is
    // announced, and left for the day's challenge, whose New game leads to a relaxed game.
    for (const char* command : {"wait 5", "pages", "play 45"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    drive("wait 3");
    drive("tap nextButton");
    for (const char* command : {"wait 2", "holiday deal", "wait 5", "daily deal", "wait 5"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    bool over = false;
    for (int round = 0; round < 30 && !over; ++round) {
        const json played = drive("play 1");
        ASSERT_TRUE(played["ok"]) << played;
        const json& score = played["rounds"].back()["score"];
        over = std::max(score[0].get<int>(), score[1].get<int>()) >= 10;
    }
    ASSERT_TRUE(over);
    ASSERT_TRUE(scenario::TapOnUntil(drive, "CorvaneGameResultsController")) << "the game's results never came";
    // The offer of a reminder for the next day's challenge comes over the results.
    for (int i = 0; i < 6; ++i) {
        drive("wait 1");
        if (scenario::HasView(drive("ui"), "KivoMessageBoxController")) drive("tap button1");
    }
    ASSERT_TRUE(drive("tap next")["ok"]);
    drive("wait 2");
    ASSERT_TRUE(scenario::HasView(drive("ui"), "CorvaneTeamAvatarPickerController")) << "no avatar picker";

    ASSERT_TRUE(drive("clock 691200")["ok"]);
    drive("wait 2");
    json ui = drive("ui");
    ASSERT_FALSE(scenario::HasView(ui, "CorvaneTeamAvatarPickerController")) << "the event's end left it up";
    for (int i = 0; i < 3 && !scenario::HasView(ui, "CorvaneTeamAvatarPickerController"); ++i) {
        drive("tap close");
        drive("wait 2");
        ui = drive("ui");
    }
    ASSERT_TRUE(scenario::HasView(ui, "CorvaneTeamAvatarPickerController")) << "the event's end left a bare table";
    ASSERT_TRUE(drive("tap done")["ok"]);
    drive("wait 5");
    const json played = drive("play 1");
    EXPECT_TRUE(played["ok"]) << played["error"];
    ASSERT_EQ(played["rounds"].size(), 1u);
    EXPECT_EQ(played["rounds"][0]["score"], played["rounds"][0]["points"]) << "a new game was dealt";
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// The sponsor's ad fills a slot between rounds; its Learn more opens the preview of the sponsor's look,
// whose Accept or Cancel ends the slot. An event's end sweeps the preview away: the slot still ends, once,
// and the deal waiting for it goes on.
TEST(EventEndSponsoredAd, TheNextDealComesWhenTheEventsEndSweepsAwayTheSponsorsPreview) {
    const ScopedLocale unitedStates("en_US.UTF-8");  // the sample campaign's countries
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "sponsoredads,holiday", "--date", "2026-01-31T12:00:00"});
    // After a restart the interstitials are due, and the ad network has none to fill them.
    for (const char* command : {"wait 5", "pages", "play 3", "restart", "wait 5"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    bool ad = false;
    for (int round = 0; round < 8 && !ad; ++round) {
        for (int step = 0; step < 40 && !ad; ++step) {
            const json ui = drive("ui");
            ad = scenario::HasView(ui, "KivoSponsoredAdController");
            if (!ad && scenario::HasButton(ui, "Next round")) drive("tap nextButton");
            drive("wait 0.25");
        }
        if (!ad) ASSERT_TRUE(drive("play 1")["ok"]);
    }
    ASSERT_TRUE(ad) << "the sponsor's ad never filled a slot";
    drive("wait 1");
    ASSERT_TRUE(drive("tap action")["ok"]);
    drive("wait 1.5");
    ASSERT_TRUE(scenario::HasView(drive("ui"), "KivoCustomizePreviewController")) << "no preview";

    ASSERT_TRUE(drive("clock 691200")["ok"]);
    drive("wait 2");
    json ui = drive("ui");
    ASSERT_FALSE(scenario::HasView(ui, "KivoCustomizePreviewController")) << "the event's end left it up";
    auto closable = [](const json& shown) {
        for (const json& b : shown["buttons"])
            if (b["node"] == "close" && b["interactable"].get<bool>()) return true;
        return false;
    };
    // Whatever took the preview's place (the ended event's prompt) goes first.
    for (int i = 0; i < 3 && closable(ui); ++i) {
        drive("tap close");
        drive("wait 2");
        ui = drive("ui");
    }
    drive("wait 5");
    EXPECT_EQ(drive("table")["phase"], "Bidding") << "the deal that waits for the slot never came";
    const json played = drive("play 1");
    EXPECT_TRUE(played["ok"]) << played["error"];
    EXPECT_EQ(played["rounds"].size(), 1u);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

INSTANTIATE_TEST_SUITE_P(Events, EventEndScenario,
                         ::testing::Values(EndingEvent{"holiday", "2026-01-31T12:00:00", "2026-02-08T12:00:00"},
                                           EndingEvent{"brain", "2026-02-03T12:00:00", "2026-02-11T12:00:00"},
                                           EndingEvent{"travel", "2026-03-11T10:00:00", "2026-03-19T10:00:00"},
                                           EndingEvent{"souvenir", "2026-03-11T10:00:00", "2026-03-19T10:00:00"}),
                         [](const auto& info) { return std::string(info.param.feature); });

}  // namespace
