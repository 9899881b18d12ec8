/*
 * Runs a popup in which the dealer's picked hand card is shown in a slot, then discarded or put
 * back. The controller holds the picked card and the accepted flag, while a layout shows a copy of
 * the card and the real one waits hidden outside the hand. A pick goes from SetCurrentDiscardCard
 * through UpdateDiscardCard and AnimateCardIntoPosition to SetCardInContainer, where a flat image
 * replaces the copy. A discard sets the accepted flag first, then moves the real card into the
 * slot, plays the glow, runs the callback and dismisses.
 */
#include "game/ui/CorvaneAltDiscardController.h"

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/time/KivoDateTime.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CorvaneGameManager.h"
#include "game/hints/CorvaneHintManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvanePlayer.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/table/CorvaneCardLoader.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/ui/CorvaneUIManager.h"
#include "game/ui/CorvaneUISupport.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(CorvaneAltDiscardElement) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    using E = CorvaneAltDiscardElement;
    r.Field("containerImage", &E::containerImage);
    r.Field("discardButton", &E::discardButton);
    r.Field("cancelButton", &E::cancelButton);
    r.Field("containerCardScale", &E::containerCardScale);
    r.Field("cardScaleForUILayer", &E::cardScaleForUILayer);
    r.Op("OnCancelPressed", &E::OnCancelPressed);
    r.Op("DiscardTheCard", &E::DiscardTheCard);
}

REFLECT(CorvaneAltDiscardController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &CorvaneAltDiscardController::layoutPrefabs);
}

namespace {
// Looks the hand up afresh on each call, so the popup keeps no pointer to it. The result is null
// without game logic, without a dealer, or when the hand is of another stack type, so callers test
// it before use.
CorvaneHandCardStack* DealerHand() {
    CorvaneGameLogic* logic = corvane_ui::GameLogic();
    CorvanePlayer* dealer = logic ? logic->GetCurrDealer() : nullptr;
    return dealer ? dynamic_cast<CorvaneHandCardStack*>(dealer->hand.get()) : nullptr;
}
}  // namespace

// ---- one layout

void CorvaneAltDiscardElement::Init(CorvaneAltDiscardController& parent) {
    controller = Ref<CorvaneAltDiscardController>(&parent);
    if (discardButton) {
        // Clearing first keeps a repeated Init from making one press discard twice. It also drops
        // listeners that others added, so those have to be attached after Init.
        discardButton->onClick.RemoveAllListeners();
        discardButton->onClick.AddListener({this, &CorvaneAltDiscardElement::DiscardTheCard});
    }
    if (cancelButton) {
        cancelButton->onClick.RemoveAllListeners();
        cancelButton->onClick.AddListener({this, &CorvaneAltDiscardElement::OnCancelPressed});
    }
}

// Destroys the copy and returns the real card to the hand, leaving the popup open for another
// pick. After an accepted discard the press does nothing.
void CorvaneAltDiscardElement::OnCancelPressed() {
    if (!controller || controller->discardAccepted()) return;
    ResetCard();
    SendCurrentCardBackToHand(true);
}

void CorvaneAltDiscardElement::SetOnDiscardButtonClicked(Callback argOnDiscardCB) {
    onDiscardCB = std::move(argOnDiscardCB);
}

// Rebuilds the copy from the controller's picked card. A layout that is inactive in the hierarchy
// returns at once, so the displayed one does the work when the controller calls them all. With no
// picked card the slot just ends up empty.
void CorvaneAltDiscardElement::UpdateDiscardCard(bool skipAnimations) {
    if (!controller || !containerImage || !node().activeInHierarchy()) return;
    ResetCard();
    KivoCard* current = controller->currentCard.get();
    if (!current) return;
    Node* copyNode = Node::Create(current->node().name() + " (Clone)", nullptr);
    auto* copy = copyNode->AddComponent<KivoCard>();
    copy->Init(current->rank, current->suit);
    if (CorvaneCardLoader* loader = corvane_ui::CardLoader()) loader->CreateCard(*copy);
    KivoCard::CopyCard(*current, *copy, false);
    // The copy has no parent yet, so its local position and rotation are also its world ones, and
    // it appears exactly where the real card lies. AnimateCardIntoPosition reads this position as
    // the start of the flight.
    copyNode->transform().setLocalPosition(current->transform().position());
    copyNode->transform().setLocalRotation(current->transform().rotation());
    copyNode->transform().setLocalScale(current->transform().localScale());
    copyNode->SetActive(true);
    copy->SetVertexColor(CorvaneGameLogic::CARD_HIGHLIGHT_COLOR);
    theCard = Ref<KivoCard>(copy);
    AnimateCardIntoPosition(skipAnimations);
}

