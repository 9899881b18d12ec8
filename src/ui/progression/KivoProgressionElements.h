/*
 * Declares the progression bar element, whose public fields hold what the layout supplies and
 * whose run-time fields hold the state of an award and of the sizes worked out for the safe area.
 * An owner calls Init with a data source, then ReloadViewData when the data changes, and
 * AnimationUpdate each frame while isAnimating is true. The cycle and remaining fields are set
 * together by StartProgressAnimation and CalculateXpCycle, and are meaningful during an award. The
 * blocker flags and fade handles are private, since they must match what is registered or running.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/app/KivoTimeVals.h"
#include "core/player/KivoPlayerProfile.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoViewInterfaces.h"

class Button;
class CanvasGroup;
class ClipPlayer;
class Image;
class Label;
class LocalizeText;
class Material;
class Node;
class RectTransform;
class KivoHorizontalFill;
class KivoIProgressionElementsDataSource;
class KivoProgressionParticles;
class KivoTitleScrollList;
struct KivoTitleData;

/// One layout of the progression bar: level, experience, fill, title, new-titles badge, the
/// titles list, and the award animation that counts experience in level by level.
class KivoProgressionElements : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(KivoProgressionElements, Behaviour)
  public:
    // Start waits for the first particle, Award counts the experience, Ending fades the stripes
    // out, and Done means idle. An award passes through them in that order; a cancel jumps
    // straight to Done.
    enum class AnimState : int32_t { Done = 0, Start = 1, Award = 2, Ending = 3 };

    // ---- set in the layout
    KivoLayout _layoutType;
    Ref<CanvasGroup> showHideCanvasGroup;
    Ref<RectTransform> presentationTarget;
    float showHideYOffset = 400;
    // Distance from the top, as a positive number; it is negated when the target is placed.
    float topOffset = 0;
    bool useTopSafeArea = true;
    Ref<RectTransform> barContainer;
    Ref<RectTransform> layoutGroupTransform;
    Ref<Label> textCurrentTitle;
    Ref<Node> titleBadge;
    Ref<LocalizeText> barLvlLabel;
    Ref<LocalizeText> barLvlLabelShadow;
    Ref<LocalizeText> barXPLabel;
    Ref<LocalizeText> barXPLabelShadow;
    std::vector<Ref<Image>> interactableGraphics;
    Ref<KivoHorizontalFill> sliderXP;
    Ref<KivoProgressionParticles> experienceParticles;
    Ref<ClipPlayer> levelUpAnim;
    // Used as a template: Init copies it, and the copy is what the animation changes.
    Shared<Material> progressBarMaterial;
    Ref<RectTransform> xpProgressCoinIcon;
    // Maps the fade's progress from 0 to 1 to the stripe alpha.
    AnimationCurve progressBarFadeAnimation = AnimationCurve::Linear(0, 0, 1, 1);
    float progressBarFadeDurationSeconds = 0.3f;
    Ref<ClipPlayer> xpCoinAnimation;
    Ref<CanvasGroup> titlesCanvasGroup;
    float titlesShowHideDuration = 0.2f;
    KivoTweenerBase::TweenEasing titlesShowHideAlphaTween = KivoTweenerBase::TweenEasing::QuadOut;
    Ref<KivoTitleScrollList> titleList;
    Ref<CanvasGroup> titlesDarkeningBG;
    Ref<RectTransform> titlesDarkeningRectTransform;
    Ref<CanvasGroup> shortenedAnimationGradient;
    Ref<RectTransform> landscapeContentSafeArea;
    Ref<Node> transparentBackground;
    Ref<Node> defaultBackground;
    /// Where the daily-streak tracker sits in this layout.
    Ref<RectTransform> dailyStreakContainer;

    // ---- run-time state
    KivoIProgressionElementsDataSource* dataSource = nullptr;
    // The level shown during an award, which can run ahead of the level the data source reports.
    uint32_t cycleLevel = 0;
    // Experience within cycleLevel when the current cycle began, not a total over all levels.
    uint32_t cycleXpStart = 0;
    uint32_t cycleXpAward = 0;
    float cycleDuration = 0;
    float cycleTime = 0;
    // What is left for later cycles; the current cycle's share has already been taken off, as it
    // has from remainingDuration.
    uint32_t remainingXpToAward = 0;
    float remainingDuration = 0;
    // Position in the fade in seconds, between 0 and progressBarFadeDurationSeconds.
    float stripeAlphaTime = 0;
    Shared<Material> editableProgressMaterial;
    bool hasInitializedList = false;
    // True from showing the list until the first hide, which then marks the new titles as seen.
    bool hasShownTitlesList = false;
    AnimState currentAnimationState = AnimState::Done;
    bool updatedHeightForSafeArea = false;
    // Says that the three original values below hold the layout's own sizes; they are not recorded
    // again afterwards.
    bool storedOriginalSizes = false;
    float originalElementsHeight = 0;
    float originalElementsOffsetXMin = 0;
    // Holds the x of the landscape area's offsetMax, the counterpart of
    // originalElementsOffsetXMin.
    float originalElementsOffsetYMax = 0;

    const KivoLayout& layoutType() const override { return _layoutType; }
    virtual void Init(KivoIProgressionElementsDataSource* source);
    virtual void SetInteractable(bool interactable);
    virtual void ReloadViewData();
    // Does nothing by default; a derived element may override it.
    virtual void UpdateProgressionAnimationsFromRotation() {}
    virtual void HandleScreenSizeChanged(const KivoLayout& currentLayout);

    void ShowTitlesView(bool animated);
    void HideTitlesView(bool animated);
    void ToggleShowHideTitlesList();
    void SetHeaderOffset(float offset, bool addTopSafeArea);
    Vector2 GetFinalAnchorPosition();
    void SetProgressionBarBackground(bool useDefault);
    float GetHeight() const;
    RectTransform* GetCoinIconTransform() const { return xpProgressCoinIcon.get(); }
    // Ends an award at once without counting the rest, so the labels keep their last values until
    // ReloadViewData is called.
    void CancelAnimations() { AnimationCompleted(true); }
    bool isAnimating() const { return currentAnimationState != AnimState::Done; }
    void ShowNewTitlesBadge();
    void HideNewTitlesBadge();
    void ShowCurrentTitle();

    void ToggleVisibility(bool visible);
    void UpdateSizesForSafeArea();

    void StartProgressAnimation(const std::vector<Ref<Transform>>& origins, uint32_t xpAmount);
    /// Called when the first particle reaches the bar.
    void StartAwardAnimation();
    void AnimationUpdate(float deltaGameTime);
    void AnimationCompleted(bool cancelledEarly);

    void ShowDailyStreakTracker();
    void HideDailyStreakTracker();
    void FadeShortenedAnimationGradient(bool show, bool animated);
    void SetTitleGenderTabsVisible(bool visible);
    void StopSignificantTitleListScrolling();

    // Titles list notifications.
    void HandleTitleViewItemSelected(const KivoTitleData& title);
    void HandleTitleGenderSelected(KivoGender gender);
    void HandleTitleScrollChanged(float fraction);
    void OnDarkeningBackgroundPressed();

  protected:
    void OnEnabled() override;
    void OnDestroyed() override;

  private:
    void CalculateXpCycle();
    void AnimateAward(float dt);
    void UpdateProgressBarStripeFade(float dt, float direction);
    void SetLevelText(uint32_t level);
    void SetXpText(uint32_t xp, uint32_t target);
    void SetFill(float amount);
    void SetStripeAlpha(float alpha);
    // Asks the limiter to stand back for as long as an award is in any state but Done.
    bool AwardBlocker() { return currentAnimationState != AnimState::Done; }
    bool TitlesListBlocker();
    void RemoveTitlesListBlocker();
    bool IsLevelUpAnimPlaying() const;

    // True while the matching delegate is registered with the game manager. They guard against
    // adding it twice and tell OnDestroyed what to remove.
    bool awardBlockerRegistered_ = false;
    bool titlesBlockerRegistered_ = false;
    // Kept so that a new show or hide can end the fades already running; null when none has been
    // started since the last one was cleared.
    Shared<KivoTweenerBase> titlesFade_;
    Shared<KivoTweenerBase> darkeningFade_;
};
ENUM_NAMES(KivoProgressionElements::AnimState, Done, Start, Award, Ending)
