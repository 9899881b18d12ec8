/*
 * Shows the collection of celebrations as a scrolling list of packs and plays a chosen one as a
 * preview on the real table. Each layout's elements object fills its list from a pool of pack
 * views and passes presses up to the controller. The controller then hides the menu and the
 * table's other views, runs the celebration through its own sequence queue, driven by DoUpdate,
 * and brings the menu back when it ends or the player taps. Cards and HUD stay as the preview left
 * them until the menu is dismissed. A map or puzzle screen set aside on showing returns after
 * dismissal.
 */
#include "celebrations/collection/KivoAnimationCollectionMenuController.h"

#include <algorithm>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "cardtable/hints/KivoHintManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "celebrations/collection/KivoAnimationCollectionPackView.h"
#include "connected/crosspromo/ui/KivoCrossPromoResultScreenTray.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/app/KivoTimeVals.h"
#include "engine/input/Input.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/LinearLayout.h"
#include "events/framework/maps/holiday/KivoHolidayEventsHubSagaMapScreenController.h"
#include "events/framework/maps/screens/KivoEventsHubSagaMapScreenController.h"
#include "events/framework/maps/screens/KivoSagaMapScreenController.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/jigsaw/ui/KivoJigsawScreenController.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/souvenir/map/KivoTravelSouvenirEventsHubSagaMapScreenController.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoAnimationCollectionMenuElements) {
    using E = KivoAnimationCollectionMenuElements;
    r.Field("scrollRect", &E::scrollRect);
    r.Field("doneButton", &E::doneButton);
    r.Field("packCollectionContainer", &E::packCollectionContainer);
    r.Field("packViewPrefab", &E::packViewPrefab);
    r.Field("packCollectionCanvasGroup", &E::packCollectionCanvasGroup);
}

REFLECT(KivoAnimationCollectionMenuController) {
    using C = KivoAnimationCollectionMenuController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("_dimmer", &C::_dimmer);
    r.Field("dimmerCanvasGroup", &C::dimmerCanvasGroup);
    r.Op("OnDoneButtonPressed", &C::OnDoneButtonPressed);
}

namespace {

using Easing = KivoTweenerBase::TweenEasing;

// Looked up afresh on each call and null without a game manager, so callers test the result before
// use.
KivoGameLogic* Logic() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    return manager ? manager->gameLogicBase() : nullptr;
}

// A missing component, or one whose transform is not a RectTransform, counts as height 0, which
// the scroll calculation accepts.
float HeightOf(const Component* c) {
    if (!c) return 0;
    auto* rt = c->node().transformAs<RectTransform>();
    return rt ? rt->rect().height : 0;
}

}  // namespace

// ---- one layout

void KivoAnimationCollectionMenuElements::OnCreated() {
    KivoMultiLayoutElementBase::OnCreated();
    if (scrollRect)
        if (Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance())
            manager->FrameRateLimiterObserveScrollRect(*scrollRect);
}

// Reached from the controller's Init and again from SetAnimationCollectionPacks. Without the flag,
// a second pass would add another listener to the done button, so one press would be reported
// twice, and would set up the pool again.
void KivoAnimationCollectionMenuElements::Init() {
    if (initialised_) return;
    initialised_ = true;
    if (doneButton) doneButton->onClick.AddListener({this, &KivoAnimationCollectionMenuElements::OnDoneButtonPressed});
    // Without a container the pack views go directly under this layout's own node.
    Node* container = packCollectionContainer ? &packCollectionContainer->node() : &node();
    // The four functions make, destroy, hand out and take back a view. Views are made inactive,
    // switched on when fetched and off when returned. activePackViews follows along in fetch
    // order, so its front and back are the first and last pack on show, which SetScrollToPackIndex
    // relies on.
    packViewPool.Init(
        [this, container]() -> Ref<KivoAnimationCollectionPackView> {
            Node* copy = packViewPrefab ? Instantiate(*packViewPrefab, container) : nullptr;
            if (!copy) return nullptr;
            copy->setName("[New PackView]");
            copy->SetActive(false);
            return copy->GetComponent<KivoAnimationCollectionPackView>();
        },
        [](Ref<KivoAnimationCollectionPackView>& view) {
            if (view) Destroy(&view->node());
        },
        [this](Ref<KivoAnimationCollectionPackView>& view) {
            if (!view) return;
            view->node().setName("[Fetched PackView]");
            view->node().SetActive(true);
            activePackViews.push_back(view);
        },
        [this](Ref<KivoAnimationCollectionPackView>& view) {
            if (!view) return;
            view->node().setName("[Pooled PackView]");
            view->node().SetActive(false);
            std::erase(activePackViews, view);
        });
    packViewPool.Prepopulate(PACK_VIEWS_MADE_AHEAD);
}

