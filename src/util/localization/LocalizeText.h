#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

class Label;
class TextMesh;
class LocString;

enum class StringModification { None = 0, ToUpper = 1, ToLower = 2 };
ENUM_NAMES(StringModification, None, ToUpper, ToLower)

/// Fills the Label on its node with a text key's text, or with an override key and arguments
/// set by code. The author's size tags survive every translation. In markup:
///     <Label ...><LocalizeText attach="true" key="Kivo.CLOSE" stringMod="ToUpper"/></Label>
class LocalizeText : public Behaviour {
    CORVANE_OBJECT(LocalizeText, Behaviour)
  public:
    static constexpr std::string_view SIZE_TAG = "<size=";
    static constexpr std::string_view TAG_TERMINATOR = ">";

    bool isSetInCode = false;
    bool alwaysUseEnglish = false;
    StringModification stringMod = StringModification::None;
    int32_t localizeId = 0;
    LocKey::Kivo kivoId = LocKey::Kivo::INVALID_KEY;
    LocKey::Tavo tavoId = LocKey::Tavo::INVALID_KEY;
    LocKey::Game gameId = LocKey::Game::INVALID_KEY;
    bool isOverriden = false;
    LocKey::Kivo kivoOverrideId = LocKey::Kivo::INVALID_KEY;
    LocKey::Tavo tavoOverrideId = LocKey::Tavo::INVALID_KEY;
    LocKey::Game gameOverideId = LocKey::Game::INVALID_KEY;
    KivoFormatArgs overrideParams;
    std::vector<std::string> origSizeTags;
    bool origSizeTagsCollected = false;
    Ref<Label> targetText;

    void SetOverrideId(LocKey::Kivo key, KivoFormatArgs args = {});
    void SetOverrideId(LocKey::Tavo key, KivoFormatArgs args = {});
    void SetOverrideId(LocKey::Game key, KivoFormatArgs args = {});
    void SetOverrideId(const LocString& key, KivoFormatArgs args = {});
    void RevertOverride();
    bool HasValidKey() const;
    void ApplyLocalizationChange();

    /// The configured key in markup form; writing it sets `localizeId` and resolves it.
    std::string keyText() const;
    void setKeyText(std::string_view text);
    /// Resolves `localizeId` into the three spaces (Kivo first).
    void ResolveLocalizeId();
    /// The stored id: the Kivo key when set, else the Tavo key, else the game key.
    void OnBeforeSerialize();

  protected:
    void OnEnabled() override;

  private:
    // Not attached: a label changes language when it is next enabled or refreshed.
    void SubscribeToLanguageEvents() {}
    void UnsubscribeFromLanguageEvents() {}
    void OnLanguageWillChange();
    void OnLanguageChanged();
    Label* FindTarget();
    /// The text in the world, for a node without a UI label.
    TextMesh* FindWorldTarget();
    /// The text with the author's size tags and the case change, given what the target shows now.
    std::string WithModifiers(const std::string& shownText, std::string text);
    void CollectSizeTags(const std::string& authorText);
    std::string ApplySizeTags(const std::string& text) const;

    Ref<TextMesh> worldText_;
};

/// One row of the translation sheet, as an import tool reads it.
class ParsedLocalizationInformation {
  public:
    ParsedLocalizationInformation(std::string context, int characterLimit, std::string key)
        : _context(std::move(context)), _characterLimit(characterLimit), _key(std::move(key)) {}
    const std::string& Context() const { return _context; }
    int CharacterLimit() const { return _characterLimit; }
    const std::string& Key() const { return _key; }
    const std::map<std::string, std::string>& LanguageTranslations() const { return _languageTranslations; }
    /// Keeps the first text of a language (a second one is logged).
    void AddLanguageValue(const std::string& code, const std::string& text);

  private:
    std::string _context;
    int _characterLimit = 0;
    std::string _key;
    std::map<std::string, std::string> _languageTranslations;
};
