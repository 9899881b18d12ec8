/*
 * Drives the four seat displays of the card table: avatar, name, badges, turn glow, turn timer,
 * online waiting overlays and the leagues intro wash. A controller owns several screen layouts,
 * each layout element loads one display per seat, and calls about a seat go down to that seat's
 * display in all layouts, so a layout that comes up later already holds most of the state. Fades
 * and intro effects run on the displayed layout alone. Tweens are registered with their element,
 * so a screen change or a cancel can end them together. Init must run before the controller is
 * asked for a seat.
 */
#include "game/seats/CorvanePlayerHUD.h"

#include <algorithm>
#include <cmath>

#include "core/logging/KivoLogger.h"
#include "dynamicevents/ui/TavoDynamicEventAvatarRewardElement.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameplayTimingParameters.h"
#include "game/results/CorvaneRoundResultsController.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/seats/CorvaneSeatsSupport.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/table/CorvanePlayfield.h"
#include "game/table/CorvanePlayfieldParameters.h"
#include "game/table/CorvanePlayfieldPositioner.h"
#include "game/ui/CorvaneUIManager.h"
#include "game/ui/TurnTimerUIController.h"
#include "goals/rewards/TavoUnlockableReward.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "online/TavoOnlineAudioHooks.h"
#include "online/TavoOnlineGameManager.h"
#include "online/ui/TavoOnlineTextAnimatedMultipleLineUI.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/effects/KivoOutlineEffect.h"
#include "util/localization/KivoLocalization.h"
#include "util/ui/RectTransformExtensions.h"

REFLECT(CorvanePlayerHUD) {
    r.RequireTransform<RectTransform>();
    using H = CorvanePlayerHUD;
    r.Field("background", &H::background);
    r.Field("avatar", &H::avatar);
    r.Field("avatarName", &H::avatarName);
    r.Field("specialOpponentAvatarOutlineComponent", &H::specialOpponentAvatarOutlineComponent);
    r.Field("avatarContainer", &H::avatarContainer);
    r.Field("avatarRanking", &H::avatarRanking);
    r.Field("avatarAnimator", &H::avatarAnimator);
    r.Field("avatarDealerContainer", &H::avatarDealerContainer);
    r.Field("avatarOrderUpContainer", &H::avatarOrderUpContainer);
    r.Field("rootAlphaLayer", &H::rootAlphaLayer);
    r.Field("backgroundShadow", &H::backgroundShadow);
    r.Field("emoteMenuButton", &H::emoteMenuButton);
    r.Field("emoteMenuBubbleIndicator", &H::emoteMenuBubbleIndicator);
    r.Field("timerTransform", &H::timerTransform);
    r.Field("onlineOverlayWaitingForPlayer", &H::onlineOverlayWaitingForPlayer);
    r.Field("specialEventAvatarRewardContainer", &H::specialEventAvatarRewardContainer);
    r.Field("orderUpSprite", &H::orderUpSprite);
    r.Field("timerHiddenMinAnchors", &H::timerHiddenMinAnchors);
    r.Field("timerHiddenMaxAnchors", &H::timerHiddenMaxAnchors);
    r.Field("timerVisibleMinAnchors", &H::timerVisibleMinAnchors);
    r.Field("timerVisibleMaxAnchors", &H::timerVisibleMaxAnchors);
}

REFLECT(CorvanePlayerHUDElement) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    using E = CorvanePlayerHUDElement;
    r.Field("_layoutType", &E::_layoutType);
    r.Field("playerTopHUD", &E::playerTopHUD);
    r.Field("playerLeftHUD", &E::playerLeftHUD);
    r.Field("playerRightHUD", &E::playerRightHUD);
    r.Field("playerBottomHUD", &E::playerBottomHUD);
    r.Field("leaguesVsBackgroundPortrait", &E::leaguesVsBackgroundPortrait);
    r.Field("leaguesVsBackgroundLandscape", &E::leaguesVsBackgroundLandscape);
    r.Field("onlineMatchmakingCycleLengthSeconds", &E::onlineMatchmakingCycleLengthSeconds);
    r.Field("onlineMatchmakingLabel", &E::onlineMatchmakingLabel);
    r.Field("specialOpponentMatchIntroTextSceneObject", &E::specialOpponentMatchIntroTextSceneObject);
    r.Field("specialOpponentMatchIntroTextAnimation", &E::specialOpponentMatchIntroTextAnimation);
}

REFLECT(CorvanePlayerHUDController) {
    r.RequireTransform<RectTransform>();
    using C = CorvanePlayerHUDController;
    r.OwnNode(false);
    r.Field("layoutPrefabs", &C::layoutPrefabs);
}

namespace {
// Takes the place of the count on the round results once no time is left.
constexpr auto ONLINE_WAITING_ROUND_RESULTS_DESCRIPTION = LocKey::GameKey("ONLINE_WAITING_ROUND_RESULTS_DESCRIPTION");

void ActivateNode(const Ref<Node>& node, bool active) {
    if (node) node->SetActive(active);
}

// The result is tested before use by the callers, as the cast may give null.
RectTransform* RectOf(Component& component) { return component.node().transformAs<RectTransform>(); }
}  // namespace

// ---------------------------------------------------------------- CorvanePlayerHUD

TurnTimerUIController* CorvanePlayerHUD::turnTimerUIController() const {
    CorvaneUIManager* ui = corvane_seats::UIManager();
    return ui ? ui->turnTimerUIController.get() : nullptr;
}

// A layer already wired in the layout wins; the component on the node is only the fallback.
// Whatever the layout left switched on among the overlay, outline and reward is put out here, so a
// fresh display starts plain.
void CorvanePlayerHUD::OnCreated() {
    if (!rootAlphaLayer) rootAlphaLayer = Ref<CanvasGroup>(GetComponent<CanvasGroup>());
    ActivateNode(onlineOverlayWaitingForPlayer, false);
    if (specialOpponentAvatarOutlineComponent) specialOpponentAvatarOutlineComponent->setEnabled(false);
    if (specialEventAvatarRewardContainer) specialEventAvatarRewardContainer->SetDisplayedReward(nullptr);
}

// Remembered only during a game, so that a display switched off before play begins does not replay
// the dealer highlight when it comes up.
void CorvanePlayerHUD::OnDisabled() {
    if (corvane_seats::IsGameInProgress()) hasBeenDisabled = true;
}

