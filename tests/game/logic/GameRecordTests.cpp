// The saved forms of a Corvane game: the deal, the scripted deal asset, the saved table, the play
// state, the partnerships and seats, and the game record under both key sets.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneDealDataAsset.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvaneGameSerializedData.h"
#include "game/logic/CorvaneGameState.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneScore.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/bots/CorvaneBotDefinition.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"

namespace {

// Keys come back in the order GetDictionary yields them. Some tests compare that order exactly or
// compare positions within it, so sorting or deduplicating here would change what they check.
std::vector<std::string> Keys(const KivoDictionaryStorage& store) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : store.GetDictionary()) keys.push_back(key);
    return keys;
}

// Matches the whole key, so a caller has to spell out any prefix a store section added, as in
// "CurrDealType" for "Type" saved under "CurrDeal".
bool HasKey(const KivoDictionaryStorage& store, const std::string& key) {
    auto keys = Keys(store);
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// A deal that derives from the base but is not a CorvaneDeal. The logic state test hands it to
// setCurrDealBase to see a foreign deal type turned away, so its overrides only need to satisfy
// the pure interface with neutral results.
class OtherDeal : public KivoDealBase {
  public:
    OtherDeal() : KivoDealBase(Type::Random, DateTime()) {}
    std::string GetAnalyticsNameForLayout() override { return "Other"; }
    KivoDeck* GetDeck() override { return nullptr; }
    std::optional<std::vector<KivoMoveData>> GetSolutionMoves() override { return std::nullopt; }
    int GetNumSolutionMoves() override { return 0; }
};

}  // namespace

// The string pins the shuffle for seed 0: a change in the random generator, the starting deck
// order or the encoding shows up here, and would also deal different cards for seeds already
// stored. It holds 48 characters, two per card for 24 cards, with the ace written as 1, so "11" is
// the ace of suit 1 and "T2" the ten of suit 2.
TEST(CorvaneDealTest, ASeededDealShufflesTheTwentyFourCardsOfTheTable) {
    auto deal = CorvaneDeal::CreateRandomDeal(0, CorvaneDeal::BotsDifficulty::Normal);
    EXPECT_EQ(deal->GetEncodedDealOrder(), "T2J2Q3Q491Q1J4J3T4J1K31114139394K2Q21292T1K4K1T3");
    EXPECT_EQ(deal->randomSeed, 0);
    EXPECT_EQ(deal->type, KivoDealBase::Type::Random);
    EXPECT_EQ(deal->layoutId, 1);
    EXPECT_FALSE(deal->isLeaguesDeal);
    // League points depend on how the deal was made: the league and online factories allow them,
    // while the plain random deal does not, even with the same seed.
    EXPECT_TRUE(CorvaneDeal::CreateLeaguesDeal(0, CorvaneDeal::BotsDifficulty::Hard)->SupportsLeaguesPoints());
    EXPECT_TRUE(CorvaneDeal::CreateOnlineDeal(0, CorvaneDeal::BotsDifficulty::Hard)->SupportsLeaguesPoints());
    EXPECT_FALSE(deal->SupportsLeaguesPoints());
}

