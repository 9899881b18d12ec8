#include "dynamicevents/ui/TavoDynamicEventScreenElementBase.h"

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
    entryPoint = std::string(argEntryPoint);
    controller = argController;
}

void TavoDynamicEventScreenElementBase::Dismiss() { Destroy(&node()); }
