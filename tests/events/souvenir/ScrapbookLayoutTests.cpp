// The souvenir map's scrapbook as its shipped layouts place it in squarer upright windows.
#include <string>

#include "events/souvenir/map/KivoTravelSouvenirEventsHubSagaMapScreenController.h"
#include "events/souvenir/scrapbook/KivoTravelSouvenirEventsHubSagaMapScreenElements.h"
#include "events/souvenir/scrapbook/KivoTravelSouvenirScrapbookElements.h"
#include "support/ViewStackFixture.h"

using ScrapbookLayout = ViewStackFixture;

namespace {
// In a square or 3:4 window the page, scaled to the window's width, ran up over the map's title, its
// countdown and the experience band; there it stands between the header and the footer.
TEST_F(ScrapbookLayout, InASquarerUprightWindowThePageStandsBetweenTheHeaderAndTheFooter) {
    struct Shape {
        int w, h;
    };
    for (const Shape& s : {Shape{720, 720}, Shape{600, 800}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Window(s.w, s.h);
        auto* screen = ui->InstantiateMultiLayoutUI<KivoTravelSouvenirEventsHubSagaMapScreenController>(
            "events/maps/screens/SouvenirMapScreen");
        ASSERT_TRUE(screen);
        auto* shown =
            dynamic_cast<KivoTravelSouvenirEventsHubSagaMapScreenElements*>(screen->currentlyDisplayedElement());
        ASSERT_TRUE(shown);
        Canvas::UpdateAll(0, 0, true);
        shown->CreateScrapbook(1);
        KivoTravelSouvenirScrapbookElements* scrapbook = shown->scrapbookInstance();
        ASSERT_TRUE(scrapbook && scrapbook->scrapbookImageRectTransform);
        scrapbook->node().SetActive(true);
        Canvas::UpdateAll(0, 0, true);
        scrapbook->UpdateSizing();
        Canvas::UpdateAll(0, 0, true);
        const auto page = scrapbook->scrapbookImageRectTransform->GetWorldCorners();
        Node* header = shown->node().Find("header");
        Node* footer = shown->node().Find("footer");
        ASSERT_TRUE(header && footer);
        EXPECT_LE(page[1].y, Corners(header)[0].y) << "the page's top under the header";
        EXPECT_GE(page[0].y, Corners(footer)[1].y) << "the page's foot above the footer";
        Destroy(&screen->node());
    }
}
}  // namespace
