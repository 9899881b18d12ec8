/*
 * Shows the bidding popup and turns one press into one answer for the callback. The view holds the
 * bid index, the discard flag and the callback, while each layout holds its own widgets and works
 * out which suit a button stands for. SetData and SetOnBidButtonClicked belong before the showing,
 * because ViewWillBeShown is where the layouts read the data. A bid press goes through
 * OnBidButtonClicked, the displayed layout's GetCurrBidValue and Answer, and then the view is
 * dismissed; discard answers skip the suit lookup. answered_ is never set back and the node is
 * destroyed after dismissal, so an instance serves a single showing.
 */
#include "game/ui/CorvaneBiddingController.h"

#include <algorithm>
#include <array>

#include "cardtable/cards/KivoResourceDefinition.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/animation/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/rules/model/CorvaneModelConsts.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/table/CorvaneCardLoader.h"
#include "game/table/CorvanePlayfieldPositioner.h"
#include "game/ui/CorvaneUISupport.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/effects/KivoImageFlasher.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

REFLECT(CorvaneBiddingButtonController) {
    r.RequireTransform<RectTransform>();
    r.Field("button", &CorvaneBiddingButtonController::button);
    r.Field("icon", &CorvaneBiddingButtonController::icon);
    r.Field("suit", &CorvaneBiddingButtonController::suit);
}

REFLECT(CorvaneBiddingElements) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    using E = CorvaneBiddingElements;
    r.Field("popupContainer", &E::popupContainer);
    r.Field("verticalLayoutGroup", &E::verticalLayoutGroup);
    r.Field("upcardDisplayImage", &E::upcardDisplayImage);
    r.Field("highJackHighlight", &E::highJackHighlight);
    r.Field("discardGroup", &E::discardGroup);
    r.Field("discardConfirmButtonController", &E::discardConfirmButtonController);
    r.Field("discardDenyButtonController", &E::discardDenyButtonController);
    r.Field("orderUpGroup", &E::orderUpGroup);
    r.Field("orderUpBidButtonController", &E::orderUpBidButtonController);
    r.Field("orderUpPassButtonController", &E::orderUpPassButtonController);
    r.Field("orderUpHeaderText", &E::orderUpHeaderText);
    r.Field("orderUpCardContainer", &E::orderUpCardContainer);
    r.Field("selectTrumpGroup", &E::selectTrumpGroup);
    r.Field("selectTrumpBidButtonControllers", &E::selectTrumpBidButtonControllers);
    r.Field("selectTrumpPassButtonController", &E::selectTrumpPassButtonController);
    r.Field("originalDetailTextColor", &E::originalDetailTextColor);
    r.Check([](const E& e, auto& problems) {
        // The second bidding round offers the four suits less the upcard's, which leaves three to
        // spread over these buttons.
        if (e.selectTrumpBidButtonControllers.size() != 3) problems.push_back("needs exactly three suit buttons");
    });
}

REFLECT(CorvaneBiddingController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &CorvaneBiddingController::layoutPrefabs);
}

const int CorvaneBiddingElements::Highlight = Animator::StringToHash("Highlight");

namespace {
constexpr auto BID_POPUP_ORDER_UP_HEADER = LocKey::GameKey("BID_POPUP_ORDER_UP_HEADER");

void SetActive(const Ref<Node>& node, bool active) {
    if (node) node->SetActive(active);
}

// Takes null, so callers can pass a button that is not bound or a search that found nothing. A
// button without a KivoImageFlasher on its node is passed over too.
void Flash(CorvaneBiddingButtonController* controller) {
    KivoTMPButton* button = controller ? controller->GetButton() : nullptr;
    if (!button) return;
    if (auto* flasher = button->node().GetComponent<KivoImageFlasher>())
        flasher->SetFlashing(true, 0.9f, CorvaneBiddingElements::CYCLE_LENGTH, CorvaneBiddingElements::CYCLE_PEAK_TIME,
                             true, 0.95f);
}

void SetInteractable(const Ref<CorvaneBiddingButtonController>& controller, bool interactable) {
    if (KivoTMPButton* button = controller ? controller->GetButton() : nullptr) button->setInteractable(interactable);
}
}  // namespace

