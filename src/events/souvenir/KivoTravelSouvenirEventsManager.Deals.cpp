// A souvenir level is one objective deal: the scheduled objective and its remote replacement,
// starting, dealing and judging the deal, the progress and badges a win brings, and the blocker.
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "ads/KivoAdManager.h"
#include "cardtable/cards/KivoCard.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Format.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/definitions/KivoEventObjectiveScheduledCollectionBase.h"
#include "events/framework/hub/definitions/KivoEventPopupSuppression.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"
#include "goals/daily/KivoGoalsManager.h"

using kivo_travel_common::Logic;

namespace {
// A copy of the schedule's objective, when it is a souvenir one.
std::unique_ptr<KivoTravelSouvenirEventDealObjective> CopyOf(const KivoDealObjectiveBase* objective) {
    // The cast of a null pointer is null as well, so a missing objective and one of another kind
    // both come out as nullptr.
    auto* souvenir = dynamic_cast<const KivoTravelSouvenirEventDealObjective*>(objective);
    return souvenir ? std::make_unique<KivoTravelSouvenirEventDealObjective>(*souvenir) : nullptr;
}
}  // namespace

// ---- objectives

const KivoEventObjectiveScheduledCollectionBase* KivoTravelSouvenirEventsManager::GetActiveObjectives() const {
    // A negative index or one past the end counts as "no schedule": with three collections, 0 to 2
    // are valid and -1 or 3 give nullptr. The pointer is borrowed from travelEventObjectives, so
    // callers must not keep it beyond that list.
    if (activeDealObjectiveSetIndex < 0 || size_t(activeDealObjectiveSetIndex) >= travelEventObjectives.size())
        return nullptr;
    return travelEventObjectives[size_t(activeDealObjectiveSetIndex)].get();
}

std::string KivoTravelSouvenirEventsManager::GetReplacementKeyForObjective(const KivoDealObjectiveBase& objective,
                                                                           const std::string& typeName) const {
    // The key depends on nothing but the type name and the deal number, so two objectives that
    // agree in both share one remote replacement.
    return Format(REPLACEMENT_KEY_FORMAT, typeName, objective.dealNumber);
}

// Hands back an object the caller owns, either the parsed remote objective or a copy of the one
// passed in. `replacementFound` is what tells the two apart; a non-null result alone does not mean
// that anything changed.
std::unique_ptr<KivoTravelSouvenirEventDealObjective> KivoTravelSouvenirEventsManager::ReplaceDealObjectiveIfNeeded(
    const KivoTravelSouvenirEventDealObjective& objective, bool& replacementFound) const {
    replacementFound = false;
    std::string text;
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        text = ads->GetAdParamString(
            GetReplacementKeyForObjective(objective, GetObjectiveTypeName(activeDealObjectiveSetIndex)), "");
    if (!text.empty()) {
        std::unique_ptr<KivoDealObjectiveBase> parsed = objective.Parse(text);
        std::unique_ptr<KivoTravelSouvenirEventDealObjective> replacement = CopyOf(parsed.get());
        // A replacement equal to the objective already held counts as none. Without this test,
        // AttemptReplaceDealObjectiveInProgress would swap and deal again on each replay for as
        // long as the same text is served.
        if (replacement && !replacement->Equals(objective)) {
            replacementFound = true;
            return replacement;
        }
    }
    // The clone is a temporary that lives to the end of this statement, long enough for CopyOf to
    // read it.
    return CopyOf(objective.Clone().get());
}

std::unique_ptr<KivoTravelSouvenirEventDealObjective> KivoTravelSouvenirEventsManager::GetDealCurrentObjective() const {
    const KivoEventObjectiveScheduledCollectionBase* schedule = GetActiveObjectives();
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    if (!schedule) return nullptr;
    // Years are counted from the one the feature was introduced in: introduced in year Y, a clock
    // in Y + 2 asks for index 2. A clock before Y gives a negative index.
    const int32_t year = latestDateTimeEver.year() - dateFeatureIntroduced().year();
    // The schedule counts weeks from 0 while GetWeekIndexForDate is shown to people as it is, so
    // "Week 1" in GetCurrentDealSchedule is index 0 here.
    const int32_t week = GetWeekIndexForDate(latestDateTimeEver) - 1;
    // Progress counts the levels won, which makes it the index of the next one: after three wins
    // the index is 3, logged as "Deal 4".
    const int32_t deal = active ? active->GetEventProgress() : 0;
    const KivoDealObjectiveBase* scheduled = schedule->GetObjectiveAtScheduledIndex(year, week, deal);
    auto* souvenir = dynamic_cast<const KivoTravelSouvenirEventDealObjective*>(scheduled);
    if (!souvenir) return nullptr;
    bool replaced = false;
    return ReplaceDealObjectiveIfNeeded(*souvenir, replaced);
}

