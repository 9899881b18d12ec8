/*
 * Implements the table piles other than the hands: kitty, discard, collected tricks and the four
 * trick spots. Model cards come in through LoadStackFromModel, which looks up each table card and
 * passes it to AddAlways. The HandleCardAdded and HandleCardRemoved overrides then give a card the
 * rotation, side or visibility that belongs to its pile, and GetPositionForCardIndex tells where
 * it lies. The kitty also runs the timed reveal of the upcard, whose pending countdown is kept in
 * upcardFlipTimer. Trick spots ask the game logic whose turn it is before they accept a drop.
 */
#include "game/table/CorvaneCardStack.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Format.h"
#include "engine/scene/Transform.h"
#include "game/app/CorvaneAudioHooks.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelStack.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/table/CorvanePlayfield.h"
#include "game/table/CorvanePlayfieldPositioner.h"
#include "game/ui/CorvaneBiddingAnimationParameters.h"
#include "game/ui/CorvaneUIManager.h"
#include "ui/tweens/KivoVector3Tweener.h"

REFLECT(CorvaneCardStack) {}
REFLECT(CorvaneKittyCardStack) {}
REFLECT(CorvaneDiscardCardStack) { r.Field("zRot", &CorvaneDiscardCardStack::zRot); }
REFLECT(CorvaneCollectedCardStack) {}
REFLECT(CorvaneTrickCardStack) {}

namespace {
// False without a game logic or a model, so callers may pass null.
bool IsBidding(CorvaneGameLogic* gl) { return gl && gl->model && gl->model->IsBiddingPhase(); }
}  // namespace

// ---- common

CorvaneGameLogic* CorvaneCardStack::gameLogic() { return CorvanePlayfield::GetGameLogic(); }

CorvanePlayfieldPositionerBase* CorvaneCardStack::positioner() {
    // Looked up on each call, so the result is null while no playfield exists and callers have to
    // test it.
    auto playfield = CorvanePlayfield::instance();
    return playfield ? playfield->CorvanePositioner() : nullptr;
}

// The kind is asked for here and not in a constructor, where the virtual call would still reach
// this base class and give DEFAULT for every pile.
void CorvaneCardStack::OnCreated() { type = StackTypeForKind(); }

bool CorvaneCardStack::LoadStackFromModel(const CorvaneModelStack& modelStack) {
    // An empty slot and a card without a table counterpart are treated alike. Cards added before
    // the failing one stay in the stack, so after false the stack may be partly filled.
    for (const CorvaneCardSlot& slot : modelStack.allCards) {
        KivoCard* card = slot ? slot->ToKivoCard() : nullptr;
        if (!card) {
            KivoLogger::LogError(Format("Failed to load card: {0}", slot ? slot->ToString() : std::string("null")));
            return false;
        }
        AddAlways(card, true);
    }
    return true;
}

// The cards are hidden but stay in the stack.
void CorvaneCardStack::Dismiss() {
    for (auto& card : cards)
        if (card) card->SetVisibility(false, true);
}

// ---- kitty

bool CorvaneKittyCardStack::AddAlways(KivoCard* card, bool) { return KivoCardStack::AddAlways(card, false); }
// As with adding, the caller's visibility flag is dropped and the base gets false, so the
// visibility of kitty cards is decided by the handlers here.
bool CorvaneKittyCardStack::RemoveAlways(KivoCard* card, bool) { return KivoCardStack::RemoveAlways(card, false); }

void CorvaneKittyCardStack::HandleCardAdded(KivoCard* card, bool didAdd) {
    if (!card || !didAdd) return;
    card->SetNormalRotationZ(0);
    card->SetVisibility(true, true);
}

void CorvaneKittyCardStack::HandleCardRemoved(KivoCard* card, bool) {
    if (card) card->SetNormalRotationZ(0);
}

// Index 0 and indexes out of range give the stack's own place. Later cards share its x and y but
// keep their current z, so the depth that ShowUpcard gives them survives a new layout.
Vector3 CorvaneKittyCardStack::GetPositionForCardIndex(int index) {
    const Vector3 local = transform().localPosition();
    if (index > 0 && index < count())
        if (KivoCard* card = Item(index)) return {local.x, local.y, card->transform().localPosition().z};
    return local;
}

