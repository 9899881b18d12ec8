#pragma once
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "events/framework/maps/props/KivoSagaMapPropsDefinitions.h"
#include "events/framework/maps/props/KivoSagaMapPropsZone.h"

class Node;
class Template;
class Transform;

/// The props beside one map piece: one zone instance per zone type, chosen again whenever the
/// piece is renumbered. Instances come from pools shared by all groups of all maps.
class KivoSagaMapPropsGroup : public Behaviour {
    CORVANE_OBJECT(KivoSagaMapPropsGroup, Behaviour)
  public:
    KivoSagaMapSegmentType segmentType = KivoSagaMapSegmentType::NONE;
    std::vector<KivoSagaMapPropsZoneType> zoneTypes{KivoSagaMapPropsZoneType::ZoneA, KivoSagaMapPropsZoneType::ZoneB};
    std::vector<Ref<KivoSagaMapPropsZone>> zoneObjects;

    void OnSegmentIndexChanged(const Shared<KivoSagaMapPropsDefinitions>& definitions, Transform* zoneParent, int seed,
                               int segmentIndex, int firstLevelIndex, int numberOfLevels);
    void GenerateForSegmentIndex(const Shared<KivoSagaMapPropsDefinitions>& definitions, Transform* zoneParent,
                                 int seed, int segmentIndex, int firstLevelIndex, int numberOfLevels);
    void UpdatePropsZoneGuideObjectVisibility(bool visible);
    /// Hands every zone back to its pool; a piece that leaves the strip holds none.
    void ReturnZonesToPool();

    /// Makes every zone template the definitions can pick ready in its pool, `perTemplate` of each
    /// (one of the first and last stretches' own), so that moving the strip makes none.
    static void PrewarmPools(const Shared<KivoSagaMapPropsDefinitions>& definitions, Transform* parent,
                             int perTemplate);

    static Ref<KivoSagaMapPropsZone> FetchPooledObjectForPrefab(Transform* parent, const Shared<Template>& prefab);
    static Shared<KivoSagaMapPropsZonePool> GetPoolForPrefab(Transform* parent, const Shared<Template>& prefab);
    static Shared<KivoSagaMapPropsZonePool> CreatePropsObjectPoolForPrefab(Transform* parent,
                                                                           const Shared<Template>& prefab);

    struct PoolEntry {
        Shared<Template> prefab;  // keeps the key alive
        Shared<KivoSagaMapPropsZonePool> pool;
        /// Instances the pool has made, wherever they are now.
        Shared<int> made;
        /// Where its instances wait; a pool whose container went with its map is made again.
        Ref<Transform> container;
    };
    /// Shared by every map for the whole run.
    static std::unordered_map<const Template*, PoolEntry>& propsObjectPoolTable();
    static Ref<Transform> propsPoolMasterContainer;
};
