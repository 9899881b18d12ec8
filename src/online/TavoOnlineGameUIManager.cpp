/*
 * Shows the player what online play is doing: loading screens for matchmaking and reconnecting,
 * and the popups around them. Matchmaking screens are tracked by tag, and whether a tag is still
 * in the map when its operation ends tells a cancel from a normal stop, so the order of erasing
 * and stopping matters. Popups carry their callbacks in the message box and report to analytics
 * when shown or clicked, apart from the no-internet and free-game ones. Callbacks that touch this
 * object hold its life token, because a box or indicator can outlast it. Giving up a search goes
 * back through the game manager.
 */
#include "online/TavoOnlineGameUIManager.h"

#include "analytics/KivoAnalyticsManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/net/MainThread.h"
#include "engine/ui/Label.h"
#include "online/TavoOnlineAnalyticsKeys.h"
#include "online/TavoOnlineAudioHooks.h"
#include "online/TavoOnlineConfiguration.h"
#include "online/TavoOnlineGameManager.h"
#include "online/TavoOnlineNetworkHandler.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoLoadingIndicator.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/audio/KivoAudioManager.h"
#include "util/localization/KivoLocalization.h"

namespace {
std::string Text(std::string_view name) { return KivoLocalization::Get(LocKey::TavoKey(name)); }
// Callers may pass an empty std::function for an action they do not need; calling one directly
// would throw.
void Run(const std::function<void()>& action) {
    if (action) action();
}
}  // namespace

// Either indicator may be missing. That is logged here and again at each start or stop, and the
// rest of the class carries on without a screen.
TavoOnlineGameUIManager::TavoOnlineGameUIManager(KivoLoadingIndicator* matchmaking, KivoLoadingIndicator* reconnecting)
    : matchmakingIndicator(matchmaking), reconnectingIndicator(reconnecting) {
    if (!matchmakingIndicator) {
        KivoLogger::LogError("Missing matchmaking loading screen for online games. This must be implemented.");
    } else {
        KivoLoadingIndicator* indicator = matchmakingIndicator.get();
        // The indicator decides when it is visible but leaves the showing to this class. The raw
        // pointer is enough because the delegate is stored in the very indicator it points to.
        matchmakingIndicator->setVisibilityDelegate = Delegate<void(bool)>(
            this, [this, indicator](bool visible) { SetLoadingIndicatorVisibility(indicator, visible); });
    }
    if (!reconnectingIndicator) {
        KivoLogger::LogError("Missing reconnecting loading screen for online games. This must be implemented.");
    } else {
        KivoLoadingIndicator* indicator = reconnectingIndicator.get();
        reconnectingIndicator->setVisibilityDelegate = Delegate<void(bool)>(
            this, [this, indicator](bool visible) { SetLoadingIndicatorVisibility(indicator, visible); });
    }
}

void TavoOnlineGameUIManager::LoadFirebaseRemoteCallback(bool isFirstRun) {
    // Later config loads are ignored, so the choice of screen made at the first run is not changed
    // by them.
    if (!isFirstRun) return;
    // The game's default serves twice: as the value when there is no remote config, and as the
    // fallback handed to the lookup.
    bool value = defaultUsesMatchmakingLoadingScreen();
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance())
        if (gm->firebaseRemoteConfig)
            value = gm->firebaseRemoteConfig->GetRemoteConfigValueBool(ONLINE_MATCHMAKING_LOADING_SCREEN_FIREBASE_KEY,
                                                                       value);
    firebaseUseMatchmakingLoadingScreen = value;
}

Ref<TavoOnlineGameManager> TavoOnlineGameUIManager::onlineManager() { return TavoOnlineGameManager::instance(); }

// ---- matchmaking loading

void TavoOnlineGameUIManager::StartMatchmakingUI(LoadingReport onLoadingCallback) {
    StartMatchmakingLoading(TavoOnlineNetworkHandler::LOADING_TAG_LOOKING_FOR_MATCH, std::move(onLoadingCallback),
                            true);
}

