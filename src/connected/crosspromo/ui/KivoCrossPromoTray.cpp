/*
 * Slides promotion trays between a closed and an opened position, optionally fading them, and
 * reports impressions for what they show. A toggle starts a tween or jumps straight to the end,
 * and both ways finish in TweenFinished, which flips the state and calls the open or close hooks.
 * The scrolling tray builds on those hooks: it picks its buttons and pips before opening, glides
 * its content once after opening, and reports buttons as they come into view. Init has to run
 * first, since it brings a new tray to its shut state and finds the scroll view.
 */
#include "connected/crosspromo/ui/KivoCrossPromoTray.h"

#include <algorithm>

#include "analytics/KivoAnalyticsManager.h"
#include "connected/crosspromo/KivoCrossPromoManager.h"
#include "connected/crosspromo/ui/KivoCrossPromoButton.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoVector3Tweener.h"

REFLECT(KivoCrossPromoTray) {
    using T = KivoCrossPromoTray;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    // Order matters here: the scrolling tray caps what it shows by index in this list, and
    // GetTrayImageIconSize measures the first entry.
    r.Field("crossPromoButtons", &T::crossPromoButtons);
    r.Field("closedPosition", &T::closedPosition);
    r.Field("openedPosition", &T::openedPosition);
    r.Field("fadeInAndOut", &T::fadeInAndOut);
    r.Field("trayContentContainer", &T::trayContentContainer).Required();
    r.Field("trayContentRect", &T::trayContentRect).Required();
}

REFLECT(KivoCrossPromoTrayScrolling) {
    using T = KivoCrossPromoTrayScrolling;
    r.Field("pipParent", &T::pipParent);
    r.Field("pipOnColor", &T::pipOnColor);
    r.Field("pipOffColor", &T::pipOffColor);
    // Init replaces this with the scroll view's own content when it finds a scroll view.
    r.Field("scrollingContent", &T::scrollingContent);
}

namespace {
void LogTrayScroll() { KivoAnalyticsManager::LogEvent(5, "TrayScroll"); }
}  // namespace

// ---------------------------------------------------------------- tray

RectTransform* KivoCrossPromoTray::ownRect() const { return node().transformAs<RectTransform>(); }

void KivoCrossPromoTray::Init(Action closeAll) {
    forceAllCrossPromoTraysClosed = std::move(closeAll);
    // A new tray counts as open, so this first toggle shuts it at once.
    ToggleCrossPromoTray(0);
    // Entries may be null, so this loop and the others over the buttons test each one before use.
    for (size_t i = 0; i < crossPromoButtons.size(); ++i)
        if (Ref<KivoCrossPromoButton> b = crossPromoButtons[i]) b->Init();
}

void KivoCrossPromoTray::SetupCrossPromoButtons() {
    for (size_t i = 0; i < crossPromoButtons.size(); ++i)
        if (Ref<KivoCrossPromoButton> b = crossPromoButtons[i]) b->SetupCrossPromoButton();
}

// Sends the tray to the other side. Until TweenFinished flips it, opened still holds the side
// being left, so below "opened" selects the closed position and an alpha of 0.
void KivoCrossPromoTray::ToggleCrossPromoTray(float duration) {
    if (!node().activeSelf()) node().SetActive(true);
    // Only a tray at rest and shut gets here. The content is activated first, so that
    // OnTrayWillOpen works on active nodes.
    if (!opened && !tweening) {
        if (trayContentContainer) trayContentContainer->SetActive(true);
        OnTrayWillOpen();
    }
    if (tweening) {
        // Stopped where it stands, without its completion: the new slide starts
        // from here.
        if (Shared<KivoTweenerBase> running = std::move(trayTweener)) running->Remove(false, false);
        if (Shared<KivoTweenerBase> fade = std::move(fadeTweener_)) fade->Remove(false, false);
        // Pretends the interrupted slide had arrived, so the new one heads back. Example: a shut
        // tray is opening (opened false) and is toggled halfway; opened becomes true, the target
        // becomes closedPosition, and TweenFinished then flips it to false and runs OnTrayClose.
        opened = !opened;
    }
    // The slide starts from the present position, but a reversed one still takes the full
    // duration. Depth (z) is kept as it is.
    const Vector3 from = transform().localPosition();
    const Vector2 to2 = opened ? closedPosition : openedPosition;
    if (duration <= 0) {
        // An instant toggle is over before the call returns.
        transform().setLocalPosition(Vector3(to2.x, to2.y, from.z));
        if (fadeInAndOut)
            if (auto* group = node().GetComponent<CanvasGroup>()) group->setAlpha(opened ? 0.0f : 1.0f);
        tweening = true;
        TweenFinished();
        return;
    }
    auto tween = KivoPositionTweener::GetPooledTween(from, Vector3(to2.x, to2.y, from.z), Ref<Transform>(&transform()),
                                                     false, duration, 0, KivoTweenerBase::TweenEasing::QuadOut,
                                                     {this, &KivoCrossPromoTray::TweenFinished},
                                                     KivoTweenerBase::PlayStyle::Once);
    trayTweener = tween;
    if (fadeInAndOut)
        if (auto* group = node().GetComponent<CanvasGroup>()) {
            // The fade has no completion callback: the position tween alone ends the toggle, and
            // both run for the same duration.
            fadeTweener_ = KivoCanvasGroupAlphaTweener::GetPooledTween(
                group->alpha(), opened ? 0.0f : 1.0f, Ref<CanvasGroup>(group), duration, 0,
                KivoTweenerBase::TweenEasing::IOSEaseInOut, nullptr, KivoTweenerBase::PlayStyle::Once);
            fadeTweener_->Start();
        }
    // Set before Start, so a toggle arriving from here on is treated as a reversal.
    tweening = true;
    tween->Start();
}

