// The table's decision views, trick markers and tooltip on a small scene with the framework's view
// stack: each decision answers once however often it is tapped, the dealer's discard keeps the
// card it accepted, the markers fill as the tricks come, and the tooltip's record of the shown
// one never outlives it.
#include <gtest/gtest.h>

#include "support/FourSeats.h"
#include "support/Testing.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/cards/KivoCard.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "daily/challenges/ui/screen/KivoDailyChallengesController.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "game/app/CorvaneGameManager.h"
#include "game/app/CorvaneLazyLoadingDefinitions.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/results/CorvaneGameResultsController.h"
#include "game/results/CorvaneGameResultsElements.h"
#include "game/results/CorvaneMidGameScoreController.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneUtil.h"
#include "game/ui/CorvaneAltDiscardController.h"
#include "game/ui/CorvaneBiddingController.h"
#include "game/ui/CorvaneBiddingPipController.h"
#include "game/ui/CorvaneGoingAloneController.h"
#include "game/ui/CorvaneTooltipView.h"
#include "game/ui/CorvaneUIManager.h"
#include "platform/DesktopPlugins.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"
#include "support/SharedHost.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/progression/KivoProgressionElements.h"
#include "ui/progression/KivoTitleScrollList.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/paged/KivoFTUEHelp.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/localization/KivoLocalization.h"

namespace {
// A concrete manager with no logic and no settings, so a view that asks for either gets null and
// has to fall back on its defaults. The trick marker tests rely on this: with no settings, the
// option to show the rows counts as off.
class ViewsTestGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(ViewsTestGameManager, KivoGameManagerBase)
  public:
    KivoGameLogic* gameLogicBase() const override { return nullptr; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    // Counts the calls instead of stopping a clock. The tutorial test takes the count before and
    // after opening the pages and compares the difference, so pauses from earlier passes do not
    // matter.
    void PauseGameplayTimer() override { ++pauses; }
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
    int pauses = 0;
};
}  // namespace

REFLECT(ViewsTestGameManager) {}

namespace {
// Builds a small scene by hand and drives it by hand: no application loop runs, so a tween, timer
// or view moves on only when a test calls Tick. The raw pointers below belong to the scene and are
// dead after TearDown.
class TableViewsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        // The roots must be set before the reload, and both before any template is instantiated,
        // because Make looks its paths up under them. Absolute paths into the source tree make the
        // tests independent of the working directory; TearDown puts the relative roots back and
        // reloads again.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        // Portrait, and set before the UI manager exists, so the first view made already finds the
        // screen in this shape.
        Camera::SetScreenSize(720, 1280);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        // Virtual, so a derived fixture can supply another manager. SetUp runs after construction,
        // so the call does reach the override. It comes before the UI is made, so views and their
        // manager find a game manager in place from the start.
        MakeGameManager();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<TestUIManager>();
        ui->DoFirstUpdate();
    }
    // Resetting the scene ends every node made by the fixture or a test, including cards and views
    // left open, so tests need not delete what they create.
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    virtual void MakeGameManager() { Node::Create("GameManager")->AddComponent<ViewsTestGameManager>(); }
    // Runs simulated frames until the summed steps reach the given time: 0.5 s at a step of 0.05
    // is about ten frames, and rounding in the float sum can add one. Each frame goes in a fixed
    // order: clock, timers, tweens, views, end of frame. Passing false for updateViews leaves out
    // the views' own update, for views that would close themselves in it.
    void Tick(float seconds, float step = 0.05f, bool updateViews = true) {
        for (float t = 0; t < seconds; t += step) {
            // Real time advances by the same step as frame time, so anything that measures by
            // either clock sees the simulated time and no test has to sleep.
            Time::BeginFrame(step, Time::realtimeSinceStartup() + step);
            timers->DoUpdate({step, step});
            tweens->DoUpdate({step, step});
            if (updateViews) ui->DoUpdate({step, step});
            SceneManager::instance().EndOfFrame();
        }
    }
    // Creates the view with its layouts under the UI manager but does not show it. The caller sets
    // data and callbacks first, then either calls ShowView for the full path with tweens or
    // ViewWillBeShown to check only how the view fills itself in.
    template <class T>
    T* Make(const char* path) {
        return ui->InstantiateMultiLayoutUI<T>(path);
    }
    // Fires the click event itself, with no pointer or hit test in between. A tap during a dismiss
    // tween therefore reaches the view's handler, which has to refuse it. The assertion returns
    // from this helper only; the calling test goes on.
    static void Tap(KivoTMPButton* button) {
        ASSERT_NE(button, nullptr);
        button->onClick.Invoke();
    }
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    TestUIManager* ui = nullptr;
};

// ---- bidding view

TEST_F(TableViewsTest, ABidIsAnsweredOnceAndTheViewGoesWhateverIsTappedAfter) {
    auto* view = Make<CorvaneBiddingController>("game/ui/BiddingView");
    ASSERT_NE(view, nullptr);
    // The Ref turns false when the view is destroyed, which is how the end of the test tells a
    // view that is gone from one that is merely hidden. The raw pointer must not be used after
    // that.
    Ref<CorvaneBiddingController> ref(view);
    std::vector<int> answers;
    // Bid indexes 0 to 3 are round one and 4 to 7 round two, so 4 is the first bid in which a suit
    // is chosen. The last argument, false here, would turn the view into the discard question.
    view->SetData(0, 4, false);
    view->SetOnBidButtonClicked([&](int v) { answers.push_back(v); });
    ui->ShowView(view, {}, {}, true, false, false);
    Tick(0.5f);
    CorvaneBiddingElements* layout = view->currentlyDisplayedElement();
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->selectTrumpGroup->activeSelf());
    EXPECT_FALSE(layout->orderUpGroup->activeSelf());
    // Without an upcard all four suits are candidates: the buttons name the first three in order.
    Tap(layout->selectTrumpBidButtonControllers[1]->GetButton());
    // The second button, index 1, answers 2. This tap and the pass after it come while the view is
    // still leaving; if either were taken, the vector would hold a second entry and the comparison
    // with {2} would fail.
    Tap(layout->selectTrumpBidButtonControllers[2]->GetButton());  // during the dismiss tween
    Tap(layout->selectTrumpPassButtonController->GetButton());
    // Calls the accepting method directly, past the buttons, so the refusal has to sit in the view
    // and not merely in a disabled button.
    view->OnBidAccepted(3);
    EXPECT_EQ(answers, std::vector<int>{2});
    Tick(1.0f);
    EXPECT_FALSE(ref);  // dismissed and destroyed
}

// The cases sit at the edges of the rounds: 0 and 3 are the first and last bids of round one, 4
// opens round two, 6 is the last bid that may still pass, and 7 is the dealer's, who has to name a
// suit and so gets no pass button.
TEST_F(TableViewsTest, TheBidIndexPicksTheGroupAndTheDealerCannotPassInRoundTwo) {
    struct Case {
        int bidIndex;
        bool orderUp;
        bool passShown;
    };
    for (Case c : {Case{0, true, true}, Case{3, true, true}, Case{4, false, true}, Case{6, false, true},
                   Case{7, false, false}}) {
        auto* view = Make<CorvaneBiddingController>("game/ui/BiddingView");
        ASSERT_NE(view, nullptr);
        view->SetData(0, c.bidIndex, false);
        // Enough to choose the groups, so the cases need neither the view stack nor any frames.
        view->ViewWillBeShown();
        CorvaneBiddingElements* layout = view->currentlyDisplayedElement();
        EXPECT_EQ(layout->orderUpGroup->activeSelf(), c.orderUp) << c.bidIndex;
        EXPECT_EQ(layout->selectTrumpGroup->activeSelf(), !c.orderUp) << c.bidIndex;
        EXPECT_FALSE(layout->discardGroup->activeSelf());
        // The pass button looked at belongs to the suit choice group, so it is checked only for
        // the bids that show that group.
        if (!c.orderUp) EXPECT_EQ(layout->selectTrumpPassButtonController->node().activeSelf(), c.passShown);
        // Removes the view before the next case makes its own, since none of them goes through the
        // view stack that would otherwise dismiss it.
        Destroy(&view->node());
    }
}

