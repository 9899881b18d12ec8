/*
 * Draws the tournament bracket from the progress archive and plays the animated flows that lead
 * from one stage to the next. Init supplies the manager and the instance that the rest reads. The
 * Populate methods set a still picture, while DoInFlowAnimations picks a flow by the number of
 * completed stages. A flow is a chain of callbacks: banner, node animations, path tweens and
 * podium, with a Sequencer wherever several animations must end before the next step. Running
 * tweens, timers and sequences are kept in lists, so that ClearAndSuspendAllAnimations can stop a
 * flow halfway.
 */
#include "dynamicevents/tourney/ui/TavoTimedTourneyZoomedBracketView.h"

#include <algorithm>
#include <exception>

#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerManager.h"
#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyBannerView.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyScreenController.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/ui/TavoLeaguesPointsTallyBadge.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/views/KivoUIManagerBase.h"

REFLECT(TavoTimedTourneyZoomedBracketView) {
    using Z = TavoTimedTourneyZoomedBracketView;
    // The names are strings apart from the members, so renaming a member does not change them.
    // Running state such as activeTweens, activeTimers and activeSequences is not listed.
    r.Field("delayBeforeEnterCircleAudio", &Z::delayBeforeEnterCircleAudio);
    r.Field("enterPathDuration", &Z::enterPathDuration);
    r.Field("enterPathDelayStart", &Z::enterPathDelayStart);
    r.Field("enterPathDelayPerNode", &Z::enterPathDelayPerNode);
    r.Field("enterPathCurve", &Z::enterPathCurve);
    r.Field("losePathDuration", &Z::losePathDuration);
    r.Field("losePathDelayStart", &Z::losePathDelayStart);
    r.Field("losePathCurve", &Z::losePathCurve);
    r.Field("winAnimDelayBeforeDoublePtsWidget", &Z::winAnimDelayBeforeDoublePtsWidget);
    r.Field("winAnimDelayBeforeLeagues", &Z::winAnimDelayBeforeLeagues);
    r.Field("advancePathDuration", &Z::advancePathDuration);
    r.Field("advancePathDelayStart", &Z::advancePathDelayStart);
    r.Field("advancePathCurve", &Z::advancePathCurve);
    r.Field("fadePathDuration", &Z::fadePathDuration);
    r.Field("fadePathDelay", &Z::fadePathDelay);
    r.Field("fadePathCurve", &Z::fadePathCurve);
    r.Field("nodeViews", &Z::nodeViews);
    r.Field("finalView", &Z::finalView);
    r.Field("bannerPlace", &Z::bannerPlace);
    r.Field("tallyBadge", &Z::tallyBadge);
    r.Field("tallyBadgeEffects", &Z::tallyBadgeEffects);
    r.Field("winnerEffects", &Z::winnerEffects);
    r.Field("vsLabelsContainer", &Z::vsLabelsContainer);
}

// Runs a callback that may be empty. A std::exception is logged and goes no further, so a failing
// callback does not unwind through the animation code that called it. Anything thrown that does
// not derive from std::exception still passes through.
void TavoTimedTourneyGuardedCall(const std::function<void()>& action) {
    if (!action) return;
    try {
        action();
    } catch (const std::exception& error) {
        KivoLogger::LogException(error);
    }
}

// ---- sequencer

void Sequencer::Add(const AnimationAction& animationAction) {
    // Counted before the action runs, because an action can end at once: TweenFill does so without
    // a node. Counting afterwards would let that end bring the counter to zero while later actions
    // are still to be added.
    ++counter;
    if (!animationAction) return;
    // A shared sequence may be dropped while an animation outside the bracket (the leagues panel)
    // still holds its end: that end keeps it alive, and finds it cleared.
    if (std::shared_ptr<Sequencer> self = weak_from_this().lock())
        animationAction([self] { self->IncrementSequence(); });
    else
        animationAction([this] { IncrementSequence(); });
}

void Sequencer::IncrementSequence() {
    // The ends of the added actions and the call from OnCompletion all count down here. From a
    // start of 1, two Adds give 3, OnCompletion makes it 2, and the two ends bring it to 0.
    if (--counter > 0) return;
    // Taken out of the member before it is called, so a surplus end that arrives later finds
    // nothing to run, and the callback is free to change the sequence.
    std::function<void()> done = std::move(onTotalCompletion);
    onTotalCompletion = nullptr;
    TavoTimedTourneyGuardedCall(done);
}

// Call this after the last Add. The action is stored before the count goes down, because when
// nothing is pending any more it runs inside this very call.
void Sequencer::OnCompletion(std::function<void()> action) {
    onTotalCompletion = std::move(action);
    IncrementSequence();
}

// ---- the bracket

