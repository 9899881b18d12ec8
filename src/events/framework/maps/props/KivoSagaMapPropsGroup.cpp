/*
 * Puts prop zones beside a map piece and keeps the pools they come from. When a piece is
 * renumbered, the group gives back its old zones, asks the definitions for one template per zone
 * type, and fetches an instance of each from that template's pool. The pools sit in one static
 * table keyed by template address, with their waiting instances under one static master container,
 * so groups share both. A pool is made on the first request for its template and made again once
 * its container is gone. PrewarmPools fills the same pools ahead of time.
 */
#include "events/framework/maps/props/KivoSagaMapPropsGroup.h"

#include <memory>

#include "engine/base/StaticReset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

REFLECT(KivoSagaMapPropsGroup) {
    r.Field("segmentType", &KivoSagaMapPropsGroup::segmentType);
    r.Field("zoneTypes", &KivoSagaMapPropsGroup::zoneTypes);
}

// Parent of the pool containers. It is made with the first pool, and again by the next new pool
// once this reference has gone empty.
Ref<Transform> KivoSagaMapPropsGroup::propsPoolMasterContainer;

namespace {
std::unique_ptr<std::unordered_map<const Template*, KivoSagaMapPropsGroup::PoolEntry>> poolTable;
// Table and master container are dropped together, so no entry outlives the static state it was
// made with.
const StaticReset::Registration reset{[] {
    poolTable.reset();
    KivoSagaMapPropsGroup::propsPoolMasterContainer = {};
}};
}  // namespace

std::unordered_map<const Template*, KivoSagaMapPropsGroup::PoolEntry>& KivoSagaMapPropsGroup::propsObjectPoolTable() {
    // Made on first use, and again after a reset, so a reference to the table must not be kept
    // across one.
    if (!poolTable) poolTable = std::make_unique<std::unordered_map<const Template*, PoolEntry>>();
    return *poolTable;
}

void KivoSagaMapPropsGroup::OnSegmentIndexChanged(const Shared<KivoSagaMapPropsDefinitions>& definitions,
                                                  Transform* zoneParent, int seed, int segmentIndex,
                                                  int firstLevelIndex, int numberOfLevels) {
    // The old zones must go first: generating only appends to zoneObjects, so skipping this would
    // leave them standing among the new ones.
    ReturnZonesToPool();
    GenerateForSegmentIndex(definitions, zoneParent, seed, segmentIndex, firstLevelIndex, numberOfLevels);
}

void KivoSagaMapPropsGroup::GenerateForSegmentIndex(const Shared<KivoSagaMapPropsDefinitions>& definitions,
                                                    Transform* zoneParent, int seed, int segmentIndex,
                                                    int firstLevelIndex, int numberOfLevels) {
    if (segmentType == KivoSagaMapSegmentType::NONE || !definitions) return;
    for (KivoSagaMapPropsZoneType zoneType : zoneTypes) {
        Shared<Template> prefab = definitions->GetZoneObjectForZoneType(segmentType, zoneType, seed, segmentIndex,
                                                                        firstLevelIndex, numberOfLevels);
        // A zone type may have no template here. It is skipped, so zoneObjects can be shorter than
        // zoneTypes and their indices need not match.
        if (!prefab) continue;
        Ref<KivoSagaMapPropsZone> zone = FetchPooledObjectForPrefab(zoneParent, prefab);
        if (!zone) continue;
        // zoneParent only serves the making of pools; the zone itself hangs under this group. Its
        // local position is cleared because a reused instance may still have an old one.
        zone->transform().SetParent(&transform(), false);
        zone->transform().setLocalPosition(Vector3::zero());
        zoneObjects.push_back(zone);
    }
}

void KivoSagaMapPropsGroup::ReturnZonesToPool() {
    while (!zoneObjects.empty()) {
        Ref<KivoSagaMapPropsZone> zone = zoneObjects.front();
        // Taken off the list before it is returned, so the group no longer lists a zone that is
        // back in its pool. Empty references are simply dropped.
        zoneObjects.erase(zoneObjects.begin());
        if (zone) zone->ReturnToPool();
    }
}

void KivoSagaMapPropsGroup::PrewarmPools(const Shared<KivoSagaMapPropsDefinitions>& definitions, Transform* parent,
                                         int perTemplate) {
    // A perTemplate below 1 warms nothing at all, not even the first and last ranges, which ask
    // for one each.
    if (!definitions || perTemplate < 1) return;
    auto warm = [&](const Shared<KivoSagaMapPropsSetLevelRange>& range, int count) {
        if (!range) return;
        for (const Shared<KivoSagaMapPropsSet>& set : {range->leftPropsSet, range->rightPropsSet}) {
            if (!set) continue;
            for (const KivoSagaMapPropsZoneTypeDefinition& zone : set->zoneDefinitions)
                for (const KivoWeightedSagaMapPropsZone& entry : zone.zonePrefabs.list) {
                    if (!entry.zone) continue;
                    Shared<KivoSagaMapPropsZonePool> pool = GetPoolForPrefab(parent, entry.zone);
                    // The lookup comes after GetPoolForPrefab because that call may have just
                    // added or replaced the entry.
                    auto it = propsObjectPoolTable().find(entry.zone.get());
                    if (!pool || it == propsObjectPoolTable().end()) continue;
                    // Counts instances ever made, not those waiting, so a template listed in
                    // several sets is not multiplied. With perTemplate 4, a template warmed once
                    // for the first level lacks 3 here, and the next range that lists it lacks 0.
                    const int missing = count - *it->second.made;
                    if (missing > 0) pool->Prepopulate(missing);
                }
        }
    };
    // Only the piece of the first level and the one of the last show their own stretches.
    warm(definitions->firstLevelPropSet, 1);
    warm(definitions->lastLevelPropSet, 1);
    for (const Shared<KivoSagaMapPropsSetLevelRange>& range : definitions->levelRangePropsSets)
        warm(range, perTemplate);
}

