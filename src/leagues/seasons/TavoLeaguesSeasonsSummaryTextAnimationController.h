/*
 * Declares a month-completed popup that closes itself after its clip's length unless it is tapped
 * first. The element owns the text, the tap callback and the timer; the controller spreads the
 * opening data over the layouts and answers the UI's view, popup and dimmer interfaces.
 * InitSeasonCompletedTextAnimation is the entry point: it fills the layouts and then starts the
 * timer on the displayed one, so a layout should already be displayed when it is called.
 */
#pragma once
#include <functional>

#include "engine/base/DateTime.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoPresentation.h"

class AnimationClip;
class KivoBackgroundDimmer;
class KivoGenericTweener;
class KivoTMPButton;
class Label;

/// One layout of the month-completed popup: the month that ended, closed by a tap or when its clip has run.
class TavoLeaguesSeasonsSummaryTextAnimationElement : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(TavoLeaguesSeasonsSummaryTextAnimationElement, Behaviour)
  public:
    using Action = std::function<void()>;

    KivoLayout _layoutType;
    Shared<KivoPresentationParams> presentationParams;
    Ref<Transform> presentationTarget;
    Ref<KivoTMPButton> backgroundButton;
    Ref<Label> popupText;
    Shared<AnimationClip> monthCompletedAnimation;
    // Null when no wait has been set up or after a cancel. It is runtime state and, unlike the
    // fields above, is not registered for reflection.
    Shared<KivoGenericTweener> autoClosePopupTweener;

    const KivoLayout& layoutType() const override { return _layoutType; }
    Transform* GetPresentationTarget() { return presentationTarget.get(); }
    KivoPresentationParams* GetPresentationParams() { return presentationParams.get(); }

    void Init(const DateTime& completedSeasonDate, Action onCompletion);
    // Separate from Init because Init runs for every layout, while one timer is enough: a timer in
    // each layout would run the completion several times.
    void SetupAutoClosePopupTween(Action onCompletion);
    /// Ends the wait without its completion.
    void CancelAutoClosePopupTweener();
    void HandleBackgroundButtonClicked();

  protected:
    // The timer's callback is bound to this element, so the wait must not outlast it.
    void OnDestroyed() override { CancelAutoClosePopupTweener(); }

  private:
    // Run by a tap on the background; the timer carries its own copy.
    Action onTap_;
};

/// The short popup that names the month a season has just ended in.
class TavoLeaguesSeasonsSummaryTextAnimationController
    : public KivoMultiLayoutUI<TavoLeaguesSeasonsSummaryTextAnimationElement>,
      public KivoIPresentableUIView,
      public KivoIDimmableView,
      public KivoIUIView,
      public KivoIPopup {
    CORVANE_OBJECT(TavoLeaguesSeasonsSummaryTextAnimationController, Behaviour)
  public:
    using Action = std::function<void()>;

    // bgDim is the dimmer cleared once the view is dismissed; dimmerValue is the one reported
    // through dimmer(). They are set independently and either may be null.
    Ref<KivoBackgroundDimmer> bgDim;
    Ref<KivoBackgroundDimmer> dimmerValue;
    bool onlyDimTabletValue = false;
    bool clickingDimmerDismissesViewValue = false;

    using KivoMultiLayoutUI::Init;
    void InitSeasonCompletedTextAnimation(const DateTime& completedSeasonDate, Action onCompletion);

    // Passes the new size to the base and adds nothing; the text and the timer are left as they
    // are.
    void HandleScreenSizeChanged(const KivoLayout& layout) override {
        KivoMultiLayoutUI::HandleScreenSizeChanged(layout);
    }
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    // Returns true without closing the popup, so the back key neither cancels the timer nor runs
    // the completion.
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}

    // This and the two flags after it answer the dimmable-view interface from reflected fields, so
    // the behaviour is set by data and not by code.
    KivoBackgroundDimmer* dimmer() override { return dimmerValue.get(); }
    bool onlyDimTablet() override { return onlyDimTabletValue; }
    bool clickingDimmerDismissesView() override { return clickingDimmerDismissesViewValue; }
    void ViewDismissedByClickingDimmer() override {}
};
