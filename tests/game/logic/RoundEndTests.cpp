// How the controller reads a finished round and a finished game: the ally partnership's kind of
// round, the last-place look, the user's placement, when an abandoned game counts as lost, the
// game's flow state and the rich-text tags of partnerships.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "celebrations/banners/KivoLevelUpSequence.h"
#include "celebrations/banners/KivoVictoryAnimationSequence.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneUtil.h"

namespace {

using RoundType = CorvaneGameLogic::RoundCompleteType;
using FlowState = CorvaneGameLogic::GameFlowState;

// A banner that stays up until it is cancelled.
class HeldBanner : public KivoVictoryAnimationSequence {
  public:
    HeldBanner() : KivoVictoryAnimationSequence(nullptr, "", "", false, {}, {}) {}
    // The action is neither kept nor called, so whatever waits for this sequence to complete gets
    // no word from it. That holds a queue on the banner and keeps the level-up behind it waiting.
    void StartSequence(Action) override {}
};

// A game whose end-of-game run is a banner and then a level-up.
class LevelUpLogic : public CorvaneGameLogic {
    CORVANE_OBJECT(LevelUpLogic, CorvaneGameLogic)
  public:
    // The arguments are all ignored, so the same two sequences come back even for the null deal
    // the test passes in. The order matters: the level-up stands last, behind a banner that does
    // not finish by itself.
    std::vector<Shared<KivoIWinningSequence>> GetWinningSequences(const Shared<KivoDealBase>&,
                                                                  const Shared<KivoGameWonResult>&,
                                                                  const KivoDailyChallengeResults&, bool) override {
        return {MakeShared<HeldBanner>(), MakeShared<KivoLevelUpSequence>(2, 1)};
    }
};
}  // namespace
// The unnamed namespace is closed just before this line and opened again after it, so the
// registration expands at global scope. The class is still found by its plain name, because an
// unnamed namespace is visible to the scope around it.
REFLECT(LevelUpLogic) {}
namespace {

class RoundEndTest : public ::testing::Test {
  protected:
    void SetUp() override { Build<CorvaneGameLogic>(); }
    // Puts a round straight into the model instead of going through DealGame, so no dealing,
    // countdown or turn is running when a test reads the controller. The template parameter lets a
    // test put a subclass in the controller's place with the same seats, teams and round.
    template <class Logic>
    void Build() {
        StaticReset::RunAll();
        CorvaneUtil::SetRandomSeed(3);
        logic = Node::Create("Logic")->AddComponent<Logic>();
        for (int i = 0; i < 4; ++i)
            logic->players[static_cast<size_t>(i)] =
                MakeShared<CorvanePlayer>(i == 0, static_cast<PlayerPosition>(i), MakeShared<CorvaneBotRules>());
        // Partners sit opposite each other: seats 0 and 2 form team 0, the user's, and seats 1 and
        // 3 form team 1. The loop below gives each player the matching back reference through i %
        // 2, so the two assignments must change together.
        logic->teams[0] = MakeShared<CorvaneTeam>(logic->players[0], logic->players[2]);
        logic->teams[1] = MakeShared<CorvaneTeam>(logic->players[1], logic->players[3]);
        for (int i = 0; i < 4; ++i)
            logic->players[static_cast<size_t>(i)]->team = logic->teams[static_cast<size_t>(i % 2)];
        logic->model->LoadGame(CorvaneModelGameInput::Default());
        auto input = MakeShared<CorvaneModelRoundInput>();
        input->deck = MakeShared<CorvaneCardList>(CorvaneCard::GetDeck());
        input->dealerIndex = 3;
        input->numberOfRounds = 1;
        logic->model->StartNewRound(input);
        logic->AttachPlayersToHands();
    }
    void TearDown() override { SceneManager::instance().Reset(); }
    /// A table of its own for each case of a table of cases.
    void Fresh() {
        // The reset destroys the node that carries the old controller, and SetUp points `logic` at
        // a new one. A reference taken from Round() or a pointer into the old controller must not
        // be kept across this call.
        SceneManager::instance().Reset();
        SetUp();
    }

    CorvaneModelRound& Round() { return *logic->model->currentRound(); }

