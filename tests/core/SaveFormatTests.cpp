#include <algorithm>
#include <bit>
#include <clocale>
#include <cmath>
#include <functional>
#include <locale>
#include <map>
#include <random>
#include <unordered_map>

#include "CoreTestSupport.h"
#include "engine/base/Base64.h"
#include "engine/base/Des.h"

namespace {

class SaveFormatTest : public CoreTest {
  protected:
    KivoPlayerPrefs prefs{"unused"};
};

constexpr const char* kWorkedExample =
    "Wins : 3 : System.Int32 ; Name : a\\;b : System.String ; Sound : True : System.Boolean ; Volume : 0.5 : "
    "System.Single ; Dir : C\\:\\\\data : System.String ; Start : 5250082658427387904 : System.Int64";

TEST_F(SaveFormatTest, WorkedExampleBothWays) {
    prefs.SetInt("Wins", 3);
    prefs.SetString("Name", "a;b");
    prefs.SetBool("Sound", true);
    prefs.SetFloat("Volume", 0.5f);
    prefs.SetString("Dir", "C:\\data");
    prefs.SetDateTime("Start", DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(prefs.Serialize(), kWorkedExample);

    KivoPlayerPrefs back("unused");
    back.Deserialize(kWorkedExample);
    EXPECT_FALSE(back.dictionaryChanged);
    EXPECT_EQ(back.GetInt("Wins", 0), 3);
    EXPECT_EQ(back.GetString("Name", ""), "a;b");
    EXPECT_TRUE(back.GetBool("Sound", false));
    EXPECT_EQ(back.GetFloat("Volume", 0), 0.5f);
    EXPECT_EQ(back.GetString("Dir", ""), "C:\\data");
    EXPECT_EQ(back.GetDateTime("Start", DateTime()), DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(back.GetDateTime("Start", DateTime()).kind(), DateTimeKind::Utc);
    EXPECT_EQ(back.Serialize(), kWorkedExample);
    EXPECT_EQ(log.errors().size(), 0u);
}

TEST_F(SaveFormatTest, SeparatorsAndBackslashesSurviveInKeysAndValues) {
    const char* texts[] = {"",           "\\",    "\\\\", ";",         ":",
                           "\\;",        "\\:",   " ; ",  " : ",       "a\\b;c:d",
                           "\\\\;;::\\", "end\\", ";;",   "x : y ; z", "\xC3\xA9t\xC3\xA9"};
    int n = 0;
    for (const char* t : texts) {
        prefs.SetString(std::string("k") + std::to_string(n++) + t, t);
        EXPECT_EQ(KivoPlayerPrefs::DeEscapeNonSeperators(KivoPlayerPrefs::EscapeNonSeperators(t, ";:"), ";:"), t);
    }
    KivoPlayerPrefs back("unused");
    back.Deserialize(prefs.Serialize());
    n = 0;
    for (const char* t : texts) {
        EXPECT_EQ(back.GetString(std::string("k") + std::to_string(n++) + t, "missing"), t) << t;
    }
}

// Long keys and values are searched for what needs escaping many characters at a time: a
// backslash or separator at any place of such a text, or two of them, is escaped as one alone is.
TEST_F(SaveFormatTest, EscapingFindsEveryCharacterOfLongTexts) {
    auto escapedOneByOne = [](std::string_view text) {
        std::string out;
        for (char c : text) {
            if (c == '\\' || c == ';' || c == ':') out += '\\';
            out += c;
        }
        return out;
    };
    for (size_t length : {15u, 16u, 17u, 31u, 32u, 33u, 47u}) {
        for (size_t at = 0; at < length; ++at) {
            for (char special : {'\\', ';', ':'}) {
                std::string text(length, 'x');
                text[at] = special;
                EXPECT_EQ(KivoPlayerPrefs::EscapeNonSeperators(text, ";:"), escapedOneByOne(text)) << length << at;
                text[length - 1 - at] = ':';
                EXPECT_EQ(KivoPlayerPrefs::EscapeNonSeperators(text, ";:"), escapedOneByOne(text)) << length << at;
            }
        }
        EXPECT_EQ(KivoPlayerPrefs::EscapeNonSeperators(std::string(length, 'x'), ";:"), std::string(length, 'x'));
    }
    // Other separator lists keep their own rule: a ":" is no separator of "|".
    EXPECT_EQ(KivoPlayerPrefs::EscapeNonSeperators("a:b|c\\d;e-0123456789abcdef", "|"),
              "a:b\\|c\\\\d;e-0123456789abcdef");
}

struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
};

TEST_F(SaveFormatTest, FloatsUseTheInvariantFormWhateverTheLocale) {
    // Whatever locale the process runs in (C and C++ alike), the text keeps a decimal point.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    std::string saved = previous ? previous : "C";
    std::locale previousGlobal = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C"}) {
        if (!std::setlocale(LC_ALL, name)) continue;
        KivoPlayerPrefs p("unused");
        p.SetFloat("third", 1.0f / 3.0f);
        p.SetFloat("big", 12345678.0f);
        p.SetFloat("small", 0.00001f);
        p.SetFloat("neg", -2.5f);
        EXPECT_EQ(p.Serialize(),
                  "third : 0.3333333 : System.Single ; big : 1.234568E+07 : System.Single ; small : 1E-05 : "
                  "System.Single ; neg : -2.5 : System.Single")
            << name;
        KivoPlayerPrefs back("unused");
        back.Deserialize(p.Serialize());
        EXPECT_EQ(back.GetFloat("third", 0), 0.3333333f);
        EXPECT_EQ(back.GetFloat("big", 0), 12345680.0f);
        EXPECT_EQ(back.GetFloat("neg", 0), -2.5f);
    }
    std::setlocale(LC_ALL, saved.c_str());
    std::locale::global(previousGlobal);
}

TEST_F(SaveFormatTest, ValueTextsReadAsTheTableSays) {
    struct Case {
        const char* tag;
        const char* text;
        KivoStorageValue value;
    };
    const Case cases[] = {
        {"System.Int32", " -42 ", int32_t(-42)},
        {"System.Int32", "+7", int32_t(7)},
        {"System.UInt32", "4294967295", uint32_t(4294967295u)},
        {"System.Boolean", " tRuE ", true},
        {"System.Boolean", "FALSE", false},
        {"System.Single", "1.5E+10", 1.5e10f},
        {"System.Int64", "-9223372036854775808", INT64_MIN},
        {"System.UInt64", "18446744073709551615", UINT64_MAX},
        {"System.String", " as is ", std::string(" as is ")},
    };
    for (const Case& c : cases) {
        auto v = KivoPlayerPrefs::GetTypeValue(c.tag, c.text);
        ASSERT_TRUE(v) << c.tag << " " << c.text;
        EXPECT_TRUE(*v == c.value) << c.tag << " " << c.text;
    }
    for (auto [tag, text] : {std::pair{"System.Int32", "12a"},
                             {"System.Int32", "2147483648"},
                             {"System.UInt32", "-1"},
                             {"System.Boolean", "yes"},
                             {"System.Single", "1,5"},
                             {"System.Single", "nan"},
                             {"System.Single", "\xE2\x88\x9E"},
                             {"System.Int64", ""},
                             {"System.UInt64", "0x10"}}) {
        EXPECT_THROW(KivoPlayerPrefs::GetTypeValue(tag, text), SystemException) << tag << " " << text;
    }
}

// A float that is not finite is written as "NaN" or "Infinity": it must read back, or the newest
// save would count as damaged and the one before it would be loaded in its place.
TEST_F(SaveFormatTest, FloatsThatAreNotFiniteReadBackAsWritten) {
    auto save = [this](int n, bool withNonFinite) {
        KivoPlayerPrefs p(dataDir());
        p.SetInt("n", n);
        if (withNonFinite) {
            p.SetFloat("ratio", std::numeric_limits<float>::quiet_NaN());
            p.SetFloat("up", std::numeric_limits<float>::infinity());
            p.SetFloat("down", -std::numeric_limits<float>::infinity());
        }
        p.SavePrefs();
        return p.Serialize();
    };
    save(1, false);
    EXPECT_EQ(save(2, true),
              "n : 2 : System.Int32 ; ratio : NaN : System.Single ; up : Infinity : System.Single ; down : "
              "-Infinity : System.Single");
    PreferenceStore::Reset();
    KivoPlayerPrefs loaded(dataDir());
    loaded.LoadPrefs();
    EXPECT_EQ(loaded.GetInt("n", -1), 2);
    EXPECT_TRUE(std::isnan(loaded.GetFloat("ratio", 0)));
    EXPECT_EQ(loaded.GetFloat("up", 0), std::numeric_limits<float>::infinity());
    EXPECT_EQ(loaded.GetFloat("down", 0), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(loaded.entriesSkipped, 0u);
}

TEST_F(SaveFormatTest, AnEntryThatCannotBeReadIsSkippedAlone) {
    ExpectError("DeserializeFail");
    prefs.Deserialize("A : 1 : System.Int32 ; B : 1 ; C : 2 : System.Int32");
    EXPECT_EQ(prefs.GetInt("A", 0), 1);
    EXPECT_EQ(prefs.GetInt("C", 0), 2);
    EXPECT_FALSE(prefs.HasKey("B"));
    EXPECT_EQ(prefs.entriesSkipped, 1u);
    // The report says where and why, never what the entry held.
    EXPECT_EQ(log.Count("PlayerPrefs::Deserialize() parameterContent has 2 elements | String: (5 characters) | "
                        "Index: 1 | LastKey: A"),
              1);

    KivoPlayerPrefs dup("unused");
    dup.Deserialize("A : 1 : System.Int32 ; A : 2 : System.Int32 ; B : x : System.Int32 ; C : 3 : System.Int32");
    EXPECT_EQ(dup.GetInt("A", 0), 1);
    EXPECT_FALSE(dup.HasKey("B"));
    EXPECT_EQ(dup.GetInt("C", 0), 3);
    EXPECT_EQ(dup.entriesSkipped, 2u);
    EXPECT_EQ(log.Count("the key 'A' is repeated; its first entry is kept | Index: 1"), 1);
    EXPECT_EQ(log.Count("the value of 'B' (1 characters) does not read as System.Int32 | Index: 2"), 1);
}

TEST_F(SaveFormatTest, AnUnknownTagLeavesAnEmptyEntryThatCannotBeSaved) {
    ExpectError("Unsupported type: System.Double");
    prefs.Deserialize("D : 0.25 : System.Double ; E : 1 : System.Int32");
    EXPECT_EQ(log.Count("Unsupported type: System.Double"), 1);
    EXPECT_TRUE(prefs.HasKey("D"));
    EXPECT_EQ(prefs.GetString("D", "default"), "");
    EXPECT_EQ(prefs.GetInt("E", 0), 1);
    EXPECT_THROW(prefs.Serialize(), InvalidOperationException);
}

TEST_F(SaveFormatTest, ChangeFlagFollowsStoresRemovalsAndClears) {
    EXPECT_FALSE(prefs.dictionaryChanged);
    prefs.DeleteAll();
    prefs.DeleteKey("none");
    EXPECT_FALSE(prefs.dictionaryChanged);
    prefs.SetInt("a", 1);
    EXPECT_TRUE(prefs.dictionaryChanged);
    prefs.dictionaryChanged = false;
    prefs.SetInt("a", 1);  // the same value still counts
    EXPECT_TRUE(prefs.dictionaryChanged);
    prefs.dictionaryChanged = false;
    prefs.DeleteKey("a");
    EXPECT_TRUE(prefs.dictionaryChanged);
}

TEST_F(SaveFormatTest, CipherMatchesTheStandardToolAndRejectsGarbage) {
    EXPECT_EQ(KivoPlayerPrefs::Encrypt(""), "");
    EXPECT_EQ(prefs.Serialize(), "");
    // The same bytes as `openssl enc -des-cbc -a` with the key as both key and IV.
    EXPECT_EQ(KivoPlayerPrefs::Encrypt("Wins : 3 : System.Int32"), "3A9dxahaV2qcMW7Bu4fKbqbJ5oqMJeM/");
    EXPECT_EQ(KivoPlayerPrefs::Decrypt("3A9dxahaV2qcMW7Bu4fKbqbJ5oqMJeM/").value(), "Wins : 3 : System.Int32");
    EXPECT_EQ(KivoPlayerPrefs::Decrypt(KivoPlayerPrefs::Encrypt("\xEF\xBB\xBFtext")).value(), "text");

    ExpectError("The file is corrupt");
    EXPECT_FALSE(prefs.DecryptAndDeserialize("not base64 at all!"));
    EXPECT_EQ(log.Count("The file is corrupt, defaulting back to secondary file."), 1);
    EXPECT_THROW(KivoPlayerPrefs::Decrypt("QUJD"), CryptographicException);  // not whole blocks

    EXPECT_THROW(KivoPlayerPrefs::SetCipherKey("short"), ArgumentException);
    EXPECT_THROW(KivoPlayerPrefs::SetCipherKey("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"), ArgumentException);
    StaticReset::RunAll();
    EXPECT_FALSE(KivoPlayerPrefs::HasCipherKey());
    EXPECT_THROW(KivoPlayerPrefs::Encrypt("x"), InvalidOperationException);
}

// Each save is enciphered from where it first differs from the one before: the text must come out
// as enciphering it whole gives, wherever the change lies and whatever the lengths.
TEST_F(SaveFormatTest, ASaveEnciphersAsTheWholeWhateverItSharesWithTheLast) {
    auto whole = [](std::string_view text, const char* key) { return Base64::Encode(Des::EncryptCbc(text, key, key)); };
    std::string base;
    for (int i = 0; base.size() < 1000; ++i) base += Format("Key{0} : {1} : System.Int32 ; ", i, i * 7);
    auto changedAt = [&](size_t at) {
        std::string t = base;
        t[at] = t[at] == 'x' ? 'y' : 'x';
        return t;
    };
    const std::vector<std::string> texts = {
        base,
        base,
        changedAt(0),
        changedAt(7),
        changedAt(8),
        changedAt(9),
        changedAt(500),
        changedAt(999),
        base + "a",
        base + "abcdefgh",
        base + "abcdefghi",
        base.substr(0, 992),
        base.substr(0, 993),
        base.substr(0, 8),
        base.substr(0, 7),
        "x",
        base,
        base.substr(0, 996) + "\xEF\xBB\xBF\n",
        base,
    };
    // Into one room kept from text to text, as a save keeps it, whatever that room held before.
    std::string kept = "a longer text than some of those below, left over from before";
    for (size_t i = 0; i < texts.size(); ++i) {
        KivoPlayerPrefs::Encrypt(texts[i], kept);
        EXPECT_EQ(kept, whole(texts[i], kTestKey)) << "text " << i;
        EXPECT_EQ(KivoPlayerPrefs::Encrypt(texts[i]), kept) << "text " << i;
    }
    KivoPlayerPrefs::Encrypt("", kept);
    EXPECT_EQ(kept, "");

    // A room that says it holds the letters enciphered last takes only those that changed, and
    // all of them when anything else was enciphered between, under either key, or it was emptied.
    std::string room = "left over";
    uint64_t holding = 0;
    auto save = [&](const std::string& text, const char* key) {
        KivoPlayerPrefs::Encrypt(text, room, holding);
        EXPECT_EQ(room, whole(text, key));
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        save(texts[i], kTestKey);
        save(texts[i], kTestKey);
        save(changedAt(600), kTestKey);
        if (i % 3 == 0) KivoPlayerPrefs::Encrypt(texts[texts.size() - 1 - i]);
        if (i % 3 == 1) KivoPlayerPrefs::Encrypt("");
        if (i % 3 == 2) room = "changed by hand", holding = 0;
    }
    KivoPlayerPrefs::SetCipherKey("Other-K1");
    save(base, "Other-K1");
    KivoPlayerPrefs::SetCipherKey(kTestKey);
    save(changedAt(9), kTestKey);

    // Another key enciphers the same text anew.
    KivoPlayerPrefs::SetCipherKey("Other-K1");
    EXPECT_EQ(KivoPlayerPrefs::Encrypt(base), whole(base, "Other-K1"));
    EXPECT_EQ(KivoPlayerPrefs::Encrypt(changedAt(640)), whole(changedAt(640), "Other-K1"));
    KivoPlayerPrefs::SetCipherKey(kTestKey);
    EXPECT_EQ(KivoPlayerPrefs::Encrypt(changedAt(640)), whole(changedAt(640), kTestKey));
    EXPECT_EQ(KivoPlayerPrefs::Decrypt(KivoPlayerPrefs::Encrypt(changedAt(3))).value(), changedAt(3));
}

// A text is refused by its last block before the whole is decoded: that must answer exactly as
// deciphering the whole does, whatever the length, the padding and the blanks in the last groups.
TEST_F(SaveFormatTest, RefusalByTheLastBlockAgreesWithTheWhole) {
    ExpectError("The file is corrupt");
    auto whole = [](const std::string& text) -> std::string {
        std::optional<std::string> bytes = Base64::Decode(text);
        if (!bytes) return "not Base64";
        try {
            std::string plain = Des::DecryptCbc(*bytes, kTestKey, kTestKey);
            return plain.starts_with("\xEF\xBB\xBF") ? plain.substr(3) : plain;
        } catch (const CryptographicException& e) {
            return e.message();
        }
    };
    auto early = [](const std::string& text) -> std::string {
        try {
            return KivoPlayerPrefs::Decrypt(text).value_or("not Base64");
        } catch (const CryptographicException& e) {
            return e.message();
        }
    };
    int refused = 0;
    for (size_t length = 0; length <= 40; ++length) {
        const std::string plain(length, char('a' + length % 26));
        const std::string text = KivoPlayerPrefs::Encrypt(plain);
        std::vector<std::string> variants = {text, text.substr(0, text.size() - 4), text + "\n", "\n " + text};
        // Wrapped into lines, with a blank inside the last group.
        std::string wrapped;
        for (size_t i = 0; i < text.size(); ++i) wrapped += (i && i % 5 == 0 ? "\n" : "") + std::string(1, text[i]);
        variants.push_back(wrapped);
        if (text.size() > 2) variants.push_back(text.substr(0, text.size() - 2) + " " + text.substr(text.size() - 2));
        // A byte of each of the last two blocks changed, and a "=" moved into the middle.
        if (std::optional<std::string> bytes = Base64::Decode(text); bytes && !bytes->empty()) {
            for (size_t back : {size_t(1), size_t(9)})
                if (back <= bytes->size()) {
                    std::string changed = *bytes;
                    changed[changed.size() - back] ^= 0x5A;
                    variants.push_back(Base64::Encode(changed));
                }
            variants.push_back(text.substr(0, 4) + "====" + text.substr(4));
        }
        for (const std::string& v : variants) {
            SCOPED_TRACE(testing::Message() << "length " << length << ": " << v);
            const std::string expected = whole(v);
            EXPECT_EQ(early(v), v.empty() ? "" : expected);
            refused += expected != plain;
        }
    }
    EXPECT_GT(refused, 80);  // the table holds refusals of every kind, not only good texts
}

// What a reader of a save text finds in it: each key's value and tag.
std::map<std::string, std::string> EntriesOf(const KivoDictionaryStorage& store) {
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : store.GetDictionary())
        out[key] = KivoPlayerPrefs::ValueText(value) + " / " + std::string(KivoPlayerPrefs::TypeTag(value));
    return out;
}

std::map<std::string, std::string> EntriesOfText(std::string_view text) {
    KivoPlayerPrefs back("unused");
    back.Deserialize(text);
    EXPECT_EQ(back.entriesSkipped, 0u) << "a key written twice, or an entry that does not read";
    return EntriesOf(back);
}

std::vector<std::string> EntryTexts(std::string_view text) {
    std::vector<std::string_view> parts;
    KivoPlayerPrefs::SafeSplit(text, " ; ", parts, true);
    return {parts.begin(), parts.end()};
}

// The text holds the store, entry for entry. The entries that stand in it as they stood in the
// last text come first: up to the first entry of the last text written otherwise or gone, in the
// order they had there, and behind it in any order. The others follow in the store's order.
// Answers how many of those others there are.
size_t ExpectSavedAfter(const std::string& last, const std::string& text, const KivoPlayerPrefs& store) {
    EXPECT_EQ(EntriesOfText(text), EntriesOf(store));
    std::unordered_map<std::string, size_t> placeBefore, placeNow, storeIndex;
    const std::vector<std::string> before = EntryTexts(last), now = EntryTexts(text);
    for (size_t i = 0; i < before.size(); ++i) placeBefore[before[i]] = i;
    for (size_t i = 0; i < now.size(); ++i) placeNow[now[i]] = i;
    for (const auto& [key, value] : store.GetDictionary()) storeIndex.emplace(key, storeIndex.size());
    size_t k = 0;
    while (k < now.size() && k < before.size() && now[k] == before[k]) ++k;
    if (k < before.size()) EXPECT_FALSE(placeNow.contains(before[k])) << before[k] << " left its place";
    while (k < now.size() && placeBefore.contains(now[k])) ++k;
    const size_t written = now.size() - k;
    for (size_t previous = 0; k < now.size(); ++k) {
        EXPECT_FALSE(placeBefore.contains(now[k])) << now[k] << " is behind entries written again";
        const std::string key = KivoPlayerPrefs::DeEscapeNonSeperators(now[k].substr(0, now[k].find(" : ")), ";:");
        const size_t index = storeIndex.at(key) + 1;
        EXPECT_LT(previous, index) << now[k] << " is out of the store's order";
        previous = index;
    }
    return written;
}

// A store saved as the game saves it: emptied, then written whole, with two dates that change at
// every save among its entries.
struct SavedGame {
    std::vector<std::pair<std::string, KivoStorageValue>> entries;
    int64_t now = 5250082658427387904LL;
    SavedGame() {
        for (int i = 0; i < 30; ++i) {
            KivoStorageValue value = i % 3 == 0   ? KivoStorageValue(std::string(i % 2 ? "a;b:c\\" : "text"))
                                     : i % 3 == 1 ? KivoStorageValue(i * 7)
                                                  : KivoStorageValue((i - 2) / 4.0f);
            entries.emplace_back(Format("Key{0}{1}", i, i == 9 ? ";:" : ""), value);
        }
        entries[5].second = KivoStorageValue(12345678.0f);
        entries[4] = {"HolidayLatestDateTimeEver", KivoStorageValue(now)};
        entries[15] = {"LAST_DEVICE_TIME", KivoStorageValue(now)};
    }
    void Tick() {
        now += 10000000;
        entries[4].second = entries[15].second = KivoStorageValue(now);
    }
    void Save(KivoPlayerPrefs& store) const {
        store.ResetForRewrite();
        for (const auto& [key, value] : entries) store.SetValue(key, value);
    }
};

TEST_F(SaveFormatTest, EntriesThatChangeAtEverySaveSettleAtTheEndOfTheText) {
    SavedGame game;
    std::string last, lastEnciphered;
    for (int save = 0; save < 4; ++save) {
        game.Tick();
        game.Save(prefs);
        const std::string text = prefs.Serialize();
        EXPECT_EQ(ExpectSavedAfter(last, text, prefs), save == 0 ? 30u : 2u) << "save " << save;
        // The store itself keeps the order it was written in.
        EXPECT_EQ(prefs.GetDictionary().ElementAt(4).first, "HolidayLatestDateTimeEver");
        const std::string stamps = Format(
            "HolidayLatestDateTimeEver : {0} : System.Int64 ; LAST_DEVICE_TIME : {0} : "
            "System.Int64",
            game.now);
        if (save > 0) EXPECT_TRUE(text.ends_with(stamps)) << text;
        // The cipher then keeps all that goes before them, save after save.
        const std::string enciphered = KivoPlayerPrefs::Encrypt(text);
        if (save > 1) {
            const size_t same = text.size() - stamps.size();
            EXPECT_EQ(text.substr(0, same), last.substr(0, same));
            const size_t letters = same / 8 * 8 / 3 * 4;
            EXPECT_EQ(enciphered.substr(0, letters), lastEnciphered.substr(0, letters));
        }
        EXPECT_EQ(KivoPlayerPrefs::Decrypt(enciphered).value(), text);
        last = text;
        lastEnciphered = enciphered;
    }
}

// Whatever happened to the store since the last text, the next one holds it, and every entry
// whose text is the same stays where it stood.
TEST_F(SaveFormatTest, TheNextTextHoldsTheStoreWhateverChangedSinceTheLast) {
    using Game = SavedGame;
    struct Case {
        const char* what;
        std::function<void(Game&, KivoPlayerPrefs&)> change;
        size_t written;  // entries written behind the ones that stand as they stood
    };
    auto insertAt = [](Game& g, size_t at, std::vector<std::pair<std::string, KivoStorageValue>> more) {
        g.entries.insert(g.entries.begin() + static_cast<std::ptrdiff_t>(at), more.begin(), more.end());
    };
    const Case cases[] = {
        {"the dates again",
         [](Game& g, KivoPlayerPrefs& p) {
             g.Tick();
             g.Save(p);
         },
         2},
        {"nothing", [](Game& g, KivoPlayerPrefs& p) { g.Save(p); }, 0},
        {"written in the other order",
         [](Game& g, KivoPlayerPrefs& p) {
             std::reverse(g.entries.begin(), g.entries.end());
             g.Save(p);
         },
         0},
        {"a new key among them",
         [&](Game& g, KivoPlayerPrefs& p) {
             insertAt(g, 10, {{"New", KivoStorageValue(true)}});
             g.Save(p);
         },
         1},
        {"a list two longer near the start",
         [&](Game& g, KivoPlayerPrefs& p) {
             insertAt(g, 2,
                      {{"List.Count", KivoStorageValue(2)},
                       {"List0", KivoStorageValue(std::string("x"))},
                       {"List1", KivoStorageValue(std::string("y"))}});
             g.Save(p);
         },
         3},
        {"a key no longer written",
         [](Game& g, KivoPlayerPrefs& p) {
             g.entries.erase(g.entries.begin() + 7);
             g.Save(p);
         },
         0},
        {"a key deleted", [](Game&, KivoPlayerPrefs& p) { p.DeleteKey("Key8"); }, 0},
        {"a value changed outside a save", [](Game&, KivoPlayerPrefs& p) { p.SetInt("Key10", -1); }, 1},
        {"a new key outside a save", [](Game&, KivoPlayerPrefs& p) { p.SetInt("Later", 1); }, 1},
        {"a value set and set back",
         [](Game& g, KivoPlayerPrefs& p) {
             g.Save(p);
             p.SetInt("Key1", 8);
             p.SetInt("Key1", 7);
         },
         0},
        {"a float set to minus zero",
         [](Game& g, KivoPlayerPrefs& p) {
             g.entries[2].second = KivoStorageValue(-0.0f);
             g.Save(p);
         },
         1},
        {"a float changed below its text",
         [](Game& g, KivoPlayerPrefs& p) {
             g.entries[5].second = KivoStorageValue(std::nextafter(12345678.0f, 2e7f));
             g.Save(p);
         },
         0},
        {"a load of another text",
         [](Game& g, KivoPlayerPrefs& p) {
             KivoPlayerPrefs other("unused");
             g.entries[20].second = KivoStorageValue(std::string("loaded"));
             g.Save(other);
             other.SetInt("OnlyThere", 1);
             p.DeleteAll();
             p.Deserialize(other.Serialize());
         },
         2},
        {"the entries of another store",
         [](Game& g, KivoPlayerPrefs& p) {
             KivoPlayerPrefs other("unused");
             g.Tick();
             g.Save(other);
             p.TakeEntriesOf(other);
         },
         2},
        {"emptied", [](Game&, KivoPlayerPrefs& p) { p.DeleteAll(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game game;
        KivoPlayerPrefs store("unused");
        for (int save = 0; save < 3; ++save) {
            game.Tick();
            game.Save(store);
            (void)store.Serialize();
        }
        const std::string last = store.Serialize();
        c.change(game, store);
        const std::string text = store.Serialize();
        EXPECT_EQ(ExpectSavedAfter(last, text, store), c.written);
        // And the one after it, with nothing changed between, is the same.
        EXPECT_EQ(store.Serialize(), text);
    }
}

// A store of the laid game's size written in another order, with entries new, gone and changed
// among them: every entry whose text stands in the last text is found there by its key.
TEST_F(SaveFormatTest, EntriesThatMovedAmongManyAreFoundByTheirKeys) {
    std::mt19937 random(11);
    std::vector<std::pair<std::string, KivoStorageValue>> entries;
    for (int i = 0; i < 1500; ++i)
        entries.emplace_back(Format("Feature{0}.Record{1}{2}", i % 37, i, i % 5 ? "" : ";:"),
                             i % 2 ? KivoStorageValue(i) : KivoStorageValue(std::string(i % 3 ? "x" : "a;b")));
    auto save = [&] {
        prefs.ResetForRewrite();
        for (const auto& [key, value] : entries) prefs.SetValue(key, value);
        return prefs.Serialize();
    };
    std::string last = save();
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        std::shuffle(entries.begin() + round * 100, entries.end(), random);
        entries.erase(entries.begin() + 700 + round);
        entries.insert(entries.begin() + 300, {Format("New{0}", round), KivoStorageValue(round)});
        entries[900].second = KivoStorageValue(-round - 1);
        const std::string text = save();
        EXPECT_EQ(ExpectSavedAfter(last, text, prefs), 2u);
        last = text;
    }
}

// Behind an entry that changed, the text is written anew anyway, and the entries there are laid out
// for the saves to come: those that never changed first (long texts and those far from any change
// before short ones beside one), then those that did, by when they last changed.
TEST_F(SaveFormatTest, BehindAChangeTheEntriesLikelyToChangeNextGoLast) {
    std::vector<std::pair<std::string, KivoStorageValue>> game;
    for (int i = 0; i < 10; ++i) game.emplace_back(Format("Count{0}", i), KivoStorageValue(0));
    for (int i = 0; i < 30; ++i) game.emplace_back(Format("Record{0}", i), KivoStorageValue(std::string(30, 'r')));
    for (int i = 0; i < 20; ++i) game.emplace_back(Format("Flag{0}", i), KivoStorageValue(false));
    auto save = [&] {
        prefs.ResetForRewrite();
        for (const auto& [key, value] : game) prefs.SetValue(key, value);
        return prefs.Serialize();
    };
    auto keysOf = [](const std::string& text) {
        std::vector<std::string> keys;
        for (const std::string& entry : EntryTexts(text)) keys.push_back(entry.substr(0, entry.find(" : ")));
        return keys;
    };
    auto placeOf = [](const std::vector<std::string>& keys, const std::string& key) {
        return static_cast<size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
    };
    const std::string first = save();
    game[0].second = KivoStorageValue(1);
    const std::string second = save();
    EXPECT_EQ(ExpectSavedAfter(first, second, prefs), 1u);
    const std::vector<std::string> keys = keysOf(second);
    ASSERT_EQ(keys.back(), "Count0");
    // The counters beside the one that changed stand last, the nearest last of all.
    for (int i = 1; i < 9; ++i)
        EXPECT_LT(placeOf(keys, Format("Count{0}", i + 1)), placeOf(keys, Format("Count{0}", i))) << i;
    EXPECT_EQ(placeOf(keys, "Count1"), keys.size() - 2);
    // Long texts before short ones, far from the change alike.
    EXPECT_LT(placeOf(keys, "Record29"), placeOf(keys, "Flag0"));
    EXPECT_LT(placeOf(keys, "Flag19"), placeOf(keys, "Count9"));

    // The counter beside it changes next: only the two are written again.
    game[1].second = KivoStorageValue(1);
    const std::string third = save();
    EXPECT_EQ(ExpectSavedAfter(second, third, prefs), 1u);
    const size_t twoEntries = std::string_view("Count1 : 1 : System.Int32 ; Count0 : 1 : System.Int32").size();
    EXPECT_EQ(third.substr(0, third.size() - twoEntries), second.substr(0, third.size() - twoEntries));
    EXPECT_TRUE(third.ends_with("Count0 : 1 : System.Int32 ; Count1 : 1 : System.Int32")) << third;

    // A record far ahead of them changes: behind it, the two that changed stand last, the one
    // that changed longest ago first, and the never-changed ones before them.
    game[15].second = KivoStorageValue(std::string("changed"));
    const std::string fourth = save();
    EXPECT_EQ(ExpectSavedAfter(third, fourth, prefs), 1u);
    EXPECT_TRUE(
        fourth.ends_with("Count0 : 1 : System.Int32 ; Count1 : 1 : System.Int32 ; Record5 : changed : "
                         "System.String"))
        << fourth;
}

// Saves, changes between them and loads in any sequence: each text reads back as the store it
// was made of, value for value, and enciphers as enciphering it whole does.
TEST_F(SaveFormatTest, AnySequenceOfSavesAndChangesReadsBackAndEnciphersAsTheWhole) {
    std::mt19937 random(3);
    const std::string_view pieces[] = {"a",  "\\",  ";",      ":", " ", " ; ", " : ", "\xC3\xA9", "\xF0\x9F\x82\xA1",
                                       "\n", "\\;", {"\0", 1}};
    auto text = [&] {
        std::string t;
        for (int n = int(random() % 5); n-- > 0;) t += pieces[random() % std::size(pieces)];
        return t;
    };
    auto value = [&]() -> KivoStorageValue {
        const uint64_t bits = uint64_t(random()) << 32 | random();
        switch (random() % 8) {
            case 0:
                return text();
            case 1:
                return int32_t(bits);
            case 2:
                return uint32_t(bits);
            case 3:
                return bits % 2 == 0;
            case 4: {
                // Some of them not finite, subnormal or minus zero.
                const float special[] = {std::numeric_limits<float>::quiet_NaN(),
                                         std::numeric_limits<float>::infinity(),
                                         -std::numeric_limits<float>::infinity(), 1e-40f, -0.0f};
                return bits % 4 == 0 ? special[(bits >> 2) % std::size(special)] : std::bit_cast<float>(uint32_t(bits));
            }
            case 5:
                return int64_t(bits);
            case 6:
                return bits;
            default:
                return std::string(random() % 40, 'q');
        }
    };
    std::vector<std::string> keys;
    for (int i = 0; i < 60; ++i) keys.push_back(text() + std::to_string(i));
    std::vector<std::pair<std::string, KivoStorageValue>> game;
    for (int i = 0; i < 40; ++i) game.emplace_back(keys[size_t(i)], value());
    for (int step = 0; step < 2000; ++step) {
        SCOPED_TRACE(step);
        switch (random() % 8) {
            case 0:
            case 1:
            case 2: {  // a save: a few values change, a key comes or goes
                for (int k = int(random() % 3); k-- > 0;) game[random() % game.size()].second = value();
                if (random() % 4 == 0 && game.size() > 5) game.erase(game.begin() + random() % game.size());
                const std::string& key = keys[random() % keys.size()];
                if (std::none_of(game.begin(), game.end(), [&](const auto& e) { return e.first == key; }))
                    game.insert(game.begin() + random() % (game.size() + 1), {key, value()});
                if (random() % 10 == 0) std::shuffle(game.begin(), game.end(), random);
                prefs.ResetForRewrite();
                for (const auto& [k, v] : game) prefs.SetValue(k, v);
                break;
            }
            case 3:
                prefs.SetValue(keys[random() % keys.size()], value());
                break;
            case 4:
                prefs.DeleteKey(keys[random() % keys.size()]);
                break;
            case 5: {  // the entries of another store, which made a text of its own in another order
                KivoPlayerPrefs other("unused");
                std::vector<std::pair<std::string, KivoStorageValue>> order = game;
                std::shuffle(order.begin(), order.end(), random);
                for (const auto& [k, v] : order) other.SetValue(k, v);
                (void)other.Serialize();
                prefs.TakeEntriesOf(other);
                break;
            }
            case 6: {
                const std::string loaded = prefs.Serialize();
                prefs.DeleteAll();
                prefs.Deserialize(loaded);
                break;
            }
            default:
                if (random() % 8 == 0) prefs.DeleteAll();
        }
        const std::string saved = prefs.Serialize();
        KivoPlayerPrefs back("unused");
        back.Deserialize(saved);
        ASSERT_EQ(back.entriesSkipped, 0u);
        ASSERT_EQ(back.GetDictionary().size(), prefs.GetDictionary().size());
        for (const auto& [key, v] : prefs.GetDictionary()) {
            const KivoStorageValue* read = back.GetDictionary().TryGet(key);
            ASSERT_TRUE(read) << key;
            // A float keeps seven digits: its text is what must come back.
            if (std::holds_alternative<float>(v))
                ASSERT_EQ(std::pair(KivoPlayerPrefs::ValueText(*read), KivoPlayerPrefs::TypeTag(*read)),
                          std::pair(KivoPlayerPrefs::ValueText(v), KivoPlayerPrefs::TypeTag(v)));
            else
                ASSERT_TRUE(*read == v) << key;
        }
        const std::string enciphered = KivoPlayerPrefs::Encrypt(saved);
        ASSERT_EQ(enciphered, saved.empty() ? "" : Base64::Encode(Des::EncryptCbc(saved, kTestKey, kTestKey)));
        ASSERT_EQ(KivoPlayerPrefs::Decrypt(enciphered).value(), saved);
    }
}

TEST_F(SaveFormatTest, CompressedFormRoundTrips) {
    prefs.SetString("name", std::string(1000, 'z'));
    prefs.SetInt("n", 4);
    std::string packed = prefs.SerializeAndCompress();
    EXPECT_LT(packed.size(), 200u);
    KivoPlayerPrefs back("unused");
    EXPECT_TRUE(back.DecompressAndDeserialize(packed));
    EXPECT_EQ(back.GetString("name", ""), std::string(1000, 'z'));
    EXPECT_EQ(KivoPlayerPrefs::Compress(""), "");
    EXPECT_FALSE(back.DecompressAndDeserialize(""));
}

TEST_F(SaveFormatTest, DiskFullFailuresCanStayOutOfTheCrashReporter) {
    ExpectError("Disk full");
    IOException full("write failed: Disk full");
    KivoPlayerPrefs::logDiskFullExceptionsToCrashlytics = false;
    KivoPlayerPrefs::LogFailure("FileSaveWriteException", "desc", &full);
    EXPECT_EQ(log.errors(), std::vector<std::string>{"write failed: Disk full"});
    log.Clear();
    KivoPlayerPrefs::logDiskFullExceptionsToCrashlytics = true;
    KivoPlayerPrefs::LogFailure("FileSaveWriteException", "desc", &full);
    EXPECT_EQ(log.Count("[QNException] FileSaveWriteException : desc"), 1);
}

}  // namespace
