// The finished picture's two buttons as a user sees them through the driver: in every window shape they stand
// whole in the window, off the picture and its name, and off every other button on screen.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "ScenarioFolder.h"
#include "ScreenArea.h"

namespace fs = std::filesystem;
using nlohmann::json;
using scenario::Area;
using scenario::AreaOf;
using scenario::DriveSession;
using scenario::Show;

namespace {

class PuzzleOverlayLooks : public scenario::ScenarioFolder {
  protected:
    PuzzleOverlayLooks() : ScenarioFolder("puzzle-overlay-looks") {}
};

}  // namespace

// A window as wide as it is tall is the one where the picture, sized by the height, comes lowest against a strip
// set over the toolbar; a tablet held upright took the sideways layout's column over the picture's right side.
TEST_F(PuzzleOverlayLooks, TheFinishedPicturesButtonsStandClearOfThePicture) {
    std::vector<std::vector<std::string>> shapes = scenario::EveryScreenShape();
    shapes.push_back({"--window", "720x720"});
    shapes.push_back({"--window", "360x640"});
    for (const std::vector<std::string>& shape : shapes) {
        SCOPED_TRACE(scenario::ShapeName(shape));
        int width = 0, height = 0;
        ASSERT_EQ(std::sscanf(shape[1].c_str(), "%dx%d", &width, &height), 2);
        std::vector<std::string> options{"--dormant", "all"};
        options.insert(options.end(), shape.begin(), shape.end());
        fs::remove_all(dir);
        DriveSession drive(dir, options);
        ASSERT_TRUE(drive("wait 1")["ok"].get<bool>());
        const json shown = drive("show puzzleAward complete");
        ASSERT_TRUE(shown["ok"].get<bool>()) << shown;
        ASSERT_TRUE(shown.contains("picture")) << shown;
        const Area picture = AreaOf(shown["picture"]);

        const json buttons = drive("ui")["buttons"];
        std::vector<Area> ours, others;
        for (const json& b : buttons)
            (b["text"] == "Close" || b["text"] == "Try it on the table" ? ours : others).push_back(AreaOf(b["rect"]));
        ASSERT_EQ(ours.size(), 2u) << "the finished picture's buttons are not up: " << buttons;
        for (const Area& button : ours) {
            EXPECT_TRUE(button.left >= 0 && button.top >= 0 && button.right <= width && button.bottom <= height)
                << Show(button);
            EXPECT_FALSE(button.Meets(picture)) << "a button " << Show(button) << " over the picture " << Show(picture);
            for (const Area& other : others)
                EXPECT_FALSE(button.Meets(other)) << "a button " << Show(button) << " over another " << Show(other);
        }
    }
}
