#include "game/app/CorvaneToastManager.h"

#include "engine/scene/Reflect.h"
#include "game/app/CorvaneGameManager.h"

REFLECT(CorvaneToastManager) {}

CorvaneGameManager* CorvaneToastManager::gm() { return CorvaneGameManager::AsGM(); }
