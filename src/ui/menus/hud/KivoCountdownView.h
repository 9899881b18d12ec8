#pragma once
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoViewInterfaces.h"
#include "util/audio/KivoAudioHook.h"

class ClipPlayer;
class Label;
class KivoTweenerBase;

/// A count of seconds (3, 2, 1) and a final go, one second a step, then a callback that always
/// comes exactly once, also when the view is dismissed early.
class KivoCountdownView : public Behaviour, public KivoIPresentableUIView {
    CORVANE_OBJECT(KivoCountdownView, Behaviour)
  public:
    using Callback = std::function<void()>;

    Ref<ClipPlayer> countdownAnimator;
    Ref<Label> countdownLabel;
    Ref<ClipPlayer> goAnimator;

    int numCountDownSeconds = 0;
    int totalCountDownSeconds = 0;
    Callback onCountDownComplete;
    Shared<KivoTweenerBase> clipTweener;
    std::vector<KivoAudioHook> countdownSounds;

    void StartCountdown(int argNumSecondsToCountDown, Callback argOnCountdownComplete);
    void InitializeCountdownSounds(std::vector<KivoAudioHook> argAudioHooks);

    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override { return nullptr; }
    Transform* GetPresentationTarget() override { return nullptr; }
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}

  private:
    std::vector<float> homeY_;  // the faces' own heights, before they rose off the table
    /// Lifts the number and "Go!" together off what stands on the table under them.
    void KeepOffTable();
    void DoCountDown();
    void OnGoLabelComplete();
    void PlayStep(ClipPlayer* animator, void (KivoCountdownView::*next)());
};
