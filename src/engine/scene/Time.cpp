/*
 * Keeps one shared set of clock values, which the getters return as they stand. BeginFrame moves
 * them on and then passes the new frame number and times to the scene manager's scheduler, so
 * clock and scheduler stay in step. Reset brings both back to zero, puts the time scale and step
 * settings back to their defaults, and is also registered with StaticReset.
 */
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/base/StaticReset.h"
#include "engine/base/Task.h"
#include "engine/scene/SceneManager.h"

namespace {
struct TimeState {
    float delta = 0;
    float unscaledDelta = 0;
    double time = 0;
    double unscaledTime = 0;
    int64_t frame = 0;
    double realtime = 0;
    float scale = 1;
    float maxDelta = 1.0f / 3.0f;
    float fixedDelta = 0.02f;
};
TimeState state;
StaticReset::Registration reset{[] { Time::Reset(); }};
}  // namespace

float Time::deltaTime() { return state.delta; }
float Time::unscaledDeltaTime() { return state.unscaledDelta; }
double Time::time() { return state.time; }
double Time::unscaledTime() { return state.unscaledTime; }
int64_t Time::frameCount() { return state.frame; }
double Time::realtimeSinceStartup() { return state.realtime; }
float Time::timeScale() { return state.scale; }
void Time::setTimeScale(float scale) { state.scale = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f; }
float Time::fixedDeltaTime() { return state.fixedDelta; }
void Time::setFixedDeltaTime(float seconds) {
    if (std::isfinite(seconds) && seconds > 0) state.fixedDelta = seconds;
}
float Time::maximumDeltaTime() { return state.maxDelta; }
void Time::setMaximumDeltaTime(float seconds) { state.maxDelta = std::max(1e-4f, seconds); }

void Time::BeginFrame(double unscaledDeltaSeconds, double realtimeSinceStartup) {
    if (!std::isfinite(unscaledDeltaSeconds) || unscaledDeltaSeconds < 0) unscaledDeltaSeconds = 0;
    state.unscaledDelta = static_cast<float>(unscaledDeltaSeconds);
    // Cap first, then scale: a 0.5 s hitch at scale 2 with the default cap gives 1/3 * 2 = 0.667
    // game seconds, while unscaledTime gains the full 0.5.
    state.delta = std::min(state.unscaledDelta, state.maxDelta) * state.scale;
    state.unscaledTime += unscaledDeltaSeconds;
    state.time += state.delta;
    state.realtime = realtimeSinceStartup;
    ++state.frame;
    SceneManager::instance().scheduler().BeginFrame(static_cast<uint64_t>(state.frame), state.time, state.realtime);
}

void Time::Reset() {
    state = TimeState{};
    SceneManager::instance().scheduler().BeginFrame(0, 0, 0);
}
