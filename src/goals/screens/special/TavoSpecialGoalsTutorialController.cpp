/*
 * Registers both tutorial types for reflection; neither binds fields here.
 */
#include "goals/screens/special/TavoSpecialGoalsTutorialController.h"

#include "engine/scene/Reflect.h"

REFLECT(TavoSpecialGoalsTutorialElements) {}
REFLECT(TavoSpecialGoalsTutorialController) {}
