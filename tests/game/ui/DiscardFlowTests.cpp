// The dealer's discard at a real table: the user deals, orders the upcard up on their own turn, and
// the popup that asks for the card leaves the hand touchable while any other view holds it; a discard
// that comes while another view is open waits for it to close; a card tapped once the discard is on
// its way to the pile is ignored.
#include <gtest/gtest.h>

#include "support/FourSeats.h"
#include "support/SummerTimeClock.h"
#include "support/Testing.h"
#include "support/ui/RunningOnlineGame.h"

#include "cardtable/cards/KivoCard.h"
#include "cardtable/input/KivoTouchCardGroup.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CorvaneGameManager.h"
#include "game/app/CorvaneLazyLoadingDefinitions.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameplayTimingParameters.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/online/CorvaneOnlineNetwork.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelStack.h"
#include "game/rules/model/CorvaneUtil.h"
#include "game/table/CorvaneCollectTrickAnimationSequence.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/table/CorvaneInputManager.h"
#include "game/table/CorvanePlayfield.h"
#include "game/ui/CorvaneAltDiscardController.h"
#include "game/ui/CorvaneBiddingController.h"
#include "game/ui/CorvaneGoingAloneController.h"
#include "game/ui/CorvaneUIManager.h"
#include "online/TavoOnlineConfiguration.h"
#include "online/TavoOnlineGameManager.h"
#include "platform/DesktopPlugins.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoLoadingIndicator.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {
class DiscardFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        CorvaneUtil::SetRandomSeed(7);
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(720, 1280);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        if (withGameUI) {
            auto* game = root->AddComponent<CorvaneUIManager>();
            game->wrenPrefabDefs =
                DataAsset::Load<CorvaneLazyLoadingDefinitions>("data/game/ui/LazyLoadingDefinitions");
            gameUI = game;
            ui = game;
        } else {
            auto* test = root->AddComponent<TestUIManager>();
            test->DoFirstUpdate();
            ui = test;
        }
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
        SeatFourPlayers(*logic);
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    void Frame(float dt = 0.05f) {
        timers->DoUpdate({dt, dt});
        tweens->DoUpdate({dt, dt});
        logic->DoUpdate({dt, dt});
        if (gameUI) gameUI->KivoUIManagerBase::DoUpdate({dt, dt});
    }
    // The user deals and, last to speak in round one, orders the upcard into their own hand.
    CorvaneModelRound* DealerOrdersUp(int seed = 606) {
        auto deal = CorvaneDeal::CreateRandomDeal(seed, CorvaneDeal::BotsDifficulty::Normal);
        deal->dealerIndex = 0;
        logic->DealGame(deal, false);
        // The dealer token's landing goes on with the deal; this table has no seats to land it on.
        if (!logic->IntroAnimationFinished) logic->ContinueDeal();
        for (int i = 0; i < 4000; ++i) {
            CorvaneModelRound* r = logic->round();
            if (r && r->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>() && r->currentTurnPlayerIndex == 0 &&
                logic->GetHumanPlayer()->isTakingTurn)
                return r;
            if (r && r->IsWaitingForInputOfType<CorvaneModelPhaseBid>() && r->currentTurnPlayerIndex == 0 &&
                logic->GetHumanPlayer()->isTakingTurn)
                logic->OnAppUserBidChosen(0, r->GetCurrentNumberOfBids(), r->GetUpcard()->suit);
            Frame();
        }
        return nullptr;
    }

    // The game's own UI manager, through which the table opens its decision views itself.
    bool withGameUI = false;
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    KivoUIManager* ui = nullptr;
    CorvaneUIManager* gameUI = nullptr;
    CorvaneGameLogic* logic = nullptr;
};

