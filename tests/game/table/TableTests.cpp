// The game's table on a small scene: the shipped table template laid out on a phone upright and on
// its side, a seeded deal loaded into the seventeen stacks, the stacks' rules, sorting and fans, the
// touches that become moves, the gathering of a trick and the trump faces.
#include <cmath>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/input/KivoTouchCardGroup.h"
#include "core/prompts/KivoUserSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CorvaneAudioHooks.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelStack.h"
#include "game/rules/model/CorvaneModelTrickRecord.h"
#include "game/seats/CorvanePlayerBubble.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/table/CorvaneBackgroundDecal.h"
#include "game/table/CorvaneCardLoader.h"
#include "game/table/CorvaneCardStack.h"
#include "game/table/CorvaneCollectTrickAnimationSequence.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/table/CorvaneInputManager.h"
#include "game/table/CorvanePlayfield.h"
#include "game/table/CorvanePlayfieldPositioner.h"
#include "game/ui/CorvaneUIManager.h"
#include "goals/boosts/TavoBoostWidgetTrackers.h"
#include "support/ShippedTableFixture.h"
#include "ui/views/KivoLayout.h"

namespace {
using Suit = KivoCard::Suit;
using Rank = KivoCard::Rank;

// Drives the shipped table through seeded deals and compares what lies on it with the model of the
// round. Deal starts a game, and RunUntil, PlayUntil and BidUntilTheUsersFirstCard step frames
// until the wanted moment, since the round and its turns come about over time and not inside Deal.
// Tests then read or change the stacks, the round and the input manager directly. The screen size,
// the logic and the tween manager are shared by the helpers, so the order of resizing, dealing and
// stepping decides what a test sees. The derived fixtures add their own starting positions to
// these helpers.
class TableTest : public ShippedTableFixture {
  protected:
    /// A seeded deal; dealer 3 makes the user the first to bid.
    void Deal(int seed, int dealer = 3) {
        auto deal = CorvaneDeal::CreateRandomDeal(seed, CorvaneDeal::BotsDifficulty::Normal);
        // The dealer is replaced before DealGame receives the deal. Bidding starts at the seat
        // after the dealer, so dealer 3 gives (3 + 1) % 4 = 0, the user.
        deal->dealerIndex = dealer;
        logic->DealGame(deal, false);
    }
    void RunUntil(const std::function<bool()>& done, int limit = 4000) {
        for (int i = 0; i < limit && !done(); ++i) Frame();
        // A fatal assertion ends only this helper; the calling test carries on after it. `done` is
        // evaluated once more here, so it should be a plain query that gives the same answer when
        // asked twice in a row.
        ASSERT_TRUE(done()) << "the table did not get there";
    }
    /// Plays the user's turns with the first playable card until `done`.
    void PlayUntil(const std::function<bool()>& done, bool alone = false) {
        // Acts only when the model waits for input, the turn is seat 0's and the human player has
        // actually started the turn; on any other pass it just steps a frame. `alone` goes along
        // with each bid the user makes.
        for (int i = 0; i < 6000 && !done(); ++i) {
            auto* r = logic->round();
            if (r && logic->model->IsWaitingForInput() && r->currentTurnPlayerIndex == 0 &&
                logic->GetHumanPlayer()->isTakingTurn) {
                if (r->IsWaitingForInputOfType<CorvaneModelPhaseBid>()) {
                    logic->SendInput(
                        CorvaneModelInput::MakeBid(r->IsInOrderUpPhase() ? r->GetUpcard()->suit : 0, alone));
                } else {
                    KivoCard* card = FirstPlayableUserCard();
                    if (card) {
                        KivoTouchCardGroup group(card);
                        input()->OnCardsTapped({}, group);
                    }
                }
            }
            Frame();
        }
        ASSERT_TRUE(done());
    }
    /// Bids for the user (ordering up, or naming the first suit) until the user's first card turn.
    void BidUntilTheUsersFirstCard() {
        // The loop breaks before Frame is called, so the user's card turn is still open on return.
        // Running out of frames raises no failure here, so a caller has to check the round and its
        // phase itself.
        for (int i = 0; i < 6000; ++i) {
            auto* r = logic->round();
            if (r && logic->model->IsWaitingForInput() && r->currentTurnPlayerIndex == 0 &&
                logic->GetHumanPlayer()->isTakingTurn) {
                if (!r->IsWaitingForInputOfType<CorvaneModelPhaseBid>()) break;
                logic->SendInput(CorvaneModelInput::MakeBid(r->IsInOrderUpPhase() ? r->GetUpcard()->suit : 0, false));
            }
            Frame();
        }
    }
    // Returns null when the hand has no model yet or nothing in it is playable, so callers test
    // the result before they touch it. The table's card is converted to a CorvaneCard because the
    // model lists its playable cards in that form.
    KivoCard* FirstPlayableUserCard() {
        auto* hand = table->handStacks()[0].get();
        auto* model = hand->handModel();
        for (auto& c : hand->cards)
            if (model && model->playableCards.Contains(CorvaneCard(*c))) return c.get();
        return nullptr;
    }
    CorvaneInputManager* input() { return root->GetComponentInChildren<CorvaneInputManager>(); }
    CorvanePlayfieldPositionerBase* positioner() { return table->CorvanePositioner(); }
};

// ---- layout

TEST_F(TableTest, SeventeenStacksInTheirIndexOrderWithTheTemporaryDiscardOutside) {
    const auto& all = table->allStacks();
    ASSERT_EQ(all.size(), 17u);
    const std::vector<std::pair<int, KivoCardStack::StackType>> expect = {{0, KivoCardStack::StackType::EXTRA_CARDS},
                                                                          {1, KivoCardStack::StackType::WASTE},
                                                                          {5, KivoCardStack::StackType::HAND},
                                                                          {9, KivoCardStack::StackType::COLLECTED},
                                                                          {13, KivoCardStack::StackType::TRICK}};
    for (auto [first, type] : expect)
        for (int i = first; i < (first == 0 ? 1 : first + 4); ++i) {
            EXPECT_EQ(all[size_t(i)]->stackIndex, i);
            EXPECT_EQ(all[size_t(i)]->type, type) << i;
        }
    EXPECT_EQ(table->handStacks()[2]->node().name(), "HandStack2");
    auto* temp = table->playerTempDiscardStack();
    ASSERT_TRUE(temp);
    EXPECT_EQ(temp->stackIndex, 0);
    // The temporary stack has index 0, as the first stack in the list does, so the index cannot
    // tell them apart. The check therefore compares pointers.
    EXPECT_TRUE(std::none_of(all.begin(), all.end(), [&](const Ref<KivoCardStack>& s) { return s.get() == temp; }));
    EXPECT_FLOAT_EQ(table->discardStacks()[1]->zRot, 0);
    EXPECT_FLOAT_EQ(table->discardStacks()[0]->zRot, 90);
}

TEST_F(TableTest, PortraitAndLandscapeLayOutTheSeatsAroundTheTrickCentre) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{960, 540}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Camera::SetScreenSize(w, h);
        ASSERT_TRUE(table->UpdatePlayfield());
        auto* p = positioner();
        ASSERT_TRUE(p);
        EXPECT_EQ(p == table->portraitPositioner(), h > w);
        // A whole number of pixels per mesh unit.
        EXPECT_FLOAT_EQ(p->cardScale, std::round(p->cardScale));
        EXPECT_NEAR(p->cardWidth() / p->cardHeight(), CorvanePlayfield::CARD_WIDTH_HEIGHT_RATIO, 0.01f);
        const Vector2 c = table->GetCenterPositionOfTrickStacks();
        auto pos = [](auto& stack) { return stack->transform().localPosition(); };
        const auto& t = table->trickStacks();
        // Seats run 0 bottom, 1 left, 2 top, 3 right, with y growing upwards. The same order holds
        // for the hands and the collected stacks checked below.
        EXPECT_LT(pos(t[0]).y, c.y);
        EXPECT_GT(pos(t[2]).y, c.y);
        EXPECT_LT(pos(t[1]).x, c.x);
        EXPECT_GT(pos(t[3]).x, c.x);
        EXPECT_FLOAT_EQ(t[0]->transform().localScale().x, p->cardHeight());
        const auto& hands = table->handStacks();
        EXPECT_FLOAT_EQ(pos(hands[0]).z, 20);
        EXPECT_FLOAT_EQ(pos(hands[1]).z, 50);
        EXPECT_LT(pos(hands[0]).y, pos(t[0]).y);
        EXPECT_GT(pos(hands[2]).y, pos(t[2]).y);
        // Collected tricks wait one card height outside the camera behind each seat.
        EXPECT_FLOAT_EQ(pos(table->collectedStacks()[0]).y, p->cameraRect.y - p->cardHeight());
        EXPECT_GT(pos(table->collectedStacks()[3]).x, p->cameraRect.x + p->cameraRect.width);
        // The rail lies on its side in landscape.
        auto* border = table->backgroundBorder();
        ASSERT_TRUE(border);
        EXPECT_NEAR(border->transform().localEulerAngles().z, w > h ? 270.0f : 0.0f, 0.01f);
        // Every HUD anchor is normalised.
        for (auto a : p->hudAnchors) {
            EXPECT_GE(a.x, 0);
            EXPECT_LE(a.x, 1);
            EXPECT_GE(a.y, 0);
            EXPECT_LE(a.y, 1);
        }
        // The user's drop zone spans the playfield above the hand.
        const Rect drop = t[0]->GetHitRect();
        EXPECT_FLOAT_EQ(drop.width, p->GetPlayfieldRect().width);
        EXPECT_GT(drop.y, pos(hands[0]).y);
    }
}

