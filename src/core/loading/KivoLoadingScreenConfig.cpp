/*
 * Shows the optional extra view of the loading screen that suits the device. ShowLoadingView picks
 * a template, and ShowTemplate creates an instance under the parent and lets that instance decide
 * through ShowView whether it appears. An instance that declines or throws is destroyed again.
 */
#include "core/loading/KivoLoadingScreenConfig.h"

#include "core/loading/KivoLoadingViewBase.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

REFLECT(KivoLoadingScreenConfig) {
    r.Field("useDefaultTip", &KivoLoadingScreenConfig::useDefaultTip);
    r.Field("defaultTip", &KivoLoadingScreenConfig::defaultTip);
    r.Field("renderFrameBeforeLoadingMainScene", &KivoLoadingScreenConfig::renderFrameBeforeLoadingMainScene);
    r.Field("templateOptionalLoadingView_Pho", &KivoLoadingScreenConfig::templateOptionalLoadingView_Pho);
    r.Field("templateOptionalLoadingView_Tab", &KivoLoadingScreenConfig::templateOptionalLoadingView_Tab);
}

namespace {
KivoLoadingViewBase* ShowTemplate(const Shared<Template>& view, Transform& parent) {
    Node* node = Instantiate(view, &parent.node());
    if (!node) return nullptr;
    // A template whose root node lacks this component is treated like a view that declines: shown
    // stays null and the instance is destroyed below.
    auto* base = node->GetComponent<KivoLoadingViewBase>();
    KivoLoadingViewBase* shown = nullptr;
    try {
        shown = base ? base->ShowView(parent) : nullptr;
    } catch (...) {
        // A view that fails half-way must not stay on the loading screen; the caller logs it.
        Destroy(node);
        throw;
    }
    if (!shown) Destroy(node);
    return shown;
}
}  // namespace

KivoLoadingViewBase* KivoLoadingScreenConfig::ShowLoadingView(const KivoLayout& currentLayout, const KivoLayout&,
                                                              Transform& parent) {
    // The phone template wins if the layout matches both devices, and a phone view that declines
    // is not replaced by the tablet one.
    if (templateOptionalLoadingView_Pho && currentLayout.IsDeviceMatch(int32_t(LayoutDevices::Phone)))
        return ShowTemplate(templateOptionalLoadingView_Pho, parent);
    if (templateOptionalLoadingView_Tab && currentLayout.IsDeviceMatch(int32_t(LayoutDevices::Tablet)))
        return ShowTemplate(templateOptionalLoadingView_Tab, parent);
    return nullptr;
}
