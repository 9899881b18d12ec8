/*
 * Fetches batches of recorded games for the user to race and sends the user's own won games back.
 * A request must first pass the checks for a nickname, a player ID and a connection; what is
 * missing is asked for or fetched, and each step carries on from the callback of the one before.
 * The parsed batch then goes to the one stored callback. The loading screen's ID is kept between
 * steps so that the step that finishes can take the screen down. The current batch is also written
 * to storage and read back separately as an unfinished one.
 */
#include "weekly/ghosts/KivoMultiplayerManager.h"

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/env/KivoPlatformStrings.h"
#include "core/logging/KivoLogger.h"
#include "core/player/KivoPlayerIDManager.h"
#include "core/prompts/KivoNickname.h"
#include "core/prompts/KivoNicknameConfig.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/scene/Reflect.h"
#include "services/net/KivoNetworkingManager.h"
#include "services/net/KivoRESTRequest.h"
#include "ui/manager/KivoUIManager.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/ghosts/KivoMultiplayerGhostMatch.h"

REFLECT(KivoMultiplayerManager) {
    using M = KivoMultiplayerManager;
    r.OwnNode(false);
    r.Field("baseURL", &M::baseURL);
    r.Field("multiplayerRequestURL", &M::multiplayerRequestURL);
    r.Field("multiplayerReportURL", &M::multiplayerReportURL);
}

namespace {

constexpr float PLAYER_ID_LOADING_DELAY = 0.5f;
constexpr float REQUEST_LOADING_DELAY = 0.25f;
constexpr const char* NICKNAME_DESCRIPTION_KEY = "MULTIPLAYER_NICKNAME_DESCRIPTION";

std::string Value(const Shared<KivoPlatformStrings>& strings) { return strings ? strings->platformValue() : ""; }

// Integers are passed on as integers, while booleans become the text "True" or "False". A value
// that is none of the three kinds adds no pair.
KivoNetworkingManager::ParameterDictionary Query(const KivoMultiplayerManager::ParamsDict& params) {
    KivoNetworkingManager::ParameterDictionary query;
    for (const std::string& key : params.Keys()) {
        const KivoUtil::RequestValue& value = params.Get(key);
        if (auto* s = std::get_if<std::string>(&value))
            query.emplace_back(key, *s);
        else if (auto* i = std::get_if<int64_t>(&value))
            query.emplace_back(key, *i);
        else if (auto* b = std::get_if<bool>(&value))
            query.emplace_back(key, std::string(*b ? "True" : "False"));
    }
    return query;
}

// The pointer belongs to the game manager, so it is fetched anew for each use and may be null.
KivoNickname* Nickname() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->nicknameManager.get() : nullptr;
}

}  // namespace

std::string KivoMultiplayerManager::serverBaseAddress() const { return Value(baseURL); }

void KivoMultiplayerManager::DoFirstUpdate() {
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        ads->RegisterOnAdParamsReadyCB({this, [this] { OnAdParamsReady(); }});
    // A user who still lacks a nickname or an ID will be prompted first, so the first match then
    // comes without an ad.
    shouldShowNextInterstitialAd = AreMultiplayerPrerequisitesMet();
}

void KivoMultiplayerManager::OnAdParamsReady() {
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        shouldSubmitMPMatches = ads->GetAdParamBool(MP_SUBMIT_VALUE_KEY, true);
}

void KivoMultiplayerManager::SaveMyData(KivoIStorageWriter& writer) {
    // Without a batch nothing is written, and a value already under the key is not cleared here.
    if (multiplayerMatches) writer.SetString(GAME_IN_PROGRESS_LAST_SESSION_KEY, multiplayerMatches->ToJsonText());
}

void KivoMultiplayerManager::LoadMyData(KivoIStorageReader& reader) {
    const std::string text = reader.GetString(GAME_IN_PROGRESS_LAST_SESSION_KEY, "");
    if (text.empty()) return;
    try {
        // Kept apart from multiplayerMatches, so a restored batch is not mistaken for the current
        // one. matchIndex is not saved, so it starts again at the first match.
        unfinishedMPMatch = KivoMultiplayerGhostMatches::FromJsonText(text);
    } catch (const std::exception&) {
        // A batch that no longer reads is of no use to anyone: dropped quietly.
    }
}

void KivoMultiplayerManager::RequestMultiplayerMatch(OnMultiplayerMatchRequestComplete argOnRequestCompleted) {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissAllSagaMaps();
    // There is room for one callback, so a second request replaces the callback of the first.
    onRequestCompleted = std::move(argOnRequestCompleted);
    // Cleared up front because a failed answer may leave this member untouched; the callback then
    // gets null and not the previous batch.
    multiplayerMatches.reset();
    if (AreMultiplayerPrerequisitesMet())
        OnMultiplayerPrerequisitesMet();
    else
        HandleMultiplayerPrerequisites();
}

