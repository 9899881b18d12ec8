// The toolbar's tray of other games as a user sees it through the driver, with every switched-off feature
// laid: its promotions stand clear of the feature buttons on the toolbar in windows of every shape, and on a
// tablet held sideways, where those buttons stand beside it, it keeps to the toolbar, clear of the side seats.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "DriveSession.h"
#include "ScenarioFolder.h"
#include "ScreenArea.h"

using nlohmann::json;
using scenario::Area;
using scenario::AreaOf;
using scenario::DriveSession;
using scenario::Show;

namespace {

class CrossPromoTrayLooks : public scenario::ScenarioFolder {
  protected:
    CrossPromoTrayLooks() : ScenarioFolder("crosspromo-tray-looks") {}
};

TEST_F(CrossPromoTrayLooks, ThePromotionsStandClearOfTheFeatureButtonsAndOnATabletOfTheSideSeats) {
    struct Case {
        std::vector<std::string> window;
        bool tabletSideways;
    };
    const std::vector<Case> cases{{{"--window", "540x960"}, false},
                                  {{"--window", "960x540"}, false},
                                  {{"--window", "768x1024", "--tablet"}, false},
                                  {{"--window", "1024x768", "--tablet"}, true},
                                  {{"--window", "1280x800", "--tablet"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(scenario::ShapeName(c.window));
        std::filesystem::remove_all(dir);
        std::vector<std::string> options = c.window;
        options.insert(options.end(), {"--dormant", "all"});
        DriveSession drive(dir, options);
        ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
        ASSERT_TRUE(drive("pages")["ok"].get<bool>());
        const json shown = drive("show crossPromoTray");
        ASSERT_TRUE(shown["ok"].get<bool>()) << shown;
        // The seats come to their places while the tray opens.
        ASSERT_TRUE(drive("wait 2")["ok"].get<bool>());
        // The first page's promotions, as the tray lays them out open.
        std::vector<Area> promotions;
        const json ui = drive("ui");
        for (const json& b : ui["buttons"])
            for (const char* node : {"p1", "p2", "p3", "p4", "p5"})
                if (b["node"] == node) promotions.push_back(AreaOf(b["rect"]));
        ASSERT_EQ(promotions.size(), 5u) << ui;
        const json table = drive("table");
        ASSERT_TRUE(table["ok"].get<bool>()) << table;
        const json& places = table["places"];
        std::vector<std::pair<std::string, Area>> keep;
        for (const auto& [name, rect] : places["features"].items())
            if (!rect.is_null()) keep.emplace_back(name, AreaOf(rect));
        ASSERT_FALSE(keep.empty()) << "no feature button stands on the toolbar";
        if (c.tabletSideways)
            for (int seat : {1, 3}) keep.emplace_back("seat " + std::to_string(seat), AreaOf(places["seats"][seat]));
        for (const Area& p : promotions)
            for (const auto& [name, area] : keep)
                EXPECT_FALSE(p.Meets(area)) << Show(p) << " over " << name << Show(area);
    }
}

}  // namespace
