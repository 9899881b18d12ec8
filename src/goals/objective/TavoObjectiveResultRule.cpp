/*
 * Registers the result rule for reflection, with no fields.
 */
#include "goals/objective/TavoObjectiveResultRule.h"

#include "engine/scene/Reflect.h"

REFLECT(TavoObjectiveResultRule) {}
