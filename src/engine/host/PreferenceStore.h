#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

class Files;

/// A small typed key-value store kept in one file of the data folder: the engine's fallback
/// store for settings and for the save system's spare copy. Values keep their type: reading a
/// key as another type answers the default. Changes stay in memory until `Save`, which the host
/// also calls at pause and quit.
class PreferenceStore {
  public:
    static constexpr const char* kFileName = "preferences.json";

    /// The store of the current data folder (loaded on first use; empty when there is none).
    static PreferenceStore& instance();
    /// Forgets the loaded store, so that the next use reads the file again.
    static void Reset();

    /// A store on `files`, read now; a damaged file is logged and treated as empty.
    explicit PreferenceStore(Files* files);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    /// Writes the file when anything changed since the last save; false when the write failed.
    bool Save();
    bool isDirty() const { return dirty_; }

  private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    Files* files_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};