// Runs once per answer. The view reports through the same integer callback as a bid, and the
// values run against the usual sense of a bool: confirm is 0 and deny is 1. The game's UI manager
// turns them into true and false for its callers.
TEST_F(TableViewsTest, TheDiscardQuestionAnswersConfirmOrDenyOnceAndTheBackKeyLeavesItOpen) {
    for (bool confirm : {true, false}) {
        auto* view = Make<CorvaneBiddingController>("game/ui/BiddingView");
        ASSERT_NE(view, nullptr);
        std::vector<int> answers;
        view->SetData(0, 0, true);
        view->SetOnBidButtonClicked([&](int v) { answers.push_back(v); });
        ui->ShowView(view, {}, {}, true, false, false);
        Tick(0.5f);
        CorvaneBiddingElements* layout = view->currentlyDisplayedElement();
        EXPECT_TRUE(layout->discardGroup->activeSelf());
        // True means the key was consumed. The view takes it and stays, so nothing behind it
        // reacts and the question still has to be answered.
        EXPECT_TRUE(view->HandleBackButtonPressed());
        EXPECT_TRUE(ui->IsViewDisplayed(view));
        KivoTMPButton* yes = layout->discardConfirmButtonController->GetButton();
        KivoTMPButton* no = layout->discardDenyButtonController->GetButton();
        // The first tap is the answer under test; the next two repeat one button and try the
        // other. With confirm the taps are yes, yes, no and the answers must stay {0}; with deny
        // they are no, yes, no and must stay {1}.
        Tap(confirm ? yes : no);
        Tap(yes);
        Tap(no);
        EXPECT_EQ(answers, std::vector<int>{confirm ? 0 : 1});
        // Lets the dismissal finish within this pass, because the callback holds a reference to an
        // answers vector that ends with the pass.
        Tick(1.0f);
    }
}

TEST_F(TableViewsTest, ShownWithoutDataTheBiddingViewSaysSoAndOpensInRoundOne) {
    auto* view = Make<CorvaneBiddingController>("game/ui/BiddingView");
    ASSERT_NE(view, nullptr);
    // Declared before the call that logs it. Missing data is reported but not fatal: the view must
    // still open, with the round one group as its default.
    ExpectError("Bidding UI Controller was shown before SetData() was called");
    view->ViewWillBeShown();
    EXPECT_TRUE(view->currentlyDisplayedElement()->orderUpGroup->activeSelf());
}

// The bidding view with a dealt round, which it finds through the game's own manager.
class BiddingRoundViewTest : public TableViewsTest {
  protected:
    // Gives the view a real game logic to find through the manager. Players are seated here, but
    // no round exists until a test deals one. The logic is made first because the manager holds a
    // Ref to it.
    void MakeGameManager() override {
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
        SeatFourPlayers(*logic);
        Node::Create("GameManager")->AddComponent<CorvaneGameManager>()->gameLogic = Ref<CorvaneGameLogic>(logic);
    }
    CorvaneGameLogic* logic = nullptr;
};

// Round one names the upcard's suit and lights the jack's mark only for a jack; round two offers
// the three other suits, Spades, Diamonds, Clubs and Hearts in that order less the upcard's.
TEST_F(BiddingRoundViewTest, RoundOneNamesTheUpcardAndRoundTwoOffersTheOtherSuitsInOrder) {
    using S = KivoCard::Suit;
    // Keyed by the upcard's suit as an int, the way the card stores it. With a club turned up, for
    // example, the three buttons must read Spades, Diamonds, Hearts.
    const std::map<int, std::vector<S>> offeredFor = {{int(S::Spades), {S::Diamonds, S::Clubs, S::Hearts}},
                                                      {int(S::Diamonds), {S::Spades, S::Clubs, S::Hearts}},
                                                      {int(S::Clubs), {S::Spades, S::Diamonds, S::Hearts}},
                                                      {int(S::Hearts), {S::Spades, S::Diamonds, S::Clubs}}};
    std::set<int> upcardSuits;
    bool sawJack = false;
    // Tries deals until all four suits and at least one jack have turned up, and stops there; 40
    // seeds is the upper limit. The two expectations after the loop fail if the limit came first,
    // so the test cannot pass by having skipped a suit or the jack.
    for (int seed = 1; seed <= 40 && (upcardSuits.size() < 4 || !sawJack); ++seed) {
        logic->DealGame(CorvaneDeal::CreateRandomDeal(seed, CorvaneDeal::BotsDifficulty::Normal), false);
        ASSERT_TRUE(logic->round() && logic->round()->GetUpcard());
        const CorvaneCard upcard = *logic->round()->GetUpcard();
        upcardSuits.insert(upcard.suit);
        sawJack = sawJack || upcard.rank == 11;
        SCOPED_TRACE(upcard.ToString());
        // Index 0 opens round one and 4 round two on the same deal. Both passes check the jack's
        // mark: with a jack turned up it must be lit in the first and dark in the second.
        for (int bidIndex : {0, 4}) {
            auto* view = Make<CorvaneBiddingController>("game/ui/BiddingView");
            ASSERT_NE(view, nullptr);
            view->SetData(0, bidIndex, false);
            view->ViewWillBeShown();
            CorvaneBiddingElements* layout = view->currentlyDisplayedElement();
            EXPECT_EQ(layout->highJackHighlight->activeSelf(), bidIndex == 0 && upcard.rank == 11);
            if (bidIndex == 0) {
                const std::string suit = EnumName(static_cast<S>(upcard.suit));
                EXPECT_EQ(layout->orderUpHeaderText->text(), "Make " + suit + " trump?");
                EXPECT_EQ(int(layout->orderUpBidButtonController->GetSuit()), upcard.suit);
            } else {
                std::vector<S> offered;
                // Collected in button order and compared as a vector, so the right suits in the
                // wrong order fail too.
                for (auto& button : layout->selectTrumpBidButtonControllers) offered.push_back(button->GetSuit());
                EXPECT_EQ(offered, offeredFor.at(upcard.suit));
            }
            Destroy(&view->node());
        }
    }
    EXPECT_EQ(upcardSuits.size(), 4u) << "the deals tried turned up too few suits";
    EXPECT_TRUE(sawJack) << "the deals tried turned up no jack";
}

// ---- going alone

TEST_F(TableViewsTest, GoingAloneAnswersOnceAndEitherAnswerDismissesEvenWithoutCallbacks) {
    auto* view = Make<CorvaneGoingAloneController>("game/ui/GoingAlone");
    ASSERT_NE(view, nullptr);
    Ref<CorvaneGoingAloneController> ref(view);
    int alone = 0, declined = 0;
    view->SetOnGoAloneButtonClicked([&] { ++alone; });
    view->SetOnNoThanksButtonClicked([&] { ++declined; });
    ui->ShowView(view, {}, {}, true, false, false);
    Tick(0.5f);
    CorvaneGoingAloneElements* layout = view->currentlyDisplayedElement();
    // The key is consumed without counting as an answer: the view is still open and the tap that
    // follows is the one that counts.
    EXPECT_TRUE(view->HandleBackButtonPressed());
    // Two taps on one answer and one on the other, all before a frame runs. Only the first may
    // count, so alone ends at 1 and declined at 0.
    Tap(layout->goAloneButton.get());
    Tap(layout->goAloneButton.get());
    Tap(layout->noThanksButton.get());
    EXPECT_EQ(alone, 1);
    EXPECT_EQ(declined, 0);
    Tick(1.0f);
    EXPECT_FALSE(ref);

    // A second view with no callbacks set. Its answer has nobody to go to, yet the tap must
    // neither fail nor keep the view from being dismissed.
    auto* bare = Make<CorvaneGoingAloneController>("game/ui/GoingAlone");
    Ref<CorvaneGoingAloneController> bareRef(bare);
    ui->ShowView(bare, {}, {}, true, false, false);
    Tick(0.5f);
    Tap(bare->currentlyDisplayedElement()->noThanksButton.get());
    Tick(1.0f);
    EXPECT_FALSE(bareRef);
}

// ---- dealer's discard

