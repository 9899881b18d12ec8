/*
 * Connects the game to the services around it: web and legal pages, customer support, answers from
 * native dialogs, image loading, crash reports, campaign links, sign-in and remote configuration.
 * Much of the work finishes later, in a timer, network or sign-in callback, so callbacks fetch
 * their managers again and some test a life token before they touch this object. OnPluginMessage
 * turns named text messages into calls to the matching handler. The launch sign-in is reported to
 * the data-rights manager, and LoadFirebaseRemoteConfigValue passes remote configuration on to the
 * features.
 */
#include "core/app/KivoGameManagerBase.h"
#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/cards/KivoCardLoader.h"
#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "connected/gameservices/KivoSocialManager.h"
#include "connected/support/KivoEmailCustomerServiceProvider.h"
#include "connected/support/KivoHelpshiftProvider.h"
#include "core/logging/KivoLogger.h"
#include "core/prompts/KivoNickname.h"
#include "core/prompts/KivoNicknameConfig.h"
#include "core/prompts/KivoThemeEvents.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Base64.h"
#include "engine/base/StringUtil.h"
#include "engine/base/Url.h"
#include "engine/host/Files.h"
#include "engine/net/Http.h"
#include "engine/net/MainThread.h"
#include "engine/render/Texture.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "platform/DesktopDevice.h"
#include "services/datarights/KivoLegalPages.h"
#include "services/datarights/KivoUserDataRightsManager.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"
#include "services/remote/KivoFirebaseHandler.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "ui/customise/KivoImagePickerLogic.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoListViewController.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

namespace {

constexpr std::string_view WEB_SITE = "https://corvane.app/";

void Open(std::string_view url) {
    if (!DesktopDevice::OpenUrl(url)) KivoLogger::LogWarning(Format("No browser could open {0}", url));
}

}  // namespace

// ---- store and web pages

void KivoGameManagerBase::LaunchAppStorePage() {
    Open(Format(KivoUtil::GetAppStoreLaunchUrlFormatString(), GetAppStoreID()));
}

// The maker's apps are listed by the store page, which on this desktop is the shipped help.
void KivoGameManagerBase::ShowMoreGamesStorePage() { Open(KivoUtil::GetAppStoreLaunchUrlFormatString()); }

void KivoGameManagerBase::ShowMoreGamesPopup() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    using Color = KivoMessageBoxController::ButtonColor;
    box->SetTitle(KivoLocalization::Get(LocKey::KivoKey("MORE_GAMES")))
        .SetMainText(KivoLocalization::Get(LocKey::KivoKey("MORE_GAMES_POPUP_MESSAGE")))
        .SetImage("Message Box Images/img_messagebox_new_features")
        .SetButton1(KivoLocalization::Get(LocKey::KivoKey("CLOSE")), nullptr, Color::Grey)
        .SetButton2(
            KivoLocalization::Get(LocKey::KivoKey("MORE_GAMES_POPUP_CONFIRM")), [this] { ShowMoreGamesStorePage(); },
            Color::Blue);
    ui->ShowMessageBox(box);
}

void KivoGameManagerBase::ShowQuenbyWebpage() { Open(WEB_SITE); }
// The legal pages ship with the game: they describe this build, which keeps everything on the machine.
void KivoGameManagerBase::ShowPrivacyPolicy() { KivoLegalPages::Open(KivoLegalPages::PRIVACY_POLICY); }
void KivoGameManagerBase::ShowQuenbyTermsOfService() { KivoLegalPages::Open(KivoLegalPages::TERMS_OF_SERVICE); }

// ---- customer support

void KivoGameManagerBase::IsCustomerServiceResponseWaiting(Delegate<void(bool)> callback) {
    Ref<KivoHelpshiftProvider> support = KivoHelpshiftProvider::instance();
    // When support cannot be asked, the answer false is given at once, before this method returns;
    // otherwise it comes with the unread count. Callers must cope with both timings, and may pass
    // an empty callback.
    if (!support || !KivoHelpshiftProvider::DeviceMeetsOSRequirements()) {
        if (callback) callback(false);
        return;
    }
    // The listener has no owner and captures just the callback, so it does not depend on this
    // object still existing.
    support->GetUnreadMessagesCount(KivoHelpshiftProvider::CountListener::Unowned([callback](int count) {
        if (callback) callback(count > 0);
    }));
}

