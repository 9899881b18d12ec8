/*
 * Turns one pointer, either the first finger or the mouse, into card taps, drags and selections.
 * DoUpdate() samples it and ProcessTouchSample() compares the sample with the last one to call
 * TouchStarted(), TouchHappening() and TouchEnded(), which share the held group, the start
 * position and the validity flag. A start picks the group or stack under the finger, movement past
 * a distance makes it a drag, and the end settles the drop or tap. Moves run through
 * MoveCardGroupToDestStack(), which changes the stacks while the cards are still travelling.
 */
#include "cardtable/input/KivoTouchInputManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ads/KivoAdManager.h"
#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "events/framework/minigames/KivoMiniGameManager.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/GeometryExtensions.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

REFLECT(KivoTouchInputManager) { r.Field("logTouchInput", &KivoTouchInputManager::logTouchInput); }

namespace {
KivoGameLogic* Logic() {
    auto manager = KivoGameManagerBase::instance();
    return manager ? manager->gameLogicBase() : nullptr;
}
bool InRect(const Rect& r, Vector3 p) {
    // The left and lower edges count as inside and the far edges do not, so a point on the border
    // of two adjoining rectangles belongs to one of them.
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}
}  // namespace

// ---- stack overlaps

bool KivoTouchInputManager::KivoCardStackIntersection::ApproximatelyEqual(float a, float b) {
    // The tolerance grows with the values: for areas near 2 it is about 0.000002. The tiny floor
    // matters when both are zero, as a strict comparison of 0 with 0 would call them different.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(a - b) < tolerance;
}

std::weak_ordering KivoTouchInputManager::KivoCardStackIntersection::operator<=>(
    const KivoCardStackIntersection& o) const {
    // Areas that differ only by rounding count as equal, so the stable sort leaves such stacks in
    // table order.
    if (ApproximatelyEqual(area, o.area)) return std::weak_ordering::equivalent;
    // The larger area comes first.
    return area > o.area ? std::weak_ordering::less : std::weak_ordering::greater;
}

// ---- manager hooks

void KivoTouchInputManager::DoFirstUpdate() {
    if (auto ui = KivoUIManager::instance())
        ui->SubscribeToScreenSizeChanged({this, [this](const KivoLayout&) { HandleScreenSizeChanged(); }});
}

void KivoTouchInputManager::DoUpdate(KivoTimeVals) {
    bool down;
    Vector2 position;
    // The mouse is read only when there is no touch. Further fingers are ignored.
    if (Input::touchCount() == 0) {
        down = Input::GetMouseButton(0);
        position = Input::mousePosition();
    } else {
        const Touch touch = Input::GetTouch(0);
        // The frame in which a finger lifts already counts as up but still carries its position,
        // so the release is handled where the finger left the screen.
        down = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
        position = touch.position;
    }
    // Forcing the pointer up also ends a touch that is already in progress, through the normal
    // release path.
    if (Ref<KivoAdManager> ads = KivoAdManager::instance(); ads && ads->ShouldIgnoreInputBelowAd()) down = false;
    ProcessTouchSample(down, position);
}

void KivoTouchInputManager::ProcessTouchSample(bool down, Vector2 screenPos) {
    if (down && !wasTouchDownLastFrame)
        TouchStarted(screenPos);
    else if (!down && wasTouchDownLastFrame)
        TouchEnded(screenPos);
    // The frame of a press runs TouchStarted() and then TouchHappening(); the frame of a release
    // runs TouchEnded() and then OnNoTouch().
    if (!down)
        OnNoTouch();
    else
        TouchHappening(screenPos);
    wasTouchDownLastFrame = down;
}

// The start position and drag offsets were measured under the old screen size, so the held group
// is let go.
void KivoTouchInputManager::HandleScreenSizeChanged() { CancelTouchingCardGroup(); }

// ---- helpers

Camera* KivoTouchInputManager::GetGameCamera() {
    auto manager = KivoGameManagerBase::instance();
    return manager ? manager->gameCamera.get() : nullptr;
}