void KivoAnimationCollectionMenuElements::OnDoneButtonPressed() {
    if (onDoneButtonPressed) onDoneButtonPressed();
}

void KivoAnimationCollectionMenuElements::OnCollectedItemButtonPressed(
    const Shared<KivoWinningAnimationObject>& entry) {
    if (onCollectedItemButtonPressed) onCollectedItemButtonPressed(entry);
}

// Returning a view erases it from activePackViews through the pool's callback, so the loop that
// clears the old list walks a copy; walking the member itself would invalidate its iterators.
void KivoAnimationCollectionMenuElements::SetAnimationCollectionPacks(
    const std::vector<KivoWinningAnimationPack>* packs, int currentPackIndex) {
    if (!packs) return;
    Init();
    // A second call lays the list out afresh.
    for (Ref<KivoAnimationCollectionPackView> view : std::vector(activePackViews)) packViewPool.Return(view);
    for (size_t i = 0; i < packs->size(); ++i) {
        Ref<KivoAnimationCollectionPackView> view = packViewPool.Fetch();
        if (!view) continue;
        // A reused view may sit anywhere among its siblings, so its place is set from the pack
        // index each time.
        view->node().transform().SetSiblingIndex(static_cast<int>(i));
        const KivoWinningAnimationPack& pack = (*packs)[i];
        // The last argument is true up to and including the current pack: with index 2, packs 0, 1
        // and 2 get true and the rest false. With index -1 no pack does.
        view->SetCollectionPack(pack.packName, pack.winningAnimations, static_cast<int>(i) <= currentPackIndex);
        // Pack numbers shown to the player start at 1.
        view->SetPackHeaderLabel(KivoLocalization::Get(LocKey::KivoKey("WINNING_ANIMATION_COLLECTION_PACK_HEADER"),
                                                       static_cast<int>(i) + 1));
        view->SetPackItemViewsCollectedButtonPressedCallback(
            [this](const Shared<KivoWinningAnimationObject>& entry) { OnCollectedItemButtonPressed(entry); });
    }
}

// Gives a scroll position where 1 is the top and 0 the bottom. With content 2400, first pack 200,
// last pack 400, viewport 680 and 12 packs, index 5 gives 1 - 1000/2000 - 480 * 0.5 / 2400 = 0.4.
// Index 10 would give -0.2 and is clamped to 0. Content no taller than the last pack returns
// early, as the first divisor would be zero or negative.
float KivoAnimationCollectionMenuElements::ScrollPositionForPack(int k, float contentHeight, float firstHeight,
                                                                 float lastHeight, float viewportHeight,
                                                                 int packCount) {
    // Too few packs for the spread term (it divides by the count less two): the list starts at the top.
    if (packCount <= 2 || contentHeight <= lastHeight || contentHeight <= 0) return 1;
    float fk = static_cast<float>(k);
    float position = 1 - firstHeight * fk / (contentHeight - lastHeight) -
                     (viewportHeight - firstHeight) * (fk / static_cast<float>(packCount - 2)) / contentHeight;
    return std::clamp(position, 0.0f, 1.0f);
}

