// The end-of-game chain: what goes into the queue after a win, the banner texts, skips and the
// end of the chain.
#include <algorithm>
#include <deque>

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/cards/KivoCard.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/end/KivoGameEndSupport.h"
#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "cardtable/logic/TavoIGameLogic.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "celebrations/banners/KivoGoalCompletedSequence.h"
#include "celebrations/banners/KivoLevelUpSequence.h"
#include "celebrations/banners/KivoQuickVictoryAnimationSequence.h"
#include "celebrations/banners/KivoVictoryAnimationSequence.h"
#include "celebrations/banners/KivoVictoryExperienceAnimation.h"
#include "celebrations/banners/KivoVictoryExperienceAnimationSequence.h"
#include "celebrations/cards/KivoWinningAnimations.h"
#include "celebrations/daily/KivoDailyChallengeVictoryAnimationSequence.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/time/KivoDateTime.h"
#include "core/timers/KivoTimerBase.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "daily/streak/ui/KivoDailyStreakAnimationSequence.h"
#include "engine/base/Digest.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "engine/scene/Resources.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/model/KivoIEventManager.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/jigsaw/ui/KivoJigsawEarnedAnimationSequence.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/model/KivoGoal.h"
#include "goals/objective/KivoObjectiveAchievedSequence.h"
#include "goals/progression/KivoGameWonExpResult.h"
#include "goals/progression/KivoProgressionManager.h"
#include "goals/screens/KivoGoalsController.h"
#include "online/TavoOnlineGameManager.h"
#include "platform/PlatformSettings.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoSequenceSteps.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/puzzles/KivoPuzzleManager.h"
#include "weekly/puzzles/KivoPuzzlePieceAwardSequence.h"

namespace {
// Builds the ordered list of steps that celebrate a finished game, hands it to the
// winning-sequence queue, and brings the chain to its end or cuts it short. GetWinningSequences
// assembles the steps, QueueWinningSequences settles or takes over the run before, notes which
// awards the new run stands for in _winningRunClaims, and starts the queue. Experience and goal
// awards wait in the progression queue, so a run cut short must give its own back before its steps
// are cancelled. victorySequenceInstance holds the current banner from its configuring until the
// card celebration ends or is skipped.
bool IsWeeklyDeal(const Shared<KivoDealBase>& deal) { return deal && deal->type == KivoDealBase::Type::WeeklyEvent; }
}  // namespace

namespace texts = kivo_game_end_texts;
using kivo_game_end::IsTimedEventDeal;

namespace {
using DealType = KivoDealBase::Type;

// Gives null while no game manager exists, so each caller tests the pointer before reading a
// setting.
KivoUserSettings* Settings() {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    return gm ? gm->baseSettings() : nullptr;
}

// Late or on time, perfect or not, the four completed states count as a crown. A status added
// later falls to the default and earns none until it is listed here.
bool CrownEarned(const KivoDailyChallengeResults& results) {
    switch (results.crownEarned) {
        case KivoDailyChallengeStatus::CompletedLate:
        case KivoDailyChallengeStatus::CompletedOnTime:
        case KivoDailyChallengeStatus::CompletedLatePerfect:
        case KivoDailyChallengeStatus::CompletedOnTimePerfect:
            return true;
        default:
            return false;
    }
}
}  // namespace

// ---- texts of the banner

bool KivoGameLogic::ShouldShowPersonalBest(const Shared<KivoGameWonResult>& result) {
    if (!result) return false;
    // A new best on the leaderboards has its own message in the subheader, so it rules out the
    // personal-best wording.
    bool newLeaderboardBest =
        result->winningDealLeaderboardResults && result->winningDealLeaderboardResults->newBestOnLeaderboards;
    // The personal best is the weakest of the three honours: a result with newPersonalBest() true
    // and one local leaderboard entry still gives false, and the rank message is shown in its
    // place.
    return !newLeaderboardBest && result->localLeaderboardResults.empty() && result->newPersonalBest();
}

std::string KivoGameLogic::GetLocalLeaderboardRankMessage(const std::vector<KivoLocalLeaderboardResult>& results) {
    // The search below starts from front(), which an empty vector does not have.
    if (results.empty()) return {};
    // The widest time scope wins; within it the largest rank number.
    const KivoLocalLeaderboardResult* best = &results.front();
    // With Month at rank 2 and Month at rank 5 the second is chosen; a later Week entry at rank 9
    // changes nothing, since the scope is compared before the rank. Of two equal entries the
    // earlier stays. This relies on the TimeScope values being declared from narrow to wide.
    for (const KivoLocalLeaderboardResult& r : results)
        if (r.timeScope > best->timeScope || (r.timeScope == best->timeScope && r.rank > best->rank)) best = &r;
    // Whatever is neither Week nor Month is worded as all time, so a further scope would need its
    // own branch.
    LocKey::Kivo scope = best->timeScope == KivoLocalLeaderboardResult::TimeScope::Week ? texts::LEADERBOARD_SCOPE_WEEK
                         : best->timeScope == KivoLocalLeaderboardResult::TimeScope::Month
                             ? texts::LEADERBOARD_SCOPE_MONTH
                             : texts::LEADERBOARD_SCOPE_ALL_TIME;
    // The scope name is localized first and then put into the rank message as its second argument.
    return KivoLocalization::Get(texts::LOCAL_LEADERBOARD_RANK, best->rank, KivoLocalization::Get(scope));
}