void KivoGameManagerBase::ShowHelpshiftFromSettings() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // The checks run in order and each ends the method: an unsupported system goes to e-mail, the
    // Android option comes next, then the support service, and the warning box remains for the
    // case that no support instance exists.
    if (!KivoHelpshiftProvider::DeviceMeetsOSRequirements()) {
        if (Ref<KivoEmailCustomerServiceProvider> email = KivoEmailCustomerServiceProvider::instance())
            email->ContactUs();
        return;
    }
    // This Android developer option destroys an activity as soon as the user leaves it, so the
    // player gets a prompt about it instead of the support screens.
    if (KivoUtil::IsDontKeepActivitiesEnabled()) {
        if (ui) ui->ShowDisableDontKeepActivitiesPrompt({});
        return;
    }
    // This reference only proves that support exists now. The answer can arrive later, so the
    // lambda fetches the provider and the interface again and stops if either has gone.
    if (Ref<KivoHelpshiftProvider> support = KivoHelpshiftProvider::instance()) {
        IsCustomerServiceResponseWaiting({this, [](bool waiting) {
                                              Ref<KivoHelpshiftProvider> provider = KivoHelpshiftProvider::instance();
                                              if (!provider) return;
                                              // An unread reply leads straight to the contact
                                              // screen, anything else to the FAQ pages. Either way
                                              // the badges on the support row and the settings
                                              // button are then removed.
                                              if (waiting)
                                                  provider->ContactUs();
                                              else
                                                  provider->ShowFaqs();
                                              Ref<KivoUIManager> manager = KivoUIManager::instance();
                                              if (!manager) return;
                                              if (manager->settingsMenu)
                                                  manager->settingsMenu->ForEachEntryWithID(
                                                      "Support",
                                                      [](KivoListViewEntryBase& row) { row.RemoveBadgeFromButton(); });
                                              manager->SetSettingsButtonBadgeVisible(false);
                                          }});
        return;
    }
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    box->SetTitle(KivoLocalization::Get(LocKey::KivoKey("HELPSHIFT_INACTIVE_WARNING_TITLE")))
        .SetMainText(KivoLocalization::Get(LocKey::KivoKey("HELPSHIFT_INACTIVE_WARNING")))
        .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Warning_")
        .SetButton1(KivoLocalization::Get(LocKey::KivoKey("OK")), nullptr);
    box->SetButton2Active(false);
    ui->ShowMessageBox(box);
}

// ---- answers of the native dialogs

void KivoGameManagerBase::OnPluginMessage(const std::string& method, const std::string& text) {
    // The names have to match the incoming text exactly, including case. An unknown name is logged
    // and otherwise ignored.
    if (method == "OnImagePickerSucceeded") return OnImagePickerSucceeded(text);
    if (method == "OnImagePickerFailed") return OnImagePickerFailed(text);
    if (method == "OnNicknameDialogConfirmed") return OnNicknameDialogConfirmed(text);
    if (method == "OnNicknameDialogCancelled") return OnNicknameDialogCancelled(text);
    if (method == "AndroidWindowInsetsChanged") return AndroidWindowInsetsChanged(text);
    KivoLogger::LogError("The game manager has no plug-in answer named " + method);
}

void KivoGameManagerBase::OnImagePickerSucceeded(const std::string& sourcePathAndPreviewPath) {
    // The plug-in packs two paths into one text. For example a.jpg,-,b.jpg gives two pieces and is
    // accepted; a.jpg,-, gives one, because empty pieces are dropped, and is reported as
    // malformed.
    std::vector<std::string> pieces = Str::Split(sourcePathAndPreviewPath, ",-,", Str::SplitOptions::RemoveEmpty);
    if (pieces.size() != 2) {
        static constexpr const char* MALFORMED =
            "ERROR: Malformed data paths were passed back from the Custom Image Picker native plugin.";
        KivoLogger::LogError(MALFORMED);
        // The pick is over: its loading indicator must not stay up for good.
        KivoImagePickerHandler::imagePickerLogic().OnImagePickerFailed(MALFORMED);
        return;
    }
    KivoImagePickerHandler::imagePickerLogic().OnImagePicked(
        Format(KivoImagePickerHandler::DEFAULT_FILE_FORMAT, pieces[0]),
        Format(KivoImagePickerHandler::DEFAULT_FILE_FORMAT, pieces[1]));
}

void KivoGameManagerBase::OnImagePickerFailed(const std::string& argMessage) {
    KivoImagePickerHandler::imagePickerLogic().OnImagePickerFailed(argMessage);
}

