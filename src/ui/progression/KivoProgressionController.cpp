/*
 * Slides the experience bar in and out, drives its award animation and answers its layouts'
 * questions about level and experience. Init builds the layouts hidden; ShowProgressionUI
 * activates the current one, reloads it and starts a fade and a slide, and HideProgressionUI runs
 * the reverse and deactivates it at the end. The visible_ flag changes when a slide starts, not
 * when it ends, so a completion handler can tell whether it has been overtaken. During an award
 * DoUpdate advances the current layout and reports completion. Figures come from the progression
 * manager, or from placeholders until it is initialized.
 */
#include "ui/progression/KivoProgressionController.h"

#include "daily/streak/KivoDailyStreakManager.h"
#include "daily/streak/KivoDailyStreakUITracker.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "goals/progression/KivoProgressionManager.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoBadge.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr auto PLACEHOLDER_TITLE = LocKey::KivoKey("PROGRESSION_PLACEHOLDER_TITLE");

// Null until the manager is initialized, even if an instance exists. The data source methods below
// test this pointer to choose between real figures and placeholders, so the bar can be drawn
// before progression is ready.
KivoProgressionManager* Model() {
    if (!KivoProgressionManager::IsInitialized()) return nullptr;
    return KivoProgressionManager::instance().get();
}
}  // namespace

REFLECT(KivoProgressionController) {
    using C = KivoProgressionController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("showHideDuration", &C::showHideDuration);
    r.Field("tweenAlpha", &C::tweenAlpha);
    r.Field("tweenPosition", &C::tweenPosition);
    // A bar without layouts would have no current element, and the show, hide and award methods
    // would all return without effect; the check reports that setup as a problem.
    r.Check([](const C& c, auto& problems) {
        if (c.layoutPrefabs.empty()) problems.push_back("the progression bar needs at least one layout");
    });
}

void KivoProgressionController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    progMan = KivoProgressionManager::instance();
    // The layouts have to exist before one can be matched to the current screen and before the
    // loop below can initialize them. With no currentLayout none is chosen yet, and
    // ShowProgressionUI makes up for it.
    CreateElementsForLayout(currentLayout, supportedLayouts);
    if (currentLayout) setCurrentlyDisplayedElement(GetMatchingLayout(*currentLayout));
    const bool hasNew = progMan && progMan->GetNumNewTitles() > 0;
    ForEachLayout([&](KivoProgressionElements& element) {
        // Hands the layout this controller as its data source, so it comes before the other calls
        // on the layout.
        element.Init(this);
        if (hasNew) element.ShowNewTitlesBadge();
        // The bar starts hidden, in line with visible_ being false; ShowProgressionUI activates
        // only the layout it is about to slide in.
        element.node().SetActive(false);
    });
}

// ---------------------------------------------------------------- showing and hiding

void KivoProgressionController::ShowProgressionUI(const KivoLayout& layout, bool interactable, TweenCompleted onShown) {
    // The layout argument matters only here: when one is already displayed, the argument is not
    // looked at.
    if (!currentElement()) ShowLayout(layout);
    KivoProgressionElements* element = currentElement();
    if (!element) return;
    // An already visible bar does not slide again. Only a changed interactable state is passed on,
    // and onShown runs at once so the caller isn't left waiting for a slide that won't happen.
    if (visible_) {
        if (interactable != isInteractable) SetInteractable(interactable);
        DelegateExtensions::InvokeNullCheck(onShown);
        return;
    }
    // Stored before the reload, so a layout that asks CanTitleBeChanged while reloading gets the
    // new answer.
    isInteractable = interactable;
    BringToFront();
    element->node().SetActive(true);
    element->ReloadViewData();
    showCompleteCallback = std::move(onShown);
    if (element->showHideCanvasGroup)
        KivoCanvasGroupAlphaTweener::GetPooledTween(0, 1, element->showHideCanvasGroup, showHideDuration, 0, tweenAlpha)
            ->Start();
    // Set as the slide starts, so a hide requested halfway through is accepted and a second show
    // is not treated as a new one.
    visible_ = true;
    // The flag is cleared and the sizes updated before the slide's end points are read from the
    // offsets, so the slide uses whatever values the update leaves.
    element->updatedHeightForSafeArea = false;
    element->UpdateSizesForSafeArea();
    if (element->presentationTarget) {
        // Example: with showHideYOffset 120 and topOffset 10 the bar starts at y 110 and comes to
        // rest at y -10. The start position is also written directly, so the bar is not seen at
        // its old place before the tween takes over.
        const Vector2 from{0, element->showHideYOffset - element->topOffset};
        const Vector2 to{0, -element->topOffset};
        element->presentationTarget->setAnchoredPosition(from);
        KivoAnchoredPositionTweener::GetPooledTween(from, to, element->presentationTarget, showHideDuration, 0,
                                                    tweenPosition,
                                                    {this, &KivoProgressionController::OnShowSlideComplete})
            ->Start();
    } else {
        // With nothing to slide the show counts as complete right away, so onShown is still
        // called.
        OnShowSlideComplete();
    }
    UpdateDailyStreakUITracker();
}