TEST_F(DiscardFlowTest, TheDiscardPopupLeavesTheHandTouchableAndAnyOtherViewDoesNot) {
    CorvaneModelRound* r = DealerOrdersUp();
    ASSERT_NE(r, nullptr) << "the user never came to discard";
    EXPECT_EQ(r->GetActiveHand()->allCards.Count(), 6) << "the upcard joined the hand";
    EXPECT_TRUE(logic->CanCardsBeTouchedRightNow());

    auto* popup = ui->InstantiateMultiLayoutUI<CorvaneAltDiscardController>("game/ui/AltDiscard");
    ASSERT_NE(popup, nullptr);
    ui->ShowView(popup, {}, {}, true, true, false);
    EXPECT_TRUE(logic->CanCardsBeTouchedRightNow()) << "the popup waits for a card from the hand";
    // The view finds the round through the game manager, as in the app.
    auto* gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
    gm->gameLogic = Ref<CorvaneGameLogic>(logic);
    CorvaneAltDiscardElement* shown = popup->currentlyDisplayedElement();
    ASSERT_TRUE(shown && shown->discardButton && shown->cancelButton);
    popup->DoUpdate({0.05f, 0.05f});
    ASSERT_TRUE(ui->GetShowingUI<CorvaneAltDiscardController>()) << "the round waits for the discard";
    EXPECT_FALSE(shown->discardButton->interactable()) << "with no card picked, Discard does not look live";
    EXPECT_FALSE(shown->cancelButton->interactable());
    auto* card = Node::Create("Card")->AddComponent<KivoCard>();
    card->Init(KivoCard::Rank::Nine, KivoCard::Suit::Clubs);
    popup->SetCurrentDiscardCard(card);
    popup->DoUpdate({0.05f, 0.05f});
    EXPECT_TRUE(shown->discardButton->interactable());
    EXPECT_TRUE(shown->cancelButton->interactable());

    auto* other = ui->InstantiateMultiLayoutUI<CorvaneGoingAloneController>("game/ui/GoingAlone");
    ASSERT_NE(other, nullptr);
    ui->ShowView(other, {}, {}, true, true, false);
    EXPECT_FALSE(logic->CanCardsBeTouchedRightNow()) << "a view over the popup holds the table";
}

// The hint for the empty slot repeats every few seconds of real time: the clocks going back while the
// popup waits hold it for no hour.
TEST_F(DiscardFlowTest, TheEmptySlotsHintRepeatsOnRealTimeWhenTheClocksGoBack) {
    ASSERT_NE(DealerOrdersUp(), nullptr) << "the user never came to discard";
    auto* popup = ui->InstantiateMultiLayoutUI<CorvaneAltDiscardController>("game/ui/AltDiscard");
    ASSERT_NE(popup, nullptr);
    ui->ShowView(popup, {}, {}, true, true, false);
    auto* gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
    gm->gameLogic = Ref<CorvaneGameLogic>(logic);
    // London: 01:59:59 summer time, then four seconds later 01:00:03.
    auto zone = SummerTimeClock::LondonAutumn(DateTime(2027, 10, 31, 0, 59, 59, DateTimeKind::Utc));
    Clock::Set(zone);
    popup->DoUpdate({0.05f, 0.05f});
    const DateTime emptySince = popup->timeCurrentCardHasBeenEmpty;
    ASSERT_NE(emptySince, DateTime::MinValue) << "the wait is counted";
    zone->SetUtcNow(DateTime(2027, 10, 31, 1, 0, 3, DateTimeKind::Utc));
    popup->DoUpdate({0.05f, 0.05f});
    EXPECT_NE(popup->timeCurrentCardHasBeenEmpty, emptySince) << "the hint came again, and the wait starts over";
    Clock::Set(nullptr);
}

class DiscardUnderAViewTest : public DiscardFlowTest {
  protected:
    DiscardUnderAViewTest() { withGameUI = true; }
};

