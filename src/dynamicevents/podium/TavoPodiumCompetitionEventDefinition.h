#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dynamicevents/TavoDynamicEventDefinitionBase.h"
#include "dynamicevents/TavoDynamicEventScheduleDefinition.h"
#include "engine/scene/Template.h"
#include "util/audio/KivoAudioHook.h"

class TavoAvatarTrophyReward;
class TavoObjective;

/// Every sound of the podium competition; a hook without a clip is skipped.
struct TavoPodiumCompetitionAudioHooks {
    CORVANE_STRUCT(TavoPodiumCompetitionAudioHooks)
  public:
    KivoAudioHook eventStartingPopupShow;
    KivoAudioHook letsGoButtonPressed;
    KivoAudioHook openHistoryPressed;
    KivoAudioHook statsBackButtonPressed;
    KivoAudioHook resultsPopupShowPlayerGotFirst;
    KivoAudioHook resultsPopupShowPlayerGotSecond;
    KivoAudioHook resultsPopupShowPlayerGotThird;
    KivoAudioHook resultsPopupShowPlayerDidntPlace;
    KivoAudioHook resultsPopupClosePlayerPlaced;
    KivoAudioHook resultsPopupClosePlayerDidntPlace;
    std::vector<KivoAudioHook> screenHopStart;
    std::vector<KivoAudioHook> screenHopLand;
    KivoAudioHook screenScoresLoop;
    KivoAudioHook screenScoresCap;
    KivoAudioHook footerCrownsStart;
    KivoAudioHook footerCrownsLoop;
    KivoAudioHook footerCrownsCap;
    KivoAudioHook footerHopAdvance;
    KivoAudioHook endAnimationStart;
    /// By place - 1.
    std::vector<KivoAudioHook> endCrownLandingByPlacement;
    std::vector<KivoAudioHook> endAdditionalYouCrownLandingByPlacement;
    KivoAudioHook endAlternateNextButton;
    KivoAudioHook endAlternateCloseButton;

    KivoAudioHook& GetResultsPopupShowAudioForRank(int rank);
    KivoAudioHook& GetResultsPopupCloseAudioForRank(int rank);

    static bool IsSet(const KivoAudioHook& hook) { return static_cast<bool>(hook._clip); }
    /// Plays the hook when it has a clip.
    static std::shared_ptr<KivoAudioRequest> PlayIfSet(KivoAudioHook& hook, int timesToPlay = 1);
    /// The entry at `index` when the list is that long and the entry has a clip; else none.
    static KivoAudioHook* EntryIfSet(std::vector<KivoAudioHook>& hooks, int index);
};

/// The podium competition's content: trophies by place, the objective that awards crowns,
/// its screens, popups, banners and sounds.
class TavoPodiumCompetitionEventDefinition : public TavoDynamicEventDefinitionBase {
    CORVANE_OBJECT(TavoPodiumCompetitionEventDefinition, TavoDynamicEventDefinitionBase)
  public:
    static constexpr int MAX_TOTAL_PARTICIPANTS = 15;

    int32_t maxDaysToKeepAvatarTrophy = 7;
    Shared<TavoObjective> collectionObjective;
    /// Entry i is the trophy of place i + 1.
    std::vector<Shared<TavoAvatarTrophyReward>> topXTrophies;
    Shared<Template> eventScreenControllerPrefab;
    Shared<Template> eventStartPopupController;
    Shared<Template> eventEndWonPopupController;
    Shared<Template> eventEndLossPopupController;
    Shared<Template> offlineBannerController;
    Shared<Template> relaxedBannerController;
    TavoPodiumCompetitionAudioHooks podiumCompetitionAudioHooks;

    // ---- in slot order
    Shared<Template> GetScreenControllerPrefab() const override { return eventScreenControllerPrefab; }
    const TypeInfo* GetSupportedEventCardType() const override;
    /// The relaxed banner in a game that earns no league points, the offline one without a network.
    Shared<Template> GetResultsBannerIfSupported() const override;
    std::string GetTimerDisplay(TimeSpan timeLeft) const override;

    TavoObjective* GetObjective() const { return collectionObjective.get(); }
    /// The place's text, with an English ordinal where no text exists.
    static std::string GetRankOrdinalString(int rank);
};

/// The podium competition's weekly window; adds nothing to the weekly schedule.
class TavoPodiumCompetitionScheduleDefinition
    : public TavoDynamicEventScheduleDefinitionSingularDay<TavoPodiumCompetitionEventDefinition> {
    CORVANE_OBJECT(TavoPodiumCompetitionScheduleDefinition, DataAsset)
};
