#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"

bool TrackEntry::isComplete() const { return animation && trackTime >= animation->duration; }

float TrackEntry::animationTime() const {
    if (!animation || animation->duration <= 0) return 0;
    if (loop) return std::fmod(trackTime, animation->duration);
    return std::min(trackTime, animation->duration);
}

AnimationState::AnimationState(Shared<SkeletonData> data) : data_(std::move(data)) {}

AnimationState::~AnimationState() = default;

Shared<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return {};
    return tracks_[static_cast<size_t>(track)];
}

void AnimationState::Dispose(const Shared<TrackEntry>& e) {
    if (!e || e->disposed) return;
    e->disposed = true;
    e->onDispose(*e);
}

void AnimationState::Interrupt(const Shared<TrackEntry>& e) {
    if (e) e->onInterrupt(*e);
}

void AnimationState::Start(const Shared<TrackEntry>& e) {
    if (e->started) return;
    e->started = true;
    e->onStart(*e);
}

Shared<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const AnimationData* anim = data_->FindAnimation(name);
    if (!anim || track < 0) return {};
    if (track >= static_cast<int>(tracks_.size())) {
        tracks_.resize(static_cast<size_t>(track) + 1);
        queues_.resize(static_cast<size_t>(track) + 1);
    }
    for (auto& q : queues_[static_cast<size_t>(track)]) Dispose(q);
    queues_[static_cast<size_t>(track)].clear();
    auto entry = MakeShared<TrackEntry>();
    entry->animation = anim;
    entry->trackIndex = track;
    entry->loop = loop;
    entry->mixDuration = data_->defaultMix;
    Shared<TrackEntry> old = tracks_[static_cast<size_t>(track)];
    tracks_[static_cast<size_t>(track)] = entry;
    if (old) {
        Interrupt(old);
        // Only one entry mixes out at a time; an older one goes now.
        if (old->mixingFrom) {
            Dispose(old->mixingFrom);
            old->mixingFrom = {};
        }
        if (old->started)
            entry->mixingFrom = old;
        else
            Dispose(old);
    }
    Start(entry);
    return entry;
}

Shared<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    if (!GetCurrent(track)) {
        auto e = SetAnimation(track, name, loop);
        if (e) e->delay = std::max(0.0f, delay);
        return e;
    }
    const AnimationData* anim = data_->FindAnimation(name);
    if (!anim) return {};
    auto entry = MakeShared<TrackEntry>();
    entry->animation = anim;
    entry->trackIndex = track;
    entry->loop = loop;
    entry->delay = delay;
    entry->mixDuration = data_->defaultMix;
    auto& queue = queues_[static_cast<size_t>(track)];
    if (queue.empty()) entry->queuedStart = StartAfter(*GetCurrent(track), delay);
    queue.push_back(entry);
    return entry;
}

// A looping entry hands over at the end of the pass it is in.
float AnimationState::StartAfter(const TrackEntry& current, float delay) {
    float d = current.animation ? current.animation->duration : 0;
    float end = d;
    if (current.loop && d > 0) end = std::max(d, (std::floor(current.trackTime / d) + 1) * d);
    return end + delay;
}

void AnimationState::ClearTrack(int track) {
    Shared<TrackEntry> e = GetCurrent(track);
    if (!e) return;
    tracks_[static_cast<size_t>(track)] = {};
    for (auto& q : queues_[static_cast<size_t>(track)]) Dispose(q);
    queues_[static_cast<size_t>(track)].clear();
    Interrupt(e);
    if (e->mixingFrom) Dispose(e->mixingFrom);
    e->mixingFrom = {};
    Dispose(e);
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) ClearTrack(i);
}

void AnimationState::Advance(const Shared<TrackEntry>& e, float dt) {
    const AnimationData& a = *e->animation;
    float before = e->trackTime;
    float after = before + dt * e->timeScale;
    e->trackTime = after;
    // Event keys crossed in (before, after], across loop wraps.
    if (a.duration > 0 && !a.events.empty()) {
        float start = before, end = after;
        if (!e->loop) end = std::min(end, a.duration);
        while (start < end) {
            float cycle = std::floor(start / a.duration) * a.duration;
            float localStart = start - cycle, localEnd = std::min(end - cycle, a.duration);
            for (const EventKey& k : a.events) {
                bool first = start == 0 && k.time == 0;
                if ((k.time > localStart || first) && k.time <= localEnd) {
                    SkeletonEvent ev{&data_->events[static_cast<size_t>(k.event)], k.time, k.values.intValue,
                                     k.values.floatValue, k.values.stringValue};
                    e->onEvent(*e, ev);
                }
            }
            start = cycle + a.duration;
            if (!e->loop) break;
        }
    }
    // Complete once per play-through.
    if (a.duration > 0) {
        if (e->loop) {
            int loopsBefore = static_cast<int>(std::floor(before / a.duration));
            int loopsAfter = static_cast<int>(std::floor(after / a.duration));
            for (int i = loopsBefore; i < loopsAfter; ++i) e->onComplete(*e);
        } else if (before < a.duration && after >= a.duration) {
            e->onComplete(*e);
        }
    } else if (before == 0 && after > 0) {
        e->onComplete(*e);
    }
}

