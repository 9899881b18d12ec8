#pragma once
#include <cstdint>
#include <string>
#include <string_view>

/// Reads typed values from one named shared-preferences file of the device, for carrying data of
/// an earlier native edition over. Errors of the device call reach the caller.
class KivoAndroidSharedPreferencesReader {
  public:
    explicit KivoAndroidSharedPreferencesReader(std::string sharedPrefsName)
        : sharedPrefsName(std::move(sharedPrefsName)) {}

    std::string sharedPrefsName;

    bool Contains(std::string_view key) const;
    bool GetBool(std::string_view key, bool defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    int64_t GetLong(std::string_view key, int64_t defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    /// The text as the native plug-in passes it (Base64, decoded), or the default.
    std::string GetStringSanitized(std::string_view key, std::string_view defaultValue) const;
};
