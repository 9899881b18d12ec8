// The how-to-play popup built from its shipped templates: fades between pages, the page counter
// and dots, the kept-open close button and its flashes, jumps, page ranges and swipes.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/views/paged/KivoFTUEHelp.h"
#include "ui/widgets/effects/KivoImageFlasher.h"

namespace {
// Runs the popup under a real UI manager, but with no main loop: the managers are updated by hand,
// and time passes only in Tick.
class PagedPopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        // Set before the popup is made, because the screen decides which of its variants are
        // created and shown.
        Camera::SetScreenSize(720, 1280);  // a phone held upright at the host-less 240 dpi
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        // Called by hand, as no scene loop does it here; the same goes for the UI manager below.
        tweens->DoFirstUpdate();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<KivoUIManagerBase>();
        ui->DoFirstUpdate();
        popup = ui->InstantiateMultiLayoutUI<KivoFTUEHelpController>("ui/views/HowToPlay");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use popup
        // without checking it.
        ASSERT_NE(popup, nullptr);
        // The popup only reports that it was closed; dismissing it is up to this handler. The
        // count tells a refused close from an accepted one.
        popup->SetOnCloseButtonPressed([this] {
            ++closes;
            ui->DismissView(popup);
        });
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    // Advances all three managers in steps of 0.05 s. The slack of 1e-4 keeps rounding in the sum
    // from adding a step: 0.15 gives three steps, not four.
    void Tick(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) {
            timers->DoUpdate({0.05f, 0.05f});
            tweens->DoUpdate({0.05f, 0.05f});
            ui->DoUpdate({0.05f, 0.05f});
        }
    }
    // The element on show changes with rotation, so a reference kept from before one may belong to
    // the hidden layout. It must exist and be of this type, as the result is used unchecked.
    KivoFTUEHelpElements& Shown() { return *dynamic_cast<KivoFTUEHelpElements*>(popup->currentlyDisplayedElement()); }
    // Indexes the pages of the shown layout. The numbers shift when SetPageRangesToShow changes
    // the list.
    KivoPaginatedPopupPage& Page(int i) { return *Shown().pages[static_cast<size_t>(i)]; }
    // A page in the middle of a fade is active but below full alpha, and does not count as
    // visible.
    static bool Visible(KivoPaginatedPopupPage& p) { return p.node().activeSelf() && p.group()->alpha() == 1; }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    KivoUIManagerBase* ui = nullptr;
    KivoFTUEHelpController* popup = nullptr;
    int closes = 0;
};
}  // namespace

TEST_F(PagedPopupTest, ArrowsCrossFadeOnePageAtATimeAndEveryNextIsCounted) {
    ASSERT_EQ(popup->instancedLayouts.size(), 2u);  // both phone layouts, no tablet one
    EXPECT_TRUE(popup->dimmer());                   // a tap beside the pages reaches it
    KivoFTUEHelpElements& e = Shown();
    ASSERT_EQ(e.pages.size(), 7u);
    EXPECT_EQ(e.pageCount->text(), "1 of 7");
    EXPECT_FALSE(e.prevButton->interactable());
    EXPECT_TRUE(e.nextButton->interactable());
    ASSERT_EQ(e.pageDots.size(), 7u);
    EXPECT_EQ(e.pageDots[0]->color(), e.pageDotActiveColor);
    EXPECT_EQ(e.pageDots[1]->color(), e.pageDotInactiveColor);
    EXPECT_NE(e.pageDotActiveColor, e.pageDotInactiveColor);

    ui->ShowView(popup);
    popup->OnNextButtonPressed();
    popup->OnNextButtonPressed();  // inside the fade: no second turn, but counted
    // The first page counts as viewed, and each of the two presses adds one, even the press that
    // turned nothing.
    EXPECT_EQ(popup->GetNumberPagesViewedBeforeClosing(), 3);
    // Hidden layouts follow along, so a rotation finds them on the same page.
    for (auto& layout : popup->instancedLayouts) EXPECT_EQ(layout->GetCurrentPageIndex(), 1);
    Tick(0.15f);
    // Part of the way through, the old page is not yet gone and the new one not yet full: the two
    // fades overlap.
    EXPECT_GT(Page(0).group()->alpha(), 0);
    EXPECT_LT(Page(1).group()->alpha(), 1);
    Tick(0.3f);
    // The old page is switched off at the end of its fade, not merely left transparent.
    EXPECT_FALSE(Page(0).node().activeSelf());
    EXPECT_TRUE(Visible(Page(1)));
    EXPECT_FALSE(e.IsAnimatingNextPage());
    EXPECT_EQ(e.pageCount->text(), "2 of 7");
    EXPECT_TRUE(e.prevButton->interactable());
    EXPECT_EQ(e.pageDots[1]->color(), e.pageDotActiveColor);
}