// Tells whether the bonus wording applies. A true answer also proves the pointer is not null,
// which GetQuickVictoryHeader relies on when it dereferences the experience result.
bool KivoGameLogic::GetWinningSequenceClip(const KivoGameWonExpResult* xpResult) {
    return xpResult && xpResult->HasExtraBonus();
}

// Uses the same test as ShouldUseAlternateVictoryColor, so the personal-best header and the
// alternate colour appear together for the same result.
std::string KivoGameLogic::GetVictoryHeader(const Shared<KivoGameWonResult>& result) {
    return KivoLocalization::Get(ShouldShowPersonalBest(result) ? texts::VICTORY_HEADER_PERSONAL_BEST
                                                                : texts::VICTORY_HEADER);
}

bool KivoGameLogic::ShouldUseAlternateVictoryColor(const Shared<KivoGameWonResult>& result) {
    return ShouldShowPersonalBest(result);
}

// The first message that applies wins: a new leaderboard best, then a local leaderboard rank, then
// the general text. A null result falls through both tests and reaches GetGameWonMessage as null.
std::string KivoGameLogic::GetVictorySubHeader(const Shared<KivoDealBase>& deal,
                                               const Shared<KivoGameWonResult>& result) {
    if (result && result->winningDealLeaderboardResults && result->winningDealLeaderboardResults->newBestOnLeaderboards)
        return GetLeaderboardRankMessage(result, deal);
    if (result && !result->localLeaderboardResults.empty())
        return GetLocalLeaderboardRankMessage(result->localLeaderboardResults);
    return GetGameWonMessage(false, result);
}

std::string KivoGameLogic::GetQuickVictoryHeader(const Shared<KivoDealBase>& deal,
                                                 const Shared<KivoGameWonResult>& result) {
    // A timed event comes before every honour, so even a new leaderboard best does not change its
    // header.
    if (IsTimedEventDeal(deal.get())) return KivoLocalization::Get(texts::QUICK_VICTORY_HEADER_EVENT);
    if (result && result->winningDealLeaderboardResults && result->winningDealLeaderboardResults->newBestOnLeaderboards)
        return GetLeaderboardRankMessage(result, deal);
    if (result && !result->localLeaderboardResults.empty())
        return GetLocalLeaderboardRankMessage(result->localLeaderboardResults);
    // newPersonalBest() can be asked directly here, without ShouldShowPersonalBest: the two
    // returns above have already taken the leaderboard cases.
    if (result && result->newPersonalBest()) return GetGameWonMessage(true, result);
    if (result && GetWinningSequenceClip(result->expResult.get()))
        return KivoVictoryExperienceAnimation::GetBonusXPString(*result->expResult);
    return KivoLocalization::Get(texts::QUICK_VICTORY_HEADER);
}

std::string KivoGameLogic::GetQuickVictorySubHeader(const Shared<KivoDealBase>& deal,
                                                    const Shared<KivoGameWonResult>& result) {
    (void)deal;
    // Without an experience result there is no number to show, and the quick banner gets an empty
    // subheader. Otherwise the total is the same one GetProgressionWinningSequences stores in the
    // banner's xpEarned.
    if (!result || !result->expResult) return {};
    return KivoLocalization::Get(texts::QUICK_VICTORY_SUBHEADER_XP, result->expResult->GetTotalExpApplied());
}

// ---- building the chain

void KivoGameLogic::QueueWinningSequences(const Shared<KivoDealBase>& deal, const KivoDailyChallengeResults& results) {
    // The list is built while the run before may still be in the queue; that run is settled or
    // taken over only in the call below. The false keeps the goal steps in.
    std::vector<Shared<KivoIWinningSequence>> list = GetWinningSequences(deal, gameWonResultBase(), results, false);
    QueueWinningSequences(list, Delegate<void()>{this, &KivoGameLogic::OnWinningSequencesCompleted});
}

void KivoGameLogic::QueueWinningSequences(const std::vector<Shared<KivoIWinningSequence>>& sequences,
                                          Delegate<void()> onComplete) {
    // Adds this object's own start and end callbacks. The end callback matters to the chain, since
    // it lets go of the banner once the celebration is over.
    QueueWinningSequences(
        sequences, std::move(onComplete),
        Delegate<void(const Shared<KivoIWinningSequence>&)>{this, &KivoGameLogic::OnWinningSequenceStarted},
        Delegate<void(const Shared<KivoIWinningSequence>&)>{this, &KivoGameLogic::OnWinningSequenceEnded});
}