// Works in two overlapping steps: the upcard slides sideways, and a countdown starts its turn
// midway. An empty kitty returns without calling onComplete, so a caller must not wait for it in
// that case.
void CorvaneKittyCardStack::ShowUpcard(float upcardXOffset, std::function<void()> onComplete, bool animate) {
    if (IsEmpty()) return;
    for (int i = 0; i < count(); ++i) {
        KivoCard* card = Item(i);
        if (!card) continue;
        if (i > 0) {
            Vector3 p = card->transform().localPosition();
            card->transform().setLocalPosition({p.x, p.y, 0.1f});
        }
        // Puts every card back to its back side first, so a reveal starts from the same state even
        // if the upcard was face up before.
        card->SetSideShownDataOnly(KivoCard::Side::Back);
        card->FlipToSideRotationOnly(KivoCard::Side::Back);
        card->SetVisibility(true, true);
    }
    KivoCard* upcard = Item(0);
    // From here the card's data says front while its rotation still shows the back; the rotation
    // follows at once without animation, or later in flip.
    upcard->SetSideShownDataOnly(KivoCard::Side::Front);
    if (!animate) {
        upcard->FlipToSideRotationOnly(KivoCard::Side::Front);
        if (onComplete) onComplete();
        return;
    }
    const CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    const CorvaneBiddingAnimationParameters* timings = ui ? ui->biddingAnimationParameters.get() : nullptr;
    // Without the UI manager's timings (a bare table) the upcard still takes a visible turn.
    const float shiftTime = timings ? timings->shiftUpcardRightTime : 0.3f;
    const float flipTime = timings ? timings->upcardFlipTime : 0.3f;
    // The offset is subtracted: from x = 5 an offset of 2 ends at 3, and one of -2 ends at 7.
    const Vector3 from = upcard->transform().localPosition();
    auto move =
        KivoPositionTweener::GetPooledTween(from, {from.x - upcardXOffset, from.y, from.z}, &upcard->transform(), false,
                                            shiftTime, 0, KivoITweener::TweenEasing::Linear);
    move->Start();
    // The lambdas hold a Ref and test it again when they run, because the card may be gone by the
    // time the countdown or the turn ends.
    Ref<KivoCard> card = upcard;
    auto flip = [card, flipTime, onComplete]() {
        if (!card) return;
        if (auto audio = CorvaneAudioManager::gameInstance(); audio && audio->audioHooks)
            audio->PlayNextRandomAudioHook(audio->audioHooks->flingCardSounds, true);
        auto second = card->FlipToSide(KivoCard::Side::Front, true, 0, flipTime, 1, KivoITweener::TweenEasing::Linear,
                                       KivoITweener::TweenEasing::Linear, true);
        // Runs when the turn's tween completes, or at once if FlipToSide returned none, so
        // onComplete is reached either way.
        auto finish = [card, onComplete]() {
            if (card) card->ResetScaleToNormal();
            if (onComplete) onComplete();
        };
        if (second)
            second->onTweenCompleted.Add(KivoTweenerBase::OnTweenCompletedCallback(card.get(), finish));
        else
            finish();
    };
    // Drops a countdown left from an earlier reveal, so at most one flip is pending.
    StopUpcardReveal();
    if (!KivoTimerManager::instance()) {
        // Nothing would tick the countdown: turn the card now.
        flip();
        return;
    }
    // With the fallback time of 0.3 the turn begins after 0.15 seconds, while the slide still runs
    // until 0.3.
    upcardFlipTimer = MakeShared<KivoCountdownTimer>(
        shiftTime / 2, KivoTimerBase::OnTimerCompleteCallback(this, [flip](KivoTimerBase&) { flip(); }));
    upcardFlipTimer->Start();
}

// Stops the countdown only. A slide or a turn that has already started goes on, and the onComplete
// of a stopped countdown is not called. May be called with no reveal pending.
void CorvaneKittyCardStack::StopUpcardReveal() {
    if (upcardFlipTimer) upcardFlipTimer->Stop();
    upcardFlipTimer.reset();
}

// ---- discard

void CorvaneDiscardCardStack::Init(PlayerPosition position) {
    // Neighbouring seats differ by 90 degrees. The bottom seat has no case of its own and takes
    // the default, which equals the initial value of zRot.
    switch (position) {
        case PlayerPosition::Left:
            zRot = 0;
            break;
        case PlayerPosition::Top:
            zRot = 270;
            break;
        case PlayerPosition::Right:
            zRot = 180;
            break;
        default:
            zRot = 90;
            break;
    }
}

bool CorvaneDiscardCardStack::AddAlways(KivoCard* card, bool) { return KivoCardStack::AddAlways(card, false); }
bool CorvaneDiscardCardStack::RemoveAlways(KivoCard* card, bool) { return KivoCardStack::RemoveAlways(card, false); }

// The card is hidden with its shadow as soon as it is in the pile; a refused add changes nothing.
void CorvaneDiscardCardStack::HandleCardAdded(KivoCard* card, bool didAdd) {
    if (!card || !didAdd) return;
    card->SetNormalRotationZ(zRot);
    card->SetVisibility(false, true);
}

// Only the rotation is undone. The card stays hidden until whoever takes it shows it again.
void CorvaneDiscardCardStack::HandleCardRemoved(KivoCard* card, bool) {
    if (card) card->SetNormalRotationZ(0);
}

// ---- collected

bool CorvaneCollectedCardStack::AddAlways(KivoCard* card, bool) { return KivoCardStack::AddAlways(card, false); }
bool CorvaneCollectedCardStack::RemoveAlways(KivoCard* card, bool) { return KivoCardStack::RemoveAlways(card, false); }

