#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"
#include "services/net/KivoRESTTypes.h"
#include "util/localization/LocKey.h"

class KivoPlatformStrings;
class PlatformSettings;
class Template;

/// Carries out the user's data-rights requests against the data-rights service: the consent (and
/// the California opt-out), a copy of the user's data and its status, deleting the data, revoking
/// consent. Each request names the user by every identifier the app knows. It also runs the
/// prompts before the destructive requests and the screens after them.
class KivoUserDataRightsManager : public KivoSingletonManagerBehaviour<KivoUserDataRightsManager> {
    CORVANE_OBJECT(KivoUserDataRightsManager, KivoSingletonManagerBehaviour<KivoUserDataRightsManager>)
  public:
    struct UserDataIdentifier {
        std::string value;
        std::string type;
        bool operator==(const UserDataIdentifier&) const = default;
    };
    struct UserDataIdentifiers {
        std::vector<UserDataIdentifier> identifiers;
        /// {"identifiers":[{"value":..,"type":..},...]}, compact.
        std::string ToJson() const;
    };
    struct PortabilityRequestStatusResponse {
        std::string claimCode;
        std::string requestStatus;
        /// None for a body that is not a JSON object; missing members read empty.
        static std::optional<PortabilityRequestStatusResponse> FromJson(std::string_view text);
        LocKey::Kivo GetRequestStatusString() const;
    };
    /// One service step: what it runs and how it reports.
    struct UserDataServiceAction {
        std::function<void()> serviceAction;
        bool showProcessError = false;
        bool showLoadingIndicator = false;
        uint32_t loadingIndicatorID = 0;
    };
    using ActionRef = std::shared_ptr<UserDataServiceAction>;

    static constexpr std::string_view PREFS_KEY_PORTABILITY_REQUEST_CLAIM_CODE = "PortabilityRequestClaimCode";
    static constexpr std::string_view PREFS_KEY_PORTABILITY_REQUEST_DATE_TIME = "PortabilityRequestDateTime";
    static constexpr std::string_view GDPR_CONFIRM_EVENT_COLUMN = "gdpr_declinefirst";
    static constexpr int SERVICE_TIME_OUT_SECONDS = 60;
    /// Days a portability request stays good for a status query.
    static constexpr double PORTABILITY_REQUEST_VALID_DAYS = 365.0;

    // ---- set in content, or from the run-time settings
    Shared<KivoPlatformStrings> GDPRBaseURL;
    Shared<KivoPlatformStrings> versionURL;
    Shared<KivoPlatformStrings> consentURL;
    Shared<KivoPlatformStrings> portabilityURL;
    Shared<KivoPlatformStrings> portabilityStatusURL;
    Shared<KivoPlatformStrings> revokeURL;
    Shared<KivoPlatformStrings> publicPortabilityStatusURL;
    Shared<Template> userDataRightsConfirmationPrefab;
    Shared<Template> userDataRightsRequestStatusPrefab;
    Shared<Template> userDataRightsRevokedPrefab;
    Shared<Template> userDataRightsOptOutPrefab;

    // ---- run-time state
    bool canCollectUserIdentifiers = false;
    std::vector<UserDataIdentifier> userDataIdentifiers;
    ActionRef userDataServiceAction;
    std::string portabilityRequestClaimCode;
    DateTime portabilityRequestDateTime;

    // ---- entry points
    void UserAuthenticatedFromSocialManager(bool success);
    void StartPortabilityRequestFlow();
    void StartDeleteMyDataFlow();
    void StartRevocationFlow();
    void ShowCaliforniaRightsPopup();
    void OnCaliforniaRightsSettingChanged();
    void GoToPortabilityResultsWebSite();

    /// Collects every known identifier, in the service's order.
    virtual void GetAllUserDataIdentifiers();

    /// Fills the addresses left empty in content from the run-time settings.
    void Configure(const PlatformSettings& settings);

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    /// Whether the stored portability request may still be asked about at `now`.
    bool HasValidPortabilityRequest(const DateTime& now) const;
    /// The results page of a claim code.
    std::string PortabilityResultsUrl(std::string_view claimCode) const;

  protected:
    void OnCreated() override;

  private:
    using Handler = std::function<void(const KivoRESTResponse*)>;
    struct RevokeTexts;

    void MakeGDPRServerAPICall(KivoRESTMethod method, const std::string& request, Handler handler, bool includeOptOut);
    void MakeGDPRServiceAPICallWithAppToken(std::function<void(const ActionRef&)> step, bool showLoading,
                                            bool showErrors);
    void StartGDPRServiceFlow(std::function<void()> flowAction, uint32_t loadingId);
    void GiveGDPRConsent(const ActionRef& action, std::function<void()> next);
    void RequestPortabilityStatus(const ActionRef& action);
    void RequestPortability(const ActionRef& action);
    void RequestRevoke(const ActionRef& action, const RevokeTexts& texts);
    void StartRevokeLikeFlow(const RevokeTexts& texts);
    void ShowPortabilityConfirmation();
    void ShowRequestStatus(LocKey::Kivo status, const std::string& claimCode);
    void ShowProcessError();
    void FinishStep(const ActionRef& action);
    uint32_t StartBlockingLoading();
    static void StopLoading(uint32_t id);
    static bool Succeeded(const KivoRESTResponse* response);
    std::string Path(const Shared<KivoPlatformStrings>& strings) const;
};
