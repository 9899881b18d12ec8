/*
 * Looks up the value for the platform that KivoUtil reports as compiled in. The scan stops at the
 * first match, so a later entry for the same platform has no effect.
 */
#include "core/env/KivoPlatformStrings.h"

#include "util/core/KivoUtil.h"

REFLECT_STRUCT(KivoEnvironmentStrings) {
    r.Field("platform", &KivoEnvironmentStrings::platform);
    r.Field("productionValue", &KivoEnvironmentStrings::productionValue);
}

REFLECT(KivoPlatformStrings) { r.Field("values", &KivoPlatformStrings::values); }

RuntimePlatform KivoRunningPlatform() { return KivoUtil::GetCompiledPlatform(); }

std::string KivoPlatformStrings::platformValue() const {
    RuntimePlatform running = KivoRunningPlatform();
    for (const auto& entry : values) {
        if (entry.platform == running) return entry.productionValue;
    }
    return values.empty() ? std::string() : values.back().productionValue;
}