TEST(CorvaneDealTest, HandsBecomeAnOrderInTheSequenceTheRoundDeals) {
    // Cards go out in packets of 3, 2, 3, 2 and then 2, 3, 2, 3, with the undealt four at the end.
    // The first hand therefore gives AS KS QS at the start, and its JS TS appear only after the
    // other three hands have had their first packet.
    std::string order = CorvaneDeal::CreateDealOrderStringFromSpecifiedCards({{"AS", "KS", "QS", "JS", "TS"},
                                                                              {"9S", "AH", "KH", "QH", "JH"},
                                                                              {"TH", "9H", "AD", "KD", "QD"},
                                                                              {"JD", "TD", "9D", "AC", "KC"}},
                                                                             {"QC", "JC", "TC", "9C"});
    EXPECT_EQ(order, "AS KS QS 9S AH TH 9H AD JD TD JS TS KH QH JH KD QD 9D AC KC QC JC TC 9C");

    auto asset = MakeShared<CorvaneDealDataAsset>();
    // The line break inside the hand separates cards just as a space does, so a hand typed over
    // two lines in the asset still counts as five cards.
    asset->playerHand = "AS KS QS\nJS TS";
    asset->leftBotHand = "9S AH KH QH JH";
    asset->topBotHand = "TH 9H AD KD QD";
    asset->rightBotHand = "JD TD 9D AC KC";
    asset->kitty = "QC JC TC 9C";
    std::string encoded = asset->GetEncodedStringForDeal();
    // The fourth card, "91", is the left seat's first one, which shows that the asset passes the
    // player's hand and then the left seat's, in the same 3 then 2 packets. Spades are written as
    // suit 1.
    EXPECT_EQ(encoded.substr(0, 8), "A1K1Q191");

    auto deal = CorvaneDeal::CreateTutorialDeal(encoded);
    KivoDictionaryStorage store;
    deal->SaveMyData(store);
    // The scripted text spells an ace "A" but the saved deal spells it "1", so "A1" goes in and
    // "11" comes out. Both spellings must stay readable: one is produced by the asset, the other
    // lies in saved games.
    EXPECT_EQ(store.GetString("CardOrderList", "").substr(0, 8), "11K1Q191");
    // A single one-card hand with no kitty cannot fill the deal, so the call throws instead of
    // returning a short order.
    EXPECT_THROW(CorvaneDeal::CreateDealOrderStringFromSpecifiedCards({{"AS"}}, {}), ArgumentException);
}

TEST(CorvaneDealTest, AnEmptyDealWritesOnlyTheGamesOwnKeysAndReadsThemBack) {
    CorvaneDeal empty;
    KivoDictionaryStorage store;
    empty.SaveMyData(store);
    // Compares the full list in order, so a new key, a dropped one or a reordering fails. A deal
    // that was never dealt writes neither its type nor its card order.
    EXPECT_EQ(Keys(store), (std::vector<std::string>{"botsDifficulty", "hasWonThisDeal", "isLeaguesDeal",
                                                     "isLeaguesFTUEDeal", "dealerIndex", "wasFiltered"}));

    auto deal = CorvaneDeal::CreateLeaguesDeal(42, CorvaneDeal::BotsDifficulty::Hard);
    deal->dealerIndex = 3;
    deal->wasFiltered = true;
    deal->hasWonThisDeal = true;
    KivoDictionaryStorage saved;
    // The prefix is joined straight onto each key with no separator, and the load below has to run
    // under the same prefix to find them again.
    saved.ExecuteWithPrefix("CurrDeal", [&] { deal->SaveMyData(saved); });
    EXPECT_TRUE(HasKey(saved, "CurrDealType"));
    EXPECT_TRUE(HasKey(saved, "CurrDealbotsDifficulty"));
    // Starts from a default deal, so each value checked afterwards must have come from the store.
    // The non-default settings above (dealer 3, both flags true, Hard) keep an unread key from
    // passing unnoticed.
    CorvaneDeal loaded;
    saved.ExecuteWithPrefix("CurrDeal", [&] { loaded.LoadMyData(saved); });
    EXPECT_EQ(loaded.GetEncodedDealOrder(), deal->GetEncodedDealOrder());
    EXPECT_EQ(loaded.randomSeed, 42);
    EXPECT_EQ(loaded.botsDifficulty, CorvaneDeal::BotsDifficulty::Hard);
    EXPECT_TRUE(loaded.isLeaguesDeal && loaded.wasFiltered && loaded.hasWonThisDeal);
    EXPECT_EQ(loaded.dealerIndex, 3);
}

