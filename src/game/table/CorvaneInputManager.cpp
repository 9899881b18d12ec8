/*
 * Turns touches on the table into moves for the game logic. A touch is matched to a card by
 * raycast and filtered by the stack that card lies in; a tap or the end of a drag then checks the
 * card against the model's playable cards and the stacks' own rules, and sends a
 * CorvaneModelInput. Touch start and drag start store the time and position that the end of the
 * drag needs to recognise a flick. While seat 0 has to discard, a tap and a drop on the popup's
 * slot both run through OnCardsTapped, which may ask for confirmation first.
 */
#include "game/table/CorvaneInputManager.h"

#include <algorithm>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/base/TimeSpan.h"
#include "engine/input/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/hints/CorvaneHintManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvanePlayer.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelStack.h"
#include "game/table/CorvaneCardStack.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/table/CorvanePlayfield.h"
#include "game/ui/CorvaneAltDiscardController.h"
#include "game/ui/CorvaneUIManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/tweens/KivoVector3Tweener.h"

REFLECT(CorvaneInputManager) {}

namespace {
bool IsBidding(CorvaneGameLogic* gl) { return gl && gl->model && gl->model->IsBiddingPhase(); }

bool InDiscardPhase(CorvaneGameLogic* gl) {
    CorvaneModelRound* round = gl ? gl->round() : nullptr;
    // The phase, not the state: a dealer who orders up discards while the state still says bidding.
    return round && round->IsCurrentlyInSpecificPhase<CorvaneModelPhaseDiscard>();
}

// Asks the hand of whoever's turn it is, and is used for taps; IsUserPlayable asks the human
// player's hand and is used for drags. Any missing link, from game logic to model hand, counts as
// not playable.
bool IsActivePlayable(CorvaneGameLogic* gl, const KivoCard& card) {
    CorvanePlayer* active = gl ? gl->GetActivePlayer() : nullptr;
    CorvaneModelStackHand* model = active ? active->handModel() : nullptr;
    return model && model->playableCards.Contains(CorvaneCard(card));
}

bool IsUserPlayable(CorvaneGameLogic* gl, const KivoCard& card) {
    CorvanePlayer* user = gl ? gl->GetHumanPlayer() : nullptr;
    CorvaneModelStackHand* model = user ? user->handModel() : nullptr;
    return model && model->playableCards.Contains(CorvaneCard(card));
}

bool IsTrump(CorvaneGameLogic* gl, const KivoCard& card) {
    CorvaneModelRound* round = gl ? gl->round() : nullptr;
    return round && CorvanePlayer::IsTrumpCard(CorvaneCard(card), round->currentTrumpSuit);
}

bool OneTapDiscard(CorvaneGameLogic* gl) { return gl && gl->IsOneTapDiscardOn(); }

/// Whether the finger let go over the discard popup's slot (a point of the table's world).
bool DroppedOnDiscardSlot(Vector3 touchWorldPos) {
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    CorvaneAltDiscardController* view = ui ? ui->altDiscardController.get() : nullptr;
    CorvaneAltDiscardElement* shown = view ? view->currentlyDisplayedElement() : nullptr;
    RawImage* slot = shown ? shown->containerImage.get() : nullptr;
    RectTransform* rect = slot ? slot->rectTransform() : nullptr;
    auto gm = KivoGameManagerBase::instance();
    Camera* table = gm ? gm->gameCamera.get() : nullptr;
    if (!rect || !table) return false;
    // The touch is in the table's world and the slot on a UI canvas, so screen coordinates are the
    // common ground for the test.
    const Vector3 at = table->WorldToScreenPoint(touchWorldPos);
    const Canvas* canvas = slot->node().GetComponentInParent<Canvas>();
    // An overlay canvas is drawn directly in screen space and has to be tested with a null camera;
    // the other modes need the camera that renders the canvas.
    const Camera* eye =
        canvas && canvas->renderMode() != CanvasRenderMode::ScreenSpaceOverlay ? canvas->worldCamera.get() : nullptr;
    return rect->ContainsScreenPoint({at.x, at.y}, eye);
}
}  // namespace

CorvaneInputManager* CorvaneInputManager::gameInstance() {
    // Null when there is no touch manager or the current one is of another type.
    return dynamic_cast<CorvaneInputManager*>(KivoTouchInputManager::instance().get());
}

