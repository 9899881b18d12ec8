#pragma once

/// Marks an event's own screen (an event map): a launch link that would open the hub over it is
/// refused.
class KivoIEventsHubEventView {
  public:
    virtual ~KivoIEventsHubEventView() = default;
};