// ---- one button

void CorvaneBiddingButtonController::Init(KivoCard::Suit bidSuit) {
    // Stored before the early return, because GetCurrBidValue reads the suit from here: a button
    // without an icon still bids correctly.
    suit = bidSuit;
    int s = static_cast<int>(bidSuit);
    if (s < 1 || s > 4 || !icon) return;
    const Shared<Sprite>& current = icon->sprite();
    // The icon lookup receives the rect and pivot of the sprite now in place; with no sprite it
    // gets an empty rect and a centred pivot. If the lookup finds nothing, the old sprite stays
    // and is only tinted.
    Rect rect = current ? current->rect() : Rect(0, 0, 0, 0);
    Vector2 pivot = current ? current->pivot() : Vector2(0.5f, 0.5f);
    if (auto sprite = CorvaneModelConsts::GetBidSuitIcon(s, rect, pivot)) icon->setSprite(sprite);
    // Suit art is drawn white: red suits in the opponents' red, black ones in ink.
    const bool red = bidSuit == KivoCard::Suit::Diamonds || bidSuit == KivoCard::Suit::Hearts;
    icon->setColor(red ? Color(0.851f, 0.282f, 0.231f, 1) : Color(0.090f, 0.137f, 0.231f, 1));
}

KivoTMPButton* CorvaneBiddingButtonController::GetButton() {
    // The found component is kept in the field, so the search runs once. While nothing is found,
    // each call searches again and returns null.
    if (!button) button = Ref<KivoTMPButton>(node().GetComponent<KivoTMPButton>());
    return button.get();
}

void CorvaneBiddingButtonController::Disable() { node().SetActive(false); }

// ---- one layout

void CorvaneBiddingElements::Init(int bidIndex, bool isDiscard) {
    if (popupContainer) popupContainerDefaultSize = popupContainer->rect().size();
    // Everything is switched off first, so that whichever branch runs below leaves just its own
    // group showing, whatever state the template was saved in.
    SetActive(orderUpGroup, false);
    SetActive(selectTrumpGroup, false);
    SetActive(discardGroup, false);
    SetActive(highJackHighlight, false);

    CorvaneModelRound* round = corvane_ui::CurrentRound();
    CorvaneCardSlot upcard = round ? round->GetUpcard() : CorvaneCardSlot{};
    // Four bids make a round: indexes 0 to 3 give 0 (order up or pass), 4 to 7 give 1 (name a
    // suit). Index 5, for example, is the second bid of the second round. GetCurrBidValue later
    // depends on this value to choose its buttons.
    currentBidRound = bidIndex / 4;

    // The discard question needs neither upcard nor suits, so it leaves before any bid button is
    // set up.
    if (isDiscard) {
        SetActive(discardGroup, true);
        return;
    }
    // Without an upcard this is 0, which equals none of the suits 1 to 4, so the filter for the
    // second round then removes nothing.
    const int upSuit = upcard ? upcard->suit : 0;
    if (currentBidRound == 0) {
        if (upcard) {
            if (orderUpHeaderText)
                orderUpHeaderText->setText(
                    KivoLocalization::Get(BID_POPUP_ORDER_UP_HEADER, EnumName(static_cast<KivoCard::Suit>(upSuit))));
            DisplayUpcardImage(static_cast<KivoCard::Suit>(upSuit), static_cast<KivoCard::Rank>(upcard->rank));
            SetActive(highJackHighlight, upcard->rank == 11);
        }
        if (orderUpBidButtonController) orderUpBidButtonController->Init(static_cast<KivoCard::Suit>(upSuit));
        // The second tutorial deal teaches ordering up: passing is not offered.
        SetInteractable(orderUpPassButtonController, !corvane_ui::IsLeaguesTutorialDeal(2));
        SetActive(orderUpGroup, true);
        return;
    }
    // The suit turned down in the first round can't be named now. With an upcard of suit 2 the
    // list is 1, 3, 4, and the button at position 1 bids suit 3.
    std::vector<int> suits;
    for (int s : {1, 2, 3, 4})
        if (s != upSuit) suits.push_back(s);
    for (size_t i = 0; i < selectTrumpBidButtonControllers.size() && i < suits.size(); ++i)
        if (auto& button = selectTrumpBidButtonControllers[i]) button->Init(static_cast<KivoCard::Suit>(suits[i]));
    // The dealer bids last and must name a suit.
    if (selectTrumpPassButtonController) selectTrumpPassButtonController->node().SetActive(bidIndex <= 6);
    SetActive(selectTrumpGroup, true);
}

