#include "engine/base/StaticReset.h"
#include "platform/DesktopPlugins.h"
#include "platform/JavaBridge.h"
#include "support/Testing.h"
#include "util/core/KivoUtil.h"

namespace {

constexpr std::string_view UTILS = "com.quenby.kivonativeandroidutils.KivoUtils";

// The desktop plug-ins, with the native utility class replaced where a test says what it answers.
class BridgeTest : public ::testing::Test {
  protected:
    // The reset comes first, so that values kept from an earlier test are gone before the desktop
    // classes are asked.
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
    }
    void TearDown() override {
        JavaBridge::Reset();
        StaticReset::RunAll();
    }
    // Registers a new class under the utility's name and returns it. The bridge shares the object,
    // so methods defined on it afterwards are found by later calls.
    Shared<JavaClass> ReplaceUtils() {
        auto utils = MakeShared<JavaClass>(std::string(UTILS));
        JavaBridge::RegisterClass(utils);
        return utils;
    }
    // Each call swaps in a new class, which lets one test run through several countries.
    void AnswerCountry(std::string code) {
        ReplaceUtils()->DefineStatic("GetUserCountryCode", [code](const JavaArgs&) { return JavaValue(code); });
    }
};

TEST_F(BridgeTest, CountryTests) {
    struct Case {
        const char* code;
        bool eu, us;
    };
    const Case cases[] = {
        {"de", true, false}, {"CH", true, false}, {"BR", true, false}, {"US", false, true}, {"GB-ENG", true, false}};
    for (const Case& c : cases) {
        AnswerCountry(c.code);
        // The fallback passed is the opposite of the expected answer, so a result taken from the
        // fallback would fail.
        EXPECT_EQ(KivoUtil::IsCountryInEU(false, !c.eu), c.eu) << c.code;
        EXPECT_EQ(KivoUtil::IsCountryUS(false, !c.us), c.us) << c.code;
    }
    // With an empty code the two tests that take a fallback return it, while the one for Japan has
    // none and answers false.
    AnswerCountry("");
    EXPECT_TRUE(KivoUtil::IsCountryInEU(true, true));
    EXPECT_FALSE(KivoUtil::IsCountryUS(true, false));
    EXPECT_FALSE(KivoUtil::IsCountryJapan());
    AnswerCountry("jp");
    EXPECT_TRUE(KivoUtil::IsCountryJapan());
}

TEST_F(BridgeTest, SharedPreferenceTextsAreDecoded) {
    auto utils = ReplaceUtils();
    utils->DefineStatic("GetSharedPreferencesStringSanitized", [](const JavaArgs& a) {
        // The key is the second argument and selects the answer: a Java null, a text that is not
        // base64, or a valid one.
        std::string key = a.at(1).AsString();
        if (key == "absent") return JavaValue();
        if (key == "broken") return JavaValue("not*base64");
        return JavaValue("aGVsbG8=");
    });
    EXPECT_EQ(KivoUtil::GetAndroidSharedPreferencesStringSanitized("p", "absent", "def"), "def");
    EXPECT_EQ(KivoUtil::GetAndroidSharedPreferencesStringSanitized("p", "k", "def"), "hello");
    ExpectError("Exception while attempting to decode string: not*base64");
    // A value that cannot be decoded gives nullopt rather than the default, so it stays distinct
    // from an absent one.
    EXPECT_EQ(KivoUtil::GetAndroidSharedPreferencesStringSanitized("p", "broken", "def"), std::nullopt);
}

TEST_F(BridgeTest, DatabaseRowsAndFolders) {
    auto db = MakeShared<JavaClass>("com.quenby.kivonativeandroidutils.KivoDatabaseQuery");
    db->DefineStatic("GetDatabaseQueryData", [](const JavaArgs& a) {
        return a.at(1).AsString() == "none" ? JavaValue("") : JavaValue("1 2 3");
    });
    JavaBridge::RegisterClass(db);
    // The last argument is the number of values in a row. Three values fill one row of 3; asked
    // for rows of 2 they give no rows at all, not a partial result. An empty answer gives nullopt.
    EXPECT_EQ(KivoUtil::GetAndroidDatabaseQueryData("d", "q", 3), (std::vector<std::vector<int32_t>>{{1, 2, 3}}));
    EXPECT_EQ(KivoUtil::GetAndroidDatabaseQueryData("d", "q", 2), std::vector<std::vector<int32_t>>{});
    EXPECT_EQ(KivoUtil::GetAndroidDatabaseQueryData("d", "none", 2), std::nullopt);

    // No external folders on a desktop.
    EXPECT_EQ(KivoUtil::GetAndroidExternalFilesDirectory(), "");
}

