#pragma once
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/storage/KivoStorageValue.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/SlotIterator.h"

/// The save store's map. It iterates in slot order, a new key taking the slot freed last, else a
/// new slot at the end, as OrderedMap does: the order reaches the save text. Besides, while it
/// has no holes, an entry can be put in or taken out at a position, the entries behind it moving
/// up or down a slot as they are: a save that writes a few keys more or fewer among the others
/// then rebuilds none of those behind them. Each entry also keeps what the save text knows of it.
class KivoStorageMap {
  public:
    using value_type = std::pair<const std::string, KivoStorageValue>;
    static constexpr size_t kNowhere = static_cast<size_t>(-1);

    struct Entry {
        template <class Value>
        Entry(std::string_view key, Value&& value) : item(std::string(key), std::forward<Value>(value)) {}
        value_type item;
        // Where the entry's text stands in the last text made of the store, if this entry was in it.
        size_t lastPosition = kNowhere;
        // Whether the value changed since that text.
        bool changed = false;
    };

    KivoStorageMap() = default;
    KivoStorageMap(const KivoStorageMap&) = delete;
    KivoStorageMap& operator=(const KivoStorageMap&) = delete;

    size_t size() const { return index_.size(); }
    bool empty() const { return index_.empty(); }
    void Reserve(size_t count) {
        slots_.reserve(count);
        index_.reserve(count);
    }
    void swap(KivoStorageMap& o) noexcept {
        slots_.swap(o.slots_);
        free_.swap(o.free_);
        index_.swap(o.index_);
    }

    Entry* Find(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : it->second;
    }
    KivoStorageValue* TryGet(std::string_view key) {
        Entry* e = Find(key);
        return e ? &e->item.second : nullptr;
    }
    const KivoStorageValue* TryGet(std::string_view key) const {
        Entry* e = Find(key);
        return e ? &e->item.second : nullptr;
    }
    bool Contains(std::string_view key) const { return index_.contains(key); }

    /// ArgumentException when the key is present.
    KivoStorageValue& Add(std::string_view key, KivoStorageValue value) {
        if (Contains(key)) ordered_detail::ThrowDuplicateKey();
        return Insert(key, std::move(value))->item.second;
    }
    /// The entry, default-constructed and added when absent; `added` tells which.
    Entry& FindOrAdd(std::string_view key, bool& added) {
        Entry* e = Find(key);
        added = e == nullptr;
        return added ? *Insert(key, KivoStorageValue()) : *e;
    }
    bool Remove(std::string_view key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        Entry* e = it->second;
        index_.erase(it);
        for (size_t slot = slots_.size(); slot-- > 0;)
            if (slots_[slot].get() == e) {
                slots_[slot].reset();
                free_.push_back(slot);
                break;
            }
        return true;
    }
    void Clear() {
        index_.clear();
        slots_.clear();
        free_.clear();
    }

    // Positions, for a map without holes.
    bool holes() const { return !free_.empty(); }
    size_t slots() const { return slots_.size(); }
    Entry* At(size_t slot) const { return slots_[slot].get(); }
    /// Puts a new entry at the slot, the ones from there on moving one slot down.
    Entry& InsertAt(size_t slot, std::string_view key, KivoStorageValue value) {
        auto e = std::make_unique<Entry>(key, std::move(value));
        Entry& added = *e;
        slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(slot), std::move(e));
        index_.emplace(added.item.first, &added);
        return added;
    }
    /// Takes out the entries of slots `first` to `last` (not included), the ones behind moving up.
    void EraseAt(size_t first, size_t last) {
        for (size_t slot = first; slot < last; ++slot) index_.erase(slots_[slot]->item.first);
        slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(first),
                     slots_.begin() + static_cast<std::ptrdiff_t>(last));
    }

    /// The entry at a position of the iteration order; ArgumentOutOfRangeException past the end.
    const value_type& ElementAt(size_t index) const {
        if (index >= size()) ordered_detail::ThrowIndex();
        if (free_.empty()) return slots_[index]->item;
        for (const auto& slot : slots_)
            if (slot && index-- == 0) return slot->item;
        ordered_detail::ThrowIndex();
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> out;
        out.reserve(size());
        for (const auto& [k, v] : *this) out.push_back(k);
        return out;
    }

    // An entry's slot shows its key and value.
    struct EntryItem {
        static value_type& Of(const std::unique_ptr<Entry>& slot) { return slot->item; }
    };
    using Slots = const std::vector<std::unique_ptr<Entry>>;
    using iterator = SlotIterator<Slots, value_type, value_type, EntryItem>;
    using const_iterator = SlotIterator<Slots, const value_type, value_type, EntryItem>;
    iterator begin() { return iterator(&slots_, 0); }
    iterator end() { return iterator(&slots_, slots_.size()); }
    const_iterator begin() const { return const_iterator(&slots_, 0); }
    const_iterator end() const { return const_iterator(&slots_, slots_.size()); }

    /// Every entry in slot order, holes left out.
    template <class Visit>
    void ForEachEntry(Visit visit) const {
        for (const auto& slot : slots_)
            if (slot) visit(*slot);
    }

  private:
    Entry* Insert(std::string_view key, KivoStorageValue value) {
        auto e = std::make_unique<Entry>(key, std::move(value));
        Entry* added = e.get();
        if (!free_.empty()) {
            slots_[free_.back()] = std::move(e);
            free_.pop_back();
        } else {
            slots_.push_back(std::move(e));
        }
        index_.emplace(added->item.first, added);
        return added;
    }

    // Each entry lives on its own, so that moving slots moves pointers, and the index's keys are
    // the entries' own.
    std::vector<std::unique_ptr<Entry>> slots_;
    std::vector<size_t> free_;  // last freed at the back
    std::unordered_map<std::string_view, Entry*> index_;
};