// Translates a button position into the bid: 0 for a pass, 1 to 4 for a suit, -1 when the button
// is missing. In the first round the position doesn't matter as long as it isn't negative, since
// there is a single bid button.
int CorvaneBiddingElements::GetCurrBidValue(int index) const {
    if (index < 0) return 0;
    if (currentBidRound == 1) {
        if (static_cast<size_t>(index) >= selectTrumpBidButtonControllers.size() ||
            !selectTrumpBidButtonControllers[static_cast<size_t>(index)])
            return -1;
        return static_cast<int>(selectTrumpBidButtonControllers[static_cast<size_t>(index)]->GetSuit());
    }
    return orderUpBidButtonController ? static_cast<int>(orderUpBidButtonController->GetSuit()) : -1;
}

// If the loader is absent or has no art for the card, the image keeps its current texture and
// colour. They change together only after the lookup has succeeded.
void CorvaneBiddingElements::DisplayUpcardImage(KivoCard::Suit suit, KivoCard::Rank rank) {
    if (!upcardDisplayImage) return;
    CorvaneCardLoader* loader = corvane_ui::CardLoader();
    Shared<Texture> texture;
    Rect uv(0, 0, 1, 1);
    if (!loader || !loader->GetRawCardData(suit, rank, true, corvane_ui::CurrentCardFace(), texture, uv)) return;
    upcardDisplayImage->setTexture(texture);
    upcardDisplayImage->setUvRect(uv);
    // Only the alpha is forced to opaque; the tint set in the layout is kept.
    Color c = upcardDisplayImage->color();
    c.a = 1;
    upcardDisplayImage->setColor(c);
}

// Asks for a fresh suggestion on each request: 0 means pass, other values name a suit. The group
// that is active decides which buttons can flash, so during a discard nothing does.
void CorvaneBiddingElements::OnHintRequested() {
    const int suggestion = corvane_ui::SuggestedBid().first;
    if (suggestion <= 4 && orderUpGroup && orderUpGroup->activeSelf()) {
        Flash(suggestion == 0 ? orderUpPassButtonController.get() : orderUpBidButtonController.get());
        return;
    }
    if (!selectTrumpGroup || !selectTrumpGroup->activeSelf()) return;
    if (suggestion == 0) {
        Flash(selectTrumpPassButtonController.get());
        return;
    }
    // Stays null when no button bids the suggested suit, and Flash then does nothing.
    CorvaneBiddingButtonController* match = nullptr;
    for (auto& button : selectTrumpBidButtonControllers)
        if (button && static_cast<int>(button->GetSuit()) == suggestion) match = button.get();
    Flash(match);
}

// ---- the view

void CorvaneBiddingController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    // Each layout is wired, not just the displayed one, so the buttons still answer after a turn
    // of the screen switches layouts.
    ForEachLayout([this](CorvaneBiddingElements& layout) { SetupBidButtons(layout); });
}

void CorvaneBiddingController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI::HandleScreenSizeChanged(currentLayout);
    corvane_ui::PlaceAtPresentedSpot(*this);
}

void CorvaneBiddingController::OnDestroyed() { corvane_ui::ReleaseTableRoomForPopup(); }

void CorvaneBiddingController::OnLateUpdate() {
    // After the layout a turn of the screen brings, once the seats stand where it put them.
    if (!currentlyDisplayedElement()) return;
    // The panel is moved before the bubbles are cleared, as they have to avoid the place it takes
    // in this frame.
    FitBesideSeats();
    // The panel grows in and a turn of the screen moves it: the seats' bubbles keep clear of it as it stands.
    CorvanePlayfieldPositionerBase::KeepTableBubblesClear();
}

