#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "dynamicevents/TavoDynamicEventDefinitionBase.h"
#include "dynamicevents/TavoDynamicEventScheduleDefinition.h"
#include "util/audio/KivoAudioHook.h"

class Sprite;

#define TAVO_TIMED_TOURNEY_AUDIO_HOOKS(X) \
    X(announcementShown)                  \
    X(announcementPlayNowButton)          \
    X(announcementTryLayerButton)         \
    X(vsQualifier)                        \
    X(vsFinal)                            \
    X(hubShownDefault)                    \
    X(hubShownWithEnterAnimation)         \
    X(hubShownWithEnterIdle)              \
    X(hubPlayQualifierButton)             \
    X(hubPlayFinalButton)                 \
    X(hubXCloseButton)                    \
    X(hubStatsButton)                     \
    X(hubRvReplayButton)                  \
    X(hubDoneButton)                      \
    X(hubDoneWinnerButton)                \
    X(hubOnImmediateQualifierLoss)        \
    X(hubOnImmediateFinalLoss)            \
    X(hubOnPodiumLoss)                    \
    X(hubOnImmediateQualifierWin)         \
    X(hubOnBannerQualifierWin)            \
    X(hubOnPlayerQualifierWin)            \
    X(hubOnPlayerQualifierMoveUp)         \
    X(hubOnPlayerQualifierReachNext)      \
    X(hubOnImmediateFinalWin)             \
    X(hubOnBannerFinalWin)                \
    X(hubOnPlayerFinalWin)                \
    X(hubOnPlayerFinalMoveUp)             \
    X(hubOnPlayerFinalReachNext)          \
    X(hubDoubleLeaguesAnimation)          \
    X(hubLeaguesMiniPanelFinal)           \
    X(hubLeaguesMiniPanelDefault)         \
    X(statsShown)                         \
    X(statsDoneButton)                    \
    X(expirationShown)                    \
    X(expirationCloseButton)

/// Every sound of the daily tournament; a hook without a clip is skipped.
struct TavoTimedTourneyAudioHooks {
    CORVANE_STRUCT(TavoTimedTourneyAudioHooks)
  public:
#define TAVO_TTO_HOOK_FIELD(name) KivoAudioHook name;
    TAVO_TIMED_TOURNEY_AUDIO_HOOKS(TAVO_TTO_HOOK_FIELD)
#undef TAVO_TTO_HOOK_FIELD

    /// Plays the hook when it has a clip.
    static void PlayIfSet(KivoAudioHook& hook);
};

/// The daily tournament's content; a game that offers it gives the bracket's sizes.
class TavoTimedTourneyEventDefinition : public TavoDynamicEventDefinitionBase {
    CORVANE_OBJECT(TavoTimedTourneyEventDefinition, TavoDynamicEventDefinitionBase)
  public:
    static constexpr std::string_view ENTRY_POINT_LOCATION_LEAGUES_MENU_BUTTON = "LeagueHubPlayMenu";
    static constexpr std::string_view ENTRY_POINT_LOCATION_ANNOUNCEMENT_LEAGUES = "Daily Tournament Available Pop-up";
    static constexpr std::string_view ENTRY_POINT_LOCATION_PLAY_MENU = "Play Menu";
    static constexpr std::string_view ENTRY_POINT_LOCATION_RESULTS_SCREEN_OUT_OF_FLOW = "Results Out of Flow";
    static constexpr std::string_view ENTRY_POINT_LOCATION_RESULTS_SCREEN_IN_FLOW = "Game Flow";
    static constexpr std::string_view ENTRY_POINT_LOCATION_EXPIRED_POPUP = "Expired Popup";

    int _tournamentCustomizationId = 0;
    Shared<Sprite> qualifierDecal;
    Shared<Sprite> finalDecal;
    float decalAlpha = 1.0f;
    Shared<Template> eventScreenControllerPrefab;
    Shared<Template> eventStartPopupController;
    Shared<Template> eventStatsPopupController;
    Shared<Template> eventBannerView;
    std::vector<Shared<Template>> eventVSViewsByLayout;
    TavoTimedTourneyAudioHooks tourneyAudioHooks;

    TavoTimedTourneyEventDefinition();

    int tournamentCustomizationId() const { return _tournamentCustomizationId; }

    // ---- in slot order
    Shared<Template> GetScreenControllerPrefab() const override { return eventScreenControllerPrefab; }
    const TypeInfo* GetSupportedEventCardType() const override { return nullptr; }
    std::string GetTimerDisplay(TimeSpan timeLeft) const override;
    virtual int GetNumberOfMatchesForQualifier() const = 0;
    virtual int GetNumberOfWinningTeamsPerMatch() const = 0;
    virtual int GetNumberOfPlayersPerTeam() const = 0;
    virtual int GetNumberOfTeamsPerMatch() const = 0;

    int GetTotalNumberOfStages() const { return 2; }
    /// The user always plays match 0 of a stage, as team 0, player 0.
    int GetAppUserMatchIndex() const { return 0; }
    int GetMaximumRetries() const { return 1; }
    /// The first versus view that fits the current layout; none when none does.
    Shared<Template> GetVSViewPrefab() const;
    /// Every way into the hub but the play menu leads back to the leagues hub.
    static bool DoesHubEntryPointReturnToLeaguesHub(std::string_view entryPoint);
};

/// One tournament from each reset of the day to the next.
class TavoTimedTourneyScheduleDefinition
    : public TavoDynamicEventScheduleDefinitionDaily<TavoTimedTourneyEventDefinition> {
    CORVANE_OBJECT(TavoTimedTourneyScheduleDefinition, DataAsset)
};