CorvaneGameLogic* CorvaneInputManager::gameLogic() { return CorvaneCardStack::gameLogic(); }

void CorvaneInputManager::CancelAnimationsOnTouchStart(const KivoTouchCardGroup& group) {
    for (auto& card : group.cards())
        if (card) card->CancelAllAnimations(false, false);
}

KivoCard* CorvaneInputManager::GetCardHitByTouch(Vector2 screenPos, Vector3 touchWorldPos) {
    const int hits = DoRaycast(screenPos);
    // With two or more hits the last entry in the buffer decides: if it has no collider, or its
    // node carries no KivoCard, the whole touch hits nothing. A single hit skips this test.
    if (hits >= 2) {
        Collider* last = nonAllocRaycastHits[size_t(hits - 1)].collider;
        if (!last || !last->node().GetComponent<KivoCard>()) return nullptr;
    }
    FindCardsHitByRaycast(hits);
    if (cardsHitByTouch.empty()) return nullptr;
    // GetCardHit goes by the order of the list, so the sort has to come first.
    std::sort(cardsHitByTouch.begin(), cardsHitByTouch.end(), &CorvaneInputManager::SortCardHits);
    touchWorldPos.z = 0;
    return GetCardHit(touchWorldPos, cardsHitByTouch);
}

// Smaller z comes first: a card at -0.3 is considered before one at -0.1. The comparison is
// strict, as std::sort requires, and both entries must be non-null.
bool CorvaneInputManager::SortCardHits(const Ref<KivoCard>& a, const Ref<KivoCard>& b) {
    return a->transform().position().z < b->transform().position().z;
}

KivoCard* CorvaneInputManager::GetCardHit(Vector3, const std::vector<Ref<KivoCard>>& cards) {
    if (cards.empty()) return nullptr;
    CorvaneGameLogic* gl = gameLogic();
    if (gl && gl->debugAllowAllMoves()) return cards.front().get();
    // The first card lying in a hand, trick or collected stack settles the touch. A card of
    // another seat's hand in front therefore blocks the user's card behind it, whereas a waste
    // card in front is passed over and the user's card is returned. If no card settles it, the
    // front one is taken.
    for (auto& card : cards) {
        KivoCardStack* stack = card ? card->myStack.get() : nullptr;
        if (!stack) continue;
        if (auto* hand = dynamic_cast<CorvaneHandCardStack*>(stack))
            return hand->IsHumanPlayer() ? card.get() : nullptr;
        if (stack->type == KivoCardStack::StackType::TRICK || stack->type == KivoCardStack::StackType::COLLECTED)
            return nullptr;
    }
    return cards.front().get();
}

void CorvaneInputManager::AddValidCardsToCardGroup(Vector3, KivoTouchCardGroup& group, KivoCard* touchedCard) {
    // The group is just the touched card; cards lying on or beside it never come along. A null
    // card leaves the group as it was.
    if (touchedCard) group.setCards({Ref<KivoCard>(touchedCard)});
}

void CorvaneInputManager::OnTouchStarted(Vector3 touchWorldPos) {
    KivoTouchInputManager::OnTouchStarted(touchWorldPos);
    // Taken when the finger goes down, not when the drag begins, so time spent holding the card
    // still lowers the measured flick speed.
    touchStartedTime = DateTime::Now();
}

// Drag start and drag end both measure this corner, so their difference is how far the card itself
// moved, wherever the finger holds it.
Vector3 CorvaneInputManager::HitRectCorner(KivoCard& card) {
    const Rect r = card.GetHitRect();
    return {r.x, r.y, 0};
}

void CorvaneInputManager::OnCardsDragStarted(Vector3 touchWorldPos, KivoTouchCardGroup& group) {
    KivoTouchInputManager::OnCardsDragStarted(touchWorldPos, group);
    if (KivoCard* bottom = group.GetBottomCard()) dragStartedPosition = HitRectCorner(*bottom);
}

