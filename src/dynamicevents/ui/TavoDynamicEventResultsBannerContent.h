#pragma once
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"

class TavoIDynamicEventInstance;
class Transform;

/// What an event shows in the results screen's banner; each event type draws its own.
class TavoDynamicEventResultsBannerContent : public Behaviour {
    CORVANE_OBJECT(TavoDynamicEventResultsBannerContent, Behaviour)
  public:
    Ref<Transform> contentContainer;

    // ---- in slot order
    virtual void Populate(TavoIDynamicEventInstance* eventInstance) { (void)eventInstance; }
    virtual void UpdateAvatars() {}
    virtual void ViewWasShown() {}
    virtual void Dismiss() {}
    virtual void HandleScreenSizeChanged(const KivoLayout& layout) { (void)layout; }
    virtual void DoEventAnimations(std::function<void()> callback) = 0;
    virtual void SkipAnimations() = 0;
    /// Readies a content dismissed but kept to be populated again exactly as a new one would be; false
    /// when it cannot be, and a new banner is made instead.
    virtual bool ResetForAnotherPopulate(TavoIDynamicEventInstance* eventInstance) {
        (void)eventInstance;
        return false;
    }
};