void CorvaneBiddingController::FitBesideSeats() {
    CorvaneBiddingElements* shown = currentlyDisplayedElement();
    auto* root = shown ? shown->node().transformAs<RectTransform>() : nullptr;
    if (root && shown->popupContainer) corvane_ui::FitPopupBesideSeats(*root, *shown->popupContainer);
}

// Runs once per layout, from Init. Listeners are added and not replaced, so a second run would
// make each press fire twice.
void CorvaneBiddingController::SetupBidButtons(CorvaneBiddingElements& layout) {
    auto wire = [this](const Ref<CorvaneBiddingButtonController>& controller, std::function<void()> action) {
        KivoTMPButton* button = controller ? controller->GetButton() : nullptr;
        if (button) button->onClick.AddListener({this, std::move(action)});
    };
    // The number passed on is a button position, not a suit: -1 marks a pass, 0 the order-up
    // button, and the suit buttons pass their place in the list.
    wire(layout.orderUpBidButtonController, [this] { OnBidButtonClicked(0); });
    wire(layout.orderUpPassButtonController, [this] { OnBidButtonClicked(-1); });
    for (size_t i = 0; i < layout.selectTrumpBidButtonControllers.size(); ++i)
        wire(layout.selectTrumpBidButtonControllers[i], [this, i] { OnBidButtonClicked(static_cast<int>(i)); });
    wire(layout.selectTrumpPassButtonController, [this] { OnBidButtonClicked(-1); });
    // These two numbers go to the callback as they are, with 0 for confirm and 1 for deny. The
    // receiver must know it asked about a discard, because 0 from a bid means pass.
    wire(layout.discardConfirmButtonController, [this] { OnDiscardAnswer(0); });
    wire(layout.discardDenyButtonController, [this] { OnDiscardAnswer(1); });
}

void CorvaneBiddingController::SetData(int argSuggestedBid, int argBidIndex, bool discard) {
    (void)argSuggestedBid;  // hints ask the game logic again
    // Only stores the values. The layouts take them in ViewWillBeShown, so a call made after that
    // doesn't alter what is on screen.
    bidIndex = argBidIndex;
    isDiscard = discard;
    hasDataBeenSet = true;
}

void CorvaneBiddingController::SetOnBidButtonClicked(BidCallback argOnBidButtonClickedAction) {
    onBidButtonClickedAction = std::move(argOnBidButtonClickedAction);
}

int CorvaneBiddingController::GetCurrBidValue(int index) const {
    CorvaneBiddingElements* layout = currentlyDisplayedElement();
    // A pass is 0 even when no layout is displayed; for other positions a missing layout gives -1,
    // which the click handler ignores.
    if (index < 0) return 0;
    return layout ? layout->GetCurrBidValue(index) : -1;
}

// The one gate for presses, discard answers and bids accepted from elsewhere. Callers dismiss the
// view only when it returns true, so a late second answer neither reaches the callback nor starts
// another dismissal.
bool CorvaneBiddingController::Answer(int value) {
    if (answered_) return false;
    // Set before the callback runs, so a callback that leads back into this view finds it already
    // answered.
    answered_ = true;
    // Moved into a local so that the member is empty during the call. The member is then nulled
    // explicitly, because a moved-from std::function has no guaranteed state.
    BidCallback callback = std::move(onBidButtonClickedAction);
    onBidButtonClickedAction = nullptr;
    DelegateExtensions::InvokeNullCheck(callback, value);
    return true;
}

void CorvaneBiddingController::OnBidButtonClicked(int index) {
    const int value = GetCurrBidValue(index);
    // Checked before Answer, so a press that yields -1 doesn't use up the one answer and the popup
    // stays open. With upcard suit 2, position 1 yields 3 and goes through.
    if (value < 0 || value > 4) return;
    if (!Answer(value)) return;
    DismissBidWindow();
    corvane_ui::PlaySound(value > 0 ? &CorvaneAudioHooks::bidWindowSelectTrumpButton
                                    : &CorvaneAudioHooks::bidWindowPassButton);
}

void CorvaneBiddingController::OnDiscardAnswer(int value) {
    if (!Answer(value)) return;
    DismissBidWindow();
}