void KivoGameManagerBase::OnNicknameDialogConfirmed(const std::string& nickname) {
    // Text that cannot be decoded becomes an empty name, and AttemptToSetNickname is called in
    // either case. Sanitizing follows decoding because it has to see the real characters.
    const std::string name = KivoUtil::DecodeStringFromAndroidJava(nickname).value_or(std::string());
    KivoNicknameConfig::AttemptToSetNickname(KivoWinDealLeaderboardEntry::GetSanitizedNicknameString(name));
}

void KivoGameManagerBase::OnNicknameDialogCancelled(const std::string& error) {
    (void)error;
    KivoNicknameConfig::OnNicknameCancelled();
}

// ---- images

void KivoGameManagerBase::GetCardFrontAtlasImageData(KivoCard::Suit argCardSuit, KivoCard::Rank argCardRank,
                                                     Shared<Texture>& outAtlasTexture, Rect& outUVCoords) {
    // The outputs are cleared first, so after an early return the caller finds a null texture and
    // a default rectangle instead of values from an earlier card.
    outAtlasTexture = nullptr;
    outUVCoords = Rect();
    KivoGameLogic* logic = gameLogicBase();
    if (!cardLoader || !logic) return;
    cardLoader->GetRawFrontImage(argCardSuit, argCardRank, logic->CurrentCardFace().get(), outAtlasTexture,
                                 outUVCoords);
}

void KivoGameManagerBase::GetCardBackAtlasImageData(Shared<Texture>& outAtlasTexture, Rect& outUVCoords) {
    outAtlasTexture = nullptr;
    outUVCoords = Rect();
    KivoGameLogic* logic = gameLogicBase();
    if (!cardLoader || !logic) return;
    cardLoader->GetRawBackImage(logic->GetCurrentCardBackForPlayfield().get(), outAtlasTexture, outUVCoords);
}

// The callback gets either a texture and an empty error or a null texture and a reason, for local
// files and downloads alike. It may be empty. If this object is gone before a local file is read,
// the callback is not called at all.
void KivoGameManagerBase::DownloadImage(const std::string& argImageURL, OnImageDownloaded argOnImageDownloaded,
                                        bool argNonReadable) {
    // Our textures keep no pixel copy once uploaded, so every image is as unreadable as the flag asks.
    (void)argNonReadable;
    auto finish = [argImageURL, argOnImageDownloaded](std::string_view bytes, std::string error) {
        Shared<Texture> texture;
        // Decoding is tried only on data that arrived without an error, so the original reason is
        // not replaced by the message about a wrong image.
        if (error.empty()) {
            texture =
                Texture::Decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
            if (!texture) error = "The downloaded data is not an image";
        }
        if (texture) {
            std::string_view path = argImageURL;
            // The name is the last path part without query and ending: img/cat.v2.png?size=3 is
            // cut to img/cat.v2.png, then cat.v2.png, then cat.v2. A failed search returns npos,
            // which min turns into the full length.
            path = path.substr(0, std::min(path.find_first_of("?#"), path.size()));
            // Without a slash npos + 1 wraps to 0, so the whole text is taken as the file name.
            std::string_view file = path.substr(path.find_last_of('/') + 1);
            texture->name = std::string(file.substr(0, std::min(file.rfind('.'), file.size())));
            texture->setWrapMode(WrapMode::Clamp);
        }
        if (argOnImageDownloaded) argOnImageDownloaded(texture, texture ? std::string() : error);
    };
    if (Str::StartsWith(argImageURL, "file://")) {
        // A picked photo: read in a later frame, as a download would be.
        MainThread::Post([argImageURL, finish, life = lifeToken()] {
            // This object may have been destroyed before the posted task runs; the token tells
            // without touching it.
            if (!life->alive) return;
            std::string path = Url::Unescape(argImageURL.substr(7)).value_or(argImageURL.substr(7));
            auto bytes = Files::ReadAbsolute(path);
            // The view points into bytes, which lives until finish returns, so finish has to use
            // the data before it ends and must not keep the view.
            finish(bytes ? std::string_view(*bytes) : std::string_view(),
                   bytes ? "" : "The file cannot be read: " + path);
        });
        return;
    }
    HttpRequest request;
    request.url = argImageURL;
    Http::Send(request, {this, [finish](const HttpResponse& response) {
                             if (response.ok()) return finish(response.body, {});
                             // A reply without its own error text is described by its status, for
                             // example HTTP/1.1 404.
                             finish({}, response.errorText.empty() ? Format("HTTP/1.1 {0}", response.status)
                                                                   : response.errorText);
                         }});
}

// ---- identity and texts

