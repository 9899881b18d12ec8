#pragma once
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/ui/controls/RecyclingList.h"
#include "util/events/KivoEvent.h"

class AnimationClip;
class CanvasGroup;
class ClipPlayer;
class Image;
class KivoCanvasGroupAlphaTweener;
class KivoHorizontalFill;
class KivoTMPButton;
class Label;
class Node;
class TavoAchievement;
class Transform;

/// One achievement on the achievements page: its description and progress within the level,
/// the experience it pays, and a claim button once the level is reached; a locked row names the
/// level that unlocks it, a maxed one how often it was claimed. Rows close to their target wiggle.
class TavoAchievementView : public RecyclingListCell {
    CORVANE_OBJECT(TavoAchievementView, RecyclingListCell)
  public:
    static constexpr float MIN_SLIDER_PROGRESS = 0.0f;
    static constexpr float wiggleAnimationPercentageRequirement = 0.8f;
    static constexpr float DISABLE_FADE_DURATION = 0.33f;

    Ref<Image> incompleteBg;
    Ref<Image> completeBg;
    Ref<Label> textDescription;
    Ref<Node> parentProgress;
    Ref<Label> textProgress;
    Ref<KivoHorizontalFill> sliderInProgress;
    Ref<KivoHorizontalFill> sliderClaimable;
    Ref<KivoTMPButton> buttonClaim;
    Ref<Image> buttonClaimBg;
    Ref<Label> buttonClaimTxt;
    Color buttonTextColorClaimable{0, 0, 0, 1};
    Ref<Transform> _coinIconTransform;
    Color buttonTextColorInProgress{0, 0, 0, 1};
    Ref<Label> buttonRewardTxt;
    Ref<Node> parentCompletedText;
    Ref<Label> timesCompletedText;
    Ref<Image> lockImg;
    Ref<Label> lockLevelTxt;
    Ref<Transform> parentCheckmarkScale;
    int _achievementIndex = 0;
    Ref<CanvasGroup> disableOverlay;
    Shared<TavoAchievement> _model;
    Ref<ClipPlayer> wiggleAnimation;
    Shared<AnimationClip> wiggleAnimationClip;
    Ref<KivoHorizontalFill> sliderToUse;
    KivoEvent<TavoAchievementView*> onClaimClicked;

    Transform* coinIconTransform() const { return _coinIconTransform.get(); }
    /// The goal id of the achievement shown.
    int achievementIndex() const { return _achievementIndex; }
    const Shared<TavoAchievement>& model() const { return _model; }

    void LoadModelImmediate(const Shared<TavoAchievement>& achievement);
    void ReloadViewFromModel();
    void RefreshCellView() override;
    void UpdateViewToModelStatus();
    void UpdateProgressBarFillAmount();
    void UpdateSliderForAnim(float fill);
    void SetViewEnabled(bool enabled, bool animate);
    bool CanPlayWiggleAnimation() const;
    void AnimateSoCloseAchievements();
    void StopWiggleAnimation();
    void SetButtonsInteractable(bool interactable) { SetClaimButtonInteractable(interactable); }
    void SetClaimButtonInteractable(bool interactable);
    void SetClaimButtonVisible(bool visible);
    void UI_HandleClaimClicked();

  protected:
    void OnStart() override;
    void OnDestroyed() override;

  private:
    Shared<KivoCanvasGroupAlphaTweener> overlayTweener_;
};