TEST(CorvaneDealDataAssetTest, ScriptedDecisionsOfTheComputerSeats) {
    CorvaneDealDataAsset asset;
    asset.upcardSuit = KivoCard::Suit::Hearts;
    asset.leftBotForcedOrderUp = true;
    asset.leftBotForcedSelectTrump = 2;
    asset.playerSuggestedBid = 3;
    // The second argument chooses which scripted setting answers. With true, the forced order-up
    // on a hearts upcard gives bid 4; with false, the forced trump choice gives 2. A seat with
    // nothing scripted returns -1, and the bottom seat answers from the player's suggested bid.
    EXPECT_EQ(asset.GetBidForPlayer(PlayerPosition::Left, true), 4);
    EXPECT_EQ(asset.GetBidForPlayer(PlayerPosition::Left, false), 2);
    EXPECT_EQ(asset.GetBidForPlayer(PlayerPosition::Top, true), -1);
    EXPECT_EQ(asset.GetBidForPlayer(PlayerPosition::Bottom, true), 3);

    // The suit letter may be lower case: "9c" reads as the nine of clubs. Seats without a scripted
    // discard return an empty optional, which differs from a badly written one in that no error is
    // logged.
    asset.topBotDiscard = "9c";
    EXPECT_EQ(asset.GetDiscardForPlayer(PlayerPosition::Top), CorvaneCard(9, CorvaneCard::SUIT_CLUBS));
    EXPECT_FALSE(asset.GetDiscardForPlayer(PlayerPosition::Bottom).has_value());
    EXPECT_FALSE(asset.GetDiscardForPlayer(PlayerPosition::Left).has_value());
    asset.rightBotDiscard = "9 C";
    {
        // The space in "9 C" makes the text unreadable as one card. The error quotes the bad text
        // so the asset can be corrected, and the result is empty, the same as for an unscripted
        // seat. The braces limit the expected error to this one call.
        ExpectErrors guard("Scripted Deal Card to Discard has been setup incorrectly, please revise: 9 C");
        EXPECT_FALSE(asset.GetDiscardForPlayer(PlayerPosition::Right).has_value());
    }

    // The priority text decides, not the order of the playable list. AS comes first but is not
    // playable, so the search moves on to KH and returns it, although 9D stands earlier in the
    // playable list.
    asset.leftBotLeadCardPriority = "AS KH 9D";
    CorvaneCardList playable{CorvaneCard(9, CorvaneCard::SUIT_DIAMONDS), CorvaneCard(13, CorvaneCard::SUIT_HEARTS)};
    EXPECT_EQ(asset.GetLeadCardForPlayer(PlayerPosition::Left, playable), CorvaneCard(13, CorvaneCard::SUIT_HEARTS));
    EXPECT_FALSE(asset.GetLeadCardForPlayer(PlayerPosition::Bottom, playable).has_value());
    // A line break and a double space both separate cards without adding empty entries, so three
    // cards are read and index 1 is the jack of clubs.
    asset.topBotScriptedPlays = "QD\nJC  TH";
    auto plays = asset.GetScriptedPlaysForPlayer(PlayerPosition::Top);
    ASSERT_TRUE(plays.has_value());
    ASSERT_EQ(plays->size(), 3u);
    EXPECT_EQ((*plays)[1].rank, KivoCard::Rank::Jack);
    EXPECT_EQ((*plays)[1].suit, KivoCard::Suit::Clubs);
    EXPECT_FALSE(asset.GetScriptedPlaysForPlayer(PlayerPosition::Bottom).has_value());
}

TEST(CorvaneDealDataAssetTest, TheComputerSeatsDefinitionsComeLeftTopRightWithTheirIds) {
    CorvaneDealDataAsset asset;
    auto bot = [](int id) {
        auto d = MakeShared<CorvaneBotDefinition>();
        d->uniqueID = id;
        return d;
    };
    asset.leftBotDefinition = bot(11);
    asset.rightBotDefinition = bot(33);
    // The ids 11 and 33 differ so that swapped seats would show. The list has one entry per
    // computer seat, so callers can index it by seat but must check for null before using an
    // entry.
    const std::vector<Shared<TavoIBotDefinition>> seats = asset.GetOrderedBotDefinitions();
    ASSERT_EQ(seats.size(), 3u);
    EXPECT_EQ(seats[0]->GetUniqueId(), 11);
    EXPECT_FALSE(seats[1]);  // an unset seat keeps its place
    EXPECT_EQ(seats[2]->GetUniqueId(), 33);
}

