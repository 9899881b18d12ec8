/*
 * Declares the popup for a won challenger game as one controller and an elements object per
 * layout. The controller takes texts, picture and callbacks and passes them on to the elements,
 * which hold the widgets and run the stamp animation themselves. Buttons need InitResultsInfo
 * before they respond, and the callbacks may be set before or after it because they are read only
 * on a press.
 */
#pragma once
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class AnimationClip;
class ClipPlayer;
class Image;
class KivoBackgroundDimmer;
class KivoEngineAnimationTweener;
class KivoTMPButton;
class Label;
class Node;
class Sprite;
class TavoDailyChallengerResultsWinController;

/// One layout of the popup after a won challenger game: the beaten opponent, stunned, and a stamp.
class TavoDailyChallengerResultsWinElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(TavoDailyChallengerResultsWinElements, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;
    static constexpr const char* CHALLENGER_SHADER_BRIGHTNESS_NAME = "_HsvBright";

    Ref<Label> titleText;
    Ref<Image> mainImage;
    // Held as a node and not as an image, because only its active state is switched.
    Ref<Node> mainImageConcussionStars;
    Ref<Label> mainText;
    Ref<KivoTMPButton> buttonLeft;
    Ref<KivoTMPButton> buttonRight;
    Ref<Label> nextButtonText;
    Ref<ClipPlayer> winAnimation;
    // Played after a completed stamp, after a screen size change, and in place of a stamp that
    // cannot be played.
    Shared<AnimationClip> winAnimationClipIdle;
    Shared<AnimationClip> winAnimationClipStamp;
    // Delays the stamp's sound, not its clip: with the default the clip starts at 0 and the sound
    // follows at 0.4.
    float winAnimationClipStampDelay = 0.4f;
    // Set by PlayWinAnimation and emptied by StopStamp. It stays set after a stamp that ran to its
    // end, so a non-null value does not mean that one is running.
    Shared<KivoEngineAnimationTweener> animationTweener;
    // The flags stay set after the first press, so a layout object that is to be used again needs
    // them cleared first.
    bool alreadyPressedNextButton = false;
    bool alreadyPressedMenuButton = false;
    Action nextButtonClickCallback;
    Action doneButtonClickCallback;
    Ref<TavoDailyChallengerResultsWinController> controller;

    void InitResultsInfo(TavoDailyChallengerResultsWinController* owner);
    // onComplete may be empty. It runs when the stamp ends, or before this returns if there is
    // nothing to play, but not for a stamp that StopStamp has ended.
    void PlayWinAnimation(Action onComplete);
    void PlayIdle();
    /// Ends a running stamp without its completion.
    void StopStamp();
    void OnNextButtonPressed();
    void OnMenuButtonPressed();
};

/// After a won challenger game: menu or the next challenge.
class TavoDailyChallengerResultsWinController : public KivoMultiLayoutUI<TavoDailyChallengerResultsWinElements>,
                                                public KivoIPresentableUIView,
                                                public KivoIDimmableView,
                                                public KivoIPopup,
                                                public KivoIUIView {
    CORVANE_OBJECT(TavoDailyChallengerResultsWinController, Behaviour)
  public:
    using Action = Delegate<void()>;

    Ref<KivoBackgroundDimmer> _dimmer;
    bool _onlyDimTablet = false;
    bool _clickingDimmerDismissesView = false;
    // Used only when the popup is closed through HandleCloseButtonClicked with true; the menu
    // button uses the layout's own copy.
    Action menuButtonClickCallback;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void SetTitleText(const std::string& text);
    void SetMainText(const std::string& text);
    void SetMainImage(const Shared<Sprite>& sprite);
    void SetConcussionStarsVisibility(bool visible);
    void SetNextButtonTextWithOnClickCallback(const std::string& text, Action callback);
    void SetDoneButtonOnClickCallback(Action callback);
    // Can be called again while a stamp is running: the layout drops the old one and begins anew.
    void PlayStampAnimation(Action onComplete);
    void InitResultsInfo();
    void HandleCloseButtonClicked(bool userPressedCloseButton);

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override;
    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    // Does work here, unlike the neighbouring hooks, because a stamp may still be running when the
    // view goes.
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override {}
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return _onlyDimTablet; }
    bool clickingDimmerDismissesView() override { return _clickingDimmerDismissesView; }
    // Clicking the dimmer runs neither the menu callback nor the next callback from here.
    void ViewDismissedByClickingDimmer() override {}
};
