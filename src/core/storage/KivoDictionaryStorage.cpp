#include "core/storage/KivoDictionaryStorage.h"

#include "core/app/KivoISaveable.h"

namespace {
// Restores the prefix length on every way out of a nested save or load.
struct PrefixScope {
    KivoDictionaryStorage& store;
    std::string_view prefix;
    PrefixScope(KivoDictionaryStorage& s, std::string_view p) : store(s), prefix(p) { store.AddKeyPrefix(prefix); }
    ~PrefixScope() { store.RemoveKeyPrefix(prefix); }
};
}  // namespace

std::string KivoDictionaryStorage::GetKeyWithCurrPrefix(std::string_view key) const {
    std::string full;
    full.reserve(currKeyPrefix_.size() + key.size());
    full += currKeyPrefix_;
    full += key;
    return full;
}

const KivoStorageValue* KivoDictionaryStorage::Find(std::string_view key) const {
    return dictionary_.TryGet(GetKeyWithCurrPrefix(key));
}

bool KivoDictionaryStorage::HasKey(std::string_view key) { return Find(key) != nullptr; }

std::string KivoDictionaryStorage::GetString(std::string_view key, std::string_view defaultValue) {
    const KivoStorageValue* v = Find(key);
    if (!v) return std::string(defaultValue);
    if (auto* s = std::get_if<std::string>(v)) return *s;
    if (std::holds_alternative<std::monostate>(*v)) return {};
    KivoLogger::LogErrorFormatAsException("Exception while getting key=[{0}]", key);
    return std::string(defaultValue);
}

int64_t KivoDictionaryStorage::ToBinaryDate(const DateTime& date) { return date.ToBinary(); }

bool KivoDictionaryStorage::FromBinaryDate(int64_t data, DateTime& date) {
    try {
        date = DateTime::FromBinary(data);
        return true;
    } catch (const ArgumentException&) {
        return false;
    }
}

DateTime KivoDictionaryStorage::GetDateTime(std::string_view key, const DateTime& defaultValue) {
    if (!HasKey(key)) return defaultValue;
    DateTime date;
    if (!FromBinaryDate(GetLong(key, 0), date)) return defaultValue;
    return date;
}

void KivoDictionaryStorage::SetDateTime(std::string_view key, const DateTime& value) {
    SetLong(key, ToBinaryDate(value));
}

bool KivoDictionaryStorage::SetValue(std::string_view key, KivoStorageValue value) {
    if (std::holds_alternative<std::monostate>(value)) return false;
    std::string full = GetKeyWithCurrPrefix(key);
    dictionary_.Set(full, std::move(value));
    lastKeyWrittenTo_ = std::move(full);
    return true;
}

void KivoDictionaryStorage::DeleteKey(std::string_view key) { dictionary_.Remove(std::string(key)); }

void KivoDictionaryStorage::DeleteAll() { dictionary_.Clear(); }

void KivoDictionaryStorage::AddKeyPrefix(std::string_view prefix) { currKeyPrefix_ += prefix; }

void KivoDictionaryStorage::RemoveKeyPrefix(std::string_view prefix) {
    if (currKeyPrefix_.ends_with(prefix)) currKeyPrefix_.resize(currKeyPrefix_.size() - prefix.size());
}

void KivoDictionaryStorage::SaveMyDataWithPrefix(KivoISaveable& saveable, std::string_view prefix) {
    PrefixScope scope(*this, prefix);
    saveable.SaveMyData(*this);
}

void KivoDictionaryStorage::LoadMyDataWithPrefix(KivoISaveable& saveable, std::string_view prefix) {
    PrefixScope scope(*this, prefix);
    saveable.LoadMyData(*this);
}

void KivoDictionaryStorage::ExecuteWithPrefix(std::string_view prefix, const std::function<void()>& action) {
    PrefixScope scope(*this, prefix);
    if (action) action();
}
