/*
 * Declares a badge-earned popup as a layout element, which holds the badge, tier text, button and
 * callback, and a controller, which is the dimmable view the UI presents. The opener calls
 * InitSeasonsBadgeEarnedInfo with the month's archive and a completion, and can ask
 * GetCurrentBadgeObject for the badge on screen. The controller keeps no completion of its own: it
 * relies on the displayed element's, for the button and the dimmer alike.
 */
#pragma once
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoPresentation.h"

class KivoBackgroundDimmer;
class KivoTMPButton;
class Label;
class TavoLeaguesBadge;
class TavoLeaguesSeasonsMonthArchive;

/// One layout of the badge-earned popup: the month's season badge and the title of the tier reached.
class TavoLeaguesSeasonsSummaryBadgeElement : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(TavoLeaguesSeasonsSummaryBadgeElement, Behaviour)
  public:
    using Action = std::function<void()>;

    KivoLayout _layoutType;
    Shared<KivoPresentationParams> presentationParams;
    Ref<Transform> presentationTarget;
    // Public because the controller hands this pointer out through GetCurrentBadgeObject.
    Ref<TavoLeaguesBadge> badge;
    Ref<Label> leaguesTierText;
    Ref<KivoTMPButton> nextButton;

    const KivoLayout& layoutType() const override { return _layoutType; }
    Transform* GetPresentationTarget() { return presentationTarget.get(); }
    KivoPresentationParams* GetPresentationParams() { return presentationParams.get(); }

    // The archive is a reference and must exist for the call; the completion is taken by value and
    // moved into onNext_.
    void Init(const TavoLeaguesSeasonsMonthArchive& archive, Action onCompletion);
    void HandleNextButtonClicked();

  private:
    // Not cleared after use, so each call of HandleNextButtonClicked runs it again.
    Action onNext_;
};

/// The season badge just earned, before it flies into the collection. Its next button or a tap on the
/// dimmer goes on; the back key does nothing.
class TavoLeaguesSummaryBadgeController : public KivoMultiLayoutUI<TavoLeaguesSeasonsSummaryBadgeElement>,
                                          public KivoIPresentableUIView,
                                          public KivoIDimmableView,
                                          public KivoIUIView,
                                          public KivoIPopup {
    CORVANE_OBJECT(TavoLeaguesSummaryBadgeController, Behaviour)
  public:
    using Action = std::function<void()>;

    Ref<KivoBackgroundDimmer> bgDim;

    using KivoMultiLayoutUI::Init;
    void InitSeasonsBadgeEarnedInfo(const TavoLeaguesSeasonsMonthArchive& archive, Action onCompletion);
    // May return null, and the answer can change with the displayed layout, so ask again instead
    // of keeping the pointer.
    TavoLeaguesBadge* GetCurrentBadgeObject();

    void HandleScreenSizeChanged(const KivoLayout& layout) override {
        KivoMultiLayoutUI::HandleScreenSizeChanged(layout);
    }
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    // Returns true and does nothing else, so the completion is not run by the back key.
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}

    // Null when no dimmer is set, in which case there is no dimmer for the UI to use.
    KivoBackgroundDimmer* dimmer() override { return bgDim.get(); }
    bool onlyDimTablet() override { return false; }
    // Fixed to true, which goes together with ViewDismissedByClickingDimmer: a view that can be
    // closed this way must also run its completion this way, or the opener would wait for it.
    bool clickingDimmerDismissesView() override { return true; }
    void ViewDismissedByClickingDimmer() override;
};
