/*
 * Plays emotes and bid texts in the seats' speech bubbles and decides when each one ends. The
 * emote manager advances a game clock every update, reveals bids whose time has come, and passes
 * calls for a seat to the bubbles controller, which repeats them on that seat's bubble in each
 * layout. A bubble runs a timed emote as a tween sequence that plays the exit clip and then
 * switches the node off; a persistent one gets no timers and stays until it is cleared. The fields
 * emoteTweenSequence, isPersistent and isClearingPersistentEmote together say which state a bubble
 * is in, so they must change together.
 */
#include "game/seats/CorvanePlayerBubble.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "game/app/CorvaneGameManager.h"
#include "game/app/CorvaneUserSettings.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneSeatsSupport.h"
#include "game/table/CorvanePlayfieldPositioner.h"
#include "game/ui/CorvaneBiddingPipController.h"
#include "game/ui/CorvaneUIManager.h"
#include "social/emotes/TavoEmoteConfiguration.h"
#include "social/emotes/TavoEmoteMenu.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/views/KivoUIManagerBase.h"

// Registers the authored references, widths and clip. Run state such as isPersistent, outAnimation
// and clearShift is not listed here.
REFLECT(CorvanePlayerBubble) {
    using B = CorvanePlayerBubble;
    r.Field("backgroundImage", &B::backgroundImage);
    r.Field("shrunkBidText", &B::shrunkBidText);
    r.Field("defaultWidth", &B::defaultWidth);
    r.Field("expandedWidth", &B::expandedWidth);
    r.Field("scoreBoxEmoteAnimation", &B::scoreBoxEmoteAnimation);
    r.Field("rectTransform", &B::rectTransform);
}

REFLECT(CorvanePlayerBubblesElement) {
    using E = CorvanePlayerBubblesElement;
    r.Field("bottomPlayerBubblePrefab", &E::bottomPlayerBubblePrefab);
    r.Field("leftPlayerBubblePrefab", &E::leftPlayerBubblePrefab);
    r.Field("topPlayerBubblePrefab", &E::topPlayerBubblePrefab);
    r.Field("rightPlayerBubblePrefab", &E::rightPlayerBubblePrefab);
}

REFLECT(CorvanePlayerBubblesController) {}

REFLECT(CorvaneEmoteManager) {}

namespace {
// Takes the field itself, not a copy, and empties it before the tween ends, so code that runs
// during the removal already finds the field empty. Without a tween manager the tween is ended
// directly. An empty field is left alone, which makes repeated calls harmless.
void RemoveTween(Shared<KivoGenericTweener>& tween) {
    if (!tween) return;
    auto t = std::move(tween);
    tween = {};
    if (auto manager = KivoTweenManager::instance())
        manager->RemoveTweener(t, false, false);
    else
        t->EndTween(false, false);
}

// Changes only the alpha and keeps the graphic's tint. A null graphic is skipped, so callers can
// pass optional pictures and labels unchecked.
void SetAlphaOf(Graphic* graphic, float a) {
    if (!graphic) return;
    Color c = graphic->color();
    c.a = a;
    graphic->setColor(c);
}

// A missing clip counts as zero length, so the timings built from it still add up when a bubble
// has no such clip.
float ClipLengthOf(const Shared<AnimationClip>& clip) { return clip ? std::max(0.0f, clip->length()) : 0.0f; }
}  // namespace

// ---------------------------------------------------------------- CorvaneEmoteRequest

Shared<CorvaneEmoteRequest> CorvaneEmoteRequest::GetDefaultRequest(int emoteId) {
    Ref<TavoEmoteManager> manager = TavoEmoteManager::instance();
    // Without an emote manager the emote is shown for 1.0.
    const float duration = manager ? manager->defaultEmoteShowDuration() : 1.0f;
    // The subtraction spells the lowest int: 2147483648 does not fit a 32-bit int, so the value
    // cannot be written as one negated int literal.
    return MakeShared<CorvaneEmoteRequest>(emoteId, duration, false, true, -2147483647 - 1, nullptr);
}

Shared<CorvaneEmoteRequest> CorvaneEmoteRequest::GetBotRequest(int emoteId) {
    Shared<CorvaneEmoteRequest> request = GetDefaultRequest(emoteId);
    request->WithIsFromBot();
    return request;
}

