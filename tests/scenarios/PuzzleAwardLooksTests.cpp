// The finished picture's award as a user sees it through the driver: its title stands on the felt between the
// top bar and the picture, in every window shape, clear of the table's gold rim, the bar and the picture itself.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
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

class PuzzleAwardLooks : public scenario::ScenarioFolder {
  protected:
    PuzzleAwardLooks() : ScenarioFolder("puzzle-award-looks", {"shots"}) {}
};

// The felt is green throughout; the rim's gold and the bar's ink are not, and the title's white and its blends
// with the felt either stay green or come out light.
bool OffTheFelt(Color32 c) {
    const bool light = std::min({c.r, c.g, c.b}) > 180;
    return !light && (c.r > c.g + 16 || c.b > c.g + 16);
}

TEST_F(PuzzleAwardLooks, TheFinishedPicturesTitleStandsOnTheFeltAboveThePicture) {
    std::vector<std::vector<std::string>> shapes = scenario::EveryScreenShape();
    shapes.push_back({"--window", "720x720"});
    shapes.push_back({"--window", "360x640"});
    for (const std::vector<std::string>& shape : shapes) {
        SCOPED_TRACE(scenario::ShapeName(shape));
        std::vector<std::string> options{"--dormant", "puzzles"};
        options.insert(options.end(), shape.begin(), shape.end());
        fs::remove_all(dir / "data");
        DriveSession drive(dir / "data", options);
        ASSERT_TRUE(drive("wait 1")["ok"].get<bool>());
        const json shown = drive("show puzzleAward complete");
        ASSERT_TRUE(shown["ok"].get<bool>()) << shown;
        ASSERT_TRUE(shown.contains("title") && shown.contains("picture")) << shown;
        const Area title = AreaOf(shown["title"]), picture = AreaOf(shown["picture"]);
        EXPECT_LE(title.bottom, picture.top) << "the title " << Show(title) << " over the picture " << Show(picture);
        const std::string shot = (dir / "shots" / "award.png").string();
        ASSERT_TRUE(drive("shot " + shot)["ok"].get<bool>());
        const Shared<Texture> seen = Texture::Load(shot);
        ASSERT_TRUE(seen);
        int off = 0;
        for (int y = std::max(title.top, 0); y < std::min(title.bottom, seen->height()); ++y)
            for (int x = std::max(title.left, 0); x < std::min(title.right, seen->width()); ++x)
                off += OffTheFelt(seen->GetPixel32(x, seen->height() - 1 - y));
        EXPECT_EQ(off, 0) << "pixels of the rim or the bar under the title " << Show(title);
    }
}

}  // namespace
