/*
 * Runs a paged help popup that can hold its reader until the last page, plus a daily challenge
 * variant that reports its dismissal to the game manager. Each page change passes through
 * UpdateNavigation, which sets the close button and restarts a countdown; when that runs out, the
 * button to press next starts to flash. The controller passes settings on to all layouts and fades
 * the background in and out. Timer, flashing and tween are shared state that has to be ended on
 * dismissal.
 */
#include "ui/views/paged/KivoFTUEHelp.h"

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/widgets/effects/KivoImageFlasher.h"

REFLECT(KivoFTUEHelpElements) {
    r.Field("keepOpenUntilEnd", &KivoFTUEHelpElements::keepOpenUntilEnd);
    r.Field("nextButtonFlasher", &KivoFTUEHelpElements::nextButtonFlasher);
    r.Field("closeButtonFlasher", &KivoFTUEHelpElements::closeButtonFlasher);
}

REFLECT(KivoFTUEHelpController) { r.Field("backgroundImage", &KivoFTUEHelpController::backgroundImage); }

REFLECT(KivoDailyChallengeFTUEController) {}

namespace {
constexpr float FLASH_CYCLE = 1.5f;
constexpr float FLASH_FULL_TIME = 0.2f;
constexpr float FLASH_ON = 0.8f;
constexpr float FLASH_OFF = 0.9f;  // the flasher's own default
constexpr float BACKGROUND_FADE = 0.2f;

void Flash(KivoImageFlasher* flasher, bool on) {
    // Flashing has no runtime limit, so it goes on until a call with false ends it.
    if (flasher)
        flasher->SetFlashing(on, on ? FLASH_ON : FLASH_OFF, FLASH_CYCLE, FLASH_FULL_TIME, true,
                             KivoTweenerBase::NO_RUNTIME_LIMIT);
}
}  // namespace

// ---- help layout

void KivoFTUEHelpElements::UpdateNavigation() {
    KivoPaginatedPopupElements::UpdateNavigation();
    // Once set, this stays set, so paging back from the end does not lock the close button again.
    // With four pages it happens at index 3.
    if (currentPageIndex() == static_cast<int>(pages.size()) - 1) reachedFinalPage = true;
    SetCloseButtonInteractable(reachedFinalPage || !keepOpenUntilEnd);
    StartButtonFlashTimer();
}

void KivoFTUEHelpElements::StartButtonFlashTimer() {
    if (!keepOpenUntilEnd) return;
    // The old flashing and countdown end first, so each page change grants a full new wait and
    // only one timer is ever pending.
    StopFlashing();
    CleanUpTimer();
    auto timers = KivoTimerManager::instance();
    if (!timers) return;
    flashCountdownTimer = timers->StartCountdownTimer(FLASH_COUNTDOWN_DURATION, {this, [this](KivoTimerBase&) {
                                                                                     // The handle is dropped before flashing starts, so a
                                                                                     // later CleanUpTimer does not try to stop a timer
                                                                                     // that has already run out.
                                                                                     flashCountdownTimer = {};
                                                                                     DoButtonFlash();
                                                                                 }});
}

void KivoFTUEHelpElements::DoButtonFlash() {
    if (!keepOpenUntilEnd || !nextButtonFlasher || !closeButtonFlasher) return;
    // Exactly one of the two is switched on: next before the final page has been reached, close
    // from then on. If either flasher is missing, neither flashes.
    Flash(nextButtonFlasher.get(), !reachedFinalPage);
    Flash(closeButtonFlasher.get(), reachedFinalPage);
}

void KivoFTUEHelpElements::StopFlashing() {
    Flash(nextButtonFlasher.get(), false);
    Flash(closeButtonFlasher.get(), false);
}

void KivoFTUEHelpElements::CleanUpTimer() {
    if (flashCountdownTimer) flashCountdownTimer->Stop();
    flashCountdownTimer = {};
}

void KivoFTUEHelpElements::OnViewDismissed() {
    CleanUpTimer();
    StopFlashing();
}

void KivoFTUEHelpElements::SetLastPageIndexOverride(int argLastPageIndex) {
    // An index out of range is logged and leaves the pages as they were. The range test also means
    // that at least one page is always kept.
    if (argLastPageIndex < 0 || argLastPageIndex >= static_cast<int>(pages.size())) {
        KivoLogger::LogErrorFormat("SetLastPageIndexOverride: page {0} is outside the {1} pages", argLastPageIndex,
                                   pages.size());
        return;
    }
    // With five pages and index 2, pages 0 to 2 are kept and 3 and 4 are hidden. The kept pages go
    // into a separate list because the loop below still needs the full one.
    std::vector<Ref<KivoPaginatedPopupPage>> kept(pages.begin(), pages.begin() + argLastPageIndex + 1);
    for (size_t i = kept.size(); i < pages.size(); ++i)
        if (pages[i]) pages[i]->node().SetActive(false);
    SetPages(std::move(kept));
}