Vector3 KivoTouchInputManager::ScreenToWorld(Vector2 screenPos) {
    Camera* camera = GetGameCamera();
    // Without a camera the screen coordinates pass through unchanged.
    if (!camera) return {screenPos.x, screenPos.y, 0};
    Vector3 world = camera->ScreenToWorldPoint({screenPos.x, screenPos.y, 0});
    // Touches are compared with cards and stacks in x and y only, so the point is put on the zero
    // plane.
    world.z = 0;
    return world;
}

std::vector<Ref<KivoCardStack>> KivoTouchInputManager::AllStacks() {
    // The game manager's stack array is the game logic's.
    std::vector<Ref<KivoCardStack>> stacks;
    if (KivoGameLogic* logic = Logic())
        for (KivoCardStack* stack : logic->allStacks()) stacks.emplace_back(stack);
    return stacks;
}

bool KivoTouchInputManager::IsScreenPointBlockedByUI(Vector2 screenPos) {
    auto ui = KivoUIManager::instance();
    return ui && ui->IsScreenPointBlockedByUI(screenPos);
}

int KivoTouchInputManager::DoRaycast(Vector2 screenPos) {
    Camera* camera = GetGameCamera();
    if (!camera) return 0;
    const Ray ray = camera->ScreenPointToRay(screenPos);
    std::vector<RaycastHit> hits = Physics::RaycastAll(ray);
    // The buffer only grows, by a few entries at a time, and is reused by later touches.
    while (hits.size() >= nonAllocRaycastHits.size()) nonAllocRaycastHits.resize(hits.size() + RAYCAST_HIT_RESIZE_AMT);
    std::copy(hits.begin(), hits.end(), nonAllocRaycastHits.begin());
    return int(hits.size());
}

void KivoTouchInputManager::FindCardsHitByRaycast(int numHits) {
    // Relies on the buffer filled by the latest DoRaycast(), whose result is the count to pass in.
    cardsHitByTouch.clear();
    for (int i = 0; i < numHits; ++i) {
        Collider* collider = nonAllocRaycastHits[i].collider;
        if (!collider) continue;
        auto* card = collider->node().GetComponent<KivoCard>();
        if (card && card->IsTouchable()) cardsHitByTouch.emplace_back(card);
    }
}

// ---- template operations

bool KivoTouchInputManager::CanCardsBeMoved(const KivoTouchCardGroup& group) {
    for (auto& card : group.cards())
        if (card && card->IsMoving()) return false;
    return true;
}

bool KivoTouchInputManager::IsLegalTouchEnd(KivoCard* curTouchedCard, KivoCard* startTouchedCard) {
    // A release over no card is not legal, even if the touch also began over none.
    return curTouchedCard != nullptr && curTouchedCard == startTouchedCard;
}

void KivoTouchInputManager::CancelAnimationsOnTouchStart(const KivoTouchCardGroup& group) {
    for (auto& card : group.cards())
        if (card) card->CancelAllAnimations(false, true);
}

KivoCard* KivoTouchInputManager::GetCardHitByTouch(Vector2 screenPos, Vector3 touchWorldPos) {
    FindCardsHitByRaycast(DoRaycast(screenPos));
    if (cardsHitByTouch.empty()) return nullptr;
    // The lowest z comes first and is treated as nearest, since GetCardHit() simply takes the
    // first entry.
    std::sort(cardsHitByTouch.begin(), cardsHitByTouch.end(), [](const Ref<KivoCard>& a, const Ref<KivoCard>& b) {
        return a->transform().position().z < b->transform().position().z;
    });
    touchWorldPos.z = 0;
    return GetCardHit(touchWorldPos, cardsHitByTouch);
}

std::vector<Ref<KivoCard>> KivoTouchInputManager::GetAllCardsHit(const std::vector<RaycastHit>& hits) {
    std::vector<Ref<KivoCard>> cards;
    for (auto& hit : hits) {
        // The tag is checked before the component lookup, and the hits keep the order they came
        // in.
        if (!hit.collider || hit.collider->node().tag() != KivoCard::TAG) continue;
        auto* card = hit.collider->node().GetComponent<KivoCard>();
        if (card && card->IsTouchable()) cards.emplace_back(card);
    }
    return cards;
}

