#include "core/env/KivoAndroidSharedPreferencesReader.h"

// Until the device bridge exists there is no shared-preferences object to ask, and the reader
// answers as for a file that holds no keys.

bool KivoAndroidSharedPreferencesReader::Contains(std::string_view) const {
    // TODO(util): KivoUtil::GetAndroidSharedPreferences(sharedPrefsName) and its "contains", released after
    return false;
}

bool KivoAndroidSharedPreferencesReader::GetBool(std::string_view, bool defaultValue) const {
    // TODO(util): "getBoolean" on KivoUtil::GetAndroidSharedPreferences(sharedPrefsName), released after
    return defaultValue;
}

float KivoAndroidSharedPreferencesReader::GetFloat(std::string_view, float defaultValue) const {
    // TODO(util): "getFloat" on KivoUtil::GetAndroidSharedPreferences(sharedPrefsName), released after
    return defaultValue;
}

int32_t KivoAndroidSharedPreferencesReader::GetInt(std::string_view, int32_t defaultValue) const {
    // TODO(util): "getInt" on KivoUtil::GetAndroidSharedPreferences(sharedPrefsName), released after
    return defaultValue;
}

int64_t KivoAndroidSharedPreferencesReader::GetLong(std::string_view, int64_t defaultValue) const {
    // TODO(util): "getLong" on KivoUtil::GetAndroidSharedPreferences(sharedPrefsName), released after
    return defaultValue;
}

std::string KivoAndroidSharedPreferencesReader::GetString(std::string_view, std::string_view defaultValue) const {
    // TODO(util): "getString" on KivoUtil::GetAndroidSharedPreferences(sharedPrefsName), released after
    return std::string(defaultValue);
}

std::string KivoAndroidSharedPreferencesReader::GetStringSanitized(std::string_view,
                                                                   std::string_view defaultValue) const {
    // TODO(util): KivoUtil::GetAndroidSharedPreferencesStringSanitized(sharedPrefsName, key, defaultValue)
    return std::string(defaultValue);
}
