/*
 * Declares a popup as two types: an element that holds the widgets, timings and tween sequence of
 * one layout, and a controller that is built on a template over that element and can be presented
 * and dimmed. Statistics enter either type through PopulateWithStatistics, together with a click
 * callback. A click on the dimmer ends in DismissView, which other callers can use as well. The
 * update hooks are empty, so the controller does no work of its own per frame.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

// Forward declarations are enough because the header names these types only inside Ref, Shared or
// raw pointers. Code that calls into them has to include their own headers.
class Button;
class KivoBackgroundDimmer;
class KivoTweenSequenceController;
class TavoReportCardStatisticDefinition;
class TavoReportCardStatisticView;

/// One layout of the end-of-game highlights: up to three report cards revealed one after the
/// other, then a button that closes the popup.
class TavoReportCardHighlightsElement : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(TavoReportCardHighlightsElement, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;
    using Statistics = std::vector<Shared<TavoReportCardStatisticDefinition>>;

    float timeBetweenStartSeconds = 0;
    float timeBetweenAnimationsSeconds = 1;
    float timeBeforeStatIconAnimation = 2;
    std::vector<Ref<TavoReportCardStatisticView>> statisticViews;
    Ref<Button> tapToSkipButton;
    Ref<Button> nextButton;
    Shared<KivoTweenSequenceController> sequence;
    bool sequenceWasCancelled = false;
    int numberAnimatingStats = 0;

    void PopulateWithStatistics(const Statistics& statistics, Action onClickCallback);
    void AnimateStats(const Statistics& statistics);
    void CleanupToEndOfAnimations();
    void CancelSequence();

  private:
    void RevealCard(int index);
    // Held by value, so the element has its own list and the Shared entries keep the definitions
    // alive while cards are still to be revealed by index.
    Statistics statistics_;
    Action onClick_;
};

/// The highlights popup; made for one game's end, destroyed once dismissed.
class TavoReportCardHighlightsController : public KivoMultiLayoutUI<TavoReportCardHighlightsElement>,
                                           public KivoIPresentableUIView,
                                           public KivoIDimmableView {
    CORVANE_OBJECT(TavoReportCardHighlightsController, Behaviour)
  public:
    using Action = Delegate<void()>;

    Ref<KivoBackgroundDimmer> bgDim;
    Action onDismiss;

    void PopulateWithStatistics(const TavoReportCardHighlightsElement::Statistics& stats, Action onClickCallback);
    void DismissView();

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void ViewWillBeShown() override {}
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;

    KivoBackgroundDimmer* dimmer() override { return bgDim.get(); }
    bool onlyDimTablet() override { return false; }
    // Answering true goes with the override below, which sends a dimmer click into the same
    // DismissView as other ways of closing.
    bool clickingDimmerDismissesView() override { return true; }
    void ViewDismissedByClickingDimmer() override { DismissView(); }

  private:
    bool dismissing_ = false;
};
