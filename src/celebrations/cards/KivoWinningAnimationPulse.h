#pragma once
#include "celebrations/cards/KivoWinningAnimationBase.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "util/containers/KivoOneToOneMap.h"

/// Moves the cards in beats: a countdown ticks once per pulse and each pulse gives the cards new
/// targets. One running tween per card and channel; a cancel plays the last pulse as the exit.
class KivoWinningAnimationPulse : public KivoWinningAnimationBase {
  public:
    using TweenEasing = KivoTweenerBase::TweenEasing;
    using TweenMap = KivoOneToOneMap<KivoCard*, Shared<KivoTweenerBase>>;

    KivoWinningAnimationPulse(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect);
    ~KivoWinningAnimationPulse() override;

    bool fastForwardTweenersOnCancel = false;
    int currentPulse = 0;
    TweenMap positionTweeners;
    TweenMap scaleTweeners;
    TweenMap vertexColorTweeners;
    Shared<KivoTimerBase> pulseTimer;

    virtual int pulseCount() const = 0;
    /// Seconds until the next pulse, read just after a pulse was played.
    virtual float pulseDuration() const = 0;
    virtual void PositionCardsForStartSequence() {}
    virtual void DoPulse() = 0;

    void StartSequence(Action onComplete) override;
    void CancelSequence(bool performCallback, bool immediate) override;
    void Cleanup(bool performCallback) override;
    float GetDuration() const override { return static_cast<float>(pulseCount()) * pulseDuration(); }

    void OnPulse();
    void AnimateCardPosition(KivoCard& card, Vector3 destination, float duration, TweenEasing easing,
                             bool fastForwardPreviousTweener);
    void AnimateCardScale(KivoCard& card, Vector3 scale, float duration, TweenEasing easing,
                          bool fastForwardPreviousTweener);
    void AnimateCardVertexColor(KivoCard& card, Color color, float duration, TweenEasing easing,
                                bool fastForwardPreviousTweener);
    void CleanupMappingCollection(TweenMap& map);

  protected:
    /// A random place for a card's centre inside the screen.
    Vector3 RandomPointInScreen(float z) const;
    float ScreenTop() const;
    float ScreenBottom() const;

  private:
    double nextPulseDue_ = 0;
    void StartTween(TweenMap& map, KivoCard& card, const Shared<KivoTweenerBase>& tween, bool fastForwardPrevious);
    void EndAllTweens();
};

/// The cards line up along the top, drop in uneven steps and fall out at the bottom.
class KivoWinningAnimationFallDown : public KivoWinningAnimationPulse {
  public:
    using KivoWinningAnimationPulse::KivoWinningAnimationPulse;
    int pulseCount() const override { return 6; }
    float pulseDuration() const override { return 1.0f; }
    void DoPulse() override;
};

/// The cards enter one by one at the top and zig-zag down, sixteen pulses behind each other.
class KivoWinningAnimationFallZigZag : public KivoWinningAnimationPulse {
  public:
    static constexpr int STAGGER_INTERVAL = 4;
    static constexpr int PULSE_LAG = 16;
    static constexpr float DELTA_Y_MAX_SCREEN_PERCENT = 0.1f;

    using KivoWinningAnimationPulse::KivoWinningAnimationPulse;
    int pulseCount() const override { return static_cast<int>(cards.size()) + 19; }
    float pulseDuration() const override { return 0.125f; }
    void PositionCardsForStartSequence() override;
    void DoPulse() override;
};

/// The cards jump between random places three times, then shrink or fade away.
class KivoWinningAnimationRandomPoints : public KivoWinningAnimationPulse {
  public:
    KivoWinningAnimationRandomPoints(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect,
                                     bool argShrinkAtEnd);
    bool shrinkAtEnd = false;
    int pulseCount() const override { return 4; }
    float pulseDuration() const override { return currentPulse < 4 ? 2.0f : 1.0f; }
    void DoPulse() override;
};

/// The cards jump between random places twice, then gather at the origin, shrinking to nothing.
class KivoWinningAnimationRandomZoomOut : public KivoWinningAnimationPulse {
  public:
    using KivoWinningAnimationPulse::KivoWinningAnimationPulse;
    int pulseCount() const override { return 3; }
    float pulseDuration() const override { return currentPulse < 3 ? 2.0f : 5.0f; }
    void DoPulse() override;
};

/// The cards fly one after another onto a stack at the origin, then out to a frame just outside
/// the screen.
class KivoWinningAnimationSquareZoomIn : public KivoWinningAnimationPulse {
  public:
    static constexpr float CARD_INTRO_TWEEN_DURATION = 1.0f;
    static constexpr float BASE_PULSE_DURATION = 0.025f;
    static constexpr float FINAL_PULSE_DURATION = 4.0f;

    KivoWinningAnimationSquareZoomIn(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                                     Rect argCardRect);
    int pulseCount() const override { return static_cast<int>(cards.size()) + 1; }
    float pulseDuration() const override;
    float GetDuration() const override;
    float GetCancelDuration() const override;
    void CancelSequence(bool performCallback, bool immediate) override;
    void DoPulse() override;

  private:
    /// Shortens the intro and the final spread so that the run fits a shorter time limit.
    float TimeScale() const;
    float IntroDuration() const { return CARD_INTRO_TWEEN_DURATION * TimeScale(); }
    float FinalDuration() const { return FINAL_PULSE_DURATION * TimeScale(); }
};