TEST(CorvaneGameStateTest, TheSavedTableKeepsOnlyItsMovesAndLayout) {
    CorvaneGameState state;
    state.layoutId = 1;
    state.cards = std::vector<KivoGameState::GameStateCard>(24);
    // Two moves with different stacks, cards and times, so a mix-up between entries or fields
    // breaks the equality check after loading.
    state.movesStack = std::vector<KivoMoveData>{{0, 8, 14, 1.5f, 1, false}, {1, 9, 27, 2.0f, 1, false}};
    state.totalMovesStack = state.movesStack;
    KivoDictionaryStorage store;
    state.SaveMyData(store);
    // The fallback "x" differs from the expected value, so a cards key that was never written
    // would fail here.
    EXPECT_EQ(store.GetString(KivoGameState::CARDS_KEY, "x"), "");

    CorvaneGameState loaded;
    loaded.LoadMyData(store);
    EXPECT_FALSE(loaded.loadingError());
    ASSERT_TRUE(loaded.cards.has_value());
    // Only the number of cards is compared, not what they hold; the moves, by contrast, must come
    // back equal field for field.
    EXPECT_EQ(loaded.cards->size(), 24u);
    EXPECT_EQ(loaded.movesStack, state.movesStack);
    EXPECT_EQ(loaded.layoutId, 1);

    // A cards key without a layout id counts as a loading error: the layout is required before the
    // table can be restored.
    KivoDictionaryStorage noLayout;
    noLayout.SetString(KivoGameState::CARDS_KEY, "");
    CorvaneGameState broken;
    broken.LoadMyData(noLayout);
    EXPECT_TRUE(broken.loadingError());

    KivoDictionaryStorage damaged;
    damaged.SetInt(KivoGameState::LAYOUT_ID_KEY, 1);
    // The layout is present this time, so the cut-off moves text is what fails. The parser's
    // exception is caught and logged inside LoadMyData, and the caller learns of it only through
    // loadingError.
    damaged.SetString(KivoGameState::UNDOS_KEY, "{\"moveData\":[{");
    CorvaneGameState unreadable;
    {
        ExpectErrors guard("Exception");
        unreadable.LoadMyData(damaged);
    }
    EXPECT_TRUE(unreadable.loadingError());
}

TEST(CorvaneGameLogicStateTest, PerRoundFiguresRestartWhileTheGamesTotalsStay) {
    CorvaneGameLogicState state;
    state.undosUsed = 2;
    state.hintsUsed = 1;
    // The reset keeps the running totals and moves the starting point of the per-round figures up
    // to them. With 2 undos at the reset, the round shows 0; when the total reaches 3, it shows 3
    // - 2 = 1.
    state.ResetToBeginning();
    EXPECT_EQ(state.undosUsed, 2);
    EXPECT_EQ(state.hintsUsed, 1);
    EXPECT_EQ(state.undosUsedThisRound(), 0);
    EXPECT_EQ(state.hintsUsedThisRound(), 0);
    state.undosUsed = 3;
    EXPECT_EQ(state.undosUsedThisRound(), 1);

    // Unlike the round reset, starting a new game clears the totals and the round index as well.
    state.ResetForNewCorvaneGame();
    EXPECT_EQ(state.undosUsed, 0);
    EXPECT_EQ(state.currentRoundIndex, 0);

    // A deal of another type is not stored: both getters give null afterwards, so code reading
    // currDeal never meets a deal it cannot use.
    state.setCurrDealBase(MakeShared<OtherDeal>());
    EXPECT_FALSE(state.currDealBase());
    EXPECT_FALSE(state.currDealBaseLent());
    auto deal = CorvaneDeal::CreateLeaguesDeal(1, CorvaneDeal::BotsDifficulty::Normal);
    // The shared pointer is kept as given, not copied, and the lent getter returns the same object
    // as a plain pointer without ownership.
    state.setCurrDealBase(deal);
    EXPECT_EQ(state.currDeal, deal);
    EXPECT_EQ(state.currDealBaseLent(), deal.get());
    EXPECT_EQ(state.GetCurrentDealDescription(), "Leagues");
}

