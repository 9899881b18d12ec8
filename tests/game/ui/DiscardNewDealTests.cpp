// A new game dealt while the dealer's discard popup holds a picked card: the next deal has dealt
// that card to a seat, and the popup closing must leave it there, not put it back into a hand.
#include <gtest/gtest.h>

#include "support/FourSeats.h"
#include "support/Testing.h"

#include "cardtable/cards/KivoCard.h"
#include "cardtable/input/KivoTouchCardGroup.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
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
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelStack.h"
#include "game/rules/model/CorvaneUtil.h"
#include "game/table/CorvaneCollectTrickAnimationSequence.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/table/CorvaneInputManager.h"
#include "game/table/CorvanePlayfield.h"
#include "game/ui/CorvaneAltDiscardController.h"
#include "game/ui/CorvaneUIManager.h"
#include "platform/DesktopPlugins.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {
// The fixture builds a playable table from the real content assets: timers, tweens, UI, game logic
// and playfield. No engine loop runs here, so simulated time moves only when a test calls Frame(),
// and first updates are called by hand.
class DiscardNewDealTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        // The fixed seed keeps random choices the same from run to run, so a failure can be
        // repeated.
        CorvaneUtil::SetRandomSeed(7);
        // The roots must be in place before the reload, since the definitions, timing assets and
        // table template below are loaded by path relative to them.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(720, 1280);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<CorvaneUIManager>();
        ui->wrenPrefabDefs = DataAsset::Load<CorvaneLazyLoadingDefinitions>("data/game/ui/LazyLoadingDefinitions");
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
        SeatFourPlayers(*logic);
        logic->gameplayTimingParameters = DataAsset::Load<CorvaneGameplayTimingParameters>("data/table/GameplayTiming");
        logic->collectTrickAnimationParameters =
            DataAsset::Load<CorvaneCollectTrickAnimationParameters>("data/table/CollectTrick");
        logic->InitializeInGameAnimationsHandlers();
        Shared<Template> asset = Template::Load("game/table/Table");
        // A fatal assertion here leaves SetUp at once and gtest then skips the test body, so tests
        // may use table and input without checking them. TearDown still runs.
        ASSERT_TRUE(asset);
        Node* tableRoot = Instantiate(asset);
        table = tableRoot->GetComponentInChildren<CorvanePlayfield>();
        input = tableRoot->GetComponentInChildren<CorvaneInputManager>();
        ASSERT_TRUE(table && input);
        table->gameLogic = logic;
        table->DoFirstUpdate();
        // The deck is built from the suits and ranks the logic itself supports, so the table has a
        // card for what the rules can deal.
        auto suits = std::make_shared<const std::vector<KivoCard::Suit>>(logic->supportedSuits());
        table->InitializeDeck(nullptr, suits, logic->supportedRanks());
        table->ChangeLayout(CorvaneGameLogic::CORVANE_LAYOUT_ID);
        auto* gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
        gm->gameLogic = Ref<CorvaneGameLogic>(logic);
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    // One step of simulated time, 0.05 seconds unless told otherwise, so 20 calls make one second.
    // Timers and tweens run before the logic and UI, which therefore see their results in the same
    // frame. The qualified call on ui runs the base class update even where CorvaneUIManager
    // overrides it.
    void Frame(float dt = 0.05f) {
        timers->DoUpdate({dt, dt});
        tweens->DoUpdate({dt, dt});
        logic->DoUpdate({dt, dt});
        ui->KivoUIManagerBase::DoUpdate({dt, dt});
    }
    void Deal(int seed) {
        auto deal = CorvaneDeal::CreateRandomDeal(seed, CorvaneDeal::BotsDifficulty::Normal);
        // Whatever dealer the seed chose is replaced by seat 0, the user's seat. Only then does
        // ordering the upcard up leave the discard to the user.
        deal->dealerIndex = 0;
        logic->DealGame(deal, false);
        // The dealer token's landing goes on with the deal; this table has no seats to land it on.
        if (!logic->IntroAnimationFinished) logic->ContinueDeal();
    }
    // The user deals and orders the upcard into their own hand when their turn to bid comes.
    CorvaneModelRound* DealerOrdersUp(int seed) {
        Deal(seed);
        // The limit is 4000 frames of 0.05 seconds, or 200 simulated seconds, after which the
        // helper returns null instead of hanging.
        for (int i = 0; i < 4000; ++i) {
            CorvaneModelRound* r = logic->round();
            // The model can wait on seat 0 before the player object has begun its turn, so both
            // are checked. Returning before Frame() leaves the round exactly at the discard.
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

    // Plain pointers that own nothing: the components live on scene nodes, and the scene reset in
    // TearDown ends their use.
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    CorvaneUIManager* ui = nullptr;
    CorvaneGameLogic* logic = nullptr;
    CorvanePlayfield* table = nullptr;
    CorvaneInputManager* input = nullptr;
};

TEST_F(DiscardNewDealTest, ACardInTheSlotStaysWhereTheNextDealPutsIt) {
    CorvaneModelRound* r = DealerOrdersUp(1);
    ASSERT_NE(r, nullptr) << "the user never came to discard";
    for (int i = 0; i < 20 && !ui->altDiscardController; ++i) Frame();
    ASSERT_TRUE(ui->altDiscardController) << "the discard popup did not open";
    KivoCard* picked = nullptr;
    // Skips the upcard and trumps, leaving a plain card to discard. The loop has no break, so the
    // last match in the hand wins.
    for (auto& c : table->handStacks()[0]->cards)
        if (c && !(r->GetUpcard() && *r->GetUpcard() == CorvaneCard(*c)) &&
            !CorvanePlayer::IsTrumpCard(CorvaneCard(*c), r->currentTrumpSuit))
            picked = c.get();
    ASSERT_NE(picked, nullptr);
    KivoTouchCardGroup group(picked);
    // The pick goes through the input manager as a tap would, so the popup's own handling moves
    // the card into the slot.
    input->OnCardsTapped({}, group);
    for (int i = 0; i < 10; ++i) Frame();
    // Without a card in the slot, the checks after the second deal would prove nothing.
    ASSERT_EQ(ui->altDiscardController->currentCard.get(), picked) << "the pick did not reach the slot";

    // A new game over the popup, as from the play menu.
    Deal(2);
    // Forty frames give the old popup two simulated seconds to close while the new deal runs.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FALSE(ui->altDiscardController) << "the popup outlived its round";

    // Every hand on the table holds what the new round deals it, the picked card included.
    int holders = 0;
    for (int seat = 0; seat < 4; ++seat) {
        CorvaneHandCardStack* hand = table->handStacks()[size_t(seat)].get();
        const CorvaneModelStackHand* held = logic->GetPlayer(seat, false)->handModel();
        ASSERT_TRUE(hand && held);
        // The count catches an extra or lost card, and the membership check below catches a wrong
        // one. Neither is enough alone: a hand of the right size could still hold another seat's
        // card.
        EXPECT_EQ(int(hand->cards.size()), held->allCards.Count()) << "seat " << seat;
        for (auto& c : hand->cards) {
            EXPECT_TRUE(held->allCards.Contains(CorvaneCard(*c))) << "seat " << seat << " holds a card not dealt to it";
            if (c.get() == picked) ++holders;
        }
    }
    // Zero is allowed, because the second deal need not give this card to a seat.
    EXPECT_LE(holders, 1) << "the picked card lies in two hands";
    // A card in no stack has nothing more to check. Otherwise the stack it points to must also
    // list it, so both sides of the link agree.
    if (picked->myStack) {
        EXPECT_GE(picked->myStack->GetCardIndex(picked), 0);
        EXPECT_TRUE(picked->node().activeSelf()) << "the dealt card stayed switched off";
    }
}
}  // namespace