CorvaneEmoteRequest& CorvaneEmoteRequest::WithAudioOnlyForHumanTeam(const CorvaneTeam& team) {
    // Overwrites the flag in both directions: a human team turns the sound on, any other team
    // turns it off.
    playDefaultSound = team.isHumanTeam();
    return *this;
}

CorvaneEmoteRequest& CorvaneEmoteRequest::WithAudioOnlyForHumanTeam(int seat) {
    CorvaneGameLogic* logic = corvane_seats::GameLogic();
    CorvanePlayer* player = logic ? logic->GetPlayer(seat, false) : nullptr;
    // The player holds its team weakly, so it is locked before use. If the game logic, the player
    // or the team is absent, playDefaultSound keeps the value it had.
    if (Shared<CorvaneTeam> team = player ? player->team.lock() : nullptr) return WithAudioOnlyForHumanTeam(*team);
    return *this;
}

// ---------------------------------------------------------------- CorvanePlayerBubble

void CorvanePlayerBubble::OnCreated() {
    // A player that is already assigned wins; the node's own ClipPlayer is only the fallback.
    if (!emoteAnimation) emoteAnimation = Ref<ClipPlayer>(GetComponent<ClipPlayer>());
}

void CorvanePlayerBubble::OnDestroyed() {
    TavoPlayerBubble::OnDestroyed();
    // The tween's callback works on this bubble, so a pending animated clear must not outlive it.
    RemoveTween(outAnimation);
}

void CorvanePlayerBubble::DeactivateBubble() {
    node().SetActive(false);
    shouldBeShowing = false;
}

void CorvanePlayerBubble::PlayQueuedEmote() {
    TavoPlayerBubble::PlayQueuedEmote();
    // The shrunk bid text belongs to an earlier bid and would otherwise stay visible beside the
    // new content.
    if (shrunkBidText) shrunkBidText->node().SetActive(false);
}

// Shows the pending request's picture. It stops the current emote, looks up the sprite, starts the
// entry clip and, for a timed emote, lays out the exit on a new tween sequence. Nothing is shown
// if there is no request, no picture to draw in, or the picture has no sprite yet.
void CorvanePlayerBubble::PlayQueuedGameSpecificEmote() {
    CancelCurrentEmote(false);
    if (!pendingEmoteRequest || !emoteImage || !emoteImage->sprite()) return;
    // This copy keeps the request alive after pendingEmoteRequest is emptied below.
    Shared<TavoEmoteRequest> request = pendingEmoteRequest;
    // Null for a plain TavoEmoteRequest, which is then treated as timed and not from a score box.
    auto* corvane = dynamic_cast<CorvaneEmoteRequest*>(request.get());
    Ref<TavoEmoteManager> manager = TavoEmoteManager::instance();
    Shared<Sprite> sprite = manager ? manager->GetEmoteSprite(request->emoteId) : Shared<Sprite>{};
    if (!sprite) {
        // An unknown emote leaves the picture as it was, so the seat can still show the next one.
        pendingEmoteRequest = {};
        // The field was emptied first, so a request queued from inside this callback is not wiped
        // afterwards.
        request->emoteFinishedShowingCallback();
        return;
    }
    emoteImage->setSprite(sprite);
    const bool persistent = corvane && corvane->persistent;
    isPersistent = persistent;
    // The score box clip is used only if the request asks for it and the bubble has one; otherwise
    // the ordinary entry clip plays.
    const Shared<AnimationClip>& entry =
        corvane && corvane->isScoreBoxEmote && scoreBoxEmoteAnimation ? scoreBoxEmoteAnimation : inAnim;

    node().SetActive(true);
    emoteImage->node().SetActive(true);
    // Picture and text share the bubble, so the text is switched off while an emote shows.
    if (emoteText) emoteText->node().SetActive(false);
    shouldBeShowing = true;
    emoteTweenSequence = MakeShared<KivoTweenSequenceController>();
    QueueClip(entry);

    // Only timed emotes get an exit, a completion callback and the default sound. A persistent one
    // starts an empty sequence, whose presence is what IsShowingPersistentEmote looks for.
    if (!persistent) {
        // Both timers count from the start of the sequence. With an entry clip of 0.25, a duration
        // of 2 and an exit clip of 0.5, the exit is queued at 2.25 and the bubble closes at 2.75.
        const float shown = ClipLengthOf(entry) + request->duration;
        emoteTweenSequence->AddTweener(
            MakeShared<KivoGenericTweener>(shown, Delegate<void()>(this, [this] { QueueClip(outAnim); })));
        // Closes the bubble only once the exit clip has had its full length; closing at the first
        // timer would cut the clip off.
        emoteTweenSequence->AddTweener(
            MakeShared<KivoGenericTweener>(shown + ClipLengthOf(outAnim), Delegate<void()>(this, [this] {
                                               node().SetActive(false);
                                               ReleaseEndedTweenSequence();
                                               shouldBeShowing = false;
                                           })));
        if (!request->emoteFinishedShowingCallback.empty())
            emoteTweenSequence->onSequenceCompleted = KivoTweenSequenceController::SequenceCallback::Unowned(
                [request](bool, bool) { request->emoteFinishedShowingCallback(); });
        // Asked for before the sequence starts, so the sound goes with the entry and not with the
        // exit.
        if (request->playDefaultSound) PlayDefaultSoundForEmote(request->emoteId);
    }
    // Keep the sequence alive while it runs: its last tweener may clear the field.
    Shared<KivoTweenSequenceController> sequence = emoteTweenSequence;
    sequence->StartSequence();
    // Emptied only after the start, once the sequence and its callbacks hold what they need of the
    // request.
    pendingEmoteRequest = {};
}

