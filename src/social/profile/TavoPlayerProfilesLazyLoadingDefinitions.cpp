/*
 * Ties four references of the profile feature to the field names they are registered under; a
 * changed name no longer matches data stored under the old one.
 */
#include "social/profile/TavoPlayerProfilesLazyLoadingDefinitions.h"

REFLECT(TavoPlayerProfilesLazyLoadingDefinitions) {
    using D = TavoPlayerProfilesLazyLoadingDefinitions;
    r.Field("customizationsPageController", &D::customizationsPageController);
    r.Field("profilePageController", &D::profilePageController);
    r.Field("progressionBarWithProfilePrefab", &D::progressionBarWithProfilePrefab);
    r.Field("reportCardHighlightsController", &D::reportCardHighlightsController);
}
