#pragma once
#include <cstdint>
#include <vector>

#include "daily/streak/KivoDailyStreakManager.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"
#include "util/localization/LocKey.h"

class AnimationCurve;
class Button;
class KivoDailyStreakCalendar;
class KivoTimerBase;
class KivoTweenSequenceController;
class Label;
class Node;

/// One layout of the streak hub: the streak badge, the week, and the freezes held and to come.
class KivoDailyStreakHubElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoDailyStreakHubElements, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;
    using EntryPoint = KivoDailyStreakManager::DailyStreakHubEntryPoint;
    using Easing = KivoITweener::TweenEasing;

    Ref<Label> dailyStreakNumNotEarned;
    Ref<Label> dailyStreakNumEarned;
    Ref<Node> dailyStreakNotEarned;
    Ref<Node> dailyStreakEarned;
    Ref<Button> closeBtn;
    Ref<KivoDailyStreakManager> dailyStreakManager;
    Ref<Label> textDayStreakCollected;
    Ref<Label> textDayStreakUnCollected;
    Ref<KivoDailyStreakCalendar> dailyStreakCalendar;
    Ref<Label> freezesUsed;
    Ref<Label> nextEarnedFreeze;
    Ref<Label> freezeTitle;
    Ref<Label> freezeBody;
    Ref<Node> freezeBox;
    Shared<KivoTweenSequenceController> freezeSequenceController;
    Vector3 scaleUpScale{1.35f, 1.35f, 1};
    float scaleUpDelay = 0;
    float scaleUpDuration = 0.3f;
    Shared<AnimationCurve> scaleUpCurve;
    float toPositionYOffset = -50;
    float positionTweenDuration = 0.35f;
    float positionTweenDelay = 0.35f;
    float fadeOutDuration = 0.5f;
    float fadeOutDelay = 0.8f;
    float scaleDownDuration = 0.5f;
    float scaleDownDelay = 0.15f;
    Vector3 scaleDownScale{0.6f, 0.6f, 1};
    Easing positionEasing = Easing::SineInOut;
    float freezesUsedTextScale = 1.2f;
    float freezesUsedTextDuration = 0.3f;
    float freezesUsedTextDelay = 0;
    Easing freezesUsedTextEasing = Easing::SineInOut;
    Ref<Node> freezeIconSceneObject;
    Vector3 startingFreezePosition;

    void Configure(EntryPoint entryPoint, bool shouldAnimateYesterday, Action dismissAction);
    void StartFreezeUsedAnimation();
    Shared<KivoTweenerBase> UpdateFreezesRemainingText();
    void UpdateFreezesUsed();
    void UpdateTextUnCollectedToProtected();
    void ConfigureBadge();
    /// Days after today until the streak reaches `nextEarnedStreak`.
    int32_t GetNextEarnedValue(int32_t nextEarnedStreak, int32_t currentStreak);
    LocKey::Tavo GetNextEarnedInDaysLocKey(int32_t days);
    void CancelTweeners();
    /// The copy of the freeze icon in flight, if any.
    Node* flyingFreezeIcon() const { return flyingIcon_.get(); }

  protected:
    void OnDestroyed() override;

  private:
    void OnClosePressed();
    bool IsLayoutActive() const;
    Action dismissAction_;
    Ref<Node> flyingIcon_;
    std::vector<Shared<KivoTweenerBase>> labelTweens_;
};

/// The streak hub: opened from the streak tracker, or at start-up when a freeze bridged
/// yesterday, which it then shows landing on the calendar. A new one is made at every opening.
class KivoDailyStreakHubController : public KivoMultiLayoutUI<KivoDailyStreakHubElements>,
                                     public KivoIPresentableUIView,
                                     public KivoIFullScreenCover {
    CORVANE_OBJECT(KivoDailyStreakHubController, Behaviour)
  public:
    using Action = Delegate<void()>;
    using EntryPoint = KivoDailyStreakManager::DailyStreakHubEntryPoint;
    static constexpr float FREEZE_ANIMATION_DELAY = 1.5f;

    EntryPoint entryPoint = EntryPoint::PlayMenu;
    bool freezeAnimationsStarted = false;
    Action onViewDismissed;

    void Configure(EntryPoint entry, Action dismissAction);
    void StartFreezeAnimations();
    void CancelAnimationTweeners();
    void SendStreakHubAnalytics();
    /// The pending start of the freeze flight, while it waits.
    bool isFreezeCountdownPending() const;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override;
    void ViewWillBeShown() override {}
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    bool IsCovering() override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;

  protected:
    void OnDestroyed() override;

  private:
    void ConfigureLayouts(bool shouldAnimateYesterday);
    Shared<KivoTimerBase> freezeCountdown_;
    /// The layout shown, so that a screen change that keeps it (the first frames of a launch send
    /// one) is not taken for a turn.
    KivoLayout shownLayout_;
};