// A flick must be upward, fast enough and long enough. A rise of 2 units in 100 ms has speed 0.02,
// which is compared with FLICK_SPEED_THRESHOLD, and those 2 units must also reach the required
// share of the card's height.
bool CorvaneInputManager::isTouchAFlick(Vector3 finalPosition, Vector3 initialPosition, DateTime startTime,
                                        KivoCard& card, DateTime now) {
    const float dy = finalPosition.y - initialPosition.y;
    const double ms = (now - startTime).totalMilliseconds();
    // Also keeps the division below from a zero time, and covers a clock that was set back during
    // the touch.
    if (dy <= 0 || ms <= 0) return false;
    return dy / float(ms) >= FLICK_SPEED_THRESHOLD && dy >= FLICK_DISTANCE_THRESHOLD_PERCENT * card.GetHitRect().height;
}

void CorvaneInputManager::ClearHints() {
    if (CorvaneGameLogic* gl = gameLogic())
        if (auto* hints = dynamic_cast<CorvaneHintManager*>(gl->hintManagerBase())) hints->ClearHints();
}

void CorvaneInputManager::TellHintsOfInvalidCard(KivoCard& card) {
    if (CorvaneGameLogic* gl = gameLogic())
        if (auto* hints = dynamic_cast<CorvaneHintManager*>(gl->hintManagerBase()))
            hints->OnInvalidPlayerCardChosen(card);
}

void CorvaneInputManager::OnCardsTapped(Vector3, KivoTouchCardGroup& group) {
    if (group.count() != 1) return;
    KivoCard* c = group[0];
    CorvaneGameLogic* gl = gameLogic();
    if (!c || !gl) return;
    // Stays null until a move is found. The end of the method sends it if set and otherwise shakes
    // the card, so branches that settle the tap themselves return before getting there.
    Shared<CorvaneModelInput> input;
    KivoCardStack* stack = c->myStack.get();
    auto* hand = dynamic_cast<CorvaneHandCardStack*>(stack);
    if (stack && stack->CanRemove(c) && IsActivePlayable(gl, *c) && gl->IsGameInProgress() && hand && !IsBidding(gl)) {
        CorvanePlayer* owner = hand->currentPlayer();
        KivoCardStack* spot = owner ? owner->trickStack.get() : nullptr;
        if (spot && spot->CanAdd(c))
            input = CorvaneModelInput::MakeCard(CorvaneCard(*c), hand->stackIndex, spot->stackIndex);
        if (gl->GetActivePlayerIndex() == 0 && InDiscardPhase(gl)) {
            // A discard already on its way owns the turn: another pick now would be a second discard
            // that the round refuses, its card taken off the table all the same.
            if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
                ui && ui->altDiscardController && ui->altDiscardController->discardAccepted())
                return;
            CorvaneModelRound* round = gl->round();
            if (round->GetUpcard() && *round->GetUpcard() == CorvaneCard(*c)) {
                // The dealer cannot throw away the card just picked up.
                gl->ShakeCard(*c, true);
                TellHintsOfInvalidCard(*c);
                return;
            }
            // The trick spot may have refused the card above, yet a discard is still addressed to
            // it, so here the input is built without asking CanAdd.
            if (!input && spot)
                input = CorvaneModelInput::MakeCard(CorvaneCard(*c), hand->stackIndex, spot->stackIndex);
            if (IsTrump(gl, *c)) {
                ClearHints();
                // Throwing away a trump is asked about first.
                if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance()) {
                    if (!OneTapDiscard(gl)) ui->DismissAltDiscardView();
                    // The dialog answers later, when the manager or the card may be gone, so the
                    // callback holds Refs and checks the manager before using it.
                    Ref<CorvaneInputManager> self(this);
                    Ref<KivoCard> card(c);
                    ui->ShowDiscardPhaseView([self, card, input](bool confirm) {
                        CorvaneGameLogic* logic = self ? self->gameLogic() : nullptr;
                        if (!logic) return;
                        if (OneTapDiscard(logic)) {
                            if (confirm && input) logic->SendInput(input);
                        } else {
                            // A refusal passes nulls, which brings the popup back without a chosen
                            // card. In one-tap mode a refusal simply does nothing.
                            self->ShowAltDiscardViewForCard(confirm ? card.get() : nullptr, confirm ? input : nullptr);
                        }
                    });
                    return;
                }
                // Without the game's UI the choice stands as confirmed.
                if (OneTapDiscard(gl)) {
                    if (input) gl->SendInput(input);
                } else {
                    ShowAltDiscardViewForCard(c, input);
                }
                return;
            }
            // With one-tap discard on, a card that is not trump falls through and is sent below
            // like an ordinary play.
            if (!OneTapDiscard(gl)) {
                ShowAltDiscardViewForCard(c, input);
                return;
            }
        }
    }
    if (input) {
        gl->SendInput(input);
        ClearHints();
        return;
    }
    gl->ShakeCard(*c, true);
    TellHintsOfInvalidCard(*c);
}

