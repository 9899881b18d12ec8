/*
 * Runs the strip of promotion buttons on the results screen. The host builds one tray, and on some
 * phones a second one for landscape; it toggles both together and shows the one that suits the
 * orientation. A tray collects its ready buttons before it opens, then bounces, glides or stays
 * still as its selector decides. Impressions pass through the host's array, which lets each
 * position report once per opening. The host must be set up and then attached before it opens
 * anything.
 */
#include "connected/crosspromo/ui/KivoCrossPromoResultScreenTray.h"

#include <algorithm>
#include <cmath>

#include "analytics/KivoAnalyticsManager.h"
#include "connected/crosspromo/KivoCrossPromoManager.h"
#include "connected/crosspromo/ui/KivoCrossPromoButton.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoCrossPromoTrayScrollingResultsElement) {
    using T = KivoCrossPromoTrayScrollingResultsElement;
    r.Field("trayBackground", &T::trayBackground).Required();
    r.Field("inputBlocker", &T::inputBlocker);
    r.Field("scrollingContent", &T::scrollingContent);
    r.Field("overrideTrayWithToolbarPlacements", &T::overrideTrayWithToolbarPlacements);
    r.Field("bounceAnimationButtonCount", &T::bounceAnimationButtonCount);
}

REFLECT(KivoCrossPromoResultScreenTray) {
    using T = KivoCrossPromoResultScreenTray;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("scrollingTrayPhonePortraitPrefab", &T::scrollingTrayPhonePortraitPrefab);
    r.Field("scrollingTrayPhoneLandscapePrefab", &T::scrollingTrayPhoneLandscapePrefab);
    r.Field("scrollingTrayTabletPrefab", &T::scrollingTrayTabletPrefab);
    r.Field("bufferAboveToolbar", &T::bufferAboveToolbar);
    r.Field("startAnimDelay", &T::startAnimDelay);
    r.Field("buttonAnimHeight1", &T::buttonAnimHeight1);
    r.Field("buttonAnimHeight2", &T::buttonAnimHeight2);
    r.Field("buttonDropHeight", &T::buttonDropHeight);
    r.Field("buttonAnimUp1Duration", &T::buttonAnimUp1Duration);
    r.Field("buttonAnimUp2Duration", &T::buttonAnimUp2Duration);
    r.Field("buttonAnimDropDuration", &T::buttonAnimDropDuration);
    r.Field("buttonAnimEasing", &T::buttonAnimEasing);
    r.Field("buttonAnimInBetweenDelay", &T::buttonAnimInBetweenDelay);
    r.Field("toggleTweenSpeed", &T::toggleTweenSpeed);
    r.Field("animWeights", &T::animWeights);
}

namespace {
Ref<KivoCrossPromoResultScreenTray> ResultsHost() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Without a UI manager the result is an empty reference, which callers have to test.
    return ui ? ui->resultsScreenCrossPromoTray : Ref<KivoCrossPromoResultScreenTray>();
}

LayoutOrientations CurrentOrientation() {
    // Any value other than landscape counts as portrait.
    return KivoUIManagerBase::currentLayout().orientation == static_cast<int32_t>(LayoutOrientations::Landscape)
               ? LayoutOrientations::Landscape
               : LayoutOrientations::Portrait;
}
}  // namespace

// ---------------------------------------------------------------- the tray

ResultsTrayOpenAnimType KivoCrossPromoTrayScrollingResultsElement::DefaultSelector(
    KivoCrossPromoTrayScrollingResultsElement& tray) {
    return tray.shouldAutoScroll() ? ResultsTrayOpenAnimType::Scroll : ResultsTrayOpenAnimType::None;
}

void KivoCrossPromoTrayScrollingResultsElement::Init(Action closeAll) {
    // A tray that overrides with the toolbar placements keeps its tags as they are. For the others
    // the starts_with test leaves a tag alone that already has the prefix, so running Init again
    // does not add it twice.
    if (!overrideTrayWithToolbarPlacements) {
        trayIsForResultsScreen = true;
        // Every results tag must name the results placements, which the manager
        // tells by "result".
        for (size_t i = 0; i < crossPromoButtons.size(); ++i)
            if (Ref<KivoCrossPromoButton> b = crossPromoButtons[i];
                b && !std::string_view(b->crossPromoTag).starts_with(RESULTS_SCREEN_TAG_PREFIX))
                b->crossPromoTag = std::string(RESULTS_SCREEN_TAG_PREFIX) + b->crossPromoTag;
    }
    if (ScrollView* scroll =
            trayContentContainer ? trayContentContainer->GetComponentInChildren<ScrollView>(true) : nullptr) {
        scroll->onValueChanged.AddListener({this, &KivoCrossPromoTrayScrollingResultsElement::OnScroll});
        // A content rect assigned in the editor data wins over the scroll view's own. If neither
        // exists, the tray still opens, but without an opening animation and without impressions,
        // since both need the strip.
        if (!scrollingContent) scrollingContent = scroll->content;
    }
    // The base set-up runs last, so it meets the final tags and a known strip.
    KivoCrossPromoTray::Init(std::move(closeAll));
}

