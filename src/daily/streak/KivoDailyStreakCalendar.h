#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/scene/Behaviour.h"

class CanvasGroup;
class KivoDailyStreakManager;
class KivoTweenerBase;
class Node;
class ParticleSystem;
class RectTransform;

enum class StreakDayState { Empty = 0, Completed = 1, Frozen = 2, Reward = 3, RewardCompleted = 4 };

/// One day of the streak week: its box, a check mark, an ice cube or a gift box.
class KivoDailyStreakCalendarDay : public Behaviour {
    CORVANE_OBJECT(KivoDailyStreakCalendarDay, Behaviour)
  public:
    using Action = Delegate<void()>;
    Ref<CanvasGroup> checkMarkCanvas;
    Ref<CanvasGroup> iceCubeCanvas;
    Ref<CanvasGroup> giftBoxCanvas;
    Ref<Node> boxBackground;
    float fadeDuration = 0.5f;
    Ref<ParticleSystem> confetti;

    StreakDayState currentState() const { return currentState_; }

    void Init();
    void SetState(StreakDayState state, bool animate, Action completion = {});
    void ClearState(bool animate, Action completion = {});
    void FadeInCanvas(const Ref<CanvasGroup>& canvas, float duration, Action completion = {});
    void FadeOutCanvas(const Ref<CanvasGroup>& canvas, float duration, Action completion = {});
    /// Every image under the node goes linearly to the alpha.
    void FadeSceneObjectWithImageComponentChildren(const Ref<Node>& sceneObject, float alpha, float duration);
    void StartConfettiParticles();
    /// Stops this cell's running fades, so nothing calls back into it after it goes.
    void CancelTweeners();

  protected:
    void OnDestroyed() override;

  private:
    void Fade(const Ref<CanvasGroup>& canvas, float from, float to, float duration, Action completion);
    void SetBoxShown(bool shown);
    void PlaceCheckMark(bool onGift);
    static void SetAlpha(const Ref<CanvasGroup>& canvas, float alpha);
    StreakDayState currentState_ = StreakDayState::Empty;
    std::vector<Shared<KivoTweenerBase>> tweens_;
    bool checkPlacementKept_ = false;
    Vector2 checkPosition_;
    Vector3 checkScale_;
};

/// The streak week, Sunday to Saturday: won, frozen, empty and gift-box days.
class KivoDailyStreakCalendar : public Behaviour {
    CORVANE_OBJECT(KivoDailyStreakCalendar, Behaviour)
  public:
    using Action = Delegate<void()>;
    std::vector<Ref<KivoDailyStreakCalendarDay>> streakDays_;
    const std::vector<Ref<KivoDailyStreakCalendarDay>>& streakDays() const { return streakDays_; }
    Ref<KivoDailyStreakManager> dailyStreakManager;

    void Configure();
    void MarkPreviousCompletedStreakDays(int32_t priorDaysToSkip, bool shouldAnimateYesterday);
    /// False when the last win was not today: nothing is marked and the completion does not run.
    bool MarkCurrentCompletedStreakDay(bool rewardEarned, Action completion = {});
    void MarkYesterdayFrozenDay(bool animate);
    void UpdateCalendarStatus();
    bool IsMilestone();
    RectTransform* GetYesterdayDayPosition() const;
    /// Stops every cell's fades.
    void CancelTweeners();

  private:
    KivoDailyStreakCalendarDay* Cell(int32_t index) const;
};
