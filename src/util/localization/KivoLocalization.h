#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/Culture.h"
#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Format.h"
#include "engine/base/Shared.h"
#include "engine/base/TimeSpan.h"
#include "util/events/KivoEvent.h"
#include "util/localization/LocKey.h"

class Font;
class LocalizationLanguageAsset;
class LocString;

/// A stored format argument (for texts formatted later, such as a label's override).
using KivoFormatValue =
    std::variant<std::monostate, bool, int64_t, uint64_t, float, double, std::string, DateTime, TimeSpan>;
using KivoFormatArgs = std::vector<KivoFormatValue>;
FormatArg ToFormatArg(const KivoFormatValue& value);

/// Every user-visible text, by key, in the current language with English behind it; the current
/// culture for numbers and dates; and the locale-dependent helpers (month names, number words,
/// timer strings written without allocating, percentages).
///
/// Tables are read from content/texts: the files directly in it are English, a folder named by a
/// language code ("DE", "PT-BR") holds that language's files. Each file is
///     <Texts language="EN"><Text key="Kivo.CLOSE">Close</Text><Text key="Game.0x1593C612">…</Text></Texts>
/// A key is "Kivo.", "Tavo." or "Game." and either the key's name or its value in hexadecimal.
class KivoLocalization {
  public:
    static constexpr std::string_view LANGUAGE_SAVE_KEY = "LANG";

    static constexpr std::string_view SYSTEM_LANGUAGE_CODE = "SYSTEM";
    static constexpr std::string_view DEBUG_LONGEST_CODE = "LONGEST";
    static constexpr std::string_view DEBUG_GIBBERISH_CODE = "GIBBERISH";
    static constexpr std::string_view ENGLISH_LANGUAGE_CODE = "EN";
    static constexpr std::string_view GERMAN_LANGUAGE_CODE = "DE";
    static constexpr std::string_view SPANISH_LANGUAGE_CODE = "ES";
    static constexpr std::string_view FRENCH_LANGUAGE_CODE = "FR";
    static constexpr std::string_view ITALIAN_LANGUAGE_CODE = "IT";
    static constexpr std::string_view PORTUGUESE_LANGUAGE_CODE = "PT-BR";
    static constexpr std::string_view RUSSIAN_LANGUAGE_CODE = "RU";
    static constexpr std::string_view KOREAN_LANGUAGE_CODE = "KO";
    static constexpr std::string_view JAPANESE_LANGUAGE_CODE = "JA";
    static constexpr std::string_view CHINESE_SIMPLIFIED_LANGUAGE_CODE = "ZH-HANS";
    static constexpr std::string_view CHINESE_TRADITIONAL_LANGUAGE_CODE = "ZH-HANT";
    static constexpr std::string_view DUTCH_LANGUAGE_CODE = "NL";
    static constexpr std::string_view SWEDISH_LANGUAGE_CODE = "SV";
    static constexpr std::string_view NORWEGIAN_LANGUAGE_CODE = "NO";
    static constexpr std::string_view DANISH_LANGUAGE_CODE = "DA";
    static constexpr std::string_view SPANISH_LATIN_AMERICAN_LANGUAGE_CODE = "ES-419";
    static constexpr std::string_view POLISH_LANGUAGE_CODE = "PL";
    static constexpr std::string_view TURKISH_LANGUAGE_CODE = "TR";

    /// Where the tables live, by language code.
    static constexpr std::string_view TABLE_PATH_FORMAT = "Localization/{0}";
    static constexpr std::string_view TEXTS_FOLDER = "texts";

    // ---- state

    static const std::string& currentLanguageMode();
    static const std::string& currentLoadedLanguage();
    static const Shared<LocalizationLanguageAsset>& englishStrings();
    static const Shared<LocalizationLanguageAsset>& currentLanguageStrings();
    /// Null until the first language was set.
    static const Culture* currentCulture();
    /// The culture to format with: the current one, or the invariant one before any was set.
    static const Culture& cultureOrInvariant();
    static bool englishFallbackWasLoaded();

    static std::span<const std::string> GetSupportedLanguageStrings();
    static std::span<const std::string> GetSupportedLanguageCodes();

    static KivoEvent<>& LanguageWillChange();
    static KivoEvent<>& LanguageChanged();

    // ---- language

    static void SetLanguage(std::string_view languageCode, bool saveLanguageCode);
    /// A device language ("de", "zh-Hant"), converted and saved.
    static void SetLanguageFromDevice(std::string_view deviceLanguage);
    /// "zh", "zh-Hans", "zh-CN" give ZH-HANS; "zh-Hant", "zh-TW", "zh-HK" ZH-HANT; unknown gives EN.
    static std::string ConvertEngineLocaleToLocalization(std::string_view deviceLanguage);
    /// The device's language as the conversion takes it (language, and script for Chinese).
    static std::string DeviceLanguage();
    static bool IsLanguageEnglish();
    /// The table of a language, or English (logged) when it has none; null when English is missing too.
    static Shared<LocalizationLanguageAsset> LoadLocalizationAsset(std::string_view code, bool setFallbackFlag);

    // ---- lookups