// Both flags are settled before any hook runs, so the hooks see the tray in its new state at rest.
void KivoCrossPromoTray::TweenFinished() {
    trayTweener = nullptr;
    fadeTweener_ = nullptr;
    tweening = false;
    opened = !opened;
    if (!opened) {
        // The content is hidden before OnTrayClose. The scrolling tray depends on this order:
        // ending its glide there finds the content inactive and reports no impressions.
        if (trayContentContainer) trayContentContainer->SetActive(false);
        OnTrayClose();
    } else if (node().activeInHierarchy()) {
        // Skipped, together with OnTrayOpen, when a parent node is inactive: the tray then counts
        // as open but nobody can see it. On the scrolling tray's first opening with pips, the
        // button part of this call returns early, and the glide started by OnTrayOpen reports
        // instead.
        TriggerImpressionsForTrayButtons();
        OnTrayOpen();
    }
}

void KivoCrossPromoTray::TriggerImpressionsForTrayButtons() {
    if (Ref<KivoCrossPromoManager> manager = KivoCrossPromoManager::instance()) {
        if (trayIsForResultsScreen)
            manager->ResultsTrayOpenImpression();
        else
            manager->TrayOpenImpression();
    }
    // Runs with or without a manager, which is needed only for the impression of the tray as a
    // whole.
    TriggerImpressionsOnVisibleButtons();
}

// This version reports every button on each call, with no check of visibility or repeats. The
// scrolling tray overrides it with both.
void KivoCrossPromoTray::TriggerImpressionsOnVisibleButtons() {
    for (size_t i = 0; i < crossPromoButtons.size(); ++i)
        if (Ref<KivoCrossPromoButton> b = crossPromoButtons[i]) b->ImpressionAction();
}

void KivoCrossPromoTray::OnTrayWillOpen() {
    // A tag can lose its promotion without any event: such a button must not open
    // with a released picture.
    for (size_t i = 0; i < crossPromoButtons.size(); ++i)
        if (Ref<KivoCrossPromoButton> b = crossPromoButtons[i]; b && !b->IsCrossPromoButtonReady())
            b->SetButtonVisible(false);
}

void KivoCrossPromoTray::ForceCrossPromoTrayClosed() {
    // Toggling a tray that is already on its way shut would send it back open.
    if (!IsTrayClosed()) ToggleCrossPromoTray(DEFAULT_TOGGLE_DURATION);
}

bool KivoCrossPromoTray::IsCrossPromoTrayReady() {
    for (size_t i = 0; i < crossPromoButtons.size(); ++i)
        if (Ref<KivoCrossPromoButton> b = crossPromoButtons[i]; b && b->IsCrossPromoButtonReady()) return true;
    return false;
}

// Without a UI manager the rectangle does the test itself, with no camera passed.
bool KivoCrossPromoTray::IsScreenPointOnTray(Vector2 screenPoint) {
    if (!IsTrayOpen() || !trayContentRect) return false;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui ? ui->IsPointInRectTransform(screenPoint, *trayContentRect)
              : trayContentRect->ContainsScreenPoint(screenPoint, nullptr);
}