// All three parts matter. isPersistent alone can be left over from an emote that has ended, so a
// live sequence is required too. While a clear is running the answer is false, which keeps
// CancelCurrentEmote from entering ClearPersistentEmote again.
bool CorvanePlayerBubble::IsShowingPersistentEmote() const {
    return emoteTweenSequence && isPersistent && !isClearingPersistentEmote;
}

// A persistent emote goes through its own immediate clear, and the undo flag is not passed on.
// Anything else, including a persistent emote whose animated clear is still waiting, takes the
// base path.
void CorvanePlayerBubble::CancelCurrentEmote(bool isUndoCancel) {
    if (IsShowingPersistentEmote()) {
        ClearPersistentEmote(false, false);
        return;
    }
    // Lowering the flag also calls off a waiting animated clear: its timer checks the flag and
    // does nothing when it is down.
    isClearingPersistentEmote = false;
    TavoPlayerBubble::CancelCurrentEmote(isUndoCancel);
}

void CorvanePlayerBubble::ShowBidText(const std::string& text) {
    if (shrunkBidText) shrunkBidText->node().SetActive(false);
    ShowText(text);
}

// Ends a persistent emote, either at once or after its exit clip. Does nothing if no persistent
// emote is showing or one is already being cleared, unless cancelEmoteImmediately resets that
// state first.
void CorvanePlayerBubble::ClearPersistentEmote(bool animate, bool cancelEmoteImmediately) {
    if (cancelEmoteImmediately) {
        // Dropping the request means finish will not run its callback. Lowering the flag lets a
        // clear that is already waiting be started anew instead of stopping at the check below.
        pendingEmoteRequest = {};
        isClearingPersistentEmote = false;
    }
    if (!IsShowingPersistentEmote()) return;
    isClearingPersistentEmote = true;
    auto finish = [this] {
        // Moved out before the call, so the callback runs once at most and may queue a new request
        // without losing it.
        Shared<TavoEmoteRequest> request = std::move(pendingEmoteRequest);
        pendingEmoteRequest = {};
        if (!request) return;
        try {
            request->emoteFinishedShowingCallback();
        } catch (const std::exception& e) {
            // Logged and not passed on, so the callers still reach the line that lowers
            // isClearingPersistentEmote.
            KivoLogger::LogException(e);
        }
    };
    // Without a clip player there is nothing to animate, so an animated clear falls through to the
    // immediate one.
    if (animate && emoteAnimation) {
        float wait = ClipLengthOf(outAnim);
        if (emoteAnimation->isPlaying()) {
            // Either clip may have brought the emote in, so both are checked. The exit is queued
            // behind whatever remains of it: with an exit of 0.5 and an entry of 1.0 that stands
            // at 0.4, the wait is 0.5 + 0.6 = 1.1.
            for (const Shared<AnimationClip>* clip : {&inAnim, &scoreBoxEmoteAnimation}) {
                if (!*clip) continue;
                if (ClipState* state = emoteAnimation->state((*clip)->name()); state && state->enabled)
                    wait += std::max(0.0f, state->length() - state->time);
            }
        }
        QueueClip(outAnim);
        // A restarted clear replaces the earlier timer; two timers would finish the clear twice.
        RemoveTween(outAnimation);
        outAnimation = MakeShared<KivoGenericTweener>(wait, Delegate<void()>(this, [this, finish] {
                                                          outAnimation = {};
                                                          // The flag is down if the emote was cancelled during
                                                          // the wait; what the bubble shows by now must then
                                                          // be left alone.
                                                          if (!isClearingPersistentEmote) return;
                                                          // The raised flag makes IsShowingPersistentEmote
                                                          // false, so this reaches the base cancel and does
                                                          // not come back here.
                                                          CancelCurrentEmote(false);
                                                          finish();
                                                          isClearingPersistentEmote = false;
                                                      }));
        outAnimation->Start();
        return;
    }
    // The plain clear keeps the request until its callback ran.
    Shared<TavoEmoteRequest> request = pendingEmoteRequest;
    isClearingPersistentEmote = true;
    TavoPlayerBubble::CancelCurrentEmote(false);
    // finish reads the field, so the request goes back there for the moment; finish empties it
    // again.
    pendingEmoteRequest = request;
    finish();
    isClearingPersistentEmote = false;
}

