/*
 * Registers CorvaneAchievement for reflection, adding no fields of its own.
 */
#include "game/goals/CorvaneAchievement.h"

REFLECT(CorvaneAchievement) {}