namespace {
// Null without an instance or without its definition, which makes Play below do nothing.
TavoTimedTourneyAudioHooks* Hooks(TavoTimedTourneyEventInstance* instance) {
    auto d = instance ? instance->GetTypedEventDefinition() : nullptr;
    return d ? &d->tourneyAudioHooks : nullptr;
}
// The hook is named by a member pointer, so callers can choose a sound without first checking that
// the definition exists.
void Play(TavoTimedTourneyEventInstance* instance, KivoAudioHook TavoTimedTourneyAudioHooks::*hook) {
    if (TavoTimedTourneyAudioHooks* hooks = Hooks(instance)) TavoTimedTourneyAudioHooks::PlayIfSet(hooks->*hook);
}
}  // namespace

// A component that is already assigned is kept; the one on this object is just the fallback.
void TavoTimedTourneyZoomedBracketView::OnCreated() {
    if (!animator.animator) animator.animator = Ref<KivoAnimatorComponent>(GetComponent<KivoAnimatorComponent>());
}

// Null until Init has been given an instance. Callers test for that and either return or run their
// completion, so a flow without data does not hang.
TavoTimedTourneyProgressArchive* TavoTimedTourneyZoomedBracketView::tourneyArchive() const {
    return tourneyInstance ? &tourneyInstance->GetTypedProgressArchive() : nullptr;
}

void TavoTimedTourneyZoomedBracketView::Init(TavoTimedTourneyManager* manager,
                                             TavoTimedTourneyEventInstance* instance) {
    tourneyManager = manager;
    tourneyInstance = instance;
}

int TavoTimedTourneyZoomedBracketView::definitionStageCount() const {
    auto d = tourneyInstance ? tourneyInstance->GetTypedEventDefinition() : nullptr;
    // Without a definition two stages are assumed, a qualifier and a final, which makes "stages -
    // 1" the index of the final.
    return d ? d->GetTotalNumberOfStages() : 2;
}

// False also means "not decided yet" or "no archive", so a false result here does not imply that
// userWon() is true.
bool TavoTimedTourneyZoomedBracketView::userLost() const {
    TavoTimedTourneyProgressArchive* a = tourneyArchive();
    return a && a->IsTournamentLoser();
}

bool TavoTimedTourneyZoomedBracketView::userWon() const {
    TavoTimedTourneyProgressArchive* a = tourneyArchive();
    return a && a->IsTournamentWinner();
}

TavoTimedTourneyBracketNodeView* TavoTimedTourneyZoomedBracketView::podiumNode() const {
    return finalView ? finalView->nodeView.get() : nullptr;
}

void TavoTimedTourneyZoomedBracketView::ForAllTeams(
    const std::function<void(const Shared<Team>&)>& actionOnTeam) const {
    TavoTimedTourneyProgressArchive* a = tourneyArchive();
    // Walks the first stage alone, match by match. Two matches of two teams arrive as 0 and 1 from
    // the first match, then 2 and 3 from the second, and this order decides which node a team
    // gets.
    if (!a || a->allStages.empty()) return;
    for (const Match& match : a->allStages[0])
        for (const Shared<Team>& team : match.teams) actionOnTeam(team);
}

void TavoTimedTourneyZoomedBracketView::ForAllMatchesInStage(int stageIndex,
                                                             const std::function<void(Match&)>& actionOnMatch) const {
    TavoTimedTourneyProgressArchive* a = tourneyArchive();
    // The sign is tested before the cast: a stage of -1, which k - 1 gives for k = 0, would
    // otherwise turn into a huge index.
    if (!a || stageIndex < 0 || stageIndex >= static_cast<int>(a->allStages.size())) return;
    for (Match& match : a->allStages[static_cast<size_t>(stageIndex)]) actionOnMatch(match);
}

TavoTimedTourneyBracketNodeView* TavoTimedTourneyZoomedBracketView::GetNodeForTeam(const Team* team) const {
    // Without this check a null team would match the first node that holds no team. The match is
    // by address, so the later stages must refer to the same Team objects as the first one.
    if (!team) return nullptr;
    for (const auto& node : nodeViews)
        if (node && node->team.get() == team) return node.get();
    return nullptr;
}

namespace {
// Each team of the qualifier with its node, in bracket order; teams past the nodes are not shown.
// Nodes that no team reaches (a bracket that could not be drawn) stand as empty, dimmed places, so
// that they show neither a face from an earlier bracket nor a blank disc.
void ForEachTeamNode(const TavoTimedTourneyZoomedBracketView& view,
                     const std::function<void(TavoTimedTourneyBracketNodeView&, const Shared<Team>&)>& action) {
    // Counts teams, not filled nodes, so a missing node uses up its place and the teams after it
    // do not shift. With three teams and four nodes, nodes 0 to 2 are filled and node 3 is emptied
    // by the second loop, which goes on from the same i.
    size_t i = 0;
    view.ForAllTeams([&](const Shared<Team>& team) {
        if (i < view.nodeViews.size() && view.nodeViews[i]) action(*view.nodeViews[i], team);
        ++i;
    });
    for (; i < view.nodeViews.size(); ++i)
        if (view.nodeViews[i]) view.nodeViews[i]->PopulateAsHidden(nullptr);
}
}  // namespace