namespace {
/// The goals screen and the level-up dialog wait for a tap: between an online game's rounds the room
/// deals the next one by its own clock, and either would cover it while the user's turns ran out. The
/// round's results, from which the user readies up, would come only after them.
bool AllowsScreensThatWait(const KivoGameLogic& logic) {
    // Outside online play nothing runs on a shared clock, so waiting screens are allowed. Online,
    // a logic that does not implement TavoIGameLogic is allowed them too, while one that does must
    // have completed its whole game: after round one of three the answer is no.
    if (!TavoOnlineGameManager::IsPlayingAnOnlineGame()) return true;
    auto* rounds = dynamic_cast<const TavoIGameLogic*>(&logic);
    return !rounds || rounds->IsGameCompleted();
}

/// Awards the goals without their screen: each goal delta stands for one in the progression queue,
/// and both go together.
void TakeGoalAwardsQuietly() {
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    if (!goals) return;
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    // One progression entry leaves for each goal delta, so two goal deltas mean two dequeues. The
    // entries are taken from the front, which is why the experience award must have left the queue
    // before this runs. Without a progression manager the goals' list is still emptied, and the
    // loop ends either way.
    while (!goals->goalsProgressionDeltas.empty()) {
        goals->goalsProgressionDeltas.erase(goals->goalsProgressionDeltas.begin());
        if (progression) progression->DequeueProgressionDeltaQueue();
    }
    // The goals leave the awarded state as well, or a later chain would find them in
    // IsAnyGoalAwarded and celebrate them again.
    goals->MarkAllAwardedGoalsAsShown();
}

/// The goals' quiet step, known apart from other plain steps when a run is cut short.
class QuietGoalAwardsStep final : public KivoSequenceableAction {
  public:
    using KivoSequenceableAction::KivoSequenceableAction;
};

// True when a step in the list takes the game's experience award. The quick banner counts because
// it shows the experience itself and has no separate bar step behind it.
bool ShowsExperience(const std::vector<Shared<KivoIWinningSequence>>& steps) {
    return std::any_of(steps.begin(), steps.end(), [](const Shared<KivoIWinningSequence>& s) {
        return s.As<KivoVictoryExperienceAnimationSequence>() || s.As<KivoQuickVictoryAnimationSequence>();
    });
}

// The screen and the quiet step are two forms of the same thing: either one takes the goal awards
// when it is played.
bool ShowsGoalAwards(const std::vector<Shared<KivoIWinningSequence>>& steps) {
    return std::any_of(steps.begin(), steps.end(), [](const Shared<KivoIWinningSequence>& s) {
        return s.As<KivoGoalCompletedSequence>() || s.As<QuietGoalAwardsStep>();
    });
}

/// Takes one award out of the progression queue wherever it stands, as its step would have; false
/// when it is not there.
bool GiveBack(KivoProgressionManager& progression, const Shared<KivoProgressionDelta>& delta) {
    auto& queue = progression.progressionDeltaQueue;
    auto it = std::find(queue.begin(), queue.end(), delta);
    // A null delta is refused here, so callers may pass a claim that was never filled.
    if (!delta || it == queue.end()) return false;
    // The title is brought up to date before the entry goes, because no level-up step will do it
    // for this award. A delta from level 4 to level 5 passes 4 and 5 and is then erased.
    progression.AutoLevelTitleIfNeeded(delta->startingLevel, delta->endingLevel);
    queue.erase(it);
    return true;
}

/// The goal awards a run stood for, taken without their screen; a later game's stay for its own.
void GiveBackGoalAwards(const KivoGameLogic::WinningRunClaims& claims) {
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    if (!goals) return;
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    // The count noted at the start of the run is the limit. If the run claimed two deltas and a
    // later game has since added a third behind them, two are taken and the third stays. The
    // second condition covers deltas that a step has already taken.
    for (size_t i = 0; i < claims.goalDeltas && !goals->goalsProgressionDeltas.empty(); ++i) {
        // The pointer is copied before the erase, so the delta stays alive for the search in the
        // progression queue.
        Shared<KivoProgressionDelta> delta = goals->goalsProgressionDeltas.front();
        goals->goalsProgressionDeltas.erase(goals->goalsProgressionDeltas.begin());
        // The first may stand in the goals' list as a copy: the queue's own is then the one in front.
        if (progression && !GiveBack(*progression, delta)) progression->DequeueProgressionDeltaQueue();
    }
    // The goals are held weakly: one that is gone is passed over, and one already marked as seen,
    // or in any other state, keeps the state it has.
    for (const WeakShared<KivoGoal>& weak : claims.awardedGoals)
        if (Shared<KivoGoal> g = weak.lock(); g && g->currentGoalState() == KivoGoal::GoalState::Awarded)
            g->setCurrentGoalState(KivoGoal::GoalState::AwardedAndSeen);
}

/// A run for the same game (a ghost match's own after the game's) shows the same awards. What the run
/// cut short still holds stays, whatever its steps take on their way out; the game's experience is
/// put back in front for the new run's bar when a played step had taken it, or given back when the new
/// run shows none; the goal awards go only when the new run shows none.
void HandOverToARunOfTheSameGame(KivoGameLogic& logic, const std::vector<Shared<KivoIWinningSequence>>& sequences) {
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    // A copy, so that nothing the cancelled steps set off can change the claims compared further
    // down.
    const KivoGameLogic::WinningRunClaims claims = logic._winningRunClaims;
    std::deque<Shared<KivoProgressionDelta>> deltas;
    std::vector<Shared<KivoProgressionDelta>> goalDeltas;
    // Both lists are saved before anything is cancelled and put back afterwards. The copies share
    // the same delta objects; what they preserve is which awards are waiting and in what order.
    if (progression) deltas = progression->progressionDeltaQueue;
    if (goals) goalDeltas = goals->goalsProgressionDeltas;
    // A quick banner that has handed over to the next step would still take its award as its outro ends.
    if (Shared<KivoIWinningSequence> banner = claims.quickBanner.lock()) banner->CancelSequence(false, true);
    logic._winningSequencesQueue->CancelAllSequences(false);
    // Must follow both cancellations, since putting the lists back is what undoes any award the
    // leaving steps took.
    if (progression) progression->progressionDeltaQueue = std::move(deltas);
    if (goals) goals->goalsProgressionDeltas = std::move(goalDeltas);
    // Four cases. If the new run shows experience and the award is gone, it returns to the front:
    // a queue holding one goal delta becomes experience, goal. If the new run shows none and the
    // award still waits, it is given back. In the other two cases the queue is already right.
    if (progression && claims.experience) {
        auto& queue = progression->progressionDeltaQueue;
        const bool waiting = std::find(queue.begin(), queue.end(), claims.experience) != queue.end();
        if (ShowsExperience(sequences) && !waiting)
            queue.push_front(claims.experience);
        else if (!ShowsExperience(sequences) && waiting)
            GiveBack(*progression, claims.experience);
    }
    // When the new run has a goal step the awards stay in both lists for it, and
    // QueueWinningSequences claims them again.
    if (!ShowsGoalAwards(sequences)) GiveBackGoalAwards(claims);
}
}  // namespace