// Without a round in its discard phase the view closes itself on its first update, so these
// steps run the timers and tweens only.
class AltDiscardTest : public TableViewsTest {
  protected:
    void Run(float seconds) { Tick(seconds, 0.05f, false); }
    // Makes a card as it lies on the table, with no parent and outside any canvas, so its position
    // is in world units and not in pixels. The scene keeps it; the test only borrows the pointer.
    KivoCard* Card(KivoCard::Rank rank, KivoCard::Suit suit) {
        Node* n = Node::Create("Card", nullptr);
        auto* card = n->AddComponent<KivoCard>();
        card->Init(rank, suit);
        return card;
    }
};

TEST_F(AltDiscardTest, AnAcceptedDiscardIgnoresEveryLaterPressAndKeepsItsCard) {
    auto* view = Make<CorvaneAltDiscardController>("game/ui/AltDiscard");
    ASSERT_NE(view, nullptr);
    int discards = 0;
    view->SetOnDiscardButtonClicked([&] { ++discards; });
    ui->ShowView(view, {}, {}, true, true, false);
    Run(0.5f);
    CorvaneAltDiscardElement* layout = view->currentlyDisplayedElement();
    ASSERT_NE(layout, nullptr);

    // An empty slot only warns.
    layout->DiscardTheCard();
    EXPECT_EQ(discards, 0);

    KivoCard* a = Card(KivoCard::Rank::Nine, KivoCard::Suit::Clubs);
    KivoCard* b = Card(KivoCard::Rank::Ten, KivoCard::Suit::Hearts);
    // Two cards are in play from here. The view remembers the table's own card in currentCard and
    // hides it, while the layout flies a copy, theCard, into the slot. Checks on the table's card
    // look at whether its node is active, checks on the slot look at the copy.
    view->SetCurrentDiscardCard(a);
    Run(0.5f);
    ASSERT_TRUE(layout->theCard);
    EXPECT_EQ(layout->positionTweener, nullptr);  // the fly-in has landed

    Tap(layout->discardButton.get());
    EXPECT_EQ(discards, 1);
    // After the accepted discard: a second discard, a cancel, a new card and a new callback do nothing.
    int late = 0;
    // Replacing the callback after the discard was accepted must not reopen the question. The
    // later press may call neither the old callback, so discards stays 1, nor the new one, so late
    // stays 0.
    view->SetOnDiscardButtonClicked([&] { ++late; });
    Tap(layout->discardButton.get());
    Tap(layout->cancelButton.get());
    view->SetCurrentDiscardCard(b);
    // Neither the cancel nor the offered card b has replaced it, so code that reads the discard
    // after the callback still finds the card that was accepted.
    EXPECT_EQ(view->currentCard.get(), a);
    EXPECT_EQ(discards, 1);
    EXPECT_EQ(late, 0);
    // No frame has run since the accepted press, and the view is still up. Closing comes after a
    // delay, which is why the presses above could reach it at all.
    EXPECT_TRUE(ui->GetShowingUI<CorvaneAltDiscardController>());
    Run(1.0f);  // the short wait, then the view goes without handing the card back
    EXPECT_FALSE(ui->GetShowingUI<CorvaneAltDiscardController>());
    EXPECT_TRUE(a->node().activeSelf());
}

TEST_F(AltDiscardTest, ASecondPickDuringTheFlyInRemovesTheFirstCopysTween) {
    auto* view = Make<CorvaneAltDiscardController>("game/ui/AltDiscard");
    ASSERT_NE(view, nullptr);
    ui->ShowView(view, {}, {}, true, true, false);
    Run(0.5f);
    CorvaneAltDiscardElement* layout = view->currentlyDisplayedElement();
    KivoCard* a = Card(KivoCard::Rank::Nine, KivoCard::Suit::Clubs);
    KivoCard* b = Card(KivoCard::Rank::Ace, KivoCard::Suit::Spades);
    view->SetCurrentDiscardCard(a);
    Run(0.1f);
    // Proves that 0.1 s is still inside the flight. Had the card landed already, the rest would
    // test the replacement of a resting card and say nothing about the tween.
    ASSERT_NE(layout->positionTweener, nullptr);
    Ref<KivoCard> firstCopy = layout->theCard;
    view->SetCurrentDiscardCard(b);
    // The first copy is destroyed by the second pick itself, without waiting for a frame. Its
    // tween has to go with it, since it would otherwise go on moving a card that no longer exists.
    EXPECT_FALSE(firstCopy);
    // A goes back to the hand at once and B leaves it.
    EXPECT_FALSE(view->previousCard);
    EXPECT_TRUE(a->node().activeSelf());
    EXPECT_FALSE(b->node().activeSelf());
    Run(0.5f);
    ASSERT_TRUE(layout->theCard);
    // The slot holds the second card and no tween is left, so what landed is the later pick and
    // not a remainder of the first.
    EXPECT_EQ(layout->theCard->rank, KivoCard::Rank::Ace);
    EXPECT_EQ(layout->positionTweener, nullptr);
    // Cancel empties the slot and leaves nothing picked.
    Tap(layout->cancelButton.get());
    EXPECT_FALSE(layout->theCard);
    EXPECT_FALSE(view->currentCard);
    EXPECT_TRUE(b->node().activeSelf());
}

TEST_F(AltDiscardTest, ThePickedCardFliesFromWhereItShowsOnTheTableStraightIntoTheSlot) {
    // The table's camera: one unit a pixel, centred on the screen.
    Node* eye = Node::Create("TableCamera");
    eye->transform().setLocalPosition({0, 0, -100});
    auto* camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    // The orthographic size is half the visible height: 640 up and 640 down make 1280 units for
    // 1280 pixels. A card at (-200, -500) therefore shows 200 pixels left of the middle of the
    // screen and 500 below it.
    camera->orthographicSize = 640;
    // Handed to the game manager before the view is shown, so that the table's camera can be found
    // there when the card is picked.
    KivoGameManagerBase::instance()->gameCamera = Ref<Camera>(camera);
    auto* view = Make<CorvaneAltDiscardController>("game/ui/AltDiscard");
    ASSERT_NE(view, nullptr);
    ui->ShowView(view, {}, {}, true, true, false);
    Run(0.5f);
    CorvaneAltDiscardElement* layout = view->currentlyDisplayedElement();
    ASSERT_NE(layout, nullptr);
    KivoCard* a = Card(KivoCard::Rank::Nine, KivoCard::Suit::Clubs);
    a->transform().setPosition({-200, -500, 20});
    // Where a card shows: the table's through its camera, the overlay canvas's in pixels as they stand.
    auto onScreen = [&](const KivoCard& card) {
        return card.node().GetComponentInParent<Canvas>(true)
                   ? card.transform().position().xy()
                   : camera->WorldToScreenPoint(card.transform().position()).xy();
    };
    const Vector2 from = onScreen(*a);
    const Vector2 to = layout->containerImage->transform().position().xy();
    // The path must be long enough to measure. With start and slot almost in one place, the checks
    // of direction and progress below would pass for nearly any movement.
    ASSERT_GT((to - from).magnitude(), 100.0f);

    view->SetCurrentDiscardCard(a);
    ASSERT_TRUE(layout->theCard);
    ASSERT_NE(layout->positionTweener, nullptr);
    // Measured before any frame has run, so it catches a copy that starts in the wrong place even
    // if the tween would correct it on its first step.
    EXPECT_LT((onScreen(*layout->theCard) - from).magnitude(), 1.0f);
    float left = (to - from).magnitude();
    // Ten steps of 0.05 s cover the half second in which the other tests see the card land. The
    // flight may end earlier, and then the loop stops.
    for (int step = 0; step < 10 && layout->positionTweener; ++step) {
        Run(0.05f);
        // The card can land within the step just run. It is then no longer in flight, and its
        // resting place is checked after the loop instead.
        if (!layout->positionTweener) break;
        const Vector2 at = onScreen(*layout->theCard);
        // On the straight way from the hand to the slot, never beyond it.
        EXPECT_GE(at.x, std::min(from.x, to.x) - 1);
        EXPECT_LE(at.x, std::max(from.x, to.x) + 1);
        EXPECT_GE(at.y, std::min(from.y, to.y) - 1);
        EXPECT_LE(at.y, std::max(from.y, to.y) + 1);
        // The limits above only keep the card inside the rectangle between start and slot. This
        // one also demands that each step brings it no farther from the slot than the step before,
        // with 0.01 allowed for rounding, so a card that passes the slot and swings back fails.
        EXPECT_LE((to - at).magnitude(), left + 0.01f);
        left = (to - at).magnitude();
    }
    EXPECT_EQ(layout->positionTweener, nullptr);
    ASSERT_TRUE(layout->theCard);
    // At rest the copy is a child of the slot at local zero, so it stays in the slot when the
    // layout moves or is resized.
    EXPECT_EQ(layout->theCard->node().parent(), &layout->containerImage->node());
    EXPECT_EQ(layout->theCard->transform().localPosition(), Vector3::zero());
}

