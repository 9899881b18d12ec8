// The table as a user sees it through the driver: a lesson text still up from the bid stands below the
// going-alone offer that follows it, on a phone and on a tablet, and again after each turn of the screen.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DriveSession.h"

namespace fs = std::filesystem;
using nlohmann::json;
using scenario::DriveSession;

namespace {

class TableLooks : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("corvane-table-looks-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        ASSERT_TRUE(fs::exists(scenario::DriverPath())) << "build corvane-drive beside the tests";
    }
    void TearDown() override { fs::remove_all(dir); }
};

struct Box {
    int top = 0, bottom = 0;
};

Box BoxOf(const json& rect) {
    const int y = rect[1].get<int>(), h = rect[3].get<int>();
    return {y, y + h};
}

TEST_F(TableLooks, ALessonTextStaysBelowTheGoingAloneOfferAsTheScreenTurns) {
    struct Device {
        const char* name;
        std::vector<std::string> options;
        std::vector<std::string> turns;
    };
    const std::vector<Device> devices{
        {"phone", {"--window", "540x960"}, {"resize 960 540", "resize 540 960"}},
        {"tablet", {"--window", "1024x768", "--tablet"}, {"resize 768 1024", "resize 1024 768"}},
    };
    for (const Device& device : devices) {
        SCOPED_TRACE(device.name);
        fs::remove_all(dir);
        DriveSession drive(dir, device.options);
        ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
        ASSERT_TRUE(drive("pages")["ok"].get<bool>());
        const json shown = drive("show tableGoingAlone");
        ASSERT_TRUE(shown["ok"].get<bool>()) << shown;
        std::vector<std::string> steps{"wait 1"};
        for (const std::string& turn : device.turns) {
            steps.push_back(turn);
            steps.push_back("wait 1");
        }
        for (const std::string& step : steps) {
            ASSERT_TRUE(drive(step)["ok"].get<bool>()) << step;
            if (step.rfind("wait", 0) != 0) continue;
            SCOPED_TRACE("after " + step);
            const json ui = drive("ui");
            // The lesson of the first bid names the upcard's suit; the offer is its header and buttons.
            const json* lesson = nullptr;
            int offerBottom = -1;
            for (const json& t : ui["texts"]) {
                const std::string text = t["text"].get<std::string>();
                if (text.find("upcard's suit") != std::string::npos) lesson = &t;
                if (text == "Play this hand alone?") offerBottom = std::max(offerBottom, BoxOf(t["rect"]).bottom);
            }
            for (const json& b : ui["buttons"])
                if (b["text"] == "No thanks" || b["text"] == "Go alone")
                    offerBottom = std::max(offerBottom, BoxOf(b["rect"]).bottom);
            ASSERT_NE(lesson, nullptr) << ui["texts"];
            ASSERT_GT(offerBottom, 0) << ui["buttons"];
            EXPECT_GE(BoxOf((*lesson)["rect"]).top, offerBottom) << (*lesson)["rect"];
        }
    }
}

}  // namespace
