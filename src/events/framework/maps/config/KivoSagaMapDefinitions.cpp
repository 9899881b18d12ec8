#include "events/framework/maps/config/KivoSagaMapDefinitions.h"

#include "engine/scene/Template.h"
#include "events/framework/hub/spacing/KivoPlayfieldSpacingValues.h"

REFLECT(KivoSagaMapDefinitions) {
    using C = KivoSagaMapDefinitions;
    r.Field("defaultNodeFontSize", &C::defaultNodeFontSize);
    r.Field("reducedNodeFontSize", &C::reducedNodeFontSize);
    r.Field("reducedNodeFontSizeLevelStart", &C::reducedNodeFontSizeLevelStart);
    r.Field("nodeButton", &C::nodeButton);
    r.Field("nodeButtonBadge", &C::nodeButtonBadge);
    r.Field("nodeButtonDecoration", &C::nodeButtonDecoration);
    r.Field("nodeMarkerPrefab", &C::nodeMarkerPrefab);
    r.Field("sagaMapBlockerPrefab", &C::sagaMapBlockerPrefab);
    r.Field("playfieldSpacingValues", &C::playfieldSpacingValues);
    r.Field("orthgraphicCameraSizingConstant", &C::orthgraphicCameraSizingConstant);
    r.Field("blockerLevelsDistance", &C::blockerLevelsDistance);
    r.Field("blockerExclusionMode", &C::blockerExclusionMode);
    r.Field("excludedBlockerLevels", &C::excludedBlockerLevels);
}

int KivoSagaMapDefinitions::GetBlockerLevelsDistance() const {
    // TODO(weekly): the weekly events manager's currentBlockerLevelDistance, when the feature is available and it is
    // not 0
    return blockerLevelsDistance;
}

std::vector<BlockerExcludeRange> KivoSagaMapDefinitions::GetBlockerExcludeLevels() const {
    // TODO(weekly): the weekly events manager's currentBlockerExcludeRanges, when the feature is available and they are
    // not empty
    return excludedBlockerLevels;
}
