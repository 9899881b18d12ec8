/*
 * Runs data-rights requests as chains of prompts, network calls and result screens. A user-started
 * flow first fetches the service's version address as a probe; if that succeeds, it asks the user
 * to confirm, sends consent, and then sends the real request. A copy request still within its time
 * limit skips the prompt and goes straight to a status query. Service steps carry their own action
 * record with error and loading settings, and their answer handlers close that record's indicator.
 * The flows share the identifier list, rebuilt before each service call that names the user, and
 * the stored claim code and date, which are loaded and saved with the manager.
 */
#include "services/datarights/KivoUserDataRightsManager.h"

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/sinks/KivoAppsFlyerManager.h"
#include "analytics/sinks/KivoFirebaseAnalyticsManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/env/KivoPlatformStrings.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "engine/base/StringUtil.h"
#include "engine/host/Application.h"
#include "engine/host/Files.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "platform/DesktopDevice.h"
#include "platform/PlatformSettings.h"
#include "services/datarights/KivoUserDataRightsFlags.h"
#include "services/datarights/consent/KivoUserDataRightsConsentHandler.h"
#include "services/datarights/screens/KivoUserDataRightsConfirmationController.h"
#include "services/datarights/screens/KivoUserDataRightsOptOutController.h"
#include "services/datarights/screens/KivoUserDataRightsRequestStatusController.h"
#include "services/datarights/screens/KivoUserDataRightsRevokedController.h"
#include "services/local/KivoLocalServices.h"
#include "services/net/KivoNetworkingManager.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"

// The quoted names are the keys under which content sets these fields, so renaming one would
// detach the content that uses it. Address fields left empty are filled later by Configure; the
// four prefab fields get no such fallback.
REFLECT(KivoUserDataRightsManager) {
    r.Field("GDPRBaseURL", &KivoUserDataRightsManager::GDPRBaseURL);
    r.Field("versionURL", &KivoUserDataRightsManager::versionURL);
    r.Field("consentURL", &KivoUserDataRightsManager::consentURL);
    r.Field("portabilityURL", &KivoUserDataRightsManager::portabilityURL);
    r.Field("portabilityStatusURL", &KivoUserDataRightsManager::portabilityStatusURL);
    r.Field("revokeURL", &KivoUserDataRightsManager::revokeURL);
    r.Field("publicPortabilityStatusURL", &KivoUserDataRightsManager::publicPortabilityStatusURL);
    r.Field("userDataRightsConfirmationPrefab", &KivoUserDataRightsManager::userDataRightsConfirmationPrefab);
    r.Field("userDataRightsRequestStatusPrefab", &KivoUserDataRightsManager::userDataRightsRequestStatusPrefab);
    r.Field("userDataRightsRevokedPrefab", &KivoUserDataRightsManager::userDataRightsRevokedPrefab);
    r.Field("userDataRightsOptOutPrefab", &KivoUserDataRightsManager::userDataRightsOptOutPrefab);
}

using Designation = KivoUserDataRightsFlags::UserDataRightsDesignation;
using ButtonColor = KivoMessageBoxController::ButtonColor;

