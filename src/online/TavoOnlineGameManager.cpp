/*
 * Takes the player into, through and out of online games. A play request passes the update prompt,
 * first-time popup and forfeit warning, then needs a ticket or a rewarded ad before
 * StartOnlineGame joins the lobby. The network handler and app attachment form a pair that is
 * replaced on every forfeit, so pointers into them must not be kept across one. Separately,
 * DoUpdate hands out the scheduled ticket by the server clock. Tickets, counters and, in mid-game,
 * the room's ticket are saved so that a killed game can resume. Popup and ad callbacks that touch
 * the manager check its life token first.
 */
#include "online/TavoOnlineGameManager.h"

#include <limits>
#include <utility>

#include "ads/KivoAdManager.h"
#include "ads/rewarded/KivoIAdEventParams.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/ui/TavoUIManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoServerTimeManager.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "engine/host/Application.h"
#include "engine/net/MainThread.h"
#include "engine/scene/Node.h"
#include "online/TavoIOnlineGameLogic.h"
#include "online/TavoOnlineAnalyticsKeys.h"
#include "online/TavoOnlineAppAttachment.h"
#include "online/TavoOnlineAudioHooks.h"
#include "online/TavoOnlineConfiguration.h"
#include "online/TavoOnlineGameServiceDataManager.h"
#include "online/TavoOnlineGameUIManager.h"
#include "online/TavoOnlineNetworkGameRoom.h"
#include "online/TavoOnlineNetworkHandler.h"
#include "online/TavoOnlineUpdateAppPrompt.h"
#include "services/notifications/KivoNotificationManager.h"
#include "services/notifications/KivoSmartNotificationScheduler.h"
#include "services/notifications/TavoNotificationManager.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "social/avatars/TavoOnlineAvatarData.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoLoadingIndicator.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"

REFLECT(TavoOnlineGameManager) {
    r.Field("configuration", &TavoOnlineGameManager::configuration);
    r.Field("matchmakingIndicator", &TavoOnlineGameManager::matchmakingIndicator);
    r.Field("reconnectingIndicator", &TavoOnlineGameManager::reconnectingIndicator);
}

// The raw dispense hour is what gets registered, so code that needs a valid hour has to go through
// dispenseHour().
REFLECT(TavoOnlineConfiguration) {
    r.Field("playMenuWatchAdSprite", &TavoOnlineConfiguration::playMenuWatchAdSprite);
    r.Field("playMenuFreePlaySprite", &TavoOnlineConfiguration::playMenuFreePlaySprite);
    r.Field("freeTicketDispenseAllowed", &TavoOnlineConfiguration::freeTicketDispenseAllowed);
    r.Field("freeTicketDispenseHour", &TavoOnlineConfiguration::freeTicketDispenseHour);
    r.Field("freeTicketDispenseDays", &TavoOnlineConfiguration::freeTicketDispenseDays);
    r.Field("multiroomService_GetConnectionEndpoint", &TavoOnlineConfiguration::multiroomService_GetConnectionEndpoint);
    r.Field("matchmakingService_BaseURL", &TavoOnlineConfiguration::matchmakingService_BaseURL);
    r.Field("onlineFtuePopupTitle", &TavoOnlineConfiguration::onlineFtuePopupTitle);
    r.Field("onlineFtuePopupMainText", &TavoOnlineConfiguration::onlineFtuePopupMainText);
}

// The first matching entry wins, so a duplicate platform further down is ignored. With entries for
// iOS and then Android, a run on any third platform gets Android's value, which makes the order of
// the list matter.
std::string TavoOnlineConfiguration::PlatformValue(const std::vector<KivoEnvironmentStrings>& values) {
    RuntimePlatform running = KivoRunningPlatform();
    for (const auto& value : values)
        if (value.supportedPlatform() == running) return value.environmentValue();
    return values.empty() ? std::string() : values.back().environmentValue();
}

// A configured -3 gives 0 and 30 gives 23, so GetNextTicketDispenseDate always adds an hour that
// falls within the same day.
int TavoOnlineConfiguration::dispenseHour() const {
    if (freeTicketDispenseHour < 0) return 0;
    return freeTicketDispenseHour > 23 ? 23 : freeTicketDispenseHour;
}

namespace {
constexpr const char* GAME_LOGIC_MISSING = "TavoIOnlineGameLogic must be implemented to support online.";

Ref<TavoOnlineGameManager> Instance() { return TavoOnlineGameManager::instance(); }

int64_t NowMs() { return TavoOnlineNetworkComponentTimer::CurrentAppTime(); }

}  // namespace

TavoOnlineGameManager::TavoOnlineGameManager() : onlineUpdateAppPrompt(std::make_unique<TavoOnlineUpdateAppPrompt>()) {}

// Undoes the registration made in DoFirstUpdate; otherwise the notification manager would be left
// with a pointer to a destroyed provider.
TavoOnlineGameManager::~TavoOnlineGameManager() {
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->UnRegisterNotificationProvider(this);
}

