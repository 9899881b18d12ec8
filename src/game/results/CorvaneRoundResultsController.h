#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/base/Task.h"
#include "game/rules/model/CorvaneModelTeam.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"

class Button;
class CanvasGroup;
class Image;
class Label;
struct KivoAudioHook;
class KivoCountdownTimer;
class KivoGenericTweener;
class KivoHintsBannerController;
class KivoTMPButton;
class KivoTweenSequenceController;
class CorvaneAudioHooks;
class CorvaneRoundResultsAnimationParameters;
class CorvaneRoundResultsController;
class CorvaneTeam;
class CorvaneTeamScoreResultContainer;

/// One layout of the round results panel, with the reveal it plays.
class CorvaneRoundResultsElement : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(CorvaneRoundResultsElement, KivoMultiLayoutElementBase)
  public:
    enum class CelebrationType { Winner = 0, GoingAlone = 1, Marched = 2, Corvaned = 3, InTheBarn = 4, None = 5 };
    /// The partnership a medal belongs to (none for no medal) and its kind.
    using Celebration = std::pair<CorvaneTeam*, CelebrationType>;

    static constexpr int ANIM_INTRO = Animator::StringToHash("Intro");
    static constexpr int ANIM_OPTIONS = Animator::StringToHash("Options");
    static constexpr int ANIM_OUTRO = Animator::StringToHash("Outro");
    static constexpr int ANIM_CELEBRATION_PLAYER = Animator::StringToHash("Player");
    static constexpr int ANIM_CELEBRATION_OPPONENT = Animator::StringToHash("CPU");
    static constexpr int ANIM_CELEBRATION_SKIP_PLAYER = Animator::StringToHash("SkipPlayer");
    static constexpr int ANIM_CELEBRATION_SKIP_OPPONENT = Animator::StringToHash("SkipCPU");
    static constexpr int ANIM_RESULTS_SKIP = Animator::StringToHash("Skip");
    static constexpr int ANIM_PIP_AMOUNT = Animator::StringToHash("PipAmount");

    Ref<Animator> animator;
    Ref<Animator> celebrationAnimator;
    Ref<KivoTMPButton> nextButton;
    Ref<Button> skipButton;
    Ref<CanvasGroup> canvasGroup;
    Ref<CorvaneTeamScoreResultContainer> allyTeamScoreResult;
    Ref<CorvaneTeamScoreResultContainer> opponentTeamScoreResult;
    Ref<Label> winConditionDescription;
    Ref<Label> scoreRecapDescription;
    /// The panel behind the recap; hidden with it when a round has nothing to recap.
    Ref<Image> scoreRecapBackground;
    Ref<Label> celebrationText;
    Ref<Label> celebrationTextEcho;
    Ref<Image> celebrationMedal;
    Ref<KivoHintsBannerController> hintBanner;
    Ref<Label> onlineReadyTimerText;
    Color originalTurnTimerTextColor{1, 1, 1, 1};
    Color animatedColor{1, 1, 1, 1};
    Shared<KivoGenericTweener> lowOnTimeFlashingAnimation;
    Shared<KivoTweenSequenceController> tweenSequence;
    /// The containers' return to rest after the outro, while it waits.
    Shared<KivoCountdownTimer> pendingContainerReset;

    CorvaneRoundResultsElement();
    void Init(CorvaneRoundResultsController& controller, const KivoLayout* currentLayout,
              const KivoLayout* supportedLayouts);

    void PerformRoundResultsTweenSequence(const CorvaneRoundResultsAnimationParameters& animParams,
                                          std::function<void(bool isCanceled, bool isUndo)> onCompleted);
    void CancelSequence();
    void ResumeRoundResultsScreen();
    void OnSkipButtonPressed();
    void PlayOptionsAnimation();
    void PlayOutroAnimation();
    /// The panel and medal back to how they start: a variant hidden through a showing keeps what was set on it.
    void ResetAnimators();
    /// Puts both containers back to rest now, in place of a reset still waiting for the outro.
    void ResetContainers();
    void SetAlpha(float alpha);
    void SetSkipButtonVisible(bool visible);
    void SetNextButtonLabel(bool gameOver);
    void ClearHints();
    void SetOnlineReadyTimerText(const std::string& text, bool isAlmostOutOfTime);

    static Celebration GetCelebrationType(CorvaneTeam* ally, CorvaneTeam* opponent, CorvaneTeam* winner, bool gameWon);
    /// The medal's appear and land sounds; none for no medal.
    static std::pair<KivoAudioHook CorvaneAudioHooks::*, KivoAudioHook CorvaneAudioHooks::*> GetCelebrationAudio(
        CelebrationType type);
    static std::string GetRecapDescription(int tricksTaken, int roundScore, bool goingAlone, TeamType teamType,
                                           CorvaneTeam* teamWon, bool allyTeamWon, bool gameCompleted);
    void SetWinConditionDescription(bool isFTUE, bool isAllyWon, bool isEndGame);
    void SetRecap(const std::string& text);

  private:
    Celebration PrepareRoundResultsCelebrationAnimation(CorvaneTeam* ally, CorvaneTeam* opponent, CorvaneTeam* winner,
                                                        bool gameWon);
    void PlayPipStep(int index, int points, int minTricks, bool allyWon);
    void PlayRackUpStep(CorvaneTeamScoreResultContainer& container, int index, int points);
    void PlayPowerUpSound(int index, TeamType winnerType);
    void PlayScoreIncrementStep(CorvaneTeamScoreResultContainer& container, int index, int points, bool allyWon);
    void PlayCelebrationStep(const CorvaneRoundResultsAnimationParameters& params, bool allyWon, bool gameWon);
    void ScheduleStep(float at, std::function<void()> step);
    void PlaySequenceSound(KivoAudioHook CorvaneAudioHooks::*hook, float delay = 0);
    void PlaySequenceSoundAt(std::vector<KivoAudioHook> CorvaneAudioHooks::*list, int index, float delay = 0);
    void CleanupRoundResultsSequence(bool isCanceled, bool isUndo);

    Ref<CorvaneRoundResultsController> controller_;
    Celebration celebration_{nullptr, CelebrationType::None};
    std::pair<KivoAudioHook CorvaneAudioHooks::*, KivoAudioHook CorvaneAudioHooks::*> celebrationAudio_{nullptr,
                                                                                                        nullptr};
    std::function<void(bool, bool)> onCompleted_;
};

