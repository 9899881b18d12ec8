/*
 * Gives the pages of a paged screen their shared start-up and opening steps. Init stores the
 * manager and settles which header is in use. Later OnPageShown hands the opening to
 * LogEventPageOpened, which the main page forwards to that manager. Init has to come first, or the
 * main page's opening goes unlogged.
 */
#include "dynamicevents/ui/TavoDynamicEventScreenPagedContentView.h"

#include "dynamicevents/TavoIDynamicEventManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"

REFLECT(TavoDynamicEventScreenPagedContentView) {
    using C = TavoDynamicEventScreenPagedContentView;
    r.OwnNode(false);
    r.Field("_layoutType", &C::_layoutType);
    r.Field("headerView", &C::headerView);
    r.Field("alternateHeaderView", &C::alternateHeaderView);
}

REFLECT(TavoDynamicEventMainScreenContentView) { r.OwnNode(false); }

void TavoDynamicEventScreenPagedContentView::Init(TavoIDynamicEventManager* manager,
                                                  TavoIDynamicEventInstance* optionalEventInstance,
                                                  TavoDynamicEventScreenPagedElementBase* element) {
    // Set before the header choice, so that an override of ShouldUseAlternateHeader can already
    // read it.
    eventManager = manager;
    SwapHeadersIfNeeded();
    // Each page type initialises its own header views, which only it knows.
    (void)optionalEventInstance;
    (void)element;
}

void TavoDynamicEventScreenPagedContentView::SwapHeadersIfNeeded() {
    if (!alternateHeaderView) return;
    if (!ShouldUseAlternateHeader()) {
        alternateHeaderView->node().SetActive(false);
        return;
    }
    // Off comes before on for the sake of a second Init: headerView then already names the
    // alternate, and the reverse order would leave it hidden.
    if (headerView) headerView->node().SetActive(false);
    alternateHeaderView->node().SetActive(true);
    // Code that goes through headerView now reaches the header on display.
    headerView = alternateHeaderView;
}

void TavoDynamicEventScreenPagedContentView::OnPageShown(TavoIDynamicEventInstance* optionalEventInstance,
                                                         std::string_view entryPoint) {
    LogEventPageOpened(optionalEventInstance, entryPoint);
}

void TavoDynamicEventScreenPagedContentView::DoUpdate(KivoTimeVals) {
    // Header views refresh their own timers every frame.
}

void TavoDynamicEventMainScreenContentView::LogEventPageOpened(TavoIDynamicEventInstance* optionalEventInstance,
                                                               std::string_view entryPoint) {
    if (eventManager) eventManager->LogEventPageOpened(optionalEventInstance, entryPoint, nullptr);
}
