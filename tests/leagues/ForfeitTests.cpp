// A league game on a real table: a forfeit counts as a loss only once the user has bid or played, which
// is read before the forfeit empties the table; a rematch is offered only for a lost game that cost points.
#include "LadderFixture.h"
#include "cardtable/deals/KivoDealDataAsset.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/StringUtil.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneScore.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneUtil.h"
#include "leagues/points/TavoLeaguesPointsDefinition.h"
#include "leagues/rematch/TavoLeaguesRematchManager.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {

// Splits on spaces and drops empty pieces, so "9H TH" gives two card codes and a doubled space
// adds no blank card.
std::vector<std::string> Cards(const std::string& text) {
    return Str::Split(text, ' ', Str::SplitOptions::RemoveEmpty);
}

// Adds a table to the ladder: a game logic with four players and two teams, reached through the
// game manager. Each test then lays its own round with RoundAfterPasses.
class ForfeitTest : public LadderTest {
  protected:
    CorvaneGameLogic* logic = nullptr;

    void SetUp() override {
        LadderTest::SetUp();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        CorvaneUtil::SetRandomSeed(11);
        Node::Create("Timers")->AddComponent<KivoTimerManager>();
        Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
        for (int i = 0; i < 4; ++i)
            logic->players[static_cast<size_t>(i)] =
                MakeShared<CorvanePlayer>(i == 0, static_cast<PlayerPosition>(i), MakeShared<CorvaneBotRules>());
        // Partners sit opposite each other, seats 0 and 2 against 1 and 3, which is the same split
        // as i % 2 below. The players must exist before the teams are built from them.
        logic->teams[0] = MakeShared<CorvaneTeam>(logic->players[0], logic->players[2]);
        logic->teams[1] = MakeShared<CorvaneTeam>(logic->players[1], logic->players[3]);
        for (int i = 0; i < 4; ++i)
            logic->players[static_cast<size_t>(i)]->team = logic->teams[static_cast<size_t>(i % 2)];
        logic->score = MakeShared<CorvaneScore>();
        // The ladder finds the table through the game manager, as in the app.
        Node::Create("GameManager")->AddComponent<CorvaneGameManager>()->gameLogic = Ref<CorvaneGameLogic>(logic);
    }
    // The scene is cleared first, while the manual clock is still set; the base class takes that
    // clock away.
    void TearDown() override {
        SceneManager::instance().Reset();
        LadderTest::TearDown();
    }

    /// A round in progress after `passes` passes from the seat after the dealer.
    void RoundAfterPasses(int dealer, int passes) {
        // Four hands of five and four cards left over make 24 different cards, nine to ace in four
        // suits. A card changed here must be swapped with another, or the pack holds it twice.
        std::vector<std::vector<std::string>> hands = {Cards("9H TH 9C TC 9D"), Cards("AS KS QS JS TS"),
                                                       Cards("AD KD QD JD TD"), Cards("AC KC QC JC KH")};
        auto deal = CorvaneDeal::CreateTutorialDeal(KivoDealDataAsset::GetEncodedStringForDeal(
            CorvaneDeal::CreateDealOrderStringFromSpecifiedCards(hands, Cards("AH QH JH 9S"))));
        auto* state = logic->playerLogicState.get();
        state->setCurrDealBase(deal);
        state->gameInProgress = true;
        state->roundInProgress = true;
        state->currentRoundIndex = 1;
        state->currentRoundDealerIndex = dealer;
        logic->model->LoadGame(CorvaneModelGameInput::Default());
        auto input = MakeShared<CorvaneModelRoundInput>();
        auto deck = MakeShared<CorvaneCardList>();
        // The model's deck is copied from the deal's own card order, so the logic state and the
        // model describe the same cards.
        for (const auto& pair : deal->cardOrderList) deck->Add(CorvaneCard(int(pair.rank), int(pair.suit)));
        input->deck = deck;
        input->dealerIndex = dealer;
        input->numberOfRounds = 1;
        TavoModelInputList<CorvaneModelInput> inputs;
        // The passes are handed over as recorded inputs of the round. With dealer 0 the seats
        // speak in the order 1, 2, 3, 0, so three passes stop just before the user and the fourth
        // is the user's own.
        for (int i = 0; i < passes; ++i) inputs.Add(CorvaneModelInput::MakeBid(0, false));
        logic->model->LoadRoundWithInput(input, inputs);
    }
};

TEST_F(ForfeitTest, OnlyAForfeitAfterTheUsersFirstBidCountsAsALoss) {
    struct Case {
        int dealer, passes;
        bool loss;
    };
    // Bids run from the seat after the dealer: dealer 3 lets the user bid first, dealer 0 fourth.
    const Case cases[] = {{3, 0, false}, {3, 1, true}, {0, 3, false}, {0, 4, true}};
    for (const Case& c : cases) {
        // Clearing the store makes Start build a ladder with no trace of the previous case's
        // forfeit.
        store.DeleteAll();
        auto& l = Start();
        RoundAfterPasses(c.dealer, c.passes);
        EXPECT_EQ(l.CountUsersActionsInCurrentRound() > 0, c.loss) << c.dealer << "/" << c.passes;
        // Read before the forfeit, because the points must stay the same in all four cases: even a
        // forfeit that counts as a loss takes none away.
        int points = User().currentPoints;
        l.ForfeitLeaguesGame();
        EXPECT_EQ(l.lastMatchResult.HasMatch(), c.loss) << c.dealer << "/" << c.passes;
        EXPECT_FALSE(l.lastMatchResult.WasWinner());
        EXPECT_EQ(User().currentPoints, points);
        // The table is empty now: counted after the forfeit, every forfeit would look untouched.
        EXPECT_EQ(l.CountUsersActionsInCurrentRound(), 0);
        EXPECT_TRUE(l.hasCompletedTutorialGame);
    }
}

TEST_F(ForfeitTest, ARematchIsOfferedOnlyForALostLeagueGameThatCostTheUserPoints) {
    struct Case {
        int user, opponents, lossPoints;
        bool offered;
    };
    // The first case meets both conditions. The second is lost 6 to 10 but costs nothing, and the
    // third is won 10 to 6, so the price of a loss doesn't matter.
    const Case cases[] = {{6, 10, -10, true}, {6, 10, 0, false}, {10, 6, -10, false}};
    for (const Case& c : cases) {
        store.DeleteAll();
        // The configuration is shared by all cases and the loss stands in two places, its own list
        // and that of the alternate scheme. Writing both keeps the previous case's figure from
        // lingering in either.
        config->pointsForGamePlacement[1] = c.lossPoints;
        config->alternatePointDefinitions[0]->pointsForGamePlacement[1] = c.lossPoints;
        auto& l = Start();
        l.LoadFirebaseRemoteCallback(false);
        ASSERT_TRUE(l.isRematchCapabilityEnabled());
        // With 50 points a loss of 10 can be paid in full. Losses stop at zero, so a user without
        // points would have nothing to lose.
        User().currentPoints = 50;
        RoundAfterPasses(3, 0);
        // Set after RoundAfterPasses, which puts a new deal on the table; a flag set earlier would
        // sit on the old one.
        logic->currDeal()->isLeaguesDeal = true;
        logic->model->GetTeamScore(0)->totalScore = c.user;
        logic->model->GetTeamScore(1)->totalScore = c.opponents;
        EXPECT_EQ(l.rematchManager->IsCompletedGameEligibleForRematch(), c.offered)
            << c.user << " to " << c.opponents << ", a loss paying " << c.lossPoints;
    }
}

}  // namespace
