#pragma once
#include <cstddef>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/base/SlotIterator.h"

namespace ordered_detail {
[[noreturn]] void ThrowDuplicateKey();
[[noreturn]] void ThrowMissingKey();
[[noreturn]] void ThrowIndex();
}  // namespace ordered_detail

/// A hash map that iterates in slot order: new keys take the slot freed last, else a new slot at
/// the end. So a map that was never removed from iterates in insertion order. The order reaches
/// save files and analytics, hence the exact rule.
template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class OrderedMap {
  public:
    using value_type = std::pair<const K, V>;

    OrderedMap() = default;
    OrderedMap(const OrderedMap&) = default;
    OrderedMap(OrderedMap&&) noexcept = default;
    // Slots hold const keys, so assignment rebuilds rather than assigning slot by slot.
    OrderedMap& operator=(const OrderedMap& o) {
        if (this != &o) {
            OrderedMap copy(o);
            swap(copy);
        }
        return *this;
    }
    OrderedMap& operator=(OrderedMap&& o) noexcept {
        OrderedMap moved(std::move(o));
        swap(moved);
        return *this;
    }
    void swap(OrderedMap& o) noexcept {
        slots_.swap(o.slots_);
        free_.swap(o.free_);
        index_.swap(o.index_);
    }
    OrderedMap(std::initializer_list<std::pair<K, V>> items) {
        for (auto& [k, v] : items) Add(k, v);
    }

    size_t size() const { return index_.size(); }
    /// Room for `count` entries without growing again.
    void Reserve(size_t count) {
        slots_.reserve(count);
        index_.reserve(count);
    }
    size_t count() const { return index_.size(); }
    bool empty() const { return index_.empty(); }

    /// ArgumentException when the key is present.
    V& Add(const K& key, V value) {
        if (index_.contains(key)) ordered_detail::ThrowDuplicateKey();
        return Insert(key, std::move(value));
    }
    /// Adds, or replaces the value in place (the slot and order stay).
    V& Set(const K& key, V value) {
        if (auto it = index_.find(key); it != index_.end()) return slots_[it->second]->second = std::move(value);
        return Insert(key, std::move(value));
    }
    /// Adds only when absent; answers whether it did.
    bool TryAdd(const K& key, V value) {
        if (index_.contains(key)) return false;
        Insert(key, std::move(value));
        return true;
    }
    /// The value, default-constructed and added when absent.
    V& operator[](const K& key) {
        if (auto it = index_.find(key); it != index_.end()) return slots_[it->second]->second;
        return Insert(key, V{});
    }
    /// KeyNotFoundException when absent.
    V& Get(const K& key) {
        auto* v = TryGet(key);
        if (!v) ordered_detail::ThrowMissingKey();
        return *v;
    }
    const V& Get(const K& key) const { return const_cast<OrderedMap*>(this)->Get(key); }
    V* TryGet(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &slots_[it->second]->second;
    }
    const V* TryGet(const K& key) const { return const_cast<OrderedMap*>(this)->TryGet(key); }
    bool TryGetValue(const K& key, V& out) const {
        if (auto* v = TryGet(key)) {
            out = *v;
            return true;
        }
        return false;
    }
    V GetOr(const K& key, V fallback) const {
        auto* v = TryGet(key);
        return v ? *v : std::move(fallback);
    }
    bool Contains(const K& key) const { return index_.contains(key); }
    bool ContainsKey(const K& key) const { return index_.contains(key); }

    bool Remove(const K& key) {
        auto it = index_.find(key);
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

    /// The entry at a position of the iteration order; ArgumentOutOfRangeException past the end.
    const std::pair<const K, V>& ElementAt(size_t index) const {
        if (index >= size()) ordered_detail::ThrowIndex();
        if (free_.empty()) return *slots_[index];  // no holes: position is slot
        for (auto& slot : slots_)
            if (slot && index-- == 0) return *slot;
        ordered_detail::ThrowIndex();
    }
    std::pair<const K, V>& ElementAt(size_t index) {
        return const_cast<std::pair<const K, V>&>(static_cast<const OrderedMap*>(this)->ElementAt(index));
    }

    std::vector<K> Keys() const {
        std::vector<K> out;
        out.reserve(size());
        for (auto& [k, v] : *this) out.push_back(k);
        return out;
    }
    std::vector<V> Values() const {
        std::vector<V> out;
        out.reserve(size());
        for (auto& [k, v] : *this) out.push_back(v);
        return out;
    }

    using Slot = std::optional<std::pair<const K, V>>;
    using iterator = SlotIterator<std::vector<Slot>, std::pair<const K, V>, std::pair<const K, V>>;
    using const_iterator = SlotIterator<const std::vector<Slot>, const std::pair<const K, V>, std::pair<const K, V>>;
    iterator begin() { return iterator(&slots_, 0); }
    iterator end() { return iterator(&slots_, slots_.size()); }
    const_iterator begin() const { return const_iterator(&slots_, 0); }
    const_iterator end() const { return const_iterator(&slots_, slots_.size()); }

    bool operator==(const OrderedMap& o) const {
        if (size() != o.size()) return false;
        for (auto& [k, v] : *this) {
            auto* ov = o.TryGet(k);
            if (!ov || !(*ov == v)) return false;
        }
        return true;
    }

  private:
    V& Insert(const K& key, V value) {
        size_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
            slots_[slot].emplace(key, std::move(value));
        } else {
            slot = slots_.size();
            slots_.emplace_back(std::in_place, key, std::move(value));
        }
        index_.emplace(key, slot);
        return slots_[slot]->second;
    }

    std::vector<Slot> slots_;
    std::vector<size_t> free_;  // last freed at the back
    std::unordered_map<K, size_t, Hash, Eq> index_;
};
