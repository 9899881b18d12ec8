/*
 * Owns the SDL window and its GL ES context, and connects them to the engine. Start builds both
 * and publishes the host; the loop then calls PumpEvents, which feeds input, pause, focus and
 * resize changes onwards, and Present, which copies the engine's screen target into the window.
 * Between frames the loop either paces itself with WaitForNextFrame or sleeps in WaitForEvents,
 * which Wake can end from another thread. The quit flag and the wake state are file-wide, because
 * a signal handler and a static hook have to reach them.
 */
#include "engine/host/Host.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <malloc.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fstream>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "engine/host/Application.h"
#include "engine/host/EngineLoop.h"
#include "engine/input/Input.h"
#include "engine/net/MainThread.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"

namespace {
Host* g_host = nullptr;
// Set by signals, by RequestQuit and by SDL_QUIT; PumpEvents returns false once it is set, and
// Start clears it.
std::atomic<bool> g_quit{false};
// A resize is reported once the window has kept its size this long.
constexpr double kSettleSeconds = 0.25;
constexpr float kPhoneDpi = 220.0f;   // a 540x960 window is then a 5-inch phone
constexpr float kTabletDpi = 132.0f;  // and 1024x768 a 9.7-inch tablet
constexpr int kOwnMappingBytes = 256 * 1024;

// Waking a loop that waits for events: the window's own event wait where the video driver has
// one, else a condition variable (the offscreen driver would poll every millisecond).
std::mutex g_wakeLock;
std::condition_variable g_wakeSignal;
// Guarded by g_wakeLock. It records a wake that arrives before the waiter is asleep, which a bare
// notification would lose.
bool g_woken = false;
std::atomic<bool> g_waiting{false};
// True when the loop sleeps in SDL's own wait, so that Wake must push an event; otherwise the
// condition variable does the work.
std::atomic<bool> g_sdlWaits{false};
// The SDL event type used for waking, or 0 while none has been registered.
std::atomic<uint32_t> g_wakeEvent{0};

// No wake here: a signal handler may not take a lock. A waiting loop sees the flag within its
// timeout.
void OnSignal(int) { g_quit = true; }

std::chrono::steady_clock::time_point StartTime() {
    // The first call fixes the zero point of realtime() for the whole process, so a later Host
    // continues the same clock.
    static const auto t = std::chrono::steady_clock::now();
    return t;
}

// Several SDL keys may share one engine key, such as the back key with Escape and keypad Enter
// with Return. Keys not listed become None, which PumpEvents drops.
KeyCode KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_a:
            return KeyCode::A;
        case SDLK_c:
            return KeyCode::C;
        case SDLK_v:
            return KeyCode::V;
        case SDLK_x:
            return KeyCode::X;
        case SDLK_z:
            return KeyCode::Z;
        case SDLK_F1:
            return KeyCode::F1;
        case SDLK_F12:
            return KeyCode::F12;
        default:
            return KeyCode::None;
    }
}
}  // namespace

Host* Host::instance() { return g_host; }

Host::Host() { StartTime(); }
Host::~Host() { Shutdown(); }

double Host::realtime() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - StartTime()).count();
}

// Chosen from the options and not from the monitor, so the layout is the same on different
// screens.
float Host::dpi() const { return options_.tablet ? kTabletDpi : kPhoneDpi; }

