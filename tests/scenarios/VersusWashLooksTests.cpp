// The dark wash a league match opens with, as a user sees it through the driver: it lies behind the partnerships,
// so that the score boxes they gather in read as they do once it has gone.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "ScenarioFolder.h"
#include "ScreenArea.h"
#include "engine/render/Texture.h"

namespace fs = std::filesystem;
using nlohmann::json;
using scenario::Area;
using scenario::AreaOf;
using scenario::DriveSession;
using scenario::Show;

namespace {

class VersusWash : public scenario::ScenarioFolder {
  protected:
    VersusWash() : ScenarioFolder("versus-wash", {"shots"}) {}
};

// The mean brightness of an area of a picture, its rows counted from the top.
double Brightness(const Texture& picture, const Area& a) {
    double sum = 0;
    int count = 0;
    for (int y = std::max(a.top, 0); y < std::min(a.bottom, picture.height()); ++y)
        for (int x = std::max(a.left, 0); x < std::min(a.right, picture.width()); ++x, ++count) {
            const Color32 c = picture.GetPixel32(x, picture.height() - 1 - y);
            sum += c.r + c.g + c.b;
        }
    return count ? sum / (3.0 * count) : 0.0;
}

// A first start's game is a league match. The partnerships wait in their boxes under the wash until they fly to
// their seats at 1.8 s; the wash fades when the first round starts. The table around the boxes stays darker.
TEST_F(VersusWash, TheScoreBoxesStandOverIt) {
    const std::vector<std::vector<std::string>> windows{
        {"--window", "540x960"}, {"--window", "960x540"}, {"--window", "1024x768", "--tablet"}};
    for (const std::vector<std::string>& window : windows) {
        SCOPED_TRACE(window[1]);
        const fs::path data = dir / "data", during = dir / "shots" / "during.png", after = dir / "shots" / "after.png";
        fs::remove_all(data);
        DriveSession drive(data, window);
        ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
        ASSERT_TRUE(drive("pages")["ok"].get<bool>());
        ASSERT_TRUE(drive("leagues")["leagueGame"].get<bool>());
        ASSERT_TRUE(drive("wait 1")["ok"].get<bool>());
        const json then = drive("table")["places"];
        ASSERT_TRUE(drive("shot " + during.string())["ok"].get<bool>());
        ASSERT_TRUE(drive("wait 6")["ok"].get<bool>());
        const json now = drive("table")["places"];
        ASSERT_TRUE(drive("shot " + after.string())["ok"].get<bool>());
        ASSERT_EQ(then["boxes"], now["boxes"]);
        ASSERT_EQ(then["boxes"].size(), 2u) << then["boxes"];
        const Shared<Texture> first = Texture::Load(during.string()), last = Texture::Load(after.string());
        ASSERT_TRUE(first && last);
        for (const json& box : then["boxes"]) {
            const Area a = AreaOf(box);
            const double washed = Brightness(*first, a), clear = Brightness(*last, a);
            EXPECT_NEAR(washed, clear, 0.1 * clear) << "the box " << Show(a) << " under the wash";
        }
        // The wash is up meanwhile: the felt inside the rim reads darker.
        const Area rim = AreaOf(then["rim"]);
        const Area middle{rim.left + (rim.right - rim.left) / 3, rim.top + (rim.bottom - rim.top) / 3,
                          rim.right - (rim.right - rim.left) / 3, rim.top + (rim.bottom - rim.top) / 2};
        EXPECT_LT(Brightness(*first, middle), 0.9 * Brightness(*last, middle)) << "the felt " << Show(middle);
    }
}

// The shade the table takes while the bids go round lies on the table's own canvas, beneath every screen: a
// map that covers the table then shows none of it, as it shows none once the tricks are under way.
TEST_F(VersusWash, AMapOpenedWhileTheBidsGoRoundLiesOverNoShadeOfTheTable) {
    const fs::path data = dir / "data", bidding = dir / "shots" / "bidding.png", tricks = dir / "shots" / "tricks.png";
    fs::remove_all(data);
    DriveSession drive(data, {"--window", "540x960", "--dormant", "holiday"});
    ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
    ASSERT_TRUE(drive("pages")["ok"].get<bool>());
    ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
    const std::string before = drive("table")["phase"].get<std::string>();
    ASSERT_TRUE(before == "Dealing" || before == "Bidding") << before;
    ASSERT_TRUE(drive("show holidayMap")["ok"].get<bool>());
    ASSERT_TRUE(drive("wait 3")["ok"].get<bool>());
    ASSERT_TRUE(drive("shot " + bidding.string())["ok"].get<bool>());
    // Back through the events hub to the table, and the map again once the tricks have begun.
    ASSERT_TRUE(drive("back")["ok"].get<bool>());
    ASSERT_TRUE(drive("wait 2")["ok"].get<bool>());
    ASSERT_TRUE(drive("back")["ok"].get<bool>());
    ASSERT_TRUE(drive("wait 12")["ok"].get<bool>());
    ASSERT_EQ(drive("table")["phase"].get<std::string>(), "TrickTaking");
    ASSERT_TRUE(drive("show holidayMap")["ok"].get<bool>());
    ASSERT_TRUE(drive("wait 3")["ok"].get<bool>());
    ASSERT_TRUE(drive("shot " + tricks.string())["ok"].get<bool>());
    EXPECT_TRUE(drive("errors")["errors"].empty());
    const Shared<Texture> first = Texture::Load(bidding.string()), last = Texture::Load(tricks.string());
    ASSERT_TRUE(first && last);
    // The map's middle, between its header and its footer.
    const Area middle{120, 300, 420, 600};
    EXPECT_NEAR(Brightness(*first, middle), Brightness(*last, middle), 0.03 * Brightness(*last, middle))
        << "the map's middle " << Show(middle);
}

}  // namespace
