/*
 * Declares the season-end popup as two types: an element that owns the widgets and callback of one
 * layout, and a controller that fills the elements and presents the displayed one. The controller
 * is at once a multi-layout view, a presentable view and a dimmable view, so its overrides answer
 * three different callers. Most of them defer to the displayed element or return a fixed choice.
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

/// One layout of the season-end popup: the month, the tier reached then and the tier played now.
class TavoLeaguesSeasonsStartEndElement : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(TavoLeaguesSeasonsStartEndElement, Behaviour)
  public:
    using Action = std::function<void()>;

    KivoLayout _layoutType;
    Ref<Transform> presentationTarget;
    // Held per layout, so the way the popup is presented can differ from one layout to another.
    Shared<KivoPresentationParams> presentationParams;
    Ref<Label> headerLabel;
    Ref<Label> titleText;
    Ref<Label> bodyText;
    Ref<TavoLeaguesBadge> badge;
    Ref<KivoTMPButton> closeButton;
    Ref<KivoTMPButton> playButton;

    const KivoLayout& layoutType() const override { return _layoutType; }
    Transform* GetPresentationTarget() { return presentationTarget.get(); }
    KivoPresentationParams* GetPresentationParams() { return presentationParams.get(); }

    // Reads the archive during the call and keeps no reference to it, while the callback is taken
    // by value and stored in onPlay_.
    void Init(const TavoLeaguesSeasonsMonthArchive& badgeMonth, Action onCompletion);
    // Empty, yet the controller calls it on its layouts as dismissal begins, so per-layout
    // clean-up can go here.
    void OnViewWillBeDismissed() {}
    void HandlePlayButtonClicked();

  private:
    Action onPlay_;
};

/// Shown for a season badge whose season start is unknown, where no summary can be drawn.
class TavoLeaguesSeasonsStartEndController : public KivoMultiLayoutUI<TavoLeaguesSeasonsStartEndElement>,
                                             public KivoIPresentableUIView,
                                             public KivoIDimmableView {
    CORVANE_OBJECT(TavoLeaguesSeasonsStartEndController, Behaviour)
  public:
    using Action = std::function<void()>;

    // May be unset: dimmer() then returns null, and ViewWasDismissed skips clearing it.
    Ref<KivoBackgroundDimmer> bgDim;

    using KivoMultiLayoutUI::Init;
    void InitSeasonsStartEndInfo(const TavoLeaguesSeasonsMonthArchive& badgeMonth, Action onCompletion);
    TavoLeaguesBadge* GetCurrentBadgeObject();

    void HandleScreenSizeChanged(const KivoLayout& layout) override {
        KivoMultiLayoutUI::HandleScreenSizeChanged(layout);
    }
    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    // Answers true and starts no dismissal of its own.
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}

    KivoBackgroundDimmer* dimmer() override { return bgDim.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return true; }
    void ViewDismissedByClickingDimmer() override {}
};
