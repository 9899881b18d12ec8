/*
 * Plays emotes at the seats of the card table, sends and receives them in online games, and keeps
 * the equipped menu, its indicators and the saved counters. Local sends go through
 * PlayEmoteAndSendEmoteRequestSignal and received ones through ReceiveEmoteRequest; both lead to
 * TryPlayEmote, which checks availability, adjusts the request and hands it to the bubbles.
 * DoFirstUpdate must run before an emote can be displayed, since it creates emoteUIManager. The
 * equipped menu is rebuilt from the configured pages, with saved or newly chosen ids laid over
 * them.
 */
#include "social/emotes/TavoEmoteManager.h"

#include <algorithm>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/cards/TavoCustomizationOptions.h"
#include "cardtable/logic/TavoGameLogic.h"
#include "cardtable/manager/TavoGameManager.h"
#include "cardtable/ui/TavoAnalyticsManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "goals/rewards/KivoVisualCustomizationUnlockableRewards.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "online/TavoOnlineAppAttachment.h"
#include "online/TavoOnlineGameManager.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "social/emotes/TavoEmoteConfiguration.h"
#include "social/emotes/TavoEmoteDefinition.h"
#include "social/emotes/TavoEmoteMenu.h"
#include "social/emotes/TavoEmoteRequest.h"
#include "social/emotes/TavoEmoteTextBanterConfiguration.h"
#include "social/emotes/TavoEmoteUIManager.h"
#include "social/emotes/TavoIEmoteMenuBlockedUI.h"
#include "social/emotes/TavoPlayerBubble.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "ui/views/KivoUIManagerBase.h"

REFLECT(TavoEmoteManager) {
    r.OwnNode(false);
    using M = TavoEmoteManager;
    r.Field("configuration", &M::configuration);
    r.Field("dimmedEmoteMenuIndicatorColor", &M::dimmedEmoteMenuIndicatorColor);
    r.Field("undimmedEmoteMenuIndicatorColor", &M::undimmedEmoteMenuIndicatorColor);
    r.Field("emoteMenuIndicators", &M::emoteMenuIndicators);
}

namespace {
void LogWithDealType(const std::string& name, AnalyticsParams params = {}) {
    if (Ref<TavoAnalyticsManager> tavo = TavoAnalyticsManager::AsTavo())
        params = tavo->AddParametersForDealType(&params);
    KivoAnalyticsManager::LogEvent(FlurryAndTD, name, params);
}
}  // namespace

TavoEmoteManager::TavoEmoteManager() : recentBanterStats(MakeShared<TavoBanterEmoteStatistics>()) {}
TavoEmoteManager::~TavoEmoteManager() = default;

void TavoEmoteManager::OnCreated() { RegisterSingleton(); }

// Null when either the configuration or its text part is absent. Callers then work with trigger -1
// or treat text emotes as unsupported.
TavoEmoteTextBanterConfiguration* TavoEmoteManager::banterConfiguration() const {
    return configuration ? configuration->GetBanterConfiguration() : nullptr;
}

Camera* TavoEmoteManager::mainCamera() {
    // Only a camera that was found is kept, so a call made before one exists does not stop a later
    // call from finding it.
    if (!mainCamera_) {
        // Touches reach the table through the game's camera; without a game, the engine's main one.
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        Camera* camera = game && game->gameCamera ? game->gameCamera.get() : Camera::main();
        if (camera) mainCamera_ = Ref<Camera>(camera);
    }
    return mainCamera_.get();
}

// ---------------------------------------------------------------- availability

bool TavoEmoteManager::IsEmotesSupported() {
    Ref<TavoEmoteManager> m = instance();
    return m && m->IsFeatureSupported();
}

bool TavoEmoteManager::IsEmotesEnabled() {
    Ref<TavoEmoteManager> m = instance();
    return m && (m->AreImageEmotesAvailableBySetting() || m->AreTextReactionsAvailableBySetting());
}

bool TavoEmoteManager::Static_IsBanterSupportedByApp() {
    Ref<TavoEmoteManager> m = instance();
    return m && m->banterConfiguration();
}

// Online, the other seats are people: computer players' reactions stay off.
bool TavoEmoteManager::AreBotImageReactionsAvailableForCurrentGame() const {
    return IsFeatureSupported() && !TavoOnlineGameManager::IsPlayingAnOnlineGame() &&
           AreImageEmotesAvailableBySetting();
}

