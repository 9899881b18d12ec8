// The brain-training event's memory game through the driver: the pairs a player finds, and the memory
// points they earn, outlive a run that is killed before anything else saves.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "DriveSession.h"
#include "support/Testing.h"

namespace fs = std::filesystem;
using nlohmann::json;
using scenario::DriveSession;

namespace {

// Pairs found, then the run killed: the points and the pairs come back with the game, which goes on
// from them; a game finished before a kill does not come back half played.
TEST(BrainMemoryScenario, PairsFoundBeforeAKillAreKeptWithTheirPoints) {
    TempFolder folder;
    const fs::path data = folder.path() / "run";
    fs::create_directories(data);
    // A Tuesday, the event's first day.
    DriveSession drive(data, {"--dormant", "brain", "--date", "2026-12-22T13:00:00"});
    for (const char* command : {"wait 5", "pages", "wait 3", "memory play", "wait 3"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    ASSERT_TRUE(drive("memory")["inProgress"]);
    ASSERT_EQ(drive("memory pairs 3")["found"], 3);
    drive("wait 3");
    ASSERT_EQ(drive("brain")["active"]["miniGamePoints"], 3);

    ASSERT_TRUE(drive("crash")["ok"]);
    drive("wait 5");
    EXPECT_EQ(drive("brain")["active"]["miniGamePoints"], 3) << "the points went with the run";
    const json kept = drive("memory");
    EXPECT_TRUE(kept["inProgress"]);
    EXPECT_EQ(kept["pairs"], 3) << "the pairs went with the run";

    // The rest of the game, then another kill: the first tier's meter full (six points), and no game
    // left half played.
    ASSERT_TRUE(drive("memory play")["ok"]);
    drive("wait 3");
    ASSERT_EQ(drive("memory pairs 9")["found"], 9);
    drive("wait 5");
    ASSERT_EQ(drive("brain")["active"]["miniGamePoints"], 6);
    ASSERT_TRUE(drive("crash")["ok"]);
    drive("wait 5");
    EXPECT_EQ(drive("brain")["active"]["miniGamePoints"], 6);
    EXPECT_FALSE(drive("memory")["inProgress"]) << "the finished game came back as one still to play";
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

}  // namespace
