/*
 * Hands saveables an abstract sink for their state, so they depend on neither the map nor the save
 * text; nested saveables receive the same writer under a longer prefix.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class DateTime;
class KivoISaveable;

/// Writes typed values into the save store under the current prefix plus the key.
class KivoIStorageWriter {
  public:
    virtual ~KivoIStorageWriter() = default;
    virtual void SetBool(std::string_view key, bool value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetUInt(std::string_view key, uint32_t value) = 0;
    virtual void SetLong(std::string_view key, int64_t value) = 0;
    virtual void SetULong(std::string_view key, uint64_t value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // KivoDictionaryStorage keeps the date as a 64-bit integer entry, the same kind SetLong
    // writes.
    virtual void SetDateTime(std::string_view key, const DateTime& value) = 0;
    virtual void SaveMyDataWithPrefix(KivoISaveable& saveable, std::string_view prefix) = 0;
    virtual void AddKeyPrefix(std::string_view prefix) = 0;
    // Undo prefixes innermost first: with "A" then "B" added, KivoDictionaryStorage ignores
    // removing "A", since "AB" does not end with it.
    virtual void RemoveKeyPrefix(std::string_view prefix) = 0;
};