void TavoTimedTourneyZoomedBracketView::ApplyTierBadgeSprite() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!tallyBadge || !leagues) return;
    // A promoting user still wears the tier that the points were earned in.
    if (Shared<TavoLeaguesTierDefinition> tier = leagues->GetLastSeenLeagueTier())
        tallyBadge->SetPointsTallyBadgeSprite(tier->GetPointsBadgeSprite());
}

void TavoTimedTourneyZoomedBracketView::PopulateAsCurrentState() {
    TavoTimedTourneyProgressArchive* a = tourneyArchive();
    if (!a) return;
    const bool lost = a->IsTournamentLoser();
    // The badge and its effects share this one flag, so they cannot disagree. A winner keeps them,
    // since the test is for not having lost.
    const bool doubled = tourneyManager && tourneyManager->doubleLeaguesPointsForFinalMatch() && !lost;
    if (tallyBadge) tallyBadge->node().SetActive(doubled);
    for (const Ref<Node>& fx : tallyBadgeEffects)
        if (fx) fx->SetActive(doubled);
    if (vsLabelsContainer) vsLabelsContainer->SetActive(!lost);
    ApplyTierBadgeSprite();

    const bool won = a->IsTournamentWinner();
    // Gives the nodes their general look first; the champion's own node is overridden further
    // down, so the two steps must stay in this order.
    ForEachTeamNode(*this, [&](TavoTimedTourneyBracketNodeView& node, const Shared<Team>& team) {
        if (won)
            node.PopulateAsHidden(team);
        else if (lost)
            node.PopulateAsCompletedLoser(team, *a);
        else
            node.PopulateAsDefault(team, *a);
    });

    TavoTimedTourneyBracketNodeView* podium = podiumNode();
    Shared<Team> champion;
    // A tournament forfeited at generation has no stage and no winner: no champion to stand up.
    if (a->IsCompleted() && !a->allStages.empty() && !a->allStages.back().empty()) {
        // The first match of the last stage is taken as the final, and its first winning team as
        // the champion. The tests above make back() and front() valid.
        std::vector<Shared<Team>> winners = a->allStages.back().front().GetWinningTeams();
        if (!winners.empty()) champion = winners.front();
    }
    if (champion) {
        // The champion may have no node, when there are more teams than nodes. The podium is
        // filled in either case.
        if (TavoTimedTourneyBracketNodeView* own = GetNodeForTeam(champion.get()))
            own->PopulateAsHiddenForChampionPodium(champion);
        if (podium) podium->PopulateAsFinalsChampionPodium(*a, champion, true);
    } else if (podium) {
        podium->PopulateAsFinalsChampionPodium(*a, nullptr, false);
    }
    RefreshWinnerEffects();
}

// Shows the effects while this screen is the topmost UI and the tournament is either still running
// or won. A missing UI manager, screen element or controller counts as not being on top, so the
// effects go off.
void TavoTimedTourneyZoomedBracketView::RefreshWinnerEffects() {
    TavoTimedTourneyProgressArchive* a = tourneyArchive();
    bool onTop = false;
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance())
        if (screenElement && screenElement->controller)
            onTop = ui->GetTopmostUI() == screenElement->controller->AsPresentableView();
    const bool show = onTop && a && (!a->IsCompleted() || a->IsTournamentWinner());
    for (const Ref<Node>& fx : winnerEffects)
        if (fx) fx->SetActive(show);
}

void TavoTimedTourneyZoomedBracketView::HideWinnerEffects() {
    for (const Ref<Node>& fx : winnerEffects)
        if (fx) fx->SetActive(false);
}

void TavoTimedTourneyZoomedBracketView::DoImmediateAnimations() {
    TavoTimedTourneyProgressArchive* a = tourneyArchive();
    if (!a) return;
    // With two stages, a lost tournament with 1 stage completed idles as a qualifier loser and
    // with 2 as a final loser. One still running idles as the qualifier with 0 stages won and as
    // the final with 1. The winner is tested first because a won tournament may count as completed
    // too.
    const int stages = definitionStageCount();
    if (a->IsTournamentWinner())
        animator.Play(HubAnimation::IDLE_WINNER);
    else if (a->IsCompleted())
        animator.Play(a->numberOfStagesCompleted < stages ? HubAnimation::IDLE_LOSER_QUALIFIER
                                                          : HubAnimation::IDLE_LOSER_FINAL);
    else
        animator.Play(a->numberOfStagesWon < stages - 1 ? HubAnimation::IDLE_QUALIFIER : HubAnimation::IDLE_FINAL);
}

