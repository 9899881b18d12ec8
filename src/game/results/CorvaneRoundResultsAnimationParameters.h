/*
 * Holds the delays and durations from which the round results sequence computes when each step
 * runs, with defaults for use without a configured asset. The values are offsets that the sequence
 * adds up, so changing an early one shifts the steps that follow it.
 */
#pragma once
#include "engine/scene/DataAsset.h"

/// The round results reveal's timings, in seconds.
class CorvaneRoundResultsAnimationParameters : public DataAsset {
    CORVANE_OBJECT(CorvaneRoundResultsAnimationParameters, DataAsset)
  public:
    float sequenceStartDelay() const { return _sequenceStartDelay; }
    float delayBetweenPipFillAnimation() const { return _delayBetweenPipFillAnimation; }
    float delayAdditionalAfterThirdFillAnimation() const { return _delayAdditionalAfterThirdFillAnimation; }
    float delayBetweenPipFillAndRackupAnimation() const { return _delayBetweenPipFillAndRackupAnimation; }
    float delayBetweenPipFillAndPowerUpSFX() const { return _delayBetweenPipFillAndPowerUpSFX; }
    float delayBetweenPipFillAndPowerUpAnimation() const { return _delayBetweenPipFillAndPowerUpAnimation; }
    float delayBetweenRackupAndScoreIncrementAnimation() const { return _delayBetweenRackupAndScoreIncrementAnimation; }
    float delayBetweenLastPipFillAndFinishIncrementAnimation() const {
        return _delayBetweenLastPipFillAndFinishIncrementAnimation;
    }
    float delayBetweenPipFillFinishAndWinnerAnimation() const { return _delayBetweenPipFillFinishAndWinnerAnimation; }
    float playerCelebrationMedalDuration() const { return _playerCelebrationMedalDuration; }
    float opponentCelebrationMedalDuration() const { return _opponentCelebrationMedalDuration; }
    float playerCelebrationMedalAppearSFXDelay() const { return _playerCelebrationMedalAppearSFXDelay; }
    float playerCelebrationMedalMoveSFXDelay() const { return _playerCelebrationMedalMoveSFXDelay; }
    float playerCelebrationMedalLandSFXDelay() const { return _playerCelebrationMedalLandSFXDelay; }

    float _sequenceStartDelay = 0.5f;
    float _delayBetweenPipFillAnimation = 0.5f;
    // Added once, ahead of the fourth pip: with the defaults that pip waits 0.5 + 1.0 = 1.5
    // seconds after the third pip's steps.
    float _delayAdditionalAfterThirdFillAnimation = 1.0f;
    float _delayBetweenPipFillAndRackupAnimation = 0.25f;
    // Counted from the rack-up step, because the running time has already moved past the pip fill
    // when this is added. The same holds for the power-up animation delay below, which by default
    // lands together with the score increment.
    float _delayBetweenPipFillAndPowerUpSFX = 0.05f;
    float _delayBetweenPipFillAndPowerUpAnimation = 0.25f;
    float _delayBetweenRackupAndScoreIncrementAnimation = 0.25f;
    float _delayBetweenLastPipFillAndFinishIncrementAnimation = 0.5f;
    float _delayBetweenPipFillFinishAndWinnerAnimation = 0.25f;
    // How long the score finish waits for the allies' medal; the opponents' medal holds it up for
    // much less.
    float _playerCelebrationMedalDuration = 4.05f;
    float _opponentCelebrationMedalDuration = 0.5f;
    // This and the two delays below all count from the start of the celebration step, not from one
    // another: 0.2, 2.43 and 2.83 seconds, inside the 4.05 of the medal.
    float _playerCelebrationMedalAppearSFXDelay = 0.2f;
    float _playerCelebrationMedalMoveSFXDelay = 2.43f;
    float _playerCelebrationMedalLandSFXDelay = 2.83f;
};