// On a platform without online play the node goes before RegisterSingleton is reached, and no UI
// or service manager is made. That is why the static queries test the manager, and other methods
// test these members, before use.
void TavoOnlineGameManager::OnCreated() {
    if (!IsOnlineEnabledForPlatform()) {
        Destroy(&node());
        return;
    }
    RegisterSingleton();
    uiManager = MakeUIManager(matchmakingIndicator.get(), reconnectingIndicator.get());
    serviceDataManager = std::make_unique<TavoOnlineGameServiceDataManager>();
}

std::unique_ptr<TavoOnlineGameUIManager> TavoOnlineGameManager::MakeUIManager(
    KivoLoadingIndicator* argMMIndicator, KivoLoadingIndicator* argReconnectingIndicator) {
    return std::make_unique<TavoOnlineGameUIManager>(argMMIndicator, argReconnectingIndicator);
}

// ---- static queries

// Both asked many times a frame: the manager is taken as it stands, without a handle's copy.
bool TavoOnlineGameManager::IsOnlineEnabled() {
    TavoOnlineGameManager* manager = current();
    return manager && manager->IsOnlineAvailable();
}

bool TavoOnlineGameManager::IsPlayingAnOnlineGame() {
    TavoOnlineGameManager* manager = current();
    return manager && manager->IsOnlineAvailable() && manager->appAttachment && manager->appAttachment->isPlayingGame;
}

// The first check has already proved that the manager exists, so it is used here without a second
// null test. The handler still needs its own, as playing is judged from the attachment alone.
bool TavoOnlineGameManager::IsPlayingAnOnlineGameInAnActiveGameRoom() {
    if (!IsPlayingAnOnlineGame()) return false;
    Ref<TavoOnlineGameManager> manager = Instance();
    return manager->networkHandler && manager->networkHandler->IsOnlineGameInAnActiveGameRoom();
}

// Judged by what is on screen: waiting means that some matchmaking UI is active, whatever the
// network handler is doing.
bool TavoOnlineGameManager::IsWaitingForAnOnlineGame() {
    Ref<TavoOnlineGameManager> manager = Instance();
    return manager && manager->IsOnlineAvailable() && manager->uiManager &&
           manager->uiManager->IsAnyMatchmakingUIActive();
}

bool TavoOnlineGameManager::IsWaitingForOrPlayingAnOnlineGame() {
    return IsWaitingForAnOnlineGame() || IsPlayingAnOnlineGame();
}

// ---- updates

void TavoOnlineGameManager::DoFirstUpdate() {
    // Both arguments of the callback are ignored, because DispenseTicketIfNeeded asks for itself
    // whether the last time request succeeded. After a failed one it does nothing, and DoUpdate
    // tries again later.
    if (Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance()) {
        time->PerformTimeDependentAction(KivoServerTimeManager::TimeRequestCompleted(
            this, [this](const DateTime&, bool) { DispenseTicketIfNeeded(false); }));
    }
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->RegisterNotificationProvider(this);
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        ads->RegisterOnAdParamsReadyCB(KivoAdManager::OnAdParamsReadyCB(this, [this] { OnAdParamsReady(); }));
}

// Keeps a cheap countdown in frame time instead of working out the dispense date each frame. The
// countdown drifts, so it is recomputed from the server clock whenever it runs out or the resync
// interval has passed.
void TavoOnlineGameManager::DoUpdate(KivoTimeVals timeVals) {
    float delta = timeVals.deltaRealTime();
    secondsSinceLastTimeSync += delta;
    approxSecondsToTicketDispenseTime -= delta;
    // Both counters have already moved on by now, so time spent without a server clock still
    // counts towards the next resync.
    if (!ServerTimeKnown()) return;
    // Dispensing comes before the recompute below because it moves nextTicketDispenseTime forward;
    // the other way round, the countdown would be set from the date that has just passed.
    if (approxSecondsToTicketDispenseTime <= 0) DispenseTicketIfNeeded(false);
    if (secondsSinceLastTimeSync > TIME_RESYNC_INTERVAL || approxSecondsToTicketDispenseTime <= 0) {
        secondsSinceLastTimeSync = 0;
        approxSecondsToTicketDispenseTime =
            static_cast<float>(nextTicketDispenseTime.Subtract(ServerNow()).totalSeconds());
    }
}

// ---- entry

