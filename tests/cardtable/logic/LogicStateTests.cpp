// The per-deal play state: its readable description, the move text and its saved keys.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "TestLogic.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/base/Culture.h"
#include "engine/base/StaticReset.h"

namespace {

using Type = KivoDealBase::Type;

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
    state.ResetState();
    EXPECT_EQ(state.previousDealDescription, "");

    auto deal = MakeShared<TestDeal>(Type::Winning);
    deal->gameId = 7;
    state.PrepareForNewDeal(deal, false);
    state.movesMade = 3;
    state.moveDataStack.push_back(KivoMoveData(1, 2, 1, 0, 1, false));
    state.PrepareForNewDeal(MakeShared<TestDeal>(Type::Random), true);
    EXPECT_EQ(state.previousDealDescription, "Winning #7");
    EXPECT_EQ(state.movesMade, 0);
    EXPECT_TRUE(state.moveDataStack.empty());
    EXPECT_TRUE(state.gameInProgress);
    EXPECT_TRUE(state.isCurrGameReplay);
}

TEST(LogicState, EncodesUndoableMovesOldestFirst) {
    TavoGameLogicState state;
    for (int from : {1, 3, 3}) state.moveDataStack.push_back(KivoMoveData(from, 0, 1, 0, 1, false));
    EXPECT_EQ(state.GetEncodedMoves(), "133");
    state.moveDataStack.pop_back();  // the game's undo takes the undone move off
    EXPECT_EQ(state.GetEncodedMoves(), "13");
    state.moveDataStack.push_back(KivoMoveData(10, 0, 1, 0, 1, false));
    EXPECT_EQ(state.GetEncodedMoves(), "13:");
}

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
    EXPECT_EQ(loaded.gameplayTimer->currentState(), KivoTimerBase::States::NotStarted);
    EXPECT_TRUE(loaded.isCurrentGameRematch);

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
