/*
 * Declares the component that ties a header layout's nodes to the displays, the animation copy and
 * the one tween sequence they share. A caller sets the bar for the deal, configures the goal, and
 * only then sends progress or achieved changes, which go to the display that the configuration
 * made active. Intro and completion run through the same sequence member, so only one of them is
 * tracked at a time.
 */
#pragma once
#include <functional>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Image;
class KivoBackgroundDimmer;
class KivoIObjectiveHeaderDisplay;
class KivoLayout;
class KivoObjectiveHeaderDisplayBase;
class KivoObjectiveGoal;
class KivoObjectiveHeaderAnimations;
class KivoTweenSequenceController;
class Label;
class Node;
class ParticleSystem;
class RectTransform;
class Sprite;

/// The objective display of one header layout: picks the display that matches the deal's
/// objective, shows its text and progress on the normal or the challenge bar, and plays the
/// objective's intro and completion animations.
class KivoObjectiveHeaderElements : public Behaviour {
    CORVANE_OBJECT(KivoObjectiveHeaderElements, Behaviour)
  public:
    // The values are fixed: the holiday manager's header type is cast to them.
    enum class ObjectiveHeaderType : int32_t { Normal = 0, Challenge = 1 };
    using Callback = std::function<void()>;

    /// Collected at creation from below the two containers, inactive ones included.
    std::vector<Ref<KivoObjectiveHeaderDisplayBase>> objectiveHeaders;
    // Searched for challenge goals only; a display that exists just in the other list is not
    // found.
    std::vector<Ref<KivoObjectiveHeaderDisplayBase>> objectiveChallengeHeaders;
    Ref<Node> objectiveHeadersContainer;
    Ref<Node> objectiveChallengeHeadersContainer;
    Ref<RectTransform> objectiveContainer;
    Ref<RectTransform> objectiveHeaderBarContainer;
    Ref<RectTransform> objectiveChallengeHeaderBarContainer;
    Ref<ParticleSystem> achievedObjectiveParticles;
    Ref<ParticleSystem> achievedObjectiveChallengeParticles;
    Ref<Image> objectiveLeftDecoration;
    Ref<Image> objectiveRightDecoration;
    Ref<RectTransform> objectiveGleamContainer;
    Ref<RectTransform> objectiveCompleteContainer;
    // The source asset; it is cloned at creation and is not itself given this header's elements.
    Shared<KivoObjectiveHeaderAnimations> objectiveHeaderAnimations;
    // Null until the first animation is played, and kept after it ends, so test it with
    // IsTweenSequencePlaying.
    Shared<KivoTweenSequenceController> tweenSequence;
    // Pending only while a completion animation runs; emptied before it is called.
    Callback onObjectiveCompletedAnimationFinished;
    Ref<Label> challengeLevelHeaderText;
    Ref<ParticleSystem> challengeLevelFireParticles;
    // Used while the challenge bar is active; otherwise the spacing is 0. The same holds for the
    // banner spacing.
    float challengeHeaderTopSpacing = 0;
    float challengeHeaderBannerSpacing = 0;

    // Null before the first configuration and after one that found no display.
    KivoIObjectiveHeaderDisplay* activeObjectiveHeader() const;
    /// The runtime copy the animations run on.
    KivoObjectiveHeaderAnimations* animations() const { return animations_.get(); }

    // ---- in slot order
    virtual float GetObjectiveHeaderTopSpacing(float& allowedOverlap);
    virtual float GetObjectiveHeaderBannerSpacerHeight();

    ObjectiveHeaderType GetObjectiveHeaderForCurrentDeal();
    void ConfigureObjectiveHeaderContentMode();
    // Throws InvalidOperationException when the goal has no display asset; only logs when no
    // display matches it.
    void SetObjectiveHeaderType(KivoObjectiveGoal& goal, ObjectiveHeaderType headerType);
    void ConfigureObjectiveDisplay(KivoObjectiveGoal& goal, ObjectiveHeaderType headerType, bool achieved);
    void UpdateObjectiveProgressDisplay(KivoObjectiveGoal& goal);
    void SetObjectiveDisplayAchievedState(bool achieved);
    void SetObjectiveDecorationImages(const Shared<Sprite>& left, const Shared<Sprite>& right);
    void SetObjectiveDecorationColors(const Color& left, const Color& right);
    void SetObjectiveContainerVisibility(bool visible);
    RectTransform* GetActiveHeaderProgressDisplayTransform();
    float GetHeight() const;
    void OnVisibilityChanged(bool visible);

    // ---- animations
    bool IsTweenSequencePlaying() const;
    void EndTweeners(bool valuesToEnd, bool callOnComplete, bool cancelled, bool undo);
    void CleanUpObjectiveAnimationSequence(bool undoCancel, bool callOnComplete);
    void ResetObjectiveContainerState();
    void PrepareForObjectiveIntroAnimation();
    void PlayObjectiveIntroAnimation(KivoBackgroundDimmer* dimmer, float reduction);
    // The callback may run before this returns, when there are no animations to play.
    void PlayObjectiveCompleteAnimation(KivoBackgroundDimmer* dimmer, Callback onComplete);
    // Both arguments are ignored: a cancelled sequence that reports its end runs the callback like
    // a finished one.
    void OnOutroSequenceCompleted(bool cancelled, bool undo);
    void OnDimmerClicked(KivoBackgroundDimmer* dimmer);
    void HandleScreenSizeChanged(const KivoLayout* layout);

  protected:
    void OnCreated() override;

  private:
    static std::vector<Ref<KivoObjectiveHeaderDisplayBase>> Collect(const Ref<Node>& container);
    void HookDimmer(KivoBackgroundDimmer* dimmer);
    bool IsChallengeBarActive() const;

    Shared<KivoObjectiveHeaderAnimations> animations_;
    // One of the collected displays or null; changed only by SetObjectiveHeaderType.
    Ref<KivoObjectiveHeaderDisplayBase> active_;
};
ENUM_NAMES(KivoObjectiveHeaderElements::ObjectiveHeaderType, Normal, Challenge)
