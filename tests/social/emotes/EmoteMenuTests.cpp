// The emote menu from its own templates: pages and their next-page buttons, paging, blockers, and
// where buttons sit along a wheel or a bar.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "social/avatars/TavoVisualCustomizationReward.h"
#include "social/emotes/TavoEmoteConfiguration.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/TavoEmoteMenu.h"
#include "social/emotes/TavoEmoteMenuButton.h"
#include "social/emotes/TavoEmoteMenuShapes.h"
#include "social/emotes/TavoEmoteUIManager.h"
#include "social/emotes/TavoReplyBubbleController.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoLayout.h"
#include "ui/widgets/buttons/KivoButton.h"

namespace {
// Stands in for the app's side of the manager with fixed answers: emotes are supported, the player
// sits at index 0 and no other menu has open buttons. Only banterViewable is changed by the tests,
// to let the reply prompt open.
class MenuEmoteManager : public TavoEmoteManager {
    CORVANE_OBJECT(MenuEmoteManager, TavoEmoteManager)
  public:
    bool banterViewable = false;
    bool IsFeatureSupported() const override { return true; }
    bool IsBanterViewableByApp() const override { return banterViewable; }
    int GetAppUserIndex() const override { return 0; }
    std::vector<Button*> GetOpenEmoteMenuButtons() override { return {}; }
    Vector3 GetAppUserEmoteMenuPosition() override { return {}; }
};
REFLECT(MenuEmoteManager) {}

class EmoteMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        Node* managerNode = Node::Create("Emotes");
        // The node stays inactive while the component is added, so the configuration is already in
        // place when the manager first becomes active.
        managerNode->SetActive(false);
        manager = managerNode->AddComponent<MenuEmoteManager>();
        manager->configuration = DataAsset::Load<TavoEmoteConfiguration>("data/social/emotes/EmoteConfiguration");
        ASSERT_TRUE(manager->configuration);
        managerNode->SetActive(true);
        // These are the configured pages themselves, shared and not copied, so a test can compare
        // them with what the menu loaded and notice if loading changed them.
        pages = manager->configuration->pages;

        Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        Node* copy = Instantiate(Template::Load("social/emotes/EmoteMenu"), canvas);
        ASSERT_TRUE(copy);
        menu = copy->GetComponent<TavoEmoteMenuController>();
        const KivoLayout portrait(1, 1, -1, -1), any;
        menu->Init(&portrait, &any);
        manager->emoteUIManager = std::make_unique<TavoEmoteUIManager>();
        // The controller has to be attached before the refresh, because the refresh is what loads
        // the equipped pages into it.
        manager->emoteUIManager->playerEmoteMenuController = Ref<TavoEmoteMenuController>(menu);
        manager->emoteUIManager->RefreshEquippedEmoteMenu();
    }
    void TearDown() override { SceneManager::instance().Reset(); }
    // Moves timers and tweens on by hand in steps of 0.02 seconds, so no test waits on real time.
    // Timers go first, so a tween started by a timer already advances in the same step.
    // Tick(0.04f) runs two steps, enough to stop in the middle of a page turn.
    void Tick(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) {
            timers->DoUpdate({0.02f, 0.02f});
            tweens->DoUpdate({0.02f, 0.02f});
        }
    }
    TavoEmoteMenu* Shown() { return menu->currentlyDisplayedElement(); }
    // The visible buttons' ids by their place along the path.
    std::vector<std::pair<float, int>> Placed() {
        // Sorting the pairs by position makes front() the button at the start of the path and
        // back() the one at its end, whatever order the menu keeps its buttons in.
        std::vector<std::pair<float, int>> placed;
        for (const auto& b : Shown()->emoteButtons)
            if (b && b->node().activeSelf() && b->config()) {
                const Shared<TavoEmoteButtonConfig>& c = b->config();
                // A next-page button is recorded as a negative number so that it cannot be
                // mistaken for an emote id: a button leading to page 1 gives -1 - 1 = -2, and one
                // leading to page 0 gives -1.
                placed.emplace_back(Shown()->currentInterpolatePositionMap[b.get()],
                                    c->isNextPageButton ? -c->goToNextPageIndex - 1 : c->id);
            }
        std::sort(placed.begin(), placed.end());
        return placed;
    }
    // Positions are floats, so they are matched within a small tolerance. Null is returned when no
    // visible button is there. Callers use the result unchecked, which holds for 0 and 1 because a
    // full page fills both ends of the path.
    TavoEmoteMenuButton* ButtonAt(float position) {
        for (const auto& b : Shown()->emoteButtons)
            if (b && b->node().activeSelf() &&
                std::abs(Shown()->currentInterpolatePositionMap[b.get()] - position) < 1e-4f)
                return b.get();
        return nullptr;
    }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    MenuEmoteManager* manager = nullptr;
    TavoEmoteMenuController* menu = nullptr;
    std::vector<Shared<TavoEmoteButtonPage>> pages;
};
}  // namespace

