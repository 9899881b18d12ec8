// The play-menu header tabs over the shipped template: attaching, the selection by press, badges on
// every header at a location, the mirrored left end and the arrows that wait for the layout.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/menus/KivoPlayMenuHeaderManager.h"

namespace {
// Sets the shipped header template up afresh for each test: a timer manager that the tests step by
// hand, a header manager with three configured tabs, and a canvas to hang menus on. Each Attach
// adds one more header under a parent of its own, so a test can hold two headers at the same
// location and compare them. Frames moves the timers on, since no game loop runs here.
class PlayMenuHeaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        // The order counts: first the roots, then the reload, and only then Template::Load with a
        // path relative to those roots.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        manager = Node::Create("Headers")->AddComponent<KivoPlayMenuHeaderManager>();
        // Attaching needs both this flag and at least one layout prefab; without either of them
        // Attach returns null.
        manager->featureSupported = true;
        manager->layoutPrefabs = {Template::Load("ui/menus/PlayMenuHeader")};
        auto tab = [](const char* name, KivoPlayMenuHeaderButtonEndType end, bool selected) {
            KivoPlayMenuButtonHeaderData d;
            d.buttonName = name;
            d.mainText = name;
            d.subText = "sub";
            d.buttonEndType = end;
            d.initiallySelected = selected;
            return d;
        };
        // Two tabs start selected, a state no press leaves behind. It shows that the configuration
        // is taken as it stands and that one later press has to clear both. The right tab starts
        // unselected, which gives the sprite test an unselected side shape.
        manager->defaultConfig.headerButtonsData = {tab("relaxed", KivoPlayMenuHeaderButtonEndType::Left, true),
                                                    tab("league", KivoPlayMenuHeaderButtonEndType::Middle, true),
                                                    tab("daily", KivoPlayMenuHeaderButtonEndType::Right, false)};
        canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override { SceneManager::instance().Reset(); }
    KivoPlayMenuHeaderElements* Attach() {
        Node* parent = Node::Create("menu", canvas, &RectTransform::StaticType());
        return manager->AttachPlayMenuHeaderButtonIfNeeded(KivoLayout{1, 1, 2, 2}, parent->transform(),
                                                           KivoPlayMenuHeaderManager::PLAY_MENU_HEADER);
    }
    // Steps the timers n times by 0.016 s each, so work that waits a number of frames moves on
    // without real time passing.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) timers->DoUpdate({0.016f, 0.016f});
    }
    KivoTimerManager* timers = nullptr;
    KivoPlayMenuHeaderManager* manager = nullptr;
    Node* canvas = nullptr;
};
}  // namespace

