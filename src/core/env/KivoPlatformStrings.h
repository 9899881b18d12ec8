#pragma once
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/scene/DataAsset.h"

/// The engine's identifiers of the platforms the app knows.
enum class RuntimePlatform { IPhonePlayer = 8, Android = 11 };
ENUM_NAMES(RuntimePlatform, IPhonePlayer, Android)

/// The platform the app runs on (this build always answers Android).
RuntimePlatform KivoRunningPlatform();

/// One platform's value in a KivoPlatformStrings list.
struct KivoEnvironmentStrings {
    CORVANE_STRUCT(KivoEnvironmentStrings)
  public:
    RuntimePlatform platform = RuntimePlatform::Android;
    std::string productionValue;

    RuntimePlatform supportedPlatform() const { return platform; }
    const std::string& environmentValue() const { return productionValue; }
};

/// A service address or name with one value per platform.
class KivoPlatformStrings : public DataAsset {
    CORVANE_OBJECT(KivoPlatformStrings, DataAsset)
  public:
    std::vector<KivoEnvironmentStrings> values;

    /// The running platform's value; else the last entry's; empty for an empty list.
    std::string platformValue() const;
};
