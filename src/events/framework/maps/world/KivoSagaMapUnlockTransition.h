#pragma once
#include "engine/base/Delegate.h"
#include "engine/base/Shared.h"

class KivoCountdownTimer;

/// The walk both level maps take to a newly won level: a pause, the scroll to the level, a pause,
/// the marker's travel with the path's fill, then the node's unlock. `Self` is the map: it names
/// the level walked to, shows the previous node's button, and ends the walk its own way.
template <class Self>
class KivoSagaMapUnlockTransition {
  protected:
    using Completion = Delegate<void()>;

    void StartUnlockTransition(Completion onComplete);
    void TransitionScroll(bool targetBlocked, Completion onComplete);
    void TransitionFill(bool targetBlocked, Completion onComplete);

    Shared<KivoCountdownTimer> transitionTimer_;

  private:
    Self& self() { return static_cast<Self&>(*this); }
    template <class Next>
    void AfterPause(Next next);
};