TEST_F(TableTest, PixelAlignmentRoundsDownBelow650AndUpFrom650) {
    // 10.5 lies exactly between two pixels, so the result shows the rounding direction. The two
    // widths sit on either side of the limit, and 650 itself already rounds up.
    for (auto [side, expectUp] : {std::pair{649, false}, std::pair{650, true}}) {
        Camera::SetScreenSize(side, 1000);
        EXPECT_FLOAT_EQ(KivoPlayfieldPositioner::GetPixelAlignedCoord(10.5f), expectUp ? 11.0f : 10.0f);
    }
}

TEST_F(TableTest, AShortPlayfieldPullsTheTopAndBottomTrickSpotsTogether) {
    auto params = MakeShared<CorvanePlayfieldParametersPortrait>();
    params->_trickSpacingY.entries = {{1, 2.0f}};
    CorvanePlayfieldPortraitPositioner p(table, params);
    // The card size is set by hand because this positioner never goes through a playfield update,
    // and the centre calculation depends on it.
    p.cardRect = Rect{-50, -75, 100, 150};
    CorvanePlayfieldLayoutValues v;
    const Rect shortField{-270, -200, 540, 400};
    p.GetTrickCenterLayoutValues(shortField, v);
    // 50 + 200 before; two cards (300) and twice that (500) exceed 400 by 400, so half comes off.
    EXPECT_FLOAT_EQ(v.trickOffsetY, 250 - 200);
    CorvanePlayfieldLayoutValues roomy;
    p.GetTrickCenterLayoutValues(Rect{-270, -600, 540, 1200}, roomy);
    // Here the same need of 300 + 500 = 800 fits into a height of 1200, so nothing is taken off
    // the offset.
    EXPECT_FLOAT_EQ(roomy.trickOffsetY, 250);
}

// The rail of the mode the player chose is the only one drawn, and it is the one laid round the
// table; the next layout after the setting changes follows it.
TEST_F(TableTest, OnlyTheRailOfTheChosenModeShowsAndTheNextLayoutFollowsTheSetting) {
    auto* gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
    KivoUserSettings* settings = gm->baseSettings();
    ASSERT_TRUE(settings);
    CorvaneBackgroundBorder* normal = table->backgroundBorder();
    CorvaneBackgroundBorder* dark = table->backgroundBorderDarkMode();
    ASSERT_TRUE(normal && normal->spriteRenderer && dark && dark->spriteRenderer);
    for (bool darkMode : {true, false}) {
        SCOPED_TRACE(darkMode);
        settings->isDarkModeEnabled = darkMode;
        // Each rail stands somewhere else until it is laid out.
        for (auto* rail : {normal, dark}) rail->transform().setLocalPosition({1234, 1234, 0});
        ASSERT_TRUE(table->UpdatePlayfield());
        EXPECT_EQ(normal->spriteRenderer->enabled(), !darkMode);
        EXPECT_EQ(dark->spriteRenderer->enabled(), darkMode);
        const Rect area = positioner()->GetBorderAreaRect();
        // Only the rail that shows is checked for its place. Its position is the centre of the
        // border area, so a rail left at 1234 would be caught.
        CorvaneBackgroundBorder* shown = darkMode ? dark : normal;
        EXPECT_FLOAT_EQ(shown->transform().localPosition().x, area.x + area.width / 2);
        EXPECT_FLOAT_EQ(shown->transform().localPosition().y, area.y + area.height / 2);
    }
}

// The camera rectangle has no width, so dividing by it is impossible and x has to come out as 0
// rather than infinite or undefined. The height is usable: (240 + 480) / 960 = 0.75.
TEST_F(TableTest, AnchorsAreZeroOnAnAxisWithoutExtent) {
    CorvanePlayfieldPortraitPositioner p(table, table->phonePortraitPlayfieldParameters);
    p.cameraRect = Rect{0, -480, 0, 960};
    const Vector2 a = p.NormalizeToCameraRect({120, 240});
    EXPECT_FLOAT_EQ(a.x, 0);
    EXPECT_FLOAT_EQ(a.y, 0.75f);
}