TEST(CorvaneGameLogicStateTest, InputsBecomeMoveRecords) {
    // A bid moves no card, so it has no move record and the conversion returns null; callers must
    // test the result before using it.
    EXPECT_FALSE(CorvaneGameLogicState::ConvertInputToMove(*CorvaneModelInput::MakeBid(3, false), 1.0f));

    auto card = CorvaneModelInput::MakeCard(CorvaneCard(11, CorvaneCard::SUIT_HEARTS), 0, 8);
    auto move = CorvaneGameLogicState::ConvertInputToMove(*card, 2.5f);
    ASSERT_TRUE(move);
    // For a card play the numCards field carries the card itself, as rank plus suit times 13: the
    // jack of hearts is 11 + 3 * 13 = 50. The 2.5 is the time passed in and the 1 is the move
    // type.
    EXPECT_EQ(*move, KivoMoveData(0, 8, 11 + 3 * 13, 2.5f, 1, false));

    // An input with no card still gives a record when its button code is 3: the code becomes the
    // move type, and -1 in numCards marks that there is no card.
    CorvaneModelInput skip;
    skip.inputButtonCode = 3;
    skip.fromStackIdx = 2;
    skip.toStackIdx = 10;
    auto skipped = CorvaneGameLogicState::ConvertInputToMove(skip, 0);
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->type, 3);
    EXPECT_EQ(skipped->numCards, -1);
}

TEST(CorvaneGameLogicStateTest, SavesItsOwnKeysAfterTheBaseKeys) {
    CorvaneGameLogicState state;
    state.gameInProgress = true;
    state.roundInProgress = true;
    // The four numbers all differ, so two fields written under each other's keys would be caught
    // after loading.
    state.currentRoundIndex = 3;
    state.currentRoundDealerIndex = 2;
    state.undosUsedInPreviousRounds = 4;
    state.hintsUsedInPreviousRounds = 5;
    KivoDictionaryStorage store;
    state.SaveMyData(store);
    auto keys = Keys(store);
    auto at = [&](const char* k) { return std::find(keys.begin(), keys.end(), k) - keys.begin(); };
    // The base class has to save first, because the test fixes the order in which the keys are
    // written, not only their presence.
    EXPECT_LT(at("GameInProgress"), at("RoundInProgress"));
    CorvaneGameLogicState loaded;
    loaded.LoadMyData(store);
    EXPECT_TRUE(loaded.gameInProgress && loaded.roundInProgress);
    EXPECT_EQ(loaded.currentRoundIndex, 3);
    EXPECT_EQ(loaded.currentRoundDealerIndex, 2);
    EXPECT_FALSE(loaded.isCurrentGameInForfeitedState);
    EXPECT_EQ(loaded.undosUsedInPreviousRounds, 4);
    EXPECT_EQ(loaded.hintsUsedInPreviousRounds, 5);
}

