#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Delegate.h"

/// How the app is started: the window (or none) and the device it pretends to be.
struct HostOptions {
    std::string title = "Corvane";
    int width = 540;
    int height = 960;
    /// A tablet's DPI in place of a phone's.
    bool tablet = false;
    /// No window at all (the driver, tests): GL still runs, through the offscreen video driver,
    /// into a screen-sized render target.
    bool headless = false;
    int maxFramesPerSecond = 60;
    /// While nothing moves the loop waits for input up to this long between frames, so that
    /// what code polls in its updates is still seen soon (kept below the game's cap on a frame's
    /// time step).
    double idleFrameSeconds = 0.1;
    /// The colour a window shows at once, while the game loads its first screen.
    float launchColor[3] = {0x17 / 255.0f, 0x23 / 255.0f, 0x3B / 255.0f};
};

/// The desktop stand-in for the device: the window and its GL ES 3 context, the clocks, events
/// (mouse as touch 0, wheel, keys, text), frame pacing, and the application state (minimised is
/// paused; closing the window, SIGINT and SIGTERM ask to quit). One per process.
class Host {
  public:
    /// The running host, or null.
    static Host* instance();

    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    /// Opens the window and the GL context; false (logged) when no GL ES 3 context can be had.
    bool Start(const HostOptions& options);
    void Shutdown();
    bool isStarted() const { return started_; }
    /// Whether the window showed its launch colour as it opened (a window does; headless, none).
    bool launchShown() const { return launchShown_; }
    bool isHeadless() const { return options_.headless; }
    const HostOptions& options() const { return options_; }

    /// Drawable size in pixels (never 0: a minimised window keeps its last size).
    int width() const { return width_; }
    int height() const { return height_; }
    bool isLandscape() const { return width_ > height_; }
    bool isTablet() const { return options_.tablet; }
    /// The DPI the app should believe: a phone's, or a tablet's with `--tablet`.
    float dpi() const;

    /// Handles the window's pending events: input goes to `Input`, size changes are reported
    /// once they have settled, minimise and restore pause and resume. Answers false once the app
    /// should quit.
    bool PumpEvents();
    /// Asks the loop to end (the quit callbacks run before it does).
    void RequestQuit();
    bool quitRequested() const;
    /// Minimised (or paused by the driver).
    bool isPaused() const { return paused_; }
    /// As the device would: the driver pauses and resumes, `onPause` tells the app.
    void SetPaused(bool paused);
    /// Resizes the window (or the headless screen) at once and reports it.
    void SetSize(int width, int height);

    /// Puts the window in or out of full screen on the desktop's resolution (a no-op headless).
    /// `Application::setFullScreen` is the switch the app uses; it remembers the choice.
    void ApplyFullScreen(bool on);

    /// Shows the frame just drawn (a no-op headless).
    void Present();
    /// Sleeps so that frames start at most `targetFrameRate()` a second.
    void WaitForNextFrame();
    /// Sleeps until an event arrives (input, the window, a job posted to the main thread) or
    /// `seconds` have passed; the frame pacing starts again from the moment it wakes.
    void WaitForEvents(double seconds);
    /// Ends a WaitForEvents early; callable from any thread.
    static void Wake();
    /// Seconds until the host has work of its own (a resize to report); infinity for none.
    double SecondsUntilDue() const;
    /// Frames a second the app asks for; never above `maxFramesPerSecond`. 0 or less restores
    /// the default (the maximum).
    int targetFrameRate() const;
    void setTargetFrameRate(int framesPerSecond);

    /// The display's refresh rate as a fraction (60/1 without a display).
    struct RefreshRate {
        double numerator = 60;
        double denominator = 1;
    };
    RefreshRate refreshRate() const;

    /// Seconds since the host started, from a monotonic clock.
    double realtime() const;

    /// A resize that has settled (width, height).
    Multicast<void(int, int)> onResized;
    /// true when the app goes to the background, false when it comes back.
    Multicast<void(bool)> onPause;
    Multicast<void(bool)> onFocus;
    /// Files dropped on the window (absolute paths).
    Multicast<void(const std::string&)> onFileDropped;

  private:
    void ApplySize(int width, int height);
    void CheckMemory();
    HostOptions options_;
    bool started_ = false;
    bool launchShown_ = false;
    bool paused_ = false;
    int width_ = 0, height_ = 0;
    int pendingWidth_ = 0, pendingHeight_ = 0;
    double pendingSince_ = -1;
    double nextFrameAt_ = 0;
    double nextMemoryCheckAt_ = 0;
    bool lowOnMemory_ = false;
    int targetFrameRate_ = 0;
    void* window_ = nullptr;
    void* context_ = nullptr;
};