// Opens a loading operation under a tag. The callback later gets true if the operation ended while
// the tag was still open, as when the player cancels, and false if StopMatchmakingLoading closed
// the tag first. Both ways of ending arrive through the same callback, so the tag map is what
// separates them.
void TavoOnlineGameUIManager::StartMatchmakingLoading(const std::string& tag, LoadingReport optionalCallback,
                                                      bool cancelable, const std::string& title) {
    // Restarting an open tag stops its old operation while the tag is still open: that report says true.
    if (auto open = matchmakingLoadingTags.find(tag); open != matchmakingLoadingTags.end())
        StopLoading(matchmakingIndicator.get(), open->second);
    std::string shownTitle = title;
    // A title given by the caller wins. A tag without a title of its own leaves this empty, and
    // the label then keeps the text it already has.
    if (shownTitle.empty()) {
        if (tag == TavoOnlineNetworkHandler::LOADING_TAG_LOOKING_FOR_MATCH)
            shownTitle = Text("ONLINE_LOADING_LOOKING_FOR_MATCH");
        else if (tag == TavoOnlineNetworkHandler::LOADING_TAG_ROOM_ASSIGNED ||
                 tag == TavoOnlineNetworkHandler::LOADING_TAG_FIRST_ROUND_START)
            shownTitle = Text("ONLINE_LOADING_STARTING_MATCH");
    }
    // Zero means that no operation runs on the indicator, which is the case when the loading
    // screen is not used.
    uint32_t id = 0;
    if (usesMatchmakingLoadingScreen()) {
        id = StartLoading(
            matchmakingIndicator.get(),
            [this, life = lifeToken(), tag, optionalCallback] {
                // The token is tested first so that the map is not touched after this object is
                // gone. The caller still gets its report then, with false. Erasing also closes the
                // tag, so a later stop for it does nothing.
                bool cancelled = life->alive && matchmakingLoadingTags.erase(tag) > 0;
                if (optionalCallback) optionalCallback(cancelled);
            },
            cancelable, shownTitle);
    } else {
        // Without a screen there is nothing to cancel, so the callback waits here until
        // StopMatchmakingLoading runs it with false.
        matchmakingCallbacks[tag] = [optionalCallback] {
            if (optionalCallback) optionalCallback(false);
        };
    }
    // Recorded after the start. With a missing indicator the callback has already run by now and
    // found no tag, so it reported false; the tag is still stored, with id 0, and can be stopped
    // as usual.
    matchmakingLoadingTags[tag] = id;
}

// Stopping a tag that is not open does nothing, so callers may stop one twice or without knowing
// whether it was started.
void TavoOnlineGameUIManager::StopMatchmakingLoading(const std::string& tag) {
    auto open = matchmakingLoadingTags.find(tag);
    if (open == matchmakingLoadingTags.end()) return;
    uint32_t id = open->second;
    // Has to happen before StopLoading, which runs the operation's callback. With the tag still in
    // the map that callback would report a cancel.
    matchmakingLoadingTags.erase(open);
    StopLoading(matchmakingIndicator.get(), id);
    StopMatchmakingUI(tag);
    if (auto stored = matchmakingCallbacks.find(tag); stored != matchmakingCallbacks.end()) {
        // Moved out and erased before it runs, because the action may start the same tag again and
        // store a new callback under it.
        auto action = std::move(stored->second);
        matchmakingCallbacks.erase(stored);
        Run(action);
    }
}

// ---- reconnecting

void TavoOnlineGameUIManager::StartReconnectingLoading(std::function<void()> optionalCallback) {
    // One reconnecting operation at a time: a running one is stopped, and its callback run, before
    // the next begins. An id of 0 comes from a missing indicator and has nothing to stop.
    if (reconnectingLoadingId && *reconnectingLoadingId != 0) StopReconnectingLoading();
    // The delay keeps the screen away during a short drop: a connection that returns before
    // RECONNECTING_SHOW_DELAY_SECONDS is over can be stopped before anything appears.
    reconnectingLoadingId = StartLoadingWithDelay(RECONNECTING_SHOW_DELAY_SECONDS, reconnectingIndicator.get(),
                                                  [this, life = lifeToken(), optionalCallback] {
                                                      // Forgetting the id here covers every end of the
                                                      // operation, so StopReconnectingLoading need not
                                                      // clear it and a second stop finds nothing.
                                                      if (life->alive) reconnectingLoadingId.reset();
                                                      Run(optionalCallback);
                                                  },
                                                  false, {});
}

void TavoOnlineGameUIManager::StopReconnectingLoading() {
    // The id is passed by value, so the callback may reset the optional while the stop is still
    // under way.
    if (reconnectingLoadingId) StopLoading(reconnectingIndicator.get(), *reconnectingLoadingId);
}

