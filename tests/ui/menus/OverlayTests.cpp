// The two walkthrough overlays: the toolbar's two steps, the back key, and the header overlay's
// dismiss callbacks.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/menus/KivoHeaderFTUEOverlayController.h"
#include "ui/menus/KivoToolbarFTUEController.h"

namespace {
// Each overlay is opened straight from its template under a bare canvas, without the view stack.
// Tests press its buttons and call its view methods directly, so nothing here depends on tweens or
// time.
class OverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override { SceneManager::instance().Reset(); }
    // The view is left active and ready to press. The result is null if the template or the
    // component is missing.
    template <class T>
    T* Open(const char* path) {
        Node* n = Instantiate(Template::Load(path), canvas);
        T* view = n ? n->GetComponent<T>() : nullptr;
        if (view) view->Init(&portrait, &phone);
        return view;
    }
    Node* canvas = nullptr;
    const KivoLayout portrait{1, 1, 2, 2}, phone{1, -1, -1, -1};
};
}  // namespace

TEST_F(OverlayTest, ToolbarWalkthroughTakesTwoTapsAndTellsItsCallerAfterEach) {
    auto* ftue = Open<KivoToolbarFTUEController>("ui/menus/ToolbarFTUE");
    ASSERT_TRUE(ftue);
    KivoToolbarFTUEElements* e = ftue->currentlyDisplayedElement();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->instructionText->text(), ftue->textStage1.Get());
    // The darkened part hangs from the top of the screen, however tall it is made.
    auto topOf = [](Node& n) { return n.transformAs<RectTransform>()->GetWorldCorners()[1].y; };
    // One height is large and one small. An area hung from its middle or its bottom would have its
    // top in a different place for each.
    for (float height : {2600.0f, 40.0f}) {
        ftue->SetScreenDarkeningHeight(height);
        Canvas::ForceUpdateCanvases();
        EXPECT_FLOAT_EQ(topOf(e->darkeningArea->node()), topOf(e->node())) << height;
    }
    int told = 0;
    // Set before the first tap, as the callback is told after each of the two steps.
    ftue->SetFTUEAdvancedCallback(Delegate<void()>::Unowned([&] { ++told; }));
    e->targetTouchArea->Press();
    EXPECT_EQ(ftue->currentStep(), KivoToolbarFTUEController::TutorialSteps::Stage2);
    EXPECT_EQ(e->instructionText->text(), ftue->textStage2.Get());
    // Without this, two equal texts would let the check above pass even if the instruction had
    // never changed.
    EXPECT_NE(ftue->textStage1.Get(), ftue->textStage2.Get());
    EXPECT_EQ(told, 1);
    e->targetTouchArea->Press();
    EXPECT_EQ(told, 2);
    EXPECT_TRUE(ftue->HandleBackButtonPressed());
    ftue->SetScreenDarkeningHeight(1234);
    // The height asked for must arrive unchanged as the area's own size.
    EXPECT_FLOAT_EQ(e->darkeningArea->node().transformAs<RectTransform>()->sizeDelta().y, 1234);
}

TEST_F(OverlayTest, HeaderOverlayRunsEveryDismissCallbackItWasGiven) {
    auto* overlay = Open<KivoHeaderFTUEOverlayController>("ui/menus/HeaderFTUEOverlay");
    ASSERT_TRUE(overlay);
    int a = 0, b = 0;
    overlay->SetDismissCallback(Delegate<void()>::Unowned([&] { ++a; }));
    // The second call must add to the first and not replace it, so one tap runs both.
    overlay->SetDismissCallback(Delegate<void()>::Unowned([&] { ++b; }));
    overlay->currentlyDisplayedElement()->backgroundButton->Press();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // The back key is reported as handled, yet the callback count stays at 1.
    EXPECT_TRUE(overlay->HandleBackButtonPressed());
    EXPECT_EQ(a, 1);
    overlay->SetText("Settings live here.");
    EXPECT_EQ(overlay->currentlyDisplayedElement()->ftueLabel->text(), "Settings live here.");
    // Dismissing is held off from the moment the overlay starts to appear until it is fully shown.
    overlay->ViewWillBeShown();
    EXPECT_FALSE(overlay->allowDismissCallback);
    overlay->ViewWasShown();
    EXPECT_TRUE(overlay->allowDismissCallback);
}

TEST_F(OverlayTest, AnUnknownOverlayTypeHidesTheIcon) {
    auto* overlay = Open<KivoHeaderFTUEOverlayController>("ui/menus/HeaderFTUEOverlay");
    ExpectError("No FTUE overlay defined for: 7");
    // The value 7 lies outside the known types. It must end in the error and a hidden icon
    // container, not in an icon that belongs to another type.
    overlay->EnableSpecificOverlay(static_cast<KivoHeaderFTUEOverlayElements::OverlayType>(7));
    EXPECT_FALSE(overlay->currentlyDisplayedElement()->iconContainer->node().activeSelf());
}