// Whatever the screen's shape, the two answers read in one order: Cancel, then Discard beside it.
TEST_F(AltDiscardTest, EveryShapeSetsCancelLeftOfDiscardInOneRow) {
    for (const char* path :
         {"game/ui/AltDiscardTabletLandscape", "game/ui/AltDiscardLandscape", "game/ui/AltDiscardTabletPortrait",
          "game/ui/AltDiscardPortrait", "game/ui/AltDiscardPortraitSquare"}) {
        // Each shape's template is loaded directly, not through Make, because the manager displays
        // the layout that suits the current screen and this test needs all five whatever the
        // screen is.
        Node* made = Instantiate(Template::Load(path), &ui->node());
        auto* layout = made ? made->GetComponent<CorvaneAltDiscardElement>() : nullptr;
        ASSERT_TRUE(layout && layout->discardButton && layout->cancelButton) << path;
        // No frame runs here, so the layout groups must be made to place their children now; the
        // corners read below would otherwise be those stored in the template.
        LayoutRebuilder::ForceRebuildLayoutImmediate(made->transformAs<RectTransform>());
        const auto cancel = layout->cancelButton->node().transformAs<RectTransform>()->GetWorldCorners();
        const auto discard = layout->discardButton->node().transformAs<RectTransform>()->GetWorldCorners();
        // Corner 2 is the upper right one and corner 0 the lower left, so this compares the right
        // edge of Cancel with the left edge of Discard and also rules out an overlap.
        EXPECT_LT(cancel[2].x, discard[0].x) << path;
        // Corners 0 and 1 are the bottom and top of the left edge, so their sum is twice the
        // height of the button's centre: edges at 100 and 140 give 240 for a centre of 120. A
        // tolerance of 1 in the sums lets the centres differ by half a unit.
        EXPECT_NEAR(cancel[0].y + cancel[1].y, discard[0].y + discard[1].y, 1.0f) << path;
        Destroy(made);
    }
}

// ---- trick markers

TEST_F(TableViewsTest, MarkersFillByTricksAndTheBidCount) {
    auto* pips = Make<CorvaneBiddingPipController>("game/ui/BidPips");
    ASSERT_NE(pips, nullptr);
    CorvaneBiddingPipElement* layout = pips->currentlyDisplayedElement();
    ASSERT_NE(layout, nullptr);
    for (auto& row : layout->playerBiddingPips) ASSERT_TRUE(row);
    CorvaneBiddingPips& user = *layout->playerBiddingPips[0];
    // The checks below index pips 0 to 4 directly, so a shorter row has to stop the test here.
    ASSERT_GE(user.pipArray.size(), 5u);
    auto active = [&](size_t i) { return user.pipArray[i]->activeSelf(); };
    auto inner = [&](size_t i) { return user.innerPipArray[i]->activeSelf(); };
    auto color = [&](size_t i) { return user.imageComponentArray[i]->color(); };

    // Three tricks with no bid: every filled pip is beyond the bid, so all three take the extra
    // trick colour and none shows its inner mark.
    pips->SetFilledPipsForPlayer(0, 3);  // bid count 0
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(active(i), i < 3) << i;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(color(i), user.extraTrickColor);
        EXPECT_FALSE(inner(i));
    }

    pips->SetVisiblePipsForPlayer(0, 2);
    // The same three tricks against a bid of two. Pips 0 and 1 count towards the bid and take its
    // colour and inner mark, while pip 2 is the extra trick. The bid has to be set before the
    // tricks, because the fill compares each pip with it.
    pips->SetFilledPipsForPlayer(0, 3);
    EXPECT_EQ(color(0), user.bidColor);
    EXPECT_EQ(color(1), user.bidColor);
    EXPECT_EQ(color(2), user.extraTrickColor);
    EXPECT_TRUE(inner(0));
    EXPECT_TRUE(inner(1));
    EXPECT_FALSE(inner(2));
    EXPECT_FALSE(active(3));

    // Seats outside the table change nothing.
    CorvaneBiddingPips& left = *layout->playerBiddingPips[1];
    // The rows are numbered 0 to 3, so 4 and -1 are the first values beyond either end. Row 1 has
    // had nothing set so far, and a pip lit in it could only come from these two calls.
    pips->SetFilledPipsForPlayer(4, 5);
    pips->SetFilledPipsForPlayer(-1, 5);
    for (size_t i = 0; i < left.pipArray.size(); ++i) EXPECT_FALSE(left.pipArray[i]->activeSelf());

    // A new round resets every row.
    pips->ResetPipsForNewRound();
    for (size_t i = 0; i < 5; ++i) EXPECT_FALSE(active(i));
}

TEST_F(TableViewsTest, SideRowsFillFromTheirLastChildAndShowingNeedsTheSetting) {
    auto* pips = Make<CorvaneBiddingPipController>("game/ui/BidPips");
    CorvaneBiddingPipElement* layout = pips->currentlyDisplayedElement();
    CorvaneBiddingPips& side = *layout->playerBiddingPips[3];
    ASSERT_TRUE(side.isVerticalLayout);
    std::vector<Node*> children;
    side.node().ForEachChild([&](Node& c) { children.push_back(&c); });
    // In a vertical row, pip 0 is the last child, so filling by index starts at the opposite end
    // from the order of the children.
    EXPECT_EQ(side.pipArray[0].get(), children.back());

    // With the setting off (no game settings here), a show request leaves the rows hidden; a hide hides.
    side.rootAlphaLayer->setAlpha(1);
    pips->UpdateAllPipContainersVisibility(true);
    // The show request left the alpha that was set by hand. Together with the last check, where 0
    // stays 0, this shows that with the setting off the request is ignored altogether and does not
    // hide the rows either.
    EXPECT_EQ(side.rootAlphaLayer->alpha(), 1.0f);
    pips->UpdateAllPipContainersVisibility(false);
    EXPECT_EQ(side.rootAlphaLayer->alpha(), 0.0f);
    pips->UpdateAllPipContainersVisibility(true);
    EXPECT_EQ(side.rootAlphaLayer->alpha(), 0.0f);
}

TEST_F(TableViewsTest, ABidAppearanceEndsInTheBidColourAndClearingJumpsToIt) {
    auto* pips = Make<CorvaneBiddingPipController>("game/ui/BidPips");
    CorvaneBiddingPips& row = *pips->currentlyDisplayedElement()->playerBiddingPips[2];
    pips->AnimateInPipsForPlayer(2, 3);
    EXPECT_FALSE(row.pipTweeners.empty());
    // Stops partway, so colour and scale are still on their way when the animations are cleared.
    Tick(0.3f);
    // Clearing must do more than drop the tweens: each pip has to be put at its final colour and
    // normal scale, or it would stay frozen halfway. A bid of 3 covers pips 0 to 2, and pip 3 must
    // not have been switched on.
    row.ClearPipAnimations();
    EXPECT_TRUE(row.pipTweeners.empty());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(row.imageComponentArray[i]->color(), row.bidColor) << i;
        EXPECT_EQ(row.pipArray[i]->transform().localScale(), row.normalPipLocalScale) << i;
    }
    EXPECT_FALSE(row.pipArray[3]->activeSelf());
}

// ---- tooltip

