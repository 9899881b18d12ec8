/*
 * Random draws share one generator that is seeded on first use, from the clock unless a seed was
 * set before. The seeded shuffles take their seed as an argument and leave that generator alone.
 * The follow rule is worked out once in AddCardsThatFollow, and GetPlayableCards wraps it with the
 * cases where the whole hand may be played.
 */
#include "game/rules/model/CorvaneUtil.h"

#include <memory>

#include "core/logging/KivoLogger.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "game/rules/bots/CorvaneBotGameState.h"
#include "util/extensions/ListExtensions.h"

int CorvaneUtil::randomSeed = 0;
int CorvaneUtil::randomSeedOffset = 0;

namespace {
std::unique_ptr<Random>& Generator() {
    static std::unique_ptr<Random> generator;
    return generator;
}

CorvaneCardList& SharedPlayable() {
    static CorvaneCardList list = CorvaneCardList::WithCapacity(8);
    return list;
}

StaticReset::Registration reset{[] { CorvaneUtil::ResetForTesting(); }};
}  // namespace

void CorvaneUtil::ResetForTesting() {
    Generator().reset();
    randomSeed = 0;
    randomSeedOffset = 0;
    SharedPlayable().Clear();
}

void CorvaneUtil::InitRandomSeed() {
    // An existing generator wins, so a seed set explicitly is not replaced by the clock on the
    // next draw.
    if (Generator()) return;
    int64_t ticks = Clock::current().Now().ticks();
    SetRandomSeed(static_cast<int>(static_cast<uint32_t>(ticks & 0xFFFFFFFF)));
}

void CorvaneUtil::InitRandomSeedIfNeeded() { InitRandomSeed(); }

// Restarts the draw sequence but leaves randomSeedOffset as it is: with the offset at 3, setting
// seed 10 makes the next seedless shuffle use 13.
void CorvaneUtil::SetRandomSeed(int seed) {
    randomSeed = seed;
    Generator() = std::make_unique<Random>(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
}

int CorvaneUtil::GetRandomSeed() {
    InitRandomSeed();
    return randomSeed;
}

int CorvaneUtil::GetNextRandom(int min, int max) {
    InitRandomSeed();
    return Generator()->Range(min, max);
}

double CorvaneUtil::GetRandom() {
    InitRandomSeed();
    return Generator()->NextDouble();
}

void CorvaneUtil::ShuffleListInPlace(CorvaneCardList& list, int seed) {
    std::vector<CorvaneCardSlot> items = list.items();
    // The vector argument selects the header's template, so this is no recursion. Seed 0 gives a
    // first r of 38, which in a 24-card list swaps slots 0 and 14.
    ShuffleListInPlace(items, seed);
    list = CorvaneCardList(std::move(items));
}

void CorvaneUtil::ShuffleCardsMirroringDeal(CorvaneCardList& list, int seed) {
    std::vector<CorvaneCardSlot> items = list.items();
    ListExtensions::Shuffle(items, seed);
    list = CorvaneCardList(std::move(items));
}

void CorvaneUtil::RemoveAllFromList(CorvaneCardList& list, const CorvaneCardList& items) {
    for (auto& item : items) {
        if (item) list.Remove(item);
    }
}

void CorvaneUtil::LogError(const std::string& message) { KivoLogger::LogError(message); }

void CorvaneUtil::AddCardsThatFollow(const CorvaneCardList& hand, const CorvaneCard& led, int trumpSuit,
                                     CorvaneCardList& out) {
    int leftSuit = GetLeftBowerSuit(trumpSuit);
    auto isLeft = [&](const CorvaneCard& c) { return c.rank == CorvaneCard::RANK_JACK && c.suit == leftSuit; };
    // With trump 1 the left bower is the jack of suit 3: leading it calls for suit 1, and holding
    // it does not help to follow another card of suit 3.
    bool trumpLed = led.suit == trumpSuit || isLeft(led);
    for (auto& c : hand) {
        if (!c) continue;
        bool follows = trumpLed ? c->suit == trumpSuit || isLeft(*c) : c->suit == led.suit && !isLeft(*c);
        if (follows) out.Add(c);
    }
}

const CorvaneCardList& CorvaneUtil::GetPlayableCards(const CorvaneBotGameState& state) {
    return GetPlayableCards(state, state.GetCurrentHand());
}

const CorvaneCardList& CorvaneUtil::GetPlayableCards(const CorvaneBotGameState& state, const CorvaneCardList* hand) {
    CorvaneCardList& playable = SharedPlayable();
    // Cleared before the hand is looked at, so a hand that is itself the shared list would arrive
    // empty; pass a copy of an earlier answer.
    playable.Clear();
    if (!hand || hand->empty()) {
        LogError("GetPlayableCards() called with an empty hand");
        return playable;
    }
    auto* game = state.modelGame();
    auto* round = game ? game->currentRound().get() : nullptr;
    // Without a trump suit or a led card there is nothing to follow, so the whole hand is
    // playable.
    if (!round || !round->IsTrumpSuitEstablished() || !round->currentTrick || !round->currentTrick->cardsInTrick[0]) {
        playable = *hand;
        return playable;
    }
    AddCardsThatFollow(*hand, *round->currentTrick->cardsInTrick[0], round->currentTrumpSuit, playable);
    if (playable.empty()) playable = *hand;
    return playable;
}

bool CorvaneUtil::HasHighestUnPlayedTrump(const CorvaneCardList& playableCards, const CorvaneCardList& playedCards,
                                          int trumpSuit, CorvaneCardSlot& highest) {
    const CorvaneCard order[] = {
        GetRightBower(trumpSuit),
        GetLeftBower(trumpSuit),
        {CorvaneCard::RANK_ACE, trumpSuit},
        {CorvaneCard::RANK_KING, trumpSuit},
        {CorvaneCard::RANK_QUEEN, trumpSuit},
        {CorvaneCard::RANK_10, trumpSuit},
        {CorvaneCard::RANK_9, trumpSuit},
    };
    // Stays empty, with a false result, when all seven trumps have been played.
    highest.reset();
    for (auto& card : order) {
        if (!playedCards.Contains(card)) {
            highest = card;
            return playableCards.Contains(card);
        }
    }
    return false;
}
