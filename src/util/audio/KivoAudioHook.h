#pragma once
#include <memory>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Shared.h"
#include "engine/scene/Reflect.h"

class AudioClip;
class KivoAudioRequest;

/// A named sound: its clip, and the clip played while the user's reduced-audio setting is on.
/// In markup: <errorSound _clip="sounds/ui/error" _reducedAudioClip="sounds/ui/error_soft"/>.
/// Hooks are identified by address, so they live in a data asset that outlives their plays.
struct KivoAudioHook {
    CORVANE_STRUCT(KivoAudioHook)
  public:
    enum class AudioHookOptions { DontUnload = 1 };

    Shared<AudioClip> _clip;
    Shared<AudioClip> _reducedAudioClip;
    bool _keepInMemory = false;

    KivoAudioHook() = default;
    KivoAudioHook(Shared<AudioClip> clip, bool keepInMemory) : _clip(std::move(clip)), _keepInMemory(keepInMemory) {}
    KivoAudioHook(Shared<AudioClip> clip, Shared<AudioClip> reducedClip, bool keepInMemory)
        : _clip(std::move(clip)), _reducedAudioClip(std::move(reducedClip)), _keepInMemory(keepInMemory) {}

    bool keepInMemory() const { return _keepInMemory; }
    void setKeepInMemory(bool on) { _keepInMemory = on; }
    /// The clip for the user's current reduced-audio setting (read at every use).
    const Shared<AudioClip>& clip() const;

    std::shared_ptr<KivoAudioRequest> Play(Delegate<void()> onComplete = nullptr, float delay = 0, int timesToPlay = 1,
                                           float pitch = 1);
    void Preload(bool loadEvenIfSoundIsOff = false);
    void LoadClip();
    void UnloadClip();
    bool IsClipLoaded() const;
};

namespace KivoAudioHookExtensions {
/// Plays a hook that may be absent: an absent one plays nothing and calls nothing back.
std::shared_ptr<KivoAudioRequest> PlayNullCheck(KivoAudioHook* hook, Delegate<void()> onComplete = nullptr,
                                                float delay = 0, int timesToPlay = 1, float pitch = 1);
}  // namespace KivoAudioHookExtensions
