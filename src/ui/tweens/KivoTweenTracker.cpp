/*
 * Keeps a list of unfinished tweeners and nested trackers and fires onAllTweensComplete when both
 * lists run empty. Each tracked item gets a callback that takes it off its list and then calls
 * CheckForCompletion. Firing uses the listeners up, so they must be added again for another round.
 */
#include "ui/tweens/KivoTweenTracker.h"

#include <algorithm>

#include "util/extensions/DelegateExtensions.h"

void KivoTweenTracker::TrackTweeners(const std::vector<Shared<KivoTweenerBase>>& tweeners) {
    for (auto& t : tweeners) TrackTweener(t);
}

void KivoTweenTracker::TrackTweener(const Shared<KivoTweenerBase>& tweener) {
    // A completed tweener would send no further completion and keep the list from emptying.
    if (!tweener || tweener->tweenCompleted()) return;
    // A raw pointer, since a Shared handle inside the tweener's own callback would keep the
    // tweener alive. It is only compared.
    KivoTweenerBase* watched = tweener.get();
    tweener->onTweenCompleted.Add(
        {this, [this, watched] {
             std::erase_if(activeTweeners_, [watched](const Shared<KivoTweenerBase>& t) { return t.get() == watched; });
             CheckForCompletion();
         }});
    activeTweeners_.push_back(tweener);
}

void KivoTweenTracker::TrackOtherTracker(const Shared<KivoTweenTracker>& other) {
    if (!other || !other->HasActiveTweeners()) return;
    KivoTweenTracker* nested = other.get();
    other->onAllTweensComplete.Add({this, [this, nested] {
                                        std::erase_if(
                                            nestedTweenTrackers_,
                                            [nested](const Shared<KivoTweenTracker>& t) { return t.get() == nested; });
                                        CheckForCompletion();
                                    }});
    nestedTweenTrackers_.push_back(other);
}

// Looks at this tracker's own tweeners, not at nested trackers, and is true for an empty list.
bool KivoTweenTracker::AreAllTweensComplete() const {
    return std::all_of(activeTweeners_.begin(), activeTweeners_.end(),
                       [](const Shared<KivoTweenerBase>& t) { return t->tweenCompleted(); });
}

void KivoTweenTracker::StartAllTweens(bool argStartNestedTrackers) {
    auto tweeners = activeTweeners_;
    for (auto& t : tweeners) t->Start();
    if (!argStartNestedTrackers) return;
    auto nested = nestedTweenTrackers_;
    for (auto& n : nested) n->StartAllTweens(true);
}

void KivoTweenTracker::FireAndClear() {
    if (onAllTweensComplete.empty()) return;
    // Cleared before the run: an action that adds listeners keeps them for the next emptying.
    Multicast<void()> actions = std::move(onAllTweensComplete);
    onAllTweensComplete.RemoveAll();
    DelegateExtensions::InvokeNullCheck(actions);
}

void KivoTweenTracker::CheckForCompletion() {
    if (activeTweeners_.empty() && nestedTweenTrackers_.empty()) FireAndClear();
}

void KivoTweenTracker::StopAllTweens(bool argCallOnAllTweensComplete, bool argTweenValuesToEnd,
                                     bool argCallTweenersOnComplete) {
    // Must come before the loop: completions sent by the tweeners can empty the lists and would
    // fire these listeners.
    if (!argCallOnAllTweensComplete) onAllTweensComplete.RemoveAll();
    auto tweeners = activeTweeners_;
    for (auto& t : tweeners) t->Remove(argTweenValuesToEnd, argCallTweenersOnComplete);
    activeTweeners_.clear();
    auto nested = nestedTweenTrackers_;
    for (auto& n : nested) n->StopAllTweens(argCallOnAllTweensComplete, argTweenValuesToEnd, argCallTweenersOnComplete);
    nestedTweenTrackers_.clear();
    // Covers tweeners that ended silently. If their completions already fired the listeners, the
    // list is empty and nothing runs twice.
    if (argCallOnAllTweensComplete) FireAndClear();
}