void TavoOnlineGameManager::OnPlayerInitiatesOnlineGameThroughUI(const std::string& location) {
    if (onlineUpdateAppPrompt && onlineUpdateAppPrompt->ShowIfNeeded()) return;
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, TavoOnlineAnalyticsKeys::ONLINE_PLAY_BUTTON,
                                   TavoOnlineAnalyticsKeys::PARAM_MP_POPUP_OPTION, location);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::Firebase, TavoOnlineAnalyticsKeys::ONLINE_PLAY_BUTTON,
                                   TavoOnlineAnalyticsKeys::PARAM_MP_POPUP_OPTION, location);
    // Location is captured by value because the popup may answer long after the caller's string is
    // gone. The life token guards the captured this in the same way, and is checked again in the
    // inner callback, which can run later still.
    auto afterFtue = [this, life = lifeToken(), location](bool shownPopup) {
        if (!life->alive) return;
        // Once the first-time popup has been shown, a following ad is reported under its location
        // and not under the button that was pressed.
        std::string where = shownPopup ? TavoOnlineAnalyticsKeys::REWARDED_AD_LOCATION_FTUE : location;
        Ref<TavoUIManager> ui = TavoUIManager::TavoInstance();
        if (!ui) return;
        ui->AttemptForfeitWarningBeforeStartingOnlineGame([this, life, where] {
            if (!life->alive) return;
            GiveAppUserAnAvatarIfUnset();
            CheckTicketOrAdBeforeStartingOnlineGame(where);
        });
    };
    if (!showedFTUEPrompt) {
        // Set before the popup opens, so the popup is not offered twice even if it never calls
        // back. SaveMyData keeps the flag across runs.
        showedFTUEPrompt = true;
        if (uiManager) {
            uiManager->ShowOnlineGameFTUEPopup([afterFtue] { afterFtue(true); });
            return;
        }
        afterFtue(true);
        return;
    }
    afterFtue(false);
}

// An avatar counts as unset when there is none or when its ids equal those of a blank one. An
// avatar the user already has is left alone.
void TavoOnlineGameManager::GiveAppUserAnAvatarIfUnset() {
    if (!appAttachment) return;
    Shared<TavoOnlineAvatarData> avatar = appAttachment->GetAppUserAvatar();
    TavoOnlineAvatarData empty;
    if (!avatar || avatar->DoIdsMatch(&empty))
        appAttachment->SetAppUserAvatar(appAttachment->GenerateRandomAvatarData({}, false));
}

// ---- games

void TavoOnlineGameManager::StartOnlineGame() {
    if (!networkHandler) return;
    // Must come before the lobby is joined: it leaves the old rooms and swaps in a fresh handler,
    // on which JoinLobby below then acts.
    ForfeitOnlineGame();
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->StopPlayButtonGlow();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, TavoOnlineAnalyticsKeys::ONLINE_MATCHMAKING_STARTED);
    // In UTC: the time sent on is real time even when the clocks change during the search.
    lastMatchmakingStartTime = DateTime::UtcNow();
    // The callback also fires when the forfeit itself closes this UI, so it does nothing while
    // forfeiting is set; otherwise one cancel would be logged twice.
    if (uiManager)
        uiManager->StartMatchmakingUI([this, life = lifeToken()](bool userCancelled) {
            if (life->alive && !forfeiting) CancelMatchmaking(userCancelled);
        });
    // The handler is tested again since the forfeit above may have replaced the one tested at the
    // top.
    if (networkHandler && serviceDataManager)
        networkHandler->JoinLobby(serviceDataManager->LoadCustomIDForJoinOnline());
}

// Logs how the search ended, then closes its UI. Only a user's cancel leaves the lobby here; with
// false the handler is not touched. The time runs from lastMatchmakingStartTime, which
// StartOnlineGame sets, so a search has to have been started first.
void TavoOnlineGameManager::CancelMatchmaking(bool isUserCancel) {
    AnalyticsParams params;
    params.Set(TavoOnlineAnalyticsKeys::PARAMETER_CANCEL, isUserCancel ? "1" : "0");
    double seconds = DateTime::UtcNow().Subtract(lastMatchmakingStartTime).totalSeconds();
    params.Set(TavoOnlineAnalyticsKeys::PARAMETER_TIME, Format("{0:N2}", seconds));
    // One is taken off the connected count: with 4 connected, 3 are reported as found. Without a
    // joined room the parameter is left out altogether, which differs from reporting 0.
    if (TavoOnlineNetworkGameRoomTicket* ticket = AssignedGameRoomTicket())
        params.Set(TavoOnlineAnalyticsKeys::PARAMETER_PLAYERS_FOUND, std::to_string(ticket->numPlayersConnected - 1));
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, TavoOnlineAnalyticsKeys::ONLINE_MATCHMAKING_ENDED,
                                   params);
    if (isUserCancel && networkHandler) networkHandler->LeaveLobby(true);
    if (uiManager) uiManager->StopMatchmakingUI("");
}