// ---- loading helpers

uint32_t TavoOnlineGameUIManager::StartLoading(KivoLoadingIndicator* indicator,
                                               std::function<void()> cancellationCallback, bool cancelable,
                                               const std::string& title) {
    return StartLoadingWithDelay(0, indicator, std::move(cancellationCallback), cancelable, title);
}

uint32_t TavoOnlineGameUIManager::StartLoadingWithDelay(float showDelay, KivoLoadingIndicator* indicator,
                                                        std::function<void()> cancellationCallback, bool cancelable,
                                                        const std::string& title) {
    // With no screen the callback runs at once, before this returns, so a caller waiting for the
    // end is not left hanging. Callers must therefore cope with it firing before they have the id.
    if (!indicator) {
        KivoLogger::LogError("Missing loading screen for online games");
        Run(cancellationCallback);
        return 0;
    }
    if (!title.empty() && indicator->optionalTextLabel) indicator->optionalTextLabel->setText(title);
    // The wrapper is not bound to an owner, so it runs even after this object has gone. That is
    // why the lambdas handed in test a life token before using members.
    return indicator->StartLoading(
        KivoLoadingIndicator::OnLoadingCancelled::Unowned([cancellationCallback] { Run(cancellationCallback); }),
        showDelay, cancelable, false);
}

void TavoOnlineGameUIManager::StopLoading(KivoLoadingIndicator* indicator, uint32_t operationId) {
    if (!indicator) {
        KivoLogger::LogError("Missing loading screen for online games");
        return;
    }
    indicator->StopLoading(operationId);
}

void TavoOnlineGameUIManager::SetLoadingIndicatorVisibility(KivoLoadingIndicator* indicator, bool visible) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Without a UI manager, as may happen at shutdown, the request is dropped and the indicator's
    // own operations are not affected.
    if (!ui || !indicator) return;
    if (visible)
        ui->ShowView(indicator);
    else
        ui->DismissView(indicator);
}

// ---- popups

void TavoOnlineGameUIManager::SendOnlinePopupShownEvent(const std::string& key) {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, key);
}

// The option is reported by button position: the first gives parameter_1, the second parameter_2.
void TavoOnlineGameUIManager::SendOnlinePopupClickedEvent(const std::string& key, bool isButton2) {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, key, TavoOnlineAnalyticsKeys::PARAM_MP_POPUP_OPTION,
                                   Format("parameter_{0}", isButton2 ? 2 : 1));
}

// Reached from popup buttons, when the manager may already be gone; then there is no search left
// to give up.
void TavoOnlineGameUIManager::CancelOnlineMatchmakingAttempts() {
    if (Ref<TavoOnlineGameManager> manager = onlineManager()) manager->OnCancelOnlineMatchmakingAttempts();
}

// onDismiss runs when the box goes away, however that happens. If no box can be made the method
// returns without running it, so nothing essential should depend on it alone.
void TavoOnlineGameUIManager::ShowOnlineGameFTUEPopup(std::function<void()> onDismiss) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    std::string title = Text("ONLINE_FTUE_TITLE");
    std::string text = Text("ONLINE_FTUE_TEXT");
    // Title and text are replaced one by one, so a configuration with just a valid title still
    // gets the default text.
    if (Ref<TavoOnlineGameManager> manager = onlineManager(); manager && manager->configuration) {
        if (manager->configuration->onlineFtuePopupTitle.IsValid())
            title = manager->configuration->onlineFtuePopupTitle.Get();
        if (manager->configuration->onlineFtuePopupMainText.IsValid())
            text = manager->configuration->onlineFtuePopupMainText.Get();
    }
    box->SetTitle(title)
        .SetMainText(text)
        .SetImage(IMAGE_MULTIPLAYER)
        .SetButton1(Text("ONLINE_OK"), nullptr, KivoMessageBoxController::ButtonColor::Blue)
        .SetOnDismissedAction([onDismiss] {
            // The OK button has no action of its own. The dismissal stands in for it and is
            // reported as option 1, also when the box was closed in another way.
            Run(onDismiss);
            SendOnlinePopupClickedEvent(TavoOnlineAnalyticsKeys::MP_POPUP_CLICKED, false);
        });
    box->SetButton2Active(false);
    ui->ShowMessageBox(box);
    SendOnlinePopupShownEvent(TavoOnlineAnalyticsKeys::MP_POPUP_SHOWN);
}