    static std::string GetTranslatedValue(LocKey::Kivo key) { return GetTranslatedValueById(int32_t(key)); }
    static std::string GetTranslatedValue(LocKey::Tavo key) { return GetTranslatedValueById(int32_t(key)); }
    static std::string GetTranslatedValue(LocKey::Game key) { return GetTranslatedValueById(int32_t(key)); }
    static std::string GetEnglishString(LocKey::Kivo key) { return GetEnglishStringById(int32_t(key)); }
    static std::string GetEnglishString(LocKey::Tavo key) { return GetEnglishStringById(int32_t(key)); }
    static std::string GetEnglishString(LocKey::Game key) { return GetEnglishStringById(int32_t(key)); }
    static std::string GetEnglish(LocKey::Kivo key) { return GetEnglishString(key); }
    static std::string GetEnglish(LocKey::Game key) { return GetEnglishString(key); }

    /// The translated text; with arguments, formatted with them (invariantly).
    template <class K, class... A>
    static std::string Get(K key, const A&... args) {
        std::string text = GetTranslatedValue(key);
        if constexpr (sizeof...(A) == 0) {
            return text;
        } else {
            const FormatArg list[] = {MakeFormatArg(args)...};
            return FormatText(text, list, Culture::Invariant());
        }
    }
    /// The same with stored arguments: none or empty leaves the text as it stands.
    template <class K>
    static std::string GetWithArgs(K key, const KivoFormatArgs* args) {
        std::string text = GetTranslatedValue(key);
        return args && !args->empty() ? FormatStored(text, *args, Culture::Invariant()) : text;
    }
    static LocString GetLocString(LocKey::Kivo key);
    static LocString GetLocString(LocKey::Tavo key);
    static LocString GetLocString(LocKey::Game key);

    /// Strings are no keys: logs and answers "".
    static std::string Get(std::string_view key);
    /// Tables are content: logs and changes nothing.
    static void Add(const std::map<std::string, std::string>& texts);

    static std::string GetTranslatedValueById(int32_t id);
    static std::string GetEnglishStringById(int32_t id);
    static std::string GetFallbackStringForEnvironment(int32_t id) { return GetEnglishStringById(id); }
    static std::string GetBadStringForEnvironment() { return {}; }

    /// Composite formatting over erased or stored arguments; a text that does not fit its
    /// arguments is logged and answered as it stands.
    static std::string FormatText(std::string_view text, std::span<const FormatArg> args, const Culture& culture);
    static std::string FormatStored(std::string_view text, const KivoFormatArgs& args, const Culture& culture);

    // ---- markup keys

    /// "Kivo.CLOSE", "Game.0x1593C612" (space and name or hexadecimal value); false when malformed.
    static bool ParseKeyText(std::string_view text, LocKey::Type& type, int32_t& value);
    /// Whether the English table has a text for the key written in markup.
    static bool HasEnglishText(std::string_view keyText);
    /// The current text of a markup key; none when the text is no key.
    static std::optional<std::string> ResolveMarkupText(std::string_view keyText);
    /// Makes content checks refuse unknown keys (called once at start).
    static void RegisterContentHooks();

    // ---- months, numbers, times

    static std::string GetMonthName(int month, bool titleCase);
    static std::string GetMonthAbbreviation(int month);
    /// Throws ArgumentException outside 1-12.
    static LocKey::Kivo GetMonthLocKey(int month);
    static LocKey::Kivo GetMonthAbbrevLocKey(int month);
    static std::string ToTimeString(int seconds);
    /// Clears the builder; minutes, ":" and two-digit seconds.
    static void ToTimeString(int seconds, std::string& builder);
    /// Appends hh:mm:ss (each part at least two digits).
    static void AppendTimeStringHours(int seconds, std::string& builder);
    static void NonAllocNumberString(int number, std::string& builder);
    static std::string_view GetStringForDigit(int digit);
    static std::string GetWrittenOutFormForInt(int number, bool toLowerCase, bool forceEnglish);
    /// `value` is a fraction (0.5 is fifty per cent).
    static std::string ToPercent(float value, int decimalPointPrecision, const Culture* cultureOverride = nullptr);

    /// Unloads the fallback fonts of the loaded languages.
    static void UnloadFallbackFonts();
    static void LoadFallbackFont(const LocalizationLanguageAsset& table);
    /// Fonts searched for glyphs the UI fonts lack, while their language is loaded.
    static const std::vector<Shared<Font>>& fallbackFonts();

    /// Creates the service now (it also starts on first use).
    static void EnsureInitialized();
};

/// Numbers with the current culture's group separators and no decimals.
namespace LocalizationExtensions {
std::string ToDelimitedString(int value);
std::string ToDelimitedString(unsigned int value);
}  // namespace LocalizationExtensions

/// A value and a format whose text is formatted in the current culture.
struct KivoLocalizationFormatPair {
    KivoFormatValue targetObject;
    std::string formatString;
    KivoLocalizationFormatPair(KivoFormatValue targetObject, std::string formatString)
        : targetObject(std::move(targetObject)), formatString(std::move(formatString)) {}
    std::string ToString() const;
};