// Ends whatever is going on, be it a search or a game, and leaves a fresh handler and attachment
// ready. StartOnlineGame calls it even when nothing is running, so each step has to cope with
// there being nothing to end.
void TavoOnlineGameManager::ForfeitOnlineGame() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    auto* logic = game ? game->GetGameLogic<TavoIOnlineGameLogic>() : nullptr;
    if (!logic) {
        KivoLogger::LogError(GAME_LOGIC_MISSING);
        return;
    }
    // Leaving the lobby closes the search's loading and reports the lobby left: both are this
    // forfeit's own doing, already counted here, and no failure to show.
    bool wasForfeiting = std::exchange(forfeiting, true);
    if (IsWaitingForAnOnlineGame()) CancelMatchmaking(true);
    logic->CallOnGameForfeited();
    // With the result cleared, WasWinner no longer brings up the victory notifications of an
    // earlier match.
    lastMatchResult.Clear();
    // Must precede InitializeHandlersForNewGame, which replaces networkHandler; after it, the call
    // would reach the new handler and not the rooms being left.
    if (networkHandler) networkHandler->LeaveAllRooms(true);
    InitializeHandlersForNewGame();
    // Puts back the former value instead of plain false, so a forfeit nested in another does not
    // lift the outer one's guard early.
    forfeiting = wasForfeiting;
}

void TavoOnlineGameManager::ForfeitOnlineGameAndShowSessionEndedPopup(const std::string&) {
    ForfeitOnlineGame();
    if (uiManager)
        uiManager->ShowSessionEndedPopup([this, life = lifeToken()] {
            if (life->alive)
                OnPlayerInitiatesOnlineGameThroughUI(TavoOnlineAnalyticsKeys::REWARDED_AD_LOCATION_SESSION_ENDED);
        });
}

// Builds the new pair completely before the old one is moved out, so while MakeNewInstances runs
// the members still hold the old handler and attachment.
void TavoOnlineGameManager::InitializeHandlersForNewGame() {
    createdStartupNetworkHandlers = true;
    std::shared_ptr<TavoOnlineAppAttachment> attachment;
    std::shared_ptr<TavoOnlineNetworkHandler> handler;
    MakeNewInstances(attachment, handler);
    // The old handler may still be unwinding a call of its own: let it go after this turn.
    std::shared_ptr<TavoOnlineNetworkHandler> oldHandler = std::move(networkHandler);
    std::shared_ptr<TavoOnlineAppAttachment> oldAttachment = std::move(appAttachment);
    appAttachment = std::move(attachment);
    networkHandler = std::move(handler);
    // Has to follow the assignments above, so that the service data manager finds the new handler
    // in place.
    if (serviceDataManager) serviceDataManager->AttachHandlerListeners();
    if (oldHandler || oldAttachment)
        MainThread::Post([handler = std::move(oldHandler), attachment = std::move(oldAttachment)]() mutable {
            // The handler is released before the attachment. The lambda is mutable because
            // resetting changes its captured copies.
            handler.reset();
            attachment.reset();
        });
}

// Leaves the room but keeps the handler and attachment, so that OnAppResume can still find the
// ticket and go back in.
void TavoOnlineGameManager::OnAppPause() {
    if (networkHandler && networkHandler->IsOnlineGameInAnActiveGameRoom() && networkHandler->gameRoom)
        networkHandler->gameRoom->LeaveRoom(false);
}

// Back in the app, a running game is either resumed, if its ticket is still within the
// reconnection window, or forfeited. A game already won is not forfeited, so its result is kept.
void TavoOnlineGameManager::OnAppResume() {
    // Frame time does not measure the time spent away, so the counter is set to its resume value,
    // from which DoUpdate decides when to recompute the countdown.
    secondsSinceLastTimeSync = SECONDS_SINCE_SYNC_ON_RESUME;
    if (!networkHandler || !IsPlayingAnOnlineGame()) return;
    if (IsTicketAllowedToBeResumedFromBackground(networkHandler->GetGameRoomTicket())) {
        ResumeOnlineGameFromBackground();
        return;
    }
    if (appAttachment && !appAttachment->HasGameBeenWon()) ForfeitOnlineGame();
}

void TavoOnlineGameManager::OnAppQuit() {
    if (networkHandler) networkHandler->LeaveAllRooms(false);
}

// Shared by the return from background and the restart after a kill. A timestamp of 0 means no
// activity was recorded, which rules out resuming. The limit is inclusive: for a maximum of 60000
// ms and a buffer of, say, 5000, being away 65000 ms still passes and 65001 does not. Having left
// by consent rules it out at any age.
bool TavoOnlineGameManager::IsTicketAllowedToBeResumedFromBackground(
    const TavoOnlineNetworkGameRoomTicket* ticket) const {
    if (!ticket || ticket->lastActiveTimestamp == 0) return false;
    int64_t away = NowMs() - ticket->lastActiveTimestamp;
    return away <= ticket->maximumReconnectionMs + RESUME_WINDOW_BUFFER_MS && !ticket->consentedLeaveOfGameRoom;
}