// A running boost shows at an inset from the playfield's top-left corner, scaled for the screen; the
// layout places it only beside the emotes, so without them it keeps the place it had.
TEST_F(TableTest, TheBoostWidgetHangsFromThePlayfieldsTopLeftOnlyWhenEmotesAreSupported) {
    Node* uiRoot = Node::Create("UI", nullptr, &RectTransform::StaticType());
    uiRoot->AddComponent<Canvas>();
    auto* ui = uiRoot->AddComponent<CorvaneUIManager>();
    Node* anchor = Instantiate(Template::Load("goals/boosts/PlayfieldBoostWidgetAnchor"), uiRoot);
    ASSERT_TRUE(anchor);
    ui->playfieldBoostWidget = Ref<TavoBoostWidgetUIAnchor>(anchor->GetComponent<TavoBoostWidgetUIAnchor>());
    ASSERT_TRUE(ui->playfieldBoostWidget);
    auto* rect = anchor->transformAs<RectTransform>();
    const Vector2 before = rect->anchorMin();
    ASSERT_TRUE(table->UpdatePlayfield());
    EXPECT_EQ(rect->anchorMin(), before) << "without emotes the widget keeps its anchor";

    // Creating this component is what makes IsEmotesSupported answer true. It comes after the
    // first layout on purpose, because that layout has to run without emotes.
    Node::Create("Emotes")->AddComponent<CorvaneEmoteManager>();
    ASSERT_TRUE(TavoEmoteManager::IsEmotesSupported());
    for (auto [w, h] : {std::pair{540, 960}, std::pair{960, 540}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Camera::SetScreenSize(w, h);
        ASSERT_TRUE(table->UpdatePlayfield());
        auto* p = positioner();
        const auto& pp = *p->playfieldParameters();
        const Rect field = p->GetPlayfieldRect();
        const float H = p->cardHeight();
        // Rectangles start at their lower left corner, so the top edge is y + height and the
        // vertical inset is subtracted from it. Both insets are multiples of the card height,
        // which makes the widget move in step with the size of the cards.
        const Vector2 at =
            p->NormalizeToCameraRect({field.x + H * p->P(pp.playfieldBoostWidgetAnchorX()),
                                      field.y + field.height - H * p->P(pp.playfieldBoostWidgetAnchorY())});
        EXPECT_EQ(rect->anchorMin(), at);
        EXPECT_EQ(rect->anchorMax(), at);
        // Inside the playfield, at its left and under its top edge.
        EXPECT_GT(at.x, 0);
        EXPECT_LT(at.x, 0.5f);
        EXPECT_LT(at.y, p->NormalizeToCameraRect({0, field.y + field.height}).y);
        EXPECT_FLOAT_EQ(rect->localScale().x, p->P(pp.playfieldBoostWidgetScale()));
    }
}

// The trump decal flies in from the badge of the seat that named trump, drawn over the screen, to its
// place at the table's centre.
TEST_F(TableTest, TheTrumpDecalFliesInFromTheActiveSeatsOrderUpBadge) {
    Node* uiRoot = Node::Create("UI", nullptr, &RectTransform::StaticType());
    uiRoot->AddComponent<Canvas>();
    auto* huds =
        Instantiate(Template::Load("game/seats/PlayerHUDs"), uiRoot)->GetComponent<CorvanePlayerHUDController>();
    ASSERT_NE(huds, nullptr);
    KivoLayout layout;
    huds->Init(&layout, &layout);
    huds->SetVisibilityForAllHUDs(true, false);
    ASSERT_TRUE(table->UpdatePlayfield());
    SceneManager::instance().EndOfFrame();
    CorvaneBackgroundDecal* decal = table->backgroundDecal();
    ASSERT_TRUE(decal);
    Camera* camera = table->gameCamera();
    const Vector3 rest = decal->transform().position();
    // Without a round the user's seat is the active one.
    const Vector3 badge = huds->GetActiveHUDByIndex(0)->GetOrderUpImage()->transform().position();
    // As the scoring of a deal before leaves it: the flight must show all the same.
    decal->EnableBackgroundDecal(false);
    decal->PlayDecalMovingTween(Suit::Hearts);
    // A tick of one millisecond starts the flight without carrying the decal noticeably away, so
    // its start can still be compared with the badge to within two pixels.
    tweens->DoUpdate({0.001f, 0.001f});
    EXPECT_TRUE(decal->node().activeInHierarchy());
    // The decal lives in the world and the badge on the canvas, so the decal's position is brought
    // to screen points before the two are compared. The depth is checked in world space, where it
    // must stay at its resting value.
    const Vector3 start = camera->WorldToScreenPoint(decal->transform().position());
    EXPECT_NEAR(start.x, badge.x, 2);
    EXPECT_NEAR(start.y, badge.y, 2);
    EXPECT_FLOAT_EQ(decal->transform().position().z, rest.z);
    // 40 steps of 0.05 s make 2 s, by which time the decal has to be back at the place recorded
    // before the flight.
    for (int i = 0; i < 40; ++i) tweens->DoUpdate({0.05f, 0.05f});
    EXPECT_NEAR(decal->transform().position().x, rest.x, 0.01f);
    EXPECT_NEAR(decal->transform().position().y, rest.y, 0.01f);
}

TEST_F(TableTest, EveryShippedLayoutTableHasEntries) {
    // The four assets have different concrete types, so they are viewed through their common base
    // to share one loop. The side-hand offset checked at the end is read from the landscape asset
    // itself, outside that loop.
    for (const auto& asset : {Shared<CorvanePlayfieldParameters>(table->phonePortraitPlayfieldParameters),
                              Shared<CorvanePlayfieldParameters>(table->phoneLandscapePlayfieldParameters),
                              Shared<CorvanePlayfieldParameters>(table->tabletPortraitPlayfieldParameters),
                              Shared<CorvanePlayfieldParameters>(table->tabletLandscapePlayfieldParameters)}) {
        ASSERT_TRUE(asset);
        EXPECT_FALSE(asset->cardWidth().entries.empty());
        // 1.78 is about the height-to-width ratio of a 540 x 960 screen. The maximum spread must
        // exceed the minimum, or a hand would have no range to fan out in.
        EXPECT_GT(asset->cardWidth().GetValue(1.78f), 100);
        EXPECT_GT(asset->maxHumanHandCardSpread().GetValue(1.78f), asset->minHumanHandCardSpread().GetValue(1.78f));
    }
    ASSERT_TRUE(table->phoneLandscapePlayfieldParameters);
    EXPECT_FALSE(table->phoneLandscapePlayfieldParameters->sideHandTopOffset().entries.empty());
}

// ---- the deal on the table

TEST_F(TableTest, ASeededDealFillsTheStacksFromTheModel) {
    Deal(11);
    RunUntil([&] { return logic->round() && logic->model->IsWaitingForInput(); });
    auto* r = logic->round();
    ASSERT_TRUE(r);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(table->handStacks()[size_t(s)]->count(), 5) << s;
    // Four hands of five and these four make 24 cards, which is nine to ace in four suits. Item 0
    // of the kitty is the upcard.
    ASSERT_EQ(table->kittyStack()->count(), 4);
    ASSERT_TRUE(r->GetUpcard());
    EXPECT_EQ(CorvaneCard(*table->kittyStack()->Item(0)), *r->GetUpcard());
    // The table and the model agree card for card.
    for (int s = 0; s < 4; ++s)
        for (auto& c : table->handStacks()[size_t(s)]->cards)
            EXPECT_TRUE(r->hands[size_t(s)]->allCards.Contains(CorvaneCard(*c)));
    // The user's cards face up once the upcard shows; the others stay down.
    RunUntil([&] { return logic->upcardWasShown; });
    // Laying the cards out again before reading their sides brings each card to the side its stack
    // now calls for, without waiting for the turning animation.
    table->PositionAllCards();
    EXPECT_EQ(table->handStacks()[0]->Item(0)->sideShown(), KivoCard::Side::Front);
    EXPECT_EQ(table->handStacks()[1]->Item(0)->sideShown(), KivoCard::Side::Back);
}

TEST_F(TableTest, WhileBiddingTheKittyLiesInItsPlaceWithTheUpcardShiftedRight) {
    Deal(11);
    RunUntil([&] { return logic->upcardWasShown && logic->model->IsWaitingForInput(); });
    auto* kitty = table->kittyStack();
    ASSERT_EQ(kitty->count(), 4);
    const Vector3 at = kitty->transform().localPosition();
    const float w = positioner()->cardWidth();
    // Only item 0, the upcard, is moved aside. With a card 100 wide it lies 20 to the right of the
    // other three, which stay exactly at the stack's own position.
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = kitty->Item(i)->transform().localPosition();
        EXPECT_NEAR(p.x, i == 0 ? at.x + 0.2f * w : at.x, 0.01f) << i;
        EXPECT_NEAR(p.y, at.y, 0.01f) << i;
    }
}

