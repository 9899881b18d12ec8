/*
 * Registers the three state colours by name with the engine's reflection.
 */
#include "util/ui/KivoStateColors.h"

REFLECT(KivoStateColors) {
    r.Field("normalColor", &KivoStateColors::normalColor);
    r.Field("highlightedColor", &KivoStateColors::highlightedColor);
    r.Field("disabledColor", &KivoStateColors::disabledColor);
}
