/*
 * Keeps at most one event widget under a parent transform and replaces it when the event or its
 * occurrence changes. AssignDynamicEvent makes the widget, DoUpdate ticks it and Clear destroys
 * it, all through one Ref that reads as empty once the widget is gone. The collection manager
 * lists trackers by plain pointer, which is why the destructor takes this one off that list.
 */
#include "dynamicevents/ui/TavoDynamicEventWidgetTrackerDynamic.h"

#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "dynamicevents/TavoIDynamicEventInstance.h"
#include "dynamicevents/ui/TavoDynamicEventWidgetUI.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "ui/widgets/buttons/KivoButton.h"

TavoDynamicEventWidgetTrackerDynamic::TavoDynamicEventWidgetTrackerDynamic(std::string locationKey,
                                                                           Transform* argParent)
    : locationStringKey(std::move(locationKey)), parent(argParent) {}

TavoDynamicEventWidgetTrackerDynamic::~TavoDynamicEventWidgetTrackerDynamic() {
    // The collection must never keep a tracker that is gone.
    if (Ref<TavoDynamicEventCollectionManager> collection = TavoDynamicEventCollectionManager::instance())
        std::erase(collection->activeWidgetTrackers, static_cast<TavoIDynamicEventWidgetTracker*>(this));
}

// Both asked every frame: the widget's handle is checked once a call.
void TavoDynamicEventWidgetTrackerDynamic::DoUpdate(KivoTimeVals timeVals) {
    if (TavoDynamicEventWidgetUI* shown = widget.get()) shown->DoUpdate(timeVals);
}

TavoDynamicEventWidgetUI* TavoDynamicEventWidgetTrackerDynamic::AssignDynamicEvent(
    TavoIDynamicEventInstance* instance) {
    // A null event leaves the widget now shown in place; only Clear or another event removes it.
    if (!instance) return nullptr;
    if (TavoDynamicEventWidgetUI* shown = widget.get()) {
        // The pointer alone is not enough: the same address with serial 6 after serial 5 is a new
        // occurrence and gets a new widget.
        if (shown->eventInstance == instance && shown->eventSerial == instance->occurrenceSerial()) return shown;
        Clear();
    }
    // The old widget is already gone here, so an event that yields no template leaves the location
    // empty.
    Shared<Template> prefab = instance->TryGetPrefabToInstantiate(*this);
    if (!prefab) return nullptr;
    Clear();
    if (!parent) return nullptr;
    Node* copy = Instantiate(prefab, &parent->node());
    TavoDynamicEventWidgetUI* made = copy ? copy->GetComponent<TavoDynamicEventWidgetUI>() : nullptr;
    // A template whose node lacks the widget component is destroyed again, or its copy would stay
    // under the parent with nothing tracking it.
    if (!made) {
        if (copy) ::Destroy(copy);
        return nullptr;
    }
    widget = made;
    made->Init(instance);
    // SetInteractable may have been called before this widget existed, so the remembered flag is
    // applied now.
    if (made->button) made->button->setInteractable(shouldBeInteractable);
    return made;
}

void TavoDynamicEventWidgetTrackerDynamic::Subscribe() {
    if (Ref<TavoDynamicEventCollectionManager> collection = TavoDynamicEventCollectionManager::instance())
        collection->SubscribeTracker(this);
}

void TavoDynamicEventWidgetTrackerDynamic::Unsubscribe() {
    if (Ref<TavoDynamicEventCollectionManager> collection = TavoDynamicEventCollectionManager::instance())
        collection->UnsubscribeTracker(this);
}

void TavoDynamicEventWidgetTrackerDynamic::Clear() {
    // Destroys the whole node, not just the component; the reset then makes HasDynamicEvent false
    // at once.
    if (widget) ::Destroy(&widget->node());
    widget.reset();
}

void TavoDynamicEventWidgetTrackerDynamic::SetVisibility(bool show) {
    // Acts on the present widget alone: unlike the interactable flag, visibility is not kept for
    // the next one.
    if (widget) widget->node().SetActive(show);
}

void TavoDynamicEventWidgetTrackerDynamic::SetInteractable(bool interactable) {
    shouldBeInteractable = interactable;
    if (widget && widget->button) widget->button->setInteractable(interactable);
}