class TavoDynamicEventResultsBannerController;

/// The panel after each scored round: both partnerships' tricks and points, the round's medal,
/// and Next, which hands over to whatever the game does next.
class CorvaneRoundResultsController : public KivoMultiLayoutUI<CorvaneRoundResultsElement>,
                                      public KivoIPresentableUIView {
    CORVANE_OBJECT(CorvaneRoundResultsController, Behaviour)
  public:
    static constexpr float ROUND_RESULTS_TRAY_SMALL_PHONE_CUTOFF = 1.313f;

    bool didPressNextButton = false;
    /// The dynamic event's banner; none while no event with a results banner runs.
    Ref<TavoDynamicEventResultsBannerController> specialEventBanner;
    std::function<void()> onDismissCallback;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;

    void ViewWillBeShown() override;
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override { KivoMultiLayoutUI::DoUpdate(timeVals); }

    void SetDismissCallback(std::function<void()> action) { onDismissCallback = std::move(action); }
    /// Starts the reveal once the layout has held still for a frame.
    void PerformRoundResultsAnimation();
    Task WaitToPerformRoundResultsTweenSequence();
    void ResumeRoundResultsScreen();
    void CancelCurrentTweenSequence();
    void OnRoundResultsAnimationCompleted(bool isCanceled, bool isUndo);
    void TryToShowAppRater();
    void OnNextButton();
    void UpdateAvatars();
    bool ShouldCrossPromoTrayBeShown();
    void SetOnlineReadyTimerText(const std::string& text, bool isAlmostOutOfTime);
    void HideAllReadyStatusVisualsForOnline() {}

    /// The reveal's timings: the game logic's, or the defaults.
    static const CorvaneRoundResultsAnimationParameters& AnimationParameters();

    /// Up, and still waiting for Next to hand over.
    bool IsWaitingForNext() const;
    /// Taken away by a sweep of every view while waiting for Next: once no screen stands over the
    /// table any more, Next's work is done, unless the results came back or a deal began meanwhile.
    void GoOnOnceTableIsClear();

  private:
    /// What Next leads to, the closing of the results first.
    void GoOn();
    void CheckSweptRoundOnNextFrame();
    void CheckSweptRound();
    void StopWaitingAfterSweep();

    TaskHandle waitRoutine_;
    /// The banner of the last showing: these results never show it, so it waits hidden to be filled
    /// again for the next round instead of being made anew.
    Ref<TavoDynamicEventResultsBannerController> keptEventBanner_;
    /// The round whose results a sweep took away, -1 while none waits.
    int sweptRoundIndex_ = -1;
    bool sweepCheckPending_ = false;
};
