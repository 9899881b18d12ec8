#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoAudioRequest.h"
#include "util/containers/KivoPool.h"

class AudioSource;
class KivoCoreAudioHooks;

/// Plays every sound effect: each play of a hook becomes a request on a pooled source, with
/// delay, repeats, pitch and a completion callback. Clip data is released five seconds after a
/// hook's last request ended. Silent while the user has sound off or the loading screen shows.
/// Abstract: the game's audio manager supplies the core hooks.
class KivoAudioManager : public KivoSingletonManagerBehaviour<KivoAudioManager> {
    CORVANE_OBJECT(KivoAudioManager, KivoSingletonManagerBehaviour<KivoAudioManager>)
  public:
    using Request = std::shared_ptr<KivoAudioRequest>;

    float audioUnloadTimeoutDuration = 5.0f;

    /// The app's named sounds.
    virtual const Shared<KivoCoreAudioHooks>& coreAudioHooks() const = 0;

    /// The user has sound on and the loading screen is not showing.
    static bool isAudioEnabled();

    Request PlayAudioHook(KivoAudioHook* hook, Delegate<void()> onComplete = nullptr, float delay = 0,
                          int timesToPlay = 1, float pitch = 1);
    /// The next hook of the list in a shuffled order, at pitch 1.
    Request PlayNextRandomAudioHook(std::vector<KivoAudioHook>& hooks, bool reshuffleOnRestart,
                                    Delegate<void()> onComplete = nullptr, float delay = 0, int timesToPlay = 1);
    void PreloadAudioHook(KivoAudioHook* hook, bool loadEvenIfSoundIsOff);
    void UnloadAudioHook(KivoAudioHook* hook);
    virtual void StopRequest(const Request& request, bool callComplete);
    virtual void StopRequestsForAudioHook(KivoAudioHook* hook, bool callComplete);
    virtual void StopAllAudio(bool callComplete);

    void DoUpdate(KivoTimeVals timeVals) override;
    void DoFirstUpdate() override {}
    void LoadMyData(KivoIStorageReader&) override {}
    void SaveMyData(KivoIStorageWriter&) override {}

    std::vector<Request> requestsToAdd;
    std::vector<Request> activeRequests;
    std::vector<Request> requestsToRemove;
    std::unordered_map<KivoAudioHook*, std::vector<Request>> hookRequests;
    std::unordered_map<KivoAudioHook*, float> pendingTimeouts;
    std::vector<KivoAudioHook*> pendingTimeoutKeys;
    KivoPool<Ref<AudioSource>> audioSourcePool;

  protected:
    void OnCreated() override;
    virtual void DoPlayRequest(const Request& request);
    virtual void OnRequestCompleted(const Request& request, bool callComplete);

  private:
    Ref<AudioSource> MakeSource();
    static void CleanSource(AudioSource& source);
    void RebuildPendingTimeoutKeys();
    bool IsRemoving(const Request& request) const;
    struct ShuffleState {
        std::vector<size_t> order;
        size_t next = 0;
    };
    std::unordered_map<const void*, ShuffleState> shuffles_;
};
