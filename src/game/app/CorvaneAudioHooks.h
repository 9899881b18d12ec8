#pragma once
#include <vector>

#include "cardtable/ui/TavoCoreAudioHooks.h"

/// The game's named sounds, beside the framework's core ones in the same asset.
class CorvaneAudioHooks : public TavoCoreAudioHooks {
    CORVANE_OBJECT(CorvaneAudioHooks, TavoCoreAudioHooks)
  public:
#define HOOK(name) KivoAudioHook name;
#define HOOK_LIST(name) std::vector<KivoAudioHook> name;
#include "game/app/CorvaneAudioHooks.inc"
#undef HOOK
#undef HOOK_LIST
};
