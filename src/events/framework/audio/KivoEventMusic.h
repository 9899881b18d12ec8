#pragma once
#include <functional>

class KivoMusicManager;

// The events that play their own tracks start, stop and pause them alike; each names itself in its errors.
namespace kivo_event_music {

// Plays on after a pause, or starts the next track after a stop (once `setUpNextTrack` has run); nothing else.
void Resume(KivoMusicManager& music, const std::function<void()>& setUpNextTrack);
// Each logs its caller's error when there is no music manager.
void Stop(const char* noManagerError);
void Pause(const char* noManagerError);

}  // namespace kivo_event_music
