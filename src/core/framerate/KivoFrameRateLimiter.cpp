/*
 * Lowers the engine's target frame rate when a timer runs out and raises it again when the timer
 * is reset or a blocker holds. Initialize picks a list of steps, each a time and a rate; DoUpdate
 * counts the timer down and moves along that list, and SetFrameRate passes changes to the host and
 * the listeners. While the first step is active, DoUpdate also feeds a check that logs a slowdown
 * once a day. A separate tracker measures the frames per second.
 */
#include "core/framerate/KivoFrameRateLimiter.h"

#include "engine/host/Host.h"

#include <algorithm>
#include <cmath>

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Parse.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Time.h"
#include "ui/views/KivoUIManagerBase.h"

KivoEvent<> KivoFrameRateLimiter::OnFrameRateLimiterStarted;
KivoEvent<> KivoFrameRateLimiter::OnFrameRateLimiterStopped;

namespace {
// What the engine was last told; -1 is its own "as fast as the platform allows".
int gTargetFrameRate = -1;

// Listeners and the remembered rate outlive a limiter, so they are reset here; with -1 restored,
// the next limiter's first rate counts as a change and reaches the host.
StaticReset::Registration resetLimiter{[] {
    KivoFrameRateLimiter::OnFrameRateLimiterStarted.ClearAll();
    KivoFrameRateLimiter::OnFrameRateLimiterStopped.ClearAll();
    gTargetFrameRate = -1;
}};
}  // namespace

const std::vector<KivoFrameRateLimiter::Step>& KivoFrameRateLimiter::defaulttimeFramerateSteps() {
    static const std::vector<Step> steps{{0, 60}, {0, 30}};
    return steps;
}

int KivoFrameRateLimiter::RoundedRefreshRate(double numerator, double denominator) {
    // Written as a negation so that a NaN denominator is caught as well as zero and negatives.
    if (!(denominator > 0)) return 0;
    // The step table is searched by exact whole number: 60000 / 1001 is about 59.94 and must
    // become 60 to be found.
    return static_cast<int>(std::nearbyint(numerator / denominator));  // the default rounding mode is to even
}

int KivoFrameRateLimiter::ScreenRefreshRate() {
    // Without a window (tests, tools) the display is taken to run at 60 Hz.
    Host* host = Host::instance();
    if (!host) return RoundedRefreshRate(60.0, 1.0);
    auto rate = host->refreshRate();
    return RoundedRefreshRate(rate.numerator, rate.denominator);
}

std::unique_ptr<KivoFrameRateLimiter> KivoFrameRateLimiter::Create(const std::vector<Step>* configuredSteps) {
    return Create(configuredSteps, ScreenRefreshRate());
}

std::unique_ptr<KivoFrameRateLimiter> KivoFrameRateLimiter::Create(const std::vector<Step>* configuredSteps,
                                                                   int refreshRate) {
    std::unique_ptr<KivoFrameRateLimiter> limiter(new KivoFrameRateLimiter());
    limiter->Initialize(configuredSteps, refreshRate);
    return limiter;
}

void KivoFrameRateLimiter::Initialize(const std::vector<Step>* configuredSteps, int refreshRate) {
    // Each rate divides its display's refresh rate evenly, so a frame can stay up for a whole
    // number of refreshes: 165 / 55 is 3 and 165 / 33 is 5.
    frameRateLimiterMap = {
        {60, {{0, 60}, {0, 30}}},  {72, {{0, 72}, {0, 36}}},  {90, {{0, 90}, {0, 30}}},  {120, {{0, 60}, {0, 30}}},
        {144, {{0, 72}, {0, 36}}}, {165, {{0, 55}, {0, 33}}}, {240, {{0, 60}, {0, 30}}},
    };
    // A configured list equal to the defaults counts as not configured, so the table for the
    // display's refresh rate still applies.
    if (configuredSteps && *configuredSteps != defaulttimeFramerateSteps()) {
        // DoUpdate goes to index 1 without a size check, so a list needs at least two steps. A
        // shorter one becomes two equal steps, which keeps the rate constant.
        if (configuredSteps->size() < 2)
            timeFramerateSteps = {{0, refreshRate}, {0, refreshRate}};
        else
            timeFramerateSteps = *configuredSteps;
    } else if (auto it = frameRateLimiterMap.find(refreshRate); it != frameRateLimiterMap.end()) {
        timeFramerateSteps = it->second;
    } else {
        timeFramerateSteps = defaulttimeFramerateSteps();
    }
    ResetTimer(0.0f);
}

