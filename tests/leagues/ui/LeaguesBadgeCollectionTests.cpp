// The full-screen badge collection's layouts at the upright shapes. It is made once and kept: a
// showing must leave every layout, not only the one on screen, where its presentation ends, so that
// a turn of the device while it is up never brings in a layout an earlier dismissal slid away.
#include "support/ViewStackFixture.h"

#include <string>

#include "engine/scene/Transform.h"
#include "leagues/ui/badges/TavoLeaguesBadgeCollectionController.h"

namespace {

class LeaguesBadgeCollectionTest : public ViewStackFixture {};

TEST_F(LeaguesBadgeCollectionTest, ATurnWhileShownBringsInALayoutThatAnEarlierDismissalSlidAway) {
    auto* collection =
        ui->InstantiateMultiLayoutUI<TavoLeaguesBadgeCollectionController>("leagues/badges/BadgeCollection");
    ASSERT_TRUE(collection);
    collection->node().SetActive(false);
    Ref<TavoLeaguesBadgeCollectionElementsBase> upright(collection->currentlyDisplayedElement());
    ASSERT_TRUE(upright && upright->GetPresentationTarget());
    const Vector3 rest = upright->GetPresentationTarget()->localPosition();

    ui->ShowView(collection);
    Tick(1);
    ui->DismissView(collection);
    Tick(1);
    ASSERT_NE(upright->GetPresentationTarget()->localPosition(), rest) << "the dismissal slid it away";

    // Turned while closed (as the leagues UI manager passes it on), then shown on its side.
    Camera::SetScreenSize(1280, 720);
    ui->DoUpdate({});
    collection->HandleScreenSizeChanged(KivoUIManagerBase::currentLayout());
    ASSERT_NE(collection->currentlyDisplayedElement(), upright.get());
    ui->ShowView(collection);
    Tick(1);

    // Turned back while it is up: the upright layout comes in where the shown one stood.
    Camera::SetScreenSize(720, 1280);
    Tick(0.1f);
    ASSERT_EQ(collection->currentlyDisplayedElement(), upright.get());
    EXPECT_EQ(upright->GetPresentationTarget()->localPosition(), rest);
}

// The months stand above the league points at the foot at every upright shape; in a squarer window
// the phone's four rows of three ran down over them.
TEST_F(LeaguesBadgeCollectionTest, TheMonthsEndAboveTheLeaguePointsAtTheFoot) {
    struct Shape {
        int w, h;
    };
    for (const Shape& s : {Shape{540, 960}, Shape{360, 640}, Shape{720, 720}, Shape{600, 800}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Window(s.w, s.h);
        auto* collection =
            ui->InstantiateMultiLayoutUI<TavoLeaguesBadgeCollectionController>("leagues/badges/BadgeCollection");
        ASSERT_TRUE(collection);
        TavoLeaguesBadgeCollectionElementsBase* shown = collection->currentlyDisplayedElement();
        ASSERT_TRUE(shown);
        Canvas::UpdateAll(0, 0, true);
        Node* grid = shown->node().Find("panel/grid");
        Node* points = shown->node().Find("panel/lifetime");
        ASSERT_TRUE(grid && points);
        EXPECT_GT(Corners(grid)[0].y, Corners(points)[1].y) << "the grid's foot above the points";
        Destroy(&collection->node());
    }
}
}  // namespace