void AnimationState::Update(float deltaSeconds) {
    float dt = deltaSeconds * timeScale;
    for (size_t t = 0; t < tracks_.size(); ++t) {
        Shared<TrackEntry> e = tracks_[t];
        if (!e) continue;
        if (e->delay > 0) {
            e->delay -= dt;
            if (e->delay > 0) continue;
            dt = -e->delay;
            e->delay = 0;
        }
        Advance(e, dt);
        if (tracks_[t] != e) continue;  // a listener replaced it
        if (Shared<TrackEntry> from = e->mixingFrom) {
            e->mixTime += dt;
            Advance(from, dt);
            if (e->mixTime >= e->mixDuration) {
                e->mixingFrom = {};
                Dispose(from);
            }
        }
        // The next queued entry starts `delay` seconds after this one ends.
        auto& queue = queues_[t];
        if (!queue.empty() && e->animation) {
            Shared<TrackEntry> next = queue.front();
            if (e->trackTime >= next->queuedStart) {
                queue.erase(queue.begin());
                float over = e->trackTime - next->queuedStart;
                next->delay = 0;
                tracks_[t] = next;
                Interrupt(e);
                if (e->mixingFrom) Dispose(e->mixingFrom);
                e->mixingFrom = {};
                next->mixingFrom = e;
                Start(next);
                next->trackTime = over;
                if (!queue.empty()) queue.front()->queuedStart = StartAfter(*next, queue.front()->delay);
            }
        }
    }
}

namespace {
Vector2 Sample(const AnimationTimeline& tl, float time) {
    if (time <= tl.times.front()) return tl.values.front();
    if (time >= tl.times.back()) return tl.values.back();
    auto it = std::upper_bound(tl.times.begin(), tl.times.end(), time);
    size_t i = static_cast<size_t>(it - tl.times.begin());
    float t0 = tl.times[i - 1], t1 = tl.times[i];
    float f = t1 > t0 ? (time - t0) / (t1 - t0) : 1;
    return Vector2::LerpUnclamped(tl.values[i - 1], tl.values[i], f);
}
}  // namespace

void AnimationState::ApplyAnimation(const AnimationData& a, float time, float alpha, Skeleton& skeleton) {
    const SkeletonData& data = *skeleton.data();
    for (const AnimationTimeline& tl : a.timelines) {
        size_t target = static_cast<size_t>(tl.target);
        switch (tl.kind) {
            case AnimationTimeline::Kind::Rotate: {
                Bone& b = skeleton.bones[target];
                float v = data.bones[target].rotation + Sample(tl, time).x;
                b.rotation += (v - b.rotation) * alpha;
                break;
            }
            case AnimationTimeline::Kind::Translate: {
                Bone& b = skeleton.bones[target];
                Vector2 v = Sample(tl, time);
                b.x += (data.bones[target].x + v.x - b.x) * alpha;
                b.y += (data.bones[target].y + v.y - b.y) * alpha;
                break;
            }
            case AnimationTimeline::Kind::Scale: {
                Bone& b = skeleton.bones[target];
                Vector2 v = Sample(tl, time);
                b.scaleX += (data.bones[target].scaleX * v.x - b.scaleX) * alpha;
                b.scaleY += (data.bones[target].scaleY * v.y - b.scaleY) * alpha;
                break;
            }
            case AnimationTimeline::Kind::Alpha: {
                Slot& s = skeleton.slots[target];
                s.color.a += (Sample(tl, time).x - s.color.a) * alpha;
                break;
            }
            case AnimationTimeline::Kind::Attachment: {
                if (alpha < 0.5f) break;  // switches take hold once the new animation outweighs the old
                auto it = std::upper_bound(tl.times.begin(), tl.times.end(), time);
                if (it == tl.times.begin()) break;
                skeleton.slots[target].attachment = tl.names[static_cast<size_t>(it - tl.times.begin()) - 1];
                break;
            }
        }
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    for (const Shared<TrackEntry>& e : tracks_) {
        if (!e || !e->animation || e->delay > 0) continue;
        float mix = 1;
        if (e->mixingFrom && e->mixingFrom->animation) {
            ApplyAnimation(*e->mixingFrom->animation, e->mixingFrom->animationTime(), 1, skeleton);
            mix = e->mixDuration > 0 ? std::min(1.0f, e->mixTime / e->mixDuration) : 1;
        }
        ApplyAnimation(*e->animation, e->animationTime(), mix, skeleton);
    }
}