TEST_F(EmoteMenuTest, PagesEndWithANextPageButtonAndReadLastToFirst) {
    ASSERT_EQ(menu->loadedEmotePages.size(), 3u);
    EXPECT_TRUE(dynamic_cast<TavoEmoteWheelElement*>(Shown()));
    const auto placed = Placed();
    // Six configured emotes and the added next-page button make seven. The next-page button takes
    // position 0 and the first configured emote position 1, so the page runs backwards along the
    // path.
    ASSERT_EQ(placed.size(), 7u);
    EXPECT_EQ(placed.front(), (std::pair<float, int>{0.0f, -2}));  // leads to page 1
    EXPECT_EQ(placed.back().second, pages[0]->buttonConfigs.front()->id);
    EXPECT_FLOAT_EQ(placed.back().first, 1.0f);
    // The last page leads back to the first; the configured pages are left as they were.
    const auto& last = menu->loadedEmotePages.back()->buttonConfigs.front();
    // In a loaded page the next-page button is at the front of the list, unlike the configured
    // page, whose front is its first emote.
    EXPECT_TRUE(last->isNextPageButton);
    EXPECT_EQ(last->goToNextPageIndex, 0);
    // Still six after loading, so the next-page button went into a copy and not into the shared
    // configuration.
    EXPECT_EQ(pages[0]->buttonConfigs.size(), 6u);
}

TEST_F(EmoteMenuTest, NextPageAnimatesAndIgnoresTapsWhileItMoves) {
    manager->emoteMenuIndicatorBlockers.clear();
    menu->ShowEmoteMenu();
    ASSERT_TRUE(menu->node().activeSelf());
    // Position 0 holds the next-page button, so this tap starts the turn from page 0 to page 1.
    ButtonAt(0)->button->onClick.Invoke();
    Tick(0.04f);
    // Mid-flight every tap is ignored: nothing is sent, the page stays.
    for (const auto& b : Shown()->emoteButtons)
        if (b && b->node().activeSelf() && b->isAnimating) b->button->onClick.Invoke();
    EXPECT_EQ(manager->TotalAmountEmotesUsedAllTime, 0);
    // The current page changes as soon as the turn starts, not when the animation ends. Had a tap
    // been accepted meanwhile, the count above would have risen or the page would have moved on.
    EXPECT_EQ(menu->currentPage, menu->loadedEmotePages[1]);
    Tick(1.0f);
    const auto placed = Placed();
    ASSERT_EQ(placed.size(), 7u);
    // -3 stands for a button leading to page 2, which is the one page 1 must carry.
    EXPECT_EQ(placed.front().second, -3);
    EXPECT_EQ(placed.back().second, pages[1]->buttonConfigs.front()->id);
    for (const auto& b : Shown()->emoteButtons) EXPECT_FALSE(b->isAnimating);
}

TEST_F(EmoteMenuTest, ClosedAndReopenedWhilePagingShowsTheWholePage) {
    // Closed and opened again during the page turn, its hide and reveal must not touch the reopened page.
    for (float closedAfter : {0.04f, 0.2f}) {
        // The menu reopens on the page it was closed on, so the second pass would start on page 1
        // without this return to page 0.
        menu->DisplayPage(0, false);
        menu->ShowEmoteMenu();
        ButtonAt(0)->button->onClick.Invoke();
        Tick(closedAfter);
        // The two delays close the menu at different moments of the turn. Work left over from the
        // turn could otherwise hide buttons of the reopened page or leave them marked as
        // animating, so a full second passes before the checks.
        menu->CloseEmoteMenu();
        menu->ShowEmoteMenu();
        Tick(1.0f);
        const auto placed = Placed();
        ASSERT_EQ(placed.size(), 7u) << closedAfter;
        EXPECT_EQ(placed.front().second, -3) << closedAfter;
        EXPECT_EQ(placed.back().second, pages[1]->buttonConfigs.front()->id) << closedAfter;
        for (const auto& b : Shown()->emoteButtons) EXPECT_FALSE(b->isAnimating) << closedAfter;
        menu->CloseEmoteMenu();
    }
}

