/*
 * Registers the countdown length and the three sounds by name with the engine's reflection.
 */
#include "online/TavoOnlineAudioHooks.h"

REFLECT(TavoOnlineAudioHooks) {
    using H = TavoOnlineAudioHooks;
    r.Field("numberSecondsForTimerCountdown", &H::numberSecondsForTimerCountdown);
    r.Field("freeRoundPopup", &H::freeRoundPopup);
    r.Field("yourTurn", &H::yourTurn);
    r.Field("countdownTimer", &H::countdownTimer);
}