void KivoFrameRateLimiter::ApplyStep(int index) {
    currentFramerateIndex = index;
    SetFrameRate(timeFramerateSteps.at(static_cast<size_t>(index)).item2);
}

int KivoFrameRateLimiter::targetFrameRate() { return gTargetFrameRate; }

void KivoFrameRateLimiter::SetFrameRate(int rate) {
    // An unchanged rate stops here, so listeners and host hear of changes only.
    if (rate == gTargetFrameRate) return;
    // Rates from 1 to 59 count as limited; 60 and above, 0 and -1 do not. Listeners run before the
    // new rate is stored, so targetFrameRate still gives them the old one.
    if (rate >= 1 && rate <= 59)
        OnFrameRateLimiterStarted.Trigger();
    else
        OnFrameRateLimiterStopped.Trigger();
    gTargetFrameRate = rate;
    if (Host* host = Host::instance()) host->setTargetFrameRate(rate);
}

void KivoFrameRateLimiter::ResetTimer(float seconds) {
    ApplyStep(0);
    // A reset can extend the remaining time but not shorten it: with 5 seconds left, asking for 2
    // keeps 5. A timer that has run down to -3 is raised to the requested value.
    timerCount = std::max(timerCount, seconds);
}

void KivoFrameRateLimiter::ResetAndPause() {
    // The reset comes first so that the pause holds the first step's rate; DoUpdate returns before
    // the countdown while isPaused is set.
    ResetTimer(0.0f);
    Pause();
}

void KivoFrameRateLimiter::AddFrameRateLimiterBlocker(const Blocker& blocker) {
    // A blocker is kept once however often it is added, so a single removal is enough.
    if (std::find(frameRateLimiterBlockers.begin(), frameRateLimiterBlockers.end(), blocker) ==
        frameRateLimiterBlockers.end()) {
        frameRateLimiterBlockers.push_back(blocker);
    }
}

void KivoFrameRateLimiter::RemoveFrameRateLimiterBlocker(const Blocker& blocker) {
    auto it = std::find(frameRateLimiterBlockers.begin(), frameRateLimiterBlockers.end(), blocker);
    if (it != frameRateLimiterBlockers.end()) frameRateLimiterBlockers.erase(it);
}

bool KivoFrameRateLimiter::ShouldBeBlocked() const {
    // A copy: a blocker may remove itself while it is asked.
    std::vector<Blocker> blockers = frameRateLimiterBlockers;
    return std::any_of(blockers.begin(), blockers.end(), [](const Blocker& b) { return b(); });
}

void KivoFrameRateLimiter::DoUpdate(KivoTimeVals timeVals) {
    // A blocker whose owner is gone answers false for ever; it is dropped so the list cannot grow
    // with every view that registered one and was destroyed without removing it.
    std::erase_if(frameRateLimiterBlockers, [](const Blocker& b) { return !b.ownerAlive(); });
    // Blockers are asked before the pause is looked at, so they work on a paused limiter too. The
    // first step is applied once on entry, and the timer stands still until the block ends.
    if (ShouldBeBlocked()) {
        if (!frameRateLimiterBlocked) {
            ApplyStep(0);
            frameRateLimiterBlocked = true;
        }
        return;
    }
    frameRateLimiterBlocked = false;
    if (isPaused) return;

    timerCount -= timeVals.deltaGameTime();
    if (MayCheckPerformance()) {
        // The count is set when the rate drops, but runs down only while checks are allowed, which
        // needs the first step. It thus leaves out the first frames after the rate has gone up
        // again.
        if (framesLeftToSkip <= 0)
            CheckDevicePerformance(timeVals);
        else
            --framesLeftToSkip;
    }
    if (timerCount > 0.0f) return;
    if (currentFramerateIndex == 0) {
        ApplyStep(1);
        framesLeftToSkip = NUM_FRAMES_TO_SKIP;
        return;
    }
    // With two steps the second is final; the timer goes on falling below zero until a reset.
    int last = static_cast<int>(timeFramerateSteps.size()) - 1;
    if (timeFramerateSteps.size() <= 2 || currentFramerateIndex == last) return;
    int index = currentFramerateIndex;
    // Below zero the timer holds the time since it ran out. With steps at 0, 0, 10 and 30, a timer
    // of -12 reaches index 2 and one of -30 reaches index 3. The loop stops at the first time not
    // yet reached, so times from index 2 on must ascend.
    for (int i = 2; i <= last && std::fabs(timerCount) >= static_cast<float>(timeFramerateSteps[i].item1); ++i)
        index = i;
    ApplyStep(index);
}

