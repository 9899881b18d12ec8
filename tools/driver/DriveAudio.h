#pragma once
#include <nlohmann/json.hpp>

/// What the player hears, as the driver reports it: every source that sounds, waits for a
/// scheduled start or is paused (its clip, loop, volume heard and node), the one-shots over it,
/// the count of voices sounding, the mixer's pause, the music's state and the sound setting.
namespace DriveAudio {
void Read(nlohmann::ordered_json& out);
/// Voices sounding now: sources playing their clip plus their one-shots.
int SoundingVoices();
}  // namespace DriveAudio