namespace {

// Lets the keys be written as unsigned hex although LocKey::Kivo takes a signed 32-bit value.
// Values above 0x7FFFFFFF wrap to negative: 0xD810947C becomes -670002052, while 0x009655E5 stays
// 9852389.
constexpr LocKey::Kivo Key(uint32_t value) { return LocKey::Kivo(static_cast<int32_t>(value)); }

constexpr LocKey::Kivo PORTABILITY_TITLE = Key(0xD810947C);
constexpr LocKey::Kivo PORTABILITY_TEXT = Key(0xBB22AD0E);
constexpr LocKey::Kivo PORTABILITY_CONFIRM_WORD = Key(0xC24E5B4E);
constexpr LocKey::Kivo STATUS_COMPLETED = Key(0x758BDAA4);
constexpr LocKey::Kivo STATUS_IN_PROGRESS = Key(0x0D598D69);
constexpr LocKey::Kivo STATUS_UNKNOWN = Key(0x4C0057C5);
constexpr LocKey::Kivo DELETE_BOX_TITLE = Key(0x217C68D6);
constexpr LocKey::Kivo DELETE_BOX_TEXT = Key(0x7D1873EB);
constexpr LocKey::Kivo BOX_CANCEL = Key(0xB92B696A);
constexpr LocKey::Kivo BOX_CONTINUE = Key(0xA877551A);
constexpr LocKey::Kivo DELETE_TITLE = Key(0xD50562C9);
constexpr LocKey::Kivo CONFIRM_TEXT = Key(0x3B80A1B4);
constexpr LocKey::Kivo DELETE_CONFIRM_WORD = Key(0x61C76F80);
constexpr LocKey::Kivo DELETE_DONE_TEXT = Key(0x009655E5);
constexpr LocKey::Kivo REVOKE_TITLE = Key(0xDE838DC7);
constexpr LocKey::Kivo REVOKE_BOX_TEXT = Key(0xEBF76E93);
constexpr LocKey::Kivo REVOKE_CONFIRM_WORD = Key(0x5EDC9DBC);
constexpr LocKey::Kivo REVOKE_DONE_TEXT = Key(0x6D71109A);
constexpr LocKey::Kivo CALIFORNIA_CHANGED_TITLE = Key(0x3FAA117D);
constexpr LocKey::Kivo CALIFORNIA_CHANGED_TEXT = Key(0xE0F23437);
constexpr LocKey::Kivo OK_BUTTON = Key(0x1E02AAE0);
constexpr LocKey::Kivo PROCESS_ERROR_TITLE = Key(0x67E16E8F);
constexpr LocKey::Kivo PROCESS_ERROR_TEXT = Key(0xA095A534);

std::string Text(LocKey::Kivo key) { return KivoLocalization::GetTranslatedValue(key); }

// Wraps a plain address in the same structure that content uses, so Path can read both in the same
// way. The list gets a single entry, marked Android, with only productionValue filled in.
Shared<KivoPlatformStrings> PlatformString(std::string value) {
    auto strings = MakeShared<KivoPlatformStrings>();
    KivoEnvironmentStrings entry;
    entry.platform = RuntimePlatform::Android;
    entry.productionValue = std::move(value);
    strings->values.push_back(std::move(entry));
    return strings;
}

// Content wins over the run-time settings. A null field and a list without entries both count as
// missing; a list with one entry is kept as it is, even if its text is blank.
void SetIfMissing(Shared<KivoPlatformStrings>& field, std::string value) {
    if (!field || field->values.empty()) field = PlatformString(std::move(value));
}

// The regime code that goes out as the "r" query parameter. Any designation other than CCPA or
// GDPR is sent as "ROW".
std::string RegimeName() {
    switch (KivoUserDataRightsFlags::currentUserDataRightsDesignation) {
        case Designation::CCPA:
            return "CCPA";
        case Designation::GDPR:
            return "GDPR";
        default:
            return "ROW";
    }
}

// A service in this process or on this machine answers without any network.
bool NeedsNetwork(std::string_view url) {
    if (KivoLocalServices::IsLocalUrl(url)) return false;
    size_t start = url.find("://");
    std::string_view host = start == std::string_view::npos ? url : url.substr(start + 3);
    return !(Str::StartsWith(host, "127.") || Str::StartsWithIgnoreCase(host, "localhost") ||
             Str::StartsWith(host, "[::1]"));
}

// Without an analytics manager the event is dropped, so the flows can log at any point without
// checking for one first.
void LogToFlurryAndTD(const std::string& name, const AnalyticsParams* params = nullptr) {
    if (KivoAnalyticsManager::instance()) KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, name, params);
}

}  // namespace

// The wording that tells the delete flow from the revoke flow. Callers fill it by position, and
// all five members share one type, so swapping two of them still compiles and shows the wrong
// text. The callbacks capture it by value because the prompts outlive the call that started them.
struct KivoUserDataRightsManager::RevokeTexts {
    LocKey::Kivo title;
    LocKey::Kivo boxTitle;
    LocKey::Kivo boxText;
    LocKey::Kivo confirmWord;
    LocKey::Kivo doneText;
};

// ---- records

std::string KivoUserDataRightsManager::UserDataIdentifiers::ToJson() const {
    // An empty list still gives a valid body, {"identifiers":[]}, but MakeGDPRServerAPICall gives
    // up before building one.
    JsonValue list = JsonValue::MakeArray();
    for (const auto& identifier : identifiers) {
        JsonValue item = JsonValue::MakeObject();
        item.Set("value", identifier.value);
        item.Set("type", identifier.type);
        list.Push(std::move(item));
    }
    JsonValue root = JsonValue::MakeObject();
    root.Set("identifiers", std::move(list));
    return root.Dump();
}

std::optional<KivoUserDataRightsManager::PortabilityRequestStatusResponse>
KivoUserDataRightsManager::PortabilityRequestStatusResponse::FromJson(std::string_view text) {
    // Callers treat nullopt as a failed request. An object without the expected members does
    // parse: its empty status then maps to STATUS_UNKNOWN, and its empty claim code is turned down
    // by RequestPortability.
    auto json = JsonValue::TryParse(text);
    if (!json || !json->isObject()) return std::nullopt;
    PortabilityRequestStatusResponse response;
    response.claimCode = (*json)["claimCode"].AsString();
    response.requestStatus = (*json)["requestStatus"].AsString();
    return response;
}