TEST_F(PagedPopupTest, KeptOpenTheCloseWaitsForTheLastPageAndTheRightButtonFlashes) {
    popup->SetKeepOpenUntilEnd(true);
    popup->ShowPage(0);
    ui->ShowView(popup);
    Tick(0.5f);
    KivoFTUEHelpElements& e = Shown();
    EXPECT_FALSE(e.closeButton->interactable());
    EXPECT_FALSE(popup->clickingDimmerDismissesView());
    popup->OnCloseButtonPressed();
    EXPECT_TRUE(ui->OnAndroidBackButtonPressed());  // taken, but refused
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(ui->IsViewDisplayed(popup));
    // Makes 4.1 s in all since the popup was shown, enough for the wait before the flashing to run
    // out.
    Tick(3.6f);
    EXPECT_TRUE(e.nextButtonFlasher->isFlashing());
    EXPECT_FALSE(e.closeButtonFlasher->isFlashing());

    // Index 6 is the last of the seven pages, which is what frees the close button.
    popup->ShowPage(6);
    EXPECT_FALSE(e.nextButtonFlasher->isFlashing());  // any navigation restarts the wait
    EXPECT_TRUE(e.closeButton->interactable());
    Tick(4.1f);
    EXPECT_FALSE(e.nextButtonFlasher->isFlashing());
    EXPECT_TRUE(e.closeButtonFlasher->isFlashing());
    popup->ShowPage(1);
    EXPECT_TRUE(e.closeButton->interactable());  // once seen, the end stays reached

    // Turns false when the popup is destroyed. The plain pointer cannot tell, and must not be used
    // after the dismissal has ended.
    Ref<KivoFTUEHelpController> alive(popup);
    // Goes through the button itself, so its connection to the popup is tested as well.
    e.closeButton->onClick.Invoke();
    EXPECT_EQ(closes, 1);
    Tick(1.0f);
    EXPECT_FALSE(ui->IsViewDisplayed());
    EXPECT_FALSE(alive);  // destroyed once its dismissal ended
}

TEST_F(PagedPopupTest, WithoutKeepOpenTheCloseIsAlwaysOpenAndNothingFlashes) {
    popup->ShowPage(0);
    ui->ShowView(popup);
    EXPECT_TRUE(Shown().closeButton->interactable());
    // Longer than the 4.1 s after which a kept-open popup flashes.
    Tick(5.0f);
    EXPECT_FALSE(Shown().nextButtonFlasher->isFlashing());
    EXPECT_TRUE(popup->clickingDimmerDismissesView());
    // A tap on the dimmer ends in the same callback as the close button.
    popup->ViewDismissedByClickingDimmer();
    EXPECT_EQ(closes, 1);
}

TEST_F(PagedPopupTest, JumpsEndBothFadesAndRangesRebuildThePageList) {
    ui->ShowView(popup);
    // One below the first and one past the last index: both are ignored and the page stays as it
    // was.
    popup->ShowPage(-1);
    popup->ShowPage(7);
    EXPECT_EQ(popup->GetCurrentPageIndex(), 0);
    EXPECT_TRUE(Visible(Page(0)));

    // Back to the page that is still fading out: it must end up shown, not blank.
    popup->OnNextButtonPressed();
    Tick(0.1f);
    popup->ShowPage(0);
    Tick(0.5f);
    EXPECT_TRUE(Visible(Page(0)));
    EXPECT_FALSE(Page(1).node().activeSelf());

    // Kept as a pointer because the change of range renumbers the pages: what was Page(2) becomes
    // Page(0).
    KivoPaginatedPopupPage* third = &Page(2);
    // Ranges count from 0 and an end beyond the list is cut to the last page, so pages 2 to 6
    // remain, five of them.
    popup->SetPageRangesToShow(2, 99);
    EXPECT_EQ(popup->GetPageCount(), 5);
    EXPECT_EQ(Shown().GetDisplayedPage(), third);
    EXPECT_TRUE(Visible(*third));
    EXPECT_EQ(Shown().pageCount->text(), "1 of 5");
    EXPECT_EQ(Shown().pageDots.size(), 5u);
}