void TavoTimedTourneyZoomedBracketView::PopulateAsBeforeAdvancement() {
    TavoTimedTourneyProgressArchive* a = tourneyArchive();
    if (!a) return;
    // Shows the stage that has just been played, not the one to come, so that a flow can start
    // from it. With two stages, 1 completed still gives the qualifier and 2 gives the final.
    animator.Play(a->numberOfStagesCompleted < definitionStageCount() ? HubAnimation::IDLE_QUALIFIER
                                                                      : HubAnimation::IDLE_FINAL);
    ForEachTeamNode(*this, [&](TavoTimedTourneyBracketNodeView& node, const Shared<Team>& team) {
        node.PopulateAsBeforeAdvancement(team, *a);
    });
    // The podium is left without a champion even if the archive already knows one; the flow
    // reveals the result later.
    if (TavoTimedTourneyBracketNodeView* podium = podiumNode())
        podium->PopulateAsFinalsChampionPodium(*a, nullptr, false);
}

// Prepares the first entrance, whose paths grow from their starting values. Without this the
// filled paths and idle effects of the last populate would show during the enter animation.
void TavoTimedTourneyZoomedBracketView::OverrideNodesAtZero() {
    for (const auto& node : nodeViews) {
        if (!node) continue;
        node->SetFillValue(0);
        node->SetIdleFxActive(false);
    }
}

// ---- flows

void TavoTimedTourneyZoomedBracketView::DoInFlowAnimations(Callback onCompletion) {
    TavoTimedTourneyProgressArchive* a = tourneyArchive();
    if (!a) return TavoTimedTourneyGuardedCall(onCompletion);
    // k - 1 is the index of the stage completed last. With two stages and the final not yet
    // played, k = 0 gives the first entrance and k = 1 the advance to the final from stage 0. Once
    // the final has been played, k = 2 gives the champion flow for stage 1.
    const int k = a->numberOfStagesCompleted;
    if (a->IsTournamentWinner() || a->IsCompletedMatchTheFinalMatch())
        PlayAdvanceToChampionAnimation(k - 1, std::move(onCompletion));
    else if (k < definitionStageCount() - 1)
        PlayFirstEntranceAnimation(std::move(onCompletion));
    else
        PlayAdvanceToFinalsAnimation(k - 1, std::move(onCompletion));
}

void TavoTimedTourneyZoomedBracketView::PlayFirstEntranceAnimation(Callback onCompletion) {
    OverrideNodesAtZero();
    // The callback sits behind a shared pointer because finish is copied into other callbacks. The
    // copies share one callback, and whichever runs first empties it, so onCompletion runs at most
    // once.
    auto finish = [this, done = std::make_shared<Callback>(std::move(onCompletion))] {
        if (TavoTimedTourneyProgressArchive* a = tourneyArchive(); a && screenElement)
            screenElement->PopulateWithArchive(*a);
        Callback once = std::move(*done);
        *done = nullptr;
        TavoTimedTourneyGuardedCall(once);
    };
    // A replay skips the enter animation and its sound and goes straight to the paths.
    if (screenElement && screenElement->isInReplayAnimations) {
        PlayEnterPathingAnimation(finish);
        return;
    }
    // The sound runs on its own timer beside the animation, and the completion does not wait for
    // it.
    PlayWithDelay(delayBeforeEnterCircleAudio,
                  [this] { Play(tourneyInstance, &TavoTimedTourneyAudioHooks::hubShownWithEnterIdle); });
    animator.PlayWithExit(HubAnimation::ANIM_ENTER, {this, [this, finish] { PlayEnterPathingAnimation(finish); }});
}

void TavoTimedTourneyZoomedBracketView::PlayEnterPathingAnimation(Callback onCompletion) {
    TavoTimedTourneyProgressArchive* a = tourneyArchive();
    // Also made when there is no archive: the loop then adds nothing, and OnCompletion below still
    // has a sequence to finish.
    Shared<Sequencer> sequence = MakeSequence();
    for (size_t i = 0; a && i < nodeViews.size(); ++i) {
        TavoTimedTourneyBracketNodeView* node = nodeViews[i].get();
        if (!node) continue;
        const float org = TavoTimedTourneyBracketNodeView::GetFillValueForStatus(*a, node->team.get(), false, true);
        const float next = TavoTimedTourneyBracketNodeView::GetFillValueForStatus(*a, node->team.get(), true, true);
        // Staggers the nodes. With a start of 0.5 and 0.1 per node, node 3 waits 0.8. The index
        // includes missing nodes, so a gap in the list leaves a gap in the timing.
        const float delay = enterPathDelayStart + enterPathDelayPerNode * static_cast<float>(i);
        sequence->Add([this, node, org, next, delay](std::function<void()> done) {
            TweenFill(node, org, next, enterPathDuration, delay, enterPathCurve, std::move(done));
        });
    }
    sequence->OnCompletion(std::move(onCompletion));
}