// A seat before the user orders the upcard up while the user has a prompt open (the play menu's
// forfeit question, say): the round comes to the user's discard behind it, and the popup for it
// must not land on top of the prompt.
TEST_F(DiscardUnderAViewTest, ADiscardReachedUnderAPromptOpensItsPopupOnlyOnceThePromptHasGone) {
    // In this deal the seat after the user orders the upcard up.
    auto deal = CorvaneDeal::CreateRandomDeal(606, CorvaneDeal::BotsDifficulty::Normal);
    deal->dealerIndex = 0;
    logic->DealGame(deal, false);
    // The dealer token's landing goes on with the deal; this table has no seats to land it on.
    if (!logic->IntroAnimationFinished) logic->ContinueDeal();
    KivoMessageBoxController* prompt = nullptr;
    CorvaneModelRound* r = nullptr;
    for (int i = 0; i < 4000 && !prompt; ++i) {
        r = logic->round();
        ASSERT_FALSE(gameUI->biddingController) << "the user was asked to bid: the deal no longer fits";
        // Ordered up and on its way to the dealer's discard: the prompt opens now.
        if (r && r->IsTrumpSuitEstablished() && !r->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>()) {
            prompt = ui->InstantiateMultiLayoutUI<KivoMessageBoxController>("ui/views/MessageBox");
            ASSERT_NE(prompt, nullptr);
            ui->ShowView(prompt, {}, {}, true, true, false);
        }
        Frame();
    }
    ASSERT_NE(prompt, nullptr) << "no computer player ordered the upcard up";
    auto* gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
    gm->gameLogic = Ref<CorvaneGameLogic>(logic);
    for (int i = 0; i < 200 && !r->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>(); ++i) Frame();
    ASSERT_TRUE(r->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>());
    ASSERT_EQ(r->currentTurnPlayerIndex, 0);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(ui->GetTopDisplayedView(), prompt) << "the discard popup came up over the prompt";
    EXPECT_FALSE(gameUI->altDiscardController);

    ui->DismissView(prompt, {}, {}, true, true, true);
    for (int i = 0; i < 20; ++i) Frame();
    ASSERT_TRUE(gameUI->altDiscardController) << "the discard still waits on the user";
    EXPECT_EQ(ui->GetTopDisplayedView(), gameUI->altDiscardController.get());
    EXPECT_TRUE(logic->CanCardsBeTouchedRightNow());
}

// The same table with its cards, from the shipped template: the user's taps reach the hand through
// the table's own input manager.
class DiscardAtTheTableTest : public DiscardUnderAViewTest {
  protected:
    void SetUp() override {
        DiscardUnderAViewTest::SetUp();
        logic->gameplayTimingParameters = DataAsset::Load<CorvaneGameplayTimingParameters>("data/table/GameplayTiming");
        logic->collectTrickAnimationParameters =
            DataAsset::Load<CorvaneCollectTrickAnimationParameters>("data/table/CollectTrick");
        logic->InitializeInGameAnimationsHandlers();
        Shared<Template> asset = Template::Load("game/table/Table");
        ASSERT_TRUE(asset);
        Node* root = Instantiate(asset);
        table = root->GetComponentInChildren<CorvanePlayfield>();
        input = root->GetComponentInChildren<CorvaneInputManager>();
        ASSERT_TRUE(table && input);
        table->gameLogic = logic;
        table->DoFirstUpdate();
        auto suits = std::make_shared<const std::vector<KivoCard::Suit>>(logic->supportedSuits());
        table->InitializeDeck(nullptr, suits, logic->supportedRanks());
        table->ChangeLayout(CorvaneGameLogic::CORVANE_LAYOUT_ID);
        // The discard's glow and the popup find the round through the game manager.
        auto* gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
        gm->gameLogic = Ref<CorvaneGameLogic>(logic);
    }
    void Tap(KivoCard* card) {
        KivoTouchCardGroup group(card);
        input->OnCardsTapped({}, group);
    }
    CorvaneHandCardStack* Hand() { return table->handStacks()[0].get(); }
    /// A card of the user's hand other than the upcard, trump or not.
    KivoCard* HandCard(CorvaneModelRound& r, bool trump) {
        for (auto& c : Hand()->cards)
            if (c && !(r.GetUpcard() && *r.GetUpcard() == CorvaneCard(*c)) &&
                CorvanePlayer::IsTrumpCard(CorvaneCard(*c), r.currentTrumpSuit) == trump)
                return c.get();
        return nullptr;
    }
    CorvaneAltDiscardElement* Popup() {
        CorvaneAltDiscardController* view = gameUI->altDiscardController.get();
        return view ? view->currentlyDisplayedElement() : nullptr;
    }
    /// Answers the trump question, if it is open.
    void AnswerTheTrumpQuestion(bool discard) {
        CorvaneBiddingController* question = gameUI->biddingController.get();
        CorvaneBiddingElements* shown = question ? question->currentlyDisplayedElement() : nullptr;
        if (!shown) return;
        const auto& button = discard ? shown->discardConfirmButtonController : shown->discardDenyButtonController;
        ASSERT_TRUE(button && button->GetButton());
        button->GetButton()->onClick.Invoke();
        for (int i = 0; i < 20; ++i) Frame();
    }

