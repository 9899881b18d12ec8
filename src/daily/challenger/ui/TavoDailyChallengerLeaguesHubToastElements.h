#pragma once
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Button;
class ClipPlayer;
class KivoTweenerBase;
class Transform;

/// The leagues hub's daily-challenger toast: its banner plays in, slides open, the check bounces,
/// and the whole flies into the menu button and fades. It stops between steps once the hub is
/// no longer showing.
class TavoDailyChallengerLeaguesHubToastElements : public Behaviour {
    CORVANE_OBJECT(TavoDailyChallengerLeaguesHubToastElements, Behaviour)
  public:
    static constexpr float TOAST_DISMISS_DELAY = 3.0f;
    static constexpr float SLIDE_ANIMATION_DURATION = 1.0f / 3.0f;
    static constexpr float CHECK_BOUNCE_ANIMATION_DURATION = 0.23333333f;
    static constexpr float CHECK_RESET_ANIMATION_DURATION = 0.033333335f;
    static constexpr float POST_BOUNCE_DELAY = 0.05f;
    static constexpr float GO_TO_GOALBUTTON_ANIMATION_DURATION = 0.5f;
    static constexpr float FADE_DELAY = 0.2f;
    static constexpr float FADE_DURATION = 0.1f;

    Ref<Transform> checkImageTransform;
    Ref<Transform> maskContainer;
    Ref<Transform> textBar;
    Ref<Transform> checkCircle;
    Ref<Transform> toastContainer;
    Ref<ClipPlayer> toastAnimation;
    Ref<Button> menuButton;
    bool toastAnimating = false;
    std::vector<Shared<KivoTweenerBase>> activeToastTweeners;

    void AnimateToastToMenu();
    void CancelAnimation();
    Vector3 GetMenuButtonPosition() const;

  private:
    bool ShouldContinueAnimation() const;
    void CleanUpToastAnimations();
    void SlideOpen();
    void BounceCheck();
    void MoveToMenu();
    void Track(const Shared<KivoTweenerBase>& tweener);
};
