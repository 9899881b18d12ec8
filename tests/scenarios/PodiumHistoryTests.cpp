// The race history's sample chart, scrolled to its end, shows every place whole: the place its line
// leads in from stands inside the chart with its label, as the statistics below it stand inside theirs;
// and the sentence over the sample, before any race is finished, keeps below its line's places.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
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

/// The history page's texts as a first-time user sees them on `device`.
json HistoryTexts(const fs::path& dir, const std::vector<std::string>& device) {
    fs::remove_all(dir);
    std::vector<std::string> options{"--dormant", "dynamic"};
    options.insert(options.end(), device.begin(), device.end());
    DriveSession drive(dir, options);
    for (const char* step : {"wait 1", "network on", "wait 2", "show podiumHistory", "wait 2"}) {
        const json answer = drive(step);
        if (!answer["ok"].get<bool>()) {
            ADD_FAILURE() << step << ": " << answer;
            return json::array();
        }
    }
    return drive("ui")["texts"];
}

bool IsPlace(const std::string& text) {
    for (const char* place : {"1st", "2nd", "3rd", "4th", "5th"})
        if (text == place) return true;
    return false;
}

}  // namespace

TEST_F(PodiumHistory, EveryPlaceOfTheChartStandsWholeInsideIt) {
    const std::vector<std::vector<std::string>> devices{
        {"--window", "540x960"}, {"--window", "960x540"}, {"--window", "1024x768", "--tablet"}};
    for (const auto& device : devices) {
        SCOPED_TRACE(device[1]);
        const json texts = HistoryTexts(dir, device);
        const json* statistic = nullptr;
        std::vector<const json*> places;
        for (const json& t : texts) {
            if (t["text"] == "Races finished") statistic = &t;
            if (IsPlace(t["text"])) places.push_back(&t);
        }
        ASSERT_TRUE(statistic) << texts;
        ASSERT_EQ(places.size(), 5u) << texts;
        const int left = (*statistic)["rect"][0].get<int>();
        for (const json* place : places) EXPECT_GE((*place)["rect"][0].get<int>(), left) << *place;
    }
}

TEST_F(PodiumHistory, TheFirstTimeSentenceStandsBelowTheSampleLinesPlaces) {
    const std::vector<std::vector<std::string>> devices{{"--window", "540x960"},
                                                        {"--window", "360x640"},
                                                        {"--window", "960x540"},
                                                        {"--window", "1024x768", "--tablet"},
                                                        {"--window", "768x1024", "--tablet"}};
    for (const auto& device : devices) {
        SCOPED_TRACE(device[1]);
        const json texts = HistoryTexts(dir, device);
        const json* sentence = nullptr;
        int placesBottom = -1;
        for (const json& t : texts) {
            if (t["text"] == "Your finishing place in each race will appear here.") sentence = &t;
            if (IsPlace(t["text"]))
                placesBottom = std::max(placesBottom, t["rect"][1].get<int>() + t["rect"][3].get<int>());
        }
        ASSERT_TRUE(sentence) << texts;
        ASSERT_GE(placesBottom, 0) << texts;
        EXPECT_GE((*sentence)["rect"][1].get<int>(), placesBottom) << *sentence;
    }
}
