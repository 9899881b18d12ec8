/*
 * Shows emotes, banter lines and bid texts in the seats' bubbles. A request enters through
 * TavoPlayerBubblesController, goes to the displayed layout's element and from there to the seat's
 * bubble, which holds it for one frame and then plays it as a tween sequence: in clip, shown time,
 * out clip, hide. A held emoteTweenSequence means that the bubble is busy, pendingEmoteRequest is
 * the request waiting for its frame, and shouldBeShowing remembers visibility while the emote menu
 * covers the bubble. Playing touches one layout, but cancelling and hiding go to all of them.
 */
#include "social/emotes/TavoPlayerBubble.h"

#include <algorithm>
#include <typeinfo>

#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/Utf8.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutElement.h"
#include "social/emotes/TavoEmoteAudioHooks.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/TavoEmoteRequest.h"
#include "social/emotes/TavoEmoteTextBanterConfiguration.h"
#include "social/emotes/TavoEmoteUIManager.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "util/audio/KivoAudioManager.h"

REFLECT(TavoPlayerBubble) {
    r.RequireTransform<RectTransform>();
    using B = TavoPlayerBubble;
    r.Field("emoteImage", &B::emoteImage);
    r.Field("emoteText", &B::emoteText);
    r.Field("inAnim", &B::inAnim);
    r.Field("outAnim", &B::outAnim);
    r.Field("emoteAnimation", &B::emoteAnimation);
    r.Field("textEmoteMultilineComponent", &B::textEmoteMultilineComponent);
}

REFLECT(TavoPlayerBubblesElement) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("_layoutType", &TavoPlayerBubblesElement::_layoutType);
}

REFLECT(TavoPlayerBubblesController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &TavoPlayerBubblesController::layoutPrefabs);
}

namespace {
// Null stands for an app without banter, so callers must test the result. The support check comes
// before the manager is used.
TavoEmoteTextBanterConfiguration* SupportedBanter() {
    if (!TavoEmoteManager::Static_IsBanterSupportedByApp()) return nullptr;
    return TavoEmoteManager::instance()->banterConfiguration();
}

// Keeps an exception thrown by a caller's function from ending the loop over the layouts, so the
// remaining ones are still positioned. It catches what derives from std::exception; other thrown
// types pass through.
template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
}
}  // namespace

// ---------------------------------------------------------------- TavoPlayerBubble

void TavoPlayerBubble::OnEmoteMenuShown() { node().SetActive(false); }

// Hiding for the menu leaves shouldBeShowing and the running sequence alone. An emote still
// running comes back here, while one whose hide step ran in the meantime has cleared the flag and
// stays hidden.
void TavoPlayerBubble::OnEmoteMenuHid() {
    if (shouldBeShowing) node().SetActive(true);
}

// A missing clip counts as zero seconds, so a bubble without in or out animation keeps valid
// timings.
float TavoPlayerBubble::ClipLength(const Shared<AnimationClip>& clip) {
    return clip ? std::max(0.0f, clip->length()) : 0.0f;
}

void TavoPlayerBubble::QueueClip(const Shared<AnimationClip>& clip) {
    if (!clip || !emoteAnimation) return;
    // A clip is added under its name the first time it is used, since PlayQueued finds it by that
    // name.
    if (!emoteAnimation->state(clip->name())) emoteAnimation->AddClip(clip);
    emoteAnimation->PlayQueued(clip->name(), QueueMode::CompleteOthers);
}

// The handle leaves the member before Stop is called, so the bubble no longer refers to a timer
// that is being stopped.
void TavoPlayerBubble::StopFrameTimer() {
    if (auto timer = std::move(showEmoteNextFrameTimer)) timer->Stop();
    showEmoteNextFrameTimer = {};
}

bool TavoPlayerBubble::IsAnimationPlaying() const { return emoteTweenSequence && emoteTweenSequence->isPlaying(); }

float TavoPlayerBubble::GetInAndOutAnimationTime() const { return ClipLength(inAnim) + ClipLength(outAnim); }

