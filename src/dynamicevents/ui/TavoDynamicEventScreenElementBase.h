#pragma once
#include <string>
#include <string_view>

#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoViewInterfaces.h"

class TavoIDynamicEventInstance;
class TavoIDynamicEventManager;
class TavoIDynamicEventScreenController;

/// One layout of an event screen; the event type's controller shows one of them.
class TavoDynamicEventScreenElementBase : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(TavoDynamicEventScreenElementBase, KivoMultiLayoutElementBase)
  public:
    TavoIDynamicEventManager* eventManager = nullptr;
    TavoIDynamicEventInstance* optionalEventInstance = nullptr;
    std::string entryPoint;
    TavoIDynamicEventScreenController* controller = nullptr;

    virtual void Init(TavoIDynamicEventManager* manager, TavoIDynamicEventInstance* instance,
                      std::string_view argEntryPoint, TavoIDynamicEventScreenController* argController);
    virtual void DoUpdate(KivoTimeVals) {}
    virtual void HandleScreenSizeChanged(const KivoLayout&) {}
    virtual void ViewWillBeShown() = 0;
    virtual void ViewWasShown() = 0;
    virtual void Dismiss();

  private:
    /// The shown occurrence, held while shown: its manager drops a result seen some hours ago while
    /// the screen may still be open, and the screen's views go on reading it.
    Shared<TavoIDynamicEventInstance> heldInstance_;
};