void KivoProgressionController::OnShowSlideComplete() {
    // The callback is taken out of the field before it is invoked. It may start another show that
    // stores a new callback, and clearing the field afterwards would lose that one.
    TweenCompleted callback = std::move(showCompleteCallback);
    showCompleteCallback = nullptr;
    DelegateExtensions::InvokeNullCheck(callback);
}

void KivoProgressionController::HideProgressionUI(TweenCompleted onHidden) {
    KivoProgressionElements* element = currentElement();
    if (!element || !visible_) return;
    if (element->showHideCanvasGroup)
        KivoCanvasGroupAlphaTweener::GetPooledTween(1, 0, element->showHideCanvasGroup, showHideDuration, 0, tweenAlpha)
            ->Start();
    // Cleared before the slide, because OnHideSlideComplete deactivates the layout only when this
    // is false, and it may run straight away if there is no target.
    visible_ = false;
    element->updatedHeightForSafeArea = false;
    element->UpdateSizesForSafeArea();
    hideCompleteCallback = std::move(onHidden);
    if (element->presentationTarget) {
        const Vector2 from{0, -element->topOffset};
        // The end point is measured from where the bar is now. At rest at y -10, with
        // showHideYOffset 120, it leaves for y 110, the point where the show slide began.
        const Vector2 to = element->presentationTarget->anchoredPosition() + Vector2{0, element->showHideYOffset};
        KivoAnchoredPositionTweener::GetPooledTween(from, to, element->presentationTarget, showHideDuration, 0,
                                                    tweenPosition,
                                                    {this, &KivoProgressionController::OnHideSlideComplete})
            ->Start();
    } else {
        OnHideSlideComplete();
    }
}

void KivoProgressionController::OnHideSlideComplete() {
    // The bar may have been shown again while the hide slide was still running. In that case
    // visible_ is true, and deactivating the node would remove a bar that is meant to stay; the
    // hide callback runs either way.
    if (!visible_) {
        titlePopupVisible = false;
        if (KivoProgressionElements* element = currentElement()) element->node().SetActive(false);
    }
    TweenCompleted callback = std::move(hideCompleteCallback);
    hideCompleteCallback = nullptr;
    DelegateExtensions::InvokeNullCheck(callback);
}

// The field answers CanTitleBeChanged, and the loop tells all layouts, so one switched in later
// has the same state.
void KivoProgressionController::SetInteractable(bool interactable) {
    isInteractable = interactable;
    ForEachLayout([&](KivoProgressionElements& e) { e.SetInteractable(interactable); });
}

void KivoProgressionController::ShowTitlesUnlocked() {
    ForEachLayout([](KivoProgressionElements& e) { e.ShowCurrentTitle(); });
}

void KivoProgressionController::BringToFront() { node().SetAsLastSibling(); }