void KivoSagaMapPropsGroup::UpdatePropsZoneGuideObjectVisibility(bool visible) {
    for (const Ref<KivoSagaMapPropsZone>& zone : zoneObjects)
        if (zone) zone->UpdatePropsZoneGuideObjectVisibility(visible);
}

Ref<KivoSagaMapPropsZone> KivoSagaMapPropsGroup::FetchPooledObjectForPrefab(Transform* parent,
                                                                            const Shared<Template>& prefab) {
    Shared<KivoSagaMapPropsZonePool> pool = GetPoolForPrefab(parent, prefab);
    if (!pool) return {};
    return pool->Fetch();
}

Shared<KivoSagaMapPropsZonePool> KivoSagaMapPropsGroup::GetPoolForPrefab(Transform* parent,
                                                                         const Shared<Template>& prefab) {
    if (!prefab) return nullptr;
    auto& table = propsObjectPoolTable();
    auto it = table.find(prefab.get());
    // An entry whose container is gone counts as missing, since its factory could no longer make
    // anything.
    if (it == table.end() || !it->second.container) return CreatePropsObjectPoolForPrefab(parent, prefab);
    return it->second.pool;
}

Shared<KivoSagaMapPropsZonePool> KivoSagaMapPropsGroup::CreatePropsObjectPoolForPrefab(Transform* parent,
                                                                                       const Shared<Template>& prefab) {
    // The prefab must not be null; GetPoolForPrefab checks that before it calls.
    Node* container = Node::Create("[Pool " + prefab->root().name() + "]");
    if (!propsPoolMasterContainer) {
        // Only the parent given when the master is made counts; later calls reuse the master
        // wherever it is.
        Node* master = Node::Create("[Props Pools]", parent ? &parent->node() : nullptr);
        propsPoolMasterContainer = Ref<Transform>(&master->transform());
    }
    container->SetParent(&propsPoolMasterContainer->node(), false);
    container->transform().setLocalPosition(Vector3::zero());
    Ref<Transform> containerRef(&container->transform());

    auto pool = MakeShared<KivoSagaMapPropsZonePool>();
    // The pool keeps the factory below, so a strong reference in it would be a cycle that keeps
    // the pool alive for good.
    WeakShared<KivoSagaMapPropsZonePool> weakPool(pool);
    Shared<Template> kept = prefab;
    Shared<int> count = MakeShared<int>(0);
    // The four callbacks, in order, make an instance, destroy it, ready it for use and put it
    // away.
    pool->Init(
        [containerRef, kept, weakPool, count]() -> Ref<KivoSagaMapPropsZone> {
            // A container that went with its map leaves nothing to make instances under.
            if (!containerRef) return {};
            Node* made = Instantiate(kept, &containerRef->node());
            if (!made) return {};
            ++*count;
            made->setName("[New]");
            // Stays inactive until fetched, so prewarmed instances do not show.
            made->SetActive(false);
            auto* zone = made->GetComponent<KivoSagaMapPropsZone>();
            if (!zone) {
                Destroy(made);
                return {};
            }
            if (Shared<KivoSagaMapPropsZonePool> p = weakPool.lock()) zone->SetSourcePool(p);
            return Ref<KivoSagaMapPropsZone>(zone);
        },
        [](Ref<KivoSagaMapPropsZone>& zone) {
            if (zone) Destroy(&zone->node());
        },
        [](Ref<KivoSagaMapPropsZone>& zone) {
            if (!zone) return;
            zone->node().setName("[Fetched]");
            zone->node().SetActive(true);
        },
        [containerRef](Ref<KivoSagaMapPropsZone>& zone) {
            if (!zone) return;
            zone->node().setName("[Pooled]");
            zone->node().SetActive(false);
            // Moves the zone out from under the piece that used it, so that it does not go away
            // with that piece.
            if (containerRef) zone->transform().SetParent(containerRef.get(), false);
        });
    // Overwrites a stale entry for the same template. The count is the one the factory raises,
    // which is how PrewarmPools sees instances made by later fetches too.
    propsObjectPoolTable()[prefab.get()] = PoolEntry{prefab, pool, count, containerRef};
    return pool;
}
