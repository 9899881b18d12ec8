/*
 * Plays the matchmaking intro: the four player HUDs gather in their partnerships' score boxes,
 * then fly back to their usual places, opponents first, and shine as they land. PerformSequence
 * records where everything belongs, moves the HUDs into the boxes and queues the whole timeline as
 * delays from the sequence's start. RunFlight is called back partway through and adds the
 * movements, timed from its own start. HandleCleanupSequence puts back the recorded layout, so it
 * depends on PerformSequence having recorded it before anything moved.
 */
#include "game/seats/CorvaneMatchmakingAnimationSequence.h"

#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "game/leagues/CorvaneLeaguesRematchManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneSeatsSupport.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/ui/CorvaneUIManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/TavoEmoteRequest.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "util/audio/KivoAudioHook.h"

REFLECT(CorvaneMatchmakingAnimationParameters) {
    using P = CorvaneMatchmakingAnimationParameters;
    r.Field("_sequenceStartDelay", &P::_sequenceStartDelay);
    r.Field("_canvasCenterVertOffset", &P::_canvasCenterVertOffset);
    r.Field("_scoreBoxInitialSpacing", &P::_scoreBoxInitialSpacing);
    r.Field("_scoreBoxLeaguesInitialSpacing", &P::_scoreBoxLeaguesInitialSpacing);
    r.Field("_innerHUDAnchorSpacing", &P::_innerHUDAnchorSpacing);
    r.Field("_popupDuration", &P::_popupDuration);
    r.Field("_popupStartVertOffset", &P::_popupStartVertOffset);
    r.Field("_popupEaseType", &P::_popupEaseType);
    r.Field("_scoreBoxMoveDelay", &P::_scoreBoxMoveDelay);
    r.Field("_scoreBoxMoveDuration", &P::_scoreBoxMoveDuration);
    r.Field("_scoreBoxMoveEaseType", &P::_scoreBoxMoveEaseType);
    r.Field("_hudMoveStartDelay", &P::_hudMoveStartDelay);
    r.Field("_hudMoveStageDelay", &P::_hudMoveStageDelay);
    r.Field("_hudMoveDuration", &P::_hudMoveDuration);
    r.Field("_hudMoveEaseType", &P::_hudMoveEaseType);
    r.Field("_hudShineDuration", &P::_hudShineDuration);
    r.Field("_hudShineEaseType", &P::_hudShineEaseType);
    r.Field("_extraEndDelay", &P::_extraEndDelay);
    r.Field("_ftuePartnerHintDuration", &P::_ftuePartnerHintDuration);
}

namespace {
using Easing = KivoTweenerBase::TweenEasing;
using PlayStyle = KivoTweenerBase::PlayStyle;

// The hook is passed as a pointer to member so that the hooks object can be looked up, and found
// absent, in one place. The result may be null, so callers test it before adding the request.
std::shared_ptr<KivoAudioRequest> PlayHook(KivoAudioHook CorvaneAudioHooks::*hook, float delay) {
    CorvaneAudioHooks* hooks = corvane_seats::Hooks();
    return hooks ? (hooks->*hook).Play(nullptr, delay) : nullptr;
}

// Falls back to default-constructed parameters when none were given. The reference points into the
// shared object, so it is good only while that object is held.
const CorvaneMatchmakingAnimationParameters& Params(const Shared<CorvaneMatchmakingAnimationParameters>& p) {
    static const CorvaneMatchmakingAnimationParameters defaults;
    return p ? *p : defaults;
}

// Null when leagues are absent or the special opponent capability is off; callers take null to
// mean an ordinary match.
TavoSpecialOpponentManager* SpecialOpponents() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    return leagues && leagues->isSpecialOpponentCapabilityEnabled() ? leagues->specialOpponentManager.get() : nullptr;
}

bool IsSpecialOpponentMatchWithoutRematch() {
    TavoSpecialOpponentManager* opponents = SpecialOpponents();
    return opponents && opponents->IsCurrentMatchASpecialOpponentMatchWithoutRematch();
}

