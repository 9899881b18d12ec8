#pragma once
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "util/audio/KivoAudioHook.h"

/// The souvenir tokens' sounds and the souvenir header's intro, reached through the core hooks'
/// `travelSouvenirAudioHooks` group.
class KivoTravelSouvenirAudioHooks : public DataAsset {
    CORVANE_OBJECT(KivoTravelSouvenirAudioHooks, DataAsset)
  public:
    using Hook = KivoAudioHook KivoTravelSouvenirAudioHooks::*;

    KivoAudioHook travelSouvenirTokenReveal;
    KivoAudioHook travelSouvenirTokenPop;
    KivoAudioHook travelSouvenirTokenMove;
    std::vector<KivoAudioHook> travelSouvenirTokenLand;
    std::vector<KivoAudioHook> travelSouvenirTokenFlip;
    KivoAudioHook travelSouvenirFinalTokenReveal;
    KivoAudioHook travelSouvenirFinalTokenPop;
    KivoAudioHook travelSouvenirFinalTokenSparkle;
    KivoAudioHook travelSouvenirFinalTokenMove;
    KivoAudioHook travelSouvenirFinalTokenLand;
    KivoAudioHook travelSouvenirEventObjectiveHeaderIntroIn;
    KivoAudioHook travelSouvenirEventObjectiveHeaderIntroUp;

    /// The group of the audio manager's core hooks, or none.
    static Shared<KivoTravelSouvenirAudioHooks> instance();
    /// Plays a hook of the group when it is set; silent without the group.
    static void Play(Hook hook);
};
