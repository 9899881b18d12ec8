/*
 * Counts down by chaining one-second steps: DoCountDown shows a number and starts a tweener
 * through PlayStep, whose completion calls DoCountDown again until the go face takes over and
 * OnGoLabelComplete reports the end. clipTweener holds the step in progress, so a restart or a
 * dismissal can stop the chain by removing it. Before each step both faces are put back at their
 * home height and lifted anew by what the toast manager asks for.
 */
#include "ui/menus/hud/KivoCountdownView.h"

#include <algorithm>
#include <string>

#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/views/KivoToastManager.h"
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
        // The local keeps the tweener alive through Remove, while the member is already empty for
        // the countdown about to start.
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

void KivoCountdownView::KeepOffTable() {
    RectTransform* faces[] = {countdownAnimator ? countdownAnimator->node().transformAs<RectTransform>() : nullptr,
                              goAnimator ? goAnimator->node().transformAs<RectTransform>() : nullptr};
    // Home heights are read once, before the first lift. Reading them again later would take a
    // lifted position for home, and the faces would climb with every step. A missing face stores 0
    // so that the indexes still match.
    if (homeY_.empty())
        for (RectTransform* face : faces) homeY_.push_back(face ? face->anchoredPosition().y : 0);
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (size_t i = 0; i < 2; ++i) {
        RectTransform* face = faces[i];
        if (!face) continue;
        // Back to home before measuring, so the rise is worked out from the same place each time
        // and earlier lifts do not add up.
        face->setAnchoredPosition({face->anchoredPosition().x, homeY_[i]});
        for (const Vector3& corner : face->GetWorldCorners()) {
            lo = {std::min(lo.x, corner.x), std::min(lo.y, corner.y)};
            hi = {std::max(hi.x, corner.x), std::max(hi.y, corner.y)};
        }
    }
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoToastManager* toasts = ui ? ui->toastManager() : nullptr;
    const Transform* parent = &transform();  // the faces' own parent
    // With no face measured, lo keeps its 1e9 start and hi its -1e9, so lo.x > hi.x means that
    // there is no box to lift.
    if (!toasts || lo.x > hi.x) return;
    // The steps pop up to a sixth past their size.
    constexpr float pop = 1.16f;
    const Vector2 size{(hi.x - lo.x) * pop, (hi.y - lo.y) * pop};
    // Grows the box about its centre: corners from x 0 to 100 give a width of 116 and a left edge
    // of (0 + 100 - 116) / 2 = -8, so 8 are added on either side.
    const Rect box((lo.x + hi.x - size.x) / 2, (lo.y + hi.y - size.y) / 2, size.x, size.y);
    const float rise = toasts->RiseOffTable(box, transform());
    if (rise <= 0) return;
    // Turns a world distance into the parent's units. Subtracting the converted origin cancels the
    // parent's position and leaves its scale: at a scale of 0.5, a rise of 10 becomes 20.
    const float local = parent->InverseTransformPoint({0, rise, 0}).y - parent->InverseTransformPoint({0, 0, 0}).y;
    for (size_t i = 0; i < 2; ++i)
        if (RectTransform* face = faces[i]) face->setAnchoredPosition({face->anchoredPosition().x, homeY_[i] + local});
}

void KivoCountdownView::DoCountDown() {
    // Each step pops anew, clear of the cards as the deal has laid them so far.
    KeepOffTable();
    // Counts up from 0 while the number counts down. From 3, the steps 0, 1 and 2 show 3, 2 and 1,
    // and step 3 is the go, so four sounds cover it; a shorter list leaves the later steps silent.
    const int step = totalCountDownSeconds - numCountDownSeconds;
    if (step >= 0 && step < static_cast<int>(countdownSounds.size()))
        if (auto audio = KivoAudioManager::instance())
            audio->PlayAudioHook(&countdownSounds[static_cast<size_t>(step)]);
    // Tested before the label is written, so 0 never appears as a number, and a countdown started
    // at 0 or below goes straight to the go face.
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
                                                       // Emptied before the next step runs, because that
                                                       // step stores its own tweener here and clearing
                                                       // afterwards would lose it.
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
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly; the test
    // above relies on that to make a second call do nothing.
    onCountDownComplete = nullptr;
    DelegateExtensions::InvokeNullCheck(callback);
}

void KivoCountdownView::ViewWasDismissed() {
    if (clipTweener) {
        Shared<KivoTweenerBase> running = clipTweener;
        clipTweener = {};
        running->Remove(false, false);
    }
    // Reports the end for a countdown cut short. If the go step has already finished, the callback
    // is empty and nothing is called twice.
    OnGoLabelComplete();
    Destroy(&node());
}
