#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Shared.h"
#include "engine/skeleton/SkeletonData.h"

class Skeleton;
class TrackEntry;

/// An event key fired while an entry played.
struct SkeletonEvent {
    const EventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

/// An animation playing (or queued) on one track. Its notifications: start when it becomes
/// current, interrupt when replaced or cleared, complete at the end of each play-through,
/// event for event keys, dispose when the state lets it go.
class TrackEntry {
  public:
    const AnimationData* animation = nullptr;
    int trackIndex = 0;
    bool loop = false;
    float delay = 0;
    float trackTime = 0;
    float timeScale = 1;
    float mixDuration = 0;
    float mixTime = 0;
    Shared<TrackEntry> mixingFrom;
    bool started = false, disposed = false;
    /// For a queued entry at the head of its queue: the current entry's track time it starts at.
    float queuedStart = 0;

    Multicast<void(TrackEntry&)> onStart, onInterrupt, onComplete, onDispose;
    Multicast<void(TrackEntry&, const SkeletonEvent&)> onEvent;

    /// Whether at least one play-through has ended.
    bool isComplete() const;
    float animationTime() const;
};

/// Numbered tracks of entries, mixed over each other and applied to a skeleton.
class AnimationState {
  public:
    explicit AnimationState(Shared<SkeletonData> data);
    ~AnimationState();

    /// Replaces what the track plays (the old entry is interrupted and mixed out). Null for an
    /// unknown animation.
    Shared<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    /// Queues after the track's last entry, starting `delay` seconds after that one ends.
    Shared<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay);
    void ClearTrack(int track);
    void ClearTracks();
    Shared<TrackEntry> GetCurrent(int track) const;
    const std::vector<Shared<TrackEntry>>& tracks() const { return tracks_; }

    void Update(float deltaSeconds);
    void Apply(Skeleton& skeleton) const;
    float timeScale = 1;

  private:
    void Dispose(const Shared<TrackEntry>& e);
    void Interrupt(const Shared<TrackEntry>& e);
    void Start(const Shared<TrackEntry>& e);
    void Advance(const Shared<TrackEntry>& e, float dt);
    static float StartAfter(const TrackEntry& current, float delay);
    static void ApplyAnimation(const AnimationData& a, float time, float alpha, Skeleton& skeleton);

    Shared<SkeletonData> data_;
    std::vector<Shared<TrackEntry>> tracks_;
    std::vector<std::vector<Shared<TrackEntry>>> queues_;
};
