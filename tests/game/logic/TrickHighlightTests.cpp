// The trick's light on the shipped table: as each card lands, only the card now taking the trick keeps
// its full colour and every other card of the trick is shaded, also a card that was taking it before.
#include <gtest/gtest.h>

#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "engine/render/Mesh.h"
#include "game/logic/CorvaneDeal.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelTrickRecord.h"
#include "support/ShippedTableFixture.h"

namespace {

class TrickHighlightTest : public ShippedTableFixture {
  protected:
    void SetUp() override {
        ShippedTableFixture::SetUp();
        if (HasFatalFailure()) return;
        auto deal = CorvaneDeal::CreateRandomDeal(11, CorvaneDeal::BotsDifficulty::Normal);
        deal->dealerIndex = 3;
        logic->DealGame(deal, false);
        for (int i = 0; i < 2000 && !(logic->round() && logic->model->IsWaitingForInput()); ++i) Frame();
        ASSERT_TRUE(logic->round());
    }
    void Tween(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) tweens->DoUpdate({0.05f, 0.05f});
    }
    static bool Lit(KivoCard& card) {
        const Color c = card.GetLeftVertexColor();
        return c.r > 0.99f && c.g > 0.99f && c.b > 0.99f;
    }
};

TEST_F(TrickHighlightTest, OnlyTheCardTakingTheTrickKeepsItsColourAsTheLeadChanges) {
    auto* r = logic->round();
    r->SetTrumpSuit(CorvaneCard::SUIT_HEARTS);
    r->currentTrick = MakeShared<CorvaneModelTrickRecord>(1, CorvaneCard::SUIT_HEARTS, false);
    struct Play {
        CorvaneCard card;
        int taking;  // the trick's card that takes it once this one has landed
    };
    const std::vector<Play> plays{
        {CorvaneCard(CorvaneCard::RANK_9, CorvaneCard::SUIT_SPADES), 0},
        {CorvaneCard(CorvaneCard::RANK_KING, CorvaneCard::SUIT_SPADES), 1},
        {CorvaneCard(CorvaneCard::RANK_10, CorvaneCard::SUIT_HEARTS), 2},  // trumps the king
        {CorvaneCard(CorvaneCard::RANK_ACE, CorvaneCard::SUIT_SPADES), 2},
    };
    std::vector<KivoCard*> landed;
    for (const Play& p : plays) {
        SCOPED_TRACE(landed.size());
        KivoCard* card = logic->GetDeckCard(p.card);
        ASSERT_TRUE(card);
        // The small scene's cards have no mesh to hold their colour: these get one.
        card->cardComponents.filter = Mesh::Quad({1, 1});
        card->SetVertexColor(CorvaneGameLogic::CARD_HIGHLIGHT_COLOR);
        landed.push_back(card);
        r->currentTrick->AddTrickCard(p.card);
        logic->UpdateLeadingTrickHighlight();
        Tween(1.0f);
        for (size_t i = 0; i < landed.size(); ++i) EXPECT_EQ(Lit(*landed[i]), int(i) == p.taking) << i;
    }
    EXPECT_TRUE(logic->cardHighlightTweeners.empty()) << "each tween leaves the list when it is done";
}

}  // namespace
