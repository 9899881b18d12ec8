/*
 * Registers the five daily challenger sound hooks by name for reflection, so each string has to
 * stay paired with the member it names.
 */
#include "daily/challenger/TavoDailyChallengerAudioHooks.h"

#include "engine/scene/Reflect.h"

REFLECT(TavoDailyChallengerAudioHooks) {
    using H = TavoDailyChallengerAudioHooks;
    r.Field("dailyChallengerWinPopup", &H::dailyChallengerWinPopup);
    r.Field("dailyChallengerLosePopup", &H::dailyChallengerLosePopup);
    r.Field("dailyChallengerMenuButton", &H::dailyChallengerMenuButton);
    r.Field("dailyChallengerPlayNextButton", &H::dailyChallengerPlayNextButton);
    r.Field("dailyChallengerStampDown", &H::dailyChallengerStampDown);
}
