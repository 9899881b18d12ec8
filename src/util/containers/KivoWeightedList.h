#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "util/extensions/ListExtensions.h"

/// An entry of a weighted list.
class KivoIWeightedItem {
  public:
    virtual ~KivoIWeightedItem() = default;
    virtual int weight() const = 0;
};

/// A value with a weight of its own, for values that have none.
template <class T>
class KivoWeightedContainer : public KivoIWeightedItem {
  public:
    T item{};
    int _weight = 0;

    KivoWeightedContainer() = default;
    KivoWeightedContainer(T argItem, int argWeight) : item(std::move(argItem)), _weight(argWeight) {}
    int weight() const override { return _weight; }
    void setWeight(int w) { _weight = w; }
    bool operator==(const KivoWeightedContainer& o) const { return item == o.item && _weight == o._weight; }
};

namespace kivo_weighted_detail {
// Entries are values with `weight()` or pointer-like handles to them.
template <class E>
int WeightOf(const E& entry) {
    if constexpr (requires { entry.weight(); })
        return entry.weight();
    else
        return entry ? entry->weight() : 0;
}
}  // namespace kivo_weighted_detail

/// A list whose random pick gives each entry a chance of its weight over the sum of the weights.
/// Everything else is the inner list, reached through `list` (no copy).
template <class E>
class KivoWeightedList {
  public:
    std::vector<E> list;

    KivoWeightedList() = default;
    template <class Range>
    explicit KivoWeightedList(const Range& items) : list(std::begin(items), std::end(items)) {}

    int Count() const { return static_cast<int>(list.size()); }
    E& operator[](size_t i) { return list.at(i); }
    const E& operator[](size_t i) const { return list.at(i); }
    void Add(E e) { list.push_back(std::move(e)); }
    void Clear() { list.clear(); }
    auto begin() { return list.begin(); }
    auto end() { return list.end(); }
    auto begin() const { return list.begin(); }
    auto end() const { return list.end(); }
    operator std::vector<E>&() { return list; }

    /// The shared source of picks while `ListExtensions::optInRepeatedRandomRolls` is set.
    static Random& defaultRandom() {
        static std::unique_ptr<Random> r;
        static StaticReset::Registration reset{[] { r.reset(); }};
        if (!r) r = std::make_unique<Random>(static_cast<uint64_t>(static_cast<uint32_t>(ListExtensions::TickSeed())));
        return *r;
    }

    /// `argSuppressAllZeroesWarning` changes nothing: no message is written for all-zero weights.
    E GetRandomItem(const E* argExcludedItem = nullptr, bool argSuppressAllZeroesWarning = false) const {
        if (argExcludedItem) {
            std::vector<E> excluded{*argExcludedItem};
            return GetRandomItem(&excluded, argSuppressAllZeroesWarning);
        }
        return GetRandomItem(static_cast<const std::vector<E>*>(nullptr), argSuppressAllZeroesWarning);
    }
    E GetRandomItem(const std::vector<E>* argExcludedItems, bool argSuppressAllZeroesWarning = false) const {
        if (ListExtensions::optInRepeatedRandomRolls)
            return GetRandomItem(defaultRandom(), argExcludedItems, argSuppressAllZeroesWarning);
        return GetRandomItem(ListExtensions::TickSeed(), argExcludedItems, argSuppressAllZeroesWarning);
    }
    E GetRandomItem(int argRNGSeed, const std::vector<E>* argExcludedItems,
                    bool argSuppressAllZeroesWarning = false) const {
        Random rng(static_cast<uint64_t>(static_cast<uint32_t>(argRNGSeed)));
        return GetRandomItem(rng, argExcludedItems, argSuppressAllZeroesWarning);
    }
    /// ArgumentOutOfRangeException when the weights sum below zero.
    E GetRandomItem(Random& argRNG, const std::vector<E>* argExcludedItems, bool = false) const {
        std::optional<std::vector<E>> copy;
        if (argExcludedItems) {
            copy.emplace(list);
            for (const E& ex : *argExcludedItems) {
                auto it = std::find(copy->begin(), copy->end(), ex);
                if (it != copy->end()) copy->erase(it);
            }
        }
        const std::vector<E>& working = copy ? *copy : list;
        if (working.empty()) return E{};
        uint32_t sum = 0;  // wrapping, as 32-bit sums do
        for (const E& e : working) sum += static_cast<uint32_t>(kivo_weighted_detail::WeightOf(e));
        int total = static_cast<int>(sum);
        if (total < 0) throw ArgumentOutOfRangeException("maxValue must be non-negative");
        int r = argRNG.Next(total);
        for (const E& e : working) {
            if (r < 0) break;
            int w = kivo_weighted_detail::WeightOf(e);
            if (r < w) return e;
            r -= w;
        }
        return working.front();
    }
};
