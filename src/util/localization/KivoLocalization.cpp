#include "util/localization/KivoLocalization.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/logging/KivoLogger.h"
#include "engine/base/Exception.h"
#include "engine/base/Log.h"
#include "engine/base/Parse.h"
#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/base/Utf8.h"
#include "engine/base/Xml.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/PreferenceStore.h"
#include "engine/scene/Resources.h"
#include "engine/text/Font.h"
#include "platform/DesktopDevice.h"
#include "util/core/KivoUtil.h"
#include "util/localization/LocString.h"
#include "util/localization/LocalizationLanguageAsset.h"

namespace {

// Everything that changes during a run is held here, so that assigning a fresh State puts the
// service back to its unstarted condition. currentLanguageStrings may share its table with
// _englishLanguageStrings, so compare the two before releasing one.
struct State {
    bool initialized = false;
    std::vector<std::string> supportedLanguageNames;
    std::vector<std::string> supportedLanguageCodes;
    // Not owned. Null until SetLanguage has chosen a culture, and also when the lookup of a fixed
    // culture finds nothing; cultureOrInvariant covers both cases.
    const Culture* _currentCulture = nullptr;
    // The choice as made, which may be the system code; _currentLoadedLanguage holds the concrete
    // language whose texts are in use.
    std::string _currentLanguageMode;
    std::string _currentLoadedLanguage;
    Shared<LocalizationLanguageAsset> currentLanguageStrings;
    bool englishFallbackWasLoaded = false;
    Shared<LocalizationLanguageAsset> _englishLanguageStrings;
    KivoEvent<> languageWillChange;
    KivoEvent<> languageChanged;
    // A changed copy of the current culture, filled by the first ToPercent call without an
    // override and dropped on each language switch.
    std::optional<Culture> ToPercent_reusedPercentageNumberInfo;
    std::vector<Shared<Font>> fallbackFonts;
    /// English as content checks read it before the service starts (which reads preferences).
    Shared<LocalizationLanguageAsset> englishForChecks;
    // Remembers the attempt and not its success, so missing English files are not searched for
    // again with each checked key.
    bool englishForChecksRead = false;
};

// The state is built on first use, so code running during static initialisation can reach it
// whatever the order of the source files.
State& S() {
    static State state;
    return state;
}

// A reset also drops the event subscribers and both tables; the next accessor that calls
// Initialize loads everything again.
const StaticReset::Registration reset{[] { S() = State(); }};

constexpr std::string_view kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Indexed by month - 1, as is the abbreviation table below; the order must stay that of the
// calendar.
constexpr LocKey::Kivo kMonths[12] = {LocKey::Kivo::JANUARY, LocKey::Kivo::FEBRUARY, LocKey::Kivo::MARCH,
                                      LocKey::Kivo::APRIL,   LocKey::Kivo::MAY,      LocKey::Kivo::JUNE,
                                      LocKey::Kivo::JULY,    LocKey::Kivo::AUGUST,   LocKey::Kivo::SEPTEMBER,
                                      LocKey::Kivo::OCTOBER, LocKey::Kivo::NOVEMBER, LocKey::Kivo::DECEMBER};
constexpr LocKey::Kivo kMonthAbbreviations[12] = {
    LocKey::Kivo::JANUARY_ABBREVIATION, LocKey::Kivo::FEBRUARY_ABBREVIATION, LocKey::Kivo::MARCH_ABBREVIATION,
    LocKey::Kivo::APRIL_ABBREVIATION,   LocKey::Kivo::MAY_ABBREVIATION,      LocKey::Kivo::JUNE_ABBREVIATION,
    LocKey::Kivo::JULY_ABBREVIATION,    LocKey::Kivo::AUGUST_ABBREVIATION,   LocKey::Kivo::SEPTEMBER_ABBREVIATION,
    LocKey::Kivo::OCTOBER_ABBREVIATION, LocKey::Kivo::NOVEMBER_ABBREVIATION, LocKey::Kivo::DECEMBER_ABBREVIATION};
// The index is the number itself, 0 to 20; GetWrittenOutFormForInt checks against exactly this
// range.
constexpr LocKey::Kivo kNumberWords[21] = {
    LocKey::Kivo::NUMBER_STRING_ZERO,     LocKey::Kivo::NUMBER_STRING_ONE,      LocKey::Kivo::NUMBER_STRING_TWO,
    LocKey::Kivo::NUMBER_STRING_THREE,    LocKey::Kivo::NUMBER_STRING_FOUR,     LocKey::Kivo::NUMBER_STRING_FIVE,
    LocKey::Kivo::NUMBER_STRING_SIX,      LocKey::Kivo::NUMBER_STRING_SEVEN,    LocKey::Kivo::NUMBER_STRING_EIGHT,
    LocKey::Kivo::NUMBER_STRING_NINE,     LocKey::Kivo::NUMBER_STRING_TEN,      LocKey::Kivo::NUMBER_STRING_ELEVEN,
    LocKey::Kivo::NUMBER_STRING_TWELVE,   LocKey::Kivo::NUMBER_STRING_THIRTEEN, LocKey::Kivo::NUMBER_STRING_FOURTEEN,
    LocKey::Kivo::NUMBER_STRING_FIFTEEN,  LocKey::Kivo::NUMBER_STRING_SIXTEEN,  LocKey::Kivo::NUMBER_STRING_SEVENTEEN,
    LocKey::Kivo::NUMBER_STRING_EIGHTEEN, LocKey::Kivo::NUMBER_STRING_NINETEEN, LocKey::Kivo::NUMBER_STRING_TWENTY};

// Binary mode hands the bytes to the XML parser unchanged, without newline translation.
std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw FileNotFoundException("Cannot read " + file);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// Reads one text file into the table; problems are thrown as "file:line: reason".
void ReadTextFile(const std::string& file, LocalizationLanguageAsset& table, std::unordered_map<int32_t, int>* lines) {
    // Entries go into the table as they are read, so an exception halfway leaves the earlier ones
    // in place. ReadTable relies on that to keep the good part of a faulty file.
    XmlDocument doc;
    if (!doc.Load(ReadFile(file))) throw ContentException(file + ":" + doc.error());
    XmlElement root = doc.root();
    if (!root || root.name() != "Texts") throw ContentException(file + ": the root element must be <Texts>");
    for (XmlElement e = root.firstChild(); e; e = e.nextSibling()) {
        auto where = [&] { return file + ":" + ToString(e.line()) + ": "; };
        if (e.name() != "Text") throw ContentException(where() + "unknown element <" + std::string(e.name()) + ">");
        auto keyText = e.attribute("key");
        LocKey::Type type{};
        int32_t value = 0;
        // Zero is refused even if the key is well formed, so "Game.0x0" is an error here although
        // ParseKeyText accepts it.
        if (!keyText || !KivoLocalization::ParseKeyText(*keyText, type, value) || value == 0)
            throw ContentException(where() + "a text needs key=\"Kivo.NAME\", \"Tavo.NAME\" or \"Game.NAME\"");
        // Only the content check passes a map, which makes a repeated key within one file an error
        // that names both lines. The loading path passes null and looks for repeats across files
        // itself.
        if (lines) {
            auto [it, added] = lines->emplace(value, e.line());
            if (!added)
                throw ContentException(where() + "key " + std::string(*keyText) + " is already given on line " +
                                       ToString(it->second));
        }
        // The dot is certain to exist, since ParseKeyText has accepted the key. A key given as a
        // number, such as "Game.0x1F", is registered as 31 with an empty name, because its digits
        // are no name to show in messages.
        std::string_view name = keyText->substr(keyText->find('.') + 1);
        LocString::AddKnownKey(type, value, name.starts_with("0x") ? std::string_view() : name);
        // The two arrays run in parallel: translations[i] belongs to keys[i], so both must grow
        // together.
        table.keys.push_back(value);
        table.translations.push_back(e.text());
    }
}

// Expects a path below TEXTS_FOLDER. The folder and its slash are cut off by length without
// comparing them, and substr throws if the path is shorter than that.
bool IsEnglishPath(std::string_view contentPath) {
    // "texts/feature" is English; "texts/DE/feature" is German.
    std::string_view rest = contentPath.substr(KivoLocalization::TEXTS_FOLDER.size() + 1);
    return rest.find('/') == std::string_view::npos;
}

/// The table of a language from its text files; null when the language has none.
Shared<LocalizationLanguageAsset> ReadTable(std::string_view code) {
    // English files lie directly in the texts folder and other languages in a subfolder named by
    // their code. The English listing can therefore contain paths of other languages, which the
    // loop below leaves out.
    bool english = code == KivoLocalization::ENGLISH_LANGUAGE_CODE;
    std::string folder = english ? std::string(KivoLocalization::TEXTS_FOLDER)
                                 : std::string(KivoLocalization::TEXTS_FOLDER) + "/" + std::string(code);
    std::vector<std::string> files;
    for (auto& path : Resources::ListPaths(folder, AssetTypeOf<DataAsset>())) {
        if (english && !IsEnglishPath(path)) continue;
        if (auto file = Resources::FindFileWithExtension(path, ".xml")) files.push_back(*file);
    }
    // Null tells LoadLocalizationAsset to fall back; a language whose files exist but fail to
    // parse still gets a table.
    if (files.empty()) return {};
    auto table = DataAsset::Create<LocalizationLanguageAsset>();
    table->_language = std::string(code);
    table->setPath(Format(KivoLocalization::TABLE_PATH_FORMAT, code));
    // A key is one name with one text: a second file giving it would hide one of the two texts by file order.
    std::unordered_map<int32_t, size_t> givenIn;
    for (size_t f = 0; f < files.size(); ++f) {
        // Marks where this file's entries begin, so the check after reading looks only at what the
        // file added.
        size_t first = table->keys.size();
        try {
            // Each file has its own try block: a broken one is logged and costs its own remaining
            // texts, while the other files still load.
            ReadTextFile(files[f], *table, nullptr);
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
        // emplace keeps the first file that gave a key. If files 0 and 1 both give it, the second
        // emplace fails with it->second == 0, which differs from f == 1, and the clash is logged.
        // A repeat inside one file has equal numbers and is skipped.
        for (size_t i = first; i < table->keys.size(); ++i) {
            auto [it, added] = givenIn.emplace(table->keys[i], f);
            if (added || it->second == f) continue;
            Log::Error(files[f] + ": key " + LocString::GetKeyName(table->keys[i]) + " is already given in " +
                       files[it->second] + "; the text there is kept");
        }
    }
    // Must follow the last file, as the table is handed out as complete right after.
    table->OnLoaded();
    return table;
}

// Picks the culture for numbers and formats. Both Chinese variants have a fixed region, and
// English standing in for another language uses "en-GB". Otherwise the language is joined with the
// user's country, so "DE" with country "AT" asks for "DE-AT"; if that is unknown, the language
// alone is tried and then the invariant culture. The fixed lookups return their result directly,
// so callers must allow for null.
const Culture* BuildCulture(std::string_view loaded, bool fallback, std::string_view resolved) {
    if (Str::EqualsIgnoreCase(loaded, KivoLocalization::CHINESE_SIMPLIFIED_LANGUAGE_CODE))
        return Culture::Find("zh-CN");
    if (Str::EqualsIgnoreCase(loaded, KivoLocalization::CHINESE_TRADITIONAL_LANGUAGE_CODE))
        return Culture::Find("zh-HK");
    if (fallback) return Culture::Find("en-GB");
    // The country known to KivoUtil goes first; the device's country is only asked for when that
    // one is empty.
    std::string country = KivoUtil::GetCountryCode(true);
    if (country.empty()) country = DesktopDevice::CountryCode();
    if (const Culture* c = Culture::Find(Format("{0}-{1}", loaded, country))) return c;
    if (const Culture* c = Culture::Find(resolved)) return c;
    return &Culture::Invariant();
}

// Fills names and codes once, with equal indexes, so a position picked from the names is valid for
// the codes. It does not call Initialize, so listing the languages neither loads texts nor reads
// preferences.
void EnsureSupportedArrays() {
    State& s = S();
    if (!s.supportedLanguageCodes.empty()) return;
    static constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
        {"Use System Language", KivoLocalization::SYSTEM_LANGUAGE_CODE},
        {"DEBUG - Longest Language", KivoLocalization::DEBUG_LONGEST_CODE},
        {"DEBUG - Gibberish", KivoLocalization::DEBUG_GIBBERISH_CODE},
        {"English ({0})", KivoLocalization::ENGLISH_LANGUAGE_CODE},
        {"German ({0})", KivoLocalization::GERMAN_LANGUAGE_CODE},
        {"Spanish ({0})", KivoLocalization::SPANISH_LANGUAGE_CODE},
        {"French ({0})", KivoLocalization::FRENCH_LANGUAGE_CODE},
        {"Italian ({0})", KivoLocalization::ITALIAN_LANGUAGE_CODE},
        {"Portuguese ({0})", KivoLocalization::PORTUGUESE_LANGUAGE_CODE},
        {"Russian ({0})", KivoLocalization::RUSSIAN_LANGUAGE_CODE},
        {"Korean ({0})", KivoLocalization::KOREAN_LANGUAGE_CODE},
        {"Japanese ({0})", KivoLocalization::JAPANESE_LANGUAGE_CODE},
        {"Chinese Simplified ({0})", KivoLocalization::CHINESE_SIMPLIFIED_LANGUAGE_CODE},
        {"Chinese Traditional ({0})", KivoLocalization::CHINESE_TRADITIONAL_LANGUAGE_CODE},
        {"Dutch ({0})", KivoLocalization::DUTCH_LANGUAGE_CODE},
        {"Swedish ({0})", KivoLocalization::SWEDISH_LANGUAGE_CODE},
        {"Norwegian ({0})", KivoLocalization::NORWEGIAN_LANGUAGE_CODE},
        {"Danish ({0})", KivoLocalization::DANISH_LANGUAGE_CODE},
        {"Spanish (LatAm) ({0})", KivoLocalization::SPANISH_LATIN_AMERICAN_LANGUAGE_CODE},
        {"Polish ({0})", KivoLocalization::POLISH_LANGUAGE_CODE},
        {"Turkish ({0})", KivoLocalization::TURKISH_LANGUAGE_CODE},
    };
    // The code is put into the name's placeholder, so "German ({0})" becomes "German (DE)". The
    // first three names have no placeholder and stay as written.
    for (auto& [name, code] : kLanguages) {
        s.supportedLanguageNames.push_back(Format(name, code));
        s.supportedLanguageCodes.emplace_back(code);
    }
}

void Initialize() {
    State& s = S();
    if (s.initialized) return;
    // Set before any work, because SetLanguage below calls Initialize again; with the flag still
    // false that would recurse without end.
    s.initialized = true;
    EnsureSupportedArrays();
    s.languageWillChange.logMultipleSubscribes = false;
    s.languageChanged.logMultipleSubscribes = false;
    s.ToPercent_reusedPercentageNumberInfo.reset();
    // Formatting that names no culture stays invariant; only callers passing the current culture localise.
    Culture::SetCurrent(Culture::Invariant());
    // Content checks that ran before the service started have read English already.
    if (s.englishForChecks)
        s._englishLanguageStrings = s.englishForChecks;
    else
        s._englishLanguageStrings =
            KivoLocalization::LoadLocalizationAsset(KivoLocalization::ENGLISH_LANGUAGE_CODE, false);
    // English serves as the current table until SetLanguage has finished, so a lookup made in
    // between finds a text.
    s.currentLanguageStrings = s._englishLanguageStrings;
    // Without a saved choice the app follows the system language.
    std::string mode = PreferenceStore::instance().GetString(KivoLocalization::LANGUAGE_SAVE_KEY,
                                                             KivoLocalization::SYSTEM_LANGUAGE_CODE);
    // The stored mode is still empty here, so SetLanguage cannot take its early return and always
    // does the full setup. It also writes the mode back, which replaces a saved debug code with
    // the system code.
    KivoLocalization::SetLanguage(mode, true);
}

// The constructor of this static object registers the hooks during static initialisation. The
// hooks touch the language state only when they are called.
struct ContentHooks {
    ContentHooks() { KivoLocalization::RegisterContentHooks(); }
} contentHooks;

}  // namespace

