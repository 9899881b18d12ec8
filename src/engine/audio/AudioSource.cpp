/*
 * Runs each source as a small state machine (stopped, scheduled, playing, paused) on the engine's
 * clock, and mirrors it to a device voice through the mixer. Play, PlayScheduled and PlayOneShot
 * set state; the mixer's Update then calls Advance, which moves positions, starts scheduled clips
 * and ends finished ones. Voice calls may come to nothing, so no state here depends on their
 * success. The mixer keeps raw pointers to sources, so one must be unregistered before its memory
 * goes.
 */
#include "engine/audio/AudioSource.h"

#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

REFLECT(AudioSource) {
    r.Field("clip", &AudioSource::clip);
    r.Field("playOnEnable", &AudioSource::playOnEnable);
    r.Field("loop", &AudioSource::loop);
    r.Field("mute", &AudioSource::mute);
    r.Property("volume", &AudioSource::volume, &AudioSource::setVolume);
    r.Property("pitch", &AudioSource::pitch, &AudioSource::setPitch);
    r.Field("spatialBlend", &AudioSource::spatialBlend);
    r.Field("minDistance", &AudioSource::minDistance);
    r.Field("maxDistance", &AudioSource::maxDistance);
    r.Op("Play", static_cast<void (AudioSource::*)()>(&AudioSource::Play));
    r.Op("Stop", &AudioSource::Stop);
}

void AudioSource::setVolume(float v) {
    // std::clamp passes NaN through, as comparisons with it are false.
    if (!(v == v)) return;  // NaN
    volume_ = std::clamp(v, 0.0f, 1.0f);
    AudioMixer::DeviceApply(this);
}

void AudioSource::setPitch(float p) {
    if (!(p == p)) return;  // NaN
    // The floor above zero keeps a clip moving, so its remaining time stays finite.
    pitch_ = std::clamp(p, 0.05f, 8.0f);
    AudioMixer::DeviceApply(this);
}

float AudioSource::clipLength() const { return clip ? clip->length() : 0.0f; }

void AudioSource::StartNow(double startOffset) {
    state_ = State::Playing;
    scheduledStart_ = 0;
    // The offset adds to the current position, so a caller that wants the clip's beginning zeroes
    // position_ first.
    position_ = std::clamp(position_ + startOffset, 0.0, static_cast<double>(clipLength()));
    if (clip) AudioMixer::NoteStarted(*clip);
    AudioMixer::DeviceStart(this, static_cast<float>(position_));
}

void AudioSource::Halt() {
    state_ = State::Stopped;
    position_ = 0;
    scheduledEnd_ = -1;
    AudioMixer::DeviceStop(this);
}

void AudioSource::Play() {
    if (!clip) {
        Log::Warning("AudioSource on '" + node().name() + "' has no clip to play");
        return;
    }
    if (!isActiveAndEnabled()) return;
    // The answer is not needed: the length is known without samples, so a clip that fails to load
    // still runs its time, silently.
    clip->LoadAudioData();
    // A stopped source keeps a position given by setTime and starts there; in any other state Play
    // starts over.
    if (state_ != State::Stopped) position_ = 0;
    scheduledEnd_ = -1;
    StartNow(0);
}

void AudioSource::PlayDelayed(float delaySeconds) {
    PlayScheduled(AudioMixer::dspTime() + std::max(0.0f, delaySeconds));
}

void AudioSource::PlayScheduled(double dspTime) {
    if (!clip || !isActiveAndEnabled()) {
        if (!clip) Log::Warning("AudioSource on '" + node().name() + "' has no clip to play");
        return;
    }
    clip->LoadAudioData();
    // A source already playing goes quiet now, not when the new start comes.
    AudioMixer::DeviceStop(this);
    position_ = 0;
    scheduledEnd_ = -1;
    if (dspTime <= AudioMixer::dspTime()) {
        StartNow(0);
        return;
    }
    state_ = State::Scheduled;
    scheduledStart_ = dspTime;
}

void AudioSource::SetScheduledStartTime(double dspTime) {
    if (state_ != State::Scheduled) return;
    if (dspTime <= AudioMixer::dspTime())
        StartNow(0);
    else
        scheduledStart_ = dspTime;
}

void AudioSource::SetScheduledEndTime(double dspTime) {
    if (state_ == State::Stopped) return;
    // Play and PlayScheduled reset this to -1, meaning no end, so an end must be set after them.
    scheduledEnd_ = dspTime;
}

void AudioSource::Stop() {
    Halt();
    // Halt ends only the main clip; one-shots hold voices of their own.
    for (auto& o : oneShots_) AudioMixer::DeviceStopVoice(o.deviceSource);
    oneShots_.clear();
    deviceOneShots.clear();
}

void AudioSource::Pause() {
    if (state_ != State::Playing && state_ != State::Scheduled) return;
    // UnPause needs to know whether to resume a voice or go back to waiting. One-shots play on
    // through a pause.
    pausedFrom_ = state_;
    state_ = State::Paused;
    AudioMixer::DevicePause(this, true);
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = pausedFrom_;
    if (state_ == State::Playing) AudioMixer::DevicePause(this, false);
}

