#pragma once
#include <cstddef>
#include <iterator>

/// A forward iterator over a vector of slots of which some are empty (an optional, a pointer): it
/// stands only on filled slots, in slot order. The ordered containers keep their entries so, a
/// removal leaving a hole that a later insertion fills. `Project` turns a filled slot into the item
/// shown; by default the slot's own value.
struct SlotValue {
    template <class Slot>
    static auto& Of(Slot& slot) {
        return *slot;
    }
};

template <class Slots, class Item, class Value, class Project = SlotValue>
class SlotIterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = Item*;
    using reference = Item&;
    SlotIterator() = default;
    SlotIterator(Slots* slots, size_t i) : slots_(slots), i_(i) { Skip(); }
    reference operator*() const { return Project::Of((*slots_)[i_]); }
    pointer operator->() const { return &**this; }
    SlotIterator& operator++() {
        ++i_;
        Skip();
        return *this;
    }
    SlotIterator operator++(int) {
        SlotIterator t = *this;
        ++*this;
        return t;
    }
    bool operator==(const SlotIterator& o) const { return i_ == o.i_; }

  private:
    void Skip() {
        while (i_ < slots_->size() && !(*slots_)[i_]) ++i_;
    }
    Slots* slots_ = nullptr;
    size_t i_ = 0;
};