TEST(CorvaneGameSerializedDataTest, TheSuspensionKeysPutEveryKeyUnderTheirPath) {
    auto record = MakeShared<CorvaneGameSerializedData>();
    record->currDeal = CorvaneDeal::CreateLeaguesDeal(9, CorvaneDeal::BotsDifficulty::Normal);
    record->logicState = MakeShared<CorvaneGameLogicState>();
    record->logicState->currentRoundIndex = 2;
    record->score = MakeShared<CorvaneScore>();
    record->score->pointThreshold = 7;
    record->currentDealDifficulty = 1;
    record->playedEmoteForPartnerLeadHumanVoidSuit = true;
    // Seat 0 is the only human, and each player's bid equals its index, so a player restored into
    // the wrong seat is noticed.
    for (int i = 0; i < 4; ++i) {
        record->players.push_back(
            MakeShared<CorvanePlayer>(i == 0, static_cast<PlayerPosition>(i), MakeShared<CorvaneBotRules>()));
        record->players.back()->lastSavedCorvaneBidOne = i;
    }
    KivoDictionaryStorage store;
    record->SaveSuspendedGameVariables(store);
    // rfind with start 0 returns 0 only when the key begins with the text, so a key written
    // outside the suspension path fails. Such a key could overwrite a value of the normal game in
    // the same store.
    for (const auto& key : Keys(store)) EXPECT_EQ(key.rfind("SuspendedLeagues", 0), 0u) << key;
    EXPECT_TRUE(HasKey(store, "SuspendedLeaguesGameLogicStateCurrentRoundIndex"));
    EXPECT_TRUE(HasKey(store, "SuspendedLeaguesGameCurrentDealType"));
    // Player keys carry the seat index after an underscore, then the field name. The deal
    // difficulty below sits one level higher, without "Game" in its path.
    EXPECT_TRUE(HasKey(store, "SuspendedLeaguesGamePlayers_2BidOne"));
    EXPECT_TRUE(HasKey(store, "SuspendedLeaguesCurrentDealDifficulty"));

    CorvaneGameSerializedData loaded;
    loaded.RetrieveSuspendedGameVariables(store);
    ASSERT_TRUE(loaded.currDeal);
    EXPECT_EQ(loaded.currDeal->randomSeed, 9);
    // Both must point at one deal object, not two equal ones, so that a later change to the deal
    // is seen through either path.
    EXPECT_EQ(loaded.logicState->currDeal, loaded.currDeal);
    EXPECT_EQ(loaded.logicState->currentRoundIndex, 2);
    EXPECT_EQ(loaded.score->pointThreshold, 7);
    EXPECT_EQ(loaded.currentDealDifficulty, 1);
    EXPECT_TRUE(loaded.playedEmoteForPartnerLeadHumanVoidSuit);
    ASSERT_EQ(loaded.players.size(), 4u);
    EXPECT_EQ(loaded.players[2]->lastSavedCorvaneBidOne, 2);
    EXPECT_TRUE(loaded.players[0]->isHumanPlayer);
    EXPECT_FALSE(loaded.players[1]->isHumanPlayer);
    // The record saved no teams; loading builds them from the players. Team 1 holds seats 1 and 3,
    // so its second member is players[3]. Each player refers back to its team through a weak
    // pointer, so the team has to be kept alive by the record.
    ASSERT_EQ(loaded.teams.size(), 2u);
    EXPECT_EQ(loaded.teams[1]->players[1], loaded.players[3]);
    EXPECT_EQ(loaded.players[3]->team.lock(), loaded.teams[1]);
}

TEST(CorvaneGameSerializedDataTest, APlaceholderRecordWritesOnlyItsPlayState) {
    CorvaneGameSerializedData record;
    record.logicState = MakeShared<CorvaneGameLogicState>();
    record.logicState->isCurrentGameInForfeitedState = true;
    KivoDictionaryStorage store;
    record.SaveMyData(store, CorvaneGameSerializedData::GetNormalKeys());
    for (const auto& key : Keys(store)) {
        // The set of allowed keys is partly matched by pattern: anything containing "Round" or
        // "Used" passes. A new play state key outside these patterns must be added here, while a
        // deal, player or table key showing up means an absent part was written.
        bool known = key == "CurrentDealDifficulty" || key.rfind("PlayedEmoteFor", 0) == 0 ||
                     key == "HasGameBeenForfeited" || key == "GameInProgress" ||
                     key.find("Round") != std::string::npos || key.find("Used") != std::string::npos ||
                     key == "MovesMade" || key == "GameplayTimer" || key == "IsCurrGameReplay" ||
                     key == "PreviousDealDescription" || key == "IsGameRematch";
        EXPECT_TRUE(known) << key;
    }
    EXPECT_TRUE(record.GetLastSerializedTeamScores().empty());

    CorvaneGameSerializedData loaded;
    loaded.LoadMyData(store, CorvaneGameSerializedData::GetNormalKeys());
    EXPECT_TRUE(loaded.logicState->isCurrentGameInForfeitedState);
    // Loading does not invent a deal when none was saved, so currDeal can be null in a loaded
    // record even though logicState is filled.
    EXPECT_FALSE(loaded.currDeal);
}