void KivoProgressionController::ReloadView() {
    if (KivoProgressionElements* element = currentElement()) element->ReloadViewData();
}

Transform* KivoProgressionController::GetPresentationTarget() {
    KivoProgressionElements* element = currentElement();
    return element ? element->presentationTarget.get() : nullptr;
}

// ---------------------------------------------------------------- award

void KivoProgressionController::StartProgressionAnimation(Transform* origin, uint32_t amount, Action onComplete) {
    // Wraps the single origin in a list so that both overloads go through the same checks.
    StartProgressionAnimation(std::vector<Ref<Transform>>{Ref<Transform>(origin)}, amount, std::move(onComplete));
}

void KivoProgressionController::StartProgressionAnimation(const std::vector<Ref<Transform>>& origins, uint32_t amount,
                                                          Action onComplete) {
    KivoProgressionElements* element = currentElement();
    // Checked before the callback is stored, so a second award during a running animation can't
    // replace the callback of the first.
    if (!element || element->isAnimating() || origins.empty()) return;
    animationCompleteCallback = std::move(onComplete);
    element->StartProgressAnimation(origins, amount);
}

void KivoProgressionController::CancelAnimation(bool callCompletion) {
    // Goes through all layouts, not just the displayed one, since a change of layout may have left
    // an animation running elsewhere.
    ForEachLayout([](KivoProgressionElements& e) {
        if (e.isAnimating()) e.AnimationCompleted(true);
    });
    // With false the callback isn't called and stays stored;
    // CancelProgressionAnimationCompleteCallback is the way to drop it.
    if (callCompletion) {
        Action callback = std::move(animationCompleteCallback);
        animationCompleteCallback = nullptr;
        DelegateExtensions::InvokeNullCheck(callback);
    }
}

bool KivoProgressionController::IsAnimating() const {
    KivoProgressionElements* element = currentElement();
    return element && element->isAnimating();
}

void KivoProgressionController::DoUpdate(KivoTimeVals timeVals) {
    KivoProgressionElements* element = currentElement();
    if (!element || !element->isAnimating()) return;
    element->AnimationUpdate(timeVals.deltaGameTime());
    // isAnimating was true on entry, so false here means this very update finished the animation.
    // That makes the completion run once, in the same frame, and the field is emptied first so the
    // callback can start the next award.
    if (!element->isAnimating()) {
        Action callback = std::move(animationCompleteCallback);
        animationCompleteCallback = nullptr;
        DelegateExtensions::InvokeNullCheck(callback);
    }
}

void KivoProgressionController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoProgressionElements* element = GetMatchingLayout(currentLayout, true);
    // Switched before the calls below, since currentElement has to return the layout for the new
    // screen from here on.
    setCurrentlyDisplayedElement(element);
    if (element) {
        // Carries the bar's shown or hidden state over to the layout just chosen, which may have
        // been in the other state.
        element->ToggleVisibility(visible_);
        element->HandleScreenSizeChanged(currentLayout);
    }
    // Runs for the layouts out of view as well, and even when no layout matched the new size.
    ForEachLayout([](KivoProgressionElements& e) { e.UpdateProgressionAnimationsFromRotation(); });
}

// ---------------------------------------------------------------- tracker, gradient, tabs

void KivoProgressionController::UpdateDailyStreakUITracker() {
    // Checked on each full show, so the tracker follows a change in the feature's availability the
    // next time the bar slides in.
    if (KivoDailyStreakManager::IsFeatureAvailable())
        ForEachLayout([](KivoProgressionElements& e) { e.ShowDailyStreakTracker(); });
    else
        ForEachLayout([](KivoProgressionElements& e) { e.HideDailyStreakTracker(); });
}

namespace {
// Null when the layout has no streak container, no tracker inside it or no badge container in the
// tracker; the two badge methods skip such a layout.
RectTransform* TrackerBadgeContainer(const KivoProgressionElements& e) {
    if (!e.dailyStreakContainer) return nullptr;
    auto* tracker = e.dailyStreakContainer->node().GetComponentInChildren<KivoDailyStreakUITracker>(true);
    return tracker ? tracker->badgeContainer() : nullptr;
}
}  // namespace