// Cancels the flight, blanks the slot image and destroys the copy; the dealer's real card is not
// touched. Calling it with nothing in the slot is harmless.
void CorvaneAltDiscardElement::ResetCard() {
    // The fly-in must not finish on a copy that is about to go.
    if (auto tween = std::exchange(positionTweener, {})) tween->Remove(false, false);
    if (theCard) {
        DisplayCardRawImage(nullptr);
        DestroyImmediate(&theCard->node());
        theCard = {};
    }
}

// Swaps the real cards between hand and popup, then brings the copy into the slot. Before the view
// is shown it returns without doing anything, so a card picked early keeps its copy waiting until
// ViewWasShown calls this again.
void CorvaneAltDiscardElement::AnimateCardIntoPosition(bool skipAnimations) {
    if (!theCard || !viewWasShown || !controller) return;
    CorvaneHandCardStack* hand = DealerHand();
    // The old card goes back before the new one is taken out. If A is replaced by B, A rejoins the
    // hand and B leaves it; if A is picked twice, it is added and then removed, and so still ends
    // up hidden and out of the hand.
    if (KivoCard* previous = controller->previousCard.get()) {
        if (hand) hand->AddAlways(previous, true);
        previous->node().SetActive(true);
        controller->previousCard = {};
    }
    if (KivoCard* current = controller->currentCard.get()) {
        if (hand) hand->RemoveAlways(current, true);
        current->node().SetActive(false);
        if (hand) hand->AnimateHandScrunching(true, false);
    }
    theCard->node().setLayer(containerImage->node().layer());
    theCard->transform().setLocalScale(cardScaleForUILayer);
    if (skipAnimations) {
        SetCardInContainer(*theCard, true);
        return;
    }
    // The copy flies inside the slot, from where the picked card shows on the table to the slot's
    // middle: the table's world and the canvas's space do not share an origin.
    Node& slot = containerImage->node();
    // Has to be read before SetParent, which keeps the local values and would make the old table
    // position count as a slot position. A copy already inside the slot starts from where it is.
    const Vector3 start = theCard->node().parent() == &slot ? theCard->transform().localPosition()
                                                            : SlotLocalPointOf(theCard->transform().position());
    theCard->node().SetParent(&slot, false);
    theCard->transform().setLocalPosition(start);
    Shared<KivoTweenerBase> tween = MakeShared<KivoPositionTweener>(
        start, Vector3::zero(), Ref<Transform>(&theCard->transform()), false, 0.25f, 0.0f,
        KivoTweenerBase::TweenEasing::QuadOut,
        KivoTweenerBase::OnTweenCompletedCallback{this,
                                                  [this] {
                                                      if (theCard) SetCardInContainer(*theCard, true);
                                                  }},
        KivoTweenerBase::PlayStyle::Once);
    // Stored before Start, because SetCardInContainer clears this field on completion. Storing it
    // afterwards could leave a finished tween here if it completed within Start.
    positionTweener = tween;
    tween->Start();
}

// Goes from table world to screen pixels through the game camera, then from the screen into the
// slot's rectangle. When a step fails the result is zero, which is also the flight's target, so
// the card simply appears in the middle.
Vector3 CorvaneAltDiscardElement::SlotLocalPointOf(Vector3 tableWorldPoint) const {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    Camera* tableCamera = game ? game->gameCamera.get() : nullptr;
    RectTransform* slot = containerImage->rectTransform();
    if (!tableCamera || !slot) return Vector3::zero();
    const Vector3 screen = tableCamera->WorldToScreenPoint(tableWorldPoint);
    const Canvas* canvas = slot->canvas();
    // An overlay canvas is drawn straight in screen pixels, so the conversion takes a null camera
    // for it; the other render modes need the canvas's own camera.
    const Camera* uiCamera =
        canvas && canvas->renderMode() != CanvasRenderMode::ScreenSpaceOverlay ? canvas->worldCamera.get() : nullptr;
    Vector2 local;
    if (!slot->ScreenPointToLocalPoint(screen.xy(), uiCamera, local)) return Vector3::zero();
    return {local.x, local.y, 0};
}

