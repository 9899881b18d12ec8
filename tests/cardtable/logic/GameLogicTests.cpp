// The game-logic base on a table without playfield or screens: save and load, the deal road and
// its animation wait, moves and undo with the hold-to-undo tip, replay refusals, customisation
// defaults, the photo table (on a playfield of its own) and the gameplay stopwatch.
#include <filesystem>

#include <gtest/gtest.h>

#include "support/Testing.h"

#include "TestLogic.h"
#include "cardtable/cards/KivoBackground.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/deals/KivoDealDescription.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/input/KivoHoldUndoBehavior.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Files.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"

namespace {

using Type = KivoDealBase::Type;

// A bare logic without playfield or UI. Timers exist before the logic, and the replayer is made by
// hand, since the replay tests need its separate state.
class GameLogicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        logic = Node::Create("Logic")->AddComponent<TestLogic>();
        logic->CreateReplayer();
    }
    void TearDown() override { SceneManager::instance().Reset(); }

    /// One frame: timers on real time, then the logic's own update.
    void Frame(float seconds) {
        // Timers go first, so one that runs out in this frame has done its work before the logic
        // updates.
        timers->DoUpdate({seconds, seconds});
        logic->DoUpdate({seconds, seconds});
    }

    KivoTimerManager* timers = nullptr;
    TestLogic* logic = nullptr;
};

// ---- save and load

TEST_F(GameLogicTest, SavingRecordsAWaitingWinBeforeAnyKey) {
    // A win whose animation is still running has not been recorded yet. Saving must record it
    // first, or the file would hold the figures from before the win.
    logic->waitingOnWinAnimation = true;
    logic->lastGameScoreInfo = "Won";
    logic->numHoldUndoPromptsShown = 2;
    logic->tapToSkipDailyUses = 3;
    KivoDictionaryStorage store;
    logic->SaveMyData(store);
    ASSERT_FALSE(logic->calls.empty());
    EXPECT_EQ(logic->calls.front(), "OnGameWon");
    EXPECT_FALSE(logic->waitingOnWinAnimation);

    auto loaded = Node::Create("Loaded")->AddComponent<TestLogic>();
    loaded->LoadMyData(store);
    EXPECT_EQ(loaded->lastGameScoreInfo, "Won");
    EXPECT_EQ(loaded->numHoldUndoPromptsShown, 2);
    EXPECT_EQ(loaded->tapToSkipDailyUses, 3);
    // The order matters here, since the whole list is compared: the game in progress is loaded
    // first, then the deal, then the statistics.
    EXPECT_EQ(loaded->calls, (std::vector<std::string>{"LoadGameInProgress", "LoadDeal", "LoadStatistics"}));
}

// No key is required: a store without any of them loads as zero counts, empty texts and a default
// time.
TEST_F(GameLogicTest, LoadingAnEmptyStoreGivesZeroCountsAndEmptyTexts) {
    KivoDictionaryStorage empty;
    logic->LoadMyData(empty);
    EXPECT_EQ(logic->tapToSkipDailyUses, 0);
    EXPECT_EQ(logic->numHoldUndoPromptsShown, 0);
    EXPECT_EQ(logic->lastGameScoreInfo, "");
    EXPECT_EQ(logic->lastTapToSkipTime, DateTime());
}

TEST_F(GameLogicTest, TheCurrentDealIsSavedUnderItsPrefix) {
    auto deal = MakeDeal(Type::Random);
    // Puts the deal straight into the player's state, without the deal animation that DealGame
    // would start.
    logic->player->PrepareForNewDeal(deal, false);
    KivoDictionaryStorage store;
    logic->SaveMyData(store);
    // The deal writes its usual keys behind the prefix CurrDeal, which keeps them apart from the
    // logic's own keys in the same store.
    EXPECT_EQ(store.GetString("CurrDealCardOrderList", ""), "1494T4J4");
    EXPECT_EQ(store.GetInt("CurrDealType", 0), int(Type::Random));
}

// ---- dealing

TEST_F(GameLogicTest, AnInvalidDealIsRefusedAndChangesNothing) {
    // Names the error that is expected while this guard is in scope.
    ExpectErrors guard{"Attempting to deal a game with an invalid deal; exiting early."};
    // The refusal comes before any state is touched: no game in progress, no state change and no
    // recorded call.
    logic->DealGame(MakeShared<TestDeal>(Type::Random), false);  // no card order
    EXPECT_EQ(logic->gameState(), KivoGameLogic::State::Normal);
    EXPECT_FALSE(logic->IsGameInProgress());
    EXPECT_TRUE(logic->calls.empty());
}