    CorvanePlayfield* table = nullptr;
    CorvaneInputManager* input = nullptr;
};

// The dealer picks a card and presses Discard; while it glows on its way to the discard pile they
// tap a trump. That tap is too late: taken, it asked about a second discard that the round refused,
// and its card left the hand on screen while the round still held it. Picks before the Discard
// count: the first one, and one after Cancel.
TEST_F(DiscardAtTheTableTest, ACardTappedWhileTheDiscardIsOnItsWayIsIgnored) {
    // In this deal the user, dealer, holds a trump besides the upcard.
    CorvaneModelRound* r = DealerOrdersUp(1);
    ASSERT_NE(r, nullptr) << "the user never came to discard";
    for (int i = 0; i < 20 && !Popup(); ++i) Frame();
    ASSERT_TRUE(Popup()) << "the discard popup did not open";
    KivoCard* plain = HandCard(*r, false);
    KivoCard* trump = HandCard(*r, true);
    ASSERT_TRUE(plain && trump) << "the deal no longer gives the dealer a trump besides the upcard";

    Tap(plain);
    EXPECT_EQ(gameUI->altDiscardController->currentCard.get(), plain) << "the first pick did not reach the slot";
    Popup()->cancelButton->onClick.Invoke();
    Frame();
    EXPECT_EQ(plain->myStack.get(), Hand());
    Tap(trump);
    ASSERT_TRUE(gameUI->biddingController) << "a trump picked after Cancel was not asked about";
    AnswerTheTrumpQuestion(false);
    ASSERT_TRUE(Popup()) << "keeping the trump closed the discard";
    EXPECT_EQ(trump->myStack.get(), Hand());

    Tap(plain);
    ASSERT_EQ(gameUI->altDiscardController->currentCard.get(), plain);
    Popup()->discardButton->onClick.Invoke();
    ASSERT_TRUE(gameUI->altDiscardController->discardAccepted());
    Frame();
    ASSERT_TRUE(r->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>()) << "the discard is no longer on its way";
    Tap(trump);
    EXPECT_FALSE(gameUI->biddingController) << "a tap during the discard asked about another";
    // Whatever was asked, answered as a user would, discarding once more.
    AnswerTheTrumpQuestion(true);
    if (CorvaneAltDiscardElement* second = Popup(); second && !gameUI->altDiscardController->discardAccepted())
        second->discardButton->onClick.Invoke();
    for (int i = 0; i < 200 && (r->IsCurrentlyInSpecificPhase<CorvaneModelPhaseDiscard>() || Popup()); ++i) Frame();
    ASSERT_FALSE(r->IsCurrentlyInSpecificPhase<CorvaneModelPhaseDiscard>());

    // The table's hand is the round's.
    const CorvaneModelStackHand* held = logic->GetHumanPlayer()->handModel();
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->allCards.Contains(CorvaneCard(*plain))) << "the picked card was not the one discarded";
    EXPECT_TRUE(held->allCards.Contains(CorvaneCard(*trump)));
    EXPECT_EQ(trump->myStack.get(), Hand()) << "the tapped trump left the hand on screen";
    EXPECT_EQ(int(Hand()->cards.size()), held->allCards.Count());
    for (auto& c : Hand()->cards) EXPECT_TRUE(held->allCards.Contains(CorvaneCard(*c)));
}
// Online, the room's discard can name another card than the one the dealer put aside: the dealer's
// time ran out as they pressed Discard, and the room played its own pick. The table discards the room's
// card, and the card put aside goes back into the hand, as the round holds it.
TEST_F(DiscardAtTheTableTest, TheDiscardTheRoundTakesLeavesTheTableEvenWhenAnotherWasPutAside) {
    CorvaneModelRound* r = DealerOrdersUp(1);
    ASSERT_NE(r, nullptr) << "the user never came to discard";
    for (int i = 0; i < 20 && !Popup(); ++i) Frame();
    ASSERT_TRUE(Popup()) << "the discard popup did not open";
    KivoCard* aside = HandCard(*r, false);
    ASSERT_NE(aside, nullptr);
    KivoCard* taken = nullptr;
    for (auto& c : Hand()->cards)
        if (c && c.get() != aside && !(r->GetUpcard() && *r->GetUpcard() == CorvaneCard(*c))) taken = c.get();
    ASSERT_NE(taken, nullptr);

    Tap(aside);
    ASSERT_EQ(gameUI->altDiscardController->currentCard.get(), aside);
    Popup()->discardButton->onClick.Invoke();
    ASSERT_TRUE(gameUI->altDiscardController->discardAccepted());
    ASSERT_EQ(aside->myStack.get(), table->playerTempDiscardStack()) << "the card was not put aside";
    // The room's discard comes first, as a verified move does.
    CorvaneHandCardStack* hand = Hand();
    KivoCardStack* pile = logic->discardStacks()[0];
    ASSERT_TRUE(logic->HandleReceivedInput(
        CorvaneModelInput::MakeCard(CorvaneCard(*taken), hand->stackIndex, pile->stackIndex)));
    for (int i = 0; i < 200 && (r->IsCurrentlyInSpecificPhase<CorvaneModelPhaseDiscard>() || Popup()); ++i) Frame();
    ASSERT_FALSE(r->IsCurrentlyInSpecificPhase<CorvaneModelPhaseDiscard>());
    for (int i = 0; i < 60; ++i) Frame();

    const CorvaneModelStackHand* held = logic->GetHumanPlayer()->handModel();
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->allCards.Contains(CorvaneCard(*taken)));
    EXPECT_TRUE(held->allCards.Contains(CorvaneCard(*aside)));
    EXPECT_EQ(aside->myStack.get(), Hand()) << "the card put aside did not come back";
    EXPECT_TRUE(aside->node().activeSelf());
    EXPECT_NE(taken->myStack.get(), Hand()) << "the room's discard stayed in the hand";
    EXPECT_EQ(int(Hand()->cards.size()), held->allCards.Count());
    for (auto& c : Hand()->cards) {
        ASSERT_TRUE(c) << "a card of the hand went with the popup";
        EXPECT_TRUE(held->allCards.Contains(CorvaneCard(*c)));
    }
}

