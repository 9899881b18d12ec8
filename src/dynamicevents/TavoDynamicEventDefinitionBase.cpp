/*
 * Lists the definition's content fields for reflection and answers two questions from them:
 * whether the user's league tier locks the event, and which template a widget location gets.
 */
#include "dynamicevents/TavoDynamicEventDefinitionBase.h"

#include "engine/scene/Template.h"
#include "leagues/ladder/TavoLeaguesManager.h"

REFLECT_STRUCT(PrefabLocationPair) {
    r.Field("locationKey", &PrefabLocationPair::locationKey);
    r.Field("prefab", &PrefabLocationPair::prefab);
}

REFLECT(TavoDynamicEventDefinitionBase) {
    using D = TavoDynamicEventDefinitionBase;
    r.Field("eventId", &D::eventId);
    r.Field("minimumLeaguesTierRequirement", &D::minimumLeaguesTierRequirement);
    r.Field("titleText", &D::titleText);
    r.Field("prefabLocationPairs", &D::prefabLocationPairs);
    r.Field("resultsBannerController", &D::resultsBannerController);
}

bool TavoDynamicEventDefinitionBase::IsEventLockedForAppUser() const {
    if (!TavoLeaguesManager::IsLeaguesEnabled()) return false;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // Under the default requirement of 1, a user at tier 0 is locked out and one at tier 1 is not.
    // With no leagues manager the event counts as unlocked.
    return leagues && leagues->humanPlayerCurrentLeagueTier < minimumLeaguesTierRequirement;
}

Shared<Template> TavoDynamicEventDefinitionBase::GetPrefabForLocationStringIfAny(std::string_view locationKey) const {
    for (const PrefabLocationPair& pair : prefabLocationPairs)
        if (pair.locationKey == locationKey) return pair.prefab;
    return {};
}