// An empty variant becomes an empty argument and any other value goes through MakeFormatArg. The
// lambda names its return type because std::visit needs the same type from every branch.
FormatArg ToFormatArg(const KivoFormatValue& value) {
    return std::visit(
        [](const auto& v) -> FormatArg {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return FormatArg{};
            else
                return MakeFormatArg(v);
        },
        value);
}

// ---- state

void KivoLocalization::EnsureInitialized() { Initialize(); }
// The reference leads into the live state: the next language switch changes the string behind it,
// so copy it to keep the old value.
const std::string& KivoLocalization::currentLanguageMode() {
    Initialize();
    return S()._currentLanguageMode;
}
const std::string& KivoLocalization::currentLoadedLanguage() {
    Initialize();
    return S()._currentLoadedLanguage;
}
// Null when no English files were found; callers must check.
const Shared<LocalizationLanguageAsset>& KivoLocalization::englishStrings() {
    Initialize();
    return S()._englishLanguageStrings;
}
const Shared<LocalizationLanguageAsset>& KivoLocalization::currentLanguageStrings() {
    Initialize();
    return S().currentLanguageStrings;
}
const Culture* KivoLocalization::currentCulture() {
    Initialize();
    return S()._currentCulture;
}
const Culture& KivoLocalization::cultureOrInvariant() {
    const Culture* c = currentCulture();
    return c ? *c : Culture::Invariant();
}
bool KivoLocalization::englishFallbackWasLoaded() {
    Initialize();
    return S().englishFallbackWasLoaded;
}
// The span views the state's own vector and is valid only until the state is reset.
std::span<const std::string> KivoLocalization::GetSupportedLanguageStrings() {
    EnsureSupportedArrays();
    return S().supportedLanguageNames;
}
std::span<const std::string> KivoLocalization::GetSupportedLanguageCodes() {
    EnsureSupportedArrays();
    return S().supportedLanguageCodes;
}
// Initialize runs before the event is handed out, so a subscriber does not see the switch made
// during startup; it should read the current language once by itself.
KivoEvent<>& KivoLocalization::LanguageWillChange() {
    Initialize();
    return S().languageWillChange;
}
KivoEvent<>& KivoLocalization::LanguageChanged() {
    Initialize();
    return S().languageChanged;
}