void CorvaneInputManager::ShowAltDiscardViewForCard(KivoCard* card, const Shared<CorvaneModelInput>& input) {
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    if (!ui) {
        // Without the view the chosen card is discarded at once.
        if (!card || !input) return;
        if (CorvaneGameLogic* gl = gameLogic()) gl->SendInput(input);
        return;
    }
    // An open popup is reused. The controller is read again afterwards because it may only now
    // have been created, and a null card needs nothing more than the open popup.
    if (!ui->altDiscardController) ui->ShowAltDiscardView(nullptr);
    CorvaneAltDiscardController* view = ui->altDiscardController.get();
    if (!card || !view) return;
    Ref<CorvaneInputManager> self(this);
    // The callback carries the input of this very card and is set before the card is shown, so the
    // button and the displayed card agree.
    view->SetOnDiscardButtonClicked([self, input] {
        if (CorvaneGameLogic* gl = self ? self->gameLogic() : nullptr; gl && input) gl->SendInput(input);
    });
    view->SetCurrentDiscardCard(card);
}

void CorvaneInputManager::OnCardsDragEnded(Vector3 touchWorldPos, KivoTouchCardGroup& group) {
    KivoCard* bottom = group.GetBottomCard();
    if (!bottom) return;
    dragEndedPosition = HitRectCorner(*bottom);
    CorvaneGameLogic* gl = gameLogic();
    KivoCardStack* source = group.sourceStack();
    // Overlapped stacks go in first and flick targets are appended later, so a stack the card was
    // dropped on wins over one it was flicked at.
    std::vector<KivoCardStack*> candidates;
    for (auto& overlap : GetOverlappingCardStacksList(group))
        if (overlap.cardStack) candidates.push_back(overlap.cardStack);

    KivoCardStack* target = nullptr;
    // The debug mode takes the first overlapped stack without any rule check, except that cards
    // from a trick stack stay put. With nothing overlapped, the normal rules below apply.
    if (gl && gl->debugAllowAllMoves() && !candidates.empty()) {
        if (!source || source->type != KivoCardStack::StackType::TRICK) target = candidates.front();
    } else {
        // A flick need not reach a trick spot: every spot that would accept the card becomes a
        // candidate.
        if (isTouchAFlick(dragEndedPosition, dragStartedPosition, touchStartedTime, *bottom, DateTime::Now()))
            if (auto playfield = CorvanePlayfield::instance())
                for (auto& spot : playfield->trickStacks())
                    if (spot && spot->CanAdd(group.cards())) candidates.push_back(spot.get());
        // When discards go through the popup, dropping a card on a stack plays nothing; it either
        // lands on the popup's slot or goes back.
        const bool discardNeedsTap = gl && gl->GetActivePlayerIndex() == 0 && InDiscardPhase(gl) && !OneTapDiscard(gl);
        // A card dropped on the popup's slot is picked there, as a tap would pick it.
        if (discardNeedsTap && group.count() == 1 && DroppedOnDiscardSlot(touchWorldPos)) {
            OnCardsTapped({}, group);
            return;
        }
        if (source && source->CanRemove(bottom) && !discardNeedsTap) {
            auto playfield = CorvanePlayfield::instance();
            KivoCardStack* userHand = playfield ? playfield->handStacks()[0].get() : nullptr;
            for (KivoCardStack* candidate : candidates) {
                // The dealer's discard lies face down in its spot for the rest of the round: a card
                // dropped there is no play, or it would leave its trick spot empty.
                if (candidate->type == KivoCardStack::StackType::WASTE) continue;
                if (!candidate->CanAdd(group.cards())) continue;
                // Asked of the user's hand at index 0 whatever the source stack is, so a missing
                // playfield or hand means no play.
                if (!userHand || !userHand->CanRemove(group.cards())) continue;
                if (!IsUserPlayable(gl, *bottom)) continue;
                target = candidate;
                break;
            }
        }
    }
    if (target && gl && source) {
        gl->SendInput(CorvaneModelInput::MakeCard(CorvaneCard(*bottom), source->stackIndex, target->stackIndex));
        ClearHints();
        return;
    }
    if (source) ReturnCardToSourceStack(*bottom, *source);
    TellHintsOfInvalidCard(*bottom);
}

