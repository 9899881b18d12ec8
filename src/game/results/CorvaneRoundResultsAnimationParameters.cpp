/*
 * Binds the round results timings to the names under which a data asset stores them, so the pacing
 * can be tuned without touching the sequence code.
 */
#include "game/results/CorvaneRoundResultsAnimationParameters.h"

REFLECT(CorvaneRoundResultsAnimationParameters) {
    using P = CorvaneRoundResultsAnimationParameters;
    // The string, not the member, is the name the data is matched by. Members can be renamed
    // freely, whereas changing a string cuts the link to values already saved under it. None of
    // these fields is marked Required.
    r.Field("sequenceStartDelay", &P::_sequenceStartDelay);
    r.Field("delayBetweenPipFillAnimation", &P::_delayBetweenPipFillAnimation);
    r.Field("delayAdditionalAfterThirdFillAnimation", &P::_delayAdditionalAfterThirdFillAnimation);
    r.Field("delayBetweenPipFillAndRackupAnimation", &P::_delayBetweenPipFillAndRackupAnimation);
    r.Field("delayBetweenPipFillAndPowerUpSFX", &P::_delayBetweenPipFillAndPowerUpSFX);
    r.Field("delayBetweenPipFillAndPowerUpAnimation", &P::_delayBetweenPipFillAndPowerUpAnimation);
    r.Field("delayBetweenRackupAndScoreIncrementAnimation", &P::_delayBetweenRackupAndScoreIncrementAnimation);
    r.Field("delayBetweenLastPipFillAndFinishIncrementAnimation",
            &P::_delayBetweenLastPipFillAndFinishIncrementAnimation);
    r.Field("delayBetweenPipFillFinishAndWinnerAnimation", &P::_delayBetweenPipFillFinishAndWinnerAnimation);
    r.Field("playerCelebrationMedalDuration", &P::_playerCelebrationMedalDuration);
    r.Field("opponentCelebrationMedalDuration", &P::_opponentCelebrationMedalDuration);
    r.Field("playerCelebrationMedalAppearSFXDelay", &P::_playerCelebrationMedalAppearSFXDelay);
    r.Field("playerCelebrationMedalMoveSFXDelay", &P::_playerCelebrationMedalMoveSFXDelay);
    r.Field("playerCelebrationMedalLandSFXDelay", &P::_playerCelebrationMedalLandSFXDelay);
}
