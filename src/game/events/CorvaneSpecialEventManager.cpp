/*
 * Registers the event collection without fields, as it adds none to its base.
 */
#include "game/events/CorvaneSpecialEventManager.h"

REFLECT(CorvaneSpecialEventManager) {}
