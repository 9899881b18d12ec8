#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/storage/KivoStorageMap.h"
#include "core/storage/KivoStorageValue.h"
#include "engine/base/DateTime.h"

/// The save store: one flat map from full keys (current prefix + key) to typed scalar values,
/// handed out as both reader and writer. Enumeration follows insertion order, which the save
/// text keeps for the entries it writes anew.
class KivoDictionaryStorage : public KivoIStorageReader, public KivoIStorageWriter {
  public:
    using Map = KivoStorageMap;

    KivoDictionaryStorage() = default;
    KivoDictionaryStorage(const KivoDictionaryStorage&) = delete;
    KivoDictionaryStorage& operator=(const KivoDictionaryStorage&) = delete;
    ~KivoDictionaryStorage() override = default;

    bool GetBool(std::string_view key, bool defaultValue) override { return GetValue(key, defaultValue); }
    float GetFloat(std::string_view key, float defaultValue) override { return GetValue(key, defaultValue); }
    int32_t GetInt(std::string_view key, int32_t defaultValue) override { return GetValue(key, defaultValue); }
    uint32_t GetUInt(std::string_view key, uint32_t defaultValue) override { return GetValue(key, defaultValue); }
    int64_t GetLong(std::string_view key, int64_t defaultValue) override { return GetValue(key, defaultValue); }
    uint64_t GetULong(std::string_view key, uint64_t defaultValue) override { return GetValue(key, defaultValue); }
    /// An empty entry gives the empty text, not the default.
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    /// A value that is not a valid date gives the default.
    DateTime GetDateTime(std::string_view key, const DateTime& defaultValue) override;
    bool HasKey(std::string_view key) override;
    void LoadMyDataWithPrefix(KivoISaveable& saveable, std::string_view prefix) override;

    void SetBool(std::string_view key, bool value) override { SetValue(key, KivoStorageValue(value)); }
    void SetFloat(std::string_view key, float value) override { SetValue(key, KivoStorageValue(value)); }
    void SetInt(std::string_view key, int32_t value) override { SetValue(key, KivoStorageValue(value)); }
    void SetUInt(std::string_view key, uint32_t value) override { SetValue(key, KivoStorageValue(value)); }
    void SetLong(std::string_view key, int64_t value) override { SetValue(key, KivoStorageValue(value)); }
    void SetULong(std::string_view key, uint64_t value) override { SetValue(key, KivoStorageValue(value)); }
    void SetString(std::string_view key, std::string_view value) override {
        SetValue(key, KivoStorageValue(std::string(value)));
    }
    void SetDateTime(std::string_view key, const DateTime& value) override;
    void SaveMyDataWithPrefix(KivoISaveable& saveable, std::string_view prefix) override;

    void AddKeyPrefix(std::string_view prefix) override;
    void RemoveKeyPrefix(std::string_view prefix) override;
    /// Adds the prefix, runs the action, and removes the prefix also when the action throws.
    void ExecuteWithPrefix(std::string_view prefix, const std::function<void()>& action);

    /// Stores the value under the current prefix + key; an empty entry (no value) stores nothing
    /// and answers false.
    virtual bool SetValue(std::string_view key, KivoStorageValue value) { return Store(key, std::move(value)); }
    /// Removes the entry whose full key is exactly `key`: the current prefix is not applied.
    virtual void DeleteKey(std::string_view key);
    /// Empties the map; prefix and last key stay.
    virtual void DeleteAll();
    /// Starts writing the whole store anew: the map then ends as DeleteAll and the same writes
    /// would leave it, entries and order alike, but entries written again under the key they
    /// held at the same position are updated in place instead of freed and built again. Entries
    /// not written again go at the first other access.
    void BeginRewrite();
    void Dispose() { DeleteAll(); }

    std::string GetKeyWithCurrPrefix(std::string_view key) const;
    const std::string& currKeyPrefix() const { return currKeyPrefix_; }
    /// Drops every active prefix (a writer reset uses it so that a prefix left by a failed nested
    /// save cannot reach later saves).
    void ClearKeyPrefix() { currKeyPrefix_.clear(); }
    const std::string& lastKeyWrittenTo() const { return lastWritten_ ? lastWritten_->item.first : lastKeyWrittenTo_; }
    const Map& GetDictionary() const {
        Settle();
        return dictionary_;
    }

    /// 64-bit date form: the low 62 bits ticks, the top two the kind; local dates are kept as
    /// their UTC instant.
    static int64_t ToBinaryDate(const DateTime& date);
    /// False when the ticks lie outside years 1 to 9999.
    static bool FromBinaryDate(int64_t data, DateTime& date);

  protected:
    /// The one typed read: the default when absent, the value when of kind T, else an error and
    /// the default.
    template <class T>
    T GetValue(std::string_view key, T defaultValue) {
        const KivoStorageValue* v = Find(key);
        if (!v) return defaultValue;
        if (auto* p = std::get_if<T>(v)) return *p;
        KivoLogger::LogErrorFormatAsException("Exception while getting key=[{0}]", key);
        return defaultValue;
    }
    const KivoStorageValue* Find(std::string_view key) const;
    /// What SetValue does, with the value where it lies: a store that overrides SetValue passes
    /// its own on without moving it again, once for every entry of every save.
    bool Store(std::string_view key, KivoStorageValue&& value);
    /// Ends a rewrite: drops the entries it did not reach. The contents as seen from outside are
    /// those after it, so readers settle first.
    void Settle() const;
    /// Exchanges the entries of two stores.
    void SwapEntries(KivoDictionaryStorage& other);

    Map dictionary_;
    std::string currKeyPrefix_;
    std::string lastKeyWrittenTo_;
    // Where a write makes its full key; it holds the one before that between writes.
    std::string fullKey_;

  private:
    void DropFromCursor();
    /// Copies the last key written out of its entry, before an entry is taken out.
    void KeepLastKey();
    /// Puts the value in the entry, noting a change of its text.
    static void Update(Map::Entry& entry, KivoStorageValue&& value);
    /// Makes the current prefix + key in `fullKey_`, in the room it kept.
    void SetFullKey(std::string_view key);

    // A rewrite walks the entries in order: `cursor_` is the slot of the next one, which a write of
    // the same key updates in place; the slots before it hold what the save wrote so far, in the
    // order it wrote them. A key met ahead of the cursor takes out the entries between (a key
    // written later comes back as a new one), and a new key goes in at the cursor.
    bool walking_ = false;
    size_t cursor_ = 0;
    // Whether the map may hold a hole before its last entry (a removal): the walk needs slots in
    // order, so a rewrite then starts from an empty map.
    bool holes_ = false;
    // The entry whose key was written last, when a rewrite found it where it walks: the common
    // write of a save names the key by its entry instead of copying it. Else the key is in
    // `lastKeyWrittenTo_`.
    const Map::Entry* lastWritten_ = nullptr;
};
