/*
 * Turns each typed getter into one Java call on the named shared-preferences file. The getters
 * share no open object: Read fetches one for each call, so a getter sees the values as they are at
 * that moment, and the conversion of the answer picks the C++ type.
 */
#include "core/env/KivoAndroidSharedPreferencesReader.h"

#include "platform/JavaBridge.h"
#include "util/core/KivoUtil.h"

namespace {

// One shared-preferences object per read, dropped (released) when the read ends.
JavaValue Read(const std::string& name, std::string_view method, const JavaArgs& args) {
    Shared<JavaObject> prefs = KivoUtil::GetAndroidSharedPreferences(name);
    // A missing object becomes an exception instead of the default value, so a caller can tell it
    // from an absent key.
    if (!prefs) throw JavaException("java.lang.NullPointerException: no shared preferences named " + name);
    return prefs->Call(method, args);
}

}  // namespace

bool KivoAndroidSharedPreferencesReader::Contains(std::string_view key) const {
    return Read(sharedPrefsName, "contains", {key}).AsBool();
}

bool KivoAndroidSharedPreferencesReader::GetBool(std::string_view key, bool defaultValue) const {
    // Android returns the default for an absent key, but throws when the key holds a value of
    // another type.
    return Read(sharedPrefsName, "getBoolean", {key, defaultValue}).AsBool();
}

float KivoAndroidSharedPreferencesReader::GetFloat(std::string_view key, float defaultValue) const {
    // Widening a float to double loses nothing, so narrowing it again gives the same float.
    return static_cast<float>(Read(sharedPrefsName, "getFloat", {key, static_cast<double>(defaultValue)}).AsDouble());
}

int32_t KivoAndroidSharedPreferencesReader::GetInt(std::string_view key, int32_t defaultValue) const {
    return Read(sharedPrefsName, "getInt", {key, defaultValue}).AsInt();
}

int64_t KivoAndroidSharedPreferencesReader::GetLong(std::string_view key, int64_t defaultValue) const {
    return Read(sharedPrefsName, "getLong", {key, defaultValue}).AsLong();
}

std::string KivoAndroidSharedPreferencesReader::GetString(std::string_view key, std::string_view defaultValue) const {
    return Read(sharedPrefsName, "getString", {key, defaultValue}).AsString();
}

std::string KivoAndroidSharedPreferencesReader::GetStringSanitized(std::string_view key,
                                                                   std::string_view defaultValue) const {
    // Does not go through Read. An empty result of the helper becomes an empty string, while
    // defaultValue is just handed on to the helper.
    return KivoUtil::GetAndroidSharedPreferencesStringSanitized(sharedPrefsName, key, defaultValue)
        .value_or(std::string());
}
