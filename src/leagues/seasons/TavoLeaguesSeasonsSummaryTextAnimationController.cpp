/*
 * Runs a popup that names the month just completed and closes by a tap or by a timer. The
 * controller gives every layout the text and the completion, then starts a timer on the displayed
 * layout alone, as long as that layout's clip. A tap and the timer's end lead to the same
 * completion, so whichever comes first has to put the other out of play. Dismissal cancels the
 * timer first, then clears the dimmer and destroys the node.
 */
#include "leagues/seasons/TavoLeaguesSeasonsSummaryTextAnimationController.h"

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

REFLECT(TavoLeaguesSeasonsSummaryTextAnimationElement) {
    using E = TavoLeaguesSeasonsSummaryTextAnimationElement;
    r.OwnNode(false);
    // The registered name and the member can differ, as here and with "dimmer" and "onlyDimTablet"
    // below. A change to the string changes the name the field is known by, while a change to the
    // member alone does not.
    r.Field("layoutType", &E::_layoutType);
    r.Field("presentationParams", &E::presentationParams);
    r.Field("presentationTarget", &E::presentationTarget);
    r.Field("backgroundButton", &E::backgroundButton);
    r.Field("popupText", &E::popupText);
    r.Field("monthCompletedAnimation", &E::monthCompletedAnimation);
    r.Op("HandleBackgroundButtonClicked", &E::HandleBackgroundButtonClicked);
}

REFLECT(TavoLeaguesSeasonsSummaryTextAnimationController) {
    using C = TavoLeaguesSeasonsSummaryTextAnimationController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("bgDim", &C::bgDim);
    r.Field("dimmer", &C::dimmerValue);
    r.Field("onlyDimTablet", &C::onlyDimTabletValue);
    r.Field("clickingDimmerDismissesView", &C::clickingDimmerDismissesViewValue);
}

// ---------------------------------------------------------------- layout

void TavoLeaguesSeasonsSummaryTextAnimationElement::Init(const DateTime& completedSeasonDate, Action onCompletion) {
    // Kept for the tap; the timer gets its own copy in SetupAutoClosePopupTween and does not read
    // this field.
    onTap_ = std::move(onCompletion);
    if (popupText)
        popupText->setText(KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_MONTH_COMPLETED"),
                                                 KivoLocalization::GetMonthName(completedSeasonDate.month(), true)));
}

void TavoLeaguesSeasonsSummaryTextAnimationElement::SetupAutoClosePopupTween(Action onCompletion) {
    // Ends an earlier timer first, so a second setup cannot leave two timers that both run a
    // completion.
    CancelAutoClosePopupTweener();
    // Only the clip's length is used here, as the waiting time. Without a clip the wait is 0 and
    // the completion is due as soon as the tween ends.
    const float length = monthCompletedAnimation ? monthCompletedAnimation->length() : 0.0f;
    // The tween function is empty because the tween serves purely as a timer. Its end callback
    // does not clear autoClosePopupTweener, so the finished tween stays held until the next
    // cancel.
    autoClosePopupTweener = MakeShared<KivoGenericTweener>(
        KivoGenericTweener::PerformTweenFunction{}, length, 0.0f, KivoTweenerBase::TweenEasing::Linear,
        Delegate<void()>(this, [onCompletion] { DelegateExtensions::InvokeNullCheck(onCompletion); }));
    autoClosePopupTweener->Start();
}

void TavoLeaguesSeasonsSummaryTextAnimationElement::CancelAutoClosePopupTweener() {
    // The field is emptied before the tween is ended, so a repeated cancel, such as OnDestroyed
    // after ViewWillBeDismissed, finds nothing to end.
    Shared<KivoGenericTweener> tween = std::move(autoClosePopupTweener);
    autoClosePopupTweener = nullptr;
    if (tween) tween->EndTween(true, false);
}

void TavoLeaguesSeasonsSummaryTextAnimationElement::HandleBackgroundButtonClicked() {
    // The local copy keeps the callable alive while it runs, even if the callback replaces onTap_.
    Action tap = onTap_;
    DelegateExtensions::InvokeNullCheck(tap);
    // Stops the timer from running the same completion again after the tap. If the callback has
    // already dismissed the view, this call finds an empty field and does nothing.
    CancelAutoClosePopupTweener();
}

// ---------------------------------------------------------------- controller

void TavoLeaguesSeasonsSummaryTextAnimationController::InitSeasonCompletedTextAnimation(
    const DateTime& completedSeasonDate, Action onCompletion) {
    ForEachLayout([&](TavoLeaguesSeasonsSummaryTextAnimationElement& element) {
        element.Init(completedSeasonDate, onCompletion);
    });
    // The timer needs a displayed layout. If none is displayed at this point no timer starts, and
    // a tap is the one way left to the completion.
    if (TavoLeaguesSeasonsSummaryTextAnimationElement* e = currentlyDisplayedElement())
        e->SetupAutoClosePopupTween(onCompletion);
}

void TavoLeaguesSeasonsSummaryTextAnimationController::ViewWillBeDismissed() {
    if (TavoLeaguesSeasonsSummaryTextAnimationElement* e = currentlyDisplayedElement())
        e->CancelAutoClosePopupTweener();
}

void TavoLeaguesSeasonsSummaryTextAnimationController::ViewWasDismissed() {
    if (bgDim) bgDim->Clear(false);
    Destroy(&node());
}

KivoPresentationParams* TavoLeaguesSeasonsSummaryTextAnimationController::GetPresentationParams() {
    // No displayed layout means no parameters, so callers must accept null; the target getter
    // below follows the same rule.
    TavoLeaguesSeasonsSummaryTextAnimationElement* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* TavoLeaguesSeasonsSummaryTextAnimationController::GetPresentationTarget() {
    TavoLeaguesSeasonsSummaryTextAnimationElement* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
