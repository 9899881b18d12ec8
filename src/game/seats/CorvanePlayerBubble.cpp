#include "game/seats/CorvanePlayerBubble.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/seats/CorvaneSeatsSupport.h"
#include "game/ui/CorvaneUIManager.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoTweenSequenceController.h"

REFLECT(CorvanePlayerBubble) {
    r.RequireTransform<RectTransform>();
    using B = CorvanePlayerBubble;
    r.Field("backgroundImage", &B::backgroundImage);
    r.Field("shrunkBidText", &B::shrunkBidText);
    r.Field("defaultWidth", &B::defaultWidth);
    r.Field("expandedWidth", &B::expandedWidth);
    r.Field("scoreBoxEmoteAnimation", &B::scoreBoxEmoteAnimation);
    r.Field("rectTransform", &B::rectTransform);
    r.Field("emoteImage", &B::emoteImage);
    r.Field("emoteText", &B::emoteText);
    r.Field("inAnim", &B::inAnim);
    r.Field("outAnim", &B::outAnim);
    r.Field("emoteAnimation", &B::emoteAnimation);
}

REFLECT(CorvanePlayerBubblesElement) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    using E = CorvanePlayerBubblesElement;
    r.Field("_layoutType", &E::_layoutType);
    r.Field("bottomPlayerBubblePrefab", &E::bottomPlayerBubblePrefab);
    r.Field("leftPlayerBubblePrefab", &E::leftPlayerBubblePrefab);
    r.Field("topPlayerBubblePrefab", &E::topPlayerBubblePrefab);
    r.Field("rightPlayerBubblePrefab", &E::rightPlayerBubblePrefab);
}

REFLECT(CorvanePlayerBubblesController) {
    r.RequireTransform<RectTransform>();
    r.OwnNode(false);
    r.Field("layoutPrefabs", &CorvanePlayerBubblesController::layoutPrefabs);
}

REFLECT(CorvaneEmoteManager) { r.OwnNode(false); }

namespace {
void RemoveTween(Shared<KivoGenericTweener>& tween) {
    if (!tween) return;
    auto t = std::move(tween);
    tween = {};
    if (auto manager = KivoTweenManager::instance())
        manager->RemoveTweener(t, false, false);
    else
        t->EndTween(false, false);
}

void SetAlphaOf(Graphic* graphic, float a) {
    if (!graphic) return;
    Color c = graphic->color();
    c.a = a;
    graphic->setColor(c);
}
}  // namespace

// ---------------------------------------------------------------- CorvaneEmoteRequest

CorvaneEmoteRequest CorvaneEmoteRequest::GetDefaultRequest(int emoteId) {
    CorvaneEmoteRequest request;
    request.emoteId = emoteId;
    // TODO(cardtable): duration from the emote manager's defaultEmoteShowDuration
    return request;
}

CorvaneEmoteRequest CorvaneEmoteRequest::GetBotRequest(int emoteId) {
    return GetDefaultRequest(emoteId).WithIsFromBot();
}

CorvaneEmoteRequest& CorvaneEmoteRequest::WithAudioOnlyForHumanTeam(const CorvaneTeam& team) {
    playDefaultSound = team.isHumanTeam();
    return *this;
}

CorvaneEmoteRequest& CorvaneEmoteRequest::WithAudioOnlyForHumanTeam(int seat) {
    CorvaneGameLogic* logic = corvane_seats::GameLogic();
    CorvanePlayer* player = logic ? logic->GetPlayer(seat, false) : nullptr;
    if (Shared<CorvaneTeam> team = player ? player->team.lock() : nullptr) return WithAudioOnlyForHumanTeam(*team);
    return *this;
}

// ---------------------------------------------------------------- CorvanePlayerBubble

CorvanePlayerBubble::SpriteLookup CorvanePlayerBubble::emoteSpriteLookup;

void CorvanePlayerBubble::OnCreated() {
    if (!emoteAnimation) emoteAnimation = Ref<ClipPlayer>(GetComponent<ClipPlayer>());
}

void CorvanePlayerBubble::OnDestroyed() {
    if (emoteTweenSequence) emoteTweenSequence->CancelSequence(false, false, false);
    emoteTweenSequence = {};
    RemoveTween(outAnimation);
}