class TooltipTest : public TableViewsTest {
  protected:
    // Builds a bare tooltip in code instead of from its template, with only the heading label
    // connected. The heading starts inactive, so a test can see whether Init switched it on.
    CorvaneTooltipView* Tooltip(const char* name) {
        Node* n = Node::Create(name, &ui->node(), &RectTransform::StaticType());
        n->transformAs<RectTransform>()->setSizeDelta({400, 200});
        auto* view = n->AddComponent<CorvaneTooltipView>();
        Node* heading = Node::Create("Heading", n, &RectTransform::StaticType());
        view->headinglabel = Ref<Label>(heading->AddComponent<Label>());
        heading->SetActive(false);
        return view;
    }
    // The root's own rectangle, given a fixed size because no canvas scaler sets one in these
    // tests. The size is set again on each call, so all tooltips are placed against the same area.
    RectTransform& Bounds() {
        auto* rect = ui->node().transformAs<RectTransform>();
        rect->setSizeDelta({2048, 2732});
        return *rect;
    }
};

TEST_F(TooltipTest, ASecondTapClosesAndAnotherTooltipReplacesTheShownOne) {
    CorvaneTooltipView* a = Tooltip("A");
    CorvaneTooltipView* b = Tooltip("B");
    a->Init(Bounds(), nullptr, nullptr, "", "text", false, false);
    EXPECT_EQ(CorvaneTooltipView::currentActiveTooltipView(), a);
    EXPECT_FALSE(a->headinglabel->node().activeSelf());
    // Init works as a toggle: called on the tooltip already showing, it closes it. The view's
    // static record and its timer must both be cleared by that, or the next Init would take the
    // tooltip for one still open.
    a->Init(Bounds(), nullptr, nullptr, "", "text", false, false);
    EXPECT_EQ(CorvaneTooltipView::currentActiveTooltipView(), nullptr);
    EXPECT_EQ(CorvaneTooltipView::currentActiveTooltipTimer(), nullptr);

    a->Init(Bounds(), nullptr, nullptr, "Heading", "text", false, false);
    EXPECT_TRUE(a->headinglabel->node().activeSelf());
    // Opening B while A is up closes A first. There is one static record for all tooltips, so it
    // must name B straight after this call.
    b->Init(Bounds(), nullptr, nullptr, "", "other", false, false);
    EXPECT_EQ(CorvaneTooltipView::currentActiveTooltipView(), b);
    EXPECT_FALSE(ui->IsViewDisplayed(a));

    Tick(5.2f);  // its own duration
    EXPECT_EQ(CorvaneTooltipView::currentActiveTooltipView(), nullptr);
    CorvaneTooltipView::DismissTooltip();  // nothing shown: nothing happens
}

TEST_F(TooltipTest, ClosedByTheStackItForgetsItselfAndItsTimerSoItReopensForAFullDuration) {
    CorvaneTooltipView* a = Tooltip("A");
    a->Init(Bounds(), nullptr, nullptr, "", "text", false, false);
    Tick(3.0f);
    // As a tap on the dimmer does: the view stack closes it, not DismissTooltip.
    ui->DismissView(a, {}, {}, false, true, false);
    Tick(0.5f);
    EXPECT_EQ(CorvaneTooltipView::currentActiveTooltipView(), nullptr);
    EXPECT_EQ(CorvaneTooltipView::currentActiveTooltipTimer(), nullptr);

    a->Init(Bounds(), nullptr, nullptr, "", "again", false, false);
    EXPECT_EQ(CorvaneTooltipView::currentActiveTooltipView(), a);
    // The previous test shows that a tooltip lasts at most 5.2 s. A timer left from the first
    // opening would end by 5.2 s on this test's clock, while the second opening is at 3.5 s and
    // this tick runs to about 6.5 s. Still showing then means the old timer was dropped and a new
    // one started.
    Tick(3.0f);  // the first timer would have ended here
    EXPECT_EQ(CorvaneTooltipView::currentActiveTooltipView(), a);
    // Now 5.5 s after the second opening, so its own timer has run out and closed it.
    Tick(2.5f);
    EXPECT_EQ(CorvaneTooltipView::currentActiveTooltipView(), nullptr);
}

// The shipped tooltip turned as it comes in, while it shows and as it goes: it still closes on a second
// tap of its source and leaves no view or timer behind.
TEST_F(TooltipTest, ATurnAtAnyMomentOfItsShowingStillLetsTheSourceCloseIt) {
    Node* source = Node::Create("Source", &ui->node(), &RectTransform::StaticType());
    auto* button = source->AddComponent<Button>();
    // Pushed turns the screen before any frame has run, HalfWayIn 0.1 s into the showing, Shown
    // after it has settled, and Leaving just after a second tap has begun to close it.
    enum Moment { Pushed, HalfWayIn, Shown, Leaving };
    for (Moment moment : {Pushed, HalfWayIn, Shown, Leaving}) {
        SCOPED_TRACE(int(moment));
        // The previous pass ended in landscape. Each one starts from portrait again, and the
        // update lets the manager take up the shape before the tooltip is made.
        Camera::SetScreenSize(720, 1280);
        ui->DoUpdate({});
        Node* made = Instantiate(Template::Load("game/ui/Tooltip"), &ui->node());
        ASSERT_NE(made, nullptr);
        auto* tooltip = made->GetComponent<CorvaneTooltipView>();
        ASSERT_NE(tooltip, nullptr);
        tooltip->Init(Bounds(), nullptr, button, "Points", "Take three tricks to score.", false, false);
        if (moment == HalfWayIn) Tick(0.1f);
        if (moment == Shown || moment == Leaving) Tick(0.6f);
        if (moment == Leaving) {
            // The same call as the one that opened it, with the same source button, so it acts as
            // the second tap. One short frame then leaves the dismissal under way when the screen
            // turns.
            tooltip->Init(Bounds(), nullptr, button, "Points", "Take three tricks to score.", false, false);
            Tick(0.05f);
        }
        Camera::SetScreenSize(1280, 720);
        ui->DoUpdate({});
        Tick(0.6f);
        // In the first three cases the turn must leave the tooltip up and recorded, and the next
        // tap closes it. In Leaving it is already on its way out, so another tap is left out and
        // the dismissal has to finish by itself.
        if (moment != Leaving) {
            EXPECT_EQ(CorvaneTooltipView::currentActiveTooltipView(), tooltip);
            EXPECT_TRUE(ui->IsViewDisplayed(tooltip));
            tooltip->Init(Bounds(), nullptr, button, "Points", "Take three tricks to score.", false, false);
            Tick(0.6f);
        }
        EXPECT_EQ(CorvaneTooltipView::currentActiveTooltipView(), nullptr);
        EXPECT_EQ(CorvaneTooltipView::currentActiveTooltipTimer(), nullptr);
        // Nothing may be left on the stack or still moving, neither here nor for the next pass,
        // which uses the same UI manager and source button.
        EXPECT_FALSE(ui->IsViewDisplayed());
        EXPECT_FALSE(ui->IsViewAnimating());
    }
}
}  // namespace

// ---- pictures