void KivoAnimationCollectionMenuElements::SetScrollToPackIndex(int index) {
    if (!scrollRect) return;
    // Views that were just fetched or filled have no settled size until the layout has run.
    // Forcing it here makes the heights read below current; otherwise the position would be worked
    // out from old ones.
    Canvas::ForceUpdateCanvases();
    auto* content = scrollRect->content ? scrollRect->content.get() : nullptr;
    float c = content ? content->rect().height : 0;
    // Without a separate viewport, the scroll view's own height stands in.
    float v = HeightOf(scrollRect->viewport ? static_cast<const Component*>(scrollRect->viewport.get())
                                            : static_cast<const Component*>(scrollRect.get()));
    float f = activePackViews.empty() ? 0 : HeightOf(activePackViews.front().get());
    float l = activePackViews.empty() ? 0 : HeightOf(activePackViews.back().get());
    // An empty list or missing content passes zeros, for which the result is 1, the top.
    scrollRect->setVerticalNormalizedPosition(
        ScrollPositionForPack(index, c, f, l, v, static_cast<int>(activePackViews.size())));
}

// Jumps straight to the end state without a fade. The node stays active: the list is merely
// transparent, not interactable and not scrollable during a preview.
void KivoAnimationCollectionMenuElements::SetAnimationPreviewMode(bool on) {
    if (packCollectionCanvasGroup) {
        packCollectionCanvasGroup->setAlpha(on ? 0 : 1);
        packCollectionCanvasGroup->setInteractable(!on);
    }
    if (scrollRect) scrollRect->setEnabled(!on);
}

Shared<KivoTweenerBase> KivoAnimationCollectionMenuElements::GetPreviewModeTransitionTweener(bool fadeInPreview,
                                                                                             float duration,
                                                                                             float delay) {
    if (!packCollectionCanvasGroup) return nullptr;
    float from = fadeInPreview ? 1.0f : 0.0f;
    // The starting alpha is applied at once, so that it also holds during the delay. It overrides
    // the end value set by SetAnimationPreviewMode, which therefore has to be called before this.
    packCollectionCanvasGroup->setAlpha(from);
    return MakeShared<KivoCanvasGroupAlphaTweener>(from, 1 - from, packCollectionCanvasGroup, duration, delay,
                                                   fadeInPreview ? Easing::QuadIn : Easing::QuadOut);
}

// ---- controller

void KivoAnimationCollectionMenuController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI<KivoAnimationCollectionMenuElements>::Init(currentLayout, supportedLayouts);
    // Each layout is wired up, not just the one on show, so a switch of layout needs no further
    // setup.
    ForEachLayout([this](KivoAnimationCollectionMenuElements& e) {
        e.Init();
        e.SetOnDoneButtonPressed([this] { OnDoneButtonPressed(); });
    });
}

int KivoAnimationCollectionMenuController::CurrentPackIndex() const {
    KivoGameLogic* logic = Logic();
    return logic && logic->winningAnimations ? logic->winningAnimations->GetCurrentWinningAnimationPackIndex() : 0;
}

void KivoAnimationCollectionMenuController::ScrollToCurrentPack() {
    if (auto* e = currentlyDisplayedElement()) e->SetScrollToPackIndex(CurrentPackIndex());
}

// A press travels from the pack view to its layout's elements and from there to this controller.
// The packs are handed on by pointer and read during the call.
void KivoAnimationCollectionMenuController::SetAnimationCollectionPacks(
    const std::vector<KivoWinningAnimationPack>& packs) {
    int current = CurrentPackIndex();
    ForEachLayout([&](KivoAnimationCollectionMenuElements& e) {
        e.SetAnimationCollectionPacks(&packs, current);
        e.SetOnCollectedItemButtonPressedCallback(
            [this](const Shared<KivoWinningAnimationObject>& entry) { OnCollectedItemButtonPressed(entry); });
    });
    // Comes after the lists are filled, because the position depends on the heights and number of
    // the pack views.
    ScrollToCurrentPack();
}

void KivoAnimationCollectionMenuController::OnDoneButtonPressed() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance())
        ui->DismissView(this, {}, [] {
            if (auto gm = KivoGameManagerBase::instance()) gm->OnBlockingViewDismissed();
        });
    // Called right after the dismissal is requested, and also when there is no UI manager to
    // request it from.
    if (onDoneButtonPressed) onDoneButtonPressed();
}

void KivoAnimationCollectionMenuController::OnCollectedItemButtonPressed(
    const Shared<KivoWinningAnimationObject>& entry) {
    StartAnimationPreview(entry);
}