void TavoOnlineGameManager::ResumeOnlineGameFromBackground() {
    if (!IsPlayingAnOnlineGame() || !networkHandler || !networkHandler->gameRoom) return;
    // The pause may have had the room send its leave; clearing the flag lets a later leave be sent
    // afresh.
    networkHandler->gameRoom->didSendLeaveToGameRoom = false;
    if (appAttachment) appAttachment->RefreshActiveTimers();
    // Being out of the room starts a reconnect at once. If the handler still counts as in the room
    // there is nothing to reconnect yet, so only a flag is left on the room.
    if (!networkHandler->IsInGameRoom())
        networkHandler->gameRoom->TryReconnectToGameRoom();
    else
        networkHandler->gameRoom->tryReconnectionOnceRegardlessOfCloseCodeType = true;
}

// Uses the ticket that LoadMyData restored, so loading must come first. True means the resume was
// begun, not that the room was reached. On false nothing has changed, and the saved ticket stays
// where it is.
bool TavoOnlineGameManager::AttemptToResumeGameFromForceClose() {
    if (!serializedGameRoomTicket || !IsTicketAllowedToBeResumedFromBackground(serializedGameRoomTicket.get()))
        return false;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->StopPlayButtonGlow();
    // Copied before the reset, which makes the saved ticket good for one attempt only while its
    // data lives on for the call below.
    TavoOnlineNetworkGameRoomTicket ticket = *serializedGameRoomTicket;
    serializedGameRoomTicket.reset();
    InitializeHandlersForNewGame();
    // The game goes on in its room: its ticket was spent and the game counted before the kill.
    if (appAttachment) appAttachment->didConsumeTicket = true;
    // Enters the room as if the lobby had just assigned it. The handlers have to be new by this
    // point, since it is the new handler's lobby room that receives the ticket.
    if (networkHandler && networkHandler->lobbyRoom) networkHandler->lobbyRoom->OnRoomAssigned(ticket);
    return true;
}

// Without an ad manager onCompletion runs at once, so a caller waiting on it is not left hanging.
// Otherwise it is passed for two of the ad's outcomes. It is not tied to the life token, so the
// caller must guard whatever it captures.
void TavoOnlineGameManager::DisplayOnlineGameAd(std::function<void()> onCompletion) {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (!ads) {
        if (onCompletion) onCompletion();
        return;
    }
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        game->androidWindowInsets = KivoUtil::GetAndroidWindowInsets();
    ads->DisplayAd(
        [this, life = lifeToken()] {
            if (!life->alive) return;
            if (uiManager)
                if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissAllViewsImmediately();
        },
        onCompletion, onCompletion, [] { return 0; });
}

// Ticket state and game counts go in even when online play is switched off; the match id and the
// expired turn timers depend on a joined room and a running game.
void TavoOnlineGameManager::PopulatePlayerData(AnalyticsEvent* dictionary) {
    if (!dictionary) return;
    dictionary->TryAdd(TavoOnlineAnalyticsKeys::PARAMETER_ENTITY_ID,
                       serviceDataManager ? serviceDataManager->previousEntityId : std::string());
    dictionary->TryAdd(TavoOnlineAnalyticsKeys::MP_TICKET, HasOnlineTicket());
    dictionary->TryAdd(TavoOnlineAnalyticsKeys::MP_NUM_GAMES, int32_t(onlineGamesStarted));
    dictionary->TryAdd(TavoOnlineAnalyticsKeys::MP_FREE_GAMES, int32_t(onlineGamesStartedFromDaily));
    dictionary->TryAdd(TavoOnlineAnalyticsKeys::MP_AD_GAMES, int32_t(onlineGamesStartedFromAd));
    if (!IsOnlineEnabled()) return;
    if (TavoOnlineNetworkGameRoomTicket* ticket = AssignedGameRoomTicket())
        dictionary->TryAdd(TavoOnlineAnalyticsKeys::PARAMETER_MATCH_ID, ticket->matchId);
    if (IsPlayingAnOnlineGame() && appAttachment)
        dictionary->TryAdd(TavoOnlineAnalyticsKeys::PARAMETER_MOVE_TIMEOUT,
                           int32_t(appAttachment->GetCurrentExpiredTurnTimers()));
}

// Returns null, after logging, when there is no audio manager, no core hooks or no online hooks
// among them, so callers have to test the result.
Shared<TavoOnlineAudioHooks> TavoOnlineGameManager::GetAudioHooks() const {
    Shared<TavoOnlineAudioHooks> hooks;
    if (Ref<KivoAudioManager> audio = KivoAudioManager::instance())
        if (const Shared<KivoCoreAudioHooks>& core = audio->coreAudioHooks())
            hooks = core->GetSubHooks<TavoOnlineAudioHooks>();
    if (!hooks) KivoLogger::LogError("Online | audio hooks are not defined.");
    return hooks;
}

