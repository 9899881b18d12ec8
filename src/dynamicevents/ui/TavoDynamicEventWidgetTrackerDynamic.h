/*
 * Declares the tracker that owns one location's widget through weak handles and recreates it on
 * demand. The interactable flag outlives each widget, while the other widget state goes with it.
 */
#pragma once
#include <string>

#include "dynamicevents/TavoIDynamicEventWidgetTracker.h"
#include "engine/base/Ref.h"

class Transform;

/// Makes its location's widget from the event's template under its parent, one at a time.
class TavoDynamicEventWidgetTrackerDynamic : public TavoIDynamicEventWidgetTracker,
                                             public TavoIWidgetTrackerToggleable {
  public:
    std::string locationStringKey;
    // Once this transform is gone, AssignDynamicEvent makes nothing and returns null.
    Ref<Transform> parent;
    Ref<TavoDynamicEventWidgetUI> widget;
    // Kept apart from the button so that it carries over to widgets made later.
    bool shouldBeInteractable = true;

    TavoDynamicEventWidgetTrackerDynamic(std::string locationKey, Transform* parent);
    ~TavoDynamicEventWidgetTrackerDynamic() override;

    bool HasDynamicEvent() override { return static_cast<bool>(widget); }
    void DoUpdate(KivoTimeVals timeVals) override;
    TavoDynamicEventWidgetUI* AssignDynamicEvent(TavoIDynamicEventInstance* instance) override;
    void Subscribe() override;
    void Unsubscribe() override;
    std::string GetLocationStringKey() override { return locationStringKey; }
    void Clear() override;
    void SetVisibility(bool show) override;
    void SetInteractable(bool interactable) override;
};
