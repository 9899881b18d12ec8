/*
 * Groups the sound hooks as plain members of one data asset, so that code can pick one by pointer
 * to member and play it without a lookup by name.
 */
#pragma once
#include "engine/scene/DataAsset.h"
#include "util/audio/KivoAudioHook.h"

/// Every sound of the profile, its customisations and the report card.
class TavoPlayerProfileAudioHooks : public DataAsset {
    CORVANE_OBJECT(TavoPlayerProfileAudioHooks, DataAsset)
  public:
    KivoAudioHook playerProfileOpen;
    KivoAudioHook playerProfileCustomizationsTabChange;
    KivoAudioHook doneButtonPressed;
    KivoAudioHook playerProfileCustomizationsPageOpen;
    KivoAudioHook reportCardPopupShown;
    KivoAudioHook reportCardPopupClosed;
    KivoAudioHook reportCardStatTwoSlideIn;
    KivoAudioHook reportCardStatThreeSlideIn;
};