void TavoOnlineGameManager::LoadFirebaseRemoteCallback(bool isFirstRun) {
    // Read on the first run only, so later remote updates do not change the kind of ad in
    // mid-session. The built-in default stands in both when there is no config and when the key
    // has no value.
    if (isFirstRun) {
        bool value = defaultUseInterstitialsInPlaceOfRewardedAds();
        if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance(); game && game->firebaseRemoteConfig)
            value = game->firebaseRemoteConfig->GetRemoteConfigValueBool(ONLINE_INTERSTITIAL_ADS_FIREBASE_KEY, value);
        firebaseUseInterstitialsInPlaceOfRewardedAds = value;
    }
    if (uiManager) uiManager->LoadFirebaseRemoteCallback(isFirstRun);
}

// ---- notifications

std::vector<KivoNotification> TavoOnlineGameManager::GetLocalNotificationsToSchedule() {
    std::vector<KivoNotification> list;
    if (!supportsNotifications()) return list;
    if (!IsOnlineEnabled() || !KivoSmartNotificationScheduler::Static_IsCapabilityEnabled()) return list;
    for (const char* key :
         {"ONLINE_NOTIFICATION_AVAILABLE_1", "ONLINE_NOTIFICATION_AVAILABLE_2", "ONLINE_NOTIFICATION_AVAILABLE_3"})
        list.push_back(CreateOnlineNotification(NOTIFICATION_CODE_AVAILABLE, key));
    if (lastMatchResult.WasWinner())
        for (const char* key :
             {"ONLINE_NOTIFICATION_VICTORY_1", "ONLINE_NOTIFICATION_VICTORY_2", "ONLINE_NOTIFICATION_VICTORY_3"})
            list.push_back(CreateOnlineNotification(NOTIFICATION_CODE_POST_VICTORY, key));
    return list;
}

KivoNotification TavoOnlineGameManager::CreateOnlineNotification(int code, const std::string& key) const {
    std::string title;
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance()) title = game->GetAppTitle();
    // Any code other than the availability one gets the victory flag, so a new kind of
    // notification needs its own case here.
    std::string flag = code == NOTIFICATION_CODE_AVAILABLE ? "OnlineGame_Available" : "OnlineGame_PostVictory";
    // The app title is not the notification's title: it is handed to the localized text as an
    // argument.
    std::string body = KivoLocalization::Get(LocKey::TavoKey(key), title);
    return TavoNotificationManager::GenerateNotification(code, flag, NOTIFICATION_CHANNEL, "", body, "",
                                                         DateTime::Now(), "");
}

// ---- saving

void TavoOnlineGameManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetBool(KEY_HAS_TICKET, _hasTicket);
    writer.SetLong(KEY_TICKET_DISPENSE_TIME, nextTicketDispenseTime.ticks());
    writer.SetBool(KEY_NEW_TICKET_BADGE, shouldBadgeForTicket);
    writer.SetBool(KEY_SHOWED_FTUE_PROMPT, showedFTUEPrompt);
    writer.SetString(KEY_LAST_TICKET_SOURCE, lastTicketSource);
    writer.SetInt(KEY_GAMES_PLAYED, onlineGamesStarted);
    writer.SetInt(Format(KEY_GAMES_PLAYED_FROM, TICKET_SOURCE_DAILY), onlineGamesStartedFromDaily);
    writer.SetInt(Format(KEY_GAMES_PLAYED_FROM, TICKET_SOURCE_AD), onlineGamesStartedFromAd);
    writer.SaveMyDataWithPrefix(lastMatchResult, "");
    if (serviceDataManager) serviceDataManager->SaveMyData(writer);
    // The room's ticket is written only during a game; it is what
    // AttemptToResumeGameFromForceClose later works from.
    if (IsPlayingAnOnlineGame() && networkHandler)
        if (TavoOnlineNetworkGameRoomTicket* ticket = networkHandler->GetGameRoomTicket())
            writer.SetString(KEY_ACTIVE_GAME_ROOM_TICKET, ticket->ToJson().Dump());
}