LocKey::Kivo KivoUserDataRightsManager::PortabilityRequestStatusResponse::GetRequestStatusString() const {
    // The match is exact, including case: "In Progress" is recognised, "in progress" is not.
    // Unrecognised text matters beyond the wording shown, because RequestPortabilityStatus forgets
    // the stored claim when it gets STATUS_UNKNOWN.
    if (requestStatus == "Completed") return STATUS_COMPLETED;
    if (requestStatus == "In Progress" || requestStatus == "Opened") return STATUS_IN_PROGRESS;
    return STATUS_UNKNOWN;
}

// ---- life cycle and saved data

void KivoUserDataRightsManager::OnCreated() {
    KivoSingletonManagerBehaviour<KivoUserDataRightsManager>::OnCreated();
    Configure(PlatformSettings::current());
}

void KivoUserDataRightsManager::Configure(const PlatformSettings& settings) {
    // Only the base and the results page are separate addresses. The entries between them are
    // paths sent together with the base. "{0}" is where the claim code goes: with the code AB12,
    // the status path becomes "portability/AB12".
    SetIfMissing(GDPRBaseURL, settings.service("dataRights"));
    SetIfMissing(versionURL, "version");
    SetIfMissing(consentURL, "consent");
    SetIfMissing(portabilityURL, "portability");
    SetIfMissing(portabilityStatusURL, "portability/{0}");
    SetIfMissing(revokeURL, "revoke");
    // This page is opened for the user and not called as a service, so it has its own setting,
    // with a built-in page as the fallback.
    SetIfMissing(publicPortabilityStatusURL,
                 settings.root()["dataRights"]["resultsPage"].AsString(KivoLocalServices::DATA_RIGHTS_RESULTS_PAGE));
}

void KivoUserDataRightsManager::LoadMyData(KivoIStorageReader& reader) {
    // An empty code means that no request is stored. A code saved without a date gets MinValue,
    // which HasValidPortabilityRequest sees as long expired, so the user is asked to make a new
    // request.
    portabilityRequestClaimCode = reader.GetString(PREFS_KEY_PORTABILITY_REQUEST_CLAIM_CODE, "");
    portabilityRequestDateTime = reader.GetDateTime(PREFS_KEY_PORTABILITY_REQUEST_DATE_TIME, DateTime::MinValue);
}

void KivoUserDataRightsManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetString(PREFS_KEY_PORTABILITY_REQUEST_CLAIM_CODE, portabilityRequestClaimCode);
    writer.SetDateTime(PREFS_KEY_PORTABILITY_REQUEST_DATE_TIME, portabilityRequestDateTime);
}

// A null field gives an empty string, so callers need no null check of their own.
std::string KivoUserDataRightsManager::Path(const Shared<KivoPlatformStrings>& strings) const {
    return strings ? strings->platformValue() : std::string();
}

// ---- identifiers and the request

void KivoUserDataRightsManager::GetAllUserDataIdentifiers() {
    // The list is rebuilt for each request, so an id that became known since the last one is
    // included. Clearing comes before the early return, so nothing from an earlier call is left
    // when collecting is not allowed. The flag starts false and is raised in
    // UserAuthenticatedFromSocialManager.
    userDataIdentifiers.clear();
    Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance();
    if (!canCollectUserIdentifiers || !analytics) return;
    // Empty values are skipped here, so the calls below can pass on whatever they get. The order
    // of the calls is the order in the request body.
    auto add = [this](std::string value, const char* type) {
        if (!value.empty()) userDataIdentifiers.push_back({std::move(value), type});
    };
    // The all-zero advertising id stands for "none": it would name every user without one.
    if (analytics->advertisingID != KivoAnalyticsManager::ZERO_ADVERTISING_ID) add(analytics->advertisingID, "GAID");
    try {
        add(KivoUtil::GetAndroidID(), "GID");
    } catch (const std::exception&) {
        // No device id without the native plug-in: the request names the user by the others.
    }
    // The alias names the user only when the game reports it as valid; otherwise the entry is left
    // out.
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        if (game->PlayerHasValidAlias()) add(game->GetPlayerAlias(), "GNN");
    add(analytics->GetTreasureDataUUID(), "TDUUID");
    add(analytics->GetFirebaseAnalyticsID(), "GFBAppInstanceID");
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance(); game && game->firebaseRemoteConfig)
        add(game->firebaseRemoteConfig->firebaseInstallationId(),
            FirebaseRemoteConfig::FIREBASE_INSTALLATION_USER_ID_KEY);
    add(analytics->GetAppsFlyerId(), "AppsFlyerId");
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) add(ads->GetQNXID(), "qn_global_id");
}