// Restores what a display loses while its node is off: the dealer pulse, the trump caller's badge
// and the turn glow. hasBeenDisabled is read at the start and cleared at the end, so one disabling
// leads to one replay at most.
void CorvanePlayerHUD::OnEnabled() {
    if (hasBeenDisabled && corvane_seats::IsBiddingPhase()) PlayDealerHighlightAnimation();
    // A display shown again mid-round keeps the trump caller's badge.
    bool keepOrderUp = false;
    CorvaneModelGame* model = corvane_seats::Model();
    CorvaneModelRound* round = corvane_seats::CurrentRound();
    CorvaneGameLogic* logic = corvane_seats::GameLogic();
    if (model && round && logic && model->roundInProgress() && !round->IsRoundOver() &&
        round->IsTrumpSuitEstablished()) {
        // The instance set by Init stands in until the UI manager has its controller. The search
        // covers the caller's display in all layouts, so a display matches itself even when its
        // layout is not the one reported as displayed.
        CorvaneUIManager* ui = corvane_seats::UIManager();
        auto* controller = ui && ui->playerHUDs ? ui->playerHUDs.get() : CorvanePlayerHUDController::gameInstance();
        if (controller) {
            for (CorvanePlayerHUD* hud : controller->GetHUDsByIndex(round->playerIndexThatCalledTrump))
                if (hud == this) keepOrderUp = true;
        }
    }
    // The badge comes back as it was, without the pop of the bid; a seat whose turn it is glows again.
    ShowOrderUpBadge(keepOrderUp, false);
    if (lit_ && avatarAnimator) avatarAnimator->SetTrigger(kAvatarActiveTrigger);
    hasBeenDisabled = false;
}

// The table may show or hide its seats while the menu is open (the bidding ends, a round begins): the
// menu keeps the user's display off until it closes, then leaves it as the table last asked.
void CorvanePlayerHUD::OnEmoteMenuShown() {
    // Recorded on the first call only. A second call while the menu is open would read the node as
    // off, because this method turned it off, and the display would then stay hidden after the
    // menu closes.
    if (!hiddenByEmoteMenu_) shownUnderEmoteMenu_ = node().activeSelf();
    hiddenByEmoteMenu_ = true;
    node().SetActive(false);
}
void CorvanePlayerHUD::OnEmoteMenuHid() {
    // A close without a matching open changes nothing, since shownUnderEmoteMenu_ would hold no
    // current answer.
    if (!hiddenByEmoteMenu_) return;
    hiddenByEmoteMenu_ = false;
    node().SetActive(shownUnderEmoteMenu_);
}

// SetHUDVisibility and the alpha tweener both go through here, so neither can bring the display up
// over the open menu. For example, SetShown(true) with the menu open leaves the node off and sets
// shownUnderEmoteMenu_; closing the menu then turns the node on.
void CorvanePlayerHUD::SetShown(bool show) {
    if (hiddenByEmoteMenu_)
        shownUnderEmoteMenu_ = show;
    else
        node().SetActive(show);
}

void CorvanePlayerHUD::SetAvatarActiveState(bool active) {
    // Stored before the animator test and kept while the node is off: OnEnabled relights the glow
    // from it, and ShowOrderUpBadge uses it to decide whether the glow outranks the pop.
    lit_ = active;
    if (!avatarAnimator) return;
    if (active) {
        avatarAnimator->SetTrigger(kAvatarActiveTrigger);
        return;
    }
    // A trigger the animator has not used yet would otherwise light the seat after its turn has
    // passed.
    avatarAnimator->ResetTrigger(kAvatarActiveTrigger);
    // The turn glow holds for as long as the turn lasts, so the turn moving on is what puts it out.
    auto lit = [](const AnimatorStateInfo& s) { return s.IsName(kAvatarTurnState) || s.IsName(kAvatarTurnHoldState); };
    // The next state counts too: when the turn moves on during the blend into the glow, the
    // current state is still the old one, and testing it alone would let the glow arrive and stay.
    // A seat in neither glow state is left alone, so another animation such as the badge pop is
    // not cut short.
    if (!lit(avatarAnimator->GetCurrentStateInfo(0)) && !lit(avatarAnimator->GetNextStateInfo(0))) return;
    // An animator without the rest state is left as it is rather than sent to a state it does not
    // have.
    if (avatarAnimator->HasState(0, Animator::StringToHash(kAvatarRestState)))
        avatarAnimator->CrossFade(kAvatarRestState, kAvatarGlowOutSeconds, 0);
}

void CorvanePlayerHUD::SetAvatarDealerState(bool active) { ActivateNode(avatarDealerContainer, active); }

// Gives null for a container that is unset or switched off, which turns the highlight and flash
// calls into no-ops while their badge is hidden. Show the badge first, then play its animation.
Animator* CorvanePlayerHUD::FirstActiveAnimator(Node* container) {
    if (!container || !container->activeSelf()) return nullptr;
    return container->GetComponentInChildren<Animator>(false);
}

// HandleScreenSizeChanged reads the same "Highlight" flag back to learn whether the coin was
// pulsing, so the name must match in both places.
void CorvanePlayerHUD::PlayDealerHighlightAnimation() {
    if (Animator* animator = GetDealerContainerAnimator()) animator->SetBool("Highlight", true);
}

Animator* CorvanePlayerHUD::GetDealerContainerAnimator() const {
    return FirstActiveAnimator(avatarDealerContainer.get());
}
Animator* CorvanePlayerHUD::GetOrderUpContainerAnimator() const {
    return FirstActiveAnimator(avatarOrderUpContainer.get());
}

// The path for a bid, with the pop. OnEnabled calls ShowOrderUpBadge directly to bring the badge
// back without it.
void CorvanePlayerHUD::SetAvatarOrderUpState(bool on) { ShowOrderUpBadge(on, true); }

// The display finds out whether the turn is its own by looking for itself among the displays of
// the current turn's seat, in all layouts. No round, another phase, a negative turn index or no
// controller gives false.
bool CorvanePlayerHUD::IsSeatToPlay() const {
    CorvaneModelRound* round = corvane_seats::CurrentRound();
    // Only in card play: as a bid fixes trump, the bidder still holds the turn it has just used.
    if (!round || round->state != CorvaneModelRoundState::TrickTaking || round->currentTurnPlayerIndex < 0)
        return false;
    CorvaneUIManager* ui = corvane_seats::UIManager();
    auto* controller = ui && ui->playerHUDs ? ui->playerHUDs.get() : CorvanePlayerHUDController::gameInstance();
    if (!controller) return false;
    for (CorvanePlayerHUD* hud : controller->GetHUDsByIndex(round->currentTurnPlayerIndex))
        if (hud == this) return true;
    return false;
}

