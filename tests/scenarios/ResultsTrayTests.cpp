// The promotions tray under a finished game's results leaves the way on reachable: a tap on Continue
// closes the results, on a phone held upright and on a tablet, where the tray opens.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "ScenarioFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;
using scenario::DriveSession;

namespace {

class ResultsTray : public scenario::ScenarioFolder {
  protected:
    ResultsTray() : ScenarioFolder("results-tray") {}
};

}  // namespace

TEST_F(ResultsTray, ContinueStaysReachableWithTheTrayOpen) {
    const std::vector<std::vector<std::string>> devices{{"--window", "540x960"}, {"--window", "1024x768", "--tablet"}};
    for (const auto& options : devices) {
        SCOPED_TRACE(options[1]);
        fs::remove_all(dir);
        DriveSession drive(dir, options);
        ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
        ASSERT_TRUE(drive("pages")["ok"].get<bool>());
        const json shown = drive("show crossPromoResultsTray");
        ASSERT_TRUE(shown["ok"].get<bool>()) << shown;
        ASSERT_TRUE(drive("wait 2")["ok"].get<bool>());
        const json before = drive("ui");
        ASSERT_TRUE(scenario::HasView(before, "CorvaneGameResultsController")) << before["views"];
        ASSERT_TRUE(scenario::HasButton(before, "Continue")) << before["buttons"];
        ASSERT_TRUE(drive("tap \"Continue\"")["ok"].get<bool>());
        ASSERT_TRUE(drive("wait 3")["ok"].get<bool>());
        EXPECT_FALSE(scenario::HasView(drive("ui"), "CorvaneGameResultsController"))
            << "the tap on Continue landed on something over it";
    }
}
