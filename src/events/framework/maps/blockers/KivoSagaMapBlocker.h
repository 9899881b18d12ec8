#pragma once
#include "events/framework/maps/blockers/KivoSagaMapBlockerBase.h"

class KivoEventsHubSagaMapLevelNode;
class KivoSagaMapLevelNode;

/// The barrier over the blocked level of the weekly map: its break ends by calling back before it
/// stands whole again.
class KivoSagaMapBlocker : public KivoSagaMapBlockerBase {
    CORVANE_OBJECT(KivoSagaMapBlocker, KivoSagaMapBlockerBase)
  public:
    void SetBlockedNode(KivoSagaMapLevelNode* node) { OnSegmentUpdated(node); }
    void SetBlockedNode(KivoEventsHubSagaMapLevelNode* node) { OnSegmentUpdated(node); }
    void OnSegmentUpdated(KivoSagaMapLevelNode* blockedNode);
    void OnSegmentUpdated(KivoEventsHubSagaMapLevelNode* blockedNode);

  protected:
    bool CallsBackBeforeReset() const override { return true; }
};
