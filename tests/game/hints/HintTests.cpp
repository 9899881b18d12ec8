// The game's hints on a small table: the requested card hint that rises and sinks, raised cards that
// stay up for the dealer's discard or under the finger, the per-round cap on tips, the saved tip keys,
// and the bowers' glow.
#include <gtest/gtest.h>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/hints/KivoHintCard.h"
#include "cardtable/input/KivoTouchCardGroup.h"
#include "cardtable/input/KivoTouchInputManager.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/hints/CorvaneHintManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelTrickRecord.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/ui/CorvaneUIManager.h"
#include "support/ShippedTableFixture.h"
#include "ui/menus/hud/KivoHintsBannerController.h"

namespace {
using Suit = KivoCard::Suit;
using Rank = KivoCard::Rank;

// Deals a round on the shipped table, runs frames until it waits for input, and then lets each
// test work on the hint manager directly. The test and the game logic share one manager, so a call
// through the logic, such as scoring the round or turning the screen, acts on the same hints.
// Tween advances only timers and tweens, so the game does not play on while a hint runs. Heights
// are measured from a card's low slot, which has to be asked for with the raised marks taken away.
class HintTest : public ShippedTableFixture {
  protected:
    void SetUp() override {
        ShippedTableFixture::SetUp();
        // A fatal failure in the base SetUp only leaves that function. Without this check the
        // lines below would go on with a table that may not have been built.
        if (HasFatalFailure()) return;
        hints = MakeShared<CorvaneHintManager>(nullptr);
        logic->hintManager = hints;
        auto deal = CorvaneDeal::CreateRandomDeal(11, CorvaneDeal::BotsDifficulty::Normal);
        // Seat 0 comes after seat 3 in playing order, so the user sits next after the dealer.
        deal->dealerIndex = 3;
        logic->DealGame(deal, false);
        // The round is tested before the model is asked, as there is none at first. The limit of
        // 2000 frames keeps a stalled deal from hanging the test.
        for (int i = 0; i < 2000 && !(logic->round() && logic->model->IsWaitingForInput()); ++i) Frame();
        ASSERT_TRUE(logic->round());
    }
    void TearDown() override {
        // The test's own reference goes first, so that it does not keep the manager alive past the
        // table.
        hints = nullptr;
        ShippedTableFixture::TearDown();
    }
    // Moves in steps of 0.05 s, about twenty for a second. Timers run before tweens, so a tween
    // that a timer starts can already move in the same step.
    void Tween(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) {
            timers->DoUpdate({0.05f, 0.05f});
            tweens->DoUpdate({0.05f, 0.05f});
        }
    }
    CorvaneHandCardStack& hand() { return *table->handStacks()[0]; }
    // Tells how far a card stands above its low slot. The slot position takes the raised mark into
    // account, so the marks are cleared before asking. Only this card's mark is put back: those of
    // other cards are lost, so check them before calling this.
    float RaisedBy(KivoCard& card) {
        const int i = hand().GetCardIndex(&card);
        const bool was = hints->IsCardRaised(&card);
        hints->currRaisedCards.clear();
        const float low = hand().GetPositionForCardIndex(i).y;
        if (was) hints->currRaisedCards.emplace_back(&card);
        return card.transform().localPosition().y - low;
    }

    Shared<CorvaneHintManager> hints;
};

TEST_F(HintTest, ACardHintRisesAndSinksAfterItsHoldAndEndsAtFourAndAHalfSeconds) {
    KivoCard& card = *hand().Item(2);
    // Puts the card exactly on its slot, so that the height measured later comes from the hint
    // alone and not from a deal movement still under way.
    card.transform().setLocalPosition(hand().GetPositionForCardIndex(2));
    hints->ShowHintTweeners({&card});
    EXPECT_TRUE(hints->IsCardRaised(&card));
    Tween(1.0f);
    EXPECT_NEAR(RaisedBy(card), hints->GetRaisedCardYOffset(), 0.5f);
    EXPECT_GT(hints->GetRaisedCardYOffset(), 0);
    // 4.9 s have now passed in all, beyond the end at 4.5 s, so the mark, the height and the timer
    // must all be gone.
    Tween(3.9f);  // past the hold of 4.25 s and the sink
    EXPECT_FALSE(hints->IsCardRaised(&card));
    EXPECT_NEAR(RaisedBy(card), 0, 0.5f);
    EXPECT_FALSE(hints->singleHintActiveTimer);
}

