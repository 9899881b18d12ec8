// The privacy regime from the device's country, the consent keys per regime, the US privacy
// string and the one-time migrations, on the desktop plug-ins with a chosen country.
#include "core/CoreTestSupport.h"
#include "engine/host/Files.h"
#include "engine/host/PreferenceStore.h"
#include "platform/DesktopPlugins.h"
#include "platform/JavaBridge.h"
#include "services/datarights/KivoCCPAABTest.h"
#include "services/datarights/KivoUserDataRightsFlags.h"
#include "services/datarights/consent/KivoUserDataRightsConsentHandler.h"

namespace {

using Flags = KivoUserDataRightsFlags;
using Designation = Flags::UserDataRightsDesignation;
// Both the country and the earlier app's preferences are read through static methods of this
// class, so replacing one here changes what the flags code sees.
constexpr std::string_view UTILS = "com.quenby.kivonativeandroidutils.KivoUtils";

// The plug-ins are installed before each test body, because the tests look their class up in the
// bridge and use the result without a null check. The bridge is reset before the core fixture is
// torn down.
class DataRightsFlagsTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        DesktopPlugins::Install();
    }
    void TearDown() override {
        JavaBridge::Reset();
        CoreTest::TearDown();
    }
    // The desktop utilities, answering `code` for the device's country.
    void AnswerCountry(std::string code) {
        // The lambda keeps its own copy of `code`, so it can answer long after this call has
        // returned. Calling again replaces the answer, which the loops over countries rely on.
        JavaBridge::FindClass(UTILS)->DefineStatic("GetUserCountryCode",
                                                   [code](const JavaArgs&) { return JavaValue(code); });
    }
    static PreferenceStore& Prefs() { return PreferenceStore::instance(); }
    // Reads the file itself rather than asking the flags class, so a test sees what was really
    // written. A missing or unparsable file gives an empty string.
    static std::string StoredPrivacyString() {
        auto text = Files::current()->Read("android_shared_prefs.json");
        auto json = text ? JsonValue::TryParse(*text) : std::nullopt;
        return json ? (*json)[""]["IABUSPrivacy_String"].AsString() : std::string();
    }
    // The steps of one app launch: the migrations come first and the regime is chosen last.
    // Calling it twice stands for two launches, since the marks in the preferences are kept
    // between the calls.
    static void Launch() {
        Flags::PerformOneTimeNativeDataMigration();
        Flags::PerformGDPRConsentLogicMigration();
        Flags::CCPA_ROW_PerformOneTimeConsentLogicMigration();
        Flags::SetUserDataRightsDesignationBasedOnLocale();
    }
};

}  // namespace

TEST_F(DataRightsFlagsTest, TheRegimeFollowsTheCountryBeforeTheFirstHyphen) {
    struct Case {
        const char* country;
        Designation expected;
    };
    // "US-CA" is cut to "US", and "us" matches in lower case too. Britain, Switzerland and Brazil
    // get the GDPR, and so does an unknown country, so a missing answer leads to the GDPR and not
    // to the rest of the world.
    const Case cases[] = {{"", Designation::GDPR},   {"us", Designation::CCPA}, {"US-CA", Designation::CCPA},
                          {"GB", Designation::GDPR}, {"CH", Designation::GDPR}, {"JP", Designation::ROW},
                          {"BR", Designation::GDPR}};
    for (const Case& c : cases) {
        AnswerCountry(c.country);
        Flags::SetUserDataRightsDesignationBasedOnLocale();
        EXPECT_EQ(Flags::currentUserDataRightsDesignation, c.expected) << c.country;
    }
    // The desktop's own answer: a locale without a country (as C.UTF-8) is no country, so the GDPR.
    DesktopPlugins::Install();
    {
        const ScopedLocale bare("C.UTF-8");
        Flags::SetUserDataRightsDesignationBasedOnLocale();
        EXPECT_EQ(Flags::currentUserDataRightsDesignation, Designation::GDPR);
    }
    KivoCCPAABTest::Init(true, false);
    // After this Init no bucket is assigned, and the two yes-or-no questions must answer false for
    // that state.
    EXPECT_FALSE(KivoCCPAABTest::IsInBucketA());
    EXPECT_FALSE(KivoCCPAABTest::GetBucket().has_value());
    EXPECT_FALSE(KivoCCPAABTest::UseLegacyFlow());
}