// Sets the badge picture first, then shows or hides the container, then settles the avatar
// animation. The three cases differ: on with pop fires the pop, on without pop leaves the animator
// untouched, and off withdraws a pop that is still pending.
void CorvanePlayerHUD::ShowOrderUpBadge(bool on, bool pop) {
    if (on && orderUpSprite) {
        CorvaneModelRound* round = corvane_seats::CurrentRound();
        CorvaneUIManager* ui = corvane_seats::UIManager();
        if (round && ui) {
            Shared<Sprite> sprite;
            // The suit number picks the picture: a round whose currentTrumpSuit is 4 shows
            // orderUp_Hearts. A suit whose sprite is not set also leaves the present picture in
            // place, through the test after the switch.
            switch (round->currentTrumpSuit) {
                case 1:
                    sprite = ui->orderUp_Spades;
                    break;
                case 2:
                    sprite = ui->orderUp_Diamonds;
                    break;
                case 3:
                    sprite = ui->orderUp_Clubs;
                    break;
                case 4:
                    sprite = ui->orderUp_Hearts;
                    break;
                default:
                    break;  // no trump: the badge keeps its picture
            }
            if (sprite) orderUpSprite->setSprite(std::move(sprite));
        }
    }
    ActivateNode(avatarOrderUpContainer, on);
    if (!avatarAnimator) return;
    // The pop ends at rest, as the bid's turn is over; the seat to play a card now (the caller, in a resumed
    // round) keeps the glow of its turn instead.
    if (on && pop && !(lit_ && IsSeatToPlay())) {
        // lit_ goes out together with the pop. If it stayed true, switching the display off and on
        // again would fire the turn glow for a seat whose turn is over.
        avatarAnimator->SetTrigger(kAvatarActiveOrderUpTrigger);
        lit_ = false;
    } else if (!on)
        avatarAnimator->ResetTrigger(kAvatarActiveOrderUpTrigger);
}

// The flag is set as a bool on the animator inside the badge, not on avatarAnimator, so it has an
// effect only after the badge has been shown.
void CorvanePlayerHUD::PlayOrderUpFlashAnimation() {
    if (Animator* animator = GetOrderUpContainerAnimator()) animator->SetBool(kAvatarOrderUpTrigger, true);
}

void CorvanePlayerHUD::SetPlayerAvatar(const Shared<Sprite>& sprite) {
    if (avatar) avatar->setSprite(sprite);
}
// The name decides the layout as well as the text: an empty string centres the avatar, and a later
// name moves it back to its recorded height.
void CorvanePlayerHUD::SetPlayerAvatarName(const std::string& name) {
    if (avatarName) avatarName->setText(name);
    PlaceAvatarForName(!name.empty());
}

// A seat without a name (every seat of a relaxed game) shows its avatar in the middle of the plate
// instead of over an empty line; what stands over the avatar moves with it.
void CorvanePlayerHUD::PlaceAvatarForName(bool named) {
    if (!avatarContainer) return;
    // The heights are recorded once, before the first shift, and later calls work from these
    // values and not from the current ones. That way repeated calls do not add up, and switching
    // between named and unnamed returns to the same place.
    if (!namedRestsRecorded_) {
        namedRestsRecorded_ = true;
        // avatarContainer has to stay first, because the shift below reads its height from
        // namedRests_.front(). It was tested above, so that entry exists; the other two are
        // optional.
        RectTransform* over[] = {
            avatarContainer.get(),
            specialEventAvatarRewardContainer ? RectOf(*specialEventAvatarRewardContainer) : nullptr,
            emoteMenuButton ? RectOf(*emoteMenuButton) : nullptr};
        for (RectTransform* rect : over)
            if (rect) namedRests_.push_back({Ref<RectTransform>(rect), rect->anchoredPosition().y});
    }
    float shift = 0;
    // The shift brings the centre of the avatar box to the centre of its parent. With a plate from
    // -50 and 100 high, a box 60 high anchored at 0.5 with pivot 0.5 and a recorded y of 10, the
    // anchor lies at 0, the centre at 10 and the shift is -10. With pivot 0 the centre lies at 40
    // and the shift is -40. Only anchorMin is read, so the vertical anchors are taken to coincide.
    if (!named) {
        const RectTransform& box = *avatarContainer;
        const Rect plate = box.parentRect();
        const float height = box.size().y;
        const float anchorY = plate.y + box.anchorMin().y * plate.height;
        const float restCentre = anchorY + namedRests_.front().y + (0.5f - box.pivot().y) * height;
        shift = plate.y + plate.height / 2 - restCentre;
    }
    // The same shift goes to all recorded parts, so they keep their distances from each other. A
    // named seat has shift 0, which puts back the recorded heights; x keeps its present value.
    for (const NamedRest& rest : namedRests_) {
        if (!rest.rect) continue;
        Vector2 at = rest.rect->anchoredPosition();
        at.y = rest.y + shift;
        rest.rect->setAnchoredPosition(at);
    }
}
void CorvanePlayerHUD::SetAvatarRankingValue(const std::string& value) {
    if (avatarRanking) avatarRanking->setText(value);
}
void CorvanePlayerHUD::SetAvatarRankingVisibility(bool visible) {
    if (avatarRanking) avatarRanking->node().SetActive(visible);
}

// Both anchors get the same point, so the display is pinned there and keeps its own size instead
// of stretching with its parent.
void CorvanePlayerHUD::SetHUDPosition(Vector2 anchor) {
    if (RectTransform* rect = RectOf(*this)) rect->setAnchors(anchor, anchor);
}

// The immediate counterpart of the alpha tweener. isShowing takes the request even when the emote
// menu holds the node off, and the alpha is set at once, so the display is right when the menu
// closes.
void CorvanePlayerHUD::SetHUDVisibility(bool show) {
    isShowing = show;
    SetShown(show);
    if (rootAlphaLayer) rootAlphaLayer->setAlpha(show ? 1.0f : 0.0f);
}

void CorvanePlayerHUD::SetBackgroundShadowVisibility(bool visible) {
    if (backgroundShadow) backgroundShadow->setEnabled(visible);
}

Color CorvanePlayerHUD::GetBackgroundColor() const { return background ? background->color() : Color::white(); }
void CorvanePlayerHUD::SetBackgroundColor(const Color& color) {
    if (background) background->setColor(color);
}

