/*
 * Registers the garden's content types with the reflection system, pairing each stored field's
 * name with its member. Pictures are registered by their bundle definitions only; the resource
 * members that hold the loaded sprites are runtime state and stay out. The names are plain
 * strings, so renaming a member does not change them, and changing a string breaks the match with
 * content stored under the old one.
 */
#include "events/garden/KivoRoyalGardenEventDefinition.h"

#include "engine/render/Sprite.h"
#include "events/garden/KivoRoyalGardenAwardedCansConfig.h"

REFLECT(KivoRoyalGardenAwardedCansConfig) {
    using T = KivoRoyalGardenAwardedCansConfig;
    r.Field("startingWateringCans", &T::startingWateringCans);
    r.Field("defaultWateringCansAwardedPerDeal", &T::defaultWateringCansAwardedPerDeal);
}

REFLECT(KivoRoyalGardenEventAssets) {
    using T = KivoRoyalGardenEventAssets;
    r.Field("bushResourceDefinition", &T::bushResourceDefinition);
    r.Field("smallFlowerResourceDefinition", &T::smallFlowerResourceDefinition);
    r.Field("mediumFlowerResourceDefinition", &T::mediumFlowerResourceDefinition);
    r.Field("largeFlowerResourceDefinition", &T::largeFlowerResourceDefinition);
    r.Field("finishedBadgeResourceDefinition", &T::finishedBadgeResourceDefinition);
    r.Field("lockedOverlayResourceDefinition", &T::lockedOverlayResourceDefinition);
}

REFLECT_STRUCT(KivoRoyalGardenEventRewards) {
    // Registered as a struct because the event definition holds its rewards by value, while the
    // assets are a shared object of their own.
    r.Field("_hasBadgeReward", &KivoRoyalGardenEventRewards::_hasBadgeReward);
}

REFLECT(KivoRoyalGardenEventDefinition) {
    using T = KivoRoyalGardenEventDefinition;
    r.Field("_royalGardenEventAssets", &T::_royalGardenEventAssets);
    r.Field("_royalGardenEventRewards", &T::_royalGardenEventRewards);
    r.Field("badgeCollectionOnly", &T::badgeCollectionOnly);
}

REFLECT(KivoRoyalGardenEventDefinitionCollection) {
    using T = KivoRoyalGardenEventDefinitionCollection;
    // The order of this list carries meaning: the entry at position w - 1 stands in for week w.
    r.Field("eventDefinitions", &T::eventDefinitions);
    r.Field("sharedEventHubBackgroundResourceDefinition", &T::sharedEventHubBackgroundResourceDefinition);
    r.Field("_sharedEventHubTheme", &T::_sharedEventHubTheme);
    r.Field("_bronzePot", &T::_bronzePot);
    r.Field("_silverPot", &T::_silverPot);
    r.Field("_goldPot", &T::_goldPot);
}
