/*
 * Writes a hint into every layout of a banner and fades a shared canvas group in and, later, out.
 * ShowBannerWithText starts both fades at once; the fade-out simply waits through the fade-in and
 * the show time. The two tween fields are dropped before each new showing, on cancelling and on
 * destruction. Text and position go to all layouts, while width and height concern the displayed
 * one.
 */
#include "ui/menus/hud/KivoHintsBannerController.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/KivoFloatTweeners.h"

REFLECT(KivoHintsBannerElements) {
    r.OwnNode(false);
    r.Field("layoutType", &KivoHintsBannerElements::layoutType_);
    r.Field("hintBanner", &KivoHintsBannerElements::hintBanner);
    r.Field("hintLabel", &KivoHintsBannerElements::hintLabel);
}

REFLECT(KivoHintsBannerController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoHintsBannerController::layoutPrefabs);
    r.Field("hintFadeTarget", &KivoHintsBannerController::hintFadeTarget);
}

namespace {
// The field is emptied before Remove runs, so code reached from that call already finds no tween
// in it. The local handle keeps the tween alive until Remove returns.
void Drop(Shared<KivoCanvasGroupAlphaTweener>& tweener) {
    if (!tweener) return;
    Shared<KivoCanvasGroupAlphaTweener> running = tweener;
    tweener = {};
    running->Remove(false, false);
}
}  // namespace

void KivoHintsBannerController::SetHintText(std::string_view argHintText) {
    ForEachLayout([&](KivoHintsBannerElements& e) {
        if (e.hintLabel) e.hintLabel->setText(argHintText);
    });
}

// Does nothing without a displayed layout, and the width is not stored for one displayed later.
void KivoHintsBannerController::SetWidth(float argWidth) {
    KivoHintsBannerElements* shown = currentlyDisplayedElement();
    if (!shown || !shown->hintBanner) return;
    auto* rect = shown->hintBanner->node().transformAs<RectTransform>();
    if (rect) rect->setSizeDelta({argWidth, rect->sizeDelta().y});
}

float KivoHintsBannerController::GetHeight() const {
    KivoHintsBannerElements* shown = currentlyDisplayedElement();
    if (!shown || !shown->hintBanner) return 0;
    auto* rect = shown->hintBanner->node().transformAs<RectTransform>();
    return rect ? rect->rect().height : 0;
}

void KivoHintsBannerController::SetCanvasPosition(float x, float y) {
    ForEachLayout([&](KivoHintsBannerElements& e) {
        if (auto* rect = e.node().transformAs<RectTransform>()) rect->setAnchoredPosition({x, y});
    });
}

void KivoHintsBannerController::CancelHintUI() {
    Drop(fadeInTweener);
    Drop(fadeOutTweener);
    node().SetActive(false);
}

void KivoHintsBannerController::ShowBannerWithText(std::string_view argText, float argFadeInDur, float argShowTime,
                                                   float argFadeOutDur, Callback argOnFadeOutComplete) {
    SetHintText(argText);
    if (!hintFadeTarget) hintFadeTarget = Ref<CanvasGroup>(GetComponent<CanvasGroup>());
    // Made transparent before the node is activated below, so the new text does not appear at the
    // alpha an earlier showing left.
    if (hintFadeTarget) hintFadeTarget->setAlpha(0);
    // Each showing gets fresh fades: a reused one would keep the callbacks of the earlier showings.
    Drop(fadeInTweener);
    Drop(fadeOutTweener);
    fadeInTweener = MakeShared<KivoCanvasGroupAlphaTweener>(0, 1, hintFadeTarget, argFadeInDur, 0,
                                                            KivoTweenerBase::TweenEasing::IOSEaseInOut);
    fadeInTweener->Start();
    if (argFadeOutDur >= 0) {
        // With a fade-in of 0.5, a show time of 3 and a fade-out of 0.5, this tween waits 3.5 and
        // ends at 4.
        fadeOutTweener =
            MakeShared<KivoCanvasGroupAlphaTweener>(1, 0, hintFadeTarget, argFadeOutDur, argFadeInDur + argShowTime,
                                                    KivoTweenerBase::TweenEasing::IOSEaseInOut);
        // Attached before Start so that the completion cannot be missed. A negative fade-out
        // duration skips this block, and the callback is then never called.
        if (argOnFadeOutComplete.isSet()) fadeOutTweener->onTweenCompleted += std::move(argOnFadeOutComplete);
        fadeOutTweener->Start();
    }
    node().SetActive(true);
}

void KivoHintsBannerController::OnCreated() {
    // The banner's own group fades unless the template names another.
    if (!hintFadeTarget) hintFadeTarget = Ref<CanvasGroup>(GetComponent<CanvasGroup>());
}

void KivoHintsBannerController::OnDestroyed() {
    Drop(fadeInTweener);
    Drop(fadeOutTweener);
    KivoMultiLayoutUI<KivoHintsBannerElements>::OnDestroyed();
}
