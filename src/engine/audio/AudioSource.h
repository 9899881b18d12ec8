#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class AudioClip;

/// Plays one clip at a time on its node, plus fire-and-forget one-shots. Its state follows the
/// mixer's clock (`AudioMixer::Update`), so `time`, `isPlaying` and scheduled starts are the same
/// with or without a sound device. A non-looping clip stops by itself at its end.
class AudioSource : public Behaviour {
    CORVANE_OBJECT(AudioSource, Behaviour)
  public:
    Shared<AudioClip> clip;
    bool playOnEnable = false;  // starts when the node becomes active
    bool loop = false;
    bool mute = false;
    /// 0 = flat (2D); 1 = positioned at the node, heard relative to the listener.
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;

    float volume() const { return volume_; }
    void setVolume(float v);
    /// Playback rate; also changes the pitch. Clamped to [0.05, 8].
    float pitch() const { return pitch_; }
    void setPitch(float p);

    /// Starts the clip from the beginning (or from `time` when set while stopped), at once.
    void Play();
    /// Starts after `delaySeconds` of audio time.
    void PlayDelayed(float delaySeconds);
    /// Starts at the absolute audio time `dspTime` (see AudioMixer::dspTime); in the past = now.
    void PlayScheduled(double dspTime);
    /// Moves a scheduled start; does nothing unless a start is pending.
    void SetScheduledStartTime(double dspTime);
    /// Schedules the clip to stop at the absolute audio time.
    void SetScheduledEndTime(double dspTime);
    void Stop();
    void Pause();
    void UnPause();
    /// Plays a clip once, mixed over whatever the source plays; `volumeScale` times the volume.
    void PlayOneShot(const Shared<AudioClip>& oneShot, float volumeScale = 1);

    /// Playing or waiting for a scheduled start; false while paused.
    bool isPlaying() const { return state_ == State::Playing || state_ == State::Scheduled; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isScheduled() const { return state_ == State::Scheduled; }
    /// Position in the clip, seconds.
    float time() const { return static_cast<float>(position_); }
    /// Seeks; clamped to the clip.
    void setTime(float seconds);
    int timeSamples() const;
    void setTimeSamples(int frames);
    /// One-shots still sounding.
    int activeOneShots() const { return static_cast<int>(oneShots_.size()); }

    /// The mixer's step (audio time): advances the playhead, starts scheduled plays, ends clips.
    void Advance(double deltaSeconds, double dspNow);
    /// Audio seconds until the next step would change the state by itself (infinity: never).
    double SecondsUntilNextChange(double dspNow) const;

    /// Asked before a source plays on enable: the app's sound setting (none: always).
    static void SetOpeningGate(std::function<bool()> gate);

    /// The mixer's voices for this source (0 / empty without a device).
    uint32_t deviceSource = 0;
    std::vector<uint32_t> deviceOneShots;

    // A source freed without its destroy hook (a scene torn down at once) must not stay in the mixer.
    ~AudioSource() override;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    enum class State : uint8_t { Stopped, Scheduled, Playing, Paused };
    struct OneShot {
        Shared<AudioClip> clip;
        double position = 0;
        float volume = 1;
        uint32_t deviceSource = 0;
    };
    void StartNow(double startOffset);
    void Halt();
    float clipLength() const;

    float volume_ = 1;
    float pitch_ = 1;
    State state_ = State::Stopped;
    State pausedFrom_ = State::Stopped;
    double position_ = 0;
    double scheduledStart_ = 0;
    double scheduledEnd_ = -1;
    std::vector<OneShot> oneShots_;

    friend class AudioMixer;
};
