/*
 * Gives the two test managers their reflection definitions, with empty bodies.
 */
#include "DailyTestSupport.h"

#include "engine/scene/Reflect.h"

REFLECT(DailyTestManager) {}
REFLECT(DailyTestGameManager) {}
