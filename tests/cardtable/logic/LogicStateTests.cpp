// The per-deal play state: its readable description, the move text and its saved keys.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "../../leagues/LadderFixture.h"
#include "TestLogic.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/base/Culture.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Resources.h"
#include "game/logic/CorvaneDeal.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/rulesets/TavoLeaguesRulesetConfiguration.h"
#include "leagues/rulesets/TavoLeaguesRulesetDefinition.h"
#include "leagues/rulesets/TavoLeaguesRulesetManager.h"

namespace {

using Type = KivoDealBase::Type;

// Every row gets gameId 12, so the rows without "#12" also prove that their kinds leave the number
// out. Tutorial shares the text of Random, and the replay flag puts "Replay of " in front of the
// normal description. The daily row fixes the date order as day first: DateTime(2024, 3, 5) reads
// 05/03/2024.
TEST(LogicState, DescribesEachKindOfDeal) {
    struct Case {
        Type type;
        bool replay;
        const char* text;
    } cases[] = {
        {Type::Random, false, "Random"},
        {Type::Tutorial, false, "Random"},
        {Type::Winning, false, "Winning #12"},
        {Type::Numbered, true, "Replay of Numbered #12"},
        {Type::Daily, true, "Replay of Daily #12 05/03/2024"},
        {Type::Multi, false, "Multiplayer"},
        {Type::TimedTourneyGame, false, "Today Tournament"},
        {Type::TravelSouvenirEvent, false, "Travel Souvenir Event"},
    };
    for (const Case& c : cases) {
        // A fresh state per row keeps the previous row's deal from influencing the next
        // description.
        TavoGameLogicState state;
        auto deal = MakeShared<TestDeal>(c.type, DateTime(2024, 3, 5));
        deal->gameId = 12;
        state.PrepareForNewDeal(deal, c.replay);
        EXPECT_EQ(state.GetCurrentDealDescription(), c.text) << EnumName(c.type);
    }
}

TEST(LogicState, ResetKeepsTheDescriptionAndForgetsTheDeal) {
    TavoGameLogicState state;
    EXPECT_EQ(state.GetCurrentDealDescription(), "");
    // Resetting before any deal has been prepared must work too; with nothing to describe, the
    // previous description stays empty.
    state.ResetState();
    EXPECT_EQ(state.previousDealDescription, "");

    auto deal = MakeShared<TestDeal>(Type::Winning);
    deal->gameId = 7;
    state.PrepareForNewDeal(deal, false);
    // The counter and move stack are dirtied first, so the zero and empty checks below show a real
    // reset and not just initial values.
    state.movesMade = 3;
    state.moveDataStack.push_back(KivoMoveData(1, 2, 1, 0, 1, false));
    // Preparing a second deal has to capture the outgoing deal's description before replacing it.
    // The expected text is therefore "Winning #7", not one for the new random replay.
    state.PrepareForNewDeal(MakeShared<TestDeal>(Type::Random), true);
    EXPECT_EQ(state.previousDealDescription, "Winning #7");
    EXPECT_EQ(state.movesMade, 0);
    EXPECT_TRUE(state.moveDataStack.empty());
    EXPECT_TRUE(state.gameInProgress);
    EXPECT_TRUE(state.isCurrGameReplay);
}

TEST(LogicState, EncodesUndoableMovesOldestFirst) {
    TavoGameLogicState state;
    // Only the first argument varies, and each move adds one character taken from it, so the moves
    // 1, 3, 3 encode as "133". The repeated 3 shows that equal neighbours are not merged.
    for (int from : {1, 3, 3}) state.moveDataStack.push_back(KivoMoveData(from, 0, 1, 0, 1, false));
    EXPECT_EQ(state.GetEncodedMoves(), "133");
    state.moveDataStack.pop_back();  // the game's undo takes the undone move off
    EXPECT_EQ(state.GetEncodedMoves(), "13");
    // Values above 9 still take a single character, counted on from '0' in ASCII: '0' + 10 is ':',
    // the character after '9'. Switching to decimal text would give "1310" here.
    state.moveDataStack.push_back(KivoMoveData(10, 0, 1, 0, 1, false));
    EXPECT_EQ(state.GetEncodedMoves(), "13:");
}

// Each saved field gets a value that differs from its default, so a key that is skipped on save or
// load shows up as a mismatch.
TEST(LogicState, SavedKeysRoundTripAndDefaultWhenMissing) {
    TavoGameLogicState state;
    state.PrepareForNewDeal(MakeShared<TestDeal>(Type::Random), true);
    state.movesMade = 4;
    state.hintsUsed = 2;
    state.undosUsed = 1;
    state.previousDealDescription = "Winning #3";
    state.gameplayTimer->SetTime(12.5f);
    state.isCurrentGameRematch = true;

    KivoDictionaryStorage store;
    state.SaveMyData(store);
    // The vector comparison checks order as well as names, so renaming, adding or moving a key
    // fails here. The rematch flag is stored as "IsGameRematch", which differs from its field
    // name.
    EXPECT_EQ(store.GetDictionary().Keys(),
              (std::vector<std::string>{"GameInProgress", "GameplayTimer", "MovesMade", "HintsUsed", "UndosUsed",
                                        "IsCurrGameReplay", "PreviousDealDescription", "IsGameRematch"}));

    TavoGameLogicState loaded;
    loaded.LoadMyData(store);
    EXPECT_TRUE(loaded.gameInProgress);
    EXPECT_TRUE(loaded.isCurrGameReplay);
    EXPECT_EQ(loaded.movesMade, 4);
    EXPECT_EQ(loaded.hintsUsed, 2);
    EXPECT_EQ(loaded.undosUsed, 1);
    EXPECT_EQ(loaded.previousDealDescription, "Winning #3");
    EXPECT_FLOAT_EQ(loaded.gameplayTime(), 12.5f);
    // Loading restores the elapsed time without starting the timer; 12.5 seconds are already on it
    // while its state is still NotStarted.
    EXPECT_EQ(loaded.gameplayTimer->currentState(), KivoTimerBase::States::NotStarted);
    EXPECT_TRUE(loaded.isCurrentGameRematch);

    // An empty store stands for a save with none of these keys: loading must succeed and leave the
    // defaults in place.
    KivoDictionaryStorage empty;
    TavoGameLogicState fresh;
    fresh.LoadMyData(empty);
    EXPECT_FALSE(fresh.gameInProgress);
    EXPECT_EQ(fresh.movesMade, 0);
    EXPECT_FLOAT_EQ(fresh.gameplayTime(), 0.0f);
    EXPECT_EQ(fresh.previousDealDescription, "");
    EXPECT_FALSE(fresh.activeRuleset);
}

}  // namespace

