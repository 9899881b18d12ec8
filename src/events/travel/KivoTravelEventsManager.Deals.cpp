// A travel level is one objective deal: drawing the objective, dealing and judging it, the
// progress and badges a win brings, the timed blockers and the map configuration.
#include "events/travel/KivoTravelEventsManager.h"
#include "ads/KivoAdManager.h"
#include "ads/rewarded/KivoIAdEventParams.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Random.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "events/framework/hub/definitions/KivoEventPopupSuppression.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"

using kivo_travel_common::Logic;

// ---- objectives

const std::vector<KivoTravelEventDealObjective>* KivoTravelEventsManager::GetActiveObjectives() const {
    // The sign is tested first because a negative index would become a huge size_t. A null result
    // means that no set is there, while an empty set still gives a pointer, so callers test for
    // both.
    if (activeDealObjectiveSetIndex < 0 || size_t(activeDealObjectiveSetIndex) >= travelEventObjectives.size())
        return nullptr;
    const Shared<KivoTravelEventsObjectives>& set = travelEventObjectives[size_t(activeDealObjectiveSetIndex)];
    return set ? &set->objectives : nullptr;
}

// Unlike GetActiveObjectives, this treats an empty set as a failure and logs it, so a pointer from
// here has at least one objective behind it. The pointer leads into the manager's own list and
// must not outlive that set.
const std::vector<KivoTravelEventDealObjective>* KivoTravelEventsManager::GetAllDealObjectives(int32_t index) const {
    const Shared<KivoTravelEventsObjectives>* set =
        index >= 0 && size_t(index) < travelEventObjectives.size() ? &travelEventObjectives[size_t(index)] : nullptr;
    if (!set || !*set || (*set)->objectives.empty()) {
        KivoLogger::LogErrorFormat(
            "GetAllDealObjectives() failed because travelEventObjectives is an empty list for deal type index {0}.",
            index);
        return nullptr;
    }
    return &(*set)->objectives;
}

std::unique_ptr<KivoTravelEventDealObjective> KivoTravelEventsManager::GetDealRandomObjective() const {
    const std::vector<KivoTravelEventDealObjective>* objectives = GetActiveObjectives();
    if (!objectives || objectives->empty()) {
        // Nothing to draw: the occurrence starts without an objective and deals nothing.
        KivoLogger::LogErrorFormat("The travel objective set {0} is missing or empty; no objective was drawn.",
                                   activeDealObjectiveSetIndex);
        return nullptr;
    }
    // The index is used unclamped, so this relies on Range leaving out its upper bound: five
    // objectives need indexes 0 to 4.
    const int index = Random::shared().Range(0, int(objectives->size()));
    // The caller gets its own copy, so replacing or dropping the current objective leaves the set
    // untouched.
    return std::make_unique<KivoTravelEventDealObjective>((*objectives)[size_t(index)]);
}

// A negative id stands for no goal. Null entries in the library are skipped, and if two goals
// share an id the first one is returned.
Shared<KivoObjectiveGoal> KivoTravelEventsManager::GetObjectiveGoalFromGoalID(int32_t goalId) const {
    if (goalId < 0) return nullptr;
    for (const Shared<KivoObjectiveGoal>& goal : objectiveGoalsLibrary)
        if (goal && goal->goalID() == goalId) return goal;
    return nullptr;
}

// Draws a new objective when there is none, when the last one was won or when the active type
// changed. Otherwise the current objective stays and just its progress starts over. Dropping the
// objective on a type change is what forces a draw from the set that is now active.
void KivoTravelEventsManager::AssignNextDealObjective() {
    if (UpdateActiveObjectiveType()) currentDealObjective.reset();
    if (!currentDealObjective || HasCompletedCurrentEventDeal()) {
        currentDealObjective = GetDealRandomObjective();
        // The backing goal is fetched right after the draw, before Goal() is asked for the new
        // objective's goal below. The replay count belongs to one objective, so it starts again at
        // zero here.
        if (currentDealObjective) currentDealObjective->RetrieveBackingGoal();
        numReplaysOfCurrentObjective = 0;
    } else {
        ResetDealObjectiveProgress();
    }
    if (KivoObjectiveGoal* goal = Goal()) goal->setCurrentGoalState(GoalState::InProgress);
    // The objective's display is set up here just when a travel deal is on the table. For a deal
    // still to come, OnEventGameDealt does it.
    if (IsPlayingEventDeal()) InitializeUIForCurrentDealObjective();
}

