/*
 * Registers the table's pacing fields by name, pairing each string with a pointer to the member it
 * stands for. The entries follow the order of the declarations, and each string is spelled like
 * its member. Most fields are float times; the three easing fields hold an enum value instead.
 * Nothing is computed or checked here, so a value reaches the table as it was stored.
 */
#include "game/logic/CorvaneGameplayTimingParameters.h"

// The compiler checks the member pointers but not the strings. Renaming a member therefore stops
// the build here, while a changed string compiles and simply becomes a different key.
REFLECT(CorvaneGameplayTimingParameters) {
    using C = CorvaneGameplayTimingParameters;
    r.Field("defaultCardMoveTime", &C::defaultCardMoveTime);
    r.Field("botMoveDelay", &C::botMoveDelay);
    r.Field("moveToTrickTime", &C::moveToTrickTime);
    r.Field("lightUpTweenDuration", &C::lightUpTweenDuration);
    r.Field("lightUpTweenDelay", &C::lightUpTweenDelay);
    r.Field("cardHighlightingTweenType", &C::cardHighlightingTweenType);
    r.Field("moveToTrickTweenType", &C::moveToTrickTweenType);
    r.Field("showLastTrickAfterUndoDelay", &C::showLastTrickAfterUndoDelay);
    r.Field("handScrunchTime", &C::handScrunchTime);
    r.Field("hudFadeAnimDuration", &C::hudFadeAnimDuration);
    r.Field("hudFadeAnimEaseType", &C::hudFadeAnimEaseType);
    r.Field("botBidDelay", &C::botBidDelay);
    r.Field("delayBeforeBidCombining", &C::delayBeforeBidCombining);
    r.Field("delayBetweenTeamsBidCombining", &C::delayBetweenTeamsBidCombining);
    r.Field("delayBeforeDiscardStartFTUEDeal1", &C::delayBeforeDiscardStartFTUEDeal1);
    r.Field("delayBeforeDiscardStart", &C::delayBeforeDiscardStart);
    r.Field("delayBeforeTrumpDeclare", &C::delayBeforeTrumpDeclare);
    r.Field("delayBeforeTrumpDecal", &C::delayBeforeTrumpDecal);
    r.Field("trumpDecalTweenDuration", &C::trumpDecalTweenDuration);
    r.Field("delayBeforeRoundStartAfterRoundTwoBid", &C::delayBeforeRoundStartAfterRoundTwoBid);
    r.Field("bidShrinkDuration", &C::bidShrinkDuration);
    r.Field("bidPauseBeforeFlying", &C::bidPauseBeforeFlying);
    r.Field("bidFlyingDuration", &C::bidFlyingDuration);
    r.Field("humanPlayerBidNilAnimationExtraStartDelay", &C::humanPlayerBidNilAnimationExtraStartDelay);
    r.Field("defaultEmoteShowDuration", &C::defaultEmoteShowDuration);
    r.Field("roundCompleteEmoteExtraShowDuration", &C::roundCompleteEmoteExtraShowDuration);
    r.Field("trickTakenEmotesDelay", &C::trickTakenEmotesDelay);
}