void TavoOnlineGameManager::LoadMyData(KivoIStorageReader& reader) {
    // The default applies when nothing was saved, so it decides whether a new user starts with a
    // ticket.
    _hasTicket = reader.GetBool(KEY_HAS_TICKET, givesFreeTicketToNewUsers());
    int64_t ticks = reader.GetLong(KEY_TICKET_DISPENSE_TIME, 0);
    // A damaged tick count outside DateTime's range becomes the default date instead of reaching
    // the constructor.
    nextTicketDispenseTime = ticks >= 0 && ticks <= DateTime::MaxTicks ? DateTime(ticks) : DateTime();
    // Read after _hasTicket because it falls back to it: a new user given a ticket also gets the
    // badge.
    shouldBadgeForTicket = reader.GetBool(KEY_NEW_TICKET_BADGE, _hasTicket);
    showedFTUEPrompt = reader.GetBool(KEY_SHOWED_FTUE_PROMPT, false);
    lastTicketSource = reader.GetString(KEY_LAST_TICKET_SOURCE, TICKET_SOURCE_DAILY);
    onlineGamesStarted = reader.GetInt(KEY_GAMES_PLAYED, 0);
    onlineGamesStartedFromDaily = reader.GetInt(Format(KEY_GAMES_PLAYED_FROM, TICKET_SOURCE_DAILY), 0);
    onlineGamesStartedFromAd = reader.GetInt(Format(KEY_GAMES_PLAYED_FROM, TICKET_SOURCE_AD), 0);
    reader.LoadMyDataWithPrefix(lastMatchResult, "");
    if (serviceDataManager) serviceDataManager->LoadMyData(reader);
    std::string saved = reader.GetString(KEY_ACTIVE_GAME_ROOM_TICKET, "");
    if (saved.empty()) return;
    // A saved ticket that cannot be parsed is logged and dropped, so the worst outcome is that the
    // old game is not resumed; the values loaded above stay.
    try {
        TavoOnlineNetworkGameRoomTicket ticket = TavoOnlineNetworkGameRoomTicket::FromJson(JsonValue::Parse(saved));
        if (ticket.IsValid()) serializedGameRoomTicket = std::make_unique<TavoOnlineNetworkGameRoomTicket>(ticket);
    } catch (const std::exception& error) {
        KivoLogger::LogException(error);
        serializedGameRoomTicket.reset();
    }
}

// ---- tickets

TavoOnlineNetworkGameRoomTicket* TavoOnlineGameManager::AssignedGameRoomTicket() const {
    // The room keeps a blank ticket from its making; it is the match's only once the room was joined.
    if (!networkHandler || !networkHandler->gameRoom || !networkHandler->gameRoom->didStartGameRoom) return nullptr;
    return networkHandler->GetGameRoomTicket();
}

bool TavoOnlineGameManager::ServerTimeKnown() {
    // Asked every frame by the ticket dispenser's update.
    const KivoServerTimeManager* time = KivoServerTimeManager::current();
    return time && time->lastRequestSucceeded();
}

// Falls back to the device clock without a time manager. Ticket dispensing never gets that far,
// since it first requires ServerTimeKnown.
DateTime TavoOnlineGameManager::ServerNow() {
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    return time ? time->currentTime() : DateTime::Now();
}

// The ad parameter overrides the configured days. The floor of 1 keeps a 0 or negative setting
// from making tickets due again at once.
int TavoOnlineGameManager::DispenseIntervalDays() const {
    int days = configuration ? configuration->freeTicketDispenseDays : 1;
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        days = ads->GetAdParamInt(ADPARAM_DISPENSE_INTERVAL_DAYS, days);
    return days < 1 ? 1 : days;
}

bool TavoOnlineGameManager::DispensingSwitchedOn() const {
    bool allowed = configuration && configuration->freeTicketDispenseAllowed;
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        allowed = ads->GetAdParamBool(ADPARAM_USE_DISPENSE, allowed);
    return allowed;
}

// Gives the next date at the dispense hour. With hour 9 and an interval of 1, 07:30 gives today at
// 09:00, because the day is taken off again, while 10:00 gives tomorrow at 09:00. With an interval
// of 3, 07:30 gives 09:00 two days on.
DateTime TavoOnlineGameManager::GetNextTicketDispenseDate() const {
    DateTime now = ServerNow();
    int hour = configuration ? configuration->dispenseHour() : 0;
    DateTime base = now.date().AddHours(hour);
    int days = DispenseIntervalDays();
    if (now.hour() < hour) days -= 1;
    return days < 1 ? base : base.AddDays(days);
}

void TavoOnlineGameManager::DispenseTicketIfNeeded(bool force) {
    if (!IsOnlineEnabled() || !DispensingSwitchedOn() || !ServerTimeKnown()) return;
    DateTime next = GetNextTicketDispenseDate();
    // The first test catches a stored date later than the schedule now allows, as when the
    // interval was cut from 7 days to 1: the user gets the ticket now instead of waiting out the
    // old date. A new user's stored ticks are 0, so the second test makes the first ticket due at
    // once.
    bool due = nextTicketDispenseTime > next || ServerNow() >= nextTicketDispenseTime || force;
    if (!due) return;
    // Tickets do not add up: a user who still holds one gets no second and no event, but the date
    // below moves on all the same.
    if (!_hasTicket) {
        _hasTicket = true;
        OnNewTicketDispensed();
    }
    nextTicketDispenseTime = next;
    lastTicketSource = TICKET_SOURCE_DAILY;
}

void TavoOnlineGameManager::OnNewTicketDispensed() {
    shouldBadgeForTicket = true;
    onNewTicketDispensed.Trigger();
}