// True means accepted, not shown: the emote starts a frame later and may still be dropped there
// for want of text or a sprite. A bubble with a running sequence refuses whatever the priority.
// Text requests need a nonzero emoteId as well, even though lineId chooses their text.
bool TavoPlayerBubble::TryPlayEmote(const Shared<TavoEmoteRequest>& request) {
    if (!request) {
        KivoLogger::LogError("Emote Request provided was null!");
        return false;
    }
    if (request->emoteId == 0 || emoteTweenSequence) return false;
    if (pendingEmoteRequest) {
        // The one waiting is dropped without its callbacks: it never showed.
        if (request->priority <= pendingEmoteRequest->priority) return false;
        // A waiting request gives way to a strictly higher priority: with 1 waiting, another 1 is
        // refused and a 2 takes its place. The old timer must stop, or it would play the new
        // request before its own frame.
        StopFrameTimer();
    }
    pendingEmoteRequest = request;
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    if (!timers) return true;
    showEmoteNextFrameTimer = timers->StartFrameTimer(1, {this, [this](KivoTimerBase&) {
                                                              // The timer has fired, so its handle is dropped
                                                              // before anything below can queue or stop another.
                                                              showEmoteNextFrameTimer = {};
                                                              if (!pendingEmoteRequest) return;
                                                              const TavoEmoteRequest& pending = *pendingEmoteRequest;
                                                              // Compares the exact dynamic type, so a request of
                                                              // any derived class goes to the game-specific
                                                              // method. The comparison needs a reference to the
                                                              // object; the pointer's type would tell nothing
                                                              // about the derived class.
                                                              if (typeid(pending) == typeid(TavoEmoteRequest))
                                                                  PlayQueuedEmote();
                                                              else
                                                                  PlayQueuedGameSpecificEmote();
                                                          }});
    return true;
}

void TavoPlayerBubble::UpdateMultilineComponent(const std::string& text, int maxChars) {
    if (!textEmoteMultilineComponent) return;
    // Counts characters and not bytes, so accented letters do not switch the component on too
    // early. With a limit of 20, a text of 20 leaves it off and one of 21 turns it on.
    textEmoteMultilineComponent->setEnabled(static_cast<int64_t>(Utf8::Length(text)) > maxChars);
}

