#pragma once
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "ui/views/KivoToastManager.h"

/// The new-tournament toast: after a pause its check mark takes the news to the Play button.
class TavoTimedTourneyToastElement : public KivoToastElement {
    CORVANE_OBJECT(TavoTimedTourneyToastElement, KivoToastElement)
  public:
    static constexpr float ANIMATION_DELAY = 2.35f;
    static constexpr float SLIDE_ANIMATION_DURATION = 1.0f / 3.0f;
    static constexpr float CHECK_BOUNCE_ANIMATION_DURATION = 7.0f / 30.0f;
    static constexpr float CHECK_RESET_ANIMATION_DURATION = 1.0f / 30.0f;
    static constexpr float POST_BOUNCE_DELAY = 0.05f;
    static constexpr float GO_TO_GOALBUTTON_ANIMATION_DURATION = 0.5f;
    static constexpr float FADE_DELAY = 0.4f;
    static constexpr float FADE_DURATION = 0.1f;

    Ref<Transform> checkImageTransform;
    Ref<Transform> maskContainer;
    Ref<Transform> textBar;
    Ref<Transform> checkCircle;
    float yOffsetFromToolbar = 40;
    bool animating = false;
    Vector3 containerMaskOriginalPosition{};
    Vector3 textBarOriginalPosition{};
    Vector3 checkCircleOriginalPosition{};
    Vector3 presentationTargetOriginalPosition{};
    bool setOriginalPositions = false;
    std::vector<Shared<KivoTweenerBase>> activeTweeners;

    using KivoToastElement::ConfigToast;
    void ConfigToast(const KivoToastConfig& config, bool sizeToSafeArea) override;
    void SetToastText(const KivoToastConfig& config) override;
    void SetToastImage(const KivoToastConfig&) override {}
    void PlaceAboveToolbar() override;
    void KeepClearOf(const Rect& box) override { KeepRootClearOf(box); }
    void BarResized() override;
    bool HoldsItsPlace() const override { return sliding_; }

    void StartAnimatingAfterDelay();
    bool shouldContinueAnimating() const;
    void DoSlideAnimation();
    void DoBounceAnimation(Transform& bounceTarget, std::function<void()> onCompleteCB);
    void DoMoveToGoalButtonAnimation();
    /// The first child of the toolbar's Play button; none while it is hidden.
    Transform* GetGoalButtonCheck() const;
    void CleanUpAnimations();

  protected:
    void OnDestroyed() override;

  private:
    /// The text bar's left and right ends in the disc's parent's space; none without them.
    std::optional<std::pair<float, float>> BarEnds() const;
    void Track(const Shared<KivoTweenerBase>& tweener);
    Shared<KivoTimerBase> delay_;
    bool sliding_ = false;  // the tweens move the bar and the disc
};

/// Plays the notice and starts its element's animation once shown.
class TavoTimedTourneyToastController : public KivoToastController {
    CORVANE_OBJECT(TavoTimedTourneyToastController, KivoToastController)
  public:
    TavoTimedTourneyToastElement* currentElement();

    void ViewWillBeShown() override;
    void ViewWasShown() override;
    void HandleScreenSizeChanged(const KivoLayout& layout) override;
};