// ---- language

std::string KivoLocalization::ConvertEngineLocaleToLocalization(std::string_view deviceLanguage) {
    // Case and separator are evened out first, so "pt_BR" and "pt-br" both give the base "pt".
    // Without a dash, find returns npos and the whole text is the base.
    std::string lang = Str::ToLowerInvariant(deviceLanguage);
    for (char& c : lang)
        if (c == '_') c = '-';
    std::string base = lang.substr(0, lang.find('-'));
    if (base == "zh") {
        // Script or region decides for Chinese: "zh-Hant-SG" and "zh-TW" are traditional, while
        // "zh-CN" and a bare "zh" are simplified.
        bool traditional = lang.find("hant") != std::string::npos || lang.ends_with("-tw") || lang.ends_with("-hk") ||
                           lang.ends_with("-mo");
        return std::string(traditional ? CHINESE_TRADITIONAL_LANGUAGE_CODE : CHINESE_SIMPLIFIED_LANGUAGE_CODE);
    }
    static constexpr std::pair<std::string_view, std::string_view> kMap[] = {
        {"da", DANISH_LANGUAGE_CODE},     {"nl", DUTCH_LANGUAGE_CODE},     {"en", ENGLISH_LANGUAGE_CODE},
        {"fr", FRENCH_LANGUAGE_CODE},     {"de", GERMAN_LANGUAGE_CODE},    {"it", ITALIAN_LANGUAGE_CODE},
        {"ja", JAPANESE_LANGUAGE_CODE},   {"ko", KOREAN_LANGUAGE_CODE},    {"no", NORWEGIAN_LANGUAGE_CODE},
        {"nb", NORWEGIAN_LANGUAGE_CODE},  {"nn", NORWEGIAN_LANGUAGE_CODE}, {"pl", POLISH_LANGUAGE_CODE},
        {"pt", PORTUGUESE_LANGUAGE_CODE}, {"ru", RUSSIAN_LANGUAGE_CODE},   {"es", SPANISH_LANGUAGE_CODE},
        {"sv", SWEDISH_LANGUAGE_CODE},    {"tr", TURKISH_LANGUAGE_CODE},
    };
    // Only the base is compared, so regional forms share one language: "es-MX" gives
    // SPANISH_LANGUAGE_CODE, and the Latin American variant is reached only by an explicit choice.
    for (auto& [device, code] : kMap)
        if (base == device) return std::string(code);
    // A device language without an entry gets English, so the result is always a usable code.
    return std::string(ENGLISH_LANGUAGE_CODE);
}

