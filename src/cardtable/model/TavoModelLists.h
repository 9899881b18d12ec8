/*
 * Keeps the model's inputs and participants in vectors of shared pointers. Typed model code reads
 * them through At, while generic callers use GetAtIndex, which delegates to At and hands out the
 * interface type. Both paths therefore share one range check, and a bad index throws instead of
 * returning null.
 */
#pragma once
#include <memory>
#include <vector>

#include "cardtable/model/TavoIModel.h"
#include "engine/base/Exception.h"

/// A growable list of inputs. Copy is shallow: the same input objects in the same order.
template <class T>
class TavoModelInputList : public TavoIModelInputList {
  public:
    TavoModelInputList() = default;
    TavoModelInputList(std::initializer_list<Shared<T>> items) : items_(items) {}

    int Count() const override { return static_cast<int>(items_.size()); }
    Shared<TavoIModelInput> GetAtIndex(int index) const override { return At(index); }
    std::unique_ptr<TavoIModelInputList> CopyList() const override {
        // Copy duplicates the vector of pointers, so adding to or removing from the new list
        // leaves this one alone, while a change made to an input object shows in both.
        return std::make_unique<TavoModelInputList>(Copy());
    }
    TavoModelInputList Copy() const { return *this; }

    const Shared<T>& At(int index) const {
        if (index < 0 || index >= Count()) throw ArgumentOutOfRangeException("input index out of range");
        return items_[static_cast<size_t>(index)];
    }
    void Add(Shared<T> item) { items_.push_back(std::move(item)); }
    void RemoveAt(int index) {
        // Called only for its range check: erasing at an iterator outside the vector would be
        // undefined behaviour.
        At(index);
        items_.erase(items_.begin() + index);
    }
    void Clear() { items_.clear(); }
    bool empty() const { return items_.empty(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::vector<Shared<T>> items_;
};

/// The game's participants in seat order.
template <class T>
class TavoModelParticipantList : public TavoIModelParticipantList {
  public:
    int Count() const override { return static_cast<int>(items_.size()); }
    // The raw pointer carries no ownership; it stays valid only while this list or another Shared
    // holds the participant.
    TavoIModelParticipant* GetAtIndex(int index) const override { return At(index).get(); }
    const Shared<T>& At(int index) const {
        if (index < 0 || index >= Count()) throw ArgumentOutOfRangeException("participant index out of range");
        return items_[static_cast<size_t>(index)];
    }
    void Add(Shared<T> item) { items_.push_back(std::move(item)); }
    void Clear() { items_.clear(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::vector<Shared<T>> items_;
};
