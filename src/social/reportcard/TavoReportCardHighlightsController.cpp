/*
 * Shows a popup that reveals statistic cards one after another and then offers a Next button. The
 * controller gives the same statistics to every layout; an active layout plays a timed sequence,
 * an inactive one goes straight to the finished state. Both buttons of a layout lead to the
 * controller's DismissView, which runs the caller's callback once the popup is gone.
 * PopulateWithStatistics has to come before dismissal, since it stores that callback.
 */
#include "social/reportcard/TavoReportCardHighlightsController.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "social/profile/TavoPlayerProfileAudioHooks.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "social/profile/TavoProgressionBarController.h"
#include "social/reportcard/TavoReportCardStatisticDefinition.h"
#include "social/reportcard/TavoReportCardStatisticView.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/views/KivoBackgroundDimmer.h"

REFLECT(TavoReportCardHighlightsElement) {
    using E = TavoReportCardHighlightsElement;
    r.Field("timeBetweenStartSeconds", &E::timeBetweenStartSeconds);
    r.Field("timeBetweenAnimationsSeconds", &E::timeBetweenAnimationsSeconds);
    r.Field("timeBeforeStatIconAnimation", &E::timeBeforeStatIconAnimation);
    r.Field("statisticViews", &E::statisticViews);
    r.Field("tapToSkipButton", &E::tapToSkipButton);
    r.Field("nextButton", &E::nextButton);
}

REFLECT(TavoReportCardHighlightsController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    using C = TavoReportCardHighlightsController;
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("bgDim", &C::bgDim);
}

namespace {
// Layouts may lack either button, so a null reference is ignored.
void SetButtonActive(const Ref<Button>& button, bool active) {
    if (button) button->node().SetActive(active);
}
}  // namespace

// ---------------------------------------------------------------- one layout

void TavoReportCardHighlightsElement::PopulateWithStatistics(const Statistics& statistics, Action onClickCallback) {
    // Walks backwards so that erasing does not shift entries still to be visited: with views A,
    // null, C it hides C, erases the null, then hides A. AnimateStats relies on the nulls being
    // gone when it indexes the views.
    for (int i = static_cast<int>(statisticViews.size()) - 1; i >= 0; --i) {
        if (!statisticViews[size_t(i)]) {
            statisticViews.erase(statisticViews.begin() + i);
            continue;
        }
        statisticViews[size_t(i)]->node().SetActive(false);
    }
    onClick_ = std::move(onClickCallback);
    SetButtonActive(tapToSkipButton, true);
    SetButtonActive(nextButton, false);
    for (const Ref<Button>& button : {tapToSkipButton, nextButton}) {
        if (!button) continue;
        // Populating again replaces the listeners, so one press gives one click.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener({this, [this] {
                                         // Works on a copy, so the running callback stays alive
                                         // even if onClick_ is replaced during the call.
                                         Action click = onClick_;
                                         if (click) click();
                                     }});
    }
    // The smaller count keeps every later index valid in both lists: 3 views and 5 statistics
    // animate 3 cards, while 3 views and 2 statistics leave the third view hidden.
    numberAnimatingStats = static_cast<int>(std::min(statisticViews.size(), statistics.size()));
    AnimateStats(statistics);
}

void TavoReportCardHighlightsElement::AnimateStats(const Statistics& statistics) {
    // Kept as a member because the delayed reveals read it after this call has returned.
    statistics_ = statistics;
    if (sequenceWasCancelled || !isActiveAndEnabled()) {
        // The flag stays set, so populating this layout again also skips the animation.
        sequenceWasCancelled = true;
        for (int i = 0; i < numberAnimatingStats; ++i) {
            statisticViews[size_t(i)]->node().SetActive(true);
            if (statistics_[size_t(i)]) statisticViews[size_t(i)]->Populate(*statistics_[size_t(i)], true);
        }
        CleanupToEndOfAnimations();
        return;
    }
    sequence = MakeShared<KivoTweenSequenceController>();
    for (int i = 0; i < numberAnimatingStats; ++i) {
        // With a start of 0.5, a gap of 1 and an icon delay of 0.25, three cards appear at 0.5,
        // 1.5 and 2.5 and their icons play at 0.75, 1.75 and 2.75.
        const float revealAt = timeBetweenStartSeconds + timeBetweenAnimationsSeconds * float(i);
        statisticViews[size_t(i)]->node().SetActive(true);
        sequence->AddTweener(
            MakeShared<KivoGenericTweener>(revealAt, Delegate<void()>{this, [this, i] { RevealCard(i); }}));
        sequence->AddTweener(MakeShared<KivoGenericTweener>(
            revealAt + timeBeforeStatIconAnimation, Delegate<void()>{this, [this, i] {
                                                                         if (TavoReportCardStatisticView* view =
                                                                                 statisticViews.at(size_t(i)).get())
                                                                             view->PlayAnimation(view->spineShow);
                                                                     }}));
    }
    // Comes one full gap after the last icon starts; with the same numbers that is 0.25 + 0.5 + 3
    // = 3.75.
    const float cleanupAt = timeBeforeStatIconAnimation + timeBetweenStartSeconds +
                            timeBetweenAnimationsSeconds * float(numberAnimatingStats);
    sequence->AddTweener(MakeShared<KivoGenericTweener>(
        cleanupAt, Delegate<void()>{this, &TavoReportCardHighlightsElement::CleanupToEndOfAnimations}));
    sequence->StartSequence();
}