// Negates the present scale, so a second call undoes the first. LoadPlayerHUDs calls it once for
// each right-hand display.
void CorvanePlayerHUD::FlipXHUDBackgroundImage() {
    if (!background) return;
    Transform& t = background->node().transform();
    Vector3 scale = t.localScale();
    scale.x = -scale.x;
    t.setLocalScale(scale);
}

// Must run before SetupBadges and GetHUDBidPipAnchorPositions, which both work from this stored
// size. LoadPlayerHUDs does so right after creating the display.
void CorvanePlayerHUD::RecordHUDTransformInfo() {
    if (avatarContainer) avatarContainerSize_ = avatarContainer->sizeDelta();
}

void CorvanePlayerHUD::SetupBadges(bool shouldAdjustOverallSize) {
    if (!shouldAdjustOverallSize) return;
    if (RectTransform* rect = RectOf(*this)) rect->setSizeDelta(avatarContainerSize_);
}

Rect CorvanePlayerHUD::GetExtentsInParentSpace(const RectTransform& rect) {
    const Vector2 size = rect.sizeDelta();
    const Vector3 local = rect.localPosition();
    const Vector2 anchored = rect.anchoredPosition();
    const float x = local.x - anchored.x - size.x * Mathf::Clamp01(rect.anchorMin().x);
    const float y = local.y - anchored.y - size.y * Mathf::Clamp01(rect.anchorMin().y);
    return Rect{x, y, size.x, size.y};
}

void CorvanePlayerHUD::SetOnlineWaitingOverlayVisibility(bool visible) {
    ActivateNode(onlineOverlayWaitingForPlayer, visible);
}

void CorvanePlayerHUD::ToggleSpecialOpponentAvatarOutline(bool on) {
    if (specialOpponentAvatarOutlineComponent) specialOpponentAvatarOutlineComponent->setEnabled(on);
}

// Changes only the alpha, so a tint on the avatar survives.
void CorvanePlayerHUD::RestoreUIAfterVSAnimation() {
    if (!avatar) return;
    Color c = avatar->color();
    c.a = 1;
    avatar->setColor(c);
}

Button* CorvanePlayerHUD::GetEmoteMenuButton() const { return emoteMenuButton.get(); }
Image* CorvanePlayerHUD::GetEmoteMenuBubbleIndicator() const { return emoteMenuBubbleIndicator.get(); }
Image* CorvanePlayerHUD::GetOrderUpImage() const { return orderUpSprite.get(); }

// Builds the fade but does not start it; the caller starts it directly or places it in a sequence.
// The callbacks hold Refs and test them, as the display may be gone by the time they run.
Shared<KivoCanvasGroupAlphaTweener> CorvanePlayerHUD::GetRootLayerAlphaTweener(bool show, float duration, float delay,
                                                                               Easing easing) {
    // Starting from the present alpha lets a fade that reverses another midway continue without a
    // jump. Without a layer the start is the opposite end of the target.
    const float from = rootAlphaLayer ? rootAlphaLayer->alpha() : (show ? 0.0f : 1.0f);
    const float target = show ? 1.0f : 0.0f;
    Ref<CanvasGroup> group = rootAlphaLayer;
    Ref<CorvanePlayerHUD> self(this);
    auto tweener = MakeShared<KivoCanvasGroupAlphaTweener>(from, target, group, duration, delay, easing);
    // The node is switched on when the fade begins, not when it is built, so a tween that is never
    // started shows nothing.
    if (show) {
        tweener->onTweenBegan += Delegate<void()>::Unowned([self] {
            if (self) self->SetShown(true);
        });
    }
    // The final alpha is set outright, and a fade-out turns the node off only here, since doing it
    // earlier would hide the fade itself.
    tweener->onTweenCompleted += Delegate<void()>::Unowned([self, group, target, show] {
        if (group) group->setAlpha(target);
        if (!show && self) self->SetShown(false);
    });
    return tweener;
}