std::string KivoLocalization::DeviceLanguage() {
    std::string language = DesktopDevice::LanguageCode();
    // Chinese script follows the region, as devices report it.
    if (language == "zh") {
        // Language "zh" with country "TW" becomes "zh-TW", which the conversion turns into
        // traditional Chinese; without the country it would come out as simplified.
        std::string country = DesktopDevice::CountryCode();
        return country.empty() ? language : language + "-" + country;
    }
    return language;
}

// Saves the concrete language and not the system code, so later runs keep this language even if
// the device changes to another.
void KivoLocalization::SetLanguageFromDevice(std::string_view deviceLanguage) {
    SetLanguage(ConvertEngineLocaleToLocalization(deviceLanguage), true);
}

// Also true when another language was chosen but English was loaded in its place.
bool KivoLocalization::IsLanguageEnglish() { return currentLoadedLanguage() == ENGLISH_LANGUAGE_CODE; }

// Returns the table for the code, else the English one, else null. With setFallbackFlag the caller
// learns through englishFallbackWasLoaded that it got English instead; loads of English itself
// pass false. It does not call Initialize, so Initialize can use it.
Shared<LocalizationLanguageAsset> KivoLocalization::LoadLocalizationAsset(std::string_view code, bool setFallbackFlag) {
    if (auto table = ReadTable(code)) return table;
    Log::Warning(
        Format("Found nothing when loading the localization files for {0} language! Attempting to fallback to English.",
               code));
    auto english = ReadTable(ENGLISH_LANGUAGE_CODE);
    if (!english) {
        Log::Error(
            "Was not able to find the English Localization file for English! Localization is likely not initialized");
        return {};
    }
    if (setFallbackFlag) S().englishFallbackWasLoaded = true;
    return english;
}

