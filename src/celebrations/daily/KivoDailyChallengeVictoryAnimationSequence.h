#pragma once
#include <string>
#include <vector>

#include "cardtable/end/KivoIWinningSequence.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"

class KivoCountdownTimer;
class KivoDailyChallengeDayIcon;
class KivoDailyChallengeVictoryAnimation;
class KivoDealBase;
class KivoTimerBase;
class KivoTweenerBase;

/// An end-of-game step of a won daily challenge on the daily-challenge banner: the crown it earned
/// or the month trophy it completed. A tap ends it at once.
class KivoDailyChallengeVictoryAnimationSequence : public Lifetime, public KivoIWinningSequence, public KivoITapToSkip {
  public:
    static constexpr const char* CLIP_FULL_ANIM = "Anim_Victory";
    static constexpr const char* CLIP_HALF_A_ANIM = "Anim_Victory_A";
    static constexpr const char* CLIP_HALF_B_ANIM = "Anim_Victory_B";
    static constexpr const char* CLIP_FULL_GOLD_TROPHY_ANIM = "Anim_Victory_GoldTrophy";

    KivoDailyChallengeVictoryAnimationSequence(Shared<KivoDealBase> argDeal,
                                               Ref<KivoDailyChallengeVictoryAnimation> argUI);
    ~KivoDailyChallengeVictoryAnimationSequence() override;

    Shared<KivoDealBase> completedDeal;
    Ref<KivoDailyChallengeVictoryAnimation> victoryUI;
    std::vector<Shared<KivoTweenerBase>> sequenceTweeners;
    Action onSequenceComplete;

    bool canBeSkipped() const override { return false; }
    bool canBeAutoSkipped() const override { return false; }
    bool PerformTapToSkip() override;
    void StartSequence(Action argOnComplete) override;
    void CancelSequence(bool argPerformCallback, bool argImmediate) override;
    virtual void OnAnimationComplete();
    float GetDuration() const override;
    void SkipSequence() override {}
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}

  protected:
    /// Starts the tween and keeps it with the step's others.
    void AddTween(const Shared<KivoTweenerBase>& tween);
    /// Forgets the step's tweens without stopping them.
    void ClearTweens() { sequenceTweeners.clear(); }
    /// A clip of the banner played through the UI manager, so that its end can call back.
    Shared<KivoTweenerBase> PlayBannerClip(const char* name, Delegate<void()> onComplete, float delay = 0);
    float ClipLength(const char* name) const;
    static bool IsTapToSkipOn();
};

/// The crown earned: it grows over the ribbon, lands on its day in the month's calendar, pulses,
/// flies to the meter, whose count and bar move on, and the calendar goes.
class KivoCrownVictoryAnimationSequence : public KivoDailyChallengeVictoryAnimationSequence {
  public:
    static constexpr const char* CROWN_PULSE_ANIM = "anim_calendar_crown_pulse";
    static constexpr const char* CROWN_TROPHY_BAR_ANIM = "anim_calendar_crown_trophy_bar";
    static constexpr float CROWN_TO_CALENDAR_ANIMATION_DURATION = 0.5f;
    static constexpr float CROWN_TO_TROPHY_METER_ANIMATION_DURATION = 0.5f;
    static constexpr float CROWN_TO_TROPHY_METER_ANIMATION_DELAY = 0.6f;
    static constexpr float CROWN_FADE_OUT_ANIMATION_DURATION = 0.2f;
    static constexpr float GHOST_CROWN_POSITION_ANIMATION_DURATION = 0.7f;
    static constexpr float GHOST_CROWN_POSITION_ANIMATION_DELAY = 0.6f;
    static constexpr float GHOST_CROWN_FADE_OUT_ANIMATION_DURATION = 0.2f;
    static constexpr float SPARKLE_END_DELAY = 0.3f;
    static constexpr float DISMISS_PAUSE_DURATION = 1.5f;

    using KivoDailyChallengeVictoryAnimationSequence::KivoDailyChallengeVictoryAnimationSequence;

    Ref<KivoDailyChallengeDayIcon> dayIcon;
    Shared<KivoTimerBase> animationCompleteTimer;

    void StartSequence(Action argOnComplete) override;
    void CancelSequence(bool argPerformCallback, bool argImmediate) override;
    void OnAnimationComplete() override;
    float GetDuration() const override;

  private:
    /// Set by a cancel: the meter's fill is not one of the step's tweens and may still end later.
    bool cancelled = false;

    void OnCalendarShown();
    void OnCrownInCalendar();
    void OnPulseDone();
    void OnCrownAtMeter();
    void OnCrownFlightDone();
    void OnMeterDone();
    void OnCalendarDismissed();
    /// The longest running tween of the step (duration and delay), the first on a tie.
    Shared<KivoTweenerBase> LongestTween() const;
};

/// The month trophy reached: bronze, silver or gold over the ribbon with its words.
class KivoTrophyVictoryAnimationSequence : public KivoDailyChallengeVictoryAnimationSequence {
  public:
    using KivoDailyChallengeVictoryAnimationSequence::KivoDailyChallengeVictoryAnimationSequence;
    void StartSequence(Action argOnComplete) override;
    void CancelSequence(bool argPerformCallback, bool argImmediate) override;
};

/// The popup of a newly collected card celebration, shown for a few seconds.
class KivoCollectWinningAnimationSequence : public Lifetime, public KivoIWinningSequence {
  public:
    static constexpr float DURATION = 4.0f;
    explicit KivoCollectWinningAnimationSequence(std::string argNewAnimationName);
    ~KivoCollectWinningAnimationSequence() override;

    std::string newAnimationName;
    Shared<KivoTimerBase> dismissPopupTimer;
    bool running = false;
    Action onComplete;

    bool canBeSkipped() const override;
    bool canBeAutoSkipped() const override { return false; }
    void StartSequence(Action argOnComplete) override;
    void CancelSequence(bool argPerformCallback, bool argImmediate) override;
    void SkipSequence() override {}
    float GetDuration() const override { return DURATION; }
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}
};