    /// The user's collect stack as after `tricks` tricks, three cards a trick while somebody plays alone.
    void AllyTakes(int tricks) {
        // Reads the loner flag at the time of the call, so a case has to set goingAlone before it
        // hands out tricks. Five tricks give 15 cards with a loner and 20 without. The same card
        // is added each time, so only the size of the stack can carry the trick count.
        int perTrick = Round().someoneIsGoingAlone() ? 3 : 4;
        for (int i = 0; i < tricks * perTrick; ++i) Round().collects[0]->AddCard(CorvaneCard(9, 1));
    }
    void SetTotals(int ally, int opponents) {
        logic->model->GetTeamScore(0)->totalScore = ally;
        logic->model->GetTeamScore(1)->totalScore = opponents;
    }

    CorvaneGameLogic* logic = nullptr;
};

}  // namespace

TEST_F(RoundEndTest, TheAllysRoundIsRatedByItsTricksAndWhetherTheUserOrThePartnerWentAlone) {
    struct Case {
        int tricks;
        int loner;  // the seat that plays alone, or -1
        RoundType type;
    };
    // The loner's side decides the rating of a sweep: with seat 0 or 2 alone, five tricks rate as
    // going alone, while with seat 1 alone the same five are an ordinary shutout. Four tricks rate
    // the same with or without a loner, and zero tricks played alone are merely a completed round.
    const Case cases[] = {
        {5, 0, RoundType::PerfectShutoutGoingAlone}, {5, 2, RoundType::PerfectShutoutGoingAlone},
        {5, 1, RoundType::PerfectShutout},           {5, -1, RoundType::PerfectShutout},
        {4, 2, RoundType::ExcellentRound},           {4, -1, RoundType::ExcellentRound},
        {3, -1, RoundType::RoundComplete},           {0, 0, RoundType::RoundComplete},
    };
    for (const Case& c : cases) {
        Fresh();
        if (c.loner >= 0) Round().PlayerAt(c.loner).goingAlone = 1;
        AllyTakes(c.tricks);
        EXPECT_EQ(logic->GetAllyTeamRoundCompleteType(), c.type) << c.tricks << " tricks, alone " << c.loner;
        // A round that is only a plain one ends on the last-place look while the game goes on.
        EXPECT_EQ(logic->ShouldShowLastPlaceAnimation(), c.type == RoundType::RoundComplete);
    }
}

TEST_F(RoundEndTest, AFinishedGameIsReadFromTheTotals) {
    struct Case {
        int ally, opponents;
        bool completed, lastPlace, won;
        int placement;
    };
    const Case cases[] = {
        {10, 6, true, false, true, 0},
        {7, 11, true, true, false, 1},
        {9, 9, false, false, false, 0},  // level totals share the first place
    };
    // No fresh table is needed between these cases, since SetTotals overwrites both totals. 10
    // already completes the game and 11 does too, while 9-9 leaves it open. The last-place look is
    // checked just for completed games, because before that it depends on the round's tricks,
    // which are not set here.
    for (const Case& c : cases) {
        SetTotals(c.ally, c.opponents);
        EXPECT_EQ(logic->IsGameCompleted(), c.completed) << c.ally << "-" << c.opponents;
        if (c.completed) EXPECT_EQ(logic->ShouldShowLastPlaceAnimation(), c.lastPlace) << c.ally << "-" << c.opponents;
        EXPECT_EQ(logic->DoesPlayerTeamWonTheGame(), c.won) << c.ally << "-" << c.opponents;
        EXPECT_EQ(logic->GetHumanPlayerGamePlacement(), c.placement) << c.ally << "-" << c.opponents;
    }
    // A forfeited game reads as completed though nobody reached the target.
    SetTotals(2, 3);
    // The flag alone turns the answer: at 2-3 the model still reports no winner, while the
    // controller reports a completed game. Code that needs a real winner therefore has to ask the
    // model.
    logic->playerLogicState->isCurrentGameInForfeitedState = true;
    EXPECT_TRUE(logic->IsGameCompleted());
    EXPECT_FALSE(logic->model->HasGameBeenWon());
}

