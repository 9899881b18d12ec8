#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "util/containers/KivoPool.h"

class Node;
class KivoSagaMapPropsZone;

using KivoSagaMapPropsZonePool = KivoPool<Ref<KivoSagaMapPropsZone>>;

/// The root of a prop-zone template: a cluster of props arranged around its origin. Instances
/// live in a pool shared by every map and go back to it when their piece is renumbered.
class KivoSagaMapPropsZone : public Behaviour {
    CORVANE_OBJECT(KivoSagaMapPropsZone, Behaviour)
  public:
    /// Outlines the zone for authors; hidden in play.
    Ref<Node> guideObject;
    WeakShared<KivoSagaMapPropsZonePool> sourcePool;

    void SetSourcePool(const Shared<KivoSagaMapPropsZonePool>& pool) { sourcePool = pool; }
    /// Back to its pool; without one the instance goes.
    void ReturnToPool();
    void UpdatePropsZoneGuideObjectVisibility(bool visible);

  protected:
    void OnStart() override;
};
