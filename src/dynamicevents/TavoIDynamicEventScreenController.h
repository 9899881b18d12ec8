#pragma once
#include <functional>
#include <string_view>

class Behaviour;
class KivoIPresentableUIView;
class TavoIDynamicEventInstance;
class TavoIDynamicEventManager;

/// An event screen as its manager drives it.
class TavoIDynamicEventScreenController {
  public:
    virtual ~TavoIDynamicEventScreenController() = default;
    virtual void Init(TavoIDynamicEventManager* manager, TavoIDynamicEventInstance* optionalEventInstance,
                      std::string_view entryPoint, std::function<void()> onComplete, bool isFinishingEvent) = 0;
    virtual void AddAnimationCallback(std::function<void()> callback) = 0;
    /// The view on the UI manager's stack.
    virtual KivoIPresentableUIView* AsPresentableView() = 0;
};

/// An event screen of several pages.
class TavoIDynamicEventScreenPagedController {
  public:
    virtual ~TavoIDynamicEventScreenPagedController() = default;
    virtual Behaviour* GetCurrentlyDisplayedElement() = 0;
};
