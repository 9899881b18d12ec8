/*
 * Runs the engine's frames and decides whether each one is drawn and how long to sleep after it.
 * Run pumps the host's events, passes the elapsed time to Tick, presents the frame if Tick drew
 * it, and then waits. Requests from the rest of the engine are kept as frame numbers, so StayAwake
 * and WakeIn lapse by themselves once frames_ moves on. SecondsUntilNeeded combines those requests
 * with dirty flags, input, animation, timers and sound into one waiting time.
 */
#include "engine/host/EngineLoop.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/base/ThreadTime.h"
#include "engine/host/Host.h"
#include "engine/host/PreferenceStore.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/net/MainThread.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"

namespace {
// The scene change stamp noted when a frame is drawn; Tick draws again once the scene's stamp
// differs from it.
uint64_t g_lastStamp = 0;
// A new start of the app in one process begins with a drawn frame and a quit still to send.
StaticReset::Registration reset{[] {
    g_lastStamp = 0;
    EngineLoop::instance().ResetState();
}};
}  // namespace

EngineLoop& EngineLoop::instance() {
    static EngineLoop loop;
    return loop;
}

void EngineLoop::RequestRedraw() { redraw_ = true; }

void EngineLoop::StayAwake() { awakeFrame_ = frames_; }

void EngineLoop::WakeIn(double seconds) {
    // Written as a negated comparison so that NaN, which fails each comparison, also becomes 0.
    // Tick treats its delta the same way.
    if (!(seconds >= 0)) seconds = 0;
    double at = realtime_ + seconds;
    // The first call in a frame replaces the old time and later ones may only bring it nearer: at
    // realtime 10, waits of 2, 0.5 and 1 leave 10.5.
    if (wakeFrame_ != frames_ || at < wakeAt_) wakeAt_ = at;
    wakeFrame_ = frames_;
}

double EngineLoop::SecondsUntilNeeded() const {
    // lastDrawn_ makes one more frame follow a drawn one at the normal rate before the loop may
    // idle.
    if (alwaysDraw || redraw_ || lastDrawn_ || awakeFrame_ == frames_) return 0;
    if (Graphics::isDirty() || Canvas::anyDirty() || Canvas::anyFading() || MainThread::hasPending()) return 0;
    // A held pointer is watched for long presses and drags.
    if (Input::touchCount() > 0 || Input::GetMouseButton(0)) return 0;
    if (!AnimationSystem::atRest()) return 0;
    // Both sources may answer infinity when nothing is timed, and the minimum then stays infinite.
    double next = std::min(SceneManager::instance().SecondsUntilDue(), AudioMixer::SecondsUntilNextChange());
    if (wakeFrame_ == frames_) next = std::min(next, std::max(0.0, wakeAt_ - realtime_));
    return next;
}

void EngineLoop::ResetState() {
    frames_ = drawn_ = 0;
    lastMs_ = realtime_ = 0;
    redraw_ = true;
    lastDrawn_ = true;
    awakeFrame_ = wakeFrame_ = 0;
    wakeAt_ = 0;
    quitSent_ = false;
    alwaysDraw = false;
    skipDrawing = false;
    timeFrames = false;
}

bool EngineLoop::Tick(double deltaSeconds) {
    // Read once, so a hook that switches timeFrames during the frame cannot leave a start time
    // without a matching end.
    const bool timed = timeFrames;
    const double started = timed ? ThreadCpuMilliseconds() : 0;
    if (!(deltaSeconds >= 0)) deltaSeconds = 0;
    realtime_ += deltaSeconds;
    ++frames_;
    auto& scenes = SceneManager::instance();

    Time::BeginFrame(deltaSeconds, realtime_);
    Guarded("onBeforeFrame", [&] { onBeforeFrame(); });
    MainThread::RunPending();

    Input::BeginFrame(realtime_);
    Guarded("PointerDispatcher", [] { PointerDispatcher::Process(); });
    scenes.Update();
    scenes.RunRoutines();
    Guarded("AnimationSystem", [] { AnimationSystem::Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
    scenes.LateUpdate();
    Guarded("Canvas", [this] { Canvas::UpdateAll(Time::deltaTime(), Time::unscaledDeltaTime(), !skipDrawing); });
    Guarded("AudioMixer", [&] { AudioMixer::Update(deltaSeconds); });

    bool draw =
        alwaysDraw || redraw_ || Graphics::isDirty() || scenes.changeStamp() != g_lastStamp || Canvas::anyDirty();
    if (draw && skipDrawing) {
        redraw_ = true;  // owed to the first frame drawn again
        draw = false;
    }
    if (draw) {
        redraw_ = false;
        g_lastStamp = scenes.changeStamp();
        Host* host = Host::instance();
        int w = host ? host->width() : Camera::screenWidth(), h = host ? host->height() : Camera::screenHeight();
        Graphics::SetGlTimed(timed);
        Guarded("RenderFrame", [&] { Graphics::RenderFrame(w, h); });
        ++drawn_;
        // A change made while drawing (a camera's OnBeforeRender) shows next frame.
        g_lastStamp = scenes.changeStamp();
    }
    scenes.EndOfFrame();
    Guarded("onAfterFrame", [&] { onAfterFrame(); });
    if (timed) {
        const double total = ThreadCpuMilliseconds() - started;
        // The GL share is taken off only when this frame drew; otherwise the figure would belong
        // to an earlier frame. A frame of 5 ms with 3 ms of GL gives 2.
        lastMs_ = std::max(0.0, total - (draw ? Graphics::glMillisecondsLastFrame() : 0.0));
    } else {
        lastMs_ = 0;
    }
    lastDrawn_ = draw;
    return draw;
}

void EngineLoop::Run() {
    Host* host = Host::instance();
    if (!host) {
        Log::Error("EngineLoop::Run needs a started host");
        return;
    }
    // Lets Quit send its hooks again if the loop is run a second time.
    quitSent_ = false;
    double last = host->realtime();
    while (host->PumpEvents()) {
        if (host->isPaused()) {
            // Restoring the window is an event.
            host->WaitForEvents(0.25);
            // Moves the clock along while paused, so a minute spent minimised does not reach Tick
            // as one 60-second step.
            last = host->realtime();
            continue;
        }
        double now = host->realtime();
        bool drawn = Tick(now - last);
        last = now;
        if (drawn) host->Present();
        WaitForNextFrame();
    }
    Quit();
}

void EngineLoop::WaitForNextFrame() {
    Host* host = Host::instance();
    if (!host) return;
    // Nothing moves: sleep until input, a timer or the idle frame time, whichever comes first.
    const double frame = 1.0 / host->targetFrameRate();
    const double need = std::min(SecondsUntilNeeded(), host->SecondsUntilDue());
    // At 60 frames a second with an idle time of 0.5, a need of 3 seconds waits 0.5, while a need
    // of 0.01 is under one frame and takes the paced wait.
    if (need > frame && host->options().idleFrameSeconds > frame)
        host->WaitForEvents(std::min(need, host->options().idleFrameSeconds));
    else
        host->WaitForNextFrame();
}

void EngineLoop::Pause(bool paused) {
    SceneManager::instance().SendPause(paused);
    if (paused)
        PreferenceStore::instance().Save();
    else
        redraw_ = true;
}

void EngineLoop::Focus(bool focused) { SceneManager::instance().SendFocus(focused); }

void EngineLoop::Quit() {
    if (quitSent_) return;
    // Set before the hooks run, so a hook that calls Quit itself returns at once.
    quitSent_ = true;
    SceneManager::instance().SendQuit();
    PreferenceStore::instance().Save();
}
