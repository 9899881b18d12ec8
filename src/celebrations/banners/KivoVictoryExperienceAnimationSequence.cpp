/*
 * Plays the award of earned experience: StartSequence fills and shows the banner, asks the
 * progression bar to appear and runs the banner's clip through a pooled tweener. The bar answers
 * through OnBarShown, which starts the award with the banner's spawn point, while the end of the
 * clip arrives at OnClipComplete. Completion and CancelSequence both settle the bar through
 * FinishBar and hide the banner, but just completion runs the caller's callback. They share
 * isStopping, so a bar that reports late or a cancel after the end does nothing.
 */
#include "celebrations/banners/KivoVictoryExperienceAnimationSequence.h"

#include "core/logging/KivoLogger.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "goals/progression/KivoProgressionManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr auto EXPERIENCE_TEXT = LocKey::Kivo(static_cast<int32_t>(0xFE29A7B9u));

void DequeueDelta() {
    if (Ref<KivoProgressionManager> progression = KivoProgressionManager::instance())
        progression->DequeueProgressionDeltaQueue();
}
}  // namespace

KivoVictoryExperienceAnimationSequence::KivoVictoryExperienceAnimationSequence(
    Ref<KivoVictoryExperienceAnimation> argVictoryUI, Ref<KivoProgressionController> argProgressionUI,
    uint32_t argXpEarned, ClipType argClipType, bool argShouldHideProgressionUIAtEnd, KivoIntTuple argStandardFont,
    Shared<KivoGameWonExpResult> argResult)
    : victoryUI(std::move(argVictoryUI)),
      standardFontSize(argStandardFont),
      xpEarned(argXpEarned),
      clipType(argClipType),
      shouldHideProgressionUIAtEnd(argShouldHideProgressionUIAtEnd),
      progressionUI(std::move(argProgressionUI)),
      result(std::move(argResult)) {}

void KivoVictoryExperienceAnimationSequence::StartSequence(Action argOnComplete) {
    onSequenceComplete = std::move(argOnComplete);
    if (!result) KivoLogger::LogError("KivoGameWonExpResult is null yet we are trying to access it");
    headerText = KivoLocalization::Get(EXPERIENCE_TEXT, LocalizationExtensions::ToDelimitedString(xpEarned));
    if (victoryUI) {
        victoryUI->node().SetActive(true);
        // item1 is the largest and item2 the smallest font size, matching the maxSize and minSize
        // parameters.
        victoryUI->SetExperienceText(headerText, standardFontSize.item1, standardFontSize.item2);
        victoryUI->SetExperienceBonusText(result.get());
        victoryUI->KeepOffTable();
    }
    if (progressionUI)
        progressionUI->ShowProgressionUI(KivoUIManagerBase::currentLayout(), false,
                                         {this, &KivoVictoryExperienceAnimationSequence::OnBarShown});
    if (victoryUI) {
        victoryUI->SetClipType(clipType);
        sequenceTweener = KivoEngineAnimationTweener::GetPooledTween(
            victoryUI->_victoryAnimation, victoryUI->GetClipForType(clipType), 0, KivoTweenerBase::TweenEasing::Linear,
            {this, &KivoVictoryExperienceAnimationSequence::OnClipComplete});
    }
    if (clipType == ClipType::BonusLong) {
        Ref<KivoAudioManager> audio = KivoAudioManager::instance();
        if (audio && audio->coreAudioHooks())
            KivoAudioHookExtensions::PlayNullCheck(&audio->coreAudioHooks()->bonusXPMessageSound);
    }
    // Without a banner there is no tweener and so no clip end to wait for; completing at once
    // still runs the caller's callback.
    if (sequenceTweener)
        sequenceTweener->Start();
    else
        OnClipComplete();
}

void KivoVictoryExperienceAnimationSequence::OnBarShown() {
    // The bar may report after the clip has ended or the run was cancelled. FinishBar has then
    // already reloaded it, and no new award may start on it.
    if (isStopping || !progressionUI) return;
    progressionUI->StartProgressionAnimation(victoryUI ? victoryUI->particleSpawnPos() : nullptr, xpEarned);
}

void KivoVictoryExperienceAnimationSequence::FinishBar() {
    // Stands before the null check so that the queued delta is taken off even when there is no bar
    // to show it.
    DequeueDelta();
    if (!progressionUI) return;
    progressionUI->ReloadView();
    if (shouldHideProgressionUIAtEnd) progressionUI->HideProgressionUI();
}

void KivoVictoryExperienceAnimationSequence::OnClipComplete() {
    sequenceTweener = nullptr;
    isStopping = true;
    FinishBar();
    if (victoryUI) victoryUI->node().SetActive(false);
    // The callback is moved out and the member cleared before the call, because the callback may
    // start another run or release this object; nothing here touches a member afterwards.
    Action callback = std::move(onSequenceComplete);
    onSequenceComplete = nullptr;
    if (callback.isSet()) callback();
}

void KivoVictoryExperienceAnimationSequence::CancelSequence(bool, bool) {
    if (isStopping) return;
    isStopping = true;
    // Moving the tweener out empties the member before Remove runs, so code reached from there
    // finds no tweener.
    if (Shared<KivoEngineAnimationTweener> tween = std::move(sequenceTweener)) tween->Remove(true, false);
    sequenceTweener = nullptr;
    if (progressionUI) progressionUI->CancelAnimation(false);
    FinishBar();
    if (victoryUI) victoryUI->node().SetActive(false);
    onSequenceComplete = nullptr;
}

// Measures the clip the player holds at the time of the call; 0 without a banner, a player or a
// clip.
float KivoVictoryExperienceAnimationSequence::GetDuration() const {
    ClipPlayer* player = victoryUI ? victoryUI->victoryAnimation() : nullptr;
    return player && player->clip ? player->clip->length() : 0.0f;
}