// Seconds are padded to two digits and minutes are not: 65 gives "1:05" and 9 gives "0:09". A
// negative count is shown as "0:00".
std::string CorvanePlayerHUD::FormatTimerText(int seconds) {
    seconds = std::max(0, seconds);
    const int minutes = seconds / 60, rest = seconds % 60;
    return std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

// completion runs from 0 at the start to 1 at the end, and values outside that range are dropped
// without touching the display. The phase decides where the count goes: the round results, the
// turn timer text, or neither.
void CorvanePlayerHUD::SetTimerCompletion(float completion, float totalDuration, TimerPhase phase) {
    if (completion < 0 || completion > 1) return;
    // Rounded up, so a started second still counts: halfway through 15 seconds leaves 7.5, shown
    // as "0:08". Zero therefore appears only when no time remains.
    const int secondsLeft = static_cast<int>(std::ceil((1 - completion) * totalDuration));
    const std::string text = FormatTimerText(secondsLeft);
    if (phase == TimerPhase::Round) {
        // Between rounds the count shows on the results, which wait for every seat to be ready.
        CorvaneUIManager* ui = corvane_seats::UIManager();
        // From five seconds down the last argument is true; at zero the waiting text replaces the
        // count.
        if (ui && ui->corvaneRoundResultsControllerV2)
            ui->corvaneRoundResultsControllerV2->SetOnlineReadyTimerText(
                secondsLeft <= 0 ? KivoLocalization::Get(ONLINE_WAITING_ROUND_RESULTS_DESCRIPTION) : text,
                secondsLeft < 6);
        return;
    }
    if (phase == TimerPhase::Turn) {
        if (TurnTimerUIController* view = turnTimerUIController()) view->SetTurnTimerText(text);
    }
    // Phases other than Round move the timer, which slides from its hidden anchors at 0 to its
    // visible anchors at 1. If a hidden anchor is 0 and the visible one is 0.4, a completion of
    // 0.25 puts it at 0.1.
    if (!timerTransform) return;
    const float t = Mathf::Clamp01(completion);
    timerTransform->setAnchorMax(timerHiddenMaxAnchors + (timerVisibleMaxAnchors - timerHiddenMaxAnchors) * t);
    timerTransform->setAnchorMin(timerHiddenMinAnchors + (timerVisibleMinAnchors - timerHiddenMinAnchors) * t);
}

// A completion of 1 with no duration yields "0:00" and the timer's visible anchors. The text is
// written first and hidden afterwards.
void CorvanePlayerHUD::ResetTimerUI() {
    SetTimerCompletion(1, 0, TimerPhase::Turn);
    if (TurnTimerUIController* view = turnTimerUIController()) view->SetTurnTimerTextVisibility(false);
}

// ---------------------------------------------------------------- CorvanePlayerHUDElement

void CorvanePlayerHUDElement::LoadPlayerHUDs() {
    // This order defines the seat numbers used throughout: 0 bottom, 1 left, 2 top, 3 right. The
    // pivots follow the same order, and SetAllHUDPositions relies on it too, so a change here must
    // be made in all of them.
    const Shared<Template>* templates[4] = {&playerBottomHUD, &playerLeftHUD, &playerTopHUD, &playerRightHUD};
    const Vector2 pivots[4] = {{0.5f, 0.5f}, {0, 1}, {0.5f, 1}, {1, 1}};
    for (int seat = 0; seat < 4; ++seat) {
        // Emptied first, so a seat whose template is unset or carries no CorvanePlayerHUD stays
        // empty. The loops over playerHUDs test for that.
        playerHUDs[seat] = {};
        if (!*templates[seat]) continue;
        Node* copy = Instantiate(*templates[seat], &node());
        CorvanePlayerHUD* hud = copy ? copy->GetComponent<CorvanePlayerHUD>() : nullptr;
        if (!hud) continue;
        playerHUDs[seat] = Ref<CorvanePlayerHUD>(hud);
        if (auto* rect = copy->transformAs<RectTransform>()) rect->setPivot(pivots[seat]);
        hud->RecordHUDTransformInfo();
    }
    // The background of the right-hand seat is mirrored.
    if (playerHUDs[3]) playerHUDs[3]->FlipXHUDBackgroundImage();
    HideOnlineWaitingForNextRoundUI();
}

// An index outside 0 to 3 gives null, so a seat number such as -1 reaches no display instead of
// reading past the array.
CorvanePlayerHUD* CorvanePlayerHUDElement::GetHUD(int seat) const {
    return seat >= 0 && seat < 4 ? playerHUDs[seat].get() : nullptr;
}

// Animated fades are registered through StartMiscTweener, so CancelAllCurrentAnimations can end
// them. On hiding, the waiting label goes at once, even while the displays are still fading.
void CorvanePlayerHUDElement::SetVisibilityForAllHUDs(bool show, bool animate, float duration, float delay,
                                                      Easing easing) {
    for (auto& hud : playerHUDs) {
        if (!hud) continue;
        if (animate)
            StartMiscTweener(hud->GetRootLayerAlphaTweener(show, duration, delay, easing));
        else
            hud->SetHUDVisibility(show);
    }
    if (!show) HideOnlineWaitingForNextRoundUI();
}

// Hands back tweeners that are neither started nor registered here. CancelAllCurrentAnimations
// knows of them only if the caller registers them, or a sequence holding them, with this element.
std::vector<Shared<KivoCanvasGroupAlphaTweener>> CorvanePlayerHUDElement::GetVisibilityTweenersForAllHUDs(
    bool show, float duration, float delay, Easing easing) {
    std::vector<Shared<KivoCanvasGroupAlphaTweener>> list;
    for (auto& hud : playerHUDs)
        if (hud) list.push_back(hud->GetRootLayerAlphaTweener(show, duration, delay, easing));
    return list;
}

// The list keeps the tweener alive while it runs, and completion takes it out again. It is
// registered before Start, so a tween that completes at once still finds its entry to remove.
void CorvanePlayerHUDElement::StartMiscTweener(const Shared<KivoTweenerBase>& tweener) {
    if (!tweener) return;
    activeMiscTweeners.push_back(tweener);
    Ref<CorvanePlayerHUDElement> self(this);
    // The callback holds a raw pointer because a shared one would make the tweener own itself
    // through its own callback and never be freed. The pointer is only compared, not followed.
    KivoTweenerBase* raw = tweener.get();
    tweener->onTweenCompleted += Delegate<void()>::Unowned([self, raw] {
        if (!self) return;
        auto& list = self->activeMiscTweeners;
        list.erase(std::remove_if(list.begin(), list.end(), [raw](const auto& t) { return t.get() == raw; }),
                   list.end());
    });
    tweener->Start();
}

// Works as StartMiscTweener does, but for whole sequences.
void CorvanePlayerHUDElement::StartMiscTweenSequence(const Shared<KivoTweenSequenceController>& sequence) {
    if (!sequence) return;
    activeMiscTweenSequences.push_back(sequence);
    Ref<CorvanePlayerHUDElement> self(this);
    KivoTweenSequenceController* raw = sequence.get();
    // Assigned rather than added, so a cleanup callback the caller set on the sequence earlier is
    // replaced.
    sequence->onSequenceCleanup = KivoTweenSequenceController::SequenceCallback::Unowned([self, raw](bool, bool) {
        if (!self) return;
        auto& list = self->activeMiscTweenSequences;
        list.erase(std::remove_if(list.begin(), list.end(), [raw](const auto& s) { return s.get() == raw; }),
                   list.end());
    });
    sequence->StartSequence();
}

void CorvanePlayerHUDElement::CancelAllCurrentAnimations(bool isUndoCancel) {
    auto manager = KivoTweenManager::instance();
    // Walks a copy, since ending a tween can run its completion callback, which erases from
    // activeMiscTweeners and would upset a loop over the list itself. The sequences below are
    // copied for the same reason.
    const auto tweeners = activeMiscTweeners;
    for (const auto& tweener : tweeners) {
        if (manager)
            manager->RemoveTweener(tweener, false, true);
        else
            tweener->EndTween(false, true);
    }
    activeMiscTweeners.clear();
    const auto sequences = activeMiscTweenSequences;
    for (const auto& sequence : sequences) sequence->CancelSequence(true, isUndoCancel, false);
    activeMiscTweenSequences.clear();
    CorvaneGameLogic* logic = corvane_seats::GameLogic();
    // The intro wash belongs to leagues deals, and its tween is held in its own member instead of
    // the list, so it has to be cancelled separately.
    if (TavoLeaguesManager::IsLeaguesEnabled() && logic && logic->IsLeaguesDeal()) CancelVsBackgroundTweener();
}

void CorvanePlayerHUDElement::CancelVsBackgroundTweener() {
    if (vsBackgroundFadeOutTweener) {
        // The member is emptied before the tween is ended, so code run by the ending does not find
        // a tween that is already on its way out.
        auto tweener = std::move(vsBackgroundFadeOutTweener);
        vsBackgroundFadeOutTweener = {};
        if (auto manager = KivoTweenManager::instance())
            manager->RemoveTweener(tweener, true, true);
        else
            tweener->EndTween(true, true);
    }
    // Runs even when no fade was under way, so a wash that is up but not yet fading is taken down
    // as well. After an ended fade it may repeat the callback's work, which just sets the same
    // states again.
    RestoreUIAfterVSAnimation();
}

CanvasGroup* CorvanePlayerHUDElement::CurrentVsBackground() const {
    return KivoUIManagerBase::isPortrait() ? leaguesVsBackgroundPortrait.get() : leaguesVsBackgroundLandscape.get();
}

// Fades the wash of the present orientation from its current alpha. Without one, the tween runs
// from 0 to 0 and still carries the callback that restores the avatars.
Shared<KivoCanvasGroupAlphaTweener> CorvanePlayerHUDElement::SetBackgroundOutVsAnimation(float duration, float delay) {
    CanvasGroup* group = CurrentVsBackground();
    const float from = group ? group->alpha() : 0.0f;
    Ref<CorvanePlayerHUDElement> self(this);
    return MakeShared<KivoCanvasGroupAlphaTweener>(from, 0.0f, Ref<CanvasGroup>(group), duration, delay, Easing::Linear,
                                                   Delegate<void()>::Unowned([self] {
                                                       if (self) self->RestoreUIAfterVSAnimation();
                                                   }));
}

void CorvanePlayerHUDElement::TriggerFadeOutVSAnimation() {
    // Kept in the member so that CancelVsBackgroundTweener can end the fade early.
    vsBackgroundFadeOutTweener = SetBackgroundOutVsAnimation(VS_ANIM_FADE_OUT_BACKGROUND_DURATION, 0);
    vsBackgroundFadeOutTweener->Start();
}

// Takes down the wash and returns all avatars of this layout to full alpha.
void CorvanePlayerHUDElement::RestoreUIAfterVSAnimation() {
    SetVsBackground(false);
    for (auto& hud : playerHUDs)
        if (hud) hud->RestoreUIAfterVSAnimation();
}

void CorvanePlayerHUDElement::HideOnlineWaitingForNextRoundUI() {
    if (onlineMatchmakingLabel) onlineMatchmakingLabel->node().SetActive(false);
}

// Repeats the label's animation for as long as the online wait lasts. The tween has an empty
// function and serves purely as a timer of one cycle.
void CorvanePlayerHUDElement::GenerateOnlineRoundWaitingTween() {
    if (onlineMatchmakingLabel) onlineMatchmakingLabel->Animate();
    Ref<CorvanePlayerHUDElement> self(this);
    roundWaitingSpinner =
        MakeShared<KivoGenericTweener>(KivoGenericTweener::PerformTweenFunction{}, onlineMatchmakingCycleLengthSeconds,
                                       0.0f, Easing::Linear, Delegate<void()>::Unowned([self] {
                                           if (!self) return;
                                           // A spinner still in place means the wait goes on, so
                                           // the next cycle starts.
                                           // StopOnlineRoundWaitingForPlayer empties the member
                                           // before ending the tween, and that is how the chain
                                           // breaks; ending it with the member still set would
                                           // begin another cycle.
                                           if (self->roundWaitingSpinner)
                                               self->GenerateOnlineRoundWaitingTween();
                                           else
                                               self->HideOnlineWaitingForNextRoundUI();
                                       }));
    roundWaitingSpinner->Start();
}

void CorvanePlayerHUDElement::ToggleSpecialOpponentMatchInfoText(bool on) {
    ActivateNode(specialOpponentMatchIntroTextSceneObject, on);
    if (on && specialOpponentMatchIntroTextAnimation) specialOpponentMatchIntroTextAnimation->Play();
}

void CorvanePlayerHUDElement::SetVsBackground(bool on) {
    // Both orientations are handled, because the screen may have turned since the wash was shown.
    // A wash that was moved under the score boxes returns to this element as its first child; one
    // that is already here keeps its place.
    if (!on) {
        for (const Ref<CanvasGroup>& group : {leaguesVsBackgroundPortrait, leaguesVsBackgroundLandscape})
            if (group) {
                group->node().SetActive(false);
                if (group->node().parent() != &node()) {
                    group->node().SetParent(&node(), false);
                    group->node().SetSiblingIndex(0);
                }
            }
        return;
    }
    if (CanvasGroup* group = CurrentVsBackground()) {
        // The partnerships gather in the score boxes under the wash, so while it is up it is drawn first among the
        // boxes' own views: behind them, yet in their place among the table's views, hidden with them under a
        // screen and below a popup's dim as they are.
        if (CorvaneTeamScoreBoxController* boxes = CorvaneTeamScoreBoxController::gameInstance()) {
            group->node().SetParent(&boxes->node(), false);
            group->node().SetSiblingIndex(0);
        }
        // Scale and vertical offset come from the table's parameters for the present camera
        // rectangle. Without a table or its parameters the wash is still shown, with the scale and
        // position it already has.
        CorvaneGameLogic* logic = corvane_seats::GameLogic();
        CorvanePlayfield* table = logic ? logic->playfield() : nullptr;
        CorvanePlayfieldPositionerBase* positioner = table ? table->CorvanePositioner() : nullptr;
        if (positioner && positioner->playfieldParameters())
            if (auto* rect = group->node().transformAs<RectTransform>()) {
                const Rect camera = positioner->cameraRect;
                const float scale = positioner->playfieldParameters()->vsAnimationScale().GetValue(camera);
                rect->setLocalScale(Vector3(scale, scale, 1));
                rect->setAnchoredPosition(
                    Vector2(0, positioner->playfieldParameters()->vsAnimationOffsetY().GetValue(camera)));
            }
        group->node().SetActive(true);
    }
    // A finished fade-out leaves the alpha at 0, so it is raised again here; otherwise the next
    // intro would show nothing.
    if (leaguesVsBackgroundPortrait) leaguesVsBackgroundPortrait->setAlpha(1);
    if (leaguesVsBackgroundLandscape) leaguesVsBackgroundLandscape->setAlpha(1);
}

// ---------------------------------------------------------------- CorvanePlayerHUDController

TurnTimerUIController* CorvanePlayerHUDController::turnTimerUIController() const {
    CorvaneUIManager* ui = corvane_seats::UIManager();
    return ui ? ui->turnTimerUIController.get() : nullptr;
}

namespace {
// Holds the controller initialised last and serves as the fallback where the UI manager has none
// yet.
Ref<CorvanePlayerHUDController> g_hudController;
}

CorvanePlayerHUDController* CorvanePlayerHUDController::gameInstance() { return g_hudController.get(); }

// The displays are loaded in all layouts, not just the one in view, so that seat calls can keep
// the hidden layouts up to date from the start.
void CorvanePlayerHUDController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    g_hudController = Ref<CorvanePlayerHUDController>(this);
    KivoMultiLayoutUI<CorvanePlayerHUDElement>::Init(currentLayout, supportedLayouts);
    // One tick a second over the last seconds of a turn; without the online sounds, no ticks.
    Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance();
    Shared<TavoOnlineAudioHooks> hooks = online ? online->GetAudioHooks() : nullptr;
    // One unset mark per counted second: a setting of 5 gives five entries, and zero or a negative
    // setting gives none.
    timerIntervalCheckpoints.assign(hooks ? static_cast<size_t>(std::max(0, hooks->numberSecondsForTimerCountdown)) : 0,
                                    false);
    ForEachLayout([](CorvanePlayerHUDElement& e) { e.LoadPlayerHUDs(); });
}

