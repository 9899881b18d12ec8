/*
 * Chooses a string by app edition and server environment, both held as bit flags in each list
 * entry. GetValue tests the entries in order for the running platform, while OnValidate tests them
 * for every known edition and environment and records gaps and overlaps. Its two flags only
 * report: GetValue does not consult them.
 */
#include "core/env/KivoPlatformSchemeStrings.h"

REFLECT_STRUCT(KivoSchemeStrings) { r.Field("freeValue", &KivoSchemeStrings::freeValue); }

REFLECT_STRUCT(KivoPlatformSchemeString) {
    r.Field("value", &KivoPlatformSchemeString::value);
    r.Field("platformTypeiOS", &KivoPlatformSchemeString::platformTypeiOS);
    r.Field("platformTypeAndroid", &KivoPlatformSchemeString::platformTypeAndroid);
    r.Field("environmentType", &KivoPlatformSchemeString::environmentType);
}

REFLECT(KivoPlatformSchemeStrings) {
    r.Field("platformSchemeStrings", &KivoPlatformSchemeStrings::platformSchemeStrings);
}

namespace {
template <class E>
bool HasAll(E set, E wanted) {
    // Every wanted bit must be in the set: set 3 and wanted 2 give 2, a match; set 1 and wanted 2
    // give 0, no match.
    return (static_cast<int>(set) & static_cast<int>(wanted)) == static_cast<int>(wanted);
}
}  // namespace

bool KivoPlatformSchemeString::IsMatch(PlatformTypeiOS iOSType, PlatformTypeAndroid androidType,
                                       EnvironmentType environment) const {
    return IsMatch(KivoRunningPlatform(), iOSType, androidType, environment);
}

bool KivoPlatformSchemeString::IsMatch(RuntimePlatform platform, PlatformTypeiOS iOSType,
                                       PlatformTypeAndroid androidType, EnvironmentType environment) const {
    // Just the flags of the given platform count: on Android the iOS edition is ignored, and the
    // reverse on an iPhone. The environment is tested on both.
    if (platform == RuntimePlatform::Android && !HasAll(platformTypeAndroid, androidType)) return false;
    if (platform == RuntimePlatform::IPhonePlayer && !HasAll(platformTypeiOS, iOSType)) return false;
    return HasAll(environmentType, environment);
}

std::string KivoPlatformSchemeStrings::GetValue(PlatformTypeiOS iOSType, PlatformTypeAndroid androidType,
                                                EnvironmentType environment) const {
    for (const auto& entry : platformSchemeStrings) {
        // The first match wins, so a narrow entry must stand before a broad one that also covers
        // its case.
        if (entry.IsMatch(iOSType, androidType, environment)) return entry.value;
    }
    return platformSchemeStrings.empty() ? std::string() : platformSchemeStrings.back().value;
}

std::string KivoPlatformSchemeStrings::value() const {
    return GetValue(PlatformTypeiOS::Free, PlatformTypeAndroid::Google, EnvironmentType::Prod);
}

void KivoPlatformSchemeStrings::OnValidate() {
    // Both results start afresh, so a repaired list does not keep an old failure.
    missingDevice_ = duplicateDevice_ = false;
    struct Edition {
        RuntimePlatform platform;
        PlatformTypeiOS iOS;
        PlatformTypeAndroid android;
    };
    // The other platform's edition in each row is a filler that IsMatch ignores.
    const Edition editions[] = {
        {RuntimePlatform::IPhonePlayer, PlatformTypeiOS::Free, PlatformTypeAndroid::Google},
        {RuntimePlatform::IPhonePlayer, PlatformTypeiOS::Paid, PlatformTypeAndroid::Google},
        {RuntimePlatform::Android, PlatformTypeiOS::Free, PlatformTypeAndroid::Google},
        {RuntimePlatform::Android, PlatformTypeiOS::Free, PlatformTypeAndroid::Amazon},
    };
    for (EnvironmentType environment : {EnvironmentType::Local, EnvironmentType::Dev, EnvironmentType::Test,
                                        EnvironmentType::Stage, EnvironmentType::Prod}) {
        for (const Edition& edition : editions) {
            int matches = 0;
            for (const auto& entry : platformSchemeStrings) {
                // Names the platform explicitly, so the iPhone rows are checked on an Android
                // device too.
                if (entry.IsMatch(edition.platform, edition.iOS, edition.android, environment)) ++matches;
            }
            // One entry with all flags matches each of the 20 combinations once and passes; a
            // second such entry gives two matches and sets the duplicate flag. An empty list sets
            // the missing flag.
            if (matches == 0) missingDevice_ = true;
            if (matches >= 2) duplicateDevice_ = true;
        }
    }
}