void KivoUserDataRightsManager::MakeGDPRServerAPICall(KivoRESTMethod method, const std::string& request,
                                                      Handler handler, bool includeOptOut) {
    // An empty list means there is no user to name, so nothing is sent and the handler gets
    // nullptr. That happens before this function returns, so a handler must be ready to run at
    // once as well as later. When a response does arrive, its pointer refers to the callback's
    // argument: handlers should read what they need and not keep it.
    GetAllUserDataIdentifiers();
    if (userDataIdentifiers.empty()) {
        if (handler) handler(nullptr);
        return;
    }
    using Type = KivoRESTParameter::KivoParameterType;
    std::vector<KivoRESTParameter> parameters;
    // The identifiers travel as an upload body with each method, including the GET that asks for a
    // status.
    parameters.emplace_back("application/json", KivoRESTValue(UserDataIdentifiers{userDataIdentifiers}.ToJson()),
                            Type::UploadData);
    parameters.emplace_back("c", KivoRESTValue(KivoUtil::GetCountryCode(true)), Type::QueryString);
    parameters.emplace_back("r", KivoRESTValue(RegimeName()), Type::QueryString);
    // The choice is sent only under CCPA and only when the caller asks for it. Of the callers
    // here, GiveGDPRConsent does; the status, copy and revoke requests do not.
    if (includeOptOut && KivoUserDataRightsFlags::currentUserDataRightsDesignation == Designation::CCPA)
        parameters.emplace_back(
            "optOut", KivoRESTValue(std::string(KivoUserDataRightsFlags::CCPA_HasUserOptedOut() ? "true" : "false")),
            Type::QueryString);
    KivoNetworkingManager::ExecuteAsyncQuenbyRESTRequest(method, Path(GDPRBaseURL), request,
                                                         {this,
                                                          [handler](const KivoRESTResponse& response) {
                                                              if (handler) handler(&response);
                                                          }},
                                                         parameters, SERVICE_TIME_OUT_SECONDS,
                                                         KivoIdentityServiceEnvironment::DefaultForBuildEnvironment);
}

// Null stands for a request that was never sent, and counts as a failure. Only the OK status
// passes, so other 2xx answers such as 201 or 204 are failures too.
bool KivoUserDataRightsManager::Succeeded(const KivoRESTResponse* response) {
    return response && response->statusCode == KivoHttpStatusCode::OK;
}

// ---- steps, loading and errors

uint32_t KivoUserDataRightsManager::StartBlockingLoading() {
    // Without a UI manager the id is 0. Each id returned here must reach StopLoading once its work
    // ends, or the indicator stays up.
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui ? ui->StartLoading({}, 0.0f, false, true) : 0;
}

void KivoUserDataRightsManager::StopLoading(uint32_t id) {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->StopLoading(id);
}

void KivoUserDataRightsManager::MakeGDPRServiceAPICallWithAppToken(std::function<void(const ActionRef&)> step,
                                                                   bool showLoading, bool showErrors) {
    // The record holds what the answer handler needs later: whether to report errors and which
    // indicator to stop. Handlers capture this record and do not read userDataServiceAction, which
    // may belong to a later step by then.
    auto action = std::make_shared<UserDataServiceAction>();
    action->showProcessError = showErrors;
    action->showLoadingIndicator = showLoading;
    // Each step answers for its own indicator: a later step replacing the current one must not
    // make this step's answer stop the wrong one.
    std::weak_ptr<UserDataServiceAction> weak = action;
    // The function is stored inside the record it refers to, so a shared pointer here would make
    // the record own itself and never be freed. The local action keeps it alive while run()
    // executes, so the lock succeeds even if the step replaces userDataServiceAction.
    action->serviceAction = [step, weak] {
        if (auto self = weak.lock()) step(self);
    };
    userDataServiceAction = action;
    // The indicator starts before the step runs, because a step without identifiers can finish
    // inside run(), and FinishStep then needs the id.
    if (showLoading) action->loadingIndicatorID = StartBlockingLoading();
    // Runs a copy, so the function being executed does not depend on the record's own member.
    auto run = action->serviceAction;
    run();
}

void KivoUserDataRightsManager::FinishStep(const ActionRef& action) {
    // Quiet steps never started an indicator, so there is none to stop. Each answer handler ends
    // with this call, on success and on failure.
    if (action && action->showLoadingIndicator) {
        StopLoading(action->loadingIndicatorID);
        action->loadingIndicatorID = 0;
    }
}

