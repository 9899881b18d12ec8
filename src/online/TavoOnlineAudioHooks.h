#pragma once
#include "engine/scene/DataAsset.h"
#include "util/audio/KivoAudioHook.h"

/// Online play's sounds: the free-game popup's, the user's turn, and the tick of each of a turn
/// timer's last seconds.
class TavoOnlineAudioHooks : public DataAsset {
    CORVANE_OBJECT(TavoOnlineAudioHooks, DataAsset)
  public:
    /// How many of a turn's last whole seconds tick.
    int numberSecondsForTimerCountdown = 5;
    KivoAudioHook freeRoundPopup;
    KivoAudioHook yourTurn;
    KivoAudioHook countdownTimer;
};
