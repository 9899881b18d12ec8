#pragma once
// The weekly schedule, the objective in play and the saved keys that the travel event and its
// souvenir twin share, typed by each one's records, key prefix and deal type.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/hints/KivoHintManager.h"
#include "cardtable/input/KivoTouchInputManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/DateTime.h"
#include "events/framework/model/KivoEventManagerBase.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/model/KivoGoalStatBase.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "goals/objective/KivoObjectiveHeaderTheme.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"

namespace kivo_travel_common {
inline KivoGameLogic* Logic() {
    KivoGameManagerBase* game = KivoGameManagerBase::current();
    return game ? game->gameLogicBase() : nullptr;
}

inline KivoHeaderController* Header() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui ? ui->inGameHeader.get() : nullptr;
}

/// Plays at once, unless the deal in progress came from the goals screen (and is no event deal):
/// leaving that one asks first through the deal-forfeit warning, whose deal button plays.
inline void PlayUnlessGoalsDeal(Delegate<void()> play, bool eventDealInPlay) {
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!goals || !goals->IsGoalsDealInProgress() || eventDealInPlay || !ui) {
        DelegateExtensions::InvokeNullCheck(play);
        return;
    }
    ui->ShowDealForfeitPopup([play] { DelegateExtensions::InvokeNullCheck(play); }, false);
}
}  // namespace kivo_travel_common

/// `TManager` names its deal type as `EVENT_DEAL_TYPE`; `TObjective` is its deal objective record,
/// with `backingGoal`, `dealNumber`, `RetrieveBackingGoal()` and the saveable pair.
template <class TManager, class TInstance, class TDefinition, class TArchive, class TObjective>
class KivoTravelEventsManagerCommon : public KivoEventManagerBase<TManager, TInstance, TDefinition, TArchive> {
    using Base = KivoEventManagerBase<TManager, TInstance, TDefinition, TArchive>;

  public:
    using GoalState = KivoGoal::GoalState;

    static constexpr int32_t REPLAYS_REQUIRED_FOR_EASING = 1;

    int32_t eventRefreshHour = 0;
    DayOfWeek eventRefreshDayOfWeek = DayOfWeek::Tuesday;
    int32_t eventDurationInDays = 3;
    int32_t endingSoonPopupHoursLeft = 24;
    Shared<KivoObjectiveHeaderTheme> defaultHeaderTheme;

    std::unique_ptr<TObjective> currentDealObjective;
    int32_t numReplaysOfCurrentObjective = 0;
    /// Never moves back, so a clock set back does not bring an ended week again.
    DateTime latestDateTimeEver = KivoDateTime::Now();

    Shared<TInstance> activeEvent() const { return this->GetEventAtIndex(this->activeEvents, 0); }
    Shared<TInstance> upcomingEvent() const { return this->GetEventAtIndex(this->upcomingEvents, 0); }
    Shared<TInstance> expiredEvent() const { return this->GetEventAtIndex(this->expiredEvents, 0); }
    /// Levels start at 1; the one being played is the highest unlocked. 0 without an occurrence.
    int32_t highestUnlockedLevel() const {
        Shared<TInstance> active = activeEvent();
        return active ? active->GetEventProgress() + 1 : 0;
    }

    // ---- the schedule

