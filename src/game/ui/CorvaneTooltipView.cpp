/*
 * Shows the game's tooltip and keeps a class-wide record of the one on screen and its countdown.
 * Init replaces whatever is shown, records the new view, presents it and starts the timer. Each
 * way of closing ends in ClearStatics, which stops the timer and empties the record.
 */
#include "game/ui/CorvaneTooltipView.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/manager/KivoUIManager.h"

REFLECT(CorvaneTooltipView) {
    r.Field("headinglabel", &CorvaneTooltipView::headinglabel);
    r.Field("tooltipDuration", &CorvaneTooltipView::tooltipDuration);
}

namespace {
Ref<CorvaneTooltipView> gActiveView;
Shared<KivoTimerBase> gActiveTimer;
// The comma expression registers the reset during static initialisation and yields true; Init
// mentions the constant so that it counts as used.
const bool kResets = (StaticReset::Register([] {
                          gActiveView = {};
                          gActiveTimer = {};
                      }),
                      true);
}  // namespace

CorvaneTooltipView* CorvaneTooltipView::currentActiveTooltipView() { return gActiveView.get(); }
KivoTimerBase* CorvaneTooltipView::currentActiveTooltipTimer() { return gActiveTimer.get(); }

void CorvaneTooltipView::Init(RectTransform& argTooltipBounds, KivoBackgroundDimmer* argDimmer,
                              Button* argOriginalTooltipSource, std::string_view heading, std::string_view text,
                              bool argRenderAboveEverything, bool argExtendUpward) {
    (void)kResets;
    if (gActiveView.get() == this) {
        DismissTooltip();
        return;
    }
    // Closing the previous tooltip first also stops its timer, which would otherwise cut the new
    // one short, since the timer dismisses whichever view is recorded when it fires.
    if (gActiveView) DismissTooltip();
    TavoTooltipView::Init(argTooltipBounds, argDimmer, argOriginalTooltipSource, text, nullptr,
                          argRenderAboveEverything, argExtendUpward);
    if (headinglabel) {
        headinglabel->node().SetActive(!heading.empty());
        if (!heading.empty()) headinglabel->setText(heading);
    }
    gActiveView = Ref<CorvaneTooltipView>(this);
    if (auto ui = KivoUIManager::instance()) ui->ShowView(this, {}, {}, true, false, false);
    if (auto timers = KivoTimerManager::instance())
        gActiveTimer = timers->StartCountdownTimer(tooltipDuration, {this, [](KivoTimerBase&) { DismissTooltip(); }});
}

// With a view, clears only if that view is the recorded one, so an older tooltip that finishes
// late can't wipe out its successor's record. Null clears without asking.
void CorvaneTooltipView::ClearStatics(CorvaneTooltipView* view) {
    if (view && gActiveView.get() != view) return;
    // The record is emptied before Stop is called, so a nested call finds no timer to stop again.
    if (auto timer = std::exchange(gActiveTimer, {})) timer->Stop();
    gActiveView = {};
}

void CorvaneTooltipView::DismissTooltip() {
    CorvaneTooltipView* view = gActiveView.get();
    if (!view) {
        ClearStatics(nullptr);
        return;
    }
    // A recorded view that is no longer active and enabled is only forgotten, not dismissed.
    if (view->isActiveAndEnabled()) {
        view->ResetDimmerUI();
        if (auto ui = KivoUIManager::instance()) ui->DismissViewImmediately(view);
    }
    // Covers the inactive case; if the dismissal already cleared the record through
    // ViewWasDismissed, this changes nothing.
    ClearStatics(nullptr);
}

void CorvaneTooltipView::ViewWasDismissed() {
    TavoTooltipView::ViewWasDismissed();
    // However it went (a tap on the dimmer, the stack), the record of the shown one goes too.
    ClearStatics(this);
}

void CorvaneTooltipView::OnDestroyed() {
    ClearStatics(this);
    TavoTooltipView::OnDestroyed();
}