void KivoCrossPromoTrayScrollingResultsElement::OnTrayWillOpen() {
    // Rebuilt for each opening, because readiness can change in between. Positions count ready
    // buttons only: if the second of three is not ready, the third gets position 1, and that
    // number is used for its impression.
    activeCrossPromoButtons.clear();
    // Starts each opening unlocked, whatever state an earlier bounce left behind;
    // SetupBounceOpenSequence locks it again if needed.
    if (inputBlocker) inputBlocker->setEnabled(false);
    for (size_t i = 0; i < crossPromoButtons.size(); ++i) {
        Ref<KivoCrossPromoButton> b = crossPromoButtons[i];
        if (!b) continue;
        const bool ready = b->IsCrossPromoButtonReady();
        b->SetButtonVisible(ready);
        if (ready) activeCrossPromoButtons.push_back(b);
    }
    if (!scrollingContent) return;
    // Puts the strip back at its start, undoing any scrolling from the last time it was open.
    scrollingContent->setAnchoredPosition({0, 0});
    // An opening at once measures the strip in this same call, before the frame's layout pass: it
    // must already span the buttons just shown, or nothing counts as seen and the glide has no length.
    LayoutRebuilder::ForceRebuildLayoutImmediate(scrollingContent.get());
}

void KivoCrossPromoTrayScrollingResultsElement::OnTrayOpen() {
    if (!scrollingContent) return;
    // Created before the selector is asked, because the set-up methods add their tweens to this
    // member. It is dropped again when no animation is wanted.
    openTweenSequenceController = MakeShared<KivoTweenSequenceController>();
    bool animates = true;
    switch (resultsTrayOpenAnimSelector ? resultsTrayOpenAnimSelector(*this) : ResultsTrayOpenAnimType::None) {
        case ResultsTrayOpenAnimType::Bounce:
            SetupBounceOpenSequence();
            break;
        case ResultsTrayOpenAnimType::Scroll:
            SetupScrollOpenSequence();
            break;
        case ResultsTrayOpenAnimType::None:
            animates = false;
            break;
    }
    if (!animates) {
        openTweenSequenceController = nullptr;
        return;
    }
    // The local reference keeps the sequence alive while its own completion callback clears the
    // member.
    Shared<KivoTweenSequenceController> sequence = openTweenSequenceController;
    // The bounce has already stored a callback that unlocks input. It is wrapped, not replaced, or
    // the tray would stay blocked after the animation.
    KivoTweenSequenceController::SequenceCallback earlier = std::move(sequence->onSequenceCompleted);
    sequence->onSequenceCompleted = {this, [this, earlier](bool cancelled, bool undo) {
                                         openTweenSequenceController = nullptr;
                                         if (earlier) earlier(cancelled, undo);
                                     }};
    sequence->StartSequence();
}

void KivoCrossPromoTrayScrollingResultsElement::SetupScrollOpenSequence() {
    if (!openTweenSequenceController || !scrollingContent) return;
    // The glide is a quarter of the strip's width, so the width must be final by now;
    // OnTrayWillOpen forces the layout for this. A strip 800 wide starts at -200 and slides to 0
    // in one second.
    const float w = scrollingContent->rect().width;
    openTweenSequenceController->AddTweener(KivoAnchoredPositionTweener::GetPooledTween(
        {-0.25f * w, 0}, {0, 0}, scrollingContent, 1.0f, 0, KivoTweenerBase::TweenEasing::QuadOut, nullptr,
        KivoTweenerBase::PlayStyle::Once));
}

