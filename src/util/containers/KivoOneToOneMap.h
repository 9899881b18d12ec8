#pragma once
#include <functional>
#include <vector>

#include "engine/base/OrderedMap.h"

/// Pairs of values in which each value of either side belongs to one pair at most, found from
/// either side. Walks follow the order of addition, a new pair taking the place freed last.
template <class TFirst, class TSecond>
class KivoOneToOneMap {
  public:
    int Count() const { return static_cast<int>(firstToSecond.size()); }

    /// False, changing nothing, when either value is already paired.
    bool Add(const TFirst& argFirst, const TSecond& argSecond) {
        if (firstToSecond.Contains(argFirst) || secondToFirst.Contains(argSecond)) return false;
        firstToSecond.Add(argFirst, argSecond);
        secondToFirst.Add(argSecond, argFirst);
        return true;
    }
    bool ContainsFirst(const TFirst& argFirst) const { return firstToSecond.Contains(argFirst); }
    bool ContainsSecond(const TSecond& argSecond) const { return secondToFirst.Contains(argSecond); }
    /// The paired value, or the type's default.
    void GetSecond(const TFirst& argFirst, TSecond& outSecond) const { outSecond = firstToSecond.GetOr(argFirst, {}); }
    void GetFirst(const TSecond& argSecond, TFirst& outFirst) const { outFirst = secondToFirst.GetOr(argSecond, {}); }
    /// KeyNotFoundException, changing nothing, for a value in no pair.
    void RemoveFirst(const TFirst& argA) {
        TSecond second = firstToSecond.Get(argA);
        firstToSecond.Remove(argA);
        secondToFirst.Remove(second);
    }
    void RemoveSecond(const TSecond& argSecond) {
        TFirst first = secondToFirst.Get(argSecond);
        secondToFirst.Remove(argSecond);
        firstToSecond.Remove(first);
    }
    void Clear() {
        firstToSecond.Clear();
        secondToFirst.Clear();
    }
    /// The action must not change the map.
    void ExecuteOnEachFirst(const std::function<void(const TFirst&)>& argDelegateToExecute) const {
        for (const auto& [first, second] : firstToSecond) argDelegateToExecute(first);
    }
    void ExecuteOnEachSecond(const std::function<void(const TSecond&)>& argDelegateToExecute) const {
        for (const auto& [second, first] : secondToFirst) argDelegateToExecute(second);
    }
    void FillWithFirsts(std::vector<TFirst>& argToFill) const {
        for (const auto& [first, second] : firstToSecond) argToFill.push_back(first);
    }
    void FillWithSeconds(std::vector<TSecond>& argToFill) const {
        for (const auto& [second, first] : secondToFirst) argToFill.push_back(second);
    }

  private:
    OrderedMap<TFirst, TSecond> firstToSecond;
    OrderedMap<TSecond, TFirst> secondToFirst;
};