bool CorvanePlayerBubble::TryPlayEmote(const CorvaneEmoteRequest& request) {
    if (emoteTweenSequence) return false;
    pendingEmoteRequest = request;
    // TODO(cardtable): the emote framework plays the queued request on the next frame
    return true;
}

float CorvanePlayerBubble::ClipLength(const Shared<AnimationClip>& clip) const {
    return clip ? std::max(0.0f, clip->length()) : 0.0f;
}

void CorvanePlayerBubble::QueueClip(const Shared<AnimationClip>& clip) {
    if (!clip || !emoteAnimation) return;
    if (!emoteAnimation->state(clip->name())) emoteAnimation->AddClip(clip);
    emoteAnimation->PlayQueued(clip->name(), QueueMode::CompleteOthers);
}

void CorvanePlayerBubble::DeactivateBubble() {
    node().SetActive(false);
    shouldBeShowing = false;
}

void CorvanePlayerBubble::PlayQueuedGameSpecificEmote() {
    CancelCurrentEmote(false);
    if (!pendingEmoteRequest || !emoteImage || !emoteImage->sprite()) return;
    CorvaneEmoteRequest request = *pendingEmoteRequest;
    Shared<Sprite> sprite = emoteSpriteLookup ? emoteSpriteLookup(request.emoteId) : Shared<Sprite>{};
    if (!sprite) {
        // An unknown emote leaves the picture as it was, so the seat can still show the next one.
        if (request.emoteFinishedShowingCallback) request.emoteFinishedShowingCallback();
        pendingEmoteRequest.reset();
        return;
    }
    emoteImage->setSprite(sprite);
    isPersistent = request.persistent;
    const Shared<AnimationClip>& entry =
        request.isScoreBoxEmote && scoreBoxEmoteAnimation ? scoreBoxEmoteAnimation : inAnim;

    node().SetActive(true);
    emoteImage->node().SetActive(true);
    if (emoteText) emoteText->node().SetActive(false);
    shouldBeShowing = true;
    emoteTweenSequence = MakeShared<KivoTweenSequenceController>();
    QueueClip(entry);

    if (!request.persistent) {
        const float shown = ClipLength(entry) + request.duration;
        emoteTweenSequence->AddTweener(
            MakeShared<KivoGenericTweener>(shown, Delegate<void()>(this, [this] { QueueClip(outAnim); })));
        emoteTweenSequence->AddTweener(
            MakeShared<KivoGenericTweener>(shown + ClipLength(outAnim), Delegate<void()>(this, [this] {
                                               node().SetActive(false);
                                               emoteTweenSequence = {};
                                               shouldBeShowing = false;
                                           })));
        if (request.emoteFinishedShowingCallback) {
            auto callback = request.emoteFinishedShowingCallback;
            emoteTweenSequence->onSequenceCompleted =
                KivoTweenSequenceController::SequenceCallback::Unowned([callback](bool, bool) { callback(); });
        }
        // TODO(cardtable): the emote's default sound when request.playDefaultSound
    }
    // Keep the sequence alive while it runs: its last tweener may clear the field.
    Shared<KivoTweenSequenceController> sequence = emoteTweenSequence;
    sequence->StartSequence();
    pendingEmoteRequest.reset();
}

bool CorvanePlayerBubble::IsShowingPersistentEmote() const {
    return emoteTweenSequence && isPersistent && !isClearingPersistentEmote;
}

void CorvanePlayerBubble::CancelCurrentEmote(bool) {
    if (IsShowingPersistentEmote()) {
        ClearPersistentEmote(false, false);
        return;
    }
    isClearingPersistentEmote = false;
    if (auto sequence = std::move(emoteTweenSequence)) {
        emoteTweenSequence = {};
        sequence->CancelSequence(false, false, false);
    }
    if (emoteAnimation) emoteAnimation->Stop();
    DeactivateBubble();
}

void CorvanePlayerBubble::ShowBidText(const std::string& text) {
    if (emoteText) {
        emoteText->setText(text);
        emoteText->node().SetActive(true);
    }
    if (emoteImage) emoteImage->node().SetActive(false);
    if (shrunkBidText) shrunkBidText->node().SetActive(false);
    node().SetActive(true);
    shouldBeShowing = true;
    QueueClip(inAnim);
}