void KivoCrossPromoTrayScrollingResultsElement::SetupBounceOpenSequence() {
    if (!openTweenSequenceController) return;
    // Input is held while the buttons hop and released by the completion callback set at the end
    // of this method.
    if (inputBlocker) inputBlocker->setEnabled(true);
    Ref<KivoCrossPromoResultScreenTray> host = ResultsHost();
    if (host) {
        // Limited by the configured number and by the buttons actually shown: a setting of 5 with
        // 3 ready buttons pulses 3. The pulses share one sequence and are staggered, so a start
        // delay of 0.5 and a step of 0.1 begin them at 0.5, 0.6 and 0.7.
        const int count = std::min(bounceAnimationButtonCount, static_cast<int>(activeCrossPromoButtons.size()));
        for (int i = 0; i < count; ++i)
            if (Ref<KivoCrossPromoButton> b = activeCrossPromoButtons[static_cast<size_t>(i)])
                b->AnimateButtonPulse(*openTweenSequenceController, host->buttonAnimHeight1, host->buttonAnimHeight2,
                                      host->buttonDropHeight, host->buttonAnimUp1Duration, host->buttonAnimUp2Duration,
                                      host->buttonAnimDropDuration,
                                      host->startAnimDelay + static_cast<float>(i) * host->buttonAnimInBetweenDelay,
                                      host->buttonAnimEasing);
    }
    // Set with or without a host, because the blocker was switched on in both cases.
    openTweenSequenceController->onSequenceCompleted = {this, [this](bool, bool) {
                                                            if (inputBlocker) inputBlocker->setEnabled(false);
                                                        }};
}

void KivoCrossPromoTrayScrollingResultsElement::CancelOpenTweenSequence() {
    // The sequence is moved out of the member before it is cancelled, so callbacks that run during
    // the cancel do not work on the member, and the local keeps the object alive until the call
    // returns. With nothing running this does nothing.
    if (Shared<KivoTweenSequenceController> running = std::move(openTweenSequenceController)) running->CancelSequence();
}

void KivoCrossPromoTrayScrollingResultsElement::OnTrayClose() { CancelOpenTweenSequence(); }

void KivoCrossPromoTrayScrollingResultsElement::TriggerImpressionsOnVisibleButtons() {
    // Nothing can be reported without the host's callback, a visible tray, at least one ready
    // button and a strip to measure.
    if (!attemptPromoImpressionAction || !node().activeInHierarchy() || activeCrossPromoButtons.empty() ||
        !scrollingContent)
        return;
    // The strip moves left, to negative x, as the user scrolls forward, so the distance scrolled
    // is -x: at x = -200 the view starts 200 into the strip. Without a view rect the visible width
    // is taken as 0.
    const float x = scrollingContent->anchoredPosition().x;
    RectTransform* view = GetBlockingUIRectTransform();
    const float v = view ? view->rect().width : 0;
    const float w = scrollingContent->rect().width;
    const int n = static_cast<int>(activeCrossPromoButtons.size());
    for (int i = 0; i < n; ++i) {
        Ref<KivoCrossPromoButton> b = activeCrossPromoButtons[static_cast<size_t>(i)];
        if (!b || !KivoCrossPromoTrayScrolling::IsButtonInView(i, n, w, -x, v)) continue;
        // The position is claimed first and the impression sent only if the claim succeeds. This
        // method runs on each scroll change, and the claim keeps a button that stays in view from
        // being reported again and again.
        if (attemptPromoImpressionAction(i)) b->ImpressionAction();
    }
}

void KivoCrossPromoTrayScrollingResultsElement::OnScroll(Vector2) {
    // The same blocker is named in OnDestroyed, which has to remove it if the tray goes while the
    // hold still lasts.
    HoldFrameRateFor(frameRateLimiterTimer, COUNTDOWN_TIMER_DURATION,
                     {this, &KivoCrossPromoTrayScrollingResultsElement::CrossPromoTrayFrameRateBlocker});
    TriggerImpressionsOnVisibleButtons();
    // The strip can also be moved by code, as in the opening glide. Only a change with the pointer
    // held down on the tray is passed on as the user's own scrolling.
    if (Input::GetMouseButton(0) && IsScreenPointOnTray(Input::mousePosition()))
        DelegateExtensions::InvokeNullCheck(onUserInputScrollAction);
}

float KivoCrossPromoTrayScrollingResultsElement::GetResultsTrayHeight() const {
    if (!trayBackground) return 0;
    auto* rect = trayBackground->transformAs<RectTransform>();
    return rect ? rect->rect().height : 0;
}

