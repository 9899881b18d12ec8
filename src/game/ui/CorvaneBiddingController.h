#pragma once
#include <functional>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "core/framerate/KivoFrameRateLimiter.h"
#include "engine/base/Math.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"

class Image;
class Label;
class RawImage;
class RectTransform;
class KivoTMPButton;

/// One bid button and the suit it bids (None for pass and for the discard answers).
class CorvaneBiddingButtonController : public Behaviour {
    CORVANE_OBJECT(CorvaneBiddingButtonController, Behaviour)
  public:
    Ref<KivoTMPButton> button;
    Ref<Image> icon;
    KivoCard::Suit suit = KivoCard::Suit::None;

    void Init(KivoCard::Suit bidSuit);
    void Disable();
    /// The bid's button; a template that names none means the one beside this component.
    KivoTMPButton* GetButton();
    Image* GetIcon() const { return icon.get(); }
    KivoCard::Suit GetSuit() const { return suit; }
};

/// One layout of the bidding popup: order up or pass, name a suit or pass, or confirm a discard.
class CorvaneBiddingElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(CorvaneBiddingElements, KivoMultiLayoutElementBase)
  public:
    static constexpr float CYCLE_LENGTH = 0.5f;
    static constexpr float CYCLE_PEAK_TIME = 0.4f;
    static const int Highlight;

    Ref<RectTransform> popupContainer;
    Ref<Node> verticalLayoutGroup;
    Ref<RawImage> upcardDisplayImage;
    Ref<Node> highJackHighlight;
    Ref<Node> discardGroup;
    Ref<CorvaneBiddingButtonController> discardConfirmButtonController;
    Ref<CorvaneBiddingButtonController> discardDenyButtonController;
    Ref<Node> orderUpGroup;
    Ref<CorvaneBiddingButtonController> orderUpBidButtonController;
    Ref<CorvaneBiddingButtonController> orderUpPassButtonController;
    Ref<Label> orderUpHeaderText;
    Ref<Node> orderUpCardContainer;
    Ref<Node> selectTrumpGroup;
    std::vector<Ref<CorvaneBiddingButtonController>> selectTrumpBidButtonControllers;
    Ref<CorvaneBiddingButtonController> selectTrumpPassButtonController;
    Color originalDetailTextColor = Color::white();

    Vector2 popupContainerDefaultSize;
    int currentBidRound = -1;
    bool currentlyDisabled = false;

    void Init(int bidIndex, bool isDiscard);
    int GetCurrBidValue(int index) const;
    void DisplayUpcardImage(KivoCard::Suit suit, KivoCard::Rank rank);
    void OnHintRequested();
    void UpdatePopupSize() {}

  protected:
    void OnEnabled() override { currentlyDisabled = false; }
    void OnDisabled() override { currentlyDisabled = true; }
};

/// The bidding popup. Each showing answers once: after the first answer further presses are
/// ignored, even while the dismiss tween still runs.
class CorvaneBiddingController : public KivoMultiLayoutUI<CorvaneBiddingElements>, public KivoIPresentableUIView {
    CORVANE_OBJECT(CorvaneBiddingController, Behaviour)
  public:
    using BidCallback = std::function<void(int)>;

    BidCallback onBidButtonClickedAction;
    bool hasDataBeenSet = false;
    int bidIndex = 0;
    bool isDiscard = false;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    /// Keeps the shown layout's panel clear of the seat on its right.
    void FitBesideSeats();
    void OnLateUpdate() override;
    /// Gives the table back any room made for the popup.
    void OnDestroyed() override;
    void SetData(int argSuggestedBid, int argBidIndex, bool discard);
    void SetOnBidButtonClicked(BidCallback argOnBidButtonClickedAction);
    void OnBidButtonClicked(int index);
    int GetCurrBidValue(int index) const;
    void OnBidAccepted(int suit);
    void DismissBidWindow();
    void DisplayUpcardImage(KivoCard::Suit suit, KivoCard::Rank rank);
    void EnableBidButtons();
    void DisableBidButtons();
    void OnHintRequested();
    /// Whether the view has given its answer.
    bool hasAnswered() const { return answered_; }

    void ViewWillBeShown() override;
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    bool ShouldBlockFrameRateLimiter() const { return false; }
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override { KivoMultiLayoutUI::DoUpdate(timeVals); }

  private:
    void SetupBidButtons(CorvaneBiddingElements& layout);
    void OnDiscardAnswer(int value);
    void SetBidButtonsInteractable(bool interactable);
    /// Hands the answer over once; false when already answered.
    bool Answer(int value);
    bool answered_ = false;
    KivoFrameRateLimiter::Blocker blocker_;
};
