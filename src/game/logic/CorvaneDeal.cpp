/*
 * Builds, shuffles, saves and loads the game's deals. The factories either decode a fixed card
 * order or shuffle the 24 cards from a seed, then mark the deal through its type and league flags.
 * The two static helpers at the end work on cards written as text, and the scripted deals use the
 * first to arrange their hands in dealing order.
 */
#include "game/logic/CorvaneDeal.h"

#include "cardtable/deals/KivoDealDataAsset.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/StringUtil.h"
#include "game/app/CorvaneGameManager.h"

CorvaneDeal::CorvaneDeal() : CorvaneDeal(Type::Invalid, DateTime(), LAYOUT_ID, false) {}

CorvaneDeal::CorvaneDeal(Type dealType, const DateTime& dealDate, bool leagues)
    : CorvaneDeal(dealType, dealDate, LAYOUT_ID, leagues) {}

CorvaneDeal::CorvaneDeal(Type dealType, const DateTime& dealDate, int layout, bool leagues)
    : KivoDealBase(dealType, dealDate), isLeaguesDeal(leagues) {
    // layoutId belongs to the base class, so it can't be set in the initializer list. The other
    // two constructors end up here.
    layoutId = layout;
}

void CorvaneDeal::SaveMyData(KivoIStorageWriter& writer) {
    KivoDealBase::SaveMyData(writer);
    // Written for every type, Invalid included, so a game without a deal still reads back.
    writer.SetInt(BOTS_DIFFICULTY_KEY, static_cast<int>(botsDifficulty));
    writer.SetBool(HAS_WON_THIS_DEAL_KEY, hasWonThisDeal);
    writer.SetBool(IS_LEAGUES_DEAL_KEY, isLeaguesDeal);
    writer.SetBool(IS_LEAGUES_FTUE_DEAL_KEY, isLeaguesFTUEDeal);
    writer.SetInt(DEALER_INDEX_KEY, dealerIndex);
    writer.SetBool(WAS_FILTERED_KEY, wasFiltered);
}

void CorvaneDeal::LoadMyData(KivoIStorageReader& reader) {
    KivoDealBase::LoadMyData(reader);
    // A difficulty this game does not know is played as Normal.
    botsDifficulty = reader.GetInt(BOTS_DIFFICULTY_KEY, 0) == 1 ? BotsDifficulty::Hard : BotsDifficulty::Normal;
    // The fallbacks repeat the members' initial values: a save without these keys loads as an
    // unfiltered deal outside the leagues, with seat 0 as dealer.
    hasWonThisDeal = reader.GetBool(HAS_WON_THIS_DEAL_KEY, false);
    isLeaguesDeal = reader.GetBool(IS_LEAGUES_DEAL_KEY, false);
    isLeaguesFTUEDeal = reader.GetBool(IS_LEAGUES_FTUE_DEAL_KEY, false);
    dealerIndex = reader.GetInt(DEALER_INDEX_KEY, 0);
    wasFiltered = reader.GetBool(WAS_FILTERED_KEY, false);
}

void CorvaneDeal::CreateRandomShuffle(int seed) {
    cardOrderList.clear();
    KivoDeck* deck = GetDeck();
    if (deck && !deck->myCards.empty()) {
        for (const auto& card : deck->myCards) {
            if (!card) continue;
            int rank = static_cast<int>(card->rank);
            // Aces have rank 1, so they need their own test beside nine to king (9 to 13). Six
            // ranks in four suits leave 24 cards of a 52-card deck.
            if (rank == 1 || rank > 8) {
                cardOrderList.emplace_back(*card);
            } else {
                card->SetVisibility(false, true);
            }
        }
    } else {
        // Without a table the order is the one the table's deck always has.
        LoadEncodedDealOrderIntoList(STARTING_ORDER, cardOrderList);
    }
    // A seed repeats a deal only if the list starts in the same order, which is why the list is
    // rebuilt before each shuffle.
    randomSeed = seed;
    Shuffle(seed);
}

KivoDeck* CorvaneDeal::GetDeck() {
    // Null when no game manager or logic is running; CreateRandomShuffle then falls back on
    // STARTING_ORDER.
    auto* gm = CorvaneGameManager::AsGM();
    KivoGameLogic* logic = gm ? gm->gameLogicBase() : nullptr;
    return logic ? logic->deck() : nullptr;
}