TEST_F(DataRightsFlagsTest, OnlyACaliforniaUserCanHaveOptedOutAndNeverChoosingCountsAsOut) {
    AnswerCountry("US");
    Flags::SetUserDataRightsDesignationBasedOnLocale();
    EXPECT_TRUE(Flags::CCPA_HasUserOptedOut());
    Flags::SetIABUSPrivacyString(true);
    // The third character is the opt-out from sale: Y here, because no choice is stored yet, and N
    // after the opt-in below. The opt-in and opt-out calls rewrite the string themselves.
    EXPECT_EQ(StoredPrivacyString(), "1YYN");
    Flags::CCPA_UserOptIn();
    EXPECT_FALSE(Flags::CCPA_HasUserOptedOut());
    EXPECT_EQ(StoredPrivacyString(), "1YNN");
    Flags::CCPA_UserOptOut();
    EXPECT_EQ(Prefs().GetInt(Flags::CCPA_OPT_OUT), 1);
    EXPECT_EQ(StoredPrivacyString(), "1YYN");

    // The opt-out was stored as 1 just above, yet outside the CCPA it must not be reported, and
    // the string becomes "1---", meaning not applicable.
    for (const char* country : {"DE", "JP"}) {
        AnswerCountry(country);
        Flags::SetUserDataRightsDesignationBasedOnLocale();
        EXPECT_FALSE(Flags::CCPA_HasUserOptedOut()) << country;
        Flags::SetIABUSPrivacyString(false);
        EXPECT_EQ(StoredPrivacyString(), "1---") << country;
    }
}

TEST_F(DataRightsFlagsTest, ConsentIsKeptPerRegimeAndApprovalAwaitsTheService) {
    Flags::currentUserDataRightsDesignation = Designation::NONE;
    Flags::UserConsentApproved();  // before the regime is known: the rest of the world's keys
    EXPECT_EQ(Prefs().GetInt(Flags::ROW_CONSENT_ACCEPTED), 1);

    Flags::currentUserDataRightsDesignation = Designation::GDPR;
    // The consent stored above under the rest of the world's keys does not count here, because
    // each query reads the keys of the current regime.
    EXPECT_FALSE(Flags::HasUserConsented());
    Flags::UserConsentApproved();
    EXPECT_TRUE(Flags::HasUserConsented());
    EXPECT_FALSE(Flags::HasUserConsentBeenAcknowledged());
    Flags::UserConsentAcknowledged();
    EXPECT_TRUE(Flags::HasUserConsentBeenAcknowledged());
    EXPECT_EQ(Prefs().GetInt(Flags::CCPA_CONSENT_ACCEPTED), 0);

    // In the loading scene there is no game manager: a revocation clears only the two keys.
    Flags::UserConsentRevoked();
    EXPECT_FALSE(Flags::HasUserConsented());
    EXPECT_FALSE(Flags::HasUserConsentBeenAcknowledged());
    EXPECT_EQ(Prefs().GetInt(Flags::ROW_CONSENT_ACCEPTED), 1);

    // The flags outlive the run: they are in the preference store's file.
    PreferenceStore::Reset();
    // The rest of the world is picked because its consent is still stored, whereas the GDPR one
    // was revoked above. The answer must come from a newly created store.
    Flags::currentUserDataRightsDesignation = Designation::ROW;
    EXPECT_TRUE(Flags::HasUserConsented());
}