void CorvanePlayerBubble::ClearPersistentEmote(bool animate, bool cancelEmoteImmediately) {
    if (cancelEmoteImmediately) {
        pendingEmoteRequest.reset();
        isClearingPersistentEmote = false;
    }
    if (!IsShowingPersistentEmote()) return;
    isClearingPersistentEmote = true;
    auto finish = [this] {
        auto callback = pendingEmoteRequest ? pendingEmoteRequest->emoteFinishedShowingCallback : nullptr;
        if (callback) {
            try {
                callback();
            } catch (const std::exception& e) {
                KivoLogger::LogException(e);
            }
        }
        pendingEmoteRequest.reset();
    };
    if (animate && emoteAnimation) {
        float wait = ClipLength(outAnim);
        if (emoteAnimation->isPlaying()) {
            for (const Shared<AnimationClip>* clip : {&inAnim, &scoreBoxEmoteAnimation}) {
                if (!*clip) continue;
                if (ClipState* state = emoteAnimation->state((*clip)->name()); state && state->enabled)
                    wait += std::max(0.0f, state->length() - state->time);
            }
        }
        QueueClip(outAnim);
        RemoveTween(outAnimation);
        outAnimation = MakeShared<KivoGenericTweener>(wait, Delegate<void()>(this, [this, finish] {
                                                          outAnimation = {};
                                                          if (!isClearingPersistentEmote) return;
                                                          CancelCurrentEmote(false);
                                                          finish();
                                                          isClearingPersistentEmote = false;
                                                      }));
        outAnimation->Start();
        return;
    }
    CancelCurrentEmote(false);
    finish();
    isClearingPersistentEmote = false;
}

void CorvanePlayerBubble::Hide(bool animate) {
    auto plain = [this] {
        ResetPlayerBubble();
        node().SetActive(false);
        emoteTweenSequence = {};
        shouldBeShowing = false;
    };
    if (animate && outAnim && emoteAnimation) {
        if (!emoteAnimation->state(outAnim->name())) emoteAnimation->AddClip(outAnim);
        emoteAnimation->Play(outAnim->name());
        auto delay = MakeShared<KivoGenericTweener>(ClipLength(outAnim), Delegate<void()>(this, plain));
        delay->Start();
        return;
    }
    plain();
}

void CorvanePlayerBubble::ResetPlayerBubble() {
    RectTransform* rect = rectTransform ? rectTransform.get() : node().transformAs<RectTransform>();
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
    const Shared<Template>* templates[4] = {&bottomPlayerBubblePrefab, &leftPlayerBubblePrefab, &topPlayerBubblePrefab,
                                            &rightPlayerBubblePrefab};
    for (int seat = 0; seat < 4; ++seat) {
        playerBubbles[seat] = {};
        if (!*templates[seat]) continue;
        Node* copy = Instantiate(*templates[seat], &node());
        if (auto* bubble = copy ? copy->GetComponent<CorvanePlayerBubble>() : nullptr)
            playerBubbles[seat] = Ref<CorvanePlayerBubble>(bubble);
    }
    HideAllBubbles();
}

void CorvanePlayerBubblesElement::HideAllBubbles() {
    for (auto& bubble : playerBubbles)
        if (bubble) bubble->Hide(false);
}

// ---------------------------------------------------------------- CorvanePlayerBubblesController

void CorvanePlayerBubblesController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI<CorvanePlayerBubblesElement>::Init(currentLayout, supportedLayouts);
    ForEachLayout([](CorvanePlayerBubblesElement& e) { e.Init(); });
}

std::vector<CorvanePlayerBubble*> CorvanePlayerBubblesController::GetBubblesAssociatedWithPlayerIndex(int seat) const {
    std::vector<CorvanePlayerBubble*> list;
    if (seat < 0 || seat > 3) return list;
    for (const auto& e : instancedLayouts)
        if (e && e->playerBubbles[seat]) list.push_back(e->playerBubbles[seat].get());
    return list;
}

CorvanePlayerBubble* CorvanePlayerBubblesController::GetActiveBubble(int seat) const {
    auto* e = currentlyDisplayedElement();
    return e && seat >= 0 && seat < 4 ? e->playerBubbles[seat].get() : nullptr;
}

