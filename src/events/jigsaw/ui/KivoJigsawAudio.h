#pragma once
#include <memory>
#include <vector>

#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"

class KivoAudioRequest;

/// The jigsaw views' way to the framework's named sounds; every call is silent without an audio
/// manager or its hooks.
class KivoJigsawAudio {
  public:
    using Request = std::shared_ptr<KivoAudioRequest>;
    using Hook = KivoAudioHook KivoCoreAudioHooks::*;
    using HookList = std::vector<KivoAudioHook> KivoCoreAudioHooks::*;

    static Request Play(Hook hook, float delay = 0);
    /// The entry at `index`; nothing for an index outside the list.
    static Request PlayEntry(HookList list, int index, float delay = 0);
    /// One entry chosen uniformly at random.
    static Request PlayRandom(HookList list);
    /// The next entry in a shuffled order.
    static Request PlayNextShuffled(HookList list, float delay);
    static int Count(HookList list);
    static void Stop(const Request& request);
};
