#pragma once
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"

class Transform;

/// An extra view shown on the loading screen, which may hold the loading screen back until it is
/// done with the player.
class KivoLoadingViewBase : public Behaviour {
    CORVANE_OBJECT(KivoLoadingViewBase, Behaviour)
  public:
    KivoLayout layoutType;

    virtual const KivoLayout& getLayoutType() const { return layoutType; }
    /// Shows this view under `parent`; the shown view, or null when it has nothing to show.
    virtual KivoLoadingViewBase* ShowView(Transform& parent) = 0;
    /// Whether the loading screen may go now.
    virtual bool ShouldDismissView() = 0;
};