std::string KivoTravelEventsManager::MissingHeaderThemeMessage() const {
    return "No header theme assigned for active event.One can be assigned per-event on the corresponding event "
           "definition or a single theme can be applied to all events on the travel events manager.";
}

// ---- deals

void KivoTravelEventsManager::DealTravelEventDeal() {
    KivoGameLogic* logic = Logic();
    if (!logic) return;
    // The objective won last stays awarded until the next level is dealt: that level draws its own.
    if (HasCompletedCurrentEventDeal()) AssignNextDealObjective();
    // The framework only readies the header; the game deals the objective's deal.
    logic->DealTravelEventGame();
    // Without a dealer or an objective no deal is made, although the header has already been
    // prepared.
    if (travelDealDealer && currentDealObjective) travelDealDealer(*this, *logic);
    // Remembers the deal so that DealLevelAgain can repeat exactly this one. It becomes null when
    // the table does not hold a travel deal, which keeps another game's deal from being replayed
    // as the level.
    levelDeal = IsPlayingEventDeal() ? logic->currDealBase() : nullptr;
}

void KivoTravelEventsManager::DealLevelAgain() {
    // Tries three sources in turn: the remembered deal, then a fresh deal for the current
    // objective, then whatever deal is on the table.
    KivoGameLogic* logic = Logic();
    if (!logic) return;
    if (levelDeal) {
        logic->DealGame(levelDeal, true);
        return;
    }
    // The level was dealt before the app last started, and the table holds the deal of the game's last
    // round: the objective, saved, names the level's deal, which the game deals afresh.
    if (travelDealDealer && currentDealObjective) {
        // Going through DealTravelEventDeal also sets levelDeal, so the next replay in this run
        // can repeat the very same deal.
        DealTravelEventDeal();
        return;
    }
    logic->DealGame(logic->currDealBase(), true);
}

void KivoTravelEventsManager::OnEventGameDealt() {
    // The attempted mark has lasting effects: from now on HandleEventSelectedTyped opens the map
    // instead of dealing at once, and ReplayOrEaseDealObjective treats a restart as a replay of
    // the level.
    if (Shared<KivoTravelEventInstance> active = activeEvent()) active->MarkEventAttempted();
    InitializeUIForCurrentDealObjective();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // The header chose its content before this deal became current: a deal dealt over another
    // game would keep that game's stats in place of the objective its coins and progress go to.
    if (ui) ui->ShowDealBasedHeaderContent();
    if (ui && ShouldHideToolbarToShowHeaderObjective()) ui->SetToolbarShowing(false);
}

// Carries on with a travel deal that is still in progress instead of dealing over it, so opening
// the map in the middle of a game costs the player nothing. A new deal is made just while the
// occurrence is running and has levels left. The map is dismissed first in either case.
void KivoTravelEventsManager::DealNextTravelEventGame() {
    Shared<KivoTravelEventInstance> active = activeEvent();
    if (!active) return;
    DismissEventMap();
    KivoGameLogic* logic = Logic();
    if (IsPlayingEventDeal() && logic && logic->IsGameInProgress()) {
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->SetHUDButtonInteraction(true);
    } else if (!active->IsEventCompleted() && active->IsEventInProgress()) {
        DealTravelEventDeal();
        OnEventGameDealt();
    }
    if (!ShouldTrackEngagement()) eventPopupSuppression().ResetEventIgnoredCounter();
}