void KivoCrossPromoTrayScrollingResultsElement::OnDestroyed() {
    // The sequence is cancelled first, while the strip and the input blocker that its callbacks
    // use are still there.
    CancelOpenTweenSequence();
    KivoCrossPromoTray::OnDestroyed();
    // Both the timer and the blocker refer back to this tray and must not outlive it.
    if (frameRateLimiterTimer) frameRateLimiterTimer->Stop();
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance())
        gm->RemoveFrameRateLimiterBlocker(
            {this, &KivoCrossPromoTrayScrollingResultsElement::CrossPromoTrayFrameRateBlocker});
}

// ---------------------------------------------------------------- the host

KivoCrossPromoTrayScrollingResultsElement* KivoCrossPromoResultScreenTray::MakeTray(
    const Shared<Template>& prefab, bool keepToolbarPlacements, const KivoCrossPromoTray::Action& closeAll) {
    Node* made = Instantiate(prefab, &node());
    auto* tray = made ? made->GetComponent<KivoCrossPromoTrayScrollingResultsElement>() : nullptr;
    if (!tray) {
        // A prefab without the tray component is of no use, so its node is removed instead of
        // being left under the host.
        if (made) Destroy(made);
        return nullptr;
    }
    tray->SetAttemptPromoImpressionCallback([this](int i) { return AttemptTriggerPromoImpression(i); });
    tray->SetOnUserInputScrollCallback([this] { OnUserInputScroll(); });
    // Must come before Init, which reads this choice to decide whether the tags get the results
    // prefix.
    tray->OverrideTrayWithToolbarPlacements(keepToolbarPlacements);
    tray->Init(closeAll);
    return tray;
}

void KivoCrossPromoResultScreenTray::SetupCrossPromoTray(bool keepToolbarPlacements,
                                                         KivoCrossPromoTray::Action closeAll) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Ref<KivoCrossPromoManager> manager = KivoCrossPromoManager::instance();
    const bool tablet = ui && ui->isTablet();
    const float minAspect = manager ? manager->resultsScreenTrayMinAspectRatioPhone : 1.75f;
    // Phones with too squat a screen get no tray, and the other methods then do nothing or answer
    // with defaults. At the limit of 1.75, a ratio of 1.5 is refused and 1.78 passes. Tablets skip
    // the test.
    if (!tablet && KivoUtil::GetScreenAspectRatio() < minAspect) return;
    const Shared<Template>& prefab = tablet ? scrollingTrayTabletPrefab : scrollingTrayPhonePortraitPrefab;
    // A tray that exists is kept, so a second call builds nothing new, and a changed
    // keepToolbarPlacements or closeAll no longer reaches it.
    if (!crossPromoTray && prefab) {
        crossPromoTray =
            Ref<KivoCrossPromoTrayScrollingResultsElement>(MakeTray(prefab, keepToolbarPlacements, closeAll));
        isTrayInstantiated = static_cast<bool>(crossPromoTray);
    }
    // The landscape tray is an addition for phones and needs the manager's flag. The portrait one
    // is built as well, because readiness and the open state are read from it alone.
    if (!tablet && manager && manager->useAlternateResultScreenUIForCrossPromoTray &&
        !optionalLandscapeCrossPromoTray && scrollingTrayPhoneLandscapePrefab)
        optionalLandscapeCrossPromoTray = Ref<KivoCrossPromoTrayScrollingResultsElement>(
            MakeTray(scrollingTrayPhoneLandscapePrefab, keepToolbarPlacements, closeAll));
    // New trays start hidden; they appear through OpenCrossPromoTray once the host is attached.
    UpdateCrossPromoTrayVisibility(false);
}

void KivoCrossPromoResultScreenTray::SetTrayShown(KivoCrossPromoTrayScrollingResultsElement* tray, bool shown) {
    if (tray) tray->node().SetActive(shown);
}

void KivoCrossPromoResultScreenTray::UpdateCrossPromoTrayVisibility(bool show) {
    if (trayIsAttached_ && show) {
        OpenCrossPromoTray(false);
        return;
    }
    // Hiding only switches the nodes off and does not toggle the trays, so this is not the same as
    // closing them.
    SetTrayShown(crossPromoTray.get(), false);
    SetTrayShown(optionalLandscapeCrossPromoTray.get(), false);
}

void KivoCrossPromoResultScreenTray::SetAutoScrolling(bool value) {
    if (crossPromoTray) crossPromoTray->SetAutoScrolling(value);
    if (optionalLandscapeCrossPromoTray) optionalLandscapeCrossPromoTray->SetAutoScrolling(value);
}

