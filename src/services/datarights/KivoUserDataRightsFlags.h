#pragma once
#include <string>
#include <string_view>

#include "engine/base/EnumNames.h"

class PreferenceStore;

/// The user's privacy regime and consent state. The consent keys live in the engine's preference
/// store, which the loading scene can read before any save data is loaded; the regime itself is
/// worked out again from the device's country at every launch and never stored.
class KivoUserDataRightsFlags {
  public:
    enum class UserDataRightsDesignation : int { NONE = 0, GDPR = 1, CCPA = 2, ROW = 3 };

    static UserDataRightsDesignation currentUserDataRightsDesignation;

    static void SetUserDataRightsDesignationBasedOnLocale();
    /// Writes the US privacy string for the current regime; saves the preference store when asked.
    static void SetIABUSPrivacyString(bool save);
    /// The US privacy string the current regime and opt-out give.
    static std::string IABUSPrivacyString();

    static bool HasUserConsented();
    static bool HasUserConsentBeenAcknowledged();
    static void UserConsentApproved();
    /// Deletes all game data (when the game manager exists) and clears the current regime's consent.
    static void UserConsentRevoked();
    static void UserConsentAcknowledged();

    static void CCPA_UserOptIn();
    static void CCPA_UserOptOut();
    /// Only a CCPA user can have opted out; one who never chose counts as opted out.
    static bool CCPA_HasUserOptedOut();
    static void CCPA_ResetServerConsentAcknowledgement();

    static void PerformOneTimeNativeDataMigration();
    static void PerformGDPRConsentLogicMigration();
    static void CCPA_ROW_PerformOneTimeConsentLogicMigration();
    static void DeleteNativeData();

    /// Stores a consent given on an earlier launch under every regime, with the migrations done,
    /// so that a launch goes straight to the game (tools and tests that start from a fresh folder).
    static void RecordEarlierConsent(PreferenceStore& store);

    static constexpr std::string_view GDPR_CONSENT_ACCEPTED = "UserDataRightsConsentAccepted";
    static constexpr std::string_view GDPR_CONSENT_ACKNOWLEDGED = "UserDataRightsConsentAcknowledged";
    static constexpr std::string_view CCPA_CONSENT_ACCEPTED = "CCPA_UserDataRightsConsentAccepted";
    static constexpr std::string_view CCPA_CONSENT_ACKNOWLEDGED = "CCPA_UserDataRightsConsentAcknowledged";
    static constexpr std::string_view CCPA_OPT_OUT = "CCPA_UserDataRightsOptOut";
    static constexpr std::string_view ROW_CONSENT_ACCEPTED = "ROW_UserDataRightsConsentAccepted";
    static constexpr std::string_view ROW_CONSENT_ACKNOWLEDGED = "ROW_UserDataRightsConsentAcknowledged";
    static constexpr std::string_view CONSENT_EVER_ACCEPTED = "UserDataRightsConsentEverAccepted";
    static constexpr std::string_view CONSENT_REVOKED = "UserDataRightsConsentRevoked";
    static constexpr std::string_view NATIVE_MIGRATION_PERFORMED = "UserDataRightsAndroidMigrationPerformed";
    static constexpr std::string_view GDPR_MIGRATION = "UserDataRightsConsentGDPRMigration";
    static constexpr std::string_view CCPA_ROW_MIGRATION = "UserDataRightsConsentCCPAROWMigration";
    static constexpr std::string_view NATIVE_PREFS_FILE = "UserDataRightsPref";
    static constexpr std::string_view IAB_US_PRIVACY_KEY = "IABUSPrivacy_String";

  private:
    static bool GDPR_HasUserConsented();
    static bool CCPA_HasUserConsented();
    static bool ROW_HasUserConsented();
    static bool GDPR_HasUserConsentBeenAcknowledged();
    static bool CCPA_HasUserConsentBeenAcknowledged();
    static bool ROW_HasUserConsentBeenAcknowledged();
    static void GDPR_UserConsentApproved();
    static void CCPA_UserConsentApproved();
    static void ROW_UserConsentApproved();
    static void GDPR_UserConsentRevoked();
    static void CCPA_UserConsentRevoked();
    static void ROW_UserConsentRevoked();
    static void GDPR_UserConsentAcknowledged();
    static void CCPA_UserConsentAcknowledged();
    static void ROW_UserConsentAcknowledged();
};
ENUM_NAMES(KivoUserDataRightsFlags::UserDataRightsDesignation, NONE, GDPR, CCPA, ROW)