TEST(CorvaneGameSerializedDataTest, ADamagedSavedTableForfeitsThatGameOnly) {
    KivoDictionaryStorage store;
    store.SetBool("GameInProgress", true);
    store.SetInt("CurrentRoundIndex", 2);
    // The table has a cards key but no layout id, the same condition that makes the table state
    // report a loading error on its own.
    store.SetString("GameStateCards", "");
    CorvaneGameSerializedData loaded;
    {
        ExpectErrors guard("loading error");
        loaded.LoadMyData(store, CorvaneGameSerializedData::GetNormalKeys());
    }
    // The load goes on after the table fails: the saved in-progress flag is turned off, the game
    // is marked forfeited and the table state is dropped, so gameState is null and must not be
    // used.
    EXPECT_FALSE(loaded.logicState->gameInProgress);
    EXPECT_TRUE(loaded.logicState->isCurrentGameInForfeitedState);
    EXPECT_FALSE(loaded.gameState);
}

// A moves list that parses but is not a moves list costs the game in progress as a damaged one does.
TEST(CorvaneGameSerializedDataTest, AMovesListOfTheWrongShapeForfeitsLikeADamagedOne) {
    // One well-formed move, used to fill both lists so that each case below has a single fault.
    const std::string move = R"({"fromStackIdx":1,"toStackIdx":2,"numCards":3,"type":1,"isUndo":false})";
    for (const char* key : {"GameStateUndos", "GameStateTotalMoves"})
        for (const char* text : {"{broken", "[1]", R"({"moveData":[1]})", R"({"moveData":[{"type":"1"}]})"}) {
            KivoDictionaryStorage store;
            store.SetBool("GameInProgress", true);
            store.SetInt("GameStateLayoutId", 1);
            // Both lists are first written correctly, then the one under test is overwritten. The
            // two keys and four texts give eight cases: cut-off JSON, an array at the top, an
            // entry that is not an object, and a type held as a string.
            store.SetString("GameStateUndos", "{\"moveData\":[" + move + "]}");
            store.SetString("GameStateTotalMoves", "{\"moveData\":[" + move + "]}");
            store.SetString(key, text);
            // The total list's reader names it; the undo list's logs what its reader threw.
            const std::string_view why = std::string_view(key) == "GameStateTotalMoves" ? "Total moves = "
                                         : std::string_view(text) == "{broken"          ? "Invalid JSON"
                                                                                        : "moves list";
            CorvaneGameSerializedData loaded;
            {
                // Both messages must be logged: the record's general loading error and the one
                // from the reader that met the bad list.
                ExpectErrors guard({"loading error", why});
                loaded.LoadMyData(store, CorvaneGameSerializedData::GetNormalKeys());
            }
            EXPECT_FALSE(loaded.logicState->gameInProgress) << key << " " << text;
            EXPECT_TRUE(loaded.logicState->isCurrentGameInForfeitedState) << key << " " << text;
            EXPECT_FALSE(loaded.gameState) << key << " " << text;
        }
}