void KivoCrossPromoTray::DoUpdate(KivoTimeVals) {
    // Clicks are ignored while the tray slides, so a release during the opening slide cannot close
    // it again.
    if (!opened || tweening) return;
    if (Input::GetMouseButtonDown(0) && IsScreenPointOnTray(Input::mousePosition())) startedTouchInTray = true;
    if (Input::GetMouseButtonUp(0)) {
        // Closes only when both press and release fall outside. Pressing on the tray and dragging
        // off it keeps it open, as does pressing outside and releasing on it.
        if (!IsScreenPointOnTray(Input::mousePosition()) && !startedTouchInTray)
            if (Action closeAll = forceAllCrossPromoTraysClosed) closeAll();
        startedTouchInTray = false;
    }
}

// The position is given in anchored coordinates while the slide works in local ones. Setting it on
// the rectangle and reading back the local position converts it; a tray at rest and shut is then
// put back in its closed place, and an open one stays at the new spot.
void KivoCrossPromoTray::SetTrayOpenPosition(Vector2 position) {
    RectTransform* rect = ownRect();
    if (!rect) return;
    rect->setAnchoredPosition(position);
    const Vector3 local = rect->localPosition();
    openedPosition = {local.x, local.y};
    if (!opened && !tweening) rect->setLocalPosition(Vector3(closedPosition.x, closedPosition.y, local.z));
}

RectTransform* KivoCrossPromoTray::GetBlockingUIRectTransform() {
    return trayContentContainer ? trayContentContainer->transformAs<RectTransform>() : nullptr;
}

// The first button stands for all of them; an empty list or a null first entry gives a default
// size.
Vector2 KivoCrossPromoTray::GetTrayImageIconSize() const {
    if (crossPromoButtons.empty() || !crossPromoButtons.front()) return {};
    return crossPromoButtons.front()->GetCrossPromoImageSize();
}

// Holds off the frame rate limiter until seconds have passed since the latest call. With 0.2,
// calls at 0 s and 0.1 s keep the blocker until about 0.3 s, because the second call only resets
// the running timer.
void KivoCrossPromoTray::HoldFrameRateFor(Shared<KivoCountdownTimer>& timer, float seconds, Delegate<bool()> blocker) {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    if (gm) {
        // Removing before adding keeps a single registration however often scrolling calls this.
        gm->RemoveFrameRateLimiterBlocker(blocker);
        gm->AddFrameRateLimiterBlocker(blocker);
    }
    if (timer && timer->currentState() == KivoTimerBase::States::Running) {
        timer->SetTime(seconds);
        return;
    }
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    if (!timers) return;
    // The timer is written through the reference, so the caller's next call finds it running and
    // extends it. The callback looks the game manager up again, as it may be gone by then.
    timer = timers->StartCountdownTimer(seconds, {this, [blocker](KivoTimerBase&) {
                                                      if (Ref<KivoGameManagerBase> g = KivoGameManagerBase::instance())
                                                          g->RemoveFrameRateLimiterBlocker(blocker);
                                                  }});
}

void KivoCrossPromoTray::OnDestroyed() {
    // Removed without completion, so TweenFinished and its hooks do not run on a tray being
    // destroyed.
    if (Shared<KivoTweenerBase> running = std::move(trayTweener)) running->Remove(false, false);
    if (Shared<KivoTweenerBase> fade = std::move(fadeTweener_)) fade->Remove(false, false);
}

// ---------------------------------------------------------------- scrolling
// tray

void KivoCrossPromoTrayScrolling::Init(Action closeAll) {
    // Shuts the tray, which already calls this class's OnTrayClose. No glide exists yet, so that
    // call does nothing.
    KivoCrossPromoTray::Init(std::move(closeAll));
    pips.clear();
    if (pipParent)
        pipParent->ForEachChild([this](Node& child) {
            if (auto* pip = child.GetComponent<Image>()) pips.emplace_back(pip);
        });
    // The full set is kept here, while pips holds only those shown for the current opening.
    allPips_ = pips;
    SetActivePip(0);
    // The base Init has just deactivated this container, so the lookup has to work on an inactive
    // node.
    ScrollView* scroll =
        trayContentContainer ? trayContentContainer->GetComponentInChildren<ScrollView>(true) : nullptr;
    if (scroll) {
        scroll->onValueChanged.AddListener({this, &KivoCrossPromoTrayScrolling::OnScroll});
        scrollingContent = scroll->content;
    }
    if (scrollingContent) scrollingContent->setAnchoredPosition({0, 0});
}

