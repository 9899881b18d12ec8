// The sponsor features and the community event in whole runs: an ad that fills an empty slot must
// not hold up the next deal, and the prompts that only come at some moments of an event do come.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "ScreenArea.h"
#include "support/Testing.h"

namespace fs = std::filesystem;
using nlohmann::json;
using scenario::AreaOf;
using scenario::DriveSession;
using scenario::HasButton;
using scenario::HasText;
using scenario::HasView;
using scenario::Show;

namespace {

/// How often each analytics event was logged, over every service.
std::map<std::string, int> LoggedEvents(const fs::path& data) {
    std::map<std::string, int> events;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        json entry = json::parse(line, nullptr, false);
        if (entry.is_object() && entry.contains("event")) ++events[entry["event"].get<std::string>()];
    }
    return events;
}

// After a restart the interstitials are due; the ad network has none, so the sponsor's campaign
// and then a house ad fill the slots. The deal used to clear the views as the ad started, taking
// the ad with it, and wait for its end for ever.
TEST(SponsorsScenario, AdsFillingTheSlotsAfterARestartCloseAndTheGameGoesOn) {
    const ScopedLocale unitedStates("en_US.UTF-8");  // the sample campaign's countries
    TempFolder data;
    {
        DriveSession drive(data.path(), {"--dormant", "sponsoredads"});
        for (const char* command : {"wait 5", "pages", "play 3", "restart", "wait 5"})
            ASSERT_TRUE(drive(command)["ok"]) << command;
        json play = drive("play 3");
        EXPECT_TRUE(play["ok"]) << play.dump();
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
    const auto events = LoggedEvents(data.path());
    EXPECT_GE(events.count("Ad") ? events.at("Ad") : 0, 2);
}

// In every screen shape the sponsor's ad, over the table, ends above the toolbar: on a phone on its side and
// on a tablet its poster had run down over the toolbar's icons, its action button with it.
TEST(SponsorsScenario, TheSponsorsAdEndsAboveTheToolbarInEveryShape) {
    const ScopedLocale unitedStates("en_US.UTF-8");
    for (const auto& shape : scenario::EveryScreenShape()) {
        SCOPED_TRACE(scenario::ShapeName(shape));
        TempFolder data;
        std::vector<std::string> options{"--dormant", "sponsoredads"};
        options.insert(options.end(), shape.begin(), shape.end());
        DriveSession drive(data.path(), options);
        for (const char* command : {"wait 5", "pages", "wait 1", "show sponsoredAd", "wait 2"})
            ASSERT_TRUE(drive(command)["ok"]) << command;
        const json toolbar = drive("table")["places"]["toolbar"];
        ASSERT_TRUE(toolbar.is_array()) << toolbar.dump();
        const int toolbarTop = AreaOf(toolbar).top;
        const json ui = drive("ui");
        int parts = 0;
        for (const json* list : {&ui["buttons"], &ui["texts"]})
            for (const json& item : *list) {
                const std::string node = item.value("node", "");
                if (node != "action" && node != "close" && node != "pitch") continue;
                ++parts;
                EXPECT_GE(AreaOf(item["rect"]).top, 0) << node << " " << item["rect"];
                EXPECT_LE(AreaOf(item["rect"]).bottom, toolbarTop)
                    << node << " " << Show(AreaOf(item["rect"])) << " under the toolbar " << Show(AreaOf(toolbar));
            }
        EXPECT_GE(parts, 3) << ui.dump();
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
}

// The sponsor's look, set from its ad's preview, is lent for the campaign only: when the campaign ends
// the next deal puts the user's own table back, where the sample lent an everyday table that the end
// then locked while the user sat on it, with the sponsor's ads and the banners off from then on.
TEST(SponsorsScenario, TheSponsorsTableSetFromItsAdGoesBackToTheUsersOwnWhenTheCampaignEnds) {
    const ScopedLocale unitedStates("en_US.UTF-8");
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "sponsoredads", "--date", "2027-12-30T12:00:00"});
    for (const char* command : {"wait 5", "pages"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    const json own = drive("looks");
    for (const char* command : {"show sponsoredAd", "wait 2", "tap action", "wait 3", "tap set", "wait 3"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    ASSERT_TRUE(drive("sponsoredads")["usingCampaignReward"]);
    ASSERT_NE(drive("looks")["background"], own["background"]);
    // The campaign's last day passes; the next deal judges it again.
    for (const char* command : {"clock 259200", "wait 1", "play 1", "wait 3"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    const json ads = drive("sponsoredads");
    EXPECT_FALSE(ads["campaigns"][0]["active"]) << ads.dump();
    EXPECT_FALSE(ads["usingCampaignReward"]) << ads.dump();
    const json looks = drive("looks");
    EXPECT_EQ(looks["background"], own["background"]);
    EXPECT_EQ(looks["cardBack"], own["cardBack"]);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

TEST(SponsorsScenario, TheSponsorshipPromptLogsThatItWasShown) {
    TempFolder data;
    {
        DriveSession drive(data.path(), {"--dormant", "sponsorship"});
        for (const char* command : {"wait 5", "pages", "show sponsorshipPrompt", "wait 1"})
            ASSERT_TRUE(drive(command)["ok"]) << command;
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
    EXPECT_TRUE(LoggedEvents(data.path()).count("SponsorshipPopupShown"));
}

// The start-up chain offers the sponsor's prompt to a returning user in the US with more than four
// games won, and to nobody else.
TEST(SponsorsScenario, TheStartUpChainOffersTheSponsorshipPromptOnlyOnceItsGatesOpen) {
    struct Case {
        const char* locale;
        const char* won;
        bool shown;
    };
    for (const Case& c :
         {Case{"en_US.UTF-8", "5", true}, Case{"en_US.UTF-8", "4", false}, Case{"de_DE.UTF-8", "5", false}}) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.won);
        const ScopedLocale locale(c.locale);
        TempFolder data;
        {
            DriveSession drive(data.path(), {"--dormant", "sponsorship"});
            for (const char* command : {"wait 5", "pages"}) ASSERT_TRUE(drive(command)["ok"]) << command;
            ASSERT_TRUE(drive(std::string("sponsorship won ") + c.won)["ok"]);
            // A first start is a fresh install: the prompt waits for the next one.
            for (const char* command : {"restart", "wait 8"}) ASSERT_TRUE(drive(command)["ok"]) << command;
            EXPECT_EQ(drive("sponsorship")["prompts"][0]["shown"], c.shown);
            EXPECT_EQ(drive("errors")["errors"], json::array());
        }
        EXPECT_EQ(LoggedEvents(data.path()).count("SponsorshipPopupShown") > 0, c.shown);
    }
}

// An event that starts tomorrow is announced: once a side is picked, its starting-soon prompt
// comes at the next start.
TEST(CommunityScenario, AnAnnouncedEventShowsItsStartingSoonPrompt) {
    TempFolder data;
    {
        DriveSession drive(data.path(), {"--dormant", "community"});
        for (const char* command : {"wait 5", "pages"}) ASSERT_TRUE(drive(command)["ok"]) << command;
        json soon = drive("community soon");
        ASSERT_TRUE(soon["ok"]) << soon.dump();
        EXPECT_EQ(soon["active"]["status"], "BeforePlayable");
        for (const char* command : {"restart", "wait 5", "play 2"}) ASSERT_TRUE(drive(command)["ok"]) << command;
        json after = drive("community");
        EXPECT_EQ(after["active"]["status"], "BeforePlayable");
        EXPECT_NE(after["active"]["variant"], "");
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
    EXPECT_TRUE(LoggedEvents(data.path()).count("CommunityEventFirstPrompt"));
}

/// The totals the in-process community server keeps; it writes one only for a request whose
/// signature it accepted.
json CommunityTotals(const fs::path& data) {
    std::ifstream in(data / "community-events.json");
    return in ? json::parse(in, nullptr, false) : json();
}

/// The one total kept, for the sample's game, event, platform and its stat of wins.
void ExpectOneTotalOf(const json& totals, int value) {
    ASSERT_TRUE(totals.is_object() && totals.size() == 1) << totals.dump();
    EXPECT_TRUE(totals.begin().key().starts_with("1|1|android|")) << totals.dump();
    EXPECT_TRUE(totals.begin().key().ends_with("|1")) << totals.dump();
    EXPECT_EQ(totals.begin().value(), value);
}

// A won round in a playable event is sent once, signed, and the server's total comes back: the
// event's button then brings the reward of the tier reached, and after it the hub with the ranking.
TEST(CommunityScenario, AWonRoundIsCountedByTheServerAndTheHubShowsTheTierAndTheRanking) {
    TempFolder data;
    {
        DriveSession drive(data.path(), {"--dormant", "community", "--seed", "1"});
        for (const char* command : {"wait 5", "pages", "community choose owls", "wait 2", "play 1", "wait 1"})
            ASSERT_TRUE(drive(command)["ok"]) << command;
        json after = drive("community");
        ASSERT_EQ(after["active"]["wins"], 1) << after.dump();
        EXPECT_EQ(after["active"]["total"], 1);
        EXPECT_EQ(after["active"]["tiersCompleted"], 1);
        ExpectOneTotalOf(CommunityTotals(data.path()), 1);

        // Through the round's own screens to the next deal.
        bool dealt = false;
        for (int i = 0; i < 30 && !dealt; ++i) {
            drive("wait 1");
            json ui = drive("ui");
            if (HasButton(ui, "Next round"))
                dealt = drive("tap \"Next round\"")["ok"];
            else if (HasButton(ui, "Done"))
                drive("tap \"Done\"");
        }
        ASSERT_TRUE(dealt);
        drive("wait 3");
        const json bar = drive("table")["places"]["features"]["community"];
        ASSERT_TRUE(bar.is_array()) << bar.dump();
        const std::string tapBar = "tap " + std::to_string(bar[0].get<int>() + bar[2].get<int>() / 2) + "," +
                                   std::to_string(bar[1].get<int>() + bar[3].get<int>() / 2);

        ASSERT_TRUE(drive(tapBar)["ok"]);
        drive("wait 3");
        json unlocked = drive("ui");
        EXPECT_TRUE(HasView(unlocked, "KivoCommunityEventRewardUnlockedController")) << unlocked["views"].dump();
        EXPECT_TRUE(HasText(unlocked, "Reward unlocked!"));
        ASSERT_TRUE(drive("tap \"Done\"")["ok"]);
        drive("wait 3");

        ASSERT_TRUE(drive(tapBar)["ok"]);
        drive("wait 3");
        json hub = drive("ui");
        EXPECT_TRUE(HasView(hub, "KivoCommunityEventHubController")) << hub["views"].dump();
        EXPECT_TRUE(HasText(hub, "Night Owls"));
        EXPECT_TRUE(HasText(hub, "You are among the top 10,000 helpers")) << hub["texts"].dump();
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
    // Nothing more was counted than the one round.
    ExpectOneTotalOf(CommunityTotals(data.path()), 1);
}

}  // namespace

namespace {

bool ShowsText(const json& ui, const std::string& wanted) {
    for (const json& text : ui["texts"])
        if (text.value("text", std::string()) == wanted) return true;
    return false;
}

// Every finished round counts as a won game for the community total and the day's puzzle piece, a lost
// one too, and their words say so: they told the player that only a game won counted.
TEST(CommunityScenario, ALostRoundCountsForTheCommunityAndThePuzzlePieceAsTheirWordsSay) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "community,puzzles", "--seed", "2"});
    for (const char* command : {"wait 5", "pages", "show puzzleDetail", "wait 2"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    EXPECT_TRUE(ShowsText(drive("ui"), "Finish a round today to place the next piece.")) << drive("ui")["texts"];
    for (const char* command : {"back", "wait 1", "community choose owls", "play 3"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    const int wins = drive("community")["active"]["wins"];
    const int pieces = drive("puzzles")["earned"];
    // The next day's first round is lost by the user's side.
    ASSERT_TRUE(drive("clock 86400")["ok"]);
    drive("wait 2");
    const json played = drive("play 1");
    ASSERT_TRUE(played["ok"]) << played;
    ASSERT_EQ(played["rounds"].size(), 1u);
    ASSERT_EQ(played["rounds"][0]["points"], json::parse("[0, 2]")) << played["rounds"][0];
    EXPECT_EQ(drive("community")["active"]["wins"], wins + 1);
    EXPECT_EQ(drive("puzzles")["earned"], pieces + 1);
    for (const char* command : {"show communityChoice", "wait 2"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    EXPECT_TRUE(ShowsText(drive("ui"),
                          "Every round you finish adds to your side's total. Each tier reached unlocks new looks for "
                          "the table."))
        << drive("ui")["texts"];
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

}  // namespace
