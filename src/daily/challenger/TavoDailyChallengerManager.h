#pragma once
#include <string>
#include <vector>

#include "daily/challenger/TavoDailyChallengerData.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"

class Random;
class TavoDailyChallengerAudioHooks;
class TavoDailyChallengerConfiguration;

/// The card game's daily challenge: each day's deal is played against a named opponent, a past
/// special opponent on Saturdays and a league participant on other days, at the weekday's
/// difficulty. The month's challengers come from a generator seeded by the month, so they are
/// the same on every device and are never saved. Abstract: a game makes the deals.
class TavoDailyChallengerManager : public KivoDailyChallengesManager {
    CORVANE_OBJECT(TavoDailyChallengerManager, KivoDailyChallengesManager)
  public:
    using ChallengerList = std::vector<Shared<TavoDailyChallengerData>>;

    static constexpr const char* LAST_SEEN_LEAGUES_HUB_BADGE_DATE_KEY = "lastSeenLeaguesHubBadgeDate";
    static constexpr const char* LAST_SEEN_LEAGUES_HUB_TOAST_DATE_KEY = "lastSeenLeaguesHubToastDate";

    /// The manager when the daily-challenges manager is a challenger one, else none.
    static Ref<TavoDailyChallengerManager> TavoInstance();

    Shared<TavoDailyChallengerConfiguration> config;
    /// Index: day of month - 1. A day stays empty when no persona was left for it.
    ChallengerList thisMonthParticipantDefinitions;
    ChallengerList pastMonthParticipantDefinitions;
    DateTime monthPopulationTime;
    DateTime lastSeenLeaguesHubBadgeDate;
    DateTime lastSeenLeaguesHubToastDate;
    /// Whether the challenger of the day being dealt or shown had been revealed before; not saved.
    bool IsOpponentRevealedPreviously = false;

    // ---- overrides of the daily challenge
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    /// The challenger fetches each day's deal when it is played, never ahead.
    void FillCache() override {}
    KivoNotification ScheduleNotification(const DateTime& time, int32_t requestCode, int32_t days) override;
    bool ShouldBadgeFeature() override { return ShouldShowDailyChallengerBadgeNotifications(); }
    std::string GetDailyChallengeNotificationPromptBodyText() override;
    std::string GetDailyChallengeIntroPromptBodyText() override;
    std::string GetDailyChallengeExpirationPromptTitle() override;
    std::string GetDailyChallengeExpirationPromptBodyText() override;
    std::string GetDailyChallengeNonJeweledCrownBodyText() override;

    // ---- new operations
    virtual Shared<TavoDailyChallengerData> CreateDailyChallengerData(
        const Shared<TavoLeaguesParticipantDefinition>& participantDefinition);
    /// Continues the month's generator after the last day; nothing here.
    virtual void GenerateGameSpecificDailyChallengerData(Random& generator, ChallengerList& month,
                                                         const DateTime& monthDate) {
        (void)generator, (void)month, (void)monthDate;
    }

    /// None outside the month the challengers were built for and the one before, and for a day
    /// that no persona was left for.
    Shared<TavoDailyChallengerData> GetDailyChallengerForDay(const DateTime& date);
    KivoDailyChallengeStatus GetOpponentChallengerStateForDateFromArchive(const DateTime& date);
    bool IsOpponentRevealedForDateFromArchive(const DateTime& date);
    bool UpdateIsOpponentRevealedPreviouslyVariableForDateFromArchive(const DateTime& date);
    bool ShouldShowDailyChallengerBadgeNotifications() const;
    bool ShouldShowLeaguesHubDailyChallengerToast() const;
    void SetLastSeenLeaguesHubBadgeDate();
    void SetLastSeenLeaguesHubToastDate();
    /// None, logged, when the core sound table has no challenger group.
    static TavoDailyChallengerAudioHooks* GetAudioHooks();

    void PopulateDailyChallengerDefinitionsIfNeeded();
    ChallengerList GetDailyChallengersForMonth(const DateTime& month);

  protected:
    void AssignBotParameters(TavoDailyChallengerData& data);
};
