// The bodies of the maps' frame-rate hold; included by the two maps' sources, which instantiate it.
#pragma once
#include "core/app/KivoGameManagerBase.h"
#include "core/timers/KivoTimerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/render/Camera.h"
#include "events/framework/maps/world/KivoSagaMapFrameRateHold.h"

// Restarts the hold instead of stacking a second one: the running countdown is ended first, which
// also drops its registration, and a new timer and registration follow. A scroll 4 seconds into a
// 10-second hold therefore keeps full rate until second 14.
template <class Self>
void KivoSagaMapFrameRateHold<Self>::BlockFrameRateLimiter(float seconds) {
    EndFrameRateLimiterBlock();
    if (Ref<KivoTimerManager> timers = KivoTimerManager::instance()) {
        self().frameRateLimiterTimer = timers->StartCountdownTimer(
            seconds, {&self(), [this](KivoTimerBase&) {
                          // Runs both when the time is up and when EndFrameRateLimiterBlock forces
                          // completion. The flag keeps the removal paired with one earlier
                          // registration.
                          self().frameRateLimiterTimer = nullptr;
                          if (!limiterRegistered_) return;
                          limiterRegistered_ = false;
                          if (auto game = KivoGameManagerBase::instance())
                              game->RemoveFrameRateLimiterBlocker(
                                  {&self(), &KivoSagaMapFrameRateHold::BlockFrameRateLimiterForTime});
                      }});
    }
    if (limiterRegistered_) return;
    if (auto game = KivoGameManagerBase::instance()) {
        game->AddFrameRateLimiterBlocker({&self(), &KivoSagaMapFrameRateHold::BlockFrameRateLimiterForTime});
        limiterRegistered_ = true;
    }
}

template <class Self>
void KivoSagaMapFrameRateHold<Self>::EndFrameRateLimiterBlock() {
    // The local Shared keeps the timer alive while its completion callback clears the field that
    // held it.
    if (Shared<KivoCountdownTimer> running = self().frameRateLimiterTimer) running->StopAndCallCompleteDelegate();
    self().frameRateLimiterTimer = nullptr;
}

// The condition registered with the game manager; it holds while a countdown exists and has not
// stopped.
template <class Self>
bool KivoSagaMapFrameRateHold<Self>::BlockFrameRateLimiterForTime() {
    return self().frameRateLimiterTimer && self().frameRateLimiterTimer->currentState() != KivoTimerBase::States::Stop;
}

template <class Self>
void KivoSagaMapFrameRateHold<Self>::EnableFrameRateLimiter(bool shown) {
    if (shown)
        BlockFrameRateLimiter(self().frameRateLimiterBlockTime);
    else
        EndFrameRateLimiterBlock();
}

// Gives the map, foreground and background cameras one size so their layers stay in scale with
// each other; missing cameras are skipped.
template <class Self>
void KivoSagaMapFrameRateHold<Self>::SetCameraOrthographicSize(float size) {
    Self& map = self();
    if (map.sagaMapCamera) map.sagaMapCamera->orthographicSize = size;
    if (map.sagaMapForegroundCamera) map.sagaMapForegroundCamera->orthographicSize = size;
    if (map.background && map.background->_backgroundCamera) map.background->_backgroundCamera->orthographicSize = size;
}

template <class Self>
void KivoSagaMapFrameRateHold<Self>::OnScroll(float scrollSpeed) {
    // Each scroll report starts the full block time afresh, so the hold outlasts the last movement
    // by that time.
    BlockFrameRateLimiter(self().frameRateLimiterBlockTime);
    if (self().background) self().background->UpdateMaterialOffset(scrollSpeed);
}