std::unique_ptr<KivoTravelSouvenirEventDealObjective>
KivoTravelSouvenirEventsManager::GetAlternativeDealCurrentObjective() const {
    // Works like GetDealCurrentObjective, but takes a random scheduled objective for the same deal
    // position instead of the one for this year and week. A remote replacement can still take its
    // place.
    const KivoEventObjectiveScheduledCollectionBase* schedule = GetActiveObjectives();
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    if (!schedule) return nullptr;
    auto* souvenir = dynamic_cast<const KivoTravelSouvenirEventDealObjective*>(
        schedule->GetObjectiveAtRandomIndex(active ? active->GetEventProgress() : 0));
    if (!souvenir) return nullptr;
    bool replaced = false;
    return ReplaceDealObjectiveIfNeeded(*souvenir, replaced);
}

Shared<KivoObjectiveGoal> KivoTravelSouvenirEventsManager::GetObjectiveGoalFromGoalID(int32_t goalId) const {
    // A negative id means no goal and skips the search. Null entries in the library are passed
    // over, and the first match wins if an id occurs twice.
    if (goalId < 0) return nullptr;
    for (const Shared<KivoObjectiveGoal>& goal : objectiveGoalsLibrary)
        if (goal && goal->goalID() == goalId) return goal;
    return nullptr;
}

void KivoTravelSouvenirEventsManager::AssignNextDealObjective() {
    // Dropping the held objective forces a fresh draw below, even if the level it belongs to was
    // not won yet.
    if (UpdateActiveObjectiveType()) currentDealObjective.reset();
    if (!currentDealObjective || HasCompletedCurrentEventDeal()) {
        currentDealObjective = GetDealCurrentObjective();
        // An empty schedule or a clock before the first scheduled year draws nothing: the
        // occurrence still starts, without an objective, and deals nothing.
        if (!currentDealObjective)
            KivoLogger::LogErrorFormat("The souvenir schedule has no objective for {0}; none was assigned.",
                                       GetCurrentDealSchedule());
        else
            currentDealObjective->RetrieveBackingGoal(true);
        // Reset only on a fresh draw. An objective that is kept or replaced below holds on to its
        // replay count, so its way to easing does not start over.
        numReplaysOfCurrentObjective = 0;
    } else {
        bool replaced = false;
        std::unique_ptr<KivoTravelSouvenirEventDealObjective> next =
            ReplaceDealObjectiveIfNeeded(*currentDealObjective, replaced);
        if (replaced) {
            currentDealObjective = std::move(next);
            currentDealObjective->RetrieveBackingGoal(true);
        }
        // Runs for a kept objective and a replaced one alike: in both cases the same level begins
        // again.
        ResetDealObjectiveProgress();
    }
    // Goal() is read after the branches have settled which objective is current.
    // ReplayOrEaseDealObjective treats a replay as a souvenir level only while the goal is
    // InProgress, so skipping this would turn replays into ordinary random deals.
    if (KivoObjectiveGoal* goal = Goal()) goal->setCurrentGoalState(GoalState::InProgress);
    if (IsPlayingEventDeal()) InitializeUIForCurrentDealObjective();
}

// Returns false with nothing changed when there is no different replacement. On true the new
// objective has already been dealt, so the caller must not deal again.
bool KivoTravelSouvenirEventsManager::AttemptReplaceDealObjectiveInProgress() {
    if (!currentDealObjective) return false;
    bool replaced = false;
    std::unique_ptr<KivoTravelSouvenirEventDealObjective> next =
        ReplaceDealObjectiveIfNeeded(*currentDealObjective, replaced);
    if (!replaced) return false;
    next->RetrieveBackingGoal(true);
    // The state has to be carried over before the move below, which destroys the old objective.
    // Both goals may be missing, in which case the new one keeps the state it came with.
    if (next->backingGoal && currentDealObjective->backingGoal)
        next->backingGoal->setCurrentGoalState(currentDealObjective->backingGoal->currentGoalState());
    currentDealObjective = std::move(next);
    DealTravelSouvenirEventDeal();
    OnEventGameDealt();
    return true;
}