// The monthly special opponent says hello as its seat lands, when it has a greeting.
void GreetFromSeat(int seat, int specialOpponentId) {
    TavoSpecialOpponentManager* opponents = SpecialOpponents();
    Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance();
    if (!opponents || !emotes) return;
    Shared<TavoEmoteRequest> request = TavoEmoteRequest::GetDefaultRequest(0);
    opponents->MakeEmoteRequestSpecialOpponentEmoteForSpecialOpponentId(*request, specialOpponentId);
    // The manager fills the request in place, and an emoteId of 0 afterwards means there is
    // nothing to play.
    if (request->emoteId != 0) emotes->TryPlayEmote(seat, request);
}

bool IsLeaguesGame() {
    CorvaneGameLogic* logic = corvane_seats::GameLogic();
    return TavoLeaguesManager::IsLeaguesEnabled() && logic && logic->IsLeaguesDeal();
}
}  // namespace

CorvaneMatchmakingAnimationSequence::CorvaneMatchmakingAnimationSequence(
    Shared<CorvaneMatchmakingAnimationParameters> parameters)
    : animParams(std::move(parameters)) {}

// An explicitly set controller comes first, then the UI manager's, then the game instance. The
// result can be null and is looked up again on each call, so callers check it each time.
CorvanePlayerHUDController* CorvaneMatchmakingAnimationSequence::HUDs() const {
    if (hudController) return hudController;
    CorvaneUIManager* ui = corvane_seats::UIManager();
    return ui && ui->playerHUDs ? ui->playerHUDs.get() : CorvanePlayerHUDController::gameInstance();
}

CorvaneTeamScoreBoxController* CorvaneMatchmakingAnimationSequence::Boxes() const {
    if (scoreBoxController) return scoreBoxController;
    CorvaneUIManager* ui = corvane_seats::UIManager();
    return ui && ui->teamScoreBoxController ? ui->teamScoreBoxController.get()
                                            : CorvaneTeamScoreBoxController::gameInstance();
}

// Must stay equal to T2 in PerformSequence, which starts the flight, because the landing times
// build on it. With a start delay of 0.5, popup 1, box delay 0.5 and box move 0.5, the flight
// starts at 2.5.
float CorvaneMatchmakingAnimationSequence::FlightStartTime() const {
    const auto& p = Params(animParams);
    return p.sequenceStartDelay() + p.popupDuration() + p.scoreBoxMoveDelay() + p.scoreBoxMoveDuration();
}
// Matches the opponents' delay plus move time in RunFlight. Continuing from a flight start of 2.5,
// a move of 0.5 and a start delay of 0.25 land them at 3.25.
float CorvaneMatchmakingAnimationSequence::OpponentsLandTime() const {
    const auto& p = Params(animParams);
    return FlightStartTime() + p.hudMoveDuration() + p.hudMoveStartDelay();
}
// The move duration counts twice because the allies wait for the opponents' move to end, then for
// the stage delay, and only then make their own. With a stage delay of 0.25 the example goes from
// 3.25 to 4.0.
float CorvaneMatchmakingAnimationSequence::AllyLandTime() const {
    const auto& p = Params(animParams);
    return FlightStartTime() + p.hudMoveDuration() + p.hudMoveStartDelay() + p.hudMoveDuration() +
           p.hudMoveStageDelay();
}
// The same sum as the delay of the closing tweener in PerformSequence; change the two together.
float CorvaneMatchmakingAnimationSequence::TotalDuration() const {
    const auto& p = Params(animParams);
    return AllyLandTime() + p.hudShineDuration() + p.extraEndDelay();
}

// Sets both anchor corners to one point, because only anchorMin was recorded; the boxes therefore
// need point anchors at rest. Repeated calls are harmless, and with the box handles empty it does
// nothing.
void CorvaneMatchmakingAnimationSequence::RestoreScoreBoxAnchors() {
    if (allyScoreBoxRectTransform)
        allyScoreBoxRectTransform->setAnchors(allyScoreBoxDefaultAnchor, allyScoreBoxDefaultAnchor);
    if (opponentScoreBoxRectTransform)
        opponentScoreBoxRectTransform->setAnchors(opponentScoreBoxDefaultAnchor, opponentScoreBoxDefaultAnchor);
}