namespace {

// The league ruleset a game starts with is its own until the game ends: choosing another one
// between rounds (or while the game is suspended) applies to the next game only.
class LogicStateRulesetTest : public LadderTest {
  protected:
    // Order matters here. The content roots are set before the reload, and the reload comes before
    // the assets are loaded from them. The node stays inactive until both configurations are
    // assigned, so whatever activation triggers in the manager finds them in place. Ruleset
    // support is switched on before the default ruleset is chosen.
    void SetUp() override {
        LadderTest::SetUp();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Node* n = Node::Create("Leagues");
        n->SetActive(false);
        ladder = n->AddComponent<CorvaneLeaguesManager>();
        ladder->rulesetConfiguration =
            DataAsset::Load<TavoLeaguesRulesetConfiguration>("data/leagues/rulesets/RulesetConfiguration");
        ladder->leaguesConfiguration = DataAsset::Load<TavoLeaguesConfiguration>("data/leagues/LeaguesConfiguration");
        n->SetActive(true);
        ladder->LoadMyData(store);
        ladder->rulesetManager->firebaseAppSupportsRulesets = true;
        ladder->rulesetManager->AssignDefaultSelectedRulesetIfNeeded();
    }
    void TearDown() override {
        // The manager's node goes before the base fixture is torn down, the reverse of the order
        // in SetUp.
        DestroyImmediate(&ladder->node());
        LadderTest::TearDown();
    }
    // Builds a new deal on each call, so successive rounds share no deal object and the ruleset
    // can carry over only through the state.
    Shared<CorvaneDeal> LeagueDeal() {
        auto deal = MakeShared<CorvaneDeal>();
        deal->type = Type::Random;
        deal->isLeaguesDeal = true;
        return deal;
    }
};

TEST_F(LogicStateRulesetTest, AGameKeepsTheRulesetItStartedWith) {
    TavoLeaguesRulesetManager& rulesets = *ladder->rulesetManager;
    // These are assertions, not expectations, because the steps below mean nothing without ruleset
    // support and two loaded definitions.
    ASSERT_TRUE(ladder->isRulesetCapabilityEnabled());
    auto classic = rulesets.GetRulesetDefinitionById("classic");
    auto quick = rulesets.GetRulesetDefinitionById("quick");
    ASSERT_TRUE(classic && quick);
    rulesets.selectedRuleset = classic;

    TavoGameLogicState state;
    // This deal also must not fix the choice for the game: the league deal prepared next still
    // picks up classic.
    state.PrepareForNewDeal(MakeShared<CorvaneDeal>(), false);  // not a league deal: no ruleset
    EXPECT_FALSE(state.activeRuleset);
    state.PrepareForNewDeal(LeagueDeal(), false);
    EXPECT_EQ(state.activeRuleset, classic);

    rulesets.selectedRuleset = quick;  // chosen between two rounds of the same game
    state.PrepareForNewDeal(LeagueDeal(), false);
    EXPECT_EQ(state.activeRuleset, classic);

    // Ending the game releases the held ruleset, so the next league deal reads the current
    // selection. Across the three league deals the active ruleset goes classic, classic, quick.
    state.ResetForNewGame();
    state.PrepareForNewDeal(LeagueDeal(), false);
    EXPECT_EQ(state.activeRuleset, quick);
}

}  // namespace