bool KivoMultiplayerManager::ShowAllAnimations() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoUserSettings* settings = game ? game->baseSettings() : nullptr;
    // Animations count as enabled when there are no settings to ask.
    return !(settings && settings->isReducedAnimationsEnabled);
}

bool KivoMultiplayerManager::AreMultiplayerPrerequisitesMet() {
    return HasValidMultiplayerNickname() && HasValidPlayerID();
}

bool KivoMultiplayerManager::HasValidMultiplayerNickname() {
    KivoNickname* nickname = Nickname();
    return nickname && nickname->HasValidNickname();
}

bool KivoMultiplayerManager::HasValidPlayerID() {
    Ref<KivoPlayerIDManager> ids = KivoPlayerIDManager::instance();
    return ids && ids->HasValidPlayerID();
}

void KivoMultiplayerManager::HandleMultiplayerPrerequisites() {
    handlingMultiplayerPrerequisites = true;
    shouldShowNextInterstitialAd = false;
    // With a valid nickname only the ID can be missing, so the prompt is skipped and the flow
    // joins at the step after it.
    if (HasValidMultiplayerNickname()) {
        KivoNickname* nickname = Nickname();
        OnMultiplayerNicknameSet(nickname ? nickname->nickname() : std::string());
    } else {
        PromptForMultiplayerNickname();
    }
}

void KivoMultiplayerManager::PromptForMultiplayerNickname() {
    // The popup may close after this manager is gone, so both callbacks check the token before
    // they touch it.
    auto life = lifeToken();
    KivoNicknameConfig::Show(
        [this, life](const std::string& name) {
            if (life->alive) OnMultiplayerNicknameSet(name);
        },
        {}, "", NICKNAME_DESCRIPTION_KEY,
        [this, life] {
            if (!life->alive) return;
            // Cancelling ends the attempt here; the user has to start a new request.
            handlingMultiplayerPrerequisites = false;
            KivoAnalyticsManager::FirePopupClickedEvent(NICKNAME_POPUP_NAME,
                                                        KivoLocalization::GetEnglish(LocKey::KivoKey("CANCEL")));
        });
    KivoAnalyticsManager::FirePopupShownEvent(NICKNAME_POPUP_NAME);
}

void KivoMultiplayerManager::OnMultiplayerNicknameSet(const std::string& nickname) {
    if (HasValidPlayerID()) {
        // The ID is already there, so this goes straight on without a fetch.
        OnPlayerIDSet(true);
    } else {
        (void)nickname;
        FetchPlayerID();
    }
    KivoAnalyticsManager::FirePopupClickedEvent(NICKNAME_POPUP_NAME,
                                                KivoLocalization::GetEnglish(LocKey::KivoKey("OK")));
}

void KivoMultiplayerManager::FetchPlayerID() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // The ID of the loading screen is stored because the step that closes it, OnPlayerIDSet, runs
    // later from a callback.
    if (ui) loadingScreenRequestID = ui->StartLoading({}, PLAYER_ID_LOADING_DELAY, false);
    Ref<KivoPlayerIDManager> ids = KivoPlayerIDManager::instance();
    KivoNickname* nickname = Nickname();
    if (!ids || !nickname) {
        // Failing through the common step also takes down the loading screen opened above.
        OnPlayerIDSet(false);
        return;
    }
    ids->GetPlayerIDForUsername(nickname->nickname(), {this, [this](bool fetched) { OnPlayerIDSet(fetched); }});
}

void KivoMultiplayerManager::OnPlayerIDSet(bool fetched) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui && loadingScreenRequestID) ui->StopLoading(loadingScreenRequestID);
    // 0 means that no loading screen is open, so a later step does not stop one that is already
    // closed.
    loadingScreenRequestID = 0;
    // A successful fetch is not enough: the ID itself must also be valid before the request goes
    // on.
    if (!fetched || !HasValidPlayerID()) {
        if (ui) ui->ShowNetworkNotAvailableMessageBox();
        handlingMultiplayerPrerequisites = false;
        return;
    }
    OnMultiplayerPrerequisitesMet();
}

void KivoMultiplayerManager::OnMultiplayerPrerequisitesMet() {
    handlingMultiplayerPrerequisites = false;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Offline, the game logic is told at once that multiplayer has ended, and the play menu opens
    // when the message box is closed. No request is sent.
    if (!KivoUtil::IsInternetAvailable()) {
        if (ui)
            ui->ShowNetworkNotAvailableMessageBox([] {
                if (Ref<KivoUIManager> menu = KivoUIManager::instance()) menu->ShowPlayMenu();
            });
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        if (KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr) logic->OnMultiplayerEnded();
        return;
    }
    if (ui) loadingScreenRequestID = ui->StartLoading({}, REQUEST_LOADING_DELAY, false, true);
    DoRequestMultiplayerMatch();
}

