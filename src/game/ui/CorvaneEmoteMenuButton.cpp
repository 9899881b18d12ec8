/*
 * Registers the emote menu button for reflection with no fields of its own.
 */
#include "game/ui/CorvaneEmoteMenuButton.h"

#include "engine/scene/Reflect.h"

REFLECT(CorvaneEmoteMenuButton) {}