void KivoLocalization::SetLanguage(std::string_view languageCode, bool saveLanguageCode) {
    // If this is the first use of the service, the saved language is set up first and the
    // requested one is applied on top of it.
    Initialize();
    State& s = S();
    // Compares the chosen mode, not the loaded language. Asking for the system language while it
    // is already the mode does nothing, and the early return skips events and saving as well.
    // Debug codes are stored as the system code, so they never match here and always cause a full
    // switch.
    if (languageCode == s._currentLanguageMode && !s._currentLanguageMode.empty()) return;
    // Fires while the old table, mode and culture are still in place, so listeners can read the
    // outgoing state.
    s.languageWillChange.Trigger();
    UnloadFallbackFonts();
    // Lets go of the old table before the new one is read, so this state does not hold both at
    // once. The English table is shared and stays.
    if (s.currentLanguageStrings && s.currentLanguageStrings != s._englishLanguageStrings)
        s.currentLanguageStrings = {};

    std::string mode(languageCode);
    // The debug codes have no texts of their own here and act as the system language from this
    // point on, also in what is saved.
    if (mode == DEBUG_LONGEST_CODE || mode == DEBUG_GIBBERISH_CODE) mode = std::string(SYSTEM_LANGUAGE_CODE);
    std::string resolved = mode;
    if (mode == SYSTEM_LANGUAGE_CODE) {
        resolved = ConvertEngineLocaleToLocalization(DeviceLanguage());
        Log::Info("Converted System language to " + resolved);
    }

    // Must be cleared before loading, because LoadLocalizationAsset only ever sets it.
    s.englishFallbackWasLoaded = false;
    // English is kept for the run: reuse it instead of reading it again.
    if (resolved == ENGLISH_LANGUAGE_CODE && s._englishLanguageStrings)
        s.currentLanguageStrings = s._englishLanguageStrings;
    else
        s.currentLanguageStrings = LoadLocalizationAsset(resolved, true);
    // The table is null when even English has no files; lookups then use their fallback string.
    if (s.currentLanguageStrings) LoadFallbackFont(*s.currentLanguageStrings);

    // The mode keeps the wish and the loaded language the outcome. If "DE" is chosen and has no
    // files, the mode stays "DE" while the loaded language is English.
    s._currentLanguageMode = mode;
    s._currentLoadedLanguage = s.englishFallbackWasLoaded ? std::string(ENGLISH_LANGUAGE_CODE) : resolved;
    s._currentCulture = BuildCulture(s._currentLoadedLanguage, s.englishFallbackWasLoaded, resolved);
    // A cached percent format would keep the old culture's separators.
    s.ToPercent_reusedPercentageNumberInfo.reset();

    if (saveLanguageCode) {
        // Saving the mode and not the resolved language keeps "system" as a choice, which is
        // resolved anew at the next start.
        PreferenceStore::instance().SetString(LANGUAGE_SAVE_KEY, s._currentLanguageMode);
    }
    // Comes after all fields are set, so listeners that fetch their texts again get the new
    // language and culture.
    s.languageChanged.Trigger();
    // Runs after the listeners, so that assets they gave up during the switch can count as unused.
    Resources::UnloadUnusedAssets();
}

// ---- lookups

std::string KivoLocalization::GetTranslatedValueById(int32_t id) {
    Initialize();
    State& s = S();
    // A missing table, a missing key and an empty text all end at the same fallback below; an
    // empty translation is never returned as such.
    if (!s.currentLanguageStrings) {
        Log::Warning("Current Language strings are not initialized: " + s._currentLanguageMode);
    } else if (const std::string* text = s.currentLanguageStrings->GetTranslation(id); text && !text->empty()) {
        return *text;
    }
    return GetFallbackStringForEnvironment(id);
}

std::string KivoLocalization::GetEnglishStringById(int32_t id) {
    Initialize();
    State& s = S();
    // Tries to load English again on each call while it is missing, unlike the check path, which
    // tries once.
    if (!s._englishLanguageStrings) {
        s._englishLanguageStrings = LoadLocalizationAsset(ENGLISH_LANGUAGE_CODE, false);
        if (!s._englishLanguageStrings) {
            Log::Error("English strings are not initialized");
            return GetBadStringForEnvironment();
        }
    }
    if (const std::string* text = s._englishLanguageStrings->GetTranslation(id); text && !text->empty()) return *text;
    return GetBadStringForEnvironment();
}