std::string KivoGameManagerBase::GetVersionDescriptionLabel() const {
    std::string label = "Version " + versionFull();
    // With version 3.2.0 the production label is just Version 3.2.0; elsewhere the environment
    // follows, then Debug if DEBUG is set, then Google.
    if (ENV != KivoEnvType::Prod) label += Format(" {0}{1} Google", ENV, DEBUG ? " Debug" : "");
    return label;
}

std::string KivoGameManagerBase::GetPlayerAlias() {
    // With no nickname object the player has none yet.
    Ref<KivoGameManagerBase> manager = instance();
    if (!manager || !manager->nicknameManager) return std::string(ANONYMOUS_ALIAS);
    return manager->nicknameManager->nickname();
}

std::vector<std::string> KivoGameManagerBase::GetPlayerAliases() {
    std::string player = GetPlayerAlias();
    std::string anonymous = GetAnonymousAlias();
    // The player's own alias comes first. When it equals the anonymous alias, the list holds one
    // entry instead of the same name twice.
    if (player != anonymous) return {player, anonymous};
    return {player};
}

bool KivoGameManagerBase::PlayerHasValidAlias() { return KivoNickname::HasValidNickname(GetPlayerAlias()); }

void KivoGameManagerBase::UpdateSettingsMenu() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->settingsMenu) ui->settingsMenu->Refresh();
}

// ---- analytics and crash reports

void KivoGameManagerBase::OnAllAnalyticsInitialized() {
    if (_isInitialized) UpdateCrashReporterKeyValues();
}

void KivoGameManagerBase::UpdateCrashReporterKeyValues() {
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance()) {
        std::string uuid = analytics->GetTreasureDataUUID();
        // An empty id is not sent, so it cannot replace a key set earlier.
        if (!uuid.empty()) KivoFirebaseCrashlyticsHandler::SetCustomKey(CRASH_REPORTER_TD_UUID_KEY, uuid);
    }
}

void KivoGameManagerBase::OnInternalBannerAdClicked(bool bannerAdClicked) {
    (void)bannerAdClicked;
    KivoAnalyticsManager::LogEvent(AnalyticsServices::Flurry, "WrenFreeAdClick");
}

LinkStatus KivoGameManagerBase::AttemptHandleLink(const PendingLink& pendingLink, HandlingContext context) {
    (void)context;
    // Only the campaign link of a first run is taken; every other link is answered with Wait. A
    // taken link counts as handled even when it carries no query parameters, and then nothing is
    // logged.
    if (!isFreshInstall || pendingLink.handledKey != CAMPAIGN_INSTALL_LINK_KEY) return LinkStatus::Wait;
    if (pendingLink.GetQueryParameters()) LogCampaignInstallEvent(*pendingLink.GetQueryParameters());
    return LinkStatus::Handle;
}

void KivoGameManagerBase::LogCampaignInstallEvent(const KivoLinkParameters& queryParameters) {
    // An absent key ends the method without an event. A key that is present but null still counts
    // and is recorded as "no campaign".
    const JsonValue* campaign = queryParameters.TryGet(std::string(CAMPAIGN_INSTALL_LINK_KEY));
    if (!campaign) return;
    std::string uaCampaign = campaign->isNull() ? "no campaign" : campaign->AsString(campaign->Dump());
    // pid takes precedence over media_source. With neither, the source already held by the
    // analytics manager is left as it is. Both values are set before the event is logged.
    const JsonValue* source = queryParameters.TryGet("pid");
    if (!source) source = queryParameters.TryGet("media_source");
    std::optional<std::string> uaSource;
    if (source) uaSource = source->isNull() ? "no source" : source->AsString(source->Dump());
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance()) {
        analytics->uaCampaign = uaCampaign;
        if (uaSource) analytics->uaSource = *uaSource;
    }
    // No install referrer exists here, so the event goes without parameters.
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "CampaignInstall");
}

// ---- sign-in and remote configuration

