#pragma once
#include <vector>

#include "engine/scene/DataAsset.h"
#include "util/audio/KivoAudioHook.h"

/// The leagues sounds addressed by kind; the arrays are picked from by the size of a change.
enum class TavoLeaguesAudioType {
    None = 0,
    NextButtonPressed = 1,
    HubWindowAppear = 2,
    GainPointsSounds = 3,
    LosePointsSounds = 4,
    PlayerPassSounds = 5,
    LossPlayerPassSounds = 6,
    OpponentsReadySound = 7,
    ResultsScreenPointsSound = 8,
    NewTierPopupSound = 9,
    NewTierClosePopupSound = 10,
    VsAnimPlayersSounds = 11,
    VsAnimPlayersShrink = 12,
};

/// Every sound of the leagues screens.
class TavoLeaguesAudioHooks : public DataAsset {
    CORVANE_OBJECT(TavoLeaguesAudioHooks, DataAsset)
  public:
    KivoAudioHook nextButtonPressed;
    KivoAudioHook hubWindowAppear;
    std::vector<KivoAudioHook> gainPointsSounds;
    std::vector<KivoAudioHook> losePointsSounds;
    std::vector<KivoAudioHook> playerPassSounds;
    std::vector<KivoAudioHook> lossPlayerPassSounds;
    KivoAudioHook opponentsReadySound;
    KivoAudioHook resultsScreenPointsSound;
    KivoAudioHook newTierPopupSound;
    KivoAudioHook newTierClosePopupSound;
    std::vector<KivoAudioHook> vsAnimPlayersSounds;
    KivoAudioHook vsAnimPlayersShrink;
    KivoAudioHook rematchAnimationSequenceStart;
    KivoAudioHook rematchExplosion;
    KivoAudioHook rematchNextButtonFadeAway;
    KivoAudioHook rebalanceTiersPopupAppear;
    KivoAudioHook rebalanceTiersPopupDone;
    KivoAudioHook seasonsFtuePopupAppear;
    KivoAudioHook seasonsFtuePopupDone;
    KivoAudioHook seasonsBadgesPopupAppear;
    KivoAudioHook seasonsBadgesPopupLeft;
    KivoAudioHook seasonsBadgesPopupRight;
    KivoAudioHook seasonsBadgesPopupDone;
    KivoAudioHook seasonsEndPopupAppear;
    KivoAudioHook seasonsEndPopupDone;
    KivoAudioHook seasonsAnimationBadgeCollectionAppears;
    KivoAudioHook seasonsAnimationTravelStarts;
    KivoAudioHook seasonsAnimationBadgeCollectionHides;
    KivoAudioHook rulesetOpen;
    KivoAudioHook rulesetClose;
    KivoAudioHook rulesetSelectUnlocked;
    KivoAudioHook rulesetSelectLocked;
    KivoAudioHook rulesetTooltip;
    KivoAudioHook championsInfoButton;
    KivoAudioHook championsCrossedPromotionLine;
    KivoAudioHook championsPromotedPopup;
    KivoAudioHook championsNotPromotedPopup;

    /// The single sound of a kind; none for the kinds that are arrays.
    KivoAudioHook* GetHook(TavoLeaguesAudioType type);
    /// The sounds of an array kind; none for the single kinds.
    std::vector<KivoAudioHook>* GetHookArray(TavoLeaguesAudioType type);
};
