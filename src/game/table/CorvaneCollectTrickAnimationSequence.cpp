/*
 * Plays the gathering of a finished trick and reports when it is over. PerformSequence first
 * checks the four trick spots, then moves the cards into the winner's collected stack in the data,
 * and only then queues the scale, converge and collect tweens that show the move. The base
 * controller runs them and ends in the two Handle hooks, which put the cards into their final
 * state and call the completion. Both hooks and the early returns share onCompletion through
 * UseCompletionHandler, which empties it before the call, so one completion is not called twice.
 */
#include "game/table/CorvaneCollectTrickAnimationSequence.h"

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "game/app/CorvaneAudioHooks.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/table/CorvanePlayfield.h"
#include "ui/tweens/KivoVector3Tweener.h"

REFLECT(CorvaneCollectTrickAnimationParameters) {
    using C = CorvaneCollectTrickAnimationParameters;
    // The keys are strings, so renaming a member does not rename its key.
    r.Field("_sequenceStartDelay", &C::_sequenceStartDelay);
    r.Field("_targetWinnerCardScale", &C::_targetWinnerCardScale);
    r.Field("_targetLoserCardScale", &C::_targetLoserCardScale);
    r.Field("_cardScaleTweenDuration", &C::_cardScaleTweenDuration);
    r.Field("_cardScaleMoveTweenType", &C::_cardScaleMoveTweenType);
    r.Field("_convergeTweenDuration", &C::_convergeTweenDuration);
    r.Field("_convergeMoveTweenType", &C::_convergeMoveTweenType);
    r.Field("_collectTweenStartDelay", &C::_collectTweenStartDelay);
    r.Field("_collectTweenDuration", &C::_collectTweenDuration);
    r.Field("_collectMoveTweenType", &C::_collectMoveTweenType);
    r.Field("_targetCardScaleProportion", &C::_targetCardScaleProportion);
}

namespace {
CorvaneGameLogic* GameLogic() { return CorvanePlayfield::GetGameLogic(); }
}  // namespace

// Null parameters are replaced by a default set, which lets PerformSequence dereference them
// without a test.
CorvaneCollectTrickAnimationSequence::CorvaneCollectTrickAnimationSequence(
    Shared<CorvaneCollectTrickAnimationParameters> params)
    : parameters(params ? std::move(params) : MakeShared<CorvaneCollectTrickAnimationParameters>()) {}

void CorvaneCollectTrickAnimationSequence::UseCompletionHandler() {
    // Taken out before it is called, because the completion may itself start the next sequence and
    // store a new handler, which must not be wiped afterwards. The explicit null is needed since a
    // moved-from std::function has no defined content.
    Completion completion = std::move(onCompletion);
    onCompletion = nullptr;
    if (completion) Guarded("CorvaneCollectTrickAnimationSequence completion", completion);
}

