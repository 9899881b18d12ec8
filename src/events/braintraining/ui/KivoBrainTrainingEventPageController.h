#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"
#include "events/braintraining/KivoBrainTrainingEventBadgeTier.h"
#include "events/braintraining/KivoBrainTrainingEventDefinition.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class Button;
class CanvasGroup;
class Image;
class KivoBrainTrainingAnimationConfig;
class KivoBrainTrainingEventInstance;
class KivoGameManagerBase;
class KivoImageFlasher;
class KivoMiniGameBase;
class KivoTweenSequenceController;
class Label;
class LayoutElement;
class Node;
class RectTransform;
class Slider;
class Sprite;
class Template;
class Transform;

/// One badge slot of the page's row.
class KivoBrainTrainingEventPageBadgeHelper : public Behaviour {
    CORVANE_OBJECT(KivoBrainTrainingEventPageBadgeHelper, Behaviour)
  public:
    Ref<Image> badgeImage;
    Ref<RectTransform> badgeRectTransform;
    Ref<CanvasGroup> badgeCanvasGroup;
    Ref<LayoutElement> badgeLayoutElement;

    void SetBadgeImage(const Shared<Sprite>& sprite);
    RectTransform* GetBadgeRectTransform() const { return badgeRectTransform.get(); }
    CanvasGroup* GetBadgeCanvasGroup() const { return badgeCanvasGroup.get(); }
    LayoutElement* GetBadgeLayoutElement() const { return badgeLayoutElement.get(); }
};

/// One layout of the brain-training page: the two game sections with their meters, the badge row,
/// the bulb and the buttons.
class KivoBrainTrainingEventPageElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoBrainTrainingEventPageElements, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;
    using Tier = KivoBrainTrainingEventBadgeTier;

    /// The parts of one section: the card game's or the mini game's.
    struct GameTypeComponents {
        CORVANE_STRUCT(GameTypeComponents)
      public:
        Ref<Label> headerText;
        Ref<Label> descText;
        /// The flying brains start here.
        Ref<Image> iconImage;
        Ref<Image> brainFillImage;
        Ref<Image> scoreBackgroundImage;
        Ref<Image> headerBackgroundImage;
        Ref<Button> groupImageButton;
        /// Shaken when the meter is full.
        Ref<RectTransform> pointRectTransform;
        Ref<Label> pointText;
        /// 0 to 1.
        Ref<Slider> pointSlider;
        Ref<RectTransform> brainAwardAnimationTargetPosition;
    };

    Ref<CanvasGroup> brainTrainingEventPageCanvasGroup;
    Ref<Label> headerText;
    Ref<Label> textCountdownTimer;
    Ref<Image> backgroundImage;
    GameTypeComponents cardGameSectionComponents;
    GameTypeComponents miniGameSectionComponents;
    Ref<Transform> badgeProgressTransform;
    Ref<KivoBrainTrainingEventPageBadgeHelper> brainTrainingBadge;
    Ref<Image> brainBulbImage;
    Ref<Node> brainLightRays;
    Ref<CanvasGroup> brainLightRaysCanvasGroup;
    Ref<Button> backButton;
    Ref<Button> playMiniGameButton;
    Ref<Label> playMiniGameButtonText;
    Ref<Button> settingsButton;
    Ref<Button> ftueButton;
    Ref<Button> rewardsButton;
    /// Carries the new-item marker.
    Ref<Image> rewardsImageReference;
    static constexpr float SMALL_CONFETTI_SECONDS = 1;
    static constexpr float FINAL_CONFETTI_SECONDS = 5;
    static constexpr float FINAL_CONFETTI_Z = -1000;
    Shared<Template> smallConfetti;
    Shared<Template> finalConfettiCeleb;
    Ref<KivoImageFlasher> completeButtonFlasher;

    // ---- not set in content
    /// Index = tier - 1.
    std::vector<Ref<KivoBrainTrainingEventPageBadgeHelper>> badgeComponents;
    Ref<Node> tempBadgeSceneObject;
    int32_t currentCardPoint = 0;
    int32_t currentMiniGamePoint = 0;
    int32_t maxCardPoint = 0;
    int32_t maxMiniGamePoint = 0;
    /// What the labels count towards: the tier just completed while its badge waits to be shown.
    int32_t maxRewardCardPoint = 0;
    int32_t maxRewardMiniGamePoint = 0;
    int32_t cardGameAnimationStartPoints = 0;
    int32_t miniGameAnimationStartPoints = 0;
    std::string pointsFullText;
    int32_t badgeLayoutElementSize = 0;
    Shared<KivoBrainTrainingEventInstance> activeEvent;
    std::vector<Shared<KivoTweenSequenceController>> brainTrainingEventPageSequences;
    bool badgeRewardsCollectionAfterAnimation = false;

    KivoGameManagerBase* gameManagerBase() const;
    const KivoBrainTrainingAnimationConfig* animationConfig() const;

    void ConfigureBrainTrainingEvent(const Shared<KivoBrainTrainingEventInstance>& event, KivoMiniGameBase* miniGame,
                                     bool hasPendingBadgeAnimation, bool isLayoutActive);
    void ConfigureBadgeProgression(const Shared<KivoBrainTrainingEventInstance>& event, bool hasPendingBadgeAnimation,
                                   bool isLayoutActive);
    /// "{0} / {1}", or the full text once the requirement is reached.
    std::string GetFormattedPointsText(int32_t current, int32_t max) const;
    void SetTimeLeftString(const std::string& text);
    void HandleEventPageInteractivity(bool isLayoutActive);
    void HandleScreenSizeChanged(bool isLayoutActive);
    void SetCompleteButtonFlashing(bool flashing);
    Image* GetRewardImageReference() const { return rewardsImageReference.get(); }

    void SetBackButtonCallback(Action action);
    void SetPlayMiniGameButtonCallback(Action action);
    void SetSettingsButtonCallback(Action action);
    void SetFTUEButtonCallback(Action action);
    void SetRewardsButtonCallback(Action action);
    void SetMiniGameImgButtonCallback(Action action);
    void SetCardGameImgButtonCallback(Action action);

    // ---- the page's motion: the points run in; a badge takes its slot at once
    void AnimatePointsTextAndSliders(const Shared<KivoBrainTrainingEventInstance>& event, bool hasPendingBadgeAnimation,
                                     bool isLayoutActive);
    /// When each of `count` flying brains sets off: evenly spread so that the last lands at the end of
    /// a span that grows with the count.
    static std::vector<float> BrainIconStartTimes(int32_t count, float initialDelay,
                                                  const KivoBrainTrainingAnimationConfig& config);
    /// Flies `count` brains from the section's picture to its meter, then `onComplete`.
    void AnimateBrainIcons(int32_t count, const Shared<Sprite>& sprite, GameTypeComponents& components,
                           float initialDelay, Action onComplete);
    void AnimatePointSlider(int32_t startPoints, int32_t endPoints, int32_t maxPoints, bool isMiniGame,
                            GameTypeComponents& components, float startFill, float endFill, Action onComplete);
    void AnimateShakePointsTextObject(RectTransform* target);
    void PlayBadgeCompletionAnimation(bool isLayoutActive);
    void SetBackCurrentTierValues(bool isLayoutActive);
    void CancelAllAnimation(bool isLayoutActive);

  private:
    void ConfigureGameTypeComponents(GameTypeComponents& components, const BrainTrainingEventGameType& gameData,
                                     const Shared<Sprite>& iconSprite, bool formatWithAppTitle);
    static void SetButtonAction(Button* button, Action action);
};