KivoCard* KivoTouchInputManager::GetCardHit(Vector3, const std::vector<Ref<KivoCard>>& cards) {
    return cards.empty() ? nullptr : cards.front().get();
}

void KivoTouchInputManager::AddValidCardsToCardGroup(Vector3, KivoTouchCardGroup& group, KivoCard* touchedCard) {
    if (!touchedCard) return;
    KivoCardStack* stack = touchedCard->myStack.get();
    if (!stack) return;
    // From the waste only the top card can be taken, whichever of its cards was touched.
    if (stack->type == KivoCardStack::StackType::WASTE) {
        if (KivoCard* top = stack->GetTopCard()) group.Add(top);
        return;
    }
    const int start = stack->GetCardIndex(touchedCard);
    if (start < 0) return;
    // Takes the touched card and those above it, bottom first: touching index 4 in a stack of 7
    // gives cards 4, 5 and 6. MoveCardGroupToDestStack() relies on this order for the landing
    // positions.
    for (int i = start; i < stack->count(); ++i) group.Add(stack->Item(i));
}

void KivoTouchInputManager::CancelTouchingCardGroup() {
    // Dragged cards are still members of their source stack, so they can be put straight back at
    // their old indexes without a tween. A group that was not dragged has not moved.
    if (touchingCardGroup && isCurrTouchADrag) {
        KivoCardStack* source = touchingCardGroup->sourceStack();
        for (int i = 0; i < touchingCardGroup->count(); ++i) {
            KivoCard* card = (*touchingCardGroup)[i];
            if (card && source)
                card->transform().setLocalPosition(GetDestPositionForCard(*touchingCardGroup, i, source));
        }
    }
    touchingCardGroup.reset();
}

void KivoTouchInputManager::OnTouch(Vector3 touchWorldPos) {
    if (KivoGameLogic* logic = Logic()) logic->OnTouch(touchWorldPos);
}

void KivoTouchInputManager::OnTouchStarted(Vector3 touchWorldPos) {
    if (KivoGameLogic* logic = Logic()) logic->OnTouchStarted(touchWorldPos);
}

void KivoTouchInputManager::OnTouchEnded(Vector3 touchWorldPos) {
    if (KivoGameLogic* logic = Logic()) logic->OnTouchEnded(touchWorldPos);
}

void KivoTouchInputManager::OnCardsDragStarted(Vector3, KivoTouchCardGroup& group) {
    // A running animation would otherwise go on setting positions that the drag now controls.
    CancelAnimationsOnTouchStart(group);
    if (KivoTravelSouvenirEventsManager::IsFeatureAvailable()) {
        Ref<KivoTravelSouvenirEventsManager> souvenir = KivoTravelSouvenirEventsManager::instance();
        if (souvenir->IsPlayingEventDeal()) souvenir->OnCardsDragStarted(group);
    }
}

void KivoTouchInputManager::OnCardsDragEnded(Vector3, KivoTouchCardGroup& group) {
    KivoCardStack* source = group.sourceStack();
    // The list has the largest overlap first. With overlaps of 3.0 and 1.2 where the larger one
    // refuses the cards, the stack with 1.2 receives them.
    for (auto& overlap : GetOverlappingCardStacksList(group)) {
        if (overlap.cardStack->CanAdd(group.cards())) {
            MoveCardGroupToDestStack(group, overlap.cardStack);
            return;
        }
    }
    // No stack accepted the cards, so they glide back. Whether they could leave the source was
    // settled at the start of the touch, so it is not asked again here.
    MoveCardGroupToDestStack(group, source);
}

