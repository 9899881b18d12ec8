#pragma once
#include "dynamicevents/TavoDynamicEventCollectionManager.h"

/// The game's dynamic-event collection; the game registers no event type with it.
class CorvaneSpecialEventManager : public TavoDynamicEventCollectionManager {
    CORVANE_OBJECT(CorvaneSpecialEventManager, TavoDynamicEventCollectionManager)
  protected:
    void OnCreated() override { TavoDynamicEventCollectionManager::OnCreated(); }
};
