/*
 * Plays clips on a node by keeping one state per clip name and blending the enabled states into
 * the node's properties. Play, PlayQueued and CrossFade set up states, the queue and the fade
 * list; Step then moves the fades, advances times and fires events, writes the pose, and last
 * reports ended clips and starts a queued one. Fades hold plain pointers to states, so a state's
 * fades must go before the state does. Events and end callbacks run other code in the middle of
 * Step, which therefore checks afterwards what still exists.
 */
#include "engine/animation/ClipPlayer.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

REFLECT(ClipPlayer) {
    r.Field("clip", &ClipPlayer::clip);
    r.Field("clips", &ClipPlayer::clips);
    r.Field("playAutomatically", &ClipPlayer::playAutomatically);
    r.Field("useUnscaledTime", &ClipPlayer::useUnscaledTime);
    // Play is overloaded; each cast picks the overload to bind.
    r.Op("Play", static_cast<bool (ClipPlayer::*)()>(&ClipPlayer::Play));
    r.Op("Play", static_cast<bool (ClipPlayer::*)(const std::string&)>(&ClipPlayer::Play));
}

// The state's own mode wins over the clip's. The result can still be Default if the clip says so,
// and Step then treats it as Once.
AnimationWrapMode ClipState::effectiveWrapMode() const {
    if (wrapMode != AnimationWrapMode::Default) return wrapMode;
    return clip ? clip->wrapMode : AnimationWrapMode::Once;
}

float ClipState::length() const { return clip ? clip->length() : 0.0f; }

float ClipState::normalizedTime() const {
    float len = length();
    return len > 0 ? time / len : 0.0f;
}

void ClipState::setNormalizedTime(float t) { time = t * length(); }

ClipPlayer::ClipPlayer() = default;
ClipPlayer::~ClipPlayer() = default;

AnimationBinding& ClipPlayer::binding() {
    // Built on first use and again after Rebind drops it, so tracks resolve against the tree as it
    // is at that moment.
    if (!binding_) binding_ = std::make_unique<AnimationBinding>(node());
    return *binding_;
}

void ClipPlayer::AddClip(const Shared<AnimationClip>& c, std::string name) {
    if (!c) return;
    if (name.empty()) name = c->name();
    for (auto& s : states_) {
        if (s->name == name) {
            // Only the clip is swapped: time, weight and any fade of this name carry on, and
            // pointers to the state stay valid.
            s->clip = c;
            return;
        }
    }
    auto s = std::make_unique<ClipState>();
    s->clip = c;
    s->name = std::move(name);
    states_.push_back(std::move(s));
}

void ClipPlayer::RemoveClip(const std::string& name) {
    // Fades go first, because the test reads the name through the state pointer, which dangles
    // once the state is erased.
    std::erase_if(fades_, [&](const Fade& f) { return f.state->name == name; });
    std::erase_if(states_, [&](const auto& s) { return s->name == name; });
    std::erase(queue_, name);
}

