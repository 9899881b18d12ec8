/*
 * Shows a prepared list of texts in whichever layout is current. Callers fill viewEntries first;
 * ViewWillBeShown then loads that list into every layout, and a click on done or a back press ends
 * in the caller's callback.
 */
#include "ui/views/debug/KivoTextScrollViewController.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoTextScrollViewController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoTextScrollViewController::layoutPrefabs);
}

void KivoTextScrollViewController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI<KivoScrollViewElements>::Init(currentLayout, supportedLayouts);
    ForEachLayout([this](KivoScrollViewElements& e) {
        e.Init();
        e.SetDoneButtonCallback([this] { OnDoneButtonPressed(); });
    });
}

void KivoTextScrollViewController::OnDoneButtonPressed() {
    DelegateExtensions::InvokeNullCheck(delOnDoneButtonPressed);
}

void KivoTextScrollViewController::ViewWillBeShown() {
    // The layouts are filled only here, so an entry added after this call does not appear on its
    // own.
    ForEachLayout([this](KivoScrollViewElements& e) { e.LoadEntries(viewEntries); });
}

// The node goes with the view, so a further showing needs a new instance.
void KivoTextScrollViewController::ViewWasDismissed() { Destroy(&node()); }

bool KivoTextScrollViewController::HandleBackButtonPressed() {
    OnDoneButtonPressed();
    // Returned whether or not a done callback is set.
    return true;
}

KivoPresentationParams* KivoTextScrollViewController::GetPresentationParams() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* KivoTextScrollViewController::GetPresentationTarget() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
