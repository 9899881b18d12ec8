#pragma once
// An audio manager that notes every sound it is asked to play and plays none, without a device.
// Its hooks start empty; a test that plays the shipped sounds loads its hook set into `hooks`.
#include <algorithm>
#include <vector>

#include "engine/base/Shared.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"

class RecordingAudio : public KivoAudioManager {
    CORVANE_OBJECT(RecordingAudio, KivoAudioManager)
  public:
    Shared<KivoCoreAudioHooks> hooks = MakeShared<KivoCoreAudioHooks>();
    std::vector<const KivoAudioHook*> played;
    const Shared<KivoCoreAudioHooks>& coreAudioHooks() const override { return hooks; }
    int Times(const KivoAudioHook& hook) const {
        return static_cast<int>(std::count(played.begin(), played.end(), &hook));
    }

  protected:
    void DoPlayRequest(const Request& request) override { played.push_back(request->requestedHook()); }
};
