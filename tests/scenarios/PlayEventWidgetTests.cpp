// The driver's play looks at a running event once a start of the app, as a curious user would: its
// widget beside the table opens the event's screen once, however many plays follow, and the timed
// event's bar likewise. Looked at again by each play, as a play began in the won round's sequences,
// the taps cut those short, which a user who plays on never does.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "DriveSession.h"
#include "ScenarioFolder.h"

using nlohmann::json;
using scenario::DriveSession;

namespace {

class PlayEventWidget : public scenario::ScenarioFolder {
  protected:
    PlayEventWidget() : ScenarioFolder("play-widget") {}

    /// Three rounds, a play each, then how often each analytics event was logged to one service.
    std::map<std::string, int> PlayThreeRounds(const char* dormant) {
        {
            DriveSession drive(dir, {"--dormant", dormant});
            for (int round = 0; round < 3; ++round) {
                const json played = drive("play 1");
                EXPECT_TRUE(played["ok"].get<bool>()) << played;
            }
        }
        std::map<std::string, int> logged;
        std::ifstream log(dir / "analytics.jsonl");
        EXPECT_TRUE(log) << "no analytics log in " << dir;
        for (std::string line; std::getline(log, line);) {
            const json entry = json::parse(line, nullptr, false);
            if (entry.is_object() && entry.value("service", "") == "treasuredata") ++logged[entry.value("event", "")];
        }
        return logged;
    }
};

}  // namespace

TEST_F(PlayEventWidget, OpensTheEventScreenOnceAStart) {
    // The first look finds the event's invitation; put off, it leaves the event's screen to the next.
    EXPECT_EQ(PlayThreeRounds("dynamic")["EventDetailOpen"], 1);
}

TEST_F(PlayEventWidget, LeavesTheWonRoundsSequencesToRunWithEveryFeatureLaid) {
    auto logged = PlayThreeRounds("all");
    EXPECT_EQ(logged["EventDetailOpen"], 1);
    // A touch during the victory's banner or its progression skips them, and says so.
    EXPECT_EQ(logged["SkipWinText"], 0);
    EXPECT_EQ(logged["SkipProgression"], 0);
}