void KivoAnimationCollectionMenuController::StartAnimationPreview(const Shared<KivoWinningAnimationObject>& entry) {
    // Refuses to start while a preview runs or the fades of the last transition are still playing,
    // so quick presses cannot stack two celebrations on the same cards.
    if (!entry || previewAnimationRunning || (transitionTweenSequence && transitionTweenSequence->isPlaying())) return;
    KivoGameLogic* logic = Logic();
    KivoPlayfield* playfield = logic ? logic->playfieldBase() : nullptr;
    if (!logic || !playfield) return;
    KivoAnalyticsManager::LogEvent(static_cast<int>(AnalyticsServices::FlurryAndTD), "SettingSelected",
                                   "SettingSelection", entry->name());

    // Made at the first preview and reused for later ones.
    if (!previewSequenceQueue) previewSequenceQueue = MakeShared<KivoWinningSequenceQueue>();
    playfield->node().SetActive(true);
    logic->PrepareCardsForWinningAnimationPreview();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui) ui->ShowHUD(false);
    // Has to come before the menu is dismissed or changes layout, as IsCovering, asked inside,
    // depends on the layout on show.
    SetTableViewsHidden(true);
    if (KivoHintManager* hints = logic->hintManagerBase()) hints->ClearHints();
    if (ui) ui->SetSharedDimmerViewActive(false);
    if (ui && ui->IsResultsUIShowing() && ui->resultsScreenCrossPromoTray)
        ui->resultsScreenCrossPromoTray->node().SetActive(false);

    // The order matters: this puts every layout in its end state, then the transition sets the
    // displayed one back to full alpha and fades it out. The other way round, the list would
    // vanish at once.
    ForEachLayout([](KivoAnimationCollectionMenuElements& e) { e.SetAnimationPreviewMode(true); });
    StartPreviewModeTransition(true, PREVIEW_TRANSITION_DURATION, 0);

    Rect winning = playfield->GetWinningRect(), camera = playfield->GetCameraRect(),
         card = playfield->GetCurrentCardRect();
    Shared<KivoWinningAnimationBase> animation = entry->GetWinningAnimation({}, logic->deck(), winning, camera, card);
    animation->Initialize(playfield->GetWinningAnimationFoundationCardStacks(), logic->deck(), winning, camera, card);
    // The settings go in before the queue starts the celebration. Ending it on a tap is left to
    // DoUpdate.
    animation->setCanBeSkipped(false);
    animation->setTimeLimit(5);
    animation->setIsDisplayingPreview(true);
    animation->setCenterOnRectParameters(true);

    // Set before the queue starts: StopAnimationPreview does nothing while the flag is false, so a
    // sequence that finished immediately would otherwise leave the preview marked as running.
    previewAnimationRunning = true;
    wasPreviewAnimationShown = true;
    previewElapsedTime = 0;
    previewSequenceQueue->Enqueue({Shared<KivoIWinningSequence>(animation)});
    previewSequenceQueue->BeginSequences({this, [this] { StopAnimationPreview(true); }});
}

void KivoAnimationCollectionMenuController::DoUpdate(KivoTimeVals timeVals) {
    if (!previewAnimationRunning || !previewSequenceQueue) return;
    previewSequenceQueue->DoUpdate(timeVals);
    previewElapsedTime += timeVals.deltaGameTime();
    // The flag is tested again because the queue's update may just have finished the celebration
    // and stopped the preview. Taps count only after the transition time has passed, so the
    // release that chose the entry cannot end its own preview.
    if (previewElapsedTime < PREVIEW_TRANSITION_DURATION || !previewAnimationRunning) return;
    bool lifted = Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Ended;
    if (lifted || Input::GetMouseButtonUp(0)) {
        previewSequenceQueue->CancelAllSequences(false);
        // If the cancel above has already run the completion callback, this second call returns at
        // its first test.
        StopAnimationPreview(true);
    }
}