// Reads the old layout, lets the base class switch, then carries the dealer's badge over. Reading
// after the switch would ask the new layout, whose coin may not have been pulsing.
void CorvanePlayerHUDController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    // Whether the dealer's coin pulses on the layout shown until now, read while that layout is still up.
    bool coinPulsing = false;
    if (CorvaneModelRound* round = corvane_seats::CurrentRound())
        if (CorvanePlayerHUDElement* before = currentlyDisplayedElement())
            if (CorvanePlayerHUD* hud = before->GetHUD(round->GetDealerIndex()))
                if (Animator* coin = hud->GetDealerContainerAnimator()) coinPulsing = coin->GetBool("Highlight");
    KivoMultiLayoutUI<CorvanePlayerHUDElement>::HandleScreenSizeChanged(currentLayout);
    // Covers all layouts, so no fade is left running on the layout that has just gone out of view.
    CancelAllCurrentAnimations(false);
    // The badges were set on the layout shown before: the one shown now takes over the dealer's, its coin
    // pulsing if the one it replaces did.
    CorvaneModelGame* model = corvane_seats::Model();
    CorvaneModelRound* round = corvane_seats::CurrentRound();
    CorvanePlayerHUDElement* shown = currentlyDisplayedElement();
    if (!shown || !model || !round || !model->roundInProgress() || round->IsRoundOver()) return;
    const int dealer = round->GetDealerIndex();
    for (int seat = 0; seat < 4; ++seat)
        if (CorvanePlayerHUD* hud = shown->GetHUD(seat)) hud->SetAvatarDealerState(seat == dealer);
    // Comes after the dealer states are set, because the coin's animator can be reached only while
    // its container is on.
    if (CorvanePlayerHUD* hud = shown->GetHUD(dealer); hud && coinPulsing) hud->PlayDealerHighlightAnimation();
}