std::string KivoTravelSouvenirEventsManager::GetCurrentDealSchedule() const {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    if (!active) return "No Active Event";
    int32_t year = latestDateTimeEver.year() - dateFeatureIntroduced().year();
    const KivoEventObjectiveScheduledCollectionBase* schedule = GetActiveObjectives();
    const int32_t years = schedule ? schedule->GetYearsScheduledCount() : 0;
    // The schedule repeats once its years run out: with two years scheduled, year index 3 becomes
    // 1 and prints as "Year 2". A count of zero is left out because the remainder by zero is
    // undefined.
    if (years != 0) year %= years;
    return Format("Year {0}/Week {1}/Deal {2}", year + 1, GetWeekIndexForDate(latestDateTimeEver),
                  active->GetEventProgress() + 1);
}

void KivoTravelSouvenirEventsManager::InitializeUIForCurrentDealObjective() {
    KivoObjectiveGoal* goal = Goal();
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    KivoHeaderController* header = kivo_travel_common::Header();
    if (!goal || !active || !header) return;
    header->ConfigureObjectiveDisplay(*goal, KivoObjectiveHeaderElements::ObjectiveHeaderType::Normal,
                                      HasCompletedDealObjective());
    header->UpdateObjectiveProgressDisplay(*goal);
    Shared<KivoObjectiveHeaderTheme> theme = GetHeaderThemeForCurrentDealObjective();
    // The theme of the objective comes first, the manager's default second. With neither, the
    // objective and its progress are already on the header, and just the decorations stay as they
    // were.
    if (!theme) theme = defaultHeaderTheme;
    if (!theme) {
        KivoLogger::LogError(MissingHeaderThemeMessage());
        return;
    }
    header->SetObjectiveDecorationImages(theme->headerDecorationLeft(), theme->headerDecorationRight());
}

std::string KivoTravelSouvenirEventsManager::MissingHeaderThemeMessage() const {
    return "No header theme assigned for active event.One can be assigned per-event on the corresponding event "
           "definition or a single theme can be applied to all events on the travel souvenir events manager.";
}

int32_t KivoTravelSouvenirEventsManager::GetUniqueCardId(const KivoCard& card) const {
    return CardIdOf(card.rank, card.suit);
}

// ---- deals

void KivoTravelSouvenirEventsManager::DealTravelSouvenirEventDeal() {
    KivoGameLogic* logic = Logic();
    if (!logic) return;
    // The objective won last stays awarded until the next level is dealt: that level takes the
    // schedule's next one.
    if (HasCompletedCurrentEventDeal()) AssignNextDealObjective();
    // The framework only readies the header; the game deals the objective's deal.
    logic->DealTravelSouvenirEventGame();
    // The dealer callback picks the actual cards from the objective. It comes after the framework
    // call above and is skipped when no dealer is set or no objective was drawn.
    if (souvenirDealDealer && currentDealObjective) souvenirDealDealer(*this, *logic);
    // Remembered after the dealer has run, so that it is the new level's deal that DealLevelAgain
    // repeats. Outside an event deal it is cleared, which keeps a foreign deal from being replayed
    // as a level.
    levelDeal = IsPlayingEventDeal() ? logic->currDealBase() : nullptr;
}

void KivoTravelSouvenirEventsManager::DealLevelAgain() {
    KivoGameLogic* logic = Logic();
    if (!logic) return;
    // While the level's own deal is remembered, the replay brings the very same deal, whatever the
    // table's current deal is.
    if (levelDeal) {
        logic->DealGame(levelDeal, true);
        return;
    }
    // The level was dealt before the app last started, and the table holds the deal of the game's last
    // round: the objective, saved, names the level's deal, which the game deals afresh.
    if (souvenirDealDealer && currentDealObjective) {
        DealTravelSouvenirEventDeal();
        return;
    }
    // With neither a remembered deal nor an objective to deal from, the deal on the table is
    // simply started again.
    logic->DealGame(logic->currDealBase(), true);
}

void KivoTravelSouvenirEventsManager::OnEventGameDealt() {
    // The attempted mark decides later steps: ReplayOrEaseDealObjective needs it to count a
    // replay, and HandleShowSagaMap needs it before it shows rewards for an expired occurrence.
    if (Shared<KivoTravelSouvenirEventInstance> active = activeEvent()) active->MarkEventAttempted();
    InitializeUIForCurrentDealObjective();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // The header chose its content before this deal became current: a deal dealt over another
    // game would keep that game's stats in place of the objective its coins and progress go to.
    if (ui) ui->ShowDealBasedHeaderContent();
    if (ui && ShouldHideToolbarToShowHeaderObjective()) ui->SetToolbarShowing(false);
}

