// The memory game's card atlas, through the driver: rendered ahead and saved once a brain-training
// week runs, not at a start without one, and made by the game itself when it opens before that.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "scenarios/DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;

namespace {

bool HasMemoryAtlas(const std::filesystem::path& data) {
    return std::filesystem::exists(data / "CardAtlasMemory.png") &&
           std::filesystem::exists(data / "CardAtlasMemory.dat");
}

TEST(MemoryAtlasAhead, AStartBeforeTheWeekLeavesItToTheGameWhichMakesItAsItOpens) {
    TempFolder data;
    // A Saturday: the week starts on Tuesday.
    DriveSession drive(data.path(), {"--dormant", "brain"});
    ASSERT_TRUE(drive("wait 2")["ok"]);
    ASSERT_TRUE(drive("brain")["active"].is_null());
    EXPECT_FALSE(HasMemoryAtlas(data.path()));
    // Opened first thing: every card finds its picture, and the atlas is kept for the next time.
    ASSERT_TRUE(drive("memory play")["ok"]);
    ASSERT_TRUE(drive("wait 3")["ok"]);
    const json memory = drive("memory");
    ASSERT_TRUE(memory["ok"]) << memory;
    EXPECT_TRUE(HasMemoryAtlas(data.path()));
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

TEST(MemoryAtlasAhead, TheWeekStartingRendersItAheadAndARestartFindsIt) {
    TempFolder data;
    {
        DriveSession drive(data.path(), {"--dormant", "brain", "--date", "2026-02-02T23:58:00"});
        ASSERT_TRUE(drive("wait 2")["ok"]);
        EXPECT_FALSE(HasMemoryAtlas(data.path()));
        ASSERT_TRUE(drive("clock 180")["ok"]);
        ASSERT_TRUE(drive("wait 2")["ok"]);
        ASSERT_FALSE(drive("brain")["active"].is_null());
        EXPECT_TRUE(HasMemoryAtlas(data.path()));
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
    const auto written = std::filesystem::last_write_time(data.path() / "CardAtlasMemory.png");
    // A start inside the week reads the file the first one saved.
    DriveSession drive(data.path(), {"--dormant", "brain", "--date", "2026-02-03T12:00:00"});
    ASSERT_TRUE(drive("wait 2")["ok"]);
    EXPECT_EQ(std::filesystem::last_write_time(data.path() / "CardAtlasMemory.png"), written);
    ASSERT_TRUE(drive("memory play")["ok"]);
    ASSERT_TRUE(drive("wait 3")["ok"]);
    EXPECT_EQ(std::filesystem::last_write_time(data.path() / "CardAtlasMemory.png"), written);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

}  // namespace