LocString KivoLocalization::GetLocString(LocKey::Kivo key) { return LocString(key); }
LocString KivoLocalization::GetLocString(LocKey::Tavo key) { return LocString(key); }
LocString KivoLocalization::GetLocString(LocKey::Game key) { return LocString(key); }

// Only logs an error and returns an empty string, whatever the key; texts are reached through the
// LocKey enums.
std::string KivoLocalization::Get(std::string_view key) {
    KivoLogger::LogError("Localization via string is deprecated. Use the LocKey enums: " + std::string(key));
    return {};
}

void KivoLocalization::Add(const std::map<std::string, std::string>&) {
    KivoLogger::LogError("Adding to the localization at runtime is not supported!");
}

std::string KivoLocalization::FormatText(std::string_view text, std::span<const FormatArg> args,
                                         const Culture& culture) {
    // Only FormatException is caught. The caller then gets the text with its placeholders
    // unfilled, such as a visible "{0}".
    try {
        return FormatArgs(culture, text, args);
    } catch (const FormatException& e) {
        // A translation that does not fit its arguments must not take the screen down with it.
        Log::Error("Text does not fit its arguments: \"" + std::string(text) + "\": " + e.what());
        return std::string(text);
    }
}

// Converts the stored arguments in order, so "{1}" in the text still means args[1], and shares the
// error handling of FormatText.
std::string KivoLocalization::FormatStored(std::string_view text, const KivoFormatArgs& args, const Culture& culture) {
    std::vector<FormatArg> list;
    list.reserve(args.size());
    for (auto& a : args) list.push_back(ToFormatArg(a));
    return FormatText(text, list, culture);
}

// ---- markup keys

namespace {
// loc_hash::KeyValue of a key read at run time, its message laid out in place: the compile-time
// form builds every byte of it through a chain of tests, which cost as much as the digest itself.
int32_t KeyValueAtRun(std::string_view prefix, std::string_view name) {
    using loc_hash::kK, loc_hash::kS, loc_hash::Rotl;
    // This is MD5 over prefix and name. The result must equal what loc_hash::KeyValue computes for
    // the enums; otherwise texts read from files would not be found under their LocKey.
    const size_t length = prefix.size() + name.size();
    // Rounds up to whole 64-byte blocks with room for one marker byte and eight length bytes. A
    // length of 55 gives 63 / 64 + 1 = 1 block, while 56 gives 64 / 64 + 1 = 2.
    const size_t total = ((length + 8) / 64 + 1) * 64;
    // Two blocks hold up to 119 bytes of text, so ordinary keys need no heap memory; from 120
    // bytes on the total is 192 and the heap buffer is used.
    uint8_t onStack[128];
    std::unique_ptr<uint8_t[]> onHeap;
    uint8_t* message = onStack;
    if (total > sizeof(onStack)) {
        onHeap.reset(new uint8_t[total]);
        message = onHeap.get();
    }
    // The empty check matters because an empty view may hold a null pointer, which memcpy must not
    // be given even for zero bytes.
    if (!prefix.empty()) std::memcpy(message, prefix.data(), prefix.size());
    if (!name.empty()) std::memcpy(message + prefix.size(), name.data(), name.size());
    // MD5 padding: a single 0x80 byte after the text, then zeros up to the end. The buffers start
    // uninitialised, so the memset is required.
    message[length] = 0x80;
    std::memset(message + length + 1, 0, total - length - 1);
    // The length in bits fills the last eight bytes, lowest byte first: 20 bytes are 160 bits,
    // stored as 0xA0 followed by seven zeros.
    const uint64_t bits = uint64_t(length) * 8;
    for (size_t i = 0; i < 8; ++i) message[total - 8 + i] = uint8_t(bits >> (8 * i));
    uint32_t a0 = 0x67452301, b0 = 0xefcdab89, c0 = 0x98badcfe, d0 = 0x10325476;
    for (size_t block = 0; block < total; block += 64) {
        uint32_t m[16];
        for (size_t w = 0; w < 16; ++w) {
            // Words are put together byte by byte in little-endian order, so the key is the same
            // on any processor.
            const uint8_t* at = message + block + 4 * w;
            m[w] = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
        }
        uint32_t a = a0, b = b0, c = c0, d = d0;
        // One MD5 step. The caller's expression for f is evaluated before the lambda runs and so
        // sees the old registers; inside, the order of assignments matters, since each register
        // takes over its neighbour's value before that one is overwritten.
        auto step = [&](uint32_t f, int i, int g) {
            f = f + a + kK[i] + m[g];
            a = d;
            d = c;
            c = b;
            b = b + Rotl(f, kS[i]);
        };
        // Four rounds of 16 steps, each with its own mixing function and order of words. For
        // example, step 16 reads word (5 * 16 + 1) % 16 = 1 and step 32 reads word (3 * 32 + 5) %
        // 16 = 5.
        for (int i = 0; i < 16; ++i) step((b & c) | (~b & d), i, i);
        for (int i = 16; i < 32; ++i) step((d & b) | (~d & c), i, (5 * i + 1) % 16);
        for (int i = 32; i < 48; ++i) step(b ^ c ^ d, i, (3 * i + 5) % 16);
        for (int i = 48; i < 64; ++i) step(c ^ (b | ~d), i, (7 * i) % 16);
        // Each block adds to the running state, so the next block depends on all earlier ones.
        a0 += a;
        b0 += b;
        c0 += c;
        d0 += d;
    }
    // Only the first of the four digest words is the key. The message "abc" gives 0x98500190,
    // which as a signed value is -1739587184, so negative keys are normal.
    return static_cast<int32_t>(a0);
}
}  // namespace