ClipState* ClipPlayer::state(const std::string& name) {
    // Clips given in content join on first use.
    auto known = [this](const Shared<AnimationClip>& c) {
        for (auto& st : states_)
            if (st->clip == c) return true;
        return false;
    };
    // Matched by clip, not by name, so a clip already added under another name does not join again
    // under its own.
    if (clip && !known(clip)) AddClip(clip);
    for (auto& c : clips)
        if (c && !known(c)) AddClip(c);
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

void ClipPlayer::StartState(ClipState& s) {
    s.enabled = true;
    s.time = 0;
    s.fresh = true;
}

void ClipPlayer::StopAllBut(ClipState* keep) {
    for (auto& s : states_) {
        if (s.get() == keep) continue;
        s->enabled = false;
        s->weight = 0;
        s->time = 0;
        s->fresh = false;
    }
}

bool ClipPlayer::Play() {
    if (!clip) {
        if (!clips.empty() && clips.front()) return Play(clips.front()->name());
        Log::Warning("ClipPlayer on '" + node().name() + "' has no clip to play");
        return false;
    }
    // The clip may so far be registered only under another name; this makes the lookup by its own
    // name succeed.
    AddClip(clip);
    return Play(clip->name());
}

bool ClipPlayer::Play(const std::string& name) {
    ClipState* s = state(name);
    if (!s) {
        Log::Warning("ClipPlayer on '" + node().name() + "' has no clip '" + name + "'");
        return false;
    }
    queue_.clear();
    fades_.clear();
    // The target is left out here since StartState resets it anyway. Clearing the fades above
    // keeps an old fade from overwriting the weight of 1 set below.
    StopAllBut(s);
    StartState(*s);
    s->weight = 1;
    return true;
}

bool ClipPlayer::PlayQueued(const std::string& name, QueueMode mode) {
    if (!state(name)) {
        Log::Warning("ClipPlayer on '" + node().name() + "' has no clip '" + name + "'");
        return false;
    }
    // With nothing playing, no clip could end and release the queue, so the clip starts at once.
    if (mode == QueueMode::PlayNow || !isPlaying()) return Play(name);
    queue_.push_back(name);
    return true;
}

bool ClipPlayer::CrossFade(const std::string& name, float fadeLength) {
    ClipState* target = state(name);
    if (!target) {
        Log::Warning("ClipPlayer on '" + node().name() + "' has no clip '" + name + "'");
        return false;
    }
    if (fadeLength <= 0) return Play(name);
    queue_.clear();
    fades_.clear();
    // A target that is already playing keeps its time and fades up from its present weight instead
    // of restarting.
    if (!target->enabled) {
        StartState(*target);
        target->weight = 0;
    }
    // Every enabled state gets a fade from its current weight, so interrupting a fade causes no
    // jump: weights 0.75 and 0.25 move to 1 and 0, and their sum stays 1 throughout.
    for (auto& s : states_) {
        if (!s->enabled) continue;
        fades_.push_back({s.get(), s->weight, s.get() == target ? 1.0f : 0.0f, fadeLength, 0});
    }
    return true;
}

void ClipPlayer::Stop() {
    queue_.clear();
    fades_.clear();
    StopAllBut(nullptr);
}

void ClipPlayer::Stop(const std::string& name) {
    if (ClipState* s = state(name)) {
        // A fade left behind would go on writing weights into the stopped state.
        std::erase_if(fades_, [s](const Fade& f) { return f.state == s; });
        s->enabled = false;
        s->weight = 0;
        s->time = 0;
    }
}

void ClipPlayer::Rewind() {
    // Marking playing clips fresh lets events at time 0 fire again.
    for (auto& s : states_) s->time = 0, s->fresh = s->enabled;
}

void ClipPlayer::Rewind(const std::string& name) {
    if (ClipState* s = state(name)) s->time = 0, s->fresh = s->enabled;
}

bool ClipPlayer::isPlaying() const {
    for (auto& s : states_)
        if (s->enabled) return true;
    return false;
}

bool ClipPlayer::IsPlaying(const std::string& name) const {
    for (auto& s : states_)
        if (s->name == name) return s->enabled;
    return false;
}

void ClipPlayer::Rebind() { binding_.reset(); }

void ClipPlayer::WritePose() {
    AnimationBinding& b = binding();
    // Weighted sum per property; what the enabled clips leave short of full weight keeps the
    // value the tree already has.
    std::fill(sum_.begin(), sum_.end(), 0.0f);
    std::fill(weight_.begin(), weight_.end(), 0.0f);
    for (auto& s : states_) {
        if (!s->enabled || s->weight <= 0 || !s->clip) continue;
        const AnimationClip& c = *s->clip;
        float t = AnimationClip::WrapTime(s->time, c.length(), s->effectiveWrapMode());
        const auto& ids = b.TracksOf(c);
        // Sized after the tracks are resolved and before their ids are used as indices.
        if (sum_.size() < static_cast<size_t>(b.propertyCount())) {
            sum_.resize(static_cast<size_t>(b.propertyCount()), 0.0f);
            weight_.resize(sum_.size(), 0.0f);
        }
        for (size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] < 0) continue;
            sum_[static_cast<size_t>(ids[i])] += s->weight * c.tracks[i].curve.Evaluate(t);
            weight_[static_cast<size_t>(ids[i])] += s->weight;
        }
        // Reference tracks are not blended: the heaviest clip's key wins (later clips on a tie).
        const auto& refs = b.ReferenceTracksOf(c);
        for (size_t i = 0; i < refs.size(); ++i) {
            if (refs[i] < 0) continue;
            const AnimationReferenceKey* current = nullptr;
            // Takes the last key at or before t; the first key stands in when t lies before all of
            // them.
            for (const auto& k : c.referenceTracks[i].keys)
                if (k.time <= t || !current) current = &k;
            if (current && s->weight >= 0.5f) b.WriteText(refs[i], current->value);
        }
    }
    for (size_t p = 0; p < sum_.size(); ++p) {
        float w = weight_[p];
        if (w <= 0) continue;
        // Total weight 0.25 on value 8 with 4 in the tree gives 2 + 0.75 * 4 = 5. From weight 1 up
        // the sum is normalised: values 2 and 4 at weight 1 each give 6 / 2 = 3.
        float v = w >= 1 ? sum_[p] / w : sum_[p] + (1 - w) * b.Read(static_cast<int>(p));
        b.Write(static_cast<int>(p), v);
    }
}

