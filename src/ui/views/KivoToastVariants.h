#pragma once
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "ui/views/KivoToastManager.h"

class CanvasGroup;
class Image;
class Label;
class KivoGoal;
class KivoTimerBase;
class KivoTweenerBase;

/// A goal's progress: its number, and the goal itself when one is given.
class KivoGoalProgressToastConfig : public KivoToastConfig {
  public:
    int goalNumber = 0;
    const KivoGoal* goal = nullptr;
    bool hadValidGoal = false;

    KivoGoalProgressToastConfig(std::string text, int goalNumber, const KivoGoal* goal, float showDuration,
                                Action tapped = {}, Action dismissed = {}, Action showing = {});
    bool IsStillValid() const override;
    bool Equals(const KivoToastConfig& other) const override;
    size_t GetHashCode() const override;
};

/// The colours of goals one to four.
class KivoGoalColors : public DataAsset {
    CORVANE_OBJECT(KivoGoalColors, DataAsset)
  public:
    Color goal1Color = Color::white();
    Color goal2Color = Color::white();
    Color goal3Color = Color::white();
    Color goal4Color = Color::white();
};

/// The goal-progress toast: the goal's number in the goal's colour, just above the bottom bar.
class KivoGoalProgressToastElement : public KivoToastElement {
    CORVANE_OBJECT(KivoGoalProgressToastElement, KivoToastElement)
  public:
    Ref<Label> goalNumberLabel;
    std::vector<Ref<Image>> colorImages;
    Shared<KivoGoalColors> goalColors;
    float yOffsetFromToolbar = 40;

    using KivoToastElement::ConfigToast;
    void ConfigToast(const KivoToastConfig& config, bool sizeToSafeArea) override;
    void KeepClearOf(const Rect& box) override { KeepRootClearOf(box); }
    void PlaceAboveToolbar() override;
    void SetGoalNumber(int number);
};

/// The new-goals toast's layout: after a pause its check mark flies into the goals button.
class KivoNewGoalToastElement : public KivoToastElement {
    CORVANE_OBJECT(KivoNewGoalToastElement, KivoToastElement)
  public:
    static constexpr float SLIDE_ANIMATION_DURATION = 0.33333334f;
    static constexpr float CHECK_BOUNCE_ANIMATION_DURATION = 0.23333333f;
    static constexpr float CHECK_RESET_ANIMATION_DURATION = 0.033333335f;
    static constexpr float POST_BOUNCE_DELAY = 0.05f;
    static constexpr float GO_TO_GOALBUTTON_ANIMATION_DURATION = 0.5f;
    static constexpr float ANIMATION_DELAY = 2.35f;
    static constexpr float FADE_DELAY = 0.4f;
    static constexpr float FADE_DURATION = 0.1f;

    Ref<Transform> checkImageTransform;
    Ref<Transform> maskContainer;
    Ref<Transform> textBar;
    Ref<Transform> checkCircle;
    float yOffsetFromToolbar = 40;
    bool isGoalButtonInHeader = false;
    bool animating = false;

    using KivoToastElement::ConfigToast;
    void ConfigToast(const KivoToastConfig& config, bool sizeToSafeArea) override;
    void SetToastText(const KivoToastConfig& config) override;
    void SetToastImage(const KivoToastConfig&) override {}
    void KeepClearOf(const Rect& box) override { KeepRootClearOf(box); }
    void PlaceAboveToolbar() override;
    void StartAnimation(bool goalButtonInHeader);
    void CleanUpAnimations();
    bool shouldContinueAnimating() const;

  protected:
    void OnDestroyed() override;

  private:
    void Slide();
    void Bounce(Transform& target, std::function<void()> then);
    void Fly();
    void BadgeAndEnd();
    /// The check mark of the button the goals live behind, or none.
    Transform* GoalButtonCheckMark() const;
    void Track(const Shared<KivoTweenerBase>& tweener);

    bool setOriginalPositions = false;
    Vector3 maskStart{}, textBarStart{}, checkCircleStart{}, targetWorldStart{};
    std::vector<Shared<KivoTweenerBase>> activeTweeners;
    Shared<KivoTimerBase> delay_;
};

/// The new-goals toast: plays its notice sound and starts its element's animation once shown.
class KivoNewGoalToastController : public KivoToastController {
    CORVANE_OBJECT(KivoNewGoalToastController, KivoToastController)
  public:
    bool isGoalButtonInHeader = false;

    void ViewWillBeShown() override;
    void ViewWasShown() override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
};
