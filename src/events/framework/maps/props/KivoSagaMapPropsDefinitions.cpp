/*
 * Chooses the prop-zone template for a map piece by narrowing in steps: the piece's first level
 * picks a level range, its side picks one of the range's two sets, and the zone type picks a
 * weighted list from which a seeded draw takes one entry. A step that finds nothing ends the
 * search with null. The lookups store nothing, so the same data and arguments lead to the same
 * template.
 */
#include "events/framework/maps/props/KivoSagaMapPropsDefinitions.h"

#include "engine/scene/Template.h"

REFLECT_STRUCT(KivoWeightedSagaMapPropsZone) {
    r.Field("zone", &KivoWeightedSagaMapPropsZone::zone);
    r.Field("_weight", &KivoWeightedSagaMapPropsZone::_weight);
}

REFLECT_STRUCT(KivoSagaMapPropsZoneTypeDefinition) {
    r.Field("zoneType", &KivoSagaMapPropsZoneTypeDefinition::zoneType);
    r.Property("zonePrefabs", &KivoSagaMapPropsZoneTypeDefinition::zonePrefabEntries,
               &KivoSagaMapPropsZoneTypeDefinition::setZonePrefabEntries);
}

REFLECT(KivoSagaMapPropsSet) { r.Field("zoneDefinitions", &KivoSagaMapPropsSet::zoneDefinitions); }

REFLECT(KivoSagaMapPropsSetLevelRange) {
    r.Field("leftPropsSet", &KivoSagaMapPropsSetLevelRange::leftPropsSet);
    r.Field("rightPropsSet", &KivoSagaMapPropsSetLevelRange::rightPropsSet);
    r.Field("startLevelIndex", &KivoSagaMapPropsSetLevelRange::startLevelIndex);
}

REFLECT(KivoSagaMapPropsDefinitions) {
    r.Field("firstLevelPropSet", &KivoSagaMapPropsDefinitions::firstLevelPropSet);
    r.Field("levelRangePropsSets", &KivoSagaMapPropsDefinitions::levelRangePropsSets);
    r.Field("lastLevelPropSet", &KivoSagaMapPropsDefinitions::lastLevelPropSet);
    r.Field("loopLevelIndex", &KivoSagaMapPropsDefinitions::loopLevelIndex);
    r.Field("nodesPerElement", &KivoSagaMapPropsDefinitions::nodesPerElement);
    r.Check([](const KivoSagaMapPropsDefinitions& d, auto& problems) {
        if (d.levelRangePropsSets.empty()) problems.push_back("levelRangePropsSets needs at least one range");
        if (d.nodesPerElement < 1) problems.push_back("nodesPerElement must be at least 1");
        // 0 is allowed: GetPropsSetForLevelIndex then uses the level index without wrapping it.
        if (d.loopLevelIndex < 0) problems.push_back("loopLevelIndex must not be negative");
    });
}

Shared<KivoSagaMapPropsSet> KivoSagaMapPropsSetLevelRange::GetPropsSetForSegmentType(
    KivoSagaMapSegmentType segmentType) const {
    switch (segmentType) {
        case KivoSagaMapSegmentType::Right:
            return rightPropsSet;
        case KivoSagaMapSegmentType::Left:
            return leftPropsSet;
        default:
            return nullptr;
    }
}

Shared<Template> KivoSagaMapPropsSet::GetZoneObjectForZoneType(KivoSagaMapPropsZoneType zoneType, int seed,
                                                               int sectionIndex) const {
    // The first definition of a type wins; a later one of the same type is not reached.
    for (const KivoSagaMapPropsZoneTypeDefinition& d : zoneDefinitions)
        if (d.zoneType == zoneType) return GetRandomZoneObjectForSet(d, seed, sectionIndex);
    return nullptr;
}

Shared<Template> KivoSagaMapPropsSet::GetRandomZoneObjectForSet(const KivoSagaMapPropsZoneTypeDefinition& definition,
                                                                int seed, int sectionIndex) {
    if (definition.zonePrefabs.Count() == 0) return nullptr;
    // Pairs the sections: with seed 10, sections 1 and 2 give 11, 3 and 4 give 12, and section 0
    // alone gives 10.
    int pickSeed = seed + sectionIndex / 2 + sectionIndex % 2;
    return definition.zonePrefabs.GetRandomItem(pickSeed, nullptr, false).zone;
}

Shared<KivoSagaMapPropsSetLevelRange> KivoSagaMapPropsDefinitions::GetPropsSetForLevelIndex(int levelIndex,
                                                                                            int numberOfLevels) const {
    // Tested before the ending piece, so on a map of a single piece the opening set wins if there
    // is one.
    if (levelIndex == 1 && firstLevelPropSet) return firstLevelPropSet;
    // The right side is the first index of the piece holding the last level. With 3 nodes per
    // piece and 11 levels it is 11 - 10 % 3 = 10; 12 levels also give 10, and 13 give 13.
    if (numberOfLevels >= 1 && nodesPerElement > 0 &&
        levelIndex == numberOfLevels - ((numberOfLevels - 1) % nodesPerElement))
        return lastLevelPropSet;
    if (levelRangePropsSets.empty()) return nullptr;
    // The ranges repeat every loopLevelIndex levels: with 30, level 45 is looked up as 15 and
    // level 30 as 0.
    int r = loopLevelIndex == 0 ? levelIndex : levelIndex % loopLevelIndex;
    // Takes the range just before the first one that starts later, which relies on ascending
    // starts. With starts 0, 10 and 20, index 15 stops at 20 and returns the range of 10; index 25
    // finds none later and gets the last range.
    for (size_t i = 0; i + 1 < levelRangePropsSets.size(); ++i) {
        const auto& next = levelRangePropsSets[i + 1];
        if (next && next->startLevelIndex > r) return levelRangePropsSets[i];
    }
    return levelRangePropsSets.back();
}

Shared<Template> KivoSagaMapPropsDefinitions::GetZoneObjectForZoneType(KivoSagaMapSegmentType segmentType,
                                                                       KivoSagaMapPropsZoneType zoneType, int seed,
                                                                       int sectionIndex, int firstLevelIndex,
                                                                       int numberOfLevels) const {
    Shared<KivoSagaMapPropsSetLevelRange> range = GetPropsSetForLevelIndex(firstLevelIndex, numberOfLevels);
    if (!range) return nullptr;
    Shared<KivoSagaMapPropsSet> set = range->GetPropsSetForSegmentType(segmentType);
    if (!set) return nullptr;
    return set->GetZoneObjectForZoneType(zoneType, seed, sectionIndex);
}