// An index that matches no pip turns them all off.
void KivoCrossPromoTrayScrolling::SetActivePip(int index) {
    for (size_t i = 0; i < pips.size(); ++i)
        if (pips[i]) pips[i]->setColor(static_cast<int>(i) == index ? pipOnColor : pipOffColor);
}

// Up to 5 buttons give no pips, 6 to 9 give two, and 10 or more give three. Zero also tells
// OnTrayWillOpen to skip the glide.
int KivoCrossPromoTrayScrolling::PipCountForButtons(int buttonCount) {
    if (buttonCount > 9) return 3;
    if (buttonCount >= 6) return 2;
    return 0;
}

// Splits 0 to 1 into equal parts. With 3 pips, x = 0.5 fails against 0.33 and passes against 0.67,
// giving index 1. Values below 0 give the first pip, and 1 or more the last. A count of 0 would
// give -1, so callers check for pips first.
int KivoCrossPromoTrayScrolling::PipIndexForPosition(float x, int pipCount) {
    for (int i = 1; i <= pipCount; ++i)
        if (x < static_cast<float>(i) / static_cast<float>(pipCount)) return i - 1;
    return pipCount - 1;
}

// Treats the content as count equal slots and tests a point three quarters across the button's
// slot. With 10 buttons on a width of 1000 and a view from 0 to 400, button 3 lies at 375 and is
// in view, while button 4 at 475 is not. A point exactly on an edge is out.
bool KivoCrossPromoTrayScrolling::IsButtonInView(int index, int count, float contentWidth, float viewLeft,
                                                 float viewWidth) {
    if (count <= 0) return false;
    const float at = (static_cast<float>(index) + 0.75f) / static_cast<float>(count) * contentWidth;
    return at > viewLeft && at < viewLeft + viewWidth;
}

void KivoCrossPromoTrayScrolling::OnTrayWillOpen() {
    Ref<KivoCrossPromoManager> manager = KivoCrossPromoManager::instance();
    if (manager && manager->ShouldTrayResetScrollPositionOnOpen(false)) {
        // Half the width is the offset at which TriggerImpressionsOnVisibleButtons computes a left
        // edge of 0, the start of the row.
        if (scrollingContent) scrollingContent->setAnchoredPosition({scrollingContent->rect().width * 0.5f, 0});
        hasSetUpPips = false;
    }
    // Lets every button report once more during this opening.
    seenCrossPromoButtons.clear();
    // The choice is made again at every opening: a reassignment of the tags can give a button its
    // promotion, take it away, or show a button past the cap, all without a reset. Made from the same
    // promotions it comes out the same.
    activeCrossPromoButtons = crossPromoButtons;
    // The cap applies to the index in the full list, so an unready button uses up its place. With
    // a limit of 6 and button 2 unready, buttons 0, 1, 3, 4 and 5 are shown and button 6 does not
    // step in. Without a manager the minimum applies.
    const int limit = std::max(MIN_SHOWN_BUTTONS, manager ? manager->numHighPriorityPromos : 0);
    std::vector<Ref<KivoCrossPromoButton>> shown;
    for (size_t i = 0; i < activeCrossPromoButtons.size(); ++i) {
        Ref<KivoCrossPromoButton> b = activeCrossPromoButtons[i];
        if (!b) continue;
        const bool show = static_cast<int>(i) < limit && b->IsCrossPromoButtonReady();
        b->SetButtonVisible(show);
        if (show) shown.push_back(b);
    }
    activeCrossPromoButtons = std::move(shown);
    const int pipCount = PipCountForButtons(static_cast<int>(activeCrossPromoButtons.size()));
    // Too few buttons for pips means no glide. The flag must still be set, because
    // TriggerImpressionsOnVisibleButtons reports nothing until it is true.
    if (pipCount == 0) hasAutoScrolled = true;
    // Chosen from every pip there is: a later choice may need pips that an earlier one hid.
    std::vector<Ref<Image>> visible;
    for (size_t i = 0; i < allPips_.size(); ++i) {
        if (!allPips_[i]) continue;
        const bool show = static_cast<int>(i) < pipCount;
        allPips_[i]->node().SetActive(show);
        if (show) visible.push_back(allPips_[i]);
    }
    // OnScroll takes its pip count from this list, so the highlight follows the pips actually
    // shown, even if the tray has fewer than pipCount.
    pips = std::move(visible);
    hasSetUpPips = true;
}

