#pragma once
#include <string>
#include <vector>

#include "core/env/KivoPlatformStrings.h"

enum class PlatformTypeiOS : int { Free = 1, Paid = 2 };
ENUM_NAMES(PlatformTypeiOS, Free, Paid)
enum class PlatformTypeAndroid : int { Google = 1, Amazon = 2 };
ENUM_NAMES(PlatformTypeAndroid, Google, Amazon)
enum class EnvironmentType : int { Local = 1, Dev = 2, Test = 4, Stage = 8, Prod = 16 };
ENUM_NAMES(EnvironmentType, Local, Dev, Test, Stage, Prod)

/// A value that has only a free edition's form.
struct KivoSchemeStrings {
    CORVANE_STRUCT(KivoSchemeStrings)
  public:
    std::string freeValue;
    const std::string& schemeValue() const { return freeValue; }
};

/// One entry of a scheme list: a value and the editions and environments it serves (flags; all
/// set by default).
struct KivoPlatformSchemeString {
    CORVANE_STRUCT(KivoPlatformSchemeString)
  public:
    static constexpr int AllFlags = 2147483647;

    std::string value;
    PlatformTypeiOS platformTypeiOS = static_cast<PlatformTypeiOS>(AllFlags);
    PlatformTypeAndroid platformTypeAndroid = static_cast<PlatformTypeAndroid>(AllFlags);
    EnvironmentType environmentType = static_cast<EnvironmentType>(AllFlags);

    bool IsMatch(PlatformTypeiOS iOSType, PlatformTypeAndroid androidType, EnvironmentType environment) const;
    bool IsMatch(RuntimePlatform platform, PlatformTypeiOS iOSType, PlatformTypeAndroid androidType,
                 EnvironmentType environment) const;
};

/// A value chosen by platform edition and server environment.
class KivoPlatformSchemeStrings : public DataAsset {
    CORVANE_OBJECT(KivoPlatformSchemeStrings, DataAsset)
  public:
    std::vector<KivoPlatformSchemeString> platformSchemeStrings{KivoPlatformSchemeString{}};

    /// The first matching entry's value; else the last entry's; empty for an empty list.
    std::string GetValue(PlatformTypeiOS iOSType, PlatformTypeAndroid androidType, EnvironmentType environment) const;
    /// The free, Google Play, production value.
    std::string value() const;

    /// Checks that every edition in every environment has exactly one entry.
    void OnValidate();
    bool lastValidationFailedWithMissingDevice() const { return missingDevice_; }
    bool lastValidationFailedWithDuplicateDevice() const { return duplicateDevice_; }

    void OnLoaded() override { OnValidate(); }

  private:
    bool missingDevice_ = false;
    bool duplicateDevice_ = false;
};