// Gives a card its final pose in the slot. With applyAsRawImage set, the flat image stands in for
// the card, as for the copy; without it the image is blanked and the card object itself stays
// visible, as for the real card during the discard.
void CorvaneAltDiscardElement::SetCardInContainer(KivoCard& card, bool applyAsRawImage) {
    card.node().SetParent(&containerImage->node(), false);
    card.transform().setLocalPosition(Vector3::zero());
    card.transform().setLocalRotation(Quaternion::identity());
    card.transform().setLocalScale(containerCardScale);
    DisplayCardRawImage(applyAsRawImage ? &card : nullptr);
    positionTweener = {};
}

// Shows or blanks the slot's image by alpha alone, leaving its red, green and blue as they were
// set. A null card removes the texture and makes the image fully transparent.
void CorvaneAltDiscardElement::DisplayCardRawImage(KivoCard* card) {
    if (!containerImage) return;
    Color c = containerImage->color();
    if (!card) {
        containerImage->setTexture({});
        c.a = 0;
        containerImage->setColor(c);
        return;
    }
    CorvaneModelRound* round = corvane_ui::CurrentRound();
    // The left bower counts as trump, as it does on the table.
    const bool trump = round && round->IsTrumpSuitEstablished() &&
                       CorvaneCardAtlasLoaderLogic::IsMarkedAsTrump(card->suit, card->rank, round->currentTrumpSuit);
    Shared<Texture> texture;
    Rect uv(0, 0, 1, 1);
    if (CorvaneCardLoader* loader = corvane_ui::CardLoader();
        loader && loader->GetRawCardData(card->suit, card->rank, trump, corvane_ui::CurrentCardFace(), texture, uv)) {
        containerImage->setTexture(texture);
        containerImage->setUvRect(uv);
    }
    c.a = 1;
    containerImage->setColor(c);
    // The image now stands for the card, so the object is switched off to avoid drawing it twice.
    card->node().SetActive(false);
}

// Needs both a copy in the slot and a picked card, otherwise it logs a warning and leaves the
// popup open for a pick.
void CorvaneAltDiscardElement::DiscardTheCard() {
    if (!controller || controller->discardAccepted()) return;
    KivoCard* current = controller->currentCard.get();
    if (!theCard || !current) {
        KivoLogger::LogWarning("Card not selected to discard!");
        return;
    }
    // Accepting comes before anything else, so a second press, a cancel or a new pick during the
    // glow is turned away.
    controller->AcceptDiscard();
    SendCurrentCardToTempStack();
    CorvaneGameLogic* logic = corvane_ui::GameLogic();
    Callback onDiscard = onDiscardCB;
    Ref<CorvaneAltDiscardController> owner = controller;
    // The closure holds its own copy of the callback and a reference to the controller instead of
    // this layout, so it can run after the glow without relying on the layout. The owner is tested
    // after the callback, which may itself have closed the popup.
    auto finish = [onDiscard, owner] {
        DelegateExtensions::InvokeNullCheck(onDiscard);
        if (owner) owner->FinishDiscard();
    };
    // Without game logic there is no glow to wait for, so finish runs at once and the popup still
    // closes.
    if (logic)
        logic->PlayDiscardGlowAnim(current, nullptr, logic->playerTempDiscardStack(), finish);
    else
        finish();
}

