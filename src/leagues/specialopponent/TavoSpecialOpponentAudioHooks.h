/*
 * Declares one data asset that gathers the special opponent's sound hooks, so that its screens can
 * share a single object and the sounds can be changed as data.
 */
#pragma once
#include "engine/scene/DataAsset.h"
#include "util/audio/KivoAudioHook.h"

/// Every sound of the special opponent's screens.
class TavoSpecialOpponentAudioHooks : public DataAsset {
    CORVANE_OBJECT(TavoSpecialOpponentAudioHooks, DataAsset)
  public:
    // The hooks are held by value, so each one exists even when the asset sets nothing for it, and
    // callers need no null test on the hook itself. A new member must also be registered in the
    // REFLECT block.
    KivoAudioHook newOpponentPopupShown;
    KivoAudioHook newOpponentPopupClosed;
    KivoAudioHook tooltipShown;
    KivoAudioHook gameResultsLostToSpecialOpponentShown;
    KivoAudioHook gameResultsLostToSpecialOpponentClosed;
    KivoAudioHook gameResultsLostToSpecialOpponentRematched;
    KivoAudioHook boostFTUEPopupShown;
    KivoAudioHook boostFTUEPopupContinue;
    KivoAudioHook boostRewardReceived;
    KivoAudioHook boostRewardAnimationStartMovement;
    KivoAudioHook boostRewardAnimationReachBar;
    KivoAudioHook earnedRewardPopupShown;
    KivoAudioHook earnedRewardPopupClosed;
    KivoAudioHook earnedRewardEquipped;
    KivoAudioHook gameResultsWonAgainstSpecialOpponentShown;
    KivoAudioHook gameResultsWonAgainstSpecialOpponentAnimationsBarFill;
    KivoAudioHook gameResultsWonAgainstSpecialOpponentAnimationsBarStop;
    KivoAudioHook gameResultsWonAgainstSpecialOpponentAnimationsOpenPresent;
    KivoAudioHook optOutPopupShown;
    KivoAudioHook optOutPopupCancelled;
    KivoAudioHook optOutPopupConfirmed;
    KivoAudioHook specialOpponentMatchInfoShow;
    KivoAudioHook specialOpponentVSAnimationStart;
};