// A new game dealt over the discard popup while it holds a picked card: the new deal has dealt that
// card to a seat, and the popup closing must leave it there, not put it back into the user's hand.
TEST_F(DiscardAtTheTableTest, ACardInTheSlotStaysWhereTheNextDealPutsIt) {
    CorvaneModelRound* r = DealerOrdersUp(1);
    ASSERT_NE(r, nullptr) << "the user never came to discard";
    for (int i = 0; i < 20 && !Popup(); ++i) Frame();
    ASSERT_TRUE(Popup()) << "the discard popup did not open";
    // The last plain card of the hand: the next deal gives it to another seat.
    KivoCard* picked = nullptr;
    for (auto& c : Hand()->cards)
        if (c && !(r->GetUpcard() && *r->GetUpcard() == CorvaneCard(*c)) &&
            !CorvanePlayer::IsTrumpCard(CorvaneCard(*c), r->currentTrumpSuit))
            picked = c.get();
    ASSERT_NE(picked, nullptr);
    Tap(picked);
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_EQ(gameUI->altDiscardController->currentCard.get(), picked) << "the pick did not reach the slot";

    // A new game over the popup, as from the play menu.
    auto next = CorvaneDeal::CreateRandomDeal(2, CorvaneDeal::BotsDifficulty::Normal);
    next->dealerIndex = 0;
    logic->DealGame(next, false);
    if (!logic->IntroAnimationFinished) logic->ContinueDeal();
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FALSE(gameUI->altDiscardController) << "the popup outlived its round";

    // Every hand on the table holds what the new round deals it, the picked card included.
    int holders = 0;
    for (int seat = 0; seat < 4; ++seat) {
        CorvaneHandCardStack* hand = table->handStacks()[size_t(seat)].get();
        const CorvaneModelStackHand* held = logic->GetPlayer(seat, false)->handModel();
        ASSERT_TRUE(hand && held);
        EXPECT_EQ(int(hand->cards.size()), held->allCards.Count()) << "seat " << seat;
        for (auto& c : hand->cards) {
            EXPECT_TRUE(held->allCards.Contains(CorvaneCard(*c))) << "seat " << seat << " holds a card not dealt to it";
            if (c.get() == picked) ++holders;
        }
    }
    EXPECT_LE(holders, 1) << "the picked card lies in two hands";
    if (picked->myStack) EXPECT_TRUE(picked->node().activeSelf()) << "the dealt card stayed switched off";
}