void TavoTimedTourneyZoomedBracketView::PlayWinnerBanner(Callback onCompletion) {
    TavoTimedTourneyProgressArchive* a = tourneyArchive();
    // In a replay, for a loser, or without an archive or manager there is no banner, and the flow
    // goes on at once. The flows below put their remaining steps in this callback, so it has to
    // run on this path too.
    if ((screenElement && screenElement->isInReplayAnimations) || !a || a->IsTournamentLoser() || !tourneyManager)
        return TavoTimedTourneyGuardedCall(onCompletion);
    Play(tourneyInstance, a->IsTournamentWinner() ? &TavoTimedTourneyAudioHooks::hubOnBannerFinalWin
                                                  : &TavoTimedTourneyAudioHooks::hubOnBannerQualifierWin);
    tourneyManager->ShowEventBanner(static_cast<int>(TavoTimedTourneyBannerView::State::Winner),
                                    std::move(onCompletion));
}

void TavoTimedTourneyZoomedBracketView::PlayAdvanceToFinalsAnimation(int stageIndex, Callback onCompletion) {
    PlayWinnerBanner([this, stageIndex, onCompletion = std::move(onCompletion)] {
        // Looked up again here because the banner may have been up for some time since the flow
        // began.
        TavoTimedTourneyProgressArchive* a = tourneyArchive();
        auto d = tourneyInstance ? tourneyInstance->GetTypedEventDefinition() : nullptr;
        const size_t userMatch = d ? static_cast<size_t>(d->GetAppUserMatchIndex()) : 0;
        Play(tourneyInstance, &TavoTimedTourneyAudioHooks::hubOnPlayerQualifierWin);
        // The losers' paths run beside the flow: they are in no sequence, so the next steps do not
        // wait for them. Their lose animation starts when the path has emptied.
        ForAllMatchesInStage(stageIndex, [this](Match& match) {
            for (const Shared<Team>& loser : match.GetLosingTeams())
                PlayLosingPathingAnimation(loser, [this, loser] {
                    // The node is looked up at the end of the tween instead of being captured, so
                    // a node that has since been given another team is not animated for this one.
                    if (TavoTimedTourneyBracketNodeView* node = GetNodeForTeam(loser.get()))
                        node->PlayAnimationLoseAnimation({this, [] {}});
                });
        });
        // Collects the winners of the user's own match and no others. The winners of the other
        // matches join later, when the paths move up.
        Shared<Sequencer> winners = MakeSequence();
        // If the stage or match does not exist, nothing is added, and the completion below still
        // carries the flow on to the paths.
        if (a && stageIndex >= 0 && stageIndex < static_cast<int>(a->allStages.size()) &&
            userMatch < a->allStages[static_cast<size_t>(stageIndex)].size()) {
            const Match& match = a->allStages[static_cast<size_t>(stageIndex)][userMatch];
            for (const Shared<Team>& winner : match.GetWinningTeams()) {
                TavoTimedTourneyBracketNodeView* node = GetNodeForTeam(winner.get());
                if (!node) continue;
                winners->Add([this, node](std::function<void()> done) {
                    node->PlayAnimationWinnerAnimation({this, [done] { done(); }});
                });
            }
        }
        winners->OnCompletion([this, stageIndex, onCompletion] {
            // The second half of the flow, kept in a lambda because it starts either after the
            // screen's leagues animation or, without a screen element, directly.
            auto advance = [this, stageIndex, onCompletion] {
                Shared<Sequencer> paths = MakeSequence();
                Play(tourneyInstance, &TavoTimedTourneyAudioHooks::hubOnPlayerQualifierMoveUp);
                // Capturing paths by reference is fine here because ForAllMatchesInStage runs the
                // action before it returns. The callbacks that run later capture by value.
                ForAllMatchesInStage(stageIndex, [this, &paths](Match& match) {
                    for (const Shared<Team>& winner : match.GetWinningTeams())
                        paths->Add([this, winner](std::function<void()> done) {
                            PlayAdvancePathingAnimation(winner, std::move(done), true);
                        });
                });
                paths->OnCompletion([this, stageIndex, onCompletion] {
                    // A user who is out still sees who won: the flow continues with the next stage
                    // instead of the move to the final. For a loser PlayWinnerBanner shows
                    // nothing, so no second banner appears in between.
                    if (userLost()) {
                        PlayAdvanceToChampionAnimation(stageIndex + 1, onCompletion);
                        return;
                    }
                    Play(tourneyInstance, &TavoTimedTourneyAudioHooks::hubOnPlayerQualifierReachNext);
                    animator.PlayWithExit(HubAnimation::ANIM_ADVANCE_TO_FINAL,
                                          {this, [onCompletion] { TavoTimedTourneyGuardedCall(onCompletion); }});
                });
            };
            if (screenElement)
                screenElement->PlayLeaguesMiniHubAnimationFlow(advance, winAnimDelayBeforeLeagues, false, nullptr);
            else
                advance();
        });
    });
}