// Fills the card only at its moment of reveal and starts with the empty icon animation; the
// separate tweener plays the icon later. A missing view or statistic leaves the card as it is.
void TavoReportCardHighlightsElement::RevealCard(int index) {
    TavoReportCardStatisticView* view = statisticViews.at(size_t(index)).get();
    if (!view || size_t(index) >= statistics_.size() || !statistics_[size_t(index)]) return;
    view->Populate(*statistics_[size_t(index)], true);
    view->PlayAnimation(view->spineEmpty);
    // The second and third cards have slide-in sounds here, the first has none; after a cancel all
    // of them stay silent.
    if (!sequenceWasCancelled) {
        if (index == 1) TavoPlayerProfileManager::PlayHook(&TavoPlayerProfileAudioHooks::reportCardStatTwoSlideIn);
        if (index == 2) TavoPlayerProfileManager::PlayHook(&TavoPlayerProfileAudioHooks::reportCardStatThreeSlideIn);
    }
    view->PlayCardAnimation(view->appearAnimation());
}

// The common end state of the finished, cancelled and instant paths: cards in place, icons idle,
// Next instead of skip. It can run more than once, so it must stay repeatable.
void TavoReportCardHighlightsElement::CleanupToEndOfAnimations() {
    for (int i = 0; i < numberAnimatingStats && size_t(i) < statisticViews.size(); ++i) {
        TavoReportCardStatisticView* view = statisticViews[size_t(i)].get();
        if (!view) continue;
        view->PlayCardAnimation(view->appearAnimation(), true);
        view->PlayAnimation(view->spineIdle);
    }
    SetButtonActive(nextButton, true);
    SetButtonActive(tapToSkipButton, false);
}

void TavoReportCardHighlightsElement::CancelSequence() {
    // Set before the sequence is stopped, so that any reveal run from here on plays no sound.
    sequenceWasCancelled = true;
    // Moved into a local so the member is already empty while the sequence is being cancelled; a
    // second cancel finds nothing to stop.
    if (Shared<KivoTweenSequenceController> running = std::move(sequence)) {
        sequence = nullptr;
        running->CancelSequence(false, true, true);
    }
    if (isActiveAndEnabled()) CleanupToEndOfAnimations();
}

// ---------------------------------------------------------------- controller

void TavoReportCardHighlightsController::PopulateWithStatistics(
    const TavoReportCardHighlightsElement::Statistics& stats, Action onClickCallback) {
    // The layouts are given DismissView and not this callback, so it waits until the dismissal is
    // done.
    onDismiss = std::move(onClickCallback);
    ForEachLayout([this, &stats](TavoReportCardHighlightsElement& layout) {
        layout.PopulateWithStatistics(stats, {this, &TavoReportCardHighlightsController::DismissView});
    });
}

void TavoReportCardHighlightsController::DismissView() {
    // Every close button, the dimmer and the back key end up here; one dismissal is enough.
    if (dismissing_) return;
    // Set before any other work, so a call that arrives during the dismissal returns at once.
    dismissing_ = true;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui && ui->progressionBarController) ui->progressionBarController->SetInteractable(false);
    if (Ref<TavoPlayerProfileManager> profile = TavoPlayerProfileManager::instance())
        profile->hasSeenPlayerProfileGameHighlights = true;
    if (!ui) return;
    // Copied so that the closing steps do not depend on this controller, whose node
    // ViewWasDismissed destroys.
    Action done = onDismiss;
    auto* bar = dynamic_cast<TavoProgressionBarController*>(ui->progressionBarController.get());
    // With an avatar image on the progression bar the popup shrinks towards it; otherwise it takes
    // the plain dismissal below.
    if (Image* avatar = bar ? bar->GetAvatarImage() : nullptr) {
        ui->DismissViewWithGenieEffect(this, avatar->rectTransform(), done);
        return;
    }
    // The qualified name calls the base version directly, bypassing any override in KivoUIManager.
    ui->KivoUIManagerBase::DismissView(this, {}, [done] {
        if (done) done();
    });
}

void TavoReportCardHighlightsController::ViewWasShown() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return;
    ui->ShowProgressionUI(true);
    // Raised after it is shown, so the bar with the avatar is in front of the popup.
    if (ui->progressionBarController) ui->progressionBarController->BringToFront();
}

void TavoReportCardHighlightsController::ViewWillBeDismissed() {
    TavoPlayerProfileManager::PlayHook(&TavoPlayerProfileAudioHooks::reportCardPopupClosed);
    // Stops pending reveals before the view goes away.
    if (TavoReportCardHighlightsElement* layout = currentlyDisplayedElement()) layout->CancelSequence();
}

void TavoReportCardHighlightsController::ViewWasDismissed() {
    if (bgDim) bgDim->Clear(true);
    // The popup serves one showing; the next one needs a new instance.
    Destroy(&node());
}

bool TavoReportCardHighlightsController::HandleBackButtonPressed() {
    DismissView();
    // True even when a dismissal is already under way and the call above did nothing.
    return true;
}

KivoPresentationParams* TavoReportCardHighlightsController::GetPresentationParams() {
    auto* element = currentlyDisplayedElement();
    return element ? element->GetPresentationParams() : nullptr;
}

Transform* TavoReportCardHighlightsController::GetPresentationTarget() {
    auto* element = currentlyDisplayedElement();
    return element ? element->GetPresentationTarget() : nullptr;
}

void TavoReportCardHighlightsController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI<TavoReportCardHighlightsElement>::HandleScreenSizeChanged(currentLayout);
    // Runs after the base class has handled the new size, so the layout active by then gets the
    // finished state at once; the reveal does not start over.
    ForEachLayout([](TavoReportCardHighlightsElement& layout) { layout.CancelSequence(); });
}
