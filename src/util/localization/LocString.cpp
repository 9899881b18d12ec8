/*
 * Maps raw 32-bit ids to text keys in the Kivo, Game and Tavo spaces, and back to key names.
 * Static tables shared by all instances hold the ids and names of each space; the first membership
 * test or name lookup fills a space from its compiled keys, and AddKnownKey adds further ones. A
 * LocString resolves its stored id lazily into one key per space, and hands the first valid key to
 * KivoLocalization to get the text.
 */
#include "util/localization/LocString.h"

#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"

namespace {

using IdSet = std::optional<std::unordered_set<int32_t>>;
using NameMap = std::unordered_map<int32_t, std::string>;

// Member values and names of each space: the compiled keys plus those met in the text tables
// (a table read in one run names the same keys in the next).
struct Tables {
    // An optional without a value means that the compiled keys of the space are not loaded yet,
    // which is how InitializeIds knows to load them just once.
    IdSet kivoIDs, gameIDs, tavoIDs;
    NameMap knownKivoNames, knownGameNames, knownTavoNames;
    NameMap cachedKivoNames, cachedGameNames, cachedTavoNames;
};

Tables& T() {
    static Tables tables;
    return tables;
}

struct Space {
    IdSet* ids;
    NameMap* knownNames;
    NameMap* cachedNames;
};

// Gives null for a value outside the enum. InitializeIds dereferences the result directly, so a
// type that may be out of range has to be tested first, as GetKeyName does.
Space* SpaceOf(LocKey::Type type) {
    static Space kivo{&T().kivoIDs, &T().knownKivoNames, &T().cachedKivoNames};
    static Space game{&T().gameIDs, &T().knownGameNames, &T().cachedGameNames};
    static Space tavo{&T().tavoIDs, &T().knownTavoNames, &T().cachedTavoNames};
    switch (type) {
        case LocKey::Type::Kivo:
            return &kivo;
        case LocKey::Type::Game:
            return &game;
        case LocKey::Type::Tavo:
            return &tavo;
    }
    return nullptr;
}

Space& InitializeIds(LocKey::Type type) {
    Space& space = *SpaceOf(type);
    if (!*space.ids) {
        space.ids->emplace();
        for (auto& m : LocKey::CompiledMembers(type)) {
            (*space.ids)->insert(m.value);
            space.knownNames->emplace(m.value, std::string(m.name));
        }
    }
    return space;
}

bool IsMember(LocKey::Type type, int32_t id) { return (*InitializeIds(type).ids)->contains(id); }

std::string_view DottedPrefix(LocKey::Type type) {
    return type == LocKey::Type::Game ? "Game." : type == LocKey::Type::Tavo ? "Tavo." : "Kivo.";
}

}  // namespace

REFLECT_STRUCT(LocString) {
    r.Field("serializedLocId", &LocString::serializedLocId);
    r.Property("key", &LocString::keyText, &LocString::setKeyText).TextKey();
}

void LocString::AddKnownKey(LocKey::Type type, int32_t value, std::string_view name) {
    if (value == 0) return;
    Space& space = InitializeIds(type);
    (*space.ids)->insert(value);
    // The compiled names are already in the map here and emplace keeps an existing entry, so a
    // name from a table cannot replace a compiled one.
    if (!name.empty()) space.knownNames->emplace(value, std::string(name));
}

LocKey::Kivo LocString::IdAsKivoKey(int32_t id) {
    return IsMember(LocKey::Type::Kivo, id) ? LocKey::Kivo(id) : LocKey::Kivo::INVALID_KEY;
}
LocKey::Tavo LocString::IdAsTavoKey(int32_t id) {
    return IsMember(LocKey::Type::Tavo, id) ? LocKey::Tavo(id) : LocKey::Tavo::INVALID_KEY;
}
LocKey::Game LocString::IdAsGameKey(int32_t id) {
    return IsMember(LocKey::Type::Game, id) ? LocKey::Game(id) : LocKey::Game::INVALID_KEY;
}

// A zero id returns early, which keeps a key given to one of the constructors from being
// overwritten with INVALID_KEY. Otherwise resolvedFrom_ remembers the id last looked up, so
// repeated getters cost one comparison. The lookups are independent: an id that belongs to two
// spaces sets both keys.
void LocString::Resolve() const {
    // Content sets only the id; the three keys follow from it (and again if it changes).
    if (serializedLocId == 0 || resolvedFrom_ == serializedLocId) return;
    resolvedFrom_ = serializedLocId;
    kivoLocKey = IdAsKivoKey(serializedLocId);
    gameLocKey = IdAsGameKey(serializedLocId);
    tavoLocKey = IdAsTavoKey(serializedLocId);
}