// The app killed during the user's discard of an online game starts again with a start-up prompt
// open, and the room's state lays the round again at that discard: the popup for it waits for the
// prompt to close rather than opening over it.
TEST_F(DiscardAtTheTableTest, AnOnlineDiscardLaidAgainUnderAPromptOpensItsPopupOnceThePromptHasGone) {
    CorvaneModelRound* r = DealerOrdersUp(1);
    ASSERT_NE(r, nullptr) << "the user never came to discard";
    for (int i = 0; i < 20 && !Popup(); ++i) Frame();
    gameUI->DismissAltDiscardView();
    for (int i = 0; i < 20; ++i) Frame();
    ASSERT_FALSE(ui->IsViewDisplayed());
    Shared<TavoIModelRoundInput> roundInput = logic->model->GetRoundInput();
    Shared<TavoIModelGameInput> gameInput = logic->model->currentGameInput;
    std::unique_ptr<TavoIModelInputList> moves = r->GetAllInputs().CopyList();

    StartRunningOnlineGame();
    ASSERT_TRUE(TavoOnlineGameManager::IsPlayingAnOnlineGame());

    logic->CleanupGameToEmptyState();
    auto* prompt = ui->InstantiateMultiLayoutUI<KivoMessageBoxController>("ui/views/MessageBox");
    ASSERT_NE(prompt, nullptr);
    ui->ShowView(prompt, {}, {}, true, true, false);
    ASSERT_TRUE(logic->ReloadRoundWithNewInputForOnline(roundInput, gameInput, *moves));
    ASSERT_TRUE(logic->round()->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>());
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(ui->GetTopDisplayedView(), prompt) << "the discard popup came up over the prompt";
    EXPECT_FALSE(gameUI->altDiscardController);

    ui->DismissView(prompt, {}, {}, true, true, true);
    for (int i = 0; i < 20; ++i) Frame();
    ASSERT_TRUE(gameUI->altDiscardController) << "the discard still waits on the user";
    EXPECT_EQ(ui->GetTopDisplayedView(), gameUI->altDiscardController.get());
}
}  // namespace