void KivoTravelEventsManager::OnDealComplete() {
    Shared<KivoTravelEventInstance> active = activeEvent();
    if (active) {
        // Comes first, because the badge, the blocker check and the map update below must all see
        // the progress with this win included.
        active->IncrementEventProgress();
        if (Shared<KivoTravelEventRewardsStatus> status = active->rewardsStatus())
            status->badgeStatus = GetBadgeStatusForLevel(active->GetEventProgress());
        // The availability check stands in for a null check: the hub instance is used directly
        // once the feature is available.
        if (KivoEventsHubManager::IsFeatureAvailable()) {
            Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
            hub->LogRewardEarnedAnalytics();
        }
        // Winning a level counts as engagement, so prompts that were switched off may appear again
        // and the count of ignored events starts over.
        if (ShouldTrackEngagement()) {
            eventPopupSuppression().SetDoNotShowEventPromptsChecked(false);
            eventPopupSuppression().ResetEventIgnoredCounter();
        }
    }
    // Done even without an active occurrence. This state is what later tells DealTravelEventDeal
    // that the level was won and that the next one needs its own objective.
    if (KivoObjectiveGoal* goal = Goal()) goal->setCurrentGoalState(GoalState::Awarded);
    if (KivoEventsHubManager::IsFeatureAvailable()) KivoEventsHubManager::instance()->UpdatePlayfieldButton();
    if (!active) return;
    KivoSagaMapBlockerDefinition& blocker = *active->blockerDefinition();
    // Equality makes the countdown start on the win that brings the player to the blocked level.
    // With the blocker at 6, winning level 5 unlocks 6 and starts the timer, while winning level 4
    // does not.
    if (highestUnlockedLevel() == blocker.blockerLevel()) {
        blocker.SetBlockerState(KivoSagaMapBlockerDefinition::BlockerState::InProgress);
        blocker.SetBlockerUnblockTime(GetNextUnblockTime());
    }
    if (sagaMapWorldSpaceController) {
        // The map needs the blocker's level, which is read from the configuration, so one is built
        // if the map exists without it. If none can be built, -1 is passed as the blocker level.
        if (!sagaMapConfigData) sagaMapConfigData = CreateSagaMapConfigData();
        sagaMapWorldSpaceController->OnDealCompleted(
            highestUnlockedLevel(), GetNextUnblockTime(),
            sagaMapConfigData ? sagaMapConfigData->blockerDefinition->blockerLevel() : -1);
    }
}

// Restarts the current level. Early restarts repeat the same level, and once the replay count
// reaches REPLAYS_REQUIRED_FOR_EASING the objective is swapped for another draw.
void KivoTravelEventsManager::ReplayOrEaseDealObjective() {
    KivoGameLogic* logic = Logic();
    if (!logic) return;
    Shared<KivoTravelEventInstance> active = activeEvent();
    KivoObjectiveGoal* goal = Goal();
    // Without a goal in progress in an occurrence already attempted there is no level to replay,
    // so the deal on the table is marked as random and dealt again as an ordinary game.
    if (!goal || goal->currentGoalState() != GoalState::InProgress || !active || !active->HasEventBeenAttempted()) {
        Shared<KivoDealBase> deal = logic->currDealBase();
        if (deal) deal->type = KivoDealBase::Type::Random;
        logic->DealGame(deal, true);
        return;
    }
    if (numReplaysOfCurrentObjective < REPLAYS_REQUIRED_FOR_EASING) {
        DealLevelAgain();
        numReplaysOfCurrentObjective = 1;
    } else {
        // The draw comes from the same active set and does not exclude the old objective, so the
        // same one can come up again.
        currentDealObjective = GetDealRandomObjective();
        if (currentDealObjective) {
            currentDealObjective->RetrieveBackingGoal();
            // Has to happen before the deal below, because DealTravelEventDeal draws yet another
            // objective if it finds the current one completed.
            if (KivoObjectiveGoal* eased = Goal()) eased->setCurrentGoalState(GoalState::InProgress);
        }
        DealTravelEventDeal();
        numReplaysOfCurrentObjective = 0;
    }
    // The goal is asked for again because the objective may have been replaced since it was read
    // at the top.
    if (KivoObjectiveGoal* now = Goal())
        if (KivoHeaderController* header = kivo_travel_common::Header()) header->UpdateObjectiveProgressDisplay(*now);
    OnEventGameDealt();
}

// ---- badges

KivoTravelEventBadgeStatus KivoTravelEventsManager::GetBadgeStatusForLevel(int32_t level) const {
    // Walks from the highest badge down and takes the first level that has been reached, so the
    // list must be in ascending order. With levels 5, 12 and 20, level 13 fails against 20 and
    // passes 12 at index 1, which gives status 2. Level 4 reaches none of them and gives NONE.
    const std::vector<int32_t>& levels = GetBadgeLevelsForCurrentEvent();
    // The decrement inside the condition lets an unsigned index run down to 0 without wrapping,
    // and an empty list skips the loop.
    for (size_t i = levels.size(); i-- > 0;) {
        if (level < levels[i]) continue;
        const int32_t status = int32_t(i) + 1;
        if (status <= int32_t(KivoTravelEventBadgeStatus::ThirdBadge)) return KivoTravelEventBadgeStatus(status);
        // A list with more levels than there are badges is logged, and the search goes on
        // downwards, so the player still gets the highest badge that exists.
        KivoLogger::LogErrorFormat("KivoTravelEventBadgeStatus does not support {0} badges", status);
    }
    return KivoTravelEventBadgeStatus::NONE;
}