// Declining just reports the click: no callback tells the caller, so whatever it prepared must not
// need undoing.
void TavoOnlineGameUIManager::ShowMatchmakingConfirmationPopup(std::function<void()> onConfirmation) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    box->SetTitle(Text("ONLINE_AD_CONFIRM_TITLE"))
        .SetMainText(Text("ONLINE_AD_CONFIRM_TEXT"))
        .SetImage(IMAGE_MULTIPLAYER)
        .SetButton1(
            Text("ONLINE_AD_CONFIRM_DECLINE"),
            [] { SendOnlinePopupClickedEvent(TavoOnlineAnalyticsKeys::MP_AD_CLICK, false); },
            KivoMessageBoxController::ButtonColor::Grey)
        .SetButton2(
            Text("ONLINE_AD_CONFIRM_PLAY"),
            [onConfirmation] {
                // Captures nothing but the caller's action, and the analytics helper is static, so
                // this works even if the UI manager has been replaced meanwhile.
                Run(onConfirmation);
                SendOnlinePopupClickedEvent(TavoOnlineAnalyticsKeys::MP_AD_CLICK, true);
            },
            KivoMessageBoxController::ButtonColor::Blue);
    ui->ShowMessageBox(box);
    SendOnlinePopupShownEvent(TavoOnlineAnalyticsKeys::MP_AD_PROMPT);
}

void TavoOnlineGameUIManager::ShowMatchmakingTryAgainPopup(std::function<void()> onTryAgain) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    box->SetTitle(Text("ONLINE_MATCH_FAILED_TITLE"))
        .SetMainText(Text("ONLINE_MATCH_FAILED_TEXT"))
        .SetImage(IMAGE_WIFI)
        .SetButton1(
            Text("ONLINE_CLOSE"),
            [this, life = lifeToken()] {
                SendOnlinePopupClickedEvent(TavoOnlineAnalyticsKeys::MATCH_FAIL_CLICK, false);
                // Closing counts as giving up the search and is passed on to the game. The token
                // covers a box that is answered after this object was destroyed.
                if (life->alive) CancelOnlineMatchmakingAttempts();
            },
            KivoMessageBoxController::ButtonColor::Blue)
        .SetButton2(
            Text("ONLINE_TRY_AGAIN"),
            [onTryAgain] {
                Run(onTryAgain);
                SendOnlinePopupClickedEvent(TavoOnlineAnalyticsKeys::MATCH_FAIL_CLICK, true);
            },
            KivoMessageBoxController::ButtonColor::Blue);
    ui->ShowMessageBox(box);
    SendOnlinePopupShownEvent(TavoOnlineAnalyticsKeys::MATCH_FAIL_POPUP);
}

// Behaves like the popup above, with its own texts and without analytics events.
void TavoOnlineGameUIManager::ShowMatchmakingTryAgainNoInternetPopup(std::function<void()> onTryAgain) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    box->SetTitle(Text("ONLINE_NO_INTERNET_TITLE"))
        .SetMainText(Text("ONLINE_NO_INTERNET_TEXT"))
        .SetImage(IMAGE_WIFI)
        .SetButton1(
            Text("ONLINE_CLOSE"),
            [this, life = lifeToken()] {
                if (life->alive) CancelOnlineMatchmakingAttempts();
            },
            KivoMessageBoxController::ButtonColor::Blue)
        .SetButton2(
            Text("ONLINE_TRY_AGAIN"), [onTryAgain] { Run(onTryAgain); }, KivoMessageBoxController::ButtonColor::Blue);
    ui->ShowMessageBox(box);
}

