/*
 * Runs a screen layout made of several pages, of which one is current. Both Init paths end in the
 * overload that takes a page type: it stores the event data, builds the page list and footer
 * callbacks, then calls ShowPage. ShowPage finds the page by type, switches the page nodes,
 * records currentPageView and sets up the footer. From then on the view callbacks go to
 * currentPageView and do nothing while it is empty.
 */
#include "dynamicevents/ui/TavoDynamicEventScreenPagedElementBase.h"

#include "core/logging/KivoLogger.h"
#include "dynamicevents/TavoIDynamicEventScreenController.h"
#include "dynamicevents/ui/TavoDynamicEventScreenPagedButtonView.h"
#include "dynamicevents/ui/TavoDynamicEventScreenPagedContentView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"

REFLECT(TavoDynamicEventScreenPagedElementBase) {
    using C = TavoDynamicEventScreenPagedElementBase;
    r.OwnNode(false);
    r.Field("footerContainer", &C::footerContainer);
    r.Field("closeButton", &C::closeButton);
    r.Field("backButton", &C::backButton);
    r.Field("mainView", &C::mainView);
}

void TavoDynamicEventScreenPagedElementBase::Init(TavoIDynamicEventManager* manager,
                                                  TavoIDynamicEventInstance* instance, std::string_view argEntryPoint,
                                                  TavoIDynamicEventScreenController* argController) {
    auto* paged = dynamic_cast<TavoIDynamicEventScreenPagedController*>(argController);
    // Leaves before anything is stored, so the element has no manager, pages or current page after
    // this error.
    if (!paged) {
        KivoLogger::LogError("TavoDynamicEventScreenPagedElementBase.Init: the controller is not a paged one");
        return;
    }
    Init(TavoDynamicEventMainScreenContentView::StaticType(), manager, instance, argEntryPoint, paged);
}

void TavoDynamicEventScreenPagedElementBase::Init(const TypeInfo& pageType, TavoIDynamicEventManager* manager,
                                                  TavoIDynamicEventInstance* instance, std::string_view argEntryPoint,
                                                  TavoIDynamicEventScreenPagedController* pagedController) {
    controller = pagedController;
    // The qualified call matters: a plain Init with these arguments would dispatch to the final
    // override above, which calls this overload again without end.
    TavoDynamicEventScreenElementBase::Init(manager, instance, argEntryPoint,
                                            dynamic_cast<TavoIDynamicEventScreenController*>(pagedController));
    // Pages are initialised from the manager and instance stored just above, and ShowPage can find
    // a page only once it is in the list, so these steps keep this order.
    PopulateContentViewsAndFooter();
    ShowPage(pageType, argEntryPoint);
}

void TavoDynamicEventScreenPagedElementBase::PopulateContentViewsAndFooter() {
    // Without this a second Init would list the main page twice.
    allContentViews.clear();
    if (closeButton) closeButton->SetCallback([this] { OnCloseButtonPressed(); });
    if (mainView) {
        // Listed before its Init runs, so GetPage already finds it from inside that call.
        allContentViews.emplace_back(mainView.get());
        mainView->Init(eventManager, optionalEventInstance, this);
    }
    if (backButton) backButton->SetCallback([this] { OnBackButtonPressed(); });
}

TavoDynamicEventScreenPagedContentView* TavoDynamicEventScreenPagedElementBase::GetPage(
    const TypeInfo& pageType) const {
    // A page of a derived type matches too, so asking for the main page type finds an event's own
    // subclass of it. With several matches the earliest added wins.
    for (const Ref<TavoDynamicEventScreenPagedContentView>& page : allContentViews)
        if (page && page->typeInfo().IsA(pageType)) return page.get();
    return nullptr;
}

void TavoDynamicEventScreenPagedElementBase::ShowPage(const TypeInfo& pageType, std::string_view argEntryPoint) {
    TavoDynamicEventScreenPagedContentView* page = GetPage(pageType);
    if (!page) {
        KivoLogger::LogError("TavoDynamicEventScreenElement.ShowPage: page is null");
        return;
    }
    // Asking for the current page again neither restarts it nor logs a second opening.
    if (currentPageView.get() == page) return;
    if (currentPageView) currentPageView->CancelAnimations();
    // Copied: a page's callbacks may add pages while we walk them.
    const std::vector<Ref<TavoDynamicEventScreenPagedContentView>> pages = allContentViews;
    // With pages A, B and C and B requested, A goes off, B goes on and gets its callbacks, and C
    // goes off last. So B's OnPageShown can run while C is still active.
    for (const Ref<TavoDynamicEventScreenPagedContentView>& view : pages) {
        if (!view) continue;
        view->node().SetActive(view.get() == page);
        if (view.get() != page) continue;
        // Recorded before the callbacks, so code they call already sees the new page as current.
        currentPageView = view;
        // Layouts that are not on display switch pages as well, but stay silent, which keeps one
        // opening from being logged once per layout.
        if (controller && controller->GetCurrentlyDisplayedElement() == this)
            page->OnPageShown(optionalEventInstance, argEntryPoint);
        ConfigureFooterForPage(page);
    }
}

void TavoDynamicEventScreenPagedElementBase::SetFooterEnabled(bool enabled) {
    if (footerContainer) footerContainer->SetActive(enabled);
}

void TavoDynamicEventScreenPagedElementBase::ConfigureFooterForPage(TavoDynamicEventScreenPagedContentView* page) {
    // Runs after OnPageShown, so a footer switched off there comes back on; a page type without a
    // footer needs an override of this method.
    SetFooterEnabled(true);
    // Other pages keep the buttons as the previous page left them: coming from the main page, the
    // back button stays hidden unless an override shows it.
    if (dynamic_cast<TavoDynamicEventMainScreenContentView*>(page)) ConfigureFooterForMainScreen();
}

void TavoDynamicEventScreenPagedElementBase::ConfigureFooterForMainScreen() {
    if (closeButton) closeButton->node().SetActive(true);
    if (backButton) backButton->node().SetActive(false);
}

void TavoDynamicEventScreenPagedElementBase::DoUpdate(KivoTimeVals timeVals) {
    if (currentPageView) currentPageView->DoUpdate(timeVals);
}

void TavoDynamicEventScreenPagedElementBase::ViewWillBeShown() {
    if (currentPageView) currentPageView->ViewWillBeShown();
}

void TavoDynamicEventScreenPagedElementBase::ViewWasShown() {
    // OnViewShown waits for the page to report its animations done. The callback holds a plain
    // this, so the element must still exist when the page calls it.
    if (currentPageView) currentPageView->ViewWasShown([this] { OnViewShown(); });
}

void TavoDynamicEventScreenPagedElementBase::Dismiss() {
    // The page goes first because the base call destroys the node.
    if (currentPageView) currentPageView->Dismiss();
    TavoDynamicEventScreenElementBase::Dismiss();
}

void TavoDynamicEventScreenPagedElementBase::HandleScreenSizeChanged(const KivoLayout& layout) {
    if (currentPageView) currentPageView->HandleScreenSizeChanged(layout);
}
