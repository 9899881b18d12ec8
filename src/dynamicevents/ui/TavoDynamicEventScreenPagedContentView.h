/*
 * Sets the contract between a paged screen and its pages. A page gets Init first, then OnPageShown
 * when it becomes the current page of the displayed layout. The screen element forwards frame
 * updates, size changes and dismissal to the current page alone. Page types supply their
 * animations and, unless they derive from the main page, their own opening log.
 */
#pragma once
#include <functional>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoViewInterfaces.h"

class TavoDynamicEventScreenPagedElementBase;
class TavoIDynamicEventInstance;
class TavoIDynamicEventManager;

/// One page of a paged event screen.
class TavoDynamicEventScreenPagedContentView : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(TavoDynamicEventScreenPagedContentView, Behaviour)
  public:
    KivoLayout _layoutType;
    /// The page's header; a page may carry a second one that replaces it.
    Ref<Behaviour> headerView;
    Ref<Behaviour> alternateHeaderView;
    // Not owned, and null until Init.
    TavoIDynamicEventManager* eventManager = nullptr;

    const KivoLayout& layoutType() const override { return _layoutType; }
    virtual void Init(TavoIDynamicEventManager* manager, TavoIDynamicEventInstance* optionalEventInstance,
                      TavoDynamicEventScreenPagedElementBase* element);
    virtual void ViewWillBeShown() {}
    virtual void OnPageShown(TavoIDynamicEventInstance* optionalEventInstance, std::string_view entryPoint);
    virtual void DoUpdate(KivoTimeVals timeVals);
    virtual void Dismiss() {}
    // An override that still wants a resize to stop running animations has to call
    // CancelAnimations itself.
    virtual void HandleScreenSizeChanged(const KivoLayout&) { CancelAnimations(); }
    virtual void LogEventPageOpened(TavoIDynamicEventInstance* optionalEventInstance, std::string_view entryPoint) = 0;
    // Asked during Init, so a changed answer takes effect at the next Init.
    virtual bool ShouldUseAlternateHeader() { return false; }
    // Has to call onComplete even when there is nothing to animate: the screen element's
    // OnViewShown hangs on it.
    virtual void DoEventAnimations(std::function<void()> onComplete) = 0;
    virtual void CancelAnimations() = 0;

    void ViewWasShown(std::function<void()> onComplete) { DoEventAnimations(std::move(onComplete)); }

  protected:
    void SwapHeadersIfNeeded();
};

/// The first page of every paged event screen.
class TavoDynamicEventMainScreenContentView : public TavoDynamicEventScreenPagedContentView {
    CORVANE_OBJECT(TavoDynamicEventMainScreenContentView, TavoDynamicEventScreenPagedContentView)
  public:
    void LogEventPageOpened(TavoIDynamicEventInstance* optionalEventInstance, std::string_view entryPoint) override;
};