bool TavoEmoteManager::AreTextReactionsAvailableBySetting() const {
    return IsFeatureSupported() && Static_IsBanterSupportedByApp() && IsBanterViewableByApp();
}

bool TavoEmoteManager::AreBotTextReactionsAvailableForCurrentGame() const {
    return Static_IsBanterSupportedByApp() && IsBanterViewableByApp() &&
           !TavoOnlineGameManager::IsPlayingAnOnlineGame() && AreTextReactionsAvailableBySetting();
}

std::unique_ptr<TavoEmoteUIManager> TavoEmoteManager::CreateEmoteUIManager() {
    return std::make_unique<TavoEmoteUIManager>();
}

// ---------------------------------------------------------------- manager hooks

void TavoEmoteManager::DoFirstUpdate() {
    if (configuration) _defaultEmoteShowDuration = configuration->defaultEmoteShowDuration;
    emoteUIManager = CreateEmoteUIManager();
    if (!emoteUIManager) {
        KivoLogger::LogError("Could not create or get emoteUIManager!");
        return;
    }
    emoteUIManager->DoFirstUpdate();
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance())
        ui->OnViewDismissed.Subscribe({this, [this] { UpdateEmoteMenuIndicators(false); }});
}

void TavoEmoteManager::DoUpdate(KivoTimeVals timeVals) {
    if (emoteUIManager) emoteUIManager->DoUpdate(timeVals);
}

// Missing keys leave the two totals at their current values, while the other fields fall back to
// fixed defaults. The catalogue and the configuration must be reachable by now: an equipped id
// that FindEmoteDefinitionById cannot resolve is replaced by the slot's configured button.
void TavoEmoteManager::LoadMyData(KivoIStorageReader& reader) {
    hasOpenedEmoteMenu = reader.GetBool(HAS_OPENED_EMOTE_MENU_KEY, false);
    lastReplyFtueDate = reader.GetDateTime(LAST_REPLY_FTUE_SEEN_DATE, DateTime());
    replyFtueSeenCount = reader.GetInt(REPLY_FTUE_COUNT_KEY, 0);
    hasFinishedReplyFtue = reader.GetBool(HAS_FINISHED_REPLY_FTUE_KEY, false);
    lastKnownSelectedEmote_ = reader.GetString(LAST_KNOWN_SELECTED_EMOTE_KEY, "");
    TotalAmountEmotesUsedAllTime = reader.GetInt(TOTAL_EMOTES_USED_ALL_TIME_KEY, TotalAmountEmotesUsedAllTime);
    TotalAmountEmotesUsedForRound = reader.GetInt(TOTAL_EMOTES_USED_FOR_ROUND_KEY, TotalAmountEmotesUsedForRound);
    const bool equipped = SupportsEquippedEmoteMenu();
    RebuildEquippedEmotes([&](int page, int slot) {
        return equipped ? reader.GetInt(Format(EQUIPPED_EMOTE_BY_PAGE_AND_SLOT_KEY, page, slot), 0) : 0;
    });
    recentBanterStats->LoadMyData(reader);
}

void TavoEmoteManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetBool(HAS_OPENED_EMOTE_MENU_KEY, hasOpenedEmoteMenu);
    writer.SetInt(REPLY_FTUE_COUNT_KEY, replyFtueSeenCount);
    writer.SetDateTime(LAST_REPLY_FTUE_SEEN_DATE, lastReplyFtueDate);
    writer.SetBool(HAS_FINISHED_REPLY_FTUE_KEY, hasFinishedReplyFtue);
    writer.SetString(LAST_KNOWN_SELECTED_EMOTE_KEY, lastKnownSelectedEmote_);
    writer.SetInt(TOTAL_EMOTES_USED_ALL_TIME_KEY, TotalAmountEmotesUsedAllTime);
    writer.SetInt(TOTAL_EMOTES_USED_FOR_ROUND_KEY, TotalAmountEmotesUsedForRound);
    // Page and slot are the zero-based positions that LoadMyData reads back. Empty slots and ids
    // of 0 or less are not written.
    if (SupportsEquippedEmoteMenu())
        for (size_t page = 0; page < equippedEmotes.size(); ++page)
            for (size_t slot = 0; slot < equippedEmotes[page].size(); ++slot)
                if (const auto& config = equippedEmotes[page][slot]; config && config->id > 0)
                    writer.SetInt(Format(EQUIPPED_EMOTE_BY_PAGE_AND_SLOT_KEY, page, slot), config->id);
    recentBanterStats->SaveMyData(writer);
}