void KivoTravelSouvenirEventsManager::StartDealWithoutSagaMap() {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    // Shown or not, the interstitial leads to the deal.
    if (!ads) {
        ShowAirplaneTransitionBeforeDeal();
        return;
    }
    // The callback may run after this method has returned, so it holds a Ref and tests it instead
    // of trusting the bare pointer.
    auto next = [self = Ref<KivoTravelSouvenirEventsManager>(this)] {
        if (self) self->ShowAirplaneTransitionBeforeDeal();
    };
    ads->DisplayAd(nullptr, next, next);
}

void KivoTravelSouvenirEventsManager::DealNextTravelEventGame() {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    if (!active) return;
    DismissEventMap();
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissPlayMenu();
    KivoGameLogic* logic = Logic();
    // A souvenir level still in progress is resumed, not dealt again: with the map and menu gone,
    // the HUD buttons just have to react again.
    if (IsPlayingEventDeal() && logic && logic->IsGameInProgress()) {
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->SetHUDButtonInteraction(true);
    } else if (!active->IsEventCompleted() && active->IsEventInProgress() && currentDealObjective) {
        // Dealing comes first, because OnEventGameDealt sets up the header for the deal that is
        // current by then.
        DealTravelSouvenirEventDeal();
        OnEventGameDealt();
    }
    // Reached on a resumed deal too, and even when nothing could be dealt: choosing to play is
    // enough to end the count of ignored prompts.
    eventPopupSuppression().ResetEventIgnoredCounter();
}

void KivoTravelSouvenirEventsManager::OnDealComplete() {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    if (active) {
        // Progress goes up before the badge lookup. With a badge at level 5, the fifth win makes
        // progress 5 and earns it at once; looked up first, it would come one win late.
        active->IncrementEventProgress();
        if (Shared<KivoTravelSouvenirEventRewardsStatus> status = active->rewardsStatus())
            status->badgeStatus = GetBadgeStatusForLevel(active->GetEventProgress());
        if (KivoEventsHubManager::IsFeatureAvailable()) KivoEventsHubManager::instance()->LogRewardEarnedAnalytics();
    }
    // Awarded even if the occurrence has ended meanwhile. DealTravelSouvenirEventDeal later
    // recognises the finished level by its completion and draws the next objective.
    if (KivoObjectiveGoal* goal = Goal()) goal->setCurrentGoalState(GoalState::Awarded);
    if (KivoEventsHubManager::IsFeatureAvailable()) KivoEventsHubManager::instance()->UpdatePlayfieldButton();
    if (!active) return;
    // Taken by reference so that the new state lands in the occurrence's own object, which
    // CreateSagaMapConfigData passes to the map.
    KivoTravelSouvenirSagaMapBlockerDefinition& blocker = *active->blockerDefinition();
    // The wait begins at the win that opens the blocker's level. Equality, not "at least", keeps
    // wins beyond that level from starting it anew.
    if (highestUnlockedLevel() == blocker.blockerLevel()) {
        blocker.SetBlockerState(KivoSagaMapBlockerDefinition::BlockerState::InProgress);
        blocker.SetBlockerUnblockTime(GetNextUnblockTime());
    }
}

void KivoTravelSouvenirEventsManager::ReplayOrEaseDealObjective() {
    KivoGameLogic* logic = Logic();
    if (!logic) return;
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    KivoObjectiveGoal* goal = Goal();
    // Without a goal in progress in an attempted occurrence, this is no souvenir replay: the
    // table's deal is dealt again, marked as a random one.
    if (!goal || goal->currentGoalState() != GoalState::InProgress || !active || !active->HasEventBeenAttempted()) {
        Shared<KivoDealBase> deal = logic->currDealBase();
        if (deal) deal->type = KivoDealBase::Type::Random;
        logic->DealGame(deal, true);
        return;
    }
    // With a threshold of 3, replays at counts 0, 1 and 2 repeat the level, and the next one eases
    // it and sets the count back to 0.
    if (numReplaysOfCurrentObjective < REPLAYS_REQUIRED_FOR_EASING) {
        if (!AttemptReplaceDealObjectiveInProgress()) DealLevelAgain();
        ++numReplaysOfCurrentObjective;
    } else {
        // Easing tries a random objective for the same position, then the scheduled one. If both
        // are null the present objective stays and is dealt afresh.
        std::unique_ptr<KivoTravelSouvenirEventDealObjective> eased = GetAlternativeDealCurrentObjective();
        if (!eased) eased = GetDealCurrentObjective();
        if (eased) {
            currentDealObjective = std::move(eased);
            currentDealObjective->RetrieveBackingGoal(true);
            if (KivoObjectiveGoal* now = Goal()) now->setCurrentGoalState(GoalState::InProgress);
        }
        DealTravelSouvenirEventDeal();
        numReplaysOfCurrentObjective = 0;
    }
    if (KivoObjectiveGoal* now = Goal())
        if (KivoHeaderController* header = kivo_travel_common::Header()) header->UpdateObjectiveProgressDisplay(*now);
    OnEventGameDealt();
}