void KivoCrossPromoResultScreenTray::SetTrayOpenAnimTypeSelector(ResultsTrayOpenAnimTypeSelector selector) {
    // The selector goes to the trays that exist now, so this has to follow SetupCrossPromoTray;
    // the host keeps no copy for a tray built later.
    if (crossPromoTray) crossPromoTray->resultsTrayOpenAnimSelector = selector;
    if (optionalLandscapeCrossPromoTray) optionalLandscapeCrossPromoTray->resultsTrayOpenAnimSelector = selector;
}

void KivoCrossPromoResultScreenTray::AttachCrossPromoTray() {
    if (!crossPromoTray) return;
    // OpenCrossPromoTray and the positioning by toolbar check this flag and do nothing until it is
    // set.
    trayIsAttached_ = true;
    node().SetAsLastSibling();
}

void KivoCrossPromoResultScreenTray::DetachCrossPromoTray() {
    if (!crossPromoTray) return;
    // Closed without animation, so both trays are hidden by the time this returns.
    CloseCrossPromoTray(false);
    trayIsAttached_ = false;
}

void KivoCrossPromoResultScreenTray::CloseCrossPromoTray(bool animate) {
    for (KivoCrossPromoTrayScrollingResultsElement* tray :
         {crossPromoTray.get(), optionalLandscapeCrossPromoTray.get()}) {
        if (!tray) continue;
        // A tray already shut, or on its way, is left alone: toggling it would
        // reopen it.
        if (!tray->IsTrayClosed()) tray->ToggleCrossPromoTray(animate ? toggleTweenSpeed : 0);
        // An animated close has to leave the node on, or its movement would not be seen.
        if (!animate) SetTrayShown(tray, false);
    }
}

bool KivoCrossPromoResultScreenTray::IsResultScreenTrayReady() {
    return crossPromoTray && crossPromoTray->IsCrossPromoTrayReady();
}

bool KivoCrossPromoResultScreenTray::ScreenIsLandscapeWithOptionalTrayReady() const {
    return optionalLandscapeCrossPromoTray && CurrentOrientation() == LayoutOrientations::Landscape;
}

KivoCrossPromoTrayScrollingResultsElement* KivoCrossPromoResultScreenTray::VisibleTray() const {
    // The result can be null when no tray was built, so callers test it.
    if (ScreenIsLandscapeWithOptionalTrayReady()) return optionalLandscapeCrossPromoTray.get();
    return crossPromoTray.get();
}

void KivoCrossPromoResultScreenTray::OpenCrossPromoTray(bool animate) {
    // Readiness and the open state are judged by the main tray even when the landscape one is on
    // screen, which works because both are toggled together.
    if (!crossPromoTray || !crossPromoTray->IsCrossPromoTrayReady() || !trayIsAttached_) return;
    // A call while the tray is open or moving skips the toggle, which would close it, and only
    // refreshes which tray is shown.
    if (!crossPromoTray->opened && !crossPromoTray->tweening) {
        // Reset before the toggle, so that the impressions and the scroll event of this opening
        // are not held back by the marks of the last one.
        promoImpressionArray.fill(false);
        hasSentScrollAnalyticsEvent = false;
        if (Ref<KivoCrossPromoManager> manager = KivoCrossPromoManager::instance()) manager->OnTrayWillOpen(true);
        const float duration = animate ? toggleTweenSpeed : 0;
        crossPromoTray->ToggleCrossPromoTray(duration);
        // The tray that stays hidden is opened too, so a turn of the device only needs the two
        // nodes swapped.
        if (optionalLandscapeCrossPromoTray) optionalLandscapeCrossPromoTray->ToggleCrossPromoTray(duration);
    }
    const bool landscape = ScreenIsLandscapeWithOptionalTrayReady();
    SetTrayShown(optionalLandscapeCrossPromoTray.get(), landscape);
    SetTrayShown(crossPromoTray.get(), !landscape);
}

void KivoCrossPromoResultScreenTray::UpdateTrayOpenedPosition(bool aboveToolbar) {
    if (!crossPromoTray || !trayIsAttached_) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoToolbarController* toolbar = ui ? ui->toolBar.get() : nullptr;
    // Stays 0 without a toolbar. Above the toolbar, a height of 120 and a buffer of 10 give 130;
    // otherwise the toolbar's offset for the orientation is used alone.
    float y = 0;
    if (toolbar)
        y = aboveToolbar ? toolbar->GetHeightForLayout(KivoUIManagerBase::currentLayout()) + bufferAboveToolbar
                         : toolbar->GetOffsetForOrientation(CurrentOrientation());
    UpdateTrayOpenedPosition(0, y);
}

