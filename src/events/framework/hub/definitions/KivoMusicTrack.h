#pragma once
#include "engine/base/Shared.h"
#include "engine/scene/Reflect.h"

class AudioClip;

/// A piece of music and the volume it plays at, for an event's pages.
class MusicTrack {
    CORVANE_STRUCT(MusicTrack)
  public:
    Shared<AudioClip> audioClip;
    float volume = 1;

    MusicTrack() = default;
    MusicTrack(Shared<AudioClip> clip, float trackVolume) : audioClip(std::move(clip)), volume(trackVolume) {}
};
