/*
 * Holds the privacy regime in a static field and the consent flags as 0 or 1 in the preference
 * store. The regime is chosen from the country first; the public consent calls then branch on it
 * to functions that each use their own regime's keys. The migrations carry older flags into those
 * keys, and the native one has to run before the GDPR one, which reads what it copied. Changes are
 * saved at once, except in RecordEarlierConsent, which leaves saving to its caller.
 */
#include "services/datarights/KivoUserDataRightsFlags.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/env/KivoAndroidSharedPreferencesReader.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/StaticReset.h"
#include "engine/host/PreferenceStore.h"
#include "platform/JavaBridge.h"
#include "services/datarights/KivoCCPAABTest.h"
#include "util/core/KivoUtil.h"

using Designation = KivoUserDataRightsFlags::UserDataRightsDesignation;

// Until a regime is chosen this is NONE, which the consent calls treat like ROW.
Designation KivoUserDataRightsFlags::currentUserDataRightsDesignation = Designation::NONE;

namespace {

// Only the regime is reset; the stored consent keys stay.
const StaticReset::Registration resetFlags([] {
    KivoUserDataRightsFlags::currentUserDataRightsDesignation = Designation::NONE;
});

PreferenceStore& Prefs() { return PreferenceStore::instance(); }

// Without the native utilities (tests, a bare host) there is no earlier app and no shared
// preferences to write.
bool NativeUtilities() { return JavaBridge::HasClass("com.quenby.kivonativeandroidutils.KivoUtils"); }

// A missing key takes the default, and a stored value other than 1 counts as no.
bool IsOne(std::string_view key, int defaultValue = 0) { return Prefs().GetInt(key, defaultValue) == 1; }

void SaveQuietly() {
    // A failed write is only logged; callers get no sign of it.
    if (!Prefs().Save()) KivoLogger::LogWarning("The consent flags could not be written");
}

}  // namespace

// ---- designation and the US privacy string

void KivoUserDataRightsFlags::SetUserDataRightsDesignationBasedOnLocale() {
    // The EU test comes first and wins. Outside the EU and the US, bucket A would give CCPA;
    // without a bucket the result is ROW.
    if (KivoUtil::IsCountryInEU(true, true))
        currentUserDataRightsDesignation = Designation::GDPR;
    else if (KivoUtil::IsCountryUS(true, true))
        currentUserDataRightsDesignation = Designation::CCPA;
    else
        currentUserDataRightsDesignation = KivoCCPAABTest::IsInBucketA() ? Designation::CCPA : Designation::ROW;
}

std::string KivoUserDataRightsFlags::IABUSPrivacyString() {
    if (currentUserDataRightsDesignation != Designation::CCPA) return "1---";
    // The third character is the opt-out. A CCPA user with no stored choice gets "1YYN", and after
    // CCPA_UserOptIn "1YNN".
    return CCPA_HasUserOptedOut() ? "1YYN" : "1YNN";
}

void KivoUserDataRightsFlags::SetIABUSPrivacyString(bool save) {
    // The string goes to Android's shared preferences, not to the engine's store; without the
    // native utilities this step is skipped.
    if (NativeUtilities()) KivoUtil::SetAndroidDefaultSharedPreferencesString(IAB_US_PRIVACY_KEY, IABUSPrivacyString());
    if (save) SaveQuietly();
}

// ---- dispatch by regime

bool KivoUserDataRightsFlags::HasUserConsented() {
    switch (currentUserDataRightsDesignation) {
        case Designation::CCPA:
            return CCPA_HasUserConsented();
        case Designation::GDPR:
            return GDPR_HasUserConsented();
        // Covers ROW and also NONE, so a call made before the regime is set reads the ROW keys.
        default:
            return ROW_HasUserConsented();
    }
}

bool KivoUserDataRightsFlags::HasUserConsentBeenAcknowledged() {
    switch (currentUserDataRightsDesignation) {
        case Designation::CCPA:
            return CCPA_HasUserConsentBeenAcknowledged();
        case Designation::GDPR:
            return GDPR_HasUserConsentBeenAcknowledged();
        default:
            return ROW_HasUserConsentBeenAcknowledged();
    }
}

void KivoUserDataRightsFlags::UserConsentApproved() {
    switch (currentUserDataRightsDesignation) {
        case Designation::CCPA:
            return CCPA_UserConsentApproved();
        case Designation::GDPR:
            return GDPR_UserConsentApproved();
        default:
            return ROW_UserConsentApproved();
    }
}

// Only the current regime's keys are cleared; a consent stored under another regime stays.
void KivoUserDataRightsFlags::UserConsentRevoked() {
    switch (currentUserDataRightsDesignation) {
        case Designation::CCPA:
            return CCPA_UserConsentRevoked();
        case Designation::GDPR:
            return GDPR_UserConsentRevoked();
        default:
            return ROW_UserConsentRevoked();
    }
}