    /// The refresh weekday strictly after the calendar date of `date`, at the refresh hour.
    DateTime GetNextRefreshDate(const DateTime& date) const {
        return KivoUtil::FindNextDayAfterDate(date.date(), eventRefreshDayOfWeek).AddHours(eventRefreshHour);
    }
    DateTime GetNextRefreshDate() const { return GetNextRefreshDate(latestDateTimeEver); }
    /// From an occurrence's start back to the Sunday that begins its week.
    int32_t GetOffsetDaysToStartOfWeek() const { return -int32_t(eventRefreshDayOfWeek); }
    /// Weeks start on Sunday, the first full week being week 1; a week 53 of a 52-week year folds to 1.
    static int32_t GetWeekIndexForDate(const DateTime& date) {
        const int32_t week = KivoUtil::GetWeekOfYear(date, CalendarWeekRule::FirstFullWeek, DayOfWeek::Sunday);
        const int32_t weeks =
            KivoUtil::GetTotalNumberOfWeeksInYear(date.year(), CalendarWeekRule::FirstFullWeek, DayOfWeek::Sunday);
        return weeks > 0 ? ((week - 1) % weeks) + 1 : week;
    }
    int32_t GetCurrentWeekIndex() const { return GetWeekIndexForDate(latestDateTimeEver); }
    /// The definition at the week's place in the collection; none, logged, past its end.
    Shared<TDefinition> GetEventDefinitionByDate(const DateTime& date) const {
        const std::vector<Shared<TDefinition>> definitions = this->GetEventDefinitionsTyped();
        const int32_t index = GetWeekIndexForDate(date) - 1;
        if (index < 0 || size_t(index) >= definitions.size() || !definitions[size_t(index)]) {
            KivoLogger::LogErrorFormat("No {0} definition for week {1}", GetEventTypeString(), index + 1);
            return nullptr;
        }
        return this->GetEventDefinitionByIdTyped(definitions[size_t(index)]->definitionId());
    }
    void UpdateLatestDateTimeEver() {
        const DateTime now = KivoDateTime::Now();
        if (now > latestDateTimeEver) latestDateTimeEver = now;
    }
    void QueueUpcomingEvent(const Shared<TInstance>& occurrence) {
        if (!occurrence) return;
        this->upcomingEvents.push_back(occurrence);
        this->HandleEventQueued(occurrence);
    }
    int32_t GetActiveEventDurationInDays() const {
        Shared<TInstance> active = activeEvent();
        return active ? int32_t((active->GetEventEndTime() - active->GetEventStartTime()).totalDays()) : 0;
    }
    virtual DayOfWeek GetDefaultEventRefreshDayOfWeek() const { return eventRefreshDayOfWeek; }
    virtual int32_t GetDefaultEventDurationInDays() const { return eventDurationInDays; }
    virtual std::string GetEventTypeString() const = 0;

    // ---- deals

    bool IsEventDeal(const Shared<KivoDealBase>& deal) const override {
        return deal && deal->type == TManager::EVENT_DEAL_TYPE;
    }
    Shared<KivoIEventInstance> GetEventForCurrentDeal() const override {
        return this->IsPlayingEventDeal() ? Shared<KivoIEventInstance>(activeEvent()) : nullptr;
    }
    bool IsEventInProgress() const override {
        Shared<TInstance> active = activeEvent();
        return active && !active->IsEventCompleted();
    }

    // ---- the objective in play

