/*
 * Binds the two online prefab fields to their names for reflection, so a data asset can fill them.
 */
#include "online/TavoOnlineLazyLoadingDefinitions.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"

REFLECT(TavoOnlineLazyLoadingDefinitions) {
    using D = TavoOnlineLazyLoadingDefinitions;
    r.Field("onlineAvatarSelectorControllerPrefab", &D::onlineAvatarSelectorControllerPrefab);
    r.Field("onlineConsentTesselPrefab", &D::onlineConsentTesselPrefab);
}
