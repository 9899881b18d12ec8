/*
 * Checks small core services: the one reachable timer manager, values picked by platform or
 * scheme, the player ID taken from a service's answer, and shared preferences read through the
 * Java bridge. Most tests run on the fresh state of CoreTest and declare the errors they provoke
 * before provoking them. The player ID tests share a manager made in their SetUp and feed it
 * answers directly, so no network is involved.
 */
#include "CoreTestSupport.h"
#include "core/env/KivoAndroidSharedPreferencesReader.h"
#include "core/env/KivoPlatformSchemeStrings.h"
#include "core/player/KivoPlayerIDManager.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/scene/Node.h"
#include "platform/DesktopPlugins.h"
#include "platform/JavaBridge.h"

namespace {

class ManagerTest : public CoreTest, public Lifetime {};

TEST_F(ManagerTest, TheFirstInstanceStaysTheOneReachable) {
    EXPECT_FALSE(KivoTimerManager::instance());
    EXPECT_EQ(KivoTimerManager::current(), nullptr);
    auto* first = Node::Create("a")->AddComponent<KivoTimerManager>();
    EXPECT_EQ(KivoTimerManager::instance().get(), first);
    EXPECT_EQ(KivoTimerManager::current(), first);
    ExpectError("Singleton object already exists!");
    // The second component is still created and returned; it is only refused the singleton's
    // place, which the error reports.
    auto* second = Node::Create("b")->AddComponent<KivoTimerManager>();
    EXPECT_NE(second, first);
    EXPECT_EQ(KivoTimerManager::instance().get(), first);
    EXPECT_EQ(KivoTimerManager::current(), first);
    EXPECT_EQ(log.Count("Singleton object already exists!"), 1);
    // The refused one does not take the place of the first once it goes.
    DestroyImmediate(&first->node());
    EXPECT_FALSE(KivoTimerManager::instance());
    EXPECT_EQ(KivoTimerManager::current(), nullptr);
}

KivoEnvironmentStrings Entry(RuntimePlatform p, const char* value) {
    KivoEnvironmentStrings e;
    e.platform = p;
    e.productionValue = value;
    return e;
}

// An entry made without an edition can still match the running one, as "one" does in the test of
// scheme values.
KivoPlatformSchemeString Scheme(const char* value, EnvironmentType env,
                                PlatformTypeAndroid android = static_cast<PlatformTypeAndroid>(2147483647)) {
    KivoPlatformSchemeString s;
    s.value = value;
    s.environmentType = env;
    s.platformTypeAndroid = android;
    return s;
}

TEST_F(ManagerTest, PlatformValuesPickTheRunningPlatformOrTheLastEntry) {
    auto strings = DataAsset::Create<KivoPlatformStrings>();
    strings->values = {Entry(RuntimePlatform::IPhonePlayer, "ios"), Entry(RuntimePlatform::Android, "android")};
    EXPECT_EQ(strings->platformValue(), "android");
    strings->values = {Entry(RuntimePlatform::IPhonePlayer, "only ios")};
    EXPECT_EQ(strings->platformValue(), "only ios");
    // With no last entry to fall back on, the value is an empty string.
    strings->values.clear();
    EXPECT_EQ(strings->platformValue(), "");
}

TEST_F(ManagerTest, SchemeValuesMatchEditionAndEnvironment) {
    auto schemes = DataAsset::Create<KivoPlatformSchemeStrings>();
    // A new asset already has one entry, and that entry passes both checks once it has a value.
    ASSERT_EQ(schemes->platformSchemeStrings.size(), 1u);
    schemes->platformSchemeStrings[0].value = "all";
    schemes->OnValidate();
    EXPECT_EQ(schemes->value(), "all");
    EXPECT_FALSE(schemes->lastValidationFailedWithMissingDevice());
    EXPECT_FALSE(schemes->lastValidationFailedWithDuplicateDevice());

    // Finding a value and passing validation are separate: "prod" is picked, yet the
    // missing-device flag gets set.
    schemes->platformSchemeStrings = {Scheme("dev", EnvironmentType::Dev), Scheme("prod", EnvironmentType::Prod)};
    EXPECT_EQ(schemes->value(), "prod");
    schemes->OnValidate();
    EXPECT_TRUE(schemes->lastValidationFailedWithMissingDevice());

    // Neither entry is for Prod, so the last one serves as the fallback.
    schemes->platformSchemeStrings = {Scheme("first", EnvironmentType::Dev), Scheme("last", EnvironmentType::Test)};
    EXPECT_EQ(schemes->value(), "last");

    // "amazon" has the right environment but another edition. Of the two that fit, the first wins;
    // had nothing matched, the fallback would have given "two".
    schemes->platformSchemeStrings = {Scheme("amazon", EnvironmentType::Prod, PlatformTypeAndroid::Amazon),
                                      Scheme("one", EnvironmentType::Prod), Scheme("two", EnvironmentType::Prod)};
    EXPECT_EQ(schemes->value(), "one");
    schemes->OnValidate();
    EXPECT_TRUE(schemes->lastValidationFailedWithDuplicateDevice());

    schemes->platformSchemeStrings.clear();
    EXPECT_EQ(schemes->value(), "");
}

class PlayerIDTest : public ManagerTest {
  protected:
    void SetUp() override {
        // The base SetUp must run first, because it resets the class-wide state the new manager
        // then registers itself in.
        ManagerTest::SetUp();
        ids = Node::Create("ids")->AddComponent<KivoPlayerIDManager>();
    }
    KivoPlayerIDManager* ids = nullptr;
};

TEST_F(PlayerIDTest, OnlyACompletedNumericAnswerSetsTheId) {
    struct Case {
        bool completed;
        long status;
        const char* content;
        bool set;
        int id;
    };
    // Blanks around the number and a minus sign are accepted. 4294967296 is 2 to the power of 32
    // and does not fit a 32-bit int, so it is refused rather than cut down to 0. Status and
    // completion count before the content: "12345" is refused when the request did not complete.
    const Case cases[] = {
        {true, 200, "12345", true, 12345},   {true, 200, "  42 \n", true, 42},
        {true, 200, "-7", true, -7},         {true, 200, "Error: name taken", false, 0},
        {true, 200, "4294967296", false, 0}, {true, 200, "", false, 0},
        {true, 404, "404", false, 0},  // an error page whose body is a number
        {false, 0, "12345", false, 0},
    };
    ExpectError("Failed the fetch the player's ID.");
    for (const Case& c : cases) {
        // Sets a valid ID first, so that a failed answer has to clear it: were the old one kept,
        // GetPlayerID would return 99 and not 0. The log is cleared next so that the count covers
        // this case alone.
        ids->HandlePlayerIDResponse(true, 200, "99");
        log.Clear();
        ids->HandlePlayerIDResponse(c.completed, c.status, c.content);
        EXPECT_EQ(ids->HasValidPlayerID(), c.set) << c.content;
        EXPECT_EQ(ids->GetPlayerID(), c.id) << c.content;
        EXPECT_EQ(log.Count("Failed the fetch the player's ID. Reason: "), c.set ? 0 : 1) << c.content;
    }
}

TEST_F(PlayerIDTest, TheIdIsSavedAndTheCallerHearsBackWithoutTheService) {
    ids->HandlePlayerIDResponse(true, 200, "31");
    KivoDictionaryStorage store;
    ids->SaveMyData(store);
    EXPECT_EQ(store.GetInt("Kivo_PLAYER_ID", 0), 31);
    EXPECT_TRUE(store.GetBool("Kivo_PLAYER_ID_SET", false));

    ExpectError("Failed the fetch the player's ID.");
    std::vector<bool> heard;
    // The callback runs before the call returns, so the list can be checked at once. The failure
    // also drops the ID 31 held until now.
    ids->GetPlayerIDForUsername("nick", {this, [&heard](bool set) { heard.push_back(set); }});
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_FALSE(ids->HasValidPlayerID());
    // Loading restores both the number and its set flag, which are saved under separate keys.
    ids->LoadMyData(store);
    EXPECT_EQ(ids->GetPlayerID(), 31);
    EXPECT_TRUE(ids->HasValidPlayerID());
    EXPECT_EQ(log.Count("Failed the fetch the player's ID."), 1);
}

// A plain TEST without the CoreTest fixture, so it installs the desktop plugins and resets the
// bridge itself.
TEST(SharedPreferences, AnAbsentFileHoldsNothing) {
    DesktopPlugins::Install();
    KivoAndroidSharedPreferencesReader reader("UserDataRightsPref");
    EXPECT_FALSE(reader.Contains("UserDataRightsConsentRevoked"));
    // The default is true so that an answer taken from it cannot be confused with a plain false.
    EXPECT_TRUE(reader.GetBool("UserDataRightsConsentRevoked", true));
    EXPECT_EQ(reader.GetString("x", "d"), "d");
    EXPECT_EQ(reader.GetStringSanitized("x", "d"), "d");
    JavaBridge::Reset();
    // Without the device side the read fails, as a failed device call does.
    EXPECT_THROW(reader.Contains("UserDataRightsConsentRevoked"), JavaException);
}

}  // namespace