// The road of a deal: DealGame sets the state and tells the listeners, the next frame starts the
// cards and their fail-safe timer, and the timer ends the deal if nothing else does.
TEST_F(GameLogicTest, ADealWaitsOneFrameThenFinishesByTheFailSafe) {
    int raised = 0;
    // The lambda counts in a local variable, so the event must not be raised after this test's
    // body has ended.
    logic->onNewDeal += Delegate<void(const Shared<KivoDealBase>&, bool)>::Unowned(
        [&raised](const Shared<KivoDealBase>&, bool) { ++raised; });
    // The entry point is kept as pending text until a deal takes it over. DealGame moves it to the
    // deal and empties the pending one, so the next deal does not inherit it.
    logic->SetLastKnownEntryPoint(KivoGameLogic::DealEntryPoint::PlayMenu);
    auto deal = MakeDeal(Type::Random);
    logic->DealGame(deal, false);

    EXPECT_EQ(raised, 1);
    EXPECT_EQ(deal->dealEntryPoint, "PlayMenu");
    EXPECT_EQ(logic->pendingDealEntryPoint, "");
    EXPECT_TRUE(logic->IsGameInProgress());
    EXPECT_EQ(logic->currDealBase(), deal);
    EXPECT_EQ(logic->currDealBaseLent(), deal.get());
    EXPECT_EQ(logic->gameState(), KivoGameLogic::State::Dealing);
    // With audio off the cards move on the next frame.
    EXPECT_TRUE(logic->animateDealNextUpdate);
    EXPECT_TRUE(logic->cardsWaitingToAnimate);

    // This short frame only starts the animation; the fail-safe timer does not exist before it.
    Frame(0.016f);
    EXPECT_FALSE(logic->cardsWaitingToAnimate);
    ASSERT_TRUE(logic->dealAnimationFailSafeTimer);
    // 1.9 seconds after the start the deal is still running; with 0.2 more it has passed the
    // fail-safe, and the state goes back to Normal.
    Frame(1.9f);
    EXPECT_EQ(logic->gameState(), KivoGameLogic::State::Dealing);
    Frame(0.2f);
    EXPECT_EQ(logic->gameState(), KivoGameLogic::State::Normal);
    EXPECT_FALSE(logic->dealAnimationFailSafeTimer);
}

// The second deal comes while the first one's fail-safe is still running. If that timer lived on,
// it would end the new deal's animation too early.
TEST_F(GameLogicTest, DealingDuringTheAnimationFinishesThePreviousDealFirst) {
    logic->DealGame(MakeDeal(Type::Random), false);
    Frame(0.016f);
    ASSERT_EQ(logic->gameState(), KivoGameLogic::State::Dealing);
    auto second = MakeDeal(Type::Winning);
    logic->DealGame(second, false);
    EXPECT_EQ(logic->currDealBase(), second);
    EXPECT_EQ(logic->currDealBaseLent(), second.get());
    // Keeps the type of the deal that was replaced, Random, not that of the new one.
    EXPECT_EQ(logic->analyticsComparisonDealType, Type::Random);
    // The old fail-safe is gone: only the new deal's animation wait remains.
    EXPECT_FALSE(logic->dealAnimationFailSafeTimer);
    EXPECT_TRUE(logic->animateDealNextUpdate);
}

// The first question uses up the native click. The second is still refused, but for a different
// reason, which shows that the click no longer counts.
TEST_F(GameLogicTest, ANativeAdClickSparesOnlyTheNextInterstitial) {
    std::string reason;
    logic->SetDontShowNextInterstitial();
    EXPECT_FALSE(logic->ShouldShowAdForDeal(MakeDeal(), false, reason));
    EXPECT_EQ(reason, "RecentNativeClick");
    EXPECT_TRUE(logic->ShouldShowNextInterstitial());
    EXPECT_FALSE(logic->ShouldShowAdForDeal(MakeDeal(), false, reason));
    EXPECT_EQ(reason, "RecentRewardedAd");
}

TEST_F(GameLogicTest, RandomSeedsStayInTheirRangeAndABackwardsRangeFallsBack) {
    // A fixed seed makes the draws the same in every run.
    Random::SetShared(7);
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) {
        int seed = logic->GetRandomSeedInRange(std::nullopt, std::nullopt);
        EXPECT_GE(seed, 0);
        EXPECT_LT(seed, 100000);
        seen.insert(seed);
    }
    // Draws in one frame must differ: one generator serves them all.
    EXPECT_GT(seen.size(), 90u);
    for (int i = 0; i < 20; ++i) {
        int seed = logic->GetRandomSeedInRange(500, 10);  // min above max: the default range
        EXPECT_GE(seed, 0);
        EXPECT_LT(seed, 100000);
    }
    for (int i = 0; i < 20; ++i) {
        // The upper end is excluded: 40 to 45 gives 40 up to 44.
        int seed = logic->GetRandomSeedInRange(40, 45);
        EXPECT_GE(seed, 40);
        EXPECT_LT(seed, 45);
    }
}