TEST_F(BridgeTest, ExternalFolderPrefersRemovableOnes) {
    // Builds a fake folder that carries its own flags; the two Environment methods below read them
    // back from the object they are given.
    auto folder = [](std::string path, bool removable, bool emulated) {
        auto dir = MakeShared<JavaObject>("java.io.File");
        dir->Define("getAbsolutePath", [path](const JavaArgs&) { return JavaValue(path); });
        dir->SetField("removable", removable);
        dir->SetField("emulated", emulated);
        return JavaValue(dir);
    };
    auto env = MakeShared<JavaClass>("android.os.Environment");
    env->DefineStatic("isExternalStorageRemovable",
                      [](const JavaArgs& a) { return a.at(0).AsObject()->Get("removable"); });
    env->DefineStatic("isExternalStorageEmulated",
                      [](const JavaArgs& a) { return a.at(0).AsObject()->Get("emulated"); });
    JavaBridge::RegisterClass(env);
    JavaValue::Array dirs{folder("/emu", false, true), folder("/sd", true, false)};
    // The list is captured by reference, so removing /sd below changes the next answer and leaves
    // the emulated folder as the fallback.
    JavaBridge::currentActivity()->Define("getExternalFilesDirs", [&dirs](const JavaArgs&) { return JavaValue(dirs); });
    EXPECT_EQ(KivoUtil::GetAndroidExternalFilesDirectory(), "/sd");
    dirs.pop_back();
    EXPECT_EQ(KivoUtil::GetAndroidExternalFilesDirectory(), "/emu");
}

TEST_F(BridgeTest, DeviceFactsComeFromTheBridgeAndAreKept) {
    EXPECT_EQ(KivoUtil::GetAndroidSDKVersionInt(), 34);
    EXPECT_EQ(KivoUtil::GetAndroidDeviceType(), "Linux desktop");
    EXPECT_EQ(KivoUtil::GetDeviceId(), "0000-0000-0000-0000");
    EXPECT_EQ(KivoUtil::GetCompiledPlatform(), RuntimePlatform::Android);
    EXPECT_FALSE(KivoUtil::versionFull().empty());
    EXPECT_NO_THROW(KivoUtil::AndroidGetVersionCode());
    // The model is read before the class is replaced; the later call must still return this first
    // value.
    std::string model = KivoUtil::GetAndroidDeviceModel();
    auto build = MakeShared<JavaClass>("android.os.Build");
    build->SetStaticField("MODEL", "Other");
    JavaBridge::RegisterClass(build);
    EXPECT_EQ(KivoUtil::GetAndroidDeviceModel(), model);  // read once a run

    EXPECT_FALSE(KivoUtil::ApplicationInstalled(""));
    EXPECT_FALSE(KivoUtil::ApplicationInstalled("com.example.other"));
    EXPECT_FALSE(KivoUtil::LaunchAndroidAppFromBundleId("com.example.other"));
}

TEST_F(BridgeTest, FilesFolderIsCachedOnlyOnceKnown) {
    int asked = 0;
    std::string answer;
    JavaBridge::currentActivity()->Define("getFilesDir", [&](const JavaArgs&) {
        ++asked;
        auto file = MakeShared<JavaObject>("java.io.File");
        // The answer is read when toString runs, so changing the variable below changes what the
        // same activity reports.
        file->Define("toString", [&](const JavaArgs&) { return JavaValue(answer); });
        return JavaValue(file);
    });
    // An empty path is not kept, so the second call asks again. The third is served from the kept
    // path, which leaves the count at 2.
    EXPECT_EQ(KivoUtil::GetAndroidFilesDir(), "");
    answer = "/data/files";
    EXPECT_EQ(KivoUtil::GetAndroidFilesDir(), "/data/files");
    EXPECT_EQ(KivoUtil::GetPersistentDataPath(), "/data/files");
    EXPECT_EQ(asked, 2);
}

}  // namespace
