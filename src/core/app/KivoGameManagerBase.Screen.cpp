/*
 * Controls how the game sits on the screen: orientation, Android full screen, status bar,
 * handedness, window insets and the frame rate limiter. Choices are stored in the settings object,
 * and the getters have a fallback for when that object does not exist. Orientation changes end in
 * LockScreenOrientation, which on the desktop turns the window by swapping its sides. The limiter
 * calls are forwarded to an optional object and do nothing without it.
 */
#include "core/app/KivoGameManagerBase.h"
#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/host/Application.h"
#include "engine/host/Host.h"
#include "engine/ui/controls/ScrollView.h"
#include "platform/DesktopDevice.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/core/KivoUtil.h"

namespace {

bool UiIsPortrait() { return KivoUIManagerBase::isPortrait(); }

void HandleScreenResize() {
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance()) ui->HandleScreenResize();
}

void TurnWindow(bool portrait) {
    Host* host = Host::instance();
    // isLandscape() equal to portrait means that the window stands the wrong way round. With
    // portrait wanted on a 1280 by 720 window both are true, so the size becomes 720 by 1280. On a
    // window that is already 720 by 1280 they differ and the call returns, so repeating a request
    // does not turn it back.
    if (!host || !host->isStarted() || host->isLandscape() != portrait) return;
    host->SetSize(host->height(), host->width());
}

}  // namespace

KivoScreenOrientation KivoGameManagerBase::GetSupportedScreenOrientation() const {
    const KivoUserSettings* settings = baseSettings();
    return settings ? settings->supportedOrientation : KivoScreenOrientation::Auto;
}

void KivoGameManagerBase::SetSupportedScreenOrientation(KivoScreenOrientation argOrientation) {
    // Without a settings object the orientation is applied but not remembered, and a later restore
    // falls back to Auto.
    if (KivoUserSettings* settings = baseSettings()) settings->supportedOrientation = argOrientation;
    LockScreenOrientation(argOrientation, false);
}

void KivoGameManagerBase::RestoreScreenToSupportedOrientation(bool argUseRestoreOrientation) {
    LockScreenOrientation(GetSupportedScreenOrientation(), argUseRestoreOrientation);
}

void KivoGameManagerBase::LockScreenOrientation(KivoScreenOrientation argOrientation, bool argUseRestoreOrientation) {
    using O = KivoDeviceOrientation;
    screenOrientation = O::AutoRotation;  // unless a rotation is asked for below
    if (argOrientation == KivoScreenOrientation::Landscape) {
        allowedOrientations = {O::LandscapeRight, O::LandscapeLeft};
        // A turn is requested only when the interface currently stands the other way; otherwise
        // just the permitted directions change. The reversed direction is chosen solely when
        // restoring and when it was the remembered one.
        if (UiIsPortrait())
            screenOrientation = argUseRestoreOrientation && restoreOrientation == O::LandscapeRight ? O::LandscapeRight
                                                                                                    : O::LandscapeLeft;
    } else {
        // Serves both Portrait and Auto. Auto permits all four directions and requests no turn, so
        // the window keeps its shape.
        allowedOrientations = {O::Portrait, O::PortraitUpsideDown};
        if (argOrientation == KivoScreenOrientation::Auto) {
            allowedOrientations.push_back(O::LandscapeRight);
            allowedOrientations.push_back(O::LandscapeLeft);
        } else if (!UiIsPortrait()) {
            screenOrientation = argUseRestoreOrientation && restoreOrientation == O::PortraitUpsideDown
                                    ? O::PortraitUpsideDown
                                    : O::Portrait;
        }
    }
    // A desktop turns by its window: one that stands the wrong way round takes the other's shape.
    if (screenOrientation != O::AutoRotation)
        TurnWindow(screenOrientation == O::Portrait || screenOrientation == O::PortraitUpsideDown);
    // The request is spent once the window has turned. Rotation goes back to automatic, with
    // allowedOrientations still holding the permitted directions.
    screenOrientation = O::AutoRotation;
}

void KivoGameManagerBase::RememberRestoreOrientation() {
    // Reads the interface as it stands now, so it has to run before the screen is turned away from
    // the orientation to be restored.
    restoreOrientation = UiIsPortrait() ? KivoDeviceOrientation::Portrait : KivoDeviceOrientation::LandscapeLeft;
}

void KivoGameManagerBase::ResizeAfterTimeDelay(float argTimeDelay) {
    KivoTimerManager::instance()->StartCountdownTimer(argTimeDelay,
                                                      {this, [](KivoTimerBase&) { HandleScreenResize(); }});
}

bool KivoGameManagerBase::ShouldShowAndroidFullscreenSetting() {
    // For whole numbers this is the same as reaching the minimum: with a minimum of 19, level 19
    // passes as 19 > 18 and level 18 fails.
    return KivoUtil::GetAndroidSDKVersionInt() > MIN_ANDROID_SDK_LEVEL_FOR_IMMERSIVE_MODE - 1 &&
           DoesAppSupportAndroidFullscreenSetting() && KivoUtil::IsAndroidSoftNavigationBar();
}

