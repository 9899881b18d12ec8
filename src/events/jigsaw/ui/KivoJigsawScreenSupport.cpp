/*
 * Gives the jigsaw views null-tolerant access to the events manager, the timers, the UI input
 * switch and the puzzle art. The singletons are fetched anew on each call and nothing is cached,
 * so a manager that comes or goes is noticed at the next call. When something is absent, lookups
 * return an empty handle, delayed steps run immediately and input counts as enabled.
 */
#include "events/jigsaw/ui/KivoJigsawScreenSupport.h"

#include "core/timers/KivoTimerManager.h"
#include "events/jigsaw/KivoJigsawEventInstance.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "ui/manager/KivoUIManager.h"
#include "util/extensions/DelegateExtensions.h"

namespace KivoJigsawScreenSupport {

Ref<KivoJigsawEventsManager> Manager() { return KivoJigsawEventsManager::instance(); }

Shared<KivoJigsawEventInstance> ActiveEvent() {
    Ref<KivoJigsawEventsManager> manager = Manager();
    return manager ? manager->activeEvent() : Shared<KivoJigsawEventInstance>();
}

Shared<KivoJigsawPuzzleData> CurrentPuzzle(const Shared<KivoJigsawEventInstance>& event) {
    return event ? event->GetCurrentPuzzleData() : Shared<KivoJigsawPuzzleData>();
}

void After(float seconds, Delegate<void()> step) {
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    // Without timers the step runs before this function returns, so a caller must finish any state
    // the step relies on before calling.
    if (!timers) {
        DelegateExtensions::InvokeNullCheck(step);
        return;
    }
    // The callback captures its own copy of the step, since the parameter is gone by the time the
    // timer completes.
    timers->StartCountdownTimer(seconds, KivoTimerBase::OnTimerCompleteCallback::Unowned(
                                             [step](KivoTimerBase&) { DelegateExtensions::InvokeNullCheck(step); }));
}

void AfterFrames(int frames, Delegate<void()> step) {
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    if (!timers) {
        DelegateExtensions::InvokeNullCheck(step);
        return;
    }
    timers->StartFrameTimer(frames, KivoTimerBase::OnTimerCompleteCallback::Unowned(
                                        [step](KivoTimerBase&) { DelegateExtensions::InvokeNullCheck(step); }));
}

void DisableInput() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DisableInput();
}

void EnableInput() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->EnableInput();
}

bool IsInputEnabled() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // No UI manager means enabled, which agrees with DisableInput having no effect in that case.
    return !ui || ui->IsInputEnabled();
}

}  // namespace KivoJigsawScreenSupport

namespace KivoJigsawScreenSupport {

Shared<Sprite> PuzzleThumbnail(const Shared<KivoJigsawEventInstance>& event, int index) {
    if (!event) return {};
    Shared<KivoJigsawPuzzleAssets> assets = event->GetPuzzleAssetsForIndex(index);
    // The event may have no assets for this index, so they are checked before the sprite is read.
    return assets ? assets->puzzleThumbnail() : Shared<Sprite>();
}

Shared<Texture> PuzzlePicture(const Shared<KivoJigsawEventInstance>& event, int index) {
    if (!event) return {};
    Shared<KivoJigsawPuzzleAssets> assets = event->GetPuzzleAssetsForIndex(index);
    return assets ? assets->puzzleImage() : Shared<Texture>();
}

}  // namespace KivoJigsawScreenSupport
