/*
 * Declares a reflected data asset made of plain public fields, each with an in-class default that
 * holds until something overwrites it. No field is checked against a range here, so code that
 * reads one must cope with zero.
 */
#pragma once
#include "engine/scene/DataAsset.h"
#include "ui/tweens/KivoTweenerBase.h"

/// The table's pacing: card flights, computer players' delays, the steps of the bidding
/// presentation. The values live in content; these are the fallbacks of a missing asset.
class CorvaneGameplayTimingParameters : public DataAsset {
    CORVANE_OBJECT(CorvaneGameplayTimingParameters, DataAsset)
  public:
    using Easing = KivoITweener::TweenEasing;

    float defaultCardMoveTime = 0.25f;
    float botMoveDelay = 0.25f;
    float moveToTrickTime = 0.35f;
    float lightUpTweenDuration = 0.2f;
    float lightUpTweenDelay = 0.0f;
    Easing cardHighlightingTweenType = Easing::CubeOut;
    Easing moveToTrickTweenType = Easing::QuadOut;
    float showLastTrickAfterUndoDelay = 0.5f;
    float handScrunchTime = 0.25f;
    float hudFadeAnimDuration = 0.5f;
    Easing hudFadeAnimEaseType = Easing::Linear;
    float botBidDelay = 0.1f;
    float delayBeforeBidCombining = 1.0f;
    float delayBetweenTeamsBidCombining = 0.5f;
    // Kept apart from the general wait below it, which is much longer by default: 3.25 against
    // 0.5.
    float delayBeforeDiscardStartFTUEDeal1 = 0.5f;
    float delayBeforeDiscardStart = 3.25f;
    float delayBeforeTrumpDeclare = 2.0f;
    float delayBeforeTrumpDecal = 0.25f;
    float trumpDecalTweenDuration = 1.0f;
    float delayBeforeRoundStartAfterRoundTwoBid = 0.5f;
    // Played one after another, the default shrink, pause and flight take 0.25 + 0.25 + 0.85 =
    // 1.35.
    float bidShrinkDuration = 0.25f;
    float bidPauseBeforeFlying = 0.25f;
    float bidFlyingDuration = 0.85f;
    float humanPlayerBidNilAnimationExtraStartDelay = 0.5f;
    float defaultEmoteShowDuration = 1.0f;
    float roundCompleteEmoteExtraShowDuration = 1.0f;
    float trickTakenEmotesDelay = 0.25f;
};
