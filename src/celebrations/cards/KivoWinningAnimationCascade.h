/*
 * Declares the timed run that figure celebrations share: durations, phase flags, the node tree and
 * the tracked tweens. `elapsedTime` drives the phases, and the flags keep the one-time steps from
 * repeating until StartSequence resets them. Subclasses work through the virtual hooks and start
 * movement with the AnimateTo methods, which enter their tweens in `tweeners` so that
 * CancelAllTweeners reaches them. Durations and figure options must be set before StartSequence,
 * which reads them while building the tree.
 */
#pragma once
#include <vector>

#include "celebrations/cards/KivoWinningAnimationBase.h"
#include "ui/tweens/KivoTweenerBase.h"

class Mesh;
class Node;
class KivoPositionTweener;
class KivoRotationTweener;
class KivoScaleTweener;
class KivoVertexColorTweener;

/// The three-phase celebration most kinds build on: the cards fly from the table into a figure
/// (begin), the subclass moves the figure each frame (performance), the cards leave (end). Each run
/// builds a small node tree under the table, fitted to the playfield, with one node per card.
/// Subclasses fill `cardDestinations` in `Initialize` and override the hooks they need.
class KivoWinningAnimationCascade : public KivoWinningAnimationBase {
  public:
    using TweenEasing = KivoTweenerBase::TweenEasing;
    using PlayStyle = KivoTweenerBase::PlayStyle;
    using Completed = KivoTweenerBase::OnTweenCompletedCallback;

    static constexpr float DEFAULT_BEGIN_DURATION = 1.5f;
    static constexpr float DEFAULT_PERFORMANCE_DURATION = 5.5f;
    static constexpr float DEFAULT_END_DURATION = 1.0f;

    KivoWinningAnimationCascade(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect);
    ~KivoWinningAnimationCascade() override;

    // List order matters: it sets the stagger of the flight and, for flat figures, the layering.
    // An entry may lack a card; its node is still made.
    std::vector<KivoWinningAnimationCardDestination> cardDestinations;
    bool beginAnimationComplete = false;
    // Also set by an early CancelSequence, which keeps the end phase from starting twice.
    bool endAnimationStarted = false;
    bool endAnimationComplete = false;
    // The root carries scale and position, and the container beneath it the centring shift of flat
    // figures.
    Ref<Node> nodeHierarchy;
    Ref<Node> containerObject;
    // Null unless a flat figure starts while the collection popup shows.
    Ref<Node> cardCamera;
    float beginInBetweenCardDelay = 0.019f;
    float beginCardDuration = 0.6f;
    float beginDuration = DEFAULT_BEGIN_DURATION;
    float performanceDuration = DEFAULT_PERFORMANCE_DURATION;
    float endDuration = DEFAULT_END_DURATION;
    // Game seconds since StartSequence; an early stop that is not immediate moves it to the start
    // of the end phase.
    float elapsedTime = 0;
    std::vector<Shared<KivoTweenerBase>> tweeners;
    // Runs just after an early stop that is not immediate; a natural end is timed by DoUpdate.
    Shared<KivoTimerBase> exitTimer;
    // Extents are scaled by the fit, but the centre keeps its value from before it.
    Bounds hierarchyBounds;
    // Decides three things: whether z layering applies, whether a card camera can be made, and
    // which fitting formula is used.
    bool animationIs3D = false;
    bool autoAdjustCoordScale = true;
    // Keeps the z values from `cardDestinations` in place of list order; has no effect on 3D
    // figures.
    bool useDestinationZFor2DAnimation = false;

    float totalDuration() const { return beginDuration + performanceDuration + endDuration; }
    float availablePerformanceDuration() const;

    void StartSequence(Action onComplete) override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void CancelSequence(bool performCallback, bool immediate) override;
    void Cleanup(bool performCallback) override;
    float GetDuration() const override { return totalDuration(); }
    // Matches the time the exit timer waits after an early stop.
    float GetCancelDuration() const override { return endDuration; }

    // ---- the phases' hooks
    virtual void BeginAnimation();
    virtual void AnimateCardToDestination(KivoWinningAnimationCardDestination& cardDestination, float duration,
                                          float delay);
    // Called before the cards move to their nodes, so positions set here are where the flight
    // starts.
    virtual void PositionCardsForBeginning() {}
    // Called at most once a run, and not at all if the run is cancelled during the begin phase.
    virtual void DoPerformanceAnimation() {}
    // The second argument runs from 0 up to, but not including, `performanceDuration`.
    virtual void DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) {
        (void)deltaTime, (void)elapsedPerformanceTime;
    }
    // An override should still stop the begin and performance tweens and return the cards to the
    // deck, as later exit tweens share their transforms.
    virtual void DoEndAnimation();
    virtual Shared<KivoPositionTweener> MoveCardToEndPosition(KivoWinningAnimationCardDestination& cardDestination);

    // ---- tracked tweens: all of them stop together when the celebration ends
    Shared<KivoPositionTweener> AnimateToPosition(Vector3 fromPosition, Vector3 toPosition, Ref<Transform> transform,
                                                  float duration, float delay, TweenEasing tweenEasing,
                                                  Completed completedCallback = {},
                                                  PlayStyle playStyle = PlayStyle::Once);
    Shared<KivoRotationTweener> AnimateToRotation(Vector3 fromRotation, Vector3 toRotation, Ref<Transform> transform,
                                                  float duration, float delay, bool useShortestPath,
                                                  TweenEasing tweenEasing, Completed completedCallback = {},
                                                  PlayStyle playStyle = PlayStyle::Once);
    Shared<KivoScaleTweener> AnimateToScale(Vector3 fromScale, Vector3 toScale, Ref<Transform> transform,
                                            float duration, float delay, TweenEasing tweenEasing,
                                            Completed completedCallback = {}, PlayStyle playStyle = PlayStyle::Once);
    Shared<KivoVertexColorTweener> AnimateToVertexColor(Color startColor, Color toColor, Shared<Mesh> mesh,
                                                        float duration, float delay, TweenEasing tweenEasing,
                                                        Completed completedCallback = {},
                                                        PlayStyle playStyle = PlayStyle::Once);
    static float AdjustStartAngleForShortestPath(float start, float end);
    void AnimateCardLocalPositionToZero(KivoWinningAnimationCardDestination& cardDestination, float duration,
                                        float delay);
    void AnimateCardLocalRotationToZero(KivoWinningAnimationCardDestination& cardDestination, float duration,
                                        float delay);
    void AnimateCardLocalScaleToNormalScale(KivoWinningAnimationCardDestination& cardDestination, float duration,
                                            float delay);
    // True moves the tweened values to their targets, false leaves them where they are.
    void CancelAllTweeners(bool tweenValueToEnd);
    void ReturnCardsToDeck();
    static void ResetCardTransform(KivoCard& card);

  protected:
    void OnEndAnimationComplete(bool performCallback);
    /// The deck's parent, under which the run's tree and effects are made.
    Transform* TableParent() const;

  private:
    void BuildNodeHierarchy();
    void TearDownHierarchy();
    void Track(const Shared<KivoTweenerBase>& tweener);
    void Untrack(KivoTweenerBase& tweener);
};
