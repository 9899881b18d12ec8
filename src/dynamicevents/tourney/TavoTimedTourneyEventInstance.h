/*
 * Declares the tournament as one event instance: the template base is given the manager, schedule,
 * definition and archive types, and this class adds the match, announcement and replay steps. It
 * stays abstract, as the game that offers it must supply the calls that open a tournament and deal
 * a round.
 */
#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "dynamicevents/TavoDynamicEventInstanceBase.h"
#include "dynamicevents/tourney/TavoTimedTourneyEventDefinition.h"
#include "dynamicevents/tourney/TavoTimedTourneyProgressArchive.h"

class TavoTimedTourneyManager;

/// One day's tournament. A game that offers it starts and deals its games.
class TavoTimedTourneyEventInstance
    : public TavoDynamicEventInstanceBase<TavoTimedTourneyEventInstance, TavoTimedTourneyManager,
                                          TavoTimedTourneyScheduleDefinition, TavoTimedTourneyEventDefinition,
                                          TavoTimedTourneyProgressArchive> {
  public:
    static constexpr std::string_view RV_LOCATION_ANALYTICS_NAME_FORMATTER = "Daily Tournament{0} Rematch";

    using TavoDynamicEventInstanceBase::TavoDynamicEventInstanceBase;

    /// Not saved: a finished tournament stays while its result is on screen.
    bool isViewingCompletionOfEventThisSession = false;

    // Comes before DealNewLeaguesRound when a tournament is entered, and not for its later round.
    virtual void OnNewLeaguesGameStarted() = 0;
    virtual void DealNewLeaguesRound() = 0;

    void OnFinishedWidgetClicked() override;
    // No completed archive is made: the manager counts the placement itself when it removes the
    // event.
    Shared<TavoDynamicEventCompletedArchiveBase> GenerateCompletedArchive() override { return {}; }
    void StartNewEvent(DateTime startDate, DateTime endDate, DateTime now) override;
    void WillFinishEvent() override {}
    bool IsEventReadyToBeRemovedFromActiveEvents(DateTime now, bool isTimeTrustedAndOnline) override;
    bool IsEventReadyToBeRemovedFromFinishedEvents(bool isFirstRun, DateTime now, bool isTimeTrustedAndOnline) override;
    void GetEventNotifications(std::vector<KivoNotification>& notifications) override;
    TavoObjective* GetObjective() override { return nullptr; }

    bool IsEligibleToStartANewTournamentGame() const;
    bool AttemptToStartNewTournamentGame();
    bool AttemptToStartNextTournamentRound();
    // Does nothing when the archive has no match left to play.
    void ForfeitCurrentMatch();
    void ShowEventAnnouncementPopup(std::function<void()> onLetsGo, bool useTryLater, std::function<void()> onTryLater);
    bool IsEligibleToStartARVReplay();
    void ActivateRVReplay(std::function<void()> onCompletion);

  private:
    /// Steps 1 and 2 of both removal checks: false while an unconfirmed end may not be trusted.
    bool MayDecideRemoval(DateTime now, bool isTimeTrustedAndOnline);
    // Checks eligibility itself, so a late call from the video's callback does nothing when the
    // replay no longer applies.
    void GrantReplay(const std::function<void()>& onCompletion);
};