namespace {
// Writes each view to a picture file. Apart from the checks in the test, a picture passes once it
// has been rendered and saved; nothing compares its contents.
class TableViewsPictureTest : public TableViewsTest {
  protected:
    // Runs once before the suite's tests, because drawing needs a graphics context, which the
    // other fixtures do without.
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    // Updates the canvases first, so that changes made since the last frame are in the picture.
    // The target directory is created when it is missing, and the call does no harm when it
    // exists.
    void Draw(int w, int h, const std::string& name) {
        Canvas::ForceUpdateCanvases();
        Graphics::RenderFrame(w, h);
        std::filesystem::create_directories(SourcePath("build/pictures"));
        ASSERT_TRUE(Graphics::Screenshot(SourcePath("build/pictures/" + name).string()));
    }
};

TEST_F(TableViewsPictureTest, TheDecisionViewsAtPhoneSizes) {
    struct Shape {
        int w, h;
        const char* suffix;
    };
    // The felt on a canvas of its own beneath the interface, as the table lies beneath it.
    Node* felt = Node::Create("Felt", nullptr, &RectTransform::StaticType());
    felt->AddComponent<Canvas>()->setSortingOrder(-10);
    felt->AddComponent<Image>()->setSprite(Resources::Load<Sprite>("art/kit/felt"));
    auto* scaler = ui->node().AddComponent<CanvasScaler>();
    for (Shape s : {Shape{540, 960, "portrait"}}) {  // the host draws at its own size
        Camera::SetScreenSize(s.w, s.h);
        // Called after the size has changed and before any view is made, so that the views open in
        // the shape of this picture.
        ui->CheckCurrentLayout();
        // The short side spans 2048 units, as the app's scaler makes it.
        const bool portrait = s.h > s.w;
        // Portrait matches the width and landscape the height, so the short side gets the 2048
        // units either way. At 540 x 960 one unit is 540 / 2048, about 0.26 pixels, and the height
        // comes to about 3641 units.
        scaler->referenceResolution = portrait ? Vector2(2048, 2732) : Vector2(2732, 2048);
        scaler->matchWidthOrHeight = portrait ? 0.0f : 1.0f;
        scaler->Apply();
        // Holds a function and not a view, so each view is made just before it is shown. Views
        // made up front would be on the canvas together.
        struct Open {
            const char* name;
            std::function<KivoIPresentableUIView*()> make;
        };
        const Open opens[] = {
            {"bidding_round_one",
             [&]() -> KivoIPresentableUIView* {
                 auto* v = Make<CorvaneBiddingController>("game/ui/BiddingView");
                 v->SetData(0, 1, false);
                 return v;
             }},
            {"bidding_round_two",
             [&]() -> KivoIPresentableUIView* {
                 auto* v = Make<CorvaneBiddingController>("game/ui/BiddingView");
                 v->SetData(0, 5, false);
                 return v;
             }},
            {"bidding_discard",
             [&]() -> KivoIPresentableUIView* {
                 auto* v = Make<CorvaneBiddingController>("game/ui/BiddingView");
                 v->SetData(0, 0, true);
                 return v;
             }},
            {"going_alone",
             [&]() -> KivoIPresentableUIView* { return Make<CorvaneGoingAloneController>("game/ui/GoingAlone"); }},
            {"alt_discard",
             [&]() -> KivoIPresentableUIView* { return Make<CorvaneAltDiscardController>("game/ui/AltDiscard"); }},
        };
        for (const Open& open : opens) {
            KivoIPresentableUIView* view = open.make();
            ASSERT_NE(view, nullptr) << open.name;
            ui->ShowView(view, {}, {}, true, false, false);
            // Without a discard phase the discard view would close itself on its first update.
            Tick(1.0f, 0.05f, std::string(open.name) != "alt_discard");
            Draw(s.w, s.h, std::string("game_ui_") + open.name + "_" + s.suffix + ".png");
            // Takes the view off without its tween. The short tick after it lets the removal
            // complete, so the view does not show in the next picture.
            ui->DismissAllViewsImmediately();
            Tick(0.1f);
        }
    }
    // The trump banner partway through its intro.
    Node* banner = Instantiate(Template::Load("game/ui/TrumpDeclare"), &ui->node());
    ASSERT_NE(banner, nullptr);
    Label* text = banner->Find("text")->GetComponent<Label>();
    text->setText(KivoLocalization::Get(LocKey::GameKey("TRUMP_DECLARE"), "Hearts"));
    EXPECT_EQ(text->text(), "Hearts are trump");
    banner->GetComponent<Animator>()->SetTrigger("Intro");
    // Thirty steps of 1/60 s are half a second of the intro. The animation system is stepped here
    // because Tick drives only timers, tweens and views.
    for (int i = 0; i < 30; ++i) AnimationSystem::Update(1 / 60.0f, 1 / 60.0f);
    EXPECT_GT(banner->GetComponent<CanvasGroup>()->alpha(), 0.9f);
    Draw(540, 960, "game_ui_trump_declare_portrait.png");
    // Hidden so that the banner does not lie over the tooltip in the last picture.
    banner->SetActive(false);

    // A tooltip with its heading, from its template.
    Node* tip = Instantiate(Template::Load("game/ui/Tooltip"), &ui->node());
    ASSERT_NE(tip, nullptr);
    auto* tooltip = tip->GetComponent<CorvaneTooltipView>();
    ASSERT_NE(tooltip, nullptr);
    tooltip->Init(*ui->node().transformAs<RectTransform>(), nullptr, nullptr, "Points",
                  "Take three tricks to score a point; all five score two.", false, false);
    Tick(0.5f);
    Draw(540, 960, "game_ui_tooltip_portrait.png");
    CorvaneTooltipView::DismissTooltip();
}
}  // namespace

// ---- the game's UI manager hosting the decisions

namespace {
// The fixture below does not derive from TableViewsTest and so cannot use its Tap. This one
// behaves the same way: it fires the click directly, and a null button ends only the helper.
void Tap(KivoTMPButton* button) {
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
}

// The same hand-driven scene, but with the game's real UI manager and its table of lazily loaded
// views. The manager's first update is not run here; a test that depends on it calls it itself.
class GameUIManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(720, 1280);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        game = Node::Create("GameManager")->AddComponent<ViewsTestGameManager>();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<CorvaneUIManager>();
        ui->wrenPrefabDefs = DataAsset::Load<CorvaneLazyLoadingDefinitions>("data/game/ui/LazyLoadingDefinitions");
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    void Tick(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds; t += step) {
            Time::BeginFrame(step, Time::realtimeSinceStartup() + step);
            timers->DoUpdate({step, step});
            tweens->DoUpdate({step, step});
            // The qualified name runs the base class's update and bypasses virtual dispatch. Tests
            // that need the game manager's full update call ui->DoUpdate themselves.
            ui->KivoUIManagerBase::DoUpdate({step, step});
            SceneManager::instance().EndOfFrame();
        }
    }
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    ViewsTestGameManager* game = nullptr;
    CorvaneUIManager* ui = nullptr;
};

TEST_F(GameUIManagerTest, OneBiddingViewAtATimeAndItsAnswerReachesTheCallerOnce) {
    ASSERT_TRUE(ui->wrenPrefabDefs);
    EXPECT_EQ(CorvaneUIManager::gameInstance(), ui);
    std::vector<int> bids;
    std::vector<bool> discards;
    ui->ShowBiddingPhaseView([&](int v) { bids.push_back(v); }, 4);
    Ref<CorvaneBiddingController> first = ui->biddingController;
    ASSERT_TRUE(first);
    // A second request, or the discard question, while it is up changes nothing.
    ui->ShowBiddingPhaseView([&](int v) { bids.push_back(100 + v); }, 5);
    // The discard question lives in the same controller member as the bid, so it too is turned
    // away while a bid is open.
    ui->ShowDiscardPhaseView([&](bool b) { discards.push_back(b); });
    EXPECT_EQ(ui->biddingController.get(), first.get());
    Tick(0.5f);
    EXPECT_TRUE(ui->IsBiddingPhaseViewShowingOnTop());
    EXPECT_TRUE(ui->IsNonDismissingViewDisplayed());
    CorvaneBiddingElements* layout = first->currentlyDisplayedElement();
    Tap(layout->selectTrumpPassButtonController->GetButton());
    Tap(layout->selectTrumpBidButtonControllers[0]->GetButton());
    EXPECT_EQ(bids, std::vector<int>{0});
    // The manager lets go of the view as soon as it is answered, not when the tween ends, so the
    // next question can open while the old view is still leaving. The test's own Ref shows that
    // the view itself goes only later.
    EXPECT_FALSE(ui->biddingController);
    EXPECT_FALSE(ui->IsBiddingPhaseViewShowingOnTop());  // on its way out
    Tick(1.0f);
    EXPECT_FALSE(first);
    EXPECT_FALSE(ui->IsNonDismissingViewDisplayed());

    // The discard question turns confirm into true.
    ui->ShowDiscardPhaseView([&](bool b) { discards.push_back(b); });
    // The request that was ignored while the bid was up is accepted now that the member is free.
    ASSERT_TRUE(ui->biddingController);
    Tick(0.5f);
    Tap(ui->biddingController->currentlyDisplayedElement()->discardConfirmButtonController->GetButton());
    EXPECT_EQ(discards, std::vector<bool>{true});
    EXPECT_TRUE(discards.size() == 1 && bids.size() == 1);
}