// Closes the bubble whatever it shows, at once or after the exit clip. Animation needs both the
// clip and a clip player; if either is missing the bubble closes immediately.
void CorvanePlayerBubble::Hide(bool animate) {
    auto plain = [this] {
        ResetPlayerBubble();
        node().SetActive(false);
        // Ended, not just let go: its timers would close whatever the seat shows next, and its
        // request's callback would never run.
        if (Shared<KivoTweenSequenceController> sequence = std::move(emoteTweenSequence)) {
            // The field is emptied before the cancel, so callbacks run by the cancel see no
            // sequence in progress.
            emoteTweenSequence = {};
            sequence->CancelSequence(false, false);
        }
        shouldBeShowing = false;
    };
    if (animate && outAnim && emoteAnimation) {
        // The clip is played by name, so the player must know it first. It is added only once.
        if (!emoteAnimation->state(outAnim->name())) emoteAnimation->AddClip(outAnim);
        emoteAnimation->Play(outAnim->name());
        auto delay = MakeShared<KivoGenericTweener>(ClipLengthOf(outAnim), Delegate<void()>(this, plain));
        delay->Start();
        return;
    }
    plain();
}

// Undoes SetExpandedWidth and makes picture and text transparent. It neither deactivates the node
// nor stops the running sequence; Hide does both around it.
void CorvanePlayerBubble::ResetPlayerBubble() {
    RectTransform* rect = rectTransform ? rectTransform.get() : node().transformAs<RectTransform>();
    // Only the width is replaced; the height keeps its current value.
    if (rect) rect->setSizeDelta({defaultWidth, rect->sizeDelta().y});
    SetAlphaOf(emoteImage.get(), 0);
    SetAlphaOf(emoteText.get(), 0);
}

void CorvanePlayerBubble::SetExpandedWidth() {
    RectTransform* rect = rectTransform ? rectTransform.get() : node().transformAs<RectTransform>();
    if (rect) rect->setSizeDelta({expandedWidth, rect->sizeDelta().y});
}

Image* CorvanePlayerBubble::GetBubbleBackgroundImage() const { return backgroundImage.get(); }
Label* CorvanePlayerBubble::GetEmoteText() const { return emoteText.get(); }

// ---------------------------------------------------------------- CorvanePlayerBubblesElement

