/*
 * Provides the controllers of event screens as templates over their layout type. A plain core
 * class holds the shared state and callbacks, the first template joins it to the multi-layout UI
 * and the view interfaces, and the second adds pages. Initialisation fills the core and then the
 * layouts. Questions about presentation go to the displayed layout alone, while updates, size
 * changes and the final dismissal go to all layouts. Closing runs the callbacks when dismissal
 * begins and destroys the node when it has ended.
 */
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dynamicevents/TavoIDynamicEventScreenController.h"
#include "dynamicevents/ui/TavoDynamicEventScreenPagedElementBase.h"
#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoBackgroundDimmer;
class TavoDynamicEventScreenElementBase;

/// What every event screen controller does whatever its layout type; the typed bases below
/// only hand it their layouts.
class TavoDynamicEventScreenControllerCore {
  public:
    Ref<KivoBackgroundDimmer> _dimmer;
    // Run in the order they were added; the list is emptied before the first of them is called.
    std::vector<std::function<void()>> onAnimationCompletedCallback;
    // Called on dismissal, after the pending animation callbacks.
    std::function<void()> onDismissedCallback;
    bool isFinishingEvent = false;
    std::string entryPoint;
    // True when the instance's archive had no record of the hub being viewed at the time of Init.
    bool isFirstHubOpen = false;

    virtual ~TavoDynamicEventScreenControllerCore() = default;

    // Touches no layout, so the single-page and the paged Init can share it and then set up their
    // layouts each in its own way. It marks the hub as viewed in the archive, so a second call
    // with the same instance leaves isFirstHubOpen false.
    void InternalInitControllerOnly(TavoIDynamicEventManager* manager, TavoIDynamicEventInstance* optionalEventInstance,
                                    std::string_view argEntryPoint, std::function<void()> onComplete,
                                    bool argIsFinishingEvent);
    // An empty callback is dropped rather than stored.
    void AddAnimationCallbackCore(std::function<void()> callback);
    /// Runs the pending callbacks once; later calls run nothing until more are added.
    void PlayAnimationCallback();
    /// Pending callbacks first, so that they never run after the screen is gone.
    void RunDismissalCallbacks();
    /// Through the UI manager, with its default tween and sound.
    static void DismissThroughUIManager(KivoIPresentableUIView* view);
};

/// An event screen of one page per layout.
template <class LayoutType>
class TavoDynamicEventScreenControllerBase : public KivoMultiLayoutUI<LayoutType>,
                                             public TavoDynamicEventScreenControllerCore,
                                             public TavoIDynamicEventScreenController,
                                             public KivoIPresentableUIView,
                                             public KivoIDimmableView,
                                             public KivoIFullScreenCover,
                                             public KivoIUIView {
    // Checked when the template is instantiated, so LayoutType must be a complete type by then and
    // not just declared.
    static_assert(std::is_base_of_v<TavoDynamicEventScreenElementBase, LayoutType>);

  public:
    void Init(TavoIDynamicEventManager* manager, TavoIDynamicEventInstance* optionalEventInstance,
              std::string_view argEntryPoint, std::function<void()> onComplete, bool argIsFinishingEvent) override {
        // The core comes before the layouts, so that a layout reading the controller it is handed
        // finds the entry point and isFirstHubOpen already set.
        InternalInitControllerOnly(manager, optionalEventInstance, argEntryPoint, std::move(onComplete),
                                   argIsFinishingEvent);
        this->ForEachLayout([&](LayoutType& e) { e.Init(manager, optionalEventInstance, argEntryPoint, this); });
    }
    using KivoMultiLayoutUI<LayoutType>::Init;
    void AddAnimationCallback(std::function<void()> callback) override {
        AddAnimationCallbackCore(std::move(callback));
    }
    KivoIPresentableUIView* AsPresentableView() override { return this; }

    // The back button closes the screen through this too, so an override changes both ways out.
    virtual void DismissEventScreen() { DismissThroughUIManager(this); }

    void ViewWillBeShown() override {
        if (LayoutType* e = this->currentlyDisplayedElement()) e->ViewWillBeShown();
    }
    void ViewWasShown() override {
        if (LayoutType* e = this->currentlyDisplayedElement()) e->ViewWasShown();
    }
    // The callbacks run while the layouts still stand; the teardown waits for ViewWasDismissed.
    void ViewWillBeDismissed() override { RunDismissalCallbacks(); }
    // All layouts are dismissed, displayed or not, before the node that carries the controller is
    // destroyed.
    void ViewWasDismissed() override {
        this->ForEachLayout([](LayoutType& e) { e.Dismiss(); });
        ::Destroy(&this->node());
    }
    bool HandleBackButtonPressed() override {
        DismissEventScreen();
        return true;
    }

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return false; }
    // A click on the dimmer leaves the screen open, so the handler below has nothing to do.
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override {
        // The base's own update runs first, then the layouts get the same time values, including
        // those not displayed.
        KivoMultiLayoutUI<LayoutType>::DoUpdate(timeVals);
        this->ForEachLayout([&](LayoutType& e) { e.DoUpdate(timeVals); });
    }
    void HandleScreenSizeChanged(const KivoLayout& layout) override {
        KivoMultiLayoutUI<LayoutType>::HandleScreenSizeChanged(layout);
        this->ForEachLayout([&](LayoutType& e) { e.HandleScreenSizeChanged(layout); });
    }
    KivoPresentationParams* GetPresentationParams() override {
        LayoutType* e = this->currentlyDisplayedElement();
        return e ? e->GetPresentationParams() : nullptr;
    }
    Transform* GetPresentationTarget() override {
        LayoutType* e = this->currentlyDisplayedElement();
        return e ? e->GetPresentationTarget() : nullptr;
    }
    // With no layout on display nothing is covered; otherwise the displayed layout decides.
    bool IsCovering() override {
        LayoutType* e = this->currentlyDisplayedElement();
        return e && e->isCovering();
    }
};