// Clears the bubble, fills in the text or the picture and starts the timed sequence.
// CancelCurrentEmote leaves pendingEmoteRequest alone, which is why it can run before the request
// is read.
void TavoPlayerBubble::PlayQueuedEmote() {
    CancelCurrentEmote(false);
    Shared<TavoEmoteRequest> request = pendingEmoteRequest;
    if (!request) return;
    // Ends a request that cannot be shown. The finished callbacks still run, so that whoever waits
    // for them goes on. The pending slot is emptied first, since a callback may queue another
    // request on this bubble and would otherwise be measured against the dropped one's priority.
    auto drop = [this, &request] {
        pendingEmoteRequest = {};
        request->emoteFinishedShowingCallback();
    };

    if (request->IsTextBanterEmote()) {
        std::string text;
        // Text already formatted on the request wins over the lookup by line id. Without banter
        // support the text stays empty and the request is dropped below.
        if (TavoEmoteTextBanterConfiguration* banter = SupportedBanter()) {
            if (!request->formattedEmoteText.empty())
                text = request->formattedEmoteText;
            else
                banter->TryGetStringForLineId(request->lineId, text);
            UpdateMultilineComponent(text, banter->maxCharsDisplayableInOneLine);
        }
        if (text.empty()) return drop();
        if (emoteImage) emoteImage->node().SetActive(false);
        if (emoteText) {
            emoteText->setText(text);
            emoteText->node().SetActive(true);
        }
    } else {
        Ref<TavoEmoteManager> manager = TavoEmoteManager::instance();
        Shared<Sprite> sprite = manager ? manager->GetEmoteSprite(request->emoteId) : nullptr;
        // The sprite is checked before any node is changed, so a dropped picture leaves the bubble
        // hidden as CancelCurrentEmote left it.
        if (!sprite || !emoteImage) return drop();
        emoteImage->setSprite(sprite);
        emoteImage->node().SetActive(true);
        if (emoteText) emoteText->node().SetActive(false);
    }

    node().SetActive(true);
    shouldBeShowing = true;
    auto sequence = MakeShared<KivoTweenSequenceController>();
    // From here on TryPlayEmote refuses new requests, until the sequence is released at its end or
    // cancelled.
    emoteTweenSequence = sequence;
    QueueClip(inAnim);
    // The request's duration excludes both clips. With clips of 0.25 s and a duration of 2, the
    // out clip is queued at 0.25 + 2 = 2.25 s and the bubble hides at 2.25 + 0.25 = 2.5 s.
    const float shown = ClipLength(inAnim) + request->duration;
    sequence->AddTweener(MakeShared<KivoGenericTweener>(shown, Delegate<void()>(this, [this] { QueueClip(outAnim); })));
    auto hide = MakeShared<KivoGenericTweener>(shown + ClipLength(outAnim), Delegate<void()>(this, [this] {
                                                   node().SetActive(false);
                                                   // Frees the bubble for the next request. The
                                                   // sequence is parked and not destroyed, because this
                                                   // step is run by that very sequence.
                                                   ReleaseEndedTweenSequence();
                                                   shouldBeShowing = false;
                                               }));
    if (!request->emoteFinishedShowingCallback.empty()) {
        // Runs whether the emote ends or is cancelled, so waiting callers are always released.
        sequence->onSequenceCompleted = KivoTweenSequenceController::SequenceCallback::Unowned(
            [request](bool, bool) { request->emoteFinishedShowingCallback(); });
    }
    // The lambda holds its own reference to the request, which therefore outlives the clearing of
    // pendingEmoteRequest below.
    if (!request->emoteStartedShowingCallback.empty())
        sequence->onSequenceStarted.Add(
            Delegate<void()>::Unowned([request] { request->emoteStartedShowingCallback(); }));
    sequence->AddTweener(hide);
    // Started last, once both tweeners and the callbacks are attached, so that the started
    // callback is not missed.
    sequence->StartSequence();
    if (request->playDefaultSound) PlayDefaultSoundForEmote(request->emoteId);
    pendingEmoteRequest = {};
}

// A hook array for the emote takes precedence over a single hook. An array that exists but is
// empty plays nothing and does not fall back to the single hook.
void TavoPlayerBubble::PlayDefaultSoundForEmote(int emoteId) {
    Shared<TavoEmoteAudioHooks> hooks = TavoEmoteAudioHooks::Find();
    if (!hooks) {
        KivoLogger::LogError("Emotes | audio hooks are not defined.");
        return;
    }
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    if (!audio) return;
    if (std::vector<KivoAudioHook>* list = hooks->GetHookArray(emoteId)) {
        if (!list->empty()) audio->PlayNextRandomAudioHook(*list, true);
        return;
    }
    if (KivoAudioHook* hook = hooks->GetHook(emoteId)) audio->PlayAudioHook(hook);
}

// The member is emptied before the cancel, because cancelling runs the request's finished
// callback. If that callback queues a new emote here, the bubble already counts as free, and the
// one-frame wait keeps the hiding below from touching the new emote.
void TavoPlayerBubble::CancelCurrentEmote(bool isUndoCancel) {
    if (auto sequence = std::move(emoteTweenSequence)) {
        emoteTweenSequence = {};
        sequence->CancelSequence(isUndoCancel, false, false);
    }
    if (emoteAnimation) emoteAnimation->Stop();
    node().SetActive(false);
    shouldBeShowing = false;
}

