// The sponsor features and the community event in whole runs: an ad that fills an empty slot must
// not hold up the next deal, and the prompts that only come at some moments of an event do come.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "DriveSession.h"
#include "support/Testing.h"

namespace fs = std::filesystem;
using nlohmann::json;
using scenario::DriveSession;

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

}  // namespace