Shared<CorvaneDeal> CorvaneDeal::CreateTutorialDeal(const std::string& encodedOrder) {
    auto deal = MakeShared<CorvaneDeal>(Type::Tutorial, DateTime::Now(), LAYOUT_ID, false);
    deal->LoadEncodedDealOrder(encodedOrder);
    deal->botsDifficulty = BotsDifficulty::Normal;
    return deal;
}

Shared<CorvaneDeal> CorvaneDeal::CreateRandomDeal(int seed, BotsDifficulty difficulty) {
    return CreateSeedDeal(Type::Random, seed, difficulty, false);
}

Shared<CorvaneDeal> CorvaneDeal::CreateLeaguesDeal(int seed, BotsDifficulty difficulty) {
    return CreateSeedDeal(Type::Random, seed, difficulty, true);
}

Shared<CorvaneDeal> CorvaneDeal::CreateLeaguesFTUEDeal(const std::string& encodedOrder, BotsDifficulty difficulty) {
    // Typed as a tutorial but flagged as a league deal, so SupportsLeaguesPoints holds for it as
    // well.
    auto deal = MakeShared<CorvaneDeal>(Type::Tutorial, DateTime::Now(), LAYOUT_ID, true);
    deal->LoadEncodedDealOrder(encodedOrder);
    deal->isLeaguesFTUEDeal = true;
    deal->botsDifficulty = difficulty;
    return deal;
}

Shared<CorvaneDeal> CorvaneDeal::CreateOnlineDeal(int seed, BotsDifficulty difficulty) {
    // The league flag stays false, so an online deal takes no ruleset, yet SupportsLeaguesPoints
    // accepts it by its type.
    return CreateSeedDeal(Type::OnlineGame, seed, difficulty, false);
}

Shared<CorvaneDeal> CorvaneDeal::CreateSeedDeal(Type dealType, int seed, BotsDifficulty difficulty, bool leagues) {
    auto deal = MakeShared<CorvaneDeal>(dealType, DateTime::Now(), LAYOUT_ID, leagues);
    deal->CreateRandomShuffle(seed);
    deal->botsDifficulty = difficulty;
    return deal;
}

std::string CorvaneDeal::CreateDealOrderStringFromSpecifiedCards(std::vector<std::vector<std::string>> hands,
                                                                 const std::vector<std::string>& kitty) {
    while (hands.size() < 4) hands.emplace_back();
    // The round deals three-two-three-two, then two-three-two-three, starting with the user.
    static constexpr int PASSES[2][4] = {{3, 2, 3, 2}, {2, 3, 2, 3}};
    // next holds how many cards each seat has been dealt. The user's five are hand[0] to hand[2]
    // in the first pass, then hand[3] and hand[4] in the second, after the other seats' first
    // cards. Twenty cards go out before the kitty.
    size_t next[4] = {0, 0, 0, 0};
    std::string order;
    for (const auto& pass : PASSES) {
        for (size_t seat = 0; seat < 4; ++seat) {
            for (int n = 0; n < pass[seat]; ++n) {
                const auto& hand = hands[seat];
                // Hands that were left out were padded as empty above, so they throw here too.
                // Cards past the fifth in a hand are ignored.
                if (next[seat] >= hand.size())
                    throw ArgumentException(Format("A scripted hand holds fewer than five cards (seat {0})", seat));
                order += hand[next[seat]++];
                order += ' ';
            }
        }
    }
    // The last hand card already left a space behind it, so the kitty puts one only between its
    // own cards.
    for (size_t i = 0; i < kitty.size(); ++i) {
        if (i > 0) order += ' ';
        order += kitty[i];
    }
    return order;
}

std::vector<std::string> CorvaneDeal::GetRemainingCardsNotAlreadyUsed(
    const std::vector<std::vector<std::string>>& hands) {
    std::vector<std::string> remaining;
    // ALL_CARDS_STRING lists all 52 cards, so twos to eights are in the result as well. Cards
    // match by exact text, and the result keeps the order of that list.
    for (const auto& card : Str::Split(ALL_CARDS_STRING, ' ', Str::SplitOptions::RemoveEmpty)) {
        bool used = false;
        for (const auto& hand : hands)
            for (const auto& held : hand)
                if (held == card) used = true;
        if (!used) remaining.push_back(card);
    }
    return remaining;
}