TEST_F(GameUIManagerTest, DismissingTheDecisionViewsForgetsThemAndTheyAnswerNothingAfter) {
    int bids = 0, alone = 0;
    ui->ShowBiddingPhaseView([&](int) { ++bids; }, 0);
    // Both answers add to one counter, so a stray call of either callback would show. The two
    // decision views have separate members in the manager and can be up at the same time.
    ui->ShowGoingAloneView([&] { ++alone; }, [&] { ++alone; });
    Tick(0.5f);
    // Kept by the test because the manager clears its own references on dismissal, and the late
    // taps below still need to reach the views.
    Ref<CorvaneBiddingController> bidding = ui->biddingController;
    Ref<CorvaneGoingAloneController> going = ui->goingAloneController;
    ASSERT_TRUE(bidding);
    ASSERT_TRUE(going);
    ui->DismissBiddingPhaseView();
    ui->DismissGoingAloneView();
    EXPECT_FALSE(ui->biddingController);
    EXPECT_FALSE(ui->goingAloneController);
    // A tap during their dismiss tween is no answer.
    Tap(bidding->currentlyDisplayedElement()->orderUpPassButtonController->GetButton());
    Tap(going->currentlyDisplayedElement()->goAloneButton.get());
    Tick(1.0f);
    EXPECT_EQ(bids, 0);
    EXPECT_EQ(alone, 0);
    EXPECT_FALSE(bidding);
    EXPECT_FALSE(going);
}

TEST_F(GameUIManagerTest, WithoutTheOtherGameThePlayMenuKeepsItsNewGameButton) {
    ui->InitPlayMenu();
    ASSERT_TRUE(ui->playMenu);
    // Needs the menu that InitPlayMenu has just made, and settles which buttons are visible before
    // it opens.
    ui->ConfigurePlayMenuBeforeShowing();
    int layouts = 0;
    // Goes through all layouts and not only the one displayed, since a turn of the screen can
    // bring up another. An assertion that fails in here leaves only this call of the lambda; the
    // count after it makes sure that there was a layout to check.
    ui->playMenu->ForEachLayout([&](KivoPlayMenuElements& e) {
        ++layouts;
        std::vector<KivoTMPButton*> visible = e.GetAllVisibleButtons();
        ASSERT_EQ(visible.size(), 1u);
        std::vector<KivoTMPButton*> newGame = e.GetPlayMenuButton(PlayMenuButtons::NumberedDeal);
        ASSERT_FALSE(newGame.empty());
        EXPECT_EQ(visible[0], newGame[0]);
    });
    EXPECT_GT(layouts, 0);
}

// The pages opened from the toolbar report their closing; the first start's own pages do not.
TEST_F(GameUIManagerTest, ClosingHowToPlayFromTheToolbarIsReportedAndTheFirstStartsPagesAreNot) {
    Node::Create("Analytics")->AddComponent<KivoAnalyticsManager>();
    // Counts the closing lines among all pending log messages. The log keeps growing over the
    // passes, so each case compares the count with the one taken before it.
    auto closes = [] {
        int n = 0;
        for (const std::string& line : KivoFirebaseCrashlyticsHandler::pendingLogMessages())
            if (line.ends_with("] HowToPlay_Close")) ++n;
        return n;
    };
    struct Case {
        bool fromToolbar;
        int reported;
    };
    for (Case c : {Case{true, 1}, Case{false, 0}}) {
        const int before = closes();
        const int pausesBefore = game->pauses;
        // Each entry point opens the same kind of pages and pauses the game once. Only the closing
        // differs: through ShowTutorialView it adds one log line, through
        // ShowTutorialHowToPlayView none.
        Ref<KivoFTUEHelpController> pages(c.fromToolbar ? ui->ShowTutorialView(0, false)
                                                        : ui->ShowTutorialHowToPlayView(0, false));
        ASSERT_TRUE(pages);
        // The game's clock stands still while the rules are read.
        EXPECT_EQ(game->pauses - pausesBefore, 1) << (c.fromToolbar ? "from the toolbar" : "first start");
        Tick(0.5f);
        EXPECT_TRUE(ui->IsTutorialViewShowing());
        ui->DismissTutorialView();
        Tick(1.0f);
        EXPECT_FALSE(pages) << "closed and gone";
        EXPECT_EQ(closes() - before, c.reported) << (c.fromToolbar ? "from the toolbar" : "first start");
    }
}

// The titles list shows no gender tabs, on the bar of the first update and on one made again later (the
// profile's kind): the game offers its choice elsewhere.
TEST_F(GameUIManagerTest, TheTitlesListsOfEveryBarHideTheGenderTabs) {
    // Makes a bar and puts it in the manager's member, where its updates look for one. A second
    // call swaps the bar while the manager is running.
    auto makeBar = [&](const char* path) {
        auto* bar = ui->InstantiateMultiLayoutUI<KivoProgressionController>(path);
        if (bar) ui->progressionBarController = Ref<KivoProgressionController>(bar);
        return bar;
    };
    auto tabsShown = [](KivoProgressionController& bar) {
        int lists = 0, shown = 0;
        bar.ForEachLayout([&](KivoProgressionElements& e) {
            if (!e.titleList || !e.titleList->tabAreaParent) return;
            ++lists;
            if (e.titleList->tabAreaParent->node().activeSelf()) ++shown;
        });
        // Zero tabs shown means something only if a titles list was there to look at, so a bar
        // without one fails here.
        EXPECT_GT(lists, 0);
        return shown;
    };
    KivoProgressionController* first = makeBar("ui/progression/ProgressionBar");
    ASSERT_NE(first, nullptr);
    // The tabs must start out visible, or the zero expected after the update would prove nothing
    // about the manager.
    ASSERT_GT(tabsShown(*first), 0) << "the template shows them";
    ui->DoFirstUpdate();
    EXPECT_EQ(tabsShown(*first), 0);
    KivoProgressionController* remade = makeBar("social/profile/ProgressionBarWithProfile");
    ASSERT_NE(remade, nullptr);
    // The first update is over by now, so the regular update has to notice that the member holds
    // another bar and hide its tabs too.
    ui->DoUpdate({});
    EXPECT_EQ(tabsShown(*remade), 0);
}

// A menu kept between showings takes a turn of the screen while it is away, so that it opens in the new shape.
TEST_F(GameUIManagerTest, AClosedDailyChallengesMenuOpensInTheShapeTheScreenTurnedTo) {
    auto* menu = ui->InstantiateMultiLayoutUI<KivoDailyChallengesController>("daily/challenger/screen/DailyChallenger");
    ASSERT_NE(menu, nullptr);
    ui->dailyChallengesMenu = Ref<KivoDailyChallengesController>(menu);
    // Inactive, the menu gets the new shape only if the manager reaches it through its member.
    menu->node().SetActive(false);
    ui->DoUpdate({});
    // Starts from portrait, so landscape followed by portrait makes a real turn of each pass, and
    // the second one checks the way back.
    for (Vector2 size : {Vector2(1280, 720), Vector2(720, 1280)}) {
        Camera::SetScreenSize(int(size.x), int(size.y));
        ui->DoUpdate({});
        KivoDailyChallengesElements* shown = menu->currentlyDisplayedElement();
        ASSERT_NE(shown, nullptr);
        const int want = int(size.x > size.y ? LayoutOrientations::Landscape : LayoutOrientations::Portrait);
        // The orientation is a set of bits, so a layout that serves several shapes passes as long
        // as the wanted one is among them.
        EXPECT_TRUE(shown->layoutType().orientation & want) << size.x << "x" << size.y;
    }
}

