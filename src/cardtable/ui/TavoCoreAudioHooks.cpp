/*
 * Registers the layer's sounds and hook groups for reflection and finds a hook group by its class,
 * asking the framework when none of the layer's own groups fits.
 */
#include "cardtable/ui/TavoCoreAudioHooks.h"

REFLECT(TavoCoreAudioHooks) {
    r.Field("curtainTransitionOpen", &TavoCoreAudioHooks::curtainTransitionOpen);
    r.Field("curtainTransitionClose", &TavoCoreAudioHooks::curtainTransitionClose);
    r.Field("tooltipShown", &TavoCoreAudioHooks::tooltipShown);
    r.Field("leaguesAudioHooks", &TavoCoreAudioHooks::leaguesAudioHooks);
    r.Field("emoteAudioHooks", &TavoCoreAudioHooks::emoteAudioHooks);
    r.Field("onlineAudioHooks", &TavoCoreAudioHooks::onlineAudioHooks);
    r.Field("specialOpponentAudioHooks", &TavoCoreAudioHooks::specialOpponentAudioHooks);
    r.Field("playerProfileAudioHooks", &TavoCoreAudioHooks::playerProfileAudioHooks);
    r.Field("dailyChallengerAudioHooks", &TavoCoreAudioHooks::dailyChallengerAudioHooks);
}

std::shared_ptr<DataAsset> TavoCoreAudioHooks::GetSubHooksOf(const TypeInfo& type) const {
    // Unset groups are skipped. IsA also accepts a group of a derived class, so if two groups fit,
    // the one listed first wins.
    for (const Shared<DataAsset>* group :
         {&leaguesAudioHooks, &emoteAudioHooks, &onlineAudioHooks, &specialOpponentAudioHooks, &playerProfileAudioHooks,
          &dailyChallengerAudioHooks})
        if (*group && (*group)->typeInfo().IsA(type)) return group->std();
    return KivoCoreAudioHooks::GetSubHooksOf(type);
}
