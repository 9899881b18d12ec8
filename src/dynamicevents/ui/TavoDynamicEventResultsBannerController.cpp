/*
 * Puts an event's banner on the results screens, passing each call from the controller to its
 * layouts and from each layout to its content. The controller is populated with an event instance,
 * shown where the device and the event's manager allow it, and dismissed either for good or to be
 * kept. A kept banner has to pass a reset before it is populated again. The flag isBeingDismissed
 * ties these steps together: dismissal sets it, a size change cannot show the banner while it is
 * set, and a successful reset clears it.
 */
#include "dynamicevents/ui/TavoDynamicEventResultsBannerController.h"

#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/TavoIGameLogic.h"
#include "cardtable/ui/TavoUIManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "dynamicevents/TavoDynamicEventInstanceBase.h"
#include "dynamicevents/TavoDynamicEventManagerBase.h"
#include "dynamicevents/TavoIDynamicEventInstance.h"
#include "dynamicevents/TavoIDynamicEventManager.h"
#include "dynamicevents/ui/TavoDynamicEventResultsBannerContent.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoButton.h"

REFLECT(TavoDynamicEventResultsBannerElement) {
    using E = TavoDynamicEventResultsBannerElement;
    r.Field("isRelaxedMode", &E::isRelaxedMode);
    r.Field("button", &E::button);
    r.Field("contentView", &E::contentView);
}

REFLECT(TavoDynamicEventResultsBannerController) {
    using C = TavoDynamicEventResultsBannerController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
}

// ---- element

void TavoDynamicEventResultsBannerElement::Populate(TavoIDynamicEventInstance* instance) {
    eventData = instance;
    if (button) {
        // Populated again when kept: one tap still leads to the event once.
        const Event<>::Listener touch{this, &TavoDynamicEventResultsBannerElement::OnTouch};
        button->onClick.RemoveListener(touch);
        button->onClick.AddListener(touch);
    }
    if (contentView) contentView->Populate(instance);
}

void TavoDynamicEventResultsBannerElement::UpdateAvatars() {
    if (contentView) contentView->UpdateAvatars();
}

void TavoDynamicEventResultsBannerElement::ViewWasShown() {
    if (contentView) contentView->ViewWasShown();
}

void TavoDynamicEventResultsBannerElement::HandleScreenSizeChanged(const KivoLayout& layout) {
    if (contentView) contentView->HandleScreenSizeChanged(layout);
}

// The callback runs at once, even where there is no content, so a caller that waits for it can go
// on. It may be null.
void TavoDynamicEventResultsBannerElement::SkipAnimations(const std::function<void()>& callback) {
    if (contentView) contentView->SkipAnimations();
    if (callback) callback();
}

void TavoDynamicEventResultsBannerElement::Dismiss() {
    DismissContent();
    Destroy(&node());
}

void TavoDynamicEventResultsBannerElement::DismissContent() {
    if (contentView) contentView->Dismiss();
}

// An element without content has nothing to ready and counts as ready. Otherwise the content
// decides, and its default answer is no.
bool TavoDynamicEventResultsBannerElement::ResetForAnotherPopulate(TavoIDynamicEventInstance* instance) {
    return !contentView || contentView->ResetForAnotherPopulate(instance);
}

// A layout in relaxed mode opens the play menu and never reaches the event. Elsewhere the event is
// told where the tap came from; with no game, or a logic that is not a TavoIGameLogic, it is
// reported as the round's banner.
void TavoDynamicEventResultsBannerElement::OnTouch() {
    if (isRelaxedMode) {
        if (Ref<TavoUIManager> ui = TavoUIManager::TavoInstance()) ui->ShowPlayMenu();
        return;
    }
    if (!eventData) return;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    auto* logic = dynamic_cast<TavoIGameLogic*>(game ? game->gameLogicBase() : nullptr);
    eventData->OnActiveWidgetClicked(logic && logic->IsGameCompleted() ? "Event_Banner_Game" : "Event_Banner_Round");
}

// ---- controller

void TavoDynamicEventResultsBannerController::Populate(TavoIDynamicEventInstance* instance) {
    associatedEventInstance = instance;
    // Populating again with the instance already held skips the lookup, so the hold survives even
    // if the manager would no longer find it. A different instance replaces the old hold, and
    // nothing is held when there is no instance or its manager is not a
    // TavoDynamicEventManagerCore.
    if (heldInstance_.get() != instance) {
        auto* core = instance ? dynamic_cast<TavoDynamicEventManagerCore*>(instance->GetAssociatedManager()) : nullptr;
        heldInstance_ = core ? Shared<TavoIDynamicEventInstance>(core->FindInstance(instance))
                             : Shared<TavoIDynamicEventInstance>();
    }
    ForEachLayout([instance](TavoDynamicEventResultsBannerElement& e) { e.Populate(instance); });
}

void TavoDynamicEventResultsBannerController::UpdateAvatars() {
    ForEachLayout([](TavoDynamicEventResultsBannerElement& e) { e.UpdateAvatars(); });
}

