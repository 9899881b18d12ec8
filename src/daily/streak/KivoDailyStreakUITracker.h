#pragma once
#include "engine/scene/Behaviour.h"

class Button;
class Label;
class Node;
class ParticleSystem;
class RectTransform;

/// The streak button on the progression bar and the results screen: the current streak in an
/// earned or not-earned look; a tap opens the streak hub.
class KivoDailyStreakUITracker : public Behaviour {
    CORVANE_OBJECT(KivoDailyStreakUITracker, Behaviour)
  public:
    Ref<Node> dailyStreakNotEarned;
    Ref<Node> dailyStreakEarned;
    Ref<Label> dailyStreakNumNotEarned;
    Ref<Label> dailyStreakNumEarned;
    Ref<Button> dailyStreakBtn;
    Ref<ParticleSystem> awardParticles;
    Ref<RectTransform> badgeContainer_;
    RectTransform* badgeContainer() const { return badgeContainer_.get(); }
    bool isTrackerButtonInitialized = false;

    void ConfigureUITracker(bool shouldHandleEarnedStates);
    virtual void OnUITrackerButtonClicked();
    void PlayAwardParticles();
    void StopAwardParticles();

  private:
    void HandleButtonClicked();
};

/// The game's tracker also opens the hub from the game results.
class CorvaneDailyStreakUITracker : public KivoDailyStreakUITracker {
    CORVANE_OBJECT(CorvaneDailyStreakUITracker, KivoDailyStreakUITracker)
  public:
    void OnUITrackerButtonClicked() override;
};