void KivoProgressionController::AttachBadgeToUITracker() {
    // Without the feature no tracker is meant to be on show, so there is nothing to mark. Removal
    // below has the same condition.
    if (!KivoDailyStreakManager::IsFeatureAvailable()) return;
    ForEachLayout([](KivoProgressionElements& e) {
        if (RectTransform* container = TrackerBadgeContainer(e)) KivoBadge::Attach(container, true);
    });
}

void KivoProgressionController::RemoveUITrackerBadge() {
    if (!KivoDailyStreakManager::IsFeatureAvailable()) return;
    ForEachLayout([](KivoProgressionElements& e) {
        if (RectTransform* container = TrackerBadgeContainer(e)) KivoBadge::Remove(container);
    });
}

void KivoProgressionController::ShowShortenedAnimationGradient(bool animated) {
    ForEachLayout([&](KivoProgressionElements& e) { e.FadeShortenedAnimationGradient(true, animated); });
}

void KivoProgressionController::HideShortenedAnimationGradient(bool animated) {
    ForEachLayout([&](KivoProgressionElements& e) { e.FadeShortenedAnimationGradient(false, animated); });
}

// Applied to all layouts, so the tabs stay the same when the screen turns.
void KivoProgressionController::SetGenderSelectionAvailable(bool available) {
    ForEachLayout([&](KivoProgressionElements& e) { e.SetTitleGenderTabsVisible(available); });
}

// Belongs to the displayed layout, so a pointer fetched before a change of layout may refer to the
// one now out of view.
RectTransform* KivoProgressionController::GetCoinIconTransform() const {
    KivoProgressionElements* element = currentElement();
    return element ? element->GetCoinIconTransform() : nullptr;
}

// ---------------------------------------------------------------- data source

std::string KivoProgressionController::GetCurrentTitle() {
    if (KivoProgressionManager* model = Model()) return model->GetPlayerTitleWithLevel(false);
    return KivoLocalization::Get(PLACEHOLDER_TITLE);
}

uint32_t KivoProgressionController::GetXpSinceLevel() {
    // Uses the manager's delta figures, which leave out awards still queued, so the bar can show
    // the state from before the animation. Level and threshold are taken from the same state and
    // have to stay consistent with it.
    KivoProgressionManager* model = Model();
    return model ? model->GetDeltaExpSinceLevel() : PLACEHOLDER_XP_SINCE_LEVEL;
}

uint32_t KivoProgressionController::GetXpToNextLevel() {
    KivoProgressionManager* model = Model();
    // Thresholds are asked for by the level being reached: at level 4 this requests the one for
    // level 5, the experience between 4 and 5. Without a model the answer is 100, against 40
    // already gained.
    return model ? model->GetExpThresholdForLevel(model->GetDeltaCurrentLevel() + 1) : PLACEHOLDER_XP_FOR_LEVEL;
}

uint32_t KivoProgressionController::GetCurrentLevel() {
    KivoProgressionManager* model = Model();
    return model ? model->GetDeltaCurrentLevel() : PLACEHOLDER_LEVEL;
}

uint32_t KivoProgressionController::GetXpForLevel(uint32_t level) {
    KivoProgressionManager* model = Model();
    return model ? model->GetExpThresholdForLevel(level) : PLACEHOLDER_XP_FOR_LEVEL;
}

void KivoProgressionController::SetTitlePopupVisible(bool visible) {
    // A repeated call with the same state must not run the opened callback again or discard the
    // stored scroll position.
    if (titlePopupVisible == visible) return;
    titlePopupVisible = visible;
    // Opening notifies the listener; closing resets the scroll value to its initial -1, so the
    // next opening doesn't find the old position.
    if (visible)
        DelegateExtensions::InvokeNullCheck(titlePopupOpened);
    else
        titlePopupScroll = -1;
}
