#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Random.h"
#include "util/extensions/KivoCardShuffleRandomGenerator.h"

/// Shuffles, random picks and reads with defaults on lists. The seeded shuffle orders a deal's
/// cards, so its steps are fixed. Unseeded forms seed a fresh generator from the UTC tick count
/// unless `optInRepeatedRandomRolls` asks for the shared one.
class ListExtensions {
  public:
    static bool optInRepeatedRandomRolls;

    /// The shared source, seeded once from the tick count.
    static Random& defaultRandom();
    /// The low 32 bits of the UTC tick count, as a signed number.
    static int32_t TickSeed();
    static void ResetDefaultRandom();

    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int32_t seed = optInRepeatedRandomRolls ? NextNonNegative(defaultRandom()) : TickSeed();
        Shuffle(list, seed);
    }
    template <class T>
    static void Shuffle(std::vector<T>& list, int32_t seed) {
        KivoCardShuffleRandomGenerator generator(seed);
        Shuffle(list, generator);
    }
    /// Forward Fisher-Yates with modulo reduction; n elements draw n values.
    template <class T>
    static void Shuffle(std::vector<T>& list, KivoCardShuffleRandomGenerator& generator) {
        for (size_t i = 0; i < list.size(); ++i) {
            size_t n = list.size();
            int r = generator.GetNext();
            size_t j = i + static_cast<size_t>(r) % (n - i);
            T kept = std::move(list[j]);
            list[j] = std::move(list[i]);
            list[i] = std::move(kept);
        }
    }

    template <class T>
    static void SortShuffle(std::vector<T>& list) {
        if (optInRepeatedRandomRolls)
            SortShuffle(list, defaultRandom());
        else
            SortShuffle(list, TickSeed());
    }
    template <class T>
    static void SortShuffle(std::vector<T>& list, int32_t seed) {
        Random source(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
        SortShuffle(list, source);
    }
    template <class T>
    static void SortShuffle(std::vector<T>& list, Random& source) {
        std::vector<std::pair<int, T>> pairs;
        pairs.reserve(list.size());
        for (auto& e : list) pairs.emplace_back(NextNonNegative(source), std::move(e));
        std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < pairs.size(); ++i) list[i] = std::move(pairs[i].second);
    }

    /// The list must not be empty.
    template <class T>
    static const T& SelectRandom(const std::vector<T>& list) {
        if (optInRepeatedRandomRolls) return SelectRandom(list, defaultRandom());
        return SelectRandom(list, TickSeed());
    }
    template <class T>
    static const T& SelectRandom(const std::vector<T>& list, int32_t seed) {
        Random source(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
        return SelectRandom(list, source);
    }
    template <class T>
    static const T& SelectRandom(const std::vector<T>& list, Random& source) {
        return list.at(static_cast<size_t>(source.Next(0, static_cast<int>(list.size()))));
    }

    template <class T>
    static T GetIndexOrDefault(const std::vector<T>* list, int index, T defaultValue = T{}) {
        if (list && index >= 0 && static_cast<size_t>(index) < list->size()) return (*list)[static_cast<size_t>(index)];
        return defaultValue;
    }
    template <class T>
    static T GetIndexOrDefault(const std::vector<T>& list, int index, T defaultValue = T{}) {
        return GetIndexOrDefault(&list, index, std::move(defaultValue));
    }
    template <class T>
    static T GetFirstOrDefault(const std::vector<T>& list, T defaultValue = T{}) {
        return GetIndexOrDefault(&list, 0, std::move(defaultValue));
    }
    template <class T>
    static T GetLastOrDefault(const std::vector<T>* list, T defaultValue = T{}) {
        if (!list) return defaultValue;
        return GetIndexOrDefault(list, static_cast<int>(list->size()) - 1, std::move(defaultValue));
    }
    template <class T>
    static T GetLastOrDefault(const std::vector<T>& list, T defaultValue = T{}) {
        return GetLastOrDefault(&list, std::move(defaultValue));
    }
    /// From `start` (not negative) up to `start + count`, clipped to the list.
    template <class T>
    static std::vector<T> GetSubRange(const std::vector<T>& list, int start, int count) {
        CheckStart(start);
        std::vector<T> out;
        size_t from = static_cast<size_t>(start);
        size_t to = std::min(list.size(), from + static_cast<size_t>(std::max(count, 0)));
        for (size_t i = from; i < to; ++i) out.push_back(list[i]);
        return out;
    }
    /// At most `count` elements of the source from `start`, stopping at its end.
    template <class T>
    static void AddRange(std::vector<T>* destination, int start, int count, const std::vector<T>& source) {
        CheckStart(start);
        if (!destination) return;
        for (size_t i = static_cast<size_t>(start), added = 0; i < source.size() && static_cast<int>(added) < count;
             ++i, ++added)
            destination->push_back(source[i]);
    }
    /// The first occurrence of each element of the range, in its order.
    template <class T>
    static void RemoveAll(std::vector<T>& list, const std::vector<T>* argRangeToRemove) {
        if (!argRangeToRemove) return;
        for (const T& item : *argRangeToRemove) {
            auto it = std::find(list.begin(), list.end(), item);
            if (it != list.end()) list.erase(it);
        }
    }
    /// Out of range: logged, nothing changes.
    template <class T>
    static void Swap(std::vector<T>& list, int first, int second) {
        int n = static_cast<int>(list.size());
        if (first < 0 || first >= n || second < 0 || second >= n) {
            LogSwapOutOfRange(first, second);
            return;
        }
        std::swap(list[static_cast<size_t>(first)], list[static_cast<size_t>(second)]);
    }

  private:
    static int NextNonNegative(Random& r) { return r.Range(0, 0x7FFFFFFF); }
    static std::unique_ptr<Random> _defaultRandom;
    static void CheckStart(int start);
    static void LogSwapOutOfRange(int first, int second);
};
