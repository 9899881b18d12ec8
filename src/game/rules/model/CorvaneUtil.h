#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/rules/cards/CorvaneCard.h"
#include "game/rules/model/CorvaneCardList.h"

class CorvaneBotGameState;

/// The rules code's toolbox: suit helpers, the app's seeded random source, list helpers, the
/// seeded shuffles and the bots' playable-card rule.
class CorvaneUtil {
  public:
    // --- suits and seats ---
    static bool IsValidSuit(int suit) { return suit >= 1 && suit <= 4; }
    /// Diamonds for no suit, as the formula gives.
    static int GetLeftBowerSuit(int trumpSuit) { return trumpSuit == 2 ? 4 : (trumpSuit + 2) % 4; }
    static CorvaneCard GetRightBower(int trumpSuit) { return {CorvaneCard::RANK_JACK, trumpSuit}; }
    static CorvaneCard GetLeftBower(int trumpSuit) { return {CorvaneCard::RANK_JACK, GetLeftBowerSuit(trumpSuit)}; }
    static int GetNextPlayerIndex(int player) { return (player + 1) % 4; }
    static int GetNextPlayerIndex(int player, int steps) { return (player + steps) % 4; }
    static int Mod(int x, int m) { return ((x % m) + m) % m; }

    // --- random source ---
    static void InitRandomSeed();
    static void SetRandomSeed(int seed);
    static int GetRandomSeed();
    /// From min up to but excluding max.
    static int GetNextRandom(int min, int max);
    /// In [0, 1).
    static double GetRandom();

    template <class T>
    static const T& GetRandomItem(const std::vector<T>& list) {
        return list.at(static_cast<size_t>(GetNextRandom(0, static_cast<int>(list.size()))));
    }
    template <class T>
    static T RemoveRandomItem(std::vector<T>& list) {
        T item = GetRandomItem(list);
        list.erase(std::find(list.begin(), list.end(), item));
        return item;
    }
    template <class T>
    static void ShuffleListInPlace(std::vector<T>& list) {
        InitRandomSeedIfNeeded();
        // The clock-derived seed may be any int: the sum wraps rather than overflows.
        ShuffleListInPlace(
            list, static_cast<int>(static_cast<uint32_t>(randomSeed) + static_cast<uint32_t>(randomSeedOffset)));
        ++randomSeedOffset;
    }
    /// The seeded shuffle that stored deals rely on; arithmetic wraps at 32 bits.
    template <class T>
    static void ShuffleListInPlace(std::vector<T>& list, int seed) {
        uint32_t s = static_cast<uint32_t>(seed);
        int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) {
            s = s * 214013u + 2531011u;
            int r = static_cast<int>((s >> 16) & 0x7FFF);
            int j = i + r % (count - i);
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
    }
    static void ShuffleListInPlace(CorvaneCardList& list, int seed);
    /// The framework's seeded list shuffle, which deals are stored by.
    static void ShuffleCardsMirroringDeal(CorvaneCardList& list, int seed);

    static void RemoveAllFromList(CorvaneCardList& list, const CorvaneCardList& items);

    // --- the follow rule ---
    /// Adds the cards of `hand` that follow `led`: trump (the left bower with it) after a trump
    /// lead, else the led suit without the left bower. Adds nothing when the hand cannot follow,
    /// in which case any card may be played.
    static void AddCardsThatFollow(const CorvaneCardList& hand, const CorvaneCard& led, int trumpSuit,
                                   CorvaneCardList& out);

    // --- bots ---
    /// The follow rule on a bot's copy of the game. Answers one shared list, refilled on every
    /// call: copy it to keep it past the next call.
    static const CorvaneCardList& GetPlayableCards(const CorvaneBotGameState& state, const CorvaneCardList* hand);
    static const CorvaneCardList& GetPlayableCards(const CorvaneBotGameState& state);
    /// Whether the playable cards hold the highest trump not yet played; `highest` is that trump.
    static bool HasHighestUnPlayedTrump(const CorvaneCardList& playableCards, const CorvaneCardList& playedCards,
                                        int trumpSuit, CorvaneCardSlot& highest);

    static void LogError(const std::string& message);
    static void Log(const std::string&) {}

    /// Tests and the benchmarks reset the class's state between runs.
    static void ResetForTesting();

  private:
    static void InitRandomSeedIfNeeded();
    static int randomSeed;
    static int randomSeedOffset;
};