void KivoTouchInputManager::OnCardsTapped(Vector3, KivoTouchCardGroup& group) {
    KivoCardStack* source = group.sourceStack();
    if (!source) return;
    // Staying equal to the source means that no move was found.
    KivoCardStack* dest = source;
    if (source->CanRemove(group.cards())) {
        // The holiday objective may take the tap over while its deal is played.
        if (KivoHolidayEventsManager::IsFeatureAvailable()) {
            KivoGameLogic* logic = Logic();
            Ref<KivoHolidayEventsManager> holiday = KivoHolidayEventsManager::instance();
            if (logic && logic->IsGameInProgress() && holiday->IsPlayingEventDeal() && holiday->currentDealObjective &&
                holiday->currentDealObjective->backingGoal() &&
                holiday->currentDealObjective->backingGoal()->AttemptOverrideTapToMoveLogic(logic, group.cards()))
                return;
        }
        if (KivoWeeklyEventsManager::IsFeatureAvailable()) {
            KivoGameLogic* logic = Logic();
            KivoGameLogicState* state = logic ? logic->logicStateBase() : nullptr;
            Shared<KivoDealBase> deal = state ? state->currDealBase() : nullptr;
            Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
            // A deal can only be found through a game logic, so the logic passed on below is not
            // null once the deal is known to exist.
            if (deal && deal->type == KivoDealBase::Type::WeeklyEvent && weekly->currentDealObjective &&
                weekly->currentDealObjective->backingGoal &&
                weekly->currentDealObjective->backingGoal->AttemptOverrideTapToMoveLogic(logic, group.cards()))
                return;
        }
        // The first stack in table order that accepts the cards wins; the candidates are not
        // ranked.
        for (auto& stack : AllStacks()) {
            if (stack && stack.get() != source && stack->CanAdd(group.cards())) {
                dest = stack.get();
                break;
            }
        }
    }
    if (dest != source) {
        // Raise the cards first, because the move keeps the depth each card has at its start until
        // it lands.
        BringCardGroupToFront(group);
        MoveCardGroupToDestStack(group, dest);
    }
}

void KivoTouchInputManager::OnSelectCardGroup(Vector3, const KivoTouchCardGroup& tapGroup) {
    // The old selection goes even when the new group turns out not to be removable, which leaves
    // nothing selected.
    ClearSelectedCardGroup();
    KivoCardStack* source = tapGroup.sourceStack();
    if (!source || !source->CanRemove(tapGroup.cards())) return;
    // The selection is a copy, so it outlives the held group that is reset at the end of the
    // touch.
    selectedCardGroup = std::make_shared<KivoTouchCardGroup>(tapGroup);
    for (auto& card : selectedCardGroup->cards())
        if (card) card->SetSelected(true);
}

void KivoTouchInputManager::OnAttemptMoveSelectedCardGroup(Vector3, KivoTouchCardGroup& sourceGroup,
                                                           KivoCardStack* destStack) {
    KivoCardStack* source = sourceGroup.sourceStack();
    if (!source || !destStack) return;
    // Nothing reports whether the move took place; both callers in this class clear the selection
    // afterwards either way.
    if (source->CanRemove(sourceGroup.cards()) && destStack->CanAdd(sourceGroup.cards())) {
        BringCardGroupToFront(sourceGroup);
        MoveCardGroupToDestStack(sourceGroup, destStack);
    }
}

void KivoTouchInputManager::ClearSelectedCardGroup() {
    // The cards must lose their selected state before the group is dropped, as the group is the
    // record of which cards have it.
    if (selectedCardGroup)
        for (auto& card : selectedCardGroup->cards())
            if (card) card->SetSelected(false);
    selectedCardGroup.reset();
}

void KivoTouchInputManager::BringCardGroupToFront(KivoTouchCardGroup& group) {
    if (KivoGameLogic* logic = Logic()) logic->BringCardGroupToFront(group);
}

bool KivoTouchInputManager::CanCardsBeTouchedRightNow() {
    KivoGameLogic* logic = Logic();
    return logic && logic->CanCardsBeTouchedRightNow();
}

bool KivoTouchInputManager::CanToolbarBeToggledRightNow() {
    // A missing UI manager, header or mini-game manager does not block the toolbar.
    if (auto ui = KivoUIManager::instance())
        if (KivoHeaderController* header = ui->inGameHeader.get())
            if (header->IsObjectiveHeaderAnimationPlaying()) return false;
    if (Ref<KivoMiniGameManager> miniGames = KivoMiniGameManager::instance();
        miniGames && miniGames->IsMiniGameActive())
        return false;
    return true;
}

bool KivoTouchInputManager::IsTouchingCard(const KivoCard* card) const {
    return touchingCardGroup && touchingCardGroup->Contains(card);
}