void KivoGameLogic::QueueWinningSequences(const std::vector<Shared<KivoIWinningSequence>>& sequences,
                                          Delegate<void()> onComplete,
                                          Delegate<void(const Shared<KivoIWinningSequence>&)> onStart,
                                          Delegate<void(const Shared<KivoIWinningSequence>&)> onEnd) {
    if (!_winningSequencesQueue) _winningSequencesQueue = MakeShared<KivoWinningSequenceQueue>();
    Shared<KivoGameWonResult> game = gameWonResultBase();
    // The same game means the same result object, with its run still playing. A null result never
    // matches, and neither does a run whose result has been released, so both go the ordinary way
    // of settling and cancelling.
    if (game && _winningSequencesQueue->IsSequencePlaying() && game == _winningRunClaims.game.lock()) {
        HandOverToARunOfTheSameGame(*this, sequences);
    } else {
        // Settling reads the steps still listed in the queue, so it has to come before the
        // cancellation.
        SettleUnplayedWinningSequences();
        _winningSequencesQueue->CancelAllSequences(false);
    }
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    // Claims are written only after the old run has been settled or handed over. Earlier, the
    // front of the progression queue could still be the old run's award, and the peek below would
    // claim the wrong one.
    _winningRunClaims = {};
    _winningRunClaims.game = game;
    // The run's bar or quick banner takes the award in front.
    if (progression && ShowsExperience(sequences))
        _winningRunClaims.experience = progression->PeekProgressionDeltaQueue();
    // The banner is remembered because it may still have its outro to finish after the queue has
    // moved on. HandOverToARunOfTheSameGame cancels it through this claim.
    for (const Shared<KivoIWinningSequence>& s : sequences)
        if (s.As<KivoQuickVictoryAnimationSequence>()) {
            _winningRunClaims.quickBanner = s;
            break;
        }
    if (goals) {
        // The number is fixed at the start of the run, which is what separates its deltas from
        // those a later game adds behind them.
        _winningRunClaims.goalDeltas = goals->goalsProgressionDeltas.size();
        for (const auto* set : {&goals->currentGoals, &goals->oldGoals})
            for (const Shared<KivoGoal>& g : *set)
                if (g && g->currentGoalState() == KivoGoal::GoalState::Awarded)
                    _winningRunClaims.awardedGoals.emplace_back(g);
    }
    // Null steps are passed over here too, since a list given straight to this overload has not
    // been through the filter in GetWinningSequences.
    for (const auto& s : sequences)
        if (s) _winningSequencesQueue->Enqueue({s});
    _winningSequencesQueue->BeginSequences(std::move(onComplete), std::move(onStart), std::move(onEnd));
}

namespace {
// The celebration prepared at the deal, or one picked now.
Shared<KivoWinningAnimationBase> TakeWinningAnimation(KivoGameLogic& logic) {
    if (!logic.winningAnimations) return nullptr;
    // A prepared celebration is returned even without a playfield; only picking a new one needs
    // the table's rectangles. The cache is left as it is, and GetWinningSequences clears it once
    // it has read the name.
    if (logic.winningAnimations->cachedAnimation) return logic.winningAnimations->cachedAnimation;
    KivoPlayfield* playfield = logic.playfieldBase();
    if (!playfield) return nullptr;
    return logic.winningAnimations->CreateRandomAnimation(playfield->GetWinningAnimationFoundationCardStacks(),
                                                          logic.deck(), playfield->GetWinningRect(),
                                                          playfield->GetCameraRect(), playfield->GetCurrentCardRect());
}
}  // namespace