void KivoUserDataRightsManager::ShowProcessError() {
    // The box has one button and no follow-up action. Without a UI manager or a box the error is
    // not shown, and the caller carries on with its clean-up.
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    box->SetTitle(Text(PROCESS_ERROR_TITLE))
        .SetMainText(Text(PROCESS_ERROR_TEXT))
        .SetButton1(Text(OK_BUTTON), {}, ButtonColor::Blue);
    box->SetButton2Active(false);
    ui->ShowMessageBox(box);
}

// ---- flows

void KivoUserDataRightsManager::StartGDPRServiceFlow(std::function<void()> flowAction, uint32_t loadingId) {
    // The reachability test is skipped for a local service, which can answer while the machine is
    // offline. This function takes over loadingId: each path, including this early one, must stop
    // it.
    if (NeedsNetwork(Path(GDPRBaseURL)) && Application::internetReachability() == NetworkReachability::NotReachable) {
        ShowProcessError();
        StopLoading(loadingId);
        return;
    }
    // The version address serves only as a probe: its content is ignored and no identifiers are
    // sent. The flow goes on if the answer is OK.
    KivoNetworkingManager::ExecuteAsyncRESTRequest(KivoRESTMethod::GET, Path(GDPRBaseURL), Path(versionURL),
                                                   {this,
                                                    [this, flowAction, loadingId](const KivoRESTResponse& response) {
                                                        if (Succeeded(&response)) {
                                                            // The action runs before the indicator stops. If it
                                                            // starts a step with its own indicator, the two
                                                            // overlap and there is no gap between them.
                                                            if (flowAction) flowAction();
                                                        } else {
                                                            ShowProcessError();
                                                        }
                                                        StopLoading(loadingId);
                                                    }},
                                                   std::vector<KivoRESTParameter>{}, SERVICE_TIME_OUT_SECONDS);
}

void KivoUserDataRightsManager::GiveGDPRConsent(const ActionRef& action, std::function<void()> next) {
    MakeGDPRServerAPICall(
        KivoRESTMethod::POST, Path(consentURL),
        [this, action, next](const KivoRESTResponse* response) {
            if (Succeeded(response)) {
                // The confirmation event is logged only while consent is not yet marked as
                // acknowledged, so this test has to stay ahead of the UserConsentAcknowledged call
                // below. A repeated consent before a later request then logs nothing.
                if (!KivoUserDataRightsFlags::HasUserConsentBeenAcknowledged() && KivoAnalyticsManager::instance()) {
                    switch (KivoUserDataRightsFlags::currentUserDataRightsDesignation) {
                        case Designation::GDPR: {
                            AnalyticsParams params;
                            // The column says whether the first revoke popup had been shown before
                            // the user agreed.
                            params.Set(std::string(GDPR_CONFIRM_EVENT_COLUMN),
                                       KivoUserDataRightsConsentHandler::didShowInitialRevokePopup() ? "yes" : "no");
                            LogToFlurryAndTD("gdpr_confirm", &params);
                            break;
                        }
                        case Designation::CCPA:
                            LogToFlurryAndTD("CCPAConfirm");
                            break;
                        default:
                            LogToFlurryAndTD("PrivacyConfirm");
                            break;
                    }
                }
                KivoUserDataRightsFlags::UserConsentAcknowledged();
                // The next request is sent only after the service has accepted the consent; a
                // failure ends the chain here. Its step starts before FinishStep closes this one,
                // so their indicators overlap. It also replaces userDataServiceAction, which is
                // why the captured action is the one finished.
                if (next) next();
            } else if (action->showProcessError) {
                // Background sends pass showErrors as false, so their failures pass without a
                // message.
                ShowProcessError();
            }
            FinishStep(action);
        },
        true);
}

bool KivoUserDataRightsManager::HasValidPortabilityRequest(const DateTime& now) const {
    // The limit is inclusive: a request exactly 365 days old can still be asked about, one of 366
    // days cannot. A stored date later than now gives a negative age and also counts as valid.
    return !portabilityRequestClaimCode.empty() &&
           (now - portabilityRequestDateTime).totalDays() <= PORTABILITY_REQUEST_VALID_DAYS;
}

void KivoUserDataRightsManager::StartPortabilityRequestFlow() {
    // The indicator is handed to StartGDPRServiceFlow, which stops it on success and on failure.
    uint32_t loading = StartBlockingLoading();
    StartGDPRServiceFlow(
        [this, life = lifeToken()] {
            // The probe's answer can come after the manager is gone, so the token is tested before
            // any member is touched. The later callbacks that wait for the user do the same.
            if (!life->alive) return;
            // A stored request within its limit is only asked about, with no new prompt or consent
            // step. Otherwise the user has to confirm a new one.
            if (HasValidPortabilityRequest(KivoDateTime::Now()))
                MakeGDPRServiceAPICallWithAppToken([this](const ActionRef& a) { RequestPortabilityStatus(a); }, true,
                                                   true);
            else
                ShowPortabilityConfirmation();
        },
        loading);
}