// ---- moving cards

Vector3 KivoTouchInputManager::GetDestPositionForCard(const KivoTouchCardGroup& cardGroup, int indexInGroup,
                                                      KivoCardStack* destStack) {
    // The group must not have changed stacks yet. Two cards from a stack of 7 that go back get
    // indexes 5 and 6; dropped on another stack of 4 they get 4 and 5.
    int n = destStack->count();
    if (destStack == cardGroup.sourceStack()) n -= cardGroup.count();  // the cards return to where they were
    return destStack->GetPositionForCardIndex(n + indexInGroup);
}

void KivoTouchInputManager::MoveCardGroupToDestStack(KivoTouchCardGroup& cardGroup, KivoCardStack* destStack) {
    if (!destStack) return;
    // Read once up front, since sourceStack() follows the bottom card and could give another
    // answer after the stacks change.
    KivoCardStack* source = cardGroup.sourceStack();
    auto manager = KivoGameManagerBase::instance();
    // Without a game manager the move takes 0.15 seconds at an even pace.
    const float duration = manager ? manager->cardDragTweeningDuration : 0.15f;
    const auto easing = manager ? manager->cardDragTweeningMethod : KivoTweenerBase::TweenEasing::Linear;
    for (int i = 0; i < cardGroup.count(); ++i) {
        KivoCard* card = cardGroup[i];
        if (!card) continue;
        const Vector3 dest = GetDestPositionForCard(cardGroup, i, destStack);
        Transform& t = card->transform();
        const Vector3 from = t.localPosition();
        Ref<Transform> target(&t);
        // The tween moves x and y only and holds the starting depth, so a raised card stays raised
        // in flight. The final depth is set on completion, if the transform still exists.
        auto tween = KivoPositionTweener::GetPooledTween(from, {dest.x, dest.y, from.z}, target, false, duration, 0,
                                                         easing, {card, [target, dest] {
                                                                      if (target) {
                                                                          Vector3 p = target->localPosition();
                                                                          target->setLocalPosition({p.x, p.y, dest.z});
                                                                      }
                                                                  }});
        tween->Start();
    }
    // The stacks change at once, before the cards arrive.
    if (source && destStack != source && destStack->CanAdd(cardGroup.cards())) {
        // Work on a copy, so that the list added is exactly the list removed even if the group
        // changes in between.
        const auto cards = cardGroup.cards();
        source->RemoveAlways(cards);
        destStack->AddAlways(cards);
    }
}

std::vector<KivoTouchInputManager::KivoCardStackIntersection> KivoTouchInputManager::GetOverlappingCardStacksList(
    const KivoTouchCardGroup& group) {
    std::vector<KivoCardStackIntersection> overlaps;
    const Rect groupRect = group.GetHitRect();
    KivoCardStack* source = group.sourceStack();
    for (auto& stack : AllStacks()) {
        // The source is left out because a drop there is the fallback when no other stack accepts.
        if (!stack || stack.get() == source) continue;
        const float area = RectExtensions::Area(RectExtensions::Intersection(stack->GetHitRect(), groupRect));
        if (area > 0) overlaps.push_back({stack.get(), area});
    }
    std::stable_sort(overlaps.begin(), overlaps.end(), [](auto& a, auto& b) { return (a <=> b) < 0; });
    return overlaps;
}

// ---- the touch state machine

