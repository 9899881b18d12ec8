#pragma once
#include <vector>

#include "util/audio/KivoCoreAudioHooks.h"

/// The game's named sounds, beside the framework's core ones in the same asset.
// TODO(cardtable): derive from TavoCoreAudioHooks (the card-game layer's sounds and hook groups) once it exists
class CorvaneAudioHooks : public KivoCoreAudioHooks {
    CORVANE_OBJECT(CorvaneAudioHooks, KivoCoreAudioHooks)
  public:
#define HOOK(name) KivoAudioHook name;
#define HOOK_LIST(name) std::vector<KivoAudioHook> name;
#include "game/app/CorvaneAudioHooks.inc"
#undef HOOK
#undef HOOK_LIST
};
