/*
 * Declares the level-up popup as a controller over one elements object per layout. The controller
 * passes the data down through LoadData and gives each layout a close delegate, so the done button
 * of any layout and the back key meet in HandleDialogCloseClicked. The running countdown and the
 * blocker registration belong to the controller, so they don't depend on which layout is showing.
 */
#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"

class CanvasGroup;
class KivoBackgroundDimmer;
class KivoCountdownTimer;
class KivoTMPButton;
class Label;
class LocalizeText;
class Node;

/// One layout of the level-up popup: the level reached, the title it brings and, on a
/// significant level, a celebration.
class KivoLevelUpElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoLevelUpElements, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;

    Ref<CanvasGroup> showHideCanvasGroup;
    Ref<LocalizeText> txtLevel;
    Ref<LocalizeText> txtLevelShadow;
    Ref<Label> txtReward;
    Ref<Node> significantLevelObject;
    float significantLevelAnimationLength = 7;
    Ref<KivoTMPButton> doneButton;
    Action onCloseCallback;

    virtual void LoadData(uint32_t level, bool significant, const std::string& rewardText);
    void SetCloseCallback(Action action) { onCloseCallback = std::move(action); }
    void HandleDoneButtonCallback();
    void StopSignificantLevelCelebration();
};

/// Announces a new level; a moment after it shows, the bar behind it takes the new title.
class KivoLevelUpController : public KivoMultiLayoutUI<KivoLevelUpElements>,
                              public KivoIPresentableUIView,
                              public KivoIDimmableView,
                              public KivoIPopup {
    CORVANE_OBJECT(KivoLevelUpController, Behaviour)
  public:
    using Action = Delegate<void()>;

    Ref<KivoBackgroundDimmer> bgDim;
    // Length of the countdown begun in ViewWasShown: the title request and the sounds wait this
    // long after the popup is up.
    float delayBeforeAutoProgressionRefresh = 0.8f;
    // Local y of the popup's content on an upright phone while the progression bar is showing; in
    // other cases it is not applied.
    int32_t levelUpPopupOffset = -140;
    // Set from ViewWasShown until the delay has run out or the dismissal begins, so null means no
    // title change is pending.
    Shared<KivoCountdownTimer> countdownNewTitle;
    Action handleDismissedCallback;

    void SetData(uint32_t levelEarned, const std::string& rewardText, Action onDone);
    void TitleListShown();
    void HandleDialogCloseClicked();

    void ViewWillBeShown() override;
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override { KivoMultiLayoutUI::DoUpdate(timeVals); }

    KivoBackgroundDimmer* dimmer() override { return bgDim.get(); }
    bool onlyDimTablet() override { return false; }
    // A tap on the dimmer does nothing, so the popup is left through the done button or the back
    // key, both of which run the callback from SetData.
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}

  protected:
    void OnDestroyed() override;

  private:
    void OnNewTitleDelayEnded();
    // Constant, so the blocker holds for as long as it is registered and ends only through
    // RemoveBlocker.
    bool PopupBlocker() { return true; }
    void RemoveBlocker();
    // True while a registration made in ViewWillBeShown still has to be undone.
    bool blockerRegistered_ = false;
};