void KivoTouchInputManager::TouchStarted(Vector2 screenPos) {
    const Vector3 world = ScreenToWorld(screenPos);
    currTouchStartPos = screenPos;
    isTouchValid = true;
    // When cards are locked the touch is still tracked and passed to the game logic, but no card
    // or stack is picked up.
    if (CanCardsBeTouchedRightNow()) {
        isCurrTouchADrag = false;
        touchingCardGroup.reset();
        touchingEmptyStack = nullptr;
        if (!IsScreenPointBlockedByUI(screenPos)) {
            currTouchStartCardHit = GetCardHitByTouch(screenPos, world);
            if (KivoCard* hit = currTouchStartCardHit.get(); hit && hit->myStack) {
                auto group = std::make_shared<KivoTouchCardGroup>();
                AddValidCardsToCardGroup(world, *group, hit);
                if (!group->empty()) {
                    touchingCardGroup = std::move(group);
                    KivoCardStack* source = touchingCardGroup->sourceStack();
                    // Decided once per touch. It controls whether movement may become a drag, and
                    // the drop relies on it too.
                    isCurrTouchGroupRemovable = source && source->CanRemove(touchingCardGroup->cards());
                }
            }
            // Despite its name, the stack remembered here may hold cards, as it is chosen whenever
            // no group could be formed at the touch.
            if (!touchingCardGroup) {
                for (auto& stack : AllStacks()) {
                    if (stack && InRect(stack->GetHitRect(), world)) {
                        touchingEmptyStack = stack;
                        break;
                    }
                }
            }
            // The group stays held but can be neither dragged nor tapped while one of its cards is
            // in motion.
            if (touchingCardGroup && !CanCardsBeMoved(*touchingCardGroup)) isTouchValid = false;
        }
    }
    OnTouchStarted(world);
}

void KivoTouchInputManager::TouchHappening(Vector2 screenPos) {
    const Vector3 world = ScreenToWorld(screenPos);
    // The local reference keeps the group alive if a hook below drops the member.
    if (auto held = touchingCardGroup; held && isTouchValid) {
        if (!isCurrTouchADrag) {
            const Vector2 moved = screenPos - currTouchStartPos;
            // Measured in inches, so a drag takes the same finger travel on screens of different
            // density.
            const float inches = KivoUtil::GetScreenVectorLengthInches(moved.x, moved.y);
            const bool dragging = IsCardDraggingEnabled();
            if (inches > (dragging ? DRAG_TAP_DIST_THRESHOLD : DRAG_TAP_DIST_THRESHOLD_NO_DRAGGING)) {
                if (dragging && isCurrTouchGroupRemovable) {
                    isCurrTouchADrag = true;
                    // Offsets are taken from the previous frame's point, so the card follows this
                    // frame's step. With the last touch at x = 2.0, the finger now at 2.3 and the
                    // card at 1.5, the offset is 0.5 and the card moves to 1.8. The first frame of
                    // a touch has no travel, so by now the stored point belongs to this touch.
                    held->SetDragPositions(lastWorldTouchPos);
                    OnCardsDragStarted(world, *held);
                    BringCardGroupToFront(*held);
                    ClearSelectedCardGroup();
                } else {
                    isCurrTouchADrag = false;
                    touchingCardGroup.reset();
                    touchingEmptyStack = nullptr;
                    // The finger went too far for a tap and no drag is possible, so the release
                    // will have no effect on cards.
                    isTouchValid = false;
                }
            }
        }
        // The member is checked again because the branch above or a hook may have dropped the
        // group.
        if (touchingCardGroup && isCurrTouchADrag && isCurrTouchGroupRemovable) {
            held->MoveDraggedCards(world, lastWorldTouchPos);
            OnCardsDragMoved(world, *held);
        }
    }
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) ads->OnTouchCheckCancelAdShowing();
    // Runs for invalid touches as well, so the game logic hears about the pointer while it is
    // down.
    OnTouch(world);
    // Must stay last, as the drag start above needs the point of the previous frame.
    lastWorldTouchPos = world;
}