// Visibility is left alone on purpose of the flow: a card enters this stack at the start of the
// collecting animation and has to stay visible until its flight ends.
void CorvaneCollectedCardStack::HandleCardAdded(KivoCard* card, bool) {
    if (card) card->SetNormalRotationZ(0);
}

void CorvaneCollectedCardStack::HandleCardRemoved(KivoCard* card, bool) {
    if (card) card->SetNormalRotationZ(0);
}

Vector3 CorvaneCollectedCardStack::GetPositionForCardIndex(int index) {
    Vector3 local = transform().localPosition();
    // Each card gets its own depth so that they don't coincide: index 3 lies 0.3 below the stack's
    // z. An index out of range gives the stack's place.
    if (index >= 0 && index < count()) local.z -= 0.1f * float(index);
    return local;
}

// ---- trick spot

bool CorvaneTrickCardStack::LoadStackFromModel(const CorvaneModelStack& modelStack) {
    CorvaneGameLogic* gl = gameLogic();
    // Needed only to tell whether this seat sits out a lone hand; without a player an empty slot
    // counts as an error.
    CorvanePlayer* player = gl ? gl->GetPlayer(int(playerPosition), false) : nullptr;
    for (const CorvaneCardSlot& slot : modelStack.allCards) {
        KivoCard* card = slot ? slot->ToKivoCard() : nullptr;
        if (!card) {
            // The idle seat of a lone hand has empty plays and nothing to show for them.
            if (player && player->IsTeammateGoingAlone()) {
                // The card is null here, which is why the handlers of this stack test for null
                // before touching it.
                AddAlways(card, true);
                continue;
            }
            KivoLogger::LogError(Format("Failed to load card: {0}", slot ? slot->ToString() : std::string("null")));
            return false;
        }
        AddAlways(card, true);
    }
    return true;
}

void CorvaneTrickCardStack::SynchCardSideAndOrientation(KivoCard& card) {
    card.SetSideShownDataOnly(KivoCard::Side::Front);
    card.SetNormalRotationZ(0);
}

void CorvaneTrickCardStack::HandleCardAdded(KivoCard* card, bool) {
    if (card) SynchCardSideAndOrientation(*card);
}

void CorvaneTrickCardStack::HandleCardRemoved(KivoCard* card, bool) {
    if (card) card->SetNormalRotationZ(0);
}

// A drop is accepted only outside the bidding, on an empty spot that belongs to the active player,
// and for a card that comes from that player's own hand. The hand is matched by stackIndex.
bool CorvaneTrickCardStack::CanAdd(KivoCard* card) {
    CorvaneGameLogic* gl = gameLogic();
    if (!card || !IsEmpty() || !gl || IsBidding(gl)) return false;
    CorvanePlayer* active = gl->GetActivePlayer();
    if (!active || active->trickStack.get() != this || !active->hand) return false;
    return card->myStack && card->myStack->stackIndex == active->hand->stackIndex;
}

// The size is tested first, so group[0] is never read from an empty group.
bool CorvaneTrickCardStack::CanAdd(const CardGroup& group) { return group.size() == 1 && CanAdd(group[0].get()); }

Vector3 CorvaneTrickCardStack::GetPositionForCardIndex(int index) {
    const Vector3 local = transform().localPosition();
    int k = 0;
    // Counts seats from the leader, so later plays get a lower z whatever seat they come from.
    // With leader 2, seat 1 gives (-1 + 4) % 4 = 3; the added 4 is needed because % keeps the
    // minus sign in C++. Without a current trick the value stays 0.
    if (CorvaneGameLogic* gl = gameLogic())
        if (CorvaneModelRound* round = gl->round(); round && round->currentTrick)
            k = ((int(playerPosition) - round->currentTrick->leadPlayerIndex) % 4 + 4) % 4;
    return {local.x, local.y, local.z - 0.1f * float(index) - float(k)};
}

// Has to run again after each change of layout, since GetHitRect only returns the stored
// rectangle. Without a positioner the card size is 0 and so is the rectangle's.
void CorvaneTrickCardStack::UpdateHitRectForLayout(const CorvanePlayfieldLayoutValues& values) {
    CorvanePlayfieldPositionerBase* p = positioner();
    const float H = p ? p->cardHeight() : 0, w = p ? p->cardWidth() : 0;
    if (playerPosition == PlayerPosition::Bottom && p) {
        const Rect field = p->GetPlayfieldRect();
        // The user's zone reaches from above the hand to the top of the field. With field.y = 0, a
        // field height of 10, a card height of 1 and two offsets of 0.5, it starts at 3 and is 7
        // high.
        const float bottom = field.y + 2 * H + values.bottomHandYOffset + values.bottomTrickDropZoneBufferHeight;
        dropZoneHitRect = Rect{field.x, bottom, field.width, field.y + field.height - bottom};
        return;
    }
    // The other seats get a rectangle of one card's size, centred on the spot.
    const Vector3 c = transform().position();
    dropZoneHitRect = Rect{c.x - w / 2, c.y - H / 2, w, H};
}
