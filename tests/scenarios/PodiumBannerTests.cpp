// The podium race's banner on a league game's results stands under the results panel: the panel's
// buttons stay clear of it and can be tapped, its texts read, and sideways on a phone there is no banner.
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
const json* ButtonNamed(const json& ui, const std::string& node) {
    for (const json& b : ui["buttons"])
        if (b["node"] == node) return &b;
    return nullptr;
}

class PodiumBanner : public scenario::ScenarioFolder {
  protected:
    PodiumBanner() : ScenarioFolder("podium-banner") {}
};
}  // namespace

TEST_F(PodiumBanner, StandsUnderTheResultsAndLeavesTheirButtonsFree) {
    struct Device {
        std::vector<std::string> options;
        int height;
        bool banner;
    };
    const std::vector<Device> devices{{{"--window", "540x960"}, 960, true},
                                      {{"--window", "1024x768", "--tablet"}, 768, true},
                                      {{"--window", "960x540"}, 540, false}};
    for (const Device& device : devices) {
        SCOPED_TRACE(device.options[1]);
        fs::remove_all(dir);
        std::vector<std::string> options{"--dormant", "dynamic"};
        options.insert(options.end(), device.options.begin(), device.options.end());
        DriveSession drive(dir, options);
        for (const char* step : {"wait 1", "network on", "wait 4", "pages", "wait 6"})
            ASSERT_TRUE(drive(step)["ok"].get<bool>()) << step;
        const json shown = drive("show podiumBanner");
        ASSERT_TRUE(shown["ok"].get<bool>()) << shown;
        EXPECT_EQ(shown["shown"], device.banner) << shown;
        ASSERT_TRUE(drive("wait 4")["ok"].get<bool>());
        const json ui = drive("ui");
        const json* next = ButtonNamed(ui, "next");
        ASSERT_TRUE(next) << ui["buttons"];
        const json* banner = ButtonNamed(ui, "target");
        ASSERT_EQ(banner != nullptr, device.banner) << ui["buttons"];
        if (banner) {
            const auto& b = (*banner)["rect"];
            const auto& n = (*next)["rect"];
            EXPECT_GE(b[1].get<int>(), n[1].get<int>() + n[3].get<int>()) << "the banner rises over the panel";
            EXPECT_LE(b[1].get<int>() + b[3].get<int>(), device.height) << "the banner runs off the screen";
            // Drawn small under the panel, its places, names and crowns must still read.
            auto within = [&b](const json& r) {
                return r[0].get<int>() >= b[0].get<int>() && r[1].get<int>() >= b[1].get<int>() &&
                       r[0].get<int>() + r[2].get<int>() <= b[0].get<int>() + b[2].get<int>() &&
                       r[1].get<int>() + r[3].get<int>() <= b[1].get<int>() + b[3].get<int>();
            };
            int inside = 0;
            for (const json& t : ui["texts"]) {
                if (!within(t["rect"])) continue;
                ++inside;
                EXPECT_GE(t["size"].get<double>(), 52.0) << t;
            }
            EXPECT_EQ(inside, 9) << "three stands of place, name and crowns: " << ui["texts"];
        }
        // The driver refuses a tap on a button that something covers.
        EXPECT_TRUE(drive("tap next")["ok"].get<bool>());
    }
}