// Shows text without a sequence or a timer, so it stays until something hides it. The bubble does
// not count as busy, and a later emote is accepted and takes its place.
void TavoPlayerBubble::ShowText(const std::string& text) {
    if (emoteText) emoteText->setText(text);
    node().SetActive(true);
    if (emoteImage) emoteImage->node().SetActive(false);
    TavoEmoteTextBanterConfiguration* banter = SupportedBanter();
    // Without banter there is no limit to compare with, so the largest int keeps the multiline
    // component off.
    UpdateMultilineComponent(text, banter ? banter->maxCharsDisplayableInOneLine : 2147483647);
    if (emoteText) emoteText->node().SetActive(true);
    QueueClip(inAnim);
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        game->ResetFrameRateLimiterTimer(ClipLength(inAnim));
    shouldBeShowing = true;
}

void TavoPlayerBubble::ReleaseEndedTweenSequence() {
    // Held until the next sequence ends and replaces it, well after the callbacks of this one have
    // returned.
    endedTweenSequence_ = std::move(emoteTweenSequence);
    emoteTweenSequence = {};
}

void TavoPlayerBubble::Hide() {
    CancelCurrentEmote(false);
    node().SetActive(false);
    shouldBeShowing = false;
}

void TavoPlayerBubble::OnDestroyed() {
    // Cancelling first lets waiting callers hear of the end even when the bubble goes away. The
    // timer is stopped afterwards, which also covers a request queued by one of those callbacks.
    if (auto sequence = std::move(emoteTweenSequence)) {
        emoteTweenSequence = {};
        sequence->CancelSequence(false, false, false);
    }
    StopFrameTimer();
}

// ---------------------------------------------------------------- TavoPlayerBubblesElement

TavoPlayerBubble* TavoPlayerBubblesElement::GetBubble(int seat) const {
    // A seat out of range gives null, as does an empty slot. The element's methods turn that into
    // false, zero or no action, so callers need not check the seat.
    if (seat < 0 || seat >= static_cast<int>(playerBubbles.size())) return nullptr;
    return playerBubbles[static_cast<size_t>(seat)].get();
}

bool TavoPlayerBubblesElement::TryPlayEmote(int seat, const Shared<TavoEmoteRequest>& request) {
    TavoPlayerBubble* bubble = GetBubble(seat);
    return bubble && bubble->TryPlayEmote(request);
}

void TavoPlayerBubblesElement::CancelCurrentEmote(int seat, bool isUndoCancel) {
    if (TavoPlayerBubble* bubble = GetBubble(seat)) bubble->CancelCurrentEmote(isUndoCancel);
}

void TavoPlayerBubblesElement::ShowText(int seat, const std::string& text) {
    if (TavoPlayerBubble* bubble = GetBubble(seat)) bubble->ShowText(text);
}

void TavoPlayerBubblesElement::Hide(int seat) {
    if (TavoPlayerBubble* bubble = GetBubble(seat)) bubble->Hide();
}

float TavoPlayerBubblesElement::GetInAndOutAnimationTime(int seat) const {
    TavoPlayerBubble* bubble = GetBubble(seat);
    return bubble ? bubble->GetInAndOutAnimationTime() : 0.0f;
}

void TavoPlayerBubblesElement::HideAllBubbles() {
    for (size_t i = 0; i < playerBubbles.size(); ++i)
        if (TavoPlayerBubble* bubble = playerBubbles[i].get()) bubble->Hide();
}

void TavoPlayerBubblesElement::SetEmoteBubbleRectTransformState(int bubbleIndex,
                                                                const BubblePositionFunction& bubblePositionFunction) {
    TavoPlayerBubble* bubble = GetBubble(bubbleIndex);
    if (!bubble) {
        // An empty slot within range is skipped silently; just an index outside the list is
        // logged.
        if (bubbleIndex < 0 || bubbleIndex >= static_cast<int>(playerBubbles.size()))
            KivoLogger::LogErrorFormat("Cannot Set Emote Bubble Positions of bubble index: {0}", bubbleIndex);
        return;
    }
    auto* rect = bubble->node().transformAs<RectTransform>();
    if (rect && bubblePositionFunction) Guarded([&] { bubblePositionFunction(*rect); });
}

