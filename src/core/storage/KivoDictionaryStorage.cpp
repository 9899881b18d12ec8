#include "core/storage/KivoDictionaryStorage.h"

#include "core/app/KivoISaveable.h"

#include <bit>

namespace {
// Equal and saved as the same text: 0 and -0 compare equal but are written apart.
bool SameValue(const KivoStorageValue& a, const KivoStorageValue& b) {
    if (auto* fa = std::get_if<float>(&a)) {
        auto* fb = std::get_if<float>(&b);
        return fb && std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(*fb);
    }
    return a == b;
}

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
    Settle();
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

void KivoDictionaryStorage::Update(Map::Entry& entry, KivoStorageValue&& value) {
    if (SameValue(entry.item.second, value)) return;
    entry.item.second = std::move(value);
    entry.changed = true;
}

bool KivoDictionaryStorage::Store(std::string_view key, KivoStorageValue&& value) {
    if (std::holds_alternative<std::monostate>(value)) return false;
    if (walking_) {
        Map::Entry* at = cursor_ < dictionary_.slots() ? dictionary_.At(cursor_) : nullptr;
        const std::string* atKey = at ? &at->item.first : nullptr;
        if (atKey && atKey->size() == currKeyPrefix_.size() + key.size() && atKey->starts_with(currKeyPrefix_) &&
            atKey->ends_with(key)) {
            Update(*at, std::move(value));
            lastWritten_ = at;
            ++cursor_;
            return true;
        }
        SetFullKey(key);
        if (Map::Entry* old = dictionary_.Find(fullKey_)) {
            // Ahead of the cursor: the entries between are not written at this point of the save.
            // Else the save has written the key already (two writers share it): it keeps its
            // place, as in a store built anew.
            size_t slot = cursor_;
            while (slot < dictionary_.slots() && dictionary_.At(slot) != old) ++slot;
            if (slot < dictionary_.slots()) {
                KeepLastKey();
                dictionary_.EraseAt(cursor_, slot);
                ++cursor_;
            }
            Update(*old, std::move(value));
        } else {
            dictionary_.InsertAt(cursor_++, fullKey_, std::move(value));
        }
        lastWritten_ = nullptr;
        lastKeyWrittenTo_.swap(fullKey_);
        return true;
    }
    SetFullKey(key);
    bool added = false;
    Map::Entry& entry = dictionary_.FindOrAdd(fullKey_, added);
    if (added)
        entry.item.second = std::move(value);
    else
        Update(entry, std::move(value));
    // The two keys trade their room, so that the next key is made without a new allocation.
    lastWritten_ = nullptr;
    lastKeyWrittenTo_.swap(fullKey_);
    return true;
}

void KivoDictionaryStorage::KeepLastKey() {
    if (!lastWritten_) return;
    lastKeyWrittenTo_ = lastWritten_->item.first;
    lastWritten_ = nullptr;
}

void KivoDictionaryStorage::SetFullKey(std::string_view key) {
    // The key may lie in the last key written (a caller may pass it back), never in this one.
    fullKey_.assign(currKeyPrefix_);
    fullKey_.append(key);
}

void KivoDictionaryStorage::DeleteKey(std::string_view key) {
    Settle();
    KeepLastKey();
    if (dictionary_.Remove(key)) holes_ = true;
}

void KivoDictionaryStorage::DeleteAll() {
    walking_ = false;
    holes_ = false;
    KeepLastKey();
    dictionary_.Clear();
}

void KivoDictionaryStorage::BeginRewrite() {
    if (holes_ || dictionary_.holes()) DeleteAll();
    walking_ = true;
    cursor_ = 0;
}

void KivoDictionaryStorage::DropFromCursor() {
    walking_ = false;
    if (cursor_ < dictionary_.slots()) {
        KeepLastKey();
        dictionary_.EraseAt(cursor_, dictionary_.slots());
    }
}

void KivoDictionaryStorage::Settle() const {
    // What a reader sees is the map as the same writes would have built it anew: dropping what
    // the rewrite did not reach changes nothing it could tell.
    if (walking_) const_cast<KivoDictionaryStorage&>(*this).DropFromCursor();
}

void KivoDictionaryStorage::SwapEntries(KivoDictionaryStorage& other) {
    Settle();
    other.Settle();
    KeepLastKey();
    other.KeepLastKey();
    dictionary_.swap(other.dictionary_);
    std::swap(holes_, other.holes_);
    // Each store's entries were placed in its own last text.
    for (KivoDictionaryStorage* store : {this, &other})
        store->dictionary_.ForEachEntry([](Map::Entry& e) { e.lastPosition = Map::kNowhere; });
}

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