void KivoUserDataRightsManager::RequestPortabilityStatus(const ActionRef& action) {
    // The claim code becomes part of the path, so it is encoded first; a slash in it would
    // otherwise split the path.
    std::string path =
        Format(Path(portabilityStatusURL), KivoNetworkingManager::UrlEncode(portabilityRequestClaimCode));
    MakeGDPRServerAPICall(
        KivoRESTMethod::GET, path,
        [this, action](const KivoRESTResponse* response) {
            auto status =
                Succeeded(response) ? PortabilityRequestStatusResponse::FromJson(response->content) : std::nullopt;
            if (status) {
                const LocKey::Kivo text = status->GetRequestStatusString();
                // Copied because the member may be cleared just below, while the screen still has
                // to show the code that was asked about. The clearing must come before
                // ShowRequestStatus, which reads the member to decide whether a copy can be
                // opened.
                const std::string claimCode = portabilityRequestClaimCode;
                // The service no longer knows this request; the screen tells the user to ask for a new
                // one, which a kept claim would answer with this same status for the rest of the year.
                if (text == STATUS_UNKNOWN) {
                    portabilityRequestClaimCode.clear();
                    portabilityRequestDateTime = DateTime::MinValue;
                }
                ShowRequestStatus(text, claimCode);
            } else {
                // A failed call and an unreadable body end up here alike. The stored claim is
                // kept, so the user can try the query again.
                ShowProcessError();
            }
            FinishStep(action);
        },
        false);
}

void KivoUserDataRightsManager::ShowPortabilityConfirmation() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    auto* screen = ui ? ui->CreateUserDataRightsConfirmationPopup<KivoUserDataRightsConfirmationController>(
                            userDataRightsConfirmationPrefab)
                      : nullptr;
    if (!screen) return;
    screen->SetTitleText(Text(PORTABILITY_TITLE));
    screen->SetMainText(Text(PORTABILITY_TEXT));
    screen->SetConfirmationCode(Text(PORTABILITY_CONFIRM_WORD));
    // Confirming starts two steps in a row: consent first, and from its success the copy request
    // itself.
    screen->SetCopyConfirmButton([this, life = lifeToken()] {
        if (!life->alive) return;
        MakeGDPRServiceAPICallWithAppToken(
            [this](const ActionRef& a) {
                GiveGDPRConsent(a, [this] {
                    MakeGDPRServiceAPICallWithAppToken([this](const ActionRef& p) { RequestPortability(p); }, true,
                                                       true);
                });
            },
            true, true);
        // Logged when the user confirms, without waiting for the service's answer, so these events
        // count requests made and not requests granted.
        switch (KivoUserDataRightsFlags::currentUserDataRightsDesignation) {
            case Designation::CCPA:
                LogToFlurryAndTD("CCPADataRequest");
                break;
            case Designation::GDPR:
                LogToFlurryAndTD("gdpr_portability_submit");
                break;
            default:
                LogToFlurryAndTD("PrivacyDataRequest");
                break;
        }
    });
    screen->SetCancelAction({});
    ui->ShowView(screen);
}

void KivoUserDataRightsManager::RequestPortability(const ActionRef& action) {
    MakeGDPRServerAPICall(
        KivoRESTMethod::POST, Path(portabilityURL),
        [this, action](const KivoRESTResponse* response) {
            auto reply =
                Succeeded(response) ? PortabilityRequestStatusResponse::FromJson(response->content) : std::nullopt;
            // A reply without a claim code could never be asked about again: that is no success.
            if (reply && !reply->claimCode.empty()) {
                // The claim is stored before the screen opens, because ShowRequestStatus offers
                // the copy only while the member is set. On failure nothing is changed, so an
                // earlier claim survives.
                portabilityRequestClaimCode = reply->claimCode;
                ShowRequestStatus(reply->GetRequestStatusString(), portabilityRequestClaimCode);
                // The 365 days allowed for status queries count from this moment.
                portabilityRequestDateTime = KivoDateTime::Now();
            } else {
                ShowProcessError();
            }
            FinishStep(action);
        },
        false);
}

