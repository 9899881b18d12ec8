/*
 * Keeps each item twice: in a slot, which fixes its place in the iteration order, and as a key of
 * a hash index that maps it to that slot. Lookups use the index alone, while iteration walks the
 * slots through SlotIterator. Removal leaves a hole and notes it for reuse, so no other item
 * changes its slot, and a position equals a slot number only while there are no holes.
 */
#pragma once
#include <cstddef>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/base/SlotIterator.h"

/// A hash set that iterates in slot order, with OrderedMap's rule: a new item takes the slot
/// freed last, else a new slot at the end.
template <class T, class Hash = std::hash<T>, class Eq = std::equal_to<T>>
class OrderedSet {
  public:
    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> items) {
        for (auto& v : items) Add(v);
    }

    size_t size() const { return index_.size(); }
    size_t count() const { return index_.size(); }
    bool empty() const { return index_.empty(); }

    /// Answers false (and changes nothing) when present.
    bool Add(const T& item) {
        if (index_.contains(item)) return false;
        size_t slot;
        // After adding a, b, c and removing a, then b, free_ is [0, 1], so the next item lands in
        // slot 1, ahead of c.
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
            slots_[slot] = item;
        } else {
            slot = slots_.size();
            slots_.emplace_back(item);
        }
        index_.emplace(item, slot);
        return true;
    }
    /// ArgumentException when present.
    void AddUnique(const T& item) {
        if (!Add(item)) ordered_detail::ThrowDuplicateKey();
    }
    bool Contains(const T& item) const { return index_.contains(item); }
    bool Remove(const T& item) {
        auto it = index_.find(item);
        if (it == index_.end()) return false;
        size_t slot = it->second;
        index_.erase(it);
        slots_[slot].reset();
        free_.push_back(slot);
        return true;
    }
    void Clear() {
        index_.clear();
        slots_.clear();
        free_.clear();
    }
    /// The item at a position of the iteration order; ArgumentOutOfRangeException past the end.
    const T& ElementAt(size_t index) const {
        if (index >= size()) ordered_detail::ThrowIndex();
        if (free_.empty()) return *slots_[index];
        // The && counts index down on filled slots only: with slots [hole, x, y], index 1 passes x
        // and returns y.
        for (auto& slot : slots_)
            if (slot && index-- == 0) return *slot;
        ordered_detail::ThrowIndex();
    }
    std::vector<T> ToVector() const { return std::vector<T>(begin(), end()); }

    using const_iterator = SlotIterator<const std::vector<std::optional<T>>, const T, T>;
    using iterator = const_iterator;
    const_iterator begin() const { return const_iterator(&slots_, 0); }
    const_iterator end() const { return const_iterator(&slots_, slots_.size()); }

    // Order plays no part. With equal sizes and no duplicates, containment one way proves
    // equality.
    bool operator==(const OrderedSet& o) const {
        if (size() != o.size()) return false;
        for (auto& v : *this)
            if (!o.Contains(v)) return false;
        return true;
    }

  private:
    // Each slot is either mapped in index_ or listed in free_, so slots_.size() == index_.size() +
    // free_.size().
    std::vector<std::optional<T>> slots_;
    std::vector<size_t> free_;
    std::unordered_map<T, size_t, Hash, Eq> index_;
};
