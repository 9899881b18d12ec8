/*
 * Registers the fields of the two value types under their reflected names; a field added to either
 * type has to be listed here too before reflection can see it.
 */
#include "cardtable/ui/TavoCardGameValues.h"

REFLECT_STRUCT(TavoAnimationSequenceParameters) {
    r.Field("duration", &TavoAnimationSequenceParameters::duration);
    r.Field("delay", &TavoAnimationSequenceParameters::delay);
    r.Field("easing", &TavoAnimationSequenceParameters::easing);
}

REFLECT_STRUCT(TavoCrossPromoButtonAvatarConfig) {
    r.Field("avatarId", &TavoCrossPromoButtonAvatarConfig::avatarId);
    r.Field("analyticsName", &TavoCrossPromoButtonAvatarConfig::analyticsName);
    r.Field("avatarAssetBundleTypeID", &TavoCrossPromoButtonAvatarConfig::avatarAssetBundleTypeID);
    r.Field("text", &TavoCrossPromoButtonAvatarConfig::text);
}
