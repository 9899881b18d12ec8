/*
 * Declares a tracker that holds tweeners and nested trackers until they complete, then runs its
 * completion listeners. Tracking only watches; StartAllTweens and StopAllTweens act on what is
 * tracked.
 */
#pragma once
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Shared.h"
#include "ui/tweens/KivoTweenerBase.h"

/// Watches tweeners and other trackers and fires once when all of them have completed.
class KivoTweenTracker : public Lifetime {
  public:
    KivoTweenTracker() = default;
    explicit KivoTweenTracker(const std::vector<Shared<KivoTweenerBase>>& tweeners) { TrackTweeners(tweeners); }
    // Not copyable: the callbacks placed on tracked items are bound to this object, and a copy
    // would hold the lists without being told of any completion.
    KivoTweenTracker(const KivoTweenTracker&) = delete;
    KivoTweenTracker& operator=(const KivoTweenTracker&) = delete;

    // Emptied each time it fires, so a listener runs for one completion only.
    Multicast<void()> onAllTweensComplete;
    const std::vector<Shared<KivoTweenerBase>>& activeTweeners() const { return activeTweeners_; }
    const std::vector<Shared<KivoTweenTracker>>& nestedTweenTrackers() const { return nestedTweenTrackers_; }

    void TrackTweeners(const std::vector<Shared<KivoTweenerBase>>& tweeners);
    void TrackTweener(const Shared<KivoTweenerBase>& tweener);
    void TrackOtherTracker(const Shared<KivoTweenTracker>& other);
    // Ignores nested trackers; TrackOtherTracker uses it to decide whether another tracker is
    // worth waiting for.
    bool HasActiveTweeners() const { return !activeTweeners_.empty(); }
    bool AreAllTweensComplete() const;
    void StartAllTweens(bool argStartNestedTrackers = false);
    void StopAllTweens(bool argCallOnAllTweensComplete = false, bool argTweenValuesToEnd = true,
                       bool argCallTweenersOnComplete = false);

  private:
    void CheckForCompletion();
    void FireAndClear();

    std::vector<Shared<KivoTweenerBase>> activeTweeners_;
    std::vector<Shared<KivoTweenTracker>> nestedTweenTrackers_;
};
