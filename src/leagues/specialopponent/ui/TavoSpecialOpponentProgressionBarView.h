#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "cardtable/ui/TavoCardGameValues.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class AnimationClip;
class KivoAudioRequest;
class KivoBackgroundDimmer;
class KivoHorizontalFill;
class KivoTweenSequenceController;
class RectTransform;
class Template;
class TavoSpecialOpponentProgressArchive;
class TavoSpecialOpponentProgressionBarPresentView;
class TavoSpecialOpponentRewardDefinition;
class TavoTooltipView;
class KivoLayout;

/// The special opponent's reward track as a bar: one present per reward, spaced evenly, the last at
/// the right end; the bar fills segment by segment as the wins grow. After a won game it animates
/// from the state before the win to the state after it, then asks for the earned rewards' popups.
class TavoSpecialOpponentProgressionBarView : public Behaviour {
    CORVANE_OBJECT(TavoSpecialOpponentProgressionBarView, Behaviour)
  public:
    using Action = std::function<void()>;
    using PresentList = std::vector<Ref<TavoSpecialOpponentProgressionBarPresentView>>;

    Ref<KivoHorizontalFill> movingBar;
    Shared<Template> presentViewPrefab;
    Ref<RectTransform> presentParentContainer;
    Shared<AnimationClip> presentAnticipationWiggle;
    Shared<AnimationClip> presentBurst;
    Shared<AnimationClip> presentHold;
    Shared<AnimationClip> presentHoldLarge;
    bool usesPresentHoldLargeForNextReward = false;
    TavoAnimationSequenceParameters fillBarParameters;
    float animationCrossFadeDuration = 0.5f;
    Ref<TavoTooltipView> tooltipView;
    Ref<RectTransform> tooltipBounds;
    Ref<KivoBackgroundDimmer> sharedTooltipDimmer;

    PresentList presentPool;
    PresentList presents;
    int totalWinsAchieved = 0;
    Shared<TavoSpecialOpponentRewardDefinition> intendedToBeNextReward;
    Shared<TavoSpecialOpponentRewardDefinition> intendedToBeGranted;
    Shared<KivoTweenSequenceController> animationSequence;
    float totalDelay = 0;

    bool isAnimatingProgress() const { return animationSequence != nullptr; }
    /// Track positions of the two rewards above: a returning opponent's track is rebuilt with fresh
    /// copies at every query, so presents are matched by position, not by identity. -1 for none.
    int intendedToBeNextRewardIndex() const { return nextRewardIndex_; }
    int intendedToBeGrantedIndex() const { return grantedRewardIndex_; }

    void Populate(const Shared<TavoSpecialOpponentProgressArchive>& archive);
    void RedrawProgressBarState(bool shouldDisplayPreviousProgress);
    void PopulateBeforeAnimatingProgress() { RedrawProgressBarState(true); }
    float GetIntendedBarFillForWins(int wins) const;
    void SetBarFill(float amount);
    /// `onComplete` runs once: at once when nothing can animate, else after the animation and the
    /// popups of the rewards it earned.
    void AnimateLastWinProgress(Action onComplete);
    void CancelAnimations();
    void OnPresentButtonPressed(TavoSpecialOpponentProgressionBarPresentView* present);
    void HandleScreenSizeChanged(const KivoLayout& layout);

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;

  private:
    PresentList TakePresents(size_t count);
    void ReturnPresents(PresentList& list);
    void PlayClip(const Ref<TavoSpecialOpponentProgressionBarPresentView>& present, const Shared<AnimationClip>& clip);
    void RunEndStep(int animation);
    void StartBarFillSoundLoop();
    void PlayBarFillSound(int animation);
    void StopBarFillSounds();
    void DismissTooltip();

    int nextRewardIndex_ = -1;
    int grantedRewardIndex_ = -1;
    // Each animation gets a number; its end step runs once, whichever report comes first.
    int animationNumber_ = 0;
    int endedAnimation_ = 0;
    Action onAnimationComplete_;
    int barFillReplays_ = 0;
};
