/*
 * Exercises the desktop's answers to calls meant for Android, along with the settings and
 * analytics logs beside them. Most tests go through a fixture that makes a temporary folder the
 * process-wide current Files and installs the plug-ins, then undoes this afterwards. Requests go
 * in through JavaBridge; messages to a named receiver are queued until MainThread::RunPending,
 * which the tests call themselves in place of a frame. Tests that depend on time put a ManualClock
 * in the global Clock and take it out at the end. The log tests set up their own Files, because
 * the log finds its folder through the same global.
 */
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/base/Base64.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Files.h"
#include "engine/net/MainThread.h"
#include "engine/render/Texture.h"
#include "platform/DesktopDevice.h"
#include "platform/DesktopNotifications.h"
#include "platform/DesktopPlugins.h"
#include "platform/JavaBridge.h"
#include "platform/PlatformSettings.h"
#include "platform/analytics/DesktopAnalyticsLog.h"

namespace {

// The lower layer for the tests below. The two members of remoteConfig.a let a test replace one
// and check that the other survives.
constexpr std::string_view kShipped = R"({"saveCipherKey":"Abcd1234","salts":{"playerIdHash":"p","multiRestore":""},
  "services":{"time":"local://time","alias":"local://alias"},"remoteConfig":{"a":{"x":1,"y":2}},"adParams":{}})";

// The merge goes down to single members: y turns from 2 to 5 while x stays 1, and the alias
// service stays although time is replaced. Replacing whole sections would lose x, alias and the
// playerIdHash salt.
TEST(PlatformSettingsTest, TheUserFileIsLaidOverTheShippedOneMemberByMember) {
    auto s = PlatformSettings::FromText(
        kShipped, R"({"salts":{"multiRestore":"0123456789abcde"},"services":{"time":"https://t.example"},
                      "remoteConfig":{"a":{"y":5}}})");
    EXPECT_EQ(s.saveCipherKey(), "Abcd1234");
    EXPECT_EQ(s.salt("playerIdHash"), "p");
    EXPECT_EQ(s.salt("multiRestore"), "0123456789abcde");
    // A salt that neither layer names is answered with an empty text, not an exception.
    EXPECT_EQ(s.salt("none"), "");
    EXPECT_EQ(s.service("time"), "https://t.example");
    EXPECT_EQ(s.service("alias"), "local://alias");
    EXPECT_EQ(s.remoteConfig()["a"].GetInt("x"), 1);
    EXPECT_EQ(s.remoteConfig()["a"].GetInt("y"), 5);
}

