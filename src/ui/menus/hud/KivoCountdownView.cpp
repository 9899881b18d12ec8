#include "ui/menus/hud/KivoCountdownView.h"

#include <string>

#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "util/audio/KivoAudioManager.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoCountdownView) {
    r.OwnNode(false);
    r.Field("countdownAnimator", &KivoCountdownView::countdownAnimator);
    r.Field("countdownLabel", &KivoCountdownView::countdownLabel);
    r.Field("goAnimator", &KivoCountdownView::goAnimator);
    r.Field("countdownSounds", &KivoCountdownView::countdownSounds);
}

namespace {
constexpr float STEP_SECONDS = 1;

void SetShown(const Ref<ClipPlayer>& animator, bool shown) {
    if (animator) animator->node().SetActive(shown);
}
}  // namespace

void KivoCountdownView::InitializeCountdownSounds(std::vector<KivoAudioHook> argAudioHooks) {
    countdownSounds = std::move(argAudioHooks);
}

void KivoCountdownView::StartCountdown(int argNumSecondsToCountDown, Callback argOnCountdownComplete) {
    if (clipTweener) {
        Shared<KivoTweenerBase> running = clipTweener;
        clipTweener = {};
        running->Remove(false, false);
    }
    onCountDownComplete = std::move(argOnCountdownComplete);
    numCountDownSeconds = argNumSecondsToCountDown;
    totalCountDownSeconds = argNumSecondsToCountDown;
    SetShown(goAnimator, false);
    SetShown(countdownAnimator, true);
    DoCountDown();
}

void KivoCountdownView::DoCountDown() {
    const int step = totalCountDownSeconds - numCountDownSeconds;
    if (step >= 0 && step < static_cast<int>(countdownSounds.size()))
        if (auto audio = KivoAudioManager::instance())
            audio->PlayAudioHook(&countdownSounds[static_cast<size_t>(step)]);
    if (numCountDownSeconds < 1) {
        SetShown(goAnimator, true);
        SetShown(countdownAnimator, false);
        PlayStep(goAnimator.get(), &KivoCountdownView::OnGoLabelComplete);
        return;
    }
    if (countdownLabel) countdownLabel->setText(std::to_string(numCountDownSeconds));
    --numCountDownSeconds;
    PlayStep(countdownAnimator.get(), &KivoCountdownView::DoCountDown);
}

void KivoCountdownView::PlayStep(ClipPlayer* animator, void (KivoCountdownView::*next)()) {
    KivoTweenerBase::OnTweenCompletedCallback done{this, [this, next] {
                                                       clipTweener = {};
                                                       (this->*next)();
                                                   }};
    if (animator && animator->clip)
        clipTweener = MakeShared<KivoEngineAnimationTweener>(Ref<ClipPlayer>(animator), STEP_SECONDS, 0.0f,
                                                             KivoTweenerBase::TweenEasing::Linear, std::move(done));
    else
        // Without a clip the step still takes its second.
        clipTweener = MakeShared<KivoGenericTweener>(KivoGenericTweener::PerformTweenFunction{}, STEP_SECONDS, 0.0f,
                                                     KivoTweenerBase::TweenEasing::Linear, std::move(done));
    clipTweener->Start();
}

void KivoCountdownView::OnGoLabelComplete() {
    if (!onCountDownComplete) return;
    Callback callback = std::move(onCountDownComplete);
    onCountDownComplete = nullptr;
    DelegateExtensions::InvokeNullCheck(callback);
}

void KivoCountdownView::ViewWasDismissed() {
    if (clipTweener) {
        Shared<KivoTweenerBase> running = clipTweener;
        clipTweener = {};
        running->Remove(false, false);
    }
    OnGoLabelComplete();
    Destroy(&node());
}
