/*
 * Fixes the end of a granted boost once, at construction, and forwards its key and widget template
 * lookups to the shared definition.
 */
#include "goals/boosts/TavoActiveBoost.h"

#include "core/time/KivoDateTime.h"
#include "engine/scene/Template.h"
#include "goals/boosts/TavoBoostDefinition.h"
#include "goals/boosts/TavoBoostWidgetTrackers.h"

TavoActiveBoost::TavoActiveBoost(Shared<TavoBoostDefinition> argDefinition, const DateTime& overrideExpirationTime)
    : definition(std::move(argDefinition)) {
    // Reads the member, since argDefinition has been moved from, and needs it non-null. With 30
    // minutes at 10:00 the end is 10:30; an override of 10:12 is kept as it is.
    expirationTime = overrideExpirationTime == DateTime::MinValue ? KivoDateTime::Now() + definition->duration()
                                                                  : overrideExpirationTime;
}

const std::string& TavoActiveBoost::boostTypeKey() const { return definition->boostTypeKey; }

Shared<Template> TavoActiveBoost::TryGetPlayMenuPrefabToInstantiate(const KivoLayout& layout) const {
    return definition->GetPrefabForPlayMenuLayout(layout);
}

Shared<Template> TavoActiveBoost::TryGetPrefabToInstantiate(const TavoBoostWidgetTrackerDynamic& tracker) const {
    return definition->GetPrefabForLocationStringIfAny(tracker.locationStringKey);
}
