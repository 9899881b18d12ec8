/*
 * Ties a screen layout to its event: Init stores what the screen works on and takes a shared hold
 * on the occurrence, and Dismiss destroys the layout's node.
 */
#include "dynamicevents/ui/TavoDynamicEventScreenElementBase.h"

#include "dynamicevents/TavoDynamicEventInstanceBase.h"
#include "dynamicevents/TavoDynamicEventManagerBase.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"

REFLECT(TavoDynamicEventScreenElementBase) {
    r.OwnNode(false);
    r.Field("entryPoint", &TavoDynamicEventScreenElementBase::entryPoint);
}

void TavoDynamicEventScreenElementBase::Init(TavoIDynamicEventManager* manager, TavoIDynamicEventInstance* instance,
                                             std::string_view argEntryPoint,
                                             TavoIDynamicEventScreenController* argController) {
    eventManager = manager;
    optionalEventInstance = instance;
    // Initialising again with the same instance keeps the hold already taken, even if the manager
    // has since dropped that instance. A null instance or a manager that is not a
    // TavoDynamicEventManagerCore leaves no hold, though optionalEventInstance still gets the raw
    // pointer.
    if (heldInstance_.get() != instance) {
        auto* core = dynamic_cast<TavoDynamicEventManagerCore*>(manager);
        heldInstance_ = core && instance ? Shared<TavoIDynamicEventInstance>(core->FindInstance(instance))
                                         : Shared<TavoIDynamicEventInstance>();
    }
    entryPoint = std::string(argEntryPoint);
    controller = argController;
}

void TavoDynamicEventScreenElementBase::Dismiss() { Destroy(&node()); }