void TavoOnlineGameManager::OnAdParamsReady() {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (!ads) return;
    // The present value is passed as the default, so a parameter that is absent leaves the setting
    // as it was.
    rewardedAdUseRetries = ads->GetAdParamBool(ADPARAM_REWARDED_AD_USE_RETRIES, rewardedAdUseRetries);
    rewardedAdGiveFreeTicketOnFailure =
        ads->GetAdParamBool(ADPARAM_FREE_TICKET_ON_FAILURE, rewardedAdGiveFreeTicketOnFailure);
    if (!_hasTicket) ads->ActivateRewardedAds();
}

// A held ticket goes straight to the game, and so does play without ads, ticket or not. The ticket
// is not spent here; that is left to ConsumeTicket.
void TavoOnlineGameManager::CheckTicketOrAdBeforeStartingOnlineGame(const std::string& location) {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (_hasTicket || !ads || !ads->AreAdsEnabled()) {
        StartOnlineGame();
        return;
    }
    StartRewardedAdBeforeStartingOnlineGame(location);
}

void TavoOnlineGameManager::StartRewardedAdBeforeStartingOnlineGame(const std::string& location) {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissAllViewsImmediately();
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (!ads) return;
    std::string where = location.empty() ? TavoOnlineAnalyticsKeys::REWARDED_AD_LOCATION_UNKNOWN : location;
    auto life = lifeToken();
    // The handlers here cover an ad that finished, one that was skipped and one that was not
    // available. Only the first leads to a ticket; skipping just shows a message and starts
    // nothing.
    ads->DisplayRewardedVideo(
        nullptr,
        [this, life] {
            if (life->alive) OnRewardedAdFinishedShowing();
        },
        [] {
            if (Ref<KivoAdManager> ads = KivoAdManager::instance()) ads->ShowNoSkippingAdMessage(nullptr);
        },
        [this, life] {
            if (life->alive) HandleAdNotAvailable(nullptr);
        },
        std::make_shared<KivoRewardedAdEventParams>(where, TavoOnlineAnalyticsKeys::REWARDED_AD_REWARD_TYPE_TICKET, 1));
}

// Unlike the daily ticket, this one sets no badge and triggers no event, as the user has just
// earned it on the spot.
void TavoOnlineGameManager::DispenseTicketAfterWatchingAd() {
    _hasTicket = true;
    lastTicketSource = TICKET_SOURCE_AD;
}

void TavoOnlineGameManager::OnRewardedAdFinishedShowing() {
    // Granted before the popup asks, so a user who does not confirm keeps the ticket and needs no
    // ad the next time.
    DispenseTicketAfterWatchingAd();
    if (uiManager)
        uiManager->ShowMatchmakingConfirmationPopup([this, life = lifeToken()] {
            if (life->alive) StartOnlineGame();
        });
}

// The callback argument is not used. What follows depends on the cause: the Android setting that
// destroys activities brings up its own prompt, a lost connection goes to the retry popup, and a
// missing ad despite a connection may earn a free ticket.
void TavoOnlineGameManager::HandleAdNotAvailable(std::function<void()>) {
    if (KivoUtil::IsDontKeepActivitiesEnabled()) {
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowDisableDontKeepActivitiesPrompt(nullptr);
        return;
    }
    std::string retry = TavoOnlineAnalyticsKeys::REWARDED_AD_LOCATION_RETRY_INTERNET;
    if (Application::internetReachability() != NetworkReachability::NotReachable) {
        KivoLogger::LogError("Tavo - Ad unavailable when it should have been");
        if (rewardedAdGiveFreeTicketOnFailure) {
            KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD,
                                           TavoOnlineAnalyticsKeys::REWARDED_AD_FREE_TICKET);
            OnRewardedAdFinishedShowing();
            return;
        }
        KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD,
                                       TavoOnlineAnalyticsKeys::REWARDED_AD_PREVENTED_PLAY);
        retry = TavoOnlineAnalyticsKeys::REWARDED_AD_LOCATION_RETRY_UNAVAILABLE;
    }
    // The retry starts the whole entry chain over, with a location telling whether the connection
    // or the ad was lacking.
    if (uiManager)
        uiManager->ShowMatchmakingTryAgainNoInternetPopup([this, life = lifeToken(), retry] {
            if (life->alive) OnPlayerInitiatesOnlineGameThroughUI(retry);
        });
}

// With the ticket gone the next game will need an ad, so rewarded ads are activated now.
// lastTicketSource is left in place, so TrackOnlineGameStarted can still tell where the ticket
// came from.
void TavoOnlineGameManager::ConsumeTicket() {
    _hasTicket = false;
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) ads->ActivateRewardedAds();
}

void TavoOnlineGameManager::TrackOnlineGameStarted() {
    ++onlineGamesStarted;
    // A source that is neither daily nor ad counts in the total alone, so the two partial counts
    // need not add up to it.
    if (lastTicketSource == TICKET_SOURCE_DAILY)
        ++onlineGamesStartedFromDaily;
    else if (lastTicketSource == TICKET_SOURCE_AD)
        ++onlineGamesStartedFromAd;
}