// The table turned while the hint shows: the card keeps to the new layout, raised while it glows, then low.
TEST_F(HintTest, AHintedCardKeepsToTheLayoutOfATurnedScreen) {
    KivoCard& card = *hand().Item(4);
    card.transform().setLocalPosition(hand().GetPositionForCardIndex(4));
    // Compares the card with its slot in the present layout, plus the lift if it should be raised.
    // The slot is read with the marks cleared, or the lift would be counted twice; the card's own
    // mark is then restored because the last check reads it.
    auto at = [&](bool raised, const char* when) {
        const float lift = raised ? hints->GetRaisedCardYOffset() : 0;
        const Vector3 low = [&] {
            const bool was = hints->IsCardRaised(&card);
            hints->currRaisedCards.clear();
            const Vector3 slot = hand().GetPositionForCardIndex(4);
            if (was) hints->currRaisedCards.emplace_back(&card);
            return slot;
        }();
        const Vector3 p = card.transform().localPosition();
        EXPECT_NEAR(p.x, low.x, 0.5f) << when;
        EXPECT_NEAR(p.y, low.y + lift, 0.5f) << when;
        EXPECT_EQ(hints->IsCardRaised(&card), raised) << when;
    };
    // The new size is set before the logic is told, since the layout is worked out from it.
    auto turn = [&](int width, int height) {
        Camera::SetScreenSize(width, height);
        logic->HandleScreenSizeChanged();
    };
    hints->ShowHintTweeners({&card});
    Tween(1.0f);
    turn(960, 540);
    at(true, "turned during the hold");
    Tween(0.5f);
    at(true, "a frame later");
    turn(540, 960);
    at(true, "turned back");
    // Brings the total to 5 s, so the hint has ended after two turns of the screen: turning
    // neither stops its timer nor starts it again.
    Tween(3.5f);
    EXPECT_FALSE(hints->singleHintActiveTimer);
    at(false, "after the hint");

    hints->ShowHintTweeners({&card});
    // 4.4 s lies between the end of the hold at 4.25 s and the end of the hint at 4.5 s, so the
    // turn falls into the sinking. The card must end on the new slot, not on the one it was
    // sinking towards.
    Tween(4.4f);  // sinking
    turn(960, 540);
    Tween(0.1f);
    at(false, "turned while it sank");
}

TEST_F(HintTest, ACancelDuringTheHoldLeavesTheCardDown) {
    KivoCard& card = *hand().Item(2);
    card.transform().setLocalPosition(hand().GetPositionForCardIndex(2));
    hints->ShowHintTweeners({&card});
    Tween(1.0f);
    hints->CancelHints();
    // Only 1.5 s have passed, well inside the hold of 4.25 s, so it is the cancel that brought the
    // card down and not the hint's own end.
    Tween(0.5f);
    EXPECT_NEAR(RaisedBy(card), 0, 0.5f);
    EXPECT_FALSE(hints->IsCardRaised(&card));
}

TEST_F(HintTest, ClearingLowersRaisedCardsUnlessTheDealersDiscardIsAwaited) {
    KivoCard& card = *hand().Item(0);
    hints->ShowAndRaiseCard(card);
    ASSERT_TRUE(hints->IsCardRaised(&card));
    hints->ftueKeepCardsRaised = true;
    // The second argument decides: false respects ftueKeepCardsRaised, true lowers the cards in
    // spite of it and also resets the flag, so that it does not hold up later cards.
    hints->ClearHints(true, false, false, false);
    EXPECT_TRUE(hints->IsCardRaised(&card)) << "a tutorial hint keeps them up";
    hints->ClearHints(true, true, false, false);
    EXPECT_FALSE(hints->IsCardRaised(&card));
    EXPECT_FALSE(hints->ftueKeepCardsRaised);
}

