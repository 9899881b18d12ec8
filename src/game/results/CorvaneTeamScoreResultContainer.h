#pragma once
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/rules/model/CorvaneModelTeam.h"

class Button;
class Image;
class Label;
class Node;
class RectTransform;
class KivoBackgroundDimmer;
class CorvanePlayer;
class CorvaneTeamScorePip;
class CorvaneTooltipView;

/// One partnership's panel in the round results: role, partners, score with the points being
/// added, and a pip per trick whose point values add up to what the round awarded.
class CorvaneTeamScoreResultContainer : public Behaviour {
    CORVANE_OBJECT(CorvaneTeamScoreResultContainer, Behaviour)
  public:
    static constexpr int ANIM_GOAL_MET = Animator::StringToHash("GoalMet");
    static constexpr int ANIM_GOAL_MET2 = Animator::StringToHash("GoalMet2");
    static constexpr int ANIM_WINNER = Animator::StringToHash("Winner");
    static constexpr int ANIM_FINISH = Animator::StringToHash("Finish");
    static constexpr int ANIM_POWER_UP = Animator::StringToHash("PipAmount");

    int score = 0;
    Ref<Label> scoreText;
    Ref<Label> scoreRackupText;
    std::vector<Ref<CorvaneTeamScorePip>> scorePips;
    Ref<Node> backingMakerIcon;
    Ref<Node> backingDefenderIcon;
    Ref<Image> avatar1;
    Ref<Image> avatar2;
    Ref<Animator> animator;
    Ref<Button> tooltipButton;
    Ref<CorvaneTooltipView> tooltipView;
    Ref<RectTransform> tooltipBounds;
    Ref<KivoBackgroundDimmer> sharedTooltipDimmer;

    TeamType teamType() const { return teamType_; }
    void SetTeamType(TeamType type) { teamType_ = type; }
    int pipsToFill() const { return pipsToFill_; }
    void SetPipsToFill(int count) { pipsToFill_ = count; }

    void Init(TeamType type, int numPips, int argScore, const std::vector<CorvanePlayer*>& players);
    void SetScoreText(int value);
    void SetBackingIcon();
    void SetupPips();
    void SetPlayerAvatars(const std::vector<CorvanePlayer*>& players);
    void IncrementScoreText(int value);
    void SetRackUpText(int value);

    /// Out-of-range indices are logged and answer none, 0 or nothing.
    CorvaneTeamScorePip* GetPip(int index);
    int GetPipPointValue(int index);
    void PlayFillPipAnimation(int index);

    /// Level 1 shows three-point glow, level 2 five; anything else none.
    void PlayPowerUpAnimation(int level);
    void PlayGoalMetAnimation();
    void PlayGoalMet2Animation();
    void PlayWinnerAnimation();
    void PlayScoreFinishAnimation();
    void ResetAnimatorParameters();
    void OnShowTooltip();

    Animator* GetAnimator() const { return animator.get(); }
    void SetAnimatorState(bool enabled);

  private:
    bool IsPipIndexValid(int index) const;
    /// The tooltip moved to stand centred over the tooltip button, or under it when there is no room above.
    void PlaceTooltipOverButton();
    TeamType teamType_ = TeamType::None;
    int pipsToFill_ = 0;
};