// The overlay is handed over as text together with the two file names, which serve only for the
// messages. The part in each case is a fragment the message must contain, not the whole of it.
TEST(PlatformSettingsTest, AnUnusableFileGivesOneLineNamingItAndNeverTheKey) {
    struct Case {
        const char* overlay;
        const char* part;
    };
    const Case cases[] = {
        {"{not json", "settings mine.json: not JSON"},
        {"[1,2]", "settings mine.json: the top level must be an object"},
        {R"({"saveCipherKey":"short"})", "saveCipherKey must be 8 printable ASCII characters, not 5"},
        {R"({"saveCipherKey":"Abcd123\u00e9"})", "not other characters"},
        {R"({"saveCipherKey":12345678})", "saveCipherKey must be a text"},
        {R"({"salts":"x"})", "salts must be an object"},
        {R"({"services":{"time":3}})", "services.time must be a text"},
    };
    for (const Case& c : cases) {
        try {
            PlatformSettings::FromText(kShipped, c.overlay, "settings.json", "mine.json");
            // Reached only when FromText accepted the overlay, as otherwise it has already thrown.
            ADD_FAILURE() << c.overlay << " was accepted";
        } catch (const SettingsException& e) {
            std::string message = e.message();
            EXPECT_NE(message.find(c.part), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
            // This is the rejected key of one of the cases; looking for it in the other messages
            // does no harm.
            EXPECT_EQ(message.find("short"), std::string::npos) << message;
        }
    }
}

// A file asked for by name is an error when it is missing, whereas an empty name only means that
// none was given and loading goes on.
TEST(PlatformSettingsTest, ANamedFileMustExistAndTheShippedFileCarriesAUsableKey) {
    TempFolder folder;
    EXPECT_THROW(PlatformSettings::Load(SourcePath("content/settings.json").string(), (folder / "none.json").string()),
                 SettingsException);
    std::ofstream(folder / "mine.json") << R"({"saveCipherKey":"Zyxw9876"})";
    auto s = PlatformSettings::Load(SourcePath("content/settings.json").string(), (folder / "mine.json").string());
    EXPECT_EQ(s.saveCipherKey(), "Zyxw9876");

    ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    // With no file named, the user's configuration folder counts. It points at the temporary
    // folder meanwhile, so the settings of whoever runs the tests cannot change the result.
    auto shipped = PlatformSettings::Load(SourcePath("content/settings.json").string(), "");
    ::unsetenv("XDG_CONFIG_HOME");
    // Only the length is checked, so the shipped key can change without touching this test.
    EXPECT_EQ(shipped.saveCipherKey().size(), PlatformSettings::CIPHER_KEY_LENGTH);
    EXPECT_TRUE(shipped.salt("multiRestore").empty());
}

// Gives each test its own data folder and freshly installed plug-ins. Files, the main thread and
// the plug-ins are all reached through globals, so whatever is set here has to be undone before
// the next test.
class BridgeTest : public ::testing::Test {
  protected:
    // Statics are reset first, to drop what an earlier test left behind. The current Files is in
    // place before the plug-ins are installed, so anything they read or write lands in this test's
    // folder.
    void SetUp() override {
        StaticReset::RunAll();
        MainThread::SetMainThread();
        files_ = std::make_unique<Files>(folder_.path().string());
        Files::SetCurrent(files_.get());
        DesktopPlugins::Install();
    }
    // The global holds a plain pointer to files_, so it is cleared before the object is destroyed;
    // the other way round it would dangle for a moment.
    void TearDown() override {
        MainThread::Clear();
        Files::SetCurrent(nullptr);
        files_.reset();
        StaticReset::RunAll();
    }
    // Declared before files_ and therefore destroyed after it, so the folder outlasts the Files
    // rooted in it.
    TempFolder folder_;
    std::unique_ptr<Files> files_;
};

TEST_F(BridgeTest, TheDeviceIsAnAndroidPhoneWhoseFilesAreTheDataFolder) {
    // The $ is Java's run-time spelling for a nested class, here VERSION inside Build.
    EXPECT_EQ(JavaBridge::GetStatic("android.os.Build$VERSION", "SDK_INT").AsInt(), 34);
    auto activity = JavaBridge::currentActivity();
    EXPECT_EQ(activity->Call("getFilesDir").AsObject()->Call("toString").AsString(), files_->root());
    EXPECT_EQ(activity->Call("getPackageName").AsString(), DesktopDevice::PACKAGE_NAME);
    EXPECT_TRUE(activity->Call("getExternalFilesDirs", {nullptr}).AsArray().empty());
    auto pm = activity->Call("getPackageManager").AsObject();
    // A package that is not installed gives null here, as on Android, while getPackageInfo throws
    // for the same name.
    EXPECT_TRUE(pm->Call("getLaunchIntentForPackage", {"com.example.other"}).isNull());
    // The Android install's folder is only ever a place to look.
    EXPECT_NE(DesktopDevice::AndroidFilesDirectory().find(DesktopDevice::PACKAGE_NAME), std::string::npos);
    // Neither asking for the path nor installing the plug-ins may create the folder.
    EXPECT_FALSE(std::filesystem::exists(DesktopDevice::AndroidFilesDirectory()));
}

// An unknown class, method or field and a value read as the wrong type each raise JavaException,
// so a misspelled name shows up at the call and is not taken for a null answer.
TEST_F(BridgeTest, WrongCallsThrowJavaExceptionsAndRightOnesNever) {
    EXPECT_THROW(JavaBridge::CallStatic("com.example.Missing", "x"), JavaException);
    EXPECT_THROW(JavaBridge::CallStatic("android.os.Environment", "missing"), JavaException);
    EXPECT_THROW(JavaBridge::GetStatic("android.os.Build", "NOPE"), JavaException);
    // The field exists but holds an int; the bridge does not convert it to text.
    EXPECT_THROW(JavaBridge::GetStatic("android.os.Build$VERSION", "SDK_INT").AsString(), JavaException);
    const std::string utils = "com.quenby.kivonativeandroidutils.KivoUtils";
    EXPECT_TRUE(JavaBridge::CallStatic(utils, "HasPermission", {"android.permission.POST_NOTIFICATIONS"}).AsBool());
    EXPECT_FALSE(JavaBridge::CallStatic(utils, "IsSoftNavigationBar").AsBool());
    {
        // The braces end the locale's scope before the calls that follow. The country is the part
        // after the underscore, so fr_CA gives CA.
        const ScopedLocale canada("fr_CA.UTF-8");
        EXPECT_EQ(JavaBridge::CallStatic(utils, "GetUserCountryCode", {true}).AsString(), "CA");
    }
    EXPECT_EQ(JavaBridge::CallStatic("com.quenby.kivonativeandroidutils.KivoDatabaseQuery", "GetDatabaseQueryData",
                                     {"db", "SELECT 1"})
                  .AsString(),
              "");
    EXPECT_NO_THROW(JavaBridge::New("com.quenby.kivonativeandroidutils.KivoProcessKiller",
                                    {JavaBridge::currentActivity(), int32_t(600), false}));
    // A method kept to call again is the one its object has by that name, however often defined.
    JavaObject object("proxy");
    // Asking for a method that is not defined yet throws; it does not create an empty entry.
    EXPECT_THROW(object.MethodOf("run"), JavaException);
    object.Define("run", [](const JavaArgs&) { return JavaValue(int32_t{1}); });
    // The reference is held across two more definitions. Adding "other" must not move the entry it
    // refers to, and defining "run" again must replace the function in that entry, so the call
    // gives 2 and not 1.
    const JavaObject::Method& run = object.MethodOf("run");
    object.Define("other", [](const JavaArgs&) { return JavaValue(); });
    object.Define("run", [](const JavaArgs&) { return JavaValue(int32_t{2}); });
    EXPECT_EQ(run({}).AsInt(), 2);
}

// The country is what follows the underscore, without an encoding after a dot or a modifier after
// an at sign, and in capitals: fr_ca gives CA. A locale with no underscore, such as es or C.UTF-8,
// has none.
TEST_F(BridgeTest, CountryCodesAreBareAndEmptyWithoutACountry) {
    const std::pair<const char*, const char*> cases[] = {
        {"en_GB.UTF-8", "GB"}, {"de_DE@euro", "DE"}, {"fr_ca", "CA"}, {"C", ""}, {"", ""}, {"es", ""}, {"C.UTF-8", ""}};
    const char* saved = std::getenv("LANG");
    // The text is copied at once because setenv may invalidate what getenv returned. After that,
    // saved only tells whether LANG was set at all, so that an unset variable is unset again and
    // not left empty.
    std::string keep = saved ? saved : "";
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    // LC_ALL and LC_MESSAGES are cleared by now: by the POSIX rules they outrank LANG and would
    // hide the cases.
    for (auto [lang, country] : cases) {
        ::setenv("LANG", lang, 1);
        EXPECT_EQ(DesktopDevice::CountryCode(), country) << lang;
    }
    ::setenv("LANG", "pt_BR.UTF-8", 1);
    EXPECT_EQ(DesktopDevice::LanguageCode(), "pt");
    if (saved)
        ::setenv("LANG", keep.c_str(), 1);
    else
        ::unsetenv("LANG");
}

// The intent is fetched anew after the removal, which shows that removeExtra clears the launch
// data itself and not just one intent object's view of it. Otherwise the app would handle the same
// notification again at each look.
TEST_F(BridgeTest, NotificationDataOnTheIntentIsReadOnce) {
    DesktopDevice::SetLaunchNotificationData(R"({"parameter_notification_id":7})");
    auto intent = JavaBridge::currentActivity()->Call("getIntent").AsObject();
    EXPECT_EQ(intent->Call("getStringExtra", {"data"}).AsString(), R"({"parameter_notification_id":7})");
    intent->Call("removeExtra", {"data"});
    EXPECT_TRUE(JavaBridge::currentActivity()->Call("getIntent").AsObject()->Call("getStringExtra", {"data"}).isNull());
}

TEST_F(BridgeTest, IntentsCarryTheirExtrasAndThePackageKnowsItsVersion) {
    auto intent =
        JavaBridge::New("android.content.Intent", {JavaBridge::GetStatic("android.content.Intent", "ACTION_SENDTO")});
    intent->Call("setData", {JavaBridge::CallStatic("android.net.Uri", "parse", {"mailto:"})});
    intent->Call("putExtra", {JavaBridge::GetStatic("android.content.Intent", "EXTRA_SUBJECT"), "Help"});
    // Stored under the constant's value and read back under the literal name, so this also pins
    // what EXTRA_SUBJECT stands for.
    EXPECT_EQ(intent->Call("getStringExtra", {"android.intent.extra.SUBJECT"}).AsString(), "Help");
    auto chooser = JavaBridge::CallStatic("android.content.Intent", "createChooser", {intent, "Send"});
    // The address is a bare mailto: with nobody in it. Starting the chooser only has to pass
    // without an exception; whether a mail program opens is not checked.
    EXPECT_NO_THROW(JavaBridge::currentActivity()->Call("startActivity", {chooser}));

    auto activity = JavaBridge::currentActivity();
    auto pm = activity->Call("getPackageManager").AsObject();
    // The package name comes from the activity, because version details are given only for the
    // app's own package; the last line shows another name being refused.
    auto info = pm->Call("getPackageInfo", {activity->Call("getPackageName"), int32_t(0)}).AsObject();
    EXPECT_EQ(info->Get("versionCode").AsInt(), DesktopDevice::VersionCode());
    EXPECT_GT(DesktopDevice::VersionCode(), 0);
    EXPECT_THROW(pm->Call("getPackageInfo", {"com.example.other", int32_t(0)}), JavaException);
}

TEST_F(BridgeTest, SharedPreferencesKeepTheirValuesInTheDataFolder) {
    const std::string utils = "com.quenby.kivonativeandroidutils.KivoUtils";
    JavaBridge::CallStatic(utils, "SetDefaultSharedPreferencesString", {"IABUSPrivacy_String", "1YNN"});
    // The sanitized read returns the value in Base64, so it is decoded before comparing.
    EXPECT_EQ(
        Base64::Decode(JavaBridge::CallStatic(utils, "GetSharedPreferencesStringSanitized", {"", "IABUSPrivacy_String"})
                           .AsString()),
        "1YNN");
    // This object is a view of the stored values, not a snapshot: it sees the string set before it
    // was fetched and, further down, notices that the preferences were cleared.
    auto prefs = JavaBridge::CallStatic(utils, "GetSharedPreferences", {""}).AsObject();
    EXPECT_TRUE(prefs->Call("contains", {"IABUSPrivacy_String"}).AsBool());
    // A missing key gives the caller's default, here 4.
    EXPECT_EQ(prefs->Call("getInt", {"missing", int32_t(4)}).AsInt(), 4);
    JavaBridge::CallStatic(utils, "ClearDefaultSharedPreferences");
    EXPECT_FALSE(prefs->Call("contains", {"IABUSPrivacy_String"}).AsBool());
    // A missing key is null, which a caller can tell from a stored text that is empty.
    EXPECT_TRUE(JavaBridge::CallStatic(utils, "GetSharedPreferencesStringSanitized", {"", "x"}).isNull());
}

TEST_F(BridgeTest, PluginAnswersArriveOnTheMainThreadInALaterFrame) {
    // The receiver is registered along with an owner derived from Lifetime, so the owner has to
    // exist before SetReceiver is called.
    struct Owner : Lifetime {
    } owner;
    std::vector<std::string> heard;
    JavaBridge::SetReceiver(
        "GameManager", {&owner, [&](const std::string& m, const std::string& t) { heard.push_back(m + ":" + t); }});
    // The thread is joined before the check, so the message has certainly been sent by then. That
    // nothing was heard is due to the queue and not to a slow thread.
    std::thread([] { JavaBridge::SendMessage("GameManager", "OnImagePickerFailed", "denied"); }).join();
    EXPECT_TRUE(heard.empty());
    MainThread::RunPending();
    EXPECT_EQ(heard, std::vector<std::string>{"OnImagePickerFailed:denied"});

    // A reply that lands after its receiver left (the app restarted meanwhile) is dropped quietly.
    JavaBridge::SendMessage("GameManager", "OnImagePickerFailed", "late");
    // The receiver goes away between sending and delivery, which is the moment a slow plug-in
    // answer can hit. The count stays at 1 and no error is logged.
    JavaBridge::RemoveReceiver("GameManager");
    MainThread::RunPending();
    EXPECT_EQ(heard.size(), 1u);
    // Also when the app was started again in between.
    JavaBridge::SendMessage("GameManager", "OnImagePickerFailed", "later");
    JavaBridge::Reset();
    MainThread::RunPending();
    EXPECT_EQ(heard.size(), 1u);

    // Nobody had no receiver at any time in this test and no restart comes in between, so this
    // message is reported as an error. The expectation has to stand before the message is sent.
    ExpectError("found no receiver");
    JavaBridge::SendMessage("Nobody", "Anything", "");
    MainThread::RunPending();
}

// With no dialog program, a file dropped on the window answers the picker. The answer names two
// copies in the cache folder, the photo as it was and a preview that fits the size asked for.
TEST_F(BridgeTest, ThePhotoPickerHandsOverCopiesInsideTheCacheFolder) {
    if (DesktopDevice::HasProgram("zenity")) GTEST_SKIP() << "a real file dialog would open";
    struct Owner : Lifetime {
    } owner;
    std::vector<std::pair<std::string, std::string>> heard;
    JavaBridge::SetReceiver("GameManager",
                            {&owner, [&](const std::string& m, const std::string& t) { heard.emplace_back(m, t); }});
    TempFolder user;
    auto photo = Texture::Create(40, 20);
    photo->SetPixel(0, 0, Color32{200, 10, 10, 255});
    const std::vector<uint8_t> png = photo->EncodeToPNG();
    std::ofstream(user / "holiday.PNG", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    const std::string picker = "com.quenby.kivonativeandroidutils.KivoImagePicker";
    // Asks for a photo, drops the file as the answer, delivers it and returns the latest message.
    // The name asked for climbs upwards with ../../, yet the copies land directly in cache as
    // custom_back, so its folders do not count.
    auto pick = [&](const std::string& file, int32_t maxSize) {
        JavaBridge::CallStatic(picker, "Show", {"Pick a photo", maxSize, "../../custom_back"});
        DesktopPlugins::OnFileDropped((user / file).string());
        MainThread::RunPending();
        return heard.back();
    };

    DesktopPlugins::OnFileDropped((user / "holiday.PNG").string());  // nobody asked: ignored
    MainThread::RunPending();
    EXPECT_TRUE(heard.empty());
    auto [method, paths] = pick("holiday.PNG", 1024);
    ASSERT_EQ(method, "OnImagePickerSucceeded");
    // The two paths come in one text, the full copy first and the preview second, parted by three
    // characters; hence the split + 3 below.
    size_t split = paths.find(",-,");
    ASSERT_NE(split, std::string::npos);
    EXPECT_EQ(paths.substr(0, split), files_->PathOf("cache/custom_back.png"));
    EXPECT_EQ(paths.substr(split + 3), files_->PathOf("cache/custom_back_preview.png"));
    // At 40 x 20 the photo already fits into 1024, so the preview has the same bytes as the
    // original and is not encoded again.
    EXPECT_EQ(files_->Read("cache/custom_back_preview.png"), std::string(png.begin(), png.end()));
    // The photo is copied, not moved: the user's own file stays where it was.
    EXPECT_TRUE(std::filesystem::exists(user / "holiday.PNG"));

    // A photo larger than the app can hold comes back shrunk to fit, the original copy untouched.
    std::tie(method, paths) = pick("holiday.PNG", 10);
    ASSERT_EQ(method, "OnImagePickerSucceeded");
    auto preview = files_->Read("cache/custom_back_preview.png");
    ASSERT_TRUE(preview);
    auto shrunk = Texture::Decode(std::span(reinterpret_cast<const uint8_t*>(preview->data()), preview->size()));
    ASSERT_TRUE(shrunk);
    // The longer side is brought down to the limit and the other follows in proportion: 40 x 20
    // with a limit of 10 becomes 10 x 5.
    EXPECT_EQ(shrunk->width(), 10);
    EXPECT_EQ(shrunk->height(), 5);
    EXPECT_EQ(files_->Size("cache/custom_back.png"), int64_t(png.size()));

    // Anything that is not a picture by its bytes is refused without being decoded.
    std::ofstream(user / "notes.txt") << "text";
    std::ofstream(user / "fake.png") << "png bytes";
    // The first 16 bytes of a PNG are its signature and the start of the header chunk, with width
    // and height right after them. The length 8 is given because the text contains zero bytes. The
    // two sides multiply to 2^32 pixels, which wraps to 0 in 32 bits, so the size has to be judged
    // in something wider.
    std::string header = std::string(png.begin(), png.begin() + 16);
    header += std::string("\x00\x01\x00\x00\x00\x01\x00\x00", 8);  // 65536 x 65536
    std::ofstream(user / "bomb.png", std::ios::binary) << header;
    for (const char* file : {"notes.txt", "fake.png", "bomb.png"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(pick(file, 1024).first, "OnImagePickerFailed");
    }
    // bomb.png is the last in the list, so this is its message: it was turned down for the size in
    // its header, not as an unreadable picture.
    EXPECT_EQ(heard.back().second, "The picked photo is too large");
}

// The nickname dialog takes kdialog where zenity is missing; with neither, and no window to show a box
// of the game's own in, it answers at once.
TEST_F(BridgeTest, TheNicknameDialogIsTheDesktopsOwnEntryBox) {
    struct Owner : Lifetime {
    } owner;
    std::vector<std::string> heard;
    JavaBridge::SetReceiver(
        "GameManager", {&owner, [&](const std::string& m, const std::string& t) { heard.push_back(m + ":" + t); }});
    TempFolder bin;
    // Copied before PATH is changed, since the pointer from getenv may not outlive setenv.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", bin.path().c_str(), 1);  // no zenity, whatever this machine has
    // The dialog is a separate program, so its answer comes at no fixed time. This polls up to 500
    // times with 10 ms between, about 5 seconds, and returns "nothing" if no message came, which
    // fails the comparison without hanging the test.
    auto ask = [&](const std::string& current = "Old") {
        heard.clear();
        JavaBridge::CallStatic("com.quenby.kivonativeandroidutils.KivoNicknameDialog", "Show",
                               {"Nickname", "Choose a name", "", "Cancel", "OK", Base64::Encode(current)});
        for (int i = 0; i < 500 && heard.empty(); ++i) {
            MainThread::RunPending();
            if (heard.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return heard.empty() ? std::string("nothing") : heard.front();
    };
    // The folder on PATH is still empty, so neither program is found. The app still gets an
    // answer, as a cancel with its own reason.
    EXPECT_EQ(ask(), "OnNicknameDialogCancelled:no dialog");
    // A stand-in kdialog: the name typed over the current one, or a cancel.
    const auto script = bin / "kdialog";
    auto fake = [&](const std::string& body) {
        std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
        // The stream above is a temporary and closes at the end of its statement, so the script is
        // complete before it can be run. It names its shell by full path because PATH holds only
        // this folder.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    };
    // Past "--" its option parser reads every argument as a plain one.
    fake(R"([ $# = 6 ] && [ "$1 $2 $3 $4 $5" = "--title Nickname --inputbox Choose a name --" ] || exit 3
            if [ "$6" = Old ]; then printf 'Robin\n'; else printf '%s\n' "$6"; fi)");
    // The script insists on exactly six arguments, with "--" as the fifth and the current name,
    // decoded from Base64, as the sixth; anything else exits with 3. The line break that printf
    // adds is not part of the confirmed name.
    EXPECT_EQ(ask(), "OnNicknameDialogConfirmed:" + Base64::Encode("Robin"));
    // A current name that starts like an option is still the entry's text.
    for (const std::string name : {"--help", "-x", "--yesno=Sure?"})
        EXPECT_EQ(ask(name), "OnNicknameDialogConfirmed:" + Base64::Encode(name)) << name;
    // A dialog that was shown and closed gives "cancelled", which keeps it apart from "no dialog"
    // above.
    fake("exit 1");
    EXPECT_EQ(ask(), "OnNicknameDialogCancelled:cancelled");
    setenv("PATH", oldPath.c_str(), 1);
}

// With no dialog a pick stays open until a file is dropped. EndStalePick gives up on one that has
// waited too long, so the app is not left without an answer.
TEST_F(BridgeTest, WithoutAFileDialogAPickWaitsForADroppedFileOnlySoLong) {
    if (DesktopDevice::HasProgram("zenity") || DesktopDevice::HasProgram("kdialog"))
        GTEST_SKIP() << "a real file dialog would open";
    auto clock = std::make_shared<ManualClock>(DateTime(2026, 3, 1, 9, 0, 0, DateTimeKind::Utc));
    Clock::Set(clock);
    struct Owner : Lifetime {
    } owner;
    std::vector<std::string> heard;
    JavaBridge::SetReceiver(
        "GameManager", {&owner, [&](const std::string& m, const std::string& t) { heard.push_back(m + ":" + t); }});
    JavaBridge::CallStatic("com.quenby.kivonativeandroidutils.KivoImagePicker", "Show", {"Pick", int32_t(64), "x"});
    // Still waiting after 100 seconds and given up after 130, so the limit lies somewhere between;
    // its exact value is not pinned.
    clock->AdvanceSeconds(100);
    EXPECT_FALSE(DesktopPlugins::EndStalePick());
    clock->AdvanceSeconds(30);
    // True is returned only by the call that ends the pick. The failure message is queued like any
    // other answer and is heard after RunPending.
    EXPECT_TRUE(DesktopPlugins::EndStalePick());
    EXPECT_FALSE(DesktopPlugins::EndStalePick()) << "it ends once";
    MainThread::RunPending();
    EXPECT_EQ(heard, std::vector<std::string>{"OnImagePickerFailed:No photo was dropped on the window"});
    Clock::Set(nullptr);
}

// The clock starts at 09:00. Request 1 is cancelled, request 2 is due at 09:01 and then hourly,
// and request 3 is moved from 09:01 to 09:02. Each look returns how many notifications it showed.
TEST_F(BridgeTest, ScheduledNotificationsAreKeptOnDiskAndShownOnceDue) {
    auto clock = std::make_shared<ManualClock>(DateTime(2026, 3, 1, 9, 0, 0, DateTimeKind::Utc));
    Clock::Set(clock);
    const std::string cls = "com.quenby.kivonativeandroidutils.KivoNotificationServices";
    auto service = JavaBridge::CallStatic(cls, "instance").AsObject();
    int64_t now = clock->UtcNow().ToUnixTimeMilliseconds();
    service->Call("createNotificationChannel", {"DailyNotificationChannelID", "Daily", "Reminder", int32_t(2)});
    auto schedule = [&](int32_t request, int64_t fire, int64_t repeat) {
        service->Call("scheduleNotification", {fire, repeat, request, request, "DailyNotificationChannelID", "Title",
                                               "Body", "Body", "icon", "", R"({"parameter_notification_id":1})"});
    };
    schedule(1, now + 60'000, 0);
    schedule(2, now + 60'000, 3'600'000);
    schedule(3, now + 60'000, 0);
    schedule(3, now + 120'000, 0);  // the same request code replaces
    service->Call("cancelNotification", {int32_t(1)});
    EXPECT_EQ(DesktopPlugins::ShowDueNotifications(), 0);
    // It is now 09:01:30. Request 3 would be due as well if its first time had not been replaced,
    // and so would request 1 without the cancel.
    clock->AdvanceSeconds(90);
    EXPECT_EQ(DesktopPlugins::ShowDueNotifications(), 1);  // the repeating one
    clock->AdvanceSeconds(60);
    EXPECT_EQ(DesktopPlugins::ShowDueNotifications(), 1);  // request 3
    // Now 19:02:30, so the hourly reminder has missed the ten times from 10:01 to 19:01, yet it is
    // shown once and not ten times.
    clock->AdvanceSeconds(10 * 3600);
    EXPECT_EQ(DesktopPlugins::ShowDueNotifications(), 1);  // the missed periods show once
    // Read from the file itself, because the schedule has to outlive the running program.
    auto kept = JsonValue::Parse(*files_->Read(DesktopPlugins::NOTIFICATIONS_FILE));
    // One-time requests leave the list once shown. The repeating one stays, with its next time
    // moved past the present so that the following look does not show it again.
    ASSERT_EQ(kept["scheduled"].size(), 1u);
    EXPECT_GT(kept["scheduled"][0].GetLong("fireMs"), clock->UtcNow().ToUnixTimeMilliseconds());
    EXPECT_TRUE(kept["channels"].Has("DailyNotificationChannelID"));
    Clock::Set(nullptr);
}

// With the data folder full, a reminder that came due was shown again at every look, once a second,
// since the schedule it had left could not be written.
TEST_F(BridgeTest, AReminderShownIsNotShownAgainWhenTheScheduleCannotBeWritten) {
    const std::filesystem::path small = folder_.path() / "small";
    std::filesystem::create_directories(small);
    // Mounting usually needs special rights, so the test is skipped where the command fails.
    if (std::system(("mount -t tmpfs -o size=64k tmpfs " + small.string() + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "a small file system cannot be mounted here";
    // Declared before files and so destroyed after it. The mount is gone by the time the fixture
    // deletes the folder around it, even if the test ends early.
    struct Unmount {
        std::string path;
        ~Unmount() { std::system(("umount " + path).c_str()); }
    } unmount{small.string()};
    Files files(small.string());
    // Takes the place of the fixture's Files for this test; the fixture's own is put back at the
    // end, before this local object goes out of scope.
    Files::SetCurrent(&files);
    auto clock = std::make_shared<ManualClock>(DateTime(2026, 3, 1, 9, 0, 0, DateTimeKind::Utc));
    Clock::Set(clock);
    auto service =
        JavaBridge::CallStatic("com.quenby.kivonativeandroidutils.KivoNotificationServices", "instance").AsObject();
    const int64_t now = clock->UtcNow().ToUnixTimeMilliseconds();
    // The request number is also its delay in minutes, so the two are due at 09:01 and 09:02.
    for (int32_t request : {1, 2})
        service->Call("scheduleNotification",
                      {now + request * 60'000, int64_t(0), request, request, "DailyNotificationChannelID", "Title",
                       "Body", "Body", "icon", "", "{}"});
    // One MiB cannot fit on a 64 KiB file system, so this fills what is left. It comes after the
    // scheduling, which still had to reach the disk.
    std::ofstream(small / "filler", std::ios::binary) << std::string(1 << 20, 'f');
    ExpectErrors full("No space left");
    clock->AdvanceSeconds(90);
    EXPECT_EQ(DesktopPlugins::ShowDueNotifications(), 1);
    // Five looks, one second apart up to 09:01:35. The file still lists the first reminder, so
    // what keeps it from showing again has to be remembered in memory.
    for (int second = 0; second < 5; ++second) {
        clock->AdvanceSeconds(1);
        EXPECT_EQ(DesktopPlugins::ShowDueNotifications(), 0);
    }
    // The other one is still to come, and comes once.
    clock->AdvanceSeconds(60);
    EXPECT_EQ(DesktopPlugins::ShowDueNotifications(), 1);
    EXPECT_EQ(DesktopPlugins::ShowDueNotifications(), 0);
    // The looks that showed nothing did not try to write either; otherwise the count would be
    // higher than 2.
    EXPECT_EQ(full.count(), 2) << "one failed write for each reminder shown";
    Clock::Set(nullptr);
    Files::SetCurrent(files_.get());
}

// Covers the permission kept in the notifications file and the channels the app creates. Asking on
// the desktop grants the permission at once when nothing has been decided yet.
TEST_F(BridgeTest, NotificationPermissionIsAskedOnceAndChannelsAreThoseTheAppMade) {
    EXPECT_EQ(DesktopNotifications::permissionStatus(), NotificationPermissionStatus::NotRequested);
    auto request = DesktopNotifications::RequestPermission();
    EXPECT_EQ(request->status(), NotificationPermissionStatus::Allowed);
    EXPECT_EQ(DesktopNotifications::permissionStatus(), NotificationPermissionStatus::Allowed);

    // A refusal kept by the device is not turned into a yes by asking again; a pending or unknown
    // value left in the file counts as never asked.
    for (auto [stored, expected] : {std::pair{2, NotificationPermissionStatus::Denied},
                                    std::pair{5, NotificationPermissionStatus::NotificationsBlockedForApp},
                                    std::pair{4, NotificationPermissionStatus::NotRequested},
                                    std::pair{9, NotificationPermissionStatus::NotRequested}}) {
        // Load hands out the state as a value, so a change takes effect only once Store writes it
        // back.
        JsonValue state = DesktopNotifications::Load();
        state.Set("permission", stored);
        DesktopNotifications::Store(state);
        EXPECT_EQ(DesktopNotifications::permissionStatus(), expected) << stored;
        // A value that counts as never asked is left out here, since asking would then grant it
        // and the status would rightly differ from the expected one.
        if (expected != NotificationPermissionStatus::NotRequested)
            EXPECT_EQ(DesktopNotifications::RequestPermission()->status(), expected) << stored;
    }

    auto service =
        JavaBridge::CallStatic("com.quenby.kivonativeandroidutils.KivoNotificationServices", "instance").AsObject();
    service->Call("createNotificationChannel", {"DailyNotificationChannelID", "Daily", "Reminder", int32_t(2)});
    auto daily = DesktopNotifications::GetChannel("DailyNotificationChannelID");
    EXPECT_EQ(daily.id, "DailyNotificationChannelID");
    EXPECT_TRUE(daily.enabled);
    // A channel the app never created comes back as a record without an id, not as an exception.
    EXPECT_EQ(DesktopNotifications::GetChannel("SeasonsNotificationChannelID").id, "");
    // A damaged file counts as if nothing had been stored: the permission is back to never asked
    // and reading does not throw.
    files_->Write(DesktopPlugins::NOTIFICATIONS_FILE, "{not json");
    EXPECT_EQ(DesktopNotifications::permissionStatus(), NotificationPermissionStatus::NotRequested);
}

// The settings are kept between reads while the file stays as it was: whatever else changes the
// file, in place or by putting another in its place, or takes it away, is read at the next look.
TEST_F(BridgeTest, NotificationSettingsAreReadAgainOnceTheFileChanges) {
    const std::string path = files_->PathOf(DesktopNotifications::FILE_NAME);
    // The permission asked alone (as each analytics event asks it) follows the file as the whole state does.
    auto permission = [] {
        // The status alone and the whole state are two ways to the same file, so each call checks
        // that they agree before it returns the number.
        const int stored = DesktopNotifications::Load().GetInt("permission");
        EXPECT_EQ(static_cast<int>(DesktopNotifications::permissionStatus()), stored);
        return stored;
    };
    EXPECT_EQ(permission(), 0);
    // The stream is a temporary that closes with the statement, so the next look finds the
    // complete file.
    std::ofstream(path) << R"({"permission": 2})";
    EXPECT_EQ(permission(), 2) << "a file where there was none";
    std::ofstream(path, std::ios::trunc) << R"({"permission": 3, "x": 1})";
    EXPECT_EQ(permission(), 3) << "rewritten in place";
    {
        // With the same length as the file it replaces, this one cannot be told apart by size;
        // noticing it takes the file's identity or its time as well.
        std::ofstream(path + ".new") << R"({"permission": 5, "x": 1})";  // the same length
        std::filesystem::rename(path + ".new", path);
    }
    EXPECT_EQ(permission(), 5) << "another file put in its place";

    // Changed through a copy and stored, after which the next read must give exactly the same
    // content, whether it comes from memory or from the file.
    JsonValue state = DesktopNotifications::Load();
    state.Set("permission", 1);
    state["channels"].Set("c", JsonValue::MakeObject());
    DesktopNotifications::Store(state);
    EXPECT_EQ(DesktopNotifications::Load().Dump(), state.Dump()) << "its own write is what it reads";
    // Changes the local copy after it was stored. If Store or Load shared their kept state with
    // the caller, the permission would read 2 here without anything having been written.
    state.Set("permission", 2);
    EXPECT_EQ(permission(), 1) << "a copy handed out changes nothing kept";

    std::filesystem::remove(path);
    // A file that has gone gives the empty layout, not the last state held in memory.
    EXPECT_EQ(DesktopNotifications::Load().Dump(), R"({"channels":{},"scheduled":[]})");
    std::ofstream(path) << "{damaged";
    EXPECT_EQ(permission(), 0);
}

// The parameters are read from the current PlatformSettings, so these are set before the object is
// made. Getters are typed: a value of another type counts as missing and gives the caller's
// default.
TEST_F(BridgeTest, AdParametersComeFromTheSettingsAndAreReadyInTheNextFrame) {
    PlatformSettings::SetCurrent(PlatformSettings::FromText(
        R"({"saveCipherKey":"Abcd1234","adParams":{"Hints":"Lead trumps","Max":3,"On":true,"List":["a","b"]}})"));
    int ready = 0;
    auto proxy = MakeShared<JavaObject>("com.quenby.kivonativeandroidutils.KivoAdParamsLiteCallback");
    proxy->Define("OnAdParamsReady", [&](const JavaArgs&) {
        ++ready;
        return JavaValue();
    });
    auto params = JavaBridge::New("com.quenby.kivonativeandroidutils.KivoAdParamsLite", {"corvane", proxy});
    // Not called from within New, because the caller does not hold the params object until New
    // returns. The callback comes with the next RunPending.
    EXPECT_EQ(ready, 0);
    MainThread::RunPending();
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(params->Call("GetAdParamLiteString", {"Hints", ""}).AsString(), "Lead trumps");
    // Max is the number 3, so asked for as text it gives the default "none", while the int getter
    // below finds it.
    EXPECT_EQ(params->Call("GetAdParamLiteString", {"Max", "none"}).AsString(), "none");
    EXPECT_EQ(params->Call("GetAdParamLiteInt", {"Max", int32_t(0)}).AsInt(), 3);
    EXPECT_EQ(params->Call("GetAdParamLiteBool", {"Missing", true}).AsBool(), true);
    EXPECT_EQ(params->Call("GetAdParamLiteBool", {"On", false}).AsBool(), true);
    // An array comes back as JSON text, wrapped in an object under arraydata. For a missing name
    // the list inside is empty and the default passed in is not used.
    EXPECT_EQ(params->Call("GetAdParamLiteArray", {"List", ""}).AsString(), R"({"arraydata":["a","b"]})");
    EXPECT_EQ(params->Call("GetAdParamLiteArray", {"Missing", ""}).AsString(), R"({"arraydata":[]})");
}

// Only refusals are tried, as an accepted address would open a real program. The list has foreign
// schemes, a text that a launcher would read as an option, a file outside the folder given, and a
// web address with a line break in it.
TEST_F(BridgeTest, OnlyWebMailAndShippedPagesMayBeOpened) {
    // Refusals never reach an outside program.
    for (const char* url : {"javascript:alert(1)", "-e rm", "file:///etc/passwd", "ftp://x", "https://a\nb", ""})
        EXPECT_FALSE(DesktopDevice::OpenUrl(url, folder_.path().string())) << url;
}

}  // namespace

// When a line would take the log past its bound, the whole file is first renamed with .1 at the
// end and the line then begins a new one. No line is split between the two files.
TEST(DesktopAnalyticsLogTest, AFullLogIsSetAsideWholeAndTheNextLineStartsItAnew) {
    TempFolder folder;
    Files files(folder.path().string());
    Files::SetCurrent(&files);
    // Declared after files and so destroyed first: the global pointer is cleared while the object
    // still exists, also when an ASSERT leaves the test early.
    struct Unset {
        ~Unset() { Files::SetCurrent(nullptr); }
    } unset;
    const auto read = [&](const char* name) { return files.Read(name).value_or(""); };
    // Lines of just under a third of the bound: the fourth takes the file past it.
    const auto line = [](char c) {
        // The JSON around the text and the line break add 12 characters, so a line is 52 below a
        // third of the bound. Three lines stay at least 156 below it, and a fourth goes over.
        JsonValue o = JsonValue::MakeObject();
        o.Set("text", std::string(DesktopAnalyticsLog::MAX_FILE_BYTES / 3 - 64, c));
        return o;
    };
    const std::string older = std::string(DesktopAnalyticsLog::EVENTS_FILE) + ".1";
    for (char c : {'a', 'b', 'c'}) ASSERT_TRUE(DesktopAnalyticsLog::Append(DesktopAnalyticsLog::EVENTS_FILE, line(c)));
    const std::string first = read(DesktopAnalyticsLog::EVENTS_FILE);
    ASSERT_TRUE(DesktopAnalyticsLog::Append(DesktopAnalyticsLog::EVENTS_FILE, line('d')));
    // The older file holds a, b and c exactly as they were; the line that did not fit is only in
    // the new one.
    EXPECT_EQ(read(older.c_str()), first);
    EXPECT_EQ(read(DesktopAnalyticsLog::EVENTS_FILE), line('d').Dump() + "\n");
    // The next rotation drops the older file, and a folder standing in its way goes as well.
    for (char c : {'e', 'f'}) ASSERT_TRUE(DesktopAnalyticsLog::Append(DesktopAnalyticsLog::EVENTS_FILE, line(c)));
    const std::string second = read(DesktopAnalyticsLog::EVENTS_FILE);
    // A plain rename cannot replace a folder that has something in it, so the rotation has to
    // clear the way first. The log holds d, e and f at this point, and g sets them aside.
    files.Delete(older);
    ASSERT_TRUE(files.CreateFolder(older + "/inside"));
    ASSERT_TRUE(DesktopAnalyticsLog::Append(DesktopAnalyticsLog::EVENTS_FILE, line('g')));
    EXPECT_EQ(read(older.c_str()), second);
    EXPECT_EQ(read(DesktopAnalyticsLog::EVENTS_FILE), line('g').Dump() + "\n");
}

// Between two appends, something else changes what stands at the log's path. A writer that kept
// its file open without looking again would go on writing to a deleted or replaced file and the
// lines would be lost.
TEST(DesktopAnalyticsLogTest, EachLineLandsInTheFileThatItsPathNamesAtTheTime) {
    TempFolder folder, other;
    Files files(folder.path().string()), otherFiles(other.path().string());
    Files::SetCurrent(&files);
    struct Unset {
        ~Unset() { Files::SetCurrent(nullptr); }
    } unset;
    const char* log = DesktopAnalyticsLog::CRASHES_FILE;
    const auto line = [](int n) {
        JsonValue o = JsonValue::MakeObject();
        o.Set("n", n);
        return o;
    };
    // Builds the content expected for the given numbers, one JSON object to a line.
    const auto text = [&](std::initializer_list<int> ns) {
        std::string out;
        for (int n : ns) out += line(n).Dump() + "\n";
        return out;
    };
    for (int n : {1, 2}) ASSERT_TRUE(DesktopAnalyticsLog::Append(log, line(n)));
    EXPECT_EQ(files.Read(log).value_or(""), text({1, 2}));
    // Deleted: the next line starts a new file.
    files.Delete(log);
    ASSERT_TRUE(DesktopAnalyticsLog::Append(log, line(3)));
    EXPECT_EQ(files.Read(log).value_or(""), text({3}));
    // Replaced by another file under the same name: the line goes after what that one holds.
    ASSERT_TRUE(files.Write(log, "{}\n"));
    ASSERT_TRUE(DesktopAnalyticsLog::Append(log, line(4)));
    EXPECT_EQ(files.Read(log).value_or(""), "{}\n" + text({4}));
    // Cut short in place: the line follows the new end.
    std::filesystem::resize_file(files.PathOf(log), 0);
    // Writing on at the old offset would leave a gap of zero bytes before the line, and the
    // comparison would fail.
    ASSERT_TRUE(DesktopAnalyticsLog::Append(log, line(5)));
    EXPECT_EQ(files.Read(log).value_or(""), text({5}));
    // Another data folder: its own file, the first one left as it was.
    Files::SetCurrent(&otherFiles);
    ASSERT_TRUE(DesktopAnalyticsLog::Append(log, line(6)));
    EXPECT_EQ(otherFiles.Read(log).value_or(""), text({6}));
    EXPECT_EQ(files.Read(log).value_or(""), text({5}));
    // The folder gone: the line is not written and that is said.
    Files::SetCurrent(&files);
    // Append does not create the data folder anew; it returns false and logs one error, which the
    // expectation takes up.
    std::filesystem::remove_all(folder.path());
    ExpectError("Cannot open");
    EXPECT_FALSE(DesktopAnalyticsLog::Append(log, line(7)));
}

// A data folder that could not be written logged an error for every line of the logs, which write one
// at nearly every event: hundreds a round.
TEST(DesktopAnalyticsLogTest, AnUnwritableLogIsReportedOnceUntilALineIsWrittenAgain) {
    TempFolder folder;
    Files files(folder.path().string());
    Files::SetCurrent(&files);
    struct Unset {
        ~Unset() { Files::SetCurrent(nullptr); }
    } unset;
    const char* log = DesktopAnalyticsLog::CRASHES_FILE;
    JsonValue line = JsonValue::MakeObject();
    line.Set("n", 1);
    ASSERT_TRUE(DesktopAnalyticsLog::Append(log, line));
    // A folder takes the file's place: no line can be written.
    const auto block = [&] {
        // The log has to be deleted before a folder can have its name. The folder inside makes it
        // non-empty.
        files.Delete(log);
        ASSERT_TRUE(files.CreateFolder(std::string(log) + "/inside"));
    };
    block();
    {
        // Counts the errors within these braces only, so the second count further down starts from
        // zero.
        ExpectErrors failed("Cannot open");
        for (int i = 0; i < 20; ++i) EXPECT_FALSE(DesktopAnalyticsLog::Append(log, line));
        // All 20 appends return false, so the caller learns of each lost line, but only the first
        // one is logged.
        EXPECT_EQ(failed.count(), 1);
    }
    // Writable again: the next line lands, and a failure after it is said again.
    files.Delete(log);
    // A line that is written ends the run of failures, which is why the next failure is logged
    // once more.
    ASSERT_TRUE(DesktopAnalyticsLog::Append(log, line));
    EXPECT_EQ(files.Read(log).value_or(""), line.Dump() + "\n");
    block();
    ExpectErrors failedAgain("Cannot open");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(DesktopAnalyticsLog::Append(log, line));
    EXPECT_EQ(failedAgain.count(), 1);
}

namespace {
// The device's text plug-in, as the desktop answers it: the caller's proxy packs, then gets the bitmap.
TEST(DesktopTextRendererTest, DrawsEachStringIntoThePackedPlaceOfOneBitmap) {
    // There is no fixture here, so the test resets the statics and installs the plug-ins itself.
    // It needs no data folder and no main-thread queue.
    StaticReset::RunAll();
    DesktopPlugins::Install();
    std::vector<float> askedWidths, askedHeights;
    Shared<JavaObject> atlas;
    auto proxy = MakeShared<JavaObject>("com.quenby.kivonativeandroidutils.KivoTextRendererCB");
    // The bridge hands numbers over as an array of Java values; this turns one into floats for
    // comparing.
    auto floats = [](const JavaValue& v) {
        std::vector<float> out;
        for (auto& e : v.AsArray()) out.push_back(static_cast<float>(e.AsDouble()));
        return out;
    };
    // The renderer measures the strings and passes their sizes in; the answer tells it how large
    // the bitmap is and where each string goes.
    proxy->Define("PackRectangles", [&](const JavaArgs& a) -> JavaValue {
        askedWidths = floats(a[0].AsObject()->Call("GetPackedX"));
        askedHeights = floats(a[0].AsObject()->Call("GetPackedY"));
        // One above the other, the first at the bottom.
        auto results = MakeShared<JavaObject>("results");
        // Stacked, the two need the width of the wider one and the sum of the heights. The second
        // starts at y = the first one's height, so heights of 50 and 60 would give y = 50 and a
        // bitmap 110 high.
        float w = std::max(askedWidths[0], askedWidths[1]), h = askedHeights[0] + askedHeights[1];
        JavaValue::Array xs{0.0, 0.0}, ys{0.0, static_cast<double>(askedHeights[0])};
        // These functions capture copies, because the renderer calls them after PackRectangles has
        // returned and its locals are gone.
        results->Define("GetWidth", [w](const JavaArgs&) { return JavaValue(int32_t(w)); });
        results->Define("GetHeight", [h](const JavaArgs&) { return JavaValue(int32_t(h)); });
        results->Define("GetPackedTextureX", [xs](const JavaArgs&) { return JavaValue(xs); });
        results->Define("GetPackedTextureY", [ys](const JavaArgs&) { return JavaValue(ys); });
        return results;
    });
    proxy->Define("OnNativeTextRendered", [&](const JavaArgs& a) -> JavaValue {
        atlas = a[0].AsObject();
        return {};
    });
    // Each string is passed in Base64, as with the nickname dialog.
    JavaValue::Array strings{Base64::Encode("Ada"), Base64::Encode("Grace Hopper")};
    JavaBridge::CallStatic("com.quenby.kivonativeandroidutils.KivoTextRenderer", "RenderText",
                           {JavaValue(strings), 40.0, 0.0, JavaValue(Shared<JavaObject>(proxy)),
                            JavaValue(static_cast<int32_t>(0xFF102030u))});
    // Both callbacks have already run inside RenderText, so the results can be checked without
    // pumping the main thread.
    ASSERT_EQ(askedWidths.size(), 2u);
    EXPECT_GT(askedWidths[1], askedWidths[0] * 2) << "the longer name is wider";
    EXPECT_GT(askedHeights[0], 30);
    ASSERT_TRUE(atlas);
    int w = atlas->Call("GetAtlasWidth").AsInt(), h = atlas->Call("GetAtlasHeight").AsInt();
    const JavaValue colors = atlas->Call("GetAtlasColors");
    const auto& px = colors.AsArray();
    ASSERT_EQ(px.size(), static_cast<size_t>(w * h));
    // Ink in the colour asked, in both bands: the second string's band is the top one.
    int inkTop = 0, inkBottom = 0;
    // Pixel rows count from the top while the packed y counts from the bottom. The first
    // askedHeights[1] rows are therefore the second string's band, although it was placed above
    // the first.
    for (int i = 0; i < w * h; ++i) {
        // Java's int is signed, so an opaque colour arrives negative; as unsigned, the shift
        // yields the alpha from 0 to 255.
        auto argb = static_cast<uint32_t>(px[static_cast<size_t>(i)].AsInt());
        // Pixels less than about half opaque, such as the background and faint glyph edges, are
        // left out. In the others the colour must match exactly: soft edges change the alpha but
        // not the red, green and blue.
        if ((argb >> 24) < 128) continue;
        EXPECT_EQ(argb & 0xFFFFFFu, 0x102030u);
        (i / w < static_cast<int>(askedHeights[1]) ? inkTop : inkBottom)++;
    }
    EXPECT_GT(inkTop, inkBottom) << "the longer string draws more ink";
    EXPECT_GT(inkBottom, 0);
    const std::vector<float> widths = floats(atlas->Call("GetPackedWidths"));
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_FLOAT_EQ(widths[1], askedWidths[1] / static_cast<float>(w)) << "rectangles come back as fractions";
    // The y given in pixels comes back divided by the bitmap's height, still counted from the
    // bottom: 50 of 110 would be about 0.45.
    EXPECT_FLOAT_EQ(floats(atlas->Call("GetPackedY"))[1], askedHeights[0] / static_cast<float>(h));
}
}  // namespace
