/*
 * Registers the locked and unlocked tints of the plain and souvenir node structs for reflection,
 * under the same two field names in both.
 */
#include "events/travel/map/KivoTravelEventsSagaMapConfigData.h"

REFLECT_STRUCT(TravelEventsBaseNodeConfigData) {
    using T = TravelEventsBaseNodeConfigData;
    r.Field("nodeBaseLockedColor", &T::nodeBaseLockedColor);
    r.Field("nodeBaseUnlockedColor", &T::nodeBaseUnlockedColor);
}

REFLECT_STRUCT(TravelSouvenirEventsBaseNodeConfigData) {
    using T = TravelSouvenirEventsBaseNodeConfigData;
    r.Field("nodeBaseLockedColor", &T::nodeBaseLockedColor);
    r.Field("nodeBaseUnlockedColor", &T::nodeBaseUnlockedColor);
}
