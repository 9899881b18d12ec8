/*
 * Keeps typed preferences in a sorted in-memory map and mirrors them to one JSON file. A store
 * reads its file once, in the constructor; getters and setters then touch the map alone, and
 * setters raise a dirty flag when they change something. Save turns the map back into JSON and
 * lowers the flag after a successful write. The shared store is built on first use from the
 * current Files, and dropping it discards edits that were not saved.
 */
#include "engine/host/PreferenceStore.h"

#include <bit>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Files.h"

namespace {
std::unique_ptr<PreferenceStore> g_instance;
StaticReset::Registration reset{[] { g_instance.reset(); }};
}  // namespace

PreferenceStore& PreferenceStore::instance() {
    // The Files pointer is taken here once, so a later change of Files::current() goes unseen
    // until Reset. References handed out earlier dangle after that Reset.
    if (!g_instance) g_instance = std::make_unique<PreferenceStore>(Files::current());
    return *g_instance;
}

void PreferenceStore::Reset() { g_instance.reset(); }

PreferenceStore::PreferenceStore(Files* files) : files_(files) { Load(); }

void PreferenceStore::Load() {
    values_.clear();
    dirty_ = false;
    if (!files_) return;
    // Far above a real store (whose largest value is a spare copy of the save): a larger file, or a
    // larger value, is damage, and is not kept to be written again at every save.
    constexpr int64_t kMaxFileBytes = 16 << 20;
    constexpr size_t kMaxValueBytes = 4u << 20;
    // Checked before Read, so an oversized file is never pulled into memory.
    if (files_->Size(kFileName) > kMaxFileBytes) {
        Log::Error(std::string("Damaged ") + kFileName +
                   ": larger than any preferences can be; starting with empty preferences");
        return;
    }
    auto text = files_->Read(kFileName);
    if (!text) return;
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches along with valid JSON whose root is not an object.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error(std::string("Damaged ") + kFileName + ": starting with empty preferences");
        return;
    }
    // Booleans, nulls, arrays and nested objects match no branch and are left out silently. The
    // dirty flag stays false, so a dropped entry remains in the file until a later change is
    // saved.
    for (auto& [k, v] : doc.items()) {
        if (v.is_number_integer())
            values_[k] = int(v.get<int64_t>());
        else if (v.is_number_float())
            values_[k] = v.get<float>();
        else if (v.is_string() && v.get_ref<const std::string&>().size() <= kMaxValueBytes)
            values_[k] = v.get<std::string>();
        else if (v.is_string())
            Log::Warning(std::string("The preference ") + k.substr(0, 64) +
                         " is larger than any can be and was dropped");
    }
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
void PreferenceStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}
void PreferenceStore::DeleteAll() {
    // Clearing an already empty store is not a change and causes no write.
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

int PreferenceStore::GetInt(std::string_view key, int d) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : d;
}
float PreferenceStore::GetFloat(std::string_view key, float d) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : d;
}
std::string PreferenceStore::GetString(std::string_view key, std::string_view d) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                                                  : std::string(d);
}
namespace {
// Whether the store already holds exactly this value, so that the file, which would be written
// the same, is not written again. Floats compare by their bits: 0 and -0 are written differently.
template <class Stored, class Map, class Given>
bool Holds(const Map& values, std::string_view key, const Given& v) {
    auto it = values.find(key);
    // A different stored type counts as a change: SetInt of 1 over a stored float 1.0 replaces the
    // value and its type.
    if (it == values.end() || !std::holds_alternative<Stored>(it->second)) return false;
    if constexpr (std::is_same_v<Stored, float>)
        return std::bit_cast<uint32_t>(std::get<float>(it->second)) == std::bit_cast<uint32_t>(v);
    else
        return std::get<Stored>(it->second) == v;
}
}  // namespace

void PreferenceStore::SetInt(std::string_view key, int v) {
    if (Holds<int>(values_, key, v)) return;
    values_[std::string(key)] = v;
    dirty_ = true;
}
void PreferenceStore::SetFloat(std::string_view key, float v) {
    if (Holds<float>(values_, key, v)) return;
    values_[std::string(key)] = v;
    dirty_ = true;
}
void PreferenceStore::SetString(std::string_view key, std::string_view v) {
    if (Holds<std::string>(values_, key, v)) return;
    values_[std::string(key)] = std::string(v);
    dirty_ = true;
}

bool PreferenceStore::Save() {
    if (!dirty_) return true;
    if (!files_) return false;
    // Insertion order is kept, and the map iterates by key, so equal contents always give the same
    // text.
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (auto& [k, v] : values_) {
        if (auto* i = std::get_if<int>(&v))
            doc[k] = *i;
        else if (auto* f = std::get_if<float>(&v))
            doc[k] = double(*f);
        else
            doc[k] = std::get<std::string>(v);
    }
    // Floats that happen to be whole must still read back as floats.
    std::string text = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    // A failed write leaves the flag set, so the next Save tries again.
    if (!files_->Write(kFileName, text)) return false;
    dirty_ = false;
    return true;
}