    bool HasCompletedDealObjective() const {
        KivoObjectiveGoal* goal = Goal();
        return goal && goal->currentGoalState() == GoalState::Achieved;
    }
    bool HasCompletedCurrentEventDeal() const {
        KivoObjectiveGoal* goal = Goal();
        return goal && goal->currentGoalState() == GoalState::Awarded;
    }
    /// -1, logged, without an objective.
    int32_t GetCurrentDealNumber() const {
        if (!currentDealObjective) {
            KivoLogger::LogErrorFormat("Error: {0} returned an invalid deal number.", ManagerName());
            return -1;
        }
        return currentDealObjective->dealNumber;
    }
    void ResetDealObjectiveProgress() {
        if (KivoObjectiveGoal* goal = Goal())
            for (const Shared<KivoGoalStatBase>& stat : goal->stats)
                if (stat) stat->ResetGoalStatProgress();
    }
    void InitializeUIForCurrentDealObjective() {
        KivoObjectiveGoal* goal = Goal();
        Shared<TInstance> active = activeEvent();
        KivoHeaderController* header = kivo_travel_common::Header();
        if (!goal || !active || !header) return;
        header->ConfigureObjectiveDisplay(*goal, KivoObjectiveHeaderElements::ObjectiveHeaderType::Normal,
                                          HasCompletedDealObjective());
        header->UpdateObjectiveProgressDisplay(*goal);
        Shared<TDefinition> definition = active->eventDefinition();
        Shared<KivoObjectiveHeaderTheme> theme =
            definition && definition->GetHeaderTheme() ? definition->GetHeaderTheme() : defaultHeaderTheme;
        if (!theme) {
            KivoLogger::LogError(MissingHeaderThemeMessage());
            return;
        }
        header->SetObjectiveDecorationImages(theme->headerDecorationLeft(), theme->headerDecorationRight());
        header->SetObjectiveDecorationColors(theme->leftHeaderDecorationColor, theme->rightHeaderDecorationColor);
    }
    bool ShouldEvaluateDealObjective() const {
        KivoGameLogic* logic = kivo_travel_common::Logic();
        return currentDealObjective && this->IsPlayingEventDeal() && logic && logic->IsGameInProgress() &&
               !logic->IsGameBeingReplayed();
    }
    void EvaluateDealObjective(bool notTriggeredByMove) {
        if (!ShouldEvaluateDealObjective()) return;
        KivoObjectiveGoal* goal = Goal();
        if (!goal) return;
        KivoGameLogic* logic = kivo_travel_common::Logic();
        goal->ProcessCurrentGameState(logic, notTriggeredByMove);
        if (KivoHeaderController* header = kivo_travel_common::Header()) header->UpdateObjectiveProgressDisplay(*goal);
        if (goal->AreAnyStatsFailed()) logic->LoseGame(false);
    }
    void OnDealObjectiveFailed() {
        ResetDealObjectiveProgress();
        InitializeUIForCurrentDealObjective();
        if (KivoGameLogic* logic = kivo_travel_common::Logic()) logic->LoseGame(false);
    }
    void OnEventDealReset(bool isReplayingSameDeal) {
        ResetDealObjectiveProgress();
        if (!isReplayingSameDeal) return;
        InitializeUIForCurrentDealObjective();
        if (ShouldHideToolbarToShowHeaderObjective())
            if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->SetToolbarShowing(false);
    }
    /// Judges the objective on the won game of an event deal (a goal measured at the game's end is
    /// measured now); true when it is met, so that the deal may count.
    bool EvaluateDealObjectiveOnGameWon() {
        KivoObjectiveGoal* goal = Goal();
        // Without its goal's template the objective asks nothing beyond the win.
        if (!goal) return true;
        KivoGameLogic* logic = kivo_travel_common::Logic();
        // A goal met earlier in the game stays met; one judged only at the game's end is judged now.
        if (logic && !logic->IsGameBeingReplayed() && goal->currentGoalState() == GoalState::InProgress) {
            goal->ProcessGameWon(logic);
            if (KivoHeaderController* header = kivo_travel_common::Header())
                header->UpdateObjectiveProgressDisplay(*goal);
        }
        return HasCompletedDealObjective();
    }
    /// The game of an event deal is over and did not count, lost or won without its objective: the
    /// deal is cleared and the box that offers it again, or an easier one, comes up.
    void OnDealObjectiveNotMetAtGameEnd() {
        // The next try starts from nothing: neither a win a progressive stat locked in nor a goal met
        // in a lost game carries over, and the retry needs the goal in progress.
        ResetDealObjectiveProgress();
        if (KivoObjectiveGoal* goal = Goal()) goal->setCurrentGoalState(GoalState::InProgress);
        ClearCurrDeal();
        Ref<KivoUIManager> ui = KivoUIManager::instance();
        KivoMessageBoxController* box =
            static_cast<TManager*>(this)->ShowEventNoMoreMovesPopup("TravelEventTryAgain_ObjectiveIncomplete");
        if (!ui || !box) return;
        // The game is over: there is no move to go back to.
        box->SetButton1Active(false);
        ui->ShowMessageBox(box);
    }
    bool WillNextDealEase() const { return numReplaysOfCurrentObjective > 0; }
    virtual bool ShouldHideToolbarToShowHeaderObjective() const { return false; }

  protected:
    KivoTravelEventsManagerCommon() = default;

    KivoObjectiveGoal* Goal() const { return currentDealObjective ? currentDealObjective->backingGoal.get() : nullptr; }
    virtual std::string ManagerName() const = 0;
    virtual std::string MissingHeaderThemeMessage() const = 0;

    std::string LatestDateTimeEverKey() const { return this->AppendEventsTypePrefix("LatestDateTimeEver"); }
    std::string NumReplaysKey() const { return this->AppendEventsTypePrefix("NumReplaysCurrentObjective"); }
    std::string CurrentDealObjectivePrefix() const { return this->AppendEventsTypePrefix("CurrentDealObjective."); }

    /// The deal in play is dropped: hints, state, held cards, stacks and auto-complete, then the UI
    /// for after a game.
    void ClearCurrDeal() {
        KivoGameLogic* logic = kivo_travel_common::Logic();
        if (!logic) return;
        if (KivoHintManager* hints = logic->hintManagerBase()) hints->ClearHints();
        if (KivoGameLogicState* state = logic->logicStateBase()) state->ResetToBeginning();
        if (Ref<KivoTouchInputManager> touch = KivoTouchInputManager::instance()) touch->CancelTouchingCardGroup();
        for (KivoCardStack* stack : logic->allStacks())
            if (stack) stack->RemoveAllCards();
        logic->StopAutoComplete();
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->SetUIForAfterGame();
    }

