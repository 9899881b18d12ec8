#pragma once
#include "engine/animation/Animator.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class Label;

/// One trick marker: empty, filled, or filled with a flourish when it carries points.
class CorvaneTeamScorePip : public Behaviour {
    CORVANE_OBJECT(CorvaneTeamScorePip, Behaviour)
  public:
    static constexpr int ANIM_ON = Animator::StringToHash("ON");
    static constexpr int ANIM_SPECIAL = Animator::StringToHash("Special");

    Ref<Label> pointsText;
    Ref<Animator> animator;

    int points() const { return points_; }
    /// "+n" for one point or more, else no text.
    void SetPoints(int value);
    void PlayFillAnimation(bool forceSpecial);
    void Reset();

  private:
    int points_ = 0;
};
