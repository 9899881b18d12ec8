#pragma once
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "util/containers/KivoWeightedList.h"

class Template;

/// The side of the map a piece's path runs towards; each side has props of its own.
enum class KivoSagaMapSegmentType { NONE = -1, Left = 0, Right = 1 };
ENUM_NAMES(KivoSagaMapSegmentType, NONE, Left, Right)

/// Kinds of prop zone within one group.
enum class KivoSagaMapPropsZoneType { ZoneA, ZoneB, ZoneC, ZoneD, ZoneE, ZoneF, ZoneG, ZoneH };
ENUM_NAMES(KivoSagaMapPropsZoneType, ZoneA, ZoneB, ZoneC, ZoneD, ZoneE, ZoneF, ZoneG, ZoneH)

/// A prop-zone template with its chance.
class KivoWeightedSagaMapPropsZone : public KivoIWeightedItem {
    CORVANE_STRUCT(KivoWeightedSagaMapPropsZone)
  public:
    /// Its root carries a KivoSagaMapPropsZone.
    Shared<Template> zone;
    int _weight = 1;

    int weight() const override { return _weight; }
    operator const Shared<Template>&() const { return zone; }
    bool operator==(const KivoWeightedSagaMapPropsZone& o) const { return zone == o.zone && _weight == o._weight; }
};

using KivoSagaMapPropsZoneWeightedList = KivoWeightedList<KivoWeightedSagaMapPropsZone>;

/// The zone templates one kind of zone draws from.
struct KivoSagaMapPropsZoneTypeDefinition {
    CORVANE_STRUCT(KivoSagaMapPropsZoneTypeDefinition)
  public:
    KivoSagaMapPropsZoneType zoneType = KivoSagaMapPropsZoneType::ZoneA;
    KivoSagaMapPropsZoneWeightedList zonePrefabs;

    std::vector<KivoWeightedSagaMapPropsZone> zonePrefabEntries() const { return zonePrefabs.list; }
    void setZonePrefabEntries(std::vector<KivoWeightedSagaMapPropsZone> entries) {
        zonePrefabs.list = std::move(entries);
    }
};

/// The props of one side of a stretch of levels.
class KivoSagaMapPropsSet : public DataAsset {
    CORVANE_OBJECT(KivoSagaMapPropsSet, DataAsset)
  public:
    std::vector<KivoSagaMapPropsZoneTypeDefinition> zoneDefinitions;

    Shared<Template> GetZoneObjectForZoneType(KivoSagaMapPropsZoneType zoneType, int seed, int sectionIndex) const;
    /// The same seed and section always pick the same entry; sections 2k - 1 and 2k share a seed.
    static Shared<Template> GetRandomZoneObjectForSet(const KivoSagaMapPropsZoneTypeDefinition& definition, int seed,
                                                      int sectionIndex);
};

/// The two sides' sets from one level index of each loop on.
class KivoSagaMapPropsSetLevelRange : public DataAsset {
    CORVANE_OBJECT(KivoSagaMapPropsSetLevelRange, DataAsset)
  public:
    Shared<KivoSagaMapPropsSet> leftPropsSet;
    Shared<KivoSagaMapPropsSet> rightPropsSet;
    int startLevelIndex = 0;

    Shared<KivoSagaMapPropsSet> GetPropsSetForSegmentType(KivoSagaMapSegmentType segmentType) const;
};

/// Which props stand beside which stretch of an events-hub map.
class KivoSagaMapPropsDefinitions : public DataAsset {
    CORVANE_OBJECT(KivoSagaMapPropsDefinitions, DataAsset)
  public:
    /// For the piece starting at level index 1.
    Shared<KivoSagaMapPropsSetLevelRange> firstLevelPropSet;
    /// Ordered by start level index; at least one.
    std::vector<Shared<KivoSagaMapPropsSetLevelRange>> levelRangePropsSets;
    /// For the map's ending piece, the one holding the node index one past the last level.
    Shared<KivoSagaMapPropsSetLevelRange> lastLevelPropSet;
    int loopLevelIndex = 30;
    int nodesPerElement = 3;

    Shared<KivoSagaMapPropsSetLevelRange> GetPropsSetForLevelIndex(int levelIndex, int numberOfLevels) const;
    Shared<Template> GetZoneObjectForZoneType(KivoSagaMapSegmentType segmentType, KivoSagaMapPropsZoneType zoneType,
                                              int seed, int sectionIndex, int firstLevelIndex,
                                              int numberOfLevels) const;
};