// There is no Tick in this test: the page must be fully turned when the call returns, with no fade
// left to finish.
TEST_F(PagedPopupTest, AnInactivePopupTurnsAtOnce) {
    popup->node().SetActive(false);
    popup->OnNextButtonPressed();
    KivoFTUEHelpElements& e = Shown();
    EXPECT_FALSE(e.IsAnimatingNextPage());
    EXPECT_FALSE(Page(0).node().activeSelf());
    EXPECT_EQ(Page(1).group()->alpha(), 1);
    EXPECT_TRUE(Page(1).node().activeSelf());
}

TEST_F(PagedPopupTest, ASwipeTurnsOnePagePerDrag) {
    struct Case {
        Vector2 delta, fromPress;
        float dpi;
        bool turns;
    };
    const Case cases[] = {
        {{10, 0}, {10, 0}, 160, true}, {{-10, 2}, {-10, 0}, 160, true}, {{10, 0}, {10, 0}, 480, false},
        {{30, 0}, {30, 0}, 480, true}, {{4, 1}, {80, 0}, 160, true},    {{4, 6}, {80, 0}, 160, false},
        {{4, 1}, {70, 0}, 160, false},
    };
    // Distances are compared in points, pixels * 160 / dpi. A step of 10 points or 75 points from
    // the press turns the page: 10 pixels at 480 dpi are only 3.3 points, 30 are 10. A step that
    // is more vertical than horizontal, such as {4, 6}, does not turn even at 80 points.
    for (const Case& c : cases)
        EXPECT_EQ(KivoPaginatedPopupElements::IsDragTurn(c.delta, c.fromPress, c.dpi, 10, 75), c.turns)
            << c.delta.x << "," << c.delta.y << " at " << c.dpi;

    popup->node().SetActive(false);  // no fades, so each turn lands at once
    KivoFTUEHelpElements& e = Shown();
    PointerEvent left;
    left.delta = {-20, 0};  // 15 points at 240 dpi are enough
    e.OnDrag(left);
    // The second step belongs to the same drag and must not turn another page.
    e.OnDrag(left);
    EXPECT_EQ(popup->GetCurrentPageIndex(), 1);
    // Ending the drag is what allows the next one to turn a page.
    e.OnEndDrag(left);
    PointerEvent right;
    right.delta = {20, 0};
    e.OnDrag(right);
    EXPECT_EQ(popup->GetCurrentPageIndex(), 0);
    // The first page and the one turn forward; going back adds nothing.
    EXPECT_EQ(popup->GetNumberPagesViewedBeforeClosing(), 2);
}

// Rotates twice, once in the middle of a page fade and once during the dismissal. Neither may lose
// the page or leave the popup behind.
TEST_F(PagedPopupTest, ARotationDuringAFadeOrTheDismissalShowsTheSamePage) {
    ui->ShowView(popup);
    Tick(0.1f);  // still presenting
    popup->OnNextButtonPressed();
    Tick(0.1f);  // the page fade is half way
    Camera::SetScreenSize(1280, 720);
    // Has to come before the next line, which hands the popup the layout that this call brings up
    // to date.
    ui->CheckCurrentLayout();
    popup->HandleScreenSizeChanged(KivoUIManagerBase::currentLayout());
    KivoFTUEHelpElements& wide = Shown();
    EXPECT_EQ(wide.layoutType().orientation, 2);
    EXPECT_EQ(wide.GetCurrentPageIndex(), 1);
    EXPECT_TRUE(Visible(Page(1)));  // the hidden layout turned at once
    // Lets the fade begun in the upright layout run out, which must not disturb the page on show.
    Tick(0.5f);
    EXPECT_TRUE(Visible(Page(1)));
    EXPECT_EQ(wide.pageCount->text(), "2 of 7");

    Ref<KivoFTUEHelpController> alive(popup);
    popup->OnCloseButtonPressed();
    Tick(0.1f);
    Camera::SetScreenSize(720, 1280);
    ui->CheckCurrentLayout();
    popup->HandleScreenSizeChanged(KivoUIManagerBase::currentLayout());
    // The dismissal has to finish despite the change of layout, with the callback run once and the
    // popup destroyed.
    Tick(1.0f);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(alive);
    EXPECT_FALSE(ui->IsViewDisplayed());
}