void KivoCrossPromoTrayScrolling::OnTrayOpen() {
    // Allows one scroll event for this opening.
    hasSentAnalyticsEvent = false;
    if (!scrollingContent || hasAutoScrolled) return;
    const float halfWidth = scrollingContent->rect().width * 0.5f;
    autoscrollTweener = KivoPositionTweener::GetPooledTween(
        Vector3(0, 0, 0), Vector3(halfWidth, 0, 0), Ref<Transform>(scrollingContent.get()), false, 1.0f, 0,
        KivoTweenerBase::TweenEasing::QuadOut,
        {this,
         [this] {
             // Has to come before the report below, which returns early while this is false. It
             // also keeps later openings from gliding again.
             hasAutoScrolled = true;
             autoscrollTweener = nullptr;
             // The glide moved the content: what it brought into view is seen, unless closing the
             // tray cut it short out of sight.
             if (trayContentContainer && trayContentContainer->activeInHierarchy())
                 TriggerImpressionsOnVisibleButtons();
         }},
        KivoTweenerBase::PlayStyle::Once);
    autoscrollTweener->Start();
}

// Ends the glide through its completion. The local copy keeps the tween alive during the call,
// since that completion clears autoscrollTweener.
void KivoCrossPromoTrayScrolling::KillAutoScroll() {
    if (Shared<KivoPositionTweener> running = autoscrollTweener; running && running->tweenRunning())
        running->EndTween(true, true);
}

void KivoCrossPromoTrayScrolling::OnTrayClose() { KillAutoScroll(); }

void KivoCrossPromoTrayScrolling::PressedOnTray() {
    KillAutoScroll();
    if (hasSentAnalyticsEvent) return;
    hasSentAnalyticsEvent = true;
    LogTrayScroll();
}

void KivoCrossPromoTrayScrolling::OnScroll(Vector2 position) {
    HoldFrameRateFor(frameRateLimiterTimer, COUNTDOWN_TIMER_DURATION,
                     {this, &KivoCrossPromoTrayScrolling::CrossPromoTrayFrameRateBlocker});
    if (!pips.empty()) SetActivePip(PipIndexForPosition(position.x, static_cast<int>(pips.size())));
    // The content can also move without a finger, as in the glide, so only movement with the
    // button held over the tray counts as the user's. Ending the glide here also sets
    // hasAutoScrolled, which opens the way for the report that follows.
    if (Input::GetMouseButton(0) && IsScreenPointOnTray(Input::mousePosition())) PressedOnTray();
    TriggerImpressionsOnVisibleButtons();
}

void KivoCrossPromoTrayScrolling::TriggerImpressionsOnVisibleButtons() {
    // Buttons that pass by during the glide are not reported at that moment; its completion
    // reports what is in view at the end.
    if (!hasAutoScrolled || !scrollingContent) return;
    const float w = scrollingContent->rect().width;
    // Turns the content's offset into the left edge of the view. With a width of 1200, an offset
    // of 0 puts the edge at 600, the middle, and an offset of 600 puts it at 0.
    const float viewLeft = w * 0.5f - scrollingContent->anchoredPosition().x;
    RectTransform* view = GetBlockingUIRectTransform();
    // Without a container the view has no width, so no button counts as in view.
    const float v = view ? view->rect().width : 0;
    // Counts and indexes only the shown buttons, so the slots in IsButtonInView match the row as
    // it is laid out without the hidden ones.
    const int n = static_cast<int>(activeCrossPromoButtons.size());
    for (int i = 0; i < n; ++i) {
        Ref<KivoCrossPromoButton> b = activeCrossPromoButtons[static_cast<size_t>(i)];
        if (!b || !IsButtonInView(i, n, w, viewLeft, v)) continue;
        if (std::find(seenCrossPromoButtons.begin(), seenCrossPromoButtons.end(), b) != seenCrossPromoButtons.end())
            continue;
        // Recorded before reporting, so the button is already known as seen if the report leads
        // back here.
        seenCrossPromoButtons.push_back(b);
        b->ImpressionAction();
    }
}

void KivoCrossPromoTrayScrolling::OnDestroyed() {
    KivoCrossPromoTray::OnDestroyed();
    if (frameRateLimiterTimer) frameRateLimiterTimer->Stop();
    // Needed as well as stopping the timer, whose completion would otherwise remove the blocker:
    // the game manager must not keep a delegate bound to a destroyed tray. Removal relies on a
    // delegate built from the same object and method matching the registered one.
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance())
        gm->RemoveFrameRateLimiterBlocker({this, &KivoCrossPromoTrayScrolling::CrossPromoTrayFrameRateBlocker});
}