// ---- badges

KivoTravelSouvenirEventBadgeStatus KivoTravelSouvenirEventsManager::GetBadgeStatusForLevel(int32_t level) const {
    const std::vector<int32_t>& levels = GetBadgeLevelsForCurrentEvent();
    // Walks from the highest badge down, so the first level reached is the best one. With
    // ascending levels 3, 7, 12 and level 8, index 2 fails and index 1 matches, giving status 2.
    // An empty list falls through to NONE.
    for (size_t i = levels.size(); i-- > 0;) {
        if (level < levels[i]) continue;
        const int32_t status = int32_t(i) + 1;
        if (status <= int32_t(KivoTravelSouvenirEventBadgeStatus::ThirdBadge))
            return KivoTravelSouvenirEventBadgeStatus(status);
        // A list longer than the enum allows is reported, and the loop goes on to the lower
        // entries, so the player still gets the best badge that can be expressed.
        KivoLogger::LogErrorFormat("KivoTravelSouvenirEventBadgeStatus does not support {0} badges", status);
    }
    return KivoTravelSouvenirEventBadgeStatus::NONE;
}

const std::vector<int32_t>& KivoTravelSouvenirEventsManager::GetBadgeLevelsForCurrentEvent() const {
    // The result refers into the occurrence or into the manager's defaults. Callers must not hold
    // it past the end of the occurrence.
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    return active ? active->badgeLevels() : dealsToBadgeStatus;
}

// ---- blockers and videos

int32_t KivoTravelSouvenirEventsManager::currentBlockerLevel() const {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    if (!active) return 0;
    const int32_t level = active->blockerDefinition()->blockerLevel();
    // A negative level stands for no blocker, reported as one past the last node: 20 nodes give
    // 21, which no playable level reaches.
    return level < 0 ? active->numberOfNodes + 1 : level;
}

const KivoTravelSouvenirSagaMapBlockerDefinition& KivoTravelSouvenirEventsManager::GetBlockerDefinitionForCurrentEvent()
    const {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    return active ? *active->blockerDefinition() : defaultBlockerDefinition;
}

void KivoTravelSouvenirEventsManager::UpdateSagaMapBlockerLevel(KivoEventsHubSagaMapConfigData& config) const {
    if (!config.blockerDefinition) return;
    // The configuration shares the occurrence's blocker, so this moves the blocker for the whole
    // occurrence, not just for the map being shown.
    config.blockerDefinition->SetBlockerLevel(
        config.blockerDefinition->GetNextBlockerLevel(highestUnlockedLevel(), config.totalNumLevels));
}

DateTime KivoTravelSouvenirEventsManager::GetNextUnblockTime() const {
    // The duration is in hours and starts from latestDateTimeEver, the same clock that picks the
    // scheduled week.
    return KivoDateTime::RealTimeAfter(latestDateTimeEver, TimeSpan::FromHours(DEFAULT_CONFIG_BLOCKER_DURATION));
}

bool KivoTravelSouvenirEventsManager::ShouldActivateRewardedVideo() const {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    if (!ads || !ads->AreAdsEnabled() || !active) return false;
    const KivoTravelSouvenirSagaMapBlockerDefinition& blocker = *active->blockerDefinition();
    const int32_t level = highestUnlockedLevel();
    // Looks one level ahead as well: with level 4 unlocked and level 5 blocked, videos are already
    // activated before the player stands at the blocker.
    return blocker.IsLevelBlocked(level) || blocker.IsLevelBlocked(level + 1);
}

void KivoTravelSouvenirEventsManager::HandleAdParamsReady() {
    if (!ShouldActivateRewardedVideo()) return;
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) ads->ActivateRewardedAds();
}