// ---------------------------------------------------------------- playing and sending

bool TavoEmoteManager::TryPlayEmote(int seat, const Shared<TavoEmoteRequest>& requestRef) {
    // The request is edited in place on its way to the bubbles, so the caller's shared object can
    // come back with another line id, text or celebration flag. True means the bubbles accepted
    // it; menu blocking, banter records and listeners follow only then.
    if (!requestRef) return false;
    TavoEmoteRequest& request = *requestRef;
    const bool isText = request.IsTextBanterEmote();
    if (request.isFromBot) {
        if (!isText && !AreBotImageReactionsAvailableForCurrentGame()) return false;
        if (isText && !AreBotTextReactionsAvailableForCurrentGame()) return false;
    }
    if (isText) {
        if (!IsBanterViewableByApp()) return false;
        TavoEmoteTextBanterConfiguration* banter = banterConfiguration();
        const int trigger = banter ? banter->GetTriggerId(request.lineId) : -1;
        // Until the reply prompt has been seen once, the only computer text let through is the one
        // that carries the prompt's trigger.
        if (replyFtueSeenCount <= 0 && request.isFromBot &&
            trigger != TavoEmoteTextBanterConfiguration::EmoteTrigger_ReplyFTUE)
            return false;
        // Done before the bubbles receive the request and before RecordBanterShown, so that the
        // display, the statistics and the events agree on the replaced line.
        ApplyLeagueAvatarOverride(seat, request);
    } else {
        Shared<TavoEmoteDefinition> definition = FindEmoteDefinitionById(request.emoteId);
        if (!definition) return false;
        if (definition->usesCelebrationEffect) request.usesCelebrationEffect = true;
        if (definition->IsPremiumOption()) {
            // The user's premium emotes always celebrate; another seat's only the first of a round.
            const bool repeat =
                seat != GetAppUserIndex() && playerIndexesThatHaveSentAPremiumEmoteThisRound.contains(seat);
            // Assigned rather than only switched on: a repeat also clears a flag set by
            // usesCelebrationEffect above. If seat 2 sends two premium emotes in a round, the
            // first celebrates and the second does not, until ResetEmotesForNewRound forgets the
            // seat.
            request.usesCelebrationEffect = !repeat;
            if (!repeat) playerIndexesThatHaveSentAPremiumEmoteThisRound.insert(seat);
        }
    }
    const bool atUser = seat == GetAppUserIndex();
    // Attached before playing, so that the blocker added further down is taken off when the emote
    // ends. That blocker is added only after the bubbles accept; a refused emote would otherwise
    // leave the menu blocked with nothing to release it.
    if (atUser)
        request.WithEmoteFinishedShowingCallback(
            {this, [this] {
                 if (emoteUIManager && emoteUIManager->playerEmoteMenuController)
                     emoteUIManager->playerEmoteMenuController->RemoveEmoteMenuBlocker(EMOTE_MENU_BLOCKER_IS_EMOTING);
             }});
    // These two faces are handled separately when a special opponent holds the seat; an id of 0
    // means none does. The request has to be passed on before the bubbles receive it.
    if (request.emoteId == TavoEmoteConfiguration::Emote_FaceSmilingWithStarEyes ||
        request.emoteId == TavoEmoteConfiguration::Emote_GrinningFaceWithSmilingEyes)
        if (int opponent = TavoSpecialOpponentManager::SpecialOpponentIdAtSeatOfCurrentDeal(seat))
            TavoSpecialOpponentManager::Current()->MakeEmoteRequestSpecialOpponentEmoteForSpecialOpponentId(request,
                                                                                                            opponent);
    if (request.emoteId == TavoEmoteConfiguration::EmoteText_BotText && emoteUIManager &&
        emoteUIManager->playerBubblesController)
        emoteUIManager->playerBubblesController->CancelCurrentEmote(seat, false);

    TavoPlayerBubblesController* bubbles = emoteUIManager ? emoteUIManager->playerBubblesController.get() : nullptr;
    if (!bubbles || !bubbles->TryPlayEmote(seat, requestRef)) return false;
    if (atUser && emoteUIManager->playerEmoteMenuController)
        emoteUIManager->playerEmoteMenuController->AddEmoteMenuBlocker(EMOTE_MENU_BLOCKER_IS_EMOTING);
    if (isText) RecordBanterShown(seat, request);
    // A listener that throws a standard exception is logged and the call still returns true: the
    // emote is already on display and recorded, so the caller must not take it as refused.
    try {
        onEmoteShown(seat, request);
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
    return true;
}

// Sending comes first and does not depend on the result, which speaks only of the local display.
// Texts travel by line id, since that names the sentence, and pictures by emote id.
bool TavoEmoteManager::PlayEmoteAndSendEmoteRequestSignal(int seat, const Shared<TavoEmoteRequest>& request) {
    if (!request) return false;
    SendEmoteRequest(seat, request->IsTextBanterEmote() ? request->lineId : request->emoteId);
    return TryPlayEmote(seat, request);
}

// One id serves both kinds, and the trigger lookup tells them apart: anything but -1 marks a text
// line and is logged with its trigger, while -1 marks a picture and is logged as the selected
// emote. The totals go up first, so the event counts this emote too: with 4 used before,
// parameter_emote_used is 5.
void TavoEmoteManager::SendEmoteRequest(int seat, int id) {
    lastKnownSelectedEmote_ = std::to_string(id);
    ++TotalAmountEmotesUsedAllTime;
    ++TotalAmountEmotesUsedForRound;
    AnalyticsParams params;
    TavoEmoteTextBanterConfiguration* banter = Static_IsBanterSupportedByApp() ? banterConfiguration() : nullptr;
    const int trigger = banter ? banter->GetTriggerId(id) : -1;
    if (banter && trigger != -1) {
        params.Set("parameter_trigger_id", std::to_string(trigger));
        params.Set("parameter_line_id", std::to_string(id));
        params.Set("parameter_is_reply", IsRecentEnoughToBeAReply() ? "True" : "False");
    } else {
        params.Set("parameter_emote_selected", std::to_string(id));
    }
    params.Set("parameter_emote_used", std::to_string(TotalAmountEmotesUsedAllTime));
    LogWithDealType("EmoteWheelSelected", std::move(params));
    // Only an active online room has anyone to send to; elsewhere the method ends after counting
    // and logging.
    if (TavoOnlineGameManager::IsPlayingAnOnlineGameInAnActiveGameRoom())
        if (TavoOnlineAppAttachment* app = TavoOnlineGameManager::instance()->appAttachment.get())
            app->SendEmoteRequest(seat, id);
}

// An emote for the user's own seat skips the settings check here, while another seat's is dropped
// unless this user has that kind switched on. TryPlayEmote still applies its own checks to both.
void TavoEmoteManager::ReceiveEmoteRequest(int seat, const Shared<TavoEmoteRequest>& request) {
    if (!request) return;
    if (seat == GetAppUserIndex()) {
        TryPlayEmote(seat, request);
        return;
    }
    const bool allowed =
        request->IsTextBanterEmote() ? AreTextReactionsAvailableBySetting() : AreImageEmotesAvailableBySetting();
    if (allowed) TryPlayEmote(seat, request);
}

void TavoEmoteManager::ResetEmotesForNewRound() {
    TotalAmountEmotesUsedForRound = 0;
    playerIndexesThatHaveSentAPremiumEmoteThisRound.clear();
}

// ---------------------------------------------------------------- equipped emotes

void TavoEmoteManager::RebuildEquippedEmotes(const std::function<int(int, int)>& source) {
    // The configured pages set the shape and source only supplies ids. If source gives 17 for page
    // 0, slot 2 and the catalogue knows 17, that slot gets 17; a 0 or an unknown id keeps the
    // configured button. The old layout is cleared before source is asked, so source must not read
    // equippedEmotes.
    equippedEmotes.clear();
    if (!configuration) return;
    const bool equipped = SupportsEquippedEmoteMenu();
    for (size_t p = 0; p < configuration->pages.size(); ++p) {
        std::vector<Shared<TavoEmoteButtonConfig>> slots;
        const Shared<TavoEmoteButtonPage>& page = configuration->pages[p];
        if (page) {
            for (size_t s = 0; s < page->buttonConfigs.size(); ++s) {
                Shared<TavoEmoteButtonConfig> config = page->buttonConfigs[s];
                const int id = equipped ? source(static_cast<int>(p), static_cast<int>(s)) : 0;
                if (id != 0 && FindEmoteDefinitionById(id)) {
                    // A new object is needed because the configured button is shared with
                    // configuration->pages; writing the id into it would change the default
                    // itself.
                    config = MakeShared<TavoEmoteButtonConfig>();
                    config->id = id;
                }
                slots.push_back(config);
            }
        }
        // A null page still adds an empty row, which keeps page numbers equal to those in the
        // configuration.
        equippedEmotes.push_back(std::move(slots));
    }
}

// newlyEquipped may be shorter than the configured layout: missing pages and slots give 0 and so
// the default, and surplus ones are never asked for. Do not pass equippedEmotes itself, as the
// rebuild empties it first. The menu is refreshed only once the whole layout is in place.
void TavoEmoteManager::AssignEquippedEmotes(const EquippedEmotes& newlyEquipped) {
    RebuildEquippedEmotes([&](int page, int slot) {
        if (page >= static_cast<int>(newlyEquipped.size())) return 0;
        const auto& slots = newlyEquipped[static_cast<size_t>(page)];
        if (slot >= static_cast<int>(slots.size())) return 0;
        const auto& config = slots[static_cast<size_t>(slot)];
        return config ? config->id : 0;
    });
    if (emoteUIManager) emoteUIManager->RefreshEquippedEmoteMenu();
}

bool TavoEmoteManager::IsEmoteCurrentlyEquipped(int emoteId) const {
    if (!SupportsEquippedEmoteMenu()) return false;
    for (const auto& page : equippedEmotes)
        for (const auto& config : page)
            if (config && config->id == emoteId) return true;
    return false;
}

// Puts the configured button back wherever a slot holds an unlockable reward that is not active.
// Ordinary emotes, active rewards and ids missing from the catalogue stay.
void TavoEmoteManager::RemoveRewardEquippedEmotes() {
    for (size_t p = 0; p < equippedEmotes.size(); ++p) {
        for (size_t s = 0; s < equippedEmotes[p].size(); ++s) {
            const auto& config = equippedEmotes[p][s];
            Shared<TavoEmoteDefinition> definition = config ? FindEmoteDefinitionById(config->id) : nullptr;
            if (!definition || !definition->isUnlockableReward() || definition->IsActive()) continue;
            if (configuration && p < configuration->pages.size() && configuration->pages[p] &&
                s < configuration->pages[p]->buttonConfigs.size())
                equippedEmotes[p][s] = configuration->pages[p]->buttonConfigs[s];
        }
    }
    if (emoteUIManager) emoteUIManager->RefreshEquippedEmoteMenu();
}

// ---------------------------------------------------------------- emote menu

void TavoEmoteManager::AddMutuallyExclusiveUIElement(Behaviour* element) {
    if (dynamic_cast<TavoIEmoteMenuBlockedUI*>(element)) mutuallyExclusiveUIElements.emplace_back(element);
}

void TavoEmoteManager::OnOpenEmoteMenu() {
    hasOpenedEmoteMenu = true;
    // Using an index and testing the size on each pass keeps the loop valid if a notified element
    // adds another one. An entry whose reference is empty casts to null and is skipped.
    for (size_t i = 0; i < mutuallyExclusiveUIElements.size(); ++i)
        if (auto* ui = dynamic_cast<TavoIEmoteMenuBlockedUI*>(mutuallyExclusiveUIElements[i].get()))
            ui->OnEmoteMenuShown();
    LogWithDealType("EmoteWheelClick");
    if (isReplyFtueBotResponseReady) KivoAnalyticsManager::LogEvent(FlurryAndTD, "EmoteWheelClickBanterFTUE");
}

void TavoEmoteManager::OnCloseEmoteMenu() {
    for (size_t i = 0; i < mutuallyExclusiveUIElements.size(); ++i)
        if (auto* ui = dynamic_cast<TavoIEmoteMenuBlockedUI*>(mutuallyExclusiveUIElements[i].get()))
            ui->OnEmoteMenuHid();
}

// Visibility and colour are separate: blockers, the argument or switched-off emotes hide the
// indicators, while a menu that cannot open or an active reply bubble only dims them.
// hideCompletely holds for this call alone; the next update with false can show them again.
void TavoEmoteManager::UpdateEmoteMenuIndicators(bool hideCompletely) {
    const bool visible = emoteMenuIndicatorBlockers.empty() && !hideCompletely && IsEmotesEnabled();
    const bool canOpen = emoteUIManager && emoteUIManager->playerEmoteMenuController &&
                         emoteUIManager->playerEmoteMenuController->CanOpenEmoteMenu();
    const bool undimmed = canOpen && !(emoteUIManager && emoteUIManager->IsReplyBubbleActive());
    for (const Ref<Image>& indicator : emoteMenuIndicators) {
        if (!indicator) continue;
        indicator->node().SetActive(visible);
        indicator->setColor(undimmed ? undimmedEmoteMenuIndicatorColor : dimmedEmoteMenuIndicatorColor);
    }
}

// Each id is held once, so two adds with the same id are lifted by one removal, and the indicators
// stay hidden until no id is left.
void TavoEmoteManager::AddEmoteMenuIndicatorBlocker(const std::string& id) {
    if (std::ranges::find(emoteMenuIndicatorBlockers, id) == emoteMenuIndicatorBlockers.end())
        emoteMenuIndicatorBlockers.push_back(id);
    UpdateEmoteMenuIndicators(false);
}

void TavoEmoteManager::RemoveEmoteMenuIndicatorBlocker(const std::string& id) {
    std::erase(emoteMenuIndicatorBlockers, id);
    UpdateEmoteMenuIndicators(false);
}

void TavoEmoteManager::DismissEmoteMenu(bool hideBubbleContent) {
    if (!IsEmotesEnabled() || !emoteUIManager) return;
    if (emoteUIManager->playerEmoteMenuController) emoteUIManager->playerEmoteMenuController->CloseEmoteMenu();
    if (hideBubbleContent && emoteUIManager->playerBubblesController && configuration)
        emoteUIManager->playerBubblesController->HideBubble(configuration->appUserPlayerIndex);
}

// Closes the menu on a touch outside it. The touch is a point in the main camera's world but the
// menu is laid out in UI space, so its corners go through viewport coordinates into that world
// before the two are compared.
void TavoEmoteManager::OnTouchStarted(Vector3 worldPoint) {
    if (!IsEmotesEnabled() || !emoteUIManager) return;
    Camera* main = mainCamera();
    TavoEmoteMenuController* menu = emoteUIManager->playerEmoteMenuController.get();
    if (!main || !menu) return;
    TavoEmoteMenu* layout = menu->currentlyDisplayedElement();
    if (!layout || !layout->node().activeInHierarchy()) return;
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    Camera* uiCamera = ui ? ui->uiCamera.get() : nullptr;
    // An overlay canvas draws in screen pixels: its points reach the viewport without a camera.
    Canvas* canvas = layout->GetComponentInParent<Canvas>();
    canvas = canvas ? canvas->rootCanvas() : nullptr;
    const bool overlay = canvas && canvas->renderMode() == CanvasRenderMode::ScreenSpaceOverlay;
    if (!overlay && !uiCamera) return;
    auto toViewport = [&](Vector3 p) {
        if (!overlay) return uiCamera->WorldToViewportPoint(p);
        // Viewport coordinates run from 0 to 1: on a screen 1920 wide, x 480 becomes 0.25. The
        // lower limit of 1 prevents a division by zero.
        const float w = static_cast<float>(std::max(1, Camera::screenWidth()));
        const float h = static_cast<float>(std::max(1, Camera::screenHeight()));
        return Vector3{p.x / w, p.y / h, 0};
    };
    const Bounds uiBounds = menu->GetCurrentlyDisplayedElementUIWorldBounds();
    const Vector3 mn = main->ViewportToWorldPoint(toViewport(uiBounds.min()));
    const Vector3 mx = main->ViewportToWorldPoint(toViewport(uiBounds.max()));
    Bounds box;
    box.center = (mn + mx) * 0.5f;
    Vector3 extents = (mx - mn) * 0.5f;
    // The mapped corners can come out in reverse order, so the half sizes are made positive; with
    // negative ones Contains would miss points inside. Depth is levelled below by giving the point
    // the box's own z, which leaves x and y to decide.
    box.extents = {std::abs(extents.x), std::abs(extents.y), 0};
    worldPoint.z = box.center.z;
    gizmoMainCameraWorldBounds = box;
    gizmoLastTouchStartedMainCameraWorldPoint = worldPoint;
    if (!box.Contains(worldPoint)) DismissEmoteMenu(true);
}

// Only page turns are logged here; a chosen emote is logged by SendEmoteRequest.
void TavoEmoteManager::ReportEmoteButtonClicked(const TavoEmoteButtonConfig& buttonConfig) {
    if (buttonConfig.isNextPageButton) LogWithDealType("EmoteWheelNext");
}

void TavoEmoteManager::ReloadEmoteAssets() {
    if (!emoteUIManager || !emoteUIManager->playerEmoteMenuController) return;
    TavoEmoteMenuController* menu = emoteUIManager->playerEmoteMenuController.get();
    menu->DisplayPage(menu->startingPageIndex, false);
}

// A waiting reply is dropped, but a waiting prompt is brought forward, as
// CancelScheduledShowBanterFtue tries to open it at once. That step comes last so that the UI's
// cancelling does not follow the opening of the bubble.
void TavoEmoteManager::CancelAllAnimations(const Shared<TavoEmoteButtonPage>& pageToDisplay) {
    if (emoteUIManager) emoteUIManager->CancelAllAnimations(pageToDisplay);
    ClearScheduledReplyRequest();
    if (scheduledShowingReplyFtue) CancelScheduledShowBanterFtue();
}

// ---------------------------------------------------------------- catalogue

Shared<TavoEmoteDefinition> TavoEmoteManager::FindEmoteDefinitionById(int emoteId) const {
    // Null when there is no game logic or its options are of another type, which makes
    // TryPlayEmote refuse picture emotes and RebuildEquippedEmotes keep the defaults.
    TavoGameLogic* logic = TavoGameManager::tavoGameLogic();
    auto* options = logic ? dynamic_cast<TavoCustomizationOptions*>(logic->playCustomizationOptions.get()) : nullptr;
    return options ? options->FindEmoteDefinitionById(emoteId) : nullptr;
}

Shared<Sprite> TavoEmoteManager::GetEmoteSprite(int emoteId) const {
    Ref<TavoAssetBundleAssetManager> bundles = TavoAssetBundleAssetManager::instance();
    return bundles
               ? bundles->GetOrCreateSpriteById(emoteId, TavoAssetBundleAssetManager::EMOTES_ASSET_BUNDLE_TYPE, true)
               : nullptr;
}

// One unseen definition is enough, so the search stops at the first. The answer is false while the
// profile screen cannot be viewed.
bool TavoEmoteManager::HasEmoteDefinitionsNeededToBeBadged() const {
    if (!TavoPlayerProfileManager::Static_IsPlayerProfileScreenViewable()) return false;
    TavoGameLogic* logic = TavoGameManager::tavoGameLogic();
    auto* options = logic ? dynamic_cast<TavoCustomizationOptions*>(logic->playCustomizationOptions.get()) : nullptr;
    KivoVisualCustomizationUnlockableRewards* registry = KivoVisualCustomizationUnlockableRewards::GameInstance();
    if (!options || !registry) return false;
    for (const auto& definition : options->GetAllEmoteDefinitions())
        if (registry->DoesDefinitionNeedToBeSeen(definition.get())) return true;
    return false;
}

// ---------------------------------------------------------------- analytics

void TavoEmoteManager::PopulatePlayerData(AnalyticsEvent& dictionary) const {
    dictionary.Set("stat_emotes_used", AnalyticsValue(TotalAmountEmotesUsedAllTime));
}

void TavoEmoteManager::SendImageReactionsSettingChangedEvent(bool newValue) {
    KivoAnalyticsManager::LogEvent(FlurryAndTD, newValue ? "SettingShowReactionsOn" : "SettingShowReactionsOff");
}

void TavoEmoteManager::SendTextReactionsSettingChangedEvent(bool newValue) {
    KivoAnalyticsManager::LogEvent(FlurryAndTD,
                                   newValue ? "SettingShowTextReactionsOn" : "SettingShowTextReactionsOff");
}