void CorvanePlayerBubblesElement::Init() {
    // The order is the seat order: 0 bottom, 1 left, 2 top, 3 right. The accessors in the header
    // rely on it.
    const Shared<Template>* templates[4] = {&bottomPlayerBubblePrefab, &leftPlayerBubblePrefab, &topPlayerBubblePrefab,
                                            &rightPlayerBubblePrefab};
    // All four slots exist from the start, so a missing template leaves its own slot empty and
    // does not shift the seats after it.
    playerBubbles.assign(4, {});
    for (int seat = 0; seat < 4; ++seat) {
        if (!*templates[seat]) continue;
        Node* copy = Instantiate(*templates[seat], &node());
        if (auto* bubble = copy ? copy->GetComponent<CorvanePlayerBubble>() : nullptr)
            playerBubbles[static_cast<size_t>(seat)] = Ref<TavoPlayerBubble>(bubble);
    }
    HideAllBubbles();
}

// ---------------------------------------------------------------- CorvanePlayerBubblesController

std::vector<CorvanePlayerBubble*> CorvanePlayerBubblesController::GetCorvaneBubblesOfSeat(int seat) const {
    std::vector<CorvanePlayerBubble*> list;
    // Bubbles of another type are left out, so the callers can use every entry without a null
    // check.
    for (TavoPlayerBubble* bubble : GetBubblesAssociatedWithPlayerIndex(seat))
        if (auto* b = dynamic_cast<CorvanePlayerBubble*>(bubble)) list.push_back(b);
    return list;
}

// Null if the seat has no bubble in the active layout or the bubble is of another type.
CorvanePlayerBubble* CorvanePlayerBubblesController::GetActiveBubble(int seat) const {
    return dynamic_cast<CorvanePlayerBubble*>(GetActiveLayoutBubbleOfSpecificPlayer(seat));
}

void CorvanePlayerBubblesController::HidePlayerBubble(int seat, bool animate) {
    for (auto* b : GetCorvaneBubblesOfSeat(seat)) b->Hide(animate);
}
void CorvanePlayerBubblesController::ResetPlayerBubble(int seat) {
    for (auto* b : GetCorvaneBubblesOfSeat(seat)) b->ResetPlayerBubble();
}
void CorvanePlayerBubblesController::ClearPersistentEmote(int seat, bool animate, bool cancelEmoteImmediately) {
    for (auto* b : GetCorvaneBubblesOfSeat(seat)) b->ClearPersistentEmote(animate, cancelEmoteImmediately);
}

// ---------------------------------------------------------------- CorvaneEmoteUIManager

TavoPlayerBubblesController* CorvaneEmoteUIManager::GetOrCreatePlayerBubblesController() {
    // The table's UI manager already made the seats' bubbles with the other seat views.
    if (!playerBubblesController)
        if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance(); ui && ui->playerBubblesController)
            playerBubblesController = Ref<TavoPlayerBubblesController>(ui->playerBubblesController.get());
    // Called after the field is filled, so the base sees the table's controller. If the table has
    // none, the base decides what to return.
    return TavoEmoteUIManager::GetOrCreatePlayerBubblesController();
}

TavoEmoteMenuController* CorvaneEmoteUIManager::GetOrCreateEmoteMenuController() {
    if (playerEmoteMenuController) return playerEmoteMenuController.get();
    const TavoEmoteLazyLoadingDefinitions* defs = GetPrefabDefinitions();
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    // Null is returned without being remembered, so a later call tries again once the definitions
    // and the UI manager are there.
    if (!defs || !ui || !defs->emoteMenuController) return nullptr;
    Node* parent = ui->backgroundUIGroup ? &ui->backgroundUIGroup->node() : nullptr;
    playerEmoteMenuController = Ref<TavoEmoteMenuController>(
        ui->InstantiateMultiLayoutUI<TavoEmoteMenuController>(defs->emoteMenuController, parent));
    return playerEmoteMenuController.get();
}

// ---------------------------------------------------------------- CorvaneEmoteManager

namespace {
Ref<CorvaneEmoteManager> g_emoteManager;
}

CorvaneEmoteManager* CorvaneEmoteManager::gameInstance() { return g_emoteManager.get(); }

CorvaneEmoteManager::CorvaneEmoteManager() {}

