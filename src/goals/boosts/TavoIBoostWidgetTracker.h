#pragma once
#include <optional>
#include <string>

#include "ui/widgets/cardlayer/TavoCardLayerHelpers.h"

class DateTime;
class KivoLayout;
class TavoActiveBoost;

/// A screen location that shows a running boost, as the boost manager drives it.
class TavoIBoostWidgetTracker : public TavoIWidgetTracker {
  public:
    /// Offered a running boost; true when the tracker takes it.
    virtual bool TryAssignBoost(const TavoActiveBoost& boost) = 0;
    /// The boost's current expiry, once a frame.
    virtual void TryUpdateTimer(const DateTime& expirationTime) = 0;
    virtual void HandleScreenSizeChanged(const KivoLayout& layout) = 0;
    /// The key of the boost shown, none while it shows none.
    virtual std::optional<std::string> GetBoostType() = 0;
};