void KivoCrossPromoResultScreenTray::UpdateTrayOpenedPosition(float x, float y) {
    // Only the tray for the present orientation is moved, so the position has to be set again
    // after a turn.
    if (KivoCrossPromoTrayScrollingResultsElement* tray = VisibleTray()) tray->SetTrayOpenPosition({x, y});
}

float KivoCrossPromoResultScreenTray::GetResultsTrayHeight(bool includeToolbarOffset) const {
    if (!crossPromoTray) return 0;
    KivoCrossPromoTrayScrollingResultsElement* tray = VisibleTray();
    // This is the height of the background, not of the buttons, and 0 when the tray has no
    // background.
    float height = tray ? tray->GetResultsTrayHeight() : 0;
    if (includeToolbarOffset)
        if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->toolBar)
            height += ui->toolBar->GetOffsetForOrientation(CurrentOrientation());
    return height;
}

bool KivoCrossPromoResultScreenTray::AttemptTriggerPromoImpression(int position) {
    // Positions beyond the array are refused, so buttons that far along the strip report no
    // impression.
    if (position < 0 || position >= IMPRESSION_POSITIONS) return false;
    // A reference into the array, so the assignment below marks the position itself. The first
    // call for a position returns true, and later ones false until OpenCrossPromoTray clears the
    // marks.
    bool& reported = promoImpressionArray[static_cast<size_t>(position)];
    if (reported) return false;
    reported = true;
    return true;
}

bool KivoCrossPromoResultScreenTray::TrayIsOpen() const { return crossPromoTray && crossPromoTray->IsTrayOpen(); }

void KivoCrossPromoResultScreenTray::OnUserInputScroll() {
    // One event per opening at most, however long the user scrolls; OpenCrossPromoTray clears the
    // flag.
    if (!shouldSendScrollAnalyticsEvent || hasSentScrollAnalyticsEvent) return;
    hasSentScrollAnalyticsEvent = true;
    KivoAnalyticsManager::LogEvent(5, "TrayScroll");
}

bool KivoCrossPromoResultScreenTray::AreAnimWeightsValid(const std::vector<float>& weights) {
    if (static_cast<int>(weights.size()) != NUM_COMBINED_ANIM_WEIGHTS) return false;
    float sum = 0;
    for (float w : weights) sum += w;
    // Leaves room for rounding: three weights of 33.3 add up to 99.9 and pass, while a sum of 99
    // is refused because the difference must be below 1.
    return std::fabs(sum - 100.0f) < 1.0f;
}

int KivoCrossPromoResultScreenTray::GetResultsTrayOpenAnimationType(int seed) const {
    // Weights of the wrong number or sum switch the animation off instead of giving a skewed
    // choice.
    if (!AreAnimWeightsValid(animWeights)) return static_cast<int>(ResultsTrayOpenAnimType::None);
    // The same seed gives the same draw, so the choice can be repeated. Going through uint32_t
    // keeps a negative seed from being sign-extended: -1 becomes 4294967295.
    Random random(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
    const double r = 100.0 * random.NextDouble();
    // The weights are laid end to end from 0 to 100, and the draw picks the stretch it falls in.
    // With 20, 30 and 50, a draw of 10 gives None, 35 gives Scroll since 15 is below 30, and 70
    // gives Bounce. The last weight is only used in the validity test.
    if (animWeights[0] > r) return static_cast<int>(ResultsTrayOpenAnimType::None);
    if (r - animWeights[0] < animWeights[1]) return static_cast<int>(ResultsTrayOpenAnimType::Scroll);
    return static_cast<int>(ResultsTrayOpenAnimType::Bounce);
}

std::string KivoCrossPromoResultScreenTray::GetTrayOpenImpressionAnimationType() {
    KivoCrossPromoTrayScrollingResultsElement* tray = VisibleTray();
    if (!tray || !tray->resultsTrayOpenAnimSelector) return std::string(EnumName(ResultsTrayOpenAnimType::None));
    // The selector is asked again here, not remembered from the opening, so it must give the same
    // answer each time for the reported name to match the animation played.
    return std::string(EnumName(tray->resultsTrayOpenAnimSelector(*tray)));
}

void KivoCrossPromoResultScreenTray::DoUpdate(KivoTimeVals timeVals) {
    if (crossPromoTray) crossPromoTray->DoUpdate(timeVals);
}