bool KivoLocalization::ParseKeyText(std::string_view text, LocKey::Type& type, int32_t& value) {
    // Splits at the first dot; a further dot in the name fails the character check below. The
    // outputs mean something only when the result is true, as type is already written before the
    // name is checked.
    text = Str::Trim(text);
    size_t dot = text.find('.');
    if (dot == std::string_view::npos) return false;
    std::string_view space = text.substr(0, dot), name = text.substr(dot + 1);
    if (space == "Kivo")
        type = LocKey::Type::Kivo;
    else if (space == "Game")
        type = LocKey::Type::Game;
    else if (space == "Tavo")
        type = LocKey::Type::Tavo;
    else
        return false;
    if (name.empty()) return false;
    // A name such as "0x1F" is the key's value itself and is not hashed.
    if (name.size() > 2 && (name.starts_with("0x") || name.starts_with("0X"))) {
        uint32_t v = 0;
        for (char c : name.substr(2)) {
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            // Ten characters are "0x" plus eight digits, the most that fit into 32 bits.
            if (d < 0 || name.size() > 10) return false;
            v = v * 16 + static_cast<uint32_t>(d);
        }
        // Values above the signed range wrap to negative, so "0xFFFFFFFF" becomes -1, in line with
        // hashed keys.
        value = static_cast<int32_t>(v);
        return true;
    }
    // Only ASCII letters, digits and underscores are let through, as in identifiers; case counts,
    // because the hash is taken over the exact bytes.
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    value = KeyValueAtRun(LocKey::PrefixOf(type), name);
    return true;
}

namespace {
// Gives content checks the English table without starting the service, which would read
// preferences and set a language. Before the start it is read once and later taken over by
// Initialize; afterwards the service's own table is used. The result may be null.
const Shared<LocalizationLanguageAsset>& EnglishForChecks() {
    State& s = S();
    if (s.initialized) return s._englishLanguageStrings;
    if (!s.englishForChecksRead) {
        s.englishForChecksRead = true;
        s.englishForChecks = ReadTable(KivoLocalization::ENGLISH_LANGUAGE_CODE);
    }
    return s.englishForChecks;
}
}  // namespace

bool KivoLocalization::HasEnglishText(std::string_view keyText) {
    LocKey::Type type{};
    int32_t value = 0;
    // A malformed key and a missing English table both give false, so the caller cannot tell them
    // apart.
    if (!ParseKeyText(keyText, type, value)) return false;
    const auto& english = EnglishForChecks();
    return english && english->translationValues.contains(value);
}

std::optional<std::string> KivoLocalization::ResolveMarkupText(std::string_view keyText) {
    LocKey::Type type{};
    int32_t value = 0;
    // nullopt means the text is not a key at all. A well-formed key without a translation still
    // yields a string, the fallback from GetTranslatedValueById.
    if (!ParseKeyText(keyText, type, value)) return std::nullopt;
    return GetTranslatedValueById(value);
}

void KivoLocalization::RegisterContentHooks() {
    // The check asks for English only, so its answer does not depend on the language in use.
    ContentLoader::SetTextCheck([](std::string_view key) { return HasEnglishText(key); });
    ContentLoader::RegisterFormat("Texts", [](const std::string& path) {
        auto file = Resources::FindFileWithExtension(path, ".xml");
        if (!file) throw ContentException(path + ": not found");
        // The table is used for checking only and thrown away. Problems leave here as exceptions,
        // whereas ReadTable logs them and carries on.
        LocalizationLanguageAsset scratch;
        std::unordered_map<int32_t, int> lines;
        ReadTextFile(*file, scratch, &lines);
        // Every text of another language needs its English original.
        if (!IsEnglishPath(path)) {
            const auto& english = EnglishForChecks();
            // Each key in scratch also has an entry in lines, as the reader fills both, so the
            // message can give the line. Without an English table the first key already fails.
            for (int32_t key : scratch.keys)
                if (!english || !english->translationValues.contains(key))
                    throw ContentException(*file + ":" + ToString(lines[key]) + ": no English text for key " +
                                           LocString::GetKeyName(key));
        }
    });
}

// ---- months, numbers, times

LocKey::Kivo KivoLocalization::GetMonthLocKey(int month) {
    if (month < 1 || month > 12)
        throw ArgumentException("Tried to get the name of an invalid month: " + ToString(month) + ".");
    return kMonths[month - 1];
}

LocKey::Kivo KivoLocalization::GetMonthAbbrevLocKey(int month) {
    if (month < 1 || month > 12)
        throw ArgumentException("Tried to get the name of an invalid month: " + ToString(month) + ".");
    return kMonthAbbreviations[month - 1];
}

std::string KivoLocalization::GetMonthName(int month, bool titleCase) {
    // An invalid month throws in GetMonthLocKey before any lookup. The Utf8 function is used for
    // the title case because month names may hold letters outside ASCII.
    std::string name = GetTranslatedValue(GetMonthLocKey(month));
    return titleCase ? Utf8::ToTitleCase(name) : name;
}

std::string KivoLocalization::GetMonthAbbreviation(int month) {
    return GetTranslatedValue(GetMonthAbbrevLocKey(month));
}

