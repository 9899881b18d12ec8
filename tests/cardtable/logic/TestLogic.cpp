/*
 * Registers the two test classes for reflection, each with an empty body.
 */
#include "TestLogic.h"

#include "engine/scene/Reflect.h"

REFLECT(TestLogic) {}
REFLECT(TestPlayfield) {}