// Answers without a press. The suit goes to the callback unchecked, and if the user was faster the
// call has no effect.
void CorvaneBiddingController::OnBidAccepted(int suit) {
    if (!Answer(suit)) return;
    DismissBidWindow();
}

void CorvaneBiddingController::DismissBidWindow() {
    if (auto ui = KivoUIManager::instance()) ui->DismissView(this, {}, {}, true, true, false);
}

void CorvaneBiddingController::DisplayUpcardImage(KivoCard::Suit suit, KivoCard::Rank rank) {
    ForEachLayout([&](CorvaneBiddingElements& layout) { layout.DisplayUpcardImage(suit, rank); });
}

// Covers the bid and pass buttons of both rounds but not the discard pair, which is held back by
// answered_ alone once the view is leaving.
void CorvaneBiddingController::SetBidButtonsInteractable(bool interactable) {
    ForEachLayout([interactable](CorvaneBiddingElements& layout) {
        SetInteractable(layout.orderUpBidButtonController, interactable);
        SetInteractable(layout.orderUpPassButtonController, interactable);
        for (auto& button : layout.selectTrumpBidButtonControllers) SetInteractable(button, interactable);
        SetInteractable(layout.selectTrumpPassButtonController, interactable);
    });
}

void CorvaneBiddingController::EnableBidButtons() { SetBidButtonsInteractable(true); }
void CorvaneBiddingController::DisableBidButtons() { SetBidButtonsInteractable(false); }

void CorvaneBiddingController::OnHintRequested() {
    if (CorvaneBiddingElements* layout = currentlyDisplayedElement()) layout->OnHintRequested();
}

void CorvaneBiddingController::ViewWillBeShown() {
    // Missing data is logged but doesn't stop the showing, which goes on with the defaults: bid
    // index 0 and no discard.
    if (!hasDataBeenSet) KivoLogger::LogError("Bidding UI Controller was shown before SetData() was called");
    // Hidden layouts are prepared as well, so that a switch of layout shows the same question.
    ForEachLayout([this](CorvaneBiddingElements& layout) { layout.Init(bidIndex, isDiscard); });
    FitBesideSeats();
    corvane_ui::PlaySound(&CorvaneAudioHooks::bidWindowAppear);
    // Drawn beneath the other views of its parent.
    node().SetAsFirstSibling();
}

void CorvaneBiddingController::ViewWasShown() {
    if (auto gm = KivoGameManagerBase::instance()) {
        // Kept in a member because ViewWasDismissed has to hand the same blocker back to remove
        // it.
        blocker_ = KivoFrameRateLimiter::Blocker{this, [this] { return ShouldBlockFrameRateLimiter(); }};
        gm->AddFrameRateLimiterBlocker(blocker_);
    }
}

void CorvaneBiddingController::ViewWillBeDismissed() {
    DisableBidButtons();
    // A view on its way out answers nothing more, whoever dismissed it.
    answered_ = true;
    // The bubbles it kept aside go back by their seats.
    CorvanePlayfieldPositionerBase::KeepTableBubblesClear();
}

void CorvaneBiddingController::ViewWasDismissed() {
    if (auto gm = KivoGameManagerBase::instance(); gm && blocker_) gm->RemoveFrameRateLimiterBlocker(blocker_);
    blocker_ = {};
    // Comes last, after the blocker that refers to this view has been taken out of the game
    // manager.
    Destroy(&node());
}

bool CorvaneBiddingController::HandleBackButtonPressed() {
    // The user's turn to bid can come while the play menu is open: this view then lies above it on the
    // stack but is drawn under it, and the key belongs to the menu the user sees. A bid itself is never
    // taken back by the key.
    if (auto ui = KivoUIManager::instance(); ui && ui->playMenu && ui->IsViewDisplayed(ui->playMenu.get()))
        return ui->playMenu->HandleBackButtonPressed();
    return true;
}

KivoPresentationParams* CorvaneBiddingController::GetPresentationParams() {
    // Presentation settings and target both come from the displayed layout, so they can differ
    // between layouts and are null when none is displayed.
    CorvaneBiddingElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationParams() : nullptr;
}

Transform* CorvaneBiddingController::GetPresentationTarget() {
    CorvaneBiddingElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationTarget() : nullptr;
}
