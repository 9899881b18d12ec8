/*
 * Supplies a weekly map's templates and sizes from reflected fields, and decides where its blocker
 * rules come from. Both getters ask the weekly events manager first and fall back on the asset's
 * own fields, so their results can change with the current event and should not be taken as fixed.
 */
#include "events/framework/maps/config/KivoSagaMapDefinitions.h"

#include "engine/scene/Template.h"
#include "events/framework/hub/spacing/KivoPlayfieldSpacingValues.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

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
    // Availability is tested before the manager is used. A distance of 0 means the event sets
    // none: with 15 in the asset, an event value of 20 gives 20 and an event value of 0 gives 15.
    if (KivoWeeklyEventsManager::IsFeatureAvailable())
        if (const int distance = KivoWeeklyEventsManager::instance()->currentBlockerLevelDistance; distance != 0)
            return distance;
    return blockerLevelsDistance;
}

std::vector<BlockerExcludeRange> KivoSagaMapDefinitions::GetBlockerExcludeLevels() const {
    // A non-empty event list replaces the asset's ranges entirely; the two are not merged. The
    // caller gets a copy, so changing it affects neither source.
    if (KivoWeeklyEventsManager::IsFeatureAvailable())
        if (const auto& ranges = KivoWeeklyEventsManager::instance()->currentBlockerExcludeRanges; !ranges.empty())
            return ranges;
    return excludedBlockerLevels;
}