bool Host::Start(const HostOptions& options) {
    // A second Start on a running host changes nothing, and its options are ignored.
    if (started_) return true;
    if (g_host && g_host != this) {
        Log::Error("A host is already running");
        return false;
    }
    // A fixed threshold: large blocks (pixels, the GL driver's textures) are mapped on their own
    // and go back to the system when freed. The allocator's default raises the threshold after
    // each such free, so that the next textures of that size land in the heap and stay resident
    // after they go.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    options_ = options;
    options_.width = std::max(1, options_.width);
    options_.height = std::max(1, options_.height);
    // Headless means no display whatever the environment says.
    if (options_.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // SDL would otherwise install its own SIGINT and SIGTERM handlers; OnSignal is set for both
    // further down.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // These two hints stop SDL from making up touch events for the mouse and mouse events for
    // touches, so one press is not reported twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // From here on, each failure undoes the steps that went before it, in reverse order, so that
    // Start can be tried again.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the frame is drawn into the screen target
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (options_.headless ? SDL_WINDOW_HIDDEN : 0);
    SDL_Window* window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options_.width, options_.height, flags);
    if (!window) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::Error(std::string("Cannot create a GL ES 3 context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(0);  // paced by WaitForNextFrame
    window_ = window;
    context_ = context;
    // Published before ApplySize, whose onResized listeners may ask for Host::instance().
    g_host = this;
    started_ = true;
    // Clears a quit left over from an earlier run, which would end the new loop on its first pump.
    g_quit = false;
    // The thread that calls Start, and has the GL context current, becomes the main thread. The
    // hook then lets the job queue end a wait.
    MainThread::SetMainThread();
    MainThread::SetWakeHook(&Host::Wake);
    // Registered once per process and kept for later starts. SDL answers (Uint32)-1 when it has no
    // types left; 0 then stands for none, and the condition variable is used.
    if (g_wakeEvent == 0) {
        Uint32 type = SDL_RegisterEvents(1);
        g_wakeEvent = type == static_cast<Uint32>(-1) ? 0 : type;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    g_sdlWaits = driver && g_wakeEvent != 0 && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
    Graphics::SetContext(true);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (!options_.headless) SDL_StartTextInput();
    // Zero sizes get ApplySize past its same-size return, so the screen target is made even when
    // the window keeps its old dimensions.
    width_ = height_ = 0;
    ApplySize(options_.width, options_.height);
    // Applies a choice made through Application while no window existed.
    if (Application::fullScreen()) ApplyFullScreen(true);
    // The window shows the game's colour at once: its first screen takes longer to load and draw,
    // and an empty window would stand black or show whatever lay under it meanwhile.
    launchShown_ = false;
    if (!options_.headless) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(options_.launchColor[0], options_.launchColor[1], options_.launchColor[2], 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        launchShown_ = true;
    }
    // Pacing starts here, so the time spent starting up does not count as lateness.
    nextFrameAt_ = realtime();
    return true;
}

void Host::Shutdown() {
    if (!started_) return;
    // The hook goes first, so that jobs posted during the teardown no longer call Wake through it.
    // GL programs and targets are then released while the context still exists, and only after
    // that do the context, the window and SDL go.
    MainThread::SetWakeHook(nullptr);
    g_sdlWaits = false;
    Graphics::Reset();
    Shader::ReleaseAllPrograms();
    Shader::Reset();
    Graphics::SetContext(false);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // With the default handlers back, Ctrl+C ends the process directly, as no loop is left to read
    // the flag.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    window_ = context_ = nullptr;
    started_ = false;
    if (g_host == this) g_host = nullptr;
}

void Host::ApplySize(int width, int height) {
    if (width <= 0 || height <= 0) return;  // minimised or mid-drag: keep the last real size
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    try {
        Graphics::SetScreenTarget(RenderTarget::Create(width_, height_, 24));
    } catch (const std::exception& e) {
        Log::Error(std::string("Cannot make the screen target: ") + e.what());
    }
    Camera::SetScreenSize(width_, height_);
    Canvas::SetScreenDpi(dpi());
    Graphics::SetDirty();
    // Told last, so listeners find the camera size, the dpi and the screen target already updated.
    onResized(width_, height_);
}

void Host::ApplyFullScreen(bool on) {
    if (!started_ || options_.headless || !window_) return;
    // The desktop variant keeps the display's resolution and stretches the window over it. The new
    // size comes back as a window event and goes through the settling delay in PumpEvents.
    if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("Cannot change full screen: ") + SDL_GetError());
}

void Host::CheckMemory() {
    // Reading the figure is cheap, but free memory changes slowly: a few looks a minute will do.
    constexpr double kEverySeconds = 5;
    double now = realtime();
    if (now < nextMemoryCheckAt_) return;
    nextMemoryCheckAt_ = now + kEverySeconds;
    std::ifstream in("/proc/meminfo");
    std::string key;
    uint64_t value = 0, total = 0, available = 0;
    std::string unit;
    // Each turn reads a name and a number, and getline takes the rest of the line, with or without
    // a unit.
    while (in >> key >> value) {
        std::getline(in, unit);
        if (key == "MemTotal:") total = value * 1024;
        if (key == "MemAvailable:") available = value * 1024;
    }
    // Without both figures there is no verdict, and the last known state stands.
    if (total == 0 || available == 0) return;
    bool low = Application::IsLowOnMemory(available, total);
    // One warning each time the machine runs short, not one every look.
    if (low && !lowOnMemory_) Application::NotifyLowMemory();
    // Remembering the state warns only on the change: looks that find low, low, fine and low give
    // a warning at the first and the fourth.
    lowOnMemory_ = low;
}

void Host::SetSize(int width, int height) {
    if (!started_) return;
    if (window_ && !options_.headless) SDL_SetWindowSize(static_cast<SDL_Window*>(window_), width, height);
    // Drops a window resize that is still settling, which would otherwise replace this size a
    // moment later.
    pendingSince_ = -1;
    ApplySize(width, height);
}

void Host::SetPaused(bool paused) {
    // SDL may send several events for one change, such as shown and restored; only a real change
    // reaches the mixer, the scene and the listeners.
    if (paused_ == paused) return;
    paused_ = paused;
    // In the background nothing may be heard, and the audio clock holds with the game's.
    AudioMixer::setPaused(paused);
    EngineLoop::instance().Pause(paused);
    onPause(paused);
    // The window's contents may be gone after a pause, so the picture is drawn again even if
    // nothing in it changed.
    if (!paused) Graphics::SetDirty();
}

void Host::RequestQuit() { g_quit = true; }
bool Host::quitRequested() const { return g_quit; }

bool Host::PumpEvents() {
    if (!started_) return false;
    SDL_Event e;
    // SDL counts y from the top. In a window 960 high, a pointer at y 10 is fed as 950.
    auto up = [this](int y) { return float(height_ - y); };  // input's y runs up from the bottom
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                g_quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        if (e.window.data1 > 0 && e.window.data2 > 0) {
                            pendingWidth_ = e.window.data1;
                            pendingHeight_ = e.window.data2;
                            // Each size event restarts the delay and only the last size is kept.
                            // With events at 0, 0.1 and 0.2 seconds, the screen target is rebuilt
                            // once, from 0.45 onwards.
                            pendingSince_ = realtime();
                        }
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        SetPaused(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        EngineLoop::instance().Focus(true);
                        onFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Releases that happen while another window has the focus may not arrive
                        // here, so held keys and pointers are let go now.
                        Input::CancelAll();
                        EngineLoop::instance().Focus(false);
                        onFocus(false);
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        Graphics::SetDirty();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEMOTION:
                Input::FeedMouseMove({float(e.motion.x), up(e.motion.y)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Left is 0 and right is 1; the middle button and any extra ones all count as 2.
                int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                Input::FeedMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, {float(e.button.x), up(e.button.y)});
                break;
            }
            case SDL_MOUSEWHEEL: {
                float dy = float(e.wheel.y), dx = float(e.wheel.x);
                // SDL marks wheel values as flipped when the system reverses the scrolling;
                // negating them gives one direction on all settings.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
                Input::FeedWheel({dx, dy});
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Only for keys the engine knows by name. Typed characters come separately as
                // SDL_TEXTINPUT, already shaped by the keyboard layout.
                if (KeyCode k = KeyOf(e.key.keysym.sym); k != KeyCode::None)
                    Input::FeedKey(k, e.type == SDL_KEYDOWN, e.key.repeat != 0);
                break;
            case SDL_TEXTINPUT:
                Input::FeedText(e.text.text);
                break;
            case SDL_APP_LOWMEMORY:
                Application::NotifyLowMemory();
                break;
            case SDL_DROPFILE:
                if (e.drop.file) {
                    // SDL hands over ownership of the string, so it is copied and freed before the
                    // listeners run; a listener that throws then leaks nothing.
                    std::string path = e.drop.file;
                    SDL_free(e.drop.file);
                    onFileDropped(path);
                }
                break;
            default:
                break;
        }
    }
    // Called on each pump, but it limits itself to one look every five seconds.
    CheckMemory();
    // Runs on pumps without events too. SecondsUntilDue shortens the idle wait so that one comes
    // when the delay ends.
    if (pendingSince_ >= 0 && realtime() - pendingSince_ >= kSettleSeconds) {
        pendingSince_ = -1;
        ApplySize(pendingWidth_, pendingHeight_);
    }
    return !g_quit;
}

void Host::Present() {
    if (!started_ || options_.headless) return;
    auto& screen = Graphics::screenTarget();
    if (screen) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screen->framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        int w = 0, h = 0;
        // The target's size can differ from the window's in pixels, during a drag or on a
        // high-density display, so the copy stretches: 540x960 fills 1080x1920.
        SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
        glBlitFramebuffer(0, 0, screen->width(), screen->height(), 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
    // The binds above were made directly in GL, so RenderTarget is told that no target of its own
    // is active.
    RenderTarget::SetActive(nullptr);
}

int Host::targetFrameRate() const {
    int cap = std::max(1, options_.maxFramesPerSecond);
    // With a cap of 60, a request for 30 gives 30, 120 gives 60, and 0 or less means the cap
    // itself. The result is at least 1, so it can be divided by.
    return targetFrameRate_ > 0 ? std::min(targetFrameRate_, cap) : cap;
}
void Host::setTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

Host::RefreshRate Host::refreshRate() const {
    RefreshRate r;
    // With no real display to ask, or no rate reported, the default RefreshRate is returned.
    if (!started_ || options_.headless || !window_) return r;
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window_));
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        r.numerator = mode.refresh_rate;
    return r;
}

void Host::Wake() {
    {
        // The flag changes under the lock, so a waiter cannot test it, miss the change and then
        // fall asleep. The lock is released before the notification, so the woken thread can take
        // it straight away.
        std::lock_guard lock(g_wakeLock);
        g_woken = true;
    }
    g_wakeSignal.notify_all();
    // Only while a wait is on: an event pushed each time would fill the queue.
    if (g_waiting && g_sdlWaits) {
        SDL_Event e{};
        e.type = g_wakeEvent;
        SDL_PushEvent(&e);
    }
}

void Host::WaitForEvents(double seconds) {
    if (seconds > 0 && started_) {
        // Raised before the pending-job test below: a job posted after that test finds the flag
        // set, and its Wake pushes an event.
        g_waiting = true;
        {
            std::lock_guard lock(g_wakeLock);
            // Clears wakes from before this wait. Jobs behind them are not lost, since hasPending
            // is asked right afterwards.
            g_woken = false;
        }
        // A job posted before the wait began must not wait out the timeout.
        if (!MainThread::hasPending() && !g_quit) {
            if (g_sdlWaits) {
                // The null pointer leaves the event in the queue for PumpEvents. Rounding up turns
                // 0.4 ms into 1; rounding down would give 0 and a loop that spins.
                SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(seconds * 1000)));
            } else {
                std::unique_lock lock(g_wakeLock);
                // The predicate sends spurious wake-ups back to sleep for the rest of the time.
                g_wakeSignal.wait_for(lock, std::chrono::duration<double>(seconds), [] { return g_woken; });
            }
        }
        g_waiting = false;
    }
    // Pacing starts afresh after an idle wait, even a skipped one, so the idle time is not taken
    // for lateness.
    nextFrameAt_ = realtime();
}

double Host::SecondsUntilDue() const {
    // No resize is settling, so this sets no limit on the caller's wait.
    if (pendingSince_ < 0) return std::numeric_limits<double>::infinity();
    return std::max(0.0, pendingSince_ + kSettleSeconds - realtime());
}

void Host::WaitForNextFrame() {
    double step = 1.0 / targetFrameRate();
    double now = realtime();
    // Added to the planned time and not to the present one, so small oversleeps do not build up
    // and slow the rate.
    nextFrameAt_ += step;
    // At 50 frames a second the step is 20 ms. A plan 10 ms late is kept and made up by not
    // sleeping; one 30 ms late is moved to now.
    if (nextFrameAt_ < now - step) nextFrameAt_ = now;  // fell behind: do not rush to catch up
    double wait = nextFrameAt_ - now;
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}