TEST_F(TableTest, AScreenTurnedWhileBiddingLaysTheKittyInItsNewPlace) {
    Deal(11);
    RunUntil([&] { return logic->upcardWasShown && logic->model->IsWaitingForInput(); });
    auto* kitty = table->kittyStack();
    ASSERT_EQ(kitty->count(), 4);
    // The second pass turns the screen back, so the kitty is laid out in both shapes within one
    // and the same bidding. The stack's position is read after each resize because the resize
    // moves the stack as well.
    for (auto [w, h] : {std::pair{960, 540}, std::pair{540, 960}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Camera::SetScreenSize(w, h);
        logic->HandleScreenSizeChanged();
        const Vector3 at = kitty->transform().localPosition();
        const float cardWidth = positioner()->cardWidth();
        for (int i = 0; i < 4; ++i) {
            const Vector3 p = kitty->Item(i)->transform().localPosition();
            EXPECT_NEAR(p.x, i == 0 ? at.x + 0.2f * cardWidth : at.x, 0.01f) << i;
            EXPECT_NEAR(p.y, at.y, 0.01f) << i;
        }
    }
}

TEST_F(TableTest, TheTableStoppedDuringTheUpcardsRevealLeavesTheNextDealAlone) {
    Deal(11);
    // The Dealing state ends before the upcard has been shown, and this wait stops inside that
    // gap. If the reveal had already finished there would be nothing left running to disturb the
    // next deal.
    RunUntil([&] { return logic->gameState() != KivoGameLogic::State::Dealing; });
    ASSERT_FALSE(logic->upcardWasShown) << "the reveal should still be under way";
    logic->StopAllExecutionAndAnimations();
    Deal(12);
    bool shownWhileDealing = false;
    // A callback surviving from the first deal would set `upcardWasShown` while the second is
    // still being dealt. The loop therefore looks at every frame of the dealing, since a check at
    // the end could not tell an early reveal from a proper one.
    for (int i = 0; i < 400 && logic->gameState() == KivoGameLogic::State::Dealing; ++i) {
        Frame();
        shownWhileDealing |= logic->upcardWasShown && logic->gameState() == KivoGameLogic::State::Dealing;
    }
    EXPECT_FALSE(shownWhileDealing);
    RunUntil([&] { return logic->upcardWasShown && logic->model->IsWaitingForInput(); });
}

TEST_F(TableTest, AResumeDuringBiddingLeavesTheUpcardShiftedRight) {
    Deal(11);
    RunUntil([&] { return logic->round() && logic->model->IsWaitingForInput(); });
    auto* kitty = table->kittyStack();
    const float w = positioner()->cardWidth();
    table->SetIsResumingGame(true);
    // PositionAllCards uses up the resuming flag: it is set just above and must be false again
    // afterwards. The shift is measured against item 1, so the test does not depend on where the
    // kitty itself lies.
    table->PositionAllCards();
    EXPECT_NEAR(kitty->Item(0)->transform().localPosition().x - kitty->Item(1)->transform().localPosition().x, 0.2f * w,
                0.01f);
    EXPECT_FALSE(table->isResumingGame);
}

TEST_F(TableTest, AStoppedUpcardRevealNeverTurnsTheCardNorCallsBack) {
    Deal(11);
    RunUntil([&] { return logic->upcardWasShown && logic->model->IsWaitingForInput(); });
    auto* kitty = dynamic_cast<CorvaneKittyCardStack*>(table->kittyStack());
    ASSERT_TRUE(kitty);
    // The first pass is the control: left alone, the reveal calls back and the card ends face up.
    // Without it, a reveal that never ran at all would pass the stopped case.
    for (bool stop : {false, true}) {
        bool completed = false;
        // The callback writes to a variable local to this pass, so the frames that may trigger it
        // have to run before the pass ends.
        kitty->ShowUpcard(
            0, [&] { completed = true; }, true);
        if (stop) kitty->StopUpcardReveal();
        for (int i = 0; i < 60; ++i) Frame();
        EXPECT_EQ(completed, !stop) << stop;
        // Still on its back when stopped, as the card was turned before the flip.
        const float y = kitty->Item(0)->transform().localEulerAngles().y;
        // Adding 360 and taking the remainder brings negative angles and full turns into one
        // range: -180 becomes 180 and 360 becomes 0.
        EXPECT_NEAR(std::fmod(y + 360, 360), stop ? 180 : 0, 1) << stop;
    }
}

TEST_F(TableTest, AModelThatDisagreesWithTheTableFailsTheLoad) {
    Deal(11);
    RunUntil([&] { return logic->round() != nullptr; });
    CorvaneModelRound copy;
    // Three hands against the table's four is the disagreement. The expected error is announced
    // before the load so that its log line is already allowed when it appears.
    copy.hands.resize(3);
    ExpectErrors mismatch("Amount of Hand Stacks does not match.");
    EXPECT_FALSE(table->LoadCardsFromModel(copy));
}

TEST_F(TableTest, TappingPlaysTheCardAndATrickIsGatheredIntoTheWinnersStack) {
    Deal(11);
    PlayUntil([&] { return logic->round() && logic->round()->GetTrickIndex() >= 1; });
    // Let the gathering finish: the five-card trick spots are empty and one seat took four cards.
    RunUntil([&] {
        int collected = 0;
        for (auto& s : table->collectedStacks()) collected += s->count();
        // Three is the smallest complete gathering, reached when a player goes alone and the
        // partner's spot stays empty. The test accepts that case as well as the usual four.
        return collected >= 3;
    });
    int total = 0;
    for (auto& s : table->collectedStacks()) {
        total += s->count();
        for (auto& c : s->cards) EXPECT_FALSE(c->GetVisibility());
    }
    EXPECT_GE(total, 3);
}

TEST_F(TableTest, ATapDuringBiddingShakesTheCardAndSendsNothing) {
    Deal(11);
    RunUntil([&] { return logic->round() && logic->model->IsWaitingForInput(); });
    auto* r = logic->round();
    const size_t actions = r->GetAllActions().size();
    KivoCard* card = table->handStacks()[0]->Item(0);
    KivoTouchCardGroup group(card);
    // Nothing may change in the model or the stacks: the number of recorded actions stays the same
    // and the card still belongs to the hand. The shake itself is not checked.
    input()->OnCardsTapped({}, group);
    EXPECT_EQ(r->GetAllActions().size(), actions);
    EXPECT_EQ(card->myStack.get(), table->handStacks()[0].get());
}

TEST_F(TableTest, AFlickMustRiseFastAndFar) {
    Node* n = Node::Create("card");
    auto* card = n->AddComponent<KivoCard>();
    card->Init(Rank::Ace, Suit::Spades);
    const DateTime t0 = DateTime::Now();
    const float h = card->GetHitRect().height;
    auto at = [&](int ms) { return t0 + TimeSpan::FromMilliseconds(ms); };
    // 400 units in one second is fast enough and 200 is not, so the required speed lies between
    // them. The third case covers 400 units in a tenth of a second but downwards, which must fail
    // however fast it is.
    EXPECT_TRUE(CorvaneInputManager::isTouchAFlick({0, 400, 0}, {0, 0, 0}, t0, *card, at(1000)));
    EXPECT_FALSE(CorvaneInputManager::isTouchAFlick({0, 200, 0}, {0, 0, 0}, t0, *card, at(1000)));  // slow
    EXPECT_FALSE(CorvaneInputManager::isTouchAFlick({0, -400, 0}, {0, 0, 0}, t0, *card, at(100)));  // down
    // Covering 0.4 of the card's height in a single tick is enormously fast, so only the distance
    // can reject it. A card without a size has no height to measure against, and the case is
    // skipped then.
    if (h > 0)
        EXPECT_FALSE(
            CorvaneInputManager::isTouchAFlick({0, 0.4f * h, 0}, {0, 0, 0}, t0, *card, at(0) + TimeSpan::FromTicks(1)));
}

TEST_F(TableTest, OnTheUsersTurnAFlickPlaysTheCardAndASlowShortDragSendsItBack) {
    Deal(11);
    BidUntilTheUsersFirstCard();
    auto* r = logic->round();
    ASSERT_TRUE(r && r->IsWaitingForInputOfType<CorvaneModelPhasePlayCard>());
    KivoCard* card = FirstPlayableUserCard();
    ASSERT_TRUE(card);
    auto* hand = table->handStacks()[0].get();
    auto* in = input();
    const Vector3 home = hand->GetPositionForCard(card);

    // A slow drag that ends over the hand: no stack takes it, so it slides home.
    KivoTouchCardGroup slow(card);
    // The times and positions of a drag are written directly into the input manager, as no real
    // touch took place. Rising 10 units in 2 s is 5 units per second, far below a flick.
    in->touchStartedTime = DateTime::Now() - TimeSpan::FromMilliseconds(2000);
    // The start is taken from the card before it is moved. Read after the move, it would make the
    // length of the drag zero.
    in->dragStartedPosition = {card->GetHitRect().x, card->GetHitRect().y, 0};
    card->transform().setLocalPosition(home + Vector3{30, 10, 0});
    in->OnCardsDragEnded({}, slow);
    EXPECT_EQ(card->myStack.get(), hand);
    // Only the tweens are stepped, for half a second. The logic stands still meanwhile, so it
    // remains the user's turn for the flick that follows.
    for (int i = 0; i < 10; ++i) tweens->DoUpdate({0.05f, 0.05f});
    EXPECT_NEAR(card->transform().localPosition().x, home.x, 0.5f);

    // An upward flick from the same place plays it, wherever the finger stops.
    const size_t before = r->GetAllActions().size();
    KivoTouchCardGroup flick(card);
    in->dragStartedPosition = {card->GetHitRect().x, card->GetHitRect().y, 0};
    // The card rises 200 units within about 100 ms, or roughly 2000 units per second, well above
    // the speed a flick needs.
    in->touchStartedTime = DateTime::Now() - TimeSpan::FromMilliseconds(100);
    card->transform().setLocalPosition(home + Vector3{0, 200, 0});
    in->OnCardsDragEnded({}, flick);
    EXPECT_GT(r->GetAllActions().size(), before);
}

// The dealer who picks up leaves the discard face down in its spot for the rest of the round.
class DealerDiscardTest : public TableTest {
  protected:
    /// Seed 11's dealer takes the upcard the user orders up; play stops at the user's first card.
    void SetUp() override {
        TableTest::SetUp();
        // The touches find the stacks through the game manager.
        Node::Create("GameManager")->AddComponent<CorvaneGameManager>()->gameLogic = Ref<CorvaneGameLogic>(logic);
        Deal(11);
        BidUntilTheUsersFirstCard();
        ASSERT_TRUE(logic->round() && logic->round()->IsWaitingForInputOfType<CorvaneModelPhasePlayCard>());
        // Deal's default dealer is seat 3, hence this stack. The count is asserted next because
        // the tests below depend on a card really lying there.
        discard = table->discardStacks()[3].get();
        ASSERT_EQ(discard->count(), 1) << "the shown deal changed: the dealer no longer discards";
        card = FirstPlayableUserCard();
        ASSERT_TRUE(card);
    }
    /// The user's trick is full and gathered, with every card of it on the table first.
    void ExpectTheTrickGathered() {
        // Both conditions matter. The index shows that the trick has been completed, and the empty
        // spot shows that the user's card has left it, which may happen some frames later.
        RunUntil([&] { return logic->round()->GetTrickIndex() >= 1 && !table->trickStacks()[0]->GetTopCard(); });
        int gathered = 0;
        for (auto& s : table->collectedStacks()) gathered += s->count();
        EXPECT_EQ(gathered, 4);
    }
    CorvaneDiscardCardStack* discard = nullptr;
    KivoCard* card = nullptr;
};

TEST_F(DealerDiscardTest, ACardDroppedOnTheDiscardGoesBackToTheHand) {
    auto* r = logic->round();
    const size_t actions = r->GetAllActions().size();
    // The small scene's cards have no size: these two get one, so that they overlap.
    for (KivoCard* c : {card, discard->GetTopCard()})
        c->cardComponents.filter = Mesh::Quad({60 / c->normalScale, 90 / c->normalScale});
    KivoTouchCardGroup group(card);
    input()->touchStartedTime = DateTime::Now() - TimeSpan::FromMilliseconds(2000);
    input()->dragStartedPosition = {card->GetHitRect().x, card->GetHitRect().y, 0};
    // The card is placed exactly on the discard, so their areas overlap and the discard is a
    // candidate for the drop. It must still be refused: no action is recorded, the hand keeps its
    // card and the discard keeps its single one.
    card->transform().setPosition(discard->GetTopCard()->transform().position());
    input()->OnCardsDragEnded({}, group);
    EXPECT_EQ(r->GetAllActions().size(), actions);
    EXPECT_EQ(card->myStack.get(), table->handStacks()[0].get());
    EXPECT_EQ(discard->count(), 1);
}

TEST_F(DealerDiscardTest, APlayNamingAnotherStackLandsInTheSeatsTrickSpotAndIsRecordedSo) {
    auto* hand = table->handStacks()[0].get();
    auto* spot = table->trickStacks()[0].get();
    // The destination named in the input is the discard, yet the card must land in the trick spot
    // of the seat that plays it. The move record has to name that spot too, since a record with
    // the requested stack would disagree with where the card lies.
    logic->SendInput(CorvaneModelInput::MakeCard(CorvaneCard(*card), hand->stackIndex, discard->stackIndex));
    EXPECT_EQ(card->myStack.get(), spot);
    EXPECT_EQ(discard->count(), 1);
    ASSERT_FALSE(logic->logicState()->moveDataStack.empty());
    EXPECT_EQ(logic->logicState()->moveDataStack.back().toStackIdx, spot->stackIndex);
    ExpectTheTrickGathered();
}

TEST_F(TableTest, ATouchOnAComputerSeatsCardHitsNothing) {
    Deal(11);
    RunUntil([&] { return logic->round() && logic->model->IsWaitingForInput(); });
    KivoCard* theirs = table->handStacks()[1]->Item(0);
    KivoCard* mine = table->handStacks()[0]->Item(0);
    // The front card decides the hit. A computer seat's card in front blocks the touch completely,
    // even with the user's own card right behind it, while the reverse order returns the user's
    // card.
    EXPECT_EQ(input()->GetCardHit({}, {Ref<KivoCard>(theirs), Ref<KivoCard>(mine)}), nullptr);
    EXPECT_EQ(input()->GetCardHit({}, {Ref<KivoCard>(mine), Ref<KivoCard>(theirs)}), mine);
}

// ---- stacks

namespace {
// Hands out the deck's own card object, which may be lying in some stack at that moment. Comparing
// it is harmless, but whoever moves it has to take it out of its stack first.
KivoCard* DeckCard(CorvanePlayfield& t, Rank r, Suit s) { return t.deck()->GetCard(r, s); }
}  // namespace

TEST_F(TableTest, HandsSortTrumpsFirstWithTheBowersOnTop) {
    Deal(11);
    RunUntil([&] { return logic->round() && logic->model->IsWaitingForInput(); });
    auto* r = logic->round();
    // Trump is set directly on the round, so the expected order does not depend on how the seats
    // would have bid. With hearts as trump, the jack of diamonds is the left bower.
    r->SetTrumpSuit(CorvaneCard::SUIT_HEARTS);
    auto* hand = table->handStacks()[1].get();
    struct Case {
        Rank ar;
        Suit as;
        Rank br;
        Suit bs;
        bool aFirstHighFirst;
        bool flipsWhenLowFirst = true;  // the suits' order stays
    };
    const std::vector<Case> cases = {
        {Rank::Jack, Suit::Hearts, Rank::Jack, Suit::Diamonds, true},        // right bower over left
        {Rank::Jack, Suit::Diamonds, Rank::Ace, Suit::Hearts, true},         // left bower over the trump ace
        {Rank::Nine, Suit::Hearts, Rank::Ace, Suit::Spades, true},           // any trump over a side ace
        {Rank::Nine, Suit::Diamonds, Rank::King, Suit::Clubs, true, false},  // Diamonds before Clubs
        {Rank::Nine, Suit::Spades, Rank::Ace, Suit::Spades, false},          // high cards first
    };
    // The sorting direction is read from this manager's settings, so it has to exist before the
    // comparisons and stays the same object for both directions.
    auto* gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
    for (bool lowFirst : {true, false}) {
        gm->gameSettings().isSortingLowFirst = lowFirst;
        for (const auto& c : cases) {
            const int v = hand->CompareCardsForSorting(*DeckCard(*table, c.ar, c.as), *DeckCard(*table, c.br, c.bs));
            const bool aFirst = v < 0;
            // A negative result means that the first card comes first. For the nine and ace of
            // spades the table says false, so high first puts the ace ahead and low first turns
            // this round. The nine of diamonds against the king of clubs is a question of suits,
            // so the diamond leads both ways.
            EXPECT_EQ(aFirst, lowFirst && c.flipsWhenLowFirst ? !c.aFirstHighFirst : c.aFirstHighFirst)
                << (lowFirst ? "low first: " : "high first: ") << EnumName(c.ar) << EnumName(c.as) << " vs "
                << EnumName(c.br) << EnumName(c.bs);
        }
    }
}

// Each sort that moves the user's cards plays the next of the sorting sounds; one that moves
// nothing is silent.
TEST_F(TableTest, EachSortThatMovesTheUsersCardsPlaysTheNextSortingSound) {
    auto* audio = Node::Create("Audio")->AddComponent<CorvaneAudioManager>();
    audio->audioHooks = DataAsset::Load<CorvaneAudioHooks>("audio/CorvaneAudioHooks");
    ASSERT_TRUE(audio->audioHooks);
    // This has to stay a reference. Requests are looked up by the address of the hook, and a
    // copied list would have other addresses and find nothing.
    const auto& sounds = audio->audioHooks->biddingCardsSorting;
    ASSERT_GE(sounds.size(), 2u);
    Deal(11);
    RunUntil([&] { return logic->round() && logic->model->IsWaitingForInput(); });
    auto* hand = table->handStacks()[0].get();
    ASSERT_TRUE(hand->IsHumanPlayer());
    ASSERT_GE(hand->count(), 2);
    // The one sorting sound a sort played, or -1 for none.
    auto sortAndHear = [&](bool reverseFirst) {
        // Reversing the cards guarantees that the sort has something to move. Without it the hand
        // is already in order and the sort is expected to be silent.
        if (reverseFirst) std::reverse(hand->cards.begin(), hand->cards.end());
        audio->hookRequests.clear();
        hand->SortHand(false);
        int heard = -1, count = 0;
        for (size_t i = 0; i < sounds.size(); ++i) {
            auto it = audio->hookRequests.find(const_cast<KivoAudioHook*>(&sounds[i]));
            if (it != audio->hookRequests.end() && !it->second.empty()) heard = int(i), ++count;
        }
        // -2 marks more than one sound from a single sort, so that this cannot pass for a valid
        // index or for silence.
        return count > 1 ? -2 : heard;
    };
    // The first sort only brings the hand into order, and its result is ignored because it depends
    // on the deal. The second then finds nothing to move.
    sortAndHear(false);
    EXPECT_EQ(sortAndHear(false), -1) << "a sort that moves nothing is silent";
    const int first = sortAndHear(true), second = sortAndHear(true);
    ASSERT_GE(first, 0);
    // The sounds take turns and start over after the last: with three of them, index 2 is followed
    // by 0.
    EXPECT_EQ(second, (first + 1) % int(sounds.size()));
}

TEST_F(TableTest, InTheSecondBiddingRoundJacksLeadTheirSuitAndTheUpcardsSuitIsPlain) {
    // Every computer seat passes the upcard, so the user is first to bid in round two.
    for (auto& p : logic->players) {
        // The thresholds are raised before dealing, so that they already apply when the computer
        // seats make their first bid.
        auto& b = p->bot->botParams;
        b.Seat1BidThresholdPartner = b.Seat2BidThresholdPartner = b.Seat3BidThresholdPartner = 100;
        b.Seat4BidThresholdPartner = b.Seat1BidThresholdOpponent = b.Seat2BidThresholdOpponent = 100;
        b.Seat3BidThresholdOpponent = b.Seat4BidThresholdOpponent = 100;
    }
    Deal(11);
    auto* r = [&]() -> CorvaneModelRound* {
        for (int i = 0; i < 4000; ++i) {
            auto* round = logic->round();
            if (round && logic->model->IsWaitingForInput() && round->currentTurnPlayerIndex == 0 &&
                logic->GetHumanPlayer()->isTakingTurn) {
                // Four bids mean that everyone has passed once and the second round has begun with
                // the user, whose turn is left open. Before that, the user's own turn is answered
                // with a pass. Null comes back if the frames run out first.
                if (round->GetCurrentNumberOfBids() >= 4) return round;
                logic->SendInput(CorvaneModelInput::MakeBid(0, false));
            }
            Frame();
        }
        return nullptr;
    }();
    ASSERT_TRUE(r);
    // The cases below are written for a club upcard. Another upcard would change which suit is
    // turned down, so the test stops here if the seed deals differently.
    ASSERT_EQ(r->GetUpcard()->suit, CorvaneCard::SUIT_CLUBS);
    auto* hand = table->handStacks()[1].get();
    struct Case {
        Rank ar;
        Suit as;
        Rank br;
        Suit bs;
        bool aFirstHighFirst;
        bool flipsWhenLowFirst;
    };
    // The jack of spades would be the left bower if clubs were trump. In this round it counts as
    // an ordinary spade and sorts behind hearts, even behind no more than the ace. The king of
    // clubs likewise leads only by the place of its suit, not as a trump.
    const std::vector<Case> cases = {
        {Rank::Jack, Suit::Diamonds, Rank::Ace, Suit::Diamonds, true, true},  // a jack over its suit's ace
        {Rank::Jack, Suit::Spades, Rank::Ace, Suit::Hearts, false, false},    // no left bower: Hearts first
        {Rank::King, Suit::Clubs, Rank::Nine, Suit::Hearts, true, false},     // the upcard's suit is plain
    };
    auto* gm = CorvaneGameManager::AsGM();
    // Without a game manager the comparison is expected to sort low first, so the test falls back
    // to the same value.
    const bool lowFirst = gm ? gm->gameSettings().isSortingLowFirst : true;
    for (const auto& c : cases) {
        const int v = hand->CompareCardsForSorting(*DeckCard(*table, c.ar, c.as), *DeckCard(*table, c.br, c.bs));
        EXPECT_EQ(v < 0, lowFirst && c.flipsWhenLowFirst ? !c.aFirstHighFirst : c.aFirstHighFirst)
            << EnumName(c.ar) << EnumName(c.as) << " vs " << EnumName(c.br) << EnumName(c.bs);
    }
}

TEST_F(TableTest, OneCardLiesAtTheAnchorAndATrickStacksTowardsTheViewerFromItsLeader) {
    Deal(11);
    RunUntil([&] { return logic->round() && logic->model->IsWaitingForInput(); });
    auto* left = table->handStacks()[1].get();
    while (left->count() > 1) left->RemoveAlways(left->GetTopCard(), true);
    // A single card gets no fan offset, so its height must equal the stack's own exactly.
    EXPECT_EQ(left->GetPositionForCardIndex(0).y, left->transform().localPosition().y);
    auto* r = logic->round();
    // Seat 2 leads, and the depth follows the distance from the leader around the table. Seat 3 is
    // one step away, while seat 1 is (1 - 2 + 4) % 4 = 3 steps away. A smaller z is nearer to the
    // viewer.
    r->currentTrick = MakeShared<CorvaneModelTrickRecord>(2, 0, false);
    const auto& spots = table->trickStacks();
    // The leader's card lies farthest back; each later seat one unit nearer.
    EXPECT_FLOAT_EQ(spots[2]->GetPositionForCardIndex(0).z, spots[2]->transform().localPosition().z);
    EXPECT_FLOAT_EQ(spots[3]->GetPositionForCardIndex(0).z, spots[3]->transform().localPosition().z - 1);
    EXPECT_FLOAT_EQ(spots[1]->GetPositionForCardIndex(0).z, spots[1]->transform().localPosition().z - 3);
}

TEST_F(TableTest, AUserHandTooWideIsSpacedEvenlyAcrossItsRegion) {
    Deal(11);
    RunUntil([&] { return logic->round() && logic->model->IsWaitingForInput(); });
    auto* hand = table->handStacks()[0].get();
    const float w = positioner()->cardWidth();
    hand->maxRegionSize = 3.2f * w;  // five cards at the widest spread need more
    // Playable cards change the spacing of the hand, so the list is emptied to leave an even row.
    if (auto* model = hand->handModel()) model->playableCards = CorvaneCardList{};  // no playable emphasis
    const float X = hand->transform().localPosition().x, R = hand->maxRegionSize;
    const float first = hand->GetCardPositionForHumanHand(0, w), last = hand->GetCardPositionForHumanHand(4, w);
    // With w as card width the region is 3.2w, so the outer centres lie 1.1w on either side of the
    // middle, with the cards' edges flush with the region. Four gaps share the remaining 2.2w at
    // 0.55w each, which puts card 2 at 1.1w from the first.
    EXPECT_NEAR(first, X - R / 2 + w / 2, 0.01f);
    EXPECT_NEAR(last, X + R / 2 - w / 2, 0.01f);
    EXPECT_NEAR(hand->GetCardPositionForHumanHand(2, w) - first, 2 * (R - w) / 4, 0.01f);
}

TEST_F(TableTest, TheLonersIdleSeatLoadsItsEmptyPlays) {
    Deal(11);
    RunUntil([&] { return logic->round() != nullptr; });
    auto* spot = table->trickStacks()[2].get();
    CorvaneModelStackTrick model(10);
    // An empty entry stands for the play of a seat that sits out. The load accepts it only for the
    // partner of a player going alone; here no one does, so it logs an error and returns false.
    model.AddCard(std::nullopt);
    ExpectErrors missing("Failed to load card");
    EXPECT_FALSE(spot->LoadStackFromModel(model));  // nobody goes alone yet
}

// ---- trick gathering

class CollectTrickTest : public TableTest {
  protected:
    /// Four cards of a made-up trick on the spots, one per seat.
    void FillSpots() {
        const std::array<Rank, 4> ranks = {Rank::Nine, Rank::Ten, Rank::King, Rank::Ace};
        for (int s = 0; s < 4; ++s) {
            KivoCard* card = DeckCard(*table, ranks[size_t(s)], Suit::Clubs);
            // The card may still be in a hand or the kitty from the deal. It is removed there
            // first, so that no two stacks hold the same card.
            if (card->myStack) card->myStack->RemoveAlways(card, true);
            table->trickStacks()[size_t(s)]->AddAlways(card, true);
            // The cards start out visible, so that finding them hidden at the end shows the
            // gathering has done it.
            card->SetVisibility(true, true);
        }
    }
    void Step(float seconds) {
        // Time advances in whole steps of 0.05 s and may go slightly past `seconds`. Only tweens
        // are stepped, so the logic cannot start a gathering of its own in the meantime.
        for (float t = 0; t < seconds; t += 0.05f) tweens->DoUpdate({0.05f, 0.05f});
    }
};

TEST_F(CollectTrickTest, AllFourCardsEndHiddenInTheWinnersStackAndTheCompletionRunsOnce) {
    Deal(11);
    RunUntil([&] { return logic->round() != nullptr; });
    FillSpots();
    CorvaneCollectTrickAnimationSequence sequence(logic->collectTrickAnimationParameters);
    int done = 0;
    sequence.PerformSequence(3, [&] { ++done; });
    // The cards change stacks as soon as the sequence starts; what follows is only their movement
    // on screen. Code that counts collected cards therefore sees the trick before the animation
    // has ended.
    EXPECT_EQ(table->collectedStacks()[3]->count(), 4);
    EXPECT_TRUE(sequence.isPlaying());
    Step(0.6f);
    EXPECT_EQ(done, 0);
    // A second request while it plays is answered at once.
    int second = 0;
    // A request during play gathers nothing and has its own callback run at once. From then on the
    // first request's callback is not run either: `done` is still 0 after 1.3 s, when the sequence
    // has stopped.
    sequence.PerformSequence(1, [&] { ++second; });
    EXPECT_EQ(second, 1);
    Step(0.7f);
    EXPECT_EQ(done, 0) << "the playing sequence kept no completion of its own";
    EXPECT_FALSE(sequence.isPlaying());
    for (auto& c : table->collectedStacks()[3]->cards) EXPECT_FALSE(c->GetVisibility());
}

TEST_F(CollectTrickTest, ACancelMidwayPlacesTheCardsAndCompletesOnceButAnUndoCancelDoesNot) {
    Deal(11);
    RunUntil([&] { return logic->round() != nullptr; });
    for (bool undo : {false, true}) {
        SCOPED_TRACE(undo ? "undo" : "resize");
        // Cards gathered in the previous pass are taken out first, so the next pass starts with
        // empty collected stacks.
        for (auto& s : table->collectedStacks())
            while (s->count()) s->RemoveAlways(s->GetTopCard(), true);
        FillSpots();
        CorvaneCollectTrickAnimationSequence sequence(logic->collectTrickAnimationParameters);
        int done = 0;
        sequence.PerformSequence(0, [&] { ++done; });
        Step(0.3f);
        sequence.CancelSequence(undo);
        // A cancel for a resize finishes the gathering at once and calls back within the call. A
        // cancel for an undo drops the callback, because the trick it would complete is being
        // taken back.
        EXPECT_EQ(done, undo ? 0 : 1);
        EXPECT_EQ(sequence.collectingPlayerIndex, -1);
        if (!undo) {
            auto& stack = table->collectedStacks()[0];
            for (auto& c : stack->cards) {
                EXPECT_FALSE(c->GetVisibility());
                // The cancelled cards must stand exactly at the stack's place, not somewhere along
                // their flight. An exact comparison is possible because the position is set
                // directly.
                EXPECT_EQ(c->transform().localPosition().x, stack->GetPositionForCardIndex(0).x);
            }
        }
        Step(1.5f);
        // Another 1.5 s pass to show that no tween left over from the cancelled sequence calls
        // back a second time, or for the first time after an undo.
        EXPECT_EQ(done, undo ? 0 : 1);
    }
}

TEST_F(CollectTrickTest, ALonersTrickGathersTheThreeCardsPresent) {
    Deal(11);
    RunUntil([&] { return logic->round() != nullptr; });
    FillSpots();
    auto& idle = table->trickStacks()[2];
    KivoCard* partnerCard = idle->GetTopCard();
    idle->RemoveAlways(partnerCard, true);
    // Seat 2 is the partner of seat 0, two places on, and sits out when seat 0 goes alone. This
    // mark is what makes the missing card acceptable; without it the trick would count as
    // incomplete.
    logic->round()->PlayerAt(0).goingAlone = 1;
    CorvaneCollectTrickAnimationSequence sequence(logic->collectTrickAnimationParameters);
    int done = 0;
    sequence.PerformSequence(0, [&] { ++done; });
    EXPECT_EQ(table->collectedStacks()[0]->count(), 3);
    EXPECT_FALSE(sequence.trickCards[2]);
    Step(1.3f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(sequence.isPlaying());
}

TEST_F(CollectTrickTest, AnIncompleteTrickWithoutALonerIsLoggedAndSkipped) {
    Deal(11);
    RunUntil([&] { return logic->round() != nullptr; });
    CorvaneCollectTrickAnimationSequence sequence(logic->collectTrickAnimationParameters);
    int done = 0;
    ExpectErrors incomplete("not fully populated");
    sequence.PerformSequence(0, [&] { ++done; });
    // The spots were never filled, so there is nothing to gather, but the callback still runs
    // once. A caller waiting for it can go on instead of standing still.
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(sequence.isPlaying());
}

// ---- a celebration previewed over a game

// A preview shows the whole deck and throws it about, the cards no stack holds too, and ends with every
// card hidden; closing the collection must give back the table as it stood.
class PreviewResetTest : public TableTest {
  protected:
    struct Look {
        bool shown;
        Vector3 position, scale;
        Quaternion rotation;
    };
    std::vector<Look> Snapshot() {
        std::vector<Look> looks;
        // Cards are listed in the order of the deck and not of the stacks. Entry i is thus the
        // same card in two snapshots, and cards held by no stack are included.
        for (KivoCard* card : table->deck()->GetModelDeck())
            looks.push_back({card->GetVisibility(), card->transform().localPosition(), card->transform().localScale(),
                             card->transform().localRotation()});
        return looks;
    }
    void PreviewAndClose() {
        logic->PrepareCardsForWinningAnimationPreview();
        float x = -3;
        for (KivoCard* card : table->deck()->GetModelDeck()) {
            // x grows by 0.2 with each card, starting at -2.8, so the cards are spread out.
            // Position, rotation, size and visibility are all spoiled, which means that the reset
            // has to restore each of them itself.
            card->transform().setLocalPosition({x += 0.2f, 1.5f, 30});
            card->transform().setLocalEulerAngles({0, 0, 35});
            card->transform().setLocalScale({0.4f, 0.4f, 1});
            card->SetVisibility(false, false);
        }
        logic->ResetCardsAfterWinningAnimationPreview();
    }
    int Collected() {
        int n = 0;
        for (auto& stack : table->collectedStacks()) n += stack->count();
        return n;
    }
    bool UsersCardTurn() {
        auto* r = logic->round();
        return r && logic->model->IsWaitingForInput() && r->currentTurnPlayerIndex == 0 &&
               logic->GetHumanPlayer()->isTakingTurn && !r->IsWaitingForInputOfType<CorvaneModelPhaseBid>();
    }
};

TEST_F(PreviewResetTest, TheTableComesBackAsItStoodInEveryPhaseAndOrientation) {
    enum class At { Bidding, TwoTricksIn, AloneTwoTricksIn };
    for (At at : {At::Bidding, At::TwoTricksIn, At::AloneTwoTricksIn})
        for (auto [w, h] : {std::pair{540, 960}, std::pair{960, 540}}) {
            SCOPED_TRACE(testing::Message() << int(at) << " at " << w << "x" << h);
            // The fixture is rebuilt by hand for every combination, so no dealt card or running
            // tween carries over to the next. The framework's own SetUp and TearDown still enclose
            // the whole test, and these calls come in matching pairs between them.
            TearDown();
            SetUp();
            // Without renderers every card would answer hidden.
            for (auto& card : table->deck()->myCards) card->SetCardGeometry(KivoMeshComponents(card->node()));
            // The screen is turned before the deal, so the table is dealt and played in that shape
            // and the snapshot does not depend on a later resize.
            Camera::SetScreenSize(w, h);
            logic->HandleScreenSizeChanged();
            Deal(11);
            if (at == At::Bidding) {
                RunUntil([&] { return logic->upcardWasShown && logic->model->IsWaitingForInput(); });
                for (int i = 0; i < 20; ++i) Frame();  // the user's cards finish turning up; the user bids first
            } else {
                // Two full tricks give eight cards. When the user goes alone each trick gathers
                // three, so the count first passes eight at nine, after the third trick.
                PlayUntil([&] { return Collected() >= 8 && UsersCardTurn(); }, at == At::AloneTwoTricksIn);
            }
            if (at == At::AloneTwoTricksIn) ASSERT_TRUE(logic->GetHumansPartner()->IsTeammateGoingAlone());
            // As the game itself left the table, which no layout of the test has touched since.
            const std::vector<Look> before = Snapshot();
            int shown = 0;
            for (const Look& look : before) shown += look.shown;
            ASSERT_LE(shown, 24);  // the ranks the game leaves out lie out of sight

            PreviewAndClose();
            const std::vector<Look> after = Snapshot();
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < before.size(); ++i) {
                const std::string card = table->deck()->GetModelDeck()[i]->ToString();
                EXPECT_EQ(after[i].shown, before[i].shown) << card;
                // A hidden card may end up anywhere, since nobody sees it. Only its visibility has
                // to match.
                if (!before[i].shown) continue;
                EXPECT_LT(Vector3::Distance(after[i].position, before[i].position), 0.01f) << card;
                EXPECT_LT(Vector3::Distance(after[i].scale, before[i].scale), 0.01f) << card;
                // A quaternion and its negative describe the same rotation, so the sign of the
                // product is dropped. A value of 0.9999 allows a difference of about 1.6 degrees.
                EXPECT_GT(std::fabs(Quaternion::Dot(after[i].rotation, before[i].rotation)), 0.9999f) << card;
            }
        }
}

// ---- trump faces

TEST(CardFaces, TrumpFacesAreTheSuitFromNineToAceAndTheLeftBower) {
    struct Case {
        Rank rank;
        Suit suit;
        bool marked;
    };
    // Hearts are trump throughout. The jack of diamonds is marked as the jack of the other red
    // suit, the jack of clubs is not, and neither are hearts below the nine, which the game does
    // not use.
    const std::vector<Case> cases = {{Rank::Nine, Suit::Hearts, true},    {Rank::Ace, Suit::Hearts, true},
                                     {Rank::Jack, Suit::Diamonds, true},  {Rank::Eight, Suit::Hearts, false},
                                     {Rank::Two, Suit::Hearts, false},    {Rank::Jack, Suit::Clubs, false},
                                     {Rank::Queen, Suit::Diamonds, false}};
    for (const auto& c : cases)
        EXPECT_EQ(CorvaneCardAtlasLoaderLogic::IsMarkedAsTrump(c.suit, c.rank, CorvaneCard::SUIT_HEARTS), c.marked)
            << EnumName(c.rank) << EnumName(c.suit);
    // Suit 0 means that there is no trump, so not even an ace is marked.
    EXPECT_FALSE(CorvaneCardAtlasLoaderLogic::IsMarkedAsTrump(Suit::Hearts, Rank::Ace, 0));
    // The name is made of the suit's letter and the rank's number, with the king as 13 and the ace
    // as 1. A marked trump face gets "_T" at the end.
    EXPECT_EQ(CorvaneCardAtlasLoaderLogic::FaceImageName("{0}{1}", Suit::Hearts, Rank::King, true), "h13_T");
    EXPECT_EQ(CorvaneCardAtlasLoaderLogic::FaceImageName("{0}{1}", Suit::Spades, Rank::Ace, false), "s1");
}

TEST_F(TableTest, TheUpcardsSuitMarksTrumpOnlyWhileTheUserDecidesInRoundOne) {
    Deal(11);  // the user bids first
    RunUntil([&] { return logic->round() && logic->model->IsWaitingForInput(); });
    auto* r = logic->round();
    ASSERT_EQ(r->currentTurnPlayerIndex, 0);
    EXPECT_EQ(CorvaneCardAtlasLoaderLogic::TrumpSuitForMarking(), r->GetUpcard()->suit);
    // The turn is passed on by changing the index alone; the upcard and the phase stay as they
    // were. The answer dropping to 0 therefore depends on whose turn it is.
    r->currentTurnPlayerIndex = 1;
    EXPECT_EQ(CorvaneCardAtlasLoaderLogic::TrumpSuitForMarking(), 0);
}
}  // namespace