void KivoFTUEHelpElements::OnDestroyed() {
    // The countdown's callback uses this object, so it has to be stopped before the base tears the
    // rest down.
    CleanUpTimer();
    KivoPaginatedPopupElements::OnDestroyed();
}

// ---- help popup

void KivoFTUEHelpController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoPaginatedPopupController::Init(currentLayout, supportedLayouts);
    // Read before any fade has changed the image, so this is the colour the popup fades in to and
    // later out from.
    if (backgroundImage) backgroundEndColor = backgroundImage->color();
    numberPagesViewedBeforeClosing = 1;
}

void KivoFTUEHelpController::EndBackgroundTween() {
    if (!backgroundTweener) return;
    // The local keeps the tween alive while the member is cleared, so a completion callback run
    // inside Remove finds the member already empty.
    Shared<KivoUIGraphicColorTweener> running = backgroundTweener;
    backgroundTweener = {};
    running->Remove(true, false);
}

void KivoFTUEHelpController::TweenBackground(Color from, Color to) {
    // Ends the previous fade first, so two tweens never drive the same image.
    EndBackgroundTween();
    if (!backgroundImage) return;
    // Applied at once, so the image does not show its old colour until the tween's first step.
    backgroundImage->setColor(from);
    backgroundTweener = KivoUIGraphicColorTweener::GetPooledTween(
        from, to, Ref<Graphic>(backgroundImage.get()), BACKGROUND_FADE, 0, KivoTweenerBase::TweenEasing::IOSEaseOut,
        {this, [this] { backgroundTweener = {}; }});
    backgroundTweener->Start();
}

void KivoFTUEHelpController::ViewWillBeShown() { TweenBackground(BACKGROUND_START_COLOR, backgroundEndColor); }

void KivoFTUEHelpController::ViewWasShown() { EndBackgroundTween(); }

void KivoFTUEHelpController::ViewWillBeDismissed() { TweenBackground(backgroundEndColor, BACKGROUND_START_COLOR); }

void KivoFTUEHelpController::ViewWasDismissed() {
    ForEachLayout([](KivoPaginatedPopupElements& e) {
        // Layouts of the plain base type have no timer or flashers to end, so the cast skips them.
        if (auto* help = dynamic_cast<KivoFTUEHelpElements*>(&e)) help->OnViewDismissed();
    });
    // This class ends its own activity before handing over to the base.
    EndBackgroundTween();
    KivoPaginatedPopupController::ViewWasDismissed();
}

void KivoFTUEHelpController::OnCloseButtonPressed() {
    KivoPaginatedPopupController::OnCloseButtonPressed();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "ClickedHowtoPlayCloseButton");
}

void KivoFTUEHelpController::OnNextButtonPressed() {
    KivoPaginatedPopupController::OnNextButtonPressed();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "ClickedHowtoPlayRightArrow");
    // Init starts the count at 1 for the first page, so two presses of next give 3. It counts
    // presses, so a page seen again is counted again.
    ++numberPagesViewedBeforeClosing;
}

void KivoFTUEHelpController::SetKeepOpenUntilEnd(bool argKeepOpenUntilEnd) {
    ForEachLayout([&](KivoPaginatedPopupElements& e) {
        // Only the flag changes here; the close button follows at the layout's next
        // UpdateNavigation.
        if (auto* help = dynamic_cast<KivoFTUEHelpElements*>(&e)) help->keepOpenUntilEnd = argKeepOpenUntilEnd;
    });
}

void KivoFTUEHelpController::SetPrevButtonActive(bool active) {
    ForEachLayout([&](KivoPaginatedPopupElements& e) { e.SetPrevButtonActive(active); });
}

void KivoFTUEHelpController::SetNextButtonActive(bool active) {
    ForEachLayout([&](KivoPaginatedPopupElements& e) { e.SetNextButtonActive(active); });
}

void KivoFTUEHelpController::SetPageDotsActive(bool active) {
    ForEachLayout([&](KivoPaginatedPopupElements& e) { e.SetPageDotsActive(active); });
}

void KivoFTUEHelpController::DisablePageTurning() {
    ForEachLayout([](KivoPaginatedPopupElements& e) { e.DisablePageTurning(); });
}

void KivoFTUEHelpController::SetLastPageIndex(int argLastPageIndex) {
    ForEachLayout([&](KivoPaginatedPopupElements& e) {
        if (auto* help = dynamic_cast<KivoFTUEHelpElements*>(&e)) help->SetLastPageIndexOverride(argLastPageIndex);
    });
}

// ---- daily challenges help

void KivoDailyChallengeFTUEController::ViewWasDismissed() {
    KivoPaginatedPopupController::ViewWasDismissed();
    // Looks up the game manager without using any member, so it does not depend on what the base
    // did with the view. Without a manager the notice is skipped.
    if (auto gm = KivoGameManagerBase::instance()) gm->OnBlockingViewDismissed();
}