// Brings the menu back but not the table: cards and HUD wait for ViewWillBeDismissed, so several
// previews can follow each other without a reset in between. Does nothing when no preview is
// running.
void KivoAnimationCollectionMenuController::StopAnimationPreview(bool animate) {
    if (!previewAnimationRunning || !previewSequenceQueue) return;
    // Cleared before the queue is cancelled, since a cancel may run the completion callback, which
    // calls this method again; the first test then ends that inner call.
    previewAnimationRunning = false;
    previewElapsedTime = 0;
    previewSequenceQueue->CancelAllSequences(true);
    // The running fade has to stop before the end values are set, or it could go on writing its
    // own alpha over them.
    if (transitionTweenSequence) transitionTweenSequence->CancelSequence();
    ForEachLayout([](KivoAnimationCollectionMenuElements& e) { e.SetAnimationPreviewMode(false); });
    if (dimmerCanvasGroup) dimmerCanvasGroup->setAlpha(1);
    SetTableViewsHidden(false);
    // Starts the fade from the hidden state again, after a delay. Without animation the values set
    // above simply stay.
    if (animate) StartPreviewModeTransition(false, PREVIEW_TRANSITION_DURATION, PREVIEW_RETURN_DELAY);
}

// The header and toolbar go with the HUD; the table's other persistent views stay up unless the menu
// covers the screen, and would stand over the preview.
void KivoAnimationCollectionMenuController::SetTableViewsHidden(bool hidden) {
    if (!hidden) {
        // Switches on just the nodes this menu hid, so a view that was off for another reason
        // stays off. A reference may have gone empty in the meantime, hence the test. With nothing
        // recorded this has no effect, so it can be called freely.
        for (const Ref<Node>& n : hiddenTableViews_)
            if (n) n->SetActive(true);
        hiddenTableViews_.clear();
        return;
    }
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui || IsCovering()) return;
    // Searches from the root of the UI tree and picks views by interface, so a new persistent view
    // is covered without being named here.
    for (Component* c : ui->node().root()->GetComponentsInChildren<Component>())
        if (dynamic_cast<KivoIPersistentUI*>(c) && c != ui->inGameHeader.get() && c != ui->toolBar.get()) {
            hiddenTableViews_.emplace_back(&c->node());
            // Recorded just before it is switched off, since the record is the only way back.
            c->node().SetActive(false);
        }
}

// The list and the dimmer share one duration and delay, so they fade together. Either may be
// missing; the sequence then runs with what is left. Only the displayed layout is faded, as the
// others already hold their end state.
void KivoAnimationCollectionMenuController::StartPreviewModeTransition(bool preview, float duration, float delay) {
    transitionTweenSequence = MakeShared<KivoTweenSequenceController>();
    if (auto* e = currentlyDisplayedElement())
        if (Shared<KivoTweenerBase> fade = e->GetPreviewModeTransitionTweener(preview, duration, delay))
            transitionTweenSequence->AddTweener(fade);
    if (dimmerCanvasGroup)
        transitionTweenSequence->AddTweener(
            MakeShared<KivoCanvasGroupAlphaTweener>(preview ? 1.0f : 0.0f, preview ? 0.0f : 1.0f, dimmerCanvasGroup,
                                                    duration, delay, preview ? Easing::QuadIn : Easing::QuadOut));
    transitionTweenSequence->StartSequence();
}

void KivoAnimationCollectionMenuController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    // The base class goes first, so that the steps below work with the layout for the new size.
    KivoMultiLayoutUI<KivoAnimationCollectionMenuElements>::HandleScreenSizeChanged(currentLayout);
    // Rectangles handed to a running celebration belong to the old size, so the preview ends at
    // once, without a fade.
    StopAnimationPreview(false);
    // Pack heights can differ between layouts, so the position is worked out anew.
    ScrollToCurrentPack();
}

bool KivoAnimationCollectionMenuController::clickingDimmerDismissesView() {
    auto ui = KivoUIManagerBase::instance();
    return ui && ui->isTablet();
}

bool KivoAnimationCollectionMenuController::HandleBackButtonPressed() {
    OnDoneButtonPressed();
    // The press is reported as handled whether or not a view could be dismissed.
    return true;
}

