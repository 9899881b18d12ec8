// The list screen and the play menu pushed on the view stack: shown with their tweens, turned
// half-way through, answered by their buttons and the back key, and gone again.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/menus/KivoListViewController.h"
#include "ui/menus/KivoListViewEntryModels.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {
// Views run here as in the game, with a manager that shows and dismisses them and tweens that move
// them, but every update is called by hand. A view is made inactive, goes through ShowView, and
// leaves when one of its callbacks calls DismissView. Time must be ticked after each of these
// before the outcome can be checked.
class MenusOnTheViewStackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(1080, 1920);
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        manager = root->AddComponent<KivoUIManagerBase>();
        // There is no frame loop to make the first update, so it is called here, before any view
        // is shown.
        manager->DoFirstUpdate();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
    }
    void TearDown() override { SceneManager::instance().Reset(); }
    // Goes in steps of 0.05 until the time is reached, so Tick(0.1f) makes two. The tweens move
    // first, so the manager's update already sees where this step has brought them.
    void Tick(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) {
            tweens->DoUpdate({0.05f, 0.05f});
            manager->DoUpdate({0.05f, 0.05f});
        }
    }
    // The view is initialised while active and only then switched off, to wait for ShowView. The
    // result is null if the template or the component is not found, so callers assert on it.
    template <class T>
    T* Make(const char* path) {
        Node* n = Instantiate(Template::Load(path), &manager->node());
        T* view = n ? n->GetComponent<T>() : nullptr;
        if (view) view->Init(&portrait, &phone);
        if (n) n->SetActive(false);
        return view;
    }
    KivoUIManagerBase* manager = nullptr;
    KivoTweenManager* tweens = nullptr;
    const KivoLayout portrait{1, 1, 2, 2}, landscape{1, 2, 2, 2}, phone{1, -1, -1, -1};
};
}  // namespace

TEST_F(MenusOnTheViewStackTest, ListTurnedWhileItSlidesInStillClosesAndGoes) {
    auto* list = Make<KivoListViewController>("ui/menus/ListView");
    ASSERT_TRUE(list);
    auto link = MakeShared<KivoListViewEntryModelLink>();
    link->name = "About";
    list->AddEntries({link});
    list->destroyOnDismiss = true;
    // The back key does not dismiss the list itself. It raises this callback, and the callback
    // asks the manager to do it.
    list->delOnDoneButtonPressed = Delegate<void()>::Unowned([this, list] { manager->DismissView(list); });
    manager->ShowView(list);
    Tick(0.1f);  // half-way in
    list->HandleScreenSizeChanged(landscape);
    // Fetched after the turn, because turning changes which layout is displayed.
    KivoListViewElements* shown = list->currentlyDisplayedElement();
    ASSERT_EQ(shown->layoutType().orientation, 2);
    // The landscape layout must stand at its resting place at once, not part of the way in where
    // the portrait one was.
    EXPECT_EQ(shown->GetPresentationTarget()->localPosition(), (Vector3{0, 0, 0}));
    Tick(1.0f);
    EXPECT_TRUE(manager->IsViewDisplayed(list));
    // A Ref can tell that its object is gone, which the raw pointer can't. Once EndOfFrame has
    // run, list must not be used any more.
    Ref<KivoListViewController> kept(list);
    EXPECT_TRUE(list->HandleBackButtonPressed());
    Tick(1.0f);
    EXPECT_FALSE(manager->IsViewDisplayed());
    SceneManager::instance().EndOfFrame();
    EXPECT_FALSE(kept);  // destroyed once dismissed
}

TEST_F(MenusOnTheViewStackTest, PlayMenuClosesByItsButtonTheBackKeyOrTheDimmer) {
    auto* menu = Make<KivoPlayMenuController>("ui/menus/PlayMenu");
    ASSERT_TRUE(menu);
    menu->SetPlayMenuButtonCallback(PlayMenuButtons::Close,
                                    Delegate<void()>::Unowned([this, menu] { manager->DismissView(menu); }));
    // The same menu is shown three times, so each round also checks that it recovers from the last
    // dismissal, with its buttons taking taps again. One Close callback serves all three ways out.
    for (int way = 0; way < 3; ++way) {
        manager->ShowView(menu);
        Tick(0.1f);
        // The second round turns to landscape during the tween and the third turns back. The
        // displayed element is therefore asked for each time and not kept.
        menu->HandleScreenSizeChanged(way == 1 ? landscape : portrait);
        Tick(1.0f);
        ASSERT_TRUE(manager->IsViewDisplayed(menu)) << way;
        EXPECT_TRUE(menu->currentlyDisplayedElement()->randomDealButton->interactable());
        if (way == 0) menu->currentlyDisplayedElement()->closeButton->Press();
        if (way == 1) {
            menu->HandleBackButtonPressed();
            // Tick updates the two managers, so the menu is given an update of its own after the
            // back key.
            menu->DoUpdate({0.05f, 0.05f});
        }
        if (way == 2) menu->ViewDismissedByClickingDimmer();
        Tick(1.0f);
        EXPECT_FALSE(manager->IsViewDisplayed(menu)) << way;
        // Leaving, its buttons stop taking taps.
        EXPECT_FALSE(menu->currentlyDisplayedElement()->randomDealButton->interactable());
    }
}