std::string KivoLocalization::ToTimeString(int seconds) {
    // 125 seconds are passed as 2 and 5; the translation decides how the two numbers are laid out.
    return Get(LocKey::Kivo::TIME_VALUE_MINUTES, seconds / 60, seconds % 60);
}

std::string_view KivoLocalization::GetStringForDigit(int digit) {
    // Zero and everything outside 1 to 9 give "0", so the table is never read out of bounds.
    return digit >= 1 && digit <= 9 ? kDigits[digit] : kDigits[0];
}

void KivoLocalization::NonAllocNumberString(int number, std::string& builder) {
    // Each digit is inserted at the position where the number starts, in front of the digits
    // already written, which turns the last-digit-first order around: 305 grows as "5", "05",
    // "305". Text already in the builder stays. A negative number ends after one pass and gives
    // just "0".
    size_t at = builder.size();
    while (true) {
        builder.insert(at, GetStringForDigit(number % 10));
        if (number <= 9) break;
        number /= 10;
    }
}

void KivoLocalization::ToTimeString(int seconds, std::string& builder) {
    // Replaces the builder's content, unlike AppendTimeStringHours. Minutes are not carried into
    // hours: 65 gives "1:05" and 3725 gives "62:05".
    builder.clear();
    NonAllocNumberString(seconds / 60, builder);
    builder += ':';
    if (seconds % 60 <= 9) builder += '0';
    NonAllocNumberString(seconds % 60, builder);
}

void KivoLocalization::AppendTimeStringHours(int seconds, std::string& builder) {
    // 35999 seconds are 9:59:59, the last time with a one-digit hour; 599 below is 9:59 in the
    // same way. So 3725 is appended as "01:02:05" and 36000 as "10:00:00".
    if (seconds <= 35999) builder += '0';
    NonAllocNumberString(seconds / 3600, builder);
    builder += ':';
    if (seconds % 3600 <= 599) builder += '0';
    NonAllocNumberString(seconds % 3600 / 60, builder);
    builder += ':';
    if (seconds % 60 <= 9) builder += '0';
    NonAllocNumberString(seconds % 60, builder);
}

std::string KivoLocalization::GetWrittenOutFormForInt(int number, bool toLowerCase, bool forceEnglish) {
    std::string text;
    // Beyond 20 or below zero there is no word, and the number is written in digits for the
    // current culture, even with forceEnglish.
    if (number >= 0 && number <= 20)
        text = forceEnglish ? GetEnglishString(kNumberWords[number]) : GetTranslatedValue(kNumberWords[number]);
    else
        text = ::ToString(number, "D", cultureOrInvariant());
    return toLowerCase ? Utf8::ToLower(text) : text;
}

std::string KivoLocalization::ToPercent(float value, int decimalPointPrecision, const Culture* cultureOverride) {
    Initialize();
    State& s = S();
    // With no culture at all the requested precision is not used; two decimals in the invariant
    // culture are returned.
    if (!cultureOverride && !s._currentCulture) return ::ToString(value, "P2", Culture::Invariant());
    Culture local;
    Culture* info = nullptr;
    if (!cultureOverride) {
        // Works on a copy because the percent pattern is changed below and the shared culture must
        // keep its own. An override is copied on each call and leaves the cached copy alone.
        // Patterns 0 and 1 both become 1, and 2 and higher become 2.
        if (!s.ToPercent_reusedPercentageNumberInfo) s.ToPercent_reusedPercentageNumberInfo = *s._currentCulture;
        info = &*s.ToPercent_reusedPercentageNumberInfo;
    } else {
        local = *cultureOverride;
        info = &local;
    }
    // Keep the culture's side of the sign, but never a space between sign and number.
    info->percentPositivePattern = info->percentPositivePattern >= 2 ? 2 : 1;
    // A negative precision counts as zero, so -3 formats with "P0".
    return ::ToString(value, "P" + ::ToString(std::max(0, decimalPointPrecision)), *info);
}

void KivoLocalization::UnloadFallbackFonts() {
    // The faces stay open in the font registry; only the glyph search lets go of them.
    Font::ClearGlobalFallbacks();
    S().fallbackFonts.clear();
}

void KivoLocalization::LoadFallbackFont(const LocalizationLanguageAsset& table) {
    // A table without its own fallback font adds nothing. The font goes into the global search and
    // the local list together, so fallbackFonts reports what was added here.
    if (!table.fallbackFont()) return;
    Font::AddGlobalFallback(table.fallbackFont());
    S().fallbackFonts.push_back(table.fallbackFont());
}

// Does not start the service, so the list is empty until a language has been set up.
const std::vector<Shared<Font>>& KivoLocalization::fallbackFonts() { return S().fallbackFonts; }

namespace LocalizationExtensions {
// "N0" means no decimals, with the group separators of the current culture: 1234567 reads
// "1,234,567" in British English.
std::string ToDelimitedString(int value) { return ::ToString(value, "N0", KivoLocalization::cultureOrInvariant()); }
std::string ToDelimitedString(unsigned int value) {
    return ::ToString(value, "N0", KivoLocalization::cultureOrInvariant());
}
}  // namespace LocalizationExtensions

std::string KivoLocalizationFormatPair::ToString() const {
    // The span below points at this local, so it must live until FormatText returns. There is
    // exactly one argument, which the text can use as "{0}".
    const FormatArg arg = ToFormatArg(targetObject);
    return KivoLocalization::FormatText(formatString, std::span<const FormatArg>(&arg, 1),
                                        KivoLocalization::cultureOrInvariant());
}