TEST_F(RoundEndTest, OnlyAGameUnderWayWithARoundDealtAndNoWinnerCountsAsLostWhenAbandoned) {
    struct Case {
        bool inProgress;
        int roundsDealt;
        int ally, opponents;
        bool counted;
    };
    const Case cases[] = {
        {true, 1, 3, 5, true},
        {true, 0, 0, 0, false},   // nothing dealt yet
        {true, 2, 4, 10, false},  // already won by the opponents
        {false, 2, 3, 5, false},
    };
    for (const Case& c : cases) {
        // A new controller for each case keeps the score text written by one case from being read
        // by the next. The text lists the seats in order and partners share a total, so 3-5 reads
        // 3, 5, 3, 5.
        Fresh();
        logic->playerLogicState->gameInProgress = c.inProgress;
        logic->playerLogicState->currentRoundIndex = c.roundsDealt;
        SetTotals(c.ally, c.opponents);
        logic->CheckForGameForfeit();
        EXPECT_EQ(logic->lastGameScoreInfo, c.counted ? "Player: 3, Bot1: 5, Bot2: 3, Bot3: 5" : "")
            << c.inProgress << " " << c.roundsDealt << " " << c.ally << "-" << c.opponents;
    }
}

TEST_F(RoundEndTest, AGamesLastLevelUpLeavesTheProgressionBarUp) {
    // The game's sequences are queued only after its last round's results: its level-up must still
    // keep the bar.
    SceneManager::instance().Reset();
    // SetUp has already built a plain controller, which is why the scene is reset first and Build
    // is called directly: calling SetUp again would bring back the base class.
    Build<LevelUpLogic>();
    SetTotals(10, 5);
    ASSERT_TRUE(logic->IsGameCompleted());
    logic->QueueWinningSequences(nullptr, KivoDailyChallengeResults{});
    ASSERT_TRUE(logic->_winningSequencesQueue);
    auto levelUp = logic->_winningSequencesQueue->GetSequenceOfType<KivoLevelUpSequence>();
    ASSERT_TRUE(levelUp);
    EXPECT_FALSE(levelUp->hideProgressionUIAfterClose);
}

// Walks one controller through its states by changing one input at a time. With a round dealt and
// the game in progress, the missing trump means bidding and a named trump means play. Once the
// game is no longer in progress, totals below the target give the results, and 10-2 gives no game.
TEST_F(RoundEndTest, TheFlowStateFollowsTheBiddingThePlayAndTheResults) {
    auto* state = logic->playerLogicState.get();
    state->currentRoundIndex = 1;
    state->gameInProgress = true;
    EXPECT_EQ(logic->GetCurrGameFlowState(), FlowState::Bidding);
    Round().SetTrumpSuit(CorvaneCard::SUIT_HEARTS);
    EXPECT_EQ(logic->GetCurrGameFlowState(), FlowState::Playing);
    state->gameInProgress = false;
    EXPECT_EQ(logic->GetCurrGameFlowState(), FlowState::Results);
    SetTotals(10, 2);
    EXPECT_EQ(logic->GetCurrGameFlowState(), FlowState::NoGame);
    // The totals go back to zero before the round count does, so the last check gets its answer
    // from having no round dealt and not from the finished 10-2 game.
    SetTotals(0, 0);
    state->currentRoundIndex = 0;
    EXPECT_EQ(logic->GetCurrGameFlowState(), FlowState::NoGame);
}

TEST(CorvaneRichTextTest, PartnershipAndSuitTags) {
    // The partnership picks the icon and the flag picks its colour, blue for true and red for
    // false. Without a partnership the tag is still written, with an empty name, so callers get
    // well-formed markup in each case.
    EXPECT_EQ(CorvaneGameLogic::FormatTeamTypeToTMPLabel(TeamType::Maker, true),
              "<sprite=\"TMP-Corvane_Icons\" name=\"ico-crownBlue\">");
    EXPECT_EQ(CorvaneGameLogic::FormatTeamTypeToTMPLabel(TeamType::Defender, false),
              "<sprite=\"TMP-Corvane_Icons\" name=\"ico-shieldRed\">");
    EXPECT_EQ(CorvaneGameLogic::FormatTeamTypeToTMPLabel(TeamType::None, true),
              "<sprite=\"TMP-Corvane_Icons\" name=\"\">");
    EXPECT_EQ(CorvaneGameLogic::GetCardSuit2ColorDeckTMPColor(CorvaneCard::SUIT_HEARTS), "#E00001");
    EXPECT_EQ(CorvaneGameLogic::GetCardSuit2ColorDeckTMPColor(CorvaneCard::SUIT_DIAMONDS), "#E00001");
    EXPECT_EQ(CorvaneGameLogic::GetCardSuit2ColorDeckTMPColor(CorvaneCard::SUIT_CLUBS), "#323232");
}