void AudioSource::PlayOneShot(const Shared<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("AudioSource on '" + node().name() + "': PlayOneShot without a clip");
        return;
    }
    if (!isActiveAndEnabled()) return;
    oneShot->LoadAudioData();
    AudioMixer::NoteStarted(*oneShot);
    OneShot o;
    o.clip = oneShot;
    o.volume = std::max(0.0f, volumeScale);
    o.deviceSource = AudioMixer::DeviceStartOneShot(this, *oneShot, o.volume);
    // Voice 0 means none was given; the one-shot is still kept below and timed as if heard.
    if (o.deviceSource) deviceOneShots.push_back(o.deviceSource);
    oneShots_.push_back(std::move(o));
}

void AudioSource::setTime(float seconds) {
    if (!(seconds == seconds)) seconds = 0;  // NaN
    position_ = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(clipLength()));
    if (state_ == State::Playing) AudioMixer::DeviceStart(this, static_cast<float>(position_));
}

int AudioSource::timeSamples() const { return clip ? static_cast<int>(position_ * clip->frequency()) : 0; }

void AudioSource::setTimeSamples(int frames) {
    if (clip) setTime(static_cast<float>(frames) / static_cast<float>(clip->frequency()));
}

void AudioSource::Advance(double dt, double dspNow) {
    // One-shots run out on their own.
    for (size_t i = 0; i < oneShots_.size();) {
        // After an erase the next one-shot slides into slot i, so i moves on only when nothing was
        // removed.
        OneShot& o = oneShots_[i];
        o.position += dt * pitch_;
        if (o.position >= o.clip->length()) {
            AudioMixer::DeviceStopVoice(o.deviceSource);
            std::erase(deviceOneShots, o.deviceSource);
            oneShots_.erase(oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (state_ == State::Scheduled) {
        if (dspNow < scheduledStart_) return;
        // Started part-way through this step: it has already played the rest of it.
        double late = (dspNow - scheduledStart_) * pitch_;
        // With a start at 10.00, a clock at 10.03 and pitch 2, late is 0.06 and the clip begins
        // 0.06 s in. Returning afterwards keeps this step from being counted twice.
        position_ = 0;
        StartNow(late);
        return;
    }
    if (state_ != State::Playing) return;
    if (scheduledEnd_ >= 0 && dspNow >= scheduledEnd_) {
        Halt();
        return;
    }
    float len = clipLength();
    position_ += dt * pitch_;
    if (position_ >= len) {
        // In a 2 s clip, 2.05 wraps to 0.05; fmod also copes with a step longer than the clip. A
        // zero length would give NaN, so it halts instead.
        if (loop && len > 0)
            position_ = std::fmod(position_, static_cast<double>(len));
        else
            Halt();
    }
    // The node may have moved since the last step, so a spatial voice is placed again.
    if (spatialBlend > 0) AudioMixer::DeviceApply(this);
}

double AudioSource::SecondsUntilNextChange(double dspNow) const {
    double next = std::numeric_limits<double>::infinity();
    const double rate = std::max(0.05f, pitch_);
    // Clip time becomes clock time: 2 s left at pitch 2 is 1 s away.
    for (const auto& o : oneShots_) next = std::min(next, std::max(0.0, (o.clip->length() - o.position) / rate));
    if (state_ == State::Scheduled) next = std::min(next, std::max(0.0, scheduledStart_ - dspNow));
    if (state_ == State::Playing) {
        if (scheduledEnd_ >= 0) next = std::min(next, std::max(0.0, scheduledEnd_ - dspNow));
        // A loop wraps unseen; a clip that ends stops and may be waited on.
        if (!loop) next = std::min(next, std::max(0.0, (clipLength() - position_) / rate));
    }
    return next;
}

namespace {
std::function<bool()>& OpeningGate() {
    // Built on first call, so it can be set during static initialization. An empty gate lets
    // sounds play.
    static std::function<bool()> gate;
    return gate;
}
}  // namespace

void AudioSource::SetOpeningGate(std::function<bool()> gate) { OpeningGate() = std::move(gate); }

void AudioSource::OnEnabled() {
    AudioMixer::Register(this);
    // A window's own sound obeys the sound setting like every other.
    if (playOnEnable && clip && (!OpeningGate() || OpeningGate()())) Play();
}

void AudioSource::OnDisabled() {
    // Unregistering frees only the voices; Stop also clears the state, which nothing would advance
    // afterwards.
    Stop();
    AudioMixer::Unregister(this);
}

void AudioSource::OnDestroyed() { AudioMixer::Unregister(this); }

// Repeating this after OnDisabled or OnDestroyed is harmless: no voice is left to free and the
// list no longer holds the source.
AudioSource::~AudioSource() { AudioMixer::Unregister(this); }
