// The hint banner stands in the top bar, between the bar's corner buttons, after the window was resized
// to other shapes and back before the banner came in: a resize swaps the bar for another layout's, and a
// banner put back while the new bar was still being laid out would stay on the table.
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

class HintBannerResize : public scenario::ScenarioFolder {
  protected:
    HintBannerResize() : ScenarioFolder("hint-resize") {}
};

TEST_F(HintBannerResize, TheHintStandsInTheTopBarAfterTheWindowWasResized) {
    struct Case {
        std::string window;
        std::vector<std::string> resizes;
    };
    const std::vector<Case> cases{
        {"540x960", {"resize 960 540", "resize 540 960"}},
        {"540x960", {"resize 1280 720"}},
        {"540x960", {"resize 360 640"}},
        {"960x540", {"resize 540 960", "resize 1280 720", "resize 360 640"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window + " then " + c.resizes.back());
        fs::remove_all(dir);
        DriveSession drive(dir, {"--window", c.window});
        ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
        ASSERT_TRUE(drive("pages")["ok"].get<bool>());
        // The resizes come before the banner does, a few seconds into the user's turn.
        for (const std::string& resize : c.resizes) {
            ASSERT_TRUE(drive(resize)["ok"].get<bool>());
            ASSERT_TRUE(drive("wait 0.5")["ok"].get<bool>());
        }
        ASSERT_TRUE(drive("wait 14")["ok"].get<bool>());
        const json ui = drive("ui");
        const json* banner = nullptr;
        for (const json& t : ui["texts"])
            if (t["text"].get<std::string>() == "You can play any card.") banner = &t;
        ASSERT_NE(banner, nullptr) << ui["texts"];
        const json* corner = nullptr;
        for (const json& b : ui["buttons"])
            if (b["node"].get<std::string>() == "settings") corner = &b;
        ASSERT_NE(corner, nullptr) << ui["buttons"];
        // The bar's band is the height of its corner buttons; the banner's middle lies in it, and the
        // banner lies between them.
        const json &text = (*banner)["rect"], &button = (*corner)["rect"];
        const int middle = text[1].get<int>() + text[3].get<int>() / 2;
        EXPECT_GE(middle, button[1].get<int>()) << text << " under " << button;
        EXPECT_LE(middle, button[1].get<int>() + button[3].get<int>()) << text << " under " << button;
        EXPECT_LE(text[0].get<int>() + text[2].get<int>(), button[0].get<int>()) << text << " over " << button;
    }
}

}  // namespace