std::vector<Shared<KivoIWinningSequence>> KivoGameLogic::GetWinningSequences(const Shared<KivoDealBase>& deal,
                                                                             const Shared<KivoGameWonResult>& result,
                                                                             const KivoDailyChallengeResults& results,
                                                                             bool skipGoalAnimations) {
    // The order of the list is the order of play: objectives, banner, celebration, experience,
    // daily streak, puzzle, jigsaw, crown and trophy, goals. Building it has effects of its own:
    // it replaces victorySequenceInstance, may record the celebration as played and clears the
    // cached one.
    std::vector<Shared<KivoIWinningSequence>> list;
    if (KivoEventsHubManager::IsFeatureAvailable()) {
        KivoIEventManager* owner = KivoEventsHubManager::instance()->GetEventManagerForDeal(currDealBase());
        auto* objective = dynamic_cast<KivoIObjectiveEventManager*>(owner);
        // A non-null objective proves that owner is not null either, because a dynamic_cast of a
        // null pointer gives null.
        if (objective && owner->IsFeatureEnabled() && objective->ShouldShowObjectiveWinningSequence())
            list.push_back(MakeShared<KivoObjectiveAchievedSequence>(objective->GetObjectiveWinningSequenceDelay()));
    }
    // Only a counted objective is celebrated: a game of several rounds reaches this path at each round's
    // end, and a game lost or won short of its objective at its own, neither of which meets the objective.
    if (KivoWeeklyEventsManager::IsFeatureAvailable() && IsWeeklyDeal(deal) &&
        KivoWeeklyEventsManager::instance()->HasCompletedCurrentEventDeal())
        list.push_back(MakeShared<KivoObjectiveAchievedSequence>(0.0f));

    Ref<KivoUIManager> ui = KivoUIManager::instance();
    bool quick = ui && ui->ShouldUseQuickVictoryAnimation();
    std::string header = quick ? GetQuickVictoryHeader(deal, result) : GetVictoryHeader(result);
    std::string subheader = quick ? GetQuickVictorySubHeader(deal, result) : GetVictorySubHeader(deal, result);
    // The banner starts without a collection name. It is configured a second time further down
    // when the celebration turns out to earn the collection popup.
    ConfigureVictorySequenceInstance(header, subheader, ShouldUseAlternateVictoryColor(result), "", 0);

    KivoUserSettings* settings = Settings();
    // With card animations turned off the banner stands alone. The quick banner gets an empty
    // pause behind it, which takes the place of the celebration and ends the banner's hold in
    // OnWinningSequenceEnded.
    if (settings && settings->skipWinningCardAnimations) {
        list.push_back(victorySequenceInstance);
        if (quick)
            list.push_back(MakeShared<KivoWinningAnimationEmpty>(deck(), QUICK_VICTORY_SKIP_WINNING_ANIM_DURATION));
    } else {
        showingCollectionPopupFlag = false;
        // Objective steps may stand before the banner: a banner configured again takes the same slot.
        const size_t bannerSlot = list.size();
        list.push_back(victorySequenceInstance);
        if (Shared<KivoWinningAnimationBase> celebration = TakeWinningAnimation(*this)) {
            KivoPlayfield* playfield = playfieldBase();
            Rect winning = playfield ? playfield->GetWinningRect() : Rect{};
            Rect camera = playfield ? playfield->GetCameraRect() : Rect{};
            Rect card = playfield ? playfield->GetCurrentCardRect() : Rect{};
            // A celebration prepared at the deal is initialized with the rectangles as they are
            // now, at the win.
            celebration->Initialize(playfield ? playfield->GetWinningAnimationFoundationCardStacks()
                                              : KivoWinningAnimationBase::Foundations{},
                                    deck(), winning, camera, card);
            if (quick) {
                auto quickSequence = victorySequenceInstance.As<KivoQuickVictoryAnimationSequence>();
                // The quick chain has one fixed length. A celebration that ignores the delay gets
                // all of it, and the banner's card delay is set to zero to match. Otherwise the
                // delay comes off: if the length were 3 and the delay 1, the celebration would get
                // 2 and both would still end at 3.
                if (celebration->ignoreAnimationDelay()) {
                    celebration->setTimeLimit(QUICK_VICTORY_ANIM_DURATION);
                    if (quickSequence) quickSequence->setCardAnimationDelay(0);
                } else {
                    celebration->setTimeLimit(QUICK_VICTORY_ANIM_DURATION -
                                              (ui ? ui->quickVictoryCardAnimationDelay() : 0));
                }
                celebration->setCenterOnRectParameters(true);
            }
            // Copied by value, because the cache the name comes from is cleared at the end of this
            // branch.
            std::string name = winningAnimations ? winningAnimations->cachedAnimationName : std::string();
            list.push_back(celebration);
            // The order of the tests matters. HandleWinningAnimationPlayed is called only while
            // animations are being collected, and it has run by the time
            // ShouldShowWinningAnimationPopup is asked.
            if (IsCollectingWinningAnimations() && winningAnimations &&
                winningAnimations->HandleWinningAnimationPlayed(name) && ShouldShowWinningAnimationPopup()) {
                showingCollectionPopupFlag = true;
                // This makes a new banner object and drops the member's hold on the first. The
                // slot in the list must follow, or the queue would play the old banner while skips
                // and callbacks act on the new one. With one objective step in front, the slot is
                // 1.
                ConfigureVictorySequenceInstance(header, subheader, ShouldUseAlternateVictoryColor(result), name,
                                                 celebration->timeLimit());
                list[bannerSlot] = victorySequenceInstance;
                // Holds the popup for one second more after the celebration; the end of this pause
                // dismisses it.
                list.push_back(MakeShared<KivoWinningAnimationEmpty>(deck(), 1.0f));
            }
        }
        if (winningAnimations) winningAnimations->ClearCachedAnimation();
    }

    // Called only now, when the banner is final, because for a quick banner the experience total
    // is written into the object passed here.
    for (auto& s : GetProgressionWinningSequences(result ? result->expResult.get() : nullptr, victorySequenceInstance))
        list.push_back(s);
    for (auto& s : GetFeaturesWinningSequences(results)) list.push_back(s);
    // A piece must really have been added by this game. Daily deals get no puzzle step, whereas a
    // null deal is not treated as daily.
    if (Ref<KivoPuzzleManager> puzzles = KivoPuzzleManager::instance();
        puzzles && result && result->puzzleResult && result->puzzleResult->pieceAdded)
        if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance(); game && game->PuzzleFeaturesEnabled() &&
                                                                             !(deal && deal->type == DealType::Daily) &&
                                                                             puzzles->ShouldShowPuzzlePieceVisuals())
            list.push_back(MakeShared<KivoPuzzlePieceAwardSequence>(*result));
    if (KivoJigsawEventsManager::IsFeatureAvailable())
        if (Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance();
            jigsaw && jigsaw->activeEvent()) {
            if (jigsaw->ShouldShowJigsawWinningSequence(false))
                list.push_back(MakeShared<KivoJigsawEarnedAnimationSequence>());
            // The badge is refreshed whenever a jigsaw event is active, even if no earned step was
            // added.
            if (KivoEventsHubManager::IsFeatureAvailable())
                KivoEventsHubManager::instance()->RefreshPlayfieldButtonBadge();
        }
    if (deal && deal->type == DealType::Daily && CrownEarned(results) && ui) {
        list.push_back(ui->CreateCrownVictorySequence(deal));
        // The trophy depends on the crown: DidEarnTrophy is asked only for a daily deal that has
        // just earned one, and its step follows the crown's.
        if (results.DidEarnTrophy()) list.push_back(ui->CreateTrophyVictorySequence(deal));
    }
    // Goals come last so that the experience step has already taken its award from the front of
    // the progression queue when the goal awards are due.
    if (!skipGoalAnimations) AddGoalWinningSequences(list);
    // The banner is null without a UI manager, and the factory calls above are not tested one by
    // one, so empty entries are removed here in one go.
    std::erase_if(list, [](const Shared<KivoIWinningSequence>& s) { return !s; });
    return list;
}

