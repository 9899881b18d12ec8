/*
 * Declares the tunable timings for collecting a trick and the tween controller that plays them.
 * The parameters are reflected fields read through getters, so the controller itself holds no
 * fixed times or sizes. For the length of one run the controller keeps the cards by seat, the
 * winner and the pending completion.
 */
#pragma once
#include <array>
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "ui/tweens/KivoTweenSequenceController.h"

class KivoCard;

/// Timings of the gathering of a finished trick.
class CorvaneCollectTrickAnimationParameters : public DataAsset {
    CORVANE_OBJECT(CorvaneCollectTrickAnimationParameters, DataAsset)
  public:
    using Easing = KivoITweener::TweenEasing;

    float _sequenceStartDelay = 0.5f;
    // This and the loser's scale are factors on the card's scale at the start of the sequence.
    float _targetWinnerCardScale = 1.3f;
    float _targetLoserCardScale = 0.7f;
    // Starts together with the converge move. If it lasts longer than converge time plus collect
    // delay, 0.6 by default, it overlaps the second scale tween.
    float _cardScaleTweenDuration = 0.5f;
    Easing _cardScaleMoveTweenType = Easing::QuadOut;
    float _convergeTweenDuration = 0.5f;
    Easing _convergeMoveTweenType = Easing::QuadOut;
    // Counted from the end of the converge move, not from the start of the sequence.
    float _collectTweenStartDelay = 0.1f;
    float _collectTweenDuration = 0.5f;
    Easing _collectMoveTweenType = Easing::QuadOut;
    // A factor on the card's normal scale, unlike the two scales above.
    float _targetCardScaleProportion = 0.5f;

    float sequenceStartDelay() const { return _sequenceStartDelay; }
    float targetWinnerCardScale() const { return _targetWinnerCardScale; }
    float targetLoserCardScale() const { return _targetLoserCardScale; }
    float cardScaleTweenDuration() const { return _cardScaleTweenDuration; }
    Easing cardScaleMoveTweenType() const { return _cardScaleMoveTweenType; }
    float convergeTweenDuration() const { return _convergeTweenDuration; }
    Easing convergeMoveTweenType() const { return _convergeMoveTweenType; }
    float collectTweenStartDelay() const { return _collectTweenStartDelay; }
    float collectTweenDuration() const { return _collectTweenDuration; }
    Easing collectMoveTweenType() const { return _collectMoveTweenType; }
    float targetCardScaleProportion() const { return _targetCardScaleProportion; }
};

/// The winning card grows, the others shrink, all slide onto the winner's spot and fly off the
/// table edge into the winner's collected stack.
class CorvaneCollectTrickAnimationSequence : public KivoTweenSequenceController {
  public:
    using Completion = std::function<void()>;

    Shared<CorvaneCollectTrickAnimationParameters> parameters;
    // Indexed by seat; an entry is null for a seat without a card in a lone hand.
    std::array<Ref<KivoCard>, 4> trickCards;
    // The winner's seat during a run, -1 otherwise.
    int collectingPlayerIndex = -1;
    Completion onCompletion;

    explicit CorvaneCollectTrickAnimationSequence(Shared<CorvaneCollectTrickAnimationParameters> params);

    void PerformSequence(int winnerIndex, Completion completion);
    // Replaces a pending completion without calling it.
    void SetCompletionHandler(Completion completion) { onCompletion = std::move(completion); }
    /// Calls the completion once, guarded, and forgets it.
    void UseCompletionHandler();

  protected:
    void HandleCleanupSequence(bool isCancelled, bool isUndo) override;
    void HandleSequenceCompleted(bool isCancelled, bool isUndo) override;
};