void KivoUserDataRightsFlags::UserConsentAcknowledged() {
    switch (currentUserDataRightsDesignation) {
        case Designation::CCPA:
            return CCPA_UserConsentAcknowledged();
        case Designation::GDPR:
            return GDPR_UserConsentAcknowledged();
        default:
            return ROW_UserConsentAcknowledged();
    }
}

// ---- per regime

bool KivoUserDataRightsFlags::GDPR_HasUserConsented() { return IsOne(GDPR_CONSENT_ACCEPTED); }
bool KivoUserDataRightsFlags::CCPA_HasUserConsented() { return IsOne(CCPA_CONSENT_ACCEPTED); }
bool KivoUserDataRightsFlags::ROW_HasUserConsented() { return IsOne(ROW_CONSENT_ACCEPTED); }
bool KivoUserDataRightsFlags::GDPR_HasUserConsentBeenAcknowledged() { return IsOne(GDPR_CONSENT_ACKNOWLEDGED); }
bool KivoUserDataRightsFlags::CCPA_HasUserConsentBeenAcknowledged() { return IsOne(CCPA_CONSENT_ACKNOWLEDGED); }
bool KivoUserDataRightsFlags::ROW_HasUserConsentBeenAcknowledged() { return IsOne(ROW_CONSENT_ACKNOWLEDGED); }

void KivoUserDataRightsFlags::GDPR_UserConsentApproved() {
    Prefs().SetInt(GDPR_CONSENT_ACCEPTED, 1);
    // Each approval starts unacknowledged; UserConsentAcknowledged sets this to 1 afterwards.
    Prefs().SetInt(GDPR_CONSENT_ACKNOWLEDGED, 0);
    // No save is asked for because SaveQuietly follows.
    SetIABUSPrivacyString(false);
    SaveQuietly();
}

// Consent and opt-out are separate keys: approving leaves CCPA_OPT_OUT, and with it the privacy
// string, as it was.
void KivoUserDataRightsFlags::CCPA_UserConsentApproved() {
    Prefs().SetInt(CCPA_CONSENT_ACCEPTED, 1);
    Prefs().SetInt(CCPA_CONSENT_ACKNOWLEDGED, 0);
    SaveQuietly();
}

void KivoUserDataRightsFlags::ROW_UserConsentApproved() {
    Prefs().SetInt(ROW_CONSENT_ACCEPTED, 1);
    Prefs().SetInt(ROW_CONSENT_ACKNOWLEDGED, 0);
    SaveQuietly();
}

namespace {

// In the loading scene there is no game manager yet: only the consent keys go.
void RevokeConsent(std::string_view accepted, std::string_view acknowledged) {
    if (Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance()) manager->DeleteGameData(false);
    // The zeros are set after the game data is deleted, so they stand whatever the deletion did to
    // the store.
    Prefs().SetInt(accepted, 0);
    Prefs().SetInt(acknowledged, 0);
    SaveQuietly();
}

}  // namespace

void KivoUserDataRightsFlags::GDPR_UserConsentRevoked() {
    RevokeConsent(GDPR_CONSENT_ACCEPTED, GDPR_CONSENT_ACKNOWLEDGED);
}
void KivoUserDataRightsFlags::CCPA_UserConsentRevoked() {
    RevokeConsent(CCPA_CONSENT_ACCEPTED, CCPA_CONSENT_ACKNOWLEDGED);
}
void KivoUserDataRightsFlags::ROW_UserConsentRevoked() {
    RevokeConsent(ROW_CONSENT_ACCEPTED, ROW_CONSENT_ACKNOWLEDGED);
}

void KivoUserDataRightsFlags::GDPR_UserConsentAcknowledged() {
    Prefs().SetInt(GDPR_CONSENT_ACKNOWLEDGED, 1);
    SaveQuietly();
}
void KivoUserDataRightsFlags::CCPA_UserConsentAcknowledged() {
    Prefs().SetInt(CCPA_CONSENT_ACKNOWLEDGED, 1);
    SaveQuietly();
}
void KivoUserDataRightsFlags::ROW_UserConsentAcknowledged() {
    Prefs().SetInt(ROW_CONSENT_ACKNOWLEDGED, 1);
    SaveQuietly();
}

// ---- the California opt-out

void KivoUserDataRightsFlags::CCPA_UserOptIn() {
    // Set before the privacy string is built, because building it reads this key back.
    Prefs().SetInt(CCPA_OPT_OUT, 0);
    SetIABUSPrivacyString(false);
    SaveQuietly();
}

void KivoUserDataRightsFlags::CCPA_UserOptOut() {
    Prefs().SetInt(CCPA_OPT_OUT, 1);
    SetIABUSPrivacyString(false);
    SaveQuietly();
}