LocKey::Kivo LocString::KivoKey() const {
    Resolve();
    return kivoLocKey;
}
LocKey::Game LocString::GameKey() const {
    Resolve();
    return gameLocKey;
}
LocKey::Tavo LocString::TavoKey() const {
    Resolve();
    return tavoLocKey;
}

bool LocString::IsValid() const {
    return KivoKey() != LocKey::Kivo::INVALID_KEY || TavoKey() != LocKey::Tavo::INVALID_KEY ||
           GameKey() != LocKey::Game::INVALID_KEY;
}

// Kivo wins over Tavo, and the game key is the fallback, passed on even when it is invalid.
// GetEnglish keeps the same order, so both describe the same key.
std::string LocString::Get() const {
    if (KivoKey() != LocKey::Kivo::INVALID_KEY) return KivoLocalization::GetTranslatedValue(KivoKey());
    if (TavoKey() != LocKey::Tavo::INVALID_KEY) return KivoLocalization::GetTranslatedValue(TavoKey());
    return KivoLocalization::GetTranslatedValue(GameKey());
}

std::string LocString::GetEnglish() const {
    if (KivoKey() != LocKey::Kivo::INVALID_KEY) return KivoLocalization::GetEnglishString(KivoKey());
    if (TavoKey() != LocKey::Tavo::INVALID_KEY) return KivoLocalization::GetEnglishString(TavoKey());
    return KivoLocalization::GetEnglishString(GameKey());
}

std::string LocString::Get(const KivoFormatArgs& args) const {
    return KivoLocalization::FormatStored(Get(), args, Culture::Current());
}
// Only the text is English here; the arguments are still formatted with the current culture.
std::string LocString::GetEnglish(const KivoFormatArgs& args) const {
    return KivoLocalization::FormatStored(GetEnglish(), args, Culture::Current());
}

std::string LocString::keyText() const {
    if (serializedLocId == 0) return {};
    return GetKeyName(serializedLocId);
}

// The parsed space is dropped and only the value is stored, so Resolve later looks the id up in
// all three spaces. Text that does not parse stores 0.
void LocString::setKeyText(std::string_view text) {
    LocKey::Type type{};
    int32_t value = 0;
    serializedLocId = KivoLocalization::ParseKeyText(text, type, value) ? value : 0;
}

std::string LocString::GetKeyName(int32_t rawKeyId, LocKey::Type keyType) {
    Space* space = SpaceOf(keyType);
    if (!space) {
        Log::Error(Format("Error getting LocKey name for key {0} of type {1}", rawKeyId, int32_t(keyType)));
        return {};
    }
    // The space must be filled before the name search below, or a compiled key asked for first
    // would get the hexadecimal form.
    InitializeIds(keyType);
    if (auto it = space->cachedNames->find(rawKeyId); it != space->cachedNames->end()) return it->second;
    std::string name(DottedPrefix(keyType));
    if (auto it = space->knownNames->find(rawKeyId); it != space->knownNames->end())
        name += it->second;
    else {
        // The hexadecimal form is one the key parser reads back (a decimal with a sign is not).
        char hex[16];
        // The cast gives negative ids their two's complement digits: -1234 in the Kivo space
        // becomes "Kivo.0xFFFFFB2E". Ten characters and the terminator fit the buffer.
        std::snprintf(hex, sizeof hex, "0x%08X", static_cast<uint32_t>(rawKeyId));
        name += hex;
    }
    space->cachedNames->emplace(rawKeyId, name);
    return name;
}

std::string LocString::GetKeyName(int32_t rawKeyId) {
    for (auto type : {LocKey::Type::Kivo, LocKey::Type::Game, LocKey::Type::Tavo})
        if (IsMember(type, rawKeyId)) return GetKeyName(rawKeyId, type);
    return ToString(rawKeyId);
}

std::vector<int32_t> LocString::GetKivoEnumVals() {
    std::vector<int32_t> out;
    for (auto& m : LocKey::CompiledMembers(LocKey::Type::Kivo)) out.push_back(m.value);
    return out;
}

// Compares as sets, so order and duplicates do not count: {1, 2, 2} equals {2, 1}. With equal
// sizes, finding every old value among the current ones is enough to prove the sets equal.
bool LocString::AreKivoEnumsDifferent(const std::vector<int32_t>& oldKivoKeys) {
    std::unordered_set<int32_t> current, old(oldKivoKeys.begin(), oldKivoKeys.end());
    for (int32_t v : GetKivoEnumVals()) current.insert(v);
    if (current.size() != old.size()) return true;
    for (int32_t v : old)
        if (!current.contains(v)) return true;
    return false;
}
