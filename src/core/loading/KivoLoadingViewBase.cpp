/*
 * Registers the loading view's layoutType field with the engine's reflection.
 */
#include "core/loading/KivoLoadingViewBase.h"

REFLECT(KivoLoadingViewBase) {
    r.OwnNode(false);
    r.Field("layoutType", &KivoLoadingViewBase::layoutType);
}