void CorvaneInputManager::ReturnCardToSourceStack(KivoCard& card, KivoCardStack& stack) {
    float duration = 0.15f;
    auto easing = KivoITweener::TweenEasing::Linear;
    if (auto gm = KivoGameManagerBase::instance()) {
        duration = gm->cardDragTweeningDuration;
        easing = gm->cardDragTweeningMethod;
    }
    // The slot is found by the card's index, so the card must still belong to this stack.
    const int index = stack.GetCardIndex(&card);
    const Vector3 target = stack.GetPositionForCardIndex(index);
    Transform& t = card.transform();
    const Vector3 from = t.localPosition();
    Ref<KivoCard> ref = &card;
    // The card keeps its current z while it moves and takes the slot's z only on completion. From
    // z -5 to a slot at z -1 it slides at -5 all the way, then drops to -1, so its depth order
    // does not change midway.
    auto move = KivoPositionTweener::GetPooledTween(from, {target.x, target.y, from.z}, &t, false, duration, 0, easing,
                                                    KivoTweenerBase::OnTweenCompletedCallback(&card, [ref, target] {
                                                        if (!ref) return;
                                                        Vector3 p = ref->transform().localPosition();
                                                        ref->transform().setLocalPosition({p.x, p.y, target.z});
                                                    }));
    move->Start();
    // Only hands give their cards a rotation of their own; in other stacks the card is just moved.
    if (auto* hand = dynamic_cast<CorvaneHandCardStack*>(&stack)) {
        const Quaternion to = hand->GetRotationForCardIndex(index);
        auto rot =
            KivoRotationTweener::GetPooledTween(t.localEulerAngles(), to.eulerAngles(), &t, false, duration, 0, easing);
        // Interpolating Euler angles could take the long way round: from 350 to 10 degrees it
        // would sweep back through 340 degrees instead of turning 20. Both quaternions must be set
        // before Start.
        rot->SetQuaternionInterpolationEnabled(true);
        rot->fromQuaternion = t.localRotation();
        rot->toQuaternion = to;
        rot->Start();
    }
}

void CorvaneInputManager::ForceTouchEnded() {
    // A cut-off drag never becomes a play: the card returns to its stack. A touch that had not yet
    // become a drag moved nothing and is only forgotten.
    if (IsDraggingCardGroup() && touchingCardGroup) {
        if (KivoCard* card = touchingCardGroup->GetBottomCard()) {
            if (KivoCardStack* stack = card->myStack.get()) ReturnCardToSourceStack(*card, *stack);
            TellHintsOfInvalidCard(*card);
        }
    }
    touchingCardGroup = nullptr;
}

// Canvas coordinates have their origin in the centre with y upward, and the rect starts at its
// lower left corner. On a canvas 800 high, a header of 600 by 100 gives {-300, 300, 600, 100},
// ending at the top edge, 400. Without a header the rect is empty.
Rect CorvaneInputManager::GetUntouchableHeaderRect() {
    auto ui = KivoUIManager::instance();
    if (!ui || !ui->inGameHeader) return Rect{};
    const Vector2 canvas = ui->GetCanvasSize();
    const float w = ui->inGameHeader->GetWidth(), h = ui->inGameHeader->GetHeight();
    return Rect{-w / 2, canvas.y / 2 - h, w, h};
}

Rect CorvaneInputManager::GetUntouchableFooterRect() {
    auto ui = KivoUIManager::instance();
    // A hidden toolbar blocks nothing, so the visible state is checked as well as the pointer.
    if (!ui || !ui->toolBar || !ui->toolBar->IsToolbarShowing()) return Rect{};
    const Vector2 canvas = ui->GetCanvasSize();
    const float w = ui->toolBar->GetWidth();
    // Sits on the bottom edge: on a canvas 800 high, a toolbar of 600 by 80 gives {-300, -400,
    // 600, 80}.
    return Rect{-w / 2, -canvas.y / 2, w, ui->toolBar->GetHeight()};
}
