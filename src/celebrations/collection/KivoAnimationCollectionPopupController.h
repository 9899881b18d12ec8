/*
 * Declares the unlocked-celebration popup in two parts: an element that holds one layout's pack
 * view and header, and a controller that hands the same data to its layouts and implements the
 * view interfaces. The unlock animation hangs on ViewWasShown, so the celebration's name must be
 * in place by then.
 */
#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoAnimationCollectionPackView;
class KivoBackgroundDimmer;
class Label;
struct KivoWinningAnimationPack;

/// One layout of the newly-unlocked popup: a header over the pack of the new celebration.
class KivoAnimationCollectionPopupElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoAnimationCollectionPopupElements, KivoMultiLayoutElementBase)
  public:
    // Both references may be null; the setters then skip the part that is missing.
    Ref<KivoAnimationCollectionPackView> packView;
    Ref<Label> headerText;

    void SetHeader(const std::string& text);
    void SetAnimationCollectionPack(const KivoWinningAnimationPack& pack);
    void PlayUnlockedAnimationAnimation(const std::string& animationName);
};

/// The pack of a celebration that has just been unlocked, with that celebration's unlock
/// animation; asked for by the end-of-game steps while celebrations are collected.
class KivoAnimationCollectionPopupController : public KivoMultiLayoutUI<KivoAnimationCollectionPopupElements>,
                                               public KivoIPopup,
                                               public KivoIPresentableUIView,
                                               public KivoIUIView,
                                               public KivoIDimmableView {
    CORVANE_OBJECT(KivoAnimationCollectionPopupController, Behaviour)
  public:
    // Read again when the popup is shown; empty means there is no celebration to animate.
    std::string newlyUnlockedAnimation;
    Ref<KivoBackgroundDimmer> _dimmer;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void SetNewlyUnlockedAnimation(const std::string& name);
    void PlayUnlockedAnimationAnimation();
    void Dismiss();
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return false; }
    // A click on the dimmer is declared not to close the popup, so the handler below matters only
    // if such a dismissal is reported anyway.
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override { Dismiss(); }
    void ViewWillBeShown() override {}
    // Starting here and not in ViewWillBeShown keeps the animation from running before the popup
    // is in place.
    void ViewWasShown() override { PlayUnlockedAnimationAnimation(); }
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    // False reports the press as unhandled, and the popup stays open.
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
};
