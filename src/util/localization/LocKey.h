#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "util/localization/LocKeyHash.h"

/// The three key spaces of user-visible texts: the framework's, the card-game layer's and the
/// game's. A key's value comes from its name (`LocKey::KivoKey("CLOSE")` equals
/// `LocKey::Kivo::CLOSE`), so content may name keys that code never does. Texts of keys known
/// only by value are written in the text tables as "Game.0x1593C612".
class LocKey {
  public:
    enum class Type : int32_t { Kivo = 0, Game = 1, Tavo = 2 };

#define LOC_KEY(name) name = loc_hash::KeyValue("", #name),
    enum class Kivo : int32_t {
        INVALID_KEY = 0,
#include "util/localization/LocKeys.Kivo.inc"
    };
#undef LOC_KEY
#define LOC_KEY(name) name = loc_hash::KeyValue("Game", #name),
    enum class Game : int32_t {
        INVALID_KEY = 0,
#include "util/localization/LocKeys.Game.inc"
    };
#undef LOC_KEY
#define LOC_KEY(name) name = loc_hash::KeyValue("Tavo", #name),
    enum class Tavo : int32_t {
        INVALID_KEY = 0,
#include "util/localization/LocKeys.Tavo.inc"
    };
#undef LOC_KEY

    static constexpr std::string_view KIVO_PREFIX = "";
    static constexpr std::string_view GAME_PREFIX = "Game";
    static constexpr std::string_view TAVO_PREFIX = "Tavo";

    static constexpr Kivo KivoKey(std::string_view name) { return Kivo(loc_hash::KeyValue(KIVO_PREFIX, name)); }
    static constexpr Game GameKey(std::string_view name) { return Game(loc_hash::KeyValue(GAME_PREFIX, name)); }
    static constexpr Tavo TavoKey(std::string_view name) { return Tavo(loc_hash::KeyValue(TAVO_PREFIX, name)); }
    static constexpr std::string_view PrefixOf(Type type) {
        return type == Type::Game ? GAME_PREFIX : type == Type::Tavo ? TAVO_PREFIX : KIVO_PREFIX;
    }

    /// A compiled-in member: its value and its name.
    struct Member {
        int32_t value;
        std::string_view name;
    };
    /// The members that code names, INVALID_KEY first.
    static std::span<const Member> CompiledMembers(Type type);
};
