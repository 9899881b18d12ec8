/*
 * Installs the game's Android notification service when the manager is created, initializing it
 * and storing it before the base class's OnCreated runs, and gives typed access to the shared
 * manager instance.
 */
#include "game/notifications/CorvaneNotificationManager.h"

#include "engine/scene/Reflect.h"

REFLECT(CorvaneNotificationManager) { r.OwnNode(false); }

CorvaneNotificationManager* CorvaneNotificationManager::gameInstance() {
    return dynamic_cast<CorvaneNotificationManager*>(KivoNotificationManager::instance().get());
}

void CorvaneNotificationManager::OnCreated() {
    auto service = std::make_unique<CorvaneAndroidNotificationService>();
    service->Initialize();
    localNotificationService = std::move(service);
    TavoNotificationManager::OnCreated();
}