bool KivoUserDataRightsFlags::CCPA_HasUserOptedOut() {
    // The default of 1 makes a missing key count as opted out. Under another regime the answer is
    // false even when the key holds 1.
    return currentUserDataRightsDesignation == Designation::CCPA && IsOne(CCPA_OPT_OUT, 1);
}

void KivoUserDataRightsFlags::CCPA_ResetServerConsentAcknowledgement() {
    // The acceptance stays; only the acknowledgement has to be given again.
    Prefs().SetInt(CCPA_CONSENT_ACKNOWLEDGED, 0);
    SaveQuietly();
}

// ---- migrations

void KivoUserDataRightsFlags::PerformOneTimeNativeDataMigration() {
    if (Prefs().GetInt(NATIVE_MIGRATION_PERFORMED, 0) != 0) return;
    try {
        // Without the native utilities nothing is copied, yet the migration is still marked done
        // below.
        if (NativeUtilities()) {
            KivoAndroidSharedPreferencesReader reader{std::string(NATIVE_PREFS_FILE)};
            // Only keys the old file holds are copied. A missing revoked flag must stay missing,
            // not become 0, because the GDPR migration reads a missing one as revoked.
            for (std::string_view key : {CONSENT_EVER_ACCEPTED, CONSENT_REVOKED, GDPR_CONSENT_ACKNOWLEDGED})
                if (reader.Contains(key)) Prefs().SetInt(key, reader.GetBool(key, false) ? 1 : 0);
        }
    } catch (const std::exception& e) {
        KivoLogger::LogException("KivoUserDataRightsFlags", "Exception during migration", &e, true);
    }
    // Marked done even after a failure: a broken file would fail the same way every launch.
    Prefs().SetInt(NATIVE_MIGRATION_PERFORMED, 1);
    SaveQuietly();
}

void KivoUserDataRightsFlags::PerformGDPRConsentLogicMigration() {
    // Runs once because it overwrites the accepted key: a second run would replace a choice the
    // user has made since.
    if (Prefs().GetInt(GDPR_MIGRATION, 0) != 0) return;
    // A missing revoked flag counts as revoked.
    const bool accepted = IsOne(CONSENT_EVER_ACCEPTED) && Prefs().GetInt(CONSENT_REVOKED, 1) != 1;
    // Ever accepted 1 with revoked 0 gives 1; ever accepted 1 with no revoked flag gives 0.
    Prefs().SetInt(GDPR_CONSENT_ACCEPTED, accepted ? 1 : 0);
    Prefs().SetInt(GDPR_MIGRATION, 1);
    SaveQuietly();
}

void KivoUserDataRightsFlags::CCPA_ROW_PerformOneTimeConsentLogicMigration() {
    // In bucket A the rest of the world uses the CCPA keys, so nothing moves. The migration is not
    // marked done either and can still run on a later launch.
    if (Prefs().GetInt(CCPA_ROW_MIGRATION, 0) != 0 || KivoCCPAABTest::IsInBucketA()) return;
    // Copied before the CCPA keys are cleared: accepted 1 and acknowledged 0 under CCPA become 1
    // and 0 under ROW, and both CCPA keys end at 0.
    Prefs().SetInt(ROW_CONSENT_ACCEPTED, Prefs().GetInt(CCPA_CONSENT_ACCEPTED, 0));
    Prefs().SetInt(ROW_CONSENT_ACKNOWLEDGED, Prefs().GetInt(CCPA_CONSENT_ACKNOWLEDGED, 0));
    Prefs().SetInt(CCPA_CONSENT_ACCEPTED, 0);
    Prefs().SetInt(CCPA_CONSENT_ACKNOWLEDGED, 0);
    Prefs().SetInt(CCPA_ROW_MIGRATION, 1);
    SaveQuietly();
}

// Clears the Android side only; the consent keys in the engine's store are untouched.
void KivoUserDataRightsFlags::DeleteNativeData() {
    if (!NativeUtilities()) return;
    KivoUtil::ClearAndroidSharedPreferences(NATIVE_PREFS_FILE);
    KivoUtil::ClearAndroidDefaultSharedPreferences();
}

void KivoUserDataRightsFlags::RecordEarlierConsent(PreferenceStore& store) {
    // The migration marks matter as much as the consents: without them the GDPR migration would
    // work out the acceptance again from missing flags and set it to 0. CCPA_OPT_OUT is not
    // written, so an unset choice still counts as opted out.
    for (std::string_view key : {GDPR_CONSENT_ACCEPTED, GDPR_CONSENT_ACKNOWLEDGED, CCPA_CONSENT_ACCEPTED,
                                 CCPA_CONSENT_ACKNOWLEDGED, ROW_CONSENT_ACCEPTED, ROW_CONSENT_ACKNOWLEDGED,
                                 NATIVE_MIGRATION_PERFORMED, GDPR_MIGRATION, CCPA_ROW_MIGRATION})
        store.SetInt(key, 1);
}