Shared<KivoIWinningSequence> KivoGameLogic::ConfigureVictorySequenceInstance(const std::string& header,
                                                                             const std::string& subheader,
                                                                             bool gotNewRecord,
                                                                             const std::string& collectionName,
                                                                             float collectionDelay) {
    // Each call replaces the stored banner. Anyone who keeps the earlier one, such as a list under
    // construction, has to take the new one over.
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    victorySequenceInstance =
        ui ? ui->CreateVictorySequence(header, subheader, gotNewRecord, collectionName, collectionDelay) : nullptr;
    return victorySequenceInstance;
}

void KivoGameLogic::AddGoalWinningSequences(std::vector<Shared<KivoIWinningSequence>>& list) {
    if (!KivoGoalsManager::IsGoalsEnabled() || !KivoGoalsManager::instance()->AreDailyGoalsAvailable()) return;
    Ref<KivoGoalsManager> goalsManager = KivoGoalsManager::instance();
    // When the screen is possible and no goal has been awarded, nothing is added at all, and the
    // quiet step is not used either.
    if (goalsManager->goalAnimationsEnabled() && AllowsScreensThatWait(*this)) {
        if (goalsManager->IsAnyGoalAwarded()) list.push_back(MakeShared<KivoGoalCompletedSequence>());
        return;
    }
    // Without the screen the awards take a quiet step, or their deltas would wait in the queue for ever and
    // hold back the titles of every later level.
    list.push_back(MakeShared<QuietGoalAwardsStep>(
        [](KivoSequenceableAction::Action done) {
            // Runs when the queue reaches the step, not when the list is built. The done callback
            // after it tells the queue that the step is over.
            TakeGoalAwardsQuietly();
            done();
        },
        nullptr, false, false));
}

// Gives back the awards of steps that are still listed and will not be played. Callers cancel the
// queue straight afterwards; otherwise the same steps would be counted again on the next call.
void KivoGameLogic::SettleUnplayedWinningSequences() {
    if (!_winningSequencesQueue) return;
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    bool goalAwardsWaiting = false;
    for (const Shared<KivoIWinningSequence>& step : _winningSequencesQueue->GetWinningSequences()) {
        if (step.As<KivoVictoryExperienceAnimationSequence>() || step.As<KivoQuickVictoryAnimationSequence>()) {
            // One entry leaves for each experience step still listed, taken from the front where
            // the game's experience stands.
            if (progression) progression->DequeueProgressionDeltaQueue();
        } else if (step.As<KivoGoalCompletedSequence>() || step.As<QuietGoalAwardsStep>()) {
            // Goal awards are only noted here and given back after the loop. GiveBackGoalAwards
            // may fall back on taking the front entry, which is a goal's own only once the
            // experience award is out of the way.
            goalAwardsWaiting = true;
        }
    }
    // Only this run's awards: a later game's, queued behind them, wait for that game's own steps.
    if (goalAwardsWaiting) GiveBackGoalAwards(_winningRunClaims);
    // Cleared so that a later settling cannot give the same goal awards back a second time.
    _winningRunClaims = {};
}

std::vector<Shared<KivoIWinningSequence>> KivoGameLogic::GetFeaturesWinningSequences(
    const KivoDailyChallengeResults& results) {
    (void)results;
    if (ShouldShowDailyStreakWinningSequence()) return {MakeShared<KivoDailyStreakAnimationSequence>()};
    return {};
}

bool KivoGameLogic::ShouldShowDailyStreakWinningSequence() {
    if (!KivoDailyStreakManager::IsFeatureAvailable()) return false;
    Ref<KivoDailyStreakManager> streak = KivoDailyStreakManager::instance();
    // Both must hold: today's activity is logged and its animations have not been seen yet. A
    // further win on a day when they were already seen adds no step.
    return !streak->HasSeenDailyStreakAnimationsToday() && streak->IsActivityLogged(KivoDateTime::Now());
}

