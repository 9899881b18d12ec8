#pragma once
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoAnimatorComponent.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoTMPButton;
class Label;
class Node;
class TavoTimedTourneyAvatarView;

/// One team's faces on the versus banner.
class TeamView : public Behaviour {
    CORVANE_OBJECT(TeamView, Behaviour)
  public:
    std::vector<Ref<TavoTimedTourneyAvatarView>> participants;
};

/// The versus banner's animator states.
class VSAnimation : public KivoAnimatorAnimation {
  public:
    static constexpr const char* ANIM_INTRO = "Intro";
    static constexpr const char* ANIM_IDLE = "Idle";
    static constexpr const char* ANIM_OUTRO = "Outro";
};

/// The teams of the match about to be dealt, shown over the table before it; the table takes
/// the tournament's look behind it while it holds still.
class TavoTimedTourneyVSView : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(TavoTimedTourneyVSView, Behaviour)
  public:
    using Callback = std::function<void()>;

    KivoLayout _layoutType;
    Ref<Label> titleLabel;
    Ref<Label> subTitleLabel;
    std::vector<Ref<TeamView>> participantsByTeam;
    std::vector<Ref<Node>> qualifierOnlyObjects;
    std::vector<Ref<Node>> finalOnlyObjects;
    VSAnimation animator;
    Ref<KivoTMPButton> skipButton;
    Callback onIdle;
    Callback onCompletion;

    const KivoLayout& layoutType() const override { return _layoutType; }

    void ShowPlayfieldState(Callback argOnIdle, Callback argOnCompletion);
    void PopulateContent(bool isFinal);
    void Skip();
    void ClearAllAnimations(bool ignoreCallbacks);

  protected:
    void OnCreated() override;
    void OnStart() override;

  private:
    void ReachIdle();
};