void CorvaneMatchmakingAnimationSequence::PerformSequence() {
    // A second start would record the gathered HUDs' anchors and pivots as their defaults, and
    // cleanup would then leave them there.
    if (isPlaying()) {
        KivoLogger::LogError("Cannot start sequence when it's already playing.");
        return;
    }
    const auto& p = Params(animParams);
    CorvanePlayerHUDController* huds = HUDs();
    CorvaneTeamScoreBoxController* boxes = Boxes();
    const bool leagues = IsLeaguesGame();

    if (leagues && huds) {
        if (IsSpecialOpponentMatchWithoutRematch()) huds->HandleToggleSpecialOpponentMatchInfoText(true);
        huds->HandleSetVsBackground(true);
    }

    if (boxes) {
        boxes->UpdateAllTeamScoreBoxes(false, false);
        boxes->SetVisibilityForAllScoreBoxes(true);
        allyScoreBoxRectTransform = Ref<RectTransform>(boxes->GetTeamScoreBoxTransform(true));
        opponentScoreBoxRectTransform = Ref<RectTransform>(boxes->GetTeamScoreBoxTransform(false));
        if (allyScoreBoxRectTransform) allyScoreBoxDefaultAnchor = allyScoreBoxRectTransform->anchorMin();
        if (opponentScoreBoxRectTransform) opponentScoreBoxDefaultAnchor = opponentScoreBoxRectTransform->anchorMin();
    }

    for (int seat = 0; seat < 4; ++seat) {
        CorvanePlayerHUD* hud = huds ? huds->GetActiveHUDByIndex(seat) : nullptr;
        RectTransform* rect = hud ? hud->node().transformAs<RectTransform>() : nullptr;
        // A seat without a HUD gets an empty handle, which the later loops skip.
        playerHUDTransforms[seat] = Ref<RectTransform>(rect);
        if (!rect) continue;
        playerHUDDefaultAnchors[seat] = rect->anchorMin();
        playerHUDDefaultPivots[seat] = rect->pivot();
        playerHUDDefaultScales[seat] = rect->localScale();
        // Only seat 0's parent is kept, and all four HUDs are returned to it, so they have to
        // share one parent.
        if (seat == 0)
            playerHUDOriginalParent =
                Ref<Transform>(rect->node().parent() ? &rect->node().parent()->transform() : nullptr);
    }

    // Each partnership gathers inside its own score box.
    for (int seat = 0; seat < 4; ++seat) {
        RectTransform* rect = playerHUDTransforms[seat].get();
        // Even seats are the user's side, odd seats the opponents'. With an anchor spacing of 0.2,
        // seats 0 and 1 sit at x 0.3 and seats 2 and 3 at 0.7, so each box gets one HUD on either
        // side of its centre.
        RectTransform* box = (seat % 2 == 0) ? allyScoreBoxRectTransform.get() : opponentScoreBoxRectTransform.get();
        if (!rect || !box) continue;
        rect->node().SetParent(&box->node(), false);
        rect->setPivot({0.5f, 0.5f});
        const float x = seat < 2 ? 0.5f - p.innerHUDAnchorSpacing() : 0.5f + p.innerHUDAnchorSpacing();
        rect->setAnchors({x, 0.5f}, {x, 0.5f});
        // Zeroed after the pivot and anchors are set, since the anchored position is measured from
        // them.
        rect->setLocalPosition({0, 0, 0});
        rect->setAnchoredPosition({0, 0});
        // The shadow stays off during the flight and returns when the seat's shine completes, or
        // at cleanup.
        if (auto* hud = rect->node().GetComponent<CorvanePlayerHUD>()) hud->SetBackgroundShadowVisibility(false);
    }

    if (boxes) {
        boxes->SetAllyScoreBoxState(CorvaneScoreBoxState::Matchmaking);
        boxes->SetOpponentScoreBoxState(CorvaneScoreBoxState::Matchmaking);
    }

    const float A = p.sequenceStartDelay(), P = p.popupDuration(), D = p.scoreBoxMoveDelay(),
                M = p.scoreBoxMoveDuration(), F = p.hudShineDuration(), E = p.extraEndDelay();
    // T1 is when the box phase begins and T2 when the flight begins; Lo and La are the landings of
    // the opponents and the allies.
    const float T1 = A + P + D, T2 = T1 + M, Lo = OpponentsLandTime(), La = AllyLandTime();

    // The tween function is empty, so this tweener moves nothing itself; it marks the popup's time
    // span and its completion shows the avatars of seats 0 and 2 in the first leagues tutorial
    // deal.
    auto popup = MakeShared<KivoGenericTweener>(KivoGenericTweener::PerformTweenFunction{}, P, A, p.popupEaseType());
    popup->onTweenCompleted += Delegate<void()>(this, [this] {
        if (!corvane_seats::GameLogic() || !corvane_seats::GameLogic()->IsLeaguesTutorialDeal(1)) return;
        if (CorvanePlayerHUDController* h = HUDs()) {
            h->SetPlayerAvatarActiveState(0, true);
            h->SetPlayerAvatarActiveState(2, true);
        }
    });
    AddTweener(popup);
    if (auto sound = PlayHook(&CorvaneAudioHooks::matchmakingTeamsAppear, A)) AddAudioRequest(sound, true);

    auto boxPhase =
        MakeShared<KivoGenericTweener>(KivoGenericTweener::PerformTweenFunction{}, M, T1, p.scoreBoxMoveEaseType());
    // This phase ends at T2, just as the flight begins. RunFlight restores the anchors as well, so
    // it does not matter which of the two callbacks runs first.
    boxPhase->onTweenCompleted += Delegate<void()>(this, [this] { RestoreScoreBoxAnchors(); });
    AddTweener(boxPhase);

    // The movements are built only when this fires, because their starting points depend on where
    // the boxes are by then.
    auto flight = MakeShared<KivoGenericTweener>(T2, Delegate<void()>(this, [this] { RunFlight(); }));
    if (leagues) {
        flight->onTweenCleanup += KivoTweenerBase::OnTweenCleanupCallback(this, [this](KivoTweenerBase&) {
            for (auto& rect : playerHUDTransforms)
                if (rect)
                    if (auto* hud = rect->node().GetComponent<CorvanePlayerHUD>())
                        hud->SetAvatarRankingVisibility(false);
        });
    }
    AddTweener(flight);

    Shared<CorvaneLeaguesRematchManager> rematch;
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        rematch = leagues->rematchManager.As<CorvaneLeaguesRematchManager>();
    // One colour is kept per partnership, read from seats 0 and 1 and also used for seats 2 and 3.
    // It has to be read before a shine changes it.
    if (playerHUDTransforms[0])
        if (auto* hud = playerHUDTransforms[0]->node().GetComponent<CorvanePlayerHUD>())
            allyHUDDefaultColor = hud->GetBackgroundColor();
    if (playerHUDTransforms[1])
        if (auto* hud = playerHUDTransforms[1]->node().GetComponent<CorvanePlayerHUD>())
            opponentHUDDefaultColor = hud->GetBackgroundColor();

    for (int seat = 0; seat < 4; ++seat) {
        const bool isAlly = seat % 2 == 0;
        const Color from = isAlly ? allyHUDDefaultColor : opponentHUDDefaultColor;
        Ref<RectTransform> rect = playerHUDTransforms[seat];
        const int specialOpponentId = TavoSpecialOpponentManager::SpecialOpponentIdAtSeatOfCurrentDeal(seat);
        // Half of F goes to fading towards white and half to fading back, so the shine lasts F in
        // all. A channel at 0.4 reaches 0.7 at f = 0.5, 1.0 at the peak, and ends at 0.4 again.
        auto shine = MakeShared<KivoGenericTweener>(
            KivoGenericTweener::PerformTweenFunction([rect, from](float f, bool) {
                if (!rect) return;
                if (auto* hud = rect->node().GetComponent<CorvanePlayerHUD>())
                    hud->SetBackgroundColor(from + (Color::white() - from) * f);
            }),
            F * 0.5f, isAlly ? La : Lo, p.hudShineEaseType(), nullptr, PlayStyle::PingPongOnce);
        // Captures the display handle and plain values instead of the sequence, and checks the
        // handle in case the HUD is gone by then.
        shine->onTweenCompleted += Delegate<void()>::Unowned([rect, seat, specialOpponentId] {
            if (!rect) return;
            if (auto* hud = rect->node().GetComponent<CorvanePlayerHUD>()) hud->SetBackgroundShadowVisibility(true);
            if (specialOpponentId != 0 && IsSpecialOpponentMatchWithoutRematch())
                GreetFromSeat(seat, specialOpponentId);
        });
        AddTweener(shine);
    }

    if (auto* timers = KivoTimerManager::instance().get()) {
        // The timer outlives a cancelled sequence, so it holds only the user's display handle.
        Ref<RectTransform> user = playerHUDTransforms[0];
        timers->StartCountdownTimer(
            La, KivoTimerBase::OnTimerCompleteCallback::Unowned([user, rematch](KivoTimerBase&) {
                Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance();
                // The start animation is skipped once the user has opened the emote menu; the
                // rematch flag below is cleared either way.
                if (user && TavoEmoteManager::IsEmotesEnabled() && emotes && !emotes->hasOpenedEmoteMenu)
                    if (auto* hud = user->node().GetComponent<CorvanePlayerHUD>()) hud->PlayGameStartAnimation();
                if (rematch) rematch->needsToEmoteInDealForRematch = false;
            }));
    }

    if (auto sound = PlayHook(&CorvaneAudioHooks::allyMatchmakingIconsLand, La)) AddAudioRequest(sound, false);
    if (auto sound = PlayHook(&CorvaneAudioHooks::opponentMatchmakingIconsLand, Lo)) AddAudioRequest(sound, false);
    // An empty tweener that keeps the sequence running until the allies' shine and the extra delay
    // are over; without it the end would come with the last real tweener.
    AddTweener(MakeShared<KivoGenericTweener>(La + F + E));
    // Comes last so that the whole timeline is queued before it starts.
    StartSequence();
}

