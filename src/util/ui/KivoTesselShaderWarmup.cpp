/*
 * Registers the list of shader paths by name for reflection.
 */
#include "util/ui/KivoTesselShaderWarmup.h"

REFLECT(KivoTesselShaderWarmup) {
    r.Field("shaderVariantCollections", &KivoTesselShaderWarmup::shaderVariantCollections);
}
