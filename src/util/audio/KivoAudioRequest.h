/*
 * Holds the state of one play of a hook: the source it uses, the plays and delay still to go, the
 * pitch and the callback to run at the end. It has no logic for timing or playback; its owner
 * changes the public counters and calls Dispose when done.
 */
#pragma once
#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"

class AudioSource;
struct KivoAudioHook;

/// One playing or waiting play of a hook on a pooled source. Disposed when it completes; a
/// disposed request has no hook and must not be reused.
class KivoAudioRequest {
  public:
    static constexpr int INFINITE_LOOP = -1;

    KivoAudioRequest(KivoAudioHook* hook, Ref<AudioSource> source, int timesToPlay, Delegate<void()> onPlayed,
                     float delay, float pitch)
        : timesToPlay(timesToPlay),
          remainingDelay(delay),
          pitch(pitch),
          requestedHook_(hook),
          usedAudioSource_(std::move(source)),
          onAudioHookPlayed_(std::move(onPlayed)) {}

    KivoAudioHook* requestedHook() const { return requestedHook_; }
    const Ref<AudioSource>& usedAudioSource() const { return usedAudioSource_; }
    const Delegate<void()>& onAudioHookPlayed() const { return onAudioHookPlayed_; }
    void setOnAudioHookPlayed(Delegate<void()> d) { onAudioHookPlayed_ = std::move(d); }
    // The hook pointer doubles as the disposed mark, so a request built with a null hook counts as
    // disposed from the start.
    bool isDisposed() const { return requestedHook_ == nullptr; }

    int timesToPlay = 1;
    float timeRemainingUntilLoopClear = 0;
    float remainingDelay = 0;
    float pitch = 1;

    // Drops the references without stopping the source or running the callback, so whoever needs
    // either must act first.
    void Dispose() {
        requestedHook_ = nullptr;
        usedAudioSource_ = {};
        onAudioHookPlayed_ = nullptr;
        timesToPlay = 0;
        remainingDelay = 0;
        pitch = 1;
    }

  private:
    KivoAudioHook* requestedHook_;
    Ref<AudioSource> usedAudioSource_;
    Delegate<void()> onAudioHookPlayed_;
};
