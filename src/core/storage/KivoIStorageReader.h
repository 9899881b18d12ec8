#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class DateTime;
class KivoISaveable;

/// Reads typed values from the save store. A value must be read as the kind it was written as;
/// another kind logs an error and yields the default. Prefixes join keys with no separator.
class KivoIStorageReader {
  public:
    virtual ~KivoIStorageReader() = default;
    virtual bool GetBool(std::string_view key, bool defaultValue) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) = 0;
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue) = 0;
    virtual uint32_t GetUInt(std::string_view key, uint32_t defaultValue) = 0;
    virtual int64_t GetLong(std::string_view key, int64_t defaultValue) = 0;
    virtual uint64_t GetULong(std::string_view key, uint64_t defaultValue) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
    virtual DateTime GetDateTime(std::string_view key, const DateTime& defaultValue) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual void LoadMyDataWithPrefix(KivoISaveable& saveable, std::string_view prefix) = 0;
    virtual void AddKeyPrefix(std::string_view prefix) = 0;
    virtual void RemoveKeyPrefix(std::string_view prefix) = 0;
};