// Puts the real card on the temporary discard stack but displays it in the slot.
// SetCardInContainer comes last so that the slot's parent, position and scale are the ones that
// remain.
void CorvaneAltDiscardElement::SendCurrentCardToTempStack() {
    KivoCard* current = controller ? controller->currentCard.get() : nullptr;
    if (!current) return;
    CorvaneGameLogic* logic = corvane_ui::GameLogic();
    if (KivoCardStack* temp = logic ? logic->playerTempDiscardStack() : nullptr) temp->AddAlways(current, true);
    current->node().SetActive(true);
    current->SetVisibility(true, true);
    current->node().setLayer(containerImage->node().layer());
    SetCardInContainer(*current, false);
}

// Returns the real card to the dealer's hand and clears the controller's currentCard. Since that
// field is shared, a second layout calling this finds it empty and adds nothing twice.
void CorvaneAltDiscardElement::SendCurrentCardBackToHand(bool animateCrunching) {
    KivoCard* current = controller ? controller->currentCard.get() : nullptr;
    if (!current) return;
    // A card that lies in a stack again was dealt anew while it sat in the slot (a new game over the
    // popup): it belongs where that deal put it, not in a hand besides.
    if (current->myStack) {
        current->node().SetActive(true);
        controller->currentCard = {};
        return;
    }
    CorvaneHandCardStack* hand = DealerHand();
    if (hand) hand->AddAlways(current, true);
    current->node().SetActive(true);
    if (hand) {
        if (animateCrunching)
            hand->AnimateHandScrunching(true, false);
        else
            hand->ClearAllCardAnimationsAndAnimationData();
    }
    controller->currentCard = {};
}

void CorvaneAltDiscardElement::ViewWasShown() {
    viewWasShown = true;
    AnimateCardIntoPosition(false);
}

// The card is returned before ResetCard destroys the copy. The flag is lowered first, so a later
// pick cannot start a flight in a view that is going away.
void CorvaneAltDiscardElement::ViewWillBeDismissed() {
    viewWasShown = false;
    // An accepted discard stays on the discard pile.
    if (!controller || !controller->discardAccepted()) SendCurrentCardBackToHand(true);
    ResetCard();
}

// ---- the view

void CorvaneAltDiscardController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    currentCard = {};
    previousCard = {};
    ForEachLayout([this](CorvaneAltDiscardElement& layout) { layout.Init(*this); });
}

// Hands the callback to all layouts, so it is in place whichever one is displayed when the button
// is pressed.
void CorvaneAltDiscardController::SetOnDiscardButtonClicked(Callback argOnDiscardButtonClickedAction) {
    if (discardAccepted_) return;
    ForEachLayout(
        [&](CorvaneAltDiscardElement& layout) { layout.SetOnDiscardButtonClicked(argOnDiscardButtonClickedAction); });
}

// Remembers the replaced card in previousCard so that the layout's animation step can return it to
// the hand. The real cards move there, not here.
void CorvaneAltDiscardController::SetCurrentDiscardCard(KivoCard* card) {
    if (discardAccepted_) return;
    if (currentCard) previousCard = currentCard;
    currentCard = Ref<KivoCard>(card);
    ForEachLayout([](CorvaneAltDiscardElement& layout) { layout.UpdateDiscardCard(false); });
}

bool CorvaneAltDiscardController::AcceptDiscard() {
    if (discardAccepted_) return false;
    discardAccepted_ = true;
    return true;
}

// Waits DISMISS_AFTER_DISCARD_SECONDS, 0.8, before closing, or closes immediately when there is no
// timer manager.
void CorvaneAltDiscardController::FinishDiscard() {
    auto timers = KivoTimerManager::instance();
    if (!timers) {
        currentCard = {};
        Dismiss();
        return;
    }
    dismissTimer_ = timers->StartCountdownTimer(DISMISS_AFTER_DISCARD_SECONDS, {this, [this](KivoTimerBase&) {
                                                                                    currentCard = {};
                                                                                    Dismiss();
                                                                                }});
}

// The exchange lets just the first call through. DoUpdate may call this on each frame outside the
// discard phase, and the discard timer may call it as well.
void CorvaneAltDiscardController::Dismiss() {
    if (std::exchange(dismissRequested_, true)) return;
    if (auto ui = KivoUIManager::instance()) ui->DismissView(this, {}, {}, true, true, true);
}

