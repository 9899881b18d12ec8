/*
 * Declares the popup for a lost challenger game as one controller and an elements object per
 * layout. Texts and callbacks enter through the controller's setters, and an elements object holds
 * the widgets, the button callbacks and the pressed flags of its own layout. Towards the view
 * system the controller answers several interfaces at once, mostly from its own fields or with
 * empty hooks.
 */
#pragma once
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoBackgroundDimmer;
class KivoTMPButton;
class Label;
class TavoDailyChallengerResultsLoseController;

/// One layout of the popup after a lost challenger game.
class TavoDailyChallengerResultsLoseElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(TavoDailyChallengerResultsLoseElements, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;
    static constexpr const char* CHALLENGER_SHADER_BRIGHTNESS_NAME = "_HsvBright";

    Ref<Label> titleText;
    Ref<Label> mainText;
    Ref<KivoTMPButton> buttonLeft;
    Ref<KivoTMPButton> buttonRight;
    Ref<Label> nextButtonText;
    // One flag per button and per layout object, so a press noted here says nothing about the
    // other button or another layout.
    bool alreadyPressedNextButton = false;
    bool alreadyPressedMenuButton = false;
    Action nextButtonClickCallback;
    Action doneButtonClickCallback;
    // The controller derives from a template over this class and is therefore defined further
    // down; the forward declaration above is enough for this member.
    Ref<TavoDailyChallengerResultsLoseController> controller;

    void InitResultsInfo(TavoDailyChallengerResultsLoseController* owner);
    void OnNextButtonPressed();
    void OnMenuButtonPressed();
};

/// After a lost challenger game: menu or another try.
class TavoDailyChallengerResultsLoseController : public KivoMultiLayoutUI<TavoDailyChallengerResultsLoseElements>,
                                                 public KivoIPresentableUIView,
                                                 public KivoIDimmableView,
                                                 public KivoIPopup,
                                                 public KivoIUIView {
    CORVANE_OBJECT(TavoDailyChallengerResultsLoseController, Behaviour)
  public:
    using Action = Delegate<void()>;

    Ref<KivoBackgroundDimmer> _dimmer;
    bool _onlyDimTablet = false;
    bool _clickingDimmerDismissesView = false;
    // Held by the popup itself, apart from the doneButtonClickCallback that a layout carries.
    Action menuButtonClickCallback;

    void SetTitleText(const std::string& text);
    void SetMainText(const std::string& text);
    void SetNextButtonTextWithOnClickCallback(const std::string& text, Action callback);
    void SetDoneButtonOnClickCallback(Action callback);
    void InitResultsInfo();
    void HandleCloseButtonClicked(bool userPressedCloseButton);

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override;
    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override {}
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    // Lends a plain pointer while _dimmer keeps the reference; it is null as long as _dimmer is
    // unset.
    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return _onlyDimTablet; }
    bool clickingDimmerDismissesView() override { return _clickingDimmerDismissesView; }
    // A dismissal through the dimmer does nothing in this hook, so no callback is run from here.
    void ViewDismissedByClickingDimmer() override {}
};
