/*
 * Registers each sound hook under its member's own name, so that the reflection layer can reach it
 * by that string; a hook added to the class needs its own line here.
 */
#include "social/profile/TavoPlayerProfileAudioHooks.h"

REFLECT(TavoPlayerProfileAudioHooks) {
    using H = TavoPlayerProfileAudioHooks;
    r.Field("playerProfileOpen", &H::playerProfileOpen);
    r.Field("playerProfileCustomizationsTabChange", &H::playerProfileCustomizationsTabChange);
    r.Field("doneButtonPressed", &H::doneButtonPressed);
    r.Field("playerProfileCustomizationsPageOpen", &H::playerProfileCustomizationsPageOpen);
    r.Field("reportCardPopupShown", &H::reportCardPopupShown);
    r.Field("reportCardPopupClosed", &H::reportCardPopupClosed);
    r.Field("reportCardStatTwoSlideIn", &H::reportCardStatTwoSlideIn);
    r.Field("reportCardStatThreeSlideIn", &H::reportCardStatThreeSlideIn);
}
