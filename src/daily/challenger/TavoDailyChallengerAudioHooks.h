#pragma once
#include "engine/scene/DataAsset.h"
#include "util/audio/KivoAudioHook.h"

/// The daily challenger's sounds: its results popups, their buttons and the win stamp.
class TavoDailyChallengerAudioHooks : public DataAsset {
    CORVANE_OBJECT(TavoDailyChallengerAudioHooks, DataAsset)
  public:
    KivoAudioHook dailyChallengerWinPopup;
    KivoAudioHook dailyChallengerLosePopup;
    KivoAudioHook dailyChallengerMenuButton;
    KivoAudioHook dailyChallengerPlayNextButton;
    KivoAudioHook dailyChallengerStampDown;
};
