/*
 * Expands each key list a second time, with LOC_KEY redefined, into a constant table of values and
 * names that CompiledMembers returns as a span.
 */
#include "util/localization/LocKey.h"

namespace {
// Takes the value from the enum, so table and enum cannot disagree.
#define LOC_KEY(name) LocKey::Member{int32_t(LocKey::Kivo::name), #name},
constexpr LocKey::Member kKivo[] = {
    {0, "INVALID_KEY"},
#include "util/localization/LocKeys.Kivo.inc"
};
#undef LOC_KEY
#define LOC_KEY(name) LocKey::Member{int32_t(LocKey::Game::name), #name},
constexpr LocKey::Member kGame[] = {
    {0, "INVALID_KEY"},
#include "util/localization/LocKeys.Game.inc"
};
#undef LOC_KEY
#define LOC_KEY(name) LocKey::Member{int32_t(LocKey::Tavo::name), #name},
constexpr LocKey::Member kTavo[] = {
    {0, "INVALID_KEY"},
#include "util/localization/LocKeys.Tavo.inc"
};
#undef LOC_KEY
}  // namespace

std::span<const LocKey::Member> LocKey::CompiledMembers(Type type) {
    switch (type) {
        case Type::Game:
            return kGame;
        case Type::Tavo:
            return kTavo;
        // Type::Kivo lands here, as would a value cast from outside the enum.
        default:
            return kKivo;
    }
}