// ---------------------------------------------------------------- TavoPlayerBubblesController

void TavoPlayerBubblesController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI<TavoPlayerBubblesElement>::Init(currentLayout, supportedLayouts);
    ForEachLayout([](TavoPlayerBubblesElement& e) { e.Init(); });
}

void TavoPlayerBubblesController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI<TavoPlayerBubblesElement>::HandleScreenSizeChanged(currentLayout);
    // Hiding cancels the emotes in all layouts and so runs their finished callbacks, which keeps
    // an emote from lingering in a layout that is no longer displayed.
    HideAllBubbles();
}

// Plays in the displayed layout alone, so the request and its callbacks run once. The celebration
// effect follows acceptance: a refused request sets off no burst, and an accepted one is known not
// to be null.
bool TavoPlayerBubblesController::TryPlayEmote(int seat, const Shared<TavoEmoteRequest>& request) {
    TavoPlayerBubblesElement* element = currentlyDisplayedElement();
    if (!element || !element->TryPlayEmote(seat, request)) return false;
    if (Ref<TavoEmoteManager> manager = TavoEmoteManager::instance())
        if (manager->emoteUIManager) manager->emoteUIManager->TryShowCelebrationEmoteVFX(seat, *request);
    return true;
}

void TavoPlayerBubblesController::CancelCurrentEmote(int seat, bool isUndoCancel) {
    // Goes to all layouts, because the emote may have started in one that is no longer displayed.
    ForEachLayout([&](TavoPlayerBubblesElement& e) { e.CancelCurrentEmote(seat, isUndoCancel); });
}

void TavoPlayerBubblesController::ShowBidText(int seat, const std::string& text) {
    // The text is put into this seat's bubble in all layouts, unlike an emote, which has callbacks
    // that should run once.
    ForEachLayout([&](TavoPlayerBubblesElement& e) { e.ShowText(seat, text); });
}

void TavoPlayerBubblesController::HideBubble(int seat) {
    ForEachLayout([&](TavoPlayerBubblesElement& e) { e.Hide(seat); });
}

void TavoPlayerBubblesController::HideAllBubbles() {
    ForEachLayout([](TavoPlayerBubblesElement& e) { e.HideAllBubbles(); });
}

void TavoPlayerBubblesController::SetEmoteBubbleRectTransformState(
    int index, const TavoPlayerBubblesElement::BubblePositionFunction& bubblePositionFunction) {
    // The function is applied to the bubble's transform once per layout, so it should set a
    // position and not add to the present one.
    ForEachLayout(
        [&](TavoPlayerBubblesElement& e) { e.SetEmoteBubbleRectTransformState(index, bubblePositionFunction); });
}

// Clip time of the displayed layout's bubble, without the request's own duration; zero without a
// displayed layout or a bubble for the seat.
float TavoPlayerBubblesController::GetInAndOutAnimationTime(int seat) const {
    TavoPlayerBubblesElement* element = currentlyDisplayedElement();
    return element ? element->GetInAndOutAnimationTime(seat) : 0.0f;
}

// Holds at most one bubble per created layout, and is empty for a seat that has none.
std::vector<TavoPlayerBubble*> TavoPlayerBubblesController::GetBubblesAssociatedWithPlayerIndex(int seat) const {
    std::vector<TavoPlayerBubble*> list;
    for (const Ref<TavoPlayerBubblesElement>& element : instancedLayouts)
        if (element)
            if (TavoPlayerBubble* bubble = element->GetBubble(seat)) list.push_back(bubble);
    return list;
}

// Null when no layout is displayed or the seat has no bubble in it.
TavoPlayerBubble* TavoPlayerBubblesController::GetActiveLayoutBubbleOfSpecificPlayer(int seat) const {
    TavoPlayerBubblesElement* element = currentlyDisplayedElement();
    return element ? element->GetBubble(seat) : nullptr;
}