void TavoTimedTourneyZoomedBracketView::PlayAdvanceToChampionAnimation(int stageIndex, Callback onCompletion) {
    PlayWinnerBanner([this, stageIndex, onCompletion = std::move(onCompletion)] {
        TavoTimedTourneyProgressArchive* a = tourneyArchive();
        auto d = tourneyInstance ? tourneyInstance->GetTypedEventDefinition() : nullptr;
        const size_t userMatch = d ? static_cast<size_t>(d->GetAppUserMatchIndex()) : 0;
        // Protects the indexing below. If the next stage has no such match, the flow ends here
        // with its completion.
        if (!a || stageIndex < 0 || stageIndex >= static_cast<int>(a->allStages.size()) ||
            userMatch >= a->allStages[static_cast<size_t>(stageIndex)].size())
            return TavoTimedTourneyGuardedCall(onCompletion);
        // A copy, so the loops below do not depend on the archive staying unchanged.
        const Match match = a->allStages[static_cast<size_t>(stageIndex)][userMatch];
        // Unlike in the advance to the final, the losers are part of this sequence: nobody moves
        // up before both the lose and the winner animations have ended.
        Shared<Sequencer> first = MakeSequence();
        Play(tourneyInstance, &TavoTimedTourneyAudioHooks::hubOnPlayerFinalWin);
        for (const Shared<Team>& loser : match.GetLosingTeams())
            if (TavoTimedTourneyBracketNodeView* node = GetNodeForTeam(loser.get()))
                first->Add([this, node](std::function<void()> done) {
                    node->PlayAnimationLoseAnimation({this, [done] { done(); }});
                });
        for (const Shared<Team>& winner : match.GetWinningTeams())
            if (TavoTimedTourneyBracketNodeView* node = GetNodeForTeam(winner.get()))
                first->Add([this, node](std::function<void()> done) {
                    node->PlayAnimationWinnerAnimation({this, [done] { done(); }});
                });
        std::vector<Shared<Team>> winners = match.GetWinningTeams();
        first->OnCompletion([this, winners, onCompletion] {
            Play(tourneyInstance, &TavoTimedTourneyAudioHooks::hubOnPlayerFinalMoveUp);
            Shared<Sequencer> second = MakeSequence();
            // Off for a user who has lost, be it in the final or before it. It is worked out once,
            // so the winners' paths are measured in the same way.
            const bool constrict = !userLost();
            for (const Shared<Team>& winner : winners)
                second->Add([this, winner, constrict](std::function<void()> done) {
                    // The podium animation starts at the end of the path and is handed the
                    // sequence's done, so the second sequence covers both. A winner without a node
                    // skips the path and reaches the podium step with a null node.
                    PlayAdvancePathingAnimation(
                        winner,
                        [this, winner, done] { PlayChampionPodiumAnimation(GetNodeForTeam(winner.get()), done); },
                        constrict);
                });
            second->OnCompletion(onCompletion);
        });
    });
}

void TavoTimedTourneyZoomedBracketView::PlayChampionPodiumAnimation(TavoTimedTourneyBracketNodeView* winnerNode,
                                                                    Callback onCompletion) {
    // Read once and captured, so the steps after the champion animation take the same branch as
    // the fade-out here.
    const bool lost = userLost();
    if (lost) {
        Play(tourneyInstance, &TavoTimedTourneyAudioHooks::hubOnPodiumLoss);
        // The other teams' paths fade while the user's own stays. No completion is passed, so the
        // flow does not wait for the fades.
        for (const auto& node : nodeViews)
            if (node && !node->HoldsAppUser()) PlayFadeOutPathingAnimation(node.get(), nullptr);
    }
    auto afterChampion = [this, lost, onCompletion] {
        // Comes first because it puts the final result on the nodes and the podium. It also
        // refreshes the winner effects, which is why they are hidden again further down before the
        // leagues animation.
        PopulateAsCurrentState();
        if (lost) {
            DoImmediateAnimations();
            TavoTimedTourneyGuardedCall(onCompletion);
            return;
        }
        Play(tourneyInstance, &TavoTimedTourneyAudioHooks::hubOnPlayerFinalReachNext);
        PlayDoublePointsAnimation([this, onCompletion] {
            // Off during the leagues animation; the screen element gets a callback that works out
            // anew whether they should show.
            HideWinnerEffects();
            if (screenElement)
                screenElement->PlayLeaguesMiniHubAnimationFlow(onCompletion, 0, false,
                                                               [this] { RefreshWinnerEffects(); });
            else
                TavoTimedTourneyGuardedCall(onCompletion);
        });
    };
    // Without a node there is nothing to animate, but the result still has to be populated and the
    // flow finished.
    if (!winnerNode) return afterChampion();
    winnerNode->PlayAnimationChampionAnimation({this, afterChampion});
}

