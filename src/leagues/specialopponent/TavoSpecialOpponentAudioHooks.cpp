/*
 * Registers each sound hook of the special opponent's screens under a name equal to its member's,
 * so that the asset's data can be bound to the fields. There is no logic here and no order of
 * calls to keep; the list simply has to match the class declaration.
 */
#include "leagues/specialopponent/TavoSpecialOpponentAudioHooks.h"

#include "engine/scene/Reflect.h"

// A hook added to the class needs its own line here, since reflection learns of a member only
// through its registration. None of the entries is marked Required(), so an asset may leave any of
// them unset.
REFLECT(TavoSpecialOpponentAudioHooks) {
    r.Field("newOpponentPopupShown", &TavoSpecialOpponentAudioHooks::newOpponentPopupShown);
    r.Field("newOpponentPopupClosed", &TavoSpecialOpponentAudioHooks::newOpponentPopupClosed);
    r.Field("tooltipShown", &TavoSpecialOpponentAudioHooks::tooltipShown);
    // The lost-game screen has separate hooks for closing and for a rematch, so the two ways out
    // can sound different. The won-game group further down has no hook for closing.
    r.Field("gameResultsLostToSpecialOpponentShown",
            &TavoSpecialOpponentAudioHooks::gameResultsLostToSpecialOpponentShown);
    r.Field("gameResultsLostToSpecialOpponentClosed",
            &TavoSpecialOpponentAudioHooks::gameResultsLostToSpecialOpponentClosed);
    r.Field("gameResultsLostToSpecialOpponentRematched",
            &TavoSpecialOpponentAudioHooks::gameResultsLostToSpecialOpponentRematched);
    r.Field("boostFTUEPopupShown", &TavoSpecialOpponentAudioHooks::boostFTUEPopupShown);
    r.Field("boostFTUEPopupContinue", &TavoSpecialOpponentAudioHooks::boostFTUEPopupContinue);
    // Receiving the boost, the start of its movement and its arrival at the bar are three hooks,
    // so each sound can be timed to its own moment of the animation.
    r.Field("boostRewardReceived", &TavoSpecialOpponentAudioHooks::boostRewardReceived);
    r.Field("boostRewardAnimationStartMovement", &TavoSpecialOpponentAudioHooks::boostRewardAnimationStartMovement);
    r.Field("boostRewardAnimationReachBar", &TavoSpecialOpponentAudioHooks::boostRewardAnimationReachBar);
    r.Field("earnedRewardPopupShown", &TavoSpecialOpponentAudioHooks::earnedRewardPopupShown);
    r.Field("earnedRewardPopupClosed", &TavoSpecialOpponentAudioHooks::earnedRewardPopupClosed);
    r.Field("earnedRewardEquipped", &TavoSpecialOpponentAudioHooks::earnedRewardEquipped);
    r.Field("gameResultsWonAgainstSpecialOpponentShown",
            &TavoSpecialOpponentAudioHooks::gameResultsWonAgainstSpecialOpponentShown);
    // Filling and stopping are separate entries, which lets a sound for the stop follow one for
    // the fill at whatever time the bar ends.
    r.Field("gameResultsWonAgainstSpecialOpponentAnimationsBarFill",
            &TavoSpecialOpponentAudioHooks::gameResultsWonAgainstSpecialOpponentAnimationsBarFill);
    r.Field("gameResultsWonAgainstSpecialOpponentAnimationsBarStop",
            &TavoSpecialOpponentAudioHooks::gameResultsWonAgainstSpecialOpponentAnimationsBarStop);
    r.Field("gameResultsWonAgainstSpecialOpponentAnimationsOpenPresent",
            &TavoSpecialOpponentAudioHooks::gameResultsWonAgainstSpecialOpponentAnimationsOpenPresent);
    r.Field("optOutPopupShown", &TavoSpecialOpponentAudioHooks::optOutPopupShown);
    r.Field("optOutPopupCancelled", &TavoSpecialOpponentAudioHooks::optOutPopupCancelled);
    r.Field("optOutPopupConfirmed", &TavoSpecialOpponentAudioHooks::optOutPopupConfirmed);
    r.Field("specialOpponentMatchInfoShow", &TavoSpecialOpponentAudioHooks::specialOpponentMatchInfoShow);
    r.Field("specialOpponentVSAnimationStart", &TavoSpecialOpponentAudioHooks::specialOpponentVSAnimationStart);
}
