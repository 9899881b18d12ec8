/*
 * Picks random entries in proportion to their weights, and otherwise passes list operations
 * through to a public vector. The GetRandomItem overloads differ in where the roll comes from (a
 * shared generator, a fresh seed or the caller's own), but all end in the one that takes a Random.
 * That one sums the weights, draws a roll and walks the entries until one covers it. Weights are
 * read anew at each pick, so a changed weight or vector needs no further call.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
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
    // The weight counts too: Remove, IndexOf and exclusions miss a container that holds the same
    // item under another weight.
    bool operator==(const KivoWeightedContainer& o) const { return item == o.item && _weight == o._weight; }
};

namespace kivo_weighted_detail {
// Entries are values with `weight()` or pointer-like handles to them.
template <class E>
int WeightOf(const E& entry) {
    // The dot form is tried first; a handle without a `weight()` of its own goes to the other
    // branch, where an empty one weighs 0.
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

    // ---- the inner list's operations, unchanged
    using Predicate = std::function<bool(const E&)>;

    int Count() const { return static_cast<int>(list.size()); }
    /// ArgumentOutOfRangeException outside the list.
    E& operator[](int i) { return list.at(Checked(i)); }
    const E& operator[](int i) const { return list.at(Checked(i)); }
    void Add(E e) { list.push_back(std::move(e)); }
    template <class Range>
    void AddRange(const Range& items) {
        list.insert(list.end(), std::begin(items), std::end(items));
    }
    void Insert(int index, E e) {
        // An index equal to Count() is allowed and appends.
        if (index < 0 || index > Count()) throw ArgumentOutOfRangeException("index");
        list.insert(list.begin() + index, std::move(e));
    }
    // Takes out the first equal entry only; later duplicates stay.
    bool Remove(const E& e) {
        auto it = std::find(list.begin(), list.end(), e);
        if (it == list.end()) return false;
        list.erase(it);
        return true;
    }
    void RemoveAt(int index) { list.erase(list.begin() + static_cast<std::ptrdiff_t>(Checked(index))); }
    int RemoveAll(const Predicate& match) { return static_cast<int>(std::erase_if(list, match)); }
    void RemoveRange(int index, int count) {
        if (index < 0 || count < 0 || index + count > Count()) throw ArgumentOutOfRangeException("index or count");
        list.erase(list.begin() + index, list.begin() + index + count);
    }
    void Clear() { list.clear(); }
    bool Contains(const E& e) const { return IndexOf(e) >= 0; }
    int IndexOf(const E& e) const {
        auto it = std::find(list.begin(), list.end(), e);
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    }
    // Returns a copy, or `E{}` when nothing matches. Where `E{}` can also be a real entry,
    // FindIndex or Exists tells the two apart.
    E Find(const Predicate& match) const {
        auto it = std::find_if(list.begin(), list.end(), match);
        return it == list.end() ? E{} : *it;
    }
    std::vector<E> FindAll(const Predicate& match) const {
        std::vector<E> out;
        std::copy_if(list.begin(), list.end(), std::back_inserter(out), match);
        return out;
    }
    int FindIndex(const Predicate& match) const {
        auto it = std::find_if(list.begin(), list.end(), match);
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    }
    E FindLast(const Predicate& match) const {
        int i = FindLastIndex(match);
        return i < 0 ? E{} : list[static_cast<size_t>(i)];
    }
    int FindLastIndex(const Predicate& match) const {
        // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0
        // and does not wrap, even for an empty list.
        for (size_t i = list.size(); i-- > 0;)
            if (match(list[i])) return static_cast<int>(i);
        return -1;
    }
    bool Exists(const Predicate& match) const { return FindIndex(match) >= 0; }
    void ForEach(const std::function<void(E&)>& action) {
        for (E& e : list) action(e);
    }
    /// Stable, by `less` (or the entries' own order).
    void Sort(const std::function<bool(const E&, const E&)>& less) { std::stable_sort(list.begin(), list.end(), less); }
    /// The index of the entry in a list sorted by `less`, or the bitwise complement of where it would go.
    int BinarySearch(const E& e, const std::function<bool(const E&, const E&)>& less) const {
        // In {10, 20, 30}, 20 gives 1, while 25 gives ~2 = -3; applying ~ again yields the
        // insertion index 2. Among equal entries the first is found.
        auto it = std::lower_bound(list.begin(), list.end(), e, less);
        int at = static_cast<int>(it - list.begin());
        return it != list.end() && !less(e, *it) ? at : ~at;
    }
    void Reverse() { std::reverse(list.begin(), list.end()); }
    // The destination is not grown: it must already hold arrayIndex + Count() elements.
    void CopyTo(std::vector<E>& array, int arrayIndex = 0) const {
        if (arrayIndex < 0 || static_cast<size_t>(arrayIndex) + list.size() > array.size())
            throw ArgumentException("The destination is too short");
        std::copy(list.begin(), list.end(), array.begin() + arrayIndex);
    }
    std::vector<E> ToArray() const { return list; }
    void TrimExcess() { list.shrink_to_fit(); }
    // A view of the live list, so later changes show through it, unlike the copy from ToArray.
    const std::vector<E>& AsReadOnly() const { return list; }
    template <class F>
    auto ConvertAll(F&& converter) const {
        // `converter(list.front())` only supplies a type and is not run, so an empty list is fine
        // here. The decay makes a converter that returns a reference yield stored values.
        std::vector<std::decay_t<decltype(converter(list.front()))>> out;
        out.reserve(list.size());
        for (const E& e : list) out.push_back(converter(e));
        return out;
    }
    auto begin() { return list.begin(); }
    auto end() { return list.end(); }
    auto begin() const { return list.begin(); }
    auto end() const { return list.end(); }
    /// The inner list itself, not a copy.
    operator std::vector<E>&() { return list; }

    /// The shared source of picks while `ListExtensions::optInRepeatedRandomRolls` is set.
    static Random& defaultRandom() {
        // Registered once, on the first call. After the callback empties the pointer, the next
        // call seeds a new generator, so callers must not keep the returned reference across a
        // reset.
        static StaticReset::Registration reset{[] { _defaultRandom.reset(); }};
        if (!_defaultRandom)
            _defaultRandom =
                std::make_unique<Random>(static_cast<uint64_t>(static_cast<uint32_t>(ListExtensions::TickSeed())));
        return *_defaultRandom;
    }

    /// `argSuppressAllZeroesWarning` changes nothing: no message is written for all-zero weights.
    E GetRandomItem(const E* argExcludedItem = nullptr, bool argSuppressAllZeroesWarning = false) const {
        if (argExcludedItem) {
            std::vector<E> excluded{*argExcludedItem};
            return GetRandomItem(&excluded, argSuppressAllZeroesWarning);
        }
        // The cast selects the vector overload; a bare nullptr would fit both pointer overloads
        // and be ambiguous.
        return GetRandomItem(static_cast<const std::vector<E>*>(nullptr), argSuppressAllZeroesWarning);
    }
    E GetRandomItem(const std::vector<E>* argExcludedItems, bool argSuppressAllZeroesWarning = false) const {
        // With the flag set, successive picks continue one random sequence. Otherwise each call
        // starts again from TickSeed, and calls that receive the same seed over an unchanged list
        // give the same entry.
        if (ListExtensions::optInRepeatedRandomRolls)
            return GetRandomItem(defaultRandom(), argExcludedItems, argSuppressAllZeroesWarning);
        return GetRandomItem(ListExtensions::TickSeed(), argExcludedItems, argSuppressAllZeroesWarning);
    }
    E GetRandomItem(int argRNGSeed, const std::vector<E>* argExcludedItems,
                    bool argSuppressAllZeroesWarning = false) const {
        // Going through uint32_t prevents sign extension: seed -1 becomes 4294967295. The same
        // seed, entries and exclusions repeat the same pick.
        Random rng(static_cast<uint64_t>(static_cast<uint32_t>(argRNGSeed)));
        return GetRandomItem(rng, argExcludedItems, argSuppressAllZeroesWarning);
    }
    /// ArgumentOutOfRangeException when the weights sum below zero.
    E GetRandomItem(Random& argRNG, const std::vector<E>* argExcludedItems, bool = false) const {
        std::optional<std::vector<E>> copy;
        if (argExcludedItems) {
            // Exclusions work on a copy, so `list` stays whole. Each one removes a single equal
            // entry: excluding A once from {A, A, B} leaves {A, B}. Those not found are ignored.
            copy.emplace(list);
            for (const E& ex : *argExcludedItems) {
                auto it = std::find(copy->begin(), copy->end(), ex);
                if (it != copy->end()) copy->erase(it);
            }
        }
        const std::vector<E>& working = copy ? *copy : list;
        // An empty list, or one emptied by the exclusions, gives `E{}` rather than an exception.
        if (working.empty()) return E{};
        uint32_t sum = 0;  // wrapping, as 32-bit sums do
        for (const E& e : working) sum += static_cast<uint32_t>(kivo_weighted_detail::WeightOf(e));
        int total = static_cast<int>(sum);
        if (total < 0) throw ArgumentOutOfRangeException("maxValue must be non-negative");
        int r = argRNG.Next(total);
        // Each entry owns a stretch of rolls as long as its weight. Weights 2, 3 and 5 total 10:
        // rolls 0-1 take the first, 2-4 the second, 5-9 the third. A roll of 4 fails 4 < 2,
        // becomes 2, then passes 2 < 3.
        for (const E& e : working) {
            if (r < 0) break;
            int w = kivo_weighted_detail::WeightOf(e);
            if (r < w) return e;
            r -= w;
        }
        // Reached when no entry covers the roll. With all weights zero this is the result each
        // time: the first remaining entry, not a random one.
        return working.front();
    }

  private:
    // Throws the engine's exception before `list.at` could raise std::out_of_range.
    size_t Checked(int i) const {
        if (i < 0 || static_cast<size_t>(i) >= list.size()) throw ArgumentOutOfRangeException("index");
        return static_cast<size_t>(i);
    }
    // A static of the template, so each entry type has its own generator.
    static inline std::unique_ptr<Random> _defaultRandom;
};
