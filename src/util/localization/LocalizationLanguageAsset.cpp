/*
 * Turns the two stored lists of a language into a hash map after loading, answers lookups from
 * that map, and writes it back to the lists before saving.
 */
#include "util/localization/LocalizationLanguageAsset.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/text/Font.h"

REFLECT(LocalizationLanguageAsset) {
    r.Field("keys", &LocalizationLanguageAsset::keys);
    r.Field("translations", &LocalizationLanguageAsset::translations);
    r.Field("_fallbackFont", &LocalizationLanguageAsset::_fallbackFont);
    r.Field("_language", &LocalizationLanguageAsset::_language);
}

void LocalizationLanguageAsset::OnLoaded() {
    // Cleared before the size check, so a failed reload does not leave the previous texts in
    // place.
    translationValues.clear();
    if (keys.size() != translations.size()) {
        Log::Error(
            Format("There were {0} keys and {1} translation values! There should be an equal number of "
                   "translation values to keys.",
                   keys.size(), translations.size()));
        return;
    }
    translationValues.reserve(keys.size());
    // For a repeated key the first text stays: keys {5, 5} with texts {"a", "b"} give "a".
    for (size_t i = 0; i < keys.size(); ++i) translationValues.emplace(keys[i], translations[i]);
}

void LocalizationLanguageAsset::OnBeforeSerialize() {
    keys.clear();
    translations.clear();
    // One walk fills both lists, which keeps their indices paired; the order itself is
    // unspecified.
    for (auto& [key, text] : translationValues) {
        keys.push_back(key);
        translations.push_back(text);
    }
}

const std::string* LocalizationLanguageAsset::GetTranslation(int32_t id) const {
    auto it = translationValues.find(id);
    if (it != translationValues.end()) return &it->second;
    Log::Error(Format("There was no translation for {0} in the {1} language. Make sure your localization is up-to-date",
                      id, _language));
    return nullptr;
}