void CorvanePlayerHUDController::CancelAllCurrentAnimations(bool isUndoCancel) {
    ForEachLayout([isUndoCancel](CorvanePlayerHUDElement& e) { e.CancelAllCurrentAnimations(isUndoCancel); });
}

// Runs the call on the seat's display in all layouts, hidden ones included, and skips missing
// ones. The arguments are evaluated anew for each layout, so they must give the same result every
// time.
#define FOR_SEAT(seat, call)                                   \
    ForEachLayout([&](CorvanePlayerHUDElement& e) {            \
        if (CorvanePlayerHUD* hud = e.GetHUD(seat)) hud->call; \
    })

void CorvanePlayerHUDController::SetPlayerAvatar(int seat, const Shared<Sprite>& sprite) {
    FOR_SEAT(seat, SetPlayerAvatar(sprite));
}
void CorvanePlayerHUDController::SetPlayerAvatarName(int seat, const std::string& name) {
    FOR_SEAT(seat, SetPlayerAvatarName(name));
}
void CorvanePlayerHUDController::SetPlayerAvatarActiveState(int seat, bool active) {
    FOR_SEAT(seat, SetAvatarActiveState(active));
}
void CorvanePlayerHUDController::SetPlayerAvatarDealerState(int seat, bool active) {
    FOR_SEAT(seat, SetAvatarDealerState(active));
}
void CorvanePlayerHUDController::SetPlayerAvatarSpecialOpponent(int seat, bool on) {
    FOR_SEAT(seat, ToggleSpecialOpponentAvatarOutline(on));
}
void CorvanePlayerHUDController::SetPlayerAvatarReward(int seat, Shared<TavoAvatarTrophyReward> reward) {
    // Passed as a copy on purpose: moving it would give the reward to the first layout and leave
    // the others with an empty pointer.
    FOR_SEAT(seat, SetAvatarReward(reward));
}
void CorvanePlayerHUDController::SetPlayerRank(int seat, int rank) {
    FOR_SEAT(seat, SetAvatarRankingValue(std::to_string(rank)));
}

void CorvanePlayerHUDController::SetAllHUDPositions(Vector2 bottom, Vector2 left, Vector2 top, Vector2 right) {
    const Vector2 anchors[4] = {bottom, left, top, right};
    // One anchor per seat, in the seat order used by LoadPlayerHUDs.
    for (int seat = 0; seat < 4; ++seat) FOR_SEAT(seat, SetHUDPosition(anchors[seat]));
}
#undef FOR_SEAT

void CorvanePlayerHUDController::HideAll() { SetVisibilityForAllHUDs(false, false); }

void CorvanePlayerHUDController::SetVisibilityForAllHUDs(bool show, bool animate) {
    // Half a second and a linear curve apply until the game's timing parameters are available.
    float duration = 0.5f;
    KivoTweenerBase::TweenEasing easing = KivoTweenerBase::TweenEasing::Linear;
    CorvaneGameLogic* logic = corvane_seats::GameLogic();
    if (logic && logic->gameplayTimingParameters) {
        duration = logic->gameplayTimingParameters->hudFadeAnimDuration;
        easing = logic->gameplayTimingParameters->hudFadeAnimEaseType;
    }
    CorvanePlayerHUDElement* current = currentlyDisplayedElement();
    // Only the displayed layout fades. The others change at once, so they are already in the right
    // state if the screen turns during or after the fade.
    ForEachLayout([&](CorvanePlayerHUDElement& e) {
        if (&e == current)
            e.SetVisibilityForAllHUDs(show, animate, duration, 0, easing);
        else
            e.SetVisibilityForAllHUDs(show, false, 0, 0, KivoTweenerBase::TweenEasing::Linear);
    });
}