void TavoTimedTourneyZoomedBracketView::PlayDoublePointsAnimation(Callback onCompletion) {
    if (userLost()) return TavoTimedTourneyGuardedCall(onCompletion);
    // Doubling decides about the badge sprite and the sound alone. The winners animation below
    // plays for any user who has not lost, and it does not wait for the delayed sound.
    if (tourneyManager && tourneyManager->doubleLeaguesPointsForFinalMatch()) {
        ApplyTierBadgeSprite();
        PlayWithDelay(winAnimDelayBeforeDoublePtsWidget,
                      [this] { Play(tourneyInstance, &TavoTimedTourneyAudioHooks::hubDoubleLeaguesAnimation); });
    }
    animator.PlayWithExit(HubAnimation::ANIM_WINNERS,
                          {this, [onCompletion] { TavoTimedTourneyGuardedCall(onCompletion); }});
}

// ---- path tweens

void TavoTimedTourneyZoomedBracketView::TweenFill(TavoTimedTourneyBracketNodeView* node, float org, float next,
                                                  float duration, float delay, const Shared<AnimationCurve>& curve,
                                                  Callback onComplete) {
    // A team without a node has no path to move; its part of the flow ends at once.
    if (!node) return TavoTimedTourneyGuardedCall(onComplete);
    // The tween can outlast the node, so its steps test this reference before using it. The
    // completion runs even if the node has gone.
    Ref<TavoTimedTourneyBracketNodeView> target(node);
    // Set at once, because the tween may have a delay during which the node would still show its
    // old value.
    node->SetFillValue(org);
    StartTween(
        duration, delay, curve,
        [target, org, next](float f) {
            // The factor is clamped so that a curve that overshoots cannot push the fill past its
            // ends. From 0.2 to 0.6, a factor of 0.5 gives 0.4, and 1.1 gives 0.6.
            if (target) target->SetFillValue(org + std::clamp(f, 0.0f, 1.0f) * (next - org));
        },
        [target, next, onComplete] {
            // Lands on the exact target, whatever value the curve gave last.
            if (target) target->SetFillValue(next);
            TavoTimedTourneyGuardedCall(onComplete);
        });
}

void TavoTimedTourneyZoomedBracketView::PlayAdvancePathingAnimation(const Shared<Team>& team, Callback onCompletion,
                                                                    bool constrictToUserView) {
    TavoTimedTourneyProgressArchive* a = tourneyArchive();
    TavoTimedTourneyBracketNodeView* node = GetNodeForTeam(team.get());
    if (!a || !node) return TavoTimedTourneyGuardedCall(onCompletion);
    const int w = a->GetMatchesWonByTeam(team.get(), constrictToUserView);
    const int c = a->GetMatchesCompletedByTeam(team.get(), constrictToUserView);
    const int stages = static_cast<int>(a->allStages.size());
    // The fill before the latest win. With two stages the path has 2 * 2 + 1 = 5 parts: one match
    // won and completed gives (1 + 1 - 1) / 5 = 0.2, two give 3 / 5 = 0.6. Without stages the
    // formula would give -1, hence the separate 0.
    const float org = stages == 0 ? 0.0f : static_cast<float>(w + c - 1) / static_cast<float>(2 * stages + 1);
    const float next =
        TavoTimedTourneyBracketNodeView::GetFillValueForStatus(*a, team.get(), true, constrictToUserView);
    TweenFill(node, org, next, advancePathDuration, advancePathDelayStart, advancePathCurve, std::move(onCompletion));
}

void TavoTimedTourneyZoomedBracketView::PlayLosingPathingAnimation(const Shared<Team>& team, Callback onCompletion) {
    TavoTimedTourneyProgressArchive* a = tourneyArchive();
    TavoTimedTourneyBracketNodeView* node = GetNodeForTeam(team.get());
    if (!a || !node) return TavoTimedTourneyGuardedCall(onCompletion);
    const float org = TavoTimedTourneyBracketNodeView::GetFillValueForStatus(*a, team.get(), false, true);
    // The path runs back to empty from the value that the team had reached, instead of stopping at
    // an earlier stage.
    TweenFill(node, org, 0, losePathDuration, losePathDelayStart, losePathCurve, std::move(onCompletion));
}