// The score popup of a game under way closes by its close button, the back key or a tap outside it.
TEST(UnderwayGameScoreButton, ThePopupClosesByItsButtonTheBackKeyOrATapOnTheDimmer) {
    StaticReset::RunAll();
    DesktopPlugins::Install();
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    Camera::SetScreenSize(720, 1280);
    // Fixes the random sequence before anything can draw from it, so each run goes the same way.
    CorvaneUtil::SetRandomSeed(7);
    auto* timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
    auto* tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
    tweens->DoFirstUpdate();
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<CorvaneUIManager>();
    ui->wrenPrefabDefs = DataAsset::Load<CorvaneLazyLoadingDefinitions>("data/game/ui/LazyLoadingDefinitions");
    auto* logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
    SeatFourPlayers(*logic);
    Node::Create("GameManager")->AddComponent<CorvaneGameManager>()->gameLogic = Ref<CorvaneGameLogic>(logic);
    logic->DealGame(CorvaneDeal::CreateRandomDeal(606, CorvaneDeal::BotsDifficulty::Normal), false);
    // The same score button opens the results instead when the game is over, so the popup needs a
    // game still under way.
    ASSERT_FALSE(logic->IsGameCompleted());
    // Twenty frames of 0.05 s are one second, enough for the popup's show or dismiss tween to
    // finish.
    const auto tick = [&] {
        for (int i = 0; i < 20; ++i) {
            Time::BeginFrame(0.05f, Time::realtimeSinceStartup() + 0.05f);
            timers->DoUpdate({0.05f, 0.05f});
            tweens->DoUpdate({0.05f, 0.05f});
            ui->KivoUIManagerBase::DoUpdate({0.05f, 0.05f});
            SceneManager::instance().EndOfFrame();
        }
    };
    enum Way { Button, BackKey, Dimmer };
    // Each way gets its own opening. The Ref must be empty at the end of a pass, so the next one
    // cannot find the old popup.
    for (Way way : {Button, BackKey, Dimmer}) {
        SCOPED_TRACE(way);
        ui->OnMidGameScoreButtonPressed();
        tick();
        auto* score = ui->GetShowingUI<CorvaneMidGameScoreController>();
        ASSERT_NE(score, nullptr);
        Ref<CorvaneMidGameScoreController> alive(score);
        CorvaneMidGameScoreElement* e = score->currentlyDisplayedElement();
        ASSERT_TRUE(e && e->closeButton && score->dimmer());
        if (way == Button) e->closeButton->onClick.Invoke();
        if (way == BackKey) EXPECT_TRUE(score->HandleBackButtonPressed());
        // Calls the dimmer's click handler directly, as a tap outside the popup would.
        if (way == Dimmer) score->dimmer()->OnEventTriggerClicked();
        tick();
        EXPECT_FALSE(ui->IsShowingUI<CorvaneMidGameScoreController>());
        EXPECT_FALSE(alive) << "the next press builds a new popup";
    }
    SceneManager::instance().Reset();
    Resources::SetRoots({"content", "build/content"});
    ContentLoader::instance().Reload();
}

// The header's score button of a game that is over opens the game's results at the page of the scores.
TEST(FinishedGameScoreButton, OpensTheGameResultsAtTheScoresPage) {
    StaticReset::RunAll();
    DesktopPlugins::Install();
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    Camera::SetScreenSize(720, 1280);
    CorvaneUtil::SetRandomSeed(7);
    Node::Create("Timers")->AddComponent<KivoTimerManager>();
    Node::Create("Tweens")->AddComponent<KivoTweenManager>()->DoFirstUpdate();
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<CorvaneUIManager>();
    ui->wrenPrefabDefs = DataAsset::Load<CorvaneLazyLoadingDefinitions>("data/game/ui/LazyLoadingDefinitions");
    auto* logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
    SeatFourPlayers(*logic);
    Node::Create("GameManager")->AddComponent<CorvaneGameManager>()->gameLogic = Ref<CorvaneGameLogic>(logic);
    logic->DealGame(CorvaneDeal::CreateRandomDeal(606, CorvaneDeal::BotsDifficulty::Normal), false);
    ASSERT_TRUE(logic->playerLogicState);
    // Ends the game without playing it: a forfeited game counts as completed, which is all the
    // score button needs to choose the results.
    logic->playerLogicState->isCurrentGameInForfeitedState = true;
    ASSERT_TRUE(logic->IsGameCompleted());
    {
        // Expects the error only within this block, so the same message logged later would not be
        // covered.
        ExpectErrors noTray("The Cross Promo Tray is null");
        ui->OnMidGameScoreButtonPressed();
    }
    ASSERT_TRUE(ui->gameResultsController);
    int layouts = 0;
    // Page one carries the scores and must be the open page in every layout, so that a turn of the
    // screen does not bring up page two.
    ui->gameResultsController->ForEachLayout([&](CorvaneGameResultsElements& e) {
        ++layouts;
        ASSERT_TRUE(e.pageOne && e.pageTwo);
        EXPECT_TRUE(e.pageOne->activeSelf());
        EXPECT_FALSE(e.pageTwo->activeSelf());
    });
    EXPECT_GT(layouts, 0);
    SceneManager::instance().Reset();
    Resources::SetRoots({"content", "build/content"});
    ContentLoader::instance().Reload();
}

TEST_F(GameUIManagerTest, FixedAnswersAndViewportConversion) {
    EXPECT_EQ(ui->GetCurrentDeviceAndOrientationString(), "portrait");
    EXPECT_FALSE(ui->clientAppSupportsPlayfieldBanners());
    EXPECT_TRUE(ui->useTrueBannerSizeForHeaderHeight());
    EXPECT_TRUE(ui->GetLeaderboardNames().empty());
    // Portrait: 1024 across, the height in the same units.
    Vector2 p = ui->ViewportToWorldPoint(Vector2(1, 1));
    EXPECT_FLOAT_EQ(p.x, 1024);
    EXPECT_FLOAT_EQ(p.y, 1280.0f / 720.0f * 2048 * 0.5f);
    // Without an object to convert from, the result is zero and the point passed in is ignored.
    EXPECT_EQ(ui->ConvertFromPlayfieldToUISpace(nullptr, Vector3(1, 1, 0)), Vector2(0, 0));
    // Without a controller the toolbar stays inert.
    EXPECT_FALSE(ui->IsToolbarButtonsActive());
}
}  // namespace

namespace {
// A turn of the screen while the bidding view is up puts the new shape's panel where the show slide puts
// a panel (its pivot at the canvas's middle), not at its template's place.
TEST_F(TableViewsTest, ABidViewTurnedWhileUpStandsWhereItsShowPutsIt) {
    auto* scaler = ui->node().AddComponent<CanvasScaler>();
    // The order counts: the screen size first, then the scaler that works from it, then the
    // manager's update, which notices the turn and switches the view to the other shape's panel.
    auto shape = [&](int w, int h) {
        Camera::SetScreenSize(w, h);
        const bool portrait = h > w;
        scaler->referenceResolution = portrait ? Vector2(2048, 2732) : Vector2(2732, 2048);
        scaler->matchWidthOrHeight = portrait ? 0.0f : 1.0f;
        scaler->Apply();
        ui->DoUpdate({});
    };
    shape(720, 1280);
    auto* view = Make<CorvaneBiddingController>("game/ui/BiddingView");
    view->SetData(0, 1, false);
    ui->ShowView(view, {}, {}, true, false, false);
    // Long enough for the show to finish, so the turns below meet a view at rest.
    Tick(1.0f);
    for (Vector2 size : {Vector2(1280, 720), Vector2(720, 1280)}) {
        shape(int(size.x), int(size.y));
        Tick(0.5f);
        Canvas::ForceUpdateCanvases();
        // Read again after each turn, because the displayed element is then the one for the new
        // shape.
        CorvaneBiddingElements* shown = view->currentlyDisplayedElement();
        ASSERT_TRUE(shown && shown->popupContainer);
        const Vector3 at = shown->popupContainer->transform().localPosition();
        // Local zero is the middle of the canvas. A panel left where its template has it would be
        // off by more than the single unit allowed.
        EXPECT_NEAR(at.x, 0.0f, 1.0f) << size.x << "x" << size.y;
        EXPECT_NEAR(at.y, 0.0f, 1.0f) << size.x << "x" << size.y;
    }
}
}  // namespace