void CorvaneEmoteManager::OnCreated() {
    TavoEmoteManager::OnCreated();
    // The latest manager created becomes the one gameInstance returns; until then it returns null.
    g_emoteManager = Ref<CorvaneEmoteManager>(this);
}

void CorvaneEmoteManager::OnDestroyed() {
    // Checked because a newer manager may have registered already, and the old one's destruction
    // must not clear it.
    if (g_emoteManager.get() == this) g_emoteManager = {};
}

bool CorvaneEmoteManager::AreImageEmotesAvailableBySetting() const {
    CorvaneGameManager* game = CorvaneGameManager::AsGM();
    // The base rule and the player's setting must both allow it. Without a game manager the base
    // rule alone decides.
    return TavoEmoteManager::AreImageEmotesAvailableBySetting() && (!game || game->gameSettings().emotesEnabled);
}

std::unique_ptr<TavoEmoteUIManager> CorvaneEmoteManager::CreateEmoteUIManager() {
    return std::make_unique<CorvaneEmoteUIManager>();
}

std::vector<Button*> CorvaneEmoteManager::GetOpenEmoteMenuButtons() {
    // Every layout's seat display, so that the menu still opens after the device turns.
    std::vector<Button*> buttons;
    if (CorvanePlayerHUDController* huds = CorvanePlayerHUDController::gameInstance())
        for (CorvanePlayerHUD* hud : huds->GetHUDsByIndex(0))
            if (hud && hud->emoteMenuButton) buttons.push_back(hud->emoteMenuButton.get());
    return buttons;
}

Vector3 CorvaneEmoteManager::GetAppUserEmoteMenuPosition() {
    CorvanePlayerHUDController* huds = CorvanePlayerHUDController::gameInstance();
    CorvanePlayerHUD* hud = huds ? huds->GetActiveHUDByIndex(0) : nullptr;
    // Uses the active layout's display only. With no such display the zero vector is returned, so
    // a caller cannot tell a missing display from one at the origin.
    return hud ? hud->node().transform().position() : Vector3{};
}

void CorvaneEmoteManager::OnOpenEmoteMenu() {
    TavoEmoteManager::OnOpenEmoteMenu();
    // Seat 0's bid pips give way while the menu is open; OnCloseEmoteMenu brings them back, so the
    // two must stay a pair.
    if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance(); ui && ui->playerBidPipsController)
        ui->playerBidPipsController->UpdatePipContainerVisibilityForPlayer(0, false);
}

void CorvaneEmoteManager::OnCloseEmoteMenu() {
    TavoEmoteManager::OnCloseEmoteMenu();
    if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance(); ui && ui->playerBidPipsController)
        ui->playerBidPipsController->UpdatePipContainerVisibilityForPlayer(0, true);
}

// Wires the manager to the table's views. The base runs first and the controller is fetched after
// it, because the bubbles registered next come from that controller.
void CorvaneEmoteManager::DoFirstUpdate() {
    TavoEmoteManager::DoFirstUpdate();
    if (emoteUIManager && emoteUIManager->playerBubblesController)
        playerBubblesController = Ref<CorvanePlayerBubblesController>(
            dynamic_cast<CorvanePlayerBubblesController*>(emoteUIManager->playerBubblesController.get()));
    if (playerBubblesController)
        for (TavoPlayerBubble* bubble : playerBubblesController->GetBubblesAssociatedWithPlayerIndex(0))
            AddMutuallyExclusiveUIElement(bubble);
    // The seat displays are looked up one frame later, not in this update.
    if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
        timers->StartFrameTimer(1,
                                {this, [this](KivoTimerBase&) {
                                     // The user's seat displays give way to the open menu and carry the dot
                                     // that says emotes can be sent.
                                     if (CorvanePlayerHUDController* huds = CorvanePlayerHUDController::gameInstance())
                                         for (CorvanePlayerHUD* hud : huds->GetHUDsByIndex(0)) {
                                             if (!hud) continue;
                                             AddMutuallyExclusiveUIElement(hud);
                                             if (Image* dot = hud->GetEmoteMenuBubbleIndicator())
                                                 emoteMenuIndicators.emplace_back(dot);
                                         }
                                     // Runs after the loop so that the dots just collected are
                                     // included.
                                     UpdateEmoteMenuIndicators(false);
                                 }});
    // Creates an empty entry for each seat, and drops any bid scheduled before this first update.
    for (int seat = 0; seat < 4; ++seat) playerBidRequestMap[seat].reset();
}