using BrainTrainingPageGameTypeComponents = KivoBrainTrainingEventPageElements::GameTypeComponents;

/// The full-screen page of the active brain-training event. Its manager makes it on opening,
/// configures it once, ticks its time label and interactivity, and destroys it after dismissal.
/// The back key does not close it.
class KivoBrainTrainingEventPageController : public KivoMultiLayoutUI<KivoBrainTrainingEventPageElements>,
                                             public KivoIPresentableUIView,
                                             public KivoIFullScreenCover {
    CORVANE_OBJECT(KivoBrainTrainingEventPageController, Behaviour)
  public:
    using Action = Delegate<void()>;
    using Elements = KivoBrainTrainingEventPageElements;

    /// The whole seconds last written to the time label.
    int32_t prevTimeLeftSeconds = 0;

    void ConfigureBrainTrainingEvent(const Shared<KivoBrainTrainingEventInstance>& event, KivoMiniGameBase* miniGame,
                                     bool hasPendingBadgeAnimation);
    void SetBackButtonCallback(Action action);
    void SetPlayMiniGameButtonCallback(Action action);
    void SetSettingsButtonCallback(Action action);
    void SetFTUEButtonCallback(Action action);
    void SetRewardsButtonCallback(Action action);
    void SetMiniGameImgButtonCallback(Action action);
    void SetCardGameImgButtonCallback(Action action);
    void UpdateTimeLeftLabel(int32_t secondsLeftToRefreshTime, const std::string& formattedTimeLeftString);
    void HandleEventPageInteractivity();

    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void ViewWillBeShown() override {}
    void ViewWasShown() override;
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    bool IsCovering() override;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void ForEachWithActive(const std::function<void(Elements&, bool)>& action);
};
