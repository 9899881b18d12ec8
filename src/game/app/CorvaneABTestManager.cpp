/*
 * Finds the framework's A/B test manager and casts it, giving an empty Ref when the cast fails.
 */
#include "game/app/CorvaneABTestManager.h"

#include "engine/scene/Reflect.h"

REFLECT(CorvaneABTestManager) {}

Ref<CorvaneABTestManager> CorvaneABTestManager::gameInstance() {
    Ref<KivoABTestManager> tests = KivoABTestManager::instance();
    return Ref<CorvaneABTestManager>(dynamic_cast<CorvaneABTestManager*>(tests.get()));
}