// The winner is a seat index from 0 to 3. Each early return still calls the completion, so the
// game flow does not hang on a trick that can't be animated.
void CorvaneCollectTrickAnimationSequence::PerformSequence(int winner, Completion completion) {
    onCompletion = std::move(completion);
    if (isPlaying()) {
        UseCompletionHandler();
        return;
    }
    CorvaneGameLogic* gl = GameLogic();
    std::vector<KivoCardStack*> spots = gl ? gl->trickStacks() : std::vector<KivoCardStack*>{};
    std::vector<KivoCardStack*> collected = gl ? gl->collectedStacks() : std::vector<KivoCardStack*>{};
    // When someone plays alone, a trick has fewer than four cards, so an empty spot is no error
    // then.
    const bool loner = gl && gl->DidSomeoneGoAlone();
    if (spots.size() != 4 || collected.size() != 4 || winner < 0 || winner > 3) {
        KivoLogger::LogError(
            "Attempting to start CollectTrick Anim Sequence while trick stacks are not fully populated.");
        UseCompletionHandler();
        return;
    }
    // All spots are checked before any card is moved, so a failure here leaves the stacks as they
    // were.
    for (int s = 0; s < 4; ++s) {
        KivoCard* top = spots[size_t(s)] ? spots[size_t(s)]->GetTopCard() : nullptr;
        trickCards[size_t(s)] = top;
        if (!top && !loner) {
            trickCards = {};
            KivoLogger::LogError(
                "Attempting to start CollectTrick Anim Sequence while trick stacks are not fully populated.");
            UseCompletionHandler();
            return;
        }
    }

    collectingPlayerIndex = winner;
    KivoCardStack* winnerSpot = spots[size_t(winner)];
    KivoCardStack* target = collected[size_t(winner)];
    // The stacks change before the first tween starts. From now on the game state is already that
    // of the finished move, and the cleanup can find each card's resting place through myStack.
    for (int s = 0; s < 4; ++s)
        if (KivoCard* card = trickCards[size_t(s)].get()) {
            spots[size_t(s)]->RemoveAlways(card, true);
            target->AddAlways(card, true);
        }
    // Read after the move: the cards first meet at the winner's trick spot and then leave for the
    // winner's collected stack. Only x and y are used, as the depth is set per card below.
    const Vector3 C = winnerSpot->GetPositionForCardIndex(0);
    const Vector3 D = target->GetPositionForCardIndex(0);
    const auto& p = *parameters;
    // With the default timings this is 0.5 + 0.1 = 0.6, so the flight runs from 0.6 to 1.1
    // seconds.
    const float collectDelay = p.convergeTweenDuration() + p.collectTweenStartDelay();

    for (int s = 0; s < 4; ++s) {
        KivoCard* card = trickCards[size_t(s)].get();
        if (!card) continue;
        Transform& t = card->transform();
        // The winner keeps a lower z than the others, as later cards do in the stacks. Every
        // position tween below uses the same z at both ends, so the order in depth does not change
        // on the way.
        const float z = s == winner ? 10.0f : 15.0f;
        Vector3 pos = t.localPosition();
        pos.z = z;
        t.setLocalPosition(pos);

        const Vector3 scale = t.localScale();
        // Applied to the scale the card has now; with the defaults a scale of 1 becomes 1.3 for
        // the winner and 0.7 for the others.
        const float factor = s == winner ? p.targetWinnerCardScale() : p.targetLoserCardScale();
        AddTweener(KivoScaleTweener::GetPooledTween(scale, {scale.x * factor, scale.y * factor, scale.z}, &t, false,
                                                    p.cardScaleTweenDuration(), 0, p.cardScaleMoveTweenType()));

        auto converge = KivoPositionTweener::GetPooledTween(pos, {C.x, C.y, z}, &t, false, p.convergeTweenDuration(), 0,
                                                            p.convergeMoveTweenType());
        AddTweener(converge);

        Ref<KivoCard> ref = card;
        const Vector3 end{D.x, D.y, z};
        // Created now with a delay, so its start is given as the point where converge will end,
        // not as the card's present position.
        auto collect = KivoPositionTweener::GetPooledTween({C.x, C.y, z}, end, &t, false, p.collectTweenDuration(),
                                                           collectDelay, p.collectMoveTweenType(),
                                                           KivoTweenerBase::OnTweenCompletedCallback(card, [ref, end] {
                                                               if (!ref) return;
                                                               ref->transform().setLocalPosition(end);
                                                               ref->SetVisibility(false, true);
                                                           }));
        Shared<KivoPositionTweener> convergeRef = converge;
        // Two tweens must not write the same position. If converge still runs when the flight
        // begins, for example with a start delay of zero or less, it is ended first.
        collect->onTweenBegan.Add(KivoTweenerBase::OnTweenBeganCallback(card, [convergeRef] {
            if (convergeRef && convergeRef->tweenRunning()) convergeRef->EndTween(true, false);
        }));
        AddTweener(collect);

        // Starts from the card's normal scale, not the grown or shrunk one, so with equal normal
        // scales all cards leave the table at the same size.
        const Vector3 normal = card->GetNormalScale();
        const float k = p.targetCardScaleProportion();
        AddTweener(KivoScaleTweener::GetPooledTween(normal, {normal.x * k, normal.y * k, 1}, &t, false,
                                                    p.collectTweenDuration(), collectDelay, p.collectMoveTweenType(),
                                                    KivoTweenerBase::OnTweenCompletedCallback(card, [ref] {
                                                        if (ref) ref->ResetScaleToNormal();
                                                    })));
    }

    if (auto audio = CorvaneAudioManager::gameInstance(); audio && audio->audioHooks) {
        auto& hooks = *audio->audioHooks;
        // Seats 1 and 3 play against seat 0, seats 0 and 2 with it, so an odd winner gets the
        // opponents' sound.
        AddAudioRequest(audio->PlayAudioHook(winner % 2 == 1 ? &hooks.opponentScaleWinningCardSound
                                                             : &hooks.allyScaleWinningCardSound),
                        true);
        if (!hooks.collectTrickSounds.empty())
            AddAudioRequest(audio->PlayNextRandomAudioHook(hooks.collectTrickSounds, true), true);
    }
    StartSequence();
}

// Runs for cancelled sequences as well, where the tween callbacks may not have finished their
// work. Unless it is an undo, it therefore forces the end state of each card: hidden, at normal
// scale and at its new stack's place. On an undo the cards are left as they are and the completion
// is not called.
void CorvaneCollectTrickAnimationSequence::HandleCleanupSequence(bool isCancelled, bool isUndo) {
    KivoTweenSequenceController::HandleCleanupSequence(isCancelled, isUndo);
    if (!isUndo) {
        for (auto& ref : trickCards) {
            KivoCard* card = ref.get();
            if (!card) continue;
            card->SetVisibility(false, true);
            card->ResetScaleToNormal();
            if (card->myStack) card->transform().setLocalPosition(card->myStack->GetPositionForCardIndex(0));
        }
        UseCompletionHandler();
    }
    // Cleared in both cases, and after the completion has run.
    trickCards = {};
    collectingPlayerIndex = -1;
}

// Whichever of the two hooks comes first uses up the completion; the other then finds none.
void CorvaneCollectTrickAnimationSequence::HandleSequenceCompleted(bool isCancelled, bool isUndo) {
    KivoTweenSequenceController::HandleSequenceCompleted(isCancelled, isUndo);
    if (!isUndo) UseCompletionHandler();
}
