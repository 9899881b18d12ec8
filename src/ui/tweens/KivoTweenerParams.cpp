/*
 * Registers the tween timing fields with reflection under the names duration, delay and easing.
 */
#include "ui/tweens/KivoTweenerParams.h"

#include "engine/scene/Reflect.h"

REFLECT(KivoTweenerParams) {
    r.Field("duration", &KivoTweenerParams::duration);
    r.Field("delay", &KivoTweenerParams::delay);
    r.Field("easing", &KivoTweenerParams::easing);
}