// Asks the holiday, travel and souvenir maps in that order, then the ordinary map, then the jigsaw
// screen, and stops at the first one showing. At most one screen is set aside, and
// ViewWasDismissed brings back that one.
void KivoAnimationCollectionMenuController::ViewWillBeShown() {
    // The first open map or puzzle screen goes while the menu shows, and comes back when it goes.
    KivoEventsHubSagaMapScreenController* eventMaps[3] = {};
    if (KivoHolidayEventsManager::IsFeatureAvailable())
        if (Ref<KivoHolidayEventsManager> holiday = KivoHolidayEventsManager::instance())
            eventMaps[0] = holiday->sagaMapUIController();
    if (KivoTravelEventsManager::IsFeatureAvailable())
        if (Ref<KivoTravelEventsManager> travel = KivoTravelEventsManager::instance())
            eventMaps[1] = travel->sagaMapUIController();
    if (KivoTravelSouvenirEventsManager::IsFeatureAvailable())
        if (Ref<KivoTravelSouvenirEventsManager> souvenir = KivoTravelSouvenirEventsManager::instance())
            eventMaps[2] = souvenir->sagaMapUIController.get();
    for (KivoEventsHubSagaMapScreenController* map : eventMaps)
        if (map && map->isShowing()) {
            // Remembered before it is hidden, because ViewWasDismissed finds its way back through
            // this reference alone.
            hiddenEventMap_ = Ref<KivoEventsHubSagaMapScreenController>(map);
            map->HideTemporarily();
            return;
        }
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui && ui->sagaMapController && ui->sagaMapController->isShowing()) {
        hiddenSagaMap_ = ui->sagaMapController;
        hiddenSagaMap_->HideTemporarily();
        return;
    }
    // The jigsaw screen is kept between showings: only one on screen is set aside.
    Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance();
    if (jigsaw && jigsaw->jigsawController && jigsaw->jigsawController->isShowing) {
        hiddenJigsawScreen_ = jigsaw->jigsawController;
        hiddenJigsawScreen_->HideTemporarily();
    }
}

void KivoAnimationCollectionMenuController::ViewWillBeDismissed() {
    // A celebration still running would go on throwing the cards after they are laid back, until
    // the menu goes.
    StopAnimationPreview(false);
    // Needed although StopAnimationPreview does it too, as that call returns early when no preview
    // is running.
    SetTableViewsHidden(false);
    // Without a preview the cards were never prepared and the HUD never hidden, so there is
    // nothing to put back and a game in progress is left untouched.
    if (!wasPreviewAnimationShown) return;
    if (KivoGameLogic* logic = Logic()) logic->ResetCardsAfterWinningAnimationPreview();
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
        ui->ShowHUD(true);
        ui->SetSharedDimmerViewActive(true);
        // The tray is switched on under the same condition as it was switched off, so it does not
        // appear without the results screen.
        if (ui->IsResultsUIShowing() && ui->resultsScreenCrossPromoTray)
            ui->resultsScreenCrossPromoTray->node().SetActive(true);
    }
}

void KivoAnimationCollectionMenuController::ViewWasDismissed() {
    // Each reference is tested, since the screen may never have been set aside.
    if (hiddenEventMap_) hiddenEventMap_->ShowTemporarily();
    hiddenEventMap_ = {};
    if (hiddenSagaMap_) hiddenSagaMap_->ShowTemporarily();
    hiddenSagaMap_ = {};
    if (hiddenJigsawScreen_) hiddenJigsawScreen_->ShowTemporarily();
    hiddenJigsawScreen_ = {};
    // Comes last, as the lines above still use this controller's members. The menu is not kept for
    // another showing.
    Destroy(&node());
}

// Presentation follows the layout on show, so the answer can change with the screen size. Null
// before a layout is displayed.
KivoPresentationParams* KivoAnimationCollectionMenuController::GetPresentationParams() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* KivoAnimationCollectionMenuController::GetPresentationTarget() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}

// False without a displayed layout. SetTableViewsHidden also asks this and hides nothing when the
// menu covers the screen.
bool KivoAnimationCollectionMenuController::IsCovering() {
    auto* e = currentlyDisplayedElement();
    return e && e->isCovering();
}
