#pragma once
#include <cstdint>

#include "engine/base/Delegate.h"

class Clock;

/// One frame of the engine, in a fixed order: input, update, routines, animation, late update,
/// layout, drawing, frees. A frame in which nothing marked the picture changed is not drawn
/// (and nothing is presented), so an idle app costs almost nothing. The host's window loop and
/// the driver both call `Tick`; the driver passes its virtual frame time.
class EngineLoop {
  public:
    static EngineLoop& instance();

    /// Runs one frame of `deltaSeconds` (unscaled; the scene's clock applies its time scale
    /// and cap). Answers whether the frame was drawn.
    bool Tick(double deltaSeconds);
    /// Runs the window's loop until the host quits: pumps events, ticks with the real frame
    /// time, presents drawn frames, paces to the host's frame rate, and pauses while minimised.
    /// While nothing moves it waits for input instead, up to the nearest timer and the host's
    /// idle frame time. Runs the quit hooks at the end.
    void Run();
    /// Run's wait after a frame: paced to the host's frame rate while anything moves, else until
    /// input, the nearest timer or the host's idle frame time.
    void WaitForNextFrame();

    /// Draw the next frame even if nothing changed.
    void RequestRedraw();
    /// Something moves or counts on a clock of its own: the next frame comes at the frame rate.
    /// Holds for the frame in which it is called; call it in every frame that needs the next.
    void StayAwake();
    /// The next frame comes at most `seconds` from now (the nearest of this frame's calls).
    void WakeIn(double seconds);
    /// Seconds until the engine next needs a frame by itself: 0 while anything moves, a frame
    /// is owed or a job waits; else the nearest timed routine, sound change or wake asked for;
    /// infinity when nothing is timed. Behaviours' own updates are not known here: the window's
    /// loop waits at most the host's idle frame time.
    double SecondsUntilNeeded() const;
    /// Draw every frame (benchmarks, screen recordings).
    bool alwaysDraw = false;
    /// Run frames without drawing them, for a caller that draws only when it needs the picture
    /// (the driver, for shots and counts). What changed meanwhile is drawn by the first frame
    /// after this is cleared. Cleared by ResetState.
    bool skipDrawing = false;
    /// Time each frame (`lastFrameMs`) and its GL share (`Graphics::glMillisecondsLastFrame`) for
    /// a caller that reads them. The thread's CPU clock costs a system call a read, so frames are
    /// not timed otherwise and both figures read 0. Cleared by ResetState.
    bool timeFrames = false;

    uint64_t frameCount() const { return frames_; }
    uint64_t framesDrawn() const { return drawn_; }
    /// CPU time of the last frame in milliseconds, without the time spent in GL calls (0 unless
    /// `timeFrames`).
    double lastFrameMs() const { return lastMs_; }

    /// Before and after each frame's scene work (the app's own managers hook here when they are
    /// not scene objects).
    Multicast<void()> onBeforeFrame;
    Multicast<void()> onAfterFrame;

    /// Sends pause/focus/quit to the scene (the host calls these as the window changes).
    void Pause(bool paused);
    void Focus(bool focused);
    void Quit();
    /// Back to a fresh start (between runs of the app in one process).
    void ResetState();

  private:
    uint64_t frames_ = 0, drawn_ = 0;
    double lastMs_ = 0;
    double realtime_ = 0;
    bool redraw_ = true;
    bool quitSent_ = false;
    bool lastDrawn_ = true;
    uint64_t awakeFrame_ = 0;
    uint64_t wakeFrame_ = 0;
    double wakeAt_ = 0;  // realtime
};
