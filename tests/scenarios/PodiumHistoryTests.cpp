// The race history's sample chart, scrolled to its end, shows every place whole: the place its line
// leads in from stands inside the chart with its label, as the statistics below it stand inside theirs.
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

class PodiumHistory : public scenario::ScenarioFolder {
  protected:
    PodiumHistory() : ScenarioFolder("podium-history") {}
};

}  // namespace

TEST_F(PodiumHistory, EveryPlaceOfTheChartStandsWholeInsideIt) {
    const std::vector<std::vector<std::string>> devices{
        {"--window", "540x960"}, {"--window", "960x540"}, {"--window", "1024x768", "--tablet"}};
    for (const auto& device : devices) {
        SCOPED_TRACE(device[1]);
        fs::remove_all(dir);
        std::vector<std::string> options{"--dormant", "dynamic"};
        options.insert(options.end(), device.begin(), device.end());
        DriveSession drive(dir, options);
        for (const char* step : {"wait 1", "network on", "wait 2", "show podiumHistory", "wait 2"})
            ASSERT_TRUE(drive(step)["ok"].get<bool>()) << step;
        const json ui = drive("ui");
        const json* statistic = nullptr;
        std::vector<const json*> places;
        for (const json& t : ui["texts"]) {
            const std::string text = t["text"];
            if (text == "Races finished") statistic = &t;
            for (const char* place : {"1st", "2nd", "3rd", "4th", "5th"})
                if (text == place) places.push_back(&t);
        }
        ASSERT_TRUE(statistic) << ui["texts"];
        ASSERT_EQ(places.size(), 5u) << ui["texts"];
        const int left = (*statistic)["rect"][0].get<int>();
        for (const json* place : places) EXPECT_GE((*place)["rect"][0].get<int>(), left) << *place;
    }
}