void KivoFrameRateLimiter::DoFirstUpdate() {
    // Without an ad manager nothing is registered, and this method leaves the tracking parameters
    // as they are.
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        ads->RegisterOnAdParamsReadyCB({this, &KivoFrameRateLimiter::OnAdParamsReady});
}

void KivoFrameRateLimiter::OnAdParamsReady() {
    // Without an ad manager every parameter takes its default.
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    badAdTrackingIsOn = ads && ads->GetAdParamBool(std::string(BAD_AD_TRACKING_KEY), false);
    gracePeriod = ads ? ads->GetAdParamInt(std::string(BAD_AD_GRACE_PERIOD_KEY), 30) : 30;
    rollingWindowTime = ads ? ads->GetAdParamInt(std::string(BAD_AD_ROLLING_WINDOW_TIME_KEY), 30) : 30;
    std::string thresholdText = ads ? ads->GetAdParamString(std::string(BAD_AD_PERCENT_THRESHOLD_KEY), "0.5") : "0.5";
    // The threshold arrives as text; text that does not parse gives 0.5.
    percentThreshold = ParseFloat(thresholdText).value_or(0.5f);
}

bool KivoFrameRateLimiter::MayCheckPerformance() const {
    // Lower steps slow frames down on purpose, so only the first step is measured.
    if (!badAdTrackingIsOn || hasLoggedBadAdToday || currentFramerateIndex != 0) return false;
    if (Time::time() <= static_cast<double>(gracePeriod)) return false;
    if (Ref<KivoAdManager> ads = KivoAdManager::instance(); ads && ads->isShowingAd) return false;
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    bool gameInProgress = logic && logic->IsGameInProgress();
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    // A sample needs a game in progress and no view on display; a missing game manager or logic
    // means no check, while a missing UI manager does not prevent one.
    return gameInProgress && !(ui && ui->IsViewDisplayed());
}

void KivoFrameRateLimiter::CheckDevicePerformance(KivoTimeVals timeVals) {
    // The window is a number of frames: the default 30 gives 1800.
    const int window = rollingWindowTime * 60;
    float delta = timeVals.deltaRealTime();
    if (framesCounted < window) {
        // While the window fills this is the plain mean: an average of 0.02 over 3 frames and a
        // new 0.04 give (0.04 + 0.06) / 4 = 0.025.
        deltaTimeRollingAverage = (delta + deltaTimeRollingAverage * static_cast<float>(framesCounted)) /
                                  static_cast<float>(framesCounted + 1);
        ++framesCounted;
        return;
    }
    // Once it is full the count stays fixed, and each new frame replaces one average frame's
    // share, so no list of past frame times is needed.
    deltaTimeRollingAverage =
        (delta + deltaTimeRollingAverage * static_cast<float>(framesCounted - 1)) / static_cast<float>(framesCounted);
    if (deltaTimeBaseline <= 0.0f) {
        // The first average after the window has filled becomes the yardstick for later ones.
        deltaTimeBaseline = deltaTimeRollingAverage;
    } else if (deltaTimeBaseline < deltaTimeRollingAverage * percentThreshold && !hasLoggedBadAdToday) {
        Ref<KivoAdManager> ads = KivoAdManager::instance();
        KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "BadAd", "CachedAdInfo",
                                       ads ? ads->GetCachedAdInfo() : std::string());
        // The flag stops further checks; the date, once saved, lets LoadMyData restore the flag
        // after a restart on the same day.
        hasLoggedBadAdToday = true;
        lastBadAdDateTime = KivoDateTime::Now();
    }
}

void KivoFrameRateLimiter::LoadMyData(KivoIStorageReader& reader) {
    // With no stored date MinValue stands in, which is not today, so logging stays possible.
    lastBadAdDateTime = reader.GetDateTime(LAST_BAD_AD_DATE_KEY, DateTime::MinValue);
    hasLoggedBadAdToday = lastBadAdDateTime.date() == KivoDateTime::Now().date();
}

void KivoFrameRateLimiter::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetDateTime(LAST_BAD_AD_DATE_KEY, lastBadAdDateTime);
}

void KivoFrameRateTracker::DoUpdate(KivoTimeVals timeVals) {
    ++fpsFrameCount;
    fpsDeltaTime += timeVals.deltaRealTime();
    // Averages over at least one second: 29 frames of 0.035 seconds make 1.015 seconds and about
    // 28.6 frames per second. Between such points fps_ keeps its last value.
    if (fpsDeltaTime >= 1.0f) {
        fps_ = static_cast<float>(fpsFrameCount) / fpsDeltaTime;
        fpsFrameCount = 0;
        fpsDeltaTime = 0.0f;
    }
}
