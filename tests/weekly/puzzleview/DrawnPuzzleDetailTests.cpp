// The puzzle detail screen laid out from its content on every shape of window, a tablet held upright
// too: the picture, its texts and the buttons stand apart and inside the screen.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "support/DrawnScreenFixture.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "weekly/puzzles/KivoPuzzleGallery.h"

namespace {

// Builds the detail controller for one window shape, lets the canvases settle, then compares plain
// screen rectangles. DrawnScreenFixture supplies the shape as the test's parameter and the layouts
// handed to Init. ScreenRect turns a laid-out node into a rectangle, and Overlap decides whether
// two of them share any area. The order matters: Init, then the canvas update, then the reading of
// corners.
class DrawnPuzzleDetailTest : public DrawnScreenFixture {};

// Corners 0 and 2 are taken as opposite ones, the lower left and the upper right, so the size
// comes out positive for an upright node. The node must carry a RectTransform, as the result is
// used at once.
Rect ScreenRect(const Node& node) {
    const std::array<Vector3, 4> c = node.transformAs<RectTransform>()->GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// The comparisons are strict, so rectangles that merely touch count as apart: one from x 0 to 10
// and one starting at 10 fail at 10 < 10.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_P(DrawnPuzzleDetailTest, ThePictureItsTextsAndButtonsStandApartOnTheScreen) {
    auto* detail = Make<KivoPuzzleDetailController>("weekly/puzzles/Detail");
    ASSERT_TRUE(detail);
    // A named local, because Init takes its address; it lives until the test ends.
    const KivoLayout supported = Supported();
    detail->Init(&GetParam().layout, &supported);
    KivoPuzzleDetailElements* shown = detail->currentlyDisplayedElement();
    ASSERT_TRUE(shown && shown->puzzleImage && shown->puzzleTitleText && shown->puzzleMainText &&
                shown->puzzleNotificationContainer && shown->backButtonNormal && shown->playButton);
    // No frame runs between Init and the reading of corners, so the layout has to be settled by
    // hand here.
    Canvas::ForceUpdateCanvases();
    const Rect screen{0, 0, float(GetParam().width), float(GetParam().height)};
    const Rect image = ScreenRect(shown->puzzleImage->node());
    const std::vector<std::pair<const char*, Rect>> texts = {
        {"name", ScreenRect(shown->puzzleTitleText->node())},
        {"body", ScreenRect(shown->puzzleMainText->node())},
        {"reminder", ScreenRect(*shown->puzzleNotificationContainer)}};
    const std::vector<std::pair<const char*, Rect>> buttons = {{"back", ScreenRect(shown->backButtonNormal->node())},
                                                               {"play", ScreenRect(shown->playButton->node())}};
    // Half a pixel of slack absorbs rounding: on a screen 1920 wide, a right edge at 1920.4 passes
    // and one at 1920.6 does not.
    auto inside = [&](const Rect& r) {
        return r.x >= screen.x - 0.5f && r.y >= screen.y - 0.5f && r.x + r.width <= screen.width + 0.5f &&
               r.y + r.height <= screen.height + 0.5f;
    };
    EXPECT_TRUE(inside(image)) << "picture";
    for (const auto& [what, text] : texts) {
        EXPECT_TRUE(inside(text)) << what;
        EXPECT_FALSE(Overlap(image, text)) << what << " over the picture";
        for (const auto& [button, rect] : buttons) EXPECT_FALSE(Overlap(text, rect)) << what << " over " << button;
    }
    for (const auto& [button, rect] : buttons) {
        EXPECT_TRUE(inside(rect)) << button;
        EXPECT_FALSE(Overlap(image, rect)) << button << " over the picture";
    }
}

std::vector<ScreenShape> AllShapes() {
    std::vector<ScreenShape> all(std::begin(kShapes), std::end(kShapes));
    all.insert(all.end(), std::begin(kUprightTabletShapes), std::end(kUprightTabletShapes));
    return all;
}

// The shape's name becomes the end of the test's name, so names must be unique across both arrays
// and made of characters gtest accepts.
INSTANTIATE_TEST_SUITE_P(Shapes, DrawnPuzzleDetailTest, ::testing::ValuesIn(AllShapes()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