// The reference leads into the occurrence itself or into the manager's defaults. Use it at once:
// starting or loading the occurrence replaces the list, and the occurrence may end.
const std::vector<int32_t>& KivoTravelEventsManager::GetBadgeLevelsForCurrentEvent() const {
    Shared<KivoTravelEventInstance> active = activeEvent();
    return active ? active->badgeLevels() : dealsToBadgeStatus;
}

// ---- blockers and videos

int32_t KivoTravelEventsManager::currentBlockerLevel() const {
    Shared<KivoTravelEventInstance> active = activeEvent();
    if (!active) return 0;
    const int32_t level = active->blockerDefinition()->blockerLevel();
    // A negative blocker level means that no blocker is left, so the first level past the end is
    // given instead. With 20 levels that is 21, and subtracting the highest unlocked level still
    // counts the levels open to play.
    return level < 0 ? active->numberOfNodes + 1 : level;
}

const KivoSagaMapBlockerDefinition& KivoTravelEventsManager::GetBlockerDefinitionForCurrentEvent() const {
    Shared<KivoTravelEventInstance> active = activeEvent();
    // Like the badge levels, this is a reference into the occurrence and should not be kept beyond
    // the current step.
    return active ? *active->blockerDefinition() : defaultBlockerDefinition;
}

void KivoTravelEventsManager::UpdateSagaMapBlockerLevel(KivoEventsHubSagaMapConfigData& config) const {
    if (!config.blockerDefinition) return;
    // The configuration shares the occurrence's own blocker, so this moves the blocker that is
    // saved with the occurrence and not just the one drawn on the map.
    config.blockerDefinition->SetBlockerLevel(
        config.blockerDefinition->GetNextBlockerLevel(highestUnlockedLevel(), config.totalNumLevels));
}

DateTime KivoTravelEventsManager::GetNextUnblockTime() const {
    KivoFirebaseRemoteConfig* remote = firebaseRemoteConfig();
    // The limits apply to the remote value. Without remote configuration the default number of
    // hours is used as it stands.
    const int32_t hours =
        remote ? remote->GetRemoteConfigValueIntClamped(CONFIG_BLOCKER_DURATION_KEY, DEFAULT_CONFIG_BLOCKER_DURATION,
                                                        MIN_BLOCKER_DURATION, MAX_BLOCKER_DURATION)
               : DEFAULT_CONFIG_BLOCKER_DURATION;
    return KivoDateTime::RealTimeAfter(latestDateTimeEver, TimeSpan::FromHours(hours));
}

bool KivoTravelEventsManager::ShouldActivateRewardedVideo() const {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    Shared<KivoTravelEventInstance> active = activeEvent();
    if (!ads || !ads->AreRewardedVideoAdsEnabled() || !active) return false;
    const KivoSagaMapBlockerDefinition& blocker = *active->blockerDefinition();
    const int32_t level = highestUnlockedLevel();
    // Looking one level ahead gets a video ready before the player needs it: with level 6 blocked,
    // this is already true when level 5 is the highest unlocked.
    return blocker.IsLevelBlocked(level) || blocker.IsLevelBlocked(level + 1);
}

void KivoTravelEventsManager::HandleAdParamsReady() {
    if (!ShouldActivateRewardedVideo()) return;
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) ads->ActivateRewardedAds();
}

// Runs once the video's reward is given: it opens the blocked level on the map and then deals it.
// Input is off from here until proceed runs, so every way out of this method has to lead to
// proceed.
void KivoTravelEventsManager::OnAdRewardedPlayLevel() {
    if (KivoGameLogic* logic = kivo_travel_common::Logic()) logic->SetDontShowNextInterstitial();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui) ui->DisableInput();
    if (IsTravelEventSagaMapActive()) sagaMapUIController()->SetPlayButtonEnabled(false, false, false);
    KivoEventsHubSagaMapWorldSpaceController::Completion proceed{
        this, [this] {
            // The manager is fetched anew because this may run well after the method has returned,
            // when the map's unblocking ends. The same goes for the active occurrence below.
            if (Ref<KivoUIManager> now = KivoUIManager::instance()) now->EnableInput();
            if (IsTravelEventSagaMapActive()) {
                Shared<KivoTravelEventInstance> active = activeEvent();
                sagaMapUIController()->SetPlayButtonEnabled(true, active && !active->IsEventCompleted(), false);
            }
            DealNextTravelEventGame();
        }};
    // The map may be gone by the time the video ends (expiry, all maps dismissed): go on at once.
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController.get();
    // The unblocking is also skipped when the map's blocker stands at another level than the one
    // about to be played, as there is then nothing to open in front of the player.
    if (!map || map->GetBlockerLevel() != highestUnlockedLevel()) {
        proceed();
        return;
    }
    map->UnblockLevel(proceed);
}

