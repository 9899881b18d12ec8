#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"

#include "engine/base/Ref.h"

class AudioSource;
class AudioClip;

/// The audio output and the audio clock. With a device (OpenAL Soft) sources are heard; with no
/// device, or ALSOFT_DRIVERS=null, everything runs the same but silent: a source's state (time,
/// isPlaying, scheduled starts, loops) follows the engine's clock through `Update`, never the
/// device, so tests and the driver see exactly what a player would.
class AudioMixer {
  public:
    /// Opens the default device when there is one; answers whether sound will be heard. Safe to
    /// call again; a failure is logged as a warning and leaves the mixer silent. The first Update
    /// opens it unless Open or Close was called before.
    static bool Open();
    /// Stops every source and closes the device; it stays closed until Open.
    static void Close();
    static bool hasDevice();

    /// Advances the audio clock and every source by `deltaSeconds` of unscaled time. Called once
    /// a frame by the engine loop.
    static void Update(double deltaSeconds);
    /// Seconds of audio time since the mixer started; the time base of `AudioSource::PlayScheduled`.
    static double dspTime();
    /// Seconds until a source next changes by itself (a scheduled start or end, a clip or one-shot
    /// that runs out) or the device is due to go quiet; infinity when nothing will. The engine's
    /// loop sleeps no longer than this.
    static double SecondsUntilNextChange();
    /// The device is open but paused, since nothing has sounded for a moment; it resumes by
    /// itself before the next voice starts.
    static bool deviceIdle();
    /// A source plays its clip or a one-shot.
    static bool AnySounding();

    static float masterVolume();
    static void setMasterVolume(float volume);
    /// Pausing stops the clock's sources (as when the app is in the background).
    static bool paused();
    static void setPaused(bool paused);

    /// Position of the listener for spatial sources (usually the main camera).
    static Vector3 listenerPosition();
    static void setListenerPosition(Vector3 position);

    /// Sources registered while enabled; read by tests.
    static const std::vector<AudioSource*>& sources();
    /// Stops everything, empties the clock (between runs of the app in one process).
    static void Reset();
    /// Names of the clips started since the last call (plays and one-shots, oldest first, the
    /// latest 256); read by the driver to count what a tap set off.
    static std::vector<std::string> TakeStarted();
    /// How many clips have started, plays and one-shots, since the process began.
    static uint64_t startCount();

    // Used by AudioSource.
    static void NoteStarted(const AudioClip& clip);
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    /// Device-side calls; each does nothing without a device.
    static uint32_t DeviceSourceFor(AudioSource* source);
    static void DeviceRelease(AudioSource* source);
    static void DeviceStart(AudioSource* source, float offsetSeconds);
    /// Stops the source's voice and gives it back to the device.
    static void DeviceStop(AudioSource* source);
    static void DevicePause(AudioSource* source, bool pause);
    static void DeviceApply(AudioSource* source);
    /// A voice for a one-shot, started at once; 0 without a device.
    static uint32_t DeviceStartOneShot(AudioSource* source, const AudioClip& clip, float volume);
    static void DeviceStopVoice(uint32_t voice);
    /// Frees a clip's device buffer (when the clip goes).
    static void DeviceReleaseBuffer(uint32_t buffer);
};
