// A holiday week through the driver, as a user lives it: the week starts, won levels move the marker,
// the first badge's celebration plays its 2.85 s on the map, the blocked level waits twelve hours and
// opens by a rewarded video, everything is kept across a restart, and the week ends into an archive
// that keeps its progress.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "scenarios/DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;

namespace {

// One blocker, at level 7 (six levels apart, none from level 8 on), clear of the badge and decoration
// levels. The remote values arrive after the first start, so the week that takes them is the next one.
constexpr const char* kSettings = R"({"remoteConfig": {"saga_map_blocker_level_distance": 6,
    "saga_map_blocker_exclude_start_level": 8, "saga_map_blocker_exclude_end_level": 50}})";
constexpr int kBlockerInProgress = 1;

/// Frames of 1/60 s until the report's `key` is false, at most `seconds`; the seconds waited.
double WaitWhile(DriveSession& drive, const char* key, double seconds) {
    double waited = 0;
    while (waited < seconds && drive("holiday").value(key, false)) {
        drive("wait 0.05");
        waited += 0.05;
    }
    return waited;
}

TEST(HolidayWeekScenario, AWeekIsWonToItsBlockerOpenedByVideoKeptAcrossARestartAndArchived) {
    TempFolder data;
    const std::string settings = (data.path() / "blockers.json").string();
    std::ofstream(settings) << kSettings;
    DriveSession drive(data.path(), {"--dormant", "holiday", "--date", "2026-03-07T12:00:00", "--settings", settings});
    for (const char* command : {"wait 5", "pages"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    // Sunday 01:00: the new week starts.
    ASSERT_TRUE(drive("clock 46800")["ok"]);
    drive("wait 2");
    json report = drive("holiday");
    ASSERT_TRUE(report["ok"]) << report;
    ASSERT_TRUE(report["available"]) << report;
    ASSERT_EQ(report["active"].value("start", ""), "2026-03-08 00:00") << report;
    EXPECT_EQ(report["level"], 1);
    EXPECT_EQ(report["badge"], 0);
    EXPECT_EQ(report["blockerLevel"], 7);
    const json week = report["active"];

    // Two wins move the marker on; the third passes the first badge, whose celebration runs its
    // 2.85 s on the map.
    for (int win = 1; win <= 2; ++win) {
        report = drive("holiday win");
        EXPECT_EQ(report["level"], win + 1);
        EXPECT_TRUE(report["mapShown"]);
        drive("wait 3");
    }
    report = drive("holiday win");
    EXPECT_EQ(report["level"], 4);
    EXPECT_EQ(report["badge"], 1);
    EXPECT_TRUE(report["badgeAnimating"]) << report;
    EXPECT_NEAR(WaitWhile(drive, "badgeAnimating", 5), 2.85, 0.15);
    drive("wait 2");

    // Three more reach level 7, which waits twelve hours behind the blocker; a video opens it now.
    for (int win = 4; win <= 6; ++win) {
        report = drive("holiday win");
        EXPECT_EQ(report["level"], win + 1);
        drive("wait 3");
    }
    report = drive("holiday");
    EXPECT_EQ(report["blockerState"], kBlockerInProgress) << report;
    EXPECT_EQ(report["unblock"], "2026-03-08 13:00");
    ASSERT_TRUE(drive("holiday play")["ok"]);
    // The video counts down before it pays.
    bool collected = false;
    for (int second = 0; second < 40 && !collected; ++second) {
        drive("wait 1");
        collected = drive("tap collect")["ok"].get<bool>();
    }
    ASSERT_TRUE(collected) << "the rewarded video offered no reward";
    drive("wait 4");
    report = drive("holiday");
    // The blocker is spent (the week has no other) and level 7's deal is on the table.
    EXPECT_NE(report["blockerState"], kBlockerInProgress) << report;
    EXPECT_NE(report["blockerLevel"], 7);
    EXPECT_EQ(report["level"], 7);
    EXPECT_FALSE(report["mapShown"]);

    // A restart keeps the week, its level, badge and blocker.
    const json before = drive("holiday");
    ASSERT_TRUE(drive("restart")["ok"]);
    ASSERT_TRUE(drive("wait 3")["ok"]);
    const json after = drive("holiday");
    EXPECT_EQ(after["active"], before["active"]);
    EXPECT_EQ(after["level"], before["level"]);
    EXPECT_EQ(after["badge"], before["badge"]);
    EXPECT_EQ(after["blockerLevel"], before["blockerLevel"]);
    EXPECT_EQ(after["blockerState"], before["blockerState"]);

    // A week later the week has ended into an archive with the six levels it won.
    ASSERT_TRUE(drive("clock 604800")["ok"]);
    drive("wait 3");
    report = drive("holiday");
    ASSERT_GE(report["archives"].get<int>(), 1) << report;
    bool found = false;
    for (const json& archive : report["archived"])
        if (archive["definition"] == week["definition"]) {
            found = true;
            EXPECT_EQ(archive["progress"], 6);
        }
    EXPECT_TRUE(found) << report;
    EXPECT_NE(report["active"], week);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// A won level's objective is spent: the next level deals its own, not the won one again.
TEST(HolidayWeekScenario, EachWonLevelDealsTheNextLevelsObjective) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "holiday", "--date", "2026-03-10T12:00:00"});
    ASSERT_TRUE(drive("wait 5")["ok"]);
    const json first = drive("holiday");
    ASSERT_EQ(first["level"], 1) << first;
    ASSERT_NE(first["deal"], -1) << first;
    drive("holiday win");
    drive("wait 3");
    const json second = drive("holiday deal");
    EXPECT_EQ(second["level"], 2);
    EXPECT_FALSE(second["mapShown"]);
    EXPECT_NE(second["deal"], first["deal"]) << second;
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

}  // namespace