TEST_F(DataRightsFlagsTest, MigrationsRunOnceInOrderAndReadTheEarlierAppsFlags) {
    struct Case {
        const char* sharedPrefs;  // the earlier app's file, as the desktop keeps it
        int accepted;
    };
    // Consent carries over as 1 only when it was once accepted and the revoked flag is present and
    // false. The other two rows give 0.
    const Case cases[] = {
        {R"({"UserDataRightsPref":{"UserDataRightsConsentEverAccepted":true}})", 0},  // no revoked flag: revoked
        {R"({"UserDataRightsPref":{"UserDataRightsConsentEverAccepted":true,"UserDataRightsConsentRevoked":false}})",
         1},
        {R"({"UserDataRightsPref":{"UserDataRightsConsentEverAccepted":false,"UserDataRightsConsentRevoked":false}})",
         0},
    };
    for (const Case& c : cases) {
        // This also clears the mark that the migration was done; with the mark left in place, the
        // second and third cases would not be migrated at all.
        Prefs().DeleteAll();
        ASSERT_TRUE(Files::current()->Write("android_shared_prefs.json", c.sharedPrefs));
        Launch();
        // The default of -1 tells a key that was never written from one written as 0, so a skipped
        // migration cannot pass for a refused consent.
        EXPECT_EQ(Prefs().GetInt(Flags::GDPR_CONSENT_ACCEPTED, -1), c.accepted) << c.sharedPrefs;
        EXPECT_EQ(Prefs().GetInt(Flags::NATIVE_MIGRATION_PERFORMED), 1);
    }

    // A second launch migrates nothing again, even when the earlier flags changed meanwhile.
    ASSERT_TRUE(Files::current()->Write(
        "android_shared_prefs.json",
        R"({"UserDataRightsPref":{"UserDataRightsConsentEverAccepted":true,"UserDataRightsConsentRevoked":false}})"));
    // The preferences are kept from the last case, with accepted at 0 and the mark at 1. The file
    // alone would now give 1, so staying at 0 proves it was not migrated again.
    Launch();
    EXPECT_EQ(Prefs().GetInt(Flags::GDPR_CONSENT_ACCEPTED), 0);

    // The CCPA consent given before the rest of the world had keys of its own moves over once.
    Prefs().DeleteAll();
    Prefs().SetInt(Flags::CCPA_CONSENT_ACCEPTED, 1);
    Prefs().SetInt(Flags::CCPA_CONSENT_ACKNOWLEDGED, 1);
    Launch();
    EXPECT_EQ(Prefs().GetInt(Flags::ROW_CONSENT_ACCEPTED), 1);
    EXPECT_EQ(Prefs().GetInt(Flags::ROW_CONSENT_ACKNOWLEDGED), 1);
    EXPECT_EQ(Prefs().GetInt(Flags::CCPA_CONSENT_ACCEPTED), 0);
    // A CCPA consent given after the move is a real one for that regime, so the second launch must
    // leave it at 1 instead of moving it away again.
    Prefs().SetInt(Flags::CCPA_CONSENT_ACCEPTED, 1);
    Launch();
    EXPECT_EQ(Prefs().GetInt(Flags::CCPA_CONSENT_ACCEPTED), 1);
}

TEST_F(DataRightsFlagsTest, AFailingReadOfTheEarlierAppStillMarksTheMigrationDone) {
    ExpectError("Exception during migration");
    JavaBridge::FindClass(UTILS)->DefineStatic("GetSharedPreferences", [](const JavaArgs&) -> JavaValue {
        throw JavaException("java.io.IOException: the file is damaged");
    });
    // The call has no try block around it, so the Java exception must be caught and logged inside.
    // The mark is set all the same, and a later launch does not try the damaged file again.
    Flags::PerformOneTimeNativeDataMigration();
    EXPECT_EQ(Prefs().GetInt(Flags::NATIVE_MIGRATION_PERFORMED), 1);
}

TEST_F(DataRightsFlagsTest, AnEarlierConsentSurvivesTheLaunchStepsUnderEveryRegime) {
    // Recorded once, before any regime is known; the three countries then lead to the GDPR, the
    // CCPA and the rest of the world, and none may ask again.
    Flags::RecordEarlierConsent(Prefs());
    KivoUserDataRightsConsentHandler handler;
    for (const char* country : {"DE", "US", "JP"}) {
        AnswerCountry(country);
        Launch();
        EXPECT_FALSE(handler.ShouldShowUserDataRightsConsent()) << country;
    }
    // The counter-check: with the record gone the same launch asks for consent, so the answers
    // above came from the record.
    Prefs().DeleteAll();
    Launch();
    EXPECT_TRUE(handler.ShouldShowUserDataRightsConsent());
}