Shared<KivoRESTRequest> KivoMultiplayerManager::RequestMultiplayerMatch(const ParamsDict& params) {
    return KivoNetworkingManager::ExecuteAsyncRESTRequest(
        KivoRESTMethod::POST, serverBaseAddress(), Value(multiplayerRequestURL),
        {this, [this](const KivoRESTResponse& response) { OnMultiplayerMatchRequestCompleted(response); }},
        Query(params), REQUEST_TIMEOUT_SECS);
}

void KivoMultiplayerManager::OnMultiplayerMatchRequestCompleted(const KivoRESTResponse& response) {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && loadingScreenRequestID)
        ui->StopLoading(loadingScreenRequestID);
    loadingScreenRequestID = 0;
    bool parsed = false;
    // All three conditions must hold. A 200 answer can still carry a failure, as a body beginning
    // with ERROR.
    if (response.succeeded() && response.statusNumber() == 200 && !response.content.starts_with("ERROR")) {
        try {
            multiplayerMatches = KivoMultiplayerGhostMatches::FromJsonText(response.content);
            parsed = true;
        } catch (const std::exception& e) {
            KivoLogger::LogException(e);
            // A batch that cannot be read leaves null behind. The exception is logged here and the
            // text itself just below.
            multiplayerMatches.reset();
        }
    }
    if (!parsed) KivoLogger::LogError(Format("Error when parsing multiplayer match: {0}", response.content));
    // The callback is moved out and the member emptied before the call. If the callback starts
    // another request, the new callback it stores is then not wiped. On failure it still runs,
    // with a null batch after a normal request.
    if (OnMultiplayerMatchRequestComplete callback = std::move(onRequestCompleted)) {
        onRequestCompleted = {};
        callback(multiplayerMatches);
    }
}

KivoMultiplayerManager::ParamsDict KivoMultiplayerManager::GetParamsDictForMatchToSubmit(
    KivoMultiplayerGhostMatch& match) {
    ParamsDict params;
    KivoNickname* nickname = Nickname();
    Ref<KivoPlayerIDManager> ids = KivoPlayerIDManager::instance();
    params.Set("mi", int64_t{match.matchId});
    params.Set("d", match.deckString);
    params.Set("u", nickname ? nickname->nickname() : std::string());
    // A match without a move list is sent with an empty list, so the parameter is present either
    // way.
    params.Set("m",
               KivoMiniMoveData::ConvertListToJson(match.opponentMiniMoves.value_or(std::vector<KivoMiniMoveData>{})));
    // The invariant culture keeps the decimal point whatever the device's language is: 93.5 is
    // sent as "93.5", not "93,5".
    params.Set("pt", Format(Culture::Invariant(), "{0}", match.playTime));
    params.Set("go", match.gameOptions);
    params.Set("f", std::string("n"));
    params.Set("s", match.source);
    params.Set("pi", int64_t{ids ? ids->GetPlayerID() : 0});
    params.Set("v", int64_t{0});
    return params;
}

void KivoMultiplayerManager::ReportMultiplayerResults(KivoMultiplayerGhostMatch& match) {
    // A match that may not be sent is dropped without a message. An ID of 0 passes; negative ones
    // do not.
    if (!shouldSubmitMPMatches || !HasValidMultiplayerNickname() || !HasValidPlayerID() || match.matchId < 0) return;
    ReportMultiplayerResults(GetParamsDictForMatchToSubmit(match));
}

// Unlike the match request this is a GET, with the whole match, moves included, in the query
// parameters.
Shared<KivoRESTRequest> KivoMultiplayerManager::ReportMultiplayerResults(const ParamsDict& params) {
    return KivoNetworkingManager::ExecuteAsyncRESTRequest(
        KivoRESTMethod::GET, serverBaseAddress(), Value(multiplayerReportURL),
        {this, [this](const KivoRESTResponse& response) { OnReportMultiplayerResultsResponse(response); }},
        Query(params), REQUEST_TIMEOUT_SECS);
}

// The unfinished batch read from storage is left alone. After this SaveMyData has nothing to
// write.
void KivoMultiplayerManager::ClearCachedMatches() { multiplayerMatches.reset(); }

// Sets the same flag as the bar replayer's countdown, so an ad may come before the match after
// this one.
void KivoMultiplayerManager::HandleMultiplayerMatchDealt() { shouldShowNextInterstitialAd = true; }