void TavoOnlineGameUIManager::ShowReconnectPopup(std::function<void()> onForfeit, std::function<void()> onReconnect) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    // Both buttons call this first. The dismissal handler below compares the box with
    // activeReconnectPopup, so clearing it marks the popup as answered and stops it from coming
    // back.
    auto forget = [this, life = lifeToken()] {
        if (life->alive) activeReconnectPopup = nullptr;
    };
    box->SetTitle(Text("ONLINE_RECONNECT_TITLE"))
        .SetMainText(Text("ONLINE_RECONNECT_TEXT"))
        .SetImage(IMAGE_WIFI)
        .SetButton1(
            Text("ONLINE_FORFEIT"),
            [forget, onForfeit] {
                forget();
                SendOnlinePopupClickedEvent(TavoOnlineAnalyticsKeys::MP_RECONNECT_CLICK, false);
                // Runs last, after the popup is forgotten, so the action may open another
                // reconnect popup without having its reference cleared.
                Run(onForfeit);
            },
            KivoMessageBoxController::ButtonColor::Blue)
        .SetButton2(
            Text("ONLINE_RECONNECT"),
            [forget, onReconnect] {
                forget();
                SendOnlinePopupClickedEvent(TavoOnlineAnalyticsKeys::MP_RECONNECT_CLICK, true);
                Run(onReconnect);
            },
            KivoMessageBoxController::ButtonColor::Blue)
        // The popup is the only way on from a lost room: the back key leaves it up, and one swept away
        // unanswered (an online round's end clears every view) comes back while the game is played.
        .SetCancelable(false)
        .SetOnDismissedCompleteAction([this, life = lifeToken(), box, onForfeit, onReconnect] {
            // Tells an unanswered popup from one that was answered, dismissed by
            // DismissReconnectPopup or replaced by a newer box. Just the first case goes on.
            if (!life->alive || activeReconnectPopup.get() != box) return;
            activeReconnectPopup = nullptr;
            // Posted rather than shown right here, so that the clearing of views that swept this
            // box away can finish and does not take the new one with it.
            MainThread::Post([this, life, onForfeit, onReconnect] {
                // Checked again when the post runs, since by then the game may have ended or
                // another reconnect popup may be up.
                if (life->alive && !activeReconnectPopup && TavoOnlineGameManager::IsPlayingAnOnlineGame())
                    ShowReconnectPopup(onForfeit, onReconnect);
            });
        });
    // Set before the box is shown, so that a dismissal at any later moment is matched against the
    // right box.
    activeReconnectPopup = Ref<KivoMessageBoxController>(box);
    ui->ShowMessageBox(box);
    SendOnlinePopupShownEvent(TavoOnlineAnalyticsKeys::MP_RECONNECT_POPUP);
}

void TavoOnlineGameUIManager::DismissReconnectPopup() {
    if (!activeReconnectPopup) return;
    KivoMessageBoxController* box = activeReconnectPopup.get();
    // Cleared before the dismissal, or the handler would take the box for one swept away
    // unanswered and bring it back.
    activeReconnectPopup = nullptr;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(box);
}

// Closing just reports the click, as the session is already over; a new game starts solely through
// the caller's callback.
void TavoOnlineGameUIManager::ShowSessionEndedPopup(std::function<void()> onNewGame) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    box->SetTitle(Text("ONLINE_SESSION_ENDED_TITLE"))
        .SetMainText(Text("ONLINE_SESSION_ENDED_TEXT"))
        .SetImage(IMAGE_CRY)
        .SetButton1(
            Text("ONLINE_CLOSE"),
            [] { SendOnlinePopupClickedEvent(TavoOnlineAnalyticsKeys::MP_SESSION_END_CLICK, false); },
            KivoMessageBoxController::ButtonColor::Blue)
        .SetButton2(
            Text("ONLINE_NEW_GAME"),
            [onNewGame] {
                Run(onNewGame);
                SendOnlinePopupClickedEvent(TavoOnlineAnalyticsKeys::MP_SESSION_END_CLICK, true);
            },
            KivoMessageBoxController::ButtonColor::Blue);
    ui->ShowMessageBox(box);
    SendOnlinePopupShownEvent(TavoOnlineAnalyticsKeys::MP_SESSION_END_POPUP);
}

void TavoOnlineGameUIManager::ShowFreeGamePopup() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    box->SetTitle(Text("ONLINE_FREE_GAME_TITLE"))
        .SetMainText(Text("ONLINE_FREE_GAME_TEXT"))
        .SetImage(IMAGE_MULTIPLAYER)
        .SetButton1(Text("ONLINE_OK"), nullptr, KivoMessageBoxController::ButtonColor::Blue);
    box->SetButton2Active(false);
    // The sound is an extra: without a manager, hooks or audio the chain stops and the popup is
    // still shown in silence.
    if (Ref<TavoOnlineGameManager> manager = onlineManager())
        if (Shared<TavoOnlineAudioHooks> hooks = manager->GetAudioHooks())
            if (Ref<KivoAudioManager> audio = KivoAudioManager::instance())
                audio->PlayAudioHook(&hooks->freeRoundPopup);
    ui->ShowMessageBox(box, false);
}
