#pragma once
#include "events/framework/maps/scroller/KivoSagaMapPathSegmentBase.h"

/// An events-hub map's stretch of path from one level's node to the next; it may keep the unfilled
/// path drawn under the filled one.
class KivoEventsHubSagaMapPathSegment : public KivoSagaMapPathSegmentBase {
    CORVANE_OBJECT(KivoEventsHubSagaMapPathSegment, KivoSagaMapPathSegmentBase)
  public:
    /// The unfilled path stays drawn under the filled one.
    bool keepLockedPathEnabled = false;

  protected:
    bool KeepsLockedPath() const override { return keepLockedPathEnabled; }
};
