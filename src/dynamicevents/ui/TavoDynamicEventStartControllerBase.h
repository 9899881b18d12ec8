#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "dynamicevents/ui/TavoDynamicEventStartElementBase.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoBackgroundDimmer;

/// What every start popup does whatever its layout type.
class TavoDynamicEventStartControllerCore {
  public:
    Ref<KivoBackgroundDimmer> bgDim;
    TavoIDynamicEventInstance* associatedEventInstance = nullptr;

    virtual ~TavoDynamicEventStartControllerCore() = default;

  protected:
    /// Keeps the popup's occurrence while the popup stands: at the window's end its manager may finish
    /// and drop it in one pass (a tournament always, a race whose user opted out), and the opt-out
    /// box and the buttons still lead to it.
    void HoldInstance(TavoIDynamicEventInstance* eventInstance);
    /// The two button actions, made once and shared by every layout: each closes the popup first.
    std::pair<std::function<void()>, std::function<void()>> MakeButtonActions(
        KivoIPresentableUIView* view, std::function<void()> onTryLaterCallback,
        std::function<void()> onLetsGoOnlyCallback);
    static void DismissThroughUIManager(KivoIPresentableUIView* view);
    /// Clears the dimmer; a popup closed by neither button (the back key, a tap on the dim) then
    /// takes the try-later path, so that a caller waiting on the popup always goes on.
    void FinishDismissal();

  private:
    struct Answer {
        bool answered = false;
        std::function<void()> tryLater;
    };
    std::shared_ptr<Answer> answer_;
    Shared<TavoIDynamicEventInstance> heldInstance_;
};

/// The popup that announces a new occurrence of an event.
template <class LayoutType>
class TavoDynamicEventStartControllerBase : public KivoMultiLayoutUI<LayoutType>,
                                            public TavoDynamicEventStartControllerCore,
                                            public KivoIPresentableUIView,
                                            public KivoIDimmableView,
                                            public KivoIPopup,
                                            public KivoIUIView {
    static_assert(std::is_base_of_v<TavoDynamicEventStartElementBase, LayoutType>);

  public:
    void Populate(TavoIDynamicEventInstance* eventInstance, std::function<void()> onLetsGoOnlyCallback,
                  bool useTryLaterOption, std::function<void()> onTryLaterCallback) {
        associatedEventInstance = eventInstance;
        HoldInstance(eventInstance);
        auto [tryLater, letsGo] =
            MakeButtonActions(this, std::move(onTryLaterCallback), std::move(onLetsGoOnlyCallback));
        this->ForEachLayout([&](LayoutType& e) { e.Populate(eventInstance, tryLater, letsGo, useTryLaterOption); });
    }
    virtual void DismissView() { DismissThroughUIManager(this); }

    void HandleScreenSizeChanged(const KivoLayout& layout) override {
        KivoMultiLayoutUI<LayoutType>::HandleScreenSizeChanged(layout);
        if (LayoutType* e = this->currentlyDisplayedElement()) e->RefreshCheckmark(associatedEventInstance);
    }
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override { KivoMultiLayoutUI<LayoutType>::DoUpdate(timeVals); }
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {
        this->ForEachLayout([](LayoutType& e) { e.OnViewWillBeDismissed(); });
    }
    void ViewWasDismissed() override {
        ::Destroy(&this->node());
        FinishDismissal();
    }
    bool HandleBackButtonPressed() override {
        DismissView();
        return true;
    }
    KivoPresentationParams* GetPresentationParams() override {
        LayoutType* e = this->currentlyDisplayedElement();
        return e ? e->GetPresentationParams() : nullptr;
    }
    Transform* GetPresentationTarget() override {
        LayoutType* e = this->currentlyDisplayedElement();
        return e ? e->GetPresentationTarget() : nullptr;
    }

    KivoBackgroundDimmer* dimmer() override { return bgDim.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return true; }
    void ViewDismissedByClickingDimmer() override { DismissView(); }
};
