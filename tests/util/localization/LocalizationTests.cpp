/*
 * Checks how a text is found: a key name is digested to a number, the number is looked up in the
 * table of the loaded language, and English steps in when that table has no entry. Most tests run
 * on a small English and German table written to a temporary folder, with the device language set
 * through the environment. Language, tables and preferences are shared static state, so they are
 * reset around each fixture test and whenever a test changes what start-up reads. Further tests
 * cover formatting, components that write texts into labels, and the content check, and the last
 * two read the shipped tables.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/Digest.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/PreferenceStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "support/Testing.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocString.h"
#include "util/localization/LocalizationLanguageAsset.h"
#include "util/localization/LocalizeText.h"

namespace {

// Works out the expected value of a key independently of LocKey: the first four digest bytes,
// lowest first, as a signed number. Bytes 01 02 03 80 give 0x80030201, which is negative. Each
// byte is widened to unsigned before its shift, so that the top one does not run into a sign bit.
int32_t Md5Key(std::string_view prefix, std::string_view name) {
    auto d = Md5(std::string(prefix) + std::string(name));
    return static_cast<int32_t>(uint32_t(d[0]) | uint32_t(d[1]) << 8 | uint32_t(d[2]) << 16 | uint32_t(d[3]) << 24);
}

void Write(const std::filesystem::path& file, std::string_view text) {
    // The stream below would fail without a message if the folder were missing.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

/// A content root of its own with a small English and German table, a fresh service per test.
class LocalizationTest : public TempFolderTest {
  protected:
    void SetUp() override {
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        // The German table that follows leaves out CANCEL, the time pattern and both Game texts on
        // purpose; tests use these gaps to reach the English fallback.
        Write(temp / "texts/words.xml", R"(<Texts>
  <Text key="Kivo.CLOSE">Close</Text>
  <Text key="Kivo.CANCEL">Cancel</Text>
  <Text key="Kivo.TIME_VALUE_MINUTES">{0}m {1}s</Text>
  <Text key="Kivo.NUMBER_STRING_TWENTY">Twenty</Text>
  <Text key="Kivo.NOVEMBER">november</Text>
  <Text key="Game.0x1593C612">By value {0}</Text>
  <Text key="Game.BRACES">{not a placeholder}</Text>
  <Text key="Kivo.SIZED">&lt;size=80&gt;Big&lt;/size&gt; text</Text>
</Texts>)");
        Write(temp / "texts/DE/words.xml", R"(<Texts language="DE">
  <Text key="Kivo.CLOSE">Schließen</Text>
  <Text key="Kivo.NUMBER_STRING_TWENTY">Zwanzig</Text>
  <Text key="Kivo.SIZED">&lt;size=120&gt;Groß&lt;/size&gt; und &lt;size=140&gt;mehr&lt;/size&gt;</Text>
</Texts>)");
        Resources::SetRoots({temp.path().string()});
        // Comes last, so that the service, when it starts again, finds the environment, the files
        // and the roots already in place.
        Reset();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        Reset();
        ::unsetenv("LC_ALL");
    }
    // Clears the saved preferences along with the statics; otherwise a language stored by one test
    // would decide how the next one starts.
    static void Reset() {
        StaticReset::RunAll();
        PreferenceStore::Reset();
    }
    int willChange = 0, changed = 0;
    // The callbacks hold a bare pointer to the fixture, so they must not be called once the test
    // object is gone.
    void Listen() {
        KivoLocalization::LanguageWillChange().Subscribe(Delegate<void()>::Unowned([this] { ++willChange; }));
        KivoLocalization::LanguageChanged().Subscribe(Delegate<void()>::Unowned([this] { ++changed; }));
    }
};

TEST(LocKeyTest, ValuesAreTheDigestOfPrefixAndNameAndDistinct) {
    // One set for all three key types, so a value shared between two types is caught as well.
    std::unordered_set<int32_t> all;
    for (auto type : {LocKey::Type::Kivo, LocKey::Type::Game, LocKey::Type::Tavo}) {
        for (auto& m : LocKey::CompiledMembers(type)) {
            // Zero is reserved for the invalid key of each type. It is left out of the set, where
            // its repetition would count as a duplicate.
            if (m.name == "INVALID_KEY") {
                EXPECT_EQ(m.value, 0);
                continue;
            }
            EXPECT_EQ(m.value, Md5Key(LocKey::PrefixOf(type), m.name)) << m.name;
            EXPECT_NE(m.value, 0) << m.name;
            EXPECT_TRUE(all.insert(m.value).second) << "duplicate value of " << m.name;
        }
    }
    // Settled while compiling: the key made from a name equals the compiled member of that name.
    static_assert(LocKey::GameKey("APPTITLE") == LocKey::Game::APPTITLE);
    // A name of 60 bytes needs a second digest block.
    EXPECT_EQ(int32_t(LocKey::KivoKey(std::string(60, 'A'))), Md5Key("", std::string(60, 'A')));
}

// A key read from text takes the same value as the compiled key of that name, for every length of
// message up to three digest blocks: the padding and the length move from block to block at 56 bytes.
TEST(LocKeyTest, KeysReadFromTextTakeTheDigestOfEveryLength) {
    static constexpr std::string_view kNameBytes = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
    std::string name;
    for (size_t length = 1; length <= 150; ++length) {
        // Adds one character a round, so every length from 1 to 150 is tried. The first round
        // takes index 7, an H, the second index 14, an O.
        name += kNameBytes[(length * 7) % kNameBytes.size()];
        // The part before the dot selects the type, and what is digested differs: "Game.X" digests
        // "GameX", whereas "Kivo.X" digests just "X".
        for (auto [space, prefix] : {std::pair{"Kivo.", ""}, std::pair{"Game.", "Game"}, std::pair{"Tavo.", "Tavo"}}) {
            LocKey::Type type{};
            int32_t value = 0;
            ASSERT_TRUE(KivoLocalization::ParseKeyText(space + name, type, value)) << space << name;
            EXPECT_EQ(value, Md5Key(prefix, name)) << space << name;
        }
    }
    LocKey::Type type{};
    int32_t value = 0;
    // Spaces around the key text are ignored.
    ASSERT_TRUE(KivoLocalization::ParseKeyText(" Game.APPTITLE ", type, value));
    EXPECT_EQ(type, LocKey::Type::Game);
    EXPECT_EQ(value, int32_t(LocKey::Game::APPTITLE));
}

TEST_F(LocalizationTest, StartsInTheDeviceLanguageAndSwitchesOncePerMode) {
    ::setenv("LC_ALL", "de_AT.UTF-8", 1);
    // SetUp has already reset under an English environment; the German one takes effect with a new
    // start.
    Reset();
    EXPECT_EQ(KivoLocalization::currentLanguageMode(), "SYSTEM");
    EXPECT_EQ(KivoLocalization::currentLoadedLanguage(), "DE");
    ASSERT_NE(KivoLocalization::currentCulture(), nullptr);
    EXPECT_EQ(KivoLocalization::currentCulture()->name, "de-DE");  // de-AT is unknown: the language's own
    EXPECT_EQ(KivoLocalization::GetTranslatedValue(LocKey::Kivo::CLOSE), "Schließen");
    EXPECT_EQ(KivoLocalization::GetEnglishString(LocKey::Kivo::CLOSE), "Close");
    {
        ExpectErrors missing("no translation for");
        // CANCEL has no German text, so the English one is returned and the gap is logged.
        EXPECT_EQ(KivoLocalization::GetTranslatedValue(LocKey::Kivo::CANCEL), "Cancel");
    }
    Listen();
    KivoLocalization::SetLanguage("EN", true);
    // Repeating the current mode raises neither event, so both counters stay at 1.
    KivoLocalization::SetLanguage("EN", true);
    EXPECT_EQ(willChange, 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(PreferenceStore::instance().GetString("LANG"), "EN");
    EXPECT_TRUE(KivoLocalization::IsLanguageEnglish());

    // An unknown name turns into SYSTEM. That is also what gets stored, so the bad name does not
    // come back at the next start.
    KivoLocalization::SetLanguage("GIBBERISH", true);
    EXPECT_EQ(KivoLocalization::currentLanguageMode(), "SYSTEM");
    EXPECT_EQ(KivoLocalization::currentLoadedLanguage(), "DE");
    EXPECT_EQ(PreferenceStore::instance().GetString("LANG"), "SYSTEM");
}

TEST_F(LocalizationTest, AMissingTableFallsBackToEnglish) {
    KivoLocalization::SetLanguage("ES-419", false);
    // The mode keeps what was asked for, while the loaded language tells which table is really in
    // use.
    EXPECT_EQ(KivoLocalization::currentLanguageMode(), "ES-419");
    EXPECT_EQ(KivoLocalization::currentLoadedLanguage(), "EN");
    EXPECT_TRUE(KivoLocalization::englishFallbackWasLoaded());
    EXPECT_TRUE(KivoLocalization::IsLanguageEnglish());
    // The culture goes with the table that was loaded, not with the Spanish that was chosen.
    EXPECT_EQ(KivoLocalization::currentCulture()->name, "en-GB");

    ::setenv("LC_ALL", "cs_CZ.UTF-8", 1);
    KivoLocalization::SetLanguage("SYSTEM", false);
    EXPECT_EQ(KivoLocalization::currentLoadedLanguage(), "EN");
    // English again, but as the choice for a device language rather than as the replacement for a
    // table that was asked for by name, so the flag is off.
    EXPECT_FALSE(KivoLocalization::englishFallbackWasLoaded());
}

TEST_F(LocalizationTest, NoEnglishTableGivesEmptyTexts) {
    std::filesystem::remove_all(temp / "texts");
    // Declared ahead of the reset, so errors logged during a new start are already expected.
    ExpectErrors errors({"English Localization file", "English strings are not initialized"});
    Reset();
    EXPECT_EQ(KivoLocalization::GetTranslatedValue(LocKey::Kivo::CLOSE), "");
}

TEST_F(LocalizationTest, UnequalListsAnswerNoKey) {
    LocalizationLanguageAsset table;
    // Two keys but one text. After the error even key 1, which has a text at its position, gets no
    // answer, so a shifted list cannot hand out wrong texts.
    table.keys = {1, 2};
    table.translations = {"one"};
    {
        ExpectErrors e("There were 2 keys and 1 translation values!");
        table.OnLoaded();
    }
    // The table was given no language, hence the two spaces in the message.
    ExpectErrors missing("There was no translation for 1 in the  language");
    EXPECT_EQ(table.GetTranslation(1), nullptr);
}

TEST_F(LocalizationTest, FormatsOnlyWithArguments) {
    // The German table lacks some keys: they come from English, logged.
    ExpectError("in the DE language");
    // The braces here are no valid placeholder. The text comes back untouched because formatting
    // is left out when there are no arguments, be it a plain Get, a null pointer or an empty list.
    EXPECT_EQ(KivoLocalization::Get(LocKey::GameKey("BRACES")), "{not a placeholder}");
    EXPECT_EQ(KivoLocalization::GetWithArgs(LocKey::GameKey("BRACES"), nullptr), "{not a placeholder}");
    KivoFormatArgs none;
    EXPECT_EQ(KivoLocalization::GetWithArgs(LocKey::GameKey("BRACES"), &none), "{not a placeholder}");
    // A key known only by its value, formatted invariantly even under a German culture.
    KivoLocalization::SetLanguage("DE", false);
    EXPECT_EQ(KivoLocalization::Get(LocKey::Game(int32_t(0x1593C612)), 1.5), "By value 1.5");
    // 65 seconds are 1 minute and 5 seconds. The German table lacks the pattern, so the English
    // one is filled in.
    EXPECT_EQ(KivoLocalization::ToTimeString(65), "1m 5s");
    {
        ExpectErrors e("does not fit its arguments");
        // The pattern wants two arguments and gets one: the raw pattern is returned with an error
        // instead of a half-filled text.
        EXPECT_EQ(KivoLocalization::Get(LocKey::Kivo::TIME_VALUE_MINUTES, 1), "{0}m {1}s");
    }
    ExpectErrors deprecated({"Localization via string is deprecated. Use the LocKey enums: CLOSE",
                             "Adding to the localization at runtime is not supported!"});
    // The lookup by string answers an empty text even though a key named CLOSE exists.
    EXPECT_EQ(KivoLocalization::Get(std::string_view("CLOSE")), "");
    KivoLocalization::Add({{"A", "B"}});
}

TEST_F(LocalizationTest, NumbersMonthsAndTimers) {
    // The German table lacks some keys: they come from English, logged.
    ExpectError("in the DE language");
    // The table holds "Twenty"; the second argument asks for lowercase.
    EXPECT_EQ(KivoLocalization::GetWrittenOutFormForInt(20, true, false), "twenty");
    // A number without a written form comes back as digits, and so does a negative one.
    EXPECT_EQ(KivoLocalization::GetWrittenOutFormForInt(21, false, false), "21");
    EXPECT_EQ(KivoLocalization::GetWrittenOutFormForInt(-3, false, false), "-3");
    KivoLocalization::SetLanguage("DE", false);
    // The third argument asks for English, whatever language is loaded.
    EXPECT_EQ(KivoLocalization::GetWrittenOutFormForInt(20, false, true), "Twenty");
    EXPECT_EQ(KivoLocalization::GetWrittenOutFormForInt(20, false, false), "Zwanzig");

    // The table writes "november", so the capital comes from the second argument.
    EXPECT_EQ(KivoLocalization::GetMonthName(11, true), "November");
    EXPECT_EQ(KivoLocalization::GetMonthLocKey(1), LocKey::Kivo::JANUARY);
    // Months run from 1 to 12; the values just outside throw.
    EXPECT_THROW(KivoLocalization::GetMonthLocKey(0), ArgumentException);
    EXPECT_THROW(KivoLocalization::GetMonthAbbrevLocKey(13), ArgumentException);

    struct Case {
        int seconds;
        const char* minutes;
        const char* hours;
    };
    // The short form lets minutes run past 59, the long one carries them into hours: 3725 is 62 *
    // 60 + 5, or 3600 + 2 * 60 + 5.
    for (auto c : {Case{65, "1:05", "00:01:05"}, Case{3600, "60:00", "01:00:00"}, Case{3725, "62:05", "01:02:05"},
                   Case{36000, "600:00", "10:00:00"}, Case{9, "0:09", "00:00:09"}}) {
        // Filled beforehand to show the difference: ToTimeString replaces what is in the buffer,
        // while AppendTimeStringHours keeps "t=" and writes behind it.
        std::string b = "old";
        KivoLocalization::ToTimeString(c.seconds, b);
        EXPECT_EQ(b, c.minutes) << c.seconds;
        b = "t=";
        KivoLocalization::AppendTimeStringHours(c.seconds, b);
        EXPECT_EQ(b, std::string("t=") + c.hours) << c.seconds;
    }
    std::string digits = "n";
    KivoLocalization::NonAllocNumberString(9081, digits);
    KivoLocalization::NonAllocNumberString(-5, digits);
    // Both calls append. 9081 adds its four digits and the negative number adds a single 0.
    EXPECT_EQ(digits, "n90810");
    EXPECT_EQ(KivoLocalization::GetStringForDigit(12), "0");
}

TEST_F(LocalizationTest, PercentsFollowTheCurrentCultureAfterASwitch) {
    KivoLocalization::SetLanguage("DE", false);
    EXPECT_EQ(KivoLocalization::ToPercent(0.256f, 1), "25,6%");
    KivoLocalization::SetLanguage("EN", false);
    // No culture is passed, so the one in force at the time of the call counts; a culture
    // remembered from the first call would still write a comma.
    EXPECT_EQ(KivoLocalization::ToPercent(0.256f, 1), "25.6%");
    // A culture whose pattern puts a space between number and sign loses the space.
    EXPECT_EQ(KivoLocalization::ToPercent(0.256f, 1, Culture::Find("fr-FR")), "25,6%");
    EXPECT_EQ(LocalizationExtensions::ToDelimitedString(1234567), "1,234,567");
}

TEST_F(LocalizationTest, LocStringsResolveTheirSpace) {
    LocString none;
    EXPECT_FALSE(none.IsValid());
    {
        ExpectErrors missing("no translation for 0");
        // A default LocString has key 0, which no table answers: an error is logged and the text
        // is empty.
        EXPECT_EQ(none.Get(), "");
    }
    KivoLocalization::EnsureInitialized();
    LocString stored;
    // The 0x form gives the value itself, so no name is digested.
    stored.setKeyText("Game.0x1593C612");
    EXPECT_TRUE(stored.IsValid());
    EXPECT_EQ(stored.GameKey(), LocKey::Game(0x1593C612));
    // Asking a Game key for its Kivo key gives the invalid key, not the same number under another
    // type.
    EXPECT_EQ(stored.KivoKey(), LocKey::Kivo::INVALID_KEY);
    EXPECT_EQ(stored.Get({int64_t(7)}), "By value 7");
    EXPECT_EQ(LocString(LocKey::Kivo::CLOSE).GetEnglish(), "Close");

    EXPECT_EQ(LocString::GetKeyName(0), "Kivo.INVALID_KEY");
    EXPECT_EQ(LocString::GetKeyName(int32_t(LocKey::Kivo::CLOSE)), "Kivo.CLOSE");
    EXPECT_EQ(LocString::GetKeyName(int32_t(LocKey::GameKey("BRACES"))), "Game.BRACES");
    // A value that belongs to no known key is named by its digits.
    EXPECT_EQ(LocString::GetKeyName(12345), "12345");
    {
        ExpectErrors e("Error getting LocKey name for key 5 of type 7");
        // 7 is none of the three key types used here, so the name is empty and an error is logged.
        EXPECT_EQ(LocString::GetKeyName(5, LocKey::Type(7)), "");
    }
    EXPECT_FALSE(LocString::AreKivoEnumsDifferent(LocString::GetKivoEnumVals()));
    auto fewer = LocString::GetKivoEnumVals();
    fewer.pop_back();
    EXPECT_TRUE(LocString::AreKivoEnumsDifferent(fewer));
}

TEST_F(LocalizationTest, LabelsKeepTheAuthorsSizesAndOverrides) {
    // The German table lacks some keys: they come from English, logged.
    ExpectError("in the DE language");
    Node* node = Node::Create("Label", nullptr, &RectTransform::StaticType());
    Label* label = node->AddComponent<Label>();
    // Set before the component is added, because the size written here by the label's author is
    // what translations have to keep.
    label->setText("<size=80>Big</size> text");
    KivoLocalization::SetLanguage("DE", false);
    auto* loc = node->AddComponent<LocalizeText>();
    loc->setKeyText("Kivo.SIZED");
    loc->ApplyLocalizationChange();
    // The first size tag of the translation, 120, gives way to the label's 80. The second has no
    // counterpart in the label and keeps its 140.
    EXPECT_EQ(label->text(), "<size=80>Groß</size> und <size=140>mehr</size>");

    loc->stringMod = StringModification::ToUpper;
    loc->SetOverrideId(LocString(LocKey::Game(int32_t(0x1593C612))), {std::string("x")});
    EXPECT_EQ(label->text(), "BY VALUE X");
    // Cleared before the override is taken back; the text is written anew at that point and would
    // otherwise come out in capitals.
    loc->stringMod = StringModification::None;
    loc->RevertOverride();
    EXPECT_EQ(label->text(), "<size=80>Groß</size> und <size=140>mehr</size>");

    // Set in code: enabling leaves the label alone.
    Node* other = Node::Create("Other", nullptr, &RectTransform::StaticType());
    Label* coded = other->AddComponent<Label>();
    coded->setText("score");
    // Switched off while the component is added and set up, so that it is enabled with isSetInCode
    // already true.
    other->SetActive(false);
    auto* byCode = other->AddComponent<LocalizeText>();
    byCode->isSetInCode = true;
    byCode->setKeyText("Kivo.CLOSE");
    other->SetActive(true);
    EXPECT_EQ(coded->text(), "score");

    ParsedLocalizationInformation row("a button", 12, "CLOSE");
    row.AddLanguageValue("EN", "Close");
    ExpectErrors twice("Trying to add a translation for EN to the 'CLOSE' key when one already exists.");
    row.AddLanguageValue("EN", "Shut");
    // The second text for the same language is refused with an error and the first one stays.
    EXPECT_EQ(row.LanguageTranslations().at("EN"), "Close");
}

// A node without a UI label takes its text in the world.
TEST_F(LocalizationTest, ANodeWithoutALabelWritesItsWorldText) {
    Node* node = Node::Create("Sign", nullptr);
    TextMesh* mesh = node->AddComponent<TextMesh>();
    mesh->setText("<size=80>old</size>");
    auto* loc = node->AddComponent<LocalizeText>();
    loc->setKeyText("Kivo.CLOSE");
    loc->ApplyLocalizationChange();
    // The old size tag is gone with the old text: the translation has no tag of its own to put the
    // size into.
    EXPECT_EQ(mesh->text(), "Close");
    loc->SetOverrideId(LocKey::Game(int32_t(0x1593C612)), {int64_t(3)});
    EXPECT_EQ(mesh->text(), "By value 3");
}

TEST_F(LocalizationTest, ADroppedInTableNeedsItsEnglishOriginals) {
    // Kivo.NOPE exists in this French table but not in the English one, which the content check
    // has to report.
    Write(temp / "texts/FR/words.xml",
          R"(<Texts><Text key="Kivo.CLOSE">Fermer</Text><Text key="Kivo.NOPE">Non</Text></Texts>)");
    // The key lacks the type in front of the dot, so it cannot be read as a key.
    Write(temp / "texts/broken.xml", R"(<Texts><Text key="CLOSE">x</Text></Texts>)");
    ExpectErrors broken("a text needs key");
    auto problems = ContentLoader::instance().CheckAll();
    std::string all;
    for (auto& p : problems) all += p.ToString() + "\n";
    EXPECT_NE(all.find("no English text for key"), std::string::npos) << all;
    EXPECT_NE(all.find("broken.xml:1"), std::string::npos) << all;
}

TEST_F(LocalizationTest, AKeyGivenInTwoFilesIsReportedAndKeepsTheFirstText) {
    Write(temp / "texts/zz_more.xml", R"(<Texts>
  <Text key="Kivo.CLOSE">Shut</Text>
  <Text key="Game.0x1593C612">Other {0}</Text>
  <Text key="Kivo.ONLY_HERE">Here</Text>
</Texts>)");
    ExpectErrors twice({"zz_more.xml: key Kivo.CLOSE is already given in", "zz_more.xml: key Game.0x1593C612"});
    EXPECT_EQ(KivoLocalization::Get(LocKey::Kivo::CLOSE), "Close");
    // One error for each repeated key, the one given by name and the one given by value.
    // ONLY_HERE, new in this file, is taken without complaint.
    EXPECT_EQ(twice.count(), 2);
    EXPECT_EQ(KivoLocalization::GetTranslatedValue(LocKey::KivoKey("ONLY_HERE")), "Here");
}

/// The shipped tables: every key that code names has an English text, no key is given in two files (loading
/// reports that as an error), and every file is sound.
TEST(ShippedTextsTest, EveryCompiledKeyHasAnEnglishText) {
    Resources::SetRoots({SourcePath("content").string()});
    // Needed after the change of roots, so that tables read from an earlier root are not used
    // again.
    StaticReset::RunAll();
    PreferenceStore::Reset();
    const auto& english = KivoLocalization::englishStrings();
    ASSERT_TRUE(english);
    for (auto type : {LocKey::Type::Kivo, LocKey::Type::Game, LocKey::Type::Tavo})
        for (auto& m : LocKey::CompiledMembers(type))
            if (m.value != 0) EXPECT_TRUE(english->translationValues.contains(m.value)) << m.name;
    // Goes over the files as well as the keys: each listed path has to lead to an XML file.
    for (auto& path : Resources::ListPaths("texts", AssetTypeOf<DataAsset>())) {
        auto file = Resources::FindFileWithExtension(path, ".xml");
        ASSERT_TRUE(file);
    }
    Resources::SetRoots({"content", "build/content"});
}

/// The shipped English spells a word one way throughout: a screen's title and another popup's button
/// naming the same thing differently reads as a slip. Markup tags (`<color=...>`) are not words.
TEST(ShippedTextsTest, AWordIsSpelledOneWayInEveryText) {
    Resources::SetRoots({SourcePath("content").string()});
    StaticReset::RunAll();
    PreferenceStore::Reset();
    const auto& english = KivoLocalization::englishStrings();
    ASSERT_TRUE(english);
    // Words are matched by how they begin, so "colour" also stands for "colours" and "coloured".
    const std::pair<const char*, const char*> spellings[] = {
        {"customise", "customize"},    {"customisation", "customization"},
        {"colour", "color"},           {"favourite", "favorite"},
        {"jewelled", "jeweled"},       {"grey", "gray"},
        {"centre", "center"},          {"organise", "organize"},
        {"personalise", "personalize"}};
    // Lowercases a text and leaves out its tags. The opening bracket sets the flag before the
    // character is copied and the closing one clears it afterwards, so both brackets go too:
    // "<b>Hi</b>" becomes "hi".
    auto words = [](std::string text) {
        std::string plain;
        bool inTag = false;
        for (char c : text) {
            if (c == '<') inTag = true;
            // The cast to unsigned char is required: bytes of accented letters can be negative as
            // char, which tolower does not accept.
            if (!inTag) plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (c == '>') inTag = false;
        }
        return plain;
    };
    // Looks for the word at the start of a word. A hit after a letter is passed over and the
    // search goes on one character further, so "recolour" does not count as "colour" but a later
    // "colour" in the same text does.
    auto uses = [](const std::string& plain, const std::string& word) {
        for (size_t at = plain.find(word); at != std::string::npos; at = plain.find(word, at + 1)) {
            const bool startsWord = at == 0 || !std::isalpha(static_cast<unsigned char>(plain[at - 1]));
            if (startsWord) return true;
        }
        return false;
    };
    for (const auto& [one, other] : spellings) {
        std::string withOne, withOther;
        for (const auto& [key, text] : english->translationValues) {
            const std::string plain = words(text);
            // Keeps the first text found for each spelling, as an example for the failure message.
            if (withOne.empty() && uses(plain, one)) withOne = text;
            if (withOther.empty() && uses(plain, other)) withOther = text;
        }
        // Either spelling is fine by itself; the check fails when both occur somewhere in the
        // table.
        EXPECT_TRUE(withOne.empty() || withOther.empty())
            << "\"" << withOne << "\" spells " << one << ", \"" << withOther << "\" spells " << other;
    }
    Resources::SetRoots({"content", "build/content"});
}

}  // namespace
