#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "dynamicevents/TavoDynamicEventInstanceBase.h"
#include "dynamicevents/podium/TavoPodiumCompetitionEventDefinition.h"
#include "dynamicevents/podium/TavoPodiumCompetitionProgressArchive.h"
#include "engine/base/Delegate.h"
#include "engine/base/Lifetime.h"

class TavoAvatarTrophyReward;
class TavoPodiumCompetitionManager;

/// One week's podium competition: crowns for each met objective, the bots' cadence, the reward
/// and the popups at its end, and its reminders. A Lifetime, so that the objective's listener
/// goes quiet with it.
class TavoPodiumCompetitionEventInstance
    : public TavoDynamicEventInstanceBase<TavoPodiumCompetitionEventInstance, TavoPodiumCompetitionManager,
                                          TavoPodiumCompetitionScheduleDefinition, TavoPodiumCompetitionEventDefinition,
                                          TavoPodiumCompetitionProgressArchive>,
      public Lifetime {
  public:
    using Action = std::function<void()>;

    /// Server-clock ticks of the last request to the bots.
    int64_t lastBotRequestTimestamp = 0;
    int64_t timeBetweenBotRequestCheckedMs = 60000;

    TavoPodiumCompetitionEventInstance(TavoPodiumCompetitionManager* manager,
                                       Shared<TavoPodiumCompetitionEventDefinition> eventDefinition,
                                       Shared<TavoPodiumCompetitionScheduleDefinition> scheduleDefinition);
    ~TavoPodiumCompetitionEventInstance() override;

    // ---- in slot order
    void LoadMyData(KivoIStorageReader& reader) override;
    void OnClickEventInfoButton() override;
    void OnFinishedWidgetClicked() override;
    bool ShouldSuppressWidget() override;
    void AddRoundEndAnalyticsParametersToDictionary(AnalyticsParams& parameters) override;
    Shared<TavoDynamicEventCompletedArchiveBase> GenerateCompletedArchive() override;
    void StartNewEvent(DateTime startDate, DateTime endDate, DateTime now) override;
    void ResumeEvent() override;
    void DoUpdate(const KivoTimeVals& timeVals) override;
    void WillFinishEvent() override;
    void GetEventNotifications(std::vector<KivoNotification>& notifications) override;
    TavoObjective* GetObjective() override;

    void AwardPointsForMetObjective(int points);
    void RunBotUpdates();
    /// The trophy of the user's place, unlocked until it must go; none when the place earns none.
    Shared<TavoAvatarTrophyReward> GiveEventRewardIfQualified(DateTime finishTime);
    void ShowEventResultsPopup(Shared<TavoAvatarTrophyReward> newReward, Action onClose);
    void ShowEventStartScreen(bool autoShown, bool showTryLater, Action onLetsGo, Action onTryLater);
    void LogCaptureTheCrownsEndPopupEvent(std::string_view popupName);
    void PlayEventEndCloseAudio(int rank);
    void LoadObjective();
    /// The date's day at `hour`:00:00.
    static DateTime SetDateTime(DateTime date, int hour);

    TavoPodiumCompetitionAudioHooks* GetAudioHooks() const;

  private:
    /// Each bot is asked at every frame and answers "not yet" for hours on end: once every one of them
    /// has said so, the field knows the earliest moment one may answer otherwise, as long as the field,
    /// the event's dates and the user's place stay as they were. Trackers change only as they are asked
    /// (RunBotUpdates drops the spell) or as the field is drawn or read in.
    struct BotsQuietSpell {
        int64_t untilTicks = 0;
        int64_t startTicks = 0;
        int64_t endTicks = 0;
        const TavoPodiumCompetitionParticipant* human = nullptr;
        int32_t humanRank = 0;
        uint32_t fieldGeneration = 0;
    };
    std::optional<BotsQuietSpell> botsQuiet_;

    bool AreBotsQuiet(int64_t nowTicks);
    void NoteBotsQuietSpell();
    void UnsubscribeObjective();
    Delegate<void(int)> awardListener_;
    TavoObjective* subscribedObjective_ = nullptr;
};
