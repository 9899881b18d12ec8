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

    static Ref<KivoSagaMapPropsZone> FetchPooledObjectForPrefab(Transform* parent, const Shared<Template>& prefab);
    static Shared<KivoSagaMapPropsZonePool> GetPoolForPrefab(Transform* parent, const Shared<Template>& prefab);
    static Shared<KivoSagaMapPropsZonePool> CreatePropsObjectPoolForPrefab(Transform* parent,
                                                                           const Shared<Template>& prefab);

    struct PoolEntry {
        Shared<Template> prefab;  // keeps the key alive
        Shared<KivoSagaMapPropsZonePool> pool;
    };
    /// Shared by every map for the whole run.
    static std::unordered_map<const Template*, PoolEntry>& propsObjectPoolTable();
    static Ref<Transform> propsPoolMasterContainer;
};
