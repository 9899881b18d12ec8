#pragma once
#include <optional>
#include <vector>

#include "celebrations/cards/KivoWinningAnimationBase.h"

class KivoPositionTweener;

/// Every card flies, one after another, onto a point of a closed path over the playfield, then
/// hops from point to point until the run's time is up. Driven by the cards' tween completions.
class KivoWinningAnimationPath : public KivoWinningAnimationBase {
  public:
    static constexpr float ANIMPATH_TOTAL_DURATION = 8.0f;
    static constexpr float ANIMPATH_CANCEL_DURATION = 0.3f;
    static constexpr float ANIMPATH_DEFAULT_CARD_ANIMATION_DURATION = 0.3f;
    static constexpr float ANIM_PATH_CARD_SPEED_FACTOR = 0.65f;
    static constexpr int ANIMPATH_MAX_ANIMATIONS = 1000;
    static constexpr float ANIMPATH_MIN_DURATION = 0.01f;
    static constexpr float ANIMPATH_SAFETY_DURATION = 9.0f;
    static constexpr float ANIMPATH_CARD_STAGGER = 0.05f;
    static constexpr float ANIMPATH_EXIT_TIMER_DURATION = 0.35f;

    using KivoWinningAnimationBase::KivoWinningAnimationBase;
    ~KivoWinningAnimationPath() override;

    int skipCount = 0;
    std::optional<std::vector<int>> customPathSkip;
    std::vector<Vector2> path;
    float startTime = 0;
    int animCount = 0;
    std::vector<int> destination;
    std::vector<Shared<KivoPositionTweener>> cardTweener;
    Shared<KivoTimerBase> exitTimer;

    void StartSequence(Action onComplete) override;
    void CancelSequence(bool performCallback, bool immediate) override;
    void Cleanup(bool performCallback) override;
    float GetDuration() const override { return ANIMPATH_TOTAL_DURATION; }
    float GetCancelDuration() const override { return ANIMPATH_CANCEL_DURATION; }

    void AnimateCard(int cardNum, int destIndex, bool useDistanceBasedDuration, float delay);
    void OnAnimationFinished(int cardNum);
    /// `sideCount` points on a circle centred on the playfield; angles in radians.
    std::vector<Vector2> GenerateCirclePath(int sideCount, float startingAngle, float angleOffset, bool flipY) const;
    void CancelAllTweeners(bool tweenValueToEnd);
    void OnEndAnimationComplete(bool performCallback);

  protected:
    Vector3 ExitPoint(float z) const;
};

/// A Z traced forward and back.
class KivoWinningAnimationPathZ : public KivoWinningAnimationPath {
  public:
    KivoWinningAnimationPathZ(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect);
    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
};

/// A figure eight.
class KivoWinningAnimationPathEight : public KivoWinningAnimationPath {
  public:
    KivoWinningAnimationPathEight(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect);
    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
};

/// Clockwise round the playfield's border.
class KivoWinningAnimationPathSquare : public KivoWinningAnimationPath {
  public:
    KivoWinningAnimationPathSquare(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect);
    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
};

/// A regular polygon or star: `sideCount` points, each hop `skipCount` points on.
class KivoWinningAnimationPathShape : public KivoWinningAnimationPath {
  public:
    KivoWinningAnimationPathShape(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect,
                                  int argSideCount, int argSkipCount);
    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;

    int sideCount = 0;
};
