// The custom-photo preview's shipped layouts at the upright window shapes they are picked for.
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Node.h"
#include "support/ViewStackFixture.h"
#include "ui/customise/KivoCustomImagePreview.h"

using PhotoPreviewLayout = ViewStackFixture;

namespace {
bool Overlap(const std::array<Vector3, 4>& a, const std::array<Vector3, 4>& b) {
    return a[0].x < b[2].x && b[0].x < a[2].x && a[0].y < b[2].y && b[0].y < a[2].y;
}
}  // namespace

// The hint, the two framed screens with their captions and the buttons each keep their own room; in a
// squarer window the phone's stacked frames ran over the hint, each other's captions and the buttons.
TEST_F(PhotoPreviewLayout, TheFramesTheirCaptionsTheHintAndTheButtonsNeverOverlap) {
    struct Shape {
        int w, h;
    };
    for (const Shape& s : {Shape{540, 960}, Shape{360, 640}, Shape{720, 720}, Shape{600, 800}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Window(s.w, s.h);
        auto* preview =
            ui->InstantiateMultiLayoutUI<KivoCustomImagePreviewController>("ui/customise/CustomImagePreview");
        ASSERT_NE(preview, nullptr);
        KivoCustomImagePreviewElements* shown = preview->currentlyDisplayedElement();
        ASSERT_NE(shown, nullptr);
        shown->SetAspectRatioForPreviews();
        Canvas::UpdateAll(0, 0, true);
        std::vector<std::pair<std::string, Node*>> parts;
        for (const char* path : {"panel/hint", "panel/portraitBox/portrait/edge", "panel/portraitBox/portrait/caption",
                                 "panel/landscapeBox/landscape/edge", "panel/landscapeBox/landscape/caption",
                                 "panel/cancel", "panel/accept"}) {
            Node* n = shown->node().Find(path);
            ASSERT_TRUE(n) << path;
            parts.emplace_back(path, n);
        }
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(Overlap(Corners(parts[i].second), Corners(parts[j].second)))
                    << parts[i].first << " and " << parts[j].first;
        Destroy(&preview->node());
    }
}