    void CheckForExpiredEvents() override {
        Shared<TInstance> active = activeEvent();
        if (!active || !(KivoDateTime::Now() > active->GetEventEndTime())) return;
        this->expiredEvents.clear();
        this->expiredEvents.push_back(active);
        std::erase(this->activeEvents, active);
        this->HandleEventExpired(active);
    }

    void CheckForActiveEvents() override {
        const DateTime now = KivoDateTime::Now();
        auto inProgress = [&](const Shared<TInstance>& i) {
            return i && i->GetEventStartTime() < now && now < i->GetEventEndTime();
        };
        if (inProgress(activeEvent())) return;
        if (Shared<TInstance> upcoming = upcomingEvent(); inProgress(upcoming)) {
            this->activeEvents.clear();
            this->activeEvents.push_back(upcoming);
            std::erase(this->upcomingEvents, upcoming);
            this->HandleEventStarted(upcoming);
            return;
        }
        if (activeEvent()) return;
        const DateTime start = GetNextRefreshDate(latestDateTimeEver.AddDays(-7));
        const DateTime end = start.AddDays(GetDefaultEventDurationInDays());
        if (!(start < latestDateTimeEver && latestDateTimeEver < end)) return;
        Shared<TInstance> occurrence = MakeOccurrence(start, end);
        if (!occurrence) return;
        this->activeEvents.push_back(occurrence);
        this->HandleEventStarted(occurrence);
    }

    void CheckForUpcomingEvents() override {
        const DateTime now = KivoDateTime::Now();
        std::erase_if(this->upcomingEvents,
                      [&](const Shared<TInstance>& i) { return !(now < i->GetEventStartTime()); });
        if (!this->upcomingEvents.empty()) return;
        const DateTime start = GetNextRefreshDate(latestDateTimeEver);
        QueueUpcomingEvent(MakeOccurrence(start, start.AddDays(GetDefaultEventDurationInDays())));
    }

    /// An occurrence of the definition of its week (from the Sunday that begins it); none without one.
    Shared<TInstance> MakeOccurrence(const DateTime& start, const DateTime& end) {
        Shared<TDefinition> definition = GetEventDefinitionByDate(start.AddDays(GetOffsetDaysToStartOfWeek()));
        if (!definition) return nullptr;
        Shared<TInstance> occurrence = this->CreateEventInstance(definition);
        occurrence->SetEventStartTime(start);
        occurrence->SetEventEndTime(end);
        return occurrence;
    }

    /// The shared part of an occurrence's expiry; the map, prompt and menu steps are the type's.
    void ExpireOccurrence(const Shared<TInstance>& occurrence) {
        if (this->IsPlayingEventDeal()) ClearCurrDeal();
        KivoGameLogic* logic = kivo_travel_common::Logic();
        if (!logic || !logic->IsDoingWinningSequence()) {
            DismissEventMap();
            Ref<KivoUIManager> ui = KivoUIManager::instance();
            if (ui && logic && !logic->IsGameInProgress()) ui->SetUIForAfterGame();
            const bool resultsWereShowing = this->HandleExpiredEventResultScreen();
            if (ui && ui->IsViewDisplayed()) ui->DismissAllViewsImmediately();
            Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
            if (game && game->isInitialized()) AttemptToShowEventExpiredPrompt();
            if (ui && resultsWereShowing) ui->ShowPlayMenu();
        }
        Base::HandleEventExpired(occurrence);
    }
    virtual void DismissEventMap() {}
    virtual bool AttemptToShowEventExpiredPrompt() { return false; }

    void SaveCommonKeys(KivoIStorageWriter& writer) {
        if (currentDealObjective) writer.SaveMyDataWithPrefix(*currentDealObjective, CurrentDealObjectivePrefix());
        writer.SetDateTime(LatestDateTimeEverKey(), latestDateTimeEver);
        writer.SetInt(NumReplaysKey(), numReplaysOfCurrentObjective);
    }
    /// The objective reads only with an active occurrence, and is dropped when its goal id names
    /// no template.
    void LoadCommonKeys(KivoIStorageReader& reader) {
        currentDealObjective.reset();
        if (activeEvent()) {
            auto objective = std::make_unique<TObjective>();
            reader.LoadMyDataWithPrefix(*objective, CurrentDealObjectivePrefix());
            if (objective->backingGoal) currentDealObjective = std::move(objective);
        }
        latestDateTimeEver = reader.GetDateTime(LatestDateTimeEverKey(), KivoDateTime::Now());
        UpdateLatestDateTimeEver();
        numReplaysOfCurrentObjective = reader.GetInt(NumReplaysKey(), 0);
    }
};