TEST_F(HintTest, AClearLeavesARaisedCardThatTheFingerHoldsWhereItIs) {
    KivoCard& held = *hand().Item(1);
    KivoCard& loose = *hand().Item(3);
    hints->ShowAndRaiseCard(held);
    hints->ShowAndRaiseCard(loose);
    Tween(0.5f);
    ASSERT_TRUE(hints->IsCardRaised(&held) && hints->IsCardRaised(&loose));
    auto input = KivoTouchInputManager::instance();
    ASSERT_TRUE(input);
    // Stands for a finger resting on the first card.
    input->touchingCardGroup = std::make_shared<KivoTouchCardGroup>(&held);
    const Vector3 at = held.transform().localPosition();
    hints->ClearHints(true, false, false, false);
    // Compared exactly, as the held card must not move at all. No time passes after the clear, so
    // the loose card must have gone down at once and not through a tween.
    EXPECT_EQ(held.transform().localPosition(), at);
    EXPECT_NEAR(RaisedBy(loose), 0, 0.5f);
    EXPECT_NEAR(RaisedBy(held), hints->GetRaisedCardYOffset(), 0.5f);
    // The input manager is reached through a shared instance, so the made-up touch is taken away
    // again.
    input->touchingCardGroup = nullptr;
}

TEST_F(HintTest, TheRoundsCapStopsTipsButNotTheFollowSuitAnswerToAWrongCard) {
    for (int i = 0; i < CorvaneHintManager::SITUATION_HINTS_PER_ROUND_MAX; ++i) {
        // Each tip gets its own key, so none is passed over as already shown, and the showing flag
        // is lowered so that the one before does not stand in the way. Lowered once more after the
        // loop, it leaves the cap as the reason for the refusal.
        hints->situationHintShowing = false;
        hints->ShowSituationHintText("tip", "K" + std::to_string(i), 99, true, nullptr, false);
    }
    hints->situationHintShowing = false;
    EXPECT_FALSE(hints->CanShowSituationalHintNow());
    const int count = hints->numSituationHintsShownThisRound;
    hints->OnPlayerTurnStarted(*logic->GetHumanPlayer(), true);
    EXPECT_EQ(hints->numSituationHintsShownThisRound, count);

    // A trick led with a suit the user holds; the user chose another suit.
    auto* r = logic->round();
    KivoCard* held = hand().Item(0);
    KivoCard* other = nullptr;
    for (auto& c : hand().cards)
        if (c->suit != held->suit) other = c.get();
    // The case needs a card that does not follow suit, so a hand of a single suit could not test
    // it.
    ASSERT_TRUE(other);
    r->currentTrick = MakeShared<CorvaneModelTrickRecord>(1, 0, false);
    r->currentTrick->AddTrickCard(CorvaneCard(int(Rank::Nine), int(held->suit)));
    // The cap is already reached here, yet the answer to a wrong card must still show, and its key
    // is recorded like that of other tips.
    hints->OnInvalidPlayerCardChosen(*other);
    EXPECT_TRUE(hints->situationHintShowing);
    EXPECT_TRUE(hints->situationHintsShown.count(CorvaneHintManager::SITUATION_HINT_FTUE_FOLLOW_SUIT_1));

    hints->ResetForNewRound();
    EXPECT_EQ(hints->numSituationHintsShownThisRound, 0);
}

