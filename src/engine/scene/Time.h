#pragma once
#include <cstdint>

/// The frame clock. The host's loop sets it once a frame from its clock (the driver's clock is
/// virtual); game code only reads it.
class Time {
  public:
    /// Game seconds of this frame: the unscaled delta, capped at maximumDeltaTime, times timeScale.
    static float deltaTime();
    static float unscaledDeltaTime();
    /// Game seconds since start (the sum of deltaTime).
    static double time();
    static double unscaledTime();
    static int64_t frameCount();
    static double realtimeSinceStartup();
    static float timeScale();
    /// 0 pauses game time; negative values are taken as 0.
    static void setTimeScale(float scale);
    /// The fixed step (seconds) of code that advances by whole steps rather than by frame time;
    /// 0.02 unless set. Values that are not positive are refused.
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float seconds);

    /// Starts a frame: the loop calls this first, with the real seconds since the last frame and
    /// since start.
    static void BeginFrame(double unscaledDeltaSeconds, double realtimeSinceStartup);
    /// Back to frame 0 and time 0.
    static void Reset();
};
