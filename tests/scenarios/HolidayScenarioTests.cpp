// The holiday and brain-training events through the driver: a restore link signed with the game's
// salt reaches them through the events hub, and what it restores stays across a restart.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "support/Testing.h"
#include "util/core/KivoUtil.h"

namespace fs = std::filesystem;
using nlohmann::json;
using scenario::DriveSession;

namespace {

constexpr const char* kSalt = "weekrestore";

struct RestoreCase {
    const char* feature;
    const char* date;
    const char* command;
    const char* key;
};

void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.feature; }

// What the run logged, less the refusal of the forged link and the seasons' complaint that a restore link
// carries none of its keys.
json Errors(DriveSession& drive) {
    json errors = json::array();
    // Held by name: the loop would otherwise walk a member of a reply already gone.
    const json reply = drive("errors");
    for (const json& error : reply["errors"])
        if (const std::string text = error.get<std::string>();
            text.find("Skipping Seasons Badges Restore") == std::string::npos &&
            text.find("Data restore hash code does not match") == std::string::npos)
            errors.push_back(error);
    return errors;
}

// The restored weeks as the event's report lists them, or their number when it lists none.
json Restored(const json& report) { return report.contains("archived") ? report["archived"] : report["archives"]; }

class WeekRestoreScenario : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(WeekRestoreScenario, ASignedLinkRestoresTwoPastWeeksThatARestartKeeps) {
    const RestoreCase& c = GetParam();
    TempFolder folder;
    const fs::path settings = folder.path() / "settings.json";
    const fs::path data = folder.path() / "run";
    fs::create_directories(data);
    std::ofstream(settings) << R"({"salts":{"multiRestore":")" << kSalt << R"("}})";
    DriveSession drive(data, {"--dormant", c.feature, "--date", c.date, "--settings", settings.string()});
    for (const char* command : {"wait 5", "pages", "wait 6"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    ASSERT_EQ(drive(c.command)["archives"], 0);

    const std::string code = std::string(c.key) + ":2";
    ASSERT_TRUE(drive("link corvane://launch?mrst=" + code + "&mrsth=" + KivoUtil::CalcMD5(code + "forged"))["ok"]);
    drive("wait 1");
    EXPECT_EQ(drive(c.command)["archives"], 0) << "a link signed with another salt restores nothing";
    ASSERT_TRUE(drive("link corvane://launch?mrst=" + code + "&mrsth=" + KivoUtil::CalcMD5(code + kSalt))["ok"]);
    drive("wait 1");
    const json restored = drive(c.command);
    ASSERT_EQ(restored["archives"], 2) << restored;

    ASSERT_TRUE(drive("restart")["ok"]);
    drive("wait 3");
    const json again = drive(c.command);
    EXPECT_EQ(again["archives"], 2) << again;
    EXPECT_EQ(Restored(again), Restored(restored));
    EXPECT_EQ(Errors(drive), json::array());
}

INSTANTIATE_TEST_SUITE_P(Events, WeekRestoreScenario,
                         ::testing::Values(RestoreCase{"holiday", "2026-01-28T12:00:00", "holiday", "holiday"},
                                           RestoreCase{"brain", "2026-02-03T12:00:00", "brain", "brain"}),
                         [](const auto& info) { return std::string(info.param.feature); });

}  // namespace