void CorvaneAltDiscardController::DoUpdate(KivoTimeVals timeVals) {
    KivoMultiLayoutUI::DoUpdate(timeVals);
    CorvaneModelRound* round = corvane_ui::CurrentRound();
    // The phase, not the state: a dealer who orders up discards while the state still says bidding.
    if (!round || !round->IsCurrentlyInSpecificPhase<CorvaneModelPhaseDiscard>()) {
        CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
        // The UI manager closes the popup it has on record itself; a controller it does not hold
        // dismisses itself directly.
        if (ui && ui->altDiscardController.get() == this)
            ui->DismissAltDiscardView();
        else
            Dismiss();
        return;
    }
    // Discard and cancel act on the picked card: until one sits in the slot they look as idle as
    // they are.
    const bool picked = currentCard && !discardAccepted_;
    ForEachLayout([picked](CorvaneAltDiscardElement& layout) {
        // Compares before setting, so an unchanged button is not set again on each frame. Hidden
        // layouts are kept up to date too and are right as soon as they are displayed.
        for (KivoTMPButton* button : {layout.discardButton.get(), layout.cancelButton.get()})
            if (button && button->interactable() != picked) button->setInteractable(picked);
    });
    if (currentCard || discardAccepted_) {
        // MinValue means that no wait is running. Resetting it here makes a cancelled pick start a
        // full new wait instead of resuming an old one.
        timeCurrentCardHasBeenEmpty = DateTime::MinValue;
        return;
    }
    // On the UTC clock, so that the hint repeats on time when the clocks change while it waits.
    const DateTime now = KivoDateTime::UtcNow();
    if (timeCurrentCardHasBeenEmpty == DateTime::MinValue) {
        timeCurrentCardHasBeenEmpty = now;
    } else if ((now - timeCurrentCardHasBeenEmpty).totalSeconds() > HINT_REPEAT_SECONDS) {
        timeCurrentCardHasBeenEmpty = now;
        CorvaneGameLogic* logic = corvane_ui::GameLogic();
        if (logic && logic->hintManager) logic->hintManager->PerformHints();
    }
}

// A layout that has just become active may have no copy yet, so it is rebuilt, without the flight
// since the pick is not new. After an accepted discard the real card is in the slot and is left
// alone.
void CorvaneAltDiscardController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI::HandleScreenSizeChanged(currentLayout);
    if (discardAccepted_) return;
    ForEachLayout([](CorvaneAltDiscardElement& layout) { layout.UpdateDiscardCard(true); });
}

void CorvaneAltDiscardController::OnDestroyed() { corvane_ui::ReleaseTableRoomForPopup(); }

// The layout is looked up each time because a screen change can switch it; nothing is fitted
// unless both its root and its panel have a RectTransform.
void CorvaneAltDiscardController::OnLateUpdate() {
    CorvaneAltDiscardElement* shown = currentlyDisplayedElement();
    auto* root = shown ? shown->node().transformAs<RectTransform>() : nullptr;
    Transform* target = GetPresentationTarget();
    auto* panel = target ? target->node().transformAs<RectTransform>() : nullptr;
    if (root && panel) corvane_ui::FitPopupBesideSeats(*root, *panel);
}

// Raises the flag on hidden layouts too, since one that becomes active later needs it before it
// can place its card.
void CorvaneAltDiscardController::ViewWasShown() {
    ForEachLayout([](CorvaneAltDiscardElement& layout) {
        layout.viewWasShown = true;
        layout.AnimateCardIntoPosition(false);
    });
}

void CorvaneAltDiscardController::ViewWillBeDismissed() {
    ForEachLayout([](CorvaneAltDiscardElement& layout) { layout.ViewWillBeDismissed(); });
}

// Stops the timer first, so that its callback does not run on a controller being destroyed.
void CorvaneAltDiscardController::ViewWasDismissed() {
    if (dismissTimer_) dismissTimer_->Stop();
    Destroy(&node());
}

KivoPresentationParams* CorvaneAltDiscardController::GetPresentationParams() {
    CorvaneAltDiscardElement* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationParams() : nullptr;
}

Transform* CorvaneAltDiscardController::GetPresentationTarget() {
    CorvaneAltDiscardElement* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationTarget() : nullptr;
}
