#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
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
/// save files and analytics, hence the exact rule. A key is kept once, in its slot, and found
/// through an open-addressed table of slot numbers: an analytics event sets some two hundred
/// keys, and a node and a second copy of each key cost more than the rest of its entry.
template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class OrderedMap {
  public:
    using value_type = std::pair<const K, V>;

    OrderedMap() = default;
    OrderedMap(const OrderedMap&) = default;
    // A map moved from is left empty, as its parts are.
    OrderedMap(OrderedMap&& o) noexcept
        : slots_(std::move(o.slots_)),
          hashes_(std::move(o.hashes_)),
          free_(std::move(o.free_)),
          table_(std::move(o.table_)),
          count_(std::exchange(o.count_, 0)),
          gone_(std::exchange(o.gone_, 0)) {}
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
        hashes_.swap(o.hashes_);
        free_.swap(o.free_);
        table_.swap(o.table_);
        std::swap(count_, o.count_);
        std::swap(gone_, o.gone_);
    }
    OrderedMap(std::initializer_list<std::pair<K, V>> items) {
        for (auto& [k, v] : items) Add(k, v);
    }

    size_t size() const { return count_; }
    /// Room for `count` entries without growing again.
    void Reserve(size_t count) {
        slots_.reserve(count);
        hashes_.reserve(count);
        const size_t need = (std::max(count, count_) + 1) * 2;
        if (need > table_.size()) Rehash(std::bit_ceil(need));
    }
    size_t count() const { return count_; }
    bool empty() const { return count_ == 0; }

    /// ArgumentException when the key is present.
    V& Add(const K& key, V value) {
        const size_t hash = Hash{}(key);
        if (Find(key, hash) != NONE) ordered_detail::ThrowDuplicateKey();
        return Insert(key, std::move(value), hash);
    }
    /// Adds, or replaces the value in place (the slot and order stay).
    V& Set(const K& key, V value) {
        const size_t hash = Hash{}(key);
        if (size_t at = Find(key, hash); at != NONE) return slots_[table_[at] - 1]->second = std::move(value);
        return Insert(key, std::move(value), hash);
    }
    /// Adds only when absent; answers whether it did.
    bool TryAdd(const K& key, V value) {
        const size_t hash = Hash{}(key);
        if (Find(key, hash) != NONE) return false;
        Insert(key, std::move(value), hash);
        return true;
    }
    /// The value, default-constructed and added when absent.
    V& operator[](const K& key) {
        const size_t hash = Hash{}(key);
        if (size_t at = Find(key, hash); at != NONE) return slots_[table_[at] - 1]->second;
        return Insert(key, V{}, hash);
    }
    /// KeyNotFoundException when absent.
    V& Get(const K& key) {
        auto* v = TryGet(key);
        if (!v) ordered_detail::ThrowMissingKey();
        return *v;
    }
    const V& Get(const K& key) const { return const_cast<OrderedMap*>(this)->Get(key); }
    V* TryGet(const K& key) {
        const size_t at = Find(key, Hash{}(key));
        return at == NONE ? nullptr : &slots_[table_[at] - 1]->second;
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
    bool Contains(const K& key) const { return Find(key, Hash{}(key)) != NONE; }
    bool ContainsKey(const K& key) const { return Contains(key); }

    bool Remove(const K& key) {
        const size_t at = Find(key, Hash{}(key));
        if (at == NONE) return false;
        const size_t slot = table_[at] - 1;
        table_[at] = GONE;
        ++gone_;
        --count_;
        slots_[slot].reset();
        free_.push_back(slot);
        return true;
    }
    void Clear() {
        slots_.clear();
        hashes_.clear();
        free_.clear();
        table_.clear();
        count_ = 0;
        gone_ = 0;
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
    // Table entries hold a slot's number plus one; a removed entry stays as a mark, so that the
    // keys placed past it are still found.
    static constexpr uint32_t FREE = 0;
    static constexpr uint32_t GONE = UINT32_MAX;
    static constexpr size_t NONE = SIZE_MAX;

    // Spreads the hash over its low bits: std::hash of an integer is the integer itself.
    static size_t Home(size_t hash) {
        uint64_t h = hash;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return static_cast<size_t>(h);
    }

    // The table place of a key, or NONE.
    size_t Find(const K& key, size_t hash) const {
        if (table_.empty()) return NONE;
        const size_t mask = table_.size() - 1;
        for (size_t i = Home(hash) & mask;; i = (i + 1) & mask) {
            const uint32_t entry = table_[i];
            if (entry == FREE) return NONE;
            if (entry != GONE && hashes_[entry - 1] == hash && Eq{}(slots_[entry - 1]->first, key)) return i;
        }
    }

    // Enters a slot known to be absent; the table has room.
    void Place(size_t hash, size_t slot) {
        const size_t mask = table_.size() - 1;
        size_t i = Home(hash) & mask;
        while (table_[i] != FREE && table_[i] != GONE) i = (i + 1) & mask;
        if (table_[i] == GONE) --gone_;
        table_[i] = static_cast<uint32_t>(slot + 1);
    }

    // A table of `size` places (a power of two) over the filled slots, without marks.
    void Rehash(size_t size) {
        table_.assign(size, FREE);
        gone_ = 0;
        for (size_t slot = 0; slot < slots_.size(); ++slot)
            if (slots_[slot]) Place(hashes_[slot], slot);
    }

    V& Insert(const K& key, V value, size_t hash) {
        // Never more than half the places taken, marks included.
        if ((count_ + gone_ + 1) * 2 > table_.size()) Rehash(std::bit_ceil((count_ + 1) * 4));
        size_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
            slots_[slot].emplace(key, std::move(value));
            hashes_[slot] = hash;
        } else {
            slot = slots_.size();
            slots_.emplace_back(std::in_place, key, std::move(value));
            hashes_.push_back(hash);
        }
        Place(hash, slot);
        ++count_;
        return slots_[slot]->second;
    }

    std::vector<Slot> slots_;
    std::vector<size_t> hashes_;  // by slot
    std::vector<size_t> free_;    // last freed at the back
    std::vector<uint32_t> table_;
    size_t count_ = 0;
    size_t gone_ = 0;
};
