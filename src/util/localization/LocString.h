#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Reflect.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

/// A reference to one text key of any space, as content stores it (`serializedLocId`) or code
/// makes it. In markup: <title key="Kivo.CLOSE"/> or <title serializedLocId="-1234"/>.
class LocString {
    CORVANE_STRUCT(LocString)
  public:
    int32_t serializedLocId = 0;

    LocString() = default;
    explicit LocString(LocKey::Kivo key) : kivoLocKey(key) {}
    explicit LocString(LocKey::Tavo key) : tavoLocKey(key) {}
    explicit LocString(LocKey::Game key) : gameLocKey(key) {}

    bool IsValid() const;
    LocKey::Kivo KivoKey() const;
    LocKey::Game GameKey() const;
    LocKey::Tavo TavoKey() const;

    std::string Get() const;
    std::string Get(const KivoFormatArgs& args) const;
    std::string GetEnglish() const;
    std::string GetEnglish(const KivoFormatArgs& args) const;

    /// The key in markup form ("Kivo.CLOSE"); writing it sets `serializedLocId`.
    std::string keyText() const;
    void setKeyText(std::string_view text);

    static LocKey::Kivo IdAsKivoKey(int32_t id);
    static LocKey::Tavo IdAsTavoKey(int32_t id);
    static LocKey::Game IdAsGameKey(int32_t id);
    /// "Kivo.NAME", searching Kivo, Game, then Tavo; the decimal number when no space has it.
    static std::string GetKeyName(int32_t rawKeyId);
    static std::string GetKeyName(int32_t rawKeyId, LocKey::Type keyType);
    static std::vector<int32_t> GetKivoEnumVals();
    static bool AreKivoEnumsDifferent(const std::vector<int32_t>& oldKivoKeys);
    /// Adds a key known from the text tables to its space (names it too when the name is known).
    static void AddKnownKey(LocKey::Type type, int32_t value, std::string_view name);

  private:
    void Resolve() const;
    mutable LocKey::Kivo kivoLocKey = LocKey::Kivo::INVALID_KEY;
    mutable LocKey::Game gameLocKey = LocKey::Game::INVALID_KEY;
    mutable LocKey::Tavo tavoLocKey = LocKey::Tavo::INVALID_KEY;
    mutable int32_t resolvedFrom_ = 0;
};