void CorvaneEmoteManager::DoUpdate(KivoTimeVals timeVals) {
    TavoEmoteManager::DoUpdate(timeVals);
    // Advanced before the check, so a bid that falls due in this frame is shown in this frame.
    gameTimeSinceStartOfGame += timeVals.deltaGameTime();
    TryShowScheduledBidText();
}

void CorvaneEmoteManager::MakeBidBubbleTextRequest(int playerIndex, const std::string& text, bool expandWidth,
                                                   float delay) {
    // Widens the active layout's bubble now, not when the text appears. It stays wide until
    // ResetPlayerBubble.
    if (expandWidth && playerBubblesController)
        if (CorvanePlayerBubble* bubble = playerBubblesController->GetActiveBubble(playerIndex))
            bubble->SetExpandedWidth();
    // Each seat holds one pending bid, so a new one replaces an unrevealed one. At a clock of 12.0
    // a delay of 0.5 gives a reveal time of 12.5.
    playerBidRequestMap[playerIndex] = BidBubbleTextRequest{text, gameTimeSinceStartOfGame + delay};
}

// Reveals the pending bids that are due, or all of them if ignoreTime is set, and then empties
// their entries.
void CorvaneEmoteManager::ShowDueBids(bool ignoreTime) {
    std::vector<int> shown;
    for (auto& [seat, request] : playerBidRequestMap) {
        if (!request) continue;
        // The comparison is strict: a bid set for 12.5 waits at 12.4 and shows at exactly 12.5.
        if (!ignoreTime && gameTimeSinceStartOfGame < request->gameTimeToReveal) continue;
        if (playerBubblesController) {
            // The seat's current emote ends first, so that its timers do not close the bubble
            // under the bid text.
            playerBubblesController->CancelCurrentEmote(seat, false);
            for (CorvanePlayerBubble* b : playerBubblesController->GetCorvaneBubblesOfSeat(seat))
                b->ShowBidText(request->bidText);
        }
        shown.push_back(seat);
    }
    // Emptied only after the loop, because the loop holds references into these entries while it
    // shows the text.
    for (int seat : shown) playerBidRequestMap[seat].reset();
    // A bid shown beside the user's bidding panel or a box near its seat moves clear of it.
    if (!shown.empty()) CorvanePlayfieldPositionerBase::KeepTableBubblesClear();
}

void CorvaneEmoteManager::TryShowScheduledBidText() { ShowDueBids(false); }
void CorvaneEmoteManager::ImmediatelyShowAllScheduledBids() { ShowDueBids(true); }

void CorvaneEmoteManager::ClearAllScheduledBids() {
    // Keeps the seats' keys and empties only their values. Bids already on screen stay there.
    for (auto& entry : playerBidRequestMap) entry.second.reset();
}

void CorvaneEmoteManager::HideAllPlayerBubbles(bool animate) {
    if (!playerBubblesController) return;
    for (int seat = 0; seat < 4; ++seat) playerBubblesController->HidePlayerBubble(seat, animate);
}

void CorvaneEmoteManager::ResetAllPlayerBubbles() {
    if (!playerBubblesController) return;
    for (int seat = 0; seat < 4; ++seat) playerBubblesController->ResetPlayerBubble(seat);
}

void CorvaneEmoteManager::ClearPersistentEmote(int playerIndex, bool animate, bool cancelEmoteImmediately) {
    if (playerBubblesController)
        playerBubblesController->ClearPersistentEmote(playerIndex, animate, cancelEmoteImmediately);
}

bool CorvaneEmoteManager::TryPlayEmote(int playerIndex, const Shared<TavoEmoteRequest>& request) {
    CorvaneGameLogic* logic = corvane_seats::GameLogic();
    // Refused before the base sees the request, so the request has no effect at all and false
    // tells the caller so. Without game logic there is no veto.
    if (logic && logic->IsInBidCombiningAnimation()) return false;
    return TavoEmoteManager::TryPlayEmote(playerIndex, request);
}
