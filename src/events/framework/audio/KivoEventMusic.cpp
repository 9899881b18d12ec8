/*
 * Drives the shared music manager for events according to its current state: resuming acts only
 * from paused or stopped, pausing only while something plays, and stopping is passed on whatever
 * the state.
 */
#include "events/framework/audio/KivoEventMusic.h"

#include "core/logging/KivoLogger.h"
#include "util/audio/KivoMusicManager.h"

namespace kivo_event_music {

void Resume(KivoMusicManager& music, const std::function<void()>& setUpNextTrack) {
    switch (music.currentState()) {
        case MusicState::Paused:
            music.PlayMusic(true, false);
            break;
        case MusicState::Stopped:
            // The stopped state alone is not enough: if music is still playing, neither the track
            // setup nor the play call runs.
            if (music.isPlaying()) break;
            if (setUpNextTrack) setUpNextTrack();
            music.PlayMusic(true, false);
            break;
        default:
            break;
    }
}

void Stop(const char* noManagerError) {
    if (Ref<KivoMusicManager> music = KivoMusicManager::instance())
        music->StopMusic(false);
    else
        KivoLogger::LogError(noManagerError);
}

void Pause(const char* noManagerError) {
    Ref<KivoMusicManager> music = KivoMusicManager::instance();
    if (!music) {
        KivoLogger::LogError(noManagerError);
        return;
    }
    if (music->isPlaying()) music->PauseMusic(true);
}

}  // namespace kivo_event_music