bool KivoGameManagerBase::GetAndroidFullscreenSetting() const {
    const KivoUserSettings* settings = baseSettings();
    return settings && settings->androidFullscreenSetting;
}

void KivoGameManagerBase::SetAndroidFullscreenSetting(bool argFullscreen) {
    // Stored first, because RestoreAndroidFullscreenSetting reads the choice back through the
    // getter. Without settings that getter answers false.
    if (KivoUserSettings* settings = baseSettings()) settings->androidFullscreenSetting = argFullscreen;
    RestoreAndroidFullscreenSetting();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "FullscreenChoice");
}

void KivoGameManagerBase::RestoreAndroidFullscreenSetting() {
    if (ShouldShowAndroidFullscreenSetting()) {
        Application::setFullScreen(GetAndroidFullscreenSetting());
    } else if (KivoUtil::GetAndroidSDKVersionInt() < MIN_ANDROID_SDK_LEVEL_FOR_IMMERSIVE_MODE &&
               KivoUtil::IsAndroidSoftNavigationBar()) {
        // Without immersive mode a full screen would hide the on-screen keys for good.
        Application::setFullScreen(false);
    }
}

std::string KivoGameManagerBase::GetAndroidFullscreenSettingAnalyticDescription() {
    if (!ShouldShowAndroidFullscreenSetting()) return "Unavailable";
    return GetAndroidFullscreenSetting() ? "On" : "Off";
}

void KivoGameManagerBase::SetStatusBarState(bool enabled) {
    if (KivoUserSettings* settings = baseSettings()) settings->isStatusBarEnabled = enabled;
    KivoUtil::ToggleStatusBar(enabled, KivoUtil::StatusBarStyle::Light, KivoUtil::StatusBarAnimation::Slide);
}

void KivoGameManagerBase::SetRightHandMode(bool argIsRightHandedMode) {
    if (KivoUserSettings* settings = baseSettings())
        settings->handedness = argIsRightHandedMode ? KivoHandedness::Right : KivoHandedness::Left;
}

bool KivoGameManagerBase::IsRightHandMode() const {
    const KivoUserSettings* settings = baseSettings();
    return !settings || settings->handedness.value() == KivoHandedness::Right;
}

void KivoGameManagerBase::AndroidWindowInsetsChanged(const std::string& argWindowInsets) {
    // Insets that arrive during an ad are dropped before they are remembered. The same text sent
    // again after the ad is therefore still new to the comparison below and leads to a resize.
    if (Ref<KivoAdManager> ads = KivoAdManager::instance(); ads && ads->isShowingAd) return;
    if (argWindowInsets == androidWindowInsets) return;
    androidWindowInsets = argWindowInsets;
    HandleScreenResize();
}

void KivoGameManagerBase::ResetFrameRateLimiterTimer(float timerAmount) {
    if (frameRateLimiter) frameRateLimiter->ResetTimer(timerAmount);
}

void KivoGameManagerBase::ResetAndPauseFrameRateLimiter() {
    if (frameRateLimiter) frameRateLimiter->ResetAndPause();
}

void KivoGameManagerBase::ResumeFrameRateLimiter() {
    if (frameRateLimiter) frameRateLimiter->Resume();
}

void KivoGameManagerBase::PauseFrameRateLimiter() {
    if (frameRateLimiter) frameRateLimiter->Pause();
}

void KivoGameManagerBase::AddFrameRateLimiterBlocker(const KivoFrameRateLimiter::Blocker& func) {
    if (frameRateLimiter) frameRateLimiter->AddFrameRateLimiterBlocker(func);
}

void KivoGameManagerBase::RemoveFrameRateLimiterBlocker(const KivoFrameRateLimiter::Blocker& func) {
    if (frameRateLimiter) frameRateLimiter->RemoveFrameRateLimiterBlocker(func);
}

void KivoGameManagerBase::UpdateFrameRateLimiter(KivoTimeVals timeVals) {
    if (frameRateLimiter) frameRateLimiter->DoUpdate(timeVals);
}

void KivoGameManagerBase::FrameRateLimiterObserveScrollRect(ScrollView& argScollRect) {
    // Clears the listeners already on the scroll view, so observing the same view twice does not
    // reset the timer twice per scroll. Listeners added elsewhere have to be attached after this
    // call.
    argScollRect.onValueChanged.RemoveAllListeners();
    argScollRect.onValueChanged.AddListener(
        {this, [this](Vector2) { ResetFrameRateLimiterTimer(FRAME_RATE_LIMITER_RESET_AMOUNT_ON_SCROLL); }});
}

// Together with HandleFrameRateLimiterStopped this ties the sending of expensive analytics events
// to the limiter's start and stop.
void KivoGameManagerBase::HandleFrameRateLimiterStarted() {
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance())
        analytics->StartSendingExpensiveEvents();
}

void KivoGameManagerBase::HandleFrameRateLimiterStopped() {
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance()) analytics->StopSendingExpensiveEvents();
}