TEST_F(HintTest, TheShownTipsAndTheInfoButtonFlagAreSavedAndRead) {
    hints->situationHintsShown = {CorvaneHintManager::SITUATION_HINT_FTUE_ORDER_UP,
                                  CorvaneHintManager::SITUATION_HINT_FTUE_BOWERS};
    hints->highlightInfoButtonUntilClick = true;
    KivoDictionaryStorage store;
    hints->SaveMyData(store);
    // The keys are written in sorted order with a space after each, the last included: BOWERS
    // comes first although ORDER_UP was set first.
    EXPECT_EQ(store.GetString(CorvaneHintManager::SITUATION_HINTS_SHOWN_KEY, ""),
              "SITUATION_HINT_FTUE_BOWERS SITUATION_HINT_FTUE_ORDER_UP ");
    CorvaneHintManager again(nullptr);
    again.LoadMyData(store);
    EXPECT_EQ(again.situationHintsShown, hints->situationHintsShown);
    EXPECT_TRUE(again.highlightInfoButtonUntilClick);
    // The order-up tip never shows again.
    again.ShowCorvaneFTUEOrderUp();
    EXPECT_EQ(again.numSituationHintsShownThisRound, 0);
    KivoDictionaryStorage empty;
    // Loading replaces the set and does not add to it: a store without the key leaves no tips
    // marked as shown.
    again.LoadMyData(empty);
    EXPECT_TRUE(again.situationHintsShown.empty());
}

TEST_F(HintTest, BowerGlowsAttachOnceAndStayOnlyOnCardsInTheTrick) {
    Node* tmpl = Node::Create("BowerTemplate");
    tmpl->AddComponent<KivoHintCard>();
    KivoCard& a = *hand().Item(0);
    KivoCard& b = *hand().Item(1);
    // The second call for the same card must not add another glow, so three calls leave two
    // entries. The third argument picks the left bower's effect, which shows in the name of the
    // glow's node.
    hints->ShowBowerHint(a, tmpl, true);
    hints->ShowBowerHint(a, tmpl, true);
    hints->ShowBowerHint(b, tmpl, false);
    ASSERT_EQ(hints->bowerHintCards.size(), 2u);
    // Each entry pairs a card with its glow. The glow has to hang under the card's node to move
    // with it; if it does not, the pointer stays null and the next check stops the test.
    Node* glow = hints->bowerHintCards[0].second->node().parent() == &a.node()
                     ? &hints->bowerHintCards[0].second->node()
                     : nullptr;
    ASSERT_TRUE(glow);
    EXPECT_NE(glow->name().find(CorvaneHintManager::VFX_LEFT_BOWER_HINT), std::string::npos);
    // b goes to the trick; a stays in the hand.
    hand().RemoveAlways(&b, true);
    table->trickStacks()[0]->AddAlways(&b, true);
    // The entry of the card still in the hand is removed, but its node is only switched off, which
    // is why glow can still be read below.
    hints->ClearBowerHints();
    ASSERT_EQ(hints->bowerHintCards.size(), 1u);
    EXPECT_EQ(hints->bowerHintCards[0].first.get(), &b);
    EXPECT_FALSE(glow->activeSelf());
}

TEST_F(HintTest, TheRoundsEndPutsOutTheGlowOfABowerInTheLastTrick) {
    // No seat's turn ends after the last trick, and after a game's last round no round starts: the
    // glow kept while the trick showed must go when the round's cards are hidden.
    Node* tmpl = Node::Create("BowerTemplate");
    tmpl->AddComponent<KivoHintCard>();
    KivoCard& bower = *hand().Item(0);
    hand().RemoveAlways(&bower, true);
    table->trickStacks()[0]->AddAlways(&bower, true);
    hints->ShowBowerHint(bower, tmpl, false);
    hints->ClearBowerHints();
    ASSERT_EQ(hints->bowerHintCards.size(), 1u);
    // Held by reference because the list is empty after scoring, while the node itself is still
    // there to be looked at.
    Node& glow = hints->bowerHintCards[0].second->node();
    // Follows the way of a finished trick: the bower leaves the trick stack for a collected one,
    // so being in the trick no longer keeps its glow.
    table->trickStacks()[0]->RemoveAlways(&bower, true);
    table->collectedStacks()[0]->AddAlways(&bower, true);
    logic->ScoreRound();
    EXPECT_FALSE(glow.activeSelf());
    EXPECT_TRUE(hints->bowerHintCards.empty());
}

