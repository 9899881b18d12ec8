#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "dynamicevents/tourney/ui/TavoTimedTourneyBracketViews.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class AnimationCurve;
class KivoGenericTweener;
class KivoTimerBase;
class Match;
class Node;
class RectTransform;
class TavoLeaguesPointsTallyBadge;
class TavoTimedTourneyEventInstance;
class TavoTimedTourneyManager;
class TavoTimedTourneyProgressArchive;
class TavoTimedTourneyScreenElement;
class Team;

/// The hub's animator states.
class HubAnimation : public KivoAnimatorAnimation {
  public:
    static constexpr const char* IDLE_QUALIFIER = "Idle";
    static constexpr const char* IDLE_LOSER_QUALIFIER = "Lose Qualifiers";
    static constexpr const char* IDLE_LOSER_FINAL = "Lose Finals";
    static constexpr const char* IDLE_FINAL = "Finals Match Idle";
    static constexpr const char* IDLE_WINNER = "Idle Winner";
    static constexpr const char* ANIM_ENTER = "Enter";
    static constexpr const char* ANIM_ADVANCE_TO_FINAL = "Advance To Finals";
    static constexpr const char* ANIM_WINNERS = "Winner";
};

/// Runs animations side by side and calls its completion once, when the last has ended. The
/// count starts at one, held until `OnCompletion`, so an animation that ends at once cannot
/// finish the sequence early.
class Sequencer : public std::enable_shared_from_this<Sequencer> {
  public:
    using AnimationAction = std::function<void(std::function<void()> onDone)>;

    int counter = 1;
    std::function<void()> onTotalCompletion;

    void Add(const AnimationAction& animationAction);
    void IncrementSequence();
    void OnCompletion(std::function<void()> action);
    void Clear() { onTotalCompletion = nullptr; }
};

/// The tournament's bracket on the hub: a node per team of the qualifier, the champion's podium,
/// and the story of the user's last match told when the hub opens after it.
class TavoTimedTourneyZoomedBracketView : public Behaviour {
    CORVANE_OBJECT(TavoTimedTourneyZoomedBracketView, Behaviour)
  public:
    using Callback = std::function<void()>;

    float delayBeforeEnterCircleAudio = 5;
    float enterPathDuration = 1;
    float enterPathDelayStart = 0;
    float enterPathDelayPerNode = 0;
    Shared<AnimationCurve> enterPathCurve;
    float losePathDuration = 1;
    float losePathDelayStart = 0;
    Shared<AnimationCurve> losePathCurve;
    float winAnimDelayBeforeDoublePtsWidget = 1.45f;
    float winAnimDelayBeforeLeagues = 1.5f;
    float advancePathDuration = 1;
    float advancePathDelayStart = 0;
    Shared<AnimationCurve> advancePathCurve;
    float fadePathDuration = 0.5f;
    float fadePathDelay = 0;
    Shared<AnimationCurve> fadePathCurve;
    HubAnimation animator;
    std::vector<Ref<TavoTimedTourneyBracketNodeView>> nodeViews;
    Ref<TavoTimedTourneyBracketFinalView> finalView;
    /// Where the winner's banner lies across the bracket: over the champions' stand.
    Ref<RectTransform> bannerPlace;
    Ref<TavoLeaguesPointsTallyBadge> tallyBadge;
    std::vector<Ref<Node>> tallyBadgeEffects;
    std::vector<Ref<Node>> winnerEffects;
    Ref<Node> vsLabelsContainer;
    TavoTimedTourneyScreenElement* screenElement = nullptr;
    TavoTimedTourneyManager* tourneyManager = nullptr;
    TavoTimedTourneyEventInstance* tourneyInstance = nullptr;
    std::vector<Shared<KivoTimerBase>> activeTimers;
    std::vector<Shared<KivoGenericTweener>> activeTweens;
    std::vector<Shared<Sequencer>> activeSequences;

    TavoTimedTourneyProgressArchive* tourneyArchive() const;

    void ForAllTeams(const std::function<void(const Shared<Team>&)>& actionOnTeam) const;
    void ForAllMatchesInStage(int stageIndex, const std::function<void(Match&)>& actionOnMatch) const;
    TavoTimedTourneyBracketNodeView* GetNodeForTeam(const Team* team) const;
    void Init(TavoTimedTourneyManager* manager, TavoTimedTourneyEventInstance* instance);
    void DoAwake(TavoTimedTourneyScreenElement* element) { screenElement = element; }

    void PopulateAsCurrentState();
    void PopulateAsBeforeAdvancement();
    void OverrideNodesAtZero();
    void DoImmediateAnimations();
    void HideWinnerEffects();
    void RefreshWinnerEffects();

    void DoInFlowAnimations(Callback onCompletion);
    void PlayFirstEntranceAnimation(Callback onCompletion);
    void PlayAdvanceToFinalsAnimation(int stageIndex, Callback onCompletion);
    void PlayAdvanceToChampionAnimation(int stageIndex, Callback onCompletion);
    void PlayWinnerBanner(Callback onCompletion);
    void PlayChampionPodiumAnimation(TavoTimedTourneyBracketNodeView* winnerNode, Callback onCompletion);
    void PlayDoublePointsAnimation(Callback onCompletion);
    void PlayEnterPathingAnimation(Callback onCompletion);
    void PlayAdvancePathingAnimation(const Shared<Team>& team, Callback onCompletion, bool constrictToUserView);
    void PlayLosingPathingAnimation(const Shared<Team>& team, Callback onCompletion);
    void PlayFadeOutPathingAnimation(TavoTimedTourneyBracketNodeView* nodeView, Callback onCompletion);

    void StartTween(float duration, float delay, const Shared<AnimationCurve>& curve,
                    std::function<void(float)> updater, Callback onComplete);
    void PlayWithDelay(float delay, Callback action);
    Shared<Sequencer> MakeSequence();
    void ClearAllAnimators(bool ignoreCallbacks);
    void ClearAndSuspendAllAnimations();

  protected:
    void OnCreated() override;

  private:
    /// A path tween from `org` to `next` of the node's fill; the fill is set to `org` at once.
    void TweenFill(TavoTimedTourneyBracketNodeView* node, float org, float next, float duration, float delay,
                   const Shared<AnimationCurve>& curve, Callback onComplete);
    void ApplyTierBadgeSprite();
    TavoTimedTourneyBracketNodeView* podiumNode() const;
    int definitionStageCount() const;
    bool userLost() const;
    bool userWon() const;
};

/// Calls `action` and logs, rather than passes on, what it throws.
void TavoTimedTourneyGuardedCall(const std::function<void()>& action);
