/*
 * Registers the abstract objective collection, which has no reflected fields itself.
 */
#include "events/framework/hub/definitions/KivoEventObjectiveScheduledCollectionBase.h"

REFLECT(KivoEventObjectiveScheduledCollectionBase) {}
