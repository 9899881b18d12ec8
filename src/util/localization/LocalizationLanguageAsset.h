#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"

class Font;

/// The texts of one language: key values and their texts in two parallel lists, and the map built
/// from them after loading, which is all that lookups read.
class LocalizationLanguageAsset : public DataAsset {
    CORVANE_OBJECT(LocalizationLanguageAsset, DataAsset)
  public:
    std::vector<int32_t> keys;
    std::vector<std::string> translations;
    std::unordered_map<int32_t, std::string> translationValues;
    Shared<Font> _fallbackFont;
    std::string _language;

    const Shared<Font>& fallbackFont() const { return _fallbackFont; }
    const std::string& Language() const { return _language; }

    /// Rebuilds `translationValues` from the lists; lists of unequal length answer no key.
    void OnLoaded() override;
    /// Rewrites the lists from the map (for tools that write tables).
    void OnBeforeSerialize();
    /// The text of a key, or null (logged) when the table has none.
    const std::string* GetTranslation(int32_t id) const;
};