TEST_F(EmoteMenuTest, AnEmoteTapIsCountedAndARefusedOneLeavesTheMenuOpen) {
    menu->ShowEmoteMenu();
    // No catalogue here, so the manager refuses the emote after counting it.
    ButtonAt(1)->button->onClick.Invoke();
    // The use is counted and remembered before the manager decides whether the emote can be sent,
    // so a refusal does not undo either.
    EXPECT_EQ(manager->TotalAmountEmotesUsedAllTime, 1);
    EXPECT_EQ(manager->LastKnownSelectedEmote(), std::to_string(pages[0]->buttonConfigs.front()->id));
    EXPECT_TRUE(menu->node().activeSelf());
    EXPECT_TRUE(manager->hasOpenedEmoteMenu);
}

TEST_F(EmoteMenuTest, BlockersKeepTheMenuShutUntilTheLastGoes) {
    // Blockers are kept by name and not counted: adding EndGame twice stores it once, and a single
    // removal releases it. Emoting is still held after that, so the menu stays shut until
    // everything is cleared.
    menu->AddEmoteMenuBlocker("EndGame");
    menu->AddEmoteMenuBlocker("EndGame");
    menu->AddEmoteMenuBlocker("Emoting");
    EXPECT_EQ(menu->emoteMenuBlockers.size(), 2u);
    menu->ShowEmoteMenu();
    EXPECT_FALSE(menu->node().activeSelf());
    menu->RemoveEmoteMenuBlocker("EndGame");
    menu->RemoveEmoteMenuBlocker("StartGame");  // not held: nothing happens
    EXPECT_FALSE(menu->CanOpenEmoteMenu());
    menu->ClearEmoteMenuBlockers();
    EXPECT_TRUE(menu->CanOpenEmoteMenu());
    menu->ShowEmoteMenu();
    EXPECT_TRUE(menu->node().activeSelf());
    // A blocker does not close an open menu by itself; dismissal does.
    menu->AddEmoteMenuBlocker("StartGame");
    EXPECT_TRUE(menu->node().activeSelf());
    // Dismissing works even while a blocker is held, since blockers only stop the menu from
    // opening.
    manager->DismissEmoteMenu(false);
    EXPECT_FALSE(menu->node().activeSelf());
}

TEST_F(EmoteMenuTest, ReopensOnThePageItClosedOnUnlessThePagesWereReloaded) {
    menu->ShowEmoteMenu();
    menu->DisplayPage(2, false);
    menu->CloseEmoteMenu();
    menu->ShowEmoteMenu();
    EXPECT_EQ(menu->currentPage, menu->loadedEmotePages[2]);
    // The last page has seven emotes and its next-page button, one more than the other two pages.
    EXPECT_EQ(Placed().size(), 8u);
    // Reloading replaces the loaded pages, so the remembered page no longer applies and the menu
    // starts again at page 0.
    manager->emoteUIManager->RefreshEquippedEmoteMenu();
    menu->ShowEmoteMenu();
    EXPECT_EQ(menu->currentPage, menu->loadedEmotePages[0]);
    // With three pages, index 9 is out of range. The request is ignored and the current page
    // stays.
    menu->DisplayPage(9, false);
    EXPECT_EQ(menu->currentPage, menu->loadedEmotePages[0]);
}

TEST_F(EmoteMenuTest, TheShippedMenuHoldsEachEmoteEveryPlayerHasOnce) {
    // The emotes won from the month's special opponent are the player's to add.
    std::set<int> won;
    // Emote rewards are found by their path, and the load keeps only those that really are of the
    // reward type. Their ids are the emotes a player has to win first.
    for (const std::string& path : Resources::ListPaths("UnlockableRewards", AssetTypeOf<DataAsset>()))
        if (path.find("/Emote_") != std::string::npos)
            if (auto reward = DataAsset::Load<TavoEmoteReward>(path)) won.insert(reward->emoteID);
    // With an empty set the check for won emotes below would pass without testing anything.
    ASSERT_FALSE(won.empty());
    std::set<int> shown;
    for (const auto& page : pages)
        for (const auto& button : page->buttonConfigs) {
            EXPECT_FALSE(won.contains(button->id)) << button->id << " is not every player's";
            // insert reports false when the id is already present, which catches an emote repeated
            // on one page or across pages.
            EXPECT_TRUE(shown.insert(button->id).second) << button->id << " stands twice";
        }
    // Six, six and seven emotes over the three pages. Adding an emote to the configuration means
    // changing this number.
    EXPECT_EQ(shown.size(), 19u);
}

