/*
 * Registers the layout fields and tests whether two descriptors overlap in all of them.
 */
#include "ui/views/KivoLayout.h"

#include "engine/scene/Reflect.h"

REFLECT_STRUCT(KivoLayout) {
    r.Field("device", &KivoLayout::device);
    r.Field("orientation", &KivoLayout::orientation);
    r.Field("aspectRatio", &KivoLayout::aspectRatio);
    r.Field("platform", &KivoLayout::platform);
}

bool KivoLayout::IsMatch(const KivoLayout* a, const KivoLayout* b) {
    if (!a || !b) return false;
    // Device 3 against 1 shares a bit and passes; orientation 1 against 2 shares none, which fails
    // the whole match.
    return IsMatch(a->device, b->device) && IsMatch(a->orientation, b->orientation) &&
           IsMatch(a->aspectRatio, b->aspectRatio) && IsMatch(a->platform, b->platform);
}
