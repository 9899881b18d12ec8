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

bool KivoDictionaryStorage::SetValue(std::string_view key, KivoStorageValue value) {
    if (std::holds_alternative<std::monostate>(value)) return false;
    if (walking_) {
        const std::string* at = cursor_ == dictionary_.end() ? nullptr : &cursor_->first;
        if (at && at->size() == currKeyPrefix_.size() + key.size() && at->starts_with(currKeyPrefix_) &&
            at->ends_with(key)) {
            if (!SameValue(cursor_->second, value)) {
                MarkChangedAt(written_);
                cursor_->second = std::move(value);
            }
            lastKeyWrittenTo_ = *at;
            ++cursor_;
            ++written_;
            return true;
        }
        // A key this save has written already (two writers share it) keeps its place, as in a
        // store built anew, so the walk goes on behind it instead of dropping the rest.
        SetFullKey(key);
        if (KivoStorageValue* old = dictionary_.TryGet(fullKey_)) {
            size_t index = 0;
            for (auto it = dictionary_.begin(); it != cursor_; ++it, ++index) {
                if (&it->second != old) continue;
                if (!SameValue(*old, value)) {
                    MarkChangedAt(index);
                    *old = std::move(value);
                }
                lastKeyWrittenTo_.swap(fullKey_);
                return true;
            }
        }
        DropFromCursor();
    } else {
        SetFullKey(key);
    }
    // One look-up for both cases: a save past the end of its walk writes hundreds of keys here.
    const size_t before = dictionary_.size();
    KivoStorageValue& slot = dictionary_[fullKey_];
    if (dictionary_.size() != before) {
        MarkChangedFrom(before);
    } else if (!SameValue(slot, value)) {
        // Its position is not known here: the text of every entry may have to be made again.
        MarkChangedFrom(0);
    }
    slot = std::move(value);
    // The two keys trade their room, so that the next key is made without a new allocation.
    lastKeyWrittenTo_.swap(fullKey_);
    return true;
}

void KivoDictionaryStorage::SetFullKey(std::string_view key) {
    // The key may lie in the last key written (a caller may pass it back), never in this one.
    fullKey_.assign(currKeyPrefix_);
    fullKey_.append(key);
}

void KivoDictionaryStorage::DeleteKey(std::string_view key) {
    Settle();
    if (dictionary_.Remove(std::string(key))) {
        holes_ = true;
        MarkChangedFrom(0);
    }
}

void KivoDictionaryStorage::DeleteAll() {
    walking_ = false;
    holes_ = false;
    dictionary_.Clear();
    MarkChangedFrom(0);
}

void KivoDictionaryStorage::BeginRewrite() {
    if (holes_) DeleteAll();
    walking_ = true;
    cursor_ = dictionary_.begin();
    written_ = 0;
}

void KivoDictionaryStorage::DropFromCursor() {
    walking_ = false;
    if (cursor_ == dictionary_.end()) return;
    MarkChangedFrom(written_);
    // The keys are taken where they stand, not copied: a removal reads its key before it frees
    // the entry, and frees no other.
    std::vector<const std::string*> rest;
    rest.reserve(dictionary_.size() - written_);
    for (auto it = cursor_; it != dictionary_.end(); ++it) rest.push_back(&it->first);
    // Last first, so that the slots are taken again in their order and the holes stay behind
    // every entry.
    for (size_t i = rest.size(); i-- > 0;) dictionary_.Remove(*rest[i]);
}

void KivoDictionaryStorage::Settle() const {
    // What a reader sees is the map as the same writes would have built it anew: dropping what
    // the rewrite did not reach changes nothing it could tell.
    if (walking_) const_cast<KivoDictionaryStorage&>(*this).DropFromCursor();
}

void KivoDictionaryStorage::SwapEntries(KivoDictionaryStorage& other) {
    Settle();
    other.Settle();
    dictionary_.swap(other.dictionary_);
    std::swap(holes_, other.holes_);
    MarkChangedFrom(0);
    other.MarkChangedFrom(0);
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
