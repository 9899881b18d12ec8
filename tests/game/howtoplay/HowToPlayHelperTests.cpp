// The trump picture of how to play shows exactly one holder: the round's trump, or the plain one.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/StaticReset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "game/app/CorvaneGameManager.h"
#include "game/howtoplay/CorvaneHowToPlayHelpers.h"
#include "game/logic/CorvaneDeal.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "support/ShippedTableFixture.h"
#include "support/Testing.h"

namespace {
// A changer wired to five real child nodes, so the choice of holder can be tested without loading
// the shipped layout. The struct keeps a plain pointer and frees nothing; both tests using it run
// StaticReset::RunAll first.
struct Holders {
    CorvaneHowToPlayImageChanger* changer = nullptr;
    Holders() {
        Node* root = Node::Create("Picture");
        changer = root->AddComponent<CorvaneHowToPlayImageChanger>();
        // The loop goes over addresses of the changer's own fields, so each assignment fills the
        // field itself. ShownCount dereferences all five, so none may be left empty.
        for (Ref<Node>* h : {&changer->holderOriginal, &changer->holderSpades, &changer->holderHearths,
                             &changer->holderClubs, &changer->holderDimonds})
            *h = Ref<Node>(Node::Create("holder", root));
    }
    // Adds up each holder's activeSelf flag as 0 or 1; a result of 1 means that exactly one is
    // switched on, whichever it is.
    int ShownCount() const {
        int n = 0;
        for (const Ref<Node>* h : {&changer->holderOriginal, &changer->holderSpades, &changer->holderHearths,
                                   &changer->holderClubs, &changer->holderDimonds})
            n += (*h)->activeSelf();
        return n;
    }
};
}  // namespace

TEST(HowToPlayImageChanger, EachTrumpHasItsHolderAndNoTrumpTheOriginal) {
    StaticReset::RunAll();
    Holders h;
    const CorvaneHowToPlayImageChanger& c = *h.changer;
    // Trump numbers run 1 spades, 2 diamonds, 3 clubs, 4 hearts, which is not the order in which
    // the holders are listed above.
    EXPECT_EQ(c.HolderForTrump(1), c.holderSpades.get());
    EXPECT_EQ(c.HolderForTrump(2), c.holderDimonds.get());
    EXPECT_EQ(c.HolderForTrump(3), c.holderClubs.get());
    EXPECT_EQ(c.HolderForTrump(4), c.holderHearths.get());
    EXPECT_EQ(c.HolderForTrump(0), c.holderOriginal.get());
    // A number outside 1 to 4 gets the plain picture too, not an empty pointer.
    EXPECT_EQ(c.HolderForTrump(7), c.holderOriginal.get());
}

TEST(HowToPlayImageChanger, WithoutAGameOnlyTheOriginalShows) {
    StaticReset::RunAll();
    Holders h;
    h.changer->ShowCurrentTrump();
    EXPECT_EQ(h.ShownCount(), 1);
    // The count alone would also pass with a wrong holder shown, so the original is checked by
    // name.
    EXPECT_TRUE(h.changer->holderOriginal->activeSelf());
}

namespace {
// The shipped pages: the trump page's picture follows the round at the table.
class HowToPlayPagesTest : public ShippedTableFixture {
  protected:
    void SetUp() override {
        ShippedTableFixture::SetUp();
        // The base SetUp has to come first, because it provides the logic that the manager is
        // given here.
        gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
        gm->gameLogic = Ref<CorvaneGameLogic>(logic);
    }
    CorvaneGameManager* gm = nullptr;
};

TEST_F(HowToPlayPagesTest, TheTrumpPageShowsTheRoundsTrumpsAndTheLastPageLinksToTheRules) {
    Shared<Template> layout = Template::Load("ui/views/help/HowToPlayPhonePortrait");
    ASSERT_TRUE(layout);
    Node* pages = Instantiate(layout);
    auto* changer = pages->GetComponentInChildren<CorvaneHowToPlayImageChanger>(true);
    ASSERT_TRUE(changer);
    // Before any deal the page shows its own example, hearts.
    changer->ShowCurrentTrump();
    ASSERT_TRUE(changer->holderOriginal && changer->holderOriginal->activeSelf());

    // The loop below writes to logic->round(), so a round must be dealt first.
    logic->DealGame(CorvaneDeal::CreateRandomDeal(1, CorvaneDeal::BotsDifficulty::Normal), false);
    ASSERT_TRUE(logic->round());
    // Each suit's row leads with that suit's jack, then the other jack of its colour.
    struct Case {
        int trump;
        const Ref<Node>& holder;
        const char *jack, *otherJack;
    };
    // Trump 0 and trump 4 expect the same two jacks but different holders, so the cards alone
    // cannot tell them apart.
    for (const Case& c :
         {Case{0, changer->holderOriginal, "h11_T", "d11_T"}, Case{1, changer->holderSpades, "s11_T", "c11_T"},
          Case{2, changer->holderDimonds, "d11_T", "h11_T"}, Case{3, changer->holderClubs, "c11_T", "s11_T"},
          Case{4, changer->holderHearths, "h11_T", "d11_T"}}) {
        SCOPED_TRACE(c.trump);
        // Trump is written straight into the round, which saves bidding for each suit.
        logic->round()->currentTrumpSuit = c.trump;
        changer->ShowCurrentTrump();
        ASSERT_TRUE(c.holder);
        EXPECT_TRUE(c.holder->activeSelf());
        // Counting all five again proves that the holder shown in the previous pass was switched
        // off.
        int shown = 0;
        for (const Ref<Node>* h : {&changer->holderOriginal, &changer->holderSpades, &changer->holderHearths,
                                   &changer->holderClubs, &changer->holderDimonds})
            shown += (*h)->activeSelf();
        EXPECT_EQ(shown, 1);
        const std::vector<Image*> cards = c.holder->GetComponentsInChildren<Image>(true);
        // A fatal check, since the next lines index the first two images.
        ASSERT_EQ(cards.size(), 7u);
        EXPECT_TRUE(cards[0]->sprite()->name.ends_with(c.jack)) << cards[0]->sprite()->name;
        EXPECT_TRUE(cards[1]->sprite()->name.ends_with(c.otherJack)) << cards[1]->sprite()->name;
    }
    // The last page links to the full rules of the help pages.
    auto* link = pages->GetComponentInChildren<CorvaneHowToPlayFAQLinkController>(true);
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->buttonFAQ);
    EXPECT_EQ(link->faqPublishId, "4619");
}
}  // namespace
