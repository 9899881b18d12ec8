#pragma once
#include <cstddef>
#include <list>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "ui/tweens/KivoTweenerBase.h"

/// Owns every running tween and advances them once per framework tick on the game delta.
/// Tweeners join and leave only at the start of a tick, so any callback may start, stop or
/// restart tweens at any moment. Tweens keep running for objects in inactive layouts: nothing
/// here looks at activation.
class KivoTweenManager : public KivoSingletonManagerBehaviour<KivoTweenManager> {
    CORVANE_OBJECT(KivoTweenManager, KivoSingletonManagerBehaviour<KivoTweenManager>)
  public:
    /// A set that walks in insertion order, even after removals (the engine's ordered set
    /// reuses freed slots, which would reorder the tick).
    template <class T>
    class OrderedSet {
      public:
        bool Add(const T& element) {
            if (dataDictionary.contains(element)) return false;
            orderList.push_back(element);
            dataDictionary.emplace(element, std::prev(orderList.end()));
            return true;
        }
        bool Remove(const T& element) {
            auto it = dataDictionary.find(element);
            if (it == dataDictionary.end()) return false;
            orderList.erase(it->second);
            dataDictionary.erase(it);
            return true;
        }
        bool Contains(const T& element) const { return dataDictionary.contains(element); }
        int Count() const { return static_cast<int>(dataDictionary.size()); }
        void Clear() {
            dataDictionary.clear();
            orderList.clear();
        }
        auto begin() const { return orderList.begin(); }
        auto end() const { return orderList.end(); }
        /// A copy to walk while the set may change.
        std::vector<T> Snapshot() const { return {orderList.begin(), orderList.end()}; }

      private:
        std::unordered_map<T, typename std::list<T>::iterator> dataDictionary;
        std::list<T> orderList;
    };
    using TweenerSet = OrderedSet<Shared<KivoTweenerBase>>;

    /// Also report tick exceptions to the crash reporter.
    static bool logsErrorsToCrashlytics;

    void StartTween(const Shared<KivoTweenerBase>& tweener);
    bool IsTweenerWaitingToStart(const Shared<KivoTweenerBase>& tweener);
    void RemoveTweener(const Shared<KivoTweenerBase>& tweener, bool argTweenValueToEnd = true,
                       bool argCallOnComplete = true);
    void ResetTweener(const Shared<KivoTweenerBase>& tweener);

    /// Managed tweeners in join order, then waiting ones in start order, whose target is exactly
    /// this object of type T.
    template <class T>
    std::vector<Shared<KivoTweenerBase>> GetTweenersForTarget(const T* target) const;
    template <class T>
    std::vector<Shared<KivoTweenerBase>> GetTweenersForTarget(const Ref<T>& target) const {
        return GetTweenersForTarget<T>(target.get());
    }
    template <class T>
    std::vector<Shared<KivoTweenerBase>> GetTweenersForTarget(const Shared<T>& target) const {
        return GetTweenersForTarget<T>(target.get());
    }
    template <class T>
    bool HasTweenersForTarget(const T* target) const;
    template <class T>
    bool HasTweenersForTarget(const Ref<T>& target) const {
        return HasTweenersForTarget<T>(target.get());
    }
    template <class T>
    bool HasTweenersForTarget(const Shared<T>& target) const {
        return HasTweenersForTarget<T>(target.get());
    }
    template <class T>
    void RemoveTweenersForTarget(const T* target, bool argTweenValueToEnd = true, bool argCallOnComplete = true) {
        for (auto& t : GetTweenersForTarget<T>(target)) RemoveTweener(t, argTweenValueToEnd, argCallOnComplete);
    }
    template <class T>
    void RemoveTweenersForTarget(const Ref<T>& target, bool argTweenValueToEnd = true, bool argCallOnComplete = true) {
        RemoveTweenersForTarget<T>(target.get(), argTweenValueToEnd, argCallOnComplete);
    }
    template <class T>
    void RemoveTweenersForTarget(const Shared<T>& target, bool argTweenValueToEnd = true,
                                 bool argCallOnComplete = true) {
        RemoveTweenersForTarget<T>(target.get(), argTweenValueToEnd, argCallOnComplete);
    }

    bool AreBlockFrameRateTweenersActive() { return blockFrameRateTweenerActive; }

    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void LoadMyData(KivoIStorageReader&) override {}
    void SaveMyData(KivoIStorageWriter&) override {}

    /// A tweener that was ended and reset for reuse while still known here stays ended and
    /// leaves at the next tick instead of running on.
    void KeepStoppedTweenerEnded(const Shared<KivoTweenerBase>& tweener);

    bool IsManaged(const Shared<KivoTweenerBase>& tweener) const { return managedTweeners.Contains(tweener); }

  private:
    /// The tweener as a tweener of a T, or null. The cross-cast walks the whole class tree, and the target
    /// queries ask it of every tween; within one class it always lands the same distance away, kept per class.
    template <class T>
    static const KivoITargetTweener<T>* AsTargetTweener(const KivoTweenerBase& tweener) {
        struct Seen {
            const std::type_info* type;
            std::ptrdiff_t offset;
            bool targets;
        };
        static std::vector<Seen> seen;
        const std::type_info* type = &typeid(tweener);
        const char* at = reinterpret_cast<const char*>(&tweener);
        for (const Seen& s : seen)
            if (s.type == type)
                return s.targets ? reinterpret_cast<const KivoITargetTweener<T>*>(at + s.offset) : nullptr;
        auto* cast = dynamic_cast<const KivoITargetTweener<T>*>(&tweener);
        seen.push_back({type, cast ? reinterpret_cast<const char*>(cast) - at : 0, cast != nullptr});
        return cast;
    }
    template <class T>
    static bool Targets(const Shared<KivoTweenerBase>& tweener, const T* target) {
        auto* t = tweener ? AsTargetTweener<T>(*tweener) : nullptr;
        if (!t) return false;
        auto handle = t->target();
        return handle && handle.get() == target;
    }

    TweenerSet managedTweeners;
    TweenerSet tweenersToAdd;
    TweenerSet tweenersToRemove;
    bool blockFrameRateTweenerActive = false;
};

template <class T>
std::vector<Shared<KivoTweenerBase>> KivoTweenManager::GetTweenersForTarget(const T* target) const {
    std::vector<Shared<KivoTweenerBase>> found;
    if (!target) return found;
    for (auto& t : managedTweeners)
        if (Targets<T>(t, target)) found.push_back(t);
    for (auto& t : tweenersToAdd)
        if (Targets<T>(t, target)) found.push_back(t);
    return found;
}

template <class T>
bool KivoTweenManager::HasTweenersForTarget(const T* target) const {
    if (!target) return false;
    for (auto& t : managedTweeners)
        if (Targets<T>(t, target)) return true;
    for (auto& t : tweenersToAdd)
        if (Targets<T>(t, target)) return true;
    return false;
}