TEST_F(EmoteMenuTest, TheMenuBoundsHoldItsButtonsAndATouchOutsideNeedsTheMenuOpen) {
    menu->ShowEmoteMenu();
    // The bounds must take in every visible button's place, or a touch on a button could count as
    // one outside the menu.
    const Bounds box = menu->GetCurrentlyDisplayedElementUIWorldBounds();
    EXPECT_GT(box.extents.x, 400);
    for (const auto& [t, id] : Placed())
        EXPECT_TRUE(box.Contains(Shown()->GetWorldPositionFromInterpolatePosition(t))) << id;
    menu->CloseEmoteMenu();
    // A closed menu reports bounds without any size, so there is no area to compare a touch with.
    EXPECT_EQ(menu->GetCurrentlyDisplayedElementUIWorldBounds().extents, Vector3{});
}

TEST_F(EmoteMenuTest, OpeningDrawsTheMenuInFrontOfWhatJoinedItsGroupSince) {
    // The table's hint shares the menu's group and is moved after the seats at start.
    Node* group = menu->node().parent();
    Node* hints = Node::Create("Hints", group, &RectTransform::StaticType());
    // The new node has to start in front of the menu, since otherwise the check after opening
    // would hold without the menu having moved.
    ASSERT_GT(hints->siblingIndex(), menu->node().siblingIndex());
    menu->ShowEmoteMenu();
    EXPECT_GT(menu->node().siblingIndex(), hints->siblingIndex());
    menu->CloseEmoteMenu();
    // The successful open put the menu in front, so the hints are moved last again before the
    // refused open is tried.
    hints->SetAsLastSibling();
    menu->AddEmoteMenuBlocker("EndGame");
    menu->ShowEmoteMenu();
    EXPECT_LT(menu->node().siblingIndex(), hints->siblingIndex()) << "a refused open moves nothing";
}

TEST(EmoteMenuPositions, EvenSpacingAlignmentAndPaths) {
    // No points at all, or a range whose end lies before its start, gives an empty result and not
    // an empty list.
    EXPECT_FALSE(TavoEmoteMenu::GetEvenlySpacedInterpolatePoints(0, 0, 1));
    EXPECT_FALSE(TavoEmoteMenu::GetEvenlySpacedInterpolatePoints(3, 1, 0));
    // A single point goes to the start of the range, not to its middle. Three points include both
    // ends, with a step of 1 / 2.
    EXPECT_EQ(*TavoEmoteMenu::GetEvenlySpacedInterpolatePoints(1, 0.25f, 1), std::vector<float>{0.25f});
    EXPECT_EQ(*TavoEmoteMenu::GetEvenlySpacedInterpolatePoints(3, 0, 1), (std::vector<float>{0, 0.5f, 1}));

    // This test does not use the fixture, so it resets the shared state itself here and clears the
    // scene at the end.
    StaticReset::RunAll();
    Node* root = Node::Create("Wheel", nullptr, &RectTransform::StaticType());
    auto* wheel = root->AddComponent<TavoEmoteWheelElement>();
    Node* centre = Node::Create("centre", root, &RectTransform::StaticType());
    Node* reference = Node::Create("reference", root, &RectTransform::StaticType());
    // The reference point sets the arc's radius through its distance from the centre, here 100.
    reference->transform().setPosition({0, 100, 0});
    wheel->centerPoint = Ref<Transform>(&centre->transform());
    wheel->arcRadiusReferencePoint = Ref<Transform>(&reference->transform());
    wheel->arcCenterInDegrees = 90;
    wheel->arcSpanInDegrees = 120;
    // The centre lies at the origin, so the angle can be read straight from the world position. A
    // span of 120 degrees around 90 runs from 90 - 60 = 30 at position 0 to 90 + 60 = 150 at
    // position 1, which puts the path's start on the right.
    auto angle = [&](float t) {
        const Vector3 p = wheel->GetWorldPositionFromInterpolatePosition(t);
        return std::atan2(p.y, p.x) * 180 / 3.14159265f;
    };
    EXPECT_NEAR(angle(0), 30, 1e-3);
    EXPECT_NEAR(angle(0.5f), 90, 1e-3);
    EXPECT_NEAR(angle(1), 150, 1e-3);

    auto* bar = root->AddComponent<TavoEmoteBarElement>();
    Node* end = Node::Create("end", root, &RectTransform::StaticType());
    end->transform().setPosition({100, 0, 0});
    bar->startButtonPoint = Ref<Transform>(&centre->transform());
    bar->endButtonPoint = Ref<Transform>(&end->transform());
    // Positions past 1 are not clamped: 1.2 along a bar from 0 to 100 lands at 120.
    EXPECT_NEAR(bar->GetWorldPositionFromInterpolatePosition(1.2f).x, 120, 1e-3);

    // An aligned page as large as the largest one is spread instead of read past the end.
    wheel->emoteButtonLerpPositions = *TavoEmoteMenu::GetEvenlySpacedInterpolatePoints(3, 0, 1);
    TavoEmoteButtonPage page;
    page.spacingType = TavoEmoteButtonPageSpacing::RightAligned;
    page.buttonConfigs.resize(2);
    // The wheel has three places, 0, 0.5 and 1. Two right-aligned buttons take the last two and
    // two left-aligned ones the first two.
    EXPECT_EQ(wheel->GetEmoteButtonPositions(page), (std::vector<float>{0.5f, 1}));
    page.buttonConfigs.resize(4);
    // Four buttons do not fit three places, so aligning to the right would begin at index 3 - 4 =
    // -1. The page gets four positions of its own instead.
    EXPECT_EQ(wheel->GetEmoteButtonPositions(page).size(), 4u);
    page.spacingType = TavoEmoteButtonPageSpacing::LeftAligned;
    page.buttonConfigs.resize(2);
    EXPECT_EQ(wheel->GetEmoteButtonPositions(page), (std::vector<float>{0, 0.5f}));
    SceneManager::instance().Reset();
}