void KivoTouchInputManager::TouchEnded(Vector2 screenPos) {
    const Vector3 world = ScreenToWorld(screenPos);
    if (!isTouchValid) {
        // A touch given up on ends here and does not reach the game logic's OnTouchEnded().
        OnTouchEndedWhenTouchIsInvalid();
        return;
    }
    if (touchingCardGroup) {
        // The hooks below may let the held group go; this touch keeps its own.
        std::shared_ptr<KivoTouchCardGroup> group = touchingCardGroup;
        if (isCurrTouchADrag) {
            OnCardsDragEnded(world, *group);
        } else {
            // A new raycast finds the card under the release point; with the default rule it must
            // be the card the touch began on.
            KivoCard* endCard = GetCardHitByTouch(screenPos, world);
            if (IsLegalTouchEnd(endCard, currTouchStartCardHit.get())) {
                // Read before the tap acts, since the tap may change the card's side.
                const bool faceUp = endCard && endCard->sideShown() == KivoCard::Side::Front;
                const KivoTapToMoveOption option = GetCurrTapToMoveOption();
                KivoCardStack* source = group->sourceStack();
                // The stock reacts to a single tap in every mode. Other stacks do so only in
                // automatic mode.
                if (option == KivoTapToMoveOption::Auto ||
                    (source && source->type == KivoCardStack::StackType::STOCK)) {
                    OnCardsTapped(world, *group);
                    ClearSelectedCardGroup();
                } else {
                    const bool quick = Time::time() - lastCardTouchedTime < DOUBLE_TAP_MAX_INTERVAL;
                    KivoCardStack* endStack = endCard ? endCard->myStack.get() : nullptr;
                    bool handled = false;
                    // A double tap needs the same card twice within the interval, and that card
                    // must be on top of its stack. If the hook declines, the tap is treated as a
                    // single one.
                    if (quick && endCard == lastCardTouched.get() && endStack && endStack->GetTopCard() == endCard &&
                        OnDoubleTapToFoundation(endCard)) {
                        ClearSelectedCardGroup();
                        handled = true;
                    }
                    if (!handled && option == KivoTapToMoveOption::On) {
                        // DoTapToMoveOnTouchingCardGroupEnded() reads the member, which the hook
                        // above may have cleared.
                        touchingCardGroup = group;
                        DoTapToMoveOnTouchingCardGroupEnded(world);
                    }
                }
                // Tapping a face-down card is not remembered, so it cannot serve as the first half
                // of a double tap.
                if (faceUp) {
                    lastCardTouched = endCard;
                    lastCardTouchedTime = float(Time::time());
                }
            }
        }
        touchingCardGroup.reset();
    } else if (touchingEmptyStack) {
        KivoCardStack* stack = touchingEmptyStack.get();
        // A finger that slid off the stack before release does not count as a tap on it, though
        // the selection is still cleared below.
        if (InRect(stack->GetHitRect(), world)) {
            const KivoTapToMoveOption option = GetCurrTapToMoveOption();
            if (option == KivoTapToMoveOption::Auto || stack->type == KivoCardStack::StackType::STOCK)
                OnEmptyStackTapped(world, stack);
            else if (auto selection = selectedCardGroup; option == KivoTapToMoveOption::On && selection)
                OnAttemptMoveSelectedCardGroup(world, *selection, stack);
            touchingEmptyStack = nullptr;
        }
        ClearSelectedCardGroup();
    } else {
        // The order matters: a touch that began on UI is ignored, then a swipe may claim the
        // release, and a plain playfield tap is reported only if the release is not over UI
        // either.
        if (!IsScreenPointBlockedByUI(currTouchStartPos) && !OnDragEndedOnPlayfield(currTouchStartPos, screenPos) &&
            !IsScreenPointBlockedByUI(screenPos))
            OnTouchEndedOnPlayfield(world);
        ClearSelectedCardGroup();
    }
    // The game logic is told last, when any move made by this touch has already changed the
    // stacks.
    OnTouchEnded(world);
    isTouchValid = false;
}

void KivoTouchInputManager::DoTapToMoveOnTouchingCardGroupEnded(Vector3 touchWorldPos) {
    std::shared_ptr<KivoTouchCardGroup> held = touchingCardGroup;
    if (!held) return;
    KivoTouchCardGroup& tapped = *held;
    // A selection from another stack makes this tap name a destination. The attempt is made once
    // and the selection is cleared whether or not it succeeds.
    if (auto selection = selectedCardGroup; selection && selection->sourceStack() != tapped.sourceStack()) {
        OnAttemptMoveSelectedCardGroup(touchWorldPos, *selection, tapped.sourceStack());
        ClearSelectedCardGroup();
    } else if (selectedCardGroup && selectedCardGroup->count() == tapped.count()) {
        ClearSelectedCardGroup();  // a second tap on the same cards deselects
    } else {
        OnSelectCardGroup(touchWorldPos, tapped);
    }
}