std::vector<Shared<KivoIWinningSequence>> KivoGameLogic::GetProgressionWinningSequences(
    const KivoGameWonExpResult* xpResult, const Shared<KivoIWinningSequence>& victorySequence) {
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Without an experience result, either manager or the progression feature there is no
    // experience step and no level-up, and a quick banner keeps its defaults.
    if (!xpResult || !progression || !ui || !KivoProgressionManager::IsProgressionEnabled()) return {};
    const bool goalsOn = KivoGoalsManager::IsGoalsEnabled();
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    // The level-up dialog waits for a tap, so it needs a moment when waiting screens are allowed.
    // With goals enabled it also depends on goal animations being on.
    const bool willLevel = progression->GetDeltaWillLevel() && (!goalsOn || goals->goalAnimationsEnabled()) &&
                           AllowsScreensThatWait(*this);
    // When the goals manager reports that the goals will level the player up as well, this first
    // dialog is left out.
    const bool showLevelUp =
        willLevel &&
        (!goalsOn || !goals->ShouldSkipFirstSequenceIfGoalsWillLevelUp(progression->GetDeltaCurrentLevel()));
    // The bar may hide only when nothing after it needs it. The test uses willLevel and not
    // showLevelUp, so the bar also stays when the level-up is left to the goals.
    const bool hideBarAtEnd =
        ui->CanHideProgressionUIBetweenWinningSequences() && !willLevel && !ShouldShowDailyStreakWinningSequence();
    std::vector<Shared<KivoIWinningSequence>> list;
    auto levelUp = [&] {
        return MakeShared<KivoLevelUpSequence>(progression->GetDeltaNextLevel(), progression->GetDeltaCurrentLevel());
    };
    // The quick banner shows the experience itself, so no bar step is made: the total goes into
    // the banner, and the list holds the level-up step or nothing.
    if (Shared<KivoQuickVictoryAnimationSequence> quick = victorySequence.As<KivoQuickVictoryAnimationSequence>()) {
        if (!hideBarAtEnd) quick->PreventProgressionUIFromHiding();
        quick->xpEarned = xpResult->GetTotalExpApplied();
        if (showLevelUp) {
            quick->PreventProgressionUIFromHiding();
            list.push_back(levelUp());
        }
        return list;
    }
    const auto clip = xpResult->HasExtraBonus() ? KivoVictoryExperienceAnimation::ClipType::BonusLong
                                                : KivoVictoryExperienceAnimation::ClipType::Standard;
    list.push_back(ui->CreateExperienceVictorySequence(xpResult->GetTotalExpApplied(), static_cast<int32_t>(clip),
                                                       hideBarAtEnd, xpResult));
    // The level-up follows the bar, so the player sees the bar fill before the dialog opens.
    if (showLevelUp) list.push_back(levelUp());
    return list;
}

// ---- callbacks and the end of the chain

void KivoGameLogic::OnWinningSequenceEnded(const Shared<KivoIWinningSequence>& sequence) {
    // The empty pause is a celebration as well: it ends the banner's hold too.
    if (sequence.As<KivoWinningAnimationBase>()) victorySequenceInstance = nullptr;
    // The pause added behind a collected celebration is what keeps its popup up, so the popup goes
    // when the pause ends.
    if (sequence.As<KivoWinningAnimationEmpty>())
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissWinAnimationCollectionPopup();
}

void KivoGameLogic::OnWinningSequencesCompleted() {
    if (_winningSequencesQueue) _winningSequencesQueue->CancelAllSequences(false);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui) ui->DismissWinAnimationCollectionPopup();
    // The celebration has left the cards scattered, so the whole deck is hidden before the results
    // or the next screen appear.
    if (KivoDeck* d = deck())
        for (KivoCard* card : d->GetModelDeck())
            if (card) card->SetVisibility(false);
    showingCollectionPopupFlag = false;
    if (ui) ui->HideProgressionUI();

    Shared<KivoDealBase> deal = currDealBase();
    KivoUserSettings* settings = Settings();
    // A missing deal is treated like a skipped results screen. A timed event shows its results
    // even when the player has turned the results screen off, while any other deal follows the
    // setting.
    if (ShouldSkipResultsScreen() || !deal)
        OnResultsScreenSkipped(true);
    else if ((settings && settings->showResultsScreen) || IsTimedEventDeal(deal.get()))
        ShowCongrats(gameWonResultBase());
    else
        OnResultsScreenSkipped(true);

    if (ui && ui->IsTapToSkipWinAnimEnabled()) ui->SetTapToSkipVisibility(false);
    Resources::UnloadUnusedAssets();
    // Saved last, so that changes made while the results were shown or skipped are included.
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance()) gm->SavePreferences(true);
}

// Ends the chain at once and goes on as if the results screen had been skipped. Awards of unplayed
// steps are settled before the cancellation, and OnResultsScreenSkipped is called even if no queue
// was ever made.
void KivoGameLogic::ForceCancelWinningSequences(bool showPlayMenu) {
    if (_winningSequencesQueue) {
        SettleUnplayedWinningSequences();
        _winningSequencesQueue->CancelAllSequences(false);
    }
    OnResultsScreenSkipped(showPlayMenu);
}

bool KivoGameLogic::IsDoingWinningSequence() {
    return _winningSequencesQueue && _winningSequencesQueue->IsSequencePlaying();
}

