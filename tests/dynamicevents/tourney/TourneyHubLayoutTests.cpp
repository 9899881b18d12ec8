// The tournament hub's shipped layouts at every window shape they are picked for.
#include <string>

#include "dynamicevents/tourney/ui/TavoTimedTourneyScreenController.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "support/ViewStackFixture.h"

using TourneyHubLayout = ViewStackFixture;

// The glow round the trophy rises highest of the bracket; drawn over the header band it shows as an
// olive notch under the title.
TEST_F(TourneyHubLayout, TheTrophysGlowStaysBelowTheHeaderBand) {
    auto* scaler = ui->node().AddComponent<CanvasScaler>();
    struct Shape {
        int w, h;
    };
    for (const Shape& s : {Shape{540, 960}, Shape{960, 540}, Shape{1024, 768}, Shape{720, 720}, Shape{360, 640}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Camera::SetScreenSize(s.w, s.h);
        KivoUIManagerBase::ResetTabletCheck();
        ui->CheckCurrentLayout();
        ui->UpdateCanvasScaler(*scaler);
        auto* screen = ui->InstantiateMultiLayoutUI<TavoTimedTourneyScreenController>("dynamicevents/tourney/Screen");
        ASSERT_NE(screen, nullptr);
        TavoTimedTourneyScreenElement* element = screen->currentlyDisplayedElement();
        ASSERT_NE(element, nullptr);
        Canvas::UpdateAll(0, 0, true);
        Node* band = element->node().Find("target/header/band");
        Node* glow = element->node().Find("target/bracket/shine");
        ASSERT_TRUE(band && glow);
        const float bandBottom = band->transformAs<RectTransform>()->GetWorldCorners()[0].y;
        const float glowTop = glow->transformAs<RectTransform>()->GetWorldCorners()[1].y;
        EXPECT_LT(glowTop, bandBottom) << "the glow's top " << glowTop << ", the band's foot " << bandBottom;
        Destroy(&screen->node());
    }
}