// Delays here count from the flight's start, not the sequence's: T2 + Xo + H is the opponents'
// landing time and T2 + Xa + H the allies'. A change to either formula has to be made in the
// landing-time methods too, or shines and sounds drift away from the movement.
void CorvaneMatchmakingAnimationSequence::RunFlight() {
    const auto& p = Params(animParams);
    // Done before the HUDs leave the boxes, since moving a box afterwards would no longer carry
    // its HUDs along and they would start from the wrong place.
    RestoreScoreBoxAnchors();
    CorvanePlayerHUDController* huds = HUDs();
    CorvanePlayerHUDElement* element = huds ? huds->currentlyDisplayedElement() : nullptr;
    const float H = p.hudMoveDuration(), Xo = p.hudMoveStartDelay(), Xa = Xo + H + p.hudMoveStageDelay();
    std::vector<Shared<KivoCanvasGroupAlphaTweener>> fades;
    // Stays empty when no element is displayed; the size check in the loop then skips the fades
    // and the HUDs still move.
    if (element) fades = element->GetVisibilityTweenersForAllHUDs(true, H, 0, p.hudMoveEaseType());

    for (int seat = 0; seat < 4; ++seat) {
        Ref<RectTransform> rect = playerHUDTransforms[seat];
        if (!rect) continue;
        // Passing true keeps the HUD where it is on screen while its parent changes, so the flight
        // visibly starts from the box.
        if (playerHUDOriginalParent) rect->node().SetParent(&playerHUDOriginalParent->node(), true);
        // Keeping its place from a box drawn smaller than life would keep the box's scale too.
        rect->setLocalScale(playerHUDDefaultScales[seat]);
        // Read after the change of parent and scale, so the values are in the space the HUD moves
        // in; earlier readings would make it jump on the first step.
        const Vector2 startPivot = rect->pivot(), startAnchor = rect->anchorMin();
        const Vector3 startLocal = rect->localPosition();
        const Vector2 startAnchored = rect->anchoredPosition();
        const Vector2 endPivot = playerHUDDefaultPivots[seat], endAnchor = playerHUDDefaultAnchors[seat];
        // Opponents leave first; the allies' delay already includes the opponents' whole move.
        const float delay = seat % 2 == 1 ? Xo : Xa;
        if (seat < static_cast<int>(fades.size()) && fades[seat]) {
            fades[seat]->setDelay(delay);
            fades[seat]->Start();
        }
        auto move = MakeShared<KivoGenericTweener>(
            KivoGenericTweener::PerformTweenFunction(
                [rect, startPivot, startAnchor, startLocal, startAnchored, endPivot, endAnchor](float f, bool) {
                    if (!rect) return;
                    // Pivot and anchors go first because the positions set below are measured
                    // against them. The offsets shrink to zero, so the resting place is given by
                    // the anchors and pivot alone: an anchored start of (120, -40) is (90, -30) at
                    // f = 0.25 and (0, 0) at the end.
                    rect->setPivot(startPivot + (endPivot - startPivot) * f);
                    const Vector2 anchor = startAnchor + (endAnchor - startAnchor) * f;
                    rect->setAnchors(anchor, anchor);
                    rect->setLocalPosition({startLocal.x * (1 - f), startLocal.y * (1 - f), 0});
                    rect->setAnchoredPosition(startAnchored * (1 - f));
                }),
            H, delay, p.hudMoveEaseType());
        AddTweener(move);
        // The sequence is already running when these are added, so each one is started by hand.
        move->Start();
    }
    if (auto sound = PlayHook(&CorvaneAudioHooks::allyMatchmakingIconsMove, Xa)) AddAudioRequest(sound, true);
    if (auto sound = PlayHook(&CorvaneAudioHooks::opponentMatchmakingIconsMove, Xo)) AddAudioRequest(sound, true);
}