void KivoGameLogic::CancelWinningAnimations() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // The level-up view and the streak's reward prompt have to be answered by the player, so a
    // skip does nothing while either is open.
    if (ui && ui->IsLevelUpViewShowing()) return;
    if (KivoDailyStreakManager::IsFeatureAvailable() && ui && ui->rewardPromptMessageBox &&
        ui->IsViewDisplayed(ui->rewardPromptMessageBox.get()))
        return;
    if (!_winningSequencesQueue) return;
    Shared<KivoIWinningSequence> current = _winningSequencesQueue->currWinningSequence();

    if (current.As<KivoWinningAnimationBase>()) {
        if (ui && ui->IsTapToSkipWinAnimEnabled()) ui->DismissWinAnimationCollectionPopup();
        if (victorySequenceInstance) {
            auto quickSequence = victorySequenceInstance.As<KivoQuickVictoryAnimationSequence>();
            // A quick banner that cannot be skipped yet refuses the whole request, and the
            // celebration plays on with it.
            if (quickSequence && !quickSequence->canBeSkipped()) return;
            // The banner stays up during the celebration, so it has to be cancelled by itself
            // before the queue moves on. Clearing the member keeps a second skip from cancelling
            // it again.
            victorySequenceInstance->CancelSequence(false, true);
            victorySequenceInstance = nullptr;
        }
        _winningSequencesQueue->SkipSequence();
        return;
    }

    AnalyticsParams parameters;
    if (const Shared<KivoCountupTimer>& timer = _winningSequencesQueue->winningSequencesTimer())
        parameters.Set("parameter_SkipTime", Format("{0}", timer->time()));
    if (current) {
        // The quick banner is a kind of its own and is not reported here.
        if (current.As<KivoVictoryAnimationSequence>())
            KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "SkipWinText", parameters);
        if (current.As<KivoVictoryExperienceAnimationSequence>())
            KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "SkipProgression", parameters);
        // A goal-completed step that can be skipped cuts the goals screen's award short instead.
        if (Shared<KivoGoalCompletedSequence> goalStep = current.As<KivoGoalCompletedSequence>();
            goalStep && goalStep->canBeSkipped()) {
            // The goals screen shortens its own animation and the queue stays on this step. A goal
            // step that cannot be skipped in this way goes on to SkipSequence below.
            if (ui && ui->goalController) ui->goalController->DoSimpleSkipOfGoalsAnimationsSequence();
            return;
        }
        // The puzzle piece award is left to play to its end.
        if (current.As<KivoPuzzlePieceAwardSequence>()) return;
    }
    // Also reached when there is no current step, as the tests above apply only to one that
    // exists.
    _winningSequencesQueue->SkipSequence();
}

// ---- celebration previews and the pack-restore link

void KivoGameLogic::PrepareCardsForWinningAnimationPreview() {
    KivoDeck* d = deck();
    if (!d) return;
    // Below the bottom of the camera's view, centred, ready for the celebration to bring them in.
    KivoPlayfield* playfield = playfieldBase();
    Rect camera = playfield ? playfield->GetCameraRect() : Rect{};
    float cardHeight = playfield ? playfield->GetCurrentCardRect().height : 0;
    // With a camera at x -5, width 10 and lower edge -4, and a card height of 1.5, the cards start
    // at 0, -5.5: centred and one card height below the view.
    Vector3 start{camera.x + camera.width / 2, camera.y - cardHeight, 0};
    for (KivoCard* card : d->GetModelDeck()) {
        if (!card) continue;
        card->SetVisibility(true, false);
        card->SetShadowVisibility(false);
        card->FlipToSideRotationOnly(KivoCard::Side::Front);
        // Without a playfield the rectangles above are all zero, so the cards are left where they
        // are.
        if (playfield) card->transform().setPosition(start);
    }
}

void KivoGameLogic::ResetCardsAfterWinningAnimationPreview() {
    // The preview threw the whole deck about, the cards no stack holds too: those have no place to go
    // back to and stay out of sight. The layout comes after, so that the table can hide again what its
    // stacks keep hidden.
    if (KivoDeck* d = deck()) {
        // Only cards that belong to a stack come back, and only during a game; with no game in
        // progress the whole deck is hidden.
        bool inProgress = IsGameInProgress();
        for (KivoCard* card : d->GetModelDeck())
            if (card) card->SetVisibility(inProgress && card->myStack);
    }
    HandleScreenSizeChanged();
}

std::string KivoGameLogic::WINNING_ANIM_PACKS_RESTORE_MD5_SALT() {
    return PlatformSettings::current().salt("winningAnimPacksRestore");
}

bool KivoGameLogic::AttemptWinningAnimPackRestoreFromUrl(const std::string& packs, const std::string& hash) {
    // Without a configured salt no link can be genuine.
    std::string salt = WINNING_ANIM_PACKS_RESTORE_MD5_SALT();
    // The hash covers the packs text exactly as received, with the salt appended, before it is
    // read as a number. The same number written in another way, such as 03 for 3, therefore needs
    // its own hash.
    if (salt.empty() || Md5Hex(packs + salt) != hash) {
        KivoLogger::LogError(
            Format("Pack restore hash code does not match. Packs to restore = {0}, restore hash = {1}.", packs, hash));
        return false;
    }
    // Text that is not a number becomes -1 and is turned away by the range test, so it needs no
    // branch of its own.
    int count = ParseInt(packs).value_or(-1);
    // Without winningAnimations the count is 0, which puts every request out of range; the calls
    // after the test can therefore rely on the pointer. With five packs, 1 to 5 pass, and 0 and 6
    // are refused.
    int packCount = winningAnimations ? winningAnimations->PackCount() : 0;
    if (count < 1 || count > packCount) {
        KivoLogger::LogError(
            Format("Skipping Pack Restore: Number of packs to restore is out of range. Restore packs = {0}.", packs));
        return false;
    }
    winningAnimations->RestoreAllAnimsUpToPack(count);
    // Marks the collection's new-feature prompt as already shown once packs have been restored.
    winningAnimations->hasShownWinningAnimationCollectionNewFeaturePrompt = true;
    return true;
}