void TavoDynamicEventResultsBannerController::ViewWasShown() {
    ForEachLayout([](TavoDynamicEventResultsBannerElement& e) { e.ViewWasShown(); });
}

bool TavoDynamicEventResultsBannerController::IsSupportedInCurrentLayout(const KivoLayout& layout) const {
    if (!associatedEventInstance) return false;
    TavoIDynamicEventManager* manager = associatedEventInstance->GetAssociatedManager();
    if (!manager || !manager->IsResultsBannerAllowedToBeShown(associatedEventInstance)) return false;
    if (KivoLayout::IsMatch(layout.device, static_cast<int32_t>(LayoutDevices::Tablet))) return true;
    const float width = static_cast<float>(Camera::screenWidth());
    const float height = static_cast<float>(Camera::screenHeight());
    // Longer side over shorter, so turning the device does not change the ratio: 2400 by 1080
    // gives about 2.22 and passes, 1280 by 800 gives 1.6 and fails. A zero width or height yields
    // 0, which fails below without a division by zero.
    const float tall = width > 0 && height > 0 ? std::max(width, height) / std::min(width, height) : 0;
    if (tall < 1.75f) return false;
    return layout.orientation != static_cast<int32_t>(LayoutOrientations::Landscape);
}

void TavoDynamicEventResultsBannerController::HandleScreenSizeChanged(const KivoLayout& layout) {
    KivoMultiLayoutUI::HandleScreenSizeChanged(layout);
    // The flag outranks the layout test: a banner on its way out stays hidden even when the new
    // size would allow it.
    if (TavoDynamicEventResultsBannerElement* shown = currentlyDisplayedElement())
        shown->node().SetActive(!isBeingDismissed && IsSupportedInCurrentLayout(layout));
    ForEachLayout([&layout](TavoDynamicEventResultsBannerElement& e) { e.HandleScreenSizeChanged(layout); });
}

TavoDynamicEventResultsBannerContent*
TavoDynamicEventResultsBannerController::GetCurrentlyDisplayedContentForAnimations() {
    if (!IsSupportedInCurrentLayout(KivoUIManagerBase::currentLayout())) return nullptr;
    TavoDynamicEventResultsBannerElement* shown = currentlyDisplayedElement();
    // With no layout on display the pointer is null, so every element matches the test and skips.
    // This is reached only when the banner is supported; otherwise no layout is told to skip.
    ForEachLayout([shown](TavoDynamicEventResultsBannerElement& e) {
        if (&e != shown) e.SkipAnimations(nullptr);
    });
    return shown ? shown->GetContentView() : nullptr;
}

// With no UI manager, or one that returns false, the teardown runs here directly, so that the
// banner's node does not linger.
void TavoDynamicEventResultsBannerController::Dismiss() {
    isBeingDismissed = true;
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    if (!ui || !ui->DismissView(this)) ViewWasDismissed();
}

// Only the contents are dismissed; the elements and their nodes stay. The flag remains set, which
// ResetForAnotherPopulate requires before it hands the banner out again.
bool TavoDynamicEventResultsBannerController::DismissToKeep() {
    isBeingDismissed = true;
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    if (ui && ui->DismissView(this)) return false;
    ForEachLayout([](TavoDynamicEventResultsBannerElement& e) { e.DismissContent(); });
    return true;
}

bool TavoDynamicEventResultsBannerController::ResetForAnotherPopulate(const Shared<Template>& prefab,
                                                                      TavoIDynamicEventInstance* instance,
                                                                      const Transform* parent) {
    // The banner must have been dismissed first, so one still in use is not taken over, and the
    // instance must be the very one it was last populated with.
    if (!prefab || madeFrom != prefab || !instance || instance != associatedEventInstance || !isBeingDismissed ||
        node().transform().parent() != parent)
        return false;
    // The reset call stands before the && so that each layout is readied even after another has
    // refused; the other way round, the first refusal would skip the rest. On a refusal the banner
    // stays marked as dismissed.
    bool ready = true;
    ForEachLayout(
        [&](TavoDynamicEventResultsBannerElement& e) { ready = e.ResetForAnotherPopulate(instance) && ready; });
    if (!ready) return false;
    isBeingDismissed = false;
    // Last under its parent and in the current layout, as a banner just made is.
    node().SetAsLastSibling();
    ShowLayout(KivoUIManagerBase::currentLayout());
    return true;
}

// The elements dismiss their contents while the controller's node still stands; that node is
// destroyed last.
void TavoDynamicEventResultsBannerController::ViewWasDismissed() {
    ForEachLayout([](TavoDynamicEventResultsBannerElement& e) { e.Dismiss(); });
    Destroy(&node());
}

KivoPresentationParams* TavoDynamicEventResultsBannerController::GetPresentationParams() {
    TavoDynamicEventResultsBannerElement* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* TavoDynamicEventResultsBannerController::GetPresentationTarget() {
    TavoDynamicEventResultsBannerElement* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