// Restores the full resting layout instead of relying on the flight, because a cancelled sequence
// may stop with the HUDs still in the boxes or halfway home. After a full run it sets the same end
// state again.
void CorvaneMatchmakingAnimationSequence::HandleCleanupSequence(bool isCancelled, bool isUndo) {
    KivoTweenSequenceController::HandleCleanupSequence(isCancelled, isUndo);
    if (CorvaneTeamScoreBoxController* boxes = Boxes()) boxes->SetVisibilityForAllScoreBoxes(true);
    if (CorvanePlayerHUDController* huds = HUDs()) huds->SetVisibilityForAllHUDs(true, false);
    if (CorvaneUIManager* ui = corvane_seats::UIManager()) ui->UpdateBidPipVisibility(true, false);
    RestoreScoreBoxAnchors();
    for (int seat = 0; seat < 4; ++seat) {
        RectTransform* rect = playerHUDTransforms[seat].get();
        if (!rect) continue;
        // Unlike in RunFlight the place on screen need not be kept, as pivot, anchors and
        // positions are all set right after.
        if (playerHUDOriginalParent) rect->node().SetParent(&playerHUDOriginalParent->node(), false);
        rect->setPivot(playerHUDDefaultPivots[seat]);
        rect->setAnchors(playerHUDDefaultAnchors[seat], playerHUDDefaultAnchors[seat]);
        rect->setLocalPosition({0, 0, 0});
        rect->setAnchoredPosition({0, 0});
        if (auto* hud = rect->node().GetComponent<CorvanePlayerHUD>()) {
            // A shine cut short would otherwise leave its part-white colour behind.
            hud->SetBackgroundColor(seat % 2 == 0 ? allyHUDDefaultColor : opponentHUDDefaultColor);
            hud->SetBackgroundShadowVisibility(true);
        }
    }
    // Emptied only after the anchors are restored above; from here on RestoreScoreBoxAnchors has
    // nothing to act on until the next PerformSequence.
    allyScoreBoxRectTransform = {};
    opponentScoreBoxRectTransform = {};
}

// The game logic is told after a cancelled run as well, and it is not told which kind of ending it
// was.
void CorvaneMatchmakingAnimationSequence::HandleSequenceCompleted(bool isCancelled, bool isUndo) {
    KivoTweenSequenceController::HandleSequenceCompleted(isCancelled, isUndo);
    if (CorvaneGameLogic* logic = corvane_seats::GameLogic()) logic->HandleMatchmakingAnimationFinished();
}