// A Winning description with a number asks for that very game, so 12 matches and 13 does not. Text
// that is not a number, like abc, names no game and matches any winning deal. A Random description
// is content with the winning deal too.
TEST_F(GameLogicTest, DescriptionsMatchDeals) {
    auto winning = MakeDeal(Type::Winning);
    winning->gameId = 12;
    struct Case {
        KivoDealDescription description;
        bool matches;
    } cases[] = {
        {{Type::Random, ""}, true},       {{Type::Daily, ""}, false},     {{Type::Winning, ""}, true},
        {{Type::Winning, "12"}, true},    {{Type::Winning, "13"}, false}, {{Type::Winning, "abc"}, true},
        {{Type::OnlineGame, "x"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logic->DealMatchesDescription(winning, c.description), c.matches) << c.description.dealInfo;
    auto online = MakeDeal(Type::OnlineGame);
    // The online deal was given no id here, yet it matches "7": the type is enough.
    EXPECT_TRUE(logic->DealMatchesDescription(online, {Type::OnlineGame, "7"}));
}

TEST_F(GameLogicTest, DescriptionsDispatchByTypeAndLettersAskForANewWinningDeal) {
    logic->DealGameForDealDescription({Type::Random, ""});
    logic->DealGameForDealDescription({Type::Tutorial, ""});
    logic->DealGameForDealDescription({Type::TimedTourneyGame, ""});  // the layer ignores tournaments
    logic->DealGameForDealDescription({Type::Winning, "abc"});
    // Four descriptions give three calls, because the tournament one adds none. The letters abc do
    // not name a game, so a new winning deal is asked for.
    EXPECT_EQ(logic->calls, (std::vector<std::string>{"DealNewRandomGame", "DealNextGame", "DealNewWinningGame"}));
    // Without the daily challenges a day's deal cannot load, dated or not: a random deal instead.
    logic->calls.clear();
    logic->DealGameForDealDescription({Type::Daily, "2026-03-04"});
    logic->DealGameForDealDescription({Type::Daily, "Today"});
    EXPECT_EQ(logic->calls, (std::vector<std::string>{"DealNewRandomGame", "DealNewRandomGame"}));
}

// ---- the table's parts

class TableTest : public GameLogicTest {
  protected:
    // The base fixture must run first, since it creates the logic that receives the playfield. The
    // deck sits on a child node of the table.
    void SetUp() override {
        GameLogicTest::SetUp();
        Node* table = Node::Create("Playfield");
        playfield = table->AddComponent<TestPlayfield>();
        playfield->_deck = Ref<KivoDeck>(Node::Create("Deck", table)->AddComponent<KivoDeck>());
        logic->playfield = playfield;
    }
    TestPlayfield* playfield = nullptr;
};

TEST_F(TableTest, AResizeWhileTheCardsWaitPreparesThemAgainAndDuringTheAnimationFinishesTheDeal) {
    logic->DealGame(MakeDeal(), false);
    // Dealing already positions the cards, so later counts are measured against this number and
    // not against zero.
    int positionedAtDeal = playfield->positioned;
    // The cards have not started to move, so they are only prepared again for the new size.
    // Finishing the deal here would skip its animation.
    logic->HandleScreenSizeChanged();
    EXPECT_EQ(playfield->prepared, 1);
    EXPECT_EQ(logic->gameState(), KivoGameLogic::State::Dealing);
    EXPECT_EQ(playfield->positioned, positionedAtDeal);

    Frame(0.016f);  // the cards start moving
    // Now the cards are on their way to places worked out for the old size. The deal is finished
    // at once and the cards are then positioned for the new one.
    logic->HandleScreenSizeChanged();
    EXPECT_EQ(logic->gameState(), KivoGameLogic::State::Normal);
    EXPECT_EQ(playfield->prepared, 1);
    EXPECT_GE(playfield->positioned, positionedAtDeal + 2);  // the finished deal, then the resize
}

TEST_F(TableTest, AResizeThePlayfieldCallsNoChangeDoesNothing) {
    logic->DealGame(MakeDeal(), false);
    // The playfield answers that its layout is unchanged, so the logic must leave both the cards
    // and the running deal alone.
    playfield->changed = false;
    int positioned = playfield->positioned;
    logic->HandleScreenSizeChanged();
    EXPECT_EQ(playfield->prepared, 0);
    EXPECT_EQ(playfield->positioned, positioned);
    EXPECT_EQ(logic->gameState(), KivoGameLogic::State::Dealing);
}

// Configuring twice must neither double the deck to 104 cards nor keep references to cards that
// have been replaced.
TEST_F(TableTest, ARetriedCardConfigurationLeavesADeckOfLiveCards) {
    logic->OnInitialCardConfigure(true);
    KivoDeck* deck = playfield->deck();
    ASSERT_EQ(deck->myCards.size(), 52u);
    logic->OnInitialCardConfigure(true);  // the first update failed and runs again
    ASSERT_EQ(deck->myCards.size(), 52u);
    // A reference to a destroyed card tests as false, so this looks at the cards themselves and
    // not just at their number.
    for (const Ref<KivoCard>& card : deck->myCards) EXPECT_TRUE(card);
}

// ---- analytics

TEST_F(GameLogicTest, TheFrameworksDealParametersNameTheKindAndTruncateTheTime) {
    auto weekly = MakeDeal(Type::WeeklyEvent);
    weekly->randomSeed = 4711;
    logic->player->PrepareForNewDeal(weekly, false);
    logic->player->undosUsed = 2;
    logic->player->movesMade = 9;
    // 59.9 seconds are reported as 59: the time is cut off, not rounded up to 60.
    logic->player->gameplayTimer->SetTime(59.9f);
    // The qualified name calls the framework's version directly; a plain call would reach the
    // override of the card-game layer, which gives an empty set here.
    KivoGameLogic::ParamSet dealt = logic->KivoGameLogic::GameDealtAnalyticsParameters(weekly, false);
    EXPECT_EQ(dealt.Get("shuffle"), "ObjectiveEvent");
    EXPECT_EQ(dealt.Get("layout"), "TestLayout");
    EXPECT_EQ(dealt.Get("parameter_random_seed"), "4711");
    KivoGameLogic::ParamSet end = logic->KivoGameLogic::GameEndAnalyticsParameters(weekly, nullptr);
    EXPECT_EQ(end.Get("deal_time"), "59");
    EXPECT_EQ(end.Get("Undos"), "2");
    EXPECT_EQ(end.Get("parameter_moves"), "9");
    // The card-game layer replaces both sets by its champions figures, none in this game.
    EXPECT_TRUE(logic->GameDealtAnalyticsParameters(weekly, false).empty());

    AnalyticsEvent playerData;
    logic->PopulatePlayerData(playerData);
    EXPECT_EQ(AnalyticsValueToText(playerData.Get("parameter_gamemode")), "ObjectiveEvent");
    EXPECT_EQ(AnalyticsValueToText(playerData.Get("parameter_game_type")), "NewGame");
    EXPECT_EQ(AnalyticsValueToText(playerData.Get("parameter_accum_num_tap_skip")), "0");
    // A null deal is allowed and gives a name of its own.
    EXPECT_EQ(logic->GetGameModeTypeString(nullptr), "None");
    EXPECT_EQ(logic->GetShuffleTypeString(MakeDeal(Type::TravelSouvenirEvent)), "TravelSouvenirEvent");
}

// ---- moves and undo

TEST_F(GameLogicTest, MovesEnterTheStacksAndUndoRecordsOnlyTheTotal) {
    logic->DealGame(MakeDeal(), false);
    // The last argument marks an undo, so this is a forward move and the next line takes it back.
    logic->HandleMoveMade(KivoMoveData(1, 2, 1, 0, 1, false));
    logic->HandleMoveMade(KivoMoveData(2, 1, 1, 0, 1, true), {}, false);
    // The undo raises only the total: movesMade and the count without undos stay at 1, while
    // totalMovesMade is 2.
    EXPECT_EQ(logic->player->movesMade, 1);
    EXPECT_EQ(logic->totalMovesMadeNoUndos(), 1);
    EXPECT_EQ(logic->totalMovesMade(), 2);
    ASSERT_TRUE(logic->GetLastMoveMadeData());
    EXPECT_TRUE(logic->GetLastMoveMadeData()->isUndo);
    timers->DoUpdate({0.5f, 0.5f});  // the first move started the stopwatch
    EXPECT_EQ(logic->player->gameplayTimer->currentState(), KivoTimerBase::States::Running);
    EXPECT_GT(logic->gameplayTime(), 0.0f);

    // A refused move is recorded as refused and changes no count, so the figures below are the
    // same as before it.
    logic->refuseMoves = true;
    logic->HandleMoveMade(KivoMoveData(3, 4, 1, 0, 1, false));
    EXPECT_EQ(logic->calls.back(), "Refused");
    EXPECT_EQ(logic->totalMovesMade(), 2);
    EXPECT_EQ(logic->player->movesMade, 1);
}

// With a threshold of 3, three undos are allowed without a tip and the fourth brings it. The
// forward move in between sets the run back to 0, so six undos in two runs of three show nothing.
TEST_F(GameLogicTest, TheUndoTipComesOnceAfterTheThresholdAndAForwardMoveResetsTheRun) {
    auto behaviour = MakeShared<KivoHoldUndoBehavior>();
    behaviour->individualUndoThreshold = 3;
    behaviour->numPromptsToUser = 1;
    logic->holdUndoBehavior = behaviour;
    logic->DealGame(MakeDeal(), false);

    for (int i = 0; i < 3; ++i) logic->PerformUndo();
    logic->HandleMoveMade(KivoMoveData(1, 2, 1, 0, 1, false));  // forward move: the run starts again
    EXPECT_EQ(logic->numIndividualUndosPerformInRow, 0);
    for (int i = 0; i < 3; ++i) logic->PerformUndo();
    EXPECT_FALSE(logic->holdUndoPromptedThisSession);
    logic->PerformUndo();
    EXPECT_TRUE(logic->holdUndoPromptedThisSession);
    EXPECT_EQ(logic->numHoldUndoPromptsShown, 1);
    // Six more undos would pass the threshold again, but the tip has already been given in this
    // session.
    for (int i = 0; i < 6; ++i) logic->PerformUndo();
    EXPECT_EQ(logic->numHoldUndoPromptsShown, 1);

    // A later run of the app has reached the lifetime count: nothing more is counted.
    auto later = Node::Create("Later")->AddComponent<TestLogic>();
    later->holdUndoBehavior = behaviour;
    // The saved count has reached numPromptsToUser, which is 1. Undos are then not even counted
    // towards a run, so the number in a row stays 0.
    later->numHoldUndoPromptsShown = 1;
    for (int i = 0; i < 5; ++i) later->PerformUndo();
    EXPECT_FALSE(later->holdUndoPromptedThisSession);
    EXPECT_EQ(later->numIndividualUndosPerformInRow, 0);
}

TEST_F(GameLogicTest, HoldingRepeatsUndoMarksTheTipAndReleaseAddsNoSingleUndo) {
    auto behaviour = MakeShared<KivoHoldUndoBehavior>();
    behaviour->individualUndoThreshold = 3;
    behaviour->numPromptsToUser = 1;
    behaviour->timeInSecUntilNextUndoClick = 0.2f;
    logic->holdUndoBehavior = behaviour;

    // A total time of zero or more means the button is held; a negative one means it is not.
    logic->StartHoldUndoBehavior();
    EXPECT_FLOAT_EQ(logic->holdUndoTotalTime, 0.0f);
    float firstWait = logic->holdUndoTimeUntilNextTrigger;
    // Just past the first wait, so the undo repeats for the first time. The user has now found
    // holding by himself, so the tip counts as shown and the run of single undos is cleared.
    logic->UpdateUndoButton({firstWait + 0.01f, firstWait + 0.01f});
    EXPECT_TRUE(logic->IsPerformingChainUndo());
    EXPECT_TRUE(logic->holdUndoPromptedThisSession);
    EXPECT_EQ(logic->numHoldUndoPromptsShown, 1);
    EXPECT_EQ(logic->numIndividualUndosPerformInRow, 0);

    // The hold ends at once, but the chain still counts as running for
    // timeInSecUntilNextUndoClick, here 0.2 seconds. That keeps the click that comes with the
    // release from adding one more undo.
    logic->StopHoldUndoBehavior();
    EXPECT_LT(logic->holdUndoTotalTime, 0.0f);
    EXPECT_TRUE(logic->IsPerformingChainUndo());
    logic->StartHoldUndoBehavior();  // ignored until the release wait is over
    EXPECT_LT(logic->holdUndoTotalTime, 0.0f);
    // 0.25 seconds pass the 0.2 second wait, and the chain is over.
    timers->DoUpdate({0.25f, 0.25f});
    EXPECT_FALSE(logic->IsPerformingChainUndo());
}

// ---- replay and auto-complete

TEST_F(GameLogicTest, ReplayIsRefusedForInvalidDealsDuringADealAndForUnsolvableKinds) {
    {
        // The block limits the guard to this one call, so each refusal is matched with its own
        // message.
        ExpectErrors guard{"Attempting to use Show Me How To Win on an invalid deal. Exiting early."};
        logic->ReplaySolutionForDeal(nullptr);
    }
    logic->DealGame(MakeDeal(Type::Winning), false);
    {
        ExpectErrors guard{"Attempting to use Show Me How to Win while a game is being dealt."};
        logic->ReplaySolutionForDeal(MakeDeal(Type::Winning));
    }
    // The first frame starts the cards and the second outlasts the fail-safe, so the last refusal
    // below is due to the kind of deal and not to a deal in progress.
    Frame(0.016f);
    Frame(2.1f);
    logic->ReplaySolutionForDeal(MakeDeal(Type::Random));  // a random deal has no stored solution
    EXPECT_FALSE(logic->IsGameBeingReplayed());
    EXPECT_TRUE(logic->IsGameInProgress());
}

// A replay runs in a second logic state, so the solution's moves do not mix with the player's. The
// player's game is set back to its start when the replay begins, and his state is the current one
// again when it ends.
TEST_F(GameLogicTest, AReplayPlaysTheSolutionInItsOwnStateAndHandsThePlayerStateBack) {
    int newDeals = 0;
    logic->onNewDeal += Delegate<void(const Shared<KivoDealBase>&, bool)>::Unowned(
        [&newDeals](const Shared<KivoDealBase>&, bool) { ++newDeals; });
    auto deal = MakeDeal(Type::Winning);
    deal->solution = std::vector<KivoMoveData>{KivoMoveData(1, 2, 1, 0, 1, false), KivoMoveData(2, 3, 1, 0, 1, false)};
    logic->DealGame(deal, false);
    Frame(0.016f);
    Frame(2.1f);
    ASSERT_EQ(newDeals, 1);
    // A move made by the player before the replay; it has to be gone from his stack once the
    // replay starts.
    logic->HandleMoveMade(KivoMoveData(5, 6, 1, 0, 1, false));

    logic->ReplaySolutionForDeal(deal);
    EXPECT_TRUE(logic->IsGameBeingReplayed());
    EXPECT_EQ(logic->logicStateBase(), logic->replay.get());
    EXPECT_EQ(logic->replay->currDealBase(), deal);
    EXPECT_TRUE(logic->replay->isCurrGameReplay);
    EXPECT_FALSE(logic->player->gameInProgress);  // the player's game went back to its start
    EXPECT_TRUE(logic->player->moveDataStack.empty());
    EXPECT_EQ(newDeals, 1);  // a replay deal counts nothing and tells no one

    // At most 200 frames of 0.1 seconds, so a replay that does not end fails the check below
    // instead of hanging the test.
    for (int i = 0; i < 200 && logic->IsGameBeingReplayed(); ++i) Frame(0.1f);
    EXPECT_FALSE(logic->IsGameBeingReplayed());
    // One move by the player and two from the solution.
    EXPECT_EQ(std::count(logic->calls.begin(), logic->calls.end(), "Performed"), 3);
    EXPECT_EQ(logic->logicStateBase(), logic->player.get());
}

// Both flags belong to the old game. If the refusal stayed, the new deal would not offer
// auto-complete; if the run stayed, it would go on moving cards in the new game.
TEST_F(GameLogicTest, ANewDealStopsAutoCompleteAndClearsTheRefusal) {
    logic->SetDeclinedAutoComplete(true);
    logic->isAutoCompleteRunning = true;
    logic->DealGame(MakeDeal(), false);
    EXPECT_FALSE(logic->isAutoCompleteRunning);
    EXPECT_FALSE(logic->declinedAutoComplete);
    EXPECT_FALSE(logic->AttemptToShowAutoCompletePopUp());  // this table is never ready
}

// ---- touches and the stopwatch

TEST_F(GameLogicTest, CardsCanBeTouchedOnlyWhilePlayingAndNotDuringTheDealOrAutoComplete) {
    EXPECT_FALSE(logic->CanCardsBeTouchedRightNow());  // no game
    logic->DealGame(MakeDeal(), false);
    EXPECT_FALSE(logic->CanCardsBeTouchedRightNow());  // dealing
    // These two frames carry the deal past its fail-safe, after which touches are allowed.
    Frame(0.016f);
    Frame(2.1f);
    EXPECT_TRUE(logic->CanCardsBeTouchedRightNow());
    logic->isAutoCompleteRunning = true;
    EXPECT_FALSE(logic->CanCardsBeTouchedRightNow());
    // Taken back so that the next refusal can only come from the win animation.
    logic->isAutoCompleteRunning = false;
    logic->waitingOnWinAnimation = true;
    EXPECT_FALSE(logic->CanCardsBeTouchedRightNow());
}

// 12.3 seconds move up to 13, while a time that is already whole, such as 0, stays as it is.
TEST_F(GameLogicTest, AResumedTimerCatchesUpToTheNextWholeSecond) {
    logic->player->gameplayTimer->SetTime(12.3f);
    logic->AdjustGameplayTimerForResumedFocus();
    EXPECT_FLOAT_EQ(logic->gameplayTime(), 13.0f);
    logic->player->gameplayTimer->SetTime(0.0f);
    logic->AdjustGameplayTimerForResumedFocus();
    EXPECT_FLOAT_EQ(logic->gameplayTime(), 0.0f);
}

// Five uses were counted yesterday, so the first skip today gives 1 and not 6. It also renews the
// stored time; without that the second skip would start from 1 again instead of reaching 2.
TEST_F(GameLogicTest, TheFirstSkipOfANewDayCountsFromOne) {
    logic->tapToSkipDailyUses = 5;
    logic->lastTapToSkipTime = DateTime::Now().AddDays(-1);
    logic->RecordTapToSkip();
    EXPECT_EQ(logic->tapToSkipDailyUses, 1);
    logic->RecordTapToSkip();
    EXPECT_EQ(logic->GetDailyTapToSkips(), 2);
}

// ---- customisation

Shared<KivoCustomizationOptions> Catalogue() {
    auto options = MakeShared<KivoCustomizationOptions>();
    // Works for each kind of definition, because the argument's type is left open. Only the id and
    // the temporary flag matter to these tests.
    auto def = [](auto made, int id, bool temporary = false) {
        made->_uniqueId = id;
        made->_isTemporaryUnlockOption = temporary;
        return made;
    };
    for (int id : {1, 6, 9}) options->cardFaces.push_back(def(MakeShared<KivoCardFaceDefinition>(), id));
    for (int id : {0, 3}) options->cardBacks.push_back(def(MakeShared<KivoCardBackDefinition>(), id));
    for (int id : {0, 4}) options->backgrounds.push_back(def(MakeShared<KivoBackgroundDefinition>(), id));
    // The single temporary background, which may be shown but must not be remembered as the
    // player's choice.
    options->backgrounds.push_back(def(MakeShared<KivoBackgroundDefinition>(), 77, true));
    options->cardspotBackgrounds.push_back(def(MakeShared<KivoCardStackBackgroundDefinition>(), 0));
    // Called after the lists are filled, since it works on the finished catalogue.
    options->LoadRuntimeDefinitions();
    return options;
}

// With no saved ids each kind falls to its default. Only the background reports this as a revert;
// the card back stays unflagged although it too takes id 0.
TEST_F(GameLogicTest, AFreshInstallTakesTheDefaultsAndFlagsOnlyTheBackground) {
    logic->playCustomizationOptions = Catalogue();
    KivoDictionaryStorage empty;
    logic->LoadMyData(empty);
    ASSERT_TRUE(logic->CurrentBackground() && logic->CurrentCardBack() && logic->CurrentCardFace());
    EXPECT_EQ(logic->CurrentBackground()->UniqueId(), 0);
    EXPECT_TRUE(logic->revertedBgToDefault());
    EXPECT_EQ(logic->CurrentCardBack()->UniqueId(), 0);
    EXPECT_FALSE(logic->revertedCardBackToDefault());
    EXPECT_EQ(logic->CurrentCardFace()->UniqueId(), KivoGameLogic::DEFAULT_PHONE_FACE_ID);
    EXPECT_EQ(logic->lastSavedBackground(), logic->CurrentBackground());
    EXPECT_EQ(logic->lastSavedCardFace(), logic->CurrentCardFace());
    EXPECT_EQ(logic->lastSavedCardBack(), logic->CurrentCardBack());
}

TEST_F(GameLogicTest, ChoicesRoundTripAndUnknownIdsFallBack) {
    logic->playCustomizationOptions = Catalogue();
    KivoDictionaryStorage store;
    // All three ids differ from the defaults, so a choice that was not read would show up as
    // another id.
    store.SetInt(KivoGameLogic::CURRENT_BACKGROUND_CHOICE, 4);
    store.SetInt(KivoGameLogic::CURRENT_CARD_FACE_CHOICE, 9);
    store.SetInt(KivoGameLogic::CURRENT_CARD_BACK_CHOICE, 3);
    logic->LoadMyData(store);
    EXPECT_EQ(logic->CurrentBackground()->UniqueId(), 4);
    EXPECT_EQ(logic->CurrentCardFace()->UniqueId(), 9);
    EXPECT_EQ(logic->CurrentCardBack()->UniqueId(), 3);
    EXPECT_FALSE(logic->revertedBgToDefault());

    KivoDictionaryStorage saved;
    logic->SaveMyData(saved);
    EXPECT_EQ(saved.GetInt(KivoGameLogic::CURRENT_BACKGROUND_CHOICE, -1), 4);
    // Saving writes the last saved choice as well as the current one; after a load both hold the
    // same face.
    EXPECT_EQ(saved.GetInt(KivoGameLogic::LAST_CARD_FACE_CHOICE, -1), 9);

    auto other = Node::Create("Other")->AddComponent<TestLogic>();
    other->playCustomizationOptions = Catalogue();
    KivoDictionaryStorage unknown;
    // Neither 55 nor 56 is in the catalogue. Unlike a fresh install, an unknown card back does
    // raise its flag, because here a choice was really lost.
    unknown.SetInt(KivoGameLogic::CURRENT_BACKGROUND_CHOICE, 55);
    unknown.SetInt(KivoGameLogic::CURRENT_CARD_BACK_CHOICE, 56);
    other->LoadMyData(unknown);
    EXPECT_TRUE(other->revertedBgToDefault());
    EXPECT_TRUE(other->revertedCardBackToDefault());
    EXPECT_EQ(other->CurrentBackground()->UniqueId(), 0);
    EXPECT_EQ(other->CurrentCardBack()->UniqueId(), 0);
}

// The id is still known, but its definition is inactive, so finding the id is not enough. The last
// saved back is replaced too, or restoring it would bring the unusable one back.
TEST_F(GameLogicTest, ASavedBackThatCanNoLongerBeDrawnFallsBackToTheDefault) {
    auto options = Catalogue();
    options->GetCardBackForId(3)->setIsActive(false);  // as a photo back whose picture is gone
    logic->playCustomizationOptions = options;
    KivoDictionaryStorage store;
    store.SetInt(KivoGameLogic::CURRENT_CARD_BACK_CHOICE, 3);
    store.SetInt(KivoGameLogic::LAST_CARD_BACK_CHOICE, 3);
    logic->LoadMyData(store);
    ASSERT_TRUE(logic->CurrentCardBack());
    EXPECT_EQ(logic->CurrentCardBack()->UniqueId(), 0);
    EXPECT_TRUE(logic->revertedCardBackToDefault());
    ASSERT_TRUE(logic->lastSavedCardBack());
    EXPECT_TRUE(logic->lastSavedCardBack()->IsActive());
}

TEST_F(GameLogicTest, ATemporaryBackgroundIsNotCachedAndRestoringBringsThePermanentOneBack) {
    logic->playCustomizationOptions = Catalogue();
    KivoDictionaryStorage store;
    store.SetInt(KivoGameLogic::CURRENT_BACKGROUND_CHOICE, 4);
    logic->LoadMyData(store);
    Shared<KivoBackgroundDefinition> permanent = logic->CurrentBackground();
    // Id 77 is the temporary background; it becomes current, but caching skips it and keeps 4 as
    // the saved one.
    logic->ChangeBackground(logic->playCustomizationOptions->GetBackgroundForId(77));
    logic->CacheCurrentCustomizationOptions();
    EXPECT_EQ(logic->lastSavedBackground(), permanent);
    // Goes back to the very same definition object as before, not merely one with an equal id.
    logic->RestoreCachedCustomizationOptions();
    EXPECT_EQ(logic->CurrentBackground(), permanent);
}

// ---- the photo table

/// A data folder for the photo files, and a table whose background draws them.
class PhotoTableTest : public GameLogicTest {
  protected:
    void SetUp() override {
        GameLogicTest::SetUp();
        // The photo files must go to the test's own folder, so this comes before the catalogue or
        // the background can look for them.
        Files::SetCurrent(&files);
        logic->playCustomizationOptions = Catalogue();
        logic->playfield = Node::Create("Playfield")->AddComponent<TestPlayfield>();
        Node* bg = Node::Create("Background", &logic->playfield->node());
        // The renderer and its material are in place before KivoBackground is added to the same
        // node, because the background draws through them.
        bg->AddComponent<MeshRenderer>()->sharedMaterials = {Material::Create(Shader::Find("Unlit/Color"))};
        logic->playfield->_background = bg->AddComponent<KivoBackground>();
    }
    void TearDown() override {
        // Taken out before the fixture's files object is destroyed, so nothing is left pointing at
        // it.
        Files::SetCurrent(nullptr);
        GameLogicTest::TearDown();
    }
    /// Both pictures of the photo table, of one colour; false drops the portrait one.
    void WritePhoto(Color32 colour, bool withPortrait = true) {
        // 4 x 4 pixels, all of one colour, so any pixel can be read back as the sample.
        std::vector<Color32> pixels(16, colour);
        Shared<Texture> photo = Texture::FromPixels(4, 4, pixels);
        ASSERT_TRUE(photo->SaveJPG(KivoCustomBackgroundDefinition::GetLandscapeName(), 100));
        if (withPortrait) ASSERT_TRUE(photo->SaveJPG(KivoCustomBackgroundDefinition::GetPortraitName(), 100));
    }
    // Without a material or a texture this gives a default colour, so a table that draws nothing
    // fails the bright-colour checks instead of crashing.
    Color DrawnColour() const {
        const Shared<Material>& material = logic->playfield->background()->meshRenderer->sharedMaterial();
        return material && material->mainTexture() ? material->mainTexture()->GetPixel(1, 1) : Color{};
    }
    // Declared before files on purpose: members are built in this order, and files needs the
    // folder's path.
    TempFolder folder;
    Files files{folder.path().string()};
};

TEST_F(PhotoTableTest, ReplacingThePhotoOnShowRedrawsTheTable) {
    WritePhoto({250, 0, 0, 255});
    Shared<KivoBackgroundDefinition> photo = logic->playCustomizationOptions->GetCustomBackground();
    ASSERT_TRUE(photo.As<KivoCustomBackgroundDefinition>());
    logic->ChangeBackground(photo);
    // 250 of 255 is about 0.98. JPEG does not keep colours exactly, so the checks leave room and
    // do not ask for equality.
    EXPECT_GT(DrawnColour().r, 0.8f);

    // A new photo under the same file names, applied as the photo flow applies it.
    WritePhoto({0, 0, 250, 255});
    // The file names have not changed, so the definition would take the photo as already loaded.
    // Clearing the name makes the next change read the file again, even though the same background
    // is already on show.
    photo.As<KivoCustomBackgroundDefinition>()->lastLoadedFile.clear();
    logic->ChangeBackground(photo);
    EXPECT_GT(DrawnColour().b, 0.8f);
    EXPECT_LT(DrawnColour().r, 0.2f);
    EXPECT_EQ(logic->playfield->background()->bgDefinition, photo);

    // The same, up to date, is not read again.
    const Texture* shown = logic->playfield->background()->meshRenderer->sharedMaterial()->mainTexture().get();
    logic->ChangeBackground(photo);
    // The same texture object shows that no new one was loaded; equal colours alone could not
    // tell.
    EXPECT_EQ(logic->playfield->background()->meshRenderer->sharedMaterial()->mainTexture().get(), shown);
}

TEST_F(PhotoTableTest, ASavedPhotoTableMissingAPictureIsResetToTheDefault) {
    KivoDictionaryStorage store;
    store.SetInt(KivoGameLogic::CURRENT_BACKGROUND_CHOICE, KivoCustomBackgroundDefinition::CUSTOM_BACKGROUND_ID);
    store.SetInt(KivoGameLogic::LAST_BACKGROUND_CHOICE, KivoCustomBackgroundDefinition::CUSTOM_BACKGROUND_ID);

    // With both pictures present the saved choice is accepted. This is the counterpart to the same
    // store being loaded again below.
    WritePhoto({250, 0, 0, 255});
    logic->LoadMyData(store);
    ASSERT_TRUE(logic->CurrentBackground());
    EXPECT_EQ(logic->CurrentBackground()->UniqueId(), KivoCustomBackgroundDefinition::CUSTOM_BACKGROUND_ID);
    EXPECT_FALSE(logic->revertedBgToDefault());

    // Only the portrait picture goes; the landscape one is still there, yet the photo table needs
    // both.
    std::filesystem::remove(KivoCustomBackgroundDefinition::GetPortraitName());
    // A new logic loads the same store, as a later run of the app would, while sharing the
    // catalogue with the first.
    auto next = Node::Create("Next")->AddComponent<TestLogic>();
    next->playCustomizationOptions = logic->playCustomizationOptions;
    next->LoadMyData(store);
    ASSERT_TRUE(next->CurrentBackground() && next->lastSavedBackground());
    EXPECT_EQ(next->CurrentBackground()->UniqueId(), 0);
    EXPECT_TRUE(next->revertedBgToDefault());
    EXPECT_EQ(next->lastSavedBackground()->UniqueId(), 0);
    KivoDictionaryStorage saved;
    next->SaveMyData(saved);
    // The next save writes the default id, so the photo table that could not be loaded is not
    // tried again from that file.
    EXPECT_EQ(saved.GetInt(KivoGameLogic::CURRENT_BACKGROUND_CHOICE, -1), 0);
}

}  // namespace