void ClipPlayer::Sample() { WritePose(); }

void ClipPlayer::Step(float deltaSeconds) {
    // Turns null if a callback destroys the player; no member may be touched after that.
    Ref<ClipPlayer> self(this);
    // Fades.
    for (size_t i = 0; i < fades_.size();) {
        Fade& f = fades_[i];
        f.elapsed += deltaSeconds;
        float k = f.duration > 0 ? std::min(f.elapsed / f.duration, 1.0f) : 1.0f;
        // A fade from 1 to 0 over 0.5 s stands at 0.75 after 0.125 s.
        f.state->weight = f.from + (f.to - f.from) * k;
        if (k >= 1) {
            // A faded-out clip is disabled before the time loop, so it is not reported as ended.
            if (f.to <= 0) f.state->enabled = false, f.state->time = 0;
            fades_.erase(fades_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Times and events.
    std::vector<std::string> ended;
    for (size_t i = 0; i < states_.size() && self; ++i) {
        ClipState& s = *states_[i];
        if (!s.enabled) continue;
        float before = s.time;
        s.time += deltaSeconds * s.speed;
        float len = s.length();
        AnimationWrapMode mode = s.effectiveWrapMode();
        bool once = mode == AnimationWrapMode::Once || mode == AnimationWrapMode::Default;
        // Clamping makes the last pose exact: length 1, time 0.95 and a step of 0.1 stop at 1, not
        // 1.05. Other modes let the time grow and WritePose wraps it.
        if (once && s.time >= len) s.time = len;
        if (s.clip && s.weight > 0) {
            Shared<AnimationClip> clipRef = s.clip;  // an event may replace the state's clip
            clipRef->FireEvents(node(), before, s.time, s.fresh);
        }
        if (!self) return;
        // The state may be gone by now, so only its address is compared.
        if (i >= states_.size() || states_[i].get() != &s) break;  // an event changed the clips
        s.fresh = false;
        // Names are kept, not pointers, since callbacks may remove states. The clip stays enabled
        // until WritePose has written its final pose.
        if (once && s.time >= len && s.enabled) ended.push_back(s.name);
    }
    if (!self) return;
    WritePose();
    for (const auto& name : ended) {
        ClipState* s = state(name);
        if (!s || !s->enabled) continue;
        // Disabled before the callback, so a handler that plays the same clip again is not undone.
        s->enabled = false;
        s->weight = 0;
        onClipEnded(name);
        if (!self) return;
    }
    if (!ended.empty() && !isPlaying() && !queue_.empty()) {
        std::string next = queue_.front();
        queue_.erase(queue_.begin());
        // Play clears the queue, so the remaining names are set aside and put back: with b and c
        // queued, b starts and c still waits.
        std::vector<std::string> rest = std::move(queue_);
        Play(next);
        queue_ = std::move(rest);
    }
}

void ClipPlayer::OnEnabled() {
    AnimationSystem::Register(this);
    if (playAutomatically && !isPlaying()) Play();
}

void ClipPlayer::OnDisabled() {
    AnimationSystem::Unregister(this);
    // Leaves nothing playing, so the next enable can start the default clip again.
    Stop();
}
