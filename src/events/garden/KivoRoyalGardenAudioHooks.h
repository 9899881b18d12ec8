#pragma once
#include <memory>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "util/audio/KivoAudioHook.h"

class KivoAudioRequest;

/// The garden's named sounds, reached through the core hooks' `royalGardenAudioHooks` group.
class KivoRoyalGardenAudioHooks : public DataAsset {
    CORVANE_OBJECT(KivoRoyalGardenAudioHooks, DataAsset)
  public:
    using Hook = KivoAudioHook KivoRoyalGardenAudioHooks::*;
    using HookList = std::vector<KivoAudioHook> KivoRoyalGardenAudioHooks::*;

    KivoAudioHook royalGardenWateringCanAppear;
    KivoAudioHook royalGardenWateringCanDunk;
    KivoAudioHook royalGardenScreenAppear;
    KivoAudioHook royalGardenScreenDisappear;
    KivoAudioHook royalGardenChestTooltipAppear;
    KivoAudioHook royalGardenGardenSlideAway;
    KivoAudioHook royalGardenNewChestHighlighted;
    KivoAudioHook royalGardenInfoPressed;
    KivoAudioHook royalGardenInfoScreenShown;
    KivoAudioHook royalGardenInfoScreenClosed;
    KivoAudioHook royalGardenNewEventPromptShown;
    KivoAudioHook royalGardenPlayfieldButtonToast;
    KivoAudioHook royalGardenInfoScreenAppear;
    KivoAudioHook royalGardenInfoScreenDisappear;
    KivoAudioHook royalGardenFTUEScreenAppear;
    KivoAudioHook royalGardenFTUEScreenDisappear;
    KivoAudioHook royalGardenEventCompletePopupAppear;
    KivoAudioHook royalGardenNoWateringCansMessage;
    std::vector<KivoAudioHook> royalGardenGrassGrow;
    std::vector<KivoAudioHook> royalGardenFlowerGrow;
    KivoAudioHook royalGardenFlowerShapeComplete;
    KivoAudioHook royalGardenGardenTierComplete;
    KivoAudioHook royalGardenWateringCansEarnedSequenceStart;
    KivoAudioHook royalGardenWateringCansEarnedAppear;
    std::vector<KivoAudioHook> royalGardenWateringCansEarnedHit;
    KivoAudioHook royalGardenCompleteButtonAppears;
    KivoAudioHook royalGardenSparklesAppear;
    KivoAudioHook royalGardenSparklesLand;

    /// Entry min(count, length - 1), so later landings repeat the last; none for an empty list.
    KivoAudioHook* GetRoyalGardenWateringCanEarnedHitAudioHook(int count);

    /// The group of the audio manager's core hooks, or none.
    static Shared<KivoRoyalGardenAudioHooks> instance();
    /// Plays a hook of the group; silent without an audio manager or the group.
    static std::shared_ptr<KivoAudioRequest> Play(Hook hook, float delay = 0);
    /// The entry at `index`; nothing outside the list.
    static std::shared_ptr<KivoAudioRequest> PlayEntry(HookList list, int index, float delay = 0);
};
