/*
 * Declares the pieces a tournament bracket is built from: faces, teams, nodes with a climbing
 * path, and the podium that wraps a node. A node is first given its team and progress through one
 * of the populate methods, after which the play methods run animations that report through a
 * completion callback. Fill, path alpha and idle effect can also be set directly, so that a caller
 * can move them step by step. The node keeps the team it was last given, and its NodeAnimation
 * names the states and flags used.
 */
#pragma once
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoAnimatorComponent.h"

class CanvasGroup;
class Image;
class Node;
class TavoLeaguesParticipantDefinition;
class TavoMultiPathFill;
class TavoTimedTourneyProgressArchive;
class Team;

/// One face of the bracket: the avatar of a participant.
class TavoTimedTourneyAvatarView : public Behaviour {
    CORVANE_OBJECT(TavoTimedTourneyAvatarView, Behaviour)
  public:
    Ref<Image> avatarIcon;

    /// The user wears the avatar chosen now; a computer participant its own.
    void Populate(const Shared<TavoLeaguesParticipantDefinition>& participant);
};

/// The members of one team side by side.
class TavoTimedTourneyTeamView : public Behaviour {
    CORVANE_OBJECT(TavoTimedTourneyTeamView, Behaviour)
  public:
    // Matched to the team's participants by index; entries may be null and are then skipped.
    std::vector<Ref<TavoTimedTourneyAvatarView>> players;

    void Populate(const Shared<Team>& team);
};

/// The node's animator states.
class NodeAnimation : public KivoAnimatorAnimation {
  public:
    static constexpr const char* IDLE_ACTIVE = "Idle Active";
    static constexpr const char* IDLE_LOSE = "Lose Idle";
    static constexpr const char* ANIM_LOSE = "Lose";
    static constexpr const char* ANIM_UNLOCK = "Unlock2";
    // The same text names both this state and the flag PARAM_WIN; one is passed as the state to
    // play, the other as a parameter key.
    static constexpr const char* ANIM_WIN = "Win";
    static constexpr const char* ANIM_CHAMPION = "Champion 1";
    static constexpr const char* PARAM_CHAMP = "Champ";
    static constexpr const char* PARAM_IDLE = "Idle";
    static constexpr const char* PARAM_WIN = "Win";

    // With all three flags false, no idle, win or champion flag is set by default.
    BoolParameters defaultBoolParameters() const override {
        return {{PARAM_IDLE, false}, {PARAM_WIN, false}, {PARAM_CHAMP, false}};
    }
};

/// One team's place in the bracket, with the path that climbs as it wins.
class TavoTimedTourneyBracketNodeView : public Behaviour {
    CORVANE_OBJECT(TavoTimedTourneyBracketNodeView, Behaviour)
  public:
    using Completion = KivoAnimatorComponent::Completion;

    // Also used for a place without a team. Of both colours only red, green and blue count, as the
    // images keep their own alpha.
    Color appUserTeamColor = Color(1, 1, 1, 1);
    Color opponentTeamColor = Color(1, 1, 1, 1);
    std::vector<Ref<Image>> backingImages;
    NodeAnimation animator;
    // Matched to participants by index; faces past the end of the team are shown empty.
    std::vector<Ref<TavoTimedTourneyAvatarView>> players;
    // May be unset: setters then do nothing and getters return 0.
    Ref<TavoMultiPathFill> multiPath;
    Ref<Node> optionalIdleFx;
    // Fades the node but not its path, whose alpha is set separately through multiPath.
    Ref<CanvasGroup> visibilityGroup;
    // Null for an empty place. SetTeam replaces it, and HoldsAppUser reads it.
    Shared<Team> team;

    /// Steps of 1 / (2T + 1): reaching a match and winning it are one step each, the podium the last.
    static float GetFillValueForStatus(int stagesWon, int stagesCompleted, int totalStages, bool showNextMatch);
    // Takes the counts from the archive and hands them to the overload above; constrictToUserView
    // goes to both the won and the completed count.
    static float GetFillValueForStatus(const TavoTimedTourneyProgressArchive& archive, const Team* team,
                                       bool showNextMatch, bool constrictToUserView);

    void Clear();
    void SetTeam(const Shared<Team>& argTeam);
    void Populate(const Shared<Team>& argTeam, int stagesWon, int stagesCompleted, int totalStages, bool showNextMatch);
    void PopulateWithConfiguration(const TavoTimedTourneyProgressArchive& archive, const Shared<Team>& argTeam,
                                   bool showNextMatch);
    void PopulateAsDefault(const Shared<Team>& argTeam, const TavoTimedTourneyProgressArchive& archive);
    // Shows the bracket as it stood one match ago, the starting point for the advancement
    // animation. Call it once a stage has been completed.
    void PopulateAsBeforeAdvancement(const Shared<Team>& argTeam, const TavoTimedTourneyProgressArchive& archive);
    void PopulateAsHidden(const Shared<Team>& argTeam);
    void PopulateAsHiddenForChampionPodium(const Shared<Team>& argTeam);
    void PopulateAsFinalsChampionPodium(const TavoTimedTourneyProgressArchive& archive, const Shared<Team>& argTeam,
                                        bool visible);
    // Works with the full counts instead of those limited to the user's view, and switches the
    // path's images off.
    void PopulateAsCompletedLoser(const Shared<Team>& argTeam, const TavoTimedTourneyProgressArchive& archive);

    void PlayAnimationUnlockAnimation(Completion onCompletion);
    void PlayAnimationLoseAnimation(Completion onCompletion);
    void PlayAnimationWinnerAnimation(Completion onCompletion);
    void PlayAnimationChampionAnimation(Completion onCompletion);
    void CancelAnimations(bool ignoreCallbacks);

    /// Path fill and alpha; 0 without a path.
    float fillValue() const;
    void SetFillValue(float value);
    float pathAlpha() const;
    void SetPathAlpha(float alpha);
    // Any later populate call turns the effect off again through Clear.
    void SetIdleFxActive(bool active);
    bool HoldsAppUser() const;

  protected:
    void OnCreated() override;

  private:
    void Tint(const Color& color);
};

/// The champion's podium: a node that shows the final's winner.
class TavoTimedTourneyBracketFinalView : public Behaviour {
    CORVANE_OBJECT(TavoTimedTourneyBracketFinalView, Behaviour)
  public:
    Ref<TavoTimedTourneyBracketNodeView> nodeView;
};