TEST(CorvaneTeamTest, ASavedHistoryIsPaddedToTheRoundsAlreadyScored) {
    // Statics left by earlier tests are cleared before the logic component is created; the scene
    // reset at the end removes its node again.
    StaticReset::RunAll();
    auto* logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
    auto a = MakeShared<CorvanePlayer>(true, PlayerPosition::Bottom, MakeShared<CorvaneBotRules>());
    auto b = MakeShared<CorvanePlayer>(false, PlayerPosition::Top, MakeShared<CorvaneBotRules>());
    // GetLastSerializedTeamScore takes the round index and the in-progress flag from the live
    // logic, which it reaches through the players.
    a->logic = logic;
    b->logic = logic;
    CorvaneTeam team(a, b);
    team.lastSerializedRoundScoreHistory = std::vector<int>{1, 2};
    struct Case {
        bool inProgress;
        std::vector<int> expected;
    };
    // At round index 4 with no round running, four rounds count as scored and {1, 2} gains two
    // zeros. While the fourth is still being played only three count, so one zero is added.
    for (const Case& c : {Case{false, {1, 2, 0, 0}}, Case{true, {1, 2, 0}}}) {
        logic->playerLogicState->currentRoundIndex = 4;
        logic->playerLogicState->roundInProgress = c.inProgress;
        auto score = team.GetLastSerializedTeamScore();
        ASSERT_TRUE(score->roundScoreHistory.has_value());
        EXPECT_EQ(*score->roundScoreHistory, c.expected);
    }
    // Padding only lengthens. The last case left round 4 in progress, which calls for three
    // entries, yet the five saved ones are all kept.
    team.lastSerializedRoundScoreHistory = std::vector<int>{1, 2, 3, 4, 5};
    EXPECT_EQ(team.GetLastSerializedTeamScore()->roundScoreHistory->size(), 5u);
    SceneManager::instance().Reset();
}

TEST(CorvaneTeamTest, WithoutALiveGameTheReadValuesAreWrittenBackAndAMissingScoreIsNoticed) {
    // The players have no rules and no logic, so the team must work from the values it read, not
    // from a running game.
    CorvaneTeam team(MakeShared<CorvanePlayer>(true, PlayerPosition::Bottom, nullptr),
                     MakeShared<CorvanePlayer>(false, PlayerPosition::Top, nullptr));
    KivoDictionaryStorage store;
    store.SetInt("TeamType", 1);
    store.SetInt("TotalScore", 6);
    store.SetString("AllRoundScoreHistory", SerializableRoundScoreHistory{{0, 2, 4}}.ToJson());
    team.LoadMyData(store);
    // The store holds no last round score. The value falls back to 0, and the flag is what tells
    // that apart from a round that really scored 0.
    EXPECT_TRUE(team.missingLastRoundScore);
    EXPECT_EQ(team.lastSerializedLastRoundScore, 0);
    EXPECT_EQ(team.lastSerializedLastRoundTeamType, 1);
    EXPECT_EQ(team.lastSerializedTotalScore, 6);
    EXPECT_EQ(team.lastSerializedRoundScoreHistory, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(store.GetString("AllRoundScoreHistory", ""), "{\"roundScoreHistory\":[0,2,4]}");

    // A suspended game is read into a record and written out again: its score must survive.
    team.lastSerializedLastRoundScore = 2;
    // Cleared together with setting the score, so the team stands for one whose last round score
    // is known. If saving left that key out, the next load would raise the flag again.
    team.missingLastRoundScore = false;
    KivoDictionaryStorage copy;
    team.SaveMyData(copy);
    // Loading needs no players: both are null here and the scores are still read.
    CorvaneTeam again(nullptr, nullptr);
    again.LoadMyData(copy);
    EXPECT_EQ(again.lastSerializedTotalScore, 6);
    EXPECT_EQ(again.lastSerializedLastRoundScore, 2);
    EXPECT_FALSE(again.missingLastRoundScore);
    EXPECT_EQ(again.lastSerializedRoundScoreHistory, (std::vector<int>{0, 2, 4}));
}