void CorvanePlayerBubblesController::HidePlayerBubble(int seat, bool animate) {
    for (auto* b : GetBubblesAssociatedWithPlayerIndex(seat)) b->Hide(animate);
}
void CorvanePlayerBubblesController::ResetPlayerBubble(int seat) {
    for (auto* b : GetBubblesAssociatedWithPlayerIndex(seat)) b->ResetPlayerBubble();
}
void CorvanePlayerBubblesController::CancelCurrentEmote(int seat, bool isUndoCancel) {
    for (auto* b : GetBubblesAssociatedWithPlayerIndex(seat)) b->CancelCurrentEmote(isUndoCancel);
}
void CorvanePlayerBubblesController::ShowBidText(int seat, const std::string& text) {
    for (auto* b : GetBubblesAssociatedWithPlayerIndex(seat)) b->ShowBidText(text);
}
void CorvanePlayerBubblesController::ClearPersistentEmote(int seat, bool animate, bool cancelEmoteImmediately) {
    for (auto* b : GetBubblesAssociatedWithPlayerIndex(seat)) b->ClearPersistentEmote(animate, cancelEmoteImmediately);
}

// ---------------------------------------------------------------- CorvaneEmoteManager

namespace {
Ref<CorvaneEmoteManager> g_emoteManager;
}

CorvaneEmoteManager* CorvaneEmoteManager::gameInstance() { return g_emoteManager.get(); }

CorvaneEmoteManager::CorvaneEmoteManager() {}

void CorvaneEmoteManager::OnCreated() { g_emoteManager = Ref<CorvaneEmoteManager>(this); }

void CorvaneEmoteManager::OnDestroyed() {
    if (g_emoteManager.get() == this) g_emoteManager = {};
}

void CorvaneEmoteManager::OnUpdate() {
    if (!firstUpdateDone_) {
        firstUpdateDone_ = true;
        DoFirstUpdate();
    }
    DoUpdate(Time::deltaTime());
}

void CorvaneEmoteManager::DoFirstUpdate() {
    // TODO(cardtable): the framework's first update (emote UI manager, its bubbles and menu), and the
    // user's bubbles and seat displays registered as what the open emote menu replaces
    if (!playerBubblesController)
        if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance())
            playerBubblesController = ui->playerBubblesController;
    for (int seat = 0; seat < 4; ++seat) playerBidRequestMap[seat].reset();
}

void CorvaneEmoteManager::DoUpdate(float deltaGameTime) {
    gameTimeSinceStartOfGame += deltaGameTime;
    TryShowScheduledBidText();
}

void CorvaneEmoteManager::MakeBidBubbleTextRequest(int playerIndex, const std::string& text, bool expandWidth,
                                                   float delay) {
    if (expandWidth && playerBubblesController)
        if (CorvanePlayerBubble* bubble = playerBubblesController->GetActiveBubble(playerIndex))
            bubble->SetExpandedWidth();
    playerBidRequestMap[playerIndex] = BidBubbleTextRequest{text, gameTimeSinceStartOfGame + delay};
}

void CorvaneEmoteManager::ShowDueBids(bool ignoreTime) {
    std::vector<int> shown;
    for (auto& [seat, request] : playerBidRequestMap) {
        if (!request) continue;
        if (!ignoreTime && gameTimeSinceStartOfGame < request->gameTimeToReveal) continue;
        if (playerBubblesController) {
            playerBubblesController->CancelCurrentEmote(seat, false);
            playerBubblesController->ShowBidText(seat, request->bidText);
        }
        shown.push_back(seat);
    }
    for (int seat : shown) playerBidRequestMap[seat].reset();
}

void CorvaneEmoteManager::TryShowScheduledBidText() { ShowDueBids(false); }
void CorvaneEmoteManager::ImmediatelyShowAllScheduledBids() { ShowDueBids(true); }

void CorvaneEmoteManager::ClearAllScheduledBids() {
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

bool CorvaneEmoteManager::TryPlayEmote(int playerIndex, const CorvaneEmoteRequest& request) {
    CorvaneGameLogic* logic = corvane_seats::GameLogic();
    if (logic && logic->IsInBidCombiningAnimation()) return false;
    CorvanePlayerBubble* bubble =
        playerBubblesController ? playerBubblesController->GetActiveBubble(playerIndex) : nullptr;
    return bubble && bubble->TryPlayEmote(request);
}