void TavoTimedTourneyZoomedBracketView::PlayFadeOutPathingAnimation(TavoTimedTourneyBracketNodeView* nodeView,
                                                                    Callback onCompletion) {
    if (!nodeView) return TavoTimedTourneyGuardedCall(onCompletion);
    Ref<TavoTimedTourneyBracketNodeView> target(nodeView);
    // Starts from the current alpha, so a path that is already partly faded does not jump back to
    // full. From 0.8, a factor of 0.5 gives 0.4.
    const float org = nodeView->pathAlpha();
    StartTween(
        fadePathDuration, fadePathDelay, fadePathCurve,
        [target, org](float f) {
            if (target) target->SetPathAlpha(org + std::clamp(f, 0.0f, 1.0f) * (0.0f - org));
        },
        [target, onCompletion] {
            if (target) target->SetPathAlpha(0);
            TavoTimedTourneyGuardedCall(onCompletion);
        });
}

// ---- timing

void TavoTimedTourneyZoomedBracketView::StartTween(float duration, float delay, const Shared<AnimationCurve>& curve,
                                                   std::function<void(float)> updater, Callback onComplete) {
    auto tween = MakeShared<KivoGenericTweener>(
        [updater = std::move(updater)](float factor, bool) {
            if (updater) updater(factor);
        },
        duration, delay, KivoTweenerBase::TweenEasing::Linear,
        KivoTweenerBase::OnTweenCompletedCallback{this, [onComplete] { TavoTimedTourneyGuardedCall(onComplete); }},
        KivoTweenerBase::PlayStyle::Once, curve);
    // Listed before it starts, so ClearAndSuspendAllAnimations can find it from its first step on.
    activeTweens.push_back(tween);
    tween->Start();
}

void TavoTimedTourneyZoomedBracketView::PlayWithDelay(float delay, Callback action) {
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    // Without a timer manager the delay is dropped but the action still runs.
    if (!timers) return TavoTimedTourneyGuardedCall(action);
    // The timer is found by the one that fires: a handle to itself in its own callback would keep
    // a timer that never fires alive for good.
    activeTimers.push_back(timers->StartCountdownTimer(delay, {this, [this, action](KivoTimerBase& fired) {
                                                                   // The timer leaves the list before its action runs,
                                                                   // so an action that clears the animations does not
                                                                   // stop a timer that has already fired.
                                                                   std::erase_if(activeTimers, [&](const auto& t) {
                                                                       return t.get() == &fired;
                                                                   });
                                                                   TavoTimedTourneyGuardedCall(action);
                                                               }}));
}

Shared<Sequencer> TavoTimedTourneyZoomedBracketView::MakeSequence() {
    auto sequence = MakeShared<Sequencer>();
    // The list makes a pending sequence reachable for clearing. It has to be a shared object,
    // because Add relies on weak_from_this to keep it alive for its callbacks.
    activeSequences.push_back(sequence);
    return sequence;
}

// Cancels animator states alone; tweens, timers and sequences go on. The podium is reached through
// finalView, so the loop over nodeViews does not cover it by itself.
void TavoTimedTourneyZoomedBracketView::ClearAllAnimators(bool ignoreCallbacks) {
    animator.CancelAnimations(ignoreCallbacks);
    for (const auto& node : nodeViews)
        if (node) node->CancelAnimations(ignoreCallbacks);
    if (TavoTimedTourneyBracketNodeView* podium = podiumNode()) podium->CancelAnimations(ignoreCallbacks);
}

void TavoTimedTourneyZoomedBracketView::ClearAndSuspendAllAnimations() {
    // Sequences come first, so that an end set off by stopping something below reaches a cleared
    // sequence and does not start the next step of the flow. The lists are moved to locals before
    // they are walked, because a callback that adds or removes an entry would otherwise invalidate
    // the loop.
    std::vector<Shared<Sequencer>> sequences = std::move(activeSequences);
    activeSequences.clear();
    for (const auto& s : sequences) s->Clear();
    std::vector<Shared<KivoTimerBase>> timers = std::move(activeTimers);
    activeTimers.clear();
    for (const auto& t : timers) t->Stop();
    std::vector<Shared<KivoGenericTweener>> tweens = std::move(activeTweens);
    activeTweens.clear();
    for (const auto& t : tweens) t->Remove(false, false);
    if (tourneyManager) tourneyManager->ClearAllBanners(true);
    // Callbacks are ignored here, since the exit callbacks of the flows would start their next
    // step.
    ClearAllAnimators(true);
}
