#pragma once
#include "core/app/KivoTimeVals.h"
#include "ui/widgets/cardlayer/TavoCardLayerHelpers.h"

class TavoDynamicEventWidgetUI;
class TavoIDynamicEventInstance;

/// A widget location that shows the event the collection picks for it.
class TavoIDynamicEventWidgetTracker : public TavoIWidgetTracker {
  public:
    virtual bool HasDynamicEvent() = 0;
    virtual void DoUpdate(KivoTimeVals timeVals) = 0;
    /// The widget shown for the event, or null when the location has none for it.
    virtual TavoDynamicEventWidgetUI* AssignDynamicEvent(TavoIDynamicEventInstance* instance) = 0;
};
