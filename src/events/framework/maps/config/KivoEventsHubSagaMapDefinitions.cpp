/*
 * Binds the templates, number sizes and camera values of an events-hub map to named reflected
 * fields, so an asset can supply them in place of the defaults in the class.
 */
#include "events/framework/maps/config/KivoEventsHubSagaMapDefinitions.h"

#include "engine/scene/Template.h"
#include "events/framework/hub/spacing/KivoPlayfieldSpacingValues.h"

REFLECT(KivoEventsHubSagaMapDefinitions) {
    using C = KivoEventsHubSagaMapDefinitions;
    r.Field("defaultNodeFontSize", &C::defaultNodeFontSize);
    r.Field("reducedNodeFontSize", &C::reducedNodeFontSize);
    // The first level with the smaller size: with the defaults, GetNodeFontSize gives 12 for level
    // 999 and 9 for level 1000.
    r.Field("reducedNodeFontSizeLevelStart", &C::reducedNodeFontSizeLevelStart);
    r.Field("nodeButton", &C::nodeButton);
    r.Field("nodeButtonBadge", &C::nodeButtonBadge);
    r.Field("nodeButtonDecoration", &C::nodeButtonDecoration);
    r.Field("nodeButtonChallenge", &C::nodeButtonChallenge);
    r.Field("nodeTravelSouvenirBadge", &C::nodeTravelSouvenirBadge);
    r.Field("nodeMarkerPrefab", &C::nodeMarkerPrefab);
    r.Field("sagaMapBlockerPrefab", &C::sagaMapBlockerPrefab);
    r.Field("sagaMapCloudsPrefab", &C::sagaMapCloudsPrefab);
    r.Field("playfieldSpacingValues", &C::playfieldSpacingValues);
    r.Field("orthgraphicCameraSizingConstant", &C::orthgraphicCameraSizingConstant);
}