// ---- the map's configuration

std::map<int, Shared<KivoEventsHubSagaMapBadgeNodeConfigData>> KivoTravelEventsManager::PopulateBadgeNodeData() const {
    // The result is keyed by level number, so a level listed twice yields one node, with the later
    // entry's data in place.
    std::map<int, Shared<KivoEventsHubSagaMapBadgeNodeConfigData>> out;
    Shared<KivoTravelEventInstance> active = activeEvent();
    if (!active) return out;
    Shared<KivoTravelEventDefinition> definition = active->eventDefinition();
    const KivoTravelEventsSagaMapBadgeNodeConfig* looks = _sagaMapBadgeNodeConfig.get();
    for (int32_t level : active->badgeLevels()) {
        const KivoTravelEventBadgeStatus status = GetBadgeStatusForLevel(level);
        auto data = MakeShared<KivoEventsHubSagaMapBadgeNodeConfigData>();
        // The badge picture comes from the event's own assets, while fill, border, shadow and
        // colors come from the configuration shared by the travel events. If either source is
        // missing, its fields keep their defaults.
        if (definition && definition->travelEventAssets())
            data->badgeSprite = definition->travelEventAssets()->GetBadgeSpriteForStatus(status);
        if (looks) {
            data->badgeFillSprite = looks->GetBadgePathFillOutlineForStatus(status);
            data->borderSprite = looks->GetBadgeBorderSpriteForStatus(status);
            data->badgeLockedSprite = looks->GetBadgeLockedImageForStatus(status);
            data->shadowSprite = looks->GetBadgeBorderShadowForStatus(status);
            data->badgeLockedColor = looks->GetBadgeColorForStatus(status, true);
            data->badgeUnlockedColor = looks->GetBadgeColorForStatus(status, false);
            data->borderColor = looks->GetBorderColorForStatus(status);
        }
        out[level] = data;
    }
    return out;
}

Shared<KivoTravelEventsSagaMapConfigData> KivoTravelEventsManager::CreateSagaMapConfigData() {
    Shared<KivoTravelEventInstance> active = activeEvent();
    if (!active) return nullptr;
    Shared<KivoTravelEventDefinition> definition = active->eventDefinition();
    // A raw pointer is enough here, as the definition held above keeps the theme alive for the
    // length of this method.
    const KivoTravelEventMapTheme* theme =
        definition && definition->GetMapTheme() ? definition->GetMapTheme().get() : nullptr;
    MapPathConfigData path;
    if (theme) path.pathBaseColor = theme->pathSegmentBaseColor;
    path.pathFillColor = Color::white();
    // Hands over the occurrence's own blocker and not a copy, so the map and the saved occurrence
    // agree on level, state and unblock time.
    auto config = MakeShared<KivoTravelEventsSagaMapConfigData>(sagaMapWorldSpaceController, sagaMapDefinitions, path,
                                                                active->blockerDefinition(), active->numberOfNodes);
    if (theme) {
        config->backgroundBaseColor = theme->mapBackgroundBaseColor;
        config->backgroundGradientColor = theme->mapBackgroundGradientColor;
        config->propsDefinitions = theme->propsDefinitions();
        config->blockerSprite = theme->blockerSprite();
        config->baseNodeConfigData = *PopulateSagaMapBaseNodeData(*theme);
    }
    // Seeding with the definition's id gives the same seed whenever the map of this event is built
    // again.
    config->propsPlacementSeed = active->eventDefinitionId();
    config->badgeNodeLevelConfigData = PopulateBadgeNodeData();
    config->UpdateSpecialNodeLocations();
    // Comes after the constructor has supplied the blocker and the level count, both of which it
    // reads, so the configuration leaves here with a blocker level that fits the current progress.
    UpdateSagaMapBlockerLevel(*config);
    return config;
}