/// An event screen whose layouts hold several pages.
template <class LayoutType>
class TavoDynamicEventScreenPagedControllerBase : public TavoDynamicEventScreenControllerBase<LayoutType>,
                                                  public TavoIDynamicEventScreenPagedController {
    // Stricter than the base's check, since the page and footer calls below need a paged element.
    static_assert(std::is_base_of_v<TavoDynamicEventScreenPagedElementBase, LayoutType>);

  public:
    using TavoDynamicEventScreenControllerBase<LayoutType>::Init;

    /// Opens every layout on the page of that type.
    void Init(const TypeInfo& pageType, TavoIDynamicEventManager* manager,
              TavoIDynamicEventInstance* optionalEventInstance, std::string_view argEntryPoint,
              std::function<void()> onComplete, bool argIsFinishingEvent) {
        // The base's Init is not used here, as it would set up the layouts without a page type.
        // Its two steps are repeated instead, the core first and then each layout with the page to
        // open on.
        this->InternalInitControllerOnly(manager, optionalEventInstance, argEntryPoint, std::move(onComplete),
                                         argIsFinishingEvent);
        this->ForEachLayout(
            [&](LayoutType& e) { e.Init(pageType, manager, optionalEventInstance, argEntryPoint, this); });
    }
    // Names the page by its view class, as in Init<SomePage>(...), and hands that class's
    // StaticType() to the overload above.
    template <class ViewType>
    void Init(TavoIDynamicEventManager* manager, TavoIDynamicEventInstance* optionalEventInstance,
              std::string_view argEntryPoint, std::function<void()> onComplete, bool argIsFinishingEvent) {
        Init(ViewType::StaticType(), manager, optionalEventInstance, argEntryPoint, std::move(onComplete),
             argIsFinishingEvent);
    }
    // The layouts not on display turn to the page as well, so a later change of layout does not
    // land on a different one.
    void ShowPage(const TypeInfo& pageType, std::string_view argEntryPoint) {
        this->ForEachLayout([&](LayoutType& e) { e.ShowPage(pageType, argEntryPoint); });
    }
    template <class ViewType>
    void ShowPage(std::string_view argEntryPoint) {
        ShowPage(ViewType::StaticType(), argEntryPoint);
    }
    void SetFooterEnabled(bool enabled) {
        this->ForEachLayout([&](LayoutType& e) { e.SetFooterEnabled(enabled); });
    }
    // Gives the layout as a plain Behaviour, so a caller holding only the paged interface need not
    // know LayoutType. Null when none is displayed.
    Behaviour* GetCurrentlyDisplayedElement() override { return this->currentlyDisplayedElement(); }
};