void KivoUserDataRightsManager::ShowRequestStatus(LocKey::Kivo status, const std::string& claimCode) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    auto* screen = ui ? ui->CreateUserDataRightsRequestStatusPopup<KivoUserDataRightsRequestStatusController>(
                            userDataRightsRequestStatusPrefab)
                      : nullptr;
    if (!screen) return;
    std::string text = Text(status);
    // A copy kept on this computer says where it was written, to be found without the browser.
    if (KivoLocalServices::IsLocalUrl(PortabilityResultsUrl(claimCode))) {
        std::string file = KivoLocalServices::ResultsPageFile(claimCode);
        if (file.starts_with("file://")) file.erase(0, 7);
        if (!file.empty()) text += "\n" + KivoLocalization::Get(LocKey::KivoKey("DATA_RIGHTS_COPY_SAVED_AT"), file);
    }
    screen->SetStatusText(text);
    screen->SetClaimCode(claimCode);
    // A forgotten request has no copy left to open.
    screen->SetCopyCanBeOpened(!portabilityRequestClaimCode.empty());
    ui->ShowView(screen);
}

void KivoUserDataRightsManager::StartDeleteMyDataFlow() {
    // Deleting and revoking send the same request to revokeURL; only the texts differ. The order
    // here must match the members of RevokeTexts: title, box title, box text, confirmation word,
    // closing text.
    StartRevokeLikeFlow({DELETE_TITLE, DELETE_BOX_TITLE, DELETE_BOX_TEXT, DELETE_CONFIRM_WORD, DELETE_DONE_TEXT});
}

void KivoUserDataRightsManager::StartRevocationFlow() {
    // The box and the confirmation screen share one title in this flow, so the same key is passed
    // twice.
    StartRevokeLikeFlow({REVOKE_TITLE, REVOKE_TITLE, REVOKE_BOX_TEXT, REVOKE_CONFIRM_WORD, REVOKE_DONE_TEXT});
}

void KivoUserDataRightsManager::StartRevokeLikeFlow(const RevokeTexts& texts) {
    // The user passes two prompts before anything is sent: a message box with Cancel and Continue,
    // then a screen that asks for the confirmation word. Consent and the revoke request follow as
    // separate steps. Leaving at either prompt sends nothing but the version probe.
    uint32_t loading = StartBlockingLoading();
    StartGDPRServiceFlow(
        [this, texts, life = lifeToken()] {
            if (!life->alive) return;
            Ref<KivoUIManager> ui = KivoUIManager::instance();
            KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
            if (!box) return;
            box->SetTitle(Text(texts.boxTitle))
                .SetMainText(Text(texts.boxText))
                .SetButton1(Text(BOX_CANCEL), {}, ButtonColor::Grey)
                .SetButton2(
                    Text(BOX_CONTINUE),
                    [this, texts, life = lifeToken()] {
                        if (!life->alive) return;
                        Ref<KivoUIManager> ui = KivoUIManager::instance();
                        auto* screen =
                            ui ? ui->CreateUserDataRightsConfirmationPopup<KivoUserDataRightsConfirmationController>(
                                     userDataRightsConfirmationPrefab)
                               : nullptr;
                        if (!screen) return;
                        screen->SetTitleText(Text(texts.title));
                        screen->SetMainText(Text(CONFIRM_TEXT));
                        screen->SetConfirmationCode(Text(texts.confirmWord));
                        screen->SetDeleteConfirmButton(Text(texts.title), [this, texts, life = lifeToken()] {
                            if (!life->alive) return;
                            MakeGDPRServiceAPICallWithAppToken(
                                [this, texts](const ActionRef& a) {
                                    // The revoke step is passed as the continuation of the consent
                                    // step, so it runs only if the service accepts the consent.
                                    GiveGDPRConsent(a, [this, texts] {
                                        MakeGDPRServiceAPICallWithAppToken(
                                            [this, texts](const ActionRef& d) { RequestRevoke(d, texts); }, true, true);
                                    });
                                },
                                true, true);
                        });
                        screen->SetCancelAction({});
                        ui->ShowView(screen);
                    },
                    ButtonColor::Blue);
            ui->ShowMessageBox(box);
        },
        loading);
}

void KivoUserDataRightsManager::RequestRevoke(const ActionRef& action, const RevokeTexts& texts) {
    MakeGDPRServerAPICall(
        KivoRESTMethod::POST, Path(revokeURL),
        [this, action, texts](const KivoRESTResponse* response) {
            if (Succeeded(response)) {
                // A missing screen does not stop the revocation: the service has already accepted
                // it, so the local flag below is changed either way.
                Ref<KivoUIManager> ui = KivoUIManager::instance();
                if (auto* screen = ui ? ui->CreateUserDataRightsRevokedPopup<KivoUserDataRightsRevokedController>(
                                            userDataRightsRevokedPrefab)
                                      : nullptr) {
                    screen->SetTitleText(Text(texts.title));
                    screen->SetMainText(Text(texts.doneText));
                    ui->ShowView(screen);
                }
                // The local consent changes only after the service has answered OK. After a
                // failure the app keeps its earlier state, in line with the service.
                KivoUserDataRightsFlags::UserConsentRevoked();
            } else {
                ShowProcessError();
            }
            FinishStep(action);
        },
        false);
}

