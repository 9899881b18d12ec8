// Whether the user beat the monthly special opponent: the game totals of the two partnerships decide,
// and only when the special opponent sits at the table.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/specialopponent/CorvaneSpecialOpponentManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"

namespace {

// Lies well outside the ids 10 to 13 that SetUp gives the four bots, so no bot matches the special
// opponent until a test seats it with Seat.
constexpr int OPPONENT_ID = 100003;

// Builds a table of four bots in two partnerships and a manager whose single configured opponent
// has OPPONENT_ID. A test chooses who sits where with Seat, sets the result with Totals, and then
// asks the manager. The manager receives only the configuration, so the table has to be in place
// through the game manager before the question is asked.
class SpecialOpponentDefeatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
        for (int i = 0; i < 4; ++i) {
            auto bot = MakeShared<CorvaneBotRules>();
            bot->SetUniqueID(10 + i);
            // Seat 0 is the user: the first argument is true for i == 0 and false for the other
            // three.
            logic->players[size_t(i)] = MakeShared<CorvanePlayer>(i == 0, static_cast<PlayerPosition>(i), bot);
            logic->players[size_t(i)]->logic = Ref<CorvaneGameLogic>(logic);
        }
        logic->teams[0] = MakeShared<CorvaneTeam>(logic->players[0], logic->players[2]);
        logic->teams[1] = MakeShared<CorvaneTeam>(logic->players[1], logic->players[3]);
        // i % 2 gives seats 0 and 2 the first team and seats 1 and 3 the second, which must agree
        // with the pairs passed to the two team constructors above.
        for (int i = 0; i < 4; ++i) logic->players[size_t(i)]->team = logic->teams[size_t(i % 2)];
        logic->model->LoadGame(CorvaneModelGameInput::Default());
        auto* gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
        gm->gameLogic = Ref<CorvaneGameLogic>(logic);

        auto participant = DataAsset::Create<TavoSpecialOpponentLeaguesParticipantDefinition>();
        participant->uniqueId = OPPONENT_ID;
        auto definition = DataAsset::Create<TavoSpecialOpponentDefinition>();
        definition->participantDefinition = participant;
        auto configuration = DataAsset::Create<TavoSpecialOpponentSystemConfiguration>();
        configuration->specialOpponentConfigurations = {definition};
        manager = MakeShared<CorvaneSpecialOpponentManager>(configuration);
    }
    void TearDown() override { SceneManager::instance().Reset(); }

    void Seat(int seat, int uniqueId) { logic->players[size_t(seat)]->bot->SetUniqueID(uniqueId); }
    // The assertion reads the total back, so a score that did not take shows up here. A failed
    // ASSERT leaves this helper but not the calling test.
    void Totals(int user, int opponents) {
        logic->GetAllyTeam()->SetTotalScore(user);
        logic->GetOpponentTeam()->SetTotalScore(opponents);
        ASSERT_EQ(logic->GetAllyTeam()->totalScore(), user);
    }

    CorvaneGameLogic* logic = nullptr;
    Shared<CorvaneSpecialOpponentManager> manager;
};

TEST_F(SpecialOpponentDefeatTest, TheGameTotalsOfThePartnershipsDecideWithTheOpponentAtTheTable) {
    Seat(CorvaneSpecialOpponentManager::SPECIAL_OPPONENT_SEAT, OPPONENT_ID);
    struct Case {
        int user, opponents;
        bool beaten;
    };
    // The draw at 10 to 10 expects false: beating the opponent takes strictly more points.
    for (const Case& c : {Case{10, 6, true}, Case{7, 10, false}, Case{10, 10, false}}) {
        Totals(c.user, c.opponents);
        EXPECT_EQ(manager->DidPlayerDefeatSpecialOpponent(), c.beaten) << c.user << " to " << c.opponents;
    }
    // Seated on the other opponent's chair it is still found by its id.
    Seat(1, 11);
    // Seat 1 has its own id back by now, 10 + 1 = 11, so seat 3 is the one chair holding
    // OPPONENT_ID.
    Seat(3, OPPONENT_ID);
    Totals(10, 6);
    EXPECT_TRUE(manager->DidPlayerDefeatSpecialOpponent());
}

TEST_F(SpecialOpponentDefeatTest, AGameWithoutTheSpecialOpponentIsNeverAWinAgainstIt) {
    // The same 10 to 6 counts as a win in the test above; here the missing opponent alone turns it
    // into false.
    Totals(10, 6);
    EXPECT_FALSE(manager->DidPlayerDefeatSpecialOpponent());
}

}  // namespace