void KivoGameManagerBase::AuthenticateUserIfScheduled(bool authenticateFromLaunch, float argDelay) {
    Ref<KivoSocialManager> social = KivoSocialManager::instance();
    if (userAuthenticationScheduled && social && social->socialEnabled()) {
        // Cleared when the timer is started, not when it fires, so a call during the delay does
        // not queue a second sign-in.
        userAuthenticationScheduled = false;
        KivoTimerManager::instance()->StartCountdownTimer(
            argDelay, {this, [this, authenticateFromLaunch](KivoTimerBase&) {
                           Ref<KivoSocialManager> manager = KivoSocialManager::instance();
                           if (!manager) return;
                           // Only the launch sign-in reports back: a later one must not stand in for it
                           // at the data-rights manager.
                           if (!authenticateFromLaunch) {
                               manager->AuthenticateUser(std::function<void(bool)>(), false);
                               return;
                           }
                           // The sign-in can answer after this object is gone. The weak pointer
                           // does not prolong the token's life, and both a successful lock and a
                           // true alive are needed before this object is used.
                           std::weak_ptr<LifeToken> life = lifeToken();
                           manager->AuthenticateUser(std::function<void(bool)>([this, life](bool ok) {
                                                         auto token = life.lock();
                                                         if (token && token->alive) OnSilentLaunchAuthentication(ok);
                                                     }),
                                                     true);
                       }});
        return;
    }
    // Without a platform sign-in the data-rights manager is told at once.
    if (Ref<KivoUserDataRightsManager> dataRights = KivoUserDataRightsManager::instance())
        dataRights->UserAuthenticatedFromSocialManager(false);
}

void KivoGameManagerBase::OnSilentLaunchAuthentication(bool argSuccess) {
    if (Ref<KivoUserDataRightsManager> dataRights = KivoUserDataRightsManager::instance())
        dataRights->UserAuthenticatedFromSocialManager(argSuccess);
}

void KivoGameManagerBase::OnAuthenticationRetry(bool argSuccess) {
    // Counts failures across runs: SaveMyData stores the number and LoadMyData reads it back. A
    // success leaves it unchanged.
    if (!argSuccess) ++numberTimesUserAuthenticationFailedAtLaunch;
}

Shared<KivoFirebaseRemoteConfig> KivoGameManagerBase::CreateFirebaseRemoteConfig() {
    return MakeShared<KivoFirebaseRemoteConfig>();
}

void KivoGameManagerBase::SetupFirebaseRemoteConfig() {
    // Saved, so the switches take effect at the next run's set-up.
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        ads->RegisterOnAdParamsReadyCB(
            {this, [this] {
                 Ref<KivoAdManager> params = KivoAdManager::instance();
                 if (!params) return;
                 // The present value is passed as the default, so a parameter that was not
                 // delivered is meant to change nothing. The next save stores the result.
                 firebaseRemoteConfigEnabled = params->GetAdParamBool(
                     FirebaseRemoteConfig::FIREBASE_REMOTE_CONFIG_KILLSWITCH_KEY, firebaseRemoteConfigEnabled);
                 firebaseRemoteConfigUseLocalDefaults =
                     params->GetAdParamBool(FirebaseRemoteConfig::FIREBASE_REMOTE_CONFIG_USE_LOCAL_DEFAULTS_KEY,
                                            firebaseRemoteConfigUseLocalDefaults);
             }});
    // Used at once or as a listener. It reads the switches when it runs, not when it is created,
    // and the token stops it if the manager has gone in the meantime.
    auto start = [this, life = lifeToken()] {
        if (life->alive && firebaseRemoteConfig)
            firebaseRemoteConfig->Initialize(KivoFirebaseHandler::firebaseApp(), firebaseRemoteConfigEnabled,
                                             firebaseRemoteConfigUseLocalDefaults);
    };
    if (KivoFirebaseHandler::isFirebaseInitialized())
        start();
    else
        KivoFirebaseHandler::AddOnFirebaseInitializedListener({this, start});
}

void KivoGameManagerBase::LoadFirebaseRemoteConfigValue() {
    // The weekly events are checked by availability, the other receivers by whether their object
    // exists, so this can run with some of them absent.
    if (KivoWeeklyEventsManager::IsFeatureAvailable())
        KivoWeeklyEventsManager::instance()->LoadFirebaseRemoteConfigData();
    if (Ref<KivoTravelSouvenirEventsManager> souvenir = KivoTravelSouvenirEventsManager::instance())
        souvenir->LoadFirebaseRemoteConfigData();
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->LoadFirebaseRemoteConfigData();
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) ads->LoadFirebaseRemoteConfigData();
    if (KivoGameLogic* logic = gameLogicBase()) logic->LoadFirebaseRemoteConfigData();
}

bool KivoGameManagerBase::seasonalPromptNotificationsEnabled() const {
    return themeEventPrompts && themeEventPrompts->inGameNotificationsEnabled;
}

// Without the prompts object the value is dropped, and the getter keeps answering false.
void KivoGameManagerBase::setSeasonalPromptNotificationsEnabled(bool enabled) {
    if (themeEventPrompts) themeEventPrompts->inGameNotificationsEnabled = enabled;
}