// Gives null when no layout is displayed or the seat has no display, so callers must test the
// result.
CorvanePlayerHUD* CorvanePlayerHUDController::GetActiveHUDByIndex(int seat) const {
    CorvanePlayerHUDElement* e = currentlyDisplayedElement();
    return e ? e->GetHUD(seat) : nullptr;
}

// Collects the seat's display from all instanced layouts, which is what lets a display recognise
// its own seat whether or not its layout is in view.
std::vector<CorvanePlayerHUD*> CorvanePlayerHUDController::GetHUDsByIndex(int seat) const {
    std::vector<CorvanePlayerHUD*> list;
    for (const auto& ref : instancedLayouts)
        if (ref)
            if (CorvanePlayerHUD* hud = ref->GetHUD(seat)) list.push_back(hud);
    return list;
}

// Starts from the local position of each display in the shown layout. A seat without a display
// keeps the array's initial value.
std::array<Vector3, 4> CorvanePlayerHUDController::GetHUDBidPipAnchorPositions() const {
    std::array<Vector3, 4> positions{};
    for (int seat = 0; seat < 4; ++seat) {
        CorvanePlayerHUD* hud = GetActiveHUDByIndex(seat);
        if (!hud) continue;
        positions[seat] = hud->node().transform().localPosition();
        // All seats but the top one are lowered by half the recorded avatar height: with a height
        // of 80, a y of 100 becomes 60.
        if (seat != 2) positions[seat].y -= 0.5f * hud->avatarContainerSize().y;
    }
    return positions;
}

// Measures from the right edge of the left seat to the left edge of the right seat, in canvas
// space so that both share one scale. A left display starting at -400 and 150 wide, with the right
// one starting at 250, leaves 500. Overlapping displays give a negative value, and a missing one
// gives 0.
float CorvanePlayerHUDController::GetAvailableHorizSpaceBetweenHuds() const {
    CorvanePlayerHUD* left = GetActiveHUDByIndex(1);
    CorvanePlayerHUD* right = GetActiveHUDByIndex(3);
    RectTransform* l = left ? left->node().transformAs<RectTransform>() : nullptr;
    RectTransform* r = right ? right->node().transformAs<RectTransform>() : nullptr;
    if (!l || !r) return 0;
    const Rect lr = RectTransformExtensions::GetCanvasSpaceRect(*l);
    const Rect rr = RectTransformExtensions::GetCanvasSpaceRect(*r);
    return rr.xMin() - (lr.xMin() + lr.width);
}

void CorvanePlayerHUDController::HandleToggleSpecialOpponentMatchInfoText(bool on) {
    if (auto* e = currentlyDisplayedElement()) e->ToggleSpecialOpponentMatchInfoText(on);
}
// Goes to the displayed layout alone, since the wash moves under the score boxes and one layout's
// wash is enough there.
void CorvanePlayerHUDController::HandleSetVsBackground(bool on) {
    if (auto* e = currentlyDisplayedElement()) e->SetVsBackground(on);
}
void CorvanePlayerHUDController::TriggerFadeOutVsAnim() {
    if (auto* e = currentlyDisplayedElement()) e->TriggerFadeOutVSAnimation();
}

void CorvanePlayerHUDController::StartOnlineWaitingForNextRoundUI() {
    const std::vector<std::string> lines = {KivoLocalization::Get(LocKey::GameKey("ONLINE_WAITING_PLAYFIELD_LINE_1")),
                                            KivoLocalization::Get(LocKey::GameKey("ONLINE_WAITING_PLAYFIELD_LINE_2"))};
    // The label is switched on and given its text before the tween is generated, because
    // generating it starts the label's animation.
    ForEachLayout([&lines](CorvanePlayerHUDElement& e) {
        if (e.onlineMatchmakingLabel) {
            e.onlineMatchmakingLabel->node().SetActive(true);
            e.onlineMatchmakingLabel->SetLines(lines);
        }
        e.GenerateOnlineRoundWaitingTween();
    });
}

void CorvanePlayerHUDController::StopOnlineRoundWaitingForPlayer() {
    ForEachLayout([](CorvanePlayerHUDElement& e) {
        // The spinner is taken out of the member before it is ended, so its callback sees an empty
        // member and hides the label instead of starting another cycle. The call after this block
        // hides the label also where no spinner was running.
        if (auto spinner = std::move(e.roundWaitingSpinner)) {
            e.roundWaitingSpinner = {};
            spinner->EndTween(true, true);
        }
        e.HideOnlineWaitingForNextRoundUI();
    });
}

void CorvanePlayerHUDController::HideAllReadyStatusVisualsForOnline() {
    ForEachLayout([](CorvanePlayerHUDElement& e) {
        for (auto& hud : e.playerHUDs)
            if (hud) hud->SetOnlineWaitingOverlayVisibility(false);
        e.HideOnlineWaitingForNextRoundUI();
    });
}

// A null list and an empty one mean different things: null clears all waiting visuals, while an
// empty list marks all four seats as waiting. With seats 0 and 2 ready, the overlay shows on 1 and
// 3.
void CorvanePlayerHUDController::RefreshReadyStatusVisualsForOnline(const std::vector<int>* readySeats) {
    if (!readySeats) {
        HideAllReadyStatusVisualsForOnline();
        return;
    }
    ForEachLayout([readySeats](CorvanePlayerHUDElement& e) {
        for (int seat = 0; seat < 4; ++seat) {
            CorvanePlayerHUD* hud = e.GetHUD(seat);
            const bool ready = std::find(readySeats->begin(), readySeats->end(), seat) != readySeats->end();
            if (hud) hud->SetOnlineWaitingOverlayVisibility(!ready);
        }
    });
}

// Owns its copy of the shared pointer, so it can pass it on by move. As OnCreated does, a null
// pointer is handed on to the container unchanged.
void CorvanePlayerHUD::SetAvatarReward(Shared<TavoAvatarTrophyReward> reward) {
    if (specialEventAvatarRewardContainer) specialEventAvatarRewardContainer->SetDisplayedReward(std::move(reward));
}
