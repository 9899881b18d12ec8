#pragma once
#include "liveops/community/KivoCommunityEventTypes.h"
#include "ui/views/KivoViewInterfaces.h"

/// What every community popup answers; it is shown as a view of the UI manager.
class KivoICommunityEventController : public KivoIPresentableUIView {
  public:
    /// A sound the popup plays in place of the default window sound; `None` for the default.
    virtual KivoCommunityEventAudioType GetAlternativeWindowInAudioHook() = 0;
};
