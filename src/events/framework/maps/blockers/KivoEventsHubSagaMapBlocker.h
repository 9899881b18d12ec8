#pragma once
#include "engine/base/Shared.h"
#include "events/framework/maps/blockers/KivoSagaMapBlockerBase.h"

class KivoEventsHubSagaMapConfigData;
class KivoEventsHubSagaMapLevelNode;

/// The barrier over a blocked level of an events-hub map; its break makes it whole before calling
/// back, and the event types' own blockers may take their look from the map's configuration.
class KivoEventsHubSagaMapBlocker : public KivoSagaMapBlockerBase {
    CORVANE_OBJECT(KivoEventsHubSagaMapBlocker, KivoSagaMapBlockerBase)
  public:
    void SetBlockedNode(KivoEventsHubSagaMapLevelNode* node) { OnSegmentUpdated(node); }
    virtual void UpdateBlockerFromConfig(const Shared<KivoEventsHubSagaMapConfigData>& config) {}
    /// Stands over the node, or hides without one.
    virtual void OnSegmentUpdated(KivoEventsHubSagaMapLevelNode* blockedNode);

  protected:
    bool CallsBackBeforeReset() const override { return false; }
};
