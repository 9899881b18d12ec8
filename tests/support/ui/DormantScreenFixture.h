#pragma once
// A dormant feature's real screens on a pinned clock: the dormant overlay, the managers a screen
// stands on, and time that runs for the timers, the tweens and the overlay's updates together.
#include <memory>

#include "core/timers/KivoTimerManager.h"
#include "engine/base/Clock.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "support/DormantFixture.h"
#include "support/ui/ScreenManagers.h"
#include "support/ui/TestUIManager.h"
#include "ui/tweens/KivoTweenManager.h"

class DormantScreenFixture : public DormantFixture {
  protected:
    void TearDown() override {
        DormantFixture::TearDown();
        Clock::Set(nullptr);
    }

    void PinClock(const DateTime& now) {
        clock = std::make_shared<ManualClock>(now);
        Clock::Set(clock);
    }
    /// The timers, tweens and UI manager, on a phone's screen held upright.
    void MakeManagers() {
        Camera::SetScreenSize(540, 960);
        const ScreenManagers managers = MakeScreenManagers();
        timers = managers.timers, tweens = managers.tweens, ui = managers.ui;
    }
    void Tick(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds; t += step) {
            Time::BeginFrame(step, Time::realtimeSinceStartup() + step);
            timers->DoUpdate({step, step});
            tweens->DoUpdate({step, step});
            Update(step);
        }
    }

    std::shared_ptr<ManualClock> clock;
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    TestUIManager* ui = nullptr;
};
