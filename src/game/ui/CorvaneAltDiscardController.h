#pragma once
#include <functional>

#include "engine/base/DateTime.h"
#include "engine/base/Math.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"

class KivoCard;
class KivoTMPButton;
class KivoTweenerBase;
class KivoTimerBase;
class RawImage;
class CorvaneAltDiscardController;

/// One layout of the discard popup: the slot the picked card flies into, and its two buttons.
class CorvaneAltDiscardElement : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(CorvaneAltDiscardElement, KivoMultiLayoutElementBase)
  public:
    using Callback = std::function<void()>;

    Ref<CorvaneAltDiscardController> controller;
    Callback onDiscardCB;
    Ref<KivoCard> theCard;
    bool viewWasShown = false;
    Shared<KivoTweenerBase> positionTweener;
    Ref<RawImage> containerImage;
    Ref<KivoTMPButton> discardButton;
    Ref<KivoTMPButton> cancelButton;
    Vector3 containerCardScale = Vector3::one();
    Vector3 cardScaleForUILayer = Vector3::one();

    void Init(CorvaneAltDiscardController& parent);
    void UpdateDiscardCard(bool skipAnimations);
    void ResetCard();
    void AnimateCardIntoPosition(bool skipAnimations);
    void DisplayCardRawImage(KivoCard* card);
    void SetCardInContainer(KivoCard& card, bool applyAsRawImage);
    void DiscardTheCard();
    void SendCurrentCardToTempStack();
    void SendCurrentCardBackToHand(bool animateCrunching);
    void SetOnDiscardButtonClicked(Callback argOnDiscardCB);
    void ViewWasShown();
    void ViewWillBeDismissed();
    void OnCancelPressed();
    /// A point of the table's world, where it shows on screen, in the slot's own space.
    Vector3 SlotLocalPointOf(Vector3 tableWorldPoint) const;
};

/// The dealer's discard made in a popup: a tapped hand card flies into the slot and is
/// discarded by the button. Once a discard is accepted the view no longer takes a new card,
/// callback or press, and the discarded card stays out of the hand.
class CorvaneAltDiscardController : public KivoMultiLayoutUI<CorvaneAltDiscardElement>, public KivoIPresentableUIView {
    CORVANE_OBJECT(CorvaneAltDiscardController, Behaviour)
  public:
    using Callback = std::function<void()>;
    static constexpr float HINT_REPEAT_SECONDS = 3.0f;
    static constexpr float DISMISS_AFTER_DISCARD_SECONDS = 0.8f;

    Ref<KivoCard> currentCard;
    Ref<KivoCard> previousCard;
    DateTime timeCurrentCardHasBeenEmpty = DateTime::MinValue;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void SetOnDiscardButtonClicked(Callback argOnDiscardButtonClickedAction);
    void SetCurrentDiscardCard(KivoCard* card);
    void Dismiss();
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;

    void ViewWillBeShown() override {}
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    /// Keeps the shown layout's panel clear of the seat on its right, once the seats stand where the layout put them.
    void OnLateUpdate() override;
    /// Gives the table back any room made for the popup.
    void OnDestroyed() override;

    /// Set once a layout has accepted a discard.
    bool discardAccepted() const { return discardAccepted_; }
    /// Called by the layout that accepts the discard; false when one was accepted already.
    bool AcceptDiscard();
    /// After the discard callback: the short wait, then the view goes.
    void FinishDiscard();

  private:
    bool discardAccepted_ = false;
    bool dismissRequested_ = false;
    Shared<KivoTimerBase> dismissTimer_;
};
