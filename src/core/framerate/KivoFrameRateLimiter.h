#pragma once
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "core/app/KivoIUpdatable.h"
#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "util/containers/KivoIntTuple.h"
#include "util/events/KivoEvent.h"

/// Lowers the target frame rate while the user is idle, to save battery, and raises it at once
/// when the user acts (ResetTimer). Blockers keep the full rate while they animate. While a game
/// runs at full rate it also watches for frame times that grow well past a measured baseline,
/// and reports that once a day. The game manager owns one, ticks it last and saves it.
class KivoFrameRateLimiter : public KivoIUpdatable, public KivoISaveable, public Lifetime {
  public:
    /// item1: seconds after the timer ran out; item2: frames per second.
    using Step = KivoIntTuple;
    using Blocker = Delegate<bool()>;

    static constexpr int IDEAL_FPS_VALUE = 60;
    static constexpr int MIN_FPS_TARGET_MIN = 30;
    static constexpr int NUM_FRAMES_TO_SKIP = 2;
    static constexpr std::string_view LAST_BAD_AD_DATE_KEY = "Last_Bad_Ad_Date";
    static constexpr std::string_view BAD_AD_TRACKING_KEY = "bad_ad_tracking";
    static constexpr std::string_view BAD_AD_GRACE_PERIOD_KEY = "bad_ad_grace_period";
    static constexpr std::string_view BAD_AD_ROLLING_WINDOW_TIME_KEY = "bad_ad_rolling_window_time";
    static constexpr std::string_view BAD_AD_PERCENT_THRESHOLD_KEY = "bad_ad_percent_threshold";

    static const std::vector<Step>& defaulttimeFramerateSteps();
    static KivoEvent<> OnFrameRateLimiterStarted;
    static KivoEvent<> OnFrameRateLimiterStopped;

    /// Steps of fewer than two entries never lower the rate; none (or the default steps
    /// themselves) take the built-in steps of the screen's refresh rate.
    static std::unique_ptr<KivoFrameRateLimiter> Create(const std::vector<Step>* configuredSteps = nullptr);
    static std::unique_ptr<KivoFrameRateLimiter> Create(const std::vector<Step>* configuredSteps, int refreshRate);
    /// The screen's refresh rate in whole hertz.
    static int ScreenRefreshRate();

    void DoUpdate(KivoTimeVals timeVals) override;
    void DoFirstUpdate() override;
    void OnAdParamsReady();
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    /// Back to step 0; the timer becomes the larger of what remains and `seconds`.
    void ResetTimer(float seconds);
    void Pause() { isPaused = true; }
    void Resume() { isPaused = false; }
    void ResetAndPause();
    void AddFrameRateLimiterBlocker(const Blocker& blocker);
    void RemoveFrameRateLimiterBlocker(const Blocker& blocker);
    bool ShouldBeBlocked() const;
    bool IsBlocked() const { return frameRateLimiterBlocked; }

    /// Sets the engine's target frame rate; when it changes, first says whether the limiter now
    /// holds the rate down.
    static void SetFrameRate(int rate);
    static int targetFrameRate();

    std::vector<Step> timeFramerateSteps;
    int currentFramerateIndex = 0;
    float timerCount = 0.0f;
    bool isPaused = false;
    std::vector<Blocker> frameRateLimiterBlockers;
    bool frameRateLimiterBlocked = false;
    std::map<int, std::vector<Step>> frameRateLimiterMap;
    bool hasLoggedBadAdToday = false;
    DateTime lastBadAdDateTime = DateTime::MinValue;
    int framesLeftToSkip = 0;
    int framesCounted = 0;
    float deltaTimeRollingAverage = 0.0f;
    float deltaTimeBaseline = 0.0f;
    bool badAdTrackingIsOn = false;
    int gracePeriod = 30;
    int rollingWindowTime = 30;
    float percentThreshold = 0.5f;

    /// The screen's refresh rate in whole hertz, halves to even.
    static int RoundedRefreshRate(double numerator, double denominator);

    /// One frame into the rolling average; the first full window sets the baseline, a later
    /// average beyond it by the threshold sends the day's one report.
    void CheckDevicePerformance(KivoTimeVals timeVals);

  protected:
    KivoFrameRateLimiter() = default;
    void Initialize(const std::vector<Step>* configuredSteps, int refreshRate);

  private:
    bool MayCheckPerformance() const;
    void ApplyStep(int index);
};

/// Counts frames per second of real time.
class KivoFrameRateTracker : public KivoIUpdatable {
  public:
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override;
    float fps() const { return fps_; }

    int fpsFrameCount = 0;
    float fpsDeltaTime = 0.0f;

  private:
    float fps_ = 0.0f;
};