TEST_F(EmoteMenuTest, TheReplyBubbleInvitesOnceAndOpensTheMenu) {
    Node* canvas = menu->node().parent();
    auto* reply =
        Instantiate(Template::Load("social/emotes/ReplyBubble"), canvas)->GetComponent<TavoReplyBubbleController>();
    const KivoLayout portrait(1, 1, -1, -1), any;
    reply->Init(&portrait, &any);
    TavoEmoteUIManager& ui = *manager->emoteUIManager;
    ui.replyBubbleController = Ref<TavoReplyBubbleController>(reply);
    // The tap handler refers to the UI manager by reference, so the emote manager that owns it
    // must outlive the bubble's use of it.
    reply->InitButtons({&ui, [&ui] { ui.OnAvatarButtonPressed(); }});
    // The bubble starts hidden so that the test can see the prompt switch its node on.
    reply->node().SetActive(false);

    // Without banter for the app the prompt never opens.
    EXPECT_FALSE(ui.TryOpenReplyBubbleFtue());
    manager->banterViewable = true;
    manager->ScheduleShowingReplyFtueInSeconds(1);
    // Slightly more than the scheduled second, so that rounding over many small steps cannot leave
    // the timer just short.
    Tick(1.1f);
    EXPECT_TRUE(reply->isShowing());
    EXPECT_TRUE(reply->node().activeSelf());
    EXPECT_EQ(manager->replyFtueSeenCount, 1);
    EXPECT_TRUE(manager->isReplyFtueBotResponseReady);

    // Tapping it opens the menu, finishes the prompt for good and closes the bubble.
    reply->currentlyDisplayedElement()->button->onClick.Invoke();
    EXPECT_TRUE(ui.IsEmoteMenuShowing());
    EXPECT_TRUE(manager->hasFinishedReplyFtue);
    // The bubble stops counting as showing at once, but its node is only checked for being
    // switched off after half a second, once its closing has had time to finish.
    EXPECT_FALSE(reply->isShowing());
    Tick(0.5f);
    EXPECT_FALSE(reply->node().activeSelf());
    // Pressing the seat again while the menu is open changes nothing; the prompt stays closed.
    ui.OnAvatarButtonPressed();
    EXPECT_TRUE(ui.IsEmoteMenuShowing());
    // The finished flag, not the count of times seen, keeps the prompt from coming back after it
    // has been answered.
    EXPECT_FALSE(manager->CanShowReplyFtue());
    EXPECT_FALSE(ui.TryOpenReplyBubbleFtue());
}

TEST_F(EmoteMenuTest, TheReplyPromptWaitsBehindAnOpenMenu) {
    Node* canvas = menu->node().parent();
    auto* reply =
        Instantiate(Template::Load("social/emotes/ReplyBubble"), canvas)->GetComponent<TavoReplyBubbleController>();
    const KivoLayout portrait(1, 1, -1, -1), any;
    reply->Init(&portrait, &any);
    manager->emoteUIManager->replyBubbleController = Ref<TavoReplyBubbleController>(reply);
    reply->node().SetActive(false);
    manager->banterViewable = true;
    // The menu is opened first, so the prompt meets an open menu when it is requested.
    menu->ShowEmoteMenu();
    // True here does not mean the bubble is on screen: the request is accepted while the bubble
    // stays hidden behind the open menu, so callers cannot use the result as a visibility check.
    EXPECT_TRUE(manager->emoteUIManager->TryOpenReplyBubbleFtue());
    EXPECT_FALSE(reply->isShowing());
    EXPECT_FALSE(reply->node().activeSelf());
}