TEST_F(PlayMenuHeaderTest, TabsStartAsConfiguredAndAPressMovesTheSelectionInItsHeader) {
    KivoPlayMenuHeaderElements* a = Attach();
    KivoPlayMenuHeaderElements* b = Attach();
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(manager->GetExistingHeaders(KivoPlayMenuHeaderManager::PLAY_MENU_HEADER).size(), 2u);
    // Two tabs marked as chosen both show chosen until the first press.
    EXPECT_TRUE(a->GetSpecificButton("relaxed")->isSelected());
    EXPECT_TRUE(a->GetSpecificButton("league")->isSelected());
    EXPECT_EQ(a->GetSpecificButton("relaxed")->mainText->text(), "relaxed");

    // A tab is not a toggle: pressing a chosen one neither clears it nor drops the other chosen
    // tab.
    a->GetSpecificButton("league")->button->Press();  // already chosen: nothing
    EXPECT_TRUE(a->GetSpecificButton("relaxed")->isSelected());
    // The press clears every other tab of this header, so both of the initial selections go, not
    // just one.
    a->GetSpecificButton("daily")->button->Press();
    EXPECT_FALSE(a->GetSpecificButton("relaxed")->isSelected());
    EXPECT_FALSE(a->GetSpecificButton("league")->isSelected());
    EXPECT_TRUE(a->GetSpecificButton("daily")->isSelected());
    EXPECT_TRUE(a->GetSpecificButton("daily")->arrowObj->activeSelf());
    EXPECT_FALSE(a->GetSpecificButton("league")->arrowObj->activeSelf());
    // The selection belongs to one header: b still shows its configured tabs after the presses on
    // a.
    EXPECT_TRUE(b->GetSpecificButton("league")->isSelected());

    // Badges go by location instead, so this one call has to reach both headers.
    manager->SetButtonBadgeShowing("daily", true, KivoPlayMenuHeaderManager::PLAY_MENU_HEADER);
    EXPECT_TRUE(a->GetSpecificButton("daily")->buttonBadge->activeSelf());
    EXPECT_TRUE(b->GetSpecificButton("daily")->buttonBadge->activeSelf());
    // An unknown tab name is reported as an error. The expectation stands before the call that
    // raises it.
    ExpectError("Could not find KivoPlayMenuHeaderButton with name: weekly");
    a->SetButtonSelected("weekly", true);

    manager->DetachPlayMenuHeader(KivoPlayMenuHeaderManager::PLAY_MENU_HEADER);
    EXPECT_TRUE(manager->activeInstances.empty());
}

TEST_F(PlayMenuHeaderTest, TheLeftEndIsTheSideShapeMirrored) {
    KivoPlayMenuHeaderElements* h = Attach();
    KivoPlayMenuHeaderButton* left = h->GetSpecificButton("relaxed");
    KivoPlayMenuHeaderButton* right = h->GetSpecificButton("daily");
    // The side sprite is turned 180 degrees about y for the left end and used unturned for the
    // right. The tolerance allows for rounding in the angles.
    EXPECT_NEAR(left->backgroundFill->transform().localEulerAngles().y, 180, 0.01f);
    EXPECT_NEAR(right->backgroundFill->transform().localEulerAngles().y, 0, 0.01f);
    // Relaxed starts selected and daily does not, so the two side tabs cover both states of the
    // side sprite.
    EXPECT_EQ(left->backgroundFill->sprite().get(), left->selectedSideButtonImage.get());
    EXPECT_EQ(right->backgroundFill->sprite().get(), right->unselectedSideButtonImage.get());
    EXPECT_EQ(h->GetSpecificButton("league")->backgroundFill->sprite().get(),
              h->GetSpecificButton("league")->selectedMiddleButtonImage.get());
}

TEST_F(PlayMenuHeaderTest, ArrowsComeBackOnlyAfterTwoFramesAndOnlyForTheChosenTab) {
    KivoPlayMenuHeaderElements* h = Attach();
    // The arrow goes off at once, even on the chosen tab, and is left for the timers to bring
    // back.
    h->UpdateAllButtonArrowPositions(true);
    EXPECT_FALSE(h->GetSpecificButton("relaxed")->arrowObj->activeSelf());
    Frames(1);
    EXPECT_FALSE(h->GetSpecificButton("relaxed")->arrowObj->activeSelf());
    // With the single step above this makes three: the arrow is still hidden after the first and
    // back by the third.
    Frames(2);
    EXPECT_TRUE(h->GetSpecificButton("relaxed")->arrowObj->activeSelf());
    EXPECT_FALSE(h->GetSpecificButton("daily")->arrowObj->activeSelf());
}

TEST_F(PlayMenuHeaderTest, NothingIsAttachedWhileTheFeatureIsOff) {
    manager->featureSupported = false;
    EXPECT_FALSE(KivoPlayMenuHeaderManager::FeatureIsSupported());
    EXPECT_EQ(Attach(), nullptr);
    // Switched on again first, so that the second null can only come from the empty prefab list.
    manager->featureSupported = true;
    manager->layoutPrefabs.clear();
    EXPECT_EQ(Attach(), nullptr);
}
