#pragma once
#include "util/audio/KivoCoreAudioHooks.h"

/// The card-game layer's named sounds and its feature hook groups, beside the framework's.
class TavoCoreAudioHooks : public KivoCoreAudioHooks {
    CORVANE_OBJECT(TavoCoreAudioHooks, KivoCoreAudioHooks)
  public:
    KivoAudioHook curtainTransitionOpen;
    KivoAudioHook curtainTransitionClose;
    KivoAudioHook tooltipShown;
    Shared<DataAsset> leaguesAudioHooks;
    Shared<DataAsset> emoteAudioHooks;
    Shared<DataAsset> onlineAudioHooks;
    Shared<DataAsset> specialOpponentAudioHooks;
    Shared<DataAsset> playerProfileAudioHooks;
    Shared<DataAsset> dailyChallengerAudioHooks;

    /// The first of the layer's groups of that class, in field order; else the framework's search.
    std::shared_ptr<DataAsset> GetSubHooksOf(const TypeInfo& type) const override;
};
