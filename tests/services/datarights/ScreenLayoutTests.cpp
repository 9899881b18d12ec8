// The data-rights screens' shipped layouts at the upright window shapes they are picked for.
#include <string>

#include "engine/scene/Node.h"
#include "services/datarights/screens/KivoUserDataRightsConfirmationController.h"
#include "support/ViewStackFixture.h"

using DataRightsScreenLayout = ViewStackFixture;

// The shield heads the request on the confirmation screen; in a squarer window the phone's shield,
// placed from the top, came down over the words placed from the middle.
TEST_F(DataRightsScreenLayout, TheConfirmationsShieldStandsAboveTheRequest) {
    struct Shape {
        int w, h;
    };
    for (const Shape& s : {Shape{540, 960}, Shape{360, 640}, Shape{720, 720}, Shape{600, 800}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Window(s.w, s.h);
        auto* screen = ui->InstantiateMultiLayoutUI<KivoUserDataRightsConfirmationController>(
            "services/datarights/screens/Confirmation");
        ASSERT_NE(screen, nullptr);
        KivoUserDataRightsConfirmationElements* shown = screen->currentlyDisplayedElement();
        ASSERT_NE(shown, nullptr);
        Canvas::UpdateAll(0, 0, true);
        Node* band = shown->node().Find("panel/band");
        Node* shield = shown->node().Find("panel/emblem");
        Node* words = shown->node().Find("panel/main");
        ASSERT_TRUE(band && shield && words);
        EXPECT_LT(Corners(shield)[1].y, Corners(band)[0].y) << "the shield under the title band";
        EXPECT_GT(Corners(shield)[0].y, Corners(words)[1].y) << "the shield's foot above the request's box";
        Destroy(&screen->node());
    }
}
