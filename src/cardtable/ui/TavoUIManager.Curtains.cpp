/*
 * Shows and dismisses views behind a pair of closing curtains. Both paths run the same way: note
 * the view as pending, close the curtains, wait for the hold time, swap the view while it is
 * covered, then open the curtains and call done. The steps run in callbacks, so views and curtains
 * are held as references and tested again at each stage. Without a curtain view both fall back to
 * the plain show and dismiss; when the closing is interrupted or there is no timer manager, the
 * swap happens at once.
 */
#include "cardtable/ui/TavoUIManager.h"

#include <algorithm>

#include "cardtable/ui/TavoUIManagerSupport.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/scene/Transform.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoViewInterfaces.h"
#include "ui/widgets/cardlayer/TavoCardLayerHelpers.h"

using namespace tavo_ui;

// ---- curtain transitions

namespace {
// Views live in the scene: callbacks that come later hold them by reference, never by pointer.
Ref<Behaviour> Hold(KivoIPresentableUIView* view) { return Ref<Behaviour>(dynamic_cast<Behaviour*>(view)); }
// Casts back from the scene object to the view interface; gives null once the reference is empty,
// which callers must expect.
KivoIPresentableUIView* ViewOf(const Ref<Behaviour>& held) {
    return held ? dynamic_cast<KivoIPresentableUIView*>(held.get()) : nullptr;
}
bool Holds(const std::vector<Ref<Behaviour>>& list, const Behaviour* view) {
    return std::any_of(list.begin(), list.end(), [view](const Ref<Behaviour>& r) { return r && r.get() == view; });
}
// Drops empty references along with the given view, so entries for destroyed views do not pile up.
void Forget(std::vector<Ref<Behaviour>>& list, const Behaviour* view) {
    std::erase_if(list, [view](const Ref<Behaviour>& r) { return !r || r.get() == view; });
}
}  // namespace

void TavoUIManager::PutCurtainViewOnScreen(const Ref<Behaviour>& held) {
    // The pending entry goes first, even if the view is gone by now; otherwise it would stay in
    // the list.
    Forget(curtainsShowingViews, held.get());
    KivoIPresentableUIView* view = ViewOf(held);
    if (!view) return;
    if (Transform* target = view->GetPresentationTarget()) {
        KivoPresentationParams* params = view->GetPresentationParams();
        // The view is placed at the anchor its presentation ends on, or at the centre if it has no
        // parameters.
        KivoAnchor anchor = params ? params->presentParameters.toDirection : KivoAnchor::Center;
        // The view's size divided by 1.5 is handed over as the offset, so a view 900 high passes
        // 600. The z coordinate is kept, because it is not part of the placement.
        Vector2 p = GetCanvasPosition(anchor, CalculateViewSize(*target) / 1.5f);
        target->setLocalPosition({p.x, p.y, target->localPosition().z});
    }
    ShowView(view, {}, {}, false, false);
}

void TavoUIManager::ShowViewWithCurtainsTransition(KivoIPresentableUIView* view, DoneCallback done) {
    if (!view) return;
    if (!curtainsTransitionView) {
        ShowView(view, {}, [done] {
            if (done) done();
        });
        return;
    }
    Ref<Behaviour> held = Hold(view);
    // A view waiting for the curtains is not displayed yet, so IsViewDisplayed alone would let a
    // second request through; the pending list catches it. A request turned away here does not
    // call done. The reference is empty if the view is not a Behaviour.
    if (!held || Holds(curtainsShowingViews, held.get()) || IsViewDisplayed(view)) return;
    curtainsShowingViews.push_back(held);
    if (Transform* target = view->GetPresentationTarget()) {
        // Below the screen until the curtains are closed over it.
        Vector2 offPosition = GetCanvasPosition(KivoAnchor::Bottom, CalculateViewSize(*target) / 1.5f);
        target->setLocalPosition({offPosition.x, offPosition.y, target->localPosition().z});
    }
    if (auto* dimmable = dynamic_cast<KivoIDimmableView*>(view))
        if (KivoBackgroundDimmer* dim = dimmable->dimmer()) dim->Clear(true);
    Ref<TavoCurtainTransitionView> curtains = curtainsTransitionView;
    curtains->node().SetActive(true);
    // An interrupted closing still shows the view and calls done, but skips the hold and the
    // opening.
    curtains->CloseCurtain({this, [this, held, done, curtains](bool interrupted) {
                                if (interrupted) {
                                    PutCurtainViewOnScreen(held);
                                    if (curtains) curtains->SendToTop();
                                    if (done) done();
                                    return;
                                }
                                // If the curtains are gone by now the hold is zero, and the timer
                                // callback then finishes without an opening.
                                float hold = curtains ? curtains->transitionHoldSeconds() : 0;
                                Ref<KivoTimerManager> timers = KivoTimerManager::instance();
                                if (!timers) {
                                    PutCurtainViewOnScreen(held);
                                    if (done) done();
                                    return;
                                }
                                timers->StartCountdownTimer(hold, {this, [this, held, done, curtains](KivoTimerBase&) {
                                                                       PutCurtainViewOnScreen(held);
                                                                       if (!curtains) {
                                                                           if (done) done();
                                                                           return;
                                                                       }
                                                                       // The view was shown a moment ago; the curtains are
                                                                       // raised above it again so that they part over it.
                                                                       curtains->SendToTop();
                                                                       // The flag passed by the opening is ignored: done
                                                                       // runs whether or not the opening was interrupted.
                                                                       curtains->OpenCurtain({this, [done](bool) {
                                                                                                  if (done) done();
                                                                                              }});
                                                                   }});
                            }});
}

void TavoUIManager::DismissViewWithCurtainsTransition(KivoIPresentableUIView* view, DoneCallback done) {
    if (!view) return;
    if (!curtainsTransitionView) {
        DismissView(view, {}, [done] {
            if (done) done();
        });
        return;
    }
    Ref<Behaviour> held = Hold(view);
    // The reverse of the check for showing: the view must be on screen and not already waiting to
    // be taken off. Here too, a request turned away does not call done.
    if (!held || Holds(curtainsDismissingViews_, held.get()) || !IsViewDisplayed(view)) return;
    curtainsDismissingViews_.push_back(held);
    Ref<TavoCurtainTransitionView> curtains = curtainsTransitionView;
    curtains->node().SetActive(true);
    // Shared by the immediate and the delayed path. The pending entry is removed before the
    // dismissal, so the view can be dismissed through curtains again later, and a view destroyed
    // meanwhile is only forgotten.
    auto takeOff = [this, held] {
        Forget(curtainsDismissingViews_, held.get());
        if (KivoIPresentableUIView* v = ViewOf(held)) DismissView(v, {}, {}, false, true, true);
    };
    curtains->CloseCurtain({this, [this, takeOff, done, curtains](bool interrupted) {
                                float hold = curtains ? curtains->transitionHoldSeconds() : 0;
                                Ref<KivoTimerManager> timers = KivoTimerManager::instance();
                                // With no usable wait, the view comes off at once and done follows
                                // without an opening.
                                if (interrupted || !timers) {
                                    takeOff();
                                    if (done) done();
                                    return;
                                }
                                timers->StartCountdownTimer(hold,
                                                            {this, [this, takeOff, done, curtains](KivoTimerBase&) {
                                                                 takeOff();
                                                                 if (!curtains) {
                                                                     if (done) done();
                                                                     return;
                                                                 }
                                                                 curtains->OpenCurtain({this, [done](bool) {
                                                                                            if (done) done();
                                                                                        }});
                                                             }});
                            }});
}
