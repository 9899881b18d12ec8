#pragma once
#include "engine/scene/DataAsset.h"
#include "liveops/community/KivoCommunityEventTypes.h"
#include "util/audio/KivoAudioHook.h"

/// The community event's sounds; a game offers them among its core sound hooks.
class KivoCommunityEventAudioHooks : public DataAsset {
    CORVANE_OBJECT(KivoCommunityEventAudioHooks, DataAsset)
  public:
    KivoAudioHook pickChoiceCheckboxOn;
    KivoAudioHook pickChoiceCheckboxOff;
    KivoAudioHook pickChoiceConfirmation;
    KivoAudioHook hubWindowIn;
    KivoAudioHook endPopupWindowIn;
    KivoAudioHook endPopupCustomize;

    /// None for `None` and any other value.
    KivoAudioHook* GetHook(KivoCommunityEventAudioType type);
};
