/*
 * Declares the bar as both the owner of its layouts and their data source. A layout asks it for
 * level, experience and title, and writes back the state of the title popup, so that state lives
 * here and survives a change of layout. Each running slide or award has a completion callback in a
 * field of its own, emptied before it is called. The view hooks are empty and the back button is
 * declined, as the bar is shown and hidden through its own two methods.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "ui/progression/KivoIProgressionElementsDataSource.h"
#include "ui/progression/KivoProgressionElements.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/views/KivoMultiLayoutUI.h"

class KivoProgressionManager;
class Transform;

/// The experience strip that slides down from the top: level, experience within the level,
/// fill, title and the award animation. It shows the state before any award still queued in the
/// progression model, and is the data source of its layouts.
class KivoProgressionController : public KivoMultiLayoutUI<KivoProgressionElements>,
                                  public KivoIPresentableUIView,
                                  public KivoIProgressionElementsDataSource {
    CORVANE_OBJECT(KivoProgressionController, Behaviour)
  public:
    using Action = Delegate<void()>;
    using TweenCompleted = KivoTweenerBase::OnTweenCompletedCallback;

    /// Shown without a progression model.
    static constexpr uint32_t PLACEHOLDER_LEVEL = 1;
    // Together with the level above and the threshold below, these describe a bar at level 1 with
    // 40 of 100 experience.
    static constexpr uint32_t PLACEHOLDER_XP_SINCE_LEVEL = 40;
    static constexpr uint32_t PLACEHOLDER_XP_FOR_LEVEL = 100;

    // ---- set in the layout
    float showHideDuration = 0.25f;
    KivoTweenerBase::TweenEasing tweenAlpha = KivoTweenerBase::TweenEasing::QuadOut;
    KivoTweenerBase::TweenEasing tweenPosition = KivoTweenerBase::TweenEasing::BackOut;

    // ---- state
    Action titlePopupOpened;
    // Kept here rather than in a layout, so a newly chosen layout can ask whether its popup should
    // be open. Cleared when the bar has finished hiding.
    bool titlePopupVisible = false;
    // Position in the title list as last reported by a layout. The initial -1 lies outside the
    // range of a fraction, which keeps it distinct from 0, the position at one end of the list.
    float titlePopupScroll = -1;
    // Whether the player may change the title; layouts read it through CanTitleBeChanged.
    bool isInteractable = false;
    // Holds the callback of the latest show until its slide ends. It is separate from the hide
    // callback, so reversing a slide halfway does not overwrite the other one.
    TweenCompleted showCompleteCallback;
    TweenCompleted hideCompleteCallback;
    // Called when the award animation ends in DoUpdate, or by CancelAnimation on request.
    Action animationCompleteCallback;
    // Fetched in Init to find out whether there are new titles. The data source methods look the
    // manager up anew on each call, since it may be initialized later.
    Ref<KivoProgressionManager> progMan;

    // True from the start of the show slide to the start of the hide slide, so it is already false
    // while the bar is still leaving the screen.
    bool visible() const { return visible_; }

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void ShowProgressionUI(const KivoLayout& layout, bool interactable, TweenCompleted onShown = {});
    void HideProgressionUI(TweenCompleted onHidden = {});
    void SetInteractable(bool interactable);
    void ShowTitlesUnlocked();
    void BringToFront();
    void ReloadView();
    void StartProgressionAnimation(Transform* origin, uint32_t amount, Action onComplete = {});
    void StartProgressionAnimation(const std::vector<Ref<Transform>>& origins, uint32_t amount, Action onComplete = {});
    void CancelAnimation(bool callCompletion);
    // Drops only the callback; a running animation plays on to its end without reporting it.
    void CancelProgressionAnimationCompleteCallback() { animationCompleteCallback = nullptr; }
    void DoUpdate(KivoTimeVals timeVals) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void UpdateDailyStreakUITracker();
    void AttachBadgeToUITracker();
    void RemoveUITrackerBadge();
    void ShowShortenedAnimationGradient(bool animated);
    void HideShortenedAnimationGradient(bool animated);
    void SetGenderSelectionAvailable(bool available);
    RectTransform* GetCoinIconTransform() const;
    // Holds one listener: a later call replaces the earlier one. It runs each time the popup goes
    // from closed to open.
    void SetOnTitleListShown(Action action) { titlePopupOpened = std::move(action); }
    /// The layout showing now, or null.
    KivoProgressionElements* currentElement() const { return currentlyDisplayedElement(); }
    bool IsAnimating() const;

    // ---- data source
    std::string GetCurrentTitle() override;
    uint32_t GetXpSinceLevel() override;
    uint32_t GetXpToNextLevel() override;
    uint32_t GetCurrentLevel() override;
    uint32_t GetXpForLevel(uint32_t level) override;
    bool IsTitlePopupVisible() override { return titlePopupVisible; }
    bool CanTitleBeChanged() override { return isInteractable; }
    void SetTitlePopupVisible(bool visible) override;
    void SetTitlesScrollPercent(float fraction) override { titlePopupScroll = fraction; }
    float GetTitlesScrollPercent() override { return titlePopupScroll; }

    // ---- view hooks: the bar never sits on the view stack's terms
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override {}
    // Declines the press, so the bar never takes the back button from other views.
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override { return nullptr; }
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}

  private:
    void OnShowSlideComplete();
    void OnHideSlideComplete();
    // Changed only by the show and hide methods; OnHideSlideComplete relies on it to notice that
    // the bar was shown again.
    bool visible_ = false;
};