void KivoUserDataRightsManager::UserAuthenticatedFromSocialManager(bool) {
    // Opens the gate in GetAllUserDataIdentifiers. It has to be set before the send below, which
    // would otherwise find no identifiers and end without a request.
    canCollectUserIdentifiers = true;
    // Delivers a consent that the user gave earlier but the service has not yet acknowledged. The
    // user did not start this, so it shows neither an indicator nor an error.
    if (KivoUserDataRightsFlags::HasUserConsented() && !KivoUserDataRightsFlags::HasUserConsentBeenAcknowledged())
        MakeGDPRServiceAPICallWithAppToken([this](const ActionRef& a) { GiveGDPRConsent(a, {}); }, false, false);
}

void KivoUserDataRightsManager::ShowCaliforniaRightsPopup() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    auto* screen = ui ? ui->CreateUserDataRightsCaliforniaRightsPopup<KivoUserDataRightsOptOutController>(
                            userDataRightsOptOutPrefab)
                      : nullptr;
    // This only opens the screen.
    if (screen) ui->ShowView(screen);
}

void KivoUserDataRightsManager::OnCaliforniaRightsSettingChanged() {
    // The new choice is read from the flags, so they must already hold it when this method is
    // called. The first event carries the choice as a value; the second only marks that it
    // changed.
    KivoAnalyticsManager::LogEvent(AnalyticsServices::Flurry, "CCPAStatusChange", "data_rights",
                                   KivoUserDataRightsFlags::CCPA_HasUserOptedOut() ? "CCPANoData" : "CCPAYesData");
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "CCPAStatusChange");
    // The attribution and general analytics clients follow the new choice now, as the ad library
    // does, not only from the next launch.
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance()) {
        if (analytics->appsFlyerManager) analytics->appsFlyerManager->ApplyDataRightsChoice();
        if (analytics->firebaseAnalyticsManager) analytics->firebaseAnalyticsManager->ApplyDataRightsChoice();
    }
    // The reset comes before the send because a successful answer marks the consent as
    // acknowledged again; a reset placed later could undo that. Under CCPA, the send carries the
    // new choice as "optOut".
    KivoUserDataRightsFlags::CCPA_ResetServerConsentAcknowledgement();
    MakeGDPRServiceAPICallWithAppToken([this](const ActionRef& a) { GiveGDPRConsent(a, {}); }, false, false);

    // The box confirms the change on this device. It does not wait for the service's answer to the
    // quiet send above.
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    box->SetTitle(Text(CALIFORNIA_CHANGED_TITLE))
        .SetMainText(Text(CALIFORNIA_CHANGED_TEXT))
        .SetButton1(KivoLocalization::GetEnglishString(OK_BUTTON), {}, ButtonColor::Grey);
    box->SetButton2Active(false);
    ui->ShowMessageBox(box);
}

std::string KivoUserDataRightsManager::PortabilityResultsUrl(std::string_view claimCode) const {
    // The code is encoded because it is placed inside an address. ShowRequestStatus also uses the
    // result, to tell whether the copy is kept locally.
    return Format(Path(publicPortabilityStatusURL), KivoNetworkingManager::UrlEncode(claimCode));
}

void KivoUserDataRightsManager::GoToPortabilityResultsWebSite() {
    // Without a stored claim there is no page to open. This is also the state after a status query
    // found the request unknown.
    if (portabilityRequestClaimCode.empty()) return;
    std::string url = PortabilityResultsUrl(portabilityRequestClaimCode);
    // The in-process service keeps its copies in the data folder.
    std::string folder;
    if (KivoLocalServices::IsLocalUrl(url)) {
        // For a local copy, the page address is replaced by the file itself, and its folder is
        // passed along. An empty name means there is no file to open, so the user sees the error
        // box. For a remote page the folder stays empty.
        url = KivoLocalServices::ResultsPageFile(portabilityRequestClaimCode);
        folder = KivoLocalServices::ExportFolder();
        if (url.empty()) {
            ShowProcessError();
            return;
        }
    }
    if (!DesktopDevice::OpenUrl(url, folder)) KivoLogger::LogWarning(Format("No browser could open {0}", url));
}