TEST_F(HintTest, TheLeadCountTreatsTheLeftBowerAsTrump) {
    auto* r = logic->round();
    r->SetTrumpSuit(CorvaneCard::SUIT_HEARTS);
    r->currentTrick = MakeShared<CorvaneModelTrickRecord>(1, CorvaneCard::SUIT_HEARTS, false);
    // The jack of diamonds leads: the lead suit is hearts.
    r->currentTrick->AddTrickCard(CorvaneCard(CorvaneCard::RANK_JACK, CorvaneCard::SUIT_DIAMONDS));
    // With hearts as trump, the jack of diamonds counts as a heart, both as the lead and in the
    // hand; other diamonds do not. A hand with the nine of hearts, the jack and the king of
    // diamonds would give 2.
    int expected = 0;
    for (auto& c : hand().cards) {
        const bool left = c->rank == Rank::Jack && c->suit == Suit::Diamonds;
        if (c->suit == Suit::Hearts || left) ++expected;
    }
    EXPECT_EQ(hints->GetAmountMatchingLeadSuit(), expected);
}
TEST_F(HintTest, AFadingTextLetsTheAppIdleWhileItWaitsAndHidesTheBannerAtItsEnd) {
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<CorvaneUIManager>();
    Node* banner = Node::Create("Banner", root, &RectTransform::StaticType());
    ui->hintBanner = Ref<KivoHintsBannerController>(banner->AddComponent<KivoHintsBannerController>());
    ui->hintLabelParent = Ref<CanvasGroup>(banner->AddComponent<CanvasGroup>());
    hints->ShowHintText("tip", CorvaneHintManager::HINT_FADE_IN_TIME, CorvaneHintManager::HINT_HOLD_TIME, false,
                        nullptr, false);
    EXPECT_TRUE(banner->activeSelf());
    Tween(1.0f);  // the fade-in is done; the fade-out waits
    EXPECT_FALSE(tweens->AreBlockFrameRateTweenersActive());
    // Set by hand, since this text was not shown as a situation tip. The end of the fade-out must
    // clear it, or it would still count as showing with the banner gone.
    hints->situationHintShowing = true;
    Tween(4.0f);
    EXPECT_FALSE(hints->situationHintShowing);
    EXPECT_FALSE(banner->activeSelf());
}
}  // namespace

namespace {
// A hint asked for, or a tap, while a lesson shows leaves the lesson where it stands on the next layout.
TEST_F(HintTest, ALessonThatStaysUpKeepsItsPlaceThroughAClear) {
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<CorvaneUIManager>();
    Node* banner = Node::Create("Banner", root, &RectTransform::StaticType());
    ui->hintBanner = Ref<KivoHintsBannerController>(banner->AddComponent<KivoHintsBannerController>());
    ui->hintLabelParent = Ref<CanvasGroup>(banner->AddComponent<CanvasGroup>());
    // The function gives the banner's height and the last argument asks for the wide banner. Both
    // must outlast a cancel and a plain clear, as the next layout reads them again.
    hints->ShowSituationHintText(
        "lesson", CorvaneHintManager::SITUATION_HINT_FTUE_ORDER_UP, 99, true, [] { return 42.0f; }, true);
    hints->CancelHints();
    hints->ClearHints(true, false, false, false);
    ASSERT_TRUE(ui->hintBannerYPositionOverride);
    EXPECT_EQ(ui->hintBannerYPositionOverride(), 42.0f);
    EXPECT_TRUE(ui->useExtendedHintBannerWidth);
    // With the second argument true the lesson goes as well, and the height function and wide
    // setting go with it, so that the next text does not inherit the lesson's place.
    hints->ClearHints(true, true, false, false);
    EXPECT_FALSE(ui->hintBannerYPositionOverride);
    EXPECT_FALSE(ui->useExtendedHintBannerWidth);
    EXPECT_FALSE(banner->activeSelf());
}
}  // namespace
